#pragma once
// The viewer's server-mode source (Q): the report's final SQL read in windows of rows in
// the order of its key fields, the count first. The order is made total with the result's
// other plain fields after the key, so a key that is not unique neither loses nor repeats
// rows from one window to the next; windows go by offset over that order. The grid's
// groups and sums are asked of the server over the same statement.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "core/data/Field.h"
#include "forms/std/DDSetGridOwner.h"
#include "platform/grid/GridTypes.h"

class TNorvaneDB;
class TWindowQuery;

class KeyWindowModel : public QAbstractTableModel, public DDSetGridOwner {
  Q_OBJECT
 public:
  static constexpr int kWindowRows = 200;
  static constexpr int kWindowsKept = 8;

  explicit KeyWindowModel(QObject* parent = nullptr);
  ~KeyWindowModel() override;

  // The statement, its fields (name and type, in result order) and the key fields (the
  // first field when empty); sort: the grid's order before the key. Reads the count.
  void Open(TNorvaneDB* db, const QString& sql, const QList<QPair<QString, TFieldType>>& fields,
            const QStringList& keyFields, const GridSortKeys& sort = {});
  void Close();
  bool Active() const { return active_; }
  const QString& Sql() const { return sql_; }
  QStringList KeyFields() const { return keys_; }
  // Statements run since Open (count and windows), for the tests of the window reads.
  int Reads() const { return reads_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  std::unique_ptr<GridRowSource> allRows(const QStringList& fields) override;

 protected:
  QString kaynak() const override;
  TNorvaneDB& baglanti() const override;
  QString alan(const QString& field) const override;

 private:
  const QVariantList* rowAt(int row) const;
  int fieldIndex(const QString& name) const;

  TNorvaneDB* db_ = nullptr;
  QString sql_;
  QList<QPair<QString, TFieldType>> fields_;
  QStringList keys_;
  std::unique_ptr<TWindowQuery> query_;
  bool active_ = false;
  int count_ = 0;
  mutable int reads_ = 0;
  mutable QHash<int, QList<QVariantList>> windows_;
  mutable QList<int> used_;  // window numbers, most recent last
};
