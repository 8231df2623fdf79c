#include "forms/log/LogGeriAl.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <memory>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/data/RowWriter.h"
#include "core/sql/SqlRoutines.h"
#include "core/util/Para.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

namespace {

const QString kMaske = QStringLiteral("*****");
const QString kSifirGun = QStringLiteral("30.12.1899");

[[noreturn]] void uymuyor(const QString& field, const QString& value) {
  throw EError(QString::fromUtf8("%1 alanının değeri geri yazılamıyor: \"%2\"").arg(field, value));
}

QDateTime tarihSaat(const QString& text) {
  for (const char* fmt : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy H:mm:ss", "d.M.yyyy HH:mm:ss",
                          "d.M.yyyy H:mm:ss", "d.M.yyyy HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
    const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(fmt));
    if (dt.isValid()) return dt;
  }
  return {};
}

QDate tarih(const QString& text) {
  for (const char* fmt : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
    const QDate d = QDate::fromString(text, QString::fromLatin1(fmt));
    if (d.isValid()) return d;
  }
  return {};
}

QTime saat(const QString& text) {
  for (const char* fmt : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH:mm:ss.zzz"}) {
    const QTime t = QTime::fromString(text, QString::fromLatin1(fmt));
    if (t.isValid()) return t;
  }
  return {};
}

// The value of a logged text for a column of the type, in the form the engine binds.
QVariant deger(SqlEngine engine, const TField& f, const QString& text) {
  const TFieldType t = f.FieldType();
  const QString name = f.FieldName();
  if (t == ftBoolean) {
    const QString u = text.toUpper();
    if (u == QLatin1String("TRUE") || u == QLatin1String("1")) return 1;
    if (u == QLatin1String("FALSE") || u == QLatin1String("0")) return 0;
    uymuyor(name, text);
  }
  if (IsIntegerFieldType(t)) {
    static const QRegularExpression tam(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!tam.match(text).hasMatch() || !ok) uymuyor(name, text);
    return v;
  }
  if (IsFloatFieldType(t) || IsBcdFieldType(t)) {
    const std::optional<Para> p = Para::parse(text);
    if (!p) uymuyor(name, text);
    return TRowWriter::BindValue(engine, p->toVariant());
  }
  if (IsDateTimeFieldType(t)) {
    // A time logged with the zero date is a time.
    QString v = text;
    const bool sifirGun = v.contains(kSifirGun);
    v.remove(kSifirGun);
    v = v.trimmed();
    const int colon = v.indexOf(QLatin1Char(':'));
    if (sifirGun || colon == 1 || colon == 2) {
      const QTime tm = saat(v);
      if (!tm.isValid()) uymuyor(name, text);
      return tm.toString(QStringLiteral("HH:mm:ss"));
    }
    if (t == ftDate) {
      QDate d = tarih(v);
      if (!d.isValid()) d = tarihSaat(v).date();
      if (!d.isValid()) uymuyor(name, text);
      return TRowWriter::BindValue(engine, QDateTime(d, QTime(0, 0)));
    }
    QDateTime dt = v.contains(QLatin1Char(' ')) ? tarihSaat(v) : QDateTime(tarih(v), QTime(0, 0));
    if (!dt.isValid()) uymuyor(name, text);
    return TRowWriter::BindValue(engine, dt);
  }
  return text;
}

// The identity column of the table: the field the driver names so, else on SQLite the
// INTEGER PRIMARY KEY that stands for the rowid.
QString kimlikAlani(TNorvaneDB& db, const QString& table, const TDDSet& fields) {
  for (int i = 0; i < fields.FieldCount(); ++i)
    if (fields.Fields(i)->FieldType() == ftAutoInc) return fields.Fields(i)->FieldName();
  if (db.dialect().engine() != SqlEngine::Sqlite) return {};
  QSqlQuery q = db.Exec(QStringLiteral("PRAGMA table_info(") + db.dialect().quoteIdentifier(table) + QLatin1Char(')'));
  QString pk;
  int pks = 0;
  while (q.next()) {
    if (q.value(5).toInt() <= 0) continue;
    ++pks;
    if (q.value(2).toString().trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) pk = q.value(1).toString();
  }
  return pks == 1 ? pk : QString();
}

}  // namespace

QList<TLogGeriAl::Alan> TLogGeriAl::IcerikCoz(const QString& icerik) {
  QList<Alan> out;
  static const QRegularExpression satirSonu(QStringLiteral("[\r\n]"));
  for (const QString& line : icerik.split(satirSonu, Qt::SkipEmptyParts)) {
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) continue;
    out << Alan{line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
  }
  return out;
}

QStringList TLogGeriAl::GeriYaz(TNorvaneDB& db, const QString& table, const QString& icerik) {
  db.EnsureConnected();
  const SqlDialect& d = db.dialect();
  const QString ad = table.trimmed();
  // A name from the data is accepted only when it names a table of this database.
  if (ad.isEmpty() || !db.Exec(d.tableExistsSql(ad)).next())
    throw EError(QString::fromUtf8("%1 tablosu veritabanında bulunamadı; kayıt geri alınmadı.").arg(ad));
  const QString quoted = d.quoteIdentifier(ad);
  std::unique_ptr<TDDSet> yapi = SQLSorguAc(QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE 1=0"), &db);
  const QString kimlik = kimlikAlani(db, ad, *yapi);

  QHash<QString, QString> logda;
  for (const Alan& a : IcerikCoz(icerik)) {
    QString v = a.value;
    if (!logda.contains(TField::NameKey(a.name))) logda.insert(TField::NameKey(a.name), v);
  }
  QStringList cols, marks, yazilmayan;
  QVariantList binds;
  for (int i = 0; i < yapi->FieldCount(); ++i) {
    const TField& f = *yapi->Fields(i);
    if (!kimlik.isEmpty() && TField::NameKey(f.FieldName()) == TField::NameKey(kimlik)) continue;
    const auto it = logda.constFind(TField::NameKey(f.FieldName()));
    if (it == logda.constEnd() || it->contains(kMaske)) {
      yazilmayan << f.FieldName();
      continue;
    }
    // An empty value is left out: the column takes its default.
    QString v = it->trimmed();
    if (v.isEmpty() || (IsDateTimeFieldType(f.FieldType()) && QString(v).remove(kSifirGun).trimmed().isEmpty())) continue;
    binds << deger(d.engine(), f, v);
    cols << d.quoteIdentifier(f.FieldName());
    marks << QStringLiteral("?");
  }
  if (cols.isEmpty()) throw EError(QString::fromUtf8("Log kaydında geri yazılacak alan yok."));
  const QString sql = QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (") + cols.join(QLatin1Char(',')) +
                      QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  const bool began = db.StartTrans();
  try {
    db.Exec(sql, binds);
    if (began) db.CommitTrans();
  } catch (...) {
    if (began && db.InTransaction()) db.RollbackTrans();
    throw;
  }
  return yazilmayan;
}
