/*
 * Asks its sources in a fixed order: the forced answer, then (for a given host) the loopback test,
 * then the network module, and the interface check only when the module's result is negative.
 */
#include "services/ftp/InternetBaglantisi.h"

#include "platform/net/Net.h"

namespace {

std::optional<bool>& forced() {
  static std::optional<bool> v;
  return v;
}

bool loopback(const QString& host) {
  QString h = host.trimmed();
  // A single colon marks a port, so "localhost:21" becomes "localhost"; several colons are an IPv6
  // address and stay whole.
  if (const int c = h.lastIndexOf(QLatin1Char(':')); c > 0 && h.count(QLatin1Char(':')) == 1) h = h.left(c);
  if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  return Net::geriDonusAdresi(h);
}

}  // namespace

void InternetBaglantisiZorla(std::optional<bool> answer) { forced() = answer; }

bool InternetBagliMi() {
  if (forced()) return *forced();
  if (const int r = Net::module().erisilebilirlik(); r >= 0) return r == 1;
  return Net::arayuzAcik();
}

bool InternetBagliMi(const QString& host) {
  if (forced()) return *forced();
  return loopback(host) || InternetBagliMi();
}
