#pragma once
// The table view that shows a report: an ordered list of columns over a fields source,
// either server mode (a list read in windows, keyed by the definition's key fields) or
// bound to a dataset. It knows its data only through the dataset's fields; a DataGrid
// shows it through BindTo.
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/grid/GridColumn.h"
#include "platform/grid/GridTypes.h"
#include "reporttool/definition/ReportGridColumn.h"

class DataGrid;
class TDDSet;

class ReportGridView {
 public:
  enum TFlavour { gvServerMode, gvDataSet };
  explicit ReportGridView(TFlavour flavour = gvDataSet, TDDSet* data = nullptr);
  ~ReportGridView();
  ReportGridView(const ReportGridView&) = delete;
  ReportGridView& operator=(const ReportGridView&) = delete;

  TFlavour Flavour() const { return flavour_; }
  bool IsServerMode() const { return flavour_ == gvServerMode; }
  TDDSet* DataSet() const;
  void SetDataSet(TDDSet* data);
  // The fields of the data (those the dataset describes, open or not) and whether it is open.
  QStringList DataFields() const;
  bool DataActive() const;

  int ColumnCount() const { return int(columns_.size()); }
  ReportGridColumn* Columns(int i) const;
  int IndexOf(const ReportGridColumn* c) const;
  // A new column at the end, with the next numeric id.
  ReportGridColumn* CreateColumn();
  void RemoveColumn(ReportGridColumn* c);
  void ClearColumns();
  // Moves the column to position index (clamped).
  void SetIndex(ReportGridColumn* c, int index);
  ReportGridColumn* FindByFieldName(const QString& field) const;  // ignoring case
  ReportGridColumn* FindByName(const QString& name) const;
  // prefix + text made a name (letters, digits, '_'), with a number when taken.
  QString UniqueName(const QString& prefix, const QString& text) const;

  // What a DataGrid shows: columns in view order, group fields by group index, sort keys
  // by sort index, summaries of every column.
  QList<GridColumn> GridColumns() const;
  QStringList GroupFields() const;
  GridSortKeys SortKeys() const;
  GridSummaryItems Summaries() const;
  void BindTo(DataGrid& grid) const;
  // Takes back what the user changed on the grid: order, widths, visibility, groups, sort.
  void ReadFrom(const DataGrid& grid);

 private:
  TFlavour flavour_;
  QPointer<TDDSet> data_;
  std::vector<std::unique_ptr<ReportGridColumn>> columns_;
  int nextId_ = 0;
};

// The grid's kind of a column from its editor (and the field's type when it has none).
GridColumnKind ReportColumnKind(const ReportGridColumn& c, const TDDSet* data);
