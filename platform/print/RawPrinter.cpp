#include "platform/print/RawPrinter.h"

#include <QByteArray>
#include <QDir>
#include <QSaveFile>

#include <memory>
#include <sys/socket.h>

#include "platform/net/Net.h"
#include "platform/ui/Errors.h"

namespace {

RawPrinterBackend* g_installed = nullptr;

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
