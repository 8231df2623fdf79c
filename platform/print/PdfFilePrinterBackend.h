#pragma once
#include <QMarginsF>

#include "platform/print/PrinterBackend.h"

// Prints every job into a PDF file of a folder ("<n>-<document>.pdf"); fails on demand.
// Installs itself while it lives.
class PdfFilePrinterBackend : public PrinterBackend {
 public:
  explicit PdfFilePrinterBackend(const QString& folder);
  ~PdfFilePrinterBackend() override;

  std::unique_ptr<PrintJob> start(const QString& printer, const QString& documentName,
                                  QString* error) override;
  QStringList printers() const override { return {QStringLiteral("PDF")}; }
  QString defaultPrinter() const override { return QStringLiteral("PDF"); }

  // The next n jobs fail to start with the given error text.
  void failNext(int n, const QString& error = QStringLiteral("Yazıcı hazır değil"));
  // The sheet's unprintable edges in millimetres, as a laser queue reports them: a page's
  // margins never go below them. None by default.
  void setHardwareMargins(const QMarginsF& mm) { hardware_ = mm; }
  // Files written so far, in order.
  const QStringList& files() const { return files_; }
  // Printer names the jobs asked for, in order.
  const QStringList& requestedPrinters() const { return requested_; }

 private:
  QString folder_;
  QStringList files_;
  QStringList requested_;
  int failures_ = 0;
  QMarginsF hardware_;
  QString failText_;
  PrinterBackend* previous_;
};
