// The balance of a windowed list: BakiyeHesapla over 100,000 money rows read in windows
// of 200, against the sqlite3 C API stepping the same SELECT and summing into integer
// ten-thousandths.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cmath>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "platform/decimal/Para.h"
#include "platform/ui/Errors.h"

namespace {

// Opens one windowed dataset and prepares one raw statement over the same rows, then gives
// Bench::Compare two closures that each leave their latest sum in a local of this function. The
// row count is checked before timing, so a short table or an unwindowed list raises instead of
// yielding a time. The two sums are compared once, after the timing.
void Balance100k(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  TDDSet ds;
  ds.eTableName = QStringLiteral("FOLYOISL");
  ds.eFilter = QStringLiteral("FOLYOISLID <= 100000");
  ds.eOrder = QStringLiteral("FOLYOISLID");
  ds.eWindowRows = 200;
  ds.Open();
  if (!ds.Windowed() || ds.RecordCount() != 100000) throw EError(QStringLiteral("not a windowed list of 100,000 rows"));
  RawStatement raw(env.raw().handle(),
                   QStringLiteral("SELECT BORC, DOVIZTUTAR FROM FOLYOISL WHERE FOLYOISLID <= 100000 ORDER BY FOLYOISLID"));
  Para ours;
  qint64 rawSum = 0;
  Bench::Compare(
      st, [&] { ours = FSDM->BakiyeHesapla(&ds, QStringLiteral("BORC"), QStringLiteral("DOVIZTUTAR")); },
      [&] {
        sqlite3_stmt* s = raw.get();
        // The statement is prepared once and the preceding call stepped it to its end, so it is
        // rewound before it is stepped again.
        sqlite3_reset(s);
        qint64 sum = 0;
        // Each amount is rounded before the subtraction, so no floating-point error builds up:
        // 12.34 adds 123400.
        while (sqlite3_step(s) == SQLITE_ROW)
          sum += std::llround(sqlite3_column_double(s, 0) * 10000.0) - std::llround(sqlite3_column_double(s, 1) * 10000.0);
        rawSum = sum;
      });
  if (ours.raw() != rawSum) throw EError(QStringLiteral("the sums differ: %1 / %2").arg(ours.raw()).arg(rawSum));
  st.SetLabel("sqlite3 stepping the SELECT, integer ten-thousandths");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("balance of a 100,000-row windowed list", Balance100k, 5);

}  // namespace
