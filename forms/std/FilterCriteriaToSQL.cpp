/*
 * Turns a tree of filter criteria into the text of an SQL condition. Metin() gives the tree to
 * FiltreAgaciSQL(), which prunes it, walks the groups with grupSQL() and calls kosul() for each
 * single criterion. kosul() finds the field through alanBul_, deals with null tests and yes/no
 * fields itself, and hands the rest to the builder for text, number, date, time or lookup. A
 * criterion that does not fit its field raises EError, while an empty text means "no condition"
 * and is left out by the walk.
 */
#include "forms/std/FilterCriteriaToSQL.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include "core/sql/SqlLiterals.h"
#include "platform/grid/GridFormat.h"
#include "platform/sql/SqlDialect.h"
#include "platform/text/Typed.h"
#include "platform/ui/Errors.h"

namespace {

const QChar kWildcard = QLatin1Char('%');

// Names of the list's fields and tables as they are written into the statement.
void adKontrol(const QString& name, bool dotted = false) {
  // Names cannot be bound as values, so their characters are limited instead. \p{L} lets Turkish
  // letters through: "ODA_NO" and "ŞEHİR" pass, "ODA NO" fails on the blank. The dotted form, used
  // for tables, also takes "dbo.ODA" and "[dbo].[ODA]".
  static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
  static const QRegularExpression withDots(QStringLiteral("^[\\p{L}_\\[][\\p{L}\\p{N}_\\.\\[\\]]*$"));
  if (!(dotted ? withDots : plain).match(name).hasMatch())
    throw EError(QStringLiteral("Geçersiz alan adı: ") + name);
}

// A date and time loses its time part here, so the builders work with whole days. Anything that is
// neither type is read as typed text and refused when it gives no date.
QDate tarihDegeri(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QDate d = Typed::dateTime(v.toString()).date();
  if (!d.isValid()) throw EError(QStringLiteral("Geçersiz tarih: ") + v.toString());
  return d;
}

// The number goes into the statement without quotes, so text that SQLSayiMetni() cannot turn into
// a number must stop here.
QString sayiDegeri(const QVariant& v) {
  const std::optional<QString> n = SQLSayiMetni(v);
  if (!n) throw EError(QStringLiteral("Geçersiz sayı: ") + v.toString());
  return *n;
}

}  // namespace

QString FilterOperatorText(FilterOperator op) {
  switch (op) {
    case FilterOperator::Equal: return QStringLiteral("=");
    case FilterOperator::NotEqual: return QStringLiteral("<>");
    case FilterOperator::Less: return QStringLiteral("<");
    case FilterOperator::LessEqual: return QStringLiteral("<=");
    case FilterOperator::Greater: return QStringLiteral(">");
    case FilterOperator::GreaterEqual: return QStringLiteral(">=");
    // The three differ only in where the wildcards go, which metinKosulu() decides.
    case FilterOperator::Like: case FilterOperator::BeginsWith: case FilterOperator::Contains: return QStringLiteral("LIKE");
    case FilterOperator::NotLike: return QStringLiteral("NOT LIKE");
    case FilterOperator::Between: return QStringLiteral("BETWEEN");
    case FilterOperator::NotBetween: return QStringLiteral("NOT BETWEEN");
    case FilterOperator::In: return QStringLiteral("IN");
    case FilterOperator::NotIn: return QStringLiteral("NOT IN");
    case FilterOperator::IsNull: case FilterOperator::IsNotNull: return {};
  }
  return {};
}

// The empty answer is a signal as well: saatKosulu() uses it to refuse operators other than the
// six comparisons.
QString FilterOperatorSQL(FilterOperator op) {
  switch (op) {
    case FilterOperator::Equal: case FilterOperator::NotEqual: case FilterOperator::Less:
    case FilterOperator::LessEqual: case FilterOperator::Greater: case FilterOperator::GreaterEqual:
      return FilterOperatorText(op);
    default: return {};
  }
}

bool EndsWithWildcard(const QString& v, QChar wildcard) { return !v.isEmpty() && v.endsWith(wildcard); }

// "AL" becomes "AL%", "AL%" stays as it is, and an empty text stays empty instead of turning into
// a match for everything.
QString FilterValueWithWildcard(const QString& v, QChar wildcard) {
  if (v.isEmpty() || EndsWithWildcard(v, wildcard)) return v;
  return v + wildcard;
}

namespace {

// Calls itself for nested groups. An OR group holding A, a criterion without a condition, and a
// negated AND group of B and C gives "A OR NOT (B AND C)", with onEk before the NOT. Testing for
// blank text before adding the parentheses keeps an empty group from leaving "()" behind.
QString grupSQL(const FilterCriteria& g, const std::function<QString(const FilterCriteria&)>& kosul,
                const QString& onEk) {
  QStringList parts;
  for (const FilterCriteria& child : g.children) {
    QString s = child.group ? grupSQL(child, kosul, onEk) : kosul(child);
    if (s.trimmed().isEmpty()) continue;
    if (child.group) s = onEk + (child.negated ? QStringLiteral("NOT (") : QStringLiteral("(")) + s + QLatin1Char(')');
    parts << s;
  }
  return parts.join(g.join == FilterJoin::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
}

}  // namespace

QString FiltreAgaciSQL(const FilterCriteria& root, const std::function<QString(const FilterCriteria&)>& kosul,
                       const QString& altGrupOnEki) {
  const FilterCriteria tree = root.pruned();
  if (tree.isEmpty()) return {};
  // A root that is a single criterion has nothing to join, so its condition is returned directly.
  if (!tree.group) return kosul(tree);
  const QString s = grupSQL(tree, kosul, altGrupOnEki);
  // Pruning cannot foresee a criterion whose condition turns out empty, such as a time of 00:00,
  // so the joined text is tested again before NOT ( ... ) is put around it.
  if (s.trimmed().isEmpty()) return {};
  return tree.negated ? QStringLiteral("NOT (") + s + QLatin1Char(')') : s;
}

// The dialect is kept by reference and must outlive this object; the finder and the table name are
// held by value.
FilterCriteriaToSQL::FilterCriteriaToSQL(const SqlDialect& dialect, AlanBul alanBul, QString table)
    : d_(dialect), alanBul_(std::move(alanBul)), table_(std::move(table)) {}

QString FilterCriteriaToSQL::Metin(const FilterCriteria& root) const {
  return FiltreAgaciSQL(root, [this](const FilterCriteria& c) { return kosul(c); });
}

QString FilterCriteriaToSQL::metinLiteral(const QString& s) const { return d_.nationalTextLiteral(s); }

QString FilterCriteriaToSQL::kosul(const FilterCriteria& c) const {
  std::optional<FiltreAlani> a = alanBul_ ? alanBul_(c.field) : std::nullopt;
  if (!a) throw EError(QStringLiteral("Filtre alanı bulunamadı: ") + c.field);
  // The finder may give another column name than the criterion's; an empty Adi means the two are
  // the same.
  const QString f = a->Adi.isEmpty() ? c.field : a->Adi;
  adKontrol(f);
  // Null tests come before the split by kind because they carry no value and read alike for every
  // kind. A lookup field is tested on its key column in the list, with no subquery; for "A;B" that
  // is A.
  if (c.op == FilterOperator::IsNull) {
    if (a->Lookup) return QStringLiteral(" (") + a->KeyFields.split(QLatin1Char(';')).first() + QStringLiteral(" IS NULL)");
    return QStringLiteral(" (") + f + QStringLiteral(" IS NULL)");
  }
  if (c.op == FilterOperator::IsNotNull) {
    if (a->Lookup)
      return QStringLiteral(" (") + a->KeyFields.split(QLatin1Char(';')).first() + QStringLiteral(" IS NOT NULL)");
    return QStringLiteral(" (") + f + QStringLiteral(" IS NOT NULL)");
  }
  if (a->Lookup) return lookupKosulu(*a, c);
  switch (a->tur) {
    case FiltreAlani::Tur::Sayi: return sayiKosulu(f, c);
    case FiltreAlani::Tur::Tarih: return tarihKosulu(f, c);
    case FiltreAlani::Tur::Saat: return saatKosulu(f, c);
    case FiltreAlani::Tur::Mantiksal: {
      if (c.op != FilterOperator::Equal && c.op != FilterOperator::NotEqual)
        throw EError(QStringLiteral("Bu alan için geçersiz filtre: ") + f);
      // The value and the operator fold into one test. True with Equal, or false with NotEqual,
      // gives "<> 0"; true with NotEqual, or false with Equal, gives "= 0". Testing against 0 lets
      // any nonzero value count as true.
      const bool on = GridFormat::toBool(c.values.value(0)) == (c.op == FilterOperator::Equal);
      return QStringLiteral(" (") + f + (on ? QStringLiteral(" <> 0)") : QStringLiteral(" = 0)"));
    }
    case FiltreAlani::Tur::Metin: break;
  }
  QString onEk;
  const QString upper = f.toUpper();
  // With the setting on, these two columns get a leading wildcard, so "AL" searches for "%AL%"
  // instead of "AL%". Other text fields keep the prefix search.
  if (IcerenArama && (upper == QLatin1String("MADI1") || upper == QLatin1String("VNO"))) onEk = kWildcard;
  return metinKosulu(f, c, onEk);
}

QString FilterCriteriaToSQL::metinKosulu(const QString& f, const FilterCriteria& c, const QString& onEk) const {
  const QString v = c.values.value(0).toString();
  const QString head = QStringLiteral(" (") + f + QLatin1Char(' ');
  switch (c.op) {
    // Equality on a text is a prefix search, as the list has always done.
    case FilterOperator::Equal:
    case FilterOperator::BeginsWith:
    case FilterOperator::Like:
      // "AL" gives the pattern "AL%", or "%AL%" when onEk is the wildcard. Wildcards typed inside
      // the value stay in the pattern. An empty value without onEk gives an empty pattern, which
      // finds only empty texts.
      return head + QStringLiteral(" LIKE ") + metinLiteral(onEk + FilterValueWithWildcard(v)) + QLatin1Char(')');
    case FilterOperator::Contains:
      return head + QStringLiteral(" LIKE ") + metinLiteral(kWildcard + FilterValueWithWildcard(v)) + QLatin1Char(')');
    case FilterOperator::NotLike:
      return head + QStringLiteral("NOT LIKE ") + metinLiteral(onEk + FilterValueWithWildcard(v)) + QLatin1Char(')');
    case FilterOperator::NotEqual:
    case FilterOperator::Less:
    case FilterOperator::LessEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterEqual:
      // These compare with the exact text, no wildcard added. NotEqual is therefore not the
      // reverse of Equal: for "AL" Equal finds "ALI", and NotEqual finds "ALI" too.
      return head + FilterOperatorSQL(c.op) + SQLTirnak(v) + QLatin1Char(')');
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
      return head + (c.op == FilterOperator::NotBetween ? QStringLiteral("NOT ") : QString()) +
             QStringLiteral("BETWEEN ") + SQLTirnak(v) + QStringLiteral(" AND ") +
             SQLTirnak(c.values.value(1).toString()) + QLatin1Char(')');
    case FilterOperator::In:
    case FilterOperator::NotIn: {
      QStringList items;
      for (const QVariant& x : c.values) items << SQLTirnak(x.toString());
      return head + (c.op == FilterOperator::NotIn ? QStringLiteral("NOT IN (") : QStringLiteral("IN (")) +
             items.join(QStringLiteral(", ")) + QStringLiteral("))");
    }
    default: break;
  }
  throw EError(QStringLiteral("Bu alan için geçersiz filtre: ") + f);
}

// Takes the comparisons, ranges and lists; the LIKE family has no meaning for a number and ends in
// the error below. Each value passes through sayiDegeri(), so one bad item in a list refuses the
// whole filter.
QString FilterCriteriaToSQL::sayiKosulu(const QString& f, const FilterCriteria& c) const {
  const QString head = QStringLiteral(" (") + f + QLatin1Char(' ');
  switch (c.op) {
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
    case FilterOperator::Less:
    case FilterOperator::LessEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterEqual:
      return head + FilterOperatorSQL(c.op) + QLatin1Char(' ') + sayiDegeri(c.values.value(0)) + QLatin1Char(')');
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
      return head + (c.op == FilterOperator::NotBetween ? QStringLiteral("NOT ") : QString()) +
             QStringLiteral("BETWEEN ") + sayiDegeri(c.values.value(0)) + QStringLiteral(" AND ") +
             sayiDegeri(c.values.value(1)) + QLatin1Char(')');
    case FilterOperator::In:
    case FilterOperator::NotIn: {
      QStringList items;
      for (const QVariant& x : c.values) items << sayiDegeri(x);
      return head + (c.op == FilterOperator::NotIn ? QStringLiteral("NOT IN (") : QStringLiteral("IN (")) +
             items.join(QStringLiteral(", ")) + QStringLiteral("))");
    }
    default: break;
  }
  throw EError(QStringLiteral("Bu alan için geçersiz filtre: ") + f);
}

QString FilterCriteriaToSQL::tarihKosulu(const QString& f, const FilterCriteria& c) const {
  const auto lit = [this](const QDate& d) { return SQLTarih(d, d_); };
  switch (c.op) {
    case FilterOperator::Equal:
    case FilterOperator::NotEqual: {
      // The whole day, whatever the time part of the stored value.
      const QDate day = tarihDegeri(c.values.value(0));
      // For 5 March the condition is ">= 5 March AND < 6 March", so a value stored as 5 March
      // 14:30 is found. NotEqual is the reverse, "< 5 March OR >= 6 March". Leaving the column
      // bare, with no conversion around it, also lets the server use an index on it.
      const QString from = lit(day), to = lit(day.addDays(1));
      if (c.op == FilterOperator::Equal)
        return QStringLiteral(" (") + f + QStringLiteral(" >= ") + from + QStringLiteral(" AND ") + f +
               QStringLiteral(" < ") + to + QLatin1Char(')');
      return QStringLiteral(" (") + f + QStringLiteral(" < ") + from + QStringLiteral(" OR ") + f +
             QStringLiteral(" >= ") + to + QLatin1Char(')');
    }
    case FilterOperator::Less:
    case FilterOperator::LessEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterEqual:
      return QStringLiteral(" (") + f + FilterOperatorSQL(c.op) + QLatin1Char(' ') + lit(tarihDegeri(c.values.value(0))) +
             QLatin1Char(')');
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
      return QStringLiteral(" (") + f + QLatin1Char(' ') +
             (c.op == FilterOperator::NotBetween ? QStringLiteral("NOT BETWEEN") : QStringLiteral("BETWEEN")) +
             QLatin1Char(' ') + lit(tarihDegeri(c.values.value(0))) + QStringLiteral(" AND ") +
             lit(tarihDegeri(c.values.value(1))) + QLatin1Char(')');
    default: break;
  }
  throw EError(QStringLiteral("Bu alan için geçersiz filtre: ") + f);
}

QString FilterCriteriaToSQL::saatKosulu(const QString& f, const FilterCriteria& c) const {
  const QString op = FilterOperatorSQL(c.op);
  // The operator is checked before the value is read, so a range or a LIKE on a time field is
  // refused whatever its value.
  if (op.isEmpty()) throw EError(QStringLiteral("Bu alan için geçersiz filtre: ") + f);
  const QVariant v = c.values.value(0);
  QTime t = v.typeId() == QMetaType::QTime       ? v.toTime()
            : v.typeId() == QMetaType::QDateTime ? v.toDateTime().time()
                                                 : Typed::time(v.toString());
  if (!t.isValid()) throw EError(QStringLiteral("Geçersiz saat: ") + v.toString());
  // Seconds are dropped and both sides become five characters in 24-hour form, since style 8 of
  // CONVERT gives "hh:mm:ss" and SUBSTRING keeps "hh:mm". The leading zeros make text order equal
  // to time order: "09:05" sorts before "14:30".
  const QString hhmm = t.toString(QStringLiteral("HH:mm"));
  if (hhmm == QLatin1String("00:00")) return {};  // midnight stands for "any time"
  return QStringLiteral(" ( SUBSTRING(CONVERT(NVARCHAR(10),") + f + QStringLiteral(",8),1,5)") + op + QLatin1Char(' ') +
         SQLTirnak(hhmm) + QLatin1Char(')');
}

// The user filters on a text in the lookup table while the list holds only its key, so the
// condition goes inside a subquery. Key ODAID, table ODA, lookup key ID and result field ADI give
// "ODAID IN (SELECT ID FROM ODA WHERE ADI LIKE 'AL%')" for "AL". A negative operator is applied
// inside too, so a list row with no partner in the lookup table is not found by it.
QString FilterCriteriaToSQL::lookupKosulu(const FiltreAlani& a, const FilterCriteria& c) const {
  adKontrol(a.LookupTable, true);
  adKontrol(a.LookupResultField);
  FilterCriteria inner = c;
  inner.field = a.LookupResultField;
  const QString cond = metinKosulu(a.LookupResultField, inner, {});
  const QStringList keys = a.KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QStringList lkeys = a.LookupKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // Keys are paired by position, so the two lists must be equally long; an empty part, as in "A;",
  // is not counted.
  if (keys.isEmpty() || keys.size() != lkeys.size()) throw EError(QStringLiteral("Geçersiz lookup alanı: ") + a.Adi);
  for (const QString& k : keys + lkeys) adKontrol(k.trimmed());
  if (keys.size() == 1)
    return QLatin1Char('(') + keys[0].trimmed() + QStringLiteral(" IN (SELECT ") + lkeys[0].trimmed() +
           QStringLiteral(" FROM ") + a.LookupTable + QStringLiteral(" WHERE ") + cond + QStringLiteral(" )) ");
  // Several key fields: each pair compared on its own.
  adKontrol(table_, true);
  // IN compares a single column here, so several keys need EXISTS. The list's columns carry the
  // table name because a bare name that the lookup table also has would refer to the inner table.
  // An empty table_ fails the check above.
  QString s = QStringLiteral(" EXISTS (SELECT 1 FROM ") + a.LookupTable + QStringLiteral(" LK WHERE ");
  // Keys "A;B" with lookup keys "X;Y" and table T give "LK.X=T.A AND LK.Y=T.B AND ". The last AND
  // is always followed by cond, because metinKosulu() either returns a condition or raises.
  for (int i = 0; i < keys.size(); ++i)
    s += QStringLiteral("LK.") + lkeys[i].trimmed() + QLatin1Char('=') + table_ + QLatin1Char('.') + keys[i].trimmed() +
         QStringLiteral(" AND ");
  return s + cond + QStringLiteral(") ");
}
