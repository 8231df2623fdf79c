#pragma once
// A dataset as a table model for grids: columns are the dataset's visible fields, rows its
// (filtered) buffer rows; over a list read in windows the rows are its count, and a cell
// outside the windows held reads its window. Edits go through the dataset: the row becomes current, the
// dataset goes into edit state and the field takes the value; moving to another row posts.
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/grid/CurrentRowModel.h"

class TDDSet;
class TField;

class DDSetModel : public CurrentRowModel {
  Q_OBJECT
 public:
  // Role with the field's raw value (QVariant as buffered); EditRole gives the same.
  static constexpr int ValueRole = Qt::UserRole + 1;
  // Role with the row's bookmark.
  static constexpr int BookmarkRole = Qt::UserRole + 2;

  explicit DDSetModel(TDDSet* dataSet, QObject* parent = nullptr);

  TDDSet* dataSet() const { return ds_; }
  // The field shown in a column, -1 when none.
  int fieldIndex(int column) const;
  int columnOf(const QString& fieldName) const;
  // Row of the dataset's cursor; -1 when empty or inactive.
  int currentRow() const override;
  // Moves the dataset's cursor to row (posting a pending edit first).
  void setCurrentRow(int row) override;
  // A lookup column is edited through the field that holds its key, which the form that
  // knows the lookup names (nullptr: the column stays read-only). The value written is the key.
  using LookupKeyField = std::function<TField*(const TField& lookup)>;
  void setLookupKeyField(LookupKeyField fn) { lookupKey_ = std::move(fn); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void rebuildColumns();
  QVariant cell(const QModelIndex& index, int role) const;
  // The field an edit of the column writes; nullptr when it is not writable.
  TField* writableField(int fieldIndex) const;

  QPointer<TDDSet> ds_;
  std::vector<int> columns_;  // field index per column
  LookupKeyField lookupKey_;
  mutable bool readFailing_ = false;  // a cell's read failed and the user was told
};
