#pragma once
// The timing trace the standard lists and the company connection call: a label (or an
// SQL statement, kind 1) with the time since the previous entry. It acts only while the
// program-wide switch is on; nothing in the program turns it on, so both calls return at
// once.
#include <QString>

extern bool TimingTraceAcik;

void TimingTrace(const QString& label, int kind);
void TimingTraceSQL(const QString& sql);
