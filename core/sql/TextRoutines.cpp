#include "core/sql/TextRoutines.h"

#include <QLocale>
#include <cmath>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/lang/LangDict.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/util/NumberToWords.h"

QString Yaziyla(double amount) {
  // The decimal digits of the amount as written (the shortest text that reads back as the
  // same double), so 0.995 rounds as 0.995 and not as the binary 0.99499999...
  QString s = QString::number(amount, 'f', QLocale::FloatingPointShortest);
  bool negative = s.startsWith(QLatin1Char('-'));
  if (negative) s.remove(0, 1);
  const qsizetype dot = s.indexOf(QLatin1Char('.'));
  const QString whole = dot < 0 ? s : s.left(dot);
  const QString frac = dot < 0 ? QString() : s.mid(dot + 1);
  double lira = whole.toDouble();
  const QString cents = (frac + QStringLiteral("00")).left(2);
  int kurus = cents.toInt();
  const QString rest = frac.mid(2);
  if (!rest.isEmpty()) {
    const int first = rest[0].digitValue();
    bool beyondHalf = false;
    for (qsizetype i = 1; i < rest.size(); ++i)
      if (rest[i] != QLatin1Char('0')) beyondHalf = true;
    if (first > 5 || (first == 5 && (beyondHalf || kurus % 2 == 1))) ++kurus;
  }
  if (kurus == 100) {
    lira += 1;
    kurus = 0;
  }
  if (negative) {
    // Words exist for positive amounts only.
    lira = -lira;
    kurus = -kurus;
  }
  QString text = NumberToWords(lira) + QStringLiteral(" TL");
  if (kurus > 0) text += QLatin1Char('-') + NumberToWords(kurus) + QStringLiteral(" KR");
  text = text.trimmed();
  if (!text.isEmpty()) text.replace(0, 1, QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text.left(1)));
  return text;
}

QString TurkceSadelestir(const QString& text) {
  static const QString from = QStringLiteral("çÇşŞıİğĞüÜöÖ");
  static const QString to = QStringLiteral("cCsSiIgGuUoO");
  QString s = text.trimmed();
  for (QChar& c : s) {
    const qsizetype i = from.indexOf(c);
    if (i >= 0) c = to.at(i);
  }
  s.remove(QLatin1Char('&'));
  for (QChar& c : s)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return s;
}

QString DilCevir(const QString& text, bool phrase) {
  const QString t = TranslateText(text, phrase);
  return t.trimmed().isEmpty() ? text : t;
}

QString DilCevirFormat(const QString& format, const QVariantList& args, bool phrase) {
  return MetinFormatla(DilCevir(format, phrase), args);
}

QString CumleCevir(const QString& sentence, const QString& code) {
  if (sentence.isEmpty() || code.isEmpty() || !FSDM) return sentence;
  TNorvaneDB& db = *FSDM->DBSetup;
  db.EnsureConnected();
  const SqlDialect& d = db.dialect();
  const QString sql = QStringLiteral("SELECT ") + d.topClause(1) +
                      QStringLiteral("T.LANGSENT, D.TRANSLATION FROM LANGSENT T\n"
                                     "INNER JOIN LANGSENTD D ON T.LANGSENTID = D.LANGSENTID\n"
                                     "WHERE D.LANGCODE = ") +
                      SQLTirnak(code) + QStringLiteral(" AND T.LANGSENT = ") + SQLTirnak(sentence) + d.limitClause(1);
  std::unique_ptr<TDDSet> q = SQLSorguAc(sql, &db);
  if (!q->Eof()) return q->FieldByName(QStringLiteral("TRANSLATION"))->AsString();
  return sentence;
}

QString SubeFiltresi(const QString& listIn) {
  const QString none = QStringLiteral(" 1=1 ");
  if (listIn.trimmed().isEmpty()) return none;
  QString list = listIn;
  if (list.startsWith(QLatin1Char(','))) list.remove(0, 1);
  if (list.endsWith(QLatin1Char(','))) list.chop(1);
  if (list.isEmpty()) return none;
  // Each code quoted on its own: a quote in a code cannot end the literal.
  QStringList quoted;
  for (const QString& code : list.split(QLatin1Char(','))) quoted << SQLTirnak(code);
  return QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (") + quoted.join(QLatin1Char(',')) +
         QStringLiteral(") )) ");
}

void KodListesiFiltresi(const QString& listIn, const QString& column, QString& condition) {
  if (listIn.isEmpty()) return;
  QString list = listIn;
  if (!list.startsWith(QLatin1Char(','))) list.prepend(QLatin1Char(','));
  if (!list.endsWith(QLatin1Char(','))) list.append(QLatin1Char(','));
  QStringList codes = list.split(QLatin1Char(','));
  codes.removeFirst();  // before the leading comma
  codes.removeLast();   // after the trailing comma
  QStringList parts;
  for (const QString& code : codes)
    parts << QLatin1Char('(') + column + QStringLiteral(" LIKE ") + SQLTirnak(QStringLiteral("%,") + code + QStringLiteral(",%")) +
                 QLatin1Char(')');
  condition += parts.join(QStringLiteral(" OR "));
  if (!parts.isEmpty()) condition += QStringLiteral(" OR ");
  condition += QLatin1Char(' ') + LiteralDialect().isNull(column, QStringLiteral("''")) + QStringLiteral("=''");
}

QString KodListesiFiltresi(const QString& list, const QString& column) {
  QString c;
  KodListesiFiltresi(list, column, c);
  return c;
}

QString UzantiDegistir(const QString& fileName, const QString& extension) {
  const QString name = fileName.toUpper();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return name;
  return name.left(dot) + extension.toUpper();
}
