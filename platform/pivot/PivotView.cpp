/*
 * Shows the pivot model in a table whose own headers are hidden, because the grid carries its
 * header cells as ordinary rows and columns. Each pivotChanged signal sets the spans again and
 * fits the columns. Activating a cell or pressing plus, minus or space opens and closes groups
 * through the model; an activation that toggles nothing reports the cell's source rows through
 * drillDown.
 */
#include "platform/pivot/PivotView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/pivot/detail/PivotFieldChooser.h"
#include "platform/ui/ActionGuard.h"

#include <algorithm>

PivotView::PivotView(QWidget* parent) : QWidget(parent), model_(new PivotModel(this)), table_(new QTableView(this)) {
  table_->setObjectName(QStringLiteral("PivotTable"));
  table_->setModel(model_);
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab then leaves the table for the next widget instead of walking through the cells.
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  // Lets eventFilter() see the group keys before the table acts on them.
  table_->installEventFilter(this);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(table_);
  setFocusProxy(table_);
  connect(model_, &PivotModel::pivotChanged, this, &PivotView::applySpans);
  connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { Guarded([&] { activate(i); }); });
  // The signal covers later changes only; this call sets up the arrangement the model starts with.
  applySpans();
}

PivotView::~PivotView() = default;

void PivotView::applySpans() {
  // Spans of the previous arrangement would otherwise keep merging cells that no longer belong
  // together.
  table_->clearSpans();
  for (const PivotGrid::Span& s : model_->grid().spans()) table_->setSpan(s.row, s.column, s.rowSpan, s.columnSpan);
  // Fitting every column reads every cell; a very large pivot keeps the default widths.
  if (qint64(model_->rowCount()) * model_->columnCount() > 20000) return;
  table_->resizeColumnsToContents();
  // The table leaves merged cells out of that; widen the last column of a merged cell
  // whose text does not fit, narrow spans first.
  QList<PivotGrid::Span> spans = model_->grid().spans();
  // With narrow spans done first, a wide span counts the width they have already added and grows
  // only by what is still lacking.
  std::stable_sort(spans.begin(), spans.end(),
                   [](const PivotGrid::Span& a, const PivotGrid::Span& b) { return a.columnSpan < b.columnSpan; });
  for (const PivotGrid::Span& s : spans) {
    const QModelIndex i = model_->index(s.row, s.column);
    const QVariant font = model_->data(i, Qt::FontRole);
    const QFontMetrics fm(font.isValid() ? font.value<QFont>() : table_->font());
    const int need = fm.horizontalAdvance(model_->data(i).toString()) + 2 * fm.averageCharWidth() + 4;
    int have = 0;
    for (int c = s.column; c < s.column + s.columnSpan; ++c) have += table_->columnWidth(c);
    const int last = s.column + s.columnSpan - 1;
    // With 130 needed over columns of 50 and 60, 20 is lacking and the last column becomes 80.
    if (need > have) table_->setColumnWidth(last, table_->columnWidth(last) + need - have);
  }
}

void PivotView::activate(const QModelIndex& index) {
  if (!index.isValid()) return;
  if (model_->toggleExpanded(index)) {
    // The index is made anew from row and column, because the toggle has rearranged the model;
    // this keeps the cursor in place.
    table_->setCurrentIndex(model_->index(index.row(), index.column()));
    return;
  }
  const QList<int> rows = model_->sourceRows(index);
  const auto type = PivotGrid::CellType(model_->data(index, PivotModel::CellTypeRole).toInt());
  // Captions and empty cells emit nothing.
  if (type == PivotGrid::CellType::Value || type == PivotGrid::CellType::RowHeader ||
      type == PivotGrid::CellType::ColumnHeader)
    emit drillDown(rows);
}

bool PivotView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    const QModelIndex i = table_->currentIndex();
    bool handled = false;
    Guarded([&] {
      switch (k->key()) {
        case Qt::Key_Plus: handled = model_->setExpanded(i, true); break;
        case Qt::Key_Minus: handled = model_->setExpanded(i, false); break;
        case Qt::Key_Space: handled = model_->toggleExpanded(i); break;
        // Leaves only the lambda; handled stays false and the key goes on to the table.
        default: return;
      }
      if (handled) table_->setCurrentIndex(model_->index(i.row(), i.column()));
    });
    // Returning true consumes the key, so the table does not act on it as well.
    if (handled) return true;
  }
  return QWidget::eventFilter(watched, event);
}

PivotFieldChooser* PivotView::fieldChooser() {
  if (!chooser_) {
    // Made on first use and owned by the view; Qt::Tool makes it a floating window despite its
    // parent.
    chooser_ = new PivotFieldChooser(model_, this);
    chooser_->setWindowFlag(Qt::Tool);
    connect(chooser_, &PivotFieldChooser::closed, this, &PivotView::customizationClosed);
  }
  return chooser_;
}

void PivotView::showCustomization(bool on) {
  if (on) {
    fieldChooser()->show();
    chooser_->raise();
    chooser_->activateWindow();
  } else if (chooser_) {
    // Only hidden, so the next call shows the same chooser again.
    chooser_->hide();
  }
}

bool PivotView::isCustomizationVisible() const { return chooser_ && chooser_->isVisible(); }
