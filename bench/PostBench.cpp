// Inserts of money rows through posting (the key from the counter, branch and audit
// columns stamped) against raw prepared inserts of the same values: all rows in one
// transaction, and one transaction per row. The rows go into a table shaped like FOLYOISL
// with the audit columns, with FOLYOISL's indexes; it is emptied after every batch.
#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "platform/ui/Errors.h"

namespace {

const char* const kTable = "BENCH_FOLYOISL";
constexpr int kRows = 10000;
// A transaction per row costs a disk flush per commit, whose time varies with the other
// work on the disk: 1,000 rows in chunks of 50, the sides taking turns, reported per 10,000.
constexpr int kChunk = 50;
constexpr int kChunks = 20;

struct MoneyRow {
  int recid;
  std::string eno, dept, saat;
  std::string amount;  // exact decimal text, as the desk's money routines write it
};

std::vector<MoneyRow> moneyRows(int n) {
  std::vector<MoneyRow> rows;
  for (int k = 0; k < n; ++k) {
    const int i = ScaledDatabase::RegularDeskCard(k % 500);
    rows.push_back({i, ScaledDatabase::CardNumber(i).toStdString(), k % 3 ? "90" : "91",
                    QTime(9, 0).addSecs(k % 40000).toString(QStringLiteral("HH:mm:ss")).toStdString(),
                    QStringLiteral("-%1.%2").arg(50 + 50 * (k % 20)).arg(k % 7 ? "00" : "50").toStdString()});
  }
  return rows;
}

const char* const kBusinessDate = "2024-12-31 00:00:00";

// FOLYOISL's own definition and indexes under another name, plus the audit columns.
void makeTable(RawConnection& raw) {
  sqlite3_stmt* st = nullptr;
  const char* q = "SELECT type, sql FROM sqlite_master WHERE tbl_name = 'FOLYOISL' AND sql IS NOT NULL ORDER BY type DESC";
  RawCheck(raw.handle(), sqlite3_prepare_v2(raw.handle(), q, -1, &st, nullptr), q);
  QStringList ddl;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sql.replace(QRegularExpression(QStringLiteral("\\bFOLYOISL\\b")), QLatin1String(kTable));
    sql.replace(QStringLiteral("_FOLYOISL_"), QStringLiteral("_%1_").arg(QLatin1String(kTable)));
    if (type == QLatin1String("table")) {
      const int close = sql.lastIndexOf(QLatin1Char(')'));
      sql.insert(close, QStringLiteral("\n, SUBEID INTEGER, ADD_USERID INTEGER, ADD_DATE TEXT, EDIT_USERID INTEGER, "
                                       "EDIT_DATE TEXT\n"));
    }
    ddl << sql;
  }
  sqlite3_finalize(st);
  raw.exec((QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(kTable)).toUtf8().constData());
  for (const QString& s : ddl) raw.exec(s.toUtf8().constData());
  // The counter row both sides draw from.
  raw.exec((QStringLiteral("INSERT OR REPLACE INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('%1', 1)").arg(QLatin1String(kTable)))
               .toUtf8()
               .constData());
}

void emptyTable() {
  RawConnection& raw = BenchEnv::get().raw();
  raw.exec((QStringLiteral("DELETE FROM ") + QLatin1String(kTable)).toUtf8().constData());
  raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// What a batch left in the table, in key order, every column with its stored type, but
// the key and the time stamp (each side draws and stamps its own).
QString tableContents() {
  RawConnection& raw = BenchEnv::get().raw();
  QStringList cols;
  {
    RawStatement info(raw.handle(), QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(kTable)));
    for (const QVector<QVariant>& r : info.ReadRowsVariant()) {
      const QString c = r[0].toString();
      if (c != QLatin1String("FOLYOISLID") && c != QLatin1String("ADD_DATE")) cols << QStringLiteral("quote(%1)").arg(c);
    }
  }
  RawStatement q(raw.handle(), QStringLiteral("SELECT COUNT(*) || ' rows: ' || IFNULL(group_concat(r, char(10)), '') FROM "
                                              "(SELECT %1 AS r FROM %2 ORDER BY FOLYOISLID)")
                                   .arg(cols.join(QStringLiteral(" || ',' || ")), QLatin1String(kTable)));
  return q.ReadRowsVariant().at(0).at(0).toString();
}

// Both sides must leave the same rows: checked after each batch, before the table is emptied.
struct SameRows {
  QString ours, raw;
  void check() {
    if (ours.isEmpty() || raw.isEmpty() || ours == raw) return;
    int at = 0;
    while (at < ours.size() && at < raw.size() && ours[at] == raw[at]) ++at;
    const int from = std::max(0, at - 200);
    throw EError(QStringLiteral("the two sides wrote different rows; ours: %1 / raw: %2")
                     .arg(ours.mid(from, 400), raw.mid(from, 400)));
  }
  Bench::CompareOptions options(Bench::CompareOptions o) {
    o.afterOurs = [this] {
      ours = tableContents();
      emptyTable();
      check();
    };
    o.afterRaw = [this] {
      raw = tableContents();
      emptyTable();
      check();
    };
    return o;
  }
};

// What the desk sets on a load; the dataset adds the key, the branch, the audit stamp and
// KISINO's 0 (a NULL number).
void postRow(TDDSet& ds, const MoneyRow& r) {
  ds.Append();
  ds.FieldByName(QStringLiteral("FOLYONO"))->SetValue(1);
  ds.FieldByName(QStringLiteral("ILKKNO"))->SetValue(1);
  ds.FieldByName(QStringLiteral("RECID"))->SetValue(r.recid);
  ds.FieldByName(QStringLiteral("DEPT"))->SetValue(QString::fromStdString(r.dept));
  ds.FieldByName(QStringLiteral("TARIH"))->SetValue(QString::fromLatin1(kBusinessDate));
  ds.FieldByName(QStringLiteral("SAAT"))->SetValue(QString::fromStdString(r.saat));
  ds.FieldByName(QStringLiteral("BORC"))->SetAsString(QString::fromStdString(r.amount));
  ds.FieldByName(QStringLiteral("DOVIZTUTAR"))->SetAsString(QString::fromStdString(r.amount));
  ds.FieldByName(QStringLiteral("DOVIZKODU"))->SetValue(QString());
  ds.FieldByName(QStringLiteral("ENO"))->SetValue(QString::fromStdString(r.eno));
  ds.FieldByName(QStringLiteral("NOTE"))->SetValue(QStringLiteral("Para Yukleme"));
  ds.FieldByName(QStringLiteral("YETKILI"))->SetValue(QStringLiteral("KASA1"));
  ds.Post();
}

void postRows(const std::vector<MoneyRow>& rows, bool oneTransaction) {
  TNorvaneDB& db = BenchEnv::get().db();
  TDDSet ds;
  ds.eTableName = QLatin1String(kTable);
  ds.eSubeZorunlu = true;  // the branch stamped, as the case says
  ds.Open();
  if (oneTransaction) db.BeginTrans();
  try {
    for (const MoneyRow& r : rows) postRow(ds, r);
  } catch (...) {
    if (oneTransaction) db.RollbackTrans();
    throw;
  }
  if (oneTransaction) db.CommitTrans();
}

// The same rows as postRow leaves them: the key drawn from the counter (the number read
// and moved on under the writer lock, with the check that the table does not hold it),
// KISINO 0 by the NULL rule, DOVIZKODU left NULL, the branch and the audit stamp. A
// transaction each: the draw and the row in one transaction (ours draws in a transaction
// of its own, at the Append).
class RawInserts {
 public:
  explicit RawInserts(RawConnection& raw)
      : raw_(raw),
        insert_(raw.handle(),
                QStringLiteral("INSERT INTO %1 (FOLYOISLID,FOLYONO,ILKKNO,KISINO,RECID,DEPT,TARIH,SAAT,BORC,DOVIZTUTAR,"
                               "ENO,NOTE,YETKILI,SUBEID,ADD_USERID,ADD_DATE) "
                               "VALUES (?,1,1,0,?,?,?,?,?,?,?,'Para Yukleme','KASA1',1,7,?)")
                    .arg(QLatin1String(kTable))),
        readCounter_(raw.handle(), QStringLiteral("SELECT SIRANO, EXISTS (SELECT 1 FROM %1 WHERE FOLYOISLID = SAYACLAR.SIRANO) "
                                                  "FROM SAYACLAR WHERE TABLENAME = '%1' AND SIRANO IS NOT NULL")
                                       .arg(QLatin1String(kTable))),
        moveCounter_(raw.handle(), QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = '%1' AND SIRANO = ?")
                                       .arg(QLatin1String(kTable))) {}

  void run(const std::vector<MoneyRow>& rows, bool oneTransaction) {
    try {
      insertRows(rows, oneTransaction);
    } catch (...) {
      if (!sqlite3_get_autocommit(raw_.handle())) raw_.exec("ROLLBACK");
      throw;
    }
  }

 private:
  sqlite3_int64 draw() {
    sqlite3_stmt* r = readCounter_.get();
    const int rc = sqlite3_step(r);
    if (rc != SQLITE_ROW) {
      sqlite3_reset(r);
      RawCheck(raw_.handle(), rc == SQLITE_DONE ? SQLITE_MISUSE : rc, "no counter row for the raw side");
    }
    const sqlite3_int64 n = sqlite3_column_int64(r, 0);
    const bool taken = sqlite3_column_int(r, 1) != 0;
    sqlite3_reset(r);
    if (taken) throw EError(QStringLiteral("raw: the counter's number %1 is in the table").arg(n));
    sqlite3_bind_int64(moveCounter_.get(), 1, n);
    moveCounter_.Exec();
    if (sqlite3_changes(raw_.handle()) != 1) throw EError(QStringLiteral("raw: the counter moved meanwhile"));
    return n;
  }

  void insertRows(const std::vector<MoneyRow>& rows, bool oneTransaction) {
    sqlite3_stmt* st = insert_.get();
    const std::string now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    if (oneTransaction) raw_.exec("BEGIN IMMEDIATE");
    for (const MoneyRow& r : rows) {
      if (!oneTransaction) raw_.exec("BEGIN IMMEDIATE");
      sqlite3_bind_int64(st, 1, draw());
      sqlite3_bind_int(st, 2, r.recid);
      sqlite3_bind_text(st, 3, r.dept.data(), int(r.dept.size()), SQLITE_STATIC);
      sqlite3_bind_text(st, 4, kBusinessDate, -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 5, r.saat.data(), int(r.saat.size()), SQLITE_STATIC);
      sqlite3_bind_text(st, 6, r.amount.data(), int(r.amount.size()), SQLITE_STATIC);
      sqlite3_bind_text(st, 7, r.amount.data(), int(r.amount.size()), SQLITE_STATIC);
      sqlite3_bind_text(st, 8, r.eno.data(), int(r.eno.size()), SQLITE_STATIC);
      sqlite3_bind_text(st, 9, now.data(), int(now.size()), SQLITE_STATIC);
      insert_.Exec();
      if (!oneTransaction) raw_.exec("COMMIT");
    }
    if (oneTransaction) raw_.exec("COMMIT");
  }

  RawConnection& raw_;
  RawStatement insert_, readCounter_, moveCounter_;
};

void InsertsOneTransaction(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  makeTable(env.raw());
  const std::vector<MoneyRow> rows = moneyRows(kRows);
  RawInserts raw(env.raw());
  SameRows same;
  Bench::Compare(st, [&] { postRows(rows, true); }, [&] { raw.run(rows, true); }, same.options({}));
  st.SetLabel("sqlite3 prepared inserts, one transaction");
}

void InsertsTransactionEach(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  makeTable(env.raw());
  const std::vector<MoneyRow> rows = moneyRows(kChunk);
  RawInserts raw(env.raw());
  Bench::CompareOptions o = Bench::Batch(1, false);
  o.scale = double(kRows) / kChunk;
  SameRows same;
  Bench::Compare(st, [&] { postRows(rows, false); }, [&] { raw.run(rows, false); }, same.options(o));
  emptyTable();
  st.SetLabel("sqlite3 prepared inserts, a transaction each (1,000 rows measured)");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("10,000 inserts through posting, one transaction", InsertsOneTransaction, 5);
[[maybe_unused]] static const auto* r2 =
    Bench::Case("10,000 inserts through posting, a transaction each", InsertsTransactionEach, kChunks);

}  // namespace
