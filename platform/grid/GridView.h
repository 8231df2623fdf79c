#pragma once
// The table part of the grid: rows of GridRowModel, group rows drawn across the whole
// width, and the keys a cashier expects (Home/End go to the first and last row). Keys it
// does not handle itself go to the grid first through keyHook.
#include <QTableView>
#include <functional>

class GridRowModel;

class GridView : public QTableView {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);

  GridRowModel* rows() const;
  // Called for every key press before the view's own handling; true consumes it.
  std::function<bool(QKeyEvent*)> keyHook;
  // Moves to a row keeping the column, selecting it as a click would.
  void goToRow(int row, bool extendSelection = false);
  int firstVisibleColumn() const;
  bool isEditing() const { return state() == EditingState; }
  // Width the rows in view need in a column (Qt's own measure may read far more rows).
  int visibleContentWidth(int column) const;

 signals:
  void rowActivated(int row);     // Enter or double click on a row that is not being edited
  void groupToggled(int row, bool expanded);
  void scrolled();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A wheel step moves the current row one row, as the Up and Down keys do.
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  int wheelRest_ = 0;  // angle not yet turned into a step
  bool toggleGroup(int row, int expand);  // expand: 1, 0 collapse, -1 toggle
};
