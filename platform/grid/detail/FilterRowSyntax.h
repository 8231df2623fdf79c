#pragma once
// What a user types into a filter row cell, read as a condition, and back:
//   abc       = abc            =        is null
//   >=12      >= 12            <>       is not null
//   <>abc     <> abc           10..20   between 10 and 20
//   ab%  *ab  like (* is %)    a;b;c    in (a, b, c)
//   <>ab%     not like
// Values are read by the column's kind (decimal comma, dd.mm.yyyy, HH:MM, Evet/Hayır).
#include <QString>

#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridColumn.h"

namespace FilterRowSyntax {

// Reads a cell. An empty text gives ok with an empty field (no condition); a value that
// does not fit the column's kind gives ok false.
FilterCriteria parse(const QString& text, const GridColumn& column, bool* ok);
// The cell text for a condition (empty when the condition has no filter-row form).
QString format(const FilterCriteria& condition, const GridColumn& column);
// One value typed for the column; false when it does not fit the column's kind.
bool readValue(const QString& text, const GridColumn& column, QVariant* value);
// One value as a cell shows it.
QString valueText(const QVariant& value, const GridColumn& column);

}  // namespace FilterRowSyntax
