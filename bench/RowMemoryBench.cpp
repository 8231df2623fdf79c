// Memory of 1,000,000 card rows held by a dataset against the same values in plain structs
// (integers as integers, texts as std::string, NULL as a flag): the heap a whole open of the
// card table's usual columns adds (malloc's bytes in use before and after). The rows are the
// 100,000 cards of the scaled database ten times over (cards other cases added are left out),
// each copy with keys of its own. Time: the open against sqlite3 stepping the same SELECT
// into the structs.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/data/DDSet.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kCopies = 10;
constexpr int kRows = ScaledDatabase::kCards * kCopies;

QString cardRowsSql() {
  return QStringLiteral(
             "SELECT R.REZKISIID + %1 * K.N AS REZKISIID, R.KNO, R.MKARTNO, R.AD, R.SOYAD, R.TELEFON, R.KTIPI, R.CI, "
             "R.CO, R.CITARIHI, R.COUTTARIHI, R.GIZLI FROM (SELECT * FROM REZKISI ORDER BY REZKISIID LIMIT %1) AS R "
             "CROSS JOIN (WITH RECURSIVE C(N) AS (SELECT 0 UNION ALL SELECT N + 1 FROM C WHERE N < %2) SELECT N "
             "FROM C) AS K ORDER BY K.N, R.REZKISIID")
      .arg(ScaledDatabase::kCards)
      .arg(kCopies - 1);
}

void expectRows(int got) {
  if (got != kRows) throw EError(QStringLiteral("%1 rows instead of %2").arg(got).arg(kRows));
}

std::unique_ptr<TDDSet> openCards() {
  auto ds = std::make_unique<TDDSet>();
  ds->CommandText = cardRowsSql();
  ds->Open();
  expectRows(ds->RecordCount());
  return ds;
}

struct Text {
  std::string value;
  bool null = true;
};

struct CardRow {
  std::int64_t rezkisiid = 0, kno = 0;
  Text mkartno, ad, soyad, telefon, ktipi;
  std::int64_t ci = 0, co = 0;
  Text citarihi, couttarihi;
  std::int64_t gizli = 0;
  std::uint8_t nulls = 0;  // the integer columns that are NULL, a bit each
};

Text text(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return {};
  return {std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), size_t(sqlite3_column_bytes(s, i))), false};
}

std::int64_t integer(sqlite3_stmt* s, int i, int bit, std::uint8_t& nulls) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) nulls |= std::uint8_t(1u << bit);
  return sqlite3_column_int64(s, i);
}

std::vector<CardRow> rawCards(RawStatement& q) {
  sqlite3_stmt* s = q.get();
  sqlite3_reset(s);
  std::vector<CardRow> rows;
  rows.reserve(kRows);
  while (sqlite3_step(s) == SQLITE_ROW) {
    CardRow r;
    r.rezkisiid = integer(s, 0, 0, r.nulls);
    r.kno = integer(s, 1, 1, r.nulls);
    r.mkartno = text(s, 2);
    r.ad = text(s, 3);
    r.soyad = text(s, 4);
    r.telefon = text(s, 5);
    r.ktipi = text(s, 6);
    r.ci = integer(s, 7, 2, r.nulls);
    r.co = integer(s, 8, 3, r.nulls);
    r.citarihi = text(s, 9);
    r.couttarihi = text(s, 10);
    r.gizli = integer(s, 11, 4, r.nulls);
    rows.push_back(std::move(r));
  }
  sqlite3_reset(s);
  expectRows(int(rows.size()));
  return rows;
}

void RowMemory1m(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  RawStatement raw(env.raw().handle(), cardRowsSql());
  Bench::Compare(st, [&] { openCards(); }, [&] { rawCards(raw); }, Bench::Batch(1, false));
  const Bench::MemUse ours = Bench::MemoryOf(openCards);
  const Bench::MemUse r = Bench::MemoryOf([&] { return rawCards(raw); });
  Bench::ReportMemory(st, ours, r);
  st.SetLabel("sqlite3 into plain structs (std::string texts); mem: the rows held");
}

[[maybe_unused]] static const auto* r1 =
    Bench::Case("memory of 1,000,000 rows held by a dataset against raw C values", RowMemory1m, 1);

}  // namespace
