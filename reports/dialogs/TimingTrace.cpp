/*
 * Writes entries to one logging category, timed by a single stopwatch that all callers share.
 */
#include "reports/dialogs/TimingTrace.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

bool TimingTraceAcik = false;

namespace {
Q_LOGGING_CATEGORY(lcTiming, "gisemo.timing")
}  // namespace

void TimingTrace(const QString& label, int kind) {
  if (!TimingTraceAcik) return;
  static QElapsedTimer since;
  // The first entry starts the stopwatch and logs 0; later ones restart it.
  const qint64 ms = since.isValid() ? since.restart() : (since.start(), 0);
  qCInfo(lcTiming).noquote() << kind << ms << label;
}

void TimingTraceSQL(const QString& sql) { TimingTrace(sql, 1); }
