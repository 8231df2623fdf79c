#pragma once
// Raw printing: bytes handed unchanged to a printer (dot-matrix control codes, page feeds),
// as a spooler's raw data type does. The real backend makes raw CUPS jobs; tests install
// one that writes each job into a file, or one that speaks raw TCP like a printer's port 9100.
#include <QString>
#include <QStringList>
#include <memory>

class QByteArray;

// One raw job on an opened printer: start() the spool document, write() the bytes, then
// finish(); abort() drops whatever was sent. A job destroyed unfinished is aborted.
class RawPrintJob {
 public:
  virtual ~RawPrintJob() = default;
  virtual bool start(QString* error) = 0;
  virtual bool write(const QByteArray& bytes, QString* error) = 0;
  virtual bool finish(QString* error) = 0;
  virtual void abort() = 0;
};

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
