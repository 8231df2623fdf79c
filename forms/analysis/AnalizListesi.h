#pragma once
// The detail list of an analysis: the query's rows (held in memory) as the grid's model,
// and the grid's owner, which filters, sorts, groups and sums them here. Amounts are
// summed exactly as money. A drill-down from the pivot narrows the list to the rows behind
// a cell until it is cleared or the query runs again.
#include <QAbstractTableModel>
#include <QList>

#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridOwner.h"
#include "platform/grid/GridTypes.h"

class DataGrid;
class TAnalizSatirlari;

class TAnalizListesi : public QAbstractTableModel, public GridOwner {
  Q_OBJECT
 public:
  explicit TAnalizListesi(QObject* parent = nullptr);

  // The rows; not owned. Call Yenile after they changed.
  void setKaynak(const TAnalizSatirlari* rows) { src_ = rows; }
  // Links the grid: owner, model, and columns for the fields it has none for.
  void Bagla(DataGrid* grid);
  DataGrid* grid() const { return grid_; }
  // Columns of the source's fields (caption, kind, money format).
  QList<GridColumn> Kolonlar() const;
  // Takes the rows again (filter, sort and drill-down applied).
  void Yenile();

  // Only these source rows (the rows behind a pivot cell); an empty list shows none.
  void SatirlariSinirla(const QList<int>& sourceRows);
  void SiniriKaldir();
  bool Sinirli() const { return limited_; }

  // Source row shown at a model row.
  int kaynakSatiri(int row) const { return order_.value(row, -1); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  GridGroupRows groupRows(const GridGroupRequest& request) override;
  QVariantList summaries(const GridSummaryItems& items) override;

 signals:
  void sinirDegisti();

 protected:
  // The grid's filter; an owner that reads the grid's criteria by rules of its own (the
  // report viewer's, which mirror its SQL) rewrites them here first.
  virtual void setFilter(const FilterCriteria& criteria);

 private:
  void setSort(const GridSortKeys& keys);
  void rebuild();
  int fieldOf(const QString& name) const;
  GridColumnKind kindOf(const QString& name) const;
  QVariant summaryOf(const GridSummaryItem& item, const QList<int>& rows) const;

  const TAnalizSatirlari* src_ = nullptr;
  DataGrid* grid_ = nullptr;  // lives as long as the form that owns both
  FilterCriteria filter_ = FilterCriteria::makeGroup(FilterJoin::And);
  GridSortKeys sort_;
  bool limited_ = false;
  QList<int> limit_;
  QList<int> order_;  // source rows shown, in order
};
