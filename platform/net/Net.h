#pragma once
// Qt Network, and the Kerberos and proxy libraries it brings, are loaded only when the
// program first goes on the network: the Qt Network code lives in a module of our own
// (libgisemo_net.so, built from module/) opened then. The start-up needs none of it.
// What the callers need goes through the small interface below; the module links nothing
// of ours, only Qt.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

namespace Net {

inline constexpr char kModuleFile[] = "libgisemo_net.so";

// One HTTP request. The module runs it on a network thread of its own; the calling thread
// only waits for the answer (Net::http below runs it as a job).
struct HttpIstek {
  QByteArray method = "GET";  // "GET" with a body goes as such
  QUrl url;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  // The deadline of the whole call, connect included; no progress for that long ends it
  // sooner. 0: Qt's default inactivity limit only.
  int timeoutMs = 0;
  bool paylasimli = false;  // through the program's one client (its connections kept), else a new one
  // Asked on the calling thread while it waits: true stops the request.
  std::function<bool()> durduruldu;
  // Told on the calling thread while it waits, when the bytes moved: sent of the body
  // going up, then received of the answer coming down; total -1 when not known.
  std::function<void(qint64 done, qint64 total)> ilerleme;
};

struct HttpYanit {
  int status = 0;      // 0: no HTTP answer at all (a time-out included)
  QByteArray body;
  int hata = 0;        // QNetworkReply's error code, 0 none
  bool zamanAsimi = false;
  bool durduruldu = false;  // stopped by the user: no answer
  QString hataMetni;   // Qt's text; it quotes the address
};

// A TCP connection; each wait is bounded by its own milliseconds.
class Soket {
 public:
  virtual ~Soket() = default;
  virtual bool baglan(const QString& host, quint16 port, int ms) = 0;
  virtual bool zamanAsimi() const = 0;  // the last failure was a time-out
  // Writes all of bytes, waiting until they went.
  virtual bool yaz(const QByteArray& bytes, int ms) = 0;
  virtual bool okunacakBekle(int ms) = 0;
  virtual bool bagli() const = 0;
  // Closes after what is still to go; true once closed.
  virtual bool kapat(int ms) = 0;
  virtual void kes() = 0;
  virtual QString hataMetni() const = 0;
};

class Module {
 public:
  virtual ~Module() = default;
  virtual HttpYanit http(const HttpIstek& istek) = 0;
  virtual std::unique_ptr<Soket> yeniSoket() = 0;
  // What the system's network information says: 1 reachable, 0 disconnected, -1 unknown.
  virtual int erisilebilirlik() = 0;
};

// The module, opened on the first call from beside the program or from the build folder;
// raises EError naming it when it cannot be opened.
Module& module();
Module& moduleFrom(const QStringList& files);

// Every HTTP call of the program: as a job (the loading form shows metin, "Durdur" and
// Escape stop it) when the caller is not in one already; inside a job, the job's stop
// stops it. A stopped call answers durduruldu with "İşlem durduruldu." as its text.
// Raises EError naming the module when it cannot be opened.
HttpYanit http(HttpIstek istek, const QString& metin = {});

// Without the module: the host's name, its interfaces and name lookup.
QString hostName();
// Is host a loopback address written as such (127.x.x.x, ::1, ::ffff:127.x.x.x)?
bool geriDonusAdresi(const QString& host);
// The IPv4 addresses of the interfaces that are up, in the system's order.
QStringList ipv4Adresleri(bool loopbackToo);
// Is an interface other than loopback up and running?
bool arayuzAcik();
// The first IPv4 address name resolves to, empty when none.
QString ilkIpv4(const QString& name);

}  // namespace Net

// The module's one exported function.
extern "C" Net::Module* gisemo_net_module();
