#pragma once
// Every print of the program (reports, receipts, lists) goes through the printer backend.
// The real backend hands out a QPrinter for the named printer (or the system default);
// tests install one that prints into PDF files, or fails on demand, so a print can be
// checked for its text and a failing printer can be tried without hardware.
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

// One print job: paint on device(), then finish(). A job that could not start says why.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual QPagedPaintDevice* device() = 0;
  // The QPrinter behind the device when there is one (page setup, copies); may be null.
  virtual QPrinter* printer() = 0;
  // Ends the job; false with *error when the output could not be delivered.
  virtual bool finish(QString* error) = 0;
};

class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  // Starts a job on printer (empty = the default printer) titled documentName.
  // nullptr with *error when the printer cannot be used.
  virtual std::unique_ptr<PrintJob> start(const QString& printer, const QString& documentName,
                                          QString* error) = 0;
  virtual QStringList printers() const = 0;
  virtual QString defaultPrinter() const = 0;

  static PrinterBackend& instance();
  // Installs a backend; nullptr restores the system one. The caller keeps ownership.
  static void install(PrinterBackend* backend);
};

// The system's printers through Qt (CUPS).
class SystemPrinterBackend : public PrinterBackend {
 public:
  std::unique_ptr<PrintJob> start(const QString& printer, const QString& documentName,
                                  QString* error) override;
  QStringList printers() const override;
  QString defaultPrinter() const override;
};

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
