#pragma once
// The program's clock. Everything that asks for today, now or the weekday asks here,
// so tests can pin the date (a Saturday card type, "this week" on a Monday).
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace Clock {
QDateTime now();
QDate today();
QTime time();
// Weekday with Sunday = 1 ... Saturday = 7 (the desk's card types are numbered so).
int dayOfWeek();
int dayOfWeek(const QDate& d);

// Pins the clock at t (a test's fixed moment); an invalid value returns to the real clock.
// While pinned, the clock still advances with real time from t, so elapsed times work.
void set(const QDateTime& t);
bool isSet();
}  // namespace Clock
