// The report tool's tree and download: loading a tree of 5,000 nodes with 200 rights rows
// (statement, parent-child structure, tree items) beside sqlite3 stepping the same
// statement (target within 2x); downloading 1,000 definitions with 10 KB designs from the
// central store beside one raw INSERT ... SELECT between the attached files (within 3x).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlDatabase>
#include <QTreeWidget>
#include <QUuid>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "core/data/NorvaneDB.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reporttool/tree/FrameTree.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/tree/ReportingToolMain.h"

namespace {

// Both cases write to the same RT_REPORTS table and clear it by MODULEID, so the two numbers must
// differ or one case would delete or count the other's rows.
constexpr int kTreeModule = 77, kDownloadModule = 78;
constexpr int kCategories = 250, kNodes = 5000, kRights = 200, kDefinitions = 1000;

QString setupFile() { return BenchEnv::get().home() + QStringLiteral("/DB/DUDEREVIDO.sqlite"); }

// Attached schemas belong to one connection, so each raw connection that names DUDEREVIDO or
// STD_REPORTS has to come through here first.
void attach(RawConnection& raw, const QString& file, const char* schema) {
  const QByteArray sql = QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(file, QLatin1String(schema)).toUtf8();
  raw.exec(sql.constData());
}

// 250 categories (50 at the top, four below each) and 4,750 reports under them; rights
// rows of the group: 10 that hide a report, the rest that allow one.
void makeTree(TNorvaneDB& db) {
  TNrvReportDesigner::DBBakim(&db);
  // Rows of an earlier run would add to the node count and the top level, so the module starts
  // empty. Rights are cleared by user code instead.
  db.Run(QStringLiteral("DELETE FROM DUDEREVIDO..RT_REPORTS WHERE MODULEID = %1").arg(kTreeModule));
  db.Run(QStringLiteral("DELETE FROM DUDEREVIDO..RT_USERRIGHTS WHERE USERCODE = 'BENCH'"));
  db.BeginTrans();
  std::vector<QString> cats;
  const QString ins = QStringLiteral(
      "INSERT INTO DUDEREVIDO..RT_REPORTS (TITLE, REPORTTYPE, MASTERGUID, ORDERNO, MODULEID, GUID) VALUES (?,?,?,?,?,?)");
  // Categories come first because a child needs its parent's GUID from cats. Categories 50 to 53
  // go under category 0, and 249 under 49. Reports go round all 250: 250 lands in category 0, 499
  // in 249, 500 in 0 again, 19 reports for each.
  for (int i = 0; i < kNodes; ++i) {
    const QString g = GuidText(QUuid::createUuid());
    const bool cat = i < kCategories;
    QString master;
    if (cat && i >= 50) master = cats[size_t((i - 50) / 4)];
    if (!cat) master = cats[size_t(i % kCategories)];
    // A node without a parent gets NULL as MASTERGUID, not an empty text. ORDERNO is the loop
    // index, which the rights statement below relies on.
    db.Run(ins, {QStringLiteral("Düğüm %1").arg(i), cat ? 0 : 1, master.isEmpty() ? QVariant() : QVariant(master), i,
                 kTreeModule, g});
    if (cat) cats.push_back(g);
  }
  // Runs after the inserts because it reads the REPORTID the database gave each row. The first 200
  // reports have ORDERNO 250 to 449; the multiples of 20 among them, 260 to 440, are the 10 hidden
  // ones.
  db.Run(QStringLiteral("INSERT INTO DUDEREVIDO..RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) SELECT 'BENCH', "
                        "CASE WHEN ORDERNO % 20 = 0 THEN 0 ELSE 1 END, REPORTID FROM DUDEREVIDO..RT_REPORTS "
                        "WHERE MODULEID = %1 AND REPORTTYPE = 1 ORDER BY ORDERNO LIMIT %2")
             .arg(kTreeModule)
             .arg(kRights));
  db.CommitTrans();
}

// The raw connection is a separate one, so it sees the tree only because makeTree has committed.
// Both sides use the same user code and module.
void LoadTree(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  makeTree(env.db());
  RawConnection raw(env.companyDb());
  attach(raw, setupFile(), "DUDEREVIDO");
  RawStatement stmt(raw.handle(), TfrmTree::TreeSql(QStringLiteral("DUDEREVIDO"), QStringLiteral("BENCH")));
  stmt.Bind(1, kTreeModule);
  const int want = stmt.ReadRowsC();
  // The 10 hidden reports may be absent from the result, so the check allows up to 50 missing
  // rows: 4950 is enough. It catches a statement that finds no tree before anything is compared.
  if (want < kNodes - 50) throw EError(QStringLiteral("%1 rows of the tree statement").arg(want));
  TfrmTree tree;
  Bench::Compare(
      st,
      [&] {
        tree.PrepareReports(&env.db(), nullptr, QStringLiteral("BENCH"), nullptr, QStringLiteral("DUDEREVIDO"),
                            kTreeModule);
        // One tree object serves every call, so this also proves that a load replaces the previous
        // items; if they stayed, the second call would count 100.
        if (tree.TTree->topLevelItemCount() != 50) throw EError(QStringLiteral("the tree's top level"));
      },
      [&] { benchmark::DoNotOptimize(stmt.ReadRowsC()); });
  st.SetLabel("sqlite3 stepping the tree statement");
}

// The central store: its own file, reached as STD_REPORTS from a connection of its own.
QString centralFile() { return BenchEnv::get().home() + QStringLiteral("/DB/BENCH_MERKEZ.sqlite"); }

// Works in two steps: a first connection fills the central file and is destroyed at the end of its
// block, then a second one opens a different main file and attaches the central one. RT_REPORTS of
// the store is thus reached through the STD_REPORTS name. The caller owns the returned connection.
std::unique_ptr<TNorvaneDB> centralConnection() {
  {
    TNorvaneDB make(QStringLiteral("bench-merkez-make"));
    make.AllowCreate = true;
    make.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + centralFile();
    make.Open();
    if (!TabloYarat(SetupTables::RtReports(), &make)) throw EError(QStringLiteral("RT_REPORTS on the central file"));
    make.Run(QStringLiteral("DELETE FROM RT_REPORTS"));
    make.BeginTrans();
    const QByteArray design(10 * 1024, 'd');
    for (int i = 0; i < kDefinitions; ++i)
      make.Run(QStringLiteral("INSERT INTO RT_REPORTS (GUID, TITLE, MODULEID, REPORTTYPE, SQL, GRIDDESIGN, ORDERNO) "
                              "VALUES (?,?,?,1,?,?,?)"),
               {GuidText(QUuid::createUuid()), QStringLiteral("Tanım %1").arg(i), kDownloadModule,
                QStringLiteral("SELECT %1 AS A").arg(i), design, i});
    make.CommitTrans();
  }
  auto db = std::make_unique<TNorvaneDB>(QStringLiteral("bench-merkez"));
  db->ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + BenchEnv::get().home() +
                         QStringLiteral("/DB/BENCH_BOS.sqlite");
  db->AllowCreate = true;
  db->Open();
  // Copies of a QSqlDatabase share one connection, so attaching through q also holds for db.
  QSqlDatabase q = db->database();
  QString err;
  if (!SqliteExtensions::attach(q, centralFile(), QStringLiteral("STD_REPORTS"), &err)) throw EError(err);
  return db;
}

void DownloadDefinitions(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  TNrvReportDesigner::DBBakim(&env.db());
  auto server = centralConnection();
  RawConnection raw(env.companyDb());
  attach(raw, setupFile(), "DUDEREVIDO");
  attach(raw, centralFile(), "STD_REPORTS");
  QStringList cols;
  // REPORTID is left out so that the target table numbers the copied rows itself.
  for (const auto& c : SetupTables::RtReports().columns)
    if (c.name != QLatin1String("REPORTID")) cols << c.name;
  const QString list = cols.join(QLatin1Char(','));
  // The one list fills both places marked %1, so target and source columns stay in the same order.
  RawStatement copy(raw.handle(), QStringLiteral("INSERT INTO DUDEREVIDO..RT_REPORTS (%1) SELECT %1 FROM "
                                                 "STD_REPORTS..RT_REPORTS WHERE MODULEID = %2")
                                      .arg(list)
                                      .arg(kDownloadModule));
  const QString clear = QStringLiteral("DELETE FROM DUDEREVIDO..RT_REPORTS WHERE MODULEID = %1").arg(kDownloadModule);
  RawStatement rawClear(raw.handle(), clear);
  // The hooks clear only after a batch, so rows left by an earlier run have to go before the first
  // one.
  env.db().Run(clear);
  ScriptedDialogHost host;
  // A confirmation raised during the download is answered with yes by the host, so no round waits
  // for a user.
  host.setDefaultResult(int(TFConfirmMsgForm::mrYes));
  Bench::CompareOptions o;
  // Both sides fill the same table, so each removes its rows before the other's turn. Keeping the
  // deletes in the hooks leaves them out of the work being compared.
  o.afterOurs = [&] {
    env.db().Run(clear);
    host.clear();
  };
  o.afterRaw = [&] { rawClear.Exec(); };
  Bench::Compare(
      st,
      [&] {
        TFReportingToolMain::TDownloadCounts n;
        TFReportingToolMain::DownloadReportsFromServer(server.get(), &env.db(), kDownloadModule, &n);
        if (n.inserted != kDefinitions) throw EError(QStringLiteral("%1 definitions downloaded").arg(n.inserted));
      },
      [&] {
        copy.Exec();
        // sqlite3_changes reports the latest completed statement on the connection, so it has to
        // be read before anything else runs there.
        if (sqlite3_changes(raw.handle()) != kDefinitions) throw EError(QStringLiteral("raw copy"));
      },
      o);
  st.SetLabel("INSERT ... SELECT between the attached files");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("report tree: load of 5,000 nodes, 200 rights rows", LoadTree, 5);
[[maybe_unused]] static const auto* r2 =
    Bench::Case("report tool: download of 1,000 definitions of 10 KB", DownloadDefinitions, 3);

}  // namespace
