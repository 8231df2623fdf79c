/*
 * Copies the current record into a new one in two passes, reading all values first and then
 * filling the inserted row, leaving out key, read-only and empty fields.
 */
#include "forms/std/KayitKopyalama.h"

#include "core/data/DDSet.h"
#include "core/data/Field.h"

std::vector<QVariant> KaydiKopyala(TDDSet* ds, const QStringList& ignore) {
  // As many values as the record has fields, however many that is.
  const int n = ds->FieldCount();
  // Read before Insert, which makes the new row the current one.
  std::vector<QVariant> values(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = ds->Fields(i)->Value();
  ds->Insert();
  for (int i = 0; i < n; ++i) {
    TField* f = ds->Fields(i);
    const QString up = f->FieldName().toUpper();
    const QVariant& v = values[static_cast<size_t>(i)];
    if (f->FieldKind != fkData || f->ReadOnly || TField::VariantIsNull(v)) continue;
    if (ignore.contains(f->FieldName())) continue;
    if (up == QLatin1String("ID") || up.contains(QStringLiteral("OTOID")) || f->FieldType() == ftAutoInc) continue;
    // By position: "STOKID" is skipped as the first field but copied as the third.
    if (i == 0 && up.contains(QStringLiteral("ID"))) continue;
    f->SetValue(v);
  }
  return values;
}
