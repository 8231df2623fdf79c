#include "platform/os/Host.h"

#include "platform/net/Net.h"

#include <pwd.h>
#include <unistd.h>

namespace Host {

QString computerName() {
  QString h = Net::hostName();
  const int dot = h.indexOf(QLatin1Char('.'));
  if (dot > 0) h.truncate(dot);
  return h.toUpper();
}

QString userName() {
  QString u = qEnvironmentVariable("USER");
  if (u.isEmpty()) {
    if (const passwd* pw = getpwuid(geteuid())) u = QString::fromLocal8Bit(pw->pw_name);
  }
  return u;
}

QString hostName() { return Net::hostName(); }

QString firstIPv4() {
  const QStringList outer = Net::ipv4Adresleri(false);
  if (!outer.isEmpty()) return outer.first();
  const QStringList all = Net::ipv4Adresleri(true);
  return all.isEmpty() ? QString() : all.first();
}

}  // namespace Host
