/*
 * Keeps the operator table of the filter tree and the tree's operations: building nodes, testing
 * and pruning them, listing their fields, comparing them and writing them as Turkish text. An
 * operator's name, caption and arity come from one table, read through info(). Pruning, field
 * listing and text are recursive helpers that the public methods start at the node they are called
 * on. That root is treated apart: pruning keeps it a group, and its text gets no brackets unless
 * it is negated. Pruning relies on isComplete() to drop half-filled conditions, while toText()
 * still shows them.
 */
#include "platform/grid/FilterCriteria.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {
struct OpInfo {
  // The captions hold Turkish letters and must be decoded as UTF-8, while the names are plain
  // ASCII and are read as Latin-1.
  FilterOperator op;
  const char* name;
  const char* caption;  // UTF-8
  int arity;
};
constexpr OpInfo kOps[] = {
    {FilterOperator::Equal, "=", "=", 1},
    {FilterOperator::NotEqual, "<>", "<>", 1},
    {FilterOperator::Less, "<", "<", 1},
    {FilterOperator::LessEqual, "<=", "<=", 1},
    {FilterOperator::Greater, ">", ">", 1},
    {FilterOperator::GreaterEqual, ">=", ">=", 1},
    {FilterOperator::Like, "like", "BENZER", 1},
    {FilterOperator::NotLike, "notlike", "BENZEMEZ", 1},
    {FilterOperator::BeginsWith, "begins", "İLE BAŞLAR", 1},
    {FilterOperator::Contains, "contains", "İÇERİR", 1},
    {FilterOperator::Between, "between", "ARASINDA", 2},
    {FilterOperator::NotBetween, "notbetween", "ARASINDA DEĞİL", 2},
    {FilterOperator::In, "in", "İÇİNDE", -1},
    {FilterOperator::NotIn, "notin", "İÇİNDE DEĞİL", -1},
    {FilterOperator::IsNull, "isnull", "BOŞ", 0},
    {FilterOperator::IsNotNull, "isnotnull", "BOŞ DEĞİL", 0},
};

// An operator without a row gets the first one, so the reference is valid for any value. A new
// enumerator therefore needs a row here, or it would be named, captioned and counted as Equal.
const OpInfo& info(FilterOperator op) {
  for (const OpInfo& i : kOps)
    if (i.op == op) return i;
  return kOps[0];
}

// An empty string counts as blank, as null does; a string of spaces, a zero or false does not.
bool valueIsBlank(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
  return false;
}
}  // namespace

int filterOperatorArity(FilterOperator op) { return info(op).arity; }

QString filterOperatorName(FilterOperator op) { return QString::fromLatin1(info(op).name); }

// Case is ignored, so "LIKE" finds Like. For an unknown name *op keeps its old value, so it may be
// read only after a true result.
bool filterOperatorFromName(const QString& name, FilterOperator* op) {
  for (const OpInfo& i : kOps) {
    if (name.compare(QLatin1String(i.name), Qt::CaseInsensitive) == 0) {
      *op = i.op;
      return true;
    }
  }
  return false;
}

QString filterOperatorCaption(FilterOperator op) { return QString::fromUtf8(info(op).caption); }

const std::vector<FilterOperator>& allFilterOperators() {
  // Built on the first call, in table order, and then shared; the reference stays valid while the
  // program runs.
  static const std::vector<FilterOperator> all = [] {
    std::vector<FilterOperator> v;
    for (const OpInfo& i : kOps) v.push_back(i.op);
    return v;
  }();
  return all;
}

FilterCriteria FilterCriteria::condition(const QString& field, FilterOperator op, const QVariantList& values) {
  FilterCriteria c;
  c.group = false;
  c.field = field;
  c.op = op;
  c.values = values;
  return c;
}

FilterCriteria FilterCriteria::makeGroup(FilterJoin join, std::vector<FilterCriteria> children, bool negated) {
  FilterCriteria g;
  g.group = true;
  g.join = join;
  g.negated = negated;
  g.children = std::move(children);
  return g;
}

bool FilterCriteria::isEmpty() const {
  // A condition counts as content even when half filled, so a group holding just an incomplete one
  // is not empty until pruned() has removed it.
  if (!group) return false;
  for (const FilterCriteria& c : children)
    if (!c.isEmpty()) return false;
  return true;
}

bool FilterCriteria::isComplete() const {
  // A group passes whatever it holds; its conditions have to be tested one by one, as prune()
  // does.
  if (group) return true;
  if (field.isEmpty()) return false;
  const int arity = filterOperatorArity(op);
  // Returns before the values are looked at, so values left over from another operator do no harm
  // to IsNull or IsNotNull.
  if (arity == 0) return true;
  if (arity == -1) {
    if (values.isEmpty()) return false;
  } else if (values.size() != arity) {
    return false;
  }
  // The count alone is not enough: Between with {5} fails above with 1 against 2, and {5, ""}
  // passes there but fails here on the blank bound.
  for (const QVariant& v : values)
    if (valueIsBlank(v)) return false;
  return true;
}

namespace {
// Works from the bottom up on copies and leaves n as it was. Children are pruned before their
// group is judged, so a group that loses its last condition vanishes from its parent too.
FilterCriteria prune(const FilterCriteria& n, bool root) {
  if (!n.group) return n;
  FilterCriteria g = FilterCriteria::makeGroup(n.join, {}, n.negated);
  for (const FilterCriteria& c : n.children) {
    if (!c.group && !c.isComplete()) continue;
    FilterCriteria p = prune(c, false);
    if (p.group && p.isEmpty()) continue;
    g.children.push_back(std::move(p));
  }
  // A negated group stays, since lifting its child would lose the negation. Below the root, And(a,
  // Or(b)) becomes And(a, b). At the root a lone child is lifted only if it is a group: And(Or(a,
  // b)) becomes Or(a, b), but And(a) stays as it is.
  if (g.children.size() == 1 && !g.negated && (!root || g.children.front().group)) {
    // The child lives inside g, which ends with this call, so it is moved out first.
    FilterCriteria only = std::move(g.children.front());
    return only;
  }
  return g;
}

QString fieldCaption(const QString& field, const std::function<QString(const QString&)>& caption) {
  if (!caption) return field;
  const QString c = caption(field);
  return c.isEmpty() ? field : c;
}

QString nodeText(const FilterCriteria& n, const std::function<QString(const QString&)>& caption, bool root) {
  if (n.group) {
    QStringList parts;
    for (const FilterCriteria& c : n.children) {
      if (c.group && c.isEmpty()) continue;
      parts << nodeText(c, caption, false);
    }
    if (parts.isEmpty()) return {};
    QString text = parts.join(n.join == FilterJoin::And ? QStringLiteral(" VE ") : QStringLiteral(" VEYA "));
    // Brackets keep the two join words apart, as in a VE (b VEYA c). The count is of printed
    // parts, not children, so a group whose other children are empty gets none. A negated group is
    // bracketed even with one part: DEĞİL (a).
    const bool wrap = n.negated || (!root && parts.size() > 1);
    if (wrap) text = QStringLiteral("(") + text + QStringLiteral(")");
    if (n.negated) text = QStringLiteral("DEĞİL ") + text;
    return text;
  }
  const QString f = fieldCaption(n.field, caption);
  // A missing value prints as ?, so a half-filled condition can be shown without reading past the
  // end of the list.
  auto v = [&](int i) { return i < n.values.size() ? FilterCriteria::valueText(n.values[i]) : QStringLiteral("?"); };
  switch (n.op) {
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
    case FilterOperator::Less:
    case FilterOperator::LessEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterEqual:
    case FilterOperator::Like:
    case FilterOperator::NotLike:
      return f + QLatin1Char(' ') + filterOperatorCaption(n.op) + QLatin1Char(' ') + v(0);
    case FilterOperator::BeginsWith:
    case FilterOperator::Contains:
      // Here the caption follows the value, as Turkish word order asks: Adı 'ab' İLE BAŞLAR.
      return f + QLatin1Char(' ') + v(0) + QLatin1Char(' ') + filterOperatorCaption(n.op);
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
      return f + QLatin1Char(' ') + v(0) + QStringLiteral(" İLE ") + v(1) + QLatin1Char(' ') +
             filterOperatorCaption(n.op);
    case FilterOperator::In:
    case FilterOperator::NotIn: {
      QStringList items;
      for (int i = 0; i < n.values.size(); ++i) items << v(i);
      return f + QStringLiteral(" (") + items.join(QStringLiteral(", ")) + QStringLiteral(") ") +
             filterOperatorCaption(n.op);
    }
    case FilterOperator::IsNull:
    case FilterOperator::IsNotNull:
      return f + QLatin1Char(' ') + filterOperatorCaption(n.op);
  }
  return f;
}

void collectFields(const FilterCriteria& n, QStringList* out) {
  if (!n.group) {
    // Names that differ only in case are one field; the spelling met first is kept.
    if (!out->contains(n.field, Qt::CaseInsensitive)) out->append(n.field);
    return;
  }
  for (const FilterCriteria& c : n.children) collectFields(c, out);
}
}  // namespace

FilterCriteria FilterCriteria::pruned() const {
  FilterCriteria p = prune(*this, true);
  // prune() hands back a bare condition only when called on one, so it is wrapped to give the
  // caller a group in any case.
  if (!p.group) return makeGroup(FilterJoin::And, {p});
  return p;
}

QStringList FilterCriteria::fields() const {
  QStringList out;
  collectFields(*this, &out);
  return out;
}

QString FilterCriteria::toText(const std::function<QString(const QString&)>& caption) const {
  return nodeText(*this, caption, true);
}

QString FilterCriteria::valueText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QStringLiteral("BOŞ");
  static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  switch (v.typeId()) {
    case QMetaType::QString: {
      QString s = v.toString();
      // Doubling the quote keeps the end of the text recognizable: ab'c is shown as 'ab''c'.
      s.replace(QLatin1Char('\''), QStringLiteral("''"));
      return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
      return v.toTime().toString(v.toTime().second() ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // Midnight is taken to mean a plain date, so the time is left out.
      if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
      return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("EVET") : QStringLiteral("HAYIR");
    case QMetaType::Double:
    case QMetaType::Float: {
      // With six decimals 1234.5 gives 1.234,500000; without the group dots and trailing zeros it
      // is 1234,5. Zeros are cut only while a comma is present, so 100 goes from 100,000000 to
      // "100," and then to 100, keeping its own zeros.
      QString s = tr.toString(v.toDouble(), 'f', 6);
      s.remove(tr.groupSeparator());
      while (s.contains(QLatin1Char(',')) && s.endsWith(QLatin1Char('0'))) s.chop(1);
      if (s.endsWith(QLatin1Char(','))) s.chop(1);
      return s;
    }
    default:
      return v.toString();
  }
}

// Only the fields that matter for the node's kind are compared. Order counts for children and
// values, so a VE b differs from b VE a; the case of a field name does not.
bool FilterCriteria::operator==(const FilterCriteria& o) const {
  if (group != o.group) return false;
  if (group) return join == o.join && negated == o.negated && children == o.children;
  return field.compare(o.field, Qt::CaseInsensitive) == 0 && op == o.op && values == o.values;
}
