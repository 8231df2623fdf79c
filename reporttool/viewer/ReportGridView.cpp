/*
 * Keeps the columns of a report's table view and translates them to and from what a DataGrid
 * understands. The view owns its columns; callers hold plain pointers that stay valid until the
 * column is removed or the list is cleared. The position in the list is the view order, while
 * grouping, sorting and summaries are kept as numbers on each column. BindTo turns all of this
 * into grid settings, and ReadFrom writes the grid's layout back into the same columns. The
 * dataset is not owned, and the methods that use it accept its absence.
 */
#include "reporttool/viewer/ReportGridView.h"

#include <algorithm>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "platform/grid/DataGrid.h"

ReportGridView::ReportGridView(TFlavour flavour, TDDSet* data) : flavour_(flavour), data_(data) {}

ReportGridView::~ReportGridView() = default;

TDDSet* ReportGridView::DataSet() const { return data_; }

void ReportGridView::SetDataSet(TDDSet* data) { data_ = data; }

// The dataset is held by a QPointer, so after its deletion this gives an empty list, as it does
// with none set.
QStringList ReportGridView::DataFields() const { return data_ ? data_->FieldNames() : QStringList(); }

bool ReportGridView::DataActive() const { return data_ && data_->Active(); }

ReportGridColumn* ReportGridView::Columns(int i) const {
  return i >= 0 && i < ColumnCount() ? columns_[size_t(i)].get() : nullptr;
}

int ReportGridView::IndexOf(const ReportGridColumn* c) const {
  for (int i = 0; i < ColumnCount(); ++i)
    if (columns_[size_t(i)].get() == c) return i;
  return -1;
}

// Ids keep counting up even after RemoveColumn or ClearColumns, so an id isn't given twice in one
// view. Growing the vector moves the owning pointers, not the columns, so earlier pointers stay
// good.
ReportGridColumn* ReportGridView::CreateColumn() {
  columns_.push_back(std::make_unique<ReportGridColumn>());
  columns_.back()->ID = nextId_++;
  return columns_.back().get();
}

// A column of another view is ignored. After a removal the caller's pointer is dead.
void ReportGridView::RemoveColumn(ReportGridColumn* c) {
  const int i = IndexOf(c);
  if (i >= 0) columns_.erase(columns_.begin() + i);
}

void ReportGridView::ClearColumns() { columns_.clear(); }

void ReportGridView::SetIndex(ReportGridColumn* c, int index) {
  const int from = IndexOf(c);
  if (from < 0) return;
  // Since the column was found, the list has at least one entry and the clamp range is valid.
  const int to = std::clamp(index, 0, ColumnCount() - 1);
  if (from == to) return;
  // The target is the final position, counted after the removal: moving A to 2 in A B C D leaves B
  // C D, then gives B C A D.
  auto moved = std::move(columns_[size_t(from)]);
  columns_.erase(columns_.begin() + from);
  columns_.insert(columns_.begin() + to, std::move(moved));
}

ReportGridColumn* ReportGridView::FindByFieldName(const QString& field) const {
  for (const auto& c : columns_)
    if (c->FieldName.compare(field, Qt::CaseInsensitive) == 0) return c.get();
  return nullptr;
}

ReportGridColumn* ReportGridView::FindByName(const QString& name) const {
  for (const auto& c : columns_)
    if (c->Name.compare(name, Qt::CaseInsensitive) == 0) return c.get();
  return nullptr;
}

// Only ASCII letters and digits and the underscore are kept from the text; the prefix is taken as
// it is. Prefix "col" with "Müşteri Adı" gives "colMteriAd", or "colMteriAd1" when that name is
// taken in any letter case.
QString ReportGridView::UniqueName(const QString& prefix, const QString& text) const {
  QString base = prefix;
  for (const QChar ch : text)
    if ((ch.unicode() < 128 && ch.isLetterOrNumber()) || ch == QLatin1Char('_')) base += ch;
  if (!FindByName(base)) return base;
  for (int n = 1;; ++n) {
    const QString name = base + QString::number(n);
    if (!FindByName(name)) return name;
  }
}

// The editor is asked first and outranks the field type: a currency editor on an integer field
// gives Money. The dataset matters only for columns without one of these editors, and a missing
// dataset or field falls back to Text.
GridColumnKind ReportColumnKind(const ReportGridColumn& c, const TDDSet* data) {
  const QString& p = c.Properties();
  if (p == QLatin1String(kCurrencyEdit)) return GridColumnKind::Money;
  if (c.IsDateEdit()) return c.Kind == 1 ? GridColumnKind::DateTime : GridColumnKind::Date;
  if (c.IsLookup()) return GridColumnKind::Lookup;
  if (c.IsCheckBox()) return GridColumnKind::Bool;
  const TField* f = data ? data->FindField(c.FieldName) : nullptr;
  if (!f) return GridColumnKind::Text;
  switch (f->FieldType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: case ftFloat:
    case ftSingle: case ftExtended: case ftShortint: case ftByte: case ftLongWord:
      return GridColumnKind::Number;
    case ftCurrency: case ftBCD: case ftFMTBcd:
      return GridColumnKind::Money;
    case ftDate: return GridColumnKind::Date;
    case ftTime: return GridColumnKind::Time;
    case ftDateTime: case ftTimeStamp: return GridColumnKind::DateTime;
    case ftBoolean: return GridColumnKind::Bool;
    default: return GridColumnKind::Text;
  }
}

// Hidden columns are included with visible off, so the user can show them again on the grid. All
// of them are read-only.
QList<GridColumn> ReportGridView::GridColumns() const {
  QList<GridColumn> out;
  for (const auto& c : columns_) {
    GridColumn g;
    g.fieldName = c->FieldName;
    g.caption = c->Caption;
    g.kind = ReportColumnKind(*c, data_);
    g.displayFormat = c->DisplayFormat;
    g.width = c->Width;
    g.visible = c->Visible;
    g.readOnly = true;
    out << g;
  }
  return out;
}

namespace {
// Columns with a non-negative key, in the order of that key (ties keep view order).
template <class Key>
std::vector<ReportGridColumn*> orderedBy(const std::vector<std::unique_ptr<ReportGridColumn>>& cols, Key key) {
  // A negative key means not taking part. With group indexes A=1, B=-1 and C=0 the result is C, A.
  std::vector<ReportGridColumn*> l;
  for (const auto& c : cols)
    if (key(*c) >= 0) l.push_back(c.get());
  std::stable_sort(l.begin(), l.end(), [&](auto* a, auto* b) { return key(*a) < key(*b); });
  return l;
}
}  // namespace

QStringList ReportGridView::GroupFields() const {
  QStringList out;
  for (auto* c : orderedBy(columns_, [](const ReportGridColumn& c) { return c.GroupIndex; })) out << c->FieldName;
  return out;
}

// A column with SortOrder 0 gets the key -1 and drops out, even if an old SortIndex is still set
// on it.
GridSortKeys ReportGridView::SortKeys() const {
  GridSortKeys out;
  for (auto* c : orderedBy(columns_, [](const ReportGridColumn& c) { return c.SortOrder == 0 ? -1 : c.SortIndex; }))
    out << GridSortKey{c->FieldName, c->SortOrder == 2 ? Qt::DescendingOrder : Qt::AscendingOrder};
  return out;
}

// Each column has three summary slots, one for each position. Kinds outside 1 to 5 are skipped, so
// a stray number never reaches the cast.
GridSummaryItems ReportGridView::Summaries() const {
  GridSummaryItems out;
  for (const auto& c : columns_)
    for (int p = 0; p < 3; ++p)
      if (c->SummaryKind[p] > 0 && c->SummaryKind[p] <= 5)
        out << GridSummaryItem{c->FieldName, static_cast<GridSummaryKind>(c->SummaryKind[p]),
                               static_cast<GridSummaryPosition>(p), c->SummaryFormat[p]};
  return out;
}

void ReportGridView::BindTo(DataGrid& grid) const {
  grid.setColumns(GridColumns());
  grid.setGroupFields(GroupFields());
  grid.setSortKeys(SortKeys(), false);
  const GridSummaryItems s = Summaries();
  grid.setSummaries(s);
  // The footer appears only when at least one summary sits in the footer position; group summaries
  // alone don't open it.
  bool footer = false;
  for (const GridSummaryItem& i : s) footer |= i.position == GridSummaryPosition::Footer;
  grid.setFooterVisible(footer);
}

// Layout columns unknown to the view are skipped without using up a position. Columns missing from
// the layout end up behind the placed ones: A B C D with the layout C, A becomes C A B D.
void ReportGridView::ReadFrom(const DataGrid& grid) {
  const GridLayout l = grid.layout();
  int pos = 0;
  for (const GridLayoutColumn& lc : l.columns) {
    ReportGridColumn* c = FindByFieldName(lc.field);
    if (!c) continue;
    c->Width = lc.width;
    c->Visible = lc.visible;
    SetIndex(c, pos++);
  }
  // Everything is cleared before it is filled in again, so a sort or summary that the user took
  // off doesn't survive. indexOf gives -1 for a field that isn't grouped.
  for (const auto& c : columns_) {
    c->GroupIndex = int(l.groupFields.indexOf(c->FieldName));
    c->SortOrder = 0;
    c->SortIndex = -1;
    for (int k = 0; k < 3; ++k) c->SummaryKind[k] = 0;
  }
  for (int i = 0; i < l.sort.size(); ++i)
    if (ReportGridColumn* c = FindByFieldName(l.sort[i].field)) {
      c->SortOrder = l.sort[i].order == Qt::DescendingOrder ? 2 : 1;
      c->SortIndex = i;
    }
  for (const GridSummaryItem& s : l.summaries)
    if (ReportGridColumn* c = FindByFieldName(s.field)) {
      // The clamp keeps the index inside the three slots. Two summaries on the same field and
      // position share a slot, and the later one wins.
      const int p = std::clamp(int(s.position), 0, 2);
      c->SummaryKind[p] = int(s.kind);
      c->SummaryFormat[p] = s.format;
    }
}
