/*
 * Composes SQL text and the matching bind values for windowed reading; nothing is run here. Each
 * statement wraps the base SELECT as derived table X, then adds conditions, order and paging as
 * needed. Placeholders are positional, so binds are appended in the order their marks appear in
 * the text. Separately, a process-wide table under a mutex maps view names to their key columns.
 */
#include "core/data/WindowQuery.h"

#include <QHash>
#include <QMutex>

#include "core/data/Field.h"
#include "platform/sql/SqlDialect.h"

// The dialect is held by reference and must outlive this object.
TWindowQuery::TWindowQuery(const SqlDialect& dialect, QString base, std::vector<Key> order)
    : d_(dialect), base_(std::move(base)), order_(std::move(order)) {}

QString TWindowQuery::from() const { return QStringLiteral(" FROM (") + base_ + QStringLiteral(") X"); }

// Needs at least one key, since an empty order would leave ORDER BY without items.
QString TWindowQuery::orderBy() const {
  QStringList items;
  for (const Key& k : order_) items << d_.quoteIdentifier(k.column) + (k.desc ? QStringLiteral(" DESC") : QString());
  return QStringLiteral(" ORDER BY ") + items.join(QStringLiteral(", "));
}

TWindowQuery::Statement TWindowQuery::Count() const { return {QStringLiteral("SELECT COUNT(*)") + from(), {}}; }

TWindowQuery::Statement TWindowQuery::Columns(const QStringList& columns) const {
  QStringList quoted;
  for (const QString& c : columns) quoted << d_.quoteIdentifier(c);
  return {QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")) + from(), {}};
}

TWindowQuery::Statement TWindowQuery::Ordered(const QStringList& columns) const {
  Statement s = Columns(columns);
  s.sql += orderBy();
  return s;
}

TWindowQuery::Statement TWindowQuery::Page(qint64 offset, int rows) const {
  return {QStringLiteral("SELECT *") + from() + orderBy() + d_.pageClause(), {offset, rows}};
}

TWindowQuery::Statement TWindowQuery::After(const QVariantList& values, int rows) const {
  Statement s;
  const QString w = past(values, true, &s.binds);
  s.sql = QStringLiteral("SELECT *") + from() + QStringLiteral(" WHERE ") + w + orderBy() + d_.pageClause();
  // Seeking has already skipped the earlier rows, so the page starts at offset 0. These two values
  // follow the condition's binds because the page clause comes last.
  s.binds << qint64(0) << rows;
  return s;
}

// Under a total order this count is the row's zero-based position, usable as the offset of Page():
// the first row gives 0.
TWindowQuery::Statement TWindowQuery::Before(const QVariantList& values) const {
  Statement s;
  const QString w = past(values, false, &s.binds);
  s.sql = QStringLiteral("SELECT COUNT(*)") + from() + QStringLiteral(" WHERE ") + w;
  return s;
}

TWindowQuery::Statement TWindowQuery::Find(const QString& where, const QVariantList& whereBinds, qint64 offset,
                                           int rows) const {
  Statement s;
  s.sql = QStringLiteral("SELECT *") + from() + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
          orderBy() + d_.pageClause();
  s.binds = whereBinds;
  s.binds << offset << rows;
  return s;
}

// Builds one alternative per key, joined by OR. For ascending a, k with values 5 and 9, going
// after gives (a > ? OR (a = ? AND k > ?)) with binds 5, 5, 9. The value 5 is bound twice because
// its placeholder appears twice.
QString TWindowQuery::past(const QVariantList& values, bool after, QVariantList* binds) const {
  QStringList any;
  QStringList equal;
  QVariantList equalBinds;
  for (size_t i = 0; i < order_.size(); ++i) {
    const QString c = d_.quoteIdentifier(order_[i].column);
    // A missing value counts as NULL.
    const QVariant v = static_cast<int>(i) < values.size() ? values[static_cast<int>(i)] : QVariant();
    const bool null = TField::VariantIsNull(v);
    // Rows past v on this key, with NULL at the start of an ascending order.
    const bool greater = after != order_[i].desc;
    QString step;
    QVariantList stepBinds;
    // NULL is the lowest value, so anything non-null is greater and nothing is lower. In the lower
    // direction step stays empty and this key adds no alternative.
    if (null) {
      if (greater) step = c + QStringLiteral(" IS NOT NULL");
    } else if (greater) {
      step = c + QStringLiteral(" > ?");
      stepBinds << v;
    } else {
      // Comparing NULL with < is never true in SQL, so rows with NULL, which sort below v, must be
      // asked for explicitly.
      step = QStringLiteral("(") + c + QStringLiteral(" < ? OR ") + c + QStringLiteral(" IS NULL)");
      stepBinds << v;
    }
    if (!step.isEmpty()) {
      QStringList parts = equal;
      parts << step;
      any << (parts.size() == 1 ? parts.first() : QStringLiteral("(") + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
      *binds << equalBinds << stepBinds;
    }
    // Equality with NULL never matches either, so a null key is tied with IS NULL and takes no
    // bind.
    if (null) {
      equal << c + QStringLiteral(" IS NULL");
    } else {
      equal << c + QStringLiteral(" = ?");
      equalBinds << v;
    }
  }
  // No row can lie beyond, as when counting those before a NULL in a single ascending key. A false
  // condition keeps the statement valid.
  if (any.isEmpty()) return QStringLiteral("1 = 0");
  return any.size() == 1 ? any.first() : QStringLiteral("(") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

namespace {
QMutex viewKeysLock;
QHash<QString, QStringList>& viewKeys() {
  static QHash<QString, QStringList> keys;
  return keys;
}
}  // namespace

void GorunumAnahtariKaydet(const QString& view, const QStringList& keys) {
  QMutexLocker lock(&viewKeysLock);
  if (keys.isEmpty()) viewKeys().remove(view.toUpper());
  else viewKeys().insert(view.toUpper(), keys);
}

// Returns the list by value, so the caller's copy stays usable after the lock is released. An
// unknown view gives an empty list.
QStringList GorunumAnahtari(const QString& view) {
  QMutexLocker lock(&viewKeysLock);
  return viewKeys().value(view.toUpper());
}
