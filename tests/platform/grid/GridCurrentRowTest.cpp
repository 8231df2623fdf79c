// A grid over a model with a current row of its own, directly and below a proxy that adds
// columns: the model's moves (rows inserted before it, its row removed, a reset) become the
// grid's focused and only highlighted row, the user's moves become the model's, and a move
// the model refuses sends the grid back.
#include <gtest/gtest.h>

#include <QIdentityProxyModel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/grid/CurrentRowModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"

namespace {

// Rows of names with a cursor; a move off a "locked" row is refused.
class Rows : public CurrentRowModel {
 public:
  explicit Rows(QStringList names) : names_(std::move(names)) {}
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(names_.size()); }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& ix, int role) const override {
    return role == Qt::DisplayRole && ix.isValid() ? QVariant(names_.value(ix.row())) : QVariant();
  }
  int currentRow() const override { return cur_; }
  void setCurrentRow(int row) override {
    if (locked_ || row == cur_) return;
    cur_ = row;
    emit currentRowChanged(cur_);
  }
  void insertBefore(int row, const QString& name) {
    beginInsertRows({}, row, row);
    names_.insert(row, name);
    endInsertRows();
    cur_ = row;
    emit currentRowChanged(cur_);
  }
  void removeCurrent() {
    beginRemoveRows({}, cur_, cur_);
    names_.removeAt(cur_);
    endRemoveRows();
    cur_ = names_.isEmpty() ? -1 : qMin(cur_, int(names_.size()) - 1);
    emit currentRowChanged(cur_);
  }
  void reread(int row) {
    beginResetModel();
    endResetModel();
    cur_ = row;
    emit currentRowChanged(cur_);
  }
  bool locked_ = false;

 private:
  QStringList names_;
  int cur_ = 0;
};

class Proxy : public QIdentityProxyModel {
 public:
  int columnCount(const QModelIndex& p = {}) const override { return QIdentityProxyModel::columnCount(p) + 1; }
  QModelIndex index(int row, int col, const QModelIndex& p = {}) const override {
    return col == 1 && !p.isValid() && row >= 0 && row < rowCount() ? createIndex(row, col) : QIdentityProxyModel::index(row, col, p);
  }
  QModelIndex mapToSource(const QModelIndex& ix) const override {
    return ix.isValid() && ix.column() == 1 ? sourceModel()->index(ix.row(), 0) : QIdentityProxyModel::mapToSource(ix);
  }
};

QList<GridColumn> kolonlar(int n) {
  QList<GridColumn> out;
  for (int i = 0; i < n; ++i) {
    GridColumn c;
    c.fieldName = QStringLiteral("C%1").arg(i);
    c.modelColumn = i;
    c.width = 80;
    out << c;
  }
  return out;
}

TEST(GridCurrentRow, TheGridAndItsModelShareOneRowDirectlyAndThroughAProxy) {
  for (const bool proxied : {false, true}) {
    SCOPED_TRACE(proxied ? "proxy" : "direct");
    Rows rows({"A", "B", "C", "D"});
    Proxy proxy;
    proxy.setSourceModel(&rows);
    DataGrid grid;
    grid.setModel(proxied ? static_cast<QAbstractItemModel*>(&proxy) : &rows);
    grid.setColumns(kolonlar(proxied ? 2 : 1));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy moved(&grid, &DataGrid::currentRowChanged);
    auto same = [&](int row) {
      EXPECT_EQ(rows.currentRow(), row);
      EXPECT_EQ(grid.currentRow(), row);
      EXPECT_EQ(grid.selectedRanges(), (QList<QPair<int, int>>{{row, row}}));
    };
    same(0);
    // The user's moves.
    grid.view()->setFocus();
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    same(2);
    // The model's: a row before its own, its row removed, read again.
    moved.clear();
    rows.insertBefore(2, QStringLiteral("B2"));
    same(2);
    EXPECT_EQ(moved.size(), 1);
    rows.removeCurrent();
    same(2);
    EXPECT_EQ(moved.size(), 2);
    rows.reread(3);
    same(3);
    // A refused move: the grid goes back to the model's row.
    rows.locked_ = true;
    QTest::keyClick(grid.view(), Qt::Key_Up);
    QTRY_COMPARE_WITH_TIMEOUT(grid.currentRow(), 3, 5000);
    same(3);
  }
}

}  // namespace
