/*
 * Presents a source model through the grid's own columns and, when grouped, weaves group headers
 * and footers between its rows. Ungrouped rows map one to one to the source. Grouped, the owner
 * supplies groups with their counts, held as a tree of nodes; the tree is flattened into segments
 * of consecutive display rows, and row lookups search those. Segments point into the tree, so a
 * change to the groups or their open state has to be followed by a rebuild, inside the model's
 * reset or row-change notifications. Changes in the source arrive as signals, and when grouped,
 * resets and removals read the groups anew.
 */
#include "platform/grid/GridRowModel.h"

#include <QBrush>

#include <QFont>
#include <QPalette>
#include <QApplication>
#include <algorithm>
#include <functional>
#include <limits>

#include "platform/grid/GridFormat.h"
#include "platform/grid/GridOwner.h"
#include "platform/ui/ActionGuard.h"

// One group of the tree. The parent's child list owns it, and parent is a plain back pointer. Its
// rows are the source rows from offset to offset + count - 1, which works only while the source is
// ordered by the same groups.
struct GridRowModel::Node {
  QVariant key;
  qint64 count = 0;
  QVariantList summaries;
  qint64 offset = 0;  // first model row of the group
  int level = 0;
  bool expanded = false;
  bool loaded = false;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;

  QVariantList keys() const {
    QVariantList out;
    // Climbs to the root and prepends, so the outermost key comes first, as group requests expect.
    for (const Node* n = this; n; n = n->parent) out.prepend(n->key);
    return out;
  }
};

// A run of display rows of one sort. Headers and footers have length 1; a data run covers all rows
// of an open innermost group, so a group of a million rows still costs one entry.
struct GridRowModel::Segment {
  enum Kind { Header, Data, Footer } kind;
  Node* node;
  int displayStart;
  int length;
  int sourceStart;  // data segments
};

GridRowModel::GridRowModel(QObject* parent) : QAbstractTableModel(parent) {}
GridRowModel::~GridRowModel() = default;

// Groups of the old source are dropped without asking the owner for new ones. A grouped model
// therefore shows no rows until reloadGroups or a reset of the source.
void GridRowModel::setSourceModel(QAbstractItemModel* model) {
  beginResetModel();
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = model;
  roots_.clear();
  segments_.clear();
  total_ = 0;
  resolveColumns();
  connectSource();
  endResetModel();
}

// Layout and column changes are treated as full resets, since either can invalidate the row
// offsets or the column mapping.
void GridRowModel::connectSource() {
  if (!source_) return;
  connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, &GridRowModel::sourceAboutToBeReset);
  connect(source_, &QAbstractItemModel::modelReset, this, &GridRowModel::sourceReset);
  connect(source_, &QAbstractItemModel::rowsAboutToBeInserted, this, &GridRowModel::sourceRowsAboutToBeInserted);
  connect(source_, &QAbstractItemModel::rowsInserted, this, &GridRowModel::sourceRowsInserted);
  connect(source_, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GridRowModel::sourceRowsAboutToBeRemoved);
  connect(source_, &QAbstractItemModel::rowsRemoved, this, &GridRowModel::sourceRowsRemoved);
  connect(source_, &QAbstractItemModel::dataChanged, this, &GridRowModel::sourceDataChanged);
  connect(source_, &QAbstractItemModel::layoutAboutToBeChanged, this, &GridRowModel::sourceAboutToBeReset);
  connect(source_, &QAbstractItemModel::layoutChanged, this, &GridRowModel::sourceLayoutChanged);
  connect(source_, &QAbstractItemModel::columnsAboutToBeInserted, this, &GridRowModel::sourceAboutToBeReset);
  connect(source_, &QAbstractItemModel::columnsInserted, this, &GridRowModel::sourceReset);
  connect(source_, &QAbstractItemModel::columnsAboutToBeRemoved, this, &GridRowModel::sourceAboutToBeReset);
  connect(source_, &QAbstractItemModel::columnsRemoved, this, &GridRowModel::sourceReset);
}

void GridRowModel::setColumns(const QList<GridColumn>& columns) {
  beginResetModel();
  columns_ = columns;
  resolveColumns();
  endResetModel();
}

// Maps each grid column to a source column, or -1. A given modelColumn decides alone, even when
// out of range; otherwise the field name role is tried over all source columns before the header
// text. The first match wins, as the loops stop once the entry is set. Cells of a column left at
// -1 are empty and cannot be edited.
void GridRowModel::resolveColumns() {
  sourceColumns_.assign(columns_.size(), -1);
  if (!source_) return;
  const int n = source_->columnCount();
  for (int i = 0; i < columns_.size(); ++i) {
    const GridColumn& c = columns_[i];
    if (c.modelColumn >= 0) {
      sourceColumns_[i] = c.modelColumn < n ? c.modelColumn : -1;
      continue;
    }
    for (int s = 0; s < n && sourceColumns_[i] < 0; ++s) {
      const QVariant f = source_->headerData(s, Qt::Horizontal, GridRoles::FieldNameRole);
      if (f.isValid() && f.toString().compare(c.fieldName, Qt::CaseInsensitive) == 0) sourceColumns_[i] = s;
    }
    for (int s = 0; s < n && sourceColumns_[i] < 0; ++s) {
      if (source_->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString().compare(c.fieldName, Qt::CaseInsensitive) == 0)
        sourceColumns_[i] = s;
    }
  }
}

int GridRowModel::columnOf(const QString& field) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].fieldName.compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int GridRowModel::sourceColumn(int column) const {
  return column >= 0 && column < int(sourceColumns_.size()) ? sourceColumns_[column] : -1;
}

// ---- grouping -------------------------------------------------------------------------

std::vector<std::unique_ptr<GridRowModel::Node>> GridRowModel::fetchGroups(const QVariantList& parentKeys,
                                                                           qint64 offset, Node* parent) {
  // Child groups split their parent's rows, so the offset starts at the parent's and grows by each
  // count: from 100, counts 5, 3 and 7 give 100, 105 and 108. The owner must return the groups in
  // the order in which their rows stand in the source.
  std::vector<std::unique_ptr<Node>> out;
  if (!owner_) return out;
  GridGroupRequest req;
  req.groupFields = groupFields_;
  req.orders = groupOrders_;
  req.parentKeys = parentKeys;
  req.summaries = groupSummaries_;
  const GridGroupRows rows = owner_->groupRows(req);
  for (const GridGroupRow& r : rows) {
    auto n = std::make_unique<Node>();
    n->key = r.key;
    // A negative count would move the following groups' offsets backwards.
    n->count = qMax<qint64>(0, r.count);
    n->summaries = r.summaries;
    n->offset = offset;
    n->level = int(parentKeys.size());
    n->parent = parent;
    offset += n->count;
    out.push_back(std::move(n));
  }
  return out;
}

// Asks the owner once per node. The flag is set after the fetch, so if the owner raises, the next
// attempt asks again.
void GridRowModel::loadChildren(Node* node) {
  if (node->loaded) return;
  node->children = fetchGroups(node->keys(), node->offset, node);
  node->loaded = true;
}

// Records the new grouping but fetches nothing; the model has no groups until reloadGroups runs or
// the source resets. This lets a caller set the grouping before the source has its rows in the new
// order.
void GridRowModel::configureGrouping(const QStringList& fields, const QList<Qt::SortOrder>& orders,
                                     const GridSummaryItems& summaries) {
  beginResetModel();
  pendingExpanded_.clear();
  // With unchanged fields, as when a sort direction flips, the open groups are remembered for the
  // next load. Under other fields the old key paths would mean nothing.
  if (fields == groupFields_) collectExpanded(roots_, &pendingExpanded_);
  groupFields_ = fields;
  groupOrders_ = orders;
  while (groupOrders_.size() < groupFields_.size()) groupOrders_.append(Qt::AscendingOrder);
  // Footer summaries of the whole grid are left out. The owner's values are matched by position in
  // this list, so Node::summaries and groupSummaries_ must keep the same order.
  groupSummaries_.clear();
  for (const GridSummaryItem& s : summaries)
    if (s.position != GridSummaryPosition::Footer && s.kind != GridSummaryKind::None) groupSummaries_.append(s);
  roots_.clear();
  rebuildSegments();
  endResetModel();
}

void GridRowModel::setGrouping(const QStringList& fields, const QList<Qt::SortOrder>& orders,
                               const GridSummaryItems& summaries) {
  configureGrouping(fields, orders, summaries);
  reloadGroups();
}

// Identifies a group across reloads, when the nodes themselves are replaced. A null key gets a
// marker of its own, so it does not collide with an empty string, and the separator keeps the
// levels apart.
QString GridRowModel::pathKey(const Node* node) {
  QStringList parts;
  for (const QVariant& k : node->keys()) parts << (k.isNull() ? QStringLiteral("\x1e") : k.toString());
  return parts.join(QChar(0x1f));
}

void GridRowModel::collectExpanded(const std::vector<std::unique_ptr<Node>>& nodes, QSet<QString>* out) const {
  for (const auto& n : nodes) {
    // Does not look below a closed group, so groups left open inside it are not remembered.
    if (!n->expanded) continue;
    out->insert(pathKey(n.get()));
    collectExpanded(n->children, out);
  }
}

// Reopens groups whose path still exists; paths that vanished are passed over. Each reopened group
// above the innermost level costs one request to the owner, while innermost groups need none
// because their rows come from the source.
void GridRowModel::restoreExpanded(std::vector<std::unique_ptr<Node>>& nodes, const QSet<QString>& keys) {
  for (auto& n : nodes) {
    if (!keys.contains(pathKey(n.get()))) continue;
    n->expanded = true;
    if (n->level + 1 < groupFields_.size()) {
      loadChildren(n.get());
      restoreExpanded(n->children, keys);
    }
  }
}

void GridRowModel::reloadGroups() {
  // Joins the groups remembered by configureGrouping with those open now. Both have to be read
  // before roots_ is cleared.
  QSet<QString> expanded = pendingExpanded_;
  pendingExpanded_.clear();
  collectExpanded(roots_, &expanded);
  beginResetModel();
  roots_.clear();
  if (isGrouped()) {
    const bool ok = Guarded([&] {
      roots_ = fetchGroups({}, 0, nullptr);
      restoreExpanded(roots_, expanded);
    });
    // After a failed query no half-restored tree stays; the model is left without rows.
    if (!ok) roots_.clear();
  }
  rebuildSegments();
  endResetModel();
  // Sent after the reset has ended, so listeners see the new rows.
  emit groupsReloaded();
}

void GridRowModel::setGroupFootersVisible(bool on) {
  if (groupFooters_ == on) return;
  beginResetModel();
  groupFooters_ = on;
  rebuildSegments();
  endResetModel();
}

// Walks the tree depth first and numbers the display rows. Take two innermost groups of 3 and 2
// rows with footers on and the first one open: header at 0, data at 1 to 3, footer at 4, second
// header at 5, total 6. A closed group adds its header alone, without a footer.
void GridRowModel::rebuildSegments() {
  segments_.clear();
  int pos = 0;
  const int levels = int(groupFields_.size());
  std::function<void(const std::vector<std::unique_ptr<Node>>&)> walk = [&](const auto& nodes) {
    for (const auto& n : nodes) {
      segments_.push_back({Segment::Header, n.get(), pos, 1, -1});
      ++pos;
      if (!n->expanded) continue;
      if (n->level + 1 >= levels) {
        // Display rows are int while counts are 64-bit, so the run is cut where the position would
        // overflow, with one row spared for a footer.
        const qint64 len = qMin<qint64>(n->count, std::numeric_limits<int>::max() - pos - 1);
        if (len > 0) {
          segments_.push_back({Segment::Data, n.get(), pos, int(len), int(n->offset)});
          pos += int(len);
        }
      } else {
        walk(n->children);
      }
      if (groupFooters_) {
        segments_.push_back({Segment::Footer, n.get(), pos, 1, -1});
        ++pos;
      }
    }
  };
  walk(roots_);
  total_ = pos;
}

// Finds the first segment that starts after the row and steps one back. With starts 0, 1, 4 and 5,
// row 3 stops at 4 and yields the segment at 1. The returned pointer lasts until the next rebuild.
const GridRowModel::Segment* GridRowModel::segmentAt(int row, int* indexOut) const {
  if (row < 0 || row >= total_ || segments_.empty()) return nullptr;
  auto it = std::upper_bound(segments_.begin(), segments_.end(), row,
                             [](int r, const Segment& s) { return r < s.displayStart; });
  if (it == segments_.begin()) return nullptr;
  --it;
  if (row >= it->displayStart + it->length) return nullptr;
  if (indexOut) *indexOut = int(it - segments_.begin());
  return &*it;
}

bool GridRowModel::isExpanded(int row) const {
  const Segment* s = segmentAt(row);
  return s && s->kind == Segment::Header && s->node->expanded;
}

// Opens or closes the group whose header is at row and reports the difference as inserted or
// removed rows, so views keep their selection and scroll position better than after a reset.
// Returns false when the row is no group header, and true when the state already matches.
bool GridRowModel::setExpanded(int row, bool expanded) {
  const Segment* s = segmentAt(row);
  if (!s || s->kind != Segment::Header) return false;
  // Taken out of the segment now, because rebuildSegments below replaces the array that s points
  // into.
  Node* node = s->node;
  if (node->expanded == expanded) return true;
  // Runs before any state changes: if the owner raises, the group is still closed and the rows are
  // as they were.
  if (expanded && node->level + 1 < groupFields_.size()) loadChildren(node);
  const int oldTotal = total_;
  // The copy stays usable because toggling a group deletes no node that was on display.
  const std::vector<Segment> oldSegments = segments_;
  node->expanded = expanded;
  rebuildSegments();
  const int diff = total_ - oldTotal;
  if (diff != 0) {
    // Announce the change against the old row count, then switch to the new one.
    std::vector<Segment> fresh = std::move(segments_);
    const int freshTotal = total_;
    segments_ = oldSegments;
    total_ = oldTotal;
    if (diff > 0) {
      beginInsertRows({}, row + 1, row + diff);
      segments_ = std::move(fresh);
      total_ = freshTotal;
      endInsertRows();
    } else {
      // diff is negative here: closing a group with 3 rows and a footer gives -4, so rows row + 1
      // to row + 4 go.
      beginRemoveRows({}, row + 1, row - diff);
      segments_ = std::move(fresh);
      total_ = freshTotal;
      endRemoveRows();
    }
  }
  // The header's own expanded state changed, which has to be announced even when no rows came or
  // went, as with an empty group without footers.
  emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
  return true;
}

// Closes all levels, including groups inside closed ones. Loaded children are kept, so opening a
// group again needs no new request.
void GridRowModel::collapseAll() {
  beginResetModel();
  std::function<void(std::vector<std::unique_ptr<Node>>&)> walk = [&](auto& nodes) {
    for (auto& n : nodes) {
      n->expanded = false;
      walk(n->children);
    }
  };
  walk(roots_);
  rebuildSegments();
  endResetModel();
}

GridRowModel::RowKind GridRowModel::rowKind(int row) const {
  if (!isGrouped()) return DataRow;
  const Segment* s = segmentAt(row);
  if (!s) return DataRow;
  switch (s->kind) {
    case Segment::Header: return GroupRow;
    case Segment::Footer: return GroupFooterRow;
    case Segment::Data: return DataRow;
  }
  return DataRow;
}

// Gives -1 for headers, footers and rows out of range. When grouped, the result may lie beyond the
// rows the source has fetched so far; dataRowData makes up for that.
int GridRowModel::sourceRow(int row) const {
  if (!isGrouped()) return row >= 0 && source_ && row < source_->rowCount() ? row : -1;
  const Segment* s = segmentAt(row);
  if (!s || s->kind != Segment::Data) return -1;
  return s->sourceStart + (row - s->displayStart);
}

// The reverse of sourceRow: with source rows 10 to 14 shown from display row 3, source row 12
// gives 5.
int GridRowModel::rowForSource(int sourceRow) const {
  if (!isGrouped()) return sourceRow;
  for (const Segment& s : segments_) {  // data segments ascend with their model rows
    if (s.kind != Segment::Data) continue;
    // The row lies before the next open run, hence in a closed group, and has no display row.
    if (sourceRow < s.sourceStart) return -1;
    if (sourceRow < s.sourceStart + s.length) return s.displayStart + (sourceRow - s.sourceStart);
  }
  return -1;
}

// Translates an inclusive range of display rows into inclusive source ranges, leaving out headers
// and footers. Display rows 0 to 6 over a data run at 1 to 3 that starts at source row 20 give the
// single range 20 to 22.
QList<QPair<int, int>> GridRowModel::sourceRanges(int first, int last) const {
  QList<QPair<int, int>> out;
  if (first > last) return out;
  if (!isGrouped()) {
    const int n = source_ ? source_->rowCount() : 0;
    last = qMin(last, n - 1);
    if (first <= last) out.append({first, last});
    return out;
  }
  for (const Segment& s : segments_) {
    if (s.kind != Segment::Data) continue;
    const int a = qMax(first, s.displayStart);
    const int b = qMin(last, s.displayStart + s.length - 1);
    if (a <= b) out.append({s.sourceStart + (a - s.displayStart), s.sourceStart + (b - s.displayStart)});
  }
  return out;
}

// Data rows and footers answer too, with the keys of the group they belong to.
QVariantList GridRowModel::groupKeys(int row) const {
  const Segment* s = segmentAt(row);
  return s ? s->node->keys() : QVariantList();
}

QString GridRowModel::keyText(int level, const QVariant& key) const {
  if (!key.isValid() || key.isNull() || (key.typeId() == QMetaType::QString && key.toString().isEmpty()))
    return QStringLiteral("(Boş)");
  const int c = level < groupFields_.size() ? columnOf(groupFields_[level]) : -1;
  if (c < 0) return key.toString();
  return GridFormat::displayText(key, columns_[c].kind, columns_[c].displayFormat);
}

QString GridRowModel::groupText(int row) const {
  const Segment* s = segmentAt(row);
  if (!s || s->kind != Segment::Header) return {};
  const Node* n = s->node;
  const QString field = groupFields_.value(n->level);
  const int c = columnOf(field);
  QString text = (c >= 0 ? columns_[c].displayCaption() : field) + QStringLiteral(": ") + keyText(n->level, n->key) +
                 QStringLiteral(" (") + GridFormat::formatDecimal(QString::number(n->count), QStringLiteral("#,##0")) +
                 QStringLiteral(" kayıt)");
  // Runs over all items and skips those meant for the footer, since i must remain the index of the
  // item's value in the node.
  for (int i = 0; i < groupSummaries_.size(); ++i) {
    const GridSummaryItem& item = groupSummaries_[i];
    if (item.position != GridSummaryPosition::GroupRow) continue;
    const int ic = columnOf(item.field);
    text += QStringLiteral("   ") + gridSummaryKindCaption(item.kind) + QLatin1Char(' ') +
            (ic >= 0 ? columns_[ic].displayCaption() : item.field) + QStringLiteral(": ") +
            summaryText(item, n->summaries.value(i));
  }
  return text;
}

// A missing value gives empty text. Counts ignore the column's format, as a count is not in the
// column's unit. Otherwise the item's own format wins over the column's, and an average over a
// number column with neither gets up to two decimals.
QString GridRowModel::summaryText(const GridSummaryItem& item, const QVariant& value) const {
  if (!value.isValid() || value.isNull()) return {};
  if (item.kind == GridSummaryKind::Count) {
    const QString dec = GridFormat::decimalText(value);
    return dec.isEmpty() ? value.toString() : GridFormat::formatDecimal(dec, QStringLiteral("#,##0"));
  }
  const int c = columnOf(item.field);
  const GridColumnKind kind = c >= 0 ? columns_[c].kind : GridColumnKind::Number;
  QString format = !item.format.isEmpty() ? item.format : (c >= 0 ? columns_[c].displayFormat : QString());
  if (format.isEmpty() && kind == GridColumnKind::Number && item.kind == GridSummaryKind::Average)
    format = QStringLiteral("#,##0.##");
  return GridFormat::displayText(value, kind == GridColumnKind::Lookup ? GridColumnKind::Text : kind, format);
}

// ---- model ----------------------------------------------------------------------------

int GridRowModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // When grouped, the count comes from the owner's figures and the open groups, not from the rows
  // the source has loaded.
  if (isGrouped()) return total_;
  return source_ ? source_->rowCount() : 0;
}

int GridRowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

// Loads source rows until the wanted one is there. Grouped display rows can reach past what is
// loaded, and views cannot fetch them because canFetchMore says no while grouped.
void GridRowModel::ensureFetched(int sourceRow) const {
  while (source_->rowCount() <= sourceRow && source_->canFetchMore({})) {
    const int before = source_->rowCount();
    source_->fetchMore({});
    // A fetch that adds nothing ends the loop, which would otherwise spin forever on a source that
    // keeps promising more.
    if (source_->rowCount() == before) break;
  }
}

QVariant GridRowModel::dataRowData(int sourceRow, int column, int role) const {
  const int sc = sourceColumn(column);
  if (!source_ || sc < 0 || sourceRow < 0) return {};
  if (isGrouped()) ensureFetched(sourceRow);
  const QModelIndex si = source_->index(sourceRow, sc);
  if (!si.isValid()) return {};
  const GridColumn& col = columns_[column];
  // Prefers the edit value, which keeps its type for formatting, and takes the display value when
  // the source offers no other.
  auto raw = [&] {
    QVariant v = source_->data(si, Qt::EditRole);
    return v.isValid() ? v : source_->data(si, Qt::DisplayRole);
  };
  switch (role) {
    case Qt::DisplayRole:
      // Booleans show as a check box through CheckStateRole, so their text stays empty.
      if (col.kind == GridColumnKind::Bool) return {};
      // The raw value of a lookup is its key; the source's display value holds the readable text.
      if (col.kind == GridColumnKind::Lookup) return source_->data(si, Qt::DisplayRole);
      return GridFormat::displayText(raw(), col.kind, col.displayFormat);
    case Qt::EditRole:
      return raw();
    case Qt::CheckStateRole: {
      if (col.kind != GridColumnKind::Bool) return source_->data(si, role);
      const QVariant v = raw();
      if (v.isNull() || !v.isValid()) return Qt::Unchecked;
      return GridFormat::toBool(v) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole:
      if (col.background.isValid()) return QBrush(col.background);
      return source_->data(si, role);
    case Qt::TextAlignmentRole:
      if (gridColumnKindIsNumeric(col.kind)) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      if (col.kind == GridColumnKind::Bool) return QVariant(Qt::AlignCenter);
      return source_->data(si, role);
    default:
      return source_->data(si, role);
  }
}

// The first summary for this column that can answer the role wins. The styling roles after the
// loop apply to all footer cells, also those without a summary.
QVariant GridRowModel::footerData(const Node* node, int column, int role) const {
  const QString field = columns_[column].fieldName;
  for (int i = 0; i < groupSummaries_.size(); ++i) {
    const GridSummaryItem& item = groupSummaries_[i];
    if (item.position != GridSummaryPosition::GroupFooter || item.field.compare(field, Qt::CaseInsensitive) != 0)
      continue;
    if (role == Qt::DisplayRole) return summaryText(item, node->summaries.value(i));
    if (role == Qt::EditRole) return node->summaries.value(i);
    if (role == Qt::ToolTipRole) return gridSummaryKindCaption(item.kind);
  }
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::FontRole) {
    QFont f = QApplication::font();
    f.setBold(true);
    return f;
  }
  if (role == Qt::BackgroundRole) return QApplication::palette().alternateBase();
  return {};
}

QVariant GridRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columns_.size()) return {};
  const int row = index.row();
  if (!isGrouped()) {
    if (role == RowKindRole) return int(DataRow);
    return dataRowData(row, index.column(), role);
  }
  const Segment* s = segmentAt(row);
  if (!s) return {};
  if (role == RowKindRole) {
    return int(s->kind == Segment::Header ? GroupRow : s->kind == Segment::Footer ? GroupFooterRow : DataRow);
  }
  switch (s->kind) {
    case Segment::Data:
      return dataRowData(s->sourceStart + (row - s->displayStart), index.column(), role);
    // A header has no per-cell display text; its single line is handed out through GroupTextRole,
    // the same for every column.
    case Segment::Header:
      if (role == GroupLevelRole) return s->node->level;
      if (role == GroupExpandedRole) return s->node->expanded;
      if (role == GroupTextRole || (role == Qt::AccessibleTextRole)) return groupText(row);
      return {};
    case Segment::Footer:
      if (role == GroupLevelRole) return s->node->level;
      return footerData(s->node, index.column(), role);
  }
  return {};
}

// A cell is editable only when the grid, its column and the source all allow it. Group headers and
// footers can be selected but not edited.
Qt::ItemFlags GridRowModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (rowKind(index.row()) != DataRow) return f;
  const int sc = sourceColumn(index.column());
  const GridColumn& col = columns_[index.column()];
  if (!editable_ || col.readOnly || sc < 0 || !source_) return f;
  const int sr = sourceRow(index.row());
  if (sr < 0) return f;
  if (!(source_->flags(source_->index(sr, sc)) & Qt::ItemIsEditable)) return f;
  f |= Qt::ItemIsEditable;
  if (col.kind == GridColumnKind::Bool) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool GridRowModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Passing the flags check also guarantees a source, a valid source row and a mapped column,
  // which the lines below rely on.
  if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int sr = sourceRow(index.row());
  const int sc = sourceColumn(index.column());
  const QModelIndex si = source_->index(sr, sc);
  const GridColumn& col = columns_[index.column()];
  // The check state is turned into a bool and stored through EditRole, so the source needs no
  // check box support of its own.
  if (role == Qt::CheckStateRole && col.kind == GridColumnKind::Bool)
    return source_->setData(si, value.toInt() == Qt::Checked, Qt::EditRole);
  if (role != Qt::EditRole) return false;
  return source_->setData(si, value, Qt::EditRole);
}

QVariant GridRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole) return section + 1;
    return {};
  }
  if (section < 0 || section >= columns_.size()) return {};
  const GridColumn& c = columns_[section];
  switch (role) {
    case Qt::DisplayRole: return c.displayCaption();
    case GridRoles::FieldNameRole: return c.fieldName;
    case Qt::TextAlignmentRole:
      return QVariant((gridColumnKindIsNumeric(c.kind) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
  }
}

// Off while grouped: groups already count rows that are not loaded, so ensureFetched loads them on
// demand.
bool GridRowModel::canFetchMore(const QModelIndex& parent) const {
  if (parent.isValid() || isGrouped() || !source_) return false;
  return source_->canFetchMore({});
}

void GridRowModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || isGrouped() || !source_) return;
  source_->fetchMore({});
}

// ---- source signals -------------------------------------------------------------------

void GridRowModel::sourceAboutToBeReset() {
  if (passingReset_) return;
  passingReset_ = true;
  beginResetModel();
}

void GridRowModel::sourceReset() {
  // Opens the reset here if no announcement came first, so begin and end stay paired.
  if (!passingReset_) beginResetModel();
  ++sourceResets_;
  resolveColumns();
  if (isGrouped()) {
    // Expanded paths are collected while the old tree still exists; the segments go before the
    // nodes they point to.
    QSet<QString> expanded = pendingExpanded_;
    pendingExpanded_.clear();
    collectExpanded(roots_, &expanded);
    segments_.clear();
    roots_.clear();
    Guarded([&] {
      roots_ = fetchGroups({}, 0, nullptr);
      restoreExpanded(roots_, expanded);
    });
    rebuildSegments();
  }
  passingReset_ = false;
  endResetModel();
  if (isGrouped()) emit groupsReloaded();
}

void GridRowModel::sourceLayoutChanged() { sourceReset(); }

void GridRowModel::sourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last) {
  // When grouped, rows arriving through a fetch are already part of the group counts, so
  // announcing them would count them twice.
  if (parent.isValid() || isGrouped()) return;
  beginInsertRows({}, first, last);
}

void GridRowModel::sourceRowsInserted() {
  if (isGrouped()) return;
  endInsertRows();
}

void GridRowModel::sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
  if (parent.isValid()) return;
  // A removal shifts the offsets of the later groups and changes a count, so the groups are read
  // again under a full reset.
  if (isGrouped()) {
    sourceAboutToBeReset();
    return;
  }
  beginRemoveRows({}, first, last);
}

void GridRowModel::sourceRowsRemoved() {
  if (isGrouped()) {
    sourceReset();
    return;
  }
  endRemoveRows();
}

// Widens the change to all grid columns, since source columns need not match them in number or
// order.
void GridRowModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
  if (columns_.isEmpty() || !topLeft.isValid()) return;
  const int last = int(columns_.size()) - 1;
  if (!isGrouped()) {
    emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), last));
    return;
  }
  // For long ranges one repaint of everything is cheaper than a search through the segments for
  // each row.
  if (bottomRight.row() - topLeft.row() > 1000) {
    if (total_ > 0) emit dataChanged(index(0, 0), index(total_ - 1, last));
    return;
  }
  for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
    const int d = rowForSource(r);
    // Rows inside closed groups have no display row and need no repaint.
    if (d >= 0) emit dataChanged(index(d, 0), index(d, last));
  }
}
