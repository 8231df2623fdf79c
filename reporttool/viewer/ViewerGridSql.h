#pragma once
// The report viewer's grid filter and sort as SQL: while the grid keeps only the rows on
// screen, what the user filters and sorts in it is turned into a condition and an ORDER BY
// list around the report's SQL, and the query is read again from the server.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

#include "core/data/Field.h"
#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridTypes.h"

class SqlDialect;

struct FilterField {
  TFieldType type = ftUnknown;
  QString displayFormat;  // "HH:MM" marks a time column
};
using FilterFields = std::function<FilterField(const QString& field)>;

// The filter tree as one condition (empty for no filter). A root of "not" kind gives
// "NOT (...)". Every value becomes a literal; a number that is no number raises EError
// naming the field.
QString ApplyGridFilterToSql(const FilterCriteria& filter, const FilterFields& fields, const SqlDialect& dialect,
                             QChar wildcard = QLatin1Char('%'));
// The ORDER BY list of the grid's sort ("A,B DESC"); empty for none.
QString GridSortingChanged(const GridSortKeys& sort, const SqlDialect& dialect);
// The viewer's query text around the final SQL.
QString QAdoBeforeOpen(const QString& finalSql, const QString& gridFilter, const QString& gridOrder);
// 'yyyy-MM-dd' on SQL Server; the one date form on SQLite.
QString SqlDateLiteral(const QDate& d, const SqlDialect& dialect);
// The value formatted (Delphi-style "HH:MM") and quoted.
QString SqlDateTimeLiteralFmt(const QDateTime& v, const QString& format);
