// Large datasets: the open of the 100,000 guest rows against raw sqlite3 reading into
// QVariant rows (time and memory), the 1,000,000 money rows with two date columns read as
// dates against the same columns as text, the first window of a list over them (in key order
// and sorted on an indexed column), and
// GotoBookmark among them against the same call in a dataset of 1,000 rows (a
// constant-time bookmark gives a ratio near 1, a scan one near 1000).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>
#include <vector>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/data/DDSet.h"
#include "platform/ui/Errors.h"

namespace {

void expectRows(int got, int want) {
  if (got != want) throw EError(QStringLiteral("%1 rows instead of %2").arg(got).arg(want));
}

std::unique_ptr<TDDSet> openCards() {
  auto ds = std::make_unique<TDDSet>();
  ds->eTableName = QStringLiteral("REZKISI");
  ds->Open();
  expectRows(ds->RecordCount(), ScaledDatabase::kCards);
  return ds;
}

void Open100k(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  TDDSet probe;
  probe.eTableName = QStringLiteral("REZKISI");
  RawStatement raw(env.raw().handle(), probe.ComposeSelect());
  auto rawRows = [&] {
    auto rows = raw.ReadRowsVariant();
    expectRows(int(rows.size()), ScaledDatabase::kCards);
    return rows;
  };
  Bench::Compare(st, [&] { openCards(); }, [&] { rawRows(); });
  const Bench::MemUse ours = Bench::MemoryOf(openCards);
  const Bench::MemUse r = Bench::MemoryOf(rawRows);
  Bench::ReportMemory(st, ours, r);
  st.SetLabel("sqlite3, prepared once, into QVariant rows");
}

// The money rows with their business date and the arrival date of their stay (the join
// the analysis makes), read as date-time fields, or as the texts they are stored as.
std::unique_ptr<TDDSet> openMoneyRows(bool dates) {
  auto ds = std::make_unique<TDDSet>();
  ds->CommandText = QStringLiteral(
      "SELECT F.FOLYOISLID,F.RECID,F.DEPT,F.TARIH,R.CITARIHI,F.BORC FROM FOLYOISL AS F "
      "JOIN RES AS R ON R.KNO=F.FOLYONO");
  ds->AddField(QStringLiteral("FOLYOISLID"), ftInteger);
  ds->AddField(QStringLiteral("RECID"), ftInteger);
  ds->AddField(QStringLiteral("DEPT"), ftWideString, 10);
  for (const char* name : {"TARIH", "CITARIHI"})
    ds->AddField(QLatin1String(name), dates ? ftDateTime : ftWideString, dates ? 0 : 20);
  ds->AddField(QStringLiteral("BORC"), ftBCD, 2);
  ds->Open();
  expectRows(ds->RecordCount(), ScaledDatabase::kMoneyRows);
  return ds;
}

void Open1mDates(benchmark::State& st) {
  BenchEnv::get();
  // A warm-up turn each first: the side that ran first would pay for reading the file and
  // for the fresh heap alone.
  Bench::Compare(st, [] { openMoneyRows(true); }, [] { openMoneyRows(false); }, Bench::Batch(1, true));
  st.SetLabel("ours, the same columns read as text");
}

// The first window a list over all money rows shows: the dataset's windowed open (the count,
// then the first 200 rows in the list's order with the key after it) against the same two
// statements through sqlite3 into QVariant rows. Memory is what the open list holds, which
// does not grow with the table: the rows held are reported beside it.
constexpr int kWindow = 200;

std::unique_ptr<TDDSet> openWindowed(const QString& order) {
  auto ds = std::make_unique<TDDSet>();
  ds->eTableName = QStringLiteral("FOLYOISL");
  ds->eColumns = QStringLiteral("FOLYOISLID,RECID,DEPT,TARIH,SAAT,BORC");
  ds->eOrder = order;
  ds->eWindowRows = kWindow;
  ds->Open();
  if (!ds->Windowed()) throw EError(QStringLiteral("the list was read whole"));
  expectRows(ds->RecordCount(), ScaledDatabase::kMoneyRows);
  expectRows(ds->RowsHeld(), kWindow);
  return ds;
}

void windowFirst(benchmark::State& st, const QString& order, const QString& rawOrder) {
  BenchEnv& env = BenchEnv::get();
  RawStatement count(env.raw().handle(), QStringLiteral("SELECT COUNT(*) FROM FOLYOISL"));
  RawStatement page(env.raw().handle(),
                    QStringLiteral("SELECT FOLYOISLID,RECID,DEPT,TARIH,SAAT,BORC FROM FOLYOISL ORDER BY %1 LIMIT %2")
                        .arg(rawOrder)
                        .arg(kWindow));
  auto raw = [&] {
    auto n = count.ReadRowsVariant();
    expectRows(n.front().front().toInt(), ScaledDatabase::kMoneyRows);
    auto rows = page.ReadRowsVariant();
    expectRows(int(rows.size()), kWindow);
    return rows;
  };
  Bench::Compare(st, [&] { openWindowed(order); }, [&] { raw(); }, Bench::Batch(20));
  const Bench::MemUse ours = Bench::MemoryOf([&] { return openWindowed(order); });
  const Bench::MemUse r = Bench::MemoryOf(raw);
  Bench::ReportMemory(st, ours, r);
  st.counters["rows_held"] = double(openWindowed(order)->RowsHeld());
  st.SetLabel(QStringLiteral("sqlite3: count, then the first %1 of 1,000,000 rows into QVariant rows; %1 rows held")
                  .arg(kWindow)
                  .toStdString());
}

void WindowFirst(benchmark::State& st) { windowFirst(st, QStringLiteral("FOLYOISLID"), QStringLiteral("FOLYOISLID")); }

void WindowFirstSorted(benchmark::State& st) {
  windowFirst(st, QStringLiteral("TARIH DESC"), QStringLiteral("TARIH DESC, FOLYOISLID DESC"));
}

constexpr int kSmall = 1000;
constexpr int kMarks = 16;

struct Marked {
  std::unique_ptr<TDDSet> ds;
  std::vector<TDDSet::TBookmark> marks;
  size_t next = 0;
  void go() {
    ds->GotoBookmark(marks[next]);
    next = (next + 1) % marks.size();
  }
};

// Bookmarks of rows spread over the whole set, in an order that jumps about.
Marked openMarked(const QString& filter, int rows) {
  Marked m;
  m.ds = std::make_unique<TDDSet>();
  m.ds->eTableName = QStringLiteral("FOLYOISL");
  m.ds->eColumns = QStringLiteral("FOLYOISLID,RECID,DEPT,TARIH,BORC");
  m.ds->eFilter = filter;
  m.ds->Open();
  if (m.ds->RecordCount() != rows) throw EError(QStringLiteral("%1 rows instead of %2").arg(m.ds->RecordCount()).arg(rows));
  for (int k = 0; k < kMarks; ++k) {
    m.ds->SetRecNo(1 + int((qint64(k) * 7919 % kMarks) * rows / kMarks + rows / (2 * kMarks)));
    m.marks.push_back(m.ds->GetBookmark());
  }
  return m;
}

void GotoBookmark1m(benchmark::State& st) {
  BenchEnv::get();
  Marked big = openMarked({}, ScaledDatabase::kMoneyRows);
  Marked small = openMarked(QStringLiteral("FOLYOISLID <= %1").arg(kSmall), kSmall);
  Bench::Compare(st, [&] { big.go(); }, [&] { small.go(); }, Bench::Batch(kMarks));
  st.SetLabel("ours at 1,000 rows (constant time: 1x)");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("open of 100,000 rows", Open100k, 9);
// Dates are converted when read, not at open: two turns each, in both orders.
[[maybe_unused]] static const auto* r2 = Bench::Case("open of 1,000,000 rows, two date columns", Open1mDates, 2);
[[maybe_unused]] static const auto* r3 = Bench::Case("windowed list, first window", WindowFirst, 20);
[[maybe_unused]] static const auto* r3s = Bench::Case("windowed list, first window, sorted on an index", WindowFirstSorted, 20);
[[maybe_unused]] static const auto* r4 = Bench::Case("GotoBookmark at 1,000,000 rows", GotoBookmark1m, 10);

}  // namespace
