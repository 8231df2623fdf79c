/*
 * Holds the layout, runs the engine over the source rows and lays the result out as a grid that
 * the table methods read cell by cell. Changes to fields, aggregates, date groups or filters go
 * through recompute(), which runs the engine and then the grid; totals and expansion need only
 * rearrange(), which rebuilds the grid from the figures already computed. Both reset the model and
 * then emit pivotChanged(), so indexes taken before a change must not be used after it.
 */
#include "platform/pivot/detail/PivotModel.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QSize>

#include "platform/decimal/Para.h"
#include "platform/pivot/PivotRowSource.h"

namespace {
// An empty source for the time no rows are set.
class NoRows : public PivotRowSource {
 public:
  int fieldCount() const override { return 0; }
  QString fieldName(int) const override { return {}; }
  PivotFieldKind fieldKind(int) const override { return PivotFieldKind::Text; }
  int rowCount() const override { return 0; }
  QVariant value(int, int) const override { return {}; }
};

// Field captions count as headers too: everything but values and empty cells.
bool isHeader(PivotGrid::CellType t) { return t != PivotGrid::CellType::Value && t != PivotGrid::CellType::Empty; }
}  // namespace

// Builds the grid from the still empty engine, so the table methods have a grid to read before a
// source is set.
PivotModel::PivotModel(QObject* parent) : QAbstractTableModel(parent) { grid_.build(engine_, layout_); }

PivotModel::~PivotModel() = default;

void PivotModel::setSource(const PivotRowSource* src) {
  src_ = src;
  // Binding comes before the computation, so that the layout already knows the new source's fields
  // when the engine reads it.
  if (src_) layout_.bind(*src_);
  refresh();
}

void PivotModel::setLayout(const PivotLayout& layout) {
  layout_ = layout;
  if (src_) layout_.bind(*src_);
  refresh();
}

void PivotModel::refresh() { recompute(); }

void PivotModel::recompute() {
  // The reset opens before the engine runs, because data() reads engine_ directly for ScaledRole
  // and must not be asked while the figures change.
  beginResetModel();
  try {
    static const NoRows none;
    engine_.compute(src_ ? *src_ : none, layout_);
  } catch (...) {
    // A failed computation still has to close the reset, or views would stay stuck in it. The
    // pivot is emptied and listeners are told before the error goes on to the caller; the layout
    // change that led here is kept.
    engine_.clear();
    grid_.build(engine_, layout_);
    endResetModel();
    emit pivotChanged();
    throw;
  }
  grid_.build(engine_, layout_);
  endResetModel();
  emit pivotChanged();
}

void PivotModel::rearrange() {
  beginResetModel();
  grid_.build(engine_, layout_);
  endResetModel();
  emit pivotChanged();
}

void PivotModel::moveField(const QString& name, PivotArea area, int index) {
  // Unknown names are ignored, and a move to the place the field already has costs no computation.
  if (!layout_.field(name)) return;
  if (layout_.area(name) == area && layout_.areaIndex(name) == index) return;
  layout_.moveField(name, area, index);
  recompute();
}

void PivotModel::setAggregate(const QString& name, PivotAggregate aggregate) {
  PivotField* f = layout_.field(name);
  if (!f || f->aggregate == aggregate) return;
  f->aggregate = aggregate;
  recompute();
}

void PivotModel::setDateGroup(const QString& name, PivotDateGroup group) {
  const PivotField* f = layout_.field(name);
  if (!f || f->dateGroup == group) return;
  layout_.setDateGroup(name, group);
  recompute();
}

void PivotModel::setFilter(const QString& name, const PivotFilter& filter) {
  PivotField* f = layout_.field(name);
  if (!f || f->filter == filter) return;
  f->filter = filter;
  recompute();
}

void PivotModel::setRowTotals(bool on) {
  if (layout_.rowTotals == on) return;
  // Totals only decide what the grid shows, so the engine's figures are kept.
  layout_.rowTotals = on;
  rearrange();
}

void PivotModel::setColumnTotals(bool on) {
  if (layout_.columnTotals == on) return;
  layout_.columnTotals = on;
  rearrange();
}

void PivotModel::setGrandTotals(bool rows, bool columns) {
  if (layout_.rowGrandTotals == rows && layout_.columnGrandTotals == columns) return;
  layout_.rowGrandTotals = rows;
  layout_.columnGrandTotals = columns;
  rearrange();
}

bool PivotModel::isExpandable(const QModelIndex& index) const {
  return index.isValid() && grid_.cell(index.row(), index.column()).expandable;
}

// Returns true also when the group is already in the wanted state, without a reset; false means
// the cell has no group to expand.
bool PivotModel::setExpanded(const QModelIndex& index, bool expanded) {
  if (!index.isValid()) return false;
  const PivotGrid::Cell c = grid_.cell(index.row(), index.column());
  if (!c.expandable) return false;
  const bool rows = c.type == PivotGrid::CellType::RowHeader;
  const PivotArea axis = rows ? PivotArea::Row : PivotArea::Column;
  const int node = rows ? c.rowNode : c.columnNode;
  if (c.expanded == expanded) return true;
  // The state is stored in the layout under the group's path, from where the next grid build takes
  // it. The rebuild makes the caller's index stale.
  layout_.setCollapsed(axis, engine_.nodePath(axis, node), !expanded);
  rearrange();
  return true;
}

bool PivotModel::toggleExpanded(const QModelIndex& index) {
  if (!isExpandable(index)) return false;
  return setExpanded(index, !grid_.cell(index.row(), index.column()).expanded);
}

void PivotModel::expandAll(PivotArea axis) {
  layout_.expandAll(axis);
  rearrange();
}

void PivotModel::collapseAll(PivotArea axis) {
  const int levels = int(engine_.axisFields(axis).size());
  const QList<PivotEngine::Node>& nodes = engine_.nodes(axis);
  // With three fields on the axis levels is 3, so nodes of levels 0 and 1 are collapsed and those
  // of level 2 are left alone. Node 0 is skipped. The grid is rebuilt once, after the loop.
  for (int n = 1; n < nodes.size(); ++n)
    if (nodes[n].level < levels - 1) layout_.setCollapsed(axis, engine_.nodePath(axis, n), true);
  rearrange();
}

QList<int> PivotModel::sourceRows(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const PivotGrid::Cell c = grid_.cell(index.row(), index.column());
  if (c.covered || c.rowNode < 0 || c.columnNode < 0) return {};
  return engine_.sourceRows(c.rowNode, c.columnNode);
}

bool PivotModel::hasSourceField(const QString& name) const {
  const PivotField* f = layout_.field(name);
  // The lookup goes by sourceField, since a layout field's own name may differ from the source's.
  return f && src_ && src_->fieldIndex(f->sourceField) >= 0;
}

PivotFieldKind PivotModel::fieldKind(const QString& name) const {
  // This check also guarantees that src_ and the layout field looked up below are not null.
  if (!hasSourceField(name)) return PivotFieldKind::Text;
  return src_->fieldKind(src_->fieldIndex(layout_.field(name)->sourceField));
}

int PivotModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rowCount(); }
int PivotModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.columnCount(); }

QSize PivotModel::span(const QModelIndex& index) const {
  if (!index.isValid()) return {1, 1};
  const PivotGrid::Cell c = grid_.cell(index.row(), index.column());
  // QSize is width by height, so the column span comes first.
  return {c.columnSpan, c.rowSpan};
}

Qt::ItemFlags PivotModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant PivotModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const PivotGrid::Cell c = grid_.cell(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      // The mark is added only for display; the edit and tooltip roles give the cell without it.
      if (c.expandable) return (c.expanded ? QStringLiteral("⊟ ") : QStringLiteral("⊞ ")) + c.text;
      return c.text;
    case Qt::EditRole: return c.value;
    case Qt::ToolTipRole: return c.type == PivotGrid::CellType::Value ? QVariant() : QVariant(c.text);
    case Qt::TextAlignmentRole:
      if (c.type == PivotGrid::CellType::Value || c.type == PivotGrid::CellType::DataCaption)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
      if (c.total != PivotGrid::Total::None || c.type == PivotGrid::CellType::RowField ||
          c.type == PivotGrid::CellType::ColumnField || c.type == PivotGrid::CellType::DataCaption) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::BackgroundRole:
      // Headers are tested first, so the header of a total gets the header colour and only its
      // values the total colour.
      if (isHeader(c.type)) return QGuiApplication::palette().button();
      if (c.total != PivotGrid::Total::None) return QGuiApplication::palette().alternateBase();
      return {};
    case CellTypeRole: return int(c.type);
    case TotalRole: return int(c.total);
    case ExpandableRole: return c.expandable;
    case ExpandedRole: return c.expanded;
    case KindRole: return int(c.kind);
    case ScaledRole:
      if (c.type == PivotGrid::CellType::Value && c.dataField >= 0) {
        // Read from the engine as a whole number, so callers need not parse the shown text: 12.5
        // comes as 125000. Without a figure the variant is invalid.
        const auto s = engine_.scaled(c.rowNode, c.columnNode, c.dataField);
        if (s) return qlonglong(*s);
      }
      return {};
    default: return {};
  }
}
