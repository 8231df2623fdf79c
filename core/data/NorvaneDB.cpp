#include "core/data/NorvaneDB.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QUuid>

#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/dm/SunucuYoklama.h"
#include "core/dm/VeritabaniHatasi.h"
#include "platform/os/Host.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqlServerToSqlite.h"
#include "platform/sql/SqliteExtensions.h"

#include <sqlite3.h>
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
      dialect_(SqlDialect::create(SqlEngine::Sqlite)) {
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
    openSqlite(ds.databaseName);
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

void TNorvaneDB::openSqlite(const QString& file) {
  const bool memory = file == QLatin1String(":memory:");
  if (!memory && !AllowCreate && !QFileInfo(file).isFile())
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
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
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
  QString err;
  if (!SqliteExtensions::install(db, &err)) fail(err);
  // The command time-out: the engine asks every thousand steps whether to stop.
  disarmTimeout();
  if (sqlite3* h = sqliteHandle(db)) sqlite3_progress_handler(h, 1000, &TNorvaneDB::sqliteProgress, this);
}

int TNorvaneDB::sqliteProgress(void* self) { return static_cast<TNorvaneDB*>(self)->timedOut() ? 1 : 0; }

void TNorvaneDB::armTimeout(int seconds) {
  deadlineArmed_ = seconds > 0;
  if (deadlineArmed_) deadline_ = QDeadlineTimer(qint64(seconds) * 1000);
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
  const QString runText = engine_ == SqlEngine::Sqlite ? SqlServerToSqlite::adapt(sql) : sql;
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
    if (expired || odbcTimeout)
      throw EDatabaseError(QStringLiteral("Komut zaman aşımına uğradı (%1 sn): %2").arg(timeout).arg(text),
                           SqlErrorClass::Other, sql);
    const SqlErrorClass cls = classify(text + QLatin1Char(' ') + e.nativeErrorCode(), engine_);
    if (engine_ == SqlEngine::Sqlite && VeritabaniHatasi::Kalici(cls))
      text = VeritabaniHatasi::Metin(cls, text, db.databaseName());
    if (cls == SqlErrorClass::LostConnection) {
      q = QSqlQuery();
      drop();  // the next use reconnects
      if (InTransaction()) transLost_ = true;
    }
    throw EDatabaseError(text, cls, sql);
  }
  return q;
}

void TNorvaneDB::BeginTrans() {
  if (transLost_) throw EDatabaseError(QString::fromUtf8(kLostText), SqlErrorClass::LostConnection,
                                       QStringLiteral("BEGIN TRANSACTION"));
  EnsureConnected();
  disarmTimeout();
  if (engine_ == SqlEngine::Sqlite) {
    // The writer lock now, and the busy time-out waits for it: a deferred transaction
    // that read first would fail at its first write once another desk has committed.
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
      const QSqlError e = q.lastError();
      QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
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
      QSqlQuery q(database());
      ok = q.exec(QStringLiteral("COMMIT"));
      lastTransError_ = ok ? QSqlError() : q.lastError();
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
    QSqlQuery q(database());
    if (sql == QLatin1String("ROLLBACK") && sqliteHandle(database()) && sqlite3_get_autocommit(sqliteHandle(database())))
      return;  // nothing open
    q.exec(sql);
  } else if (sql == QLatin1String("ROLLBACK")) {
    database().rollback();
  }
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
      QSqlQuery q(database());
      ok = q.exec(QStringLiteral("ROLLBACK"));
      lastTransError_ = ok ? QSqlError() : q.lastError();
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
