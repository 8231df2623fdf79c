/*
 * Hands out prepared SQLite statements by text and takes them back for reuse. An acquired entry is
 * marked busy until release(), which resets a kept one and finalizes an extra one. Entries are
 * shared with their readers and may outlive their place in the map, so a null stmt is the sign
 * that the statement is gone. A use counter stamped at each acquire decides which idle entry
 * leaves when the map is full.
 */
#include "core/data/StatementCache.h"

#include <sqlite3.h>

#include <limits>

namespace {

// Clearing the pointer matters as much as finalizing: readers and hints may still hold this entry,
// and they test stmt before using it.
void finalize(TStatementCache::Entry& e) {
  if (e.stmt) sqlite3_finalize(e.stmt);
  e.stmt = nullptr;
}

QString utf8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

std::shared_ptr<const TSqlColumns> readColumns(sqlite3* h, sqlite3_stmt* st) {
  auto cols = std::make_shared<TSqlColumns>();
  const int n = sqlite3_column_count(st);
  cols->resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    TSqlColumn& c = (*cols)[static_cast<size_t>(i)];
    c.name = utf8(sqlite3_column_name(st, i)).remove(QLatin1Char('"'));
    c.declared = utf8(sqlite3_column_decltype(st, i));
    const char* db = sqlite3_column_database_name(st, i);
    const char* table = sqlite3_column_table_name(st, i);
    const char* origin = sqlite3_column_origin_name(st, i);
    c.originKnown = true;
    c.database = utf8(db);
    c.table = utf8(table);
    c.column = utf8(origin);
    int notNull = 0, pk = 0, autoinc = 0;
    // An expression column has no table or origin name, so there is no metadata to ask for and
    // autoValue stays false.
    if (table && origin &&
        sqlite3_table_column_metadata(h, db, table, origin, nullptr, nullptr, &notNull, &pk, &autoinc) == SQLITE_OK)
      c.autoValue = autoinc != 0;
  }
  return cols;
}

}  // namespace

TStatementCache::TStatementCache(int capacity) : capacity_(capacity) {}

TStatementCache::~TStatementCache() { clear(); }

// Setting the same handle again keeps the cache. For another one the old statements are finalized
// before h_ changes, because they belong to the old connection.
void TStatementCache::setHandle(sqlite3* h) {
  if (h == h_) return;
  clear();
  h_ = h;
}

void TStatementCache::clear() {
  for (auto& e : map_) finalize(*e);
  map_.clear();
}

std::shared_ptr<TStatementCache::Entry> TStatementCache::acquire(const QString& text, QString* error, int* code) {
  if (!h_) {
    if (error) *error = QStringLiteral("Veritabanı bağlantısı açık değil");
    if (code) *code = SQLITE_MISUSE;
    return nullptr;
  }
  const auto it = map_.constFind(text);
  std::shared_ptr<Entry> e;
  if (it != map_.constEnd() && it.value()->stmt && !it.value()->busy) {
    e = it.value();
  } else {
    // Only a text without an entry is kept. If its entry is busy, the new statement is an extra
    // one that never enters the map, so the busy entry is not replaced.
    const bool keep = it == map_.constEnd();
    e = std::make_shared<Entry>();
    e->text = text;
    e->kept = keep;
    const void* tail = nullptr;
    // The length is in bytes, two per UTF-16 unit: "SELECT 1" has 8 units and passes 16. The
    // persistent flag tells SQLite that the statement will be held for long.
    const int rc = sqlite3_prepare16_v3(h_, text.utf16(), int(text.size() * sizeof(char16_t)),
                                        keep ? SQLITE_PREPARE_PERSISTENT : 0, &e->stmt, &tail);
    ++prepares_;
    if (rc != SQLITE_OK) {
      if (error) *error = QString::fromUtf8(sqlite3_errmsg(h_));
      if (code) *code = rc;
      finalize(*e);
      return nullptr;
    }
    // As the driver does: one statement per text.
    if (tail && !QStringView(static_cast<const QChar*>(tail)).trimmed().isEmpty()) {
      if (error) *error = QStringLiteral("Unable to execute multiple statements at a time");
      if (code) *code = SQLITE_MISUSE;
      finalize(*e);
      return nullptr;
    }
    if (!e->stmt) {  // only blanks or a comment: nothing to run
      if (error) *error = QStringLiteral("Unable to execute an empty statement");
      if (code) *code = SQLITE_MISUSE;
      return nullptr;
    }
    if (keep) {
      // Eviction must come before the insert: the new entry is still idle with lastUse 0, so it
      // would be picked as the oldest itself.
      if (map_.size() >= capacity_) evict();
      map_.insert(text, e);
    }
  }
  e->busy = true;
  e->lastUse = ++tick_;
  return e;
}

// The hint's text is not compared with the text argument, so the caller must keep one hint per
// text. A hint whose statement was finalized has a null stmt and falls through to the lookup.
std::shared_ptr<TStatementCache::Entry> TStatementCache::acquire(const QString& text, QString* error, int* code,
                                                                 std::shared_ptr<Entry>* hint) {
  // A kept statement is in the map as long as it is not finalized (evicted, cleared).
  if (Entry* k = hint->get(); k && k->kept && k->stmt && !k->busy && h_) {
    k->busy = true;
    k->lastUse = ++tick_;
    return *hint;
  }
  std::shared_ptr<Entry> e = acquire(text, error, code);
  // An extra statement is not remembered, as release() finalizes it and the hint would be dead on
  // the next run.
  if (e && e->kept) *hint = e;
  return e;
}

void TStatementCache::release(const std::shared_ptr<Entry>& e) {
  if (!e) return;
  e->busy = false;
  if (!e->stmt) return;  // finalized by clear() while in use
  if (!e->kept) {
    finalize(*e);
    return;
  }
  // Resetting does not clear bindings in SQLite, so both calls are needed; otherwise the next run
  // could see old values.
  sqlite3_reset(e->stmt);
  sqlite3_clear_bindings(e->stmt);
}

const std::shared_ptr<const TSqlColumns>& TStatementCache::columnsOf(Entry& e) {
  // The final 0 reads the counter without resetting it. If columns were read at count 0 and a
  // schema change makes SQLite prepare again, the count becomes 1 and a new list is built. Readers
  // holding the old list keep it unchanged.
  const int reprepares = e.stmt ? sqlite3_stmt_status(e.stmt, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
  if (!e.columns || reprepares != e.reprepares) {
    e.columns = e.stmt ? readColumns(h_, e.stmt) : std::make_shared<TSqlColumns>();
    e.reprepares = reprepares;
  }
  return e.columns;
}

void TStatementCache::dropColumns() {
  for (auto& e : map_) e->columns.reset();
}

// Scans for the smallest lastUse among idle entries: with 5 busy, 7 and 9 idle, the one at 7 goes.
// The maximum value serves as the mark for "none found".
void TStatementCache::evict() {
  QString oldest;
  quint64 use = std::numeric_limits<quint64>::max();
  for (auto it = map_.constBegin(); it != map_.constEnd(); ++it)
    if (!it.value()->busy && it.value()->lastUse < use) {
      use = it.value()->lastUse;
      oldest = it.key();
    }
  if (use == std::numeric_limits<quint64>::max()) return;  // all in use: the cache grows for now
  finalize(*map_.value(oldest));
  map_.remove(oldest);
}
