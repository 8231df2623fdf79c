/*
 * Appends lookup columns behind those of the source model: with 5 source columns, the first added
 * one is column 5. The added columns have no source index, so the overrides first tell the two
 * kinds apart and leave source columns to the base class. A read takes the key from the same row
 * of the source and finds its text through items. An edit writes the key to the source, whose
 * change signal then refreshes the lookup columns.
 */
#include "desk/LookupSutunlari.h"

#include "core/data/DDSet.h"
#include "core/data/Field.h"

TLookupSutunlari::TLookupSutunlari(QObject* parent) : QIdentityProxyModel(parent) {
  // A changed key shows in its lookup column at once.
  connect(this, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
    // The signal emitted below comes back into this handler. Its first column is then a lookup
    // column, and this test stops the loop.
    if (a.column() >= sourceColumns() || cols_.isEmpty()) return;
    emit dataChanged(index(a.row(), sourceColumns()), index(b.row(), columnCount() - 1));
  });
}

void TLookupSutunlari::addColumn(const Sutun& s) {
  // The column count grows, so attached views need a full reset to notice it.
  beginResetModel();
  cols_ << s;
  endResetModel();
}

int TLookupSutunlari::sourceColumns() const { return sourceModel() ? sourceModel()->columnCount() : 0; }

// Finds the key column by its header text, so the source model's horizontal headers must carry the
// field names. Returns -1 when none matches.
int TLookupSutunlari::keyColumn(const Sutun& s) const {
  if (!sourceModel()) return -1;
  for (int c = 0; c < sourceModel()->columnCount(); ++c)
    if (sourceModel()->headerData(c, Qt::Horizontal).toString().compare(s.keyField, Qt::CaseInsensitive) == 0)
      return c;
  return -1;
}

const TLookupSutunlari::Sutun* TLookupSutunlari::extra(int column) const {
  const int i = column - sourceColumns();
  return i >= 0 && i < cols_.size() ? &cols_[i] : nullptr;
}

QList<QPair<QVariant, QString>> TLookupSutunlari::items(const QString& fieldName) const {
  QList<QPair<QVariant, QString>> out;
  for (const Sutun& s : cols_) {
    // A missing or closed lookup dataset gives no choices, and the column then shows empty texts.
    if (s.fieldName.compare(fieldName, Qt::CaseInsensitive) != 0 || !s.lookup || !s.lookup->Active()) continue;
    const int k = s.lookup->FieldNames().indexOf(s.lookupKey);
    const int r = s.lookup->FieldNames().indexOf(s.resultField);
    if (k < 0 || r < 0) continue;
    for (int row = 0; row < s.lookup->RecordCount(); ++row)
      out << qMakePair(s.lookup->RowValue(row, k), s.lookup->RowValue(row, r).toString());
  }
  return out;
}

int TLookupSutunlari::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : sourceColumns() + int(cols_.size());
}

QModelIndex TLookupSutunlari::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
  // The base class would map the position to the source model, which has no such column.
  if (column >= sourceColumns()) return createIndex(row, column);
  return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex TLookupSutunlari::parent(const QModelIndex&) const { return {}; }

QModelIndex TLookupSutunlari::sibling(int row, int column, const QModelIndex&) const { return index(row, column); }

QModelIndex TLookupSutunlari::mapToSource(const QModelIndex& proxyIndex) const {
  if (proxyIndex.isValid() && proxyIndex.column() >= sourceColumns()) return {};
  return QIdentityProxyModel::mapToSource(proxyIndex);
}

QVariant TLookupSutunlari::data(const QModelIndex& ix, int role) const {
  const Sutun* s = ix.isValid() ? extra(ix.column()) : nullptr;
  if (!s) return QIdentityProxyModel::data(ix, role);
  const int kc = keyColumn(*s);
  if (kc < 0) return {};
  const QVariant key = sourceModel()->index(ix.row(), kc).data(Qt::EditRole);
  // Editors get the key and not the text, matching setData, which expects a key.
  if (role == Qt::EditRole) return key;
  if (role != Qt::DisplayRole) return {};
  // Without this test a null key would convert to 0 and could match a choice whose key is 0.
  if (key.isNull() || !key.isValid()) return QString();
  // Keys are compared as integers, so a key held as the text "3" finds 3, and the first of several
  // equal keys wins. The list of choices is built anew for each displayed cell.
  for (const auto& it : items(s->fieldName))
    if (it.first.toLongLong() == key.toLongLong()) return it.second;
  return QString();
}

bool TLookupSutunlari::setData(const QModelIndex& ix, const QVariant& value, int role) {
  const Sutun* s = ix.isValid() ? extra(ix.column()) : nullptr;
  if (!s) return QIdentityProxyModel::setData(ix, value, role);
  const int kc = keyColumn(*s);
  if (kc < 0 || role != Qt::EditRole) return false;
  return sourceModel()->setData(sourceModel()->index(ix.row(), kc), value, Qt::EditRole);
}

QVariant TLookupSutunlari::headerData(int section, Qt::Orientation orientation, int role) const {
  const Sutun* s = orientation == Qt::Horizontal ? extra(section) : nullptr;
  if (!s) return QIdentityProxyModel::headerData(section, orientation, role);
  return role == Qt::DisplayRole ? QVariant(s->fieldName) : QVariant();
}

Qt::ItemFlags TLookupSutunlari::flags(const QModelIndex& ix) const {
  const Sutun* s = ix.isValid() ? extra(ix.column()) : nullptr;
  if (!s) return QIdentityProxyModel::flags(ix);
  const int kc = keyColumn(*s);
  // A lookup cell can be edited just when its key cell can. Without a key column it is enabled but
  // not editable.
  return kc < 0 ? Qt::ItemIsEnabled : sourceModel()->flags(sourceModel()->index(ix.row(), kc));
}
