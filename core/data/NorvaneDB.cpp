#include "core/data/NorvaneDB.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>
#include <QVarLengthArray>

#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/data/RowWriter.h"
#include "core/data/StatementCache.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/dm/SunucuYoklama.h"
#include "core/dm/VeritabaniHatasi.h"
#include "platform/decimal/Para.h"
#include "platform/os/Host.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqlLiteralLifter.h"
#include "platform/sql/SqlServerToSqlite.h"
#include "platform/sql/SqliteExtensions.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
// The ODBC statement handle of a QODBC query, for its query time-out.
#include <sql.h>
#include <sqlext.h>

QString KullaniciKlasoru;

namespace {

const char* const kLostText = "Veritabanı bağlantısı koptu; açık işlem geri alınmalı.";

sqlite3* sqliteHandle(const QSqlDatabase& db) {
  const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

// QODBC allocates the statement handle at prepare: the time-out goes on it before exec.
void setOdbcQueryTimeout(const QSqlQuery& q, int seconds) {
  const QSqlResult* r = q.result();
  const QVariant h = r ? r->handle() : QVariant();
  if (!h.isValid() || !h.constData()) return;
  SQLHANDLE stmt = *static_cast<const SQLHANDLE*>(h.constData());
  if (!stmt) return;
  SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)),
                 SQL_IS_UINTEGER);
}

}  // namespace

TNorvaneDB::TNorvaneDB(const QString& name, QObject* parent)
    : QObject(parent),
      name_(name),
      qtName_(QStringLiteral("gisemo-%1-%2").arg(name, QUuid::createUuid().toString(QUuid::Id128))),
      dialect_(SqlDialect::create(SqlEngine::Sqlite)),
      statements_(std::make_unique<TStatementCache>()) {
  setObjectName(name);
}

TNorvaneDB::~TNorvaneDB() {
  Close();
  if (QSqlDatabase::contains(qtName_)) QSqlDatabase::removeDatabase(qtName_);
}

QSqlDatabase TNorvaneDB::database() const {
  return QSqlDatabase::database(qtName_, false);
}

bool TNorvaneDB::Connected() const {
  // SQLite: the handle is kept from the open to the close (asked on every statement).
  if (engine_ == SqlEngine::Sqlite) return statements_->handle() != nullptr;
  return QSqlDatabase::contains(qtName_) && database().isOpen();
}

void TNorvaneDB::EnsureConnected() {
  if (!Connected()) Open();
}

void TNorvaneDB::Open() {
  if (Connected()) return;
  if (BeforeConnect) BeforeConnect(*this);
  if (Connected()) return;  // the handler may have opened it itself
  const DriverSettings ds = ConnectionString::translate(ConnectionString, ConnectionTimeout, CommandTimeout);
  if (ds.kind == DriverSettings::None)
    throw EDatabaseError(QStringLiteral("%1 veritabanına bağlanılamadı: %2").arg(name_, ds.error),
                         SqlErrorClass::LostConnection);
  if (ds.kind == DriverSettings::Sqlite) {
    openSqlite(ds.databaseName, ds.cacheKiB);
  } else {
    // A server that never answers would hold the driver's login forever.
    QString why;
    if (ds.port > 0 && !SunucuYoklama::TdsYanitVeriyor(ds.host, ds.port, ds.loginTimeout, &why))
      throw EDatabaseError(QStringLiteral("SQL Server bağlantısı kurulamadı: %1").arg(why), SqlErrorClass::LostConnection);
    openSqlServer(ds.databaseName);
  }
  if (!transLost_) transDepth_ = 0;
  if (AfterConnect) {
    try {
      AfterConnect(*this);
    } catch (...) {
      // A half-prepared connection (no isolation level, no attached setup database)
      // must not be used; the next use tries again.
      drop();
      throw;
    }
  }
}

void TNorvaneDB::openSqlite(const QString& file, int cacheKiB) {
  const bool memory = file == QLatin1String(":memory:");
  const bool existed = !memory && QFileInfo(file).isFile();
  if (!memory && !AllowCreate && !existed)
    throw EDatabaseError(QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(file), SqlErrorClass::LostConnection);
  // A damaged file is refused before the engine touches it: nothing is written beside it.
  if (!memory) {
    const QString damage = VeritabaniHatasi::SqliteBaslikDenetle(file);
    if (!damage.isEmpty())
      throw EDatabaseError(VeritabaniHatasi::Metin(SqlErrorClass::Damaged, damage, file), SqlErrorClass::Damaged);
  }
  if (QSqlDatabase::contains(qtName_)) QSqlDatabase::removeDatabase(qtName_);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
  db.setDatabaseName(file);
  // How long another connection's lock is waited for: "Busy Timeout" (ms), else 5 s.
  int busyMs = 5000;
  {
    bool ok = false;
    const int ms =
        ConnectionString::value(ConnectionString::parse(ConnectionString), QStringLiteral("Busy Timeout")).trimmed().toInt(&ok);
    if (ok && ms >= 0) busyMs = ms;
  }
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
  engine_ = SqlEngine::Sqlite;
  dialect_ = SqlDialect::create(engine_);
  auto fail = [&](const QString& why) {
    db.close();
    const SqlErrorClass cls = classify(why, SqlEngine::Sqlite);
    if (VeritabaniHatasi::Kalici(cls)) throw EDatabaseError(VeritabaniHatasi::Metin(cls, why, file), cls);
    throw EDatabaseError(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(file, why), SqlErrorClass::LostConnection);
  };
  if (!db.open()) fail(db.lastError().text());
  // A file that is not SQLite opens fine and fails on its first read.
  {
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
      const QString why = probe.lastError().databaseText().isEmpty() ? probe.lastError().text()
                                                                      : probe.lastError().databaseText();
      probe.finish();
      fail(why);
    }
  }
  // Judged through this connection, whose schema is read now anyway.
  if (SqliteOpened && existed) {
    QSet<QString> objects;
    bool read = false;
    {
      QSqlQuery q(db);
      read = q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')"));
      while (read && q.next()) objects.insert(q.value(0).toString().toUpper());
    }
    // A list that cannot be read is not judged: the reads after it say what is wrong.
    if (read) {
      try {
        SqliteOpened(*this, file, objects);
      } catch (...) {
        db.close();
        throw;
      }
    }
  }
  QString err;
  if (!SqliteExtensions::install(db, &err)) fail(err);
  if (sqlite3* h = sqliteHandle(db)) sqlite3_busy_timeout(h, busyMs);  // the extensions set their own
  // The command time-out: the engine asks every thousand steps whether to stop.
  disarmTimeout();
  if (sqlite3* h = sqliteHandle(db)) sqlite3_progress_handler(h, 1000, &TNorvaneDB::sqliteProgress, this);
  // Negative: a size in KiB rather than in pages.
  if (cacheKiB > 0) QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKiB));
  statements_->setHandle(sqliteHandle(db));
  // Counted over all connections: a mark never matches one of another connection.
  static quint64 allOpenings = 0;
  openings_ = ++allOpenings;
  SchemaChanged();
}

int TNorvaneDB::sqliteProgress(void* self) { return static_cast<TNorvaneDB*>(self)->timedOut() ? 1 : 0; }

qint64 TNorvaneDB::steadyNs() {
  // The coarse monotonic clock (to a few ms): read without the hardware clock, a fifth of
  // the cost of the fine one, twice on every statement; the deadlines are whole seconds.
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void TNorvaneDB::armTimeout(int seconds, qint64 fromNs) {
  deadlineArmed_ = seconds > 0;
  if (deadlineArmed_) deadlineNs_ = (fromNs < 0 ? steadyNs() : fromNs) + qint64(seconds) * 1000000000LL;
}

void TNorvaneDB::openSqlServer(const QString& odbc) {
  if (QSqlDatabase::contains(qtName_)) QSqlDatabase::removeDatabase(qtName_);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), qtName_);
  db.setDatabaseName(odbc);
  db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(ConnectionTimeout));
  engine_ = SqlEngine::SqlServer;
  dialect_ = SqlDialect::create(engine_);
  if (!db.open()) {
    const QString why = db.lastError().text();
    throw EDatabaseError(QStringLiteral("SQL Server bağlantısı kurulamadı: %1").arg(why), SqlErrorClass::LostConnection);
  }
  // The literal routines write month-first dates; a session that would read them the
  // other way round must not be used.
  QString why;
  {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET DATEFORMAT mdy"))) why = q.lastError().text();
  }
  if (!why.isEmpty()) {
    db.close();
    throw EDatabaseError(QStringLiteral("SQL Server tarih biçimi ayarlanamadı (SET DATEFORMAT mdy): %1").arg(why),
                         SqlErrorClass::LostConnection, QStringLiteral("SET DATEFORMAT mdy"));
  }
}

void TNorvaneDB::drop() {
  // The engine refuses to close a connection with statements left.
  statements_->setHandle(nullptr);
  if (!QSqlDatabase::contains(qtName_)) return;
  QSqlDatabase db = database();
  if (db.isOpen()) db.close();
}

void TNorvaneDB::Close() {
  const bool open = InTransaction();
  drop();
  transDepth_ = 0;
  transLost_ = false;
  if (open) endTransaction(false);
}

SqlErrorClass TNorvaneDB::classify(const QString& t, SqlEngine engine) {
  const QString s = t.toLower();
  if (engine == SqlEngine::Sqlite) {
    if (s.contains(QLatin1String("database is locked")) || s.contains(QLatin1String("database table is locked")))
      return SqlErrorClass::Locked;
    if (s.contains(QLatin1String("malformed")) || s.contains(QLatin1String("not a database")))
      return SqlErrorClass::Damaged;
    if (s.contains(QLatin1String("database or disk is full"))) return SqlErrorClass::DiskFull;
    if (s.contains(QLatin1String("no such column")) || s.contains(QLatin1String("has no column named")))
      return SqlErrorClass::MissingColumn;
    if (s.contains(QLatin1String("no such table"))) return SqlErrorClass::MissingTable;
    if (s.contains(QLatin1String("unique constraint")) || s.contains(QLatin1String("primary key")))
      return SqlErrorClass::DuplicateKey;
    if (s.contains(QLatin1String("foreign key"))) return SqlErrorClass::ForeignKey;
    if (s.contains(QLatin1String("disk i/o")) || s.contains(QLatin1String("unable to open")))
      return SqlErrorClass::LostConnection;
    return SqlErrorClass::Other;
  }
  if (s.contains(QLatin1String("invalid column name"))) return SqlErrorClass::MissingColumn;
  if (s.contains(QLatin1String("invalid object name"))) return SqlErrorClass::MissingTable;
  if (s.contains(QLatin1String("duplicate key")) || s.contains(QLatin1String("unique index")))
    return SqlErrorClass::DuplicateKey;
  if (s.contains(QLatin1String("foreign key")) || s.contains(QLatin1String("reference constraint")))
    return SqlErrorClass::ForeignKey;
  // "Connection is busy" is another statement's pending result, not a lost link.
  if (s.contains(QLatin1String("communication link")) || s.contains(QLatin1String("08s01")) ||
      s.contains(QLatin1String("08001")) || s.contains(QLatin1String("08003")) ||
      s.contains(QLatin1String("server closed the connection")) || s.contains(QStringLiteral("bağlantı")))
    return SqlErrorClass::LostConnection;
  return SqlErrorClass::Other;
}

QSqlQuery TNorvaneDB::Exec(const QString& sql, const QVariantList& binds, bool scrollable, int timeoutSeconds) {
  if (transLost_) throw EDatabaseError(QString::fromUtf8(kLostText), SqlErrorClass::LostConnection, sql);
  EnsureConnected();
  if (WillExecute) WillExecute(*this, sql);
  // The system's SQL is SQL Server text; hooks and messages keep it as written.
  const QString runText = this->runText(sql);
  noteSchemaChange(runText);
  QSqlDatabase db = database();
  QSqlQuery q(db);
  q.setForwardOnly(!scrollable);
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  const int timeout = timeoutSeconds < 0 ? CommandTimeout : timeoutSeconds;
  QElapsedTimer t;
  t.start();
  bool ok;
  if (engine_ == SqlEngine::Sqlite) {
    armTimeout(timeout);
    if (binds.isEmpty()) {
      ok = q.exec(runText);
    } else {
      ok = q.prepare(runText);
      if (ok) {
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
        ok = q.exec();
      }
    }
  } else {
    // Prepared even without parameters: the statement handle exists before it runs.
    ok = q.prepare(runText);
    if (ok) {
      if (timeout > 0) setOdbcQueryTimeout(q, timeout);
      for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
      ok = q.exec();
    }
  }
  lastElapsed_ = t.elapsed();
  const bool expired = !ok && engine_ == SqlEngine::Sqlite && timedOut();
  disarmTimeout();
  if (ExecuteComplete) ExecuteComplete(*this, sql, ok);
  if (!ok) {
    const QSqlError e = q.lastError();
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    const bool odbcTimeout = engine_ == SqlEngine::SqlServer &&
                             (e.nativeErrorCode().contains(QLatin1String("HYT00")) ||
                              text.contains(QLatin1String("HYT00")) ||
                              text.contains(QLatin1String("timeout expired"), Qt::CaseInsensitive));
    const QString native = e.nativeErrorCode();
    q = QSqlQuery();
    raiseFailure(text, native, expired || odbcTimeout, timeout, sql);
  }
  return q;
}

void TNorvaneDB::raiseFailure(QString text, const QString& nativeCode, bool timedOutNow, int timeout,
                              const QString& sql) {
  if (timedOutNow)
    throw EDatabaseError(QStringLiteral("Komut zaman aşımına uğradı (%1 sn): %2").arg(timeout).arg(text),
                         SqlErrorClass::Other, sql);
  const SqlErrorClass cls = classify(text + QLatin1Char(' ') + nativeCode, engine_);
  if (engine_ == SqlEngine::Sqlite && VeritabaniHatasi::Kalici(cls))
    text = VeritabaniHatasi::Metin(cls, text, database().databaseName());
  if (cls == SqlErrorClass::LostConnection) {
    drop();  // the next use reconnects
    if (InTransaction()) transLost_ = true;
  }
  throw EDatabaseError(text, cls, sql);
}

QString TNorvaneDB::runText(const QString& sql) {
  if (engine_ != SqlEngine::Sqlite) return sql;
  const auto it = rewritten_.constFind(sql);
  if (it != rewritten_.constEnd()) return it.value();
  const QString text = SqlServerToSqlite::adapt(sql);
  if (rewritten_.size() >= 2000) rewritten_.clear();
  rewritten_.insert(sql, text);
  return text;
}

void TNorvaneDB::noteSchemaChange(const QString& text) {
  // The leading word, past blanks and comments.
  int i = 0;
  const int n = int(text.size());
  while (i < n) {
    if (text[i].isSpace()) {
      ++i;
    } else if (text[i] == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
      while (i < n && text[i] != QLatin1Char('\n')) ++i;
    } else if (text[i] == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
      const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
      i = end < 0 ? n : end + 2;
    } else {
      break;
    }
  }
  int j = i;
  while (j < n && text[j].isLetter()) ++j;
  const QStringView word = QStringView(text).mid(i, j - i);
  // Batches (SQL Server) may make objects behind a condition or in a procedure.
  static const char* const words[] = {"CREATE", "ALTER", "DROP", "ATTACH", "DETACH", "IF", "EXEC", "EXECUTE", "DECLARE"};
  for (const char* w : words)
    if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
      SchemaChanged();
      return;
    }
}

void TNorvaneDB::SchemaChanged() {
  ++schemaGeneration_;
  statements_->dropColumns();
}

quint64 TNorvaneDB::StatementsPrepared() const { return statements_->prepares(); }
int TNorvaneDB::StatementsKept() const { return statements_->size(); }

// ---- rows read straight from the engine ----

class TNorvaneDB::SqliteRows : public TSqlCursor::Source {
 public:
  SqliteRows(TNorvaneDB* db, std::shared_ptr<TStatementCache::Entry> e, const QVariantList& binds, QString sql,
             const RowBinds* row = nullptr)
      : db_(db), e_(std::move(e)), binds_(binds), sql_(std::move(sql)) {
    if (row) row_ = *row;
  }
  ~SqliteRows() override { db_->statements_->release(e_); }

  // Binds as Qt's driver does, from the copy of the values this reader holds, or from a
  // row's values in their bind forms (those that have another form made and held here).
  // An ASCII text goes as its UTF-8 bytes, narrowed once into the reader's buffer: bound
  // as UTF-16 the engine would translate it on every step. Any other text goes as UTF-16,
  // as before.
  int bind() {
    sqlite3_stmt* st = e_->stmt;
    const int count = sqlite3_bind_parameter_count(st);
    if (count != (row_.values ? qsizetype(row_.fields->size()) : binds_.size())) return -1;
    // Per '?': the row's value itself (-1) or the index of its bind form in held_.
    QVarLengthArray<int, 32> form(count);
    auto valueOf = [&](int i) -> const QVariant& {
      if (!row_.values) return binds_.at(i);
      return form[i] < 0 ? row_.values->at((*row_.fields)[size_t(i)]) : held_.at(form[i]);
    };
    if (row_.values) {
      for (int i = 0; i < count; ++i) {
        const QVariant& v = row_.values->at((*row_.fields)[size_t(i)]);
        const int id = v.userType();
        form[i] = -1;
        if (id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime || Para::isPara(v)) {
          form[i] = int(held_.size());
          held_.append(TRowWriter::BindValue(SqlEngine::Sqlite, v));
        }
      }
    }
    qsizetype room = 0;
    for (int i = 0; i < count; ++i) {
      const QVariant& v = valueOf(i);
      if (v.userType() == QMetaType::QString) room += static_cast<const QString*>(v.constData())->size();
    }
    utf8_.resize(room);  // sized once, before binding: the bound bytes do not move
    char* out = utf8_.data();
    for (int i = 0; i < count; ++i) {
      const QVariant& v = valueOf(i);
      int rc;
      if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, i + 1);
      } else {
        switch (v.userType()) {
          case QMetaType::QByteArray: {
            const QByteArray* ba = static_cast<const QByteArray*>(v.constData());
            rc = sqlite3_bind_blob(st, i + 1, ba->constData(), int(ba->size()), SQLITE_STATIC);
            break;
          }
          case QMetaType::Int: case QMetaType::Bool: rc = sqlite3_bind_int(st, i + 1, v.toInt()); break;
          case QMetaType::Double: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
          case QMetaType::UInt: case QMetaType::LongLong: rc = sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
          case QMetaType::QDateTime: rc = bindText(i, v.toDateTime().toString(Qt::ISODateWithMs)); break;
          case QMetaType::QTime: rc = bindText(i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))); break;
          case QMetaType::QString: {
            const QString* str = static_cast<const QString*>(v.constData());
            const qsizetype n = str->size();
            // Not utf16(): a literal's text would be copied to end it with a NUL the
            // binds do not need (they pass the length).
            const char16_t* u = reinterpret_cast<const char16_t*>(str->constData());
            char16_t any = 0;
            for (qsizetype k = 0; k < n; ++k) {
              any |= u[k];
              out[k] = char(u[k]);
            }
            if (any < 0x80) {
              rc = sqlite3_bind_text(st, i + 1, n ? out : "", int(n), SQLITE_STATIC);
              out += n;
            } else {
              rc = sqlite3_bind_text16(st, i + 1, u, int(n * sizeof(char16_t)), SQLITE_STATIC);
            }
            break;
          }
          default: rc = bindText(i, v.toString()); break;
        }
      }
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  int firstStep() {
    rc_ = sqlite3_step(e_->stmt);
    pending_ = rc_ == SQLITE_ROW;
    done_ = rc_ != SQLITE_ROW;
    return rc_;
  }

  bool isSelect() const override { return e_->stmt && sqlite3_column_count(e_->stmt) > 0; }
  const std::shared_ptr<const TSqlColumns>& columns() const override { return db_->statements_->columnsOf(*e_); }
  bool next() override {
    if (pending_) {
      pending_ = false;
      return true;
    }
    if (done_ || !e_->stmt) return false;
    const int rc = sqlite3_step(e_->stmt);
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc == SQLITE_DONE) return false;
    const QString text = QString::fromUtf8(sqlite3_errmsg(db_->statements_->handle()));
    db_->raiseFailure(text, QString::number(rc), false, 0, sql_);
  }
  QVariant value(int i) const override {
    sqlite3_stmt* st = e_->stmt;
    if (!st) return {};
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
      case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
      case SQLITE_NULL: return {};
      case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
      default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    }
  }
  void valueInto(int i, QVariant& slot) const override {
    sqlite3_stmt* st = e_->stmt;
    // An ASCII text into the text the slot holds already (its room kept): a window read
    // into reused rows makes no text of its own; anything else as value() gives it.
    if (st && slot.typeId() == QMetaType::QString && sqlite3_column_type(st, i) == SQLITE_TEXT) {
      const unsigned char* t = sqlite3_column_text(st, i);
      const int n = sqlite3_column_bytes(st, i);
      unsigned char any = 0;
      for (int k = 0; k < n; ++k) any |= t[k];
      if (n > 0 && any < 0x80) {
        // Into the room the text has (a text shared with a reader is not written over).
        *static_cast<QString*>(slot.data()) = QLatin1StringView(reinterpret_cast<const char*>(t), n);
        return;
      }
    }
    slot = value(i);
  }
  bool isNull(int i) const override { return !e_->stmt || sqlite3_column_type(e_->stmt, i) == SQLITE_NULL; }
  bool textBytes(int i, const char** utf8, int* n) const override {
    sqlite3_stmt* st = e_->stmt;
    if (!st || sqlite3_column_type(st, i) != SQLITE_TEXT) return false;
    *utf8 = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    *n = sqlite3_column_bytes(st, i);
    return *utf8 != nullptr;
  }
  TSqlCursor::Number numberAt(int i, qint64* n, double* d) const override {
    sqlite3_stmt* st = e_->stmt;
    if (!st) return TSqlCursor::Number::None;
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER: *n = sqlite3_column_int64(st, i); return TSqlCursor::Number::Integer;
      case SQLITE_FLOAT: *d = sqlite3_column_double(st, i); return TSqlCursor::Number::Real;
      default: return TSqlCursor::Number::None;
    }
  }
  int numRowsAffected() const override {
    sqlite3* h = db_->statements_->handle();
    return h ? sqlite3_changes(h) : 0;
  }
  QVariant lastInsertId() const override {
    sqlite3* h = db_->statements_->handle();
    const qint64 id = h ? sqlite3_last_insert_rowid(h) : 0;
    return id ? QVariant(id) : QVariant();
  }

 private:
  int bindText(int i, const QString& text) {
    return sqlite3_bind_text16(e_->stmt, i + 1, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
  }

  TNorvaneDB* db_;
  std::shared_ptr<TStatementCache::Entry> e_;
  QVariantList binds_;
  RowBinds row_;
  QVarLengthArray<QVariant, 4> held_;  // bind forms made from the row's values
  QVarLengthArray<char, 256> utf8_;  // the ASCII texts bound, back to back
  QString sql_;
  int rc_ = SQLITE_OK;
  bool pending_ = false;
  bool done_ = false;
};

class TNorvaneDB::QueryRows : public TSqlCursor::Source {
 public:
  explicit QueryRows(QSqlQuery q) : q_(std::move(q)) {
    auto cols = std::make_shared<TSqlColumns>();
    if (q_.isSelect()) {
      const QSqlRecord rec = q_.record();
      bool anyTable = false;
      for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        TSqlColumn c;
        c.name = f.name();
        c.meta = f.metaType();
        c.table = f.tableName();
        c.autoValue = f.isAutoValue();
        c.length = f.length();
        c.precision = f.precision();
        anyTable = anyTable || !c.table.isEmpty();
        cols->push_back(c);
      }
      // A driver that names the base table of some columns leaves it empty for expressions.
      for (TSqlColumn& c : *cols) c.originKnown = anyTable;
    }
    columns_ = cols;
  }
  bool isSelect() const override { return q_.isSelect(); }
  const std::shared_ptr<const TSqlColumns>& columns() const override { return columns_; }
  bool next() override { return q_.next(); }
  QVariant value(int i) const override { return q_.isNull(i) ? QVariant() : q_.value(i); }
  bool isNull(int i) const override { return q_.isNull(i); }
  int numRowsAffected() const override { return q_.numRowsAffected(); }
  QVariant lastInsertId() const override { return q_.lastInsertId(); }

 private:
  mutable QSqlQuery q_;
  std::shared_ptr<const TSqlColumns> columns_;
};

struct TNorvaneDB::Shape {
  QString text;             // empty: the statement runs as written
  std::vector<int> order;   // per '?': a lifted value (>= 0) or the caller's bind -1 - order
  // The statement of text last taken from the cache, taken again without its text's lookup.
  mutable std::shared_ptr<TStatementCache::Entry> statement;
};

struct TNorvaneDB::LiftPattern {
  QString sql;
  std::vector<SqlLiteralLifter::Literal> literals;
  std::shared_ptr<const Shape> shape;
};

namespace {
constexpr size_t kLiftPatterns = 8;

// The framework's own statements with bound values run the same text again and again, a
// few of them with literals of their own ("SIRANO + 1"): their lifting is kept per text,
// so they are not scanned on every run. What a text lifts into depends on the text alone.
// Per thread: connections of other threads run statements of their own.
struct LiftedText {
  QString text;             // empty: the statement runs as written
  std::vector<int> order;   // as Shape::order
  QVariantList literals;    // the lifted values, by literal index
  int placeholders = 0;     // the caller's '?' in the text
};
QHash<QString, std::shared_ptr<const LiftedText>>& liftedTexts() {
  thread_local QHash<QString, std::shared_ptr<const LiftedText>> texts;
  return texts;
}
}  // namespace

bool TNorvaneDB::lift(const QString& sql, const QVariantList& binds, QString* text, QVariantList* values,
                      const Shape** shapeTaken) {
  // One hash of the text serves the texts with nothing to lift and the slots.
  const size_t hash = qHash(sql);
  // A text seen before with nothing to lift needs no second look.
  if (const auto w = asWritten_.constFind(hash); w != asWritten_.constEnd() && w.value() == sql) return false;
  auto assemble = [&](const LiftedText& l) {
    if (l.text.isEmpty() || l.placeholders != binds.size()) return false;
    *text = l.text;
    values->reserve(qsizetype(l.order.size()));
    for (int o : l.order) values->append(o < 0 ? binds[-1 - o] : l.literals[o]);
    return true;
  };
  auto& kept = liftedTexts();
  LiftedSlot* slot = nullptr;
  if (!binds.isEmpty()) {
    if (const auto it = kept.constFind(sql); it != kept.constEnd()) return assemble(*it.value());
  } else {
    slot = &liftedSlots_[hash % kLiftedSlots];
    if (slot->hash == hash && slot->sql == sql && slot->shape) {
      *text = slot->text;
      *values = slot->values;
      *shapeTaken = slot->shape.get();
      return true;
    }
  }
  auto literal = [this](const SqlLiteralLifter::Value& v) {
    switch (v.kind) {
      case SqlLiteralLifter::Kind::Integer: return QVariant(qlonglong(v.integer));
      case SqlLiteralLifter::Kind::Real: return QVariant(sqliteReal(v.text));
      case SqlLiteralLifter::Kind::Text: break;
    }
    return QVariant(v.text);
  };
  auto take = [&](std::shared_ptr<const Shape> shape, const std::vector<SqlLiteralLifter::Value>& lifted) {
    *text = shape->text;
    values->reserve(qsizetype(shape->order.size()));
    for (int o : shape->order) values->append(literal(lifted[size_t(o)]));
    *shapeTaken = shape.get();
    *slot = LiftedSlot{hash, sql, *text, *values, std::move(shape)};
    return true;
  };
  // Another value in a statement lifted a moment ago (the next card, the next key).
  thread_local std::vector<SqlLiteralLifter::Value> matched;
  if (binds.isEmpty())
    for (const auto& p : patterns_)
      if (SqlLiteralLifter::match(p->sql, p->literals, sql, &matched)) return take(p->shape, matched);
  // Per thread, its room kept: most texts scanned are new ones.
  thread_local SqlLiteralLifter::Scan s;
  if (!SqlLiteralLifter::scan(sql, &s)) {
    if (asWritten_.size() >= 2000) asWritten_.clear();
    asWritten_.insert(hash, sql);
    return false;
  }
  if (s.placeholders != binds.size()) return false;
  auto it = shapes_.constFind(s.key);
  std::shared_ptr<const Shape> shape;
  if (it != shapes_.constEnd()) {
    shape = it.value();
  } else {
    SqlLiteralLifter::Shape made = SqlLiteralLifter::shape(s, sql, &SqlServerToSqlite::adapt);
    auto sh = std::make_shared<Shape>();
    sh->text = std::move(made.text);
    sh->order = std::move(made.order);
    if (shapes_.size() >= 2000) shapes_.clear();
    shapes_.insert(s.key, sh);
    shape = sh;
  }
  if (binds.isEmpty()) {
    if (shape->text.isEmpty()) return false;
    const bool known = std::any_of(patterns_.begin(), patterns_.end(), [&](const auto& p) { return p->shape == shape; });
    if (!known) {
      auto p = std::make_shared<LiftPattern>();
      p->sql = sql;
      p->literals = s.literals;
      p->shape = shape;
      if (patterns_.size() >= kLiftPatterns) patterns_.pop_back();
      patterns_.insert(patterns_.begin(), std::move(p));
    }
    return take(std::move(shape), s.values);
  }
  auto l = std::make_shared<LiftedText>();
  l->text = shape->text;
  l->order = shape->order;
  l->placeholders = s.placeholders;
  if (!l->text.isEmpty()) {
    l->literals.reserve(qsizetype(s.values.size()));
    for (const SqlLiteralLifter::Value& v : s.values) l->literals.append(literal(v));
  }
  if (kept.size() >= 500) kept.clear();
  kept.insert(sql, l);
  return assemble(*l);
}

double TNorvaneDB::sqliteReal(const QString& literal) {
  // The engine's own reading of the digits (the same routine reads a literal).
  QString error;
  int code = 0;
  auto e = statements_->acquire(QStringLiteral("SELECT CAST(? AS REAL)"), &error, &code);
  if (!e) return literal.toDouble();
  sqlite3_bind_text16(e->stmt, 1, literal.utf16(), int(literal.size() * sizeof(char16_t)), SQLITE_STATIC);
  const double v = sqlite3_step(e->stmt) == SQLITE_ROW ? sqlite3_column_double(e->stmt, 0) : literal.toDouble();
  statements_->release(e);
  return v;
}

bool TNorvaneDB::Changes(ChangeMark* mark) {
  if (engine_ != SqlEngine::Sqlite || !Connected() || !statements_->handle()) return false;
  // Inside a transaction a rollback could undo what was read without changing the mark.
  if (InTransaction() || !sqlite3_get_autocommit(statements_->handle())) return false;
  auto e = statements_->acquire(QStringLiteral("PRAGMA data_version"), nullptr, nullptr);
  if (!e) return false;
  const bool ok = sqlite3_step(e->stmt) == SQLITE_ROW;
  mark->others = ok ? quint64(sqlite3_column_int64(e->stmt, 0)) : 0;
  statements_->release(e);
  mark->own = quint64(sqlite3_total_changes64(statements_->handle()));
  mark->opened = openings_;
  return ok;
}

namespace {
QVariantList bindForms(SqlEngine engine, const QVector<QVariant>& values, const std::vector<int>& fields) {
  QVariantList binds;
  binds.reserve(qsizetype(fields.size()));
  for (int f : fields) binds << TRowWriter::BindValue(engine, values.at(f));
  return binds;
}
}  // namespace

TSqlCursor TNorvaneDB::QueryRow(const QString& sql, const QVector<QVariant>& values, const std::vector<int>& fields,
                                int timeoutSeconds) {
  // Straight from the row on SQLite for a text with nothing to lift (known once it ran).
  const auto written = asWritten_.constFind(qHash(sql));
  if (engine_ == SqlEngine::Sqlite &&
      (!LiftLiterals || (written != asWritten_.constEnd() && written.value() == sql))) {
    const RowBinds row{&values, &fields};
    return query(sql, {}, &row, timeoutSeconds);
  }
  return query(sql, bindForms(engine_, values, fields), nullptr, timeoutSeconds);
}

TSqlCursor TNorvaneDB::Query(const QString& sql, const QVariantList& binds, int timeoutSeconds) {
  return query(sql, binds, nullptr, timeoutSeconds);
}

TSqlCursor TNorvaneDB::query(const QString& sql, const QVariantList& binds, const RowBinds* row, int timeoutSeconds) {
  if (transLost_) throw EDatabaseError(QString::fromUtf8(kLostText), SqlErrorClass::LostConnection, sql);
  EnsureConnected();
  if (engine_ != SqlEngine::Sqlite) {
    QSqlQuery q = Exec(sql, row ? bindForms(engine_, *row->values, *row->fields) : binds, false, timeoutSeconds);
    return TSqlCursor(std::make_unique<QueryRows>(std::move(q)));
  }
  if (WillExecute) WillExecute(*this, sql);
  QString text;
  QVariantList lifted;
  const Shape* shape = nullptr;
  // A row's binds come only with a text known to have nothing to lift (QueryRow).
  bool isLifted = LiftLiterals && !row && lift(sql, binds, &text, &lifted, &shape);
  if (!isLifted) {
    text = runText(sql);
    noteSchemaChange(text);
  }
  const int timeout = timeoutSeconds < 0 ? CommandTimeout : timeoutSeconds;
  const qint64 started = steadyNs();
  QString error;
  int code = 0;
  std::unique_ptr<SqliteRows> rows;
  bool ok = false;
  bool expired = false;
  auto e = shape ? statements_->acquire(text, &error, &code, &shape->statement) : statements_->acquire(text, &error, &code);
  if (!e && isLifted) {
    // A shape the engine refuses: the statement as written, for its own message.
    isLifted = false;
    text = runText(sql);
    e = statements_->acquire(text, &error, &code);
  }
  if (e) {
    rows = std::make_unique<SqliteRows>(this, std::move(e), isLifted ? lifted : binds, sql, row);
    const int bound = rows->bind();
    if (bound == SQLITE_OK) {
      armTimeout(timeout, started);
      code = rows->firstStep();
      ok = code == SQLITE_ROW || code == SQLITE_DONE;
      expired = !ok && timedOut();
      disarmTimeout();
      if (!ok) error = QString::fromUtf8(sqlite3_errmsg(statements_->handle()));
    } else {
      code = bound;
      error = bound < 0 ? QStringLiteral("Parameter count mismatch")
                        : QString::fromUtf8(sqlite3_errmsg(statements_->handle()));
    }
  }
  lastElapsed_ = (steadyNs() - started) / 1000000;
  if (!ok) rows.reset();
  if (ExecuteComplete) ExecuteComplete(*this, sql, ok);
  if (!ok) raiseFailure(error, QString::number(code), expired, timeout, sql);
  return TSqlCursor(std::move(rows));
}

int TNorvaneDB::Run(const QString& sql, const QVariantList& binds, int timeoutSeconds) {
  TSqlCursor c = Query(sql, binds, timeoutSeconds);
  return c.numRowsAffected();
}

void TNorvaneDB::BeginTrans() {
  if (transLost_) throw EDatabaseError(QString::fromUtf8(kLostText), SqlErrorClass::LostConnection,
                                       QStringLiteral("BEGIN TRANSACTION"));
  EnsureConnected();
  disarmTimeout();
  if (engine_ == SqlEngine::Sqlite) {
    // The writer lock now, and the busy time-out waits for it: a deferred transaction
    // that read first would fail at its first write once another desk has committed.
    QSqlError e;
    if (!sqliteTransaction("BEGIN IMMEDIATE", &e)) {
      QString text = e.databaseText();
      const SqlErrorClass cls = classify(text + QLatin1Char(' ') + e.nativeErrorCode(), engine_);
      if (VeritabaniHatasi::Kalici(cls)) text = VeritabaniHatasi::Metin(cls, text, database().databaseName());
      throw EDatabaseError(text, cls, QStringLiteral("BEGIN IMMEDIATE"));
    }
  } else if (!database().transaction()) {
    throw EDatabaseError(database().lastError().text(), SqlErrorClass::Other, QStringLiteral("BEGIN TRANSACTION"));
  }
  ++transDepth_;
  if (BeginTransComplete) {
    try {
      BeginTransComplete(*this);
    } catch (...) {
      // The caller never learns that the transaction began; do not leave it open.
      transactionStatement(QStringLiteral("ROLLBACK"));
      transDepth_ = 0;
      endTransaction(false);
      throw;
    }
  }
}

bool TNorvaneDB::StartTrans() {
  if (InTransaction()) return false;
  BeginTrans();
  return true;
}

void TNorvaneDB::CommitTrans() {
  if (!InTransaction()) return;
  bool ok;
  QString err;
  if (transLost_) {
    ok = false;
    err = QString::fromUtf8(kLostText);
    lastTransError_ = QSqlError(QString(), err, QSqlError::ConnectionError);
  } else {
    disarmTimeout();
    if (engine_ == SqlEngine::Sqlite) {
      ok = sqliteTransaction("COMMIT", &lastTransError_);
    } else {
      ok = database().commit();
      lastTransError_ = ok ? QSqlError() : database().lastError();
    }
    err = ok ? QString() : lastTransError_.text();
    // A transaction the engine could not commit is still open there: undo it, so the
    // next begin does not fail and nothing half-done stays.
    if (!ok) transactionStatement(QStringLiteral("ROLLBACK"));
  }
  SqlErrorClass cls = transLost_ ? SqlErrorClass::LostConnection : SqlErrorClass::Other;
  if (!ok && !transLost_ && engine_ == SqlEngine::Sqlite) {
    cls = classify(err, engine_);
    if (VeritabaniHatasi::Kalici(cls)) err = VeritabaniHatasi::Metin(cls, err, database().databaseName());
    else cls = SqlErrorClass::Other;
  }
  transDepth_ = 0;
  transLost_ = false;
  if (CommitTransComplete) CommitTransComplete(*this, err);
  endTransaction(ok);
  if (!ok) throw EDatabaseError(err, cls, QStringLiteral("COMMIT"));
}

void TNorvaneDB::transactionStatement(const QString& sql) {
  if (!Connected()) return;
  if (engine_ == SqlEngine::Sqlite) {
    if (sql == QLatin1String("ROLLBACK") && sqliteHandle(database()) && sqlite3_get_autocommit(sqliteHandle(database())))
      return;  // nothing open
    QSqlError ignored;
    sqliteTransaction(sql.toLatin1().constData(), &ignored);
  } else if (sql == QLatin1String("ROLLBACK")) {
    database().rollback();
  }
}

bool TNorvaneDB::sqliteTransaction(const char* sql, QSqlError* error) {
  // In the form Qt's driver reports a failed statement.
  QString message;
  int code = 0;
  auto e = statements_->acquire(QString::fromLatin1(sql), &message, &code);
  if (e) {
    code = sqlite3_step(e->stmt);
    if (code == SQLITE_DONE || code == SQLITE_ROW) {
      statements_->release(e);
      *error = QSqlError();
      return true;
    }
    message = QString::fromUtf8(sqlite3_errmsg(statements_->handle()));
    statements_->release(e);
  }
  *error = QSqlError(QStringLiteral("Unable to fetch row"), message, QSqlError::ConnectionError, QString::number(code));
  return false;
}

void TNorvaneDB::endTransaction(bool committed) {
  std::vector<std::function<void(bool)>> fns;
  fns.swap(afterTransaction_);
  for (auto& fn : fns) {
    try {
      fn(committed);
    } catch (...) {
      // One follower's failure must not keep the others from running.
    }
  }
}

void TNorvaneDB::AfterTransaction(std::function<void(bool committed)> fn) {
  if (!fn) return;
  if (!InTransaction()) {
    fn(true);
    return;
  }
  afterTransaction_.push_back(std::move(fn));
}

QString TNorvaneDB::SavePoint() {
  if (!InTransaction()) throw EError(QStringLiteral("Kayıt noktası yalnız açık bir işlemin içinde kurulur"));
  const QString name = QStringLiteral("GSP%1").arg(++savePointSeq_);
  Exec((engine_ == SqlEngine::Sqlite ? QStringLiteral("SAVEPOINT ") : QStringLiteral("SAVE TRANSACTION ")) + name, {},
       false, 0);
  return name;
}

void TNorvaneDB::ReleaseSavePoint(const QString& name) {
  // SQL Server keeps its save points until the transaction ends.
  if (engine_ == SqlEngine::Sqlite) Exec(QStringLiteral("RELEASE ") + name, {}, false, 0);
}

void TNorvaneDB::RollbackToSavePoint(const QString& name) {
  if (engine_ == SqlEngine::Sqlite) {
    Exec(QStringLiteral("ROLLBACK TO ") + name, {}, false, 0);
    Exec(QStringLiteral("RELEASE ") + name, {}, false, 0);
  } else {
    Exec(QStringLiteral("ROLLBACK TRANSACTION ") + name, {}, false, 0);
  }
}

void TNorvaneDB::RollbackTrans() {
  if (!InTransaction()) return;
  bool ok;
  if (transLost_) {
    // The server already dropped the work with the connection.
    ok = false;
    lastTransError_ = QSqlError(QString(), QString::fromUtf8(kLostText), QSqlError::ConnectionError);
  } else {
    disarmTimeout();
    if (engine_ == SqlEngine::Sqlite) {
      ok = sqliteTransaction("ROLLBACK", &lastTransError_);
    } else {
      ok = database().rollback();
      lastTransError_ = ok ? QSqlError() : database().lastError();
    }
  }
  const QString err = ok ? QString() : lastTransError_.text();
  transDepth_ = 0;
  transLost_ = false;
  if (RollbackTransComplete) RollbackTransComplete(*this, err);
  endTransaction(false);
}

void LogKullanicisiniAyarla() {
  if (!FSDM) return;
  if (ConfigOku(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1")) != QLatin1String("1"))
    return;
  const QString host = HostAdi.isEmpty() ? Host::hostName() : HostAdi;
  FSDM->DB->eUserCode = FSDM->User + QStringLiteral(" (") + host + QLatin1Char(')');
  const QString id = FSDM->UserID.trimmed();
  if (id.isEmpty()) return;
  bool ok = false;
  const int v = id.toInt(&ok);
  if (!ok) throw EError(QStringLiteral("'%1' geçerli bir tamsayı değil").arg(id));
  FSDM->DB->eUserID = v;
}

void KullaniciKlasoruHazirla() {
  // The user code comes from the USER table: it must name one folder under Users.
  QString code = FSDM ? FSDM->User : QString();
  code.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  if (code == QLatin1String(".") || code == QLatin1String("..")) code.fill(QLatin1Char('_'));
  Paths::ensureFolder(Paths::local(QStringLiteral("Users")));
  const QString rel = QStringLiteral("Users\\") + code;
  if (!code.isEmpty()) Paths::ensureFolder(Paths::local(rel));
  KullaniciKlasoru = Paths::localFolder(code.isEmpty() ? QStringLiteral("Users") : rel);
}
