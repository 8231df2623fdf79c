#include "core/data/NorvaneDB.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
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

QString KullaniciKlasoru;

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
  drop();
  transDepth_ = 0;
  transLost_ = false;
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

namespace {
const char* const kLostText = "Veritabanı bağlantısı koptu; açık işlem geri alınmalı.";
}

QSqlQuery TNorvaneDB::Exec(const QString& sql, const QVariantList& binds, bool scrollable) {
  if (transLost_) throw EDatabaseError(QString::fromUtf8(kLostText), SqlErrorClass::LostConnection, sql);
  EnsureConnected();
  if (WillExecute) WillExecute(*this, sql);
  // The system's SQL is SQL Server text; hooks and messages keep it as written.
  const QString runText = engine_ == SqlEngine::Sqlite ? SqlServerToSqlite::adapt(sql) : sql;
  QSqlDatabase db = database();
  QSqlQuery q(db);
  q.setForwardOnly(!scrollable);
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  QElapsedTimer t;
  t.start();
  bool ok;
  if (binds.isEmpty()) {
    ok = q.exec(runText);
  } else {
    ok = q.prepare(runText);
    if (ok) {
      for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
      ok = q.exec();
    }
  }
  lastElapsed_ = t.elapsed();
  if (ExecuteComplete) ExecuteComplete(*this, sql, ok);
  if (!ok) {
    const QSqlError e = q.lastError();
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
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
  if (!database().transaction())
    throw EDatabaseError(database().lastError().text(), SqlErrorClass::Other, QStringLiteral("BEGIN TRANSACTION"));
  ++transDepth_;
  if (BeginTransComplete) {
    try {
      BeginTransComplete(*this);
    } catch (...) {
      // The caller never learns that the transaction began; do not leave it open.
      database().rollback();
      transDepth_ = 0;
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
    ok = database().commit();
    lastTransError_ = ok ? QSqlError() : database().lastError();
    err = ok ? QString() : lastTransError_.text();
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
  if (!ok) throw EDatabaseError(err, cls, QStringLiteral("COMMIT"));
}

void TNorvaneDB::RollbackTrans() {
  if (!InTransaction()) return;
  bool ok;
  if (transLost_) {
    // The server already dropped the work with the connection.
    ok = false;
    lastTransError_ = QSqlError(QString(), QString::fromUtf8(kLostText), QSqlError::ConnectionError);
  } else {
    ok = database().rollback();
    lastTransError_ = ok ? QSqlError() : database().lastError();
  }
  const QString err = ok ? QString() : lastTransError_.text();
  transDepth_ = 0;
  transLost_ = false;
  if (RollbackTransComplete) RollbackTransComplete(*this, err);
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
