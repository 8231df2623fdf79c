#include "platform/print/RawPrinter.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QDir>
#include <QSaveFile>

#include <memory>
#include <sys/socket.h>

#include "platform/job/ArkaIs.h"
#include "platform/job/SureBekcisi.h"
#include "platform/net/Net.h"
#include "platform/ui/Errors.h"

namespace {

RawPrinterBackend* g_installed = nullptr;

QString cupsError() { return QString::fromUtf8(cupsLastErrorString()); }

// A connection of our own to the scheduler, made within the deadline; nullptr with *error.
http_t* cupsBaglan(QString* error) {
  const int ms = CupsRawPrinterBackend::ZamanAsimiMs();
  int cancel = 0;
  http_t* http = nullptr;
  bool late = false;
  {
    SureBekcisi bekci(ms, [&cancel] { cancel = 1; });
    http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, &cancel);
    late = bekci.doldu();
  }
  if (http && !late) return http;
  if (http) httpClose(http);
  if (error)
    *error = QStringLiteral("CUPS sunucusuna bağlanılamadı: %1").arg(QString::fromUtf8(cupsServer())) +
             (late ? QStringLiteral(" (") + ZamanAsimiMetni(ms) + QLatin1Char(')') : QString());
  return nullptr;
}

// Runs one exchange on http; at the deadline its socket is shut, which ends any wait of
// libcups on it. True when the time ran out.
bool sureyle(http_t* http, const std::function<void()>& exchange) {
  SureBekcisi bekci(CupsRawPrinterBackend::ZamanAsimiMs(), [http] { ::shutdown(httpGetFd(http), SHUT_RDWR); });
  exchange();
  return bekci.doldu();
}

// A raw CUPS job on its own connection, so an abort can drop the unfinished request
// without disturbing the process-wide default connection.
class CupsRawJob : public RawPrintJob {
 public:
  CupsRawJob(const QString& printer, const QString& title) : printer_(printer.toUtf8()), title_(title.toUtf8()) {}
  ~CupsRawJob() override {
    if (!done_) abort();
    if (http_) httpClose(http_);
  }

  bool start(QString* error) override {
    http_ = cupsBaglan(error);
    if (!http_) return false;
    if (sureyle(http_, [this] { id_ = cupsCreateJob(http_, printer_.constData(), title_.constData(), 0, nullptr); }))
      return late(error);
    if (id_ <= 0) return fail(error, cupsError());
    http_status_t st = HTTP_STATUS_ERROR;
    if (sureyle(http_, [&] {
          st = cupsStartDocument(http_, printer_.constData(), id_, title_.constData(), CUPS_FORMAT_RAW, 1);
        }))
      return late(error);
    if (st != HTTP_STATUS_CONTINUE) return fail(error, cupsError());
    open_ = true;
    return true;
  }

  bool write(const QByteArray& bytes, QString* error) override {
    if (!open_) return fail(error, QStringLiteral("Yazdırma işi başlamadı."));
    if (bytes.isEmpty()) return true;
    http_status_t st = HTTP_STATUS_ERROR;
    if (sureyle(http_, [&] { st = cupsWriteRequestData(http_, bytes.constData(), size_t(bytes.size())); }))
      return late(error);
    if (st != HTTP_STATUS_CONTINUE) return fail(error, cupsError());
    return true;
  }

  bool finish(QString* error) override {
    if (!open_) return fail(error, QStringLiteral("Yazdırma işi başlamadı."));
    open_ = false;
    ipp_status_t st = IPP_STATUS_ERROR_INTERNAL;
    if (sureyle(http_, [&] { st = cupsFinishDocument(http_, printer_.constData()); })) return late(error);
    if (st > IPP_STATUS_OK_CONFLICTING) {
      const QString why = cupsError();
      abort();
      return fail(error, why);
    }
    done_ = true;
    return true;
  }

  void abort() override {
    done_ = true;
    open_ = false;
    // Closing the connection ends the half-sent document; the job itself is then cancelled.
    if (http_) {
      httpClose(http_);
      http_ = nullptr;
    }
    if (id_ > 0) {
      cupsCancelJob2(CUPS_HTTP_DEFAULT, printer_.constData(), id_, 1);
      id_ = 0;
    }
  }

 private:
  bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
  }
  // The scheduler did not answer in time: the job is dropped.
  bool late(QString* error) {
    abort();
    return fail(error, QStringLiteral("CUPS: ") + ZamanAsimiMetni(CupsRawPrinterBackend::ZamanAsimiMs()));
  }
  QByteArray printer_, title_;
  http_t* http_ = nullptr;
  int id_ = 0;
  bool open_ = false, done_ = false;
};

class SocketRawJob : public RawPrintJob {
 public:
  SocketRawJob(const QString& host, quint16 port) : host_(host), port_(port) {}
  ~SocketRawJob() override {
    if (!done_) abort();
  }
  bool start(QString* error) override {
    try {
      socket_ = Net::module().yeniSoket();
    } catch (const EError& e) {
      if (error) *error = e.message();
      return false;
    }
    if (!socket_->baglan(host_, port_, 10000)) return fail(error);
    return true;
  }
  bool write(const QByteArray& bytes, QString* error) override {
    if (!socket_->yaz(bytes, 10000)) return fail(error);
    return true;
  }
  bool finish(QString* error) override {
    done_ = true;
    if (!socket_->kapat(10000)) return fail(error);
    return true;
  }
  void abort() override {
    done_ = true;
    if (socket_) socket_->kes();
  }

 private:
  bool fail(QString* error) {
    if (error) *error = socket_->hataMetni();
    return false;
  }
  QString host_;
  quint16 port_;
  std::unique_ptr<Net::Soket> socket_;
  bool done_ = false;
};

}  // namespace

class FileRawJob : public RawPrintJob {
 public:
  FileRawJob(FileRawPrinterBackend* owner, const QString& file, const QString& name)
      : owner_(owner), out_(file), name_(name) {}
  ~FileRawJob() override {
    if (!done_) abort();
  }
  bool start(QString* error) override {
    if (owner_->failStart_) {
      owner_->failStart_ = false;
      return fail(error, QStringLiteral("Belge başlatılamadı (deneme)."));
    }
    out_.setDirectWriteFallback(false);
    if (!out_.open(QIODevice::WriteOnly)) return fail(error, out_.errorString());
    ++owner_->started_;
    return true;
  }
  bool write(const QByteArray& bytes, QString* error) override {
    ++owner_->writes_;
    if (++writes_ == owner_->failWrite_) {
      owner_->failWrite_ = 0;
      return fail(error, QStringLiteral("Yazıcıya yazılamadı (deneme)."));
    }
    if (out_.write(bytes) != bytes.size()) return fail(error, out_.errorString());
    return true;
  }
  bool finish(QString* error) override {
    if (owner_->failFinish_) {
      owner_->failFinish_ = false;
      abort();
      return fail(error, QStringLiteral("Belge bitirilemedi (deneme)."));
    }
    done_ = true;
    if (!out_.commit()) return fail(error, out_.errorString());
    owner_->files_ << out_.fileName();
    owner_->names_ << name_;
    return true;
  }
  void abort() override {
    if (done_) return;
    done_ = true;
    if (!out_.isOpen()) return;  // never started: nothing to drop
    out_.cancelWriting();
    ++owner_->aborted_;
  }

 private:
  bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
  }
  FileRawPrinterBackend* owner_;
  QSaveFile out_;
  QString name_;
  int writes_ = 0;
  bool done_ = false;
};

RawPrinterBackend& RawPrinterBackend::instance() {
  static CupsRawPrinterBackend cups;
  return g_installed ? *g_installed : cups;
}

void RawPrinterBackend::install(RawPrinterBackend* backend) { g_installed = backend; }

// ---------------------------------------------------------------- CUPS

int& CupsRawPrinterBackend::ZamanAsimiMs() {
  static int ms = 30000;
  return ms;
}

bool CupsRawPrinterBackend::hedefler(QStringList* names, QString* defaultName, QString* error) {
  // A job: the scheduler is asked off this thread. libcups keeps its server per thread;
  // the caller's goes along.
  QByteArray server = cupsServer();
  if (!server.startsWith('/')) server += ':' + QByteArray::number(ippPort());  // a socket has no port
  bool ok = false;
  IsiCalistir(QStringLiteral("Yazıcılar okunuyor..."), [&] {
    cupsSetServer(server.constData());
    ok = hedeflerOku(names, defaultName, error);
  });
  return ok;
}

bool CupsRawPrinterBackend::hedeflerOku(QStringList* names, QString* defaultName, QString* error) {
  // On a connection of our own: the deadline can shut it without touching the process's
  // default one.
  http_t* http = cupsBaglan(error);
  if (!http) return false;
  cups_dest_t* dests = nullptr;
  int n = 0;
  const bool late = sureyle(http, [&] { n = cupsGetDests2(http, &dests); });
  httpClose(http);
  if (late) {
    cupsFreeDests(n, dests);
    if (error) *error = QStringLiteral("CUPS: ") + ZamanAsimiMetni(ZamanAsimiMs());
    return false;
  }
  for (int k = 0; k < n; ++k)
    if (!dests[k].instance) *names << QString::fromUtf8(dests[k].name);
  names->removeDuplicates();
  if (cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests)) *defaultName = QString::fromUtf8(d->name);
  cupsFreeDests(n, dests);
  return true;
}

QStringList CupsRawPrinterBackend::printers() const {
  QStringList names;
  QString def;
  hedefler(&names, &def, nullptr);
  return names;
}

QString CupsRawPrinterBackend::defaultPrinter() const {
  QStringList names;
  QString def;
  hedefler(&names, &def, nullptr);
  return def;
}

std::unique_ptr<RawPrintJob> CupsRawPrinterBackend::open(const QString& printer, const QString& jobName,
                                                         QString* error) {
  QStringList names;
  QString def;
  if (!hedefler(&names, &def, error)) return nullptr;
  if (printer.isEmpty() || !names.contains(printer)) {
    if (error) *error = QStringLiteral("Yazıcı bulunamadı: %1").arg(printer);
    return nullptr;
  }
  return std::make_unique<CupsRawJob>(printer, jobName);
}

// ---------------------------------------------------------------- file

FileRawPrinterBackend::FileRawPrinterBackend(const QString& folder, const QStringList& printers,
                                             const QString& defaultPrinter)
    : folder_(folder), printers_(printers), default_(defaultPrinter), previous_(g_installed) {
  QDir().mkpath(folder_);
  install(this);
}

FileRawPrinterBackend::~FileRawPrinterBackend() { install(previous_); }

std::unique_ptr<RawPrintJob> FileRawPrinterBackend::open(const QString& printer, const QString& jobName,
                                                         QString* error) {
  if (failOpen_ || !printers_.contains(printer)) {
    failOpen_ = false;
    if (error) *error = QStringLiteral("Yazıcı bulunamadı: %1").arg(printer);
    return nullptr;
  }
  ++opened_;
  QString safe = printer;
  for (QChar& c : safe)
    if (!c.isLetterOrNumber()) c = u'_';
  const QString file = QDir(folder_).filePath(QStringLiteral("%1-%2.prn").arg(opened_).arg(safe));
  return std::make_unique<FileRawJob>(this, file, jobName);
}

// ---------------------------------------------------------------- socket

SocketRawPrinterBackend::SocketRawPrinterBackend(const QStringList& printers)
    : printers_(printers), previous_(g_installed) {
  install(this);
}

SocketRawPrinterBackend::~SocketRawPrinterBackend() { install(previous_); }

std::unique_ptr<RawPrintJob> SocketRawPrinterBackend::open(const QString& printer, const QString&, QString* error) {
  const qsizetype colon = printer.lastIndexOf(QLatin1Char(':'));
  bool ok = false;
  const uint port = colon > 0 ? printer.mid(colon + 1).toUInt(&ok) : 0;
  QString host = printer.left(colon);
  if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
  if (!printers_.contains(printer) || !ok || port == 0 || port > 65535 || !Net::geriDonusAdresi(host)) {
    if (error) *error = QStringLiteral("Yazıcı bulunamadı: %1").arg(printer);
    return nullptr;
  }
  return std::make_unique<SocketRawJob>(host, quint16(port));
}
