/*
 * Presents the grid of a pivot as a flat table whose rows are the grid's body rows and whose
 * columns match the grid's own. The grid's header rows are not rows here; headerData() condenses
 * them into one caption per column. Row headings that the grid merges are spelled out again on
 * each row by climbing the engine's node tree. Nothing is cached: each call reads the pivot's
 * current grid and engine, and the pivot's resets are passed on so that views drop their indexes
 * in step.
 */
#include "platform/pivot/PivotFlatModel.h"

#include "platform/pivot/detail/PivotModel.h"

PivotFlatModel::PivotFlatModel(PivotModel* pivot, QObject* parent) : QAbstractTableModel(parent), pivot_(pivot) {
  // Both halves are forwarded, since views must hear of a reset before the pivot's data changes as
  // well as after it.
  connect(pivot, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
  connect(pivot, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
}

int PivotFlatModel::headerColumns() const { return pivot_ ? pivot_->grid().headerColumns() : 0; }

// A table has no children, so a valid parent gives 0, and so does a pivot that has been destroyed.
int PivotFlatModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !pivot_ ? 0 : int(pivot_->grid().rowItems().size());
}

int PivotFlatModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !pivot_ ? 0 : pivot_->grid().columnCount();
}

QString PivotFlatModel::rowHeaderText(int row, int column) const {
  const PivotGrid& g = pivot_->grid();
  const PivotEngine& e = pivot_->engine();
  // Indexes without checking, so callers must have tested the pivot and the row first.
  const PivotGrid::Item& item = g.rowItems()[row];
  if (item.total == PivotGrid::Total::Grand) return column == 0 ? Pivot::totalCaption() : QString();
  int node = item.node;
  const int level = e.nodes(PivotArea::Row)[node].level;
  // A subtotal or folded group has no deeper group to name. For a group at level 1, column 0
  // climbs once to its parent, column 1 names the group itself and column 2 stays blank.
  if (column > level) return {};
  while (e.nodes(PivotArea::Row)[node].level > column) node = e.nodes(PivotArea::Row)[node].parent;
  QString text = e.nodeText(PivotArea::Row, node);
  if (column == level && item.total == PivotGrid::Total::Subtotal) text += QLatin1Char(' ') + Pivot::totalCaption();
  return text;
}

QVariant PivotFlatModel::data(const QModelIndex& index, int role) const {
  if (!pivot_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const PivotGrid& g = pivot_->grid();
  if (index.column() < g.headerColumns()) return rowHeaderText(index.row(), index.column());
  // Body rows start below the grid's header rows, hence the offset; columns need none.
  const PivotGrid::Cell c = g.cell(g.headerRows() + index.row(), index.column());
  return role == Qt::DisplayRole ? QVariant(c.text) : c.value;
}

QVariant PivotFlatModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!pivot_ || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const PivotGrid& g = pivot_->grid();
  const PivotEngine& e = pivot_->engine();
  if (section < g.headerColumns()) {
    if (role == PivotModel::KindRole) return int(PivotFieldKind::Text);
    if (role != Qt::DisplayRole) return {};
    // With no row fields the grid still keeps one header column, which gets an empty caption.
    return section < e.rowFields().size() ? e.rowFields()[section].caption : QString();
  }
  // Data fields repeat within each column group: with 2 header columns and 3 data columns, section
  // 6 is (6 - 2) % 3 = 1, the second field.
  const int d = (section - g.headerColumns()) % g.dataColumns();
  if (role == PivotModel::KindRole)
    return int(e.dataFields().isEmpty() ? PivotFieldKind::Text : e.resultKind(d));
  if (role != Qt::DisplayRole) return {};
  // columnItemAt() returns null past the last item, so the range check at the top must stay ahead
  // of this dereference.
  const PivotGrid::Item& item = *g.columnItemAt(section);
  QStringList parts;
  if (item.total == PivotGrid::Total::Grand) {
    if (!e.columnFields().isEmpty()) parts << Pivot::totalCaption();
  } else {
    for (int n = item.node; n > 0; n = e.nodes(PivotArea::Column)[n].parent) parts.prepend(e.nodeText(PivotArea::Column, n));
    // A subtotal belongs to a real group, so the path holds at least one part for last() to
    // change.
    if (item.total == PivotGrid::Total::Subtotal) parts.last() += QLatin1Char(' ') + Pivot::totalCaption();
  }
  // A single data field is named only when nothing else would caption the column; with several,
  // the name tells the columns of one group apart.
  if (!e.dataFields().isEmpty() && (e.dataFields().size() > 1 || parts.isEmpty())) parts << e.dataCaption(d);
  if (parts.isEmpty()) parts << Pivot::totalCaption();
  return parts.join(QStringLiteral(" - "));
}
