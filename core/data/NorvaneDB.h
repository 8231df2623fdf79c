#pragma once
// One database connection of the program: a named QSqlDatabase with its dialect, the
// logged-in user's values, the connection events as hooks, and the single choke point
// through which every statement runs.
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/data/SqlCursor.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

class EDatabaseError : public EError {
 public:
  EDatabaseError(QString message, SqlErrorClass cls, QString statement = {})
      : EError(std::move(message)), cls_(cls), statement_(std::move(statement)) {}
  SqlErrorClass errorClass() const { return cls_; }
  const QString& statement() const { return statement_; }

 private:
  SqlErrorClass cls_;
  QString statement_;
};

class TStatementCache;

class TNorvaneDB : public QObject {
  Q_OBJECT
 public:
  explicit TNorvaneDB(const QString& name, QObject* parent = nullptr);
  ~TNorvaneDB() override;

  // The logged-in user's values (audit rows, messages, branch columns).
  QString eUserCode;
  QString eUserLang;
  QString eSUBEID;
  int eUserID = 0;

  // Connection settings in their OLE DB form; see ConnectionString.
  QString ConnectionString;
  QString DefaultDatabase;
  // Seconds a statement may run before the engine is told to stop it (0: no limit).
  // Every statement of Exec gets it unless the caller names its own.
  int CommandTimeout = 30;
  int ConnectionTimeout = 15;  // seconds
  bool KeepConnection = true;
  // An SQLite file that does not exist is an error unless the caller means to create it.
  bool AllowCreate = false;

  // Events. BeforeConnect may set ConnectionString (or open the data-source dialog).
  std::function<void(TNorvaneDB&)> BeforeConnect;
  std::function<void(TNorvaneDB&)> AfterConnect;
  // An SQLite file that was there before (not one made now, not in memory) is open and
  // readable, and nothing is written to it yet (journal mode, upgrades): the names of its
  // tables and views, upper case. Raising refuses the file; the connection is closed again.
  std::function<void(TNorvaneDB&, const QString& file, const QSet<QString>& objects)> SqliteOpened;
  std::function<void(TNorvaneDB&, const QString& sql)> WillExecute;
  std::function<void(TNorvaneDB&, const QString& sql, bool ok)> ExecuteComplete;
  std::function<void(TNorvaneDB&)> BeginTransComplete;
  std::function<void(TNorvaneDB&, const QString& error)> CommitTransComplete;
  std::function<void(TNorvaneDB&, const QString& error)> RollbackTransComplete;

  bool Connected() const;
  // Opens the connection (BeforeConnect first, AfterConnect last; a failing AfterConnect
  // closes it again). Throws EDatabaseError on failure.
  void Open();
  // Closes the connection; an open transaction is given up.
  void Close();
  // Opens when closed; the usual way in ("opened on first use").
  void EnsureConnected();

  SqlEngine engine() const { return engine_; }
  const SqlDialect& dialect() const { return *dialect_; }
  QSqlDatabase database() const;
  const QString& name() const { return name_; }

  // The choke point. Runs one statement with optional positional bindings; throws
  // EDatabaseError with the engine's text on failure. The query is forward-only unless
  // scrollable is set. A lost connection is closed; the next use reconnects, except
  // inside a transaction: then every statement and the commit fail until the caller
  // rolls back, so the rest of the work never runs outside the transaction.
  // timeoutSeconds: -1 for CommandTimeout, 0 for none. It covers running the statement up
  // to its first row (as a command time-out does); a statement that runs longer is stopped
  // by the engine and fails with "Komut zaman aşımına uğradı".
  QSqlQuery Exec(const QString& sql, const QVariantList& binds = {}, bool scrollable = false,
                 int timeoutSeconds = -1);
  // The same choke point (hooks, rewriting, time-out, error classes) for the framework's
  // own statements, whose rows are read straight from the engine: on SQLite the statement
  // is prepared once per connection and kept for the next run of the same final text.
  // The cursor must not outlive the connection.
  TSqlCursor Query(const QString& sql, const QVariantList& binds = {}, int timeoutSeconds = -1);
  // Query with the i-th '?' bound to values[fields[i]] in the form the row writer binds it
  // (TRowWriter::BindValue), taken straight from where the row is held: no list of values
  // is made per statement. The values must stay as they are while the cursor lives.
  TSqlCursor QueryRow(const QString& sql, const QVector<QVariant>& values, const std::vector<int>& fields,
                      int timeoutSeconds = -1);
  // A command through Query, its rows (if any) not read; the rows it changed.
  int Run(const QString& sql, const QVariantList& binds = {}, int timeoutSeconds = -1);

  // The schema changed (a table made, altered or dropped): what the connection keeps about
  // statements and tables is read again at its next use. Statements that create, alter or
  // drop objects report it themselves as they pass the choke point.
  void SchemaChanged();
  // Counts the schema changes seen, so that facts derived from the schema can tell they
  // are stale.
  quint64 SchemaGeneration() const { return schemaGeneration_; }
  // Statements prepared on this connection so far and kept now (SQLite; diagnostics).
  quint64 StatementsPrepared() const;
  int StatementsKept() const;
  // SQLite: Query lifts the literals of a composed statement into bound values and keeps
  // the statement by its shape (see SqlLiteralLifter). Off: every text runs as written.
  bool LiftLiterals = true;
  // SQLite: a mark that changes with every write on this connection, every commit of
  // another connection and every reopening; false on SQL Server, which has none, and
  // inside a transaction (a rollback undoes writes without a new mark).
  struct ChangeMark {
    quint64 opened = 0, own = 0, others = 0;
    bool operator==(const ChangeMark& o) const { return opened == o.opened && own == o.own && others == o.others; }
  };
  bool Changes(ChangeMark* mark);
  // Statement shapes known so far (diagnostics).
  int ShapesKept() const { return int(shapes_.size()); }

  bool InTransaction() const { return transDepth_ > 0; }
  // The connection dropped while a transaction was open and nobody has rolled back yet.
  bool TransactionLost() const { return transLost_; }
  // Begins a transaction unless one is open; true when this call began it.
  bool StartTrans();
  // On SQLite a write transaction from the start (BEGIN IMMEDIATE): a second desk waits
  // out the busy time-out for it instead of failing at its first write.
  void BeginTrans();
  // A commit that fails leaves no transaction open (the work is rolled back).
  void CommitTrans();
  void RollbackTrans();
  // Inside the open transaction: a point to undo to without ending the transaction.
  QString SavePoint();
  void ReleaseSavePoint(const QString& name);
  void RollbackToSavePoint(const QString& name);
  // fn runs once the outermost transaction has ended: true after its commit, false after
  // a rollback, a failed commit or a close. Outside a transaction it runs at once (true).
  void AfterTransaction(std::function<void(bool committed)> fn);
  // The error of the last failed commit or rollback (for the transaction log).
  const QSqlError& lastTransactionError() const { return lastTransError_; }

  // Milliseconds the last statement took (slow-statement log); on SQLite to the tick of
  // the coarse clock (a few ms).
  qint64 lastElapsedMs() const { return lastElapsed_; }

  static SqlErrorClass classify(const QString& nativeText, SqlEngine engine);

 private:
  void openSqlite(const QString& file, int cacheKiB);
  void openSqlServer(const QString& odbc);
  void drop();  // closes the handle, keeps the transaction state
  void endTransaction(bool committed);
  // The steady clock in nanoseconds: one reading serves a statement's time and deadline.
  static qint64 steadyNs();
  // The deadline seconds after fromNs (the steady clock; -1: now).
  void armTimeout(int seconds, qint64 fromNs = -1);
  void disarmTimeout() { deadlineArmed_ = false; }
  bool timedOut() const { return deadlineArmed_ && steadyNs() >= deadlineNs_; }
  static int sqliteProgress(void* self);
  void transactionStatement(const QString& sql);
  // The text a statement runs as: SQLite's for the system's SQL Server text (kept).
  QString runText(const QString& sql);
  void noteSchemaChange(const QString& runText);
  // A failed statement: the time-out message, else the engine's text with its class; a
  // lost connection is closed (and marks an open transaction lost).
  [[noreturn]] void raiseFailure(QString text, const QString& nativeCode, bool timedOutNow, int timeout,
                                 const QString& sql);
  // One of SQLite's transaction statements on a kept statement; the engine's text on failure.
  bool sqliteTransaction(const char* sql, QSqlError* error);
  class SqliteRows;
  class QueryRows;
  // The values of QueryRow, for the reader that binds them.
  struct RowBinds {
    const QVector<QVariant>* values = nullptr;
    const std::vector<int>* fields = nullptr;
  };
  TSqlCursor query(const QString& sql, const QVariantList& binds, const RowBinds* row, int timeoutSeconds);
  struct Shape;
  // The shape and values of sql with its literals lifted; false: run it as written.
  // *shape: the shape taken, whose kept statement is looked up without its text.
  bool lift(const QString& sql, const QVariantList& binds, QString* text, QVariantList* values,
            const Shape** shape);
  // A real literal as SQLite reads it.
  double sqliteReal(const QString& literal);

  QString name_;
  QString qtName_;
  SqlEngine engine_ = SqlEngine::Sqlite;
  std::unique_ptr<SqlDialect> dialect_;
  int transDepth_ = 0;
  bool transLost_ = false;
  QSqlError lastTransError_;
  qint64 lastElapsed_ = 0;
  std::vector<std::function<void(bool)>> afterTransaction_;
  int savePointSeq_ = 0;
  qint64 deadlineNs_ = 0;
  bool deadlineArmed_ = false;
  std::unique_ptr<TStatementCache> statements_;
  QHash<QString, QString> rewritten_;
  QHash<QString, std::shared_ptr<const Shape>> shapes_;
  // The last composed texts lifted, by their hash: a text run again (a screen refreshed,
  // one lookup in a loop) is not scanned again; a text of other values takes the slot over.
  struct LiftedSlot {
    size_t hash = 0;
    QString sql, text;
    QVariantList values;
    std::shared_ptr<const Shape> shape;
  };
  static constexpr int kLiftedSlots = 64;
  std::vector<LiftedSlot> liftedSlots_ = std::vector<LiftedSlot>(kLiftedSlots);
  QHash<size_t, QString> asWritten_;  // texts with nothing to lift, by the hash the slots use
  // The last texts lifted of a few shapes, newest first: a text that differs from one of
  // them only in its literals' values takes its shape without a scan.
  struct LiftPattern;
  std::vector<std::shared_ptr<const LiftPattern>> patterns_;
  quint64 schemaGeneration_ = 0;
  quint64 openings_ = 0;
};

// After login: the audit user of FSDM's DB (user code and host) and its numeric user key,
// when [Log] "Database LogTut Aktif" is "1". A key that is not an integer raises EError.
void LogKullanicisiniAyarla();
// Creates "Users" and "Users\<user code>" in the home and sets KullaniciKlasoru to the
// latter (with a trailing '/').
void KullaniciKlasoruHazirla();
extern QString KullaniciKlasoru;
