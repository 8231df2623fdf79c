/*
 * Carries out the dataset's opening, closing, cursor moves, searches, filtering and field access
 * on the state kept in Impl. Open() and Requery() fetch first, then install the rows, rebuild the
 * view and place the cursor before the signals go out. The cursor is an index into the view, -1
 * when there is no row, and First(), Last(), MoveBy() and the searches all move it through
 * scrollTo(). When win is set the rows are read through windows, and searches go to the server
 * instead of scanning the view. Values being edited live in editBuf, which reads prefer over the
 * stored row.
 */
#include "core/data/DDSet.h"

#include <algorithm>

#include "core/data/DDSetImpl.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/data/DDTransaction.h"
#include "core/msg/Messages.h"
#include "platform/sql/SqliteExtensions.h"

using namespace ddset;

namespace ddset {

QString fieldKey(const QString& name) { return TField::NameKey(name); }
bool sameName(const QString& a, const QString& b) { return fieldKey(a) == fieldKey(b); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool isNull(const QVariant& v) { return TField::VariantIsNull(v); }

namespace {
QString fold(const QString& s) { return SqliteExtensions::turkishFold(s); }
}  // namespace

// Null matches only null. With loPartialKey the field's text must start with the key's text,
// whatever the field type, so the key "Ank" finds "Ankara" but "Ankara" does not find "Ank".
bool keyMatches(const QVariant& fv, TFieldType ft, const QVariant& key, TLocateOptions opts) {
  const bool keyNull = TField::VariantIsNull(key);
  const bool valNull = TField::VariantIsNull(fv);
  if (keyNull || valNull) return keyNull && valNull;
  const bool ci = opts.testFlag(loCaseInsensitive);
  auto textMatch = [&](QString a, QString b) {
    if (ci) {
      a = fold(a);
      b = fold(b);
    }
    return opts.testFlag(loPartialKey) ? a.startsWith(b) : a == b;
  };
  if (IsStringFieldType(ft) || IsMemoFieldType(ft) || ft == ftUnknown || opts.testFlag(loPartialKey))
    return textMatch(TField::ToText(fv), TField::ToText(key));
  if (ft == ftBoolean) return TField::ToBoolean(fv) == TField::ToBoolean(key);
  if (IsDateTimeFieldType(ft)) return TField::ToDateTime(fv) == TField::ToDateTime(key);
  if (IsNumericFieldType(ft)) {
    // Numbers compare by their canonical decimal text, so no rounding to floating point decides a
    // match. A key that is not a number matches no row.
    QString a, b;
    if (TField::CanonicalDecimal(fv, &a) && TField::CanonicalDecimal(key, &b)) return a == b;
    return false;
  }
  return textMatch(TField::ToText(fv), TField::ToText(key));
}}  // namespace ddset

// ---- helpers ----

// ---- helpers ----
QString TDDSet::Impl::prefix() const {
  const QString n = q->objectName();
  return n.isEmpty() ? QString() : n + QStringLiteral(": ");
}

void TDDSet::Impl::checkActive() const {
  if (st == dsInactive) error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// During an edit the edited row is current whatever pos says. Otherwise it is the row at pos, or
// null when pos lies outside the view.
Row* TDDSet::Impl::currentRow() const {
  if (editing() && editRow) return editRow;
  return pos >= 0 && pos < viewCount() ? viewAt(pos) : nullptr;
}

// Chooses what the fields read: tempValues while calculated fields or a filter are being
// evaluated, editBuf during an edit, else the stored values of the current row. Null means there
// is no row.
const QVector<QVariant>* TDDSet::Impl::currentValues() const {
  if (st == dsCalcFields || st == dsFilter) return tempValues;
  if (editing() && editRow) return &editBuf;
  Row* r = currentRow();
  return r ? &r->cur : nullptr;
}

// A field's index is also its slot in every row's value vector, so index_ and byName are renewed
// together whenever the list of fields changes.
void TDDSet::Impl::rebuildIndex() {
  fieldsChanged();
  byName.clear();
  for (size_t i = 0; i < fields.size(); ++i) {
    fields[i]->index_ = static_cast<int>(i);
    byName.insert(fieldKey(fields[i]->FieldName()), static_cast<int>(i));
  }
}

bool TDDSet::Impl::hasCalcFields() const {
  // A negative value means not determined yet. The answer is then kept, so calc() does not scan
  // the fields for each row.
  if (calcFieldsKnown < 0) {
    calcFieldsKnown = 0;
    for (const auto& f : fields)
      if (f->FieldKind != fkData) calcFieldsKnown = 1;
  }
  return calcFieldsKnown > 0;
}

// While quiet, the signal is dropped and only pendingReset remembers that something changed.
// EnableControls() later sends one full reset in its place.
void TDDSet::Impl::emitOr(const std::function<void()>& fn) {
  if (quiet()) pendingReset = true;
  else fn();
}

void TDDSet::Impl::sigRow(int row) {
  if (row >= 0) emitOr([this, row] { emit q->rowChanged(row); });
}

void TDDSet::Impl::sigAboutToReset() {
  if (!quiet()) emit q->aboutToReset();
}

void TDDSet::Impl::calc(QVector<QVariant>& vals, Row* r) {
  if (!hasCalcFields()) return;
  // OnCalcFields reads the row's values as fields give them.
  if (r && r->pending && &vals == &r->cur) convertPending(*r);
  // The calculated slots are emptied first, so one that OnCalcFields does not assign ends up null
  // instead of keeping its earlier value.
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i]->FieldKind != fkData) vals[static_cast<int>(i)] = QVariant();
  // In dsCalcFields, value() reads from vals and setValue() writes to it, so the handler works on
  // this row without moving the cursor.
  TempState guard(this, dsCalcFields, &vals, r);
  q->DoOnCalcFields();
}

// After a change that can reorder or hide rows: new view, the cursor back on bm if shown.
void TDDSet::Impl::resync(TBookmark bm) {
  sigAboutToReset();
  rebuildView();
  const int i = viewIndexOf(bm);
  // When bm is not in the new view the cursor keeps its index, cut to the rows that remain:
  // position 7 with five rows left becomes 4.
  pos = view.empty() ? -1 : (i >= 0 ? i : std::clamp(pos, 0, static_cast<int>(view.size()) - 1));
  if (view.empty()) bof = eof = true;
  sigReset();
  sigCurrent();
}

// ---- cursor ----
void TDDSet::Impl::scrollTo(int newPos, bool newBof, bool newEof) {
  // The row's window is read before the cursor moves: a failed read leaves it where it was.
  if (win && newPos >= 0) win->At(newPos);
  // Listeners and detail datasets hear only of a real change of position, but the AfterScroll hook
  // runs in either case, for instance on Next() at the last row.
  const bool moved = newPos != pos;
  pos = newPos;
  bof = newBof;
  eof = newEof;
  if (moved) {
    sigCurrent();
    notifyDetails(false);
  }
  q->DoAfterScroll();
}

int TDDSet::Impl::fieldIndexChecked(int i) const {
  if (i < 0 || i >= static_cast<int>(fields.size())) error(QStringLiteral("Field index out of range (%1)").arg(i));
  return i;
}

std::vector<int> TDDSet::Impl::resolveFieldList(const QString& names) const {
  std::vector<int> out;
  for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString nm = part.trimmed();
    if (nm.isEmpty()) continue;
    TField* f = q->FieldByName(nm);
    out.push_back(f->Index());
  }
  if (out.empty()) error(QStringLiteral("Field '%1' not found").arg(names));
  return out;
}

QVariantList TDDSet::Impl::keyList(const QVariant& values, size_t count) const {
  QVariantList keys;
  // A single key field takes either a bare value or a list of one. Several fields need a list of
  // exactly as many values, in the order of the field names.
  if (count == 1) {
    if (values.metaType().id() == QMetaType::QVariantList && values.toList().size() == 1) keys << values.toList().first();
    else keys << values;
  } else {
    keys = values.toList();
    if (static_cast<size_t>(keys.size()) != count)
      error(QStringLiteral("Locate: %1 fields, %2 values").arg(count).arg(keys.size()));
  }
  return keys;
}

// Returns the first matching row in view order, or -1. Lookup() can come here in the middle of an
// edit, so the edited row is matched by its buffer and not by its stored values.
int TDDSet::Impl::findRow(const std::vector<int>& idx, const QVariantList& keys, TLocateOptions opts) const {
  for (size_t r = 0; r < view.size(); ++r) {
    const QVector<QVariant>& vals =
        (editing() && view[r] == editRow) ? editBuf : ready(view[r])->cur;
    bool all = true;
    for (size_t k = 0; k < idx.size() && all; ++k)
      all = keyMatches(vals[idx[k]], fields[static_cast<size_t>(idx[k])]->FieldType(), keys[static_cast<int>(k)], opts);
    if (all) return static_cast<int>(r);
  }
  return -1;
}

// ---------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------
TDDSet::TDDSet(QObject* owner) : QObject(owner), d(std::make_unique<Impl>(this)) {}

// The dataset leaves the lists of its transaction and its master and is cleared as master of its
// own details, so none of them is left pointing at a destroyed object.
TDDSet::~TDDSet() {
  if (d->tr) d->tr->Unlist(this);
  if (d->master) d->master->d->details.removeAll(QPointer<TDDSet>(this));
  for (const auto& dt : d->details)
    if (dt) dt->d->master = nullptr;
}

TNorvaneDB* TDDSet::Connection() const { return d->conn; }

void TDDSet::SetConnection(TNorvaneDB* db) { d->conn = db; }

TDDTransaction* TDDSet::eTransaction() const { return d->tr; }

void TDDSet::SeteTransaction(TDDTransaction* t) {
  // Setting the same transaction again must not move the dataset to the end of its list.
  if (t == d->tr) return;
  if (d->tr) d->tr->Unlist(this);
  d->tr = t;
  if (t) t->AddDataSet(this);
}

// ---- life cycle ----

// ---- life cycle ----
void TDDSet::Open() {
  if (Active()) return;
  DoBeforeOpen();
  // The fetch comes before any signal or state change, so when it throws the dataset is simply
  // still closed.
  Fetched f = d->fetch();
  d->sigAboutToReset();
  try {
    d->install(std::move(f));
    d->st = dsBrowse;
    d->rebuildView();  // a stored filter naming a missing field fails here
    d->adoptFirstWindow();
  } catch (...) {
    // Listeners have already been told of a coming reset, so the matching reset is sent on this
    // path too, after the partly installed rows are gone.
    d->st = dsInactive;
    d->clearRows();
    d->pos = -1;
    d->parkFields();
    d->sigReset();
    throw;
  }
  d->atFirstOfFresh();
  d->sigReset();
  d->sigState();
  d->sigCurrent();
  d->notifyDetails(true);
  // AfterOpen runs once views and details are up to date, so its handler can already move the
  // cursor. AfterScroll follows only when there is a row to stand on.
  DoAfterOpen();
  if (!IsEmpty()) DoAfterScroll();
}

void TDDSet::Close() {
  if (!Active()) {
    // A text this dataset composed for an open that failed goes with the next close, so a
    // corrected filter is not answered with the old statement.
    if (!eNotClrCT && !d->lastComposed.isEmpty() && CommandText == d->lastComposed) CommandText.clear();
    return;
  }
  DoBeforeClose();
  d->sigAboutToReset();
  // The state turns inactive before the rows are dropped, so Active(), RecordCount() and Eof()
  // already answer as for a closed dataset when the signals go out.
  d->st = dsInactive;
  d->editRow = nullptr;
  d->modified = false;
  d->spareForReopen();
  d->clearRows();
  d->noWindows = false;
  d->pos = -1;
  d->bof = d->eof = true;
  d->parkFields();
  d->sigReset();
  d->sigState();
  d->sigCurrent();
  DoAfterClose();
  d->notifyDetails(true);
}

bool TDDSet::Active() const { return d->st != dsInactive; }

TDDSet::State TDDSet::state() const { return d->st; }

void TDDSet::Requery() {
  d->checkActive();
  CheckBrowseMode();
  DoBeforeScroll();
  // A fetch that throws leaves the present rows and cursor untouched, since nothing has been
  // replaced yet.
  Fetched f = d->fetch();
  d->sigAboutToReset();
  try {
    d->install(std::move(f));
    d->rebuildView();
    d->adoptFirstWindow();
  } catch (...) {
    // Unlike a failed Open(), this does not set the state to inactive. The view is emptied and the
    // position set to -1, so no index refers to rows that were replaced.
    d->win.reset();
    d->view.clear();
    d->viewFrom(0);
    d->pos = -1;
    d->sigReset();
    d->sigCurrent();
    throw;
  }
  d->atFirstOfFresh();
  d->sigReset();
  d->sigCurrent();
  d->notifyDetails(true);
  DoAfterScroll();
}

// ---- cursor ----

// ---- cursor ----
void TDDSet::First() {
  d->checkActive();
  CheckBrowseMode();
  DoBeforeScroll();
  const int n = d->viewCount();
  // An empty view has position -1 with both bof and eof set, so a loop that runs until Eof() ends
  // at once.
  d->scrollTo(n == 0 ? -1 : 0, true, n == 0);
}

void TDDSet::Last() {
  d->checkActive();
  CheckBrowseMode();
  DoBeforeScroll();
  const int n = d->viewCount();
  d->scrollTo(n - 1, n == 0, true);
}

// Returns the number of rows really moved. From index 8 of 10 rows, MoveBy(5) aims at 13, stops at
// 9, sets eof and returns 1.
int TDDSet::MoveBy(int distance) {
  d->checkActive();
  CheckBrowseMode();
  DoBeforeScroll();
  int target = d->pos;
  bool bof = d->bof, eof = d->eof;
  const int size = d->viewCount();
  // Eof is raised by trying to pass the last row, not by landing on it, so a loop until Eof()
  // still handles that row. Once it is set, a further step forward returns 0.
  if ((distance > 0 && !d->eof) || (distance < 0 && !d->bof)) {
    bof = eof = false;
    target = d->pos + distance;
    if (target >= size) {
      target = size - 1;
      eof = true;
    }
    if (target < 0) {
      target = size > 0 ? 0 : -1;
      bof = true;
    }
  }
  const int moved = target - d->pos;
  d->scrollTo(target, bof, eof);
  return moved;
}

void TDDSet::Next() { MoveBy(1); }

void TDDSet::Prior() { MoveBy(-1); }

bool TDDSet::Eof() const { return d->st == dsInactive || d->eof; }

bool TDDSet::Bof() const { return d->st == dsInactive || d->bof; }

int TDDSet::RecordCount() const { return Active() ? d->viewCount() : 0; }

bool TDDSet::IsEmpty() const { return RecordCount() == 0; }

// Record numbers count from 1, and 0 stands for no current row.
int TDDSet::RecNo() const { return Active() && d->pos >= 0 ? d->pos + 1 : 0; }

void TDDSet::SetRecNo(int recNo) {
  d->checkActive();
  CheckBrowseMode();
  // A number out of range, or that of the current row, is ignored without scroll events.
  if (recNo < 1 || recNo > RecordCount() || recNo == RecNo()) return;
  DoBeforeScroll();
  d->scrollTo(recNo - 1, false, false);
}

bool TDDSet::Locate(const QString& fieldNames, const QVariant& values, bool caseInsensitive) {
  return Locate(fieldNames, values, caseInsensitive ? TLocateOptions(loCaseInsensitive) : TLocateOptions());
}

bool TDDSet::Locate(const QString& fieldNames, const QVariant& values, TLocateOption option) {
  return Locate(fieldNames, values, TLocateOptions(option));
}

bool TDDSet::Locate(const QString& fieldNames, const QVariant& values, TLocateOptions options) {
  d->checkActive();
  CheckBrowseMode();
  const std::vector<int> idx = d->resolveFieldList(fieldNames);
  const QVariantList keys = d->keyList(values, idx.size());
  // BeforeScroll runs before the search, so it is also called when nothing is found. In that case
  // the cursor stays and AfterScroll does not run.
  DoBeforeScroll();
  const int found = d->win ? d->locateOnServer(idx, keys, options) : d->findRow(idx, keys, options);
  if (found < 0) return false;
  d->scrollTo(found, false, false);
  return true;
}

// Reads from a matching row without leaving an edit or raising scroll events. One result field
// gives the bare value, several give a list in the order named, and no match gives an invalid
// value.
QVariant TDDSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
  d->checkActive();
  const std::vector<int> idx = d->resolveFieldList(keyFields);
  const std::vector<int> res = d->resolveFieldList(resultFields);
  const QVariantList keys = d->keyList(keyValues, idx.size());
  const int found = d->win ? d->locateOnServer(idx, keys, {}) : d->findRow(idx, keys, {});
  if (found < 0) return {};
  if (res.size() == 1) return RowValue(found, res[0]);
  QVariantList out;
  for (int i : res) out << RowValue(found, i);
  return out;
}

// ---- bookmarks ----

// ---- bookmarks ----
TDDSet::TBookmark TDDSet::GetBookmark() const {
  Row* r = d->currentRow();
  return r ? d->handOut(r->bm) : 0;
}

void TDDSet::GotoBookmark(TBookmark bm) {
  d->checkActive();
  CheckBrowseMode();
  int i = d->viewIndexOf(bm);
  // A row whose window went is found again by its key.
  if (i < 0 && bm != 0 && d->win) i = d->bookmarkOnServer(bm);
  if (bm == 0 || i < 0) d->error(QStringLiteral("Record not found"));
  DoBeforeScroll();
  d->scrollTo(i, false, false);
}

bool TDDSet::BookmarkValid(TBookmark bm) const {
  // With windows, a bookmark also counts as valid when only its key is kept. The row itself is not
  // looked for until GotoBookmark().
  return bm != 0 && (d->viewIndexOf(bm) >= 0 || (d->win && d->parkedKeys.contains(bm)));
}

qint64 TDDSet::GetBookmarkValue() const { return GetBookmark(); }

// ---- filter ----

// ---- filter ----
bool TDDSet::Filtered() const { return d->filtered; }

QString TDDSet::Filter() const { return d->filterText; }

void TDDSet::SetFiltered(bool on) {
  // With a transaction attached the filter is refused with a message and nothing changes, so
  // callers see no exception and must check Filtered() to know.
  if (d->tr) {
    MesajGoster(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
    return;
  }
  if (on == d->filtered) return;
  if (Active()) CheckBrowseMode();
  if (on && d->win) d->readWhole();
  d->filtered = on;
  if (Active()) {
    // Bookmark 0 names no row, so the old position is not sought. First() then puts the cursor on
    // the first row that passes and runs the scroll events.
    d->resync(0);
    First();
  }
}

void TDDSet::SetFilterText(const QString& text) {
  if (d->tr) {
    MesajGoster(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
    return;
  }
  // Parsing comes before anything is stored, so an exception from Parse() leaves the previous
  // filter in force.
  std::shared_ptr<const TClientFilter> expr = TClientFilter::Parse(text);
  if (Active() && d->filtered) {
    CheckBrowseMode();
    // Unknown fields fail here, before anything changed.
    if (expr) d->resolveFilter(*expr);
    if (d->win) d->readWhole();
  }
  // The text is stored even while filtering is off. Its field names are then not checked here but
  // when the filter is put to use.
  d->filterText = text;
  d->filterExpr = expr;
  if (Active() && d->filtered) {
    d->resync(0);
    First();
  }
}

// ---- fields ----

// ---- fields ----
int TDDSet::FieldCount() const { return static_cast<int>(d->fields.size()); }

TField* TDDSet::Fields(int i) const {
  d->fieldIndexChecked(i);
  return d->fields[static_cast<size_t>(i)].get();
}

// Returns null for an unknown name, for callers that can do without the field. FieldByName()
// raises an error instead.
TField* TDDSet::FindField(const QString& name) const {
  const auto it = d->byName.constFind(fieldKey(name));
  return it == d->byName.constEnd() ? nullptr : d->fields[static_cast<size_t>(it.value())].get();
}

TField* TDDSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) d->error(QStringLiteral("Field '%1' not found").arg(name));
  return f;
}

QStringList TDDSet::FieldNames() const {
  QStringList out;
  for (const auto& f : d->fields) out << f->FieldName();
  return out;
}

TField* TDDSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind) {
  if (Active()) d->error(QStringLiteral("Cannot perform this operation on an open dataset"));
  if (FindField(name)) d->error(QStringLiteral("Duplicate field name '%1'").arg(name));
  // Persistent fields replace whatever the last open made.
  if (!d->hasPersistent()) {
    // Replaced fields move to retired instead of being destroyed here, since callers may still
    // hold TField pointers. Index -1 marks them as no longer part of the dataset.
    for (auto& f : d->parked) {
      f->index_ = -1;
      d->retired.push_back(std::move(f));
    }
    d->parked.clear();
    d->parkedByName.clear();
  }
  d->fieldsSource.reset();
  auto f = std::make_unique<TField>(this, FieldCount(), name, type, size);
  f->FieldKind = kind;
  f->persistent_ = true;
  TField* p = f.get();
  d->fields.push_back(std::move(f));
  d->rebuildIndex();
  d->forgetTableColumns();
  return p;
}

void TDDSet::ClearFields() {
  if (Active()) d->error(QStringLiteral("Cannot perform this operation on an open dataset"));
  // The moved-from entries are empty pointers, so fields must be cleared afterwards before
  // anything walks the list again.
  for (auto& f : d->fields) {
    f->index_ = -1;
    d->retired.push_back(std::move(f));
  }
  d->fields.clear();
  d->byName.clear();
  d->fieldsChanged();
}

QVariant TDDSet::value(int fieldIndex) const {
  d->fieldIndexChecked(fieldIndex);
  const QVector<QVariant>* vals = d->currentValues();
  return vals ? vals->at(fieldIndex) : QVariant();
}

const QVector<QVariant>* TDDSet::CurrentValues() const { return d->currentValues(); }

QVariant TDDSet::oldValue(int fieldIndex) const {
  d->fieldIndexChecked(fieldIndex);
  // Reads orig, so neither a pending edit nor cur shows through. While calculating or filtering,
  // the row under evaluation is used and not the one at the cursor.
  Row* r = d->ready((d->st == dsCalcFields || d->st == dsFilter) ? d->tempRow : d->currentRow());
  return r ? r->orig.at(fieldIndex) : QVariant();
}

void TDDSet::setValue(int fieldIndex, const QVariant& v) {
  d->fieldIndexChecked(fieldIndex);
  TField* f = d->fields[static_cast<size_t>(fieldIndex)].get();
  // Inside OnCalcFields only calculated fields can be written. The value goes straight into the
  // row under evaluation, without OnValidate, OnChange or the modified flag, and without calling
  // calc() again.
  if (d->st == dsCalcFields) {
    if (f->FieldKind == fkData) d->error(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
    (*d->tempValues)[fieldIndex] = f->CoerceTyped(v);
    return;
  }
  if (!d->editing() || !d->editRow) d->error(QStringLiteral("Dataset not in edit or insert mode"));
  if (f->ReadOnly || f->FieldKind != fkData)
    d->error(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
  const QVariant nv = d->toField(fieldIndex, v);
  const QVariant prev = d->editBuf[fieldIndex];
  // The new value is in the buffer before OnValidate runs, because the handler reads it through
  // the field. If the handler throws, the old value returns and modified is not touched.
  d->editBuf[fieldIndex] = nv;
  if (f->OnValidate) {
    try {
      f->OnValidate(*f);
    } catch (...) {
      d->editBuf[fieldIndex] = prev;
      throw;
    }
  }
  d->modified = true;
  // OnChange comes before calc(), so the calculated fields take in whatever the handler wrote to
  // other fields of the row.
  if (f->OnChange) f->OnChange(*f);
  d->calc(d->editBuf, d->editRow);
  d->sigRow(d->pos);
}

QVariant TDDSet::RowValue(int row, int fieldIndex) const {
  if (row < 0 || row >= d->viewCount() || fieldIndex < 0 || fieldIndex >= FieldCount()) return {};
  const Row* r = d->viewAt(row);
  if (!r) return {};
  // The row being edited shows its buffer, so a grid painting by row number displays unposted
  // values as well.
  if (d->editing() && r == d->editRow) return d->editBuf.at(fieldIndex);
  return r->cur.at(fieldIndex);
}

TDDSet::TBookmark TDDSet::RowBookmark(int row) const {
  if (row < 0 || row >= d->viewCount()) return 0;
  const Row* r = d->viewAt(row);
  return r ? d->handOut(r->bm) : 0;
}

int TDDSet::CurrentRow() const { return Active() ? d->pos : -1; }

// ---- controls and scroll events ----

// ---- controls and scroll events ----
void TDDSet::DisableControls() { ++d->controlsOff; }

void TDDSet::EnableControls() {
  if (d->controlsOff <= 0) return;
  // The calls nest: after two DisableControls() only the second EnableControls() goes on, and it
  // signals only if something was held back. The full set of signals is sent because the single
  // changes were not recorded.
  if (--d->controlsOff > 0 || !d->pendingReset) return;
  d->pendingReset = false;
  emit aboutToReset();
  emit reset();
  emit stateChanged();
  emit currentChanged();
}

bool TDDSet::ControlsDisabled() const { return d->controlsOff > 0; }

// This counter silences only the BeforeScroll and AfterScroll handlers. Signals to views and
// details go on, as those follow DisableControls().
void TDDSet::DisableScrollEvents() { ++FDisableScrollEvents; }

void TDDSet::EnableScrollEvents() {
  if (FDisableScrollEvents > 0) --FDisableScrollEvents;
}

// ---- hooks of open, close and scroll ----

// ---- hooks ----
void TDDSet::DoBeforeOpen() {
  if (BeforeOpen) BeforeOpen(*this);
  // BeforeOpen has already run, so a connection or CommandText set by its handler is kept, and the
  // defaults below fill only what is still empty.
  if (!d->conn) {
    try {
      if (!FSDM || !FSDM->DB) throw EError(QStringLiteral("FSDM.DB bulunamadı"));
      d->conn = FSDM->DB;
    } catch (const EError& e) {
      MesajGoster(e.message());
    } catch (const std::exception& e) {
      MesajGoster(QString::fromUtf8(e.what()));
    }
  }
  if (CommandText.isEmpty()) {
    Impl::ComposeKey key = d->composeKey();
    // The composed statement is used again as long as its key is unchanged. Anything that
    // influences ComposeSelect() must therefore be part of composeKey(), or a reopen would run an
    // outdated statement.
    if (d->lastComposed.isEmpty() || !(key == d->composedFor)) {
      d->lastComposed = ComposeSelect();
      d->composedFor = std::move(key);
    }
    CommandText = d->lastComposed;
  }
}

void TDDSet::DoAfterOpen() {
  if (AfterOpen) AfterOpen(*this);
  InitDefaultValues();
}

void TDDSet::DoBeforeClose() {
  if (BeforeClose) BeforeClose(*this);
}

void TDDSet::DoAfterClose() {
  // Unless eNotClrCT is set, the statement goes with the close and the next open composes one, so
  // a caller's own CommandText must be set again before each open.
  if (!eNotClrCT) CommandText.clear();
  FUpdatedRecords.clear();
  FUpdRecords.clear();
  FInsertedRecords.clear();
  FInsRecords.clear();
  FDeletedRecords.clear();
  FDelRecords.clear();
  d->pendingDeletes.clear();
  d->writtenDeletes.clear();
  d->cachedEditLogs.clear();
  d->pendingIdentities.clear();
  // The handler comes last and finds the records of changes already emptied, so whatever it needs
  // from them must be read in BeforeClose.
  if (AfterClose) AfterClose(*this);
}

void TDDSet::DoBeforeScroll() {
  if (FDisableScrollEvents <= 0 && BeforeScroll) BeforeScroll(*this);
}

void TDDSet::DoAfterScroll() {
  if (FDisableScrollEvents <= 0 && AfterScroll) AfterScroll(*this);
}

void TDDSet::DoOnCalcFields() {
  if (OnCalcFields) OnCalcFields(*this);
}
