#pragma once
// One piece of long work (an export, a print job) on a worker thread, in the shape of the
// scanner's acquisition: progress, a cancel that any thread may ask, and exactly one of
// finished, cancelled or failed at the end, delivered on the starter's thread. An
// exception of the work arrives as failed with its text. The job then deletes itself.
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class BackgroundJob : public QObject {
  Q_OBJECT
 public:
  using Work = std::function<void(BackgroundJob& job)>;
  // Starts work when the event loop runs next, so the caller connects first.
  // The job has no owner: it lives until its end even when its starter goes first, so the
  // work must hold what it reads itself (copies, shared pointers), never its starter.
  static BackgroundJob* start(Work work);

  // Asks the work to stop at its next check; safe from any thread.
  void cancel() { cancel_ = true; }
  bool cancelRequested() const { return cancel_; }
  // From the work: the part done of the whole; false once a cancel was asked.
  bool report(int done, int total);
  // True between start and the end signal.
  bool running() const { return running_; }

 signals:
  void progress(int done, int total);
  void finished();
  void cancelled();
  void failed(QString text);

 private:
  BackgroundJob() = default;
  std::atomic_bool cancel_{false};
  bool running_ = true;
};
