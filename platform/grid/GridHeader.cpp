/*
 * A table header that can grow a row of filter editors beneath its captions and paints its own
 * sort marks. editors_ and applied_ run in parallel, indexed by logical column: the first holds
 * what is typed, the second the text last recorded as applied. Keys and focus changes arrive
 * through eventFilter and end in commit, which emits filterEdited. The receiver reports back
 * through setFilterText, or through setFilterInvalid when the text cannot be read.
 */
#include "platform/grid/GridHeader.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "platform/grid/GridFormat.h"
#include "platform/grid/GridRowModel.h"
#include "platform/os/Clock.h"

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  filterHint_ = QStringLiteral("Filtrelemek için burayi kullaniniz");
  setSectionsClickable(true);
  setSectionsMovable(true);
  setHighlightSections(false);
  // paintSection draws the sort mark itself, so Qt's own indicator stays off.
  setSortIndicatorShown(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(this, &QHeaderView::sectionResized, this, &GridHeader::layoutFilterEditors);
  connect(this, &QHeaderView::sectionMoved, this, &GridHeader::layoutFilterEditors);
  connect(this, &QHeaderView::geometriesChanged, this, &GridHeader::layoutFilterEditors);
  connect(this, &QHeaderView::sectionCountChanged, this, [this] {
    // The editors must match the new column count before they are placed.
    rebuildEditors();
    layoutFilterEditors();
  });
}

// Names the base class on purpose: this class's sizeHint includes the filter row, and using it
// here would leave the editors no height.
int GridHeader::captionHeight() const { return QHeaderView::sizeHint().height(); }

QSize GridHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  if (filterRow_) s.setHeight(s.height() + fontMetrics().height() + 10);
  return s;
}

void GridHeader::setFilterRowVisible(bool on) {
  if (filterRow_ == on) return;
  filterRow_ = on;
  rebuildEditors();
  // Called after the editors exist. The header's height has changed, so the parent view is asked
  // to lay itself out again; the slot is invoked by name because it is protected in the view
  // classes.
  updateGeometry();
  layoutFilterEditors();
  if (parentWidget()) QMetaObject::invokeMethod(parentWidget(), "updateGeometries");
}

void GridHeader::rebuildEditors() {
  const int n = count();
  if (!filterRow_) {
    // Switching the row off drops typed and applied texts alike. Deletion is deferred, as the call
    // may come from within an editor's own event.
    for (QLineEdit* e : editors_) e->deleteLater();
    editors_.clear();
    applied_.clear();
    return;
  }
  // Columns are taken off or added at the end only, so the remaining editors keep their index and
  // text.
  while (int(editors_.size()) > n) {
    editors_.back()->deleteLater();
    editors_.pop_back();
    applied_.removeLast();
  }
  while (int(editors_.size()) < n) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("filterRow%1").arg(editors_.size()));
    e->setFrame(false);
    e->setToolTip(QStringLiteral("Filtrelemek için burayi kullaniniz"));
    e->installEventFilter(this);
    // Set before push_back, so the size is still this editor's own index; eventFilter reads it to
    // find the column.
    e->setProperty("logical", int(editors_.size()));
    editors_.push_back(e);
    applied_.append(QString());
  }
}

void GridHeader::setFilterHint(const QString& hint) {
  filterHint_ = hint;
  layoutFilterEditors();
}

void GridHeader::resizeEvent(QResizeEvent* e) {
  QHeaderView::resizeEvent(e);
  layoutFilterEditors();
}

void GridHeader::layoutFilterEditors() {
  if (!filterRow_) return;
  const int top = captionHeight();
  const int h = height() - top;
  int hinted = -1;
  // Walks in visual order, so the hint follows whichever column is now leftmost among the visible
  // ones.
  for (int v = 0; v < count() && hinted < 0; ++v)
    if (!isSectionHidden(logicalIndex(v))) hinted = logicalIndex(v);
  for (int i = 0; i < int(editors_.size()); ++i) {
    QLineEdit* e = editors_[i];
    // The row's hint once, in its first cell, as the list shows it.
    e->setPlaceholderText(i == hinted ? filterHint_ : QString());
    if (isSectionHidden(i) || h <= 0) {
      e->hide();
      continue;
    }
    // Leaves one pixel free on each side. With a header 50 high and captions of 24, the editor
    // starts at 25 and is 24 high.
    e->setGeometry(sectionViewportPosition(i) + 1, top + 1, qMax(0, sectionSize(i) - 2), h - 2);
    e->show();
  }
}

QLineEdit* GridHeader::filterEditor(int logical) const {
  return logical >= 0 && logical < int(editors_.size()) ? editors_[logical] : nullptr;
}

void GridHeader::setFilterText(int logical, const QString& text) {
  QLineEdit* e = filterEditor(logical);
  if (!e) return;
  applied_[logical] = text;
  // Setting equal text again would move the cursor under the user's hands.
  if (e->text() != text) e->setText(text);
  setFilterInvalid(logical, false);
}

QString GridHeader::filterText(int logical) const {
  QLineEdit* e = filterEditor(logical);
  return e ? e->text() : QString();
}

void GridHeader::setFilterInvalid(int logical, bool invalid) {
  QLineEdit* e = filterEditor(logical);
  if (!e) return;
  e->setStyleSheet(invalid ? QStringLiteral("QLineEdit { color: #c00000; }") : QString());
  // commit reads this property, so the mark affects behavior as well as color.
  e->setProperty("invalid", invalid);
}

void GridHeader::focusFilter(int logical) {
  if (QLineEdit* e = filterEditor(logical)) {
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
  }
}

int GridHeader::focusedFilter() const {
  for (int i = 0; i < int(editors_.size()); ++i)
    if (editors_[i]->hasFocus()) return i;
  return -1;
}

void GridHeader::setSortKeys(const QMap<int, QPair<int, Qt::SortOrder>>& keys) {
  sortKeys_ = keys;
  viewport()->update();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  QRect r = rect;
  // The base paints the caption in the upper part only, leaving the filter row to the editors.
  if (filterRow_) r.setHeight(captionHeight());
  painter->save();  // the base leaves its own state (clip, pen) behind
  QHeaderView::paintSection(painter, r, logical);
  painter->restore();
  auto it = sortKeys_.constFind(logical);
  if (it == sortKeys_.constEnd()) return;
  // Our own mark, so several sort keys show with their order: a triangle and, with more
  // than one key, its number. It goes opposite the caption's side.
  const bool captionRight = (model() ? model()->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole).toInt() : 0) &
                            Qt::AlignRight;
  const int h = qMax(4, r.height() / 4);
  // The stored position counts from 0 and is shown from 1; a single key gets no number.
  const QString number = sortKeys_.size() > 1 ? QString::number(it->first + 1) : QString();
  const int numberWidth = number.isEmpty() ? 0 : painter->fontMetrics().horizontalAdvance(number) + 2;
  const int markWidth = 2 * h + numberWidth;
  // For a section 24 high, h is 6 and the triangle 12 wide; on the right side it starts 16 pixels
  // before the edge, or further left when a number follows.
  const int x0 = captionRight ? r.left() + 4 : r.right() - 4 - markWidth;
  const int cy = r.center().y();
  QPolygon tri;
  if (it->second == Qt::AscendingOrder) {
    tri << QPoint(x0, cy + h / 2) << QPoint(x0 + 2 * h, cy + h / 2) << QPoint(x0 + h, cy - h / 2);
  } else {
    tri << QPoint(x0, cy - h / 2) << QPoint(x0 + 2 * h, cy - h / 2) << QPoint(x0 + h, cy + h / 2);
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(palette().windowText());
  painter->drawPolygon(tri);
  if (!number.isEmpty()) {
    painter->setPen(palette().windowText().color());
    painter->drawText(QRect(x0 + 2 * h + 2, r.top(), numberWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter, number);
  }
  painter->restore();
}

int GridHeader::nextVisible(int logical, int step) const {
  // Steps by visual position, since logical order no longer matches the screen once columns are
  // moved. Returns -1 past either end.
  int v = visualIndex(logical) + step;
  while (v >= 0 && v < count()) {
    const int l = logicalIndex(v);
    if (!isSectionHidden(l)) return l;
    v += step;
  }
  return -1;
}

void GridHeader::commit(int logical) {
  QLineEdit* e = filterEditor(logical);
  if (!e) return;
  // Unchanged text is not sent again unless it is marked invalid. applied_ is left alone here:
  // until setFilterText records the new text, a further commit emits it again.
  if (e->text() == applied_[logical] && !e->property("invalid").toBool()) return;
  emit filterEdited(logical, e->text());
}

void GridHeader::stepDate(int logical, int days) {
  QLineEdit* e = filterEditor(logical);
  if (!e) return;
  bool ok = false;
  QDate d = GridFormat::parseInput(e->text(), GridColumnKind::Date, &ok).toDate();
  // From an empty or unreadable cell the first step lands on today, whichever the direction.
  d = ok ? d.addDays(days) : Clock::today();
  e->setText(d.toString(QStringLiteral("dd.MM.yyyy")));
  commit(logical);
}

bool GridHeader::eventFilter(QObject* watched, QEvent* event) {
  auto* e = qobject_cast<QLineEdit*>(watched);
  if (!e) return QHeaderView::eventFilter(watched, event);
  const int logical = e->property("logical").toInt();
  if (event->type() == QEvent::FocusOut) {
    commit(logical);
    // The event is only observed; the editor still needs it to end its own focus state.
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* ke = static_cast<QKeyEvent*>(event);
  const auto* rows = qobject_cast<GridRowModel*>(model());
  const bool dateColumn = rows && logical < rows->columns().size() &&
                          (rows->columns()[logical].kind == GridColumnKind::Date ||
                           rows->columns()[logical].kind == GridColumnKind::DateTime);
  switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      commit(logical);
      return true;
    case Qt::Key_Escape:
      // The first Escape restores the applied text and is used up; the next finds nothing changed
      // and passes on.
      if (e->text() != applied_[logical]) {
        e->setText(applied_[logical]);
        setFilterInvalid(logical, false);
        return true;
      }
      return false;  // nothing to take back: the form may close
    case Qt::Key_Down:
      if (dateColumn && ke->modifiers() == Qt::NoModifier) {
        stepDate(logical, 1);
        return true;
      }
      // Reached in other columns, and in date columns when a modifier is held.
      commit(logical);
      emit filterLeft(logical);
      return true;
    case Qt::Key_Up:
      if (dateColumn && ke->modifiers() == Qt::NoModifier) stepDate(logical, -1);
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      // The target is fixed before commit, whose signal may lead to columns being moved or hidden.
      // Past the last or first visible cell filterLeft is emitted instead.
      const int next = nextVisible(logical, ke->key() == Qt::Key_Tab ? 1 : -1);
      commit(logical);
      if (next >= 0) {
        focusFilter(next);
      } else {
        emit filterLeft(logical);
      }
      return true;
    }
    default:
      return false;
  }
}
