// The report viewer over the scaled money rows: opening a 200,000-row report until every
// row is read, beside raw sqlite3 reading the same SELECT into rows it holds, as a grid
// over them must; the first window of a report with key fields, beside a raw LIMIT query
// and its count; and a grid filter's reopen in grid mode, beside the raw filtered SELECT
// read and held the same way.
#include <benchmark/benchmark.h>

#include <QPointer>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Errors.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/viewer/ReportingToolPreview.h"

namespace {

constexpr int kReportRows = 200000;
const QString kReportSql =
    QStringLiteral("SELECT FOLYOISLID,RECID,DEPT,TARIH,BORC FROM FOLYOISL WHERE FOLYOISLID <= %1").arg(kReportRows);

// What a grid over the rows has to hold: every row's cells as plain C values (numbers in
// place, texts back to back in one buffer), kept until the next read replaces them; the
// viewer holds its rows the same way for scrolling, sums and exports.
struct HeldCell {
  int type = SQLITE_NULL;
  sqlite3_int64 i = 0;  // an integer, or a text's offset in the buffer
  double d = 0;         // a real, or a text's length
};
struct HeldRows {
  std::vector<HeldCell> cells;
  std::string texts;
};

int ReadRowsHeld(RawStatement& st, HeldRows& held) {
  sqlite3_stmt* s = st.get();
  sqlite3_reset(s);
  HeldRows rows;
  rows.cells.reserve(held.cells.size());
  rows.texts.reserve(held.texts.size());
  const int n = sqlite3_column_count(s);
  int count = 0;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    for (int c = 0; c < n; ++c) {
      HeldCell& cell = rows.cells.emplace_back();
      cell.type = sqlite3_column_type(s, c);
      switch (cell.type) {
        case SQLITE_INTEGER: cell.i = sqlite3_column_int64(s, c); break;
        case SQLITE_FLOAT: cell.d = sqlite3_column_double(s, c); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          const int bytes = sqlite3_column_bytes(s, c);
          cell.i = sqlite3_int64(rows.texts.size());
          cell.d = bytes;
          rows.texts.append(static_cast<const char*>(sqlite3_column_blob(s, c)), size_t(bytes));
          break;
        }
        default: break;
      }
    }
    ++count;
  }
  RawCheck(sqlite3_db_handle(s), rc, sqlite3_sql(s));
  held = std::move(rows);
  return count;
}

void expectRows(int got, int want) {
  if (got != want) throw EError(QStringLiteral("%1 rows instead of %2").arg(got).arg(want));
}

std::unique_ptr<TNrvReportDesigner> definition(const QString& keys = {}) {
  auto d = TNrvReportDesigner::CreateNewReport(0, QStringLiteral("Folyo"));
  d->SetCnn(&BenchEnv::get().db());
  d->SetReportSql(kReportSql);
  d->SetKeyFields(keys);
  return d;
}

void OpenWholeReport(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  auto def = definition();
  RawStatement raw(env.raw().handle(), kReportSql);
  HeldRows held;
  Bench::Compare(
      st,
      [&] {
        QPointer<TFReportingToolPreview> v = TFReportingToolPreview::ShowReport(def.get(), nullptr, tnrvRTGrid);
        expectRows(v->QAdo()->RecordCount(), kReportRows);
        delete v;
      },
      [&] { expectRows(ReadRowsHeld(raw, held), kReportRows); });
  st.SetLabel("sqlite3 reading the same SELECT into held C rows");
}

void FirstKeyWindow(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  RawStatement count(env.raw().handle(), QStringLiteral("SELECT COUNT(*) FROM (") + kReportSql + QStringLiteral(") X"));
  RawStatement page(env.raw().handle(),
                    QStringLiteral("SELECT * FROM (") + kReportSql + QStringLiteral(") X ORDER BY FOLYOISLID LIMIT 200"));
  const QList<QPair<QString, TFieldType>> fields = {{QStringLiteral("FOLYOISLID"), ftInteger},
                                                    {QStringLiteral("RECID"), ftInteger},
                                                    {QStringLiteral("DEPT"), ftWideString},
                                                    {QStringLiteral("TARIH"), ftDateTime},
                                                    {QStringLiteral("BORC"), ftBCD}};
  Bench::Compare(
      st,
      [&] {
        KeyWindowModel m;
        m.Open(&env.db(), kReportSql, fields, {QStringLiteral("FOLYOISLID")});
        expectRows(m.rowCount(), kReportRows);
        benchmark::DoNotOptimize(m.index(0, 0).data());
      },
      [&] {
        expectRows(count.ReadRowsVariant().front().front().toInt(), kReportRows);
        expectRows(int(page.ReadRowsVariant().size()), 200);
      });
  st.SetLabel("count and LIMIT 200 through sqlite3");
}

void GridFilterReopen(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  auto def = definition();
  QPointer<TFReportingToolPreview> v = TFReportingToolPreview::ShowReport(def.get(), nullptr, tnrvRTGrid);
  RawStatement raw(env.raw().handle(), QStringLiteral("SELECT * FROM (") + kReportSql +
                                           QStringLiteral(") T WHERE RECID > 5000"));
  int turn = 0;
  HeldRows held;
  Bench::Compare(
      st,
      [&] {
        // Two filters in turn, so every call reopens.
        v->cxGrid1->setFilter(FilterCriteria::makeGroup(
            FilterJoin::And, {FilterCriteria::condition(QStringLiteral("RECID"), FilterOperator::Greater, {5000 + (turn++ % 2)})}));
      },
      [&] { benchmark::DoNotOptimize(ReadRowsHeld(raw, held)); });
  delete v;
  st.SetLabel("sqlite3 reading the filtered SELECT into held C rows");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("report viewer: open of 200,000 rows", OpenWholeReport, 3);
[[maybe_unused]] static const auto* r2 = Bench::Case("report viewer: first window by key", FirstKeyWindow, 20);
[[maybe_unused]] static const auto* r3 = Bench::Case("report viewer: grid filter reopen", GridFilterReopen, 3);

}  // namespace
