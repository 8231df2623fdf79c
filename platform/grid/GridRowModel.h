#pragma once
// The rows the grid shows: the owner's model passed through (row i is model row i) or,
// while grouped, group rows, the data rows of expanded groups and group footer rows.
// Groups, their counts and summaries come from the owner; the model's rows must be in
// the grid's sort order, group fields first, so a group's rows are one run of rows
// starting where the counts of the groups before it end. Nothing here walks the model.
#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <memory>
#include <vector>

#include "platform/grid/GridColumn.h"
#include "platform/grid/GridTypes.h"

class GridOwner;

class GridRowModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum RowKind { DataRow, GroupRow, GroupFooterRow };
  static constexpr int RowKindRole = Qt::UserRole + 41;
  static constexpr int GroupLevelRole = Qt::UserRole + 42;
  static constexpr int GroupExpandedRole = Qt::UserRole + 43;
  static constexpr int GroupTextRole = Qt::UserRole + 44;

  explicit GridRowModel(QObject* parent = nullptr);
  ~GridRowModel() override;

  void setSourceModel(QAbstractItemModel* model);
  QAbstractItemModel* sourceModel() const { return source_; }
  void setOwner(GridOwner* owner) { owner_ = owner; }

  void setColumns(const QList<GridColumn>& columns);
  const QList<GridColumn>& columns() const { return columns_; }
  GridColumn& column(int i) { return columns_[i]; }
  int columnOf(const QString& field) const;
  int sourceColumn(int column) const;
  void setEditable(bool on) { editable_ = on; }
  bool editable() const { return editable_; }

  // Grouping: fields outermost first, their directions, and the summaries each group
  // carries. configureGrouping only records it (the rows stay empty until reloadGroups);
  // setGrouping also reads the groups.
  void configureGrouping(const QStringList& fields, const QList<Qt::SortOrder>& orders,
                         const GridSummaryItems& summaries);
  void setGrouping(const QStringList& fields, const QList<Qt::SortOrder>& orders, const GridSummaryItems& summaries);
  void clearGrouping() { setGrouping({}, {}, {}); }
  bool isGrouped() const { return !groupFields_.isEmpty(); }
  const QStringList& groupFields() const { return groupFields_; }
  // Reads the groups again from the owner (after it re-ran its query); expanded groups
  // whose keys still exist stay expanded. A failing owner is shown through the event
  // guard and leaves no groups.
  void reloadGroups();
  // Counts the resets of the model passed through, so a caller can tell whether the
  // owner re-ran its query while handling a signal.
  int sourceResets() const { return sourceResets_; }
  void setGroupFootersVisible(bool on);
  bool groupFootersVisible() const { return groupFooters_; }
  bool isExpanded(int row) const;
  // Expands or collapses the group of a group row; false for other rows.
  bool setExpanded(int row, bool expanded);
  void collapseAll();
  // Number of group rows the owner reported at the top level.
  int topLevelGroupCount() const { return int(roots_.size()); }

  RowKind rowKind(int row) const;
  // Model row of a data row, -1 for group and footer rows.
  int sourceRow(int row) const;
  // Row showing a model row, -1 when it lies in a collapsed group.
  int rowForSource(int sourceRow) const;
  // Keys of the group a row belongs to (the group itself for group and footer rows).
  QVariantList groupKeys(int row) const;
  // Text of a group row: "Şehir: ANKARA (12 kayıt)" plus its group-row summaries.
  QString groupText(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // Model rows shown by the grid rows first..last, as [first, last] ranges.
  QList<QPair<int, int>> sourceRanges(int first, int last) const;
  // The text a model row shows in a column.
  QString sourceDisplayText(int sourceRow, int column) const { return dataRowData(sourceRow, column, Qt::DisplayRole).toString(); }

  // Text of a summary value in a column (counts as whole numbers).
  QString summaryText(const GridSummaryItem& item, const QVariant& value) const;

 signals:
  // The group structure was read again (after grouping or a reload).
  void groupsReloaded();

 private:
  struct Node;
  struct Segment;

  void resolveColumns();
  void connectSource();
  void rebuildSegments();
  void loadChildren(Node* node);
  std::vector<std::unique_ptr<Node>> fetchGroups(const QVariantList& parentKeys, qint64 offset, Node* parent);
  const Segment* segmentAt(int row, int* indexOut = nullptr) const;
  void ensureFetched(int sourceRow) const;
  QVariant dataRowData(int sourceRow, int column, int role) const;
  QVariant footerData(const Node* node, int column, int role) const;
  QString keyText(int level, const QVariant& key) const;
  void collectExpanded(const std::vector<std::unique_ptr<Node>>& nodes, QSet<QString>* out) const;
  void restoreExpanded(std::vector<std::unique_ptr<Node>>& nodes, const QSet<QString>& keys);
  static QString pathKey(const Node* node);

  void sourceAboutToBeReset();
  void sourceReset();
  void sourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
  void sourceRowsInserted();
  void sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
  void sourceRowsRemoved();
  void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
  void sourceLayoutChanged();

  QPointer<QAbstractItemModel> source_;
  GridOwner* owner_ = nullptr;
  QList<GridColumn> columns_;
  std::vector<int> sourceColumns_;
  bool editable_ = false;

  QStringList groupFields_;
  QList<Qt::SortOrder> groupOrders_;
  GridSummaryItems groupSummaries_;  // group-row and group-footer items, in request order
  bool groupFooters_ = false;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Segment> segments_;
  int total_ = 0;
  bool passingReset_ = false;
  int sourceResets_ = 0;
  QSet<QString> pendingExpanded_;
};
