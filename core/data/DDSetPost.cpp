// TDDSet: editing in the buffer and writing the row to the server: keys from the counter,
// branch and audit columns, the NULL rules, the change-log rows, defaults from the table,
// re-reading a row.
#include "core/data/DDSet.h"

#include <QLocale>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

#include "core/counters/Counters.h"
#include "core/data/AuditWriter.h"
#include "core/data/DDSetImpl.h"
#include "core/data/NorvaneDB.h"
#include "core/data/TableName.h"
#include "core/data/WriteScope.h"
#include "core/dm/FSDM.h"
#include "core/data/DDTransaction.h"
#include "core/msg/Messages.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

using namespace ddset;

namespace ddset {

// A first field that takes its new keys from the counter.
bool counterKeyField(const TField* f) {
  const TFieldType t = f->FieldType();
  return f->FieldKind == fkData && IsIntegerFieldType(t) && t != ftAutoInc && t != ftLargeint &&
         TRowWriter::KeyName(f->FieldName());
}

// Whether two values of a field differ for writing and for the change log: decimals by
// their exact value, blobs by their bytes.
bool valuesDiffer(TFieldType t, const QVariant& a, const QVariant& b) {
  if (IsBlobFieldType(t) && !IsMemoFieldType(t)) {
    if (isNull(a) || isNull(b)) return isNull(a) != isNull(b);
    return a.toByteArray() != b.toByteArray();
  }
  return LogDegerDegisti(a, b, IsNumericFieldType(t));
}

QDateTime nowToSeconds() {
  // From the clock's count rather than from a date and a time: a local time made of parts
  // asks the system's zone rules again (a file check on every call).
  // Even that asks the zone rules (a stat of the zone file): the stamp of one second is kept
  // for the posts within it.
  thread_local qint64 keptSecond = std::numeric_limits<qint64>::min();
  thread_local QDateTime kept;
  const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
  if (second != keptSecond) {
    kept = QDateTime::fromMSecsSinceEpoch(second * 1000);
    keptSecond = second;
  }
  return kept;
}

bool byFieldIn(const std::vector<WriteColumn>& cols, int field) {
  return std::any_of(cols.begin(), cols.end(), [field](const WriteColumn& c) { return c.field == field; });
}

}  // namespace ddset

namespace {

const char* const kNoBaseTable = TRowWriter::kNoBaseTable;

struct SqliteColumn {
  QString name;
  QString type;
  bool notNull = false;
  QVariant dflt;
  int pk = 0;
};

std::vector<SqliteColumn> sqliteTableInfo(TNorvaneDB& db, const QString& schema, const QString& table) {
  const SqlDialect& dl = db.dialect();
  QSqlQuery q = db.Exec(QStringLiteral("PRAGMA ") + (schema.isEmpty() ? QString() : dl.quoteIdentifier(schema) + QLatin1Char('.')) +
                        QStringLiteral("table_info(") + dl.quoteIdentifier(table) + QLatin1Char(')'));
  std::vector<SqliteColumn> out;
  while (q.next()) {
    SqliteColumn c;
    c.name = q.value(1).toString();
    c.type = q.value(2).toString();
    c.notNull = q.value(3).toInt() != 0;
    c.dflt = q.isNull(4) ? QVariant() : q.value(4);
    c.pk = q.value(5).toInt();
    out.push_back(c);
  }
  return out;
}

// An SQLite default in the form SQL Server reports column defaults, which the default
// rules below read: texts as (N'..'), the current time as (getdate()).
QString sqliteDefaultText(const QString& d) {
  const QString t = d.trimmed();
  const QString u = t.toUpper();
  if (u == QLatin1String("CURRENT_TIMESTAMP") || u == QLatin1String("CURRENT_DATE") ||
      u == QLatin1String("CURRENT_TIME") || u.contains(QLatin1String("'NOW'")) || u.contains(QLatin1String("GETDATE")))
    return QStringLiteral("(getdate())");
  if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
    return QStringLiteral("(N") + t + QLatin1Char(')');
  return t;
}

// The default expression a field shows for a column default D (SQL Server's text).
QString defaultExpressionFor(TFieldType t, QString d) {
  if (t == ftGuid) {
    if (!d.contains(QLatin1Char('{'))) {
      int at = d.indexOf(QLatin1String("('"));
      if (at >= 0) d.replace(at, 2, QStringLiteral("('{"));
      at = d.indexOf(QLatin1String("')"));
      if (at >= 0) d.replace(at, 2, QStringLiteral("}')"));
    }
    return d;
  }
  if (t == ftBoolean)
    return d != QLatin1String("0") && d != QLatin1String("((0))") ? QStringLiteral("True") : QStringLiteral("False");
  if (IsFloatFieldType(t) || IsBcdFieldType(t)) return d.replace(QLatin1Char('.'), QLocale().decimalPoint());
  if (IsDateTimeFieldType(t)) return d;
  // ('..') of a VARCHAR column as well as (N'..') of an NVARCHAR one.
  for (const char* prefix : {"(N'", "('"}) {
    const QString p = QLatin1String(prefix);
    if (d.startsWith(p) && d.endsWith(QLatin1String("')")) && d.size() >= p.size() + 2) {
      d = d.mid(p.size(), d.size() - p.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
      break;
    }
  }
  d.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  return d;
}

}  // namespace

// ---- helpers ----

// A value the program sets while posting: read-only fields (audit columns shown in a
// form, keys) take it as well.
void TDDSet::Impl::setField(int i, const QVariant& v) {
  TField* f = fields[static_cast<size_t>(i)].get();
  if (!f->ReadOnly) {
    q->setValue(i, v);
    return;
  }
  editBuf[i] = toField(i, v);
  modified = true;
  calc(editBuf, editRow);
  sigRow(pos);
}

// The cached write of row bm waiting for the caller's outermost commit, if any.
const TDDSet::Impl::ServerRow* TDDSet::Impl::writtenRow(TBookmark bm) const {
  for (const auto& sr : pendingIdentities)
    if (sr.bm == bm && !sr.written.isEmpty()) return &sr;
  return nullptr;
}

// Per field, the values of row r as the server has them, in bind form.
QVector<QVariant> TDDSet::Impl::asRead(const Row& r, TNorvaneDB& db) const {
  ready(r);
  const QVector<QVariant>& orig = writtenRow(r.bm) ? writtenRow(r.bm)->written : r.orig;
  QVector<QVariant> out(orig.size());
  for (int i = 0; i < orig.size(); ++i) {
    const bool haveRaw = i < r.raw.size() && r.raw[i].isValid();
    out[i] = haveRaw ? r.raw[i] : TRowWriter::BindValue(db.engine(), orig[i]);
  }
  if (const auto* sr = writtenRow(r.bm))
    for (auto it = sr->raw.constBegin(); it != sr->raw.constEnd(); ++it)
      if (it.key() < out.size()) out[it.key()] = it.value();
  return out;
}

// Takes a row's new server values: raw forms kept for the converted fields.
void TDDSet::Impl::keepRaw(Row& r, const QHash<int, QVariant>& raw) const {
  if (raw.isEmpty()) return;
  if (r.raw.size() != static_cast<int>(fields.size())) r.raw.resize(static_cast<int>(fields.size()));
  for (auto it = raw.constBegin(); it != raw.constEnd(); ++it)
    if (it.key() < r.raw.size() && converted(it.key())) r.raw[it.key()] = it.value();
}

// The data fields written to table, with their column names there. Where the driver
// names each column's table, only the table's own columns are written (not joined
// columns or expressions); a result none of whose columns comes from it (a view) is
// written by field names.
const std::vector<WriteColumn>& TDDSet::Impl::tableColumns(const QString& table) const {
  // Every write of a row asks again; the answer changes only with the fields (an open).
  const QString k = fieldKey(table);
  if (!k.isEmpty() && k == tableColumnsFor) return tableColumnsKept;
  bool anyFromTable = false;
  for (size_t i = 0; i < fields.size() && i < origins.size(); ++i)
    if (fields[i]->FieldKind == fkData && origins[i].known && sameName(origins[i].table, table)) anyFromTable = true;
  std::vector<WriteColumn> out;
  QSet<QString> seen;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i]->FieldKind != fkData) continue;
    const ColumnOrigin o = i < origins.size() ? origins[i] : ColumnOrigin();
    QString col = fields[i]->FieldName();
    if (o.known && o.table.isEmpty()) continue;  // an expression
    if (anyFromTable && o.known) {
      if (!sameName(o.table, table)) continue;
      if (!o.column.isEmpty()) col = o.column;
    }
    if (seen.contains(fieldKey(col))) continue;
    seen.insert(fieldKey(col));
    out.push_back({static_cast<int>(i), col, fields[i]->FieldType()});
  }
  tableColumnsFor = k;
  tableColumnsKept = std::move(out);
  return tableColumnsKept;
}

// Columns of another table or expressions in a joined result: the writer never writes
// them, so they are read-only (the program's own flag on a field stays as it was set).
void TDDSet::Impl::markForeignFields() {
  // Opens of one table with the same fields (a lookup by another value) find the same.
  const QString text = q->TableNameFind();
  TNorvaneDB* db = conn.data();
  const bool same = ownKept && db && db == ownConn && db->engine() == ownEngine && text == ownFor &&
                    ownOfFields.size() == fields.size();
  if (!same) {
    ownKept = false;
    QString table;
    const bool known = q->WriteTable(nullptr, &table, nullptr);
    ownOfFields.assign(fields.size(), true);
    if (known) {
      std::vector<bool> written(fields.size(), false);
      for (const WriteColumn& c : tableColumns(table)) written[static_cast<size_t>(c.field)] = true;
      for (size_t i = 0; i < fields.size(); ++i) ownOfFields[i] = fields[i]->FieldKind != fkData || written[i];
    }
    if (db) {
      ownKept = true;
      ownFor = text;
      ownConn = db;
      ownEngine = db->engine();
    }
  }
  const std::vector<bool>& own = ownOfFields;
  for (size_t i = 0; i < fields.size(); ++i) {
    TField* f = fields[i].get();
    if (!own[i] && !f->ReadOnly) {
      f->ReadOnly = true;
      f->joinedReadOnly_ = true;
    } else if (own[i] && f->joinedReadOnly_) {
      f->ReadOnly = false;
      f->joinedReadOnly_ = false;
    }
  }
}

// The written table, or the refusal for a result that names none.
TRowWriter::Table TDDSet::Impl::writeTable() const {
  TRowWriter::Table t;
  if (!q->WriteTable(&t.schema, &t.name, &t.quoted)) error(QString::fromLatin1(kNoBaseTable));
  return t;
}

// The columns whose values changed between the row as read and vals (identity aside).
std::vector<WriteColumn> TDDSet::Impl::changedColumns(const std::vector<WriteColumn>& cols, const Row& r, const QVector<QVariant>& vals) const {
  ready(r);
  std::vector<WriteColumn> out;
  for (const WriteColumn& c : cols)
    if (c.type != ftAutoInc && valuesDiffer(c.type, r.orig[c.field], vals[c.field])) out.push_back(c);
  return out;
}

// Raw forms of what a write left: the server's own where it was read back, else what
// was bound.
QHash<int, QVariant> TDDSet::Impl::rawAfterWrite(TNorvaneDB& db, const std::vector<WriteColumn>& written, const QVector<QVariant>& vals, const QHash<int, QVariant>& server) const {
  QHash<int, QVariant> raw = server;
  for (const WriteColumn& c : written)
    if (!raw.contains(c.field)) raw.insert(c.field, TRowWriter::BindValue(db.engine(), vals[c.field]));
  return raw;
}

void TDDSet::Impl::keepWrittenRaw(const std::vector<WriteColumn>& written, const QHash<int, QVariant>& server) {
  writtenRaw.clear();
  for (auto it = server.constBegin(); it != server.constEnd(); ++it)
    if (converted(it.key())) writtenRaw.emplace_back(it.key(), it.value());
  for (const WriteColumn& c : written)
    if (converted(c.field) && !server.contains(c.field)) writtenRaw.emplace_back(c.field, QVariant());
}

// The writer with the table's facts read (outside any transaction of the write).
TRowWriter& TDDSet::Impl::writerFor(TNorvaneDB& db, const TRowWriter::Table& t) {
  writer.SetPrefix(prefix());
  writer.ReadFacts(db, t);
  return writer;
}

// The server's values of a written row taken into vals (converted) and raw.
void TDDSet::Impl::takeServerRow(const QHash<int, QVariant>& server, QVector<QVariant>& vals) const {
  for (auto it = server.constBegin(); it != server.constEnd(); ++it) vals[it.key()] = fromServer(it.key(), it.value());
}

QStringList TDDSet::Impl::modifiedFieldsOf(TBookmark bm) const {
  for (const TModifiedFieldsEntry& e : q->FModifiedFields)
    if (e.Bookmark == bm) return e.Fields.split(QLatin1Char(','), Qt::SkipEmptyParts);
  return {};
}

// ---- change-log rows ----
std::vector<const TField*> TDDSet::Impl::fieldList() const {
  std::vector<const TField*> out;
  out.reserve(fields.size());
  for (const auto& f : fields) out.push_back(f.get());
  return out;
}

std::optional<LogSatiri> TDDSet::Impl::editLogRow() const {
  TNorvaneDB* db = conn;
  if (!db || st != dsEdit || !editRow) return std::nullopt;
  return TAuditWriter::EditRow(db->eUserCode, q->TableNameFind(), fieldList(), editRow->orig, editBuf);
}

std::optional<LogSatiri> TDDSet::Impl::deleteLogRow() const {
  TNorvaneDB* db = conn;
  Row* r = currentRow();
  if (!db || !r) return std::nullopt;
  return TAuditWriter::DeleteRow(db->eUserCode, q->TableNameFind(), fieldList(), r->cur, r->orig);
}

// ---- editing ----

// ---- editing ----
bool TDDSet::CanModify() const { return Active() && LockType != ltReadOnly; }

void TDDSet::Insert() { InternalInsert(false); }

void TDDSet::Append() { InternalInsert(true); }

void TDDSet::InternalInsert(bool append) {
  d->checkActive();
  CheckBrowseMode();
  d->wholeForBatch();
  if (!CanModify()) d->error(QStringLiteral("Cannot modify a read-only dataset"));
  DoBeforeInsert();
  DoBeforeScroll();
  d->beforeInsertBm = GetBookmark();
  auto row = std::make_unique<Row>();
  row->bm = d->nextBm++;
  row->cur = d->nullRow();
  row->orig = row->cur;
  row->status = usInserted;
  Row* r = row.get();
  const bool atEnd = append || d->viewCount() == 0 || d->pos < 0;
  const int vpos = atEnd ? d->viewCount() : d->pos;
  // The new row joins the window it stands in (the last one at the end).
  if (d->win && atEnd && vpos > 0) d->win->At(vpos - 1);
  d->byBm.insert(r->bm, r);
  if (d->win) {
    if (!d->quiet()) emit rowAboutToBeInserted(vpos);
    d->win->Insert(vpos, std::move(row));
  } else {
    if (atEnd) {
      d->rows.push_back(std::move(row));
    } else {
      Row* before = d->view[static_cast<size_t>(d->pos)];
      auto it = std::find_if(d->rows.begin(), d->rows.end(), [before](const auto& p) { return p.get() == before; });
      d->rows.insert(it, std::move(row));
    }
    if (!d->quiet()) emit rowAboutToBeInserted(vpos);
    d->view.insert(d->view.begin() + vpos, r);
    d->viewFrom(static_cast<size_t>(vpos));
  }
  if (d->quiet()) d->pendingReset = true;
  else emit rowInserted(vpos);
  d->pos = vpos;
  d->bof = d->eof = false;
  d->editRow = r;
  d->editBuf = r->cur;
  d->st = dsInsert;
  d->modified = false;
  d->sigState();
  d->sigCurrent();
  try {
    d->calc(d->editBuf, r);
    DoOnNewRecord();
  } catch (...) {
    d->undoInsert();
    throw;
  }
  d->modified = false;
  d->sigRow(d->pos);
  d->notifyDetails(false);
  DoAfterInsert();
  DoAfterScroll();
}

void TDDSet::Edit() {
  d->checkActive();
  if (d->editing()) return;
  d->wholeForBatch();
  if (IsEmpty()) {
    Insert();
    return;
  }
  if (!CanModify()) d->error(QStringLiteral("Cannot modify a read-only dataset"));
  DoBeforeEdit();
  d->editRow = d->viewAt(d->pos);
  d->editBuf = d->editRow->cur;
  d->st = dsEdit;
  d->modified = false;
  d->sigState();
  DoAfterEdit();
}

void TDDSet::Post() {
  d->checkActive();
  if (!d->editing()) return;
  d->wholeForBatch();
  UpdateRecord();
  DoBeforePost();
  for (const auto& f : d->fields)
    if (f->Required && !f->ReadOnly && f->FieldKind == fkData && TField::VariantIsNull(d->editBuf[f->Index()]))
      d->error(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
  const bool inserting = d->st == dsInsert;
  const bool written = WriteRow(inserting ? TRowWrite::Insert : TRowWrite::Update);
  Row* r = d->editRow;
  r->cur = d->editBuf;
  if (written) {
    r->orig = r->cur;
    // A field written without a raw form of the server's reads as its value's bind form:
    // a new row keeps no raw forms then.
    const int n = static_cast<int>(d->fields.size());
    for (auto& [field, raw] : d->writtenRaw) {
      if (field >= n) continue;
      if (!raw.isValid()) {
        if (field < r->raw.size()) r->raw[field] = QVariant();
        continue;
      }
      if (r->raw.size() != n) r->raw.resize(n);
      r->raw[field] = std::move(raw);
    }
    r->status = usUnmodified;
  } else if (r->status == usUnmodified) {
    r->status = usModified;
  }
  d->st = dsBrowse;
  d->editRow = nullptr;
  d->modified = false;
  d->calc(r->cur, r);
  if (d->filtered) d->resync(r->bm);
  else d->sigRow(d->pos);
  d->sigState();
  DoAfterPost();
  d->notifyDetails(false);
}

void TDDSet::Cancel() {
  d->checkActive();
  if (!d->editing()) return;
  DoBeforeCancel();
  if (d->st == dsInsert) {
    d->undoInsert();
  } else {
    d->editRow = nullptr;
    d->st = dsBrowse;
    d->modified = false;
    d->sigRow(d->pos);
    d->sigState();
  }
  DoAfterCancel();
  d->notifyDetails(false);
}

void TDDSet::Delete() {
  d->checkActive();
  if (d->st == dsInsert) {
    Cancel();
    return;
  }
  if (IsEmpty()) d->error(QStringLiteral("Cannot perform this operation on an empty dataset"));
  if (!CanModify()) d->error(QStringLiteral("Cannot modify a read-only dataset"));
  d->wholeForBatch();
  if (d->st == dsEdit) {
    // The row goes as the server has it; the edits die with it.
    d->editRow = nullptr;
    d->st = dsBrowse;
    d->modified = false;
    d->sigRow(d->pos);
    d->sigState();
  }
  DoBeforeDelete();
  DoBeforeScroll();
  WriteRow(TRowWrite::Delete);
  Row* r = d->viewAt(d->pos);
  if (LockType == ltBatchOptimistic && d->onServer(*r)) {
    r->status = usDeleted;
    d->removeRowFromView(r);
  } else {
    d->eraseRow(r);
  }
  const int size = d->viewCount();
  d->pos = size == 0 ? -1 : std::min(d->pos, size - 1);
  d->bof = size == 0;
  d->eof = size == 0;
  d->sigCurrent();
  DoAfterDelete();
  d->notifyDetails(false);
  DoAfterScroll();
}

void TDDSet::CheckBrowseMode() {
  d->checkActive();
  if (!d->editing()) return;
  UpdateRecord();
  if (d->modified) Post();
  else Cancel();
}

bool TDDSet::Modified() const { return d->modified; }

void TDDSet::UpdateRecord() {
  if (!d->editing() || d->inUpdateRecord) return;
  d->inUpdateRecord = true;
  try {
    const auto hooks = d->updateHooks;
    for (const auto& h : hooks) h.second();
  } catch (...) {
    d->inUpdateRecord = false;
    throw;
  }
  d->inUpdateRecord = false;
}

int TDDSet::AddUpdateRecordHook(std::function<void()> fn) {
  const int id = d->nextHookId++;
  d->updateHooks.emplace_back(id, std::move(fn));
  return id;
}

void TDDSet::RemoveUpdateRecordHook(int id) {
  auto& h = d->updateHooks;
  h.erase(std::remove_if(h.begin(), h.end(), [id](const auto& p) { return p.first == id; }), h.end());
}

TUpdateStatus TDDSet::UpdateStatus() const {
  Row* r = d->currentRow();
  return r ? r->status : usUnmodified;
}

// ---- posting ----

// ---- posting ----
TNorvaneDB& TDDSet::ConnectionOrDefault() {
  if (!d->conn && FSDM && FSDM->DB) d->conn = FSDM->DB;
  if (!d->conn) d->error(QStringLiteral("Missing Connection or ConnectionString"));
  return *d->conn;
}

namespace {
bool tableText(const QString& text, QStringList* out);
bool splitWriteTable(TNorvaneDB& db, const QString& text, QString* schema, QString* table, QString* quoted);
}  // namespace

bool TDDSet::WriteTable(QString* schema, QString* table, QString* quoted) {
  const QString text = TableNameFind().trimmed();
  // A text that names no table is refused before a missing connection is.
  if (!d->conn && !(FSDM && FSDM->DB) && !tableText(text, nullptr)) return false;
  TNorvaneDB& db = ConnectionOrDefault();
  // Asked twice for every posted row: the answer depends on the text and the engine alone.
  struct Split {
    bool ok = false;
    QString schema, table, quoted;
  };
  thread_local QHash<QString, Split> kept;
  // The last answer first, without a key made: a posting asks for one text row after row.
  thread_local bool haveLast = false;
  thread_local QString lastText;
  thread_local SqlEngine lastEngine{};
  thread_local Split last;
  auto answer = [&](const Split& a) {
    if (!a.ok) return false;
    if (schema) *schema = a.schema;
    if (table) *table = a.table;
    if (quoted) *quoted = a.quoted;
    return true;
  };
  if (haveLast && lastEngine == db.engine() && lastText == text) return answer(last);
  const QString key = QChar(db.engine() == SqlEngine::Sqlite ? u'L' : u'S') + text;
  if (const auto it = kept.constFind(key); it == kept.constEnd()) {
    Split made;
    made.ok = splitWriteTable(db, text, &made.schema, &made.table, &made.quoted);
    if (kept.size() >= 500) kept.clear();
    kept.insert(key, made);
    last = made;
  } else {
    last = it.value();
  }
  lastText = text;
  lastEngine = db.engine();
  haveLast = true;
  return answer(last);
}

namespace {
// The names of a table text (up to three parts, the last not empty); false: no table.
bool tableText(const QString& text, QStringList* out) {
  QStringList parts;
  if (text.isEmpty() || !TableName::Split(text, &parts) || parts.size() > 3) return false;
  QStringList names;
  for (const QString& p : parts) {
    QString n;
    if (!TableName::Identifier(p, &n)) return false;
    names << n;
  }
  if (names.last().isEmpty()) return false;
  if (out) *out = names;
  return true;
}

bool splitWriteTable(TNorvaneDB& db, const QString& text, QString* schema, QString* table, QString* quoted) {
  QStringList names;
  if (!tableText(text, &names)) return false;
  const SqlDialect& dl = db.dialect();
  QString sch;
  QString q;
  if (db.engine() == SqlEngine::Sqlite) {
    // DB.dbo.T and DB..T are table T of the attached database DB; dbo.T is T.
    if (names.size() == 3) sch = names[0];
    else if (names.size() == 2 && !sameName(names[0], QStringLiteral("dbo"))) sch = names[0];
    if (names.size() == 3 && sch.isEmpty()) return false;
    q = (sch.isEmpty() ? QString() : dl.quoteIdentifier(sch) + QLatin1Char('.')) + dl.quoteIdentifier(names.last());
  } else {
    QStringList out;
    for (const QString& n : names) out << (n.isEmpty() ? QString() : dl.quoteIdentifier(n));
    if (names.size() >= 2) sch = names[names.size() - 2];
    q = out.join(QLatin1Char('.'));
  }
  if (schema) *schema = sch;
  if (table) *table = names.last();
  if (quoted) *quoted = q;
  return true;
}
}  // namespace

bool TDDSet::WriteRow(TRowWrite kind) {
  Row* r = kind == TRowWrite::Delete ? d->currentRow() : d->editRow;
  if (!r) return false;
  d->writtenRaw.clear();
  if (LockType == ltBatchOptimistic) {
    // Kept for the transaction (or UpdateBatch), which writes the row and its change-log
    // row together.
    if (kind != TRowWrite::Delete) {
      // A row shown again after its deletion was refused, then changed: the user keeps it,
      // so its kept deletion goes (it would make the change find no row).
      if (!d->pendingDeletes.empty() && d->editBuf != r->cur) {
        const auto kept = std::remove_if(d->pendingDeletes.begin(), d->pendingDeletes.end(),
                                         [r](const CachedDelete& del) { return del.bm == r->bm; });
        if (kept != d->pendingDeletes.end()) {
          d->pendingDeletes.erase(kept, d->pendingDeletes.end());
          FDeletedRecords.removeAll(r->bm);
        }
      }
      if (d->pendingEditLog) d->cachedEditLogs.insert(r->bm, *d->pendingEditLog);
    } else {
      d->cachedEditLogs.remove(r->bm);
      // A row the server never had is not deleted there: its key may be another row's.
      // One written inside the caller's still open transaction is there already.
      if (d->onServer(*r)) {
        TNorvaneDB& db = ConnectionOrDefault();
        const TRowWriter::Table t = d->writeTable();
        TRowWriter& w = d->writerFor(db, t);
        // A row shown again after a refused delete and deleted once more is deleted once.
        std::erase_if(d->pendingDeletes, [bm = r->bm](const CachedDelete& del) { return del.bm == bm; });
        d->pendingDeletes.push_back(
            {r->bm, w.DeleteCondition(db, d->tableColumns(t.name), d->asRead(*r, db)), d->pendingDeleteLog});
      }
    }
    d->pendingEditLog.reset();
    d->pendingDeleteLog.reset();
    return false;
  }
  if (kind == TRowWrite::Delete && r->status == usInserted) return true;  // never reached the server
  if (kind == TRowWrite::Update && r->status == usInserted) kind = TRowWrite::Insert;

  TNorvaneDB& db = ConnectionOrDefault();
  const TRowWriter::Table t = d->writeTable();
  const std::vector<WriteColumn>& cols = d->tableColumns(t.name);
  // Everything the write needs is read before its transaction begins.
  TRowWriter& w = d->writerFor(db, t);
  // Shared with the edit buffer: read through const access, copied only where the write
  // changes a value (a drawn GUID, an identity).
  QVector<QVariant> vals = kind == TRowWrite::Delete ? r->cur : d->editBuf;
  // The row as read finds the row of an update or delete; a new row has none.
  const QVector<QVariant> read = kind == TRowWrite::Insert ? QVector<QVariant>() : d->asRead(*r, db);
  std::vector<WriteColumn> changed;
  TRowWriter::Condition deleteWhere;
  if (kind == TRowWrite::Update) {
    changed = d->changedColumns(cols, *r, vals);
    if (changed.empty()) {
      // Nothing of the table changed: nothing is written and nothing logged.
      d->pendingEditLog.reset();
      return true;
    }
  } else if (kind == TRowWrite::Delete) {
    deleteWhere = w.DeleteCondition(db, cols, read);
  }

  // Columns left NULL are not named, so the server's defaults apply.
  std::vector<WriteColumn> write;
  if (kind == TRowWrite::Insert) {
    write.reserve(cols.size());
    for (const WriteColumn& c : cols)
      if (c.type != ftAutoInc && !isNull(std::as_const(vals)[c.field])) write.push_back(c);
  }
  for (bool again = false;; again = true) {
    try {
      WriteScope scope(db, kind == TRowWrite::Insert && w.InsertIsOneStatement(db, t, cols, write, vals));
      if (kind == TRowWrite::Insert) {
        const QHash<int, QVariant> server = w.Insert(db, t, cols, write, vals);
        for (const WriteColumn& c : cols)
          if (!isNull(std::as_const(vals)[c.field]) && !byFieldIn(write, c.field)) write.push_back(c);  // drawn or made
        d->takeServerRow(server, vals);
        d->keepWrittenRaw(write, server);
      } else if (kind == TRowWrite::Update) {
        w.Update(db, t, cols, changed, vals, read);
        if (d->pendingEditLog) TAuditWriter::Write(db, *d->pendingEditLog);
        d->keepWrittenRaw(changed, {});
      } else {
        w.Delete(db, t, deleteWhere);
        if (d->pendingDeleteLog) TAuditWriter::Write(db, *d->pendingDeleteLog);
        if (InDeleteTransaction) InDeleteTransaction(*this, db);
      }
      scope.Commit();
      break;
    } catch (const EDatabaseError& e) {
      // The key drawn for the row, taken by a row another program inserted since the draw:
      // once more with a key past the table's largest (the scope's work is undone already).
      if (kind != TRowWrite::Insert || again || e.errorClass() != SqlErrorClass::DuplicateKey) throw;
      QVector<QVariant> redrawn = d->editBuf;
      if (!d->redrawTakenKey(db, *r, redrawn)) throw;
      vals = std::move(redrawn);
    }
  }
  if (kind != TRowWrite::Delete) d->editBuf = vals;
  d->pendingEditLog.reset();
  d->pendingDeleteLog.reset();
  return true;
}

bool TDDSet::AnahtarSayactan() const { return FieldCount() > 0 && counterKeyField(Fields(0)); }

QString TDDSet::Impl::counterTable(bool* ownDatabase) const {
  QString schema, table;
  // The counter row is named after the table itself, not after how a statement wrote it.
  *ownDatabase = q->WriteTable(&schema, &table, nullptr) && schema.isEmpty();
  return *ownDatabase ? table : q->TableNameFind();
}

int TDDSet::SayacBul() {
  TNorvaneDB& db = ConnectionOrDefault();
  bool ownDatabase = false;
  const QString name = d->counterTable(&ownDatabase);
  // The key is this dataset's next row, written on the same connection and database.
  return SPREADID2Calistir(db, name, FieldCount() > 0 ? Fields(0)->FieldName() : QString(), ownDatabase);
}

void TDDSet::Impl::drawKey() {
  setField(0, q->SayacBul());
  drawnFor = editRow ? editRow->bm : 0;
  drawnKey = editBuf.value(0);
}

std::optional<QVariant> TDDSet::Impl::keyPastTheLargest(TNorvaneDB& db, const QVariant& taken) {
  bool ownDatabase = false;
  const QString name = counterTable(&ownDatabase);
  const std::optional<int> key =
      SayacAlinanAnahtarYerine(db, name, fields.front()->FieldName(), TField::ToLargeInt(taken), ownDatabase);
  if (!key) return std::nullopt;
  return toField(0, *key);
}

bool TDDSet::Impl::redrawTakenKey(TNorvaneDB& db, const Row& r, QVector<QVariant>& vals) {
  if (r.bm != drawnFor || vals.isEmpty() || isNull(vals[0]) || vals[0] != drawnKey) return false;
  drawnFor = 0;  // once
  const std::optional<QVariant> key = keyPastTheLargest(db, vals[0]);
  if (!key) return false;
  vals[0] = *key;
  return true;
}

bool TDDSet::Impl::moveTakenKey(TNorvaneDB& db, Row& r) {
  if (r.status != usInserted || !q->AnahtarSayactan() || r.cur.isEmpty() || isNull(r.cur[0])) return false;
  const std::optional<QVariant> key = keyPastTheLargest(db, r.cur[0]);
  if (!key) return false;
  movedKeys.push_back({r.cur[0], *key});
  r.cur[0] = *key;
  return true;
}

void TDDSet::InitDefaultValues() {
  if (!eInitDefaultValues) return;
  eInitDefaultValues = false;
  try {
    TNorvaneDB& db = ConnectionOrDefault();
    QString schema, table;
    if (!WriteTable(&schema, &table, nullptr)) return;
    QList<QPair<QString, QString>> defaults;
    if (db.engine() == SqlEngine::Sqlite) {
      for (const SqliteColumn& c : sqliteTableInfo(db, schema, table))
        if (!isNull(c.dflt)) defaults << qMakePair(c.name, sqliteDefaultText(c.dflt.toString()));
    } else {
      QSqlQuery dq = db.Exec(DDSetSql::DefaultsQuery(), {table, table});
      while (dq.next())
        if (!dq.isNull(1)) defaults << qMakePair(dq.value(0).toString(), dq.value(1).toString());
    }
    for (const auto& [column, text] : defaults) {
      TField* f = FindField(column);
      if (!f || f->ReadOnly || !f->DefaultExpression.isEmpty()) continue;
      f->DefaultExpression = defaultExpressionFor(f->FieldType(), text);
    }
  } catch (const std::exception&) {
    // Defaults are a convenience of the new row; the open stands without them.
  }
}

void TDDSet::CopyMasterKeyValues() {
  if (eMasterDetayFilter.trimmed().isEmpty() || !d->master) return;
  QString detail, master;
  if (!MasterDetailFields(&detail, &master)) return;
  TField* df = FindField(detail);
  TField* mf = d->master->FindField(master);
  if (df && mf && df->FieldKind == fkData && !df->joinedReadOnly_) d->setField(df->Index(), mf->Value());
}

const TDDSet::Impl::FieldPlan& TDDSet::Impl::fieldPlanMade() {
  FieldPlan& p = fieldPlan;
  if (p.made && p.nullRule.size() == fields.size()) return p;
  p = FieldPlan();
  auto index = [this](const char* name) {
    const TField* f = q->FindField(QLatin1String(name));
    return f ? f->Index() : -1;
  };
  p.subeId = index("SUBEID");
  p.addUser = index("ADD_USERID");
  p.addDate = index("ADD_DATE");
  p.editUser = index("EDIT_USERID");
  p.editDate = index("EDIT_DATE");
  p.counterKey = !fields.empty() && counterKeyField(fields.front().get());
  p.nullRule.reserve(fields.size());
  for (const auto& f : fields) {
    const TFieldType t = f->FieldType();
    FieldPlan::Rule rule = FieldPlan::None;
    if (t == ftString || t == ftWideString || t == ftFixedChar || t == ftFixedWideChar || t == ftGuid)
      rule = FieldPlan::EmptyToNull;
    else if ((IsIntegerFieldType(t) || IsFloatFieldType(t) || t == ftBCD || t == ftBoolean) && t != ftAutoInc &&
             !f->FieldName().contains(QLatin1String("ID")))
      rule = t == ftBoolean ? FieldPlan::NullToFalse : FieldPlan::NullToZero;
    p.nullRule.push_back(rule);
  }
  p.made = true;
  return p;
}

void TDDSet::StampAuditFields() {
  TNorvaneDB* db = d->conn;
  if (!db) return;
  const Impl::FieldPlan& plan = d->fieldPlanMade();
  // Another table's column of a joined result is not this row's to stamp.
  auto field = [this](int i) -> TField* {
    TField* f = i < 0 ? nullptr : d->fields[static_cast<size_t>(i)].get();
    return f && f->FieldKind == fkData && !f->joinedReadOnly_ ? f : nullptr;
  };
  if (eSubeZorunlu && !db->eSUBEID.isEmpty())
    if (TField* f = field(plan.subeId); f && f->IsNull()) d->setField(f->Index(), db->eSUBEID);
  if (db->eUserID == 0) return;
  const bool inserting = d->st == dsInsert;
  if (TField* f = field(inserting ? plan.addUser : plan.editUser); f && f->IsNull()) d->setField(f->Index(), db->eUserID);
  if (TField* f = field(inserting ? plan.addDate : plan.editDate)) d->setField(f->Index(), nowToSeconds());
}

void TDDSet::ApplyNullRules() {
  try {
    const Impl::FieldPlan& plan = d->fieldPlanMade();
    // A handler of a field set here may change the fields: the plan and the fields checked anew.
    for (size_t i = 0; i < d->fields.size() && i < plan.nullRule.size(); ++i) {
      const Impl::FieldPlan::Rule rule = plan.nullRule[i];
      if (rule == Impl::FieldPlan::None) continue;
      TField* f = d->fields[i].get();
      if (f->FieldKind != fkData || f->joinedReadOnly_) continue;  // another table's columns are not written
      const int x = static_cast<int>(i);
      const QVariant& v = d->editBuf[x];
      if (rule == Impl::FieldPlan::EmptyToNull) {
        if (eEmptyStringsToNull && !isNull(v) && TField::ToText(v).isEmpty()) d->setField(x, QVariant());
      } else if (isNull(v)) {
        d->setField(x, rule == Impl::FieldPlan::NullToFalse ? QVariant(false) : QVariant(0));
      }
    }
  } catch (const EAbort&) {
    throw;
  } catch (const EError& e) {
    MesajGoster(QStringLiteral("Null to Zero ") + e.message());
  } catch (const std::exception& e) {
    MesajGoster(QStringLiteral("Null to Zero ") + QString::fromUtf8(e.what()));
  }
}

// ---- copying and re-reading ----

bool TDDSet::Clone() {
  d->checkActive();
  CheckBrowseMode();
  QVector<QVariant> kept;
  for (int i = 0; i < FieldCount(); ++i) kept << value(i);
  Insert();
  // The copy draws a further key, as it always has (the counter moves twice).
  if (AnahtarSayactan()) d->drawKey();
  for (int i = 0; i < FieldCount() && i < kept.size(); ++i) {
    const TField* f = Fields(i);
    const QString upper = f->FieldName().toUpper();
    if (f->FieldKind != fkData || isNull(kept[i]) || f->FieldName() == QLatin1String("ID") ||
        upper.contains(QLatin1String("OTOID")) || f->FieldType() == ftAutoInc ||
        (i == 0 && upper.contains(QLatin1String("ID"))))
      continue;
    d->setField(i, kept[i]);
  }
  return true;
}

// ---- re-reading ----
void TDDSet::RefreshRecord() {
  d->checkActive();
  CheckBrowseMode();
  Row* r = d->currentRow();
  if (!r) return;
  TNorvaneDB& db = ConnectionOrDefault();
  const TRowWriter::Table t = d->writeTable();
  QHash<int, QVariant> server;
  if (!d->writerFor(db, t).Reread(db, t, d->tableColumns(t.name), d->asRead(*r, db), &server, true))
    d->error(QStringLiteral("Key value for this row was changed or deleted at the data store."));
  QVector<QVariant> vals = r->orig;
  d->takeServerRow(server, vals);
  r->orig = vals;
  d->keepRaw(*r, server);
  if (r->status == usUnmodified) r->cur = vals;
  d->calc(r->cur, r);
  d->sigRow(d->pos);
}

void TDDSet::RefreshWithoutBlink() {
  QString keyNames;
  QVariantList keyValues;
  const int recNo = RecNo();
  if (Active() && !IsEmpty()) {
    try {
      QString schema, table, quoted;
      if (WriteTable(&schema, &table, &quoted)) {
        TNorvaneDB& db = ConnectionOrDefault();
        const auto key = d->writerFor(db, {schema, table, quoted}).KeyFields(d->tableColumns(table));
        QStringList names;
        for (const WriteColumn& c : key) {
          names << Fields(c.field)->FieldName();
          keyValues << value(c.field);
        }
        keyNames = names.join(QLatin1Char(';'));
      }
    } catch (const EError&) {
      keyNames.clear();  // back by position
    }
  }
  DisableControls();
  struct Enable {
    TDDSet* ds;
    ~Enable() { ds->EnableControls(); }
  } enable{this};
  auto back = [&] {
    if (!Active() || IsEmpty()) return;
    if (!keyNames.isEmpty()) Locate(keyNames, keyValues.size() == 1 ? keyValues.first() : QVariant(keyValues));
    else if (recNo > 0) SetRecNo(std::min(recNo, RecordCount()));
  };
  try {
    Close();
    Open();
  } catch (...) {
    back();
    throw;
  }
  back();
}

// ---- hooks of editing and posting ----

void TDDSet::DoBeforeInsert() {
  if (d->tr && d->tr->ReadOnly) Abort();
  TDDSet* m = d->master;
  if (m && m->state() == dsBrowse && m->IsEmpty()) m->Insert();
  if (!eAllowedUpdateKinds.testFlag(ukInsert)) Abort();
  if (m && m->state() == dsInsert) m->Post();
  if (BeforeInsert) BeforeInsert(*this);
}

void TDDSet::DoAfterInsert() {
  if (AfterInsert) AfterInsert(*this);
}

void TDDSet::DoBeforeEdit() {
  if (!eAllowedUpdateKinds.testFlag(ukModify)) Abort();
  if (d->tr && d->tr->ReadOnly) Abort();
  if (BeforeEdit) BeforeEdit(*this);
}

void TDDSet::DoAfterEdit() {
  if (AfterEdit) AfterEdit(*this);
}

void TDDSet::DoBeforePost() {
  d->pendingEditLog.reset();
  CopyMasterKeyValues();
  if (d->conn) StampAuditFields();
  FLastPostBookmark = GetBookmark();
  if (!eNotSetNumFZero) ApplyNullRules();
  if (!d->conn && FSDM) d->conn = FSDM->DB;
  if (BeforePost) BeforePost(*this);
  FIsNewRow = d->st == dsInsert;
  CollectModifiedFields();
  // Composed now, from the values about to be written; WriteRow writes it with the row.
  d->pendingEditLog = d->editLogRow();
}

void TDDSet::DoAfterPost() {
  if (AfterPost) AfterPost(*this);
  if (d->tr) {
    const TBookmark bm = FLastPostBookmark;
    if (Fmdfields && !Fmdfields->isEmpty()) {
      const QString joined = Fmdfields->join(QLatin1Char(','));
      auto it = std::find_if(FModifiedFields.begin(), FModifiedFields.end(),
                             [bm](const TModifiedFieldsEntry& e) { return e.Bookmark == bm; });
      if (it != FModifiedFields.end()) it->Fields = joined;
      else FModifiedFields.append({bm, joined});
    }
    if (FIsNewRow) {
      if (!FInsertedRecords.contains(bm)) FInsertedRecords.append(bm);
    } else if (!FInsertedRecords.contains(bm) && !FUpdatedRecords.contains(bm)) {
      FUpdatedRecords.append(bm);
    }
  }
  Fmdfields.reset();
  FIsNewRow = false;
  FLastPostBookmark = 0;
}

void TDDSet::DoBeforeCancel() {
  if (BeforeCancel) BeforeCancel(*this);
}

void TDDSet::DoAfterCancel() {
  if (AfterCancel) AfterCancel(*this);
  FLastPostBookmark = 0;
}

void TDDSet::DoBeforeDelete() {
  if (!eAllowedUpdateKinds.testFlag(ukDelete)) Abort();
  if (d->tr && d->tr->ReadOnly) Abort();
  if (BeforeDelete) BeforeDelete(*this);
  FDeleteRecId = FieldCount() > 0 ? Fields(0)->Value() : QVariant();
  FDeleteRecBM = GetBookmark();
  if (!d->conn && FSDM) d->conn = FSDM->DB;
  d->pendingDeleteLog = d->deleteLogRow();
}

void TDDSet::DoAfterDelete() {
  if (AfterDelete) AfterDelete(*this);
  TrackDeletedRecord();
}

void TDDSet::DoOnNewRecord() {
  if (OnNewRecord) OnNewRecord(*this);
  if (d->tr) {
    for (size_t i = 0; i < d->fields.size(); ++i) {
      TField* f = d->fields[i].get();
      if (f->DefaultExpression.isEmpty() || f->FieldKind != fkData) continue;
      try {
        QString e = f->DefaultExpression;
        e.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        f->DefaultExpression = e;
        // "(newid())" is NEWID too once its brackets are gone; the server draws it.
        if (e.trimmed().compare(QLatin1String("NEWID"), Qt::CaseInsensitive) == 0) continue;
        if (e.toLower().contains(QLatin1String("getdate"))) d->setField(static_cast<int>(i), nowToSeconds());
        else if (e.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0) d->setField(static_cast<int>(i), e);
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& ex) {
        MesajGoster(objectName() + f->FieldName() + QStringLiteral(" : ") + HataMetni(ex));
      }
    }
  }
  // Found once per set of fields (a handler above may have changed them: asked anew then).
  const Impl::FieldPlan& plan = d->fieldPlanMade();
  const int sube = plan.subeId;
  if (plan.counterKey) d->drawKey();
  if (eSubeZorunlu && d->conn && !d->conn->eSUBEID.isEmpty() && sube >= 0 && sube < FieldCount())
    if (TField* f = Fields(sube); f->FieldKind == fkData) d->setField(sube, d->conn->eSUBEID);
}

// ---------------------------------------------------------------------------------------

namespace DDSetSql {

QString DefaultsQuery() {
  return QStringLiteral(
      "SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, NUMERIC_PRECISION_RADIX, NUMERIC_SCALE, "
      "COLUMNPROPERTY(OBJECT_ID(?), COLUMN_NAME, 'IsComputed') AS ISCOMPUTED "
      "FROM INFORMATION_SCHEMA.columns WHERE TABLE_name = ?");
}

}  // namespace DDSetSql
