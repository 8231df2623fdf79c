// The older standard form's list query on the 1,000,000 money rows: Filitrele with a text
// prefix in a column's filter edit and with "%" (every row, the row limit lifted), until
// the first window is there, against sqlite3 running the same statement: its count, then
// its first 200 rows into QVariant rows. The rows the list holds stay a window's worth.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QLineEdit>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/data/DDSet.h"
#include "forms/stdado/StdAdo.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kWindow = 200;

class TFFolyoAdo : public TFStdAdo {
 public:
  TFFolyoAdo() {
    setObjectName(QStringLiteral("FFolyoAd"));
    tDBG->eTableName = QStringLiteral("FOLYOISL");
    tDBG->eColumns = QStringLiteral("FOLYOISLID,RECID,DEPT,TARIH,BORC");
    tDBG->eOrder = QStringLiteral("FOLYOISLID");
    tDBG->eWindowRows = kWindow;
  }
};

std::unique_ptr<TFFolyoAdo> folyoFormu(const QString& home) {
  QDir().mkpath(home + QStringLiteral("/Tnm"));
  IniFile ini(home + QStringLiteral("/Tnm/FFolyoAd.tnm"));
  ini.load();
  for (const char* f : {"FOLYOISLID", "RECID", "DEPT", "TARIH", "BORC"})
    ini.writeString(QStringLiteral("Alanlar"), QLatin1String(f), QLatin1String(f) + QStringLiteral(",80"));
  if (!ini.save()) throw EError(ini.errorString());
  auto f = std::make_unique<TFFolyoAdo>();
  f->AP = 1;
  f->FormCreate();
  f->AlanlariOku();
  return f;
}

void filitrele(TFFolyoAdo& f, const QString& text) {
  f.FiltreEdit(QStringLiteral("DEPT"))->setText(text);
  f.SonSorgu.clear();
  f.Filitrele();
  TDDSet* ds = f.ListeVeriSeti();
  if (!ds->Windowed()) throw EError(QStringLiteral("the list was read whole"));
  if (ds->RowsHeld() > kWindow * ds->eWindowsKept) throw EError(QStringLiteral("more rows held than windows"));
  if (ds->RecordCount() > 0) ds->First();
}

void filterFirstWindow(benchmark::State& st, const QString& text) {
  BenchEnv& env = BenchEnv::get();
  auto form = folyoFormu(env.home());
  filitrele(*form, text);
  TDDSet* ds = form->ListeVeriSeti();
  const QString stmt = ds->ComposeSelect();
  // Its first rows through its own TOP: a LIMIT put after a statement with a TOP would be a second one.
  const QString top = ds->eTop;
  if (top.isEmpty() || top.toInt() > kWindow) ds->eTop = QString::number(kWindow);
  const QString first = ds->ComposeSelect();
  ds->eTop = top;
  if (!stmt.contains(QLatin1String(" WHERE "))) throw EError(QStringLiteral("the filter text added no condition: ") + stmt);
  RawStatement count(env.raw().handle(), QStringLiteral("SELECT COUNT(*) FROM (") + stmt + QStringLiteral(") X"));
  RawStatement page(env.raw().handle(), first);
  auto raw = [&] {
    auto n = count.ReadRowsVariant();
    auto rows = page.ReadRowsVariant();
    if (n.front().front().toInt() > 0 && rows.empty()) throw EError(QStringLiteral("no rows"));
    return rows;
  };
  Bench::Compare(st, [&] { filitrele(*form, text); }, [&] { raw(); }, Bench::Batch(5));
  st.counters["rows_held"] = double(form->ListeVeriSeti()->RowsHeld());
  st.SetLabel(QStringLiteral("sqlite3: the same statement's count, then its first %1 rows").arg(kWindow).toStdString());
}

void FilterPrefix(benchmark::State& st) { filterFirstWindow(st, QStringLiteral("O")); }
void FilterAll(benchmark::State& st) { filterFirstWindow(st, QStringLiteral("%")); }

[[maybe_unused]] static const auto* r1 = Bench::Case("older standard form, text prefix filter, first window", FilterPrefix, 10);
[[maybe_unused]] static const auto* r2 = Bench::Case("older standard form, \"%\" over 1,000,000 rows, first window", FilterAll, 10);

}  // namespace
