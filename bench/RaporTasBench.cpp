// The text report designer's F2 on "SELECT * FROM FOLYOISL" over the 1,000,000 money rows,
// until the grid has its first rows and RCLABEL its count. Raw: sqlite3 counting the rows and
// reading the first 200 into QVariant rows. Target: within 2x.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QPlainTextEdit>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/data/DDSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Errors.h"
#include "reports/designer/RaporTas.h"

namespace {

void DesignerF2(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  RawStatement count(env.raw().handle(), QStringLiteral("SELECT COUNT(*) FROM FOLYOISL"));
  RawStatement first(env.raw().handle(), QStringLiteral("SELECT * FROM FOLYOISL ORDER BY FOLYOISLID LIMIT 200"));
  TFRaporTas t;
  QString label;
  bool windowed = false;
  Bench::Compare(
      st,
      [&] {
        t.MM->setPlainText(QStringLiteral("SELECT * FROM FOLYOISL"));
        t.SQLCalistir();
        // The first rows as the grid shows them.
        QAbstractItemModel* m = t.DBG->model();
        for (int r = 0; r < 200 && r < m->rowCount(); ++r) (void)m->index(r, 0).data();
        label = t.RCLABEL->text();
        windowed = t.q->Windowed();
      },
      [&] {
        count.ReadRowsVariant();
        first.ReadRowsVariant();
      });
  if (label != QStringLiteral(" Listelenen  : %1").arg(ScaledDatabase::kMoneyRows))
    throw EError(QStringLiteral("RCLABEL: ") + label);
  st.counters["windowed"] = windowed ? 1 : 0;
  st.SetLabel("sqlite3: the count, then the first 200 rows");
}

}  // namespace

[[maybe_unused]] static const auto* r1 = Bench::Case("text report designer F2, 1,000,000 rows", DesignerF2, 10);
