#pragma once
// Dates of a text report or export read and written without a local QDateTime: each one
// asks the time zone (a file check per value), and a list prints thousands of them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace StoredDate {
// The day and time of a text in the stored date form ("yyyy-MM-dd[ HH:mm:ss]"); false for
// any other value.
bool Parts(const QVariant& v, QDate* day, QTime* time);
// TField::ToText of a date: "dd.MM.yyyy", and of a date and time (" HH:mm:ss" unless midnight).
QString DayText(const QDate& day);
QString DateTimeText(const QDate& day, const QTime& time);
// A moment in the stored form "yyyy-MM-dd HH:mm:ss" (years of other widths as Qt writes
// them). The text of the last moment is kept: the rows posted within one second share
// their stamp, and a local time's date asks the zone rules.
QString Text(const QDateTime& dt);
}  // namespace StoredDate
