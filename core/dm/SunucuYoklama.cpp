#include "core/dm/SunucuYoklama.h"

#include <QDeadlineTimer>

#include <memory>

#include "platform/net/Net.h"

namespace SunucuYoklama {

namespace {

// PRELOGIN (type 0x12, last packet): the options VERSION (6 bytes) and ENCRYPTION
// ("not supported"), then the terminator.
QByteArray preLogin() {
  const QByteArray payload = QByteArray::fromHex("00000B0006"  // VERSION at 11, 6 bytes
                                                 "0100110001"  // ENCRYPTION at 17, 1 byte
                                                 "FF"
                                                 "000000000000"
                                                 "02");
  QByteArray packet = QByteArray::fromHex("1201");
  const int len = 8 + int(payload.size());
  packet.append(char(len >> 8)).append(char(len & 0xFF));
  packet.append(QByteArray::fromHex("00000100"));  // SPID 0, packet 1, window 0
  return packet + payload;
}

}  // namespace

// A server answers its first packet at once; it is not given the whole connection time-out
// before the user hears of it.
int BeklemeSuresi(int timeoutSec) {
  constexpr int kLoginTimeout = 15;
  return timeoutSec > 0 ? qMin(timeoutSec, kLoginTimeout) : kLoginTimeout;
}

bool TdsYanitVeriyor(const QString& host, int port, int timeoutSec, QString* why) {
  const int ms = BeklemeSuresi(timeoutSec) * 1000;
  QDeadlineTimer deadline(ms);
  const std::unique_ptr<Net::Soket> s = Net::module().yeniSoket();
  if (!s->baglan(host, quint16(port), int(deadline.remainingTime()))) {
    // A refusal or an unknown host is the driver's to report; silence is ours.
    if (!s->zamanAsimi()) return true;
    if (why) *why = QStringLiteral("%1:%2 sunucusu %3 saniye içinde yanıt vermedi").arg(host).arg(port).arg(ms / 1000);
    return false;
  }
  s->yaz(preLogin(), int(qMax<qint64>(1, deadline.remainingTime())));
  // Any answer, a refusal or a closed connection means somebody is there.
  const bool answered = s->okunacakBekle(int(qMax<qint64>(1, deadline.remainingTime()))) || !s->bagli();
  s->kes();
  if (!answered && why)
    *why = QStringLiteral("%1:%2 sunucusu %3 saniye içinde yanıt vermedi").arg(host).arg(port).arg(ms / 1000);
  return answered;
}

}  // namespace SunucuYoklama
