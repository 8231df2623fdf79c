#pragma once
// Rows of an item model for an export: every row (fetching more as it goes), or given
// ranges of rows. Lookup columns give their shown text, the others their edit value.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QAbstractItemModel>

#include "platform/grid/GridColumn.h"
#include "platform/grid/GridRowSource.h"

class ModelRowSource : public GridRowSource {
 public:
  // columns: model columns (-1 gives empty values); kinds: one per column.
  ModelRowSource(QAbstractItemModel* model, QList<int> columns, QList<GridColumnKind> kinds);
  ModelRowSource(QAbstractItemModel* model, QList<int> columns, QList<GridColumnKind> kinds,
                 QList<QPair<int, int>> ranges);

  qint64 count() const override;
  bool next() override;
  QVariant value(int i) const override;

 private:
  QPointer<QAbstractItemModel> model_;
  QList<int> columns_;
  QList<GridColumnKind> kinds_;
  bool all_;
  QList<QPair<int, int>> ranges_;
  int range_ = 0;
  int row_ = -1;
};
