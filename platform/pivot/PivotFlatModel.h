#pragma once
// The shown pivot as a plain table for spreadsheet exports: one column per row field
// (each row names its groups in full, a subtotal row "X Toplam" at its level, the grand
// total row "Toplam"), then one column per shown column group and data field, captioned
// with the group path and the data caption joined by " - ". Values keep their numbers in
// Qt::EditRole (qint64, decimal text in the SQL form, dates); headerData(section,
// Horizontal, PivotModel::KindRole) gives each column's PivotFieldKind.
#include <QAbstractTableModel>
#include <QPointer>

class PivotModel;

class PivotFlatModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit PivotFlatModel(PivotModel* pivot, QObject* parent = nullptr);

  // Columns that name the row groups (the rest are values).
  int headerColumns() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QString rowHeaderText(int row, int column) const;

  QPointer<PivotModel> pivot_;
};
