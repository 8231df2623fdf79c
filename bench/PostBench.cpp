// Inserts of money rows through posting (the key from the counter, branch and audit
// columns stamped) against raw prepared inserts of the same values: all rows in one
// transaction, and one transaction per row. The rows go into a table shaped like FOLYOISL
// with the audit columns, with FOLYOISL's indexes; it is emptied after every batch.
#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QTime>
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
}

void emptyTable() {
  RawConnection& raw = BenchEnv::get().raw();
  raw.exec((QStringLiteral("DELETE FROM ") + QLatin1String(kTable)).toUtf8().constData());
  raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// What the desk sets on a load; the dataset adds the key, the branch and the audit stamp.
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

class RawInserts {
 public:
  explicit RawInserts(RawConnection& raw)
      : raw_(raw),
        insert_(raw.handle(),
                QStringLiteral("INSERT INTO %1 (FOLYOISLID,FOLYONO,ILKKNO,RECID,DEPT,TARIH,SAAT,BORC,DOVIZTUTAR,"
                               "DOVIZKODU,ENO,NOTE,YETKILI,SUBEID,ADD_USERID,ADD_DATE) "
                               "VALUES (?,1,1,?,?,?,?,?,?,'',?,'Para Yukleme','KASA1',1,7,?)")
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
  void insertRows(const std::vector<MoneyRow>& rows, bool oneTransaction) {
    sqlite3_stmt* st = insert_.get();
    const std::string now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    if (oneTransaction) raw_.exec("BEGIN IMMEDIATE");
    for (const MoneyRow& r : rows) {
      if (!oneTransaction) raw_.exec("BEGIN IMMEDIATE");
      sqlite3_bind_int64(st, 1, ++key_);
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
  RawStatement insert_;
  qint64 key_ = 50000000;  // far above the counter's numbers
};

void InsertsOneTransaction(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  makeTable(env.raw());
  const std::vector<MoneyRow> rows = moneyRows(kRows);
  RawInserts raw(env.raw());
  Bench::CompareOptions o;
  o.afterOurs = o.afterRaw = emptyTable;
  Bench::Compare(st, [&] { postRows(rows, true); }, [&] { raw.run(rows, true); }, o);
  st.SetLabel("sqlite3 prepared inserts, one transaction");
}

void InsertsTransactionEach(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  makeTable(env.raw());
  const std::vector<MoneyRow> rows = moneyRows(kChunk);
  RawInserts raw(env.raw());
  Bench::CompareOptions o = Bench::Batch(1, false);
  o.scale = double(kRows) / kChunk;
  Bench::Compare(st, [&] { postRows(rows, false); }, [&] { raw.run(rows, false); }, o);
  emptyTable();
  st.SetLabel("sqlite3 prepared inserts, a transaction each (1,000 rows measured)");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("10,000 inserts through posting, one transaction", InsertsOneTransaction, 5);
[[maybe_unused]] static const auto* r2 =
    Bench::Case("10,000 inserts through posting, a transaction each", InsertsTransactionEach, kChunks);

}  // namespace
