#include "reports/runner/FiltreSQL.h"

#include <QDate>
#include <QRegularExpression>

#include "core/sql/EkKosul.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/TextRoutines.h"
#include "platform/sql/SqlDialect.h"
#include "platform/text/Typed.h"
#include "platform/ui/Errors.h"
#include "core/sql/SqlRoutines.h"
#include "reports/container/FastReport3.h"

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

[[noreturn]] void hata(const QString& text) { throw EError(DilCevir(text)); }

// Positions of a keyword at parenthesis depth 0, outside quotes and comments.
qsizetype ustDuzey(const QString& sql, const QString& word) {
  const QList<qsizetype> at = SQLUstDuzeyKelimeYerleri(sql, word);
  return at.isEmpty() ? -1 : at.first();
}

void parcaDenetle(const QString& text, const FiltreGirdisi& in) {
  const QString u = text.toUpper();
  if (u.contains(QLatin1String("USER")) || u.contains(QLatin1String("CONFIG")))
    hata(QStringLiteral("Bu tablolarla rapor alinamaz"));
  if (in.listeYetkisi) {
    if ((u.contains(QLatin1String("FOLYO")) || u.contains(QLatin1String("DEPISL"))) &&
        !in.listeYetkisi(QStringLiteral("Folyo Islem Listesi")))
      hata(QString::fromUtf8("Folyo Islem Listesini Görme Yetkiniz Yok"));
    if (u.contains(QLatin1String("GYR")) && !in.listeYetkisi(QStringLiteral("Gunluk Yonetim Raporu")))
      hata(QString::fromUtf8("Gunluk Yonetim Raporunu Görme Yetkiniz Yok"));
  }
}

// A leading AND / OR of a condition that has nothing before it.
QString basBaglacsiz(const QString& text) {
  static const QRegularExpression lead(QStringLiteral("^\\s*(AND|OR)\\b"), QRegularExpression::CaseInsensitiveOption);
  QString s = text;
  s.remove(lead);
  return s.trimmed();
}

}  // namespace

QString SQLMakrolariniAc(const QString& sql, bool sqlServer, const QString& bugun) {
  QString s = SQLKelimeDegistir(sql, QStringLiteral("BUGUN"), bugun);
  if (!sqlServer) s.replace(QStringLiteral("DATEDIFF(d"), QStringLiteral("DATEDIFF(\"d\""), Qt::CaseInsensitive);
  s.replace(QLatin1Char('"'), QLatin1Char('\''));
  s.replace(QStringLiteral("*'"), QStringLiteral("%'"));
  return s;
}

QString FiltreAlanCoz(const QString& sql, const QString& name) {
  const QString u = sql.toUpper();
  const QString key = QStringLiteral("AS ") + name.toUpper();
  for (qsizetype at = u.indexOf(key); at >= 0; at = u.indexOf(key, at + 1)) {
    const qsizetype end = at + key.size();
    if (end < u.size() && isWordChar(u.at(end))) continue;
    if (at > 0 && isWordChar(u.at(at - 1))) continue;
    const qsizetype comma = u.lastIndexOf(QLatin1Char(','), at - 1);
    const qsizetype ect = u.lastIndexOf(QLatin1String("ECT"), at - 1);
    const qsizetype start = qMax(comma + 1, ect >= 0 ? ect + 3 : 0);
    if (start < 3) break;
    QString expr = sql.mid(start, at - start);
    expr.remove(QLatin1Char(' '));
    if (!expr.isEmpty()) return expr;
  }
  return name;
}

bool FiltreSorguMu(const QString& sql) {
  const QString u = sql.trimmed().toUpper();
  const qsizetype s = u.indexOf(QLatin1String("SELECT"));
  const qsizetype t = u.indexOf(QLatin1String("TRANSFORM"));
  return (s >= 0 && s < 5) || (t >= 0 && t < 10);
}

namespace {

// Step 1: the refused tables and rights, and typed fragments that would leave their parentheses.
void girdileriDenetle(const FiltreGirdisi& in) {
  parcaDenetle(in.sql, in);
  const std::pair<const QString*, const char*> kutular[] = {
      {&in.ekWhere, "Ek Koşullar"}, {&in.siralama, "Göre Sırala"}, {&in.grupla, "Göre Grupla"}};
  for (const auto& [typed, kutu] : kutular) {
    parcaDenetle(*typed, in);
    if (typed->contains(QLatin1Char(';'))) hata(QString::fromUtf8("Ek koşullarda ';' kullanılamaz"));
    // What is typed goes in parentheses; it must close what it opens to stay inside them.
    if (!TekKosulMu(SQLMakrolariniAc(*typed, in.sqlServer, in.bugun)))
      throw EError(DilCevir(QString::fromUtf8("\"%1\" alanı tek ve dengeli bir ifade olmalı (açılan parantezler ve "
                                              "tırnaklar kapanmalı, yorum kullanılamaz): %2"))
                       .arg(QString::fromUtf8(kutu), typed->trimmed()));
  }
}

// A typed value as the literal its field's mark asks for: ":N" a number, ":D" a date
// (BUGUN as the business date), anything else a quoted text.
QString degerLiterali(const FiltreGirdisi& in, const FiltreSatiri& r, const QString& typed, int row) {
  const QString field = r.alan.toUpper();
  const QString layoutU = in.layout.toUpper();
  if (layoutU.contains(field + QStringLiteral(":N"))) {
    const std::optional<QString> n = SQLSayiMetni(typed);
    if (!n)
      throw EError(QString::fromUtf8("%1. satır (%2): \"%3\" bir sayı değil.").arg(row + 1).arg(r.alan, typed));
    return *n;
  }
  if (layoutU.contains(field + QStringLiteral(":D"))) {
    if (typed.trimmed().compare(QLatin1String("BUGUN"), Qt::CaseInsensitive) == 0) return in.bugun;
    const QDate d = Typed::date(typed);
    if (!d.isValid())
      throw EError(QString::fromUtf8("%1. satır (%2): \"%3\" bir tarih değil.").arg(row + 1).arg(r.alan, typed));
    return in.dialect->dateLiteral(d);
  }
  return SQLTirnak(typed);
}

struct SatirKosullari {
  QString satirlar;    // the rows joined by their AND / OR
  QStringList sube;    // the locked branch row, ANDed before everything else
  QString kosullar;    // " Koşullar : ..." for the report
};

// Step 4: each row with a field and a value: BETWEEN, >= or <= on the field its alias names.
SatirKosullari satirKosullari(const FiltreGirdisi& in) {
  SatirKosullari out;
  for (int k = 0; k < in.satirlar.size(); ++k) {
    const FiltreSatiri& r = in.satirlar[k];
    const QString ilk = r.ilk.trimmed(), son = r.son.trimmed();
    if (r.alan.trimmed().isEmpty() || (ilk.isEmpty() && son.isEmpty())) continue;
    if (out.kosullar.isEmpty()) out.kosullar = QString::fromUtf8(" Koşullar : ");
    out.kosullar += r.alan + QStringLiteral(": ") + ilk + QStringLiteral(" .. ") + son + QStringLiteral(", ");
    const QString field = FiltreAlanCoz(in.sql, r.alan.trimmed());
    QString cond;
    if (!ilk.isEmpty() && !son.isEmpty())
      cond = field + QStringLiteral("  BETWEEN ") + degerLiterali(in, r, ilk, k) + QStringLiteral(" AND ") +
             degerLiterali(in, r, son, k);
    else if (!ilk.isEmpty())
      cond = field + QStringLiteral("  >= ") + degerLiterali(in, r, ilk, k);
    else
      cond = field + QStringLiteral("  <= ") + degerLiterali(in, r, son, k);
    if (r.sube) {
      out.sube.prepend(QLatin1Char('(') + cond + QLatin1Char(')'));
      continue;
    }
    if (!out.satirlar.isEmpty()) out.satirlar += r.veya ? QStringLiteral("  OR  ") : QStringLiteral("  AND  ");
    out.satirlar += cond;
  }
  return out;
}

// Step 5: what goes after every WHERE: the branch row, the program's condition, then the
// rows with the typed extra conditions (a leading AND / OR dropped when no row precedes it).
QString ekKosul(const FiltreGirdisi& in, const SatirKosullari& rows) {
  QStringList conjuncts = rows.sube;
  if (!in.ekSQL.trimmed().isEmpty()) conjuncts << QLatin1Char('(') + in.ekSQL.trimmed() + QLatin1Char(')');
  QString typed = SQLMakrolariniAc(in.ekWhere, in.sqlServer, in.bugun).trimmed();
  if (rows.satirlar.isEmpty()) typed = basBaglacsiz(typed);
  const QString sep = rows.satirlar.isEmpty() || typed.isEmpty() ? QString() : QStringLiteral(" ");
  const QString user = (rows.satirlar + sep + typed).trimmed();
  if (!user.isEmpty()) conjuncts << QLatin1Char('(') + user + QLatin1Char(')');
  return conjuncts.join(QStringLiteral(" AND "));
}

// Step 7: the group field marked "^" in the last band line, and first in the order.
void grupla(const FiltreGirdisi& in, const QString& group, FiltreSonucu* out, QString* order) {
  QStringList lines = in.layoutLines;
  for (qsizetype k = lines.size() - 1; k >= 1; --k) {
    QString& l = lines[k];
    if (!(l.contains(QLatin1Char('{')) && l.contains(QLatin1Char('}')))) continue;
    const qsizetype caret = l.indexOf(QLatin1Char('^'));
    if (caret >= 0) l.remove(caret, 1);
    const qsizetype at = l.indexOf(group, 0, Qt::CaseInsensitive);
    if (at > 0 && l.at(at - 1) == QLatin1Char('[')) l.insert(at, QLatin1Char('^'));
    break;
  }
  out->layoutLines = lines;
  out->layoutDegisti = true;
  if (!order->contains(group, Qt::CaseInsensitive)) *order = order->isEmpty() ? group : group + QLatin1Char(',') + *order;
}

// Step 8: the order in place of the statement's own, each name resolved through its alias.
QString siralamaEkle(const FiltreGirdisi& in, QString sql, const QString& order) {
  const qsizetype ob = ustDuzey(sql, QStringLiteral("ORDER"));
  if (ob >= 0) sql.truncate(ob);
  QStringList parts;
  for (const QString& p : order.split(QLatin1Char(','))) {
    const QString t = p.trimmed();
    const qsizetype sp = t.indexOf(QLatin1Char(' '));
    parts << (sp < 0 ? FiltreAlanCoz(in.sql, t) : FiltreAlanCoz(in.sql, t.left(sp)) + t.mid(sp));
  }
  return sql.trimmed() + QStringLiteral(" ORDER BY ") + parts.join(QLatin1Char(','));
}

}  // namespace

FiltreSonucu FiltreSQLHazirla(const FiltreGirdisi& in) {
  if (!in.dialect) throw EError(QStringLiteral("SQL dialect missing"));
  girdileriDenetle(in);
  FiltreSonucu out;
  const SatirKosullari rows = satirKosullari(in);
  out.ekSQL = ekKosul(in, rows);
  if (!out.ekSQL.isEmpty()) out.kosullar = rows.kosullar;
  out.sql = EkKosulEkle(SQLMakrolariniAc(in.sql, in.sqlServer, in.bugun), out.ekSQL);
  QString order = SQLMakrolariniAc(in.siralama, in.sqlServer, in.bugun).trimmed();
  const QString group = SQLMakrolariniAc(in.grupla, in.sqlServer, in.bugun).trimmed();
  if (!group.isEmpty()) grupla(in, group, &out, &order);
  if (!order.isEmpty()) out.sql = siralamaEkle(in, out.sql, order);
  if (FiltreSorguMu(out.sql) && !TekSelectMi(out.sql))
    throw EError(DilCevir(QString::fromUtf8("Rapor tek bir SELECT cümlesi olmalıdır.")));
  return out;
}
