#pragma once
#include "platform/print/RawPrinter.h"

// Named printers whose jobs are files of a folder ("<n>-<printer>.prn", exactly the bytes
// written); a job left unfinished or aborted leaves no file. Fails on demand. Installs
// itself while it lives.
class FileRawPrinterBackend : public RawPrinterBackend {
 public:
  FileRawPrinterBackend(const QString& folder, const QStringList& printers, const QString& defaultPrinter = {});
  ~FileRawPrinterBackend() override;

  QStringList printers() const override { return printers_; }
  QString defaultPrinter() const override { return default_; }
  std::unique_ptr<RawPrintJob> open(const QString& printer, const QString& jobName, QString* error) override;

  void setPrinters(const QStringList& printers, const QString& defaultPrinter) {
    printers_ = printers;
    default_ = defaultPrinter;
  }
  // Failures on demand, each once: the next open, the next start, the write numbered n
  // (from 1) of the next started job, the next finish.
  void failOpen() { failOpen_ = true; }
  void failStart() { failStart_ = true; }
  void failWrite(int n) { failWrite_ = n; }
  void failFinish() { failFinish_ = true; }

  const QStringList& files() const { return files_; }      // delivered jobs, in order
  const QStringList& jobNames() const { return names_; }   // titles of the delivered jobs
  int opened() const { return opened_; }
  int started() const { return started_; }
  int aborted() const { return aborted_; }  // started jobs dropped
  int writes() const { return writes_; }  // write calls of all jobs

 private:
  friend class FileRawJob;
  QString folder_;
  QStringList printers_;
  QString default_;
  QStringList files_, names_;
  bool failOpen_ = false, failStart_ = false, failFinish_ = false;
  int failWrite_ = 0;
  int opened_ = 0, started_ = 0, aborted_ = 0, writes_ = 0;
  RawPrinterBackend* previous_;
};
