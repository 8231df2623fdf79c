#include "platform/pivot/PivotRowSource.h"

#include "platform/decimal/Para.h"
#include "platform/ui/Errors.h"

std::optional<qint64> PivotRowSource::decimalValue(int row, int field) const {
  const QVariant v = value(row, field);
  if (!v.isValid() || v.isNull()) return std::nullopt;
  if (const auto d = Para::fromVariant(v)) return d->raw();
  // A blank text is no amount; anything else that is no number must not vanish from a sum.
  if (v.toString().trimmed().isEmpty()) return std::nullopt;
  throw EError(QStringLiteral("%1 alanındaki değer sayı değil: %2").arg(fieldCaption(field), v.toString()));
}

int PivotRowSource::fieldIndex(const QString& name) const {
  for (int f = 0; f < fieldCount(); ++f)
    if (fieldName(f).compare(name, Qt::CaseInsensitive) == 0) return f;
  return -1;
}
