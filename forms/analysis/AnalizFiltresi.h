#pragma once
// The detail list's local filter and order: a grid filter tree evaluated against rows held
// in memory, and the comparison of two values of a column kind. Texts compare the Turkish
// way and ignore case (I/ı and İ/i are pairs), numbers and amounts exactly, NULL before
// every value; a condition on a NULL value holds only for "is null".
#include <QVariant>
#include <functional>

#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridColumn.h"

namespace AnalizFiltresi {

// <0, 0, >0; NULLs are equal to each other and before anything else.
int Karsilastir(const QVariant& a, const QVariant& b, GridColumnKind kind);
// The text form the text operators work on (Turkish lower case).
QString Katla(const QString& s);

using DegerOku = std::function<QVariant(const QString& field)>;
using TurOku = std::function<GridColumnKind(const QString& field)>;
// Whether a row passes: value gives the row's value of a field, kind its column kind.
bool Uyar(const FilterCriteria& criteria, const DegerOku& value, const TurOku& kind);

// The tree as text for a layout file (base64 of a binary form that keeps each value's
// type), and back; false for a text that holds no filter.
QString Sakla(const FilterCriteria& criteria);
bool Oku(const QString& text, FilterCriteria* criteria);

}  // namespace AnalizFiltresi
