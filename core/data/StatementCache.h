#pragma once
// The prepared statements of one SQLite connection, keyed by their final text (after the
// rewriting of SQL Server idioms) and kept for the next run: preparing costs more than
// most statements take to run. A statement in use by a reader is not handed out twice;
// a second reader of the same text gets a statement of its own, finalized after use. The
// least recently used statements go when the cache is full. Column descriptions are kept
// with each statement and read again when the schema changes.
#include <QHash>
#include <QString>
#include <memory>

#include "core/data/SqlCursor.h"

struct sqlite3;
struct sqlite3_stmt;

class TStatementCache {
 public:
  struct Entry {
    QString text;
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
    bool kept = true;  // false: a second instance, finalized when released
    quint64 lastUse = 0;
    std::shared_ptr<const TSqlColumns> columns;
    int reprepares = 0;  // the engine's re-prepare count when columns were read
  };

  explicit TStatementCache(int capacity = 200);
  ~TStatementCache();
  TStatementCache(const TStatementCache&) = delete;
  TStatementCache& operator=(const TStatementCache&) = delete;

  // The connection the statements belong to; a new one drops every statement.
  void setHandle(sqlite3* h);
  sqlite3* handle() const { return h_; }
  // Finalizes every statement, those in use too (their readers then read no more rows):
  // before the connection closes.
  void clear();

  // The statement of text, ready to bind: kept from an earlier run, else prepared now.
  // nullptr when the text does not prepare, with the engine's message and code.
  std::shared_ptr<Entry> acquire(const QString& text, QString* error, int* code);
  // The same with the statement the caller kept from an earlier acquire of the same text
  // (*hint), taken without looking the text up while it is still kept and free; *hint is
  // then the statement returned when it is a kept one.
  std::shared_ptr<Entry> acquire(const QString& text, QString* error, int* code, std::shared_ptr<Entry>* hint);
  // Back from a reader: reset, bindings cleared, ready for the next run.
  void release(const std::shared_ptr<Entry>& e);
  // The statement's columns, read when missing or when the engine re-prepared it since.
  const std::shared_ptr<const TSqlColumns>& columnsOf(Entry& e);
  // The schema changed: every column description is read again at its next use.
  void dropColumns();

  int size() const { return static_cast<int>(map_.size()); }
  // Statements prepared so far (diagnostics).
  quint64 prepares() const { return prepares_; }

 private:
  void evict();

  sqlite3* h_ = nullptr;
  int capacity_;
  quint64 tick_ = 0;
  quint64 prepares_ = 0;
  QHash<QString, std::shared_ptr<Entry>> map_;
};
