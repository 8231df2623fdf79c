/*
 * Translates between the text of a filter cell and a FilterCriteria, in both directions. parse()
 * trims the text, strips a leading operator, then tries the bare operator, pattern, range, list
 * and single value in that order; the first form that fits decides. readValue() and valueText()
 * convert one value each way and both go by valueKind(), so what is read and what is shown follow
 * the same kind. Nothing is kept between calls.
 */
#include "platform/grid/detail/FilterRowSyntax.h"

#include <QDate>
#include <QDateTime>

#include "platform/grid/GridFormat.h"

namespace FilterRowSyntax {
namespace {

// A lookup column is filtered by its text, so every test for Text made through this function
// covers both kinds.
GridColumnKind valueKind(const GridColumn& c) {
  return c.kind == GridColumnKind::Lookup ? GridColumnKind::Text : c.kind;
}

}  // namespace

bool readValue(const QString& text, const GridColumn& c, QVariant* out) {
  bool ok = false;
  *out = GridFormat::parseInput(text, valueKind(c), &ok);
  if (ok && valueKind(c) == GridColumnKind::Text) *out = text;  // keep the blanks the user typed inside
  // An empty string is refused even when parsing succeeded; on a text column "a.." therefore fails
  // for want of an upper bound.
  return ok && !(out->typeId() == QMetaType::QString && out->toString().isEmpty());
}

QString valueText(const QVariant& v, const GridColumn& c) {
  if (v.typeId() == QMetaType::QString && valueKind(c) == GridColumnKind::Text) return v.toString();
  switch (valueKind(c)) {
    case GridColumnKind::Number:
    case GridColumnKind::Money:
      return GridFormat::formatDecimal(GridFormat::decimalText(v), QString());
    case GridColumnKind::Date:
      return GridFormat::toDateTime(v).toString(QStringLiteral("dd.MM.yyyy"));
    case GridColumnKind::Time:
      return GridFormat::toDateTime(v).toString(QStringLiteral("HH:mm"));
    case GridColumnKind::DateTime: {
      const QDateTime dt = GridFormat::toDateTime(v);
      // A time of 00:00 is left out, so a value at midnight shows as its day alone, while 14:30 is
      // kept behind the date.
      return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy")) : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    case GridColumnKind::Bool:
      return GridFormat::boolText(GridFormat::toBool(v));
    default:
      return v.toString();
  }
}

FilterCriteria parse(const QString& rawText, const GridColumn& column, bool* ok) {
  *ok = true;
  const QString text = rawText.trimmed();
  // Blank text is a success: the empty AND group restricts nothing, and ok stays true to tell it
  // from a failed read.
  if (text.isEmpty()) return FilterCriteria::makeGroup(FilterJoin::And);
  const QString field = column.fieldName;
  struct Prefix {
    const char* token;
    FilterOperator op;
  };
  // The two-character tokens must come first. With "<" ahead of "<=", the text "<=5" would be
  // taken as Less with the value "=5".
  static const Prefix prefixes[] = {{"<>", FilterOperator::NotEqual}, {"<=", FilterOperator::LessEqual},
                                    {">=", FilterOperator::GreaterEqual}, {"<", FilterOperator::Less},
                                    {">", FilterOperator::Greater}, {"=", FilterOperator::Equal}};
  FilterOperator op = FilterOperator::Equal;
  QString rest = text;
  bool explicitOp = false;
  for (const Prefix& p : prefixes) {
    if (text.startsWith(QLatin1String(p.token))) {
      op = p.op;
      rest = text.mid(int(qstrlen(p.token))).trimmed();
      explicitOp = true;
      break;
    }
  }
  // The four ordering operators need a value, so a lone ">" fails, while "=" and "<>" have already
  // returned as the null tests.
  if (explicitOp && rest.isEmpty()) {
    if (op == FilterOperator::Equal) return FilterCriteria::condition(field, FilterOperator::IsNull);
    if (op == FilterOperator::NotEqual) return FilterCriteria::condition(field, FilterOperator::IsNotNull);
    *ok = false;
    return {};
  }
  const bool textual = valueKind(column) == GridColumnKind::Text;
  // Wildcards count only on text columns and only for equality, so ">a*" keeps its star as an
  // ordinary character. This test precedes the range and list forms: "a*;b" is the single pattern
  // "a%;b", not a list.
  if (textual && (op == FilterOperator::Equal || op == FilterOperator::NotEqual) &&
      (rest.contains(QLatin1Char('%')) || rest.contains(QLatin1Char('*')))) {
    QString pattern = rest;
    pattern.replace(QLatin1Char('*'), QLatin1Char('%'));
    return FilterCriteria::condition(field, op == FilterOperator::Equal ? FilterOperator::Like : FilterOperator::NotLike,
                                     {pattern});
  }
  // Ranges and lists are recognised only without a typed operator, so "=a;b" compares with that
  // literal text. For "10..20" the dots are at 2, giving left(2) = "10" and mid(4) = "20"; both
  // sides must be readable.
  if (!explicitOp && rest.contains(QLatin1String(".."))) {
    const int at = int(rest.indexOf(QLatin1String("..")));
    QVariant a, b;
    if (!readValue(rest.left(at).trimmed(), column, &a) || !readValue(rest.mid(at + 2).trimmed(), column, &b)) {
      *ok = false;
      return {};
    }
    return FilterCriteria::condition(field, FilterOperator::Between, {a, b});
  }
  if (!explicitOp && rest.contains(QLatin1Char(';'))) {
    QVariantList values;
    // Empty parts are skipped, so "a;;b" gives two values, but one unreadable part fails the whole
    // list.
    for (const QString& part : rest.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      QVariant v;
      if (!readValue(part.trimmed(), column, &v)) {
        *ok = false;
        return {};
      }
      values << v;
    }
    // Reached by text made of separators alone, such as ";".
    if (values.isEmpty()) {
      *ok = false;
      return {};
    }
    return FilterCriteria::condition(field, FilterOperator::In, values);
  }
  QVariant v;
  if (!readValue(textual ? rest : rest.trimmed(), column, &v)) {
    *ok = false;
    return {};
  }
  return FilterCriteria::condition(field, op, {v});
}

QString format(const FilterCriteria& c, const GridColumn& column) {
  if (c.group) return {};
  auto v = [&](int i) { return valueText(c.values.value(i), column); };
  switch (c.op) {
    case FilterOperator::Equal: return v(0);
    case FilterOperator::NotEqual: return QStringLiteral("<>") + v(0);
    case FilterOperator::Less: return QStringLiteral("<") + v(0);
    case FilterOperator::LessEqual: return QStringLiteral("<=") + v(0);
    case FilterOperator::Greater: return QStringLiteral(">") + v(0);
    case FilterOperator::GreaterEqual: return QStringLiteral(">=") + v(0);
    case FilterOperator::Like: return v(0);
    case FilterOperator::NotLike: return QStringLiteral("<>") + v(0);
    // The pattern forms do not come back as the same operator: BeginsWith "ab" is shown as "ab%",
    // which parse() reads on a text column as Like.
    case FilterOperator::BeginsWith: return v(0) + QLatin1Char('%');
    case FilterOperator::Contains: return QLatin1Char('%') + v(0) + QLatin1Char('%');
    case FilterOperator::Between: return v(0) + QStringLiteral("..") + v(1);
    case FilterOperator::In: {
      QStringList parts;
      for (int i = 0; i < c.values.size(); ++i) parts << v(i);
      return parts.join(QLatin1Char(';'));
    }
    case FilterOperator::IsNull: return QStringLiteral("=");
    case FilterOperator::IsNotNull: return QStringLiteral("<>");
    default: return {};
  }
}

}  // namespace FilterRowSyntax
