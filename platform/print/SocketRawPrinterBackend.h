#pragma once
#include "platform/print/RawPrinter.h"

// A printer is "host:port"; each job is one TCP connection carrying the bytes. Loopback
// addresses only, as a test peer. Installs itself while it lives.
class SocketRawPrinterBackend : public RawPrinterBackend {
 public:
  explicit SocketRawPrinterBackend(const QStringList& printers);
  ~SocketRawPrinterBackend() override;
  QStringList printers() const override { return printers_; }
  QString defaultPrinter() const override { return printers_.value(0); }
  std::unique_ptr<RawPrintJob> open(const QString& printer, const QString& jobName, QString* error) override;

 private:
  QStringList printers_;
  RawPrinterBackend* previous_;
};
