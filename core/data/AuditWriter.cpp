/*
 * Turns the field values of an edited or deleted row into one log row, as text with secrets
 * masked, and stores such a row. EditRow and DeleteRow touch no database and yield nothing without
 * a user code, so a caller can compose the row first and hand it to Write within its own unit.
 * Both go through the fields by position: the value vectors must follow the order of the field
 * list and be as long. Differences are judged on the raw values, while the text written has passed
 * through the masking.
 */
#include "core/data/AuditWriter.h"

#include <QDate>
#include <QTime>

#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/data/TableName.h"
#include "platform/ui/Errors.h"

namespace {

bool isNull(const QVariant& v) { return TField::VariantIsNull(v); }

bool sameName(const QString& a, const QString& b) { return TField::NameKey(a) == TField::NameKey(b); }

// Whether two values of a field differ for the change log: decimals by their exact value,
// blobs by their bytes.
bool valuesDiffer(TFieldType t, const QVariant& a, const QVariant& b) {
  if (IsBlobFieldType(t) && !IsMemoFieldType(t)) {
    // The null check comes first because toByteArray() gives an empty array for null too: without
    // it, null against an empty blob would count as unchanged.
    if (isNull(a) || isNull(b)) return isNull(a) != isNull(b);
    return a.toByteArray() != b.toByteArray();
  }
  return LogDegerDegisti(a, b, IsNumericFieldType(t));
}

// The field's text of a value (AsString: Booleans as True/False).
QString valueText(TFieldType t, const QVariant& v) {
  if (t == ftBoolean && !isNull(v)) return TField::ToBoolean(v) ? QStringLiteral("True") : QStringLiteral("False");
  return TField::ToText(v);
}

// noneListed shuts out all fields of a table: the content stays empty, while the row still tells
// who changed which record.
bool listedInLog(const TField* f, bool noneListed) { return !noneListed && TAuditWriter::Listed(*f); }

bool tableIs(const QString& table, const char* wanted) { return sameName(TableName::Bare(table), QLatin1String(wanted)); }

// A CONFIG row holds its secret in VALUESTR; the row's section and key, before and after the
// edit, say whether the setting is a secret. A field the dataset does not carry stays unset.
struct AyarAnahtari {
  std::optional<QString> section, key;
};
// Gives one key set for a and a second one when b is given. A table other than CONFIG gets an
// empty list, which leaves masked() to judge by the column name.
std::vector<AyarAnahtari> settingsOf(const QString& table, const std::vector<const TField*>& fields,
                                     const QVector<QVariant>& a, const QVector<QVariant>* b) {
  if (!tableIs(table, "CONFIG")) return {};
  std::vector<AyarAnahtari> out(b ? 2 : 1);
  for (size_t i = 0; i < fields.size(); ++i) {
    const TField* f = fields[i];
    const bool section = sameName(f->FieldName(), QStringLiteral("SECTIONSTR"));
    if (f->FieldKind != fkData || (!section && !sameName(f->FieldName(), QStringLiteral("KEYNAME")))) continue;
    for (size_t v = 0; v < out.size(); ++v)
      (section ? out[v].section : out[v].key) = TField::ToText((v == 0 ? a : *b)[int(i)]);
  }
  return out;
}

// Takes the first key set that alters the text, so a setting that is a secret under either its old
// or its new key is masked in both values.
QString masked(const QString& column, const QString& text, const std::vector<AyarAnahtari>& settings) {
  for (const AyarAnahtari& s : settings) {
    const QString m = LogDegerMaskele(column, text, s.section ? &*s.section : nullptr, s.key ? &*s.key : nullptr);
    if (m != text) return m;
  }
  return LogDegerMaskele(column, text);
}

LogSatiri logRow(const QString& userCode) {
  LogSatiri r;
  r.Tarih = QDate::currentDate();
  r.Saat = LogSaati(QTime::currentTime());
  r.Kullanici = userCode.left(30);
  r.IcerikYaz = true;
  return r;
}

}  // namespace

std::optional<LogSatiri> TAuditWriter::EditRow(const QString& userCode, const QString& table,
                                               const std::vector<const TField*>& fields, const QVector<QVariant>& old,
                                               const QVector<QVariant>& cur) {
  if (userCode.isEmpty()) return std::nullopt;
  // A changed memo counts here although Listed() keeps it out of the content; a change in ftBlob
  // fields alone gives no row.
  bool any = false;
  for (size_t i = 0; i < fields.size() && !any; ++i) {
    const TField* f = fields[i];
    const int x = static_cast<int>(i);
    any = f->FieldKind == fkData && f->FieldType() != ftBlob && valuesDiffer(f->FieldType(), old[x], cur[x]);
  }
  if (!any) return std::nullopt;
  const bool noneListed = tableIs(table, "QFO4_REZKREDIKARTI");
  const std::vector<AyarAnahtari> keys = settingsOf(table, fields, old, &cur);
  QString change = QStringLiteral("BP : ");
  QString content;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TField* f = fields[i];
    if (!listedInLog(f, noneListed)) continue;
    const int x = static_cast<int>(i);
    const QString name = f->FieldName();
    const QString o = masked(name, valueText(f->FieldType(), old[x]), keys);
    const QString n = masked(name, valueText(f->FieldType(), cur[x]), keys);
    // For ADI changed from Ali to Veli the content line is "ADI", padded to 12, then ": Ali", a
    // tab, "--> Veli", and the summary gains "ADI:Ali->Veli / ". Unchanged, the line is just the
    // padded name and ": Ali".
    QString line = name.leftJustified(12) + QLatin1Char(':');
    if (valuesDiffer(f->FieldType(), old[x], cur[x])) {
      line += QLatin1Char(' ') + o + QStringLiteral("\t-->");
      change += name + QLatin1Char(':') + o + QStringLiteral("->") + n + QStringLiteral(" / ");
    }
    line += QLatin1Char(' ') + n;
    // A line of 1000 characters or more is left out whole; the summary may still name its field.
    if (line.size() < 1000) content += line + QLatin1Char('\r');
  }
  // The prefix "BP : " takes 5 of the 100 characters, so later changes may be cut off here and
  // show in the content alone.
  change = change.left(100);
  for (QString* t : {&change, &content}) t->replace(QLatin1Char('\''), QLatin1Char(' ')).replace(QLatin1Char('"'), QLatin1Char(' '));
  LogSatiri r = logRow(userCode);
  r.Islem = QStringLiteral("YENILE");
  r.Tablo = table.left(15);
  // The first field stands for the record's key, so the order of fields decides what the log row
  // points to.
  r.KayitNo = fields.empty() ? QString()
                             : LogDegerMaskele(fields[0]->FieldName(), valueText(fields[0]->FieldType(), cur[0])).left(25);
  r.Degisiklik = change;
  r.Icerik1 = content;
  return r;
}

std::optional<LogSatiri> TAuditWriter::DeleteRow(const QString& userCode, const QString& table,
                                                 const std::vector<const TField*>& fields, const QVector<QVariant>& cur,
                                                 const QVector<QVariant>& orig) {
  if (userCode.isEmpty()) return std::nullopt;
  const bool noneListed = tableIs(table, "QFO4_REZKREDIKARTI");
  const std::vector<AyarAnahtari> keys = settingsOf(table, fields, cur, &orig);
  QString content;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TField* f = fields[i];
    if (!listedInLog(f, noneListed)) continue;
    content += f->FieldName().leftJustified(12) + QStringLiteral(": ") +
               masked(f->FieldName(), valueText(f->FieldType(), cur[static_cast<int>(i)]), keys) + QLatin1Char('\r');
  }
  content.replace(QLatin1Char('\''), QLatin1Char(' '));
  LogSatiri row = logRow(userCode);
  row.Islem = QStringLiteral("SIL");
  row.Tablo = table;
  row.KayitNo = fields.empty() ? QString()
                               : LogDegerMaskele(fields[0]->FieldName(), valueText(fields[0]->FieldType(), cur[0]));
  row.Degisiklik = QStringLiteral("BD");
  row.Icerik1 = content;
  return row;
}

bool TAuditWriter::Listed(const TField& f) {
  if (f.FieldKind != fkData) return false;
  const TFieldType t = f.FieldType();
  if (t == ftBlob || t == ftMemo || t == ftWideMemo) return false;
  // toUpper() does not depend on the locale, so the name is caught in lower case too, even on a
  // Turkish system.
  return f.FieldName().toUpper() != QLatin1String("SIFRESI");
}

void TAuditWriter::Write(TNorvaneDB& db, const LogSatiri& row) {
  // EDatabaseError is caught first so that the new error keeps its class and statement; EAbort
  // passes on without the prefix.
  try {
    LogSatiriYaz(db, row);
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(QStringLiteral("Log Kaydedilemedi; ") + e.message(), e.errorClass(), e.statement());
  } catch (const EAbort&) {
    throw;
  } catch (const EError& e) {
    throw EError(QStringLiteral("Log Kaydedilemedi; ") + e.message());
  }
}
