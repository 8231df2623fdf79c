/*
 * Runs SQL straight through the sqlite3 C API while borrowing Qt's driver to open the file.
 * RawConnection opens a named QSQLITE connection, installs the program's extensions and takes the
 * native handle out of the driver; RawStatement prepares on that handle, binds values and steps
 * through rows into reused cells or fresh QVariants. A connection has to outlive the statements
 * prepared on it, since they use its handle until they are finalized.
 */
#include "bench/support/RawSqlite.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include "core/data/ConnectionString.h"
#include "platform/sql/SqlServerToSqlite.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/Errors.h"

void RawCheck(sqlite3* db, int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  throw EError(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

// The random suffix gives each object its own entry in Qt's connection registry, so several can be
// open on one file.
RawConnection::RawConnection(const QString& file)
    : name_(QStringLiteral("bench-raw-") + QUuid::createUuid().toString(QUuid::Id128)) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db.setDatabaseName(file);
  if (!db.open()) throw EError(QStringLiteral("%1: %2").arg(file, db.lastError().text()));
  QString err;
  if (!SqliteExtensions::install(db, &err)) throw EError(err);
  const QVariant v = db.driver()->handle();
  // The driver hands its handle over inside a QVariant; the type name is checked first because the
  // cast below reads the stored bytes as a sqlite3 pointer.
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) throw EError(QStringLiteral("no sqlite3 handle"));
  h_ = *static_cast<sqlite3* const*>(v.constData());
  // The rest of what the program's connection sets (TNorvaneDB::openSqlite): its busy wait
  // and its page cache. The synchronous level is the engine's default on both sides.
  sqlite3_busy_timeout(h_, 5000);
  // A negative cache_size is in KiB; a positive one would count pages.
  exec(QByteArray("PRAGMA cache_size = -" + QByteArray::number(DriverSettings().cacheKiB)).constData());
}

RawConnection::~RawConnection() {
  {
    // The block ends this QSqlDatabase copy before removeDatabase, which expects none in use;
    // false keeps the lookup from opening a closed connection.
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(name_);
}

void RawConnection::exec(const char* sql) const {
  char* msg = nullptr;
  if (sqlite3_exec(h_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    const QString text = QString::fromUtf8(msg ? msg : "?");
    sqlite3_free(msg);
    throw EError(QStringLiteral("%1: %2").arg(text, QString::fromUtf8(sql)));
  }
}

RawStatement::RawStatement(sqlite3* db, const QString& programSql) {
  const QByteArray text = SqlServerToSqlite::adapt(programSql).toUtf8();
  RawCheck(db, sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st_, nullptr),
           text.constData());
  cells_.resize(size_t(sqlite3_column_count(st_)));
}

RawStatement::~RawStatement() { sqlite3_finalize(st_); }

void RawStatement::Exec() {
  const int rc = sqlite3_step(st_);
  sqlite3_reset(st_);
  // SQLITE_ROW would pass RawCheck, so a command that yields a row is turned into an error here.
  // The reset above keeps the bound values.
  if (rc != SQLITE_DONE) RawCheck(sqlite3_db_handle(st_), rc == SQLITE_ROW ? SQLITE_MISUSE : rc, sqlite3_sql(st_));
}

void RawStatement::Bind(int i, const QVariant& v) {
  // SQLite refuses new bindings on a statement that is still mid-run, hence the reset.
  sqlite3_reset(st_);
  int rc;
  if (!v.isValid() || v.isNull()) {
    rc = sqlite3_bind_null(st_, i);
  } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
    rc = sqlite3_bind_int64(st_, i, v.toLongLong());
  } else if (v.typeId() == QMetaType::Double) {
    rc = sqlite3_bind_double(st_, i, v.toDouble());
  } else {
    const QByteArray t = v.toString().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as t is gone before the next run.
    rc = sqlite3_bind_text(st_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
  }
  RawCheck(sqlite3_db_handle(st_), rc, sqlite3_sql(st_));
}

// Each row overwrites the cells, so afterwards they hold the last row read. Only the field
// matching the cell's type is refreshed: after 7 and then NULL, type says NULL while i is still 7.
int RawStatement::ReadRowsC() {
  sqlite3_reset(st_);
  const int n = int(cells_.size());
  int rows = 0;
  int rc;
  while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    for (int c = 0; c < n; ++c) {
      RawCell& cell = cells_[size_t(c)];
      cell.type = sqlite3_column_type(st_, c);
      switch (cell.type) {
        case SQLITE_INTEGER: cell.i = sqlite3_column_int64(st_, c); break;
        case SQLITE_FLOAT: cell.d = sqlite3_column_double(st_, c); break;
        case SQLITE_TEXT:
          cell.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)), size_t(sqlite3_column_bytes(st_, c)));
          break;
        case SQLITE_BLOB:
          cell.s.assign(static_cast<const char*>(sqlite3_column_blob(st_, c)), size_t(sqlite3_column_bytes(st_, c)));
          break;
        default: break;
      }
    }
    ++rows;
  }
  RawCheck(sqlite3_db_handle(st_), rc, sqlite3_sql(st_));
  return rows;
}

std::vector<QVector<QVariant>> RawStatement::ReadRowsVariant() {
  sqlite3_reset(st_);
  const int n = int(cells_.size());
  std::vector<QVector<QVariant>> rows;
  int rc;
  while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    // Cells start as invalid QVariants and a NULL column leaves them so; Bind maps such a value
    // back to NULL.
    QVector<QVariant> r(n);
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(st_, c)) {
        case SQLITE_INTEGER: r[c] = QVariant(qlonglong(sqlite3_column_int64(st_, c))); break;
        case SQLITE_FLOAT: r[c] = QVariant(sqlite3_column_double(st_, c)); break;
        case SQLITE_TEXT:
          r[c] = QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)),
                                            sqlite3_column_bytes(st_, c)));
          break;
        case SQLITE_BLOB:
          r[c] = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, c)), sqlite3_column_bytes(st_, c)));
          break;
        default: break;
      }
    }
    rows.push_back(std::move(r));
  }
  RawCheck(sqlite3_db_handle(st_), rc, sqlite3_sql(st_));
  return rows;
}
