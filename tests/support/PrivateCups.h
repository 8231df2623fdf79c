#pragma once
// A private CUPS scheduler for one test: its own configuration, spool and logs in a
// temporary folder, listening on a socket there, with two queues whose device is a file of
// that folder: "GISEMO_RAW" (the default) and "GISEMO_PDF" (Qt sends it PDF, kept as sent).
// CUPS_SERVER points this process at it; the destructor stops it.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();

  // False with why() when cupsd is missing or did not come up.
  bool ok() const { return ok_; }
  QString why() const { return why_; }

  static QString rawQueue() { return QStringLiteral("GISEMO_RAW"); }
  static QString pdfQueue() { return QStringLiteral("GISEMO_PDF"); }

  // Makes queue the scheduler's default destination.
  bool setDefault(const QString& queue) {
    QString err;
    return run({QStringLiteral("-d"), queue}, &err);
  }
  // Waits (bounded) until the queue has no unfinished job, then returns what its device
  // received since the last call and empties it. Empty with *error on time-out.
  QByteArray take(const QString& queue, QString* error = nullptr);
  // Lines of the scheduler's error log (for failure messages).
  QString log() const;

 private:
  bool run(const QStringList& args, QString* error);
  QString device(const QString& queue) const;
  QTemporaryDir dir_;
  QString socket_;
  QProcess cupsd_;
  bool ok_ = false;
  QString why_;
  QByteArray oldServer_;
};
