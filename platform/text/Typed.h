#pragma once
// What a person types for a date, a time or a number, read one way everywhere: filter
// rows and edits, report criteria, tab captions, the change log's write-back.
//
// Dates are day first: "05.03.2024", "5.3.2024", "05/03/2024", "05032024", "050324",
// "5.3.24", the stored form "2024-03-05", and "5.3" for that day of this year. A year of
// two digits is the one within fifty years of this year's: from this year - 50 to this
// year + 49 (in 2026 "76" is 1976 and "75" 2075), as the older forms have always read
// them. Times are "13:45", "13:45:10", "13.45", "1345" (milliseconds after a point).
// Numbers are written the Turkish way: '.' only groups thousands by three and ',' is the
// decimal comma: "1.000" is a thousand, "1.000,50" a thousand and a half, "12,5" twelve
// and a half; "12.5" is no number (it could be read either way).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace Typed {

// The four-digit year of a two-digit one, relative to `today` (the clock's by default).
int fullYear(int twoDigits, const QDate& today = QDate());

// Invalid when the text is none. Blanks around the text are ignored.
QDate date(const QString& text);
QTime time(const QString& text);
// A date, optionally followed by a blank (or "T") and a time; midnight when no time is given.
QDateTime dateTime(const QString& text);

// The number as exact decimal text with a point ("-1000.50" for "-1.000,50"); nullopt when
// the text is none. Blanks are ignored ("1 000").
std::optional<QString> number(const QString& text);

}  // namespace Typed
