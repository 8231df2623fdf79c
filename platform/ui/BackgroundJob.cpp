#include "platform/ui/BackgroundJob.h"

#include <QThread>

#include "platform/ui/Errors.h"

bool BackgroundJob::report(int done, int total) {
  QMetaObject::invokeMethod(this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
  return !cancel_;
}

BackgroundJob* BackgroundJob::start(Work work) {
  auto* job = new BackgroundJob;
  // The end is told on the job's thread once the worker is through; the job goes after it.
  auto end = [job](int how, const QString& text) {
    QMetaObject::invokeMethod(
        job,
        [job, how, text] {
          job->running_ = false;
          if (how == 0) emit job->finished();
          else if (how == 1) emit job->cancelled();
          else emit job->failed(text);
          job->deleteLater();
        },
        Qt::QueuedConnection);
  };
  QThread* t = QThread::create([job, work = std::move(work), end] {
    try {
      work(*job);
      end(job->cancelRequested() ? 1 : 0, QString());
    } catch (const EAbort&) {
      end(1, QString());
    } catch (const EError& e) {
      end(job->cancelRequested() ? 1 : 2, e.message());
    } catch (const std::exception& e) {
      end(job->cancelRequested() ? 1 : 2, QString::fromUtf8(e.what()));
    } catch (...) {
      end(2, QStringLiteral("Beklenmeyen hata"));
    }
  });
  QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
  QMetaObject::invokeMethod(t, [t] { t->start(); }, Qt::QueuedConnection);
  return job;
}
