#include "platform/pivot/PivotRowSource.h"

#include "platform/pivot/PivotDecimal.h"

std::optional<qint64> PivotRowSource::decimalValue(int row, int field) const {
  return PivotDecimal::fromVariant(value(row, field));
}

int PivotRowSource::fieldIndex(const QString& name) const {
  for (int f = 0; f < fieldCount(); ++f)
    if (fieldName(f).compare(name, Qt::CaseInsensitive) == 0) return f;
  return -1;
}
