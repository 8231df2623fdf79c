/*
 * Turns the grid's filter tree and sort keys into SQL text and wraps them around the report's
 * query. ApplyGridFilterToSql hands the tree to FiltreAgaciSQL, which calls back into
 * Translator::condition for a criterion; that method picks the form of the condition by operator
 * and by the field's type. GridSortingChanged builds the ORDER BY list. QAdoBeforeOpen takes both
 * strings as finished SQL and does no quoting itself. In the date and number branches a value that
 * cannot be read raises EError.
 */
#include "reporttool/viewer/ViewerGridSql.h"

#include "core/sql/SqlLiterals.h"
#include "forms/std/FilterCriteriaToSQL.h"
#include "platform/grid/GridFormat.h"
#include "platform/sql/SqlDialect.h"
#include "platform/text/Typed.h"
#include "platform/ui/Errors.h"
#include "reporttool/definition/ReportSqlHelper.h"

namespace {

// Apart from ftBoolean, a type in none of these three groups takes the text path of condition(),
// so its value goes into the SQL in quotes.
bool isDate(TFieldType t) { return t == ftDate || t == ftDateTime || t == ftTimeStamp; }
bool isFloat(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd || t == ftExtended || t == ftSingle; }
bool isString(TFieldType t) {
  return t == ftString || t == ftWideString || t == ftFixedChar || t == ftFixedWideChar || t == ftMemo || t == ftWideMemo;
}

// Null and invalid variants become empty text, so a missing value is compared as an empty string
// and not as SQL NULL.
QString textOf(const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : v.toString(); }

// A date is taken as it is, a date-time loses its time part, and other values are read from their
// text. The result may be invalid; condition() tests it before using it.
QDate dateOf(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  return Typed::dateTime(v.toString()).date();
}

class Translator {
 public:
  // Keeps references to the lookup and the dialect, so both must outlive the translator.
  Translator(const FilterFields& f, const SqlDialect& d, QChar w) : fields_(f), d_(d), wild_(w) {}

  // One criterion's condition; the tree around it is walked by FiltreAgaciSQL.
  QString condition(const FilterCriteria& c) const {
    // With an empty lookup function the type stays ftUnknown, which the text path below treats as
    // a string field.
    const FilterField info = fields_ ? fields_(c.field) : FilterField{};
    const QString F = SqlFieldName(c.field, d_);
    if (c.op == FilterOperator::IsNull) return QStringLiteral(" (") + F + QStringLiteral(" IS NULL)");
    if (c.op == FilterOperator::IsNotNull) return QStringLiteral(" (") + F + QStringLiteral(" IS NOT NULL)");
    const QString OP = FilterOperatorText(c.op);
    const QVariant v1 = c.values.value(0), v2 = c.values.value(1);

    if (info.type == ftBoolean) {
      // Not-equal flips the wanted side: "= true" gives "<> 0", "<> true" gives "= '0'", and "<>
      // false" gives "<> 0" again. Any non-zero value in the column thus counts as true.
      const bool on = GridFormat::toBool(v1);
      const bool neg = c.op == FilterOperator::NotEqual;
      return (on != neg) ? QStringLiteral(" (") + F + QStringLiteral(" <> 0 )") : QStringLiteral(" (") + F + QStringLiteral(" = '0')");
    }
    if (c.op == FilterOperator::In || c.op == FilterOperator::NotIn) {
      QStringList lits;
      // Only float types are checked as numbers here; other values are quoted text, so A and B
      // give ('A','B').
      for (const QVariant& v : c.values) lits << (isFloat(info.type) ? number(c.field, v) : SQLTirnak(textOf(v)));
      return QStringLiteral(" (") + F + QLatin1Char(' ') + OP + QStringLiteral(" (") + lits.join(QLatin1Char(',')) +
             QStringLiteral("))");
    }
    const bool pair = c.op == FilterOperator::Between || c.op == FilterOperator::NotBetween;
    if (isDate(info.type)) {
      if (info.displayFormat.toUpper() == QLatin1String("HH:MM") && !pair) {
        const QVariant tv = v1;
        // A value that yields no valid time is read once more from its text.
        QTime t = tv.typeId() == QMetaType::QTime ? tv.toTime() : tv.toDateTime().time();
        if (!t.isValid()) t = Typed::time(textOf(tv));
        const QString V = SQLTirnak(t.toString(QStringLiteral("HH:mm")));
        // Midnight hands FiltreAgaciSQL an empty string in place of a comparison.
        if (V == QLatin1String("'00:00'")) return {};
        // Both engines cut the column to hour and minute as text: 09:30:15 becomes 09:30, which
        // matches the quoted '09:30'. Seconds therefore never decide the comparison.
        const QString part = d_.engine() == SqlEngine::SqlServer
                                 ? QStringLiteral(" ( SUBSTRING(CONVERT(NVARCHAR(10),") + F + QStringLiteral(",8),1,5)")
                                 : QStringLiteral(" ( substr(strftime('%H:%M:%S',") + F + QStringLiteral("),1,5)");
        return part + OP + QLatin1Char(' ') + V + QLatin1Char(')');
      }
      const QDate a = dateOf(v1);
      if (!a.isValid()) throw EError(QStringLiteral("%1 alanı için girilen '%2' bir tarih değil.").arg(c.field, textOf(v1)));
      // Both ends must be dates; the error names the one that is not.
      if (pair) {
        const QDate b = dateOf(v2);
        if (!b.isValid()) throw EError(QStringLiteral("%1 alanı için girilen '%2' bir tarih değil.").arg(c.field, textOf(v2)));
        return QStringLiteral(" (") + F + QLatin1Char(' ') + OP + QLatin1Char(' ') + SqlDateLiteral(a, d_) +
               QStringLiteral(" AND ") + SqlDateLiteral(b, d_) + QLatin1Char(')');
      }
      return QStringLiteral(" (") + F + OP + QLatin1Char(' ') + SqlDateLiteral(a, d_) + QLatin1Char(')');
    }
    if (pair) {
      const QString a = isFloat(info.type) ? number(c.field, v1) : SQLTirnak(textOf(v1));
      const QString b = isFloat(info.type) ? number(c.field, v2) : SQLTirnak(textOf(v2));
      return QStringLiteral(" (") + F + QLatin1Char(' ') + OP + QLatin1Char(' ') + a + QStringLiteral(" AND ") + b +
             QLatin1Char(')');
    }
    if (isFloat(info.type)) return QStringLiteral(" (") + F + QLatin1Char(' ') + OP + QLatin1Char(' ') + number(c.field, v1) + QLatin1Char(')');
    // Text: the grid's own pattern operators keep their pattern; a plain value of a text
    // field is a prefix search.
    QString value = textOf(v1);
    // The wildcard is added here for these two operators, so with % the value ABC becomes ABC% or
    // %ABC%.
    if (c.op == FilterOperator::BeginsWith) value = value + wild_;
    else if (c.op == FilterOperator::Contains) value = wild_ + value + wild_;
    const bool stringField = isString(info.type) || info.type == ftUnknown;
    const QString pv = stringField && c.op != FilterOperator::Like && c.op != FilterOperator::NotLike
                           ? FilterValueWithWildcard(value, wild_)
                           : value;
    QString W = OP;
    // A trailing wildcard works only under LIKE, so "=" with ABC% becomes LIKE 'ABC%'. The two
    // negative operators keep their own form.
    if (EndsWithWildcard(pv, wild_) && OP != QLatin1String("<>") && OP != QLatin1String("NOT LIKE")) W = QStringLiteral(" LIKE ");
    // Takes the switch back for "=" on a field that is not text.
    if (!stringField && W.contains(QLatin1String("LIKE")) && c.op == FilterOperator::Equal) W = OP;
    // The pattern form goes only with LIKE. Under "<>" a % would be compared as an ordinary
    // character, so there the value is used without the added wildcard.
    const QString lit = W.contains(QLatin1String("LIKE")) ? SQLTirnak(pv) : SQLTirnak(value);
    return QStringLiteral(" (") + F + QLatin1Char(' ') + W + QLatin1Char(' ') + lit + QLatin1Char(')');
  }

 private:
  QString number(const QString& field, const QVariant& v) const {
    const std::optional<QString> out = SQLSayiMetni(v);
    // Stops here because the returned text goes into the SQL without quotes.
    if (!out) throw EError(QStringLiteral("%1 alanı için girilen '%2' bir sayı değil.").arg(field, textOf(v)));
    return *out;
  }

  const FilterFields& fields_;
  const SqlDialect& d_;
  QChar wild_;
};

}  // namespace

QString SqlDateLiteral(const QDate& d, const SqlDialect& dialect) {
  return dialect.engine() == SqlEngine::SqlServer ? SQLTirnak(d.toString(QStringLiteral("yyyy-MM-dd")))
                                                  : dialect.dateLiteral(d);
}

QString SqlDateTimeLiteralFmt(const QDateTime& v, const QString& format) {
  // Qt reads MM as the month and mm as the minute, so both MM and Delphi's nn are turned into mm:
  // HH:MM becomes HH:mm. The format can therefore carry no month.
  QString f = format;
  f.replace(QStringLiteral("MM"), QStringLiteral("mm"));
  return SQLTirnak(v.toString(f.replace(QStringLiteral("nn"), QStringLiteral("mm"))));
}

QString ApplyGridFilterToSql(const FilterCriteria& filter, const FilterFields& fields, const SqlDialect& dialect,
                             QChar wildcard) {
  const Translator t(fields, dialect, wildcard);
  return FiltreAgaciSQL(filter, [&t](const FilterCriteria& c) { return t.condition(c); }, QStringLiteral(" "));
}

QString GridSortingChanged(const GridSortKeys& sort, const SqlDialect& dialect) {
  QString out;
  // The list's order is the sort priority. Ascending keys get no word, as that is SQL's default.
  for (int i = 0; i < sort.size(); ++i) {
    if (i > 0) out += QLatin1Char(',');
    out += SqlFieldName(sort[i].field, dialect);
    if (sort[i].order == Qt::DescendingOrder) out += QStringLiteral(" DESC");
  }
  return out;
}

// Filter and sort are applied outside the derived table T, so they must use the column names of
// the final SQL's result, not those of the tables inside it.
QString QAdoBeforeOpen(const QString& finalSql, const QString& gridFilter, const QString& gridOrder) {
  const QString O = gridOrder.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + gridOrder;
  // A query ending in a "--" comment would swallow the closing bracket put after it; the line
  // break ends the comment first.
  const QString inner = EndsInLineComment(finalSql) ? finalSql + QStringLiteral("\r\n") : finalSql;
  if (!gridFilter.isEmpty())
    return QStringLiteral("SELECT TOP 100 PERCENT * FROM (") + inner + QStringLiteral(") T WHERE 1=1 AND ") + gridFilter +
           QLatin1Char(' ') + O;
  if (!O.isEmpty()) return QStringLiteral("SELECT TOP 100 PERCENT * FROM (") + inner + QStringLiteral(") T ") + O;
  return finalSql + QLatin1Char(' ');
}
