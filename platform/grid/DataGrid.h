#pragma once
// The data grid of every list: rows of the owner's model (which may hold a window of a
// million rows) shown by column descriptions, with a filter row and filter box, column
// chooser, grouping, footer and group summaries, in-place editing, multi-select,
// incremental search and a layout kept in an INI file. Filtering, sorting, grouping and
// summing are the owner's: the grid sends filterChanged and sortChanged and asks its
// GridOwner for groups and summaries, so the server does the work. The grid reads only
// the rows it shows.
#include <QWidget>
#include <functional>

#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/GridTypes.h"

class ColumnChooser;
class CurrentRowLink;
class FilterBox;
class GridDelegate;
class GridFooter;
class GridHeader;
class GridOwner;
class GridRowModel;
class GridRowSource;
class GridView;
class GroupByBox;
class IniFile;
class QAbstractItemModel;
class QLabel;
class QMenu;
class QPushButton;

class DataGrid : public QWidget {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  // ---- data --------------------------------------------------------------------------
  // A model with a current row of its own (CurrentRowModel, also below proxies that keep its
  // rows) and the grid share one current row: see CurrentRowLink.
  void setOwner(GridOwner* owner);
  GridOwner* owner() const { return owner_; }
  void setModel(QAbstractItemModel* model);
  QAbstractItemModel* model() const;
  void setColumns(const QList<GridColumn>& columns);
  // Columns in description order, with the widths and visibility shown now.
  QList<GridColumn> columns() const;
  // Visible columns in the order shown (what exports and prints take).
  QList<GridColumn> visibleColumns() const;
  int columnIndex(const QString& field) const;
  void setColumnVisible(const QString& field, bool visible);
  bool isColumnVisible(const QString& field) const;
  void setEmptyText(const QString& text);
  // A line above the rows asking for a new row ("Yeni Kayıt İçin Buraya Tıklayınız"),
  // shown while the text is set and the grid is editable; a click on it, or Enter while
  // it has the focus, emits newItemRequested.
  void setNewItemRowText(const QString& text);
  QWidget* newItemRow() const;
  // Widths that fit the captions and the rows on screen (never rows out of sight).
  void bestFitColumns();
  // Columns share the grid's width while on.
  void setAutoColumnWidth(bool on);
  bool autoColumnWidth() const;

  // ---- filter ------------------------------------------------------------------------
  void setFilterRowVisible(bool on);
  bool filterRowVisible() const;
  void setFilterRowHint(const QString& hint);
  // The filter box shows while a filter is set, or always.
  void setFilterBoxAlwaysVisible(bool on);
  const FilterCriteria& filter() const { return filter_; }
  // Sets the filter (pruned); emits filterChanged when it differs and notify is set.
  void setFilter(const FilterCriteria& criteria, bool notify = true);
  void clearFilter() { setFilter(FilterCriteria::makeGroup(FilterJoin::And)); }
  // Opens the filter box's criteria builder (Ctrl+F).
  void showFilterBuilder();
  QString filterText() const;

  // ---- sort --------------------------------------------------------------------------
  // The user's sort keys (group fields' directions included).
  const GridSortKeys& sortKeys() const { return sort_; }
  // What the owner must sort by: group fields first, then the other keys.
  GridSortKeys effectiveSort() const;
  void setSortKeys(const GridSortKeys& keys, bool notify = true);
  // A header click: plain toggles or replaces, Shift adds, Ctrl removes.
  void sortByColumn(const QString& field, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A click on a column title sorts by it (the default); off, the owner sorts on
  // titleClicked in its own way.
  void setHeaderSorting(bool on) { headerSorting_ = on; }

  // ---- grouping ----------------------------------------------------------------------
  void setGroupFields(const QStringList& fields);
  QStringList groupFields() const { return groups_; }
  void groupByColumn(const QString& field);  // adds a level
  void ungroupColumn(const QString& field);
  void setGroupByBoxVisible(bool on);
  bool groupByBoxVisible() const;
  void setGroupFootersVisible(bool on);
  bool groupFootersVisible() const;
  // Expands or collapses the group shown at a row of the grid.
  bool setGroupExpanded(int gridRow, bool expanded);
  GridRowModel* rows() const { return rows_; }

  // ---- summaries ---------------------------------------------------------------------
  void setSummaries(const GridSummaryItems& items);
  const GridSummaryItems& summaries() const { return summaries_; }
  void setSummary(const QString& field, GridSummaryPosition position, GridSummaryKind kind);
  void setFooterVisible(bool on);
  bool footerVisible() const;
  // Asks the owner for the footer summaries again (after the owner changed its data).
  void refreshSummaries();
  QString footerText(const QString& field) const;

  // ---- editing and selection -------------------------------------------------------------
  void setEditable(bool on);
  bool editable() const;
  // Model row of the focused row; -1 on a group row or when empty.
  int currentRow() const;
  void setCurrentRow(int modelRow);
  // Selected model rows as [first, last] ranges, in order (no walk over single rows).
  QList<QPair<int, int>> selectedRanges() const;
  int selectedCount() const;
  void selectAll();
  void clearSelection();
  QString searchText() const { return search_; }

  // ---- layout ------------------------------------------------------------------------
  GridLayout layout() const;
  // Applies a layout; columns it does not know keep their place after the known ones.
  void applyLayout(const GridLayout& layout, bool notify = true);
  // The view's section name of the layout file (the standard list's "DBG", "DBD" ...).
  void saveLayout(IniFile& ini, const QString& section) const;
  bool restoreLayout(const IniFile& ini, const QString& section, bool notify = true);

  // ---- output ------------------------------------------------------------------------
  enum class RowScope { All, Selected };
  // Rows for an export or print of the visible columns: All asks the owner for every row
  // of the result (the model's rows when the owner has no source of its own), Selected
  // reads the selected rows from the model.
  std::unique_ptr<GridRowSource> rowSource(RowScope scope) const;

  GridView* view() const { return view_; }
  GridDelegate* delegate() const { return delegate_; }
  GridHeader* header() const { return header_; }
  FilterBox* filterBox() const { return filterBox_; }
  GroupByBox* groupByBox() const { return groupBox_; }
  GridFooter* footer() const { return footer_; }
  void showColumnChooser();
  ColumnChooser* columnChooser() const { return chooser_; }
  // The menu of a column header (grouping, summaries, column chooser, sort).
  QMenu* columnMenu(int logical);

 signals:
  void filterChanged(const FilterCriteria& criteria);
  void sortChanged(const GridSortKeys& effectiveSort);
  void titleClicked(const QString& field);
  // Enter or double click on a row that does not edit; model row.
  void rowActivated(int modelRow);
  void currentRowChanged(int modelRow);
  void newItemRequested();
  void layoutChanged();

 private:
  void regroup(bool notifySort);
  void updateSortMarks();
  void updateFilterRow();
  void updateGroupBox();
  void filterRowEdited(int logical, const QString& text);
  void filterRowLeft(int logical);
  void sourceReset();
  void scheduleSummaries();
  bool handleKey(QKeyEvent* e);
  bool searchKey(QKeyEvent* e);
  void runSearch(bool forward, bool next);
  void endSearch();
  int localSearch(int column, int start, bool forward) const;
  int currentColumn() const;
  QString captionOf(const QString& field) const;
  GridSummaryItems groupSummaryItems() const;

  void updateNewItemRow();
  GridOwner* owner_ = nullptr;
  QPushButton* newItemRow_ = nullptr;
  GridRowModel* rows_;
  CurrentRowLink* link_;
  GridView* view_;
  GridHeader* header_;
  GridDelegate* delegate_;
  GroupByBox* groupBox_;
  GridFooter* footer_;
  FilterBox* filterBox_;
  ColumnChooser* chooser_;
  QLabel* searchLabel_;
  QLabel* emptyLabel_;
  QMenu* menu_ = nullptr;

  FilterCriteria filter_;
  GridSortKeys sort_;
  bool headerSorting_ = true;
  QStringList groups_;
  GridSummaryItems summaries_;
  bool footerVisible_ = false;
  bool summariesPending_ = false;
  QString search_;
  int searchRow_ = -1;
  QString emptyText_;
};
