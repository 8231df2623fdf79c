#pragma once
#include "platform/print/RawPrinter.h"

// CUPS destinations (CUPS_SERVER and the user's lpoptions apply); jobs in the raw format.
// Every exchange with the scheduler (the connect, the destinations, each step of a job) has
// a deadline of its own, ZamanAsimiMs: a scheduler that trickles cannot hold the caller.
class CupsRawPrinterBackend : public RawPrinterBackend {
 public:
  QStringList printers() const override;
  QString defaultPrinter() const override;
  std::unique_ptr<RawPrintJob> open(const QString& printer, const QString& jobName, QString* error) override;

  // Milliseconds one exchange may take in all (30 s).
  static int& ZamanAsimiMs();

 private:
  // The destinations and the default one, asked as a job; false with *error when the
  // scheduler could not be asked.
  static bool hedefler(QStringList* names, QString* defaultName, QString* error);
  static bool hedeflerOku(QStringList* names, QString* defaultName, QString* error);
};
