/*
 * Shows the rows of an analysis in a grid through order_, a list of source row numbers, so no row
 * is copied: filter, sort and drill-down only decide which numbers stand in it and in what
 * sequence. A change to one of them ends in Yenile, which rebuilds the list inside a model reset
 * and then lets the grid refresh its summaries. Cells, totals and groups are read from the source
 * through those numbers. The source has to be set before Bagla can add columns, and Yenile has to
 * follow when its rows change.
 */
#include "forms/analysis/AnalizListesi.h"

#include <QSet>
#include <algorithm>

#include "platform/decimal/Para.h"
#include "forms/analysis/AnalizFiltresi.h"
#include "forms/analysis/AnalizSatirlari.h"
#include "platform/grid/DataGrid.h"

TAnalizListesi::TAnalizListesi(QObject* parent) : QAbstractTableModel(parent) {}

QList<GridColumn> TAnalizListesi::Kolonlar() const {
  QList<GridColumn> out;
  if (!src_) return out;
  for (int f = 0; f < src_->fieldCount(); ++f) {
    GridColumn c;
    c.fieldName = src_->fieldName(f);
    c.caption = src_->fieldCaption(f);
    c.kind = src_->kolonTuru(f);
    if (c.kind == GridColumnKind::Money) c.displayFormat = QStringLiteral("#,##0.00");
    c.readOnly = true;
    c.modelColumn = f;
    out.append(c);
  }
  return out;
}

void TAnalizListesi::Bagla(DataGrid* grid) {
  // Linking happens once per grid. Bagla is called again on later page visits and runs, and
  // repeated connections would rebuild the list several times for one change.
  if (grid_ != grid) {
    grid_ = grid;
    grid->setOwner(this);
    grid->setModel(this);
    connect(grid, &DataGrid::filterChanged, this, &TAnalizListesi::setFilter);
    connect(grid, &DataGrid::sortChanged, this, &TAnalizListesi::setSort);
  }
  // Columns for the fields that have none; the ones the grid has keep their settings.
  QList<GridColumn> cols = grid->columns();
  bool added = false;
  for (const GridColumn& c : Kolonlar()) {
    // Field and column are matched by name, ignoring case. If a new query moves a field from
    // position 2 to 4, only modelColumn changes and the column keeps the rest.
    auto it = std::find_if(cols.begin(), cols.end(), [&](const GridColumn& g) {
      return g.fieldName.compare(c.fieldName, Qt::CaseInsensitive) == 0;
    });
    if (it == cols.end()) {
      cols.append(c);
      added = true;
    } else if (it->modelColumn != c.modelColumn) {
      it->modelColumn = c.modelColumn;
      added = true;
    }
  }
  if (added) grid->setColumns(cols);
  // The signals report later changes only, so a filter or sort the grid already has is taken over
  // here before the first rebuild.
  filter_ = grid->filter();
  sort_ = grid->effectiveSort();
  Yenile();
}

void TAnalizListesi::Yenile() {
  beginResetModel();
  rebuild();
  endResetModel();
  if (grid_) grid_->refreshSummaries();
}

// limited_ is kept apart from limit_ so that an empty list means "no rows" and not "no limit". The
// signal goes out after the rebuild, so a listener that asks for rowCount gets the new number.
void TAnalizListesi::SatirlariSinirla(const QList<int>& sourceRows) {
  limited_ = true;
  limit_ = sourceRows;
  Yenile();
  emit sinirDegisti();
}

void TAnalizListesi::SiniriKaldir() {
  // With no limit set there is neither a rebuild nor a signal; a caller that needs fresh rows
  // calls Yenile or Bagla as well.
  if (!limited_) return;
  limited_ = false;
  limit_.clear();
  Yenile();
  emit sinirDegisti();
}

void TAnalizListesi::setFilter(const FilterCriteria& criteria) {
  filter_ = criteria;
  Yenile();
}

void TAnalizListesi::setSort(const GridSortKeys& keys) {
  sort_ = keys;
  Yenile();
}

// A negative result stands for an unknown field: the source answers it with an empty value and
// kindOf with Text.
int TAnalizListesi::fieldOf(const QString& name) const { return src_ ? src_->fieldIndex(name) : -1; }

GridColumnKind TAnalizListesi::kindOf(const QString& name) const {
  const int f = fieldOf(name);
  return f >= 0 ? src_->kolonTuru(f) : GridColumnKind::Text;
}

void TAnalizListesi::rebuild() {
  order_.clear();
  if (!src_) return;
  QList<int> rows;
  if (limited_) {
    // Without a sort, the rows of a drill-down appear in the order the caller gave them.
    rows = limit_;
  } else {
    rows.reserve(src_->rowCount());
    for (int r = 0; r < src_->rowCount(); ++r) rows.append(r);
  }
  const bool filtered = !filter_.isEmpty();
  for (int r : rows) {
    // A limit may hold numbers the source does not have: 0 and 7 against five rows leave only row
    // 0.
    if (r < 0 || r >= src_->rowCount()) continue;
    if (filtered && !AnalizFiltresi::Uyar(
                        filter_,
                        [&](const QString& field) { return src_->value(r, fieldOf(field)); },
                        [&](const QString& field) { return kindOf(field); }))
      continue;
    order_.append(r);
  }
  if (sort_.isEmpty()) return;
  QList<QPair<int, GridColumnKind>> keys;
  // Positions and kinds are looked up once here instead of in each comparison. An unknown field
  // stays in the list as a negative position, because keys and sort_ are read with the same index.
  for (const GridSortKey& k : sort_) keys.append({fieldOf(k.field), kindOf(k.field)});
  // Rows equal in all keys keep their earlier order. Descending turns the sign round, so NULLs,
  // first when ascending, come last: NULL against 5 gives a negative result, which becomes
  // positive.
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    for (int i = 0; i < keys.size(); ++i) {
      if (keys[i].first < 0) continue;
      int c = AnalizFiltresi::Karsilastir(src_->value(a, keys[i].first), src_->value(b, keys[i].first), keys[i].second);
      if (sort_[i].order == Qt::DescendingOrder) c = -c;
      if (c) return c < 0;
    }
    return false;
  });
}

int TAnalizListesi::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(order_.size()); }

int TAnalizListesi::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !src_ ? 0 : src_->fieldCount();
}

QVariant TAnalizListesi::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !src_ || index.row() >= order_.size()) return {};
  // Display gets the raw value too; no format is applied here.
  if (role == Qt::EditRole || role == Qt::DisplayRole) return src_->value(order_[index.row()], index.column());
  return {};
}

QVariant TAnalizListesi::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !src_) return QAbstractTableModel::headerData(section, orientation, role);
  if (role == GridRoles::FieldNameRole) return src_->fieldName(section);
  if (role == Qt::DisplayRole) return src_->fieldCaption(section);
  return {};
}

// rows holds source row numbers, not model rows, so one routine serves both the footer and the
// groups.
QVariant TAnalizListesi::summaryOf(const GridSummaryItem& item, const QList<int>& rows) const {
  const int f = fieldOf(item.field);
  if (item.kind == GridSummaryKind::Count) {
    // Without a known field the rows themselves are counted, with one only its filled values: five
    // rows with two NULLs give 5 or 3.
    if (f < 0) return qint64(rows.size());
    qint64 n = 0;
    for (int r : rows) {
      const QVariant v = src_->value(r, f);
      if (v.isValid() && !v.isNull()) ++n;
    }
    return n;
  }
  if (f < 0) return {};
  const GridColumnKind kind = src_->kolonTuru(f);
  if (item.kind == GridSummaryKind::Min || item.kind == GridSummaryKind::Max) {
    QVariant best;
    for (int r : rows) {
      const QVariant v = src_->value(r, f);
      if (!v.isValid() || v.isNull()) continue;
      const int c = AnalizFiltresi::Karsilastir(v, best, kind);
      // The first filled value is taken whatever the comparison with the empty best says; among
      // equal values the earliest stays.
      if (!best.isValid() || (item.kind == GridSummaryKind::Min ? c < 0 : c > 0)) best = v;
    }
    return best;
  }
  // Sums and averages: exact, as money (integers alike, with no decimals).
  Para sum;
  qint64 n = 0;
  for (int r : rows) {
    const QVariant v = src_->value(r, f);
    if (!v.isValid() || v.isNull()) continue;
    const std::optional<Para> p = Para::fromVariant(v);
    if (!p) continue;
    sum += *p;
    ++n;
  }
  // With no usable value the result is NULL, not zero. The average divides by the values added,
  // not by the rows: 10, 20 and NULL give 30 / 2 = 15.
  if (item.kind == GridSummaryKind::Sum) return n ? QVariant(sum.toSql()) : QVariant();
  if (item.kind == GridSummaryKind::Average) return n ? QVariant((sum / n).toSql()) : QVariant();
  return {};
}

QVariantList TAnalizListesi::summaries(const GridSummaryItems& items) {
  QVariantList out;
  for (const GridSummaryItem& i : items) out.append(summaryOf(i, order_));
  return out;
}

GridGroupRows TAnalizListesi::groupRows(const GridGroupRequest& request) {
  GridGroupRows out;
  const int level = request.level();
  if (!src_ || level >= request.groupFields.size()) return out;
  QList<int> fields;
  QList<GridColumnKind> kinds;
  for (const QString& g : request.groupFields) {
    fields.append(fieldOf(g));
    kinds.append(kindOf(g));
  }
  // The rows are in the grid's order (group fields first): a group is a run of rows.
  QList<QList<int>> members;
  // A new group starts where the key differs from the one before: A, A, B gives two groups with
  // counts 2 and 1. Were the rows not sorted by the group fields, A, B, A would give three. For a
  // deeper level only rows that match all parent keys take part.
  for (int r : order_) {
    bool inParent = true;
    for (int l = 0; l < level && inParent; ++l)
      inParent = AnalizFiltresi::Karsilastir(src_->value(r, fields[l]), request.parentKeys[l], kinds[l]) == 0;
    if (!inParent) continue;
    const QVariant key = src_->value(r, fields[level]);
    if (out.isEmpty() || AnalizFiltresi::Karsilastir(out.last().key, key, kinds[level]) != 0) {
      GridGroupRow g;
      g.key = key;
      out.append(g);
      members.append(QList<int>());
    }
    ++out.last().count;
    members.last().append(r);
  }
  // Summaries wait until the walk is over, since only then is each group's row list complete.
  for (int i = 0; i < out.size(); ++i)
    for (const GridSummaryItem& s : request.summaries) out[i].summaries.append(summaryOf(s, members[i]));
  return out;
}
