#pragma once
// Raw printing: bytes handed unchanged to a printer (dot-matrix control codes, page feeds),
// as a spooler's raw data type does. The real backend makes raw CUPS jobs; tests install
// one that writes each job into a file, or one that speaks raw TCP like a printer's port 9100.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/print/RawPrintJob.h"

class RawPrinterBackend {
 public:
  virtual ~RawPrinterBackend() = default;
  virtual QStringList printers() const = 0;
  virtual QString defaultPrinter() const = 0;
  // Opens printer for a job titled jobName (no spool document yet); nullptr with *error
  // when the printer is unknown or cannot be used.
  virtual std::unique_ptr<RawPrintJob> open(const QString& printer, const QString& jobName, QString* error) = 0;

  static RawPrinterBackend& instance();
  // Installs a backend; nullptr restores the CUPS one. The caller keeps ownership.
  static void install(RawPrinterBackend* backend);
};

// The backends, for the callers that make one.
#include "platform/print/CupsRawPrinterBackend.h"
#include "platform/print/FileRawPrinterBackend.h"
#include "platform/print/SocketRawPrinterBackend.h"
