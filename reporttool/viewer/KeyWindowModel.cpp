/*
 * Serves a SQL result to a grid as a table model without holding all of its rows. Open builds a
 * total order from the sort, the key and the other orderable fields, then asks the server for the
 * row count. After that data() goes through rowAt, which reads a window of rows when one is first
 * needed and keeps a few recent windows. allRows bypasses that cache and streams the whole result
 * from one statement, while kaynak, baglanti and alan supply the pieces for SQL built over the
 * same statement. Rows can be read only between a successful Open and Close.
 */
#include "reporttool/viewer/KeyWindowModel.h"

#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/data/WindowQuery.h"
#include "platform/grid/GridColumn.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

namespace {

// Columns a server cannot order by (text and binary blobs) stay out of the tie-break.
bool orderable(TFieldType t) {
  return t != ftBlob && t != ftMemo && t != ftWideMemo && t != ftGraphic && t != ftBytes && t != ftVarBytes;
}

// A forward pass over one cursor that it owns. next() turns an EError into false, so a caller has
// to look at errorString() to tell a failed read from the end of the rows. count() is the number
// handed in, not a tally of the rows read.
class StatementRows : public GridRowSource {
 public:
  StatementRows(TSqlCursor c, QList<int> columns, qint64 count)
      : c_(std::move(c)), columns_(std::move(columns)), count_(count) {}
  qint64 count() const override { return count_; }
  bool next() override {
    try {
      return c_.next();
    } catch (const EError& e) {
      error_ = e.message();
      return false;
    }
  }
  QVariant value(int i) const override {
    // A position outside the list and a field that was not found (-1) both give an empty value, so
    // the requested columns keep their places.
    const int c = columns_.value(i, -1);
    return c < 0 ? QVariant() : c_.value(c);
  }
  QString errorString() const override { return error_; }

 private:
  TSqlCursor c_;
  QList<int> columns_;
  qint64 count_;
  QString error_;
};

}  // namespace

KeyWindowModel::KeyWindowModel(QObject* parent) : QAbstractTableModel(parent) {}
KeyWindowModel::~KeyWindowModel() = default;

void KeyWindowModel::Open(TNorvaneDB* db, const QString& sql, const QList<QPair<QString, TFieldType>>& fields,
                              const QStringList& keyFields, const GridSortKeys& sort) {
  if (!db) throw EError(QStringLiteral("Bağlantı yok"));
  // Each beginResetModel needs its endResetModel, which is why the failure path below calls it too
  // before throwing.
  beginResetModel();
  active_ = false;
  windows_.clear();
  used_.clear();
  reads_ = 0;
  count_ = 0;
  db_ = db;
  sql_ = sql;
  fields_ = fields;
  // Key names are trimmed and replaced by the result's own spelling; those that the result doesn't
  // have are dropped.
  keys_.clear();
  for (const QString& k : keyFields)
    if (fieldIndex(k.trimmed()) >= 0) keys_ << fields_[fieldIndex(k.trimmed())].first;
  if (keys_.isEmpty() && !fields_.isEmpty()) keys_ << fields_.first().first;
  // The first mention of a field wins. Sorting by Ad descending with key ID over the fields ID, Ad
  // and a memo Not gives Ad descending, ID ascending; Ad isn't added again and Not is left out.
  std::vector<TWindowQuery::Key> order;
  auto has = [&](const QString& f) {
    for (const auto& k : order)
      if (k.column.compare(f, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  for (const GridSortKey& s : sort)
    if (fieldIndex(s.field) >= 0 && !has(s.field)) order.push_back({fields_[fieldIndex(s.field)].first, s.order == Qt::DescendingOrder});
  for (const QString& k : keys_)
    if (!has(k)) order.push_back({k, false});
  for (const auto& f : fields_)
    if (orderable(f.second) && !has(f.first)) order.push_back({f.first, false});
  try {
    db_->EnsureConnected();
    query_ = std::make_unique<TWindowQuery>(db_->dialect(), sql_, std::move(order));
    const TWindowQuery::Statement s = query_->Count();
    TSqlCursor c = db_->Query(s.sql, s.binds);
    ++reads_;
    // rowCount is an int, so a larger count is capped at the largest int.
    count_ = c.next() ? int(qMin<qint64>(c.value(0).toLongLong(), std::numeric_limits<int>::max())) : 0;
    c.finish();
    active_ = true;
  } catch (...) {
    query_.reset();
    endResetModel();
    throw;
  }
  endResetModel();
}

// The fields stay after closing, so the column headers remain while the row count drops to zero.
void KeyWindowModel::Close() {
  beginResetModel();
  active_ = false;
  count_ = 0;
  windows_.clear();
  used_.clear();
  query_.reset();
  endResetModel();
}

int KeyWindowModel::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Row 450 lies in window 2, which starts at row 400, at place 50. The pointer leads into the
// cache, so it must be used before another call can evict that window.
const QVariantList* KeyWindowModel::rowAt(int row) const {
  if (!active_ || row < 0 || row >= count_) return nullptr;
  const int w = row / kWindowRows;
  auto it = windows_.find(w);
  if (it == windows_.end()) {
    const TWindowQuery::Statement s = query_->Page(qint64(w) * kWindowRows, kWindowRows);
    QList<QVariantList> rows;
    TSqlCursor c = db_->Query(s.sql, s.binds);
    ++reads_;
    const int n = c.columnCount();
    while (c.next()) {
      QVariantList r;
      r.reserve(n);
      for (int i = 0; i < n; ++i) r << c.value(i);
      rows << r;
    }
    c.finish();
    while (windows_.size() >= kWindowsKept && !used_.isEmpty()) windows_.remove(used_.takeFirst());
    it = windows_.insert(w, rows);
  }
  // Moving the window to the end marks it as the latest used; when eight are held, the one at the
  // front is dropped before another is stored.
  used_.removeAll(w);
  used_ << w;
  // A window can come back shorter than the count promised, for instance when rows were deleted
  // since Open; such a row gives null and shows as empty.
  const int at = row % kWindowRows;
  return at < it->size() ? &(*it)[at] : nullptr;
}

int KeyWindowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }
int KeyWindowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fields_.size()); }

QVariant KeyWindowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const QVariantList* r = rowAt(index.row());
  return r ? r->value(index.column()) : QVariant();
}

QVariant KeyWindowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= fields_.size()) return {};
  if (role == GridRoles::FieldNameRole || role == Qt::DisplayRole) return fields_[section].first;
  return {};
}

// Unknown fields are passed as -1 and yield empty values instead of an error. The statement starts
// at offset 0 with the largest int as its limit, in the same order as the windows.
std::unique_ptr<GridRowSource> KeyWindowModel::allRows(const QStringList& fields) {
  if (!active_) return nullptr;
  QList<int> cols;
  for (const QString& f : fields) cols << fieldIndex(f);
  const TWindowQuery::Statement s = query_->Page(0, std::numeric_limits<int>::max());
  return std::make_unique<StatementRows>(db_->Query(s.sql, s.binds), cols, count_);
}

// The statement becomes a derived table with the alias X, so outer SQL can select from it.
QString KeyWindowModel::kaynak() const {
  return active_ ? QStringLiteral("(") + sql_ + QStringLiteral(") X") : QString();
}

TNorvaneDB& KeyWindowModel::baglanti() const {
  if (!db_) throw EError(QStringLiteral("Bağlantı yok"));
  return *db_;
}

// Names are looked up among the result's fields first, so outer SQL gets the field's own spelling,
// quoted for the dialect, and an unknown name throws.
QString KeyWindowModel::alan(const QString& field) const {
  const int i = fieldIndex(field);
  if (i < 0) throw EError(QStringLiteral("Alan bulunamadı: ") + field);
  return baglanti().dialect().quoteIdentifier(fields_[i].first);
}
