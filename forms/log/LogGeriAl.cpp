#include "forms/log/LogGeriAl.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <memory>

#include "core/audit/AuditLog.h"
#include "core/data/AuditWriter.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/data/RowWriter.h"
#include "core/sql/SqlRoutines.h"
#include "platform/decimal/Para.h"
#include "platform/sql/SqlDialect.h"
#include "platform/text/Typed.h"
#include "platform/ui/Errors.h"

namespace {

const QString kMaske = QStringLiteral("*****");
const QString kSifirGun = QStringLiteral("30.12.1899");

[[noreturn]] void uymuyor(const QString& field, const QString& value) {
  throw EError(QString::fromUtf8("%1 alanının değeri geri yazılamıyor: \"%2\"").arg(field, value));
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
      const QTime tm = Typed::time(v);
      if (!tm.isValid()) uymuyor(name, text);
      return tm.toString(QStringLiteral("HH:mm:ss"));
    }
    if (t == ftDate) {
      const QDate d = Typed::dateTime(v).date();
      if (!d.isValid()) uymuyor(name, text);
      return TRowWriter::BindValue(engine, QDateTime(d, QTime(0, 0)));
    }
    const QDateTime dt = Typed::dateTime(v);
    if (!dt.isValid()) uymuyor(name, text);
    return TRowWriter::BindValue(engine, dt);
  }
  return text;
}

// The identity column of the table: the one whose values the engine makes (SQL Server's
// identity, SQLite's AUTOINCREMENT). A plain INTEGER PRIMARY KEY on SQLite is a key the
// dataset drew from the counter: the record comes back under it.
QString kimlikAlani(const TDDSet& fields) {
  for (int i = 0; i < fields.FieldCount(); ++i)
    if (fields.Fields(i)->FieldType() == ftAutoInc) return fields.Fields(i)->FieldName();
  return {};
}

struct Satir {
  QString text;
  QString sonu;  // the line break that ends it, empty for the last
};

QList<Satir> satirlar(const QString& s) {
  QList<Satir> out;
  int from = 0;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    const int len = c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n') ? 2 : 1;
    out << Satir{s.mid(from, i - from), s.mid(i, len)};
    i += len - 1;
    from = i + 1;
  }
  if (from < s.size()) out << Satir{s.mid(from), QString()};
  return out;
}

// The older list form writes a field as its padded name, a tab and ":", then the value in
// double quotes (a change: the old value quoted, a tab, "-->", a tab and the new one), and
// ends the content with the computer's "Host and IP : " line.
bool eskiBicim(const QString& line, int colon) { return colon > 0 && line.at(colon - 1) == QLatin1Char('\t'); }

QString eskiDeger(const QString& value) {
  static const QRegularExpression degisiklik(QStringLiteral(R"re(^"(.*)"\s*-->\s*"(.*)"$)re"),
                                             QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression tirnakli(QStringLiteral(R"re(^"(.*)"$)re"), QRegularExpression::DotMatchesEverythingOption);
  if (const auto m = degisiklik.match(value); m.hasMatch()) return m.captured(2);
  if (const auto m = tirnakli.match(value); m.hasMatch()) return m.captured(1);
  return value;
}

bool hostSatiri(const QString& line) { return line.startsWith(QLatin1String("Host and IP : ")); }

// The shape the dataset writes a field's line in: the name padded to 12, then ":" (or the
// older form's padded name and tab).
bool yaziciBicimi(const QString& line, int colon) {
  if (eskiBicim(line, colon)) return true;
  const QString left = line.left(colon);
  return left == left.trimmed().leftJustified(12);
}

}  // namespace

TLogGeriAl::Cozum TLogGeriAl::IcerikCoz(const QString& icerik, const QHash<QString, Sutun>& sutunlar) {
  const QList<Satir> lines = satirlar(icerik);
  // The lines that name a column, and how often each column is named.
  QList<int> adSatiri;
  QList<QString> anahtar;
  QHash<QString, int> kez;
  for (int i = 0; i < lines.size(); ++i) {
    const int colon = lines[i].text.indexOf(QLatin1Char(':'));
    const QString key = colon < 0 ? QString() : TField::NameKey(lines[i].text.left(colon).trimmed());
    if (key.isEmpty() || !sutunlar.contains(key)) continue;
    adSatiri << i;
    anahtar << key;
    ++kez[key];
  }
  // A line below a text may be a line of that text; any other is surely a field's own. When
  // those sure lines all have the dataset's shape, a line below a text that lacks it names a
  // column the log did not list (added later, or not in the dataset's SELECT).
  auto metinAltinda = [&](int k) { return k > 0 && sutunlar.value(anahtar[k - 1]).metin; };
  bool yaziciDuzeni = false;
  for (int k = 0; k < adSatiri.size(); ++k) {
    if (metinAltinda(k)) continue;
    const QString& text = lines[adSatiri[k]].text;
    yaziciDuzeni = yaziciBicimi(text, text.indexOf(QLatin1Char(':')));
    if (!yaziciDuzeni) break;
  }
  Cozum out;
  QSet<QString> belirsiz;
  for (int k = 0; k < adSatiri.size(); ++k) {
    const Satir& line = lines[adSatiri[k]];
    const int colon = line.text.indexOf(QLatin1Char(':'));
    const QString value = line.text.mid(colon + 1).trimmed();
    const Tur tur = sutunlar.value(anahtar[k]).tur;
    const bool sahte = kez.value(anahtar[k]) > 1 || tur == Tur::Listesiz ||
                       (tur == Tur::Gizli && !value.isEmpty() && value != kMaske) ||
                       (yaziciDuzeni && metinAltinda(k) && !yaziciBicimi(line.text, colon));
    if (!sahte) continue;
    // The line may be its own field's or a line of the text above it: neither is trusted.
    // Below a number, a date or a masked secret it can only be its own.
    belirsiz << anahtar[k];
    if (k > 0 && sutunlar.value(anahtar[k - 1]).metin) belirsiz << anahtar[k - 1];
  }
  for (int k = 0; k < adSatiri.size(); ++k) {
    const QString& key = anahtar[k];
    const Satir& line = lines[adSatiri[k]];
    const int colon = line.text.indexOf(QLatin1Char(':'));
    const QString name = line.text.left(colon).trimmed();
    if (belirsiz.contains(key)) {
      if (!out.belirsiz.contains(name, Qt::CaseInsensitive)) out.belirsiz << name;
      continue;
    }
    QString value = line.text.mid(colon + 1);
    const bool eski = eskiBicim(line.text, colon);
    int last = k + 1 < adSatiri.size() ? adSatiri[k + 1] : lines.size();
    if (eski && last == lines.size() && last - 1 > adSatiri[k] && hostSatiri(lines[last - 1].text)) --last;
    for (int i = adSatiri[k] + 1; i < last; ++i) value += lines[i - 1].sonu + lines[i].text;
    value = value.trimmed();
    out.alanlar << Alan{name, eski ? eskiDeger(value) : value};
  }
  return out;
}

TLogGeriAl::Sonuc TLogGeriAl::GeriYaz(TNorvaneDB& db, const QString& table, const QString& icerik) {
  db.EnsureConnected();
  const SqlDialect& d = db.dialect();
  const QString ad = table.trimmed();
  // A name from the data is accepted only when it names a table of this database.
  if (ad.isEmpty() || !db.Exec(d.tableExistsSql(ad)).next())
    throw EError(QString::fromUtf8("%1 tablosu veritabanında bulunamadı; kayıt geri alınmadı.").arg(ad));
  const QString quoted = d.quoteIdentifier(ad);
  std::unique_ptr<TDDSet> yapi = SQLSorguAc(QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE 1=0"), &db);
  const QString kimlik = kimlikAlani(*yapi);

  QHash<QString, Sutun> sutunlar;
  for (int i = 0; i < yapi->FieldCount(); ++i) {
    const TField& f = *yapi->Fields(i);
    Sutun s;
    s.tur = !TAuditWriter::Listed(f) ? Tur::Listesiz : GizliAlan(f.FieldName()) ? Tur::Gizli : Tur::Deger;
    s.metin = s.tur == Tur::Deger && IsStringFieldType(f.FieldType());
    sutunlar.insert(TField::NameKey(f.FieldName()), s);
  }
  const Cozum cozum = IcerikCoz(icerik, sutunlar);
  QHash<QString, QString> logda;
  for (const Alan& a : cozum.alanlar) logda.insert(TField::NameKey(a.name), a.value);
  QSet<QString> belirsiz;
  for (const QString& name : cozum.belirsiz) belirsiz.insert(TField::NameKey(name));

  Sonuc sonuc;
  QStringList cols, marks;
  QVariantList binds;
  for (int i = 0; i < yapi->FieldCount(); ++i) {
    const TField& f = *yapi->Fields(i);
    const QString key = TField::NameKey(f.FieldName());
    if (!kimlik.isEmpty() && key == TField::NameKey(kimlik)) continue;
    if (belirsiz.contains(key)) {
      sonuc.belirsiz << f.FieldName();
      continue;
    }
    const auto it = logda.constFind(key);
    if (it == logda.constEnd() || sutunlar.value(key).tur == Tur::Gizli || it->contains(kMaske)) {
      sonuc.yazilmayan << f.FieldName();
      continue;
    }
    // An empty value is left out: the column takes its default.
    const QString& v = *it;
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
  return sonuc;
}
