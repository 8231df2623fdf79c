// One-row reads of the card desk on the scaled database: a card's guest row by its number
// (SQLKayitVar, and a dataset composed from its properties), one value (SQLLookup), and
// the desk's card lookup with its balance subquery. The raw side runs the same statement,
// prepared once, and reads the row into plain C values.
#include <benchmark/benchmark.h>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kBatch = 200;
constexpr int kIterations = 30;

const char* const kRawLabel = "sqlite3, prepared once, C types";

int card() { return ScaledDatabase::RegularDeskCard(); }
QString cardNumber() { return ScaledDatabase::CardNumber(card()); }

// What a caller of the row does: every field's value once.
void readFields(const TDDSet& ds) {
  for (int i = 0; i < ds.FieldCount(); ++i) {
    QVariant v = ds.Fields(i)->Value();
    benchmark::DoNotOptimize(v);
  }
}

void readRawRow(RawStatement& raw) {
  if (raw.ReadRowsC() != 1) throw EError(QStringLiteral("raw: not one row"));
  benchmark::DoNotOptimize(raw.cells().data());
}

void CardOpenSQLKayitVar(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  const QString sql = QStringLiteral("SELECT * FROM REZKISI WHERE MKARTNO=") + SQLTirnak(cardNumber());
  RawStatement raw(env.raw().handle(), sql);
  Bench::Compare(
      st,
      [&] {
        if (!SQLKayitVar(sql)) throw EError(QStringLiteral("card not found"));
        readFields(*FSDM->qRapor);
      },
      [&] { readRawRow(raw); }, Bench::Batch(kBatch));
  st.SetLabel(kRawLabel);
}

void CardOpenDataset(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  TDDSet ds;
  ds.eTableName = QStringLiteral("REZKISI");
  ds.eFilter = QStringLiteral("MKARTNO=") + SQLTirnak(cardNumber());
  RawStatement raw(env.raw().handle(), ds.ComposeSelect());
  Bench::Compare(
      st,
      [&] {
        ds.Close();
        ds.Open();
        if (ds.RecordCount() != 1) throw EError(QStringLiteral("card not found"));
        readFields(ds);
      },
      [&] { readRawRow(raw); }, Bench::Batch(kBatch));
  st.SetLabel(kRawLabel);
}

void LookupOneValue(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  const QString sql = QStringLiteral("SELECT AD FROM REZKISI WHERE REZKISIID=") + QString::number(card());
  RawStatement raw(env.raw().handle(), sql);
  Bench::Compare(
      st,
      [&] {
        QString v = SQLLookup(sql);
        if (v.isEmpty()) throw EError(QStringLiteral("no value"));
        benchmark::DoNotOptimize(v);
      },
      [&] { readRawRow(raw); }, Bench::Batch(kBatch));
  st.SetLabel(kRawLabel);
}

// The desk's lookup after "Kontrol Et": the card under the pseudo stay and its balance.
void DeskCardLookup(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  const QString sql =
      QStringLiteral("SELECT REZKISIID,AD,SOYAD,TELEFON,KTIPI,(SELECT ROUND(ISNULL(SUM(BORC),0)*-1,2) FROM FOLYOISL "
                     "WHERE FOLYOISL.RECID=REZKISI.REZKISIID) AS BAKIYE, ISNULL(GIZLI,0) AS ANLIKKART FROM REZKISI "
                     "WHERE KNO IN(SELECT CIN.KNO FROM CIN WHERE ODANO=") +
      SQLTirnak(QStringLiteral("GISEMO")) + QStringLiteral(") AND  MKARTNO=") + SQLTirnak(cardNumber());
  RawStatement raw(env.raw().handle(), sql);
  Bench::Compare(
      st,
      [&] {
        if (!SQLKayitVar(sql)) throw EError(QStringLiteral("card not found"));
        readFields(*FSDM->qRapor);
      },
      [&] { readRawRow(raw); }, Bench::Batch(kBatch));
  st.SetLabel(kRawLabel);
}

[[maybe_unused]] static const auto* r1 = Bench::Case("one-row card open: SQLKayitVar", CardOpenSQLKayitVar, kIterations);
[[maybe_unused]] static const auto* r2 = Bench::Case("one-row card open: TDDSet::Open", CardOpenDataset, kIterations);
[[maybe_unused]] static const auto* r3 = Bench::Case("SQLLookup of one value", LookupOneValue, kIterations);
[[maybe_unused]] static const auto* r4 = Bench::Case("desk card lookup with balance", DeskCardLookup, kIterations);

}  // namespace
