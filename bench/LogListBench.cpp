// The change-log viewer's list on 1,000,000 LOG rows over three years, as TFLog opens it:
// the view LOGLISTESI newest first in windows of 200 rows (the count, then the first window),
// and the record-history filter of one record ("Kayıt Geçmişi"). Raw: the same statements
// through sqlite3 on the same file and indexes. Target: within 2x; the absolute times are the
// counters "ours" and "raw".
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QDate>
#include <QTime>
#include <memory>

#include "core/audit/AuditLog.h"
#include "core/audit/LogIndexleri.h"
#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "core/data/DDSet.h"
#include "platform/ui/Errors.h"

namespace {

// Large enough that reading the list whole would cost far more than one window; NewestFirst checks
// the dataset's count against it.
constexpr int kLogRows = 1000000;
// 2022 through 2024, 365 + 365 + 366 days, so the last row falls on 2024-12-31.
constexpr int kDays = 1096;
constexpr int kRecords = 20000;  // KAYITNO values per table
// The label in NewestFirst spells out 200 in its text, so a change here must be made there too.
constexpr int kWindow = 200;
const char* const kTables[] = {"REZKISI", "FOLYOISL", "KARTTURU", "CONFIG", "USER"};
const char* const kActions[] = {"EKLE", "DEG", "SIL"};

// Fills LOG once per run (the run's home is a copy; the cache never gets these rows).
void fillLog(BenchEnv& env) {
  static bool done = false;
  if (done) return;
  sqlite3* db = env.raw().handle();
  // One transaction around all inserts, so SQLite does not commit a million times.
  env.raw().exec("BEGIN IMMEDIATE");
  sqlite3_stmt* st = nullptr;
  RawCheck(db,
           sqlite3_prepare_v2(db,
                              "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                              "VALUES (?1,?2,'KASA',?3,?4,?5,'BD',?6)",
                              -1, &st, nullptr),
           "prepare LOG insert");
  const QDate first(2022, 1, 1);
  // A fixed seed with unsigned wrap-around gives the same rows on every run. Each row draws
  // record, table and action in that order, and reordering the draws changes the data.
  quint32 seed = 20240601;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int k = 0; k < kLogRows; ++k) {
    // Spreads the rows evenly over the days, about 912.4 a day, while the time below restarts
    // every 912 rows. So dates and times can repeat: rows 0 and 912 are both 2022-01-01 00:00:00,
    // and row 913 is 2022-01-02 00:01:34.
    const int day = int(qint64(k) * kDays / kLogRows);
    const int secs = int(qint64(k % (kLogRows / kDays)) * 86400 / (kLogRows / kDays));
    const QByteArray time = QTime(0, 0).addSecs(secs).toString(QStringLiteral("HH:mm:ss")).toLatin1();
    const QByteArray date = first.addDays(day).toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + ' ' + time;
    const QByteArray rec = QByteArray::number(next() % kRecords + 1);
    const char* table = kTables[next() % std::size(kTables)];
    const char* action = kActions[next() % std::size(kActions)];
    const QByteArray body = QByteArray("ADI         : Kayit ") + rec + "\rTUTAR       : 12.50\r";
    // The buffers built in this turn are copied by SQLite; the action and table names are literals
    // that outlive the statement and need no copy.
    sqlite3_bind_text(st, 1, date.constData(), int(date.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, time.constData(), int(time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, action, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 4, table, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 5, rec.constData(), int(rec.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 6, body.constData(), int(body.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) {
      sqlite3_finalize(st);
      env.raw().exec("ROLLBACK");
      throw EError(QStringLiteral("LOG row not written: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  env.raw().exec("COMMIT");
  // The list reads the view and the indexes the program makes at start-up.
  LogListesiYarat(env.db());
  LogIndexleriYarat(env.db());
  // Run after the rows and indexes exist, so that the planner's statistics cover both.
  env.raw().exec("ANALYZE");
  done = true;
}

std::unique_ptr<TDDSet> logListesi(const QString& filter) {
  auto ds = std::make_unique<TDDSet>();
  ds->eTableName = QStringLiteral("LOGLISTESI");
  ds->eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
  ds->eFilter = filter;
  ds->eWindowRows = kWindow;
  ds->Open();
  return ds;
}

void NewestFirst(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  fillLog(env);
  RawStatement count(env.raw().handle(), QStringLiteral("SELECT COUNT(*) FROM LOGLISTESI"));
  // LOGID settles the order of rows with the same date and time.
  RawStatement page(env.raw().handle(),
                    QStringLiteral("SELECT * FROM LOGLISTESI ORDER BY TARIH DESC,SAAT DESC,LOGID DESC LIMIT %1").arg(kWindow));
  int held = 0, total = 0;
  bool windowed = false;
  Bench::Compare(
      st,
      [&] {
        // The dataset is also destroyed inside the timed call; its figures are kept outside for
        // the checks after the comparison.
        auto ds = logListesi({});
        held = ds->RowsHeld();
        total = ds->RecordCount();
        windowed = ds->Windowed();
      },
      [&] {
        count.ReadRowsVariant();
        page.ReadRowsVariant();
      },
      Bench::Batch(5));
  // A lower bound, so log rows from elsewhere do not fail the case.
  if (total < kLogRows) throw EError(QStringLiteral("%1 log rows listed").arg(total));
  st.counters["windowed"] = windowed ? 1 : 0;
  st.counters["rows_held"] = double(held);
  st.SetLabel("sqlite3: the count, then the first 200 rows newest first");
}

void RecordHistory(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  fillLog(env);
  // One record of 20,000 in one table of five: about 10 of the million rows, well inside one
  // window.
  const QString filter = QStringLiteral("KAYITNO='4711' AND [TABLOADI]='REZKISI'");
  RawStatement raw(env.raw().handle(),
                   QStringLiteral("SELECT * FROM LOGLISTESI WHERE ") + filter + QStringLiteral(" ORDER BY TARIH DESC,SAAT DESC"));
  int ours = 0, rawRows = 0;
  Bench::Compare(
      st, [&] { ours = logListesi(filter)->RecordCount(); }, [&] { rawRows = int(raw.ReadRowsVariant().size()); },
      Bench::Batch(20));
  // Equal counts show both sides did the same work; zero would mean nothing was measured.
  if (ours != rawRows || ours == 0) throw EError(QStringLiteral("%1 rows against %2").arg(ours).arg(rawRows));
  st.counters["rows"] = double(ours);
  st.SetLabel("sqlite3: the same filter and order into QVariant rows");
}

}  // namespace

// The initialiser registers the case at program start; nothing reads the pointer afterwards.
[[maybe_unused]] static const auto* r1 = Bench::Case("change log, 1,000,000 rows, first window newest first", NewestFirst, 10);
[[maybe_unused]] static const auto* r2 = Bench::Case("change log, 1,000,000 rows, one record's history", RecordHistory, 10);
