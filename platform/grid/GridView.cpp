/*
 * Paints group rows as full-width bands over a table of rows and turns keys, double clicks and
 * wheel turns into moves, edits, group toggles or row activation. A key goes to keyHook first,
 * then to the group row keys, then to editing or activation, and last to QTableView. Wheel steps
 * are sent down the same path as Up and Down keys. Group handling needs a GridRowModel from
 * rows(); with another model the view acts as a plain table with these keys.
 */
#include "platform/grid/GridView.h"

#include <QWheelEvent>

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/grid/GridRowModel.h"
#include "platform/ui/ActionGuard.h"

GridView::GridView(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With no triggers set, Qt opens no editor on its own; Enter, F2 and double click pass
  // AllEditTriggers, which starts editing whatever is set here.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

GridRowModel* GridView::rows() const { return qobject_cast<GridRowModel*>(model()); }

// Walks the visual order but returns the logical index, so a column dragged to the front is found
// first; -1 when every column is hidden.
int GridView::firstVisibleColumn() const {
  for (int v = 0; v < horizontalHeader()->count(); ++v) {
    const int l = horizontalHeader()->logicalIndex(v);
    if (!isColumnHidden(l)) return l;
  }
  return -1;
}

void GridView::goToRow(int row, bool extendSelection) {
  if (!model() || model()->rowCount() == 0) return;
  // A row past either end lands on the nearest one: with 10 rows, 15 becomes 9 and -3 becomes 0.
  row = qBound(0, row, model()->rowCount() - 1);
  int col = currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn();
  if (col < 0) col = 0;
  const QModelIndex idx = model()->index(row, col);
  auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  if (extendSelection) flags = QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows;
  selectionModel()->setCurrentIndex(idx, flags);
  scrollTo(idx);
}

int GridView::visibleContentWidth(int column) const {
  if (!model() || model()->rowCount() == 0) return 0;
  const int first = qMax(0, rowAt(0));
  int last = rowAt(viewport()->height() - 1);
  // rowAt gives -1 below the last row, so when the rows do not fill the viewport the measure ends
  // at the last row.
  if (last < 0) last = model()->rowCount() - 1;
  QStyleOptionViewItem opt;
  initViewItemOption(&opt);
  int w = 0;
  for (int r = first; r <= last; ++r) {
    const QModelIndex idx = model()->index(r, column);
    w = qMax(w, itemDelegateForIndex(idx)->sizeHint(opt, idx).width());
  }
  return w + (showGrid() ? 1 : 0);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // A cashier's Home and End are the first and last row, not the row's first cell.
  if (model() && (action == MoveHome || action == MoveEnd) && model()->rowCount() > 0) {
    const int row = action == MoveHome ? 0 : model()->rowCount() - 1;
    int col = currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn();
    return model()->index(row, qMax(0, col));
  }
  return QTableView::moveCursor(action, modifiers);
}

// True means the row is a group row, even if its state did not change, so callers stop handling
// the event there. The model change and the slots called directly by groupToggled both run inside
// Guarded.
bool GridView::toggleGroup(int row, int expand) {
  GridRowModel* m = rows();
  if (!m || m->rowKind(row) != GridRowModel::GroupRow) return false;
  const bool target = expand < 0 ? !m->isExpanded(row) : expand == 1;
  Guarded([&] {
    if (m->setExpanded(row, target)) emit groupToggled(row, target);
  });
  return true;
}

void GridView::keyPressEvent(QKeyEvent* e) {
  if (keyHook && keyHook(e)) return;
  const int row = currentIndex().isValid() ? currentIndex().row() : -1;
  GridRowModel* m = rows();
  const bool onGroup = m && row >= 0 && m->rowKind(row) == GridRowModel::GroupRow;
  if (onGroup && e->modifiers() == Qt::NoModifier) {
    switch (e->key()) {
      case Qt::Key_Right:
      case Qt::Key_Plus:
        toggleGroup(row, 1);
        return;
      case Qt::Key_Left:
      case Qt::Key_Minus:
        toggleGroup(row, 0);
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        toggleGroup(row, -1);
        return;
      default:
        break;
    }
  }
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (state() != EditingState && row >= 0) {
        const QModelIndex idx = currentIndex();
        // An editor that does not open counts as activation, so Enter on a read-only cell still
        // emits rowActivated.
        if (!(model()->flags(idx) & Qt::ItemIsEditable) || !edit(idx, AllEditTriggers, e)) emit rowActivated(row);
        return;
      }
      break;
    case Qt::Key_F2:
      if (row >= 0) edit(currentIndex(), AllEditTriggers, e);
      return;
    default:
      break;
  }
  QTableView::keyPressEvent(e);
}

void GridView::wheelEvent(QWheelEvent* e) {
  const int dy = e->angleDelta().y();
  // Sideways turns, open editors and held modifiers keep Qt's own wheel handling.
  if (dy == 0 || state() == EditingState || e->modifiers() != Qt::NoModifier) {
    QTableView::wheelEvent(e);
    return;
  }
  wheelRest_ += dy;
  // Small turns add up until 120, one notch of a common wheel: two turns of 80 make one step up
  // and leave 40 for the next.
  while (wheelRest_ >= 120 || wheelRest_ <= -120) {
    const bool up = wheelRest_ > 0;
    wheelRest_ += up ? -120 : 120;
    QKeyEvent step(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    keyPressEvent(&step);
  }
  e->accept();
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // A check box column toggles with Space or a click, as Qt does, and Enter or F2 too.
  if (index.isValid() && (model()->flags(index) & Qt::ItemIsUserCheckable) &&
      (trigger == AllEditTriggers || trigger == EditKeyPressed) && event && event->type() == QEvent::KeyPress) {
    const auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_F2) {
      // A partly checked box counts as unchecked and becomes checked. The result is setData's, so
      // a refused change makes Enter activate the row.
      const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
      return model()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
  }
  return QTableView::edit(index, trigger, event);
}

// Groups come first, then editing; only a double click that does neither activates the row.
void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex idx = indexAt(e->position().toPoint());
  if (!idx.isValid()) return;
  if (toggleGroup(idx.row(), -1)) return;
  if ((model()->flags(idx) & Qt::ItemIsEditable) && edit(idx, AllEditTriggers, e)) return;
  emit rowActivated(idx.row());
}

void GridView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  emit scrolled();
}

void GridView::paintEvent(QPaintEvent* e) {
  QTableView::paintEvent(e);
  GridRowModel* m = rows();
  if (!m || !m->isGrouped() || m->rowCount() == 0) return;
  // Group rows span the whole width whatever the column order; draw them over the cells.
  QPainter p(viewport());
  const int first = qMax(0, rowAt(0));
  int last = rowAt(viewport()->height() - 1);
  if (last < 0) last = m->rowCount() - 1;
  const int indentStep = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2;
  for (int r = first; r <= last; ++r) {
    if (m->rowKind(r) != GridRowModel::GroupRow) continue;
    const QModelIndex idx = m->index(r, 0);
    // The band starts at the viewport's left edge, so it stays in place when the columns scroll
    // sideways.
    QRect band(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
    const bool current = currentIndex().row() == r;
    const bool selected = selectionModel() && selectionModel()->isRowSelected(r, {});
    p.fillRect(band, selected ? palette().highlight() : palette().button());
    p.setPen(selected ? palette().highlightedText().color() : palette().buttonText().color());
    const int level = idx.data(GridRowModel::GroupLevelRole).toInt();
    const bool expanded = idx.data(GridRowModel::GroupExpandedRole).toBool();
    // With an M 10 pixels wide the step is 20, so a level 2 text starts at 4 + 40 = 44.
    QRect textRect = band.adjusted(4 + level * indentStep, 0, -4, 0);
    const QString text = QString(expanded ? QChar(0x25BE) : QChar(0x25B8)) + QLatin1Char(' ') +
                         idx.data(GridRowModel::GroupTextRole).toString();
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setFont(font());
    if (current && hasFocus()) {
      p.setPen(QPen(palette().highlightedText().color(), 1, Qt::DotLine));
      // drawRect reaches one pixel past the rectangle's width and height, so -2 leaves the frame
      // one pixel inside the band on every side.
      p.drawRect(band.adjusted(1, 1, -2, -2));
    }
    p.setPen(palette().mid().color());
    p.drawLine(band.bottomLeft(), band.bottomRight());
  }
}
