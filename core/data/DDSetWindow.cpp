// TDDSet: a list read in windows. The first window comes with the count (asked only of a
// list longer than the window), then the windows the cursor and the grids reach, each a
// page of the list's order with the table's key after it: by seeking past the last row of
// the window before when it is held, else by offset. Locate and
// bookmarks of rows outside the windows held ask the server for the row and its position.
#include "core/data/DDSet.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

#include "core/data/DDSetImpl.h"
#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "platform/decimal/Para.h"
#include "platform/sql/SqlDialect.h"

using namespace ddset;

namespace {

// Candidate rows read per question while a Locate checks them on the client.
constexpr int kLocateBatch = 100;

bool hasWildcard(const QString& s) {
  return s.contains(QLatin1Char('%')) || s.contains(QLatin1Char('_')) || s.contains(QLatin1Char('['));
}

}  // namespace

bool TDDSet::Windowed() const { return d->win != nullptr; }

int TDDSet::RowsHeld() const {
  if (!Active()) return 0;
  return d->win ? d->win->RowsHeld() : static_cast<int>(d->rows.size());
}

int TDDSet::WindowsHeld() const { return d->win ? d->win->WindowsHeld() : 0; }

std::optional<TSqlCursor> TDDSet::Impl::columnsCursor(const QStringList& fieldNames, std::vector<int>* idx,
                                                      bool ordered) {
  // A TOP is applied in the list's order, which this statement has not.
  if (!win || !winQuery || !conn || st != dsBrowse || !q->eTop.trimmed().isEmpty()) return std::nullopt;
  QStringList columns;
  for (const QString& name : fieldNames) {
    TField* f = q->FindField(name);
    if (!f || f->FieldKind != fkData) return std::nullopt;
    idx->push_back(f->Index());
    columns << f->FieldName();
  }
  const TWindowQuery::Statement s = ordered ? winQuery->Ordered(columns) : winQuery->Columns(columns);
  const Scanned sc = scanMarkers(s.sql);
  QVariantList binds = markerBinds(sc.markers, nullptr);
  binds << s.binds;
  return conn->Query(sc.sql, binds, q->CommandTimeout);
}

bool TDDSet::WalkColumns(const QStringList& fieldNames, const std::function<void(const QVector<QVariant>&)>& fn) {
  Impl& i = *d;
  std::vector<int> idx;
  std::optional<TSqlCursor> c = i.columnsCursor(fieldNames, &idx);
  if (!c) return false;
  QVector<QVariant> values(static_cast<int>(idx.size()));
  while (c->next()) {
    for (int k = 0; k < values.size(); ++k) {
      const int f = idx[static_cast<size_t>(k)];
      const QVariant v = c->value(k);
      values[k] = i.converted(f) && !TField::VariantIsNull(v) ? i.fromServer(f, v) : v;
    }
    fn(values);
  }
  c->finish();
  return true;
}

bool TDDSet::WalkAmounts(const QStringList& fieldNames, const std::function<void(const Para*)>& fn,
                         const std::function<Para(int, const QVariant&)>& other) {
  Impl& i = *d;
  std::vector<int> idx;
  std::optional<TSqlCursor> c = i.columnsCursor(fieldNames, &idx);
  if (!c) return false;
  const size_t n = idx.size();
  // Per field: the decimals of a money field (its number read straight), else -1.
  std::vector<int> money(n, -1);
  for (size_t k = 0; k < n; ++k)
    if (IsBcdFieldType(i.fields[static_cast<size_t>(idx[k])]->FieldType())) money[k] = i.moneyScale(idx[k]);
  std::vector<Para> values(n);
  while (c->next()) {
    for (size_t k = 0; k < n; ++k) {
      const int col = static_cast<int>(k);
      if (money[k] >= 0) {
        qint64 units = 0;
        double d = 0;
        try {
          switch (c->numberAt(col, &units, &d)) {
            case TSqlCursor::Number::Integer: values[k] = Para::fromUnits(units); continue;
            case TSqlCursor::Number::Real: values[k] = Para::fromDouble(d, money[k]); continue;
            case TSqlCursor::Number::None: break;
          }
        } catch (const EError&) {
          // out of range: the field's own route names it
        }
      }
      const int f = idx[k];
      const QVariant v = c->value(col);
      values[k] = other(col, i.converted(f) && !TField::VariantIsNull(v) ? i.fromServer(f, v) : v);
    }
    fn(values.data());
  }
  c->finish();
  return true;
}

bool TDDSet::WalkRows(const std::function<void(const QVector<QVariant>&)>& fn) {
  Impl& i = *d;
  const int n = FieldCount();
  QStringList names;
  for (int k = 0; k < n; ++k) names << Fields(k)->FieldName();
  std::vector<int> idx;
  std::optional<TSqlCursor> c = i.columnsCursor(names, &idx, true);
  if (!c) return false;
  // The driver's values read into slots kept from row to row (a text keeps its room);
  // the converted fields' values beside them.
  QVector<QVariant> values(n), raw(n);
  while (c->next()) {
    for (int k = 0; k < n; ++k) {
      const int f = idx[static_cast<size_t>(k)];
      if (!i.converted(f)) {
        c->valueInto(k, values[k]);
        continue;
      }
      c->valueInto(k, raw[k]);
      values[k] = TField::VariantIsNull(raw[k]) ? raw[k] : i.fromServer(f, raw[k]);
    }
    fn(values);
  }
  c->finish();
  return true;
}

qint64 TDDSet::Impl::scalar(const TWindowQuery::Statement& s) {
  const Scanned sc = scanMarkers(s.sql);
  QVariantList binds = markerBinds(sc.markers, nullptr);
  binds << s.binds;
  TSqlCursor c = conn->Query(sc.sql, binds, q->CommandTimeout);
  const qint64 n = c.next() ? c.value(0).toLongLong() : 0;
  c.finish();
  return n;
}

std::optional<Fetched> TDDSet::Impl::fetchWindowed() {
  winPendingCount = -1;
  winQuery.reset();
  if (q->eWindowRows <= 0 || noWindows || tr || q->LockType == ltBatchOptimistic || filtered) return {};
  // Only a statement of our own composition can be taken apart into conditions and order.
  if (q->eTableName.trimmed().isEmpty() || lastComposed.isEmpty() || q->CommandText != lastComposed) return {};
  qint64 top = -1;
  if (!q->eTop.trimmed().isEmpty()) {
    bool ok = false;
    top = q->eTop.trimmed().toLongLong(&ok);
    if (!ok || top < 0) return {};  // "10 PERCENT" and the like: read whole
  }
  std::vector<TWindowQuery::Key> order;
  static const QRegularExpression item(
      QStringLiteral("^\\s*(?:[\\w\\[\\]\"]+\\.)?[\\[\"]?(\\w+)[\\]\"]?(?:\\s+(ASC|DESC))?\\s*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  for (const QString& part : q->eOrder.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const auto m = item.match(part);
    if (!m.hasMatch()) return {};  // an expression: the engine orders it, we cannot seek by it
    order.push_back({m.captured(1), m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
  }
  TNorvaneDB& db = *conn;
  // Connecting makes the connection's dialect: nothing below may hold the one before.
  db.EnsureConnected();
  QStringList keys;
  try {
    const TRowWriter::Table t = writeTable();
    // A view of ours has no key of the table's own: its key is known without asking.
    keys = GorunumAnahtari(t.name);
    if (keys.isEmpty()) keys = writerFor(db, t).KeyColumns();
  } catch (const EError&) {
    return {};  // no single table, or its facts cannot be read: read whole
  }
  if (keys.isEmpty()) return {};
  // The key runs the way the last sort column runs, so an index on that column (which holds
  // the key after it) gives the whole order.
  const bool keyDesc = !order.empty() && order.back().desc;
  for (const QString& k : keys) {
    bool there = false;
    for (const auto& o : order) there = there || sameName(o.column, k);
    if (!there) order.push_back({k, keyDesc});
  }
  if (hasPersistent())
    for (const auto& o : order) {
      const auto it = byName.constFind(fieldKey(o.column));
      if (it == byName.constEnd() || fields[static_cast<size_t>(it.value())]->FieldKind != fkData) return {};
    }
  // The list without its order and limit, which the windows apply.
  const QString topText = q->eTop, orderText = q->eOrder;
  q->eTop.clear();
  q->eOrder.clear();
  const QString base = q->ComposeSelect();
  q->eTop = topText;
  q->eOrder = orderText;

  auto query = std::make_unique<TWindowQuery>(db.dialect(), base, std::move(order));
  // The first window with one row more: a list that fits it needs no count.
  const TWindowQuery::Statement page = query->Page(0, q->eWindowRows + 1);
  Fetched f = fetchText(page.sql, page.binds);
  qint64 count = static_cast<qint64>(f.rows.size());
  if (count > q->eWindowRows && (top < 0 || top > q->eWindowRows)) count = scalar(query->Count());
  if (top >= 0) count = std::min(count, top);
  count = std::min<qint64>(count, std::numeric_limits<int>::max());
  const int first = static_cast<int>(std::min<qint64>(count, q->eWindowRows));
  if (static_cast<int>(f.rows.size()) > first) f.rows.resize(static_cast<size_t>(first));
  for (const auto& o : query->Order()) {
    bool there = false;
    for (const auto& c : f.cols) there = there || sameName(c.name, o.column);
    if (!there) return {};
  }
  // Rows deleted since the count: the list ends with what came.
  if (static_cast<int>(f.rows.size()) < first) count = static_cast<qint64>(f.rows.size());
  winQuery = std::move(query);
  winKeys = keys;
  winPendingCount = static_cast<int>(count);
  return f;
}

void TDDSet::Impl::adoptFirstWindow() {
  if (winPendingCount < 0 || !winQuery) return;
  const int count = winPendingCount;
  winPendingCount = -1;
  winOrderFields.clear();
  winKeyFields.clear();
  for (const auto& o : winQuery->Order()) {
    const TField* f = q->FindField(o.column);
    if (!f) error(QStringLiteral("Field '%1' not found").arg(o.column));
    winOrderFields.push_back(f->Index());
  }
  std::vector<std::unique_ptr<Row>> first = std::move(rows);
  rows.clear();
  view.clear();
  viewFrom(0);
  win = std::make_unique<TRowWindows>(
      q->eWindowRows, q->eWindowsKept,
      [this](int offset, int n, const Row* before) { return loadWindow(offset, n, before); },
      [this](Row& r) { windowDropped(r); });
  win->Pin([this] { return pos; });
  win->Adopt(count, 0, std::move(first));
  handedOut.clear();
  parkedKeys.clear();
  bmOfKey.clear();
  for (const QString& k : winKeys)
    if (const TField* f = q->FindField(k)) winKeyFields.push_back(f->Index());
  if (winKeyFields.empty()) winKeyFields = winOrderFields;
}

QVariantList TDDSet::Impl::orderValues(const Row& r) const {
  const QVector<QVariant> read = asRead(r, *conn);
  QVariantList out;
  for (int f : winOrderFields) out << read.value(f);
  return out;
}

QString TDDSet::Impl::keyText(const Row& r) const {
  auto part = [](QString& out, const QVariant& v) {
    out += TField::VariantIsNull(v) ? QStringLiteral("\x01") : v.toString();
    out += QChar(0x1f);
  };
  QString out;
  if (r.pending && !writtenRow(r.bm)) {
    // A row just read still holds the driver's values: the key fields as read, without
    // converting the whole row (every row of a window is asked for its key while a
    // handed-out bookmark waits) — what asRead gives for them.
    for (int f : winKeyFields) {
      if (f < 0 || f >= r.cur.size()) {
        part(out, QVariant());
        continue;
      }
      const QVariant& c = r.cur[f];
      part(out, converted(f) && !TField::VariantIsNull(c) ? c : TRowWriter::BindValue(conn->engine(), c));
    }
    return out;
  }
  const QVector<QVariant> read = asRead(r, *conn);
  for (int f : winKeyFields) part(out, read.value(f));
  return out;
}

std::vector<std::unique_ptr<Row>> TDDSet::Impl::loadWindow(int offset, int n, const Row* before) {
  bool seek = before != nullptr;
  QVariantList after;
  if (seek) {
    after = orderValues(*before);
    for (const QVariant& v : after) seek = seek && !TField::VariantIsNull(v);
  }
  const TWindowQuery::Statement s = seek ? winQuery->After(after, n) : winQuery->Page(offset, n);
  std::vector<std::unique_ptr<Row>>& spare = win->Spare();
  Fetched f = fetchText(s.sql, s.binds, false, &spare);
  std::vector<std::unique_ptr<Row>> out;
  out.reserve(f.rows.size());
  makeRows(f.rows, out, &spare);
  for (auto& r : out) {
    if (!bmOfKey.isEmpty()) {
      // A row whose bookmark was handed out before its window went gets it back.
      const auto it = bmOfKey.find(keyText(*r));
      if (it != bmOfKey.end()) {
        r->bm = it.value();
        parkedKeys.remove(r->bm);
        bmOfKey.erase(it);
      }
    }
    byBm.insert(r->bm, r.get());
    calc(r->cur, r.get());
  }
  return out;
}

void TDDSet::Impl::windowDropped(Row& r) {
  if (handedOut.contains(r.bm)) {
    const QVector<QVariant> read = asRead(r, *conn);
    QVariantList key;
    for (int f : winKeyFields) key << read.value(f);
    parkedKeys.insert(r.bm, key);
    bmOfKey.insert(keyText(r), r.bm);
  }
  byBm.remove(r.bm);
}

int TDDSet::Impl::serverPosition(const QVariantList& values) {
  const qint64 before = scalar(winQuery->Before(values));
  return static_cast<int>(std::clamp<qint64>(before, 0, std::max(0, win->Count() - 1)));
}

int TDDSet::Impl::positionOf(const Row& found) {
  const int p = serverPosition(orderValues(found));
  const QString key = keyText(found);
  // The row at its place, or near it when the list changed since its count.
  for (int k = 0; k <= win->WindowRows(); ++k)
    for (int at : {p - k, p + k}) {
      if (at < 0 || at >= win->Count() || (k == 0 && at != p)) continue;
      const Row* r = win->At(at);
      if (r && keyText(*r) == key) return at;
      if (k == 0) break;
    }
  return -1;
}

int TDDSet::Impl::locateOnServer(const std::vector<int>& idx, const QVariantList& keys, TLocateOptions opts) {
  const SqlDialect& dialect = conn->dialect();
  QStringList where;
  QVariantList binds;
  // A superset of the matches on the server (its comparisons may ignore case); each
  // candidate is then checked as a Locate over the whole buffer would check it.
  for (size_t k = 0; k < idx.size(); ++k) {
    const TField* f = fields[static_cast<size_t>(idx[k])].get();
    if (f->FieldKind != fkData) continue;
    const QString c = dialect.quoteIdentifier(f->FieldName());
    const QVariant& key = keys[static_cast<int>(k)];
    if (TField::VariantIsNull(key)) {
      where << c + QStringLiteral(" IS NULL");
      continue;
    }
    const bool text = IsStringFieldType(f->FieldType()) || IsMemoFieldType(f->FieldType());
    if (opts.testFlag(loPartialKey) || (text && opts.testFlag(loCaseInsensitive))) {
      const QString t = TField::ToText(key);
      if (!text || hasWildcard(t)) continue;
      where << c + QStringLiteral(" LIKE ?");
      binds << (opts.testFlag(loPartialKey) ? t + QLatin1Char('%') : t);
      continue;
    }
    QVariant v;
    try {
      v = toField(idx[k], key);
    } catch (const EError&) {
      return -1;  // a value the field cannot hold matches no row
    }
    where << c + QStringLiteral(" = ?");
    binds << TRowWriter::BindValue(conn->engine(), v);
  }
  const QString cond = where.join(QStringLiteral(" AND "));
  for (qint64 offset = 0;; offset += kLocateBatch) {
    const TWindowQuery::Statement s = winQuery->Find(cond, binds, offset, kLocateBatch);
    Fetched f = fetchText(s.sql, s.binds);
    std::vector<std::unique_ptr<Row>> cand;
    makeRows(f.rows, cand);
    for (auto& r : cand) {
      ready(r.get());
      calc(r->cur, r.get());
      bool all = true;
      for (size_t k = 0; k < idx.size() && all; ++k)
        all = keyMatches(r->cur[idx[k]], fields[static_cast<size_t>(idx[k])]->FieldType(), keys[static_cast<int>(k)], opts);
      if (all) return positionOf(*r);
    }
    if (static_cast<int>(f.rows.size()) < kLocateBatch) return -1;
  }
}

int TDDSet::Impl::bookmarkOnServer(TBookmark bm) {
  const auto it = parkedKeys.constFind(bm);
  if (it == parkedKeys.constEnd()) return -1;
  const SqlDialect& dialect = conn->dialect();
  QStringList where;
  QVariantList binds;
  for (size_t k = 0; k < winKeyFields.size(); ++k) {
    const QString c = dialect.quoteIdentifier(fields[static_cast<size_t>(winKeyFields[k])]->FieldName());
    const QVariant& v = it.value().value(static_cast<int>(k));
    if (TField::VariantIsNull(v)) {
      where << c + QStringLiteral(" IS NULL");
    } else {
      where << c + QStringLiteral(" = ?");
      binds << v;
    }
  }
  const TWindowQuery::Statement s = winQuery->Find(where.join(QStringLiteral(" AND ")), binds, 0, 1);
  Fetched f = fetchText(s.sql, s.binds);
  if (f.rows.empty()) return -1;  // deleted meanwhile
  std::vector<std::unique_ptr<Row>> found;
  makeRows(f.rows, found);
  const int p = positionOf(*found.front());
  return p >= 0 ? viewIndexOf(bm) : -1;
}

bool TDDSet::Impl::readWhole() {
  noWindows = true;
  if (!win) return true;
  // The rows whose bookmarks were handed out, and the cursor's row, keep their bookmarks in
  // the whole list (found by their keys); the row being edited or inserted stays so.
  QHash<QString, TBookmark> keep = bmOfKey;
  for (const TBookmark bm : std::as_const(handedOut))
    if (const Row* r = byBm.value(bm)) keep.insert(keyText(*r), bm);
  Row* at = pos >= 0 ? win->Held(pos) : nullptr;  // the cursor's window is always held
  const bool inserting = at && st == dsInsert && at == editRow;
  if (at && !inserting) keep.insert(keyText(*at), at->bm);
  const TBookmark atBm = at ? at->bm : 0;
  const Row* follower = inserting ? win->Held(pos + 1) : nullptr;
  const QString followerKey = follower ? keyText(*follower) : QString();
  const int insertedAt = inserting && pos + 1 < win->Count() ? pos : -1;  // -1: at the end
  Fetched f = fetchText(q->CommandText, {});
  // Not on the server yet, so not in what came: it stays where it stood.
  std::unique_ptr<Row> insertedRow = inserting ? win->Erase(pos) : nullptr;
  sigAboutToReset();
  install(std::move(f));
  auto place = rows.end();
  bool placed = followerKey.isEmpty();
  qsizetype left = keep.size();
  for (auto it = rows.begin(); it != rows.end() && (left > 0 || !placed); ++it) {
    const QString k = keyText(**it);
    if (const auto kept = keep.constFind(k); kept != keep.constEnd()) {
      (*it)->bm = kept.value();
      --left;
    }
    if (!placed && k == followerKey) {
      place = it;
      placed = true;
    }
  }
  if (insertedRow) {
    // Before the row it stood before, else at its place in the list.
    if (place == rows.end() && insertedAt >= 0)
      place = rows.begin() + std::min(static_cast<size_t>(insertedAt), rows.size());
    rows.insert(place, std::move(insertedRow));
  }
  indexRows();
  rebuildView();
  const int i = atBm ? viewIndexOf(atBm) : -1;
  if (editing()) {
    editRow = i >= 0 ? view[static_cast<size_t>(i)] : nullptr;
    if (!editRow) {
      // Deleted by another desk meanwhile: its edit has no row left to go to.
      st = dsBrowse;
      modified = false;
      sigState();
    }
  }
  if (i >= 0) {
    pos = i;
    bof = eof = false;
  } else {
    atFirstOfFresh();
  }
  sigReset();
  sigCurrent();
  return atBm == 0 || i >= 0;
}

void TDDSet::Impl::wholeForBatch() {
  // The cursor's row gone, the change would fall on another row: it stops here.
  if (win && q->LockType == ltBatchOptimistic && !readWhole())
    error(QStringLiteral("Key value for this row was changed or deleted at the data store."));
}
