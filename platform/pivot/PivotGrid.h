#pragma once
// The pivot as it is shown: a table whose top rows hold the column groups (one row per
// column field) and the data captions, whose left columns hold the row groups (one
// column per row field), with subtotals and the "Toplam" grand totals where the layout
// asks for them and collapsed groups folded into one row or column. Merged header cells
// are spans. The view, the exports and the chart all read this one arrangement.
//
//   corner (field captions)  | column groups, then data captions
//   -------------------------+---------------------------------
//   row groups               | values
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/pivot/PivotTypes.h"

class PivotEngine;
class PivotLayout;

class PivotGrid {
 public:
  enum class CellType { Empty, ColumnField, RowField, ColumnHeader, RowHeader, DataCaption, Value };
  enum class Total { None, Subtotal, Grand };
  // One row or one column group of the arrangement (a column group has one table column
  // per data field).
  struct Item {
    int node = 0;
    Total total = Total::None;
  };
  struct Cell {
    CellType type = CellType::Empty;
    QString text;
    QVariant value;  // values: the engine's result (PivotEngine::value); headers: the text
    PivotFieldKind kind = PivotFieldKind::Text;  // of value
    Total total = Total::None;
    int rowSpan = 1, columnSpan = 1;  // of the cell a span starts at
    bool covered = false;             // inside another cell's span
    bool expandable = false, expanded = false;
    int rowNode = -1, columnNode = -1;  // groups a value or header stands for; -1: none
    int dataField = -1;
  };
  struct Span {
    int row, column, rowSpan, columnSpan;
  };

  void build(const PivotEngine& engine, const PivotLayout& layout);
  void clear();
  const PivotEngine* engine() const { return engine_; }

  int rowCount() const { return headerRows_ + int(rowItems_.size()); }
  int columnCount() const { return headerColumns_ + int(columnItems_.size()) * dataColumns_; }
  int headerRows() const { return headerRows_; }
  int headerColumns() const { return headerColumns_; }
  int dataColumns() const { return dataColumns_; }  // table columns per column item (>= 1)
  const QList<Item>& rowItems() const { return rowItems_; }
  const QList<Item>& columnItems() const { return columnItems_; }
  // The item a table row or column shows; nullptr in the header rows or columns.
  const Item* rowItemAt(int row) const;
  const Item* columnItemAt(int column) const;

  Cell cell(int row, int column) const;
  const QList<Span>& spans() const { return spans_; }

 private:
  struct Head {
    int node = -1;
    Total total = Total::None;
    bool start = false, covered = false;
    int rowSpan = 1, columnSpan = 1;
  };
  struct AxisBuild;
  void buildAxis(PivotArea axis, const PivotLayout& layout, bool totals, bool grandTotals);
  Cell headCell(PivotArea axis, const Head& h, int level) const;

  const PivotEngine* engine_ = nullptr;
  int headerRows_ = 1, headerColumns_ = 1, dataColumns_ = 1;
  int rowLevels_ = 0, columnLevels_ = 0;
  QList<Item> rowItems_, columnItems_;
  QList<Head> rowHeads_;     // rowItems x headerColumns
  QList<Head> columnHeads_;  // columnLevels x (columnItems x dataColumns)
  QList<Span> spans_;
  QList<bool> rowExpanded_, columnExpanded_;  // per engine node
};
