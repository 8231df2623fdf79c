/*
 * Turns tab texts and stored definitions into pieces of SQL. SekmeMetniCoz splits a tab text into
 * a value and its flags, and SekmeDegerLiterali makes the literal from them. SekmeSorgusuOku
 * builds captions of the same "&n value" shape that SekmeMetniCoz takes apart.
 */
#include "forms/std/SekmeFiltresi.h"

#include <QLocale>
#include <QRegularExpression>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/rights/Rights.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/Errors.h"

bool AlanAdiGecerli(const QString& name) {
  // The first character may not be a digit and an empty name fails; dots, blanks and quotes do not
  // match.
  static const QRegularExpression re(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
  return re.match(name).hasMatch();
}

SekmeDegeri SekmeMetniCoz(const QString& tabText) {
  SekmeDegeri s;
  QString c = tabText;
  s.sayisal = c.contains(QStringLiteral("::"));
  const int blank = c.indexOf(QLatin1Char(' '));
  if (blank >= 0) c = c.mid(blank + 1);
  // ":: " is cut first: in "12:: Twelve" a cut at ": " would leave "12:".
  for (const QString& cut : {QStringLiteral(":: "), QStringLiteral(": ")}) {
    const int at = c.indexOf(cut);
    if (at >= 0) c = c.left(at);
  }
  if (s.sayisal) c.remove(QStringLiteral("::"));
  s.deger = c.trimmed();
  static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  // Turkish upper case makes "hepsi" "HEPSİ" but leaves "HEPSI" as it is, so both spellings are
  // compared.
  const QString up = tr.toUpper(s.deger);
  // The whole word, so that a value such as "ALLIANZ" or "HEPSIBURADA" is still a tab of its own.
  s.hepsi = up == QLatin1String("HEPSI") || up == QString::fromUtf8("HEPSİ") || up == QLatin1String("ALL");
  return s;
}

QString SekmeDegerLiterali(const SekmeDegeri& s) {
  if (s.sayisal) {
    // "12" and "-3.5" stay bare; "1,5" or "12a" fall through to the quoted form even with "::".
    static const QRegularExpression sayi(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    if (sayi.match(s.deger).hasMatch()) return s.deger;
  }
  return SQLTirnak(s.deger);
}

QString gunAraligi(const QString& field, const QDate& d, const SqlDialect& dialect) {
  return QStringLiteral(" (") + field + QStringLiteral(" >= ") + SQLTarih(d, dialect) + QStringLiteral(" AND ") + field +
         QStringLiteral(" < ") + SQLTarih(d.addDays(1), dialect) + QLatin1Char(')');
}

QStringList SekmeSorgusuOku(const QString& sql, bool* ok, QString* hata) {
  if (ok) *ok = false;
  QStringList captions;
  if (!TekSelectMi(sql)) {
    if (hata) *hata = QString::fromUtf8("Sekme sorgusu tek bir SELECT değil; çalıştırılmadı");
    return captions;
  }
  try {
    std::unique_ptr<TDDSet> q = SQLSorguAc(sql);
    // No columns: ok stays false and hata is not set. A query with columns but no rows gives ok
    // true and an empty list.
    if (!q || q->FieldCount() == 0) return captions;
    int n = 1;
    for (q->First(); !q->Eof(); q->Next())
      captions << QStringLiteral("&") + QString::number(n++) + QLatin1Char(' ') + q->Fields(0)->AsString();
    if (ok) *ok = true;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    if (hata) *hata = HataMetni(e);
  }
  return captions;
}
