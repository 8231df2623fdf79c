/*
 * Copies the visible fields and the rows of a dataset into memory and hands them out by row and
 * field number. Loading first settles each field's kind and then converts each value to it, so
 * readers meet one value type per kind, or an empty value. The new copy takes the place of the old
 * one only after the last row was converted. Reads outside the range give an empty or default
 * answer instead of failing.
 */
#include "forms/analysis/AnalizSatirlari.h"

#include "core/data/DDSet.h"
#include "platform/decimal/Para.h"
#include "platform/grid/GridFormat.h"
#include "platform/ui/Errors.h"

PivotFieldKind TAnalizSatirlari::AlanTuru(int fieldType) {
  const auto t = TFieldType(fieldType);
  if (t == ftBoolean) return PivotFieldKind::Bool;
  if (IsIntegerFieldType(t)) return PivotFieldKind::Integer;
  if (IsFloatFieldType(t) || IsBcdFieldType(t)) return PivotFieldKind::Decimal;
  // Plain dates and times are settled before the wider date-time test, so they keep their own
  // kinds whatever that test accepts. A type that no test takes becomes Text.
  if (t == ftDate) return PivotFieldKind::Date;
  if (t == ftTime) return PivotFieldKind::Time;
  if (IsDateTimeFieldType(t)) return PivotFieldKind::DateTime;
  return PivotFieldKind::Text;
}

// Kinds differ in how they treat a value they can't read: Decimal and Integer raise an error that
// names the field, while dates, times and booleans become empty.
QVariant TAnalizSatirlari::Normallestir(const QVariant& v, PivotFieldKind kind, const QString& fieldName) {
  if (!v.isValid() || v.isNull()) return {};
  auto notANumber = [&] {
    return EError(QStringLiteral("%1 alanındaki değer sayı değil: %2").arg(fieldName, v.toString()));
  };
  switch (kind) {
    case PivotFieldKind::Decimal: {
      // Blank text in a numeric column counts as NULL; without this test it would go on to the
      // number conversion.
      if (v.userType() == QMetaType::QString && v.toString().trimmed().isEmpty()) return {};
      const std::optional<Para> p = Para::fromVariant(v);
      if (!p) throw notANumber();
      return p->toSql();
    }
    case PivotFieldKind::Integer: {
      if (v.userType() == QMetaType::QString && v.toString().trimmed().isEmpty()) return {};
      bool ok = false;
      const qint64 n = v.toLongLong(&ok);
      if (ok) return n;
      // An integer column that carries a decimal keeps it whole rather than cutting it.
      const std::optional<Para> p = Para::fromVariant(v);
      if (!p) throw notANumber();
      // The raw amount is scaled by kScale, so a remainder means decimals. The text "12.00" fails
      // the integer read but comes out here as 12, while "12.5" raises.
      if (p->raw() % Para::kScale == 0) return p->raw() / Para::kScale;
      throw notANumber();
    }
    case PivotFieldKind::Date: {
      const QDateTime dt = GridFormat::toDateTime(v);
      return dt.isValid() ? QVariant(dt.date()) : QVariant();
    }
    case PivotFieldKind::DateTime: {
      const QDateTime dt = GridFormat::toDateTime(v);
      return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case PivotFieldKind::Time: {
      if (v.userType() == QMetaType::QTime) return v;
      const QString s = v.toString().trimmed();
      // From the strictest form to the widest: "14:30" fails with seconds, passes as HH:mm and
      // becomes 14:30:00. Only what fits neither is read as a full date-time, of which the time
      // part is kept.
      QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
      if (!t.isValid()) t = QTime::fromString(s, QStringLiteral("HH:mm"));
      if (!t.isValid()) t = GridFormat::toDateTime(v).time();
      return t.isValid() ? QVariant(t) : QVariant();
    }
    case PivotFieldKind::Bool: {
      bool ok = false;
      const bool b = GridFormat::toBool(v, &ok);
      // Unreadable input stays empty, so it isn't mistaken for a real false.
      return ok ? QVariant(b) : QVariant();
    }
    case PivotFieldKind::Text:
      break;
  }
  return v.userType() == QMetaType::QString ? v : QVariant(v.toString());
}

void TAnalizSatirlari::Yukle(const TDDSet& ds, const QHash<QString, PivotFieldKind>& kinds,
                             const QHash<QString, QString>& captions) {
  QList<Alan> fields;
  // Dataset position of each field kept. Hidden fields leave gaps: with the second of three
  // hidden, fields 0 and 1 here read dataset fields 0 and 2.
  QList<int> indexes;
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const TField* f = ds.Fields(i);
    if (!f || !f->Visible) continue;
    const QString name = f->FieldName();
    PivotFieldKind kind = AlanTuru(f->FieldType());
    // Walked through instead of looked up, because a QHash finds exact keys only and these names
    // match in any case.
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
      if (it.key().compare(name, Qt::CaseInsensitive) == 0) kind = it.value();
    QString caption = f->DisplayLabel;
    for (auto it = captions.begin(); it != captions.end(); ++it)
      if (it.key().compare(name, Qt::CaseInsensitive) == 0) caption = it.value();
    fields.append({name, caption, kind});
    indexes.append(i);
  }
  QList<QVariantList> rows;
  // RecordCount is asked only of an open dataset; a closed one loads no rows.
  const int n = ds.Active() ? ds.RecordCount() : 0;
  rows.reserve(n);
  for (int r = 0; r < n; ++r) {
    QVariantList row;
    row.reserve(fields.size());
    for (int c = 0; c < fields.size(); ++c)
      row.append(Normallestir(ds.RowValue(r, indexes[c]), fields[c].kind, fields[c].name));
    rows.append(std::move(row));
  }
  // Normallestir may throw in the middle of the loop. Replacing both members only here keeps the
  // former fields and rows together in that case.
  fields_ = std::move(fields);
  rows_ = std::move(rows);
}

// The fields stay, so the columns are still known while there are no rows.
void TAnalizSatirlari::Bosalt() { rows_.clear(); }

QString TAnalizSatirlari::fieldName(int field) const { return fields_.value(field).name; }

PivotFieldKind TAnalizSatirlari::fieldKind(int field) const {
  return field >= 0 && field < fields_.size() ? fields_[field].kind : PivotFieldKind::Text;
}

QString TAnalizSatirlari::fieldCaption(int field) const {
  const Alan a = fields_.value(field);
  return a.caption.isEmpty() ? a.name : a.caption;
}

QVariant TAnalizSatirlari::value(int row, int field) const {
  if (row < 0 || row >= rows_.size()) return {};
  // QList::value gives an empty QVariant for a field number out of range; TAnalizListesi relies on
  // this for field names it can't find.
  return rows_[row].value(field);
}

GridColumnKind PivotAlanKolonTuru(PivotFieldKind kind) {
  switch (kind) {
    // Decimal fields all become Money, whatever they measure, and so get the two-decimal format in
    // the detail list.
    case PivotFieldKind::Decimal: return GridColumnKind::Money;
    case PivotFieldKind::Integer: return GridColumnKind::Number;
    case PivotFieldKind::Date: return GridColumnKind::Date;
    case PivotFieldKind::DateTime: return GridColumnKind::DateTime;
    case PivotFieldKind::Time: return GridColumnKind::Time;
    case PivotFieldKind::Bool: return GridColumnKind::Bool;
    case PivotFieldKind::Text: break;
  }
  return GridColumnKind::Text;
}

GridColumnKind TAnalizSatirlari::kolonTuru(int field) const { return PivotAlanKolonTuru(fieldKind(field)); }
