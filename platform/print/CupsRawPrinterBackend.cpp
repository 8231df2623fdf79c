#include "platform/print/CupsRawPrinterBackend.h"

#include <cups/cups.h>

#include <QByteArray>
#include <functional>
#include <memory>
#include <sys/socket.h>

#include "platform/job/ArkaIs.h"
#include "platform/job/SureBekcisi.h"

namespace {

QString cupsError() { return QString::fromUtf8(cupsLastErrorString()); }

const QString kDurduruldu = QStringLiteral("İşlem durduruldu.");

// A connection of our own to the scheduler, made within the deadline (or until the job is
// stopped); nullptr with *error.
http_t* cupsBaglan(QString* error) {
  const int ms = CupsRawPrinterBackend::ZamanAsimiMs();
  int cancel = 0;
  http_t* http = nullptr;
  bool late = false, stopped = false;
  {
    SureBekcisi bekci(ms, [&cancel] { cancel = 1; }, GecerliIs());
    http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, &cancel);
    late = bekci.doldu();
    stopped = bekci.durduruldu();
  }
  if (http && !late && !stopped) return http;
  if (http) httpClose(http);
  if (error)
    *error = stopped ? kDurduruldu
                     : QStringLiteral("CUPS sunucusuna bağlanılamadı: %1").arg(QString::fromUtf8(cupsServer())) +
                           (late ? QStringLiteral(" (") + ZamanAsimiMetni(ms) + QLatin1Char(')') : QString());
  return nullptr;
}

// Runs one exchange on http; at the deadline, or when the job is stopped, its socket is
// shut, which ends any wait of libcups on it. True when it was cut so, with the reason in
// *why.
bool sureyle(http_t* http, const std::function<void()>& exchange, QString* why = nullptr) {
  SureBekcisi bekci(CupsRawPrinterBackend::ZamanAsimiMs(), [http] { ::shutdown(httpGetFd(http), SHUT_RDWR); },
                    GecerliIs());
  exchange();
  if (!bekci.doldu() && !bekci.durduruldu()) return false;
  if (why)
    *why = bekci.durduruldu() ? kDurduruldu
                              : QStringLiteral("CUPS: ") + ZamanAsimiMetni(CupsRawPrinterBackend::ZamanAsimiMs());
  return true;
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
    if (sureyle(http_, [this] { id_ = cupsCreateJob(http_, printer_.constData(), title_.constData(), 0, nullptr); }, &cut_))
      return late(error);
    if (id_ <= 0) return fail(error, cupsError());
    http_status_t st = HTTP_STATUS_ERROR;
    if (sureyle(http_, [&] {
          st = cupsStartDocument(http_, printer_.constData(), id_, title_.constData(), CUPS_FORMAT_RAW, 1);
        }, &cut_))
      return late(error);
    if (st != HTTP_STATUS_CONTINUE) return fail(error, cupsError());
    open_ = true;
    return true;
  }

  bool write(const QByteArray& bytes, QString* error) override {
    if (!open_) return fail(error, QStringLiteral("Yazdırma işi başlamadı."));
    if (bytes.isEmpty()) return true;
    http_status_t st = HTTP_STATUS_ERROR;
    if (sureyle(http_, [&] { st = cupsWriteRequestData(http_, bytes.constData(), size_t(bytes.size())); }, &cut_))
      return late(error);
    if (st != HTTP_STATUS_CONTINUE) return fail(error, cupsError());
    return true;
  }

  bool finish(QString* error) override {
    if (!open_) return fail(error, QStringLiteral("Yazdırma işi başlamadı."));
    open_ = false;
    ipp_status_t st = IPP_STATUS_ERROR_INTERNAL;
    if (sureyle(http_, [&] { st = cupsFinishDocument(http_, printer_.constData()); }, &cut_)) return late(error);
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
  // The scheduler did not answer in time, or the job was stopped: the job is dropped.
  bool late(QString* error) {
    abort();
    return fail(error, cut_);
  }
  QByteArray printer_, title_;
  QString cut_;  // why an exchange was cut
  http_t* http_ = nullptr;
  int id_ = 0;
  bool open_ = false, done_ = false;
};

}  // namespace

int& CupsRawPrinterBackend::ZamanAsimiMs() {
  static int ms = 30000;
  return ms;
}

bool CupsRawPrinterBackend::hedefler(QStringList* names, QString* defaultName, QString* error) {
  // A job: the scheduler is asked off this thread ("Durdur" ends it); the job carries the
  // server this thread set along.
  bool ok = false;
  IsiCalistir(QStringLiteral("Yazıcılar okunuyor..."), [&] { ok = hedeflerOku(names, defaultName, error); });
  return ok;
}

bool CupsRawPrinterBackend::hedeflerOku(QStringList* names, QString* defaultName, QString* error) {
  // On a connection of our own: the deadline can shut it without touching the process's
  // default one.
  http_t* http = cupsBaglan(error);
  if (!http) return false;
  cups_dest_t* dests = nullptr;
  int n = 0;
  QString why;
  const bool cut = sureyle(http, [&] { n = cupsGetDests2(http, &dests); }, &why);
  httpClose(http);
  if (cut) {
    cupsFreeDests(n, dests);
    if (error) *error = why;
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
