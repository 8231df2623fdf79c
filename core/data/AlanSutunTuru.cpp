#include "core/data/AlanSutunTuru.h"

#include <QRegularExpression>

#include "core/data/DDSet.h"
#include "platform/grid/GridFormat.h"

GridColumnKind AlanSutunTuru(TFieldType t) {
  if (IsBcdFieldType(t) || t == ftCurrency) return GridColumnKind::Money;
  if (IsIntegerFieldType(t) || IsFloatFieldType(t)) return GridColumnKind::Number;
  if (t == ftDate) return GridColumnKind::Date;
  if (t == ftTime) return GridColumnKind::Time;
  if (IsDateTimeFieldType(t)) return GridColumnKind::DateTime;
  if (t == ftBoolean) return GridColumnKind::Bool;
  return GridColumnKind::Text;
}

namespace {

// The rows a column's kind is judged by: those read first.
constexpr int kOrnekSatir = 50;

// Dates on SQLite are stored as text ('yyyy-MM-dd HH:mm:ss'): a text column whose values
// read so far are all such dates is a date column.
bool isoTarihMetni(const QString& t) {
  static const QRegularExpression re(
      QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?)?$"));
  return re.match(t).hasMatch();
}

GridColumnKind metinTarihTuru(TDDSet* ds, int field) {
  if (!ds->Active()) return GridColumnKind::Text;
  const int n = qMin(ds->RecordCount(), kOrnekSatir);
  bool any = false;
  for (int r = 0; r < n; ++r) {
    const QVariant v = ds->RowValue(r, field);
    if (TField::VariantIsNull(v)) continue;
    if (!isoTarihMetni(v.toString().trimmed())) return GridColumnKind::Text;
    any = true;
  }
  return any ? GridColumnKind::DateTime : GridColumnKind::Text;
}

// True when a value read so far carries a time of day other than midnight.
bool saatliTarih(TDDSet* ds, int field) {
  if (!ds->Active()) return true;
  const int n = qMin(ds->RecordCount(), kOrnekSatir);
  bool any = false;
  for (int r = 0; r < n; ++r) {
    const QVariant v = ds->RowValue(r, field);
    if (TField::VariantIsNull(v)) continue;
    any = true;
    const QDateTime dt = GridFormat::toDateTime(v);
    if (dt.isValid() && dt.time() != QTime(0, 0)) return true;
  }
  return !any;
}

}  // namespace

GridColumn AlanKolonu(TDDSet* ds, int field) {
  TField* f = ds->Fields(field);
  GridColumn c;
  c.fieldName = f->FieldName();
  c.caption = f->DisplayName();
  const TFieldType t = f->FieldType();
  if (f->FieldKind == fkLookup) c.kind = GridColumnKind::Lookup;
  else if (IsStringFieldType(t) && f->FieldKind == fkData) c.kind = metinTarihTuru(ds, field);
  else c.kind = AlanSutunTuru(t);
  if (IsFloatFieldType(t) && f->FieldKind != fkLookup) c.displayFormat = QStringLiteral("#,##0.00");
  if (c.kind == GridColumnKind::DateTime && !saatliTarih(ds, field)) c.kind = GridColumnKind::Date;
  c.readOnly = f->ReadOnly || f->FieldKind != fkData;
  c.width = qBound(60, (f->Size > 0 ? f->Size : 12) * 8, 240);
  c.visible = f->Visible;
  return c;
}
