#pragma once
// The timing trace the standard lists and the company connection call: a label (or an
// SQL statement, kind 1) with the time since the previous entry, to the log category
// "gisemo.timing". It acts only while the program-wide switch is on; nothing in the
// program turns it on, so a call costs one test of the switch and nothing else.
#include <QString>

extern bool TimingTraceAcik;

// Writes one entry; callers go through TimingTrace, which tests the switch first.
void TimingTraceYaz(const QString& label, int kind);

inline void TimingTrace(const QString& label, int kind) {
  if (TimingTraceAcik) TimingTraceYaz(label, kind);
}
inline void TimingTraceSQL(const QString& sql) { TimingTrace(sql, 1); }
