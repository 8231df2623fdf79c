#include "core/counters/Counters.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <optional>
#include <QStringList>

#include "core/data/FlushLater.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/schema/SchemaRoutines.h"
#include "core/sql/SqlLiterals.h"

namespace {

const QString kCR = QStringLiteral("\r");

TNorvaneDB& conn(TNorvaneDB* db) {
  if (db) return *db;
  if (!FSDM) throw EError(SayacHataMetni(QStringLiteral("Veri modülü yok")));
  return *FSDM->DB;
}

// The writer lock of SQLite for one counter step. Inside the caller's transaction the
// caller's transaction is the unit; the first UPDATE takes the lock there.
class ImmediateTx {
 public:
  explicit ImmediateTx(TNorvaneDB& db) : db_(db) {
    if (!db_.InTransaction()) {
      db_.Run(QStringLiteral("BEGIN IMMEDIATE"));
      own_ = true;
    }
  }
  ~ImmediateTx() {
    if (!own_ || done_ || !db_.Connected()) return;
    try {
      db_.Run(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
  }
  void commit() {
    if (own_) db_.Run(QStringLiteral("COMMIT"));
    done_ = true;
  }
  ImmediateTx(const ImmediateTx&) = delete;
  ImmediateTx& operator=(const ImmediateTx&) = delete;

 private:
  TNorvaneDB& db_;
  bool own_ = false;
  bool done_ = false;
};

bool sqliteObjectExists(TNorvaneDB& db, const QString& name) {
  TSqlCursor q = db.Query(
      QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"), {name});
  return q.next();
}

// Highest key + 1; 1 for an empty table, or when there is no table or no key column named.
qint64 sqliteNextFromMax(TNorvaneDB& db, const QString& table, const QString& keyField) {
  if (keyField.isEmpty() || !sqliteObjectExists(db, table)) return 1;
  const SqlDialect& d = db.dialect();
  TSqlCursor m = db.Query(QStringLiteral("SELECT IFNULL(MAX(%1),0) FROM %2")
                            .arg(d.quoteIdentifier(keyField), d.quoteIdentifier(table)));
  const qint64 n = m.next() ? m.value(0).toLongLong() + 1 : 1;
  m.finish();
  return n;
}


// True when the table already holds key n: another program of the front office inserted
// rows without the counter (SQLite then gives the next rowid). No table or no key named:
// nothing to collide with.
bool keyTaken(TNorvaneDB& db, const QString& table, const QString& keyField, qint64 n) {
  if (keyField.isEmpty()) return false;
  const bool sqlite = db.engine() == SqlEngine::Sqlite;
  if (sqlite && !sqliteObjectExists(db, table)) return false;
  const SqlDialect& d = db.dialect();
  try {
    TSqlCursor q = db.Query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                .arg(d.quoteIdentifier(table), d.quoteIdentifier(keyField)),
                            {n});
    const bool taken = q.next();
    q.finish();
    return taken;
  } catch (const EDatabaseError& e) {
    if (!sqlite && e.errorClass() == SqlErrorClass::MissingTable) return false;  // a number series
    throw;
  }
}

// Tables known to exist on a connection, while its schema stays as it was: the draw asks
// whether its number is taken in the same statement then.
bool sqliteTableKnown(TNorvaneDB& db, const QString& table) {
  struct Known {
    QPointer<TNorvaneDB> db;
    quint64 generation = 0;
    QSet<QString> tables;
    QString last;  // as the caller wrote it: a dataset asks for one table row after row
  };
  static QHash<const TNorvaneDB*, Known> known;
  Known& k = known[&db];
  if (k.db != &db || k.generation != db.SchemaGeneration()) {
    k.db = &db;
    k.generation = db.SchemaGeneration();
    k.tables.clear();
    k.last.clear();
  }
  if (!k.last.isEmpty() && k.last == table) return true;
  const QString key = table.toUpper();
  if (!k.tables.contains(key)) {
    if (!sqliteObjectExists(db, table)) return false;
    k.tables.insert(key);
  }
  k.last = table;
  return true;
}

// The draw and whether the table holds its number, under the writer lock the draw holds
// (its own BEGIN IMMEDIATE or the caller's). First one statement on the number that
// follows the last one drawn here: moved on only if the counter still holds it and the
// table does not; a dataset drawing row after row needs no more. Otherwise (another desk
// drew meanwhile, a rollback, rows another program inserted) the number is read, then
// moved on only if it is still the one read, so no other connection can come between.
// One UPDATE ... RETURNING would do both, but the engine gathers its output in a
// temporary table first, which costs more than the row the number is for. false: not
// decided here (the number moved meanwhile); *drawn empty: no counter row; *taken: the
// table holds the number.
bool sqliteDrawChecked(TNorvaneDB& db, const QString& table, const QString& keyField, std::optional<qint64>* drawn,
                       bool* taken) {
  // The texts of the last table drawn for: a dataset draws for one table row after row.
  thread_local QString keptTable, keptKey, keptSql, keptNextSql;
  // The number after the last one drawn for keptTable; checked by the statement itself.
  thread_local std::optional<qint64> keptNext;
  if (keptSql.isEmpty() || keptTable != table || keptKey != keyField) {
    const SqlDialect& d = db.dialect();
    const QString taken = QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = SAYACLAR.SIRANO)")
                              .arg(d.quoteIdentifier(table), d.quoteIdentifier(keyField));
    keptSql = QStringLiteral("SELECT SIRANO, ") + taken +
              QStringLiteral(" FROM SAYACLAR WHERE TABLENAME = ? AND SIRANO IS NOT NULL");
    keptNextSql = QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = ? AND SIRANO = ? AND NOT ") +
                  taken;
    keptTable = table;
    keptKey = keyField;
    keptNext.reset();
  }
  if (keptNext) {
    const qint64 n = *keptNext;
    keptNext.reset();
    if (db.Run(keptNextSql, {table, n}) > 0) {
      *drawn = n;
      *taken = false;
      keptNext = n + 1;
      return true;
    }
  }
  qint64 n = 0;
  {
    TSqlCursor q = db.Query(keptSql, {table});
    if (!q.next()) {
      drawn->reset();
      return true;
    }
    n = q.value(0).toLongLong();
    *taken = q.value(1).toInt() != 0;
  }
  if (db.Run(QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = ? AND SIRANO = ?"), {table, n}) == 0)
    return false;
  *drawn = n;
  if (!*taken) keptNext = n + 1;
  return true;
}

int sqliteDraw(TNorvaneDB& db, const QString& table, const QString& keyField, bool rowFollows) {
  // The commit of a draw whose row follows takes no flush of its own: the row's flushed
  // commit takes the draw with it.
  const FlushLater flush(db, rowFollows);
  ImmediateTx tx(db);
  {
    bool taken = false;
    std::optional<qint64> drawn;
    bool checked = false;
    if (!keyField.isEmpty() && sqliteTableKnown(db, table)) {
      try {
        checked = sqliteDrawChecked(db, table, keyField, &drawn, &taken);
      } catch (const EDatabaseError& e) {
        // Dropped by another program meanwhile, or no such key column: the steps one by one
        // give their own answer. The failed statement changed nothing.
        if (e.errorClass() == SqlErrorClass::LostConnection) throw;
      }
    }
    if (!checked) {
      // Read and increment in one statement: no other connection can come between.
      TSqlCursor q = db.Query(QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 "
                                             "WHERE TABLENAME = ? AND SIRANO IS NOT NULL RETURNING SIRANO - 1"),
                              {table});
      if (q.next()) drawn = q.value(0).toLongLong();
      q.finish();
      if (drawn) taken = keyTaken(db, table, keyField, *drawn);
    }
    if (drawn) {
      qint64 n = *drawn;
      // A key the table holds is never handed out: the counter moves past the table's
      // largest key under the same lock.
      if (taken) {
        n = sqliteNextFromMax(db, table, keyField);
        db.Run(QStringLiteral("UPDATE SAYACLAR SET SIRANO = ? WHERE TABLENAME = ?"), {n + 1, table});
      }
      tx.commit();
      return static_cast<int>(n);
    }
  }
  // No row (or a NULL one): rebuilt while this connection holds the writer lock.
  const qint64 n = sqliteNextFromMax(db, table, keyField);
  db.Run(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME = ?"), {table});
  db.Run(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?)"), {table, n + 1});
  tx.commit();
  return static_cast<int>(n);
}

int sqlServerDraw(TNorvaneDB& db, const QString& table, const QString& keyField) {
  // Only with the data module can the version gate be read; without it the procedure is
  // taken as present rather than rebuilt on every call.
  if (FSDM) SayacProsedurYarat(&db);
  QSqlQuery q = db.Exec(CounterSql::SPREADID2Cagrisi(table, keyField));
  while (!q.isSelect() && q.nextResult()) {
  }
  if (!q.next() || q.value(0).isNull())
    throw EError(SayacHataMetni(QStringLiteral("SPREADID2 sonuç vermedi (") + table + QLatin1Char(')')));
  return q.value(0).toInt();
}

template <class F>
auto asCounterError(F&& f) {
  try {
    return f();
  } catch (const EAbort&) {
    throw;
  } catch (const EError& e) {
    if (e.message().startsWith(SayacHataMetni(QString()).chopped(1))) throw;
    throw EError(SayacHataMetni(e.message()));
  }
}

int draw(TNorvaneDB& db, const QString& table, const QString& keyField, bool rowFollows) {
  if (table.trimmed().isEmpty()) throw EError(SayacHataMetni(QStringLiteral("tablo adı boş")));
  return asCounterError([&] {
    return db.engine() == SqlEngine::Sqlite ? sqliteDraw(db, table, keyField, rowFollows)
                                            : sqlServerDraw(db, table, keyField);
  });
}

}  // namespace

QString SayacHataMetni(const QString& message) {
  return QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") + message +
         QLatin1Char(')');
}

int SiradakiNo(const QString& table, TNorvaneDB* db, const QString& keyField) {
  return draw(conn(db), table, keyField, false);
}

int SPREADID2Calistir(TNorvaneDB& db, const QString& table, const QString& keyField, bool rowFollows) {
  return draw(db, table, keyField, rowFollows);
}

std::optional<int> SayacAlinanAnahtarYerine(TNorvaneDB& db, const QString& table, const QString& keyField, qint64 key,
                                            bool rowFollows) {
  if (table.trimmed().isEmpty() || keyField.isEmpty()) return std::nullopt;
  const bool taken = asCounterError([&] { return keyTaken(db, table, keyField, key); });
  if (!taken) return std::nullopt;
  SayacOnar(db, table, keyField);
  return draw(db, table, keyField, rowFollows);
}

void SayacOnar(TNorvaneDB& db, const QString& table, const QString& keyField) {
  if (table.trimmed().isEmpty() || keyField.isEmpty()) return;
  asCounterError([&] {
    if (db.engine() == SqlEngine::SqlServer) {
      db.Exec(CounterSql::SayacOnarBatch(table, keyField));
      return 0;
    }
    ImmediateTx tx(db);
    if (!sqliteObjectExists(db, table)) {
      tx.commit();
      return 0;
    }
    const qint64 next = sqliteNextFromMax(db, table, keyField);
    QSqlQuery u = db.Exec(
        QStringLiteral("UPDATE SAYACLAR SET SIRANO = ? WHERE TABLENAME = ? AND (SIRANO IS NULL OR SIRANO < ?)"),
        {next, table, next});
    u.finish();
    db.Exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) SELECT ?, ? "
                           "WHERE NOT EXISTS (SELECT 1 FROM SAYACLAR WHERE TABLENAME = ?)"),
            {table, next, table});
    tx.commit();
    return 0;
  });
}

bool SayacProsedurYarat(TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  if (db.engine() != SqlEngine::SqlServer) return false;
  return VersiyonluProsedurYarat(QStringLiteral("2 ") + db.name(), QStringLiteral("SPREADID2"),
                                 CounterSql::SPREADID2Govdesi(), false, true, &db);
}

namespace CounterSql {

QString SPREADID2Govdesi() {
  // SET options inside a procedure end with it; XACT_ABORT rolls the repair back on any error.
  const QStringList lines = {
      QStringLiteral("@TNAME NVARCHAR(255),"),
      QStringLiteral("@FIELDNAME NVARCHAR(50) = '',"),
      QStringLiteral("@NEWID INT OUTPUT"),
      QStringLiteral("AS"),
      QStringLiteral("BEGIN"),
      QStringLiteral("SET NOCOUNT ON"),
      QStringLiteral("SET XACT_ABORT ON"),
      QStringLiteral("SET @NEWID = NULL"),
      QStringLiteral("UPDATE SAYACLAR SET @NEWID = SIRANO = SIRANO + 1 WHERE [TABLENAME] = @TNAME"),
      QStringLiteral("IF @NEWID IS NOT NULL"),
      QStringLiteral("BEGIN"),
      QStringLiteral("SET @NEWID = @NEWID - 1"),
      QStringLiteral("RETURN"),
      QStringLiteral("END"),
      QStringLiteral("BEGIN TRAN"),
      QStringLiteral("UPDATE SAYACLAR WITH (HOLDLOCK) SET @NEWID = SIRANO = SIRANO + 1 WHERE [TABLENAME] = @TNAME"),
      QStringLiteral("IF @NEWID IS NOT NULL"),
      QStringLiteral("SET @NEWID = @NEWID - 1"),
      QStringLiteral("ELSE"),
      QStringLiteral("BEGIN"),
      QStringLiteral("IF ISNULL(@FIELDNAME, N'') = N'' OR OBJECT_ID(@TNAME) IS NULL"),
      QStringLiteral("SET @NEWID = 1"),
      QStringLiteral("ELSE"),
      QStringLiteral("BEGIN"),
      QStringLiteral("DECLARE @SQL NVARCHAR(1000)"),
      QStringLiteral("SET @SQL = N'SELECT @MAXID = MAX(' + QUOTENAME(@FIELDNAME) + N') FROM ' + QUOTENAME(@TNAME)"),
      QStringLiteral("EXEC sp_executesql @SQL, N'@MAXID INT OUTPUT', @MAXID = @NEWID OUTPUT"),
      QStringLiteral("SET @NEWID = ISNULL(@NEWID, 0) + 1"),
      QStringLiteral("END"),
      QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME] = @TNAME"),
      QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME], SIRANO) VALUES (@TNAME, @NEWID + 1)"),
      QStringLiteral("END"),
      QStringLiteral("COMMIT TRAN"),
      QStringLiteral("END"),
  };
  return lines.join(kCR);
}

QString SPREADID2Cagrisi(const QString& table, const QString& keyField) {
  return QStringList{QStringLiteral("DECLARE @ID INT"),
                     QStringLiteral("EXEC SPREADID2 ") + SQLTirnak(table) + QLatin1Char(',') + SQLTirnak(keyField) +
                         QStringLiteral(", @ID OUTPUT"),
                     QStringLiteral("SELECT @ID")}
      .join(kCR);
}

QString SayacOnarBatch(const QString& table, const QString& keyField) {
  // The primary key on TABLENAME stops a second row should two repairs meet.
  return QStringList{
      QStringLiteral("SET NOCOUNT ON"),
      QStringLiteral("DECLARE @TNAME NVARCHAR(255), @MAXID INT, @SQL NVARCHAR(1000)"),
      QStringLiteral("SET @TNAME = N") + SQLTirnak(table),
      QStringLiteral("IF OBJECT_ID(@TNAME) IS NOT NULL"),
      QStringLiteral("BEGIN"),
      QStringLiteral("SET @SQL = N'SELECT @MAXID = MAX(' + QUOTENAME(N") + SQLTirnak(keyField) +
          QStringLiteral(") + N') FROM ' + QUOTENAME(@TNAME)"),
      QStringLiteral("EXEC sp_executesql @SQL, N'@MAXID INT OUTPUT', @MAXID = @MAXID OUTPUT"),
      QStringLiteral("SET @MAXID = ISNULL(@MAXID, 0) + 1"),
      QStringLiteral("UPDATE SAYACLAR SET SIRANO = @MAXID WHERE [TABLENAME] = @TNAME AND (SIRANO IS NULL OR SIRANO < @MAXID)"),
      QStringLiteral("IF NOT EXISTS (SELECT 1 FROM SAYACLAR WHERE [TABLENAME] = @TNAME)"),
      QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME], SIRANO) VALUES (@TNAME, @MAXID)"),
      QStringLiteral("END")}
      .join(kCR);
}

}  // namespace CounterSql
