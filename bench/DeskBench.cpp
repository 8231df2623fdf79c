// The card desk's main form on the scaled database: "Kontrol Et" from a typed number to a
// filled form (offscreen), for one card again and again and for 400 cards in turn, and the
// name search's statement, each beside the same statement through raw sqlite3.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QLineEdit>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/data/DDSet.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/dm/SDMState.h"
#include "desk/GisemoAyarlari.h"
#include "desk/GisemoKart.h"
#include "desk/GisemoTablolari.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kBatch = 100;
constexpr int kIterations = 20;

// LoadCardInfo's statement; the raw side binds the number and prepares it once.
QString lookupSql() {
  return QStringLiteral("SELECT REZKISIID,AD,SOYAD,TELEFON,KTIPI,(SELECT ROUND(ISNULL(SUM(BORC),0)*-1,2) FROM FOLYOISL "
                        "WHERE FOLYOISL.RECID=REZKISI.REZKISIID) AS BAKIYE, ISNULL(GIZLI,0) AS ANLIKKART FROM REZKISI "
                        "WHERE KNO IN(") +
         GisemoKonaklamaSorgusu() + QStringLiteral(") AND  MKARTNO=? ORDER BY REZKISIID");
}

// "Kontrol Et" on the given card numbers in turn: one number again and again, or as many
// as a desk sees in a while (more than a connection keeps prepared statements for).
void runLookupHandler(benchmark::State& st, const QStringList& numbers) {
  BenchEnv& env = BenchEnv::get();
  OdaNo = QStringLiteral("GISEMO");
  TFGisemoKart form;
  // The rights check reads its cached answer; the bench's cashier has no group to ask.
  YetkiKontrolAktif = false;
  RawStatement raw(env.raw().handle(), lookupSql());
  qsizetype nextOurs = 0, nextRaw = 0;
  Bench::Compare(
      st,
      [&] {
        form.EKartNo->setText(numbers[nextOurs++ % numbers.size()]);
        form.btnKontrolClick();
        if (form.LRezKisiId->text().isEmpty()) throw EError(QStringLiteral("card not found"));
      },
      [&] {
        raw.Bind(1, numbers[nextRaw++ % numbers.size()]);
        if (raw.ReadRowsC() != 1) throw EError(QStringLiteral("raw: not one row"));
        benchmark::DoNotOptimize(raw.cells().data());
      },
      Bench::Batch(kBatch));
  YetkiKontrolAktif = true;
  st.SetLabel("sqlite3, prepared once, number bound, C types");
}

void DeskLookupHandler(benchmark::State& st) {
  runLookupHandler(st, {ScaledDatabase::CardNumber(ScaledDatabase::RegularDeskCard())});
}

void DeskLookupHandlerManyCards(benchmark::State& st) {
  QStringList numbers;
  for (int n = 0; n < 400; ++n) numbers << ScaledDatabase::CardNumber(ScaledDatabase::RegularDeskCard(n));
  runLookupHandler(st, numbers);
}

void DeskNameSearch(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  OdaNo = QStringLiteral("GISEMO");
  const QString sql =
      QStringLiteral("SELECT REZKISIID,AD,SOYAD,ISNULL(CI,0) AS GELDI, CITARIHI AS GELISTARIHI, ISNULL(CO,0) AS CIKTI, "
                     "COUTTARIHI AS CIKISTARIHI,  MKARTNO,  (SELECT ISNULL(SUM(BORC),0)*-1 FROM FOLYOISL WHERE "
                     "FOLYOISL.RECID=REZKISI.REZKISIID) AS BAKIYE  FROM REZKISI WHERE KNO IN(") +
      GisemoKonaklamaSorgusu() + QStringLiteral(") AND AD LIKE 'Ay%' AND SOYAD LIKE 'Y%'");
  RawStatement raw(env.raw().handle(), sql);
  Bench::Compare(
      st,
      [&] {
        auto q = SQLSorguAc(sql);
        benchmark::DoNotOptimize(q->RecordCount());
      },
      [&] { benchmark::DoNotOptimize(raw.ReadRowsVariant().size()); }, Bench::Batch(5));
  st.SetLabel("sqlite3, prepared once, QVariant rows");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("desk Kontrol Et: typed number to filled form", DeskLookupHandler,
                                              kIterations);
[[maybe_unused]] static const auto* r2 = Bench::Case("desk Kontrol Et: 400 cards in turn", DeskLookupHandlerManyCards,
                                              kIterations);
[[maybe_unused]] static const auto* r3 = Bench::Case("desk name search (Bul)", DeskNameSearch, kIterations);

}  // namespace
