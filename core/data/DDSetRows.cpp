// TDDSet: the row source (the statement run through the connection, its columns made
// fields) and the row buffer with its filtered view.
#include "core/data/DDSet.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/data/DDSetImpl.h"
#include "core/data/NorvaneDB.h"
#include "core/data/TextPool.h"
#include "platform/decimal/Para.h"

using namespace ddset;

namespace {

TFieldType typeFromDeclared(const QString& declared) {
  const QString u = declared.toUpper();
  if (u.contains(QLatin1String("BIGINT"))) return ftLargeint;
  if (u.contains(QLatin1String("SMALLINT")) || u.contains(QLatin1String("TINYINT"))) return ftSmallint;
  if (u.contains(QLatin1String("INT"))) return ftInteger;
  if (u.startsWith(QLatin1String("BIT")) || u.startsWith(QLatin1String("BOOL"))) return ftBoolean;
  if (u.contains(QLatin1String("NUMERIC")) || u.contains(QLatin1String("DECIMAL")) || u.contains(QLatin1String("MONEY")))
    return ftBCD;
  if (u.contains(QLatin1String("REAL")) || u.contains(QLatin1String("FLOA")) || u.contains(QLatin1String("DOUB")))
    return ftFloat;
  if (u.contains(QLatin1String("DATETIME")) || u.contains(QLatin1String("TIMESTAMP"))) return ftDateTime;
  if (u.contains(QLatin1String("DATE"))) return ftDate;
  if (u.contains(QLatin1String("TIME"))) return ftTime;
  if (u.contains(QLatin1String("BLOB")) || u.contains(QLatin1String("BINARY")) || u.contains(QLatin1String("IMAGE")))
    return ftBlob;
  if (u.contains(QLatin1String("UNIQUEIDENTIFIER")) || u.contains(QLatin1String("GUID"))) return ftGuid;
  if (u.contains(QLatin1String("MEMO")) || u == QLatin1String("NTEXT")) return ftWideMemo;
  return ftWideString;
}

// A column without declared type (an expression): its kind from the values that came.
TFieldType typeFromValues(const std::vector<QVector<QVariant>>& rows, int col, QMetaType recordType) {
  bool anyInt = false, anyDouble = false, anyText = false, anyBlob = false, wide = false;
  for (const auto& r : rows) {
    const QVariant& v = r[col];
    if (TField::VariantIsNull(v)) continue;
    switch (v.metaType().id()) {
      case QMetaType::LongLong: case QMetaType::Int:
        anyInt = true;
        if (v.toLongLong() > std::numeric_limits<int>::max() || v.toLongLong() < std::numeric_limits<int>::min())
          wide = true;
        break;
      case QMetaType::Double: anyDouble = true; break;
      case QMetaType::QByteArray: anyBlob = true; break;
      default: anyText = true; break;
    }
  }
  if (anyText) return ftWideString;
  if (anyBlob) return ftBlob;
  if (anyDouble) return ftFloat;
  if (anyInt) return wide ? ftLargeint : ftInteger;
  const TFieldType t = FieldTypeFromMetaType(recordType);
  return t == ftUnknown ? ftWideString : t;
}

}  // namespace

namespace {
// The kind and the decimals a declared type gives, kept by its text: the one-value reads
// ask for the same few declarations on every call.
struct DeclaredKind {
  TFieldType type = ftWideString;
  int scale = -1;
};
DeclaredKind declaredKind(const QString& declared) {
  thread_local QHash<QString, DeclaredKind> kept;
  // The same column read again (one look-up after another): the text it holds is the one
  // kept here, known without a look-up (a text shared is never changed in place).
  thread_local QString last;
  thread_local DeclaredKind lastKind;
  if (!last.isEmpty() && declared.constData() == last.constData() && declared.size() == last.size()) return lastKind;
  if (const auto it = kept.constFind(declared); it != kept.constEnd()) {
    last = declared;
    lastKind = it.value();
    return lastKind;
  }
  DeclaredKind k;
  k.type = typeFromDeclared(declared);
  if (IsBcdFieldType(k.type)) {
    static const QRegularExpression decimals(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const auto m = decimals.match(declared);
    if (m.hasMatch()) k.scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
  }
  if (kept.size() >= 256) kept.clear();
  kept.insert(declared, k);
  last = declared;
  lastKind = k;
  return k;
}
}  // namespace

QVariant DDSetFieldValue(const TSqlColumn& column, const QVariant& value, TFieldType* type) {
  TFieldType t = ftWideString;
  int scale = -1;
  if (!column.declared.isEmpty()) {
    const DeclaredKind k = declaredKind(column.declared);
    t = k.type;
    scale = k.scale;
  }
  if (type) *type = t;
  if (TField::VariantIsNull(value)) return {};
  if (IsDateTimeFieldType(t) || t == ftBoolean) return TField::Coerce(t, value, false);
  if (IsBcdFieldType(t)) {
    const int sc = scale < 0 || scale > Para::kDecimals ? Para::kDecimals : scale;
    std::optional<Para> p;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
      try {
        p = Para::fromDouble(value.toDouble(), sc);
      } catch (const EError&) {
      }
    } else {
      p = Para::fromVariant(value);
    }
    return p ? p->rounded(sc).toVariant() : value;
  }
  return value;
}

int TDDSet::Impl::viewIndexOf(TBookmark bm) const {
  const Row* r = byBm.value(bm);
  if (!r) return -1;
  if (win) return win->IndexOf(r);
  for (; viewCounted < view.size(); ++viewCounted) view[viewCounted]->viewPos = static_cast<int>(viewCounted);
  const int i = r->viewPos;
  return i >= 0 && i < static_cast<int>(view.size()) && view[static_cast<size_t>(i)] == r ? i : -1;
}

void TDDSet::Impl::resolveFilter(const TClientFilter& f) const {
  f.Resolve([this](const QString& name) {
    const auto it = byName.constFind(fieldKey(name));
    if (it == byName.constEnd()) error(QStringLiteral("Field '%1' not found").arg(name));
    return it.value();
  });
}

bool TDDSet::Impl::accepts(Row* r) {
  if (!filtered) return true;
  ready(r);
  if (filterExpr && !filterExpr->Accepts([r](int i) { return r->cur[i]; },
                                          [this](int i) { return fields[static_cast<size_t>(i)]->FieldType(); }))
    return false;
  if (q->OnFilterRecord) {
    TempState guard(this, dsFilter, &r->cur, r);
    return q->OnFilterRecord(*q);
  }
  return true;
}

void TDDSet::Impl::rebuildView() {
  if (filtered && filterExpr) resolveFilter(*filterExpr);
  view.clear();
  viewFrom(0);
  for (const auto& r : rows) {
    if (r->status == usDeleted) continue;
    if (r.get() == editRow || accepts(r.get())) view.push_back(r.get());
  }
}

Fetched TDDSet::Impl::fetch() {
  TNorvaneDB* db = conn;
  if (!db) error(QStringLiteral("Missing Connection or ConnectionString"));
  if (q->CommandText.trimmed().isEmpty()) error(QStringLiteral("CommandText does not return a result set"));
  if (std::optional<Fetched> w = fetchWindowed()) return std::move(*w);
  return fetchText(q->CommandText, {}, true, spareRows.empty() ? nullptr : &spareRows);
}

QVariantList TDDSet::Impl::markerBinds(const QStringList& markers, QVariantList* masterVals) const {
  QVariantList binds;
  for (const QString& m : markers) {
    bool bound = false;
    QVariant v = masterValue(m, &bound);
    if (bound) {
      if (masterVals) *masterVals << v;
    } else {
      const TParameter* p = params.FindParam(m);
      if (!p) error(QStringLiteral("Parameter '%1' not found").arg(m));
      v = p->Value;
    }
    binds << TRowWriter::BindValue(conn->engine(), v);
  }
  return binds;
}

namespace {
// Column kinds derived from a kept statement's columns, for every dataset that runs the
// statement: the engine describes them with a new object once the schema changed.
struct KeptKinds {
  std::shared_ptr<const TSqlColumns> source;
  QList<ColumnInfo> cols;
};
constexpr size_t kKeptKinds = 16;
std::array<KeptKinds, kKeptKinds>& keptKinds() {
  thread_local std::array<KeptKinds, kKeptKinds> kinds;
  return kinds;
}
KeptKinds& keptKindsSlot(const TSqlColumns* source) {
  return keptKinds()[(reinterpret_cast<quintptr>(source) / alignof(TSqlColumns)) % kKeptKinds];
}
}  // namespace

Fetched TDDSet::Impl::fetchText(const QString& text, const QVariantList& extra, bool sliced,
                                std::vector<std::unique_ptr<Row>>* reuse) {
  TNorvaneDB* db = conn;
  if (!db) error(QStringLiteral("Missing Connection or ConnectionString"));
  const Scanned sc = scanMarkers(text);
  Fetched out;
  QVariantList binds = markerBinds(sc.markers, &out.masterValues);
  binds << extra;
  TSqlCursor cursor = db->Query(sc.sql, binds, q->CommandTimeout);
  if (!cursor.isSelect()) error(QStringLiteral("CommandText does not return a result set"));
  const bool sqlite = db->engine() == SqlEngine::Sqlite;
  const std::shared_ptr<const TSqlColumns>& source = cursor.columns();
  const TSqlColumns& cols = *source;
  const int n = static_cast<int>(cols.size());
  // The same statement as the last open: its columns are known already.
  bool known = source && source == keptSource && static_cast<size_t>(keptCols.size()) == cols.size();
  if (!known && source && db->engine() == SqlEngine::Sqlite) {
    // Another dataset ran the statement: the kinds it derived.
    const KeptKinds& k = keptKindsSlot(source.get());
    if (k.source == source && static_cast<size_t>(k.cols.size()) == cols.size()) {
      keptSource = source;
      keptCols = k.cols;
      known = true;
    }
  }
  QStringList declared;
  std::vector<bool> autoInc(static_cast<size_t>(n), false);
  if (known) {
    out.cols = keptCols;
  } else {
    out.cols.resize(n);
    for (int i = 0; i < n; ++i) {
      const TSqlColumn& f = cols[static_cast<size_t>(i)];
      ColumnInfo& c = out.cols[i];
      c.name = f.name;
      c.meta = f.meta;
      autoInc[static_cast<size_t>(i)] = f.autoValue;
      c.origin.known = f.originKnown;
      c.origin.table = f.table;
      c.origin.column = f.column;
      if (!sqlite) {
        if (f.length > 0) c.size = f.length;
        if (f.precision > 0) c.precision = f.precision;
      }
      declared << f.declared;
    }
  }
  // The progress callback is copied: it may change the dataset's own while it runs.
  const int step = sliced && q->OnFetchProgress ? q->eFetchStep : 0;
  const std::function<bool(int)> progress = step > 0 ? q->OnFetchProgress : nullptr;
  size_t spareAt = reuse ? reuse->size() : 0;
  if (reuse) out.rows.reserve(spareAt);
  constexpr size_t kPoolFrom = 256;
  std::optional<TTextPool> pool;
  while (cursor.next()) {
    QVector<QVariant> r;
    bool taken = false;
    // A spare row's values read over in place: no vector and, for most texts, no text made.
    while (!taken && spareAt > 0) {
      Row& sp = *(*reuse)[--spareAt];
      sp.orig = {};
      taken = sp.cur.size() == n && sp.cur.isDetached();
      if (taken) r = std::move(sp.cur);
      sp.cur = {};
    }
    if (!taken) r = QVector<QVariant>(n);
    for (int i = 0; i < n; ++i) {
      const char* utf8 = nullptr;
      int bytes = 0;
      if (pool && pool->Pools(i) && cursor.textBytes(i, &utf8, &bytes)) {
        if (const QVariant* kept = pool->Find(i, utf8, bytes)) {
          r[i] = *kept;
          continue;
        }
        cursor.valueInto(i, r[i]);
        pool->Keep(i, utf8, bytes, r[i]);
        continue;
      }
      cursor.valueInto(i, r[i]);
    }
    out.rows.push_back(std::move(r));
    // A result this long shares the texts its rows repeat from here on.
    if (!pool && out.rows.size() == kPoolFrom) pool.emplace(n);
    if (step > 0 && out.rows.size() % static_cast<size_t>(step) == 0 && !progress(static_cast<int>(out.rows.size())))
      break;
  }
  cursor.finish();
  if (known) {
    out.source = source;
    return out;
  }
  bool fromValues = false;
  static const QRegularExpression decimals(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
  for (int i = 0; i < n; ++i) {
    ColumnInfo& c = out.cols[i];
    if (!declared[i].isEmpty()) {
      c.type = typeFromDeclared(declared[i]);
      if (IsBcdFieldType(c.type)) {
        // NUMERIC(18,2): two decimals; a bare NUMERIC holds money's four.
        const auto m = decimals.match(declared[i]);
        if (m.hasMatch()) {
          c.precision = m.captured(1).toInt();
          c.scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
          c.size = c.scale;
        }
      }
    } else if (sqlite) {
      c.type = typeFromValues(out.rows, i, c.meta);
      fromValues = true;
    } else {
      c.type = FieldTypeFromMetaType(c.meta);
      if (c.type == ftFloat && c.precision > 0) {
        // An exact decimal column: the size of a BCD field is its scale.
        c.type = ftBCD;
        const int scale = c.precision;
        c.precision = c.size;
        c.size = scale;
        c.scale = scale;
      }
      if (c.type == ftUnknown) {
        c.type = typeFromValues(out.rows, i, c.meta);
        fromValues = true;
      }
    }
    if (autoInc[static_cast<size_t>(i)] && IsIntegerFieldType(c.type)) c.type = ftAutoInc;
    if (!IsStringFieldType(c.type) && !IsBcdFieldType(c.type)) c.size = 0;
  }
  if (fromValues) {
    keptSource.reset();
    keptCols.clear();
  } else {
    keptSource = source;
    keptCols = out.cols;
    out.source = source;
    if (source && sqlite) keptKindsSlot(source.get()) = KeptKinds{source, out.cols};
  }
  return out;
}

bool TDDSet::Impl::hasPersistent() const {
  for (const auto& f : fields)
    if (f->persistent_) return true;
  return false;
}

// Installs fetched rows: fields (persistent ones matched by name, dynamic ones made
// from the columns, reusing the objects of the last open where they agree), then rows.
void TDDSet::Impl::install(Fetched&& f) {
  fieldsChanged();  // a kind set while closed counts from this open
  // Read only: the columns may be shared with those kept for the next open.
  const QList<ColumnInfo>& cols = f.cols;
  const int n = static_cast<int>(cols.size());
  std::vector<int> colOf;
  colOf.reserve(static_cast<size_t>(n));
  bool sameFields = false;
  if (hasPersistent()) {
    QHash<QString, int> colByName;
    for (int i = n - 1; i >= 0; --i) colByName.insert(fieldKey(cols[i].name), i);
    colOf.assign(fields.size(), -1);
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i]->FieldKind != fkData) continue;
      const auto it = colByName.constFind(fieldKey(fields[i]->FieldName()));
      // A missing column of the table, as the server would say it: OpenFix repairs it.
      if (it == colByName.constEnd())
        throw EDatabaseError(prefix() + QStringLiteral("Field '%1' not found").arg(fields[i]->FieldName()),
                             SqlErrorClass::MissingColumn);
      colOf[i] = it.value();
    }
  } else if (f.source && f.source == fieldsSource && fields.empty() && parked.size() == static_cast<size_t>(cols.size()) &&
             std::all_of(parked.begin(), parked.end(), [](const auto& p) { return p != nullptr; })) {
    // The fields the last open made from the same columns, as they were.
    fields = std::move(parked);
    parked.clear();
    byName = std::move(parkedByName);
    parkedByName.clear();
    sameFields = true;
    for (int i = 0; i < n; ++i) {
      fields[static_cast<size_t>(i)]->Size = cols[i].size;
      fields[static_cast<size_t>(i)]->Precision = cols[i].precision;
      colOf.push_back(i);
    }
  } else {
    std::vector<std::unique_ptr<TField>> old = std::move(parked);
    for (auto& fld : fields) old.push_back(std::move(fld));
    fields.clear();
    QHash<QString, int> used;
    for (int i = 0; i < n; ++i) {
      const ColumnInfo& c = cols[i];
      QString name = c.name;
      if (used.contains(fieldKey(name))) {
        int k = 1;
        while (used.contains(fieldKey(name + QStringLiteral("_%1").arg(k)))) ++k;
        name += QStringLiteral("_%1").arg(k);
      }
      used.insert(fieldKey(name), i);
      std::unique_ptr<TField> fld;
      if (static_cast<size_t>(i) < old.size() && old[static_cast<size_t>(i)] &&
          fieldKey(old[static_cast<size_t>(i)]->FieldName()) == fieldKey(name) &&
          old[static_cast<size_t>(i)]->FieldType() == c.type)
        fld = std::move(old[static_cast<size_t>(i)]);
      else
        fld = std::make_unique<TField>(q, i, name, c.type, c.size);
      fld->Size = c.size;
      fld->Precision = c.precision;
      fields.push_back(std::move(fld));
      colOf.push_back(i);
    }
    for (auto& o : old)
      if (o) {
        o->index_ = -1;
        retired.push_back(std::move(o));
      }
  }
  if (!sameFields) {
    fieldsSource = hasPersistent() ? nullptr : f.source;
    rebuildIndex();
    forgetTableColumns();
    origins.assign(fields.size(), ColumnOrigin());
    scale.assign(fields.size(), -1);
    for (size_t i = 0; i < fields.size(); ++i)
      if (i < colOf.size() && colOf[i] >= 0) {
        origins[i] = cols[colOf[i]].origin;
        scale[i] = cols[colOf[i]].scale;
      }
  }
  writer.Reset();
  try {
    markForeignFields();
  } catch (const EError&) {
    // No connection to name the table by: nothing is written from here anyway.
  }

  clearRows();
  editRow = nullptr;
  pos = -1;
  bof = eof = true;
  rowColumns = std::move(colOf);
  rows.reserve(f.rows.size());
  makeRows(f.rows, rows, spareRows.empty() ? nullptr : &spareRows);
  spareRows.clear();
  indexRows();
  for (auto& r : rows) calc(r->cur, r.get());
  masterValues = f.masterValues;
}

void TDDSet::Impl::makeRows(std::vector<QVector<QVariant>>& fetched, std::vector<std::unique_ptr<Row>>& out,
                            std::vector<std::unique_ptr<Row>>* reuse) {
  const std::vector<int>& colOf = rowColumns;
  const size_t fc = fields.size();
  bool anyConverted = false;
  for (size_t i = 0; i < fc && !anyConverted; ++i) anyConverted = colOf[i] >= 0 && converted(static_cast<int>(i));
  // Fields in the result's order (no persistent or calculated ones between): the fetched
  // row becomes the buffer's row as it is. Conversions wait for the first read.
  bool sameOrder = !fetched.empty() && fc == static_cast<size_t>(fetched.front().size());
  for (size_t i = 0; i < fc && sameOrder; ++i) sameOrder = colOf[i] == static_cast<int>(i);
  for (auto& src : fetched) {
    std::unique_ptr<Row> r;
    if (reuse && !reuse->empty()) {
      // A row of a window that went, as new; its raw vector kept, emptied, where it fits.
      r = std::move(reuse->back());
      reuse->pop_back();
      QVector<QVariant> raw = std::move(r->raw);
      *r = Row();
      if (raw.size() == static_cast<int>(fc) && raw.isDetached()) {
        for (QVariant& v : raw) v = QVariant();
        r->raw = std::move(raw);
      }
    } else {
      r = std::make_unique<Row>();
    }
    r->bm = nextBm++;
    r->pending = anyConverted;
    if (sameOrder) {
      r->cur = std::move(src);
    } else {
      r->cur = QVector<QVariant>(static_cast<int>(fc));
      for (size_t i = 0; i < fc; ++i)
        if (colOf[i] >= 0) r->cur[static_cast<int>(i)] = std::move(src[colOf[i]]);
    }
    r->orig = r->cur;
    out.push_back(std::move(r));
  }
}

// A freshly installed result: unmodified, on its first row (none when empty).
void TDDSet::Impl::atFirstOfFresh() {
  modified = false;
  pos = viewCount() == 0 ? -1 : 0;
  bof = true;
  eof = viewCount() == 0;
}

void TDDSet::Impl::parkFields() {
  if (hasPersistent()) return;
  // Kept with their index and the table's columns for an open of the same statement.
  if (parked.empty()) {
    parked = std::move(fields);
  } else {
    for (auto& fld : fields) parked.push_back(std::move(fld));
  }
  fields.clear();
  parkedByName = std::move(byName);
  byName.clear();
  fieldsChanged();
}

void TDDSet::Impl::removeRowFromView(Row* r) {
  const int i = viewIndexOf(r->bm);
  if (i < 0) return;
  if (!quiet()) emit q->rowAboutToBeRemoved(i);
  view.erase(view.begin() + i);
  viewFrom(static_cast<size_t>(i));
  if (quiet()) pendingReset = true;
  else emit q->rowRemoved(i);
}

void TDDSet::Impl::eraseRow(Row* r) {
  if (win) {
    const int i = win->IndexOf(r);
    if (i < 0) return;
    if (!quiet()) emit q->rowAboutToBeRemoved(i);
    byBm.remove(r->bm);
    const std::unique_ptr<Row> gone = win->Erase(i);
    if (quiet()) pendingReset = true;
    else emit q->rowRemoved(i);
    return;
  }
  removeRowFromView(r);
  byBm.remove(r->bm);
  const auto it = std::find_if(rows.begin(), rows.end(), [r](const auto& p) { return p.get() == r; });
  if (it != rows.end()) rows.erase(it);
}

void TDDSet::Impl::undoInsert() {
  Row* r = editRow;
  editRow = nullptr;
  st = dsBrowse;
  modified = false;
  if (r) eraseRow(r);
  const int i = viewIndexOf(beforeInsertBm);
  const int n = viewCount();
  pos = n == 0 ? -1 : (i >= 0 ? i : std::clamp(pos, 0, n - 1));
  if (n == 0) bof = eof = true;
  sigState();
  sigCurrent();
}

// ---- posting ----
Row* TDDSet::Impl::viewRow(TBookmark bm) const {
  const int i = viewIndexOf(bm);
  if (i < 0) return nullptr;
  return ready(win ? byBm.value(bm) : view[static_cast<size_t>(i)]);  // a list in windows has no view
}

Row* TDDSet::Impl::anyRow(TBookmark bm) const { return ready(byBm.value(bm)); }

void TDDSet::Impl::convertPending(const Row& row) const {
  // Rows are owned by the buffer, never const themselves: the conversion only settles
  // what they hold already.
  Row& r = const_cast<Row&>(row);
  r.pending = false;
  r.orig = {};  // shared with cur until now: cur changes below without a copy of the row
  const int fc = std::min(static_cast<int>(fields.size()), static_cast<int>(r.cur.size()));
  for (int i = 0; i < fc; ++i) {
    QVariant& v = r.cur[i];
    if (!converted(i) || TField::VariantIsNull(v)) continue;
    if (r.raw.isEmpty()) r.raw = QVector<QVariant>(static_cast<int>(fields.size()));
    r.raw[i] = v;
    v = fromServer(i, v);
  }
  r.orig = r.cur;
}

// Fields whose buffer value is a conversion of what the driver returned.
bool TDDSet::Impl::converted(int i) const {
  const TFieldType t = fields[static_cast<size_t>(i)]->FieldType();
  return IsDateTimeFieldType(t) || t == ftBoolean || IsBcdFieldType(t);
}

int TDDSet::Impl::moneyScale(int i) const {
  const int sc = static_cast<size_t>(i) < scale.size() ? scale[static_cast<size_t>(i)] : -1;
  return sc < 0 || sc > Para::kDecimals ? Para::kDecimals : sc;
}

// A driver's value as the buffer holds it: dates and Booleans converted, money as Para
// rounded to its column's decimals at once (SQLite hands NUMERIC back as a double).
QVariant TDDSet::Impl::fromServer(int i, const QVariant& v) const {
  if (isNull(v)) return {};
  const TFieldType t = fields[static_cast<size_t>(i)]->FieldType();
  if (IsDateTimeFieldType(t) || t == ftBoolean) return TField::Coerce(t, v, false);
  if (IsBcdFieldType(t)) {
    std::optional<Para> p;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
      try {
        p = Para::fromDouble(v.toDouble(), moneyScale(i));
      } catch (const EError&) {
      }
    } else {
      p = Para::fromVariant(v);
    }
    return p ? p->rounded(moneyScale(i)).toVariant() : v;
  }
  return v;
}

// A value set into field i: converted to its kind, money rounded to its column.
QVariant TDDSet::Impl::toField(int i, const QVariant& v) const {
  const TField* f = fields[static_cast<size_t>(i)].get();
  QVariant nv = f->CoerceTyped(v);
  if (IsBcdFieldType(f->FieldType()) && Para::isPara(nv)) nv = nv.value<Para>().rounded(moneyScale(i)).toVariant();
  return nv;
}
