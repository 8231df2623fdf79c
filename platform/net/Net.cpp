/*
 * Sends HTTP requests through the network module and answers host, interface and lookup questions
 * straight from system calls. http runs module().http inside a job and ties the request's stop
 * question and progress to that job; the first use of module() opens the library. The remaining
 * functions neither touch the module nor keep state, and a failed system call comes back as an
 * empty result or false.
 */
#include "platform/net/Net.h"

#include <QCoreApplication>
#include <QDir>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/job/ArkaIs.h"
#include "platform/late/LateLibrary.h"

namespace Net {

Module& moduleFrom(const QStringList& files) {
  // The object is a static inside the loaded library, so the reference is not owned and must not
  // be deleted.
  return *static_cast<Module*>(LateLibrary::Module(files, kModuleFile, "gisemo_net_module"));
}

Module& module() {
  // If opening raises, the static stays unset and the next call tries both paths again.
  static Module& m = moduleFrom({QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QLatin1String(kModuleFile)),
                                 QStringLiteral(GISEMO_NET_BUILD_PATH)});
  return m;
}

HttpYanit http(HttpIstek istek, const QString& metin) {
  HttpYanit y;
  IsiCalistir(metin.isEmpty() ? QStringLiteral("Sunucuya bağlanılıyor...") : metin, [&] {
    IsDurumu* is = GecerliIs();
    // A hook the caller has set is kept; the job fills only the empty ones.
    if (!istek.durduruldu && is) istek.durduruldu = [is] { return is->durdurulduMu(); };
    // The loading form's bar follows the bytes where their number is known, else it is busy.
    if (!istek.ilerleme && is)
      istek.ilerleme = [](qint64 done, qint64 total) { IsIlerleme(total > 0 ? int(done * 100 / total) : -1); };
    y = module().http(istek);
  });
  if (y.durduruldu) y.hataMetni = QStringLiteral("İşlem durduruldu.");
  return y;
}

QString hostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte stays zero, because gethostname may leave a cut name unterminated.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return QString::fromLocal8Bit(name);
}

bool geriDonusAdresi(const QString& host) {
  const QByteArray h = host.trimmed().toLatin1();
  in_addr v4{};
  if (inet_pton(AF_INET, h.constData(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, h.constData(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

QStringList ipv4Adresleri(bool loopbackToo) {
  QStringList out;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return out;
  for (const ifaddrs* i = all; i; i = i->ifa_next) {
    // ifa_addr may be null for an interface without an address, so it is tested before the family
    // is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
    if (!loopbackToo && (i->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) {
      const QString s = QString::fromLatin1(text);
      if (!out.contains(s)) out << s;
    }
  }
  freeifaddrs(all);
  return out;
}

bool arayuzAcik() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return false;
  bool up = false;
  for (const ifaddrs* i = all; i && !up; i = i->ifa_next)
    up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(all);
  return up;
}

QString ilkIpv4(const QString& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type getaddrinfo may list the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (name.isEmpty() || getaddrinfo(name.toLocal8Bit().constData(), nullptr, &hints, &res) != 0) return {};
  QString out;
  for (const addrinfo* r = res; r && out.isEmpty(); r = r->ai_next) {
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(r->ai_addr)->sin_addr, text, sizeof text))
      out = QString::fromLatin1(text);
  }
  freeaddrinfo(res);
  return out;
}

}  // namespace Net
