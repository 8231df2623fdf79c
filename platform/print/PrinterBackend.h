#pragma once
// Every print of the program (reports, receipts, lists) goes through the printer backend.
// The real backend hands out a QPrinter for the named printer (or the system default);
// tests install one that prints into PDF files, or fails on demand, so a print can be
// checked for its text and a failing printer can be tried without hardware.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/print/PrintJob.h"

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

// The backends, for the callers that make one.
#include "platform/print/PdfFilePrinterBackend.h"
#include "platform/print/SystemPrinterBackend.h"
