#include "services/ftp/InternetBaglantisi.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {

std::optional<bool>& forced() {
  static std::optional<bool> v;
  return v;
}

bool anInterfaceIsUp() {
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    const auto f = i.flags();
    if ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning) && !(f & QNetworkInterface::IsLoopBack))
      return true;
  }
  return false;
}

bool loopback(const QString& host) {
  QString h = host.trimmed();
  if (const int c = h.lastIndexOf(QLatin1Char(':')); c > 0 && h.count(QLatin1Char(':')) == 1) h = h.left(c);
  if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress a(h);
  return !a.isNull() && a.isLoopback();
}

}  // namespace

void InternetBaglantisiZorla(std::optional<bool> answer) { forced() = answer; }

bool InternetBagliMi() {
  if (forced()) return *forced();
  if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend()) {
    const auto r = QNetworkInformation::instance()->reachability();
    if (r != QNetworkInformation::Reachability::Unknown) return r != QNetworkInformation::Reachability::Disconnected;
  }
  return anInterfaceIsUp();
}

bool InternetBagliMi(const QString& host) {
  if (forced()) return *forced();
  return loopback(host) || InternetBagliMi();
}
