/*
 * Assembles a data grid from a view, a header with filter editors, a footer, group and filter
 * boxes and a column chooser, and wires their signals together. A GridRowModel sits between the
 * view and the caller's model, so row numbers exist in two forms: view rows inside, and source
 * model rows in the public methods and signals, converted by sourceRow and rowForSource. Column
 * visibility and order are read from the header, while widths are also stored in the row model so
 * that they survive hiding and stretching. Layouts are captured from this state, and applyLayout
 * puts them back.
 */
#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/grid/detail/ColumnChooser.h"
#include "platform/grid/detail/CurrentRowLink.h"
#include "platform/grid/detail/FilterBox.h"
#include "platform/grid/detail/FilterRowSyntax.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridFooter.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridOwner.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/grid/detail/GroupByBox.h"
#include "platform/grid/ModelRowSource.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ActionGuard.h"

namespace {
// Enter on the new-item line asks for the row, as a click does.
class EnterClicks : public QObject {
 public:
  using QObject::QObject;
  // The key is consumed whether or not a button was clicked, so Enter goes no further than the
  // watched widget.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QAbstractButton*>(o)) b->click();
        return true;
      }
    }
    return false;
  }
};
}  // namespace

// The order of the steps matters: the header is in place before the model is set, and the model
// before the selection model is used, because setModel gives the view a new selection model and a
// connection to an earlier one would go silent.
DataGrid::DataGrid(QWidget* parent) : QWidget(parent), filter_(FilterCriteria::makeGroup(FilterJoin::And)) {
  setObjectName(QStringLiteral("dataGrid"));
  rows_ = new GridRowModel(this);
  view_ = new GridView(this);
  view_->setObjectName(QStringLiteral("gridView"));
  header_ = new GridHeader(view_);
  header_->setObjectName(QStringLiteral("gridHeader"));
  view_->setHorizontalHeader(header_);
  view_->setModel(rows_);
  link_ = new CurrentRowLink(view_, rows_, this);
  connect(link_, &CurrentRowLink::followed, this, &DataGrid::currentRowChanged);
  header_->setContextMenuPolicy(Qt::CustomContextMenu);
  delegate_ = new GridDelegate(rows_, this);
  // owner_ is read at each call, so an owner set or changed later takes effect; without one there
  // are no lookup items.
  delegate_->setLookupItems([this](const QString& field) {
    return owner_ ? owner_->lookupItems(field) : QList<QPair<QVariant, QString>>();
  });
  view_->setItemDelegate(delegate_);
  groupBox_ = new GroupByBox(this);
  groupBox_->hide();
  footer_ = new GridFooter(view_, this);
  footer_->hide();
  filterBox_ = new FilterBox(this);
  searchLabel_ = new QLabel(this);
  searchLabel_->setObjectName(QStringLiteral("searchText"));
  searchLabel_->hide();
  // A child of the viewport, so it lies over the rows and belongs to no layout; updateEmpty has to
  // give it its geometry.
  emptyLabel_ = new QLabel(view_->viewport());
  emptyLabel_->setObjectName(QStringLiteral("emptyText"));
  emptyLabel_->setAlignment(Qt::AlignCenter);
  emptyLabel_->setEnabled(false);
  emptyText_ = QStringLiteral("<Listelenecek Kayit Yok>");
  chooser_ = new ColumnChooser(this);
  chooser_->hide();

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  newItemRow_ = new QPushButton(this);
  newItemRow_->setObjectName(QStringLiteral("newItemRow"));
  newItemRow_->setFlat(true);
  // A push button that is not autoDefault ignores Enter in Qt, which is why the event filter below
  // supplies the click. The filter is a child of the button and is deleted with it.
  newItemRow_->setAutoDefault(false);
  newItemRow_->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px;"));
  newItemRow_->hide();
  newItemRow_->installEventFilter(new EnterClicks(newItemRow_));
  connect(newItemRow_, &QPushButton::clicked, this, [this] { emit newItemRequested(); });
  lay->addWidget(groupBox_);
  lay->addWidget(newItemRow_);
  lay->addWidget(view_, 1);
  lay->addWidget(footer_);
  lay->addWidget(filterBox_);
  lay->addWidget(searchLabel_);
  // Giving focus to the grid gives it to the view, where the keys are handled.
  setFocusProxy(view_);

  view_->keyHook = [this](QKeyEvent* e) { return handleKey(e); };
  // A row with no source row behind it gives a negative number, and no activation is reported for
  // it.
  connect(view_, &GridView::rowActivated, this, [this](int row) {
    const int m = rows_->sourceRow(row);
    if (m >= 0) emit rowActivated(m);
  });
  // The row is reported here only if viewMoved says so; moves that come from the link are reported
  // through its followed signal, connected above.
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
    const int m = cur.isValid() ? rows_->sourceRow(cur.row()) : -1;
    if (link_->viewMoved(m)) emit currentRowChanged(m);
  });
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, header_, &GridHeader::layoutFilterEditors);
  connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) {
    if (logical < 0 || logical >= rows_->columns().size()) return;
    // A copy, so the name stays valid even if a slot on titleClicked replaces the columns.
    const QString field = rows_->columns()[logical].fieldName;
    emit titleClicked(field);
    // titleClicked goes out even when sorting by header is switched off.
    if (!headerSorting_) return;
    // sectionClicked carries no modifiers, so they are read from the application.
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    Guarded([&] { sortByColumn(field, mods); });
  });
  // Hiding a section also arrives here, with size 0. Skipping it keeps the last shown width, which
  // layout() saves for hidden columns and setColumnVisible uses to show them again.
  connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    // Stretched widths are the window's, not the user's.
    if (size > 0 && logical < rows_->columns().size() && header_->sectionResizeMode(logical) != QHeaderView::Stretch)
      rows_->column(logical).width = size;
  });
  connect(header_, &GridHeader::filterEdited, this, [this](int logical, const QString& text) {
    Guarded([&] { filterRowEdited(logical, text); });
  });
  connect(header_, &GridHeader::filterLeft, this, &DataGrid::filterRowLeft);
  connect(header_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // popup returns at once, without waiting for a choice. columnMenu may give null, and then
    // nothing opens.
    if (QMenu* m = columnMenu(header_->logicalIndexAt(pos))) m->popup(header_->mapToGlobal(pos));
  });
  connect(groupBox_, &GroupByBox::ungroupRequested, this, [this](const QString& f) { Guarded([&] { ungroupColumn(f); }); });
  connect(filterBox_, &FilterBox::applied, this, [this](const FilterCriteria& c) {
    Guarded([&] { setFilter(c); });
    view_->setFocus();
  });
  connect(filterBox_, &FilterBox::clearRequested, this, [this] { Guarded([&] { clearFilter(); }); });
  connect(filterBox_, &FilterBox::editRequested, this, &DataGrid::showFilterBuilder);
  connect(filterBox_, &FilterBox::builderClosed, this, [this] { view_->setFocus(); });
  connect(chooser_, &ColumnChooser::visibilityChanged, this, &DataGrid::setColumnVisible);
  // Runs after each reset, insertion or removal of rows, and once below for the initial state,
  // since no signal has announced that.
  auto updateEmpty = [this] {
    emptyLabel_->setText(emptyText_);
    emptyLabel_->setVisible(!emptyText_.isEmpty() && rows_->rowCount() == 0);
    emptyLabel_->setGeometry(view_->viewport()->rect());
  };
  connect(rows_, &QAbstractItemModel::modelReset, this, updateEmpty);
  connect(rows_, &QAbstractItemModel::rowsInserted, this, updateEmpty);
  connect(rows_, &QAbstractItemModel::rowsRemoved, this, updateEmpty);
  connect(rows_, &QAbstractItemModel::modelReset, header_, &GridHeader::layoutFilterEditors);
  updateEmpty();
  filterBox_->setCriteria(filter_, [this](const QString& f) { return captionOf(f); });
}

DataGrid::~DataGrid() = default;

// ---- data ---------------------------------------------------------------------------------

void DataGrid::setOwner(GridOwner* owner) {
  owner_ = owner;
  rows_->setOwner(owner);
}

void DataGrid::setModel(QAbstractItemModel* model) {
  // Drops all connections from the old model to this grid. Without it the old model would go on
  // triggering summaries, and setting the same model twice would double every connection.
  if (QAbstractItemModel* old = rows_->sourceModel()) disconnect(old, nullptr, this, nullptr);
  // The callback captures model by reference, so it has to run before this call returns.
  link_->setModel(model, [&] { rows_->setSourceModel(model); });
  if (model) {
    // A reset refreshes the summaries at once, while the smaller changes below only schedule that.
    connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::sourceReset);
    connect(model, &QAbstractItemModel::dataChanged, this, &DataGrid::scheduleSummaries);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& p) {
      // Child rows do not count. A model that loads in batches announces each batch, and only the
      // one after which nothing is left to fetch schedules the summaries.
      if (!p.isValid() && !rows_->sourceModel()->canFetchMore({})) scheduleSummaries();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::scheduleSummaries);
  }
  if (rows_->isGrouped()) rows_->reloadGroups();
  refreshSummaries();
}

QAbstractItemModel* DataGrid::model() const { return rows_->sourceModel(); }

void DataGrid::setColumns(const QList<GridColumn>& columns) {
  // Has to come first: the loop addresses header sections by the index of the new columns.
  rows_->setColumns(columns);
  for (int i = 0; i < columns.size(); ++i) {
    header_->resizeSection(i, columns[i].width);
    view_->setColumnHidden(i, !columns[i].visible);
  }
  updateFilterRow();
  updateGroupBox();
  updateSortMarks();
}

QList<GridColumn> DataGrid::columns() const {
  QList<GridColumn> out = rows_->columns();
  // The header knows what is hidden now, so its answer replaces the stored flag.
  for (int i = 0; i < out.size(); ++i) out[i].visible = !header_->isSectionHidden(i);
  return out;
}

QList<GridColumn> DataGrid::visibleColumns() const {
  QList<GridColumn> out;
  const QList<GridColumn> all = columns();
  for (int v = 0; v < header_->count(); ++v) {
    // v counts positions on screen and l is the column's own index. If column 2 was dragged to the
    // front, logicalIndex(0) is 2 and that column comes first in the result.
    const int l = header_->logicalIndex(v);
    if (l >= 0 && l < all.size() && all[l].visible) out.append(all[l]);
  }
  return out;
}

int DataGrid::columnIndex(const QString& field) const { return rows_->columnOf(field); }

void DataGrid::setColumnVisible(const QString& field, bool visible) {
  const int c = columnIndex(field);
  if (c < 0) return;
  view_->setColumnHidden(c, !visible);
  // A section of width 0 would stay invisible although shown, so it gets its stored width, but at
  // least 30.
  if (visible && header_->sectionSize(c) == 0) header_->resizeSection(c, qMax(30, rows_->columns()[c].width));
  rows_->column(c).visible = visible;
  header_->layoutFilterEditors();
  footer_->update();
  emit layoutChanged();
}

bool DataGrid::isColumnVisible(const QString& field) const {
  const int c = columnIndex(field);
  return c >= 0 && !header_->isSectionHidden(c);
}

void DataGrid::setEmptyText(const QString& text) {
  emptyText_ = text;
  emptyLabel_->setText(text);
  emptyLabel_->setVisible(!text.isEmpty() && rows_->rowCount() == 0);
}

void DataGrid::setNewItemRowText(const QString& text) {
  newItemRow_->setText(text);
  updateNewItemRow();
}

QWidget* DataGrid::newItemRow() const { return newItemRow_; }

// Needs both a text and an editable grid, so the setters of either call this.
void DataGrid::updateNewItemRow() { newItemRow_->setVisible(!newItemRow_->text().isEmpty() && editable()); }

void DataGrid::setFilterRowHint(const QString& hint) { header_->setFilterHint(hint); }

void DataGrid::bestFitColumns() {
  // Only the rows in view count, and none while the grid is hidden.
  for (int c = 0; c < rows_->columnCount(); ++c) {
    if (header_->isSectionHidden(c)) continue;
    // Starts from what the title needs, so a column of short values still shows its caption.
    int w = header_->sectionSizeHint(c);
    if (view_->isVisible() && rows_->rowCount() > 0) w = qMax(w, view_->visibleContentWidth(c));
    // The cap keeps one long text from filling the grid: a title of 80 and content of 900 give
    // 600.
    header_->resizeSection(c, qMin(w, 600));
  }
  emit layoutChanged();
}

void DataGrid::setAutoColumnWidth(bool on) {
  header_->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
  // The stored widths are still the user's, because the sectionResized handler does not record
  // stretched ones.
  if (!on) {
    for (int c = 0; c < rows_->columnCount(); ++c)
      if (!header_->isSectionHidden(c)) header_->resizeSection(c, rows_->columns()[c].width);
  }
}

bool DataGrid::autoColumnWidth() const {
  // setAutoColumnWidth sets one mode for all sections, so the first one answers for the rest; the
  // count is tested because section 0 may not exist.
  return header_->count() > 0 && header_->sectionResizeMode(0) == QHeaderView::Stretch;
}

QString DataGrid::captionOf(const QString& field) const {
  const int c = columnIndex(field);
  // An unknown field is shown by its own name.
  return c >= 0 ? rows_->columns()[c].displayCaption() : field;
}

int DataGrid::currentColumn() const {
  const QModelIndex cur = view_->currentIndex();
  // The current cell may lie in a column that has since been hidden; the first visible column then
  // stands in.
  if (cur.isValid() && !header_->isSectionHidden(cur.column())) return cur.column();
  return view_->firstVisibleColumn();
}

void DataGrid::sourceReset() { refreshSummaries(); }

// ---- editing and selection ------------------------------------------------------------------

void DataGrid::setEditable(bool on) {
  rows_->setEditable(on);
  updateNewItemRow();
  view_->viewport()->update();
}

bool DataGrid::editable() const { return rows_->editable(); }

int DataGrid::currentRow() const {
  const QModelIndex cur = view_->currentIndex();
  return cur.isValid() ? rows_->sourceRow(cur.row()) : -1;
}

void DataGrid::setCurrentRow(int modelRow) {
  const int r = rows_->rowForSource(modelRow);
  // A model row that has no view row leaves the current row where it is.
  if (r >= 0) view_->goToRow(r);
}

QList<QPair<int, int>> DataGrid::selectedRanges() const {
  QList<QPair<int, int>> all;
  if (!view_->selectionModel()) return all;
  // Only the top and bottom of a range matter. Ranges over the same rows in different columns give
  // the same row numbers, and the merge below folds them together.
  for (const QItemSelectionRange& r : view_->selectionModel()->selection()) all += rows_->sourceRanges(r.top(), r.bottom());
  std::sort(all.begin(), all.end());
  QList<QPair<int, int>> merged;
  for (const auto& r : all) {
    // Ranges that touch or overlap become one: [0,2], [3,4] and [5,7] end as [0,7]. The qMax keeps
    // the longer end when one range lies inside another.
    if (!merged.isEmpty() && r.first <= merged.last().second + 1) {
      merged.last().second = qMax(merged.last().second, r.second);
    } else {
      merged.append(r);
    }
  }
  return merged;
}

int DataGrid::selectedCount() const {
  int n = 0;
  // Both ends are inclusive, so [0,4] counts 5. No row counts twice, because the ranges are
  // already merged.
  for (const auto& r : selectedRanges()) n += r.second - r.first + 1;
  return n;
}

void DataGrid::selectAll() { view_->selectAll(); }
void DataGrid::clearSelection() { view_->clearSelection(); }

// ---- layout -------------------------------------------------------------------------------

GridLayout DataGrid::layout() const {
  GridLayout l;
  const QList<GridColumn> all = columns();
  for (int v = 0; v < header_->count(); ++v) {
    const int c = header_->logicalIndex(v);
    if (c < 0 || c >= all.size()) continue;
    // A hidden section reports size 0, so its stored width is saved instead. Columns are appended
    // in screen order, which is how the layout records their positions.
    l.columns.append({all[c].fieldName, header_->isSectionHidden(c) ? all[c].width : header_->sectionSize(c), all[c].visible});
  }
  l.sort = sort_;
  l.groupFields = groups_;
  l.summaries = summaries_;
  l.footerVisible = footerVisible_;
  l.groupFootersVisible = rows_->groupFootersVisible();
  return l;
}

void DataGrid::applyLayout(const GridLayout& l, bool notify) {
  int target = 0;
  for (const GridLayoutColumn& lc : l.columns) {
    const int c = columnIndex(lc.field);
    if (c < 0) continue;
    // target advances only for fields the grid has, so these fill the places from the left without
    // gaps and unlisted columns follow in their present order. With A B C D and a layout of C, A
    // the result is C A B D. The visual index is looked up each time because earlier moves shift
    // it.
    header_->moveSection(header_->visualIndex(c), target++);
    if (lc.width > 0) {
      // Stored directly as well, because the sectionResized handler ignores a stretched section.
      rows_->column(c).width = lc.width;
      header_->resizeSection(c, lc.width);
    }
    view_->setColumnHidden(c, !lc.visible);
    rows_->column(c).visible = lc.visible;
  }
  // Summaries, sort keys and groups that name a field the grid does not have are dropped, so a
  // layout made for other columns can still be applied.
  GridSummaryItems items;
  for (const GridSummaryItem& s : l.summaries)
    if (columnIndex(s.field) >= 0) items.append(s);
  GridSortKeys sort;
  for (const GridSortKey& k : l.sort)
    if (columnIndex(k.field) >= 0) sort.append(k);
  QStringList groups;
  // A field can group only once, whatever the case its name is written in.
  for (const QString& g : l.groupFields)
    if (columnIndex(g) >= 0 && !groups.contains(g, Qt::CaseInsensitive)) groups.append(g);

  // Both values have to be taken before the members change: before is compared with the new order,
  // and wasGrouped makes regroup run even when the new layout has no groups left.
  const GridSortKeys before = effectiveSort();
  const bool wasGrouped = rows_->isGrouped();
  summaries_ = items;
  footerVisible_ = l.footerVisible;
  footer_->setVisible(footerVisible_);
  rows_->setGroupFootersVisible(l.groupFootersVisible);
  sort_ = sort;
  groups_ = groups;
  const bool changed = effectiveSort() != before;
  if (wasGrouped || !groups_.isEmpty()) {
    regroup(notify && changed);
  } else if (notify && changed) {
    // Without groups regroup is not called, so the changed order is announced here; with notify
    // false it changes silently.
    emit sortChanged(effectiveSort());
  }
  updateSortMarks();
  updateGroupBox();
  header_->layoutFilterEditors();
  refreshSummaries();
  emit layoutChanged();
}

void DataGrid::saveLayout(IniFile& ini, const QString& section) const { layout().save(ini, section); }

bool DataGrid::restoreLayout(const IniFile& ini, const QString& section, bool notify) {
  GridLayout l;
  // Loaded into a local layout first, so a failed load leaves the grid as it was.
  if (!l.load(ini, section)) return false;
  applyLayout(l, notify);
  return true;
}

// ---- output -------------------------------------------------------------------------------

std::unique_ptr<GridRowSource> DataGrid::rowSource(RowScope scope) const {
  // The three lists run in parallel: the same index in each describes one visible column, in
  // screen order. modelCols holds columns of the source model, not of the grid.
  const QList<GridColumn> cols = visibleColumns();
  QStringList fields;
  QList<int> modelCols;
  QList<GridColumnKind> kinds;
  for (const GridColumn& c : cols) {
    fields << c.fieldName;
    modelCols << rows_->sourceColumn(columnIndex(c.fieldName));
    kinds << c.kind;
  }
  if (scope == RowScope::All) {
    if (owner_) {
      // The owner is asked first for all rows; if it returns null, the rows of the source model
      // are used.
      if (auto src = owner_->allRows(fields)) return src;
    }
    return std::make_unique<ModelRowSource>(rows_->sourceModel(), modelCols, kinds);
  }
  // For any other scope the owner is not asked: the selected ranges are already source model rows.
  return std::make_unique<ModelRowSource>(rows_->sourceModel(), modelCols, kinds, selectedRanges());
}

void DataGrid::showColumnChooser() {
  QList<GridColumn> shown;
  const QList<GridColumn> all = columns();
  // Takes every column in screen order, hidden ones included, since those are the ones a user may
  // want back.
  for (int v = 0; v < header_->count(); ++v) shown.append(all[header_->logicalIndex(v)]);
  chooser_->setColumns(shown);
  chooser_->resize(220, 300);
  // The chooser is 220 wide, so it ends 10 short of the right edge: a grid 1000 wide puts it at
  // 770. In a grid narrower than 230 it starts at the left edge.
  chooser_->move(mapToGlobal(QPoint(qMax(0, width() - 230), 0)));
  chooser_->show();
  chooser_->list()->setFocus();
}
