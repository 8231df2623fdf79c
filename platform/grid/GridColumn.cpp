/*
 * Maps column kinds to their text names and back through one table, and sorts kinds into numeric
 * and temporal ones.
 */
#include "platform/grid/GridColumn.h"

namespace {
struct KindName {
  GridColumnKind kind;
  const char* name;
};
constexpr KindName kKindNames[] = {
    {GridColumnKind::Text, "text"},     {GridColumnKind::Number, "number"},
    {GridColumnKind::Money, "money"},   {GridColumnKind::Date, "date"},
    {GridColumnKind::Time, "time"},     {GridColumnKind::DateTime, "datetime"},
    {GridColumnKind::Bool, "bool"},     {GridColumnKind::Lookup, "lookup"},
};
}  // namespace

QString gridColumnKindName(GridColumnKind kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return QString::fromLatin1(k.name);
  // A kind without a table row is named as text, so the result is never empty.
  return QStringLiteral("text");
}

// Case is ignored, so "Money" finds Money. An unknown or empty name gives def, which lets the
// caller tell a failed lookup by its choice of default.
GridColumnKind gridColumnKindFromName(const QString& name, GridColumnKind def) {
  for (const KindName& k : kKindNames)
    if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) return k.kind;
  return def;
}

bool gridColumnKindIsNumeric(GridColumnKind kind) {
  return kind == GridColumnKind::Number || kind == GridColumnKind::Money;
}

bool gridColumnKindIsTemporal(GridColumnKind kind) {
  return kind == GridColumnKind::Date || kind == GridColumnKind::Time || kind == GridColumnKind::DateTime;
}
