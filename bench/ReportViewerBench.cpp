// The report viewer over the scaled money rows: opening a 200,000-row report until every
// row is read, beside raw sqlite3 stepping the same SELECT (target within 3x); the first
// window of a report with key fields, beside a raw LIMIT query and its count (within 2x);
// and a grid filter's reopen in grid mode, beside the raw filtered SELECT (within 3x).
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
  Bench::Compare(
      st,
      [&] {
        QPointer<TFReportingToolPreview> v = TFReportingToolPreview::ShowReport(def.get(), nullptr, tnrvRTGrid);
        expectRows(v->QAdo()->RecordCount(), kReportRows);
        delete v;
      },
      [&] { expectRows(raw.ReadRowsC(), kReportRows); });
  st.SetLabel("sqlite3 stepping the same SELECT");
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
  Bench::Compare(
      st,
      [&] {
        // Two filters in turn, so every call reopens.
        v->cxGrid1->setFilter(FilterCriteria::makeGroup(
            FilterJoin::And, {FilterCriteria::condition(QStringLiteral("RECID"), FilterOperator::Greater, {5000 + (turn++ % 2)})}));
      },
      [&] { benchmark::DoNotOptimize(raw.ReadRowsC()); });
  delete v;
  st.SetLabel("sqlite3 stepping the filtered SELECT");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("report viewer: open of 200,000 rows", OpenWholeReport, 3);
[[maybe_unused]] static const auto* r2 = Bench::Case("report viewer: first window by key", FirstKeyWindow, 20);
[[maybe_unused]] static const auto* r3 = Bench::Case("report viewer: grid filter reopen", GridFilterReopen, 3);

}  // namespace
