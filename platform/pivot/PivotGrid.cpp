/*
 * Lays out a pivot as a grid of header, caption and value cells. build() walks each axis of the
 * engine's node tree into a list of items, one per body row or column group, and a table of header
 * cells with their spans. cell() then works out any position from these, fetching texts and values
 * from the engine at that moment. The grid keeps a pointer to the engine and indexes into its
 * nodes, so the engine must outlive it, and a change to the nodes calls for a new build.
 */
#include "platform/pivot/PivotGrid.h"

#include <functional>

#include "platform/pivot/detail/PivotEngine.h"
#include "platform/pivot/PivotLayout.h"

namespace {
// A header cell of an axis in axis terms: items along the axis, levels across it.
struct Placement {
  // items counts the body rows or column groups covered; levels counts the header levels covered.
  int item, level, items, levels, node;
  PivotGrid::Total total;
};
}  // namespace

void PivotGrid::clear() {
  engine_ = nullptr;
  // These counts stay at 1 or more because dataColumns_ is used as a divisor.
  headerRows_ = headerColumns_ = dataColumns_ = 1;
  rowLevels_ = columnLevels_ = 0;
  rowItems_.clear();
  columnItems_.clear();
  rowHeads_.clear();
  columnHeads_.clear();
  spans_.clear();
  rowExpanded_.clear();
  columnExpanded_.clear();
}

void PivotGrid::build(const PivotEngine& engine, const PivotLayout& layout) {
  clear();
  engine_ = &engine;
  // The counts must be set before buildAxis() runs, since it sizes its tables and offsets its
  // spans by them.
  rowLevels_ = int(engine.rowFields().size());
  columnLevels_ = int(engine.columnFields().size());
  headerColumns_ = qMax(rowLevels_, 1);
  // One row for each column field, plus the row of data captions.
  headerRows_ = columnLevels_ + 1;
  dataColumns_ = qMax(int(engine.dataFields().size()), 1);
  // Each column field's caption stretches across all header columns; a span of one cell is not
  // recorded. Entries are row, column, row count, column count.
  for (int k = 0; k < columnLevels_ && headerColumns_ > 1; ++k) spans_.append({k, 0, 1, headerColumns_});
  buildAxis(PivotArea::Column, layout, layout.columnTotals, layout.columnGrandTotals);
  buildAxis(PivotArea::Row, layout, layout.rowTotals, layout.rowGrandTotals);
}

void PivotGrid::buildAxis(PivotArea axis, const PivotLayout& layout, bool totals, bool grandTotals) {
  const bool rows = axis == PivotArea::Row;
  const QList<PivotEngine::Node>& nodes = engine_->nodes(axis);
  const int levels = rows ? rowLevels_ : columnLevels_;
  QList<Item>& items = rows ? rowItems_ : columnItems_;
  QList<bool>& expanded = rows ? rowExpanded_ : columnExpanded_;
  // Groups start open, and paths are looked up only when the layout has folded some. Nodes at the
  // last level have nothing to fold and stay true.
  expanded.fill(true, nodes.size());
  if (!layout.collapsedPaths(axis).isEmpty())
    for (int n = 1; n < nodes.size(); ++n)
      if (nodes[n].level < levels - 1) expanded[n] = !layout.isCollapsed(axis, engine_->nodePath(axis, n));

  QList<Placement> places;
  // Adds the items of one group in display order. An open group A with leaves a and b on two
  // levels, subtotals on, gives items a, b and A's subtotal; A's heading covers the two leaves at
  // level 0, and the subtotal's heading covers both levels.
  std::function<void(int)> walk = [&](int n) {
    const PivotEngine::Node& node = nodes[n];
    const int level = node.level;
    // A folded group becomes a single item, and its heading fills the levels its children would
    // have used.
    if (level == levels - 1 || !expanded[n]) {
      places.append({int(items.size()), level, 1, levels - level, n, Total::None});
      items.append({n, Total::None});
      return;
    }
    // Noted before the children are walked, so the heading starts at the first of them and its
    // size is the number of items they added.
    const int start = int(items.size());
    for (int c : node.children) walk(c);
    places.append({start, level, int(items.size()) - start, 1, n, Total::None});
    if (totals) {
      places.append({int(items.size()), level, 1, levels - level, n, Total::Subtotal});
      items.append({n, Total::Subtotal});
    }
  };
  // The single item is added whatever the grand total setting says, so the axis keeps a body.
  // Columns get no heading, as there is no level row to hold one; rows do, because one header
  // column remains.
  if (levels == 0) {
    // No field on the axis: one row or column of totals.
    items.append({0, Total::Grand});
    if (rows) places.append({0, 0, 1, 1, 0, Total::Grand});
  } else {
    for (int c : nodes[0].children) walk(c);
    if (grandTotals) {
      places.append({int(items.size()), 0, 1, levels, 0, Total::Grand});
      items.append({0, Total::Grand});
    }
  }

  // A column item is as wide as the number of data columns, while a row item is one row high.
  const int per = rows ? 1 : dataColumns_;
  const int width = rows ? headerColumns_ : int(items.size()) * per;  // heads per level (columns) or per item (rows)
  QList<Head>& heads = rows ? rowHeads_ : columnHeads_;
  // Row heads are stored item by item, column heads level by level; cell() repeats this index
  // arithmetic, so the two must change together.
  heads.resize(rows ? items.size() * headerColumns_ : qsizetype(levels) * width);
  // Marks the whole area as covered, then turns its first cell into the start that carries the
  // spans.
  for (const Placement& p : places) {
    for (int i = p.item * per; i < (p.item + p.items) * per; ++i)
      for (int l = p.level; l < p.level + p.levels; ++l) {
        Head& h = rows ? heads[qsizetype(i) * width + l] : heads[qsizetype(l) * width + i];
        h.covered = true;
        h.node = p.node;
      }
    Head& h = rows ? heads[qsizetype(p.item) * width + p.level] : heads[qsizetype(p.level) * width + p.item * per];
    h.covered = false;
    h.start = true;
    h.total = p.total;
    if (rows) {
      h.rowSpan = p.items;
      h.columnSpan = p.levels;
      if (p.items > 1 || p.levels > 1) spans_.append({headerRows_ + p.item, p.level, p.items, p.levels});
    } else {
      h.rowSpan = p.levels;
      // With 2 data columns, a heading over 2 items starting at item 1 is 4 columns wide; with 1
      // header column it begins at grid column 1 + 1 * 2 = 3.
      h.columnSpan = p.items * per;
      if (h.rowSpan > 1 || h.columnSpan > 1)
        spans_.append({p.level, headerColumns_ + p.item * per, h.rowSpan, h.columnSpan});
    }
  }
}

const PivotGrid::Item* PivotGrid::rowItemAt(int row) const {
  const int i = row - headerRows_;
  return i >= 0 && i < rowItems_.size() ? &rowItems_[i] : nullptr;
}

const PivotGrid::Item* PivotGrid::columnItemAt(int column) const {
  const int c = column - headerColumns_;
  // The test for c >= 0 must come first: integer division rounds toward zero, so a header column
  // just before the body could otherwise pass as item 0.
  return c >= 0 && c / dataColumns_ < columnItems_.size() ? &columnItems_[c / dataColumns_] : nullptr;
}

PivotGrid::Cell PivotGrid::headCell(PivotArea axis, const Head& h, int level) const {
  const bool rows = axis == PivotArea::Row;
  Cell c;
  c.type = rows ? CellType::RowHeader : CellType::ColumnHeader;
  // A cell that starts no heading returns without text or spans, so renderers can skip it or pad
  // it.
  if (h.covered || !h.start) {
    c.covered = h.covered;
    return c;
  }
  c.total = h.total;
  c.rowSpan = h.rowSpan;
  c.columnSpan = h.columnSpan;
  c.rowNode = rows ? h.node : 0;
  c.columnNode = rows ? 0 : h.node;
  switch (h.total) {
    case Total::Grand: c.text = Pivot::totalCaption(); break;
    case Total::Subtotal: c.text = engine_->nodeText(axis, h.node) + QLatin1Char(' ') + Pivot::totalCaption(); break;
    case Total::None: {
      c.text = engine_->nodeText(axis, h.node);
      const int levels = rows ? rowLevels_ : columnLevels_;
      // A folded group remains expandable, so it can be opened again; groups at the last level are
      // not.
      c.expandable = level < levels - 1;
      c.expanded = c.expandable && (rows ? rowExpanded_ : columnExpanded_).value(h.node, true);
      break;
    }
  }
  c.value = c.text;
  return c;
}

PivotGrid::Cell PivotGrid::cell(int row, int column) const {
  Cell c;
  if (!engine_ || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return c;
  const int dataCount = int(engine_->dataFields().size());
  // The upper corner rows name the column fields, and the last one names the row fields. With no
  // row fields that last cell stays blank.
  if (row < headerRows_ && column < headerColumns_) {  // the corner: field captions
    if (row < columnLevels_) {
      c.type = CellType::ColumnField;
      c.covered = column > 0;
      if (!c.covered) {
        c.text = engine_->columnFields()[row].caption;
        c.columnSpan = headerColumns_;
      }
    } else if (column < rowLevels_) {
      c.type = CellType::RowField;
      c.text = engine_->rowFields()[column].caption;
    }
    c.value = c.text;
    return c;
  }
  if (row < headerRows_) {
    const int i = column - headerColumns_;
    // The factor items times data columns is the row width that buildAxis() gave the column heads.
    if (row < columnLevels_) return headCell(PivotArea::Column, columnHeads_[qsizetype(row) * columnItems_.size() * dataColumns_ + i], row);
    const Item& item = columnItems_[i / dataColumns_];
    c.type = CellType::DataCaption;
    c.total = item.total;
    c.columnNode = item.node;
    c.rowNode = 0;
    c.dataField = dataCount ? i % dataColumns_ : -1;
    if (dataCount) c.text = engine_->dataCaption(c.dataField);
    c.value = c.text;
    return c;
  }
  const int r = row - headerRows_;
  if (column < headerColumns_) return headCell(PivotArea::Row, rowHeads_[qsizetype(r) * headerColumns_ + column], column);
  const Item& ri = rowItems_[r];
  const Item& ci = columnItems_[(column - headerColumns_) / dataColumns_];
  c.type = CellType::Value;
  c.rowNode = ri.node;
  c.columnNode = ci.node;
  // Takes whichever total ranks later in the enum, so the order of its values matters here.
  c.total = std::max(ri.total, ci.total);
  // Without data fields the cell still reports its type and nodes but has no value to fetch.
  if (!dataCount) return c;
  c.dataField = (column - headerColumns_) % dataColumns_;
  c.kind = engine_->resultKind(c.dataField);
  c.value = engine_->value(ri.node, ci.node, c.dataField);
  c.text = engine_->text(ri.node, ci.node, c.dataField);
  return c;
}
