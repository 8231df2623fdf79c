#pragma once
// Values as the grid shows and reads them: display formats in the designs' own notation
// ("#,##0.00", "dd.mm.yyyy", "HH:MM"), Turkish separators, and money kept as decimal text
// so a sum never passes through a binary fraction on its way to the screen.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include "platform/grid/GridColumn.h"

namespace GridFormat {

// The text a cell shows for a raw value (the model's edit-role value).
QString displayText(const QVariant& raw, GridColumnKind kind, const QString& format);
// A cell's text on one line: tabs and line breaks become blanks (text and printed rows).
QString oneLine(QString s);

// Exact decimal text ("-1234.5") of a numeric value (integer, double, or a decimal text
// as a driver returns it); empty when the value is not a number.
QString decimalText(const QVariant& v);
// A decimal text formatted by a number format: rounding half away from zero on the
// digits, Turkish separators ("1.234,50"). An empty format shows up to 10 decimals.
QString formatDecimal(const QString& decimal, const QString& numberFormat);

// Date and time from a value (QDateTime, QDate, QTime or the texts SQLite and the
// drivers return); invalid when it is none.
QDateTime toDateTime(const QVariant& v);
bool toBool(const QVariant& v, bool* ok = nullptr);
QString boolText(bool b);  // "Evet" / "Hayır"

// A date format of the designs (Delphi style, case-insensitive, "m" after an hour is
// minutes) in Qt's notation; an empty format gives the kind's default.
QString qtDateFormat(const QString& format, GridColumnKind kind);
// Number format for a spreadsheet cell; empty for the spreadsheet's own General.
QString spreadsheetFormat(GridColumnKind kind, const QString& format, bool useGridFormat);

// Text a user typed (filter row, editors) read as a value of the kind: numbers with a
// decimal comma (or point), dates dd.mm.yyyy, times HH:MM, Evet/Hayır. Money comes back
// as exact decimal text when exactMoney, else as a number. ok false: not readable.
QVariant parseInput(const QString& text, GridColumnKind kind, bool* ok, bool exactMoney = false);

}  // namespace GridFormat
