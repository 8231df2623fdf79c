#include "platform/print/PrinterBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

PrinterBackend* g_installed = nullptr;

class QPrinterJob : public PrintJob {
 public:
  explicit QPrinterJob(std::unique_ptr<QPrinter> p) : printer_(std::move(p)) {}
  QPagedPaintDevice* device() override { return printer_.get(); }
  QPrinter* printer() override { return printer_.get(); }
  bool finish(QString* error) override {
    if (printer_->printerState() == QPrinter::Error) {
      if (error) *error = QStringLiteral("Yazdırma başarısız oldu: %1").arg(printer_->printerName());
      return false;
    }
    return true;
  }

 private:
  std::unique_ptr<QPrinter> printer_;
};

// A QPrinter in PDF mode, so layout code sees the same device type as on paper.
class PdfJob : public PrintJob {
 public:
  PdfJob(const QString& file, const QMarginsF& hardware) : file_(file) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(file);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    if (!hardware.isNull())
      printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, hardware,
                                          QPageLayout::Millimeter, hardware));
  }
  QPagedPaintDevice* device() override { return printer_.get(); }
  QPrinter* printer() override { return printer_.get(); }
  bool finish(QString* error) override {
    if (printer_->printerState() == QPrinter::Error) {
      if (error) *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(file_);
      return false;
    }
    return true;
  }

 private:
  QString file_;
  std::unique_ptr<QPrinter> printer_;
};

QString safeName(QString s) {
  for (QChar& c : s)
    if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.')) c = u'_';
  s.replace(QStringLiteral(".."), QStringLiteral("_"));
  return s.isEmpty() ? QStringLiteral("print") : s;
}

}  // namespace

PrinterBackend& PrinterBackend::instance() {
  static SystemPrinterBackend system;
  return g_installed ? *g_installed : system;
}

void PrinterBackend::install(PrinterBackend* backend) { g_installed = backend; }

std::unique_ptr<PrintJob> SystemPrinterBackend::start(const QString& printer, const QString& documentName,
                                                      QString* error) {
  QPrinterInfo info = printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printer);
  if (info.isNull()) {
    if (error)
      *error = printer.isEmpty() ? QStringLiteral("Tanımlı bir yazıcı bulunamadı.")
                                 : QStringLiteral("Yazıcı bulunamadı: %1").arg(printer);
    return nullptr;
  }
  auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  p->setDocName(documentName);
  if (!p->isValid()) {
    if (error) *error = QStringLiteral("Yazıcı kullanılamıyor: %1").arg(info.printerName());
    return nullptr;
  }
  return std::make_unique<QPrinterJob>(std::move(p));
}

QStringList SystemPrinterBackend::printers() const { return QPrinterInfo::availablePrinterNames(); }
QString SystemPrinterBackend::defaultPrinter() const { return QPrinterInfo::defaultPrinterName(); }

PdfFilePrinterBackend::PdfFilePrinterBackend(const QString& folder) : folder_(folder), previous_(g_installed) {
  QDir().mkpath(folder_);
  install(this);
}

PdfFilePrinterBackend::~PdfFilePrinterBackend() { install(previous_); }

void PdfFilePrinterBackend::failNext(int n, const QString& error) {
  failures_ = n;
  failText_ = error;
}

std::unique_ptr<PrintJob> PdfFilePrinterBackend::start(const QString& printer, const QString& documentName,
                                                       QString* error) {
  requested_ << printer;
  if (failures_ > 0) {
    --failures_;
    if (error) *error = failText_;
    return nullptr;
  }
  const QString file = QDir(folder_).filePath(
      QStringLiteral("%1-%2.pdf").arg(files_.size() + 1).arg(safeName(documentName)));
  files_ << file;
  return std::make_unique<PdfJob>(file, hardware_);
}
