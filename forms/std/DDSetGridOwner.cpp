/*
 * Answers a grid's requests for groups and totals with aggregate queries wrapped around the list's
 * SELECT. Both public methods ask kaynak() for the FROM source first and return without a query
 * when it is empty. Otherwise alan() turns field names into quoted column names, ozet() builds the
 * aggregates and baglanti() gives the connection that runs the statement. Results are read by
 * position, so columns must be read back in the order they were put in.
 */
#include "forms/std/DDSetGridOwner.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

TNorvaneDB& DDSetGridOwner::baglanti() const {
  TNorvaneDB* db = ds_ ? ds_->Connection() : nullptr;
  if (!db && FSDM) db = FSDM->DB;
  if (!db) throw EError(QStringLiteral("Bağlantı yok"));
  return *db;
}

QString DDSetGridOwner::kaynak() const {
  if (!ds_ || !ds_->Active()) return {};
  QString sql;
  if (!ds_->CommandText.trimmed().isEmpty() && ds_->eNotClrCT) {
    sql = ds_->CommandText;
  } else {
    // The whole result: no row limit, no order.
    auto* ds = const_cast<TDDSet*>(ds_);
    // ComposeSelect() works from the dataset's own eTop and eOrder, so both are emptied for the
    // call and put back right after, leaving the list's settings as they were.
    const QString top = ds->eTop, order = ds->eOrder;
    ds->eTop.clear();
    ds->eOrder.clear();
    sql = ds->ComposeSelect();
    ds->eTop = top;
    ds->eOrder = order;
  }
  if (!TParameters::ParseNames(sql).isEmpty()) return {};  // markers are the dataset's to bind
  return QStringLiteral("(") + sql + QStringLiteral(") X");
}

QString DDSetGridOwner::alan(const QString& field) const {
  // Only a name the dataset knows gets into the statement, and then as the field's own name,
  // quoted for the dialect.
  if (!ds_ || !ds_->FindField(field)) throw EError(QStringLiteral("Alan bulunamadı: ") + field);
  return baglanti().dialect().quoteIdentifier(ds_->FindField(field)->FieldName());
}

QString DDSetGridOwner::ozet(const GridSummaryItem& item) const {
  const QString f = alan(item.field);
  switch (item.kind) {
    case GridSummaryKind::Sum: return QStringLiteral("SUM(") + f + QLatin1Char(')');
    case GridSummaryKind::Min: return QStringLiteral("MIN(") + f + QLatin1Char(')');
    case GridSummaryKind::Max: return QStringLiteral("MAX(") + f + QLatin1Char(')');
    case GridSummaryKind::Count: return QStringLiteral("COUNT(") + f + QLatin1Char(')');
    case GridSummaryKind::Average: return QStringLiteral("AVG(") + f + QLatin1Char(')');
    case GridSummaryKind::None: break;
  }
  // An item without an aggregate still takes up a column; leaving it out would shift the values of
  // the items after it.
  return QStringLiteral("NULL");
}

QVariantList DDSetGridOwner::summaries(const GridSummaryItems& items) {
  QVariantList out;
  const QString src = kaynak();
  // The result has one value per item even without a query, so the caller can match them by index.
  if (src.isEmpty() || items.isEmpty()) {
    for (int i = 0; i < items.size(); ++i) out << QVariant();
    return out;
  }
  QStringList cols;
  for (const GridSummaryItem& it : items) cols << ozet(it);
  QSqlQuery q = baglanti().Exec(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + src);
  const bool row = q.next();
  for (int i = 0; i < items.size(); ++i) out << (row ? q.value(i) : QVariant());
  return out;
}

// One call gives one level of the group tree. With groupFields A, B and parent key 5 at level 1 it
// runs SELECT B, COUNT(*) ... WHERE A = ? GROUP BY B ORDER BY B, with 5 bound. parentKeys must
// hold a key for each level above.
GridGroupRows DDSetGridOwner::groupRows(const GridGroupRequest& r) {
  GridGroupRows out;
  const QString src = kaynak();
  const int level = r.level();
  if (src.isEmpty() || level >= r.groupFields.size()) return out;
  const QString g = alan(r.groupFields[level]);
  QStringList cols{g, QStringLiteral("COUNT(*)")};
  for (const GridSummaryItem& it : r.summaries) cols << ozet(it);
  QStringList where;
  QVariantList binds;
  for (int i = 0; i < level; ++i) {
    const QString f = alan(r.groupFields[i]);
    const QVariant& k = r.parentKeys[i];
    // In SQL "= NULL" matches no row, so a parent group of nulls needs IS NULL and binds nothing.
    if (!k.isValid() || k.isNull()) {
      where << f + QStringLiteral(" IS NULL");
    } else {
      where << f + QStringLiteral(" = ?");
      binds << k;
    }
  }
  const bool desc = level < r.orders.size() && r.orders[level] == Qt::DescendingOrder;
  QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + src;
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" GROUP BY ") + g + QStringLiteral(" ORDER BY ") + g + (desc ? QStringLiteral(" DESC") : QString());
  QSqlQuery q = baglanti().Exec(sql, binds);
  while (q.next()) {
    GridGroupRow row;
    row.key = q.value(0);
    row.count = q.value(1).toLongLong();
    // Columns 0 and 1 are the key and the count, so summary i is at 2 + i.
    for (int i = 0; i < r.summaries.size(); ++i) row.summaries << q.value(2 + i);
    out << row;
  }
  return out;
}
