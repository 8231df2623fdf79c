/*
 * One static timer serves every label and kind; the first entry starts it and logs 0 milliseconds.
 */
#include "core/dm/TimingTrace.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

bool TimingTraceAcik = false;

namespace {
Q_LOGGING_CATEGORY(lcTiming, "gisemo.timing")
}  // namespace

void TimingTraceYaz(const QString& label, int kind) {
  static QElapsedTimer since;
  const qint64 ms = since.isValid() ? since.restart() : (since.start(), 0);
  qCInfo(lcTiming).noquote() << kind << ms << label;
}
