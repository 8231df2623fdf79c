#pragma once
#include "platform/print/PrinterBackend.h"

// The system's printers through Qt (CUPS).
class SystemPrinterBackend : public PrinterBackend {
 public:
  std::unique_ptr<PrintJob> start(const QString& printer, const QString& documentName,
                                  QString* error) override;
  QStringList printers() const override;
  QString defaultPrinter() const override;
};
