#pragma once
// A table model whose rows have one current row of their own (a dataset's cursor). A grid
// over it, directly or through proxies that keep its rows, shows that row as its focused
// and only highlighted row whenever it moves, and moves it when the user moves, so the
// commands that act on the highlighted rows and those that act on the current row take the
// same record.
#include <QAbstractTableModel>

class CurrentRowModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The current row; -1 when there is none.
  virtual int currentRow() const = 0;
  // Moves the current row; the model may refuse (it stays, and says nothing).
  virtual void setCurrentRow(int row) = 0;

 signals:
  // After the current row moved, or its rows were read again.
  void currentRowChanged(int row);
};
