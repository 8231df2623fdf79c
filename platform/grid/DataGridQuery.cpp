// DataGrid: what the grid asks of its owner - filter, sort, grouping and summaries.
#include <QTimer>

#include "platform/grid/DataGrid.h"
#include "platform/grid/detail/FilterBox.h"
#include "platform/grid/detail/FilterRowSyntax.h"
#include "platform/grid/GridFooter.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridOwner.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/grid/detail/GroupByBox.h"
#include "platform/ui/ActionGuard.h"

namespace {
// Holds the grid's filter, sort keys, group fields and summaries, and turns changes to them into
// signals and requests to the owner. setFilter, setSortKeys, setGroupFields and setSummaries clean
// their input and stop early when it equals what is held. Sorting and grouping meet in
// effectiveSort, which puts the group fields first; regroup hands that order to the row model and
// makes sure the groups are read. Footer summaries take their own path through refreshSummaries,
// at once or gathered by scheduleSummaries.
bool sameField(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The root's own conditions on a field, when the root is a plain AND group (the filter
// row shows and edits only those).
bool plainRoot(const FilterCriteria& root) { return root.group && root.join == FilterJoin::And && !root.negated; }
}  // namespace

// ---- filter -----------------------------------------------------------------------------

void DataGrid::setFilterRowVisible(bool on) {
  // The row must be shown first, because updateFilterRow does nothing while it is hidden and its
  // texts may be out of date.
  header_->setFilterRowVisible(on);
  updateFilterRow();
}

bool DataGrid::filterRowVisible() const { return header_->filterRowVisible(); }

void DataGrid::setFilterBoxAlwaysVisible(bool on) {
  filterBox_->setMode(on ? FilterBox::Mode::Always : FilterBox::Mode::WhenFiltered);
}

void DataGrid::setFilter(const FilterCriteria& criteria, bool notify) {
  const FilterCriteria next = criteria.pruned();
  if (next == filter_) {
    // The filter is unchanged but a cell's text may not be, for example when another spelling
    // parses to the same condition, so the cells are written again.
    updateFilterRow();
    return;
  }
  // Stored before the cells are updated and the signal goes out, since updateFilterRow and slots
  // calling filter() read it.
  filter_ = next;
  updateFilterRow();
  filterBox_->setCriteria(filter_, [this](const QString& f) { return captionOf(f); });
  if (notify) emit filterChanged(filter_);
}

QString DataGrid::filterText() const { return filter_.toText([this](const QString& f) { return captionOf(f); }); }

void DataGrid::showFilterBuilder() {
  const int c = currentColumn();
  filterBox_->openBuilder(rows_->columns(), filter_, c >= 0 ? rows_->columns()[c].fieldName : QString());
}

// Writes each cell from the filter. A plain AND root shows the first direct condition on each
// column, and a root that is a single condition fills its own column. With an OR or negated root
// the cells are blank, as one cell could not express it.
void DataGrid::updateFilterRow() {
  if (!header_->filterRowVisible()) return;
  const QList<GridColumn>& cols = rows_->columns();
  for (int i = 0; i < cols.size(); ++i) {
    QString text;
    if (plainRoot(filter_)) {
      for (const FilterCriteria& c : filter_.children) {
        if (!c.group && sameField(c.field, cols[i].fieldName)) {
          text = FilterRowSyntax::format(c, cols[i]);
          break;
        }
      }
    } else if (!filter_.group && sameField(filter_.field, cols[i].fieldName)) {
      text = FilterRowSyntax::format(filter_, cols[i]);
    }
    header_->setFilterText(i, text);
  }
}

// Turns the text of one cell into a condition and puts it into the filter. Text that does not
// parse marks the cell and leaves the filter as it was.
void DataGrid::filterRowEdited(int logical, const QString& text) {
  if (logical < 0 || logical >= rows_->columns().size()) return;
  const GridColumn& col = rows_->columns()[logical];
  bool ok = false;
  const FilterCriteria cond = FilterRowSyntax::parse(text, col, &ok);
  if (!ok) {
    header_->setFilterInvalid(logical, true);
    return;
  }
  header_->setFilterInvalid(logical, false);
  FilterCriteria root = filter_;
  // Another kind of root becomes one child of a new AND group: "A or B" with an edit on C gives
  // "(A or B) and C".
  if (!plainRoot(root)) root = FilterCriteria::makeGroup(FilterJoin::And, {root});
  // Replace the root's own conditions on this field; conditions in groups stay.
  std::vector<FilterCriteria> kept;
  int at = -1;
  for (const FilterCriteria& c : root.children) {
    if (!c.group && sameField(c.field, col.fieldName)) {
      // Remembers where the first old condition stood so the new one takes its place. From City,
      // Name, City an edit on City gives City, Name: at is 0 and kept holds only Name.
      if (at < 0) at = int(kept.size());
      continue;
    }
    kept.push_back(c);
  }
  // An emptied cell yields an empty condition, which just removes the old ones. A column that had
  // none gets its condition at the end.
  if (!cond.isEmpty()) kept.insert(at < 0 ? kept.end() : kept.begin() + at, cond);
  root.children = std::move(kept);
  header_->setFilterText(logical, text);
  setFilter(root);
}

// Moves from the filter row to the rows, keeping the current row or taking the first. Without rows
// only the focus moves.
void DataGrid::filterRowLeft(int logical) {
  if (rows_->rowCount() == 0) {
    view_->setFocus();
    return;
  }
  view_->setFocus();
  const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : 0;
  // A hidden column cannot be the current cell, so the first visible one stands in; qMax covers
  // the case that there is none.
  const QModelIndex idx = rows_->index(row, header_->isSectionHidden(logical) ? qMax(0, view_->firstVisibleColumn()) : logical);
  view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---- sort ---------------------------------------------------------------------------------

GridSortKeys DataGrid::effectiveSort() const {
  // With a group on City and the keys Name ascending, City descending, the result is City
  // descending, Name ascending. A group field without a key sorts ascending. Entry i is the i-th
  // group field for every group level, which regroup relies on.
  GridSortKeys out;
  for (const QString& g : groups_) {
    GridSortKey k{g, Qt::AscendingOrder};
    for (const GridSortKey& s : sort_)
      if (sameField(s.field, g)) k.order = s.order;
    out.append(k);
  }
  for (const GridSortKey& s : sort_)
    if (!groups_.contains(s.field, Qt::CaseInsensitive)) out.append(s);
  return out;
}

void DataGrid::setSortKeys(const GridSortKeys& keys, bool notify) {
  GridSortKeys clean;
  for (const GridSortKey& k : keys) {
    bool dup = false;
    // The first key on a field wins; later ones, whatever their case, are dropped.
    for (const GridSortKey& c : clean) dup = dup || sameField(c.field, k.field);
    if (!dup && !k.field.isEmpty()) clean.append(k);
  }
  if (clean == sort_) return;
  // Taken before sort_ changes. The keys can differ while the order does not: adding City
  // ascending when City is already grouped without a key changes the layout but sends no
  // sortChanged.
  const GridSortKeys before = effectiveSort();
  sort_ = clean;
  updateSortMarks();
  const bool changed = effectiveSort() != before;
  if (rows_->isGrouped()) {
    // regroup sends sortChanged itself, because the row model must know the new directions before
    // the owner reloads.
    regroup(notify && changed);
  } else if (notify && changed) {
    emit sortChanged(effectiveSort());
  }
  emit layoutChanged();
}

// Works out the new keys for a click and leaves checking and signals to setSortKeys. A grouped
// column is toggled in place even without Shift, so the other keys survive.
void DataGrid::sortByColumn(const QString& field, Qt::KeyboardModifiers modifiers) {
  GridSortKeys keys = sort_;
  int at = -1;
  for (int i = 0; i < keys.size(); ++i)
    if (sameField(keys[i].field, field)) at = i;
  auto flip = [](Qt::SortOrder o) { return o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder; };
  if (modifiers & Qt::ControlModifier) {
    if (at >= 0) keys.removeAt(at);
  } else if ((modifiers & Qt::ShiftModifier) || groups_.contains(field, Qt::CaseInsensitive)) {
    if (at >= 0) {
      keys[at].order = flip(keys[at].order);
    } else {
      // A grouped column without a key is already shown ascending, so its first click has to give
      // descending to have an effect.
      keys.append({field, groups_.contains(field, Qt::CaseInsensitive) ? Qt::DescendingOrder : Qt::AscendingOrder});
    }
  } else {
    // With the keys Name ascending, Date descending, a plain click on Date leaves only Date
    // ascending, apart from group keys.
    const Qt::SortOrder order = at >= 0 ? flip(keys[at].order) : Qt::AscendingOrder;
    GridSortKeys next;
    for (const GridSortKey& k : keys)
      if (groups_.contains(k.field, Qt::CaseInsensitive)) next.append(k);  // group directions stay
    next.append({field, order});
    keys = next;
  }
  setSortKeys(keys);
}

void DataGrid::updateSortMarks() {
  QMap<int, QPair<int, Qt::SortOrder>> marks;
  const GridSortKeys eff = effectiveSort();
  // The mark carries the key's place in the effective sort, so group fields come first. A field
  // without a column gets no mark but still uses up its place.
  for (int i = 0; i < eff.size(); ++i) {
    const int c = columnIndex(eff[i].field);
    if (c >= 0) marks.insert(c, {i, eff[i].order});
  }
  header_->setSortKeys(marks);
}

// ---- grouping -----------------------------------------------------------------------------

GridSummaryItems DataGrid::groupSummaryItems() const {
  GridSummaryItems out;
  for (const GridSummaryItem& s : summaries_)
    if (s.position != GridSummaryPosition::Footer && s.kind != GridSummaryKind::None) out.append(s);
  return out;
}

// Applies groups_, the directions and the group summaries to the row model. The model is
// configured before sortChanged goes out, so that an owner reloading in its slot gets groups by
// the new fields.
void DataGrid::regroup(bool notifySort) {
  QList<Qt::SortOrder> orders;
  const GridSortKeys eff = effectiveSort();
  for (int i = 0; i < groups_.size(); ++i) orders.append(eff[i].order);
  rows_->configureGrouping(groups_, orders, groupSummaryItems());
  // Read before the signal: a reload inside a slot changes the count, and the groups are then not
  // read a second time.
  const int resets = rows_->sourceResets();
  if (notifySort) emit sortChanged(eff);
  // The owner usually re-runs its query on the new order, which reloads the groups; when
  // it did not, read them here.
  if (rows_->sourceResets() == resets) rows_->reloadGroups();
  updateGroupBox();
  updateSortMarks();
}

void DataGrid::setGroupFields(const QStringList& fields) {
  QStringList clean;
  // Unknown and repeated fields are dropped, and the column's own spelling is kept: "city" is
  // stored as "City" if the column is named so.
  for (const QString& f : fields)
    if (columnIndex(f) >= 0 && !clean.contains(f, Qt::CaseInsensitive)) clean.append(rows_->columns()[columnIndex(f)].fieldName);
  if (clean == groups_) return;
  const GridSortKeys before = effectiveSort();
  groups_ = clean;
  // Grouping by the only sort field, ascending, leaves the order as it was; sortChanged is then
  // not sent and regroup reads the groups itself.
  regroup(effectiveSort() != before);
  emit layoutChanged();
}

void DataGrid::groupByColumn(const QString& field) {
  if (groups_.contains(field, Qt::CaseInsensitive)) return;
  setGroupFields(groups_ + QStringList{field});
  setGroupByBoxVisible(true);
}

void DataGrid::ungroupColumn(const QString& field) {
  QStringList next = groups_;
  next.removeIf([&](const QString& g) { return sameField(g, field); });
  setGroupFields(next);
}

void DataGrid::setGroupByBoxVisible(bool on) {
  groupBox_->setVisible(on);
  // Hiding the box shows every row again, as the list's grouping switch does.
  if (!on && !groups_.isEmpty()) setGroupFields({});
}

// isHidden tells the box's own setting; isVisible would also be false while the grid itself is not
// on screen.
bool DataGrid::groupByBoxVisible() const { return !groupBox_->isHidden(); }

void DataGrid::setGroupFootersVisible(bool on) {
  rows_->setGroupFootersVisible(on);
  emit layoutChanged();
}

bool DataGrid::groupFootersVisible() const { return rows_->groupFootersVisible(); }

bool DataGrid::setGroupExpanded(int gridRow, bool expanded) {
  // Stays false when the call fails inside Guarded, so a failure reads as not expanded or
  // collapsed.
  bool done = false;
  Guarded([&] { done = rows_->setExpanded(gridRow, expanded); });
  return done;
}

void DataGrid::updateGroupBox() {
  QStringList captions;
  for (const QString& g : groups_) captions << captionOf(g);
  groupBox_->setGroups(groups_, captions);
}

// ---- summaries ----------------------------------------------------------------------------

void DataGrid::setSummaries(const GridSummaryItems& items) {
  GridSummaryItems clean;
  for (const GridSummaryItem& s : items) {
    if (s.kind == GridSummaryKind::None || columnIndex(s.field) < 0) continue;
    // Here the last item for a field and position wins, unlike the sort keys, where the first one
    // does.
    clean.removeIf([&](const GridSummaryItem& c) { return c.position == s.position && sameField(c.field, s.field); });
    clean.append(s);
  }
  if (clean == summaries_) return;
  const GridSummaryItems groupBefore = groupSummaryItems();
  summaries_ = clean;
  // Reloading the groups is only worth it when a group summary changed; a footer change leaves
  // them alone. The order is untouched, hence no sort signal.
  if (rows_->isGrouped() && !(groupSummaryItems() == groupBefore)) regroup(false);
  refreshSummaries();
  emit layoutChanged();
}

void DataGrid::setSummary(const QString& field, GridSummaryPosition position, GridSummaryKind kind) {
  GridSummaryItems items = summaries_;
  // At most one kind is held per field and position, so the old one goes first; None only removes.
  items.removeIf([&](const GridSummaryItem& c) { return c.position == position && sameField(c.field, field); });
  if (kind != GridSummaryKind::None) items.append({field, kind, position, QString()});
  setSummaries(items);
}

void DataGrid::setFooterVisible(bool on) {
  if (footerVisible_ == on) return;
  // Must be set before refreshSummaries, which reads it: when the footer goes off, the texts are
  // cleared without asking the owner.
  footerVisible_ = on;
  footer_->setVisible(on);
  refreshSummaries();
  emit layoutChanged();
}

bool DataGrid::footerVisible() const { return footerVisible_; }

// Gathers requests: five calls before control returns to the event loop lead to one query. A
// hidden footer needs none, as setFooterVisible refreshes when it is shown.
void DataGrid::scheduleSummaries() {
  if (summariesPending_ || !footerVisible_) return;
  summariesPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the refresh, so that a change arriving during it can schedule another.
    summariesPending_ = false;
    refreshSummaries();
  });
}

// Asks the owner for the footer values in one call. If the footer is hidden, there is nothing to
// ask or the call fails, empty texts go to the footer, so no old totals remain.
void DataGrid::refreshSummaries() {
  GridSummaryItems items;
  for (const GridSummaryItem& s : summaries_)
    if (s.position == GridSummaryPosition::Footer) items.append(s);
  QHash<int, QString> texts, tips;
  if (footerVisible_ && owner_ && !items.isEmpty() && rows_->sourceModel()) {
    QVariantList values;
    if (Guarded([&] { values = owner_->summaries(items); })) {
      for (int i = 0; i < items.size(); ++i) {
        const int c = columnIndex(items[i].field);
        // Values belong to items by position; value(i) gives an invalid QVariant when the owner
        // returned fewer than were asked for.
        texts.insert(c, rows_->summaryText(items[i], values.value(i)));
        tips.insert(c, gridSummaryKindCaption(items[i].kind));
      }
    }
  }
  footer_->setTexts(texts, tips);
}

QString DataGrid::footerText(const QString& field) const {
  const int c = columnIndex(field);
  return c >= 0 ? footer_->text(c) : QString();
}
