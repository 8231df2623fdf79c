// DataGrid: the keyboard (incremental search, filter keys) and the column menu.
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridOwner.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"

namespace {
// Rows the grid looks through itself when the owner does not search; a windowed list
// is searched by its owner on the server.
constexpr int kLocalSearchRows = 10000;

// Turns key presses on the grid into filter, menu and search actions, and builds the menu of a
// column. handleKey takes the grid-wide keys first and hands the rest to searchKey, which edits
// search_ and calls runSearch to move the current row. runSearch asks the owner and falls back to
// localSearch when the owner does not search. search_, searchRow_ and searchLabel_ form the search
// state, and endSearch resets them together. The menu's entries act through the grid's own
// setters, so a choice there takes the same path as a call from code.
QString turkishUpper(const QString& s) {
  static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  return tr.toUpper(s);
}
}  // namespace

// Returns true for a key that needs no further handling. While a cell is being edited it takes
// nothing, so typed letters reach the editor and not the search.
bool DataGrid::handleKey(QKeyEvent* e) {
  if (view_->isEditing()) return false;
  // The keypad flag is dropped so that the exact comparisons below also match keys that carry it,
  // such as Up on the numeric keypad.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const int key = e->key();
  if (key == Qt::Key_F && mods == Qt::ControlModifier) {
    endSearch();
    showFilterBuilder();
    return true;
  }
  if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
    // Without a current column columnMenu returns null: nothing opens, but the key still counts as
    // handled.
    const int c = currentColumn();
    if (QMenu* m = columnMenu(c)) {
      const int x = c >= 0 ? header_->sectionViewportPosition(c) : 0;
      m->popup(header_->mapToGlobal(QPoint(x, header_->height())));
    }
    return true;
  }
  // Must come before the Escape test: the first Escape ends a running search, and only the next
  // one is left to the form.
  if (searchKey(e)) return true;
  if (key == Qt::Key_Escape) {
    e->ignore();  // nothing of the grid's to cancel: the form's Escape
    return true;
  }
  // Up from the first row, or with no current row at all, as in an empty list, moves into the
  // filter row; filterRowLeft is the way back.
  if (key == Qt::Key_Up && mods == Qt::NoModifier && header_->filterRowVisible() &&
      (!view_->currentIndex().isValid() || view_->currentIndex().row() == 0)) {
    header_->focusFilter(qMax(0, currentColumn()));
    return true;
  }
  return false;
}

// Takes the keys of the incremental search. Backspace, Escape and Ctrl+Up/Down belong to it only
// while a search is running; a printable character starts or extends one.
bool DataGrid::searchKey(QKeyEvent* e) {
  // Shift is ignored because capitals are typed with it; the character itself comes from the
  // event's text.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  const int key = e->key();
  if (!search_.isEmpty()) {
    if (key == Qt::Key_Escape) {
      endSearch();
      return true;
    }
    if (key == Qt::Key_Backspace) {
      // No new search is needed: a row that starts with "MEH" also starts with "ME", so the
      // current row still fits.
      search_.chop(1);
      if (search_.isEmpty()) {
        endSearch();
      } else {
        searchLabel_->setText(QStringLiteral("Aranan: ") + search_);
      }
      return true;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && mods == Qt::ControlModifier) {
      runSearch(key == Qt::Key_Down, true);
      return true;
    }
  }
  const QString text = e->text();
  if (mods == Qt::NoModifier && !text.isEmpty() && text[0].isPrint()) {
    if (text == QLatin1String(" ") && search_.isEmpty()) return false;  // Space: check box, selection
    search_ += text;
    // The character is already part of search_ here; runSearch takes it off again when nothing
    // matches.
    runSearch(true, false);
    return true;
  }
  // Pressing Ctrl sends a key event of its own before Ctrl+Down arrives. Without this test that
  // event would end the search the user wants to continue.
  const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                            key == Qt::Key_Meta || key == Qt::Key_AltGr;
  if (!search_.isEmpty() && !modifierOnly) endSearch();
  return false;
}

void DataGrid::endSearch() {
  search_.clear();
  searchRow_ = -1;
  searchLabel_->hide();
}

// Looks for a displayed text that starts with search_, beginning at start itself and without
// wrapping round. Returns the model row, or -1.
int DataGrid::localSearch(int column, int start, bool forward) const {
  QAbstractItemModel* m = rows_->sourceModel();
  if (!m) return -1;
  // Both sides are raised by Turkish rules, where i becomes İ and ı becomes I: typing "i" finds
  // "İzmir" but not "Isparta".
  const QString prefix = turkishUpper(search_);
  const int n = m->rowCount();
  // runSearch may step one past either end. With 50 rows, start 50 becomes 49; with no rows the
  // result is 0 and the loop does not run.
  int row = qBound(0, start, qMax(0, n - 1));
  for (int i = 0; i < kLocalSearchRows && row >= 0 && row < n; ++i, row += forward ? 1 : -1) {
    if (turkishUpper(rows_->sourceDisplayText(row, column)).startsWith(prefix)) return row;
  }
  return -1;
}

// With next unset the current row is tried too, so a longer text stays on a row that still
// matches; with next set the search begins one row further on.
void DataGrid::runSearch(bool forward, bool next) {
  const int col = currentColumn();
  if (col < 0 || search_.isEmpty()) return;
  const QString field = rows_->columns()[col].fieldName;
  int start = currentRow();
  if (start < 0) start = 0;
  if (next) start += forward ? 1 : -1;
  int found = GridOwner::kNotHandled;
  if (owner_) {
    // A failed owner search counts as no match. Leaving kNotHandled in place would start the local
    // search instead.
    if (!Guarded([&] { found = owner_->locateRow(field, search_, start, forward); })) found = -1;
  }
  if (found == GridOwner::kNotHandled) found = localSearch(col, start, forward);
  // Searches answer in model rows, while the view counts grid rows, group rows included.
  const int gridRow = found >= 0 ? rows_->rowForSource(found) : -1;
  if (gridRow >= 0) {
    searchRow_ = found;
    view_->goToRow(gridRow);
    view_->setCurrentIndex(rows_->index(gridRow, col));
  } else if (!next) {
    search_.chop(1);  // a letter that matches nothing is not taken
    QApplication::beep();
  }
  // When the very first letter matched nothing, search_ is empty again and the label stays hidden.
  searchLabel_->setVisible(!search_.isEmpty());
  searchLabel_->setText(QStringLiteral("Aranan: ") + search_);
}

// Builds the menu anew on each call so its check marks show the present state. The previous menu
// is deleted, so a pointer from an earlier call must not be kept.
QMenu* DataGrid::columnMenu(int logical) {
  if (logical < 0 || logical >= rows_->columns().size()) return nullptr;
  delete menu_;
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("columnMenu"));
  const GridColumn col = rows_->columns()[logical];
  // The actions run later, so they capture this copy of the name and not a reference into the
  // column list.
  const QString field = col.fieldName;
  auto add = [&](QMenu* m, const QString& text, auto fn) {
    QAction* a = m->addAction(text);
    connect(a, &QAction::triggered, this, [fn] { Guarded(fn); });
    return a;
  };
  // Sets the direction outright instead of toggling it. Keys of group fields stay and other keys
  // go: with a group on City, sorting by Amount leaves City, then Amount.
  add(menu_, QStringLiteral("Artan Sırala"), [this, field] {
    GridSortKeys keys;
    for (const GridSortKey& k : sort_)
      if (groups_.contains(k.field, Qt::CaseInsensitive)) keys.append(k);
    // setSortKeys keeps the first of two keys on a field, so the old key of a grouped column must
    // go or its old direction would win.
    keys.removeIf([&](const GridSortKey& k) { return k.field.compare(field, Qt::CaseInsensitive) == 0; });
    keys.append({field, Qt::AscendingOrder});
    setSortKeys(keys);
  });
  add(menu_, QStringLiteral("Azalan Sırala"), [this, field] {
    GridSortKeys keys;
    for (const GridSortKey& k : sort_)
      if (groups_.contains(k.field, Qt::CaseInsensitive)) keys.append(k);
    keys.removeIf([&](const GridSortKey& k) { return k.field.compare(field, Qt::CaseInsensitive) == 0; });
    keys.append({field, Qt::DescendingOrder});
    setSortKeys(keys);
  });
  // On a grouped column this only drops the chosen direction; effectiveSort then sorts the group
  // ascending.
  add(menu_, QStringLiteral("Sıralamayı Kaldır"), [this, field] { sortByColumn(field, Qt::ControlModifier); });
  menu_->addSeparator();
  if (groups_.contains(field, Qt::CaseInsensitive)) {
    add(menu_, QStringLiteral("Gruplamadan Çıkar"), [this, field] { ungroupColumn(field); });
  } else {
    add(menu_, QStringLiteral("Bu Kolona Göre Grupla"), [this, field] { groupByColumn(field); });
  }
  // Switching the box off also removes the grouping, see setGroupByBoxVisible.
  QAction* box = add(menu_, QStringLiteral("Gruplama Kutusu"), [this] { setGroupByBoxVisible(!groupByBoxVisible()); });
  box->setCheckable(true);
  box->setChecked(groupByBoxVisible());
  menu_->addSeparator();
  struct Pos {
    GridSummaryPosition position;
    const char* caption;
  };
  static const Pos positions[] = {{GridSummaryPosition::Footer, "Alt Bilgi Özeti"},
                                  {GridSummaryPosition::GroupRow, "Grup Satırı Özeti"},
                                  {GridSummaryPosition::GroupFooter, "Grup Alt Bilgi Özeti"}};
  static const GridSummaryKind kinds[] = {GridSummaryKind::None, GridSummaryKind::Sum, GridSummaryKind::Count,
                                          GridSummaryKind::Min, GridSummaryKind::Max, GridSummaryKind::Average};
  for (const Pos& p : positions) {
    QMenu* sub = menu_->addMenu(QString::fromUtf8(p.caption));
    // An action group is exclusive by default, so one kind is checked per position.
    auto* group = new QActionGroup(sub);
    GridSummaryKind current = GridSummaryKind::None;
    for (const GridSummaryItem& s : summaries_)
      if (s.position == p.position && s.field.compare(field, Qt::CaseInsensitive) == 0) current = s.kind;
    for (GridSummaryKind k : kinds) {
      const bool numericOnly = k == GridSummaryKind::Sum || k == GridSummaryKind::Average;
      // A column that is not numeric is offered none, count, minimum and maximum only.
      if (numericOnly && !gridColumnKindIsNumeric(col.kind)) continue;
      const QString text = k == GridSummaryKind::None ? QStringLiteral("Yok") : gridSummaryKindCaption(k);
      const GridSummaryPosition pos = p.position;
      QAction* a = add(sub, text, [this, field, pos, k] {
        setSummary(field, pos, k);
        // Footer values are neither shown nor asked for while the footer is hidden, so choosing
        // one brings it up.
        if (pos == GridSummaryPosition::Footer && k != GridSummaryKind::None) setFooterVisible(true);
      });
      a->setCheckable(true);
      a->setChecked(k == current);
      group->addAction(a);
    }
  }
  QAction* foot = add(menu_, QStringLiteral("Liste Alt Bilgi"), [this] { setFooterVisible(!footerVisible()); });
  foot->setCheckable(true);
  foot->setChecked(footerVisible());
  QAction* gfoot = add(menu_, QStringLiteral("Grup Alt Bilgi"), [this] { setGroupFootersVisible(!groupFootersVisible()); });
  gfoot->setCheckable(true);
  gfoot->setChecked(groupFootersVisible());
  menu_->addSeparator();
  QAction* frow = add(menu_, QStringLiteral("Filtre Satırı"), [this] { setFilterRowVisible(!filterRowVisible()); });
  frow->setCheckable(true);
  frow->setChecked(filterRowVisible());
  add(menu_, QStringLiteral("Filtre Kutusu... (Ctrl+F)"), [this] { showFilterBuilder(); });
  add(menu_, QStringLiteral("Kolon Seçici..."), [this] { showColumnChooser(); });
  add(menu_, QStringLiteral("Kolonu Gizle"), [this, field] { setColumnVisible(field, false); });
  return menu_;
}
