// One-row reads as the system composes them, with a different value in the text every call:
// 1,000 card numbers (or guest keys) drawn from the scaled database, in turn. Beside each,
// raw sqlite3 runs the statement prepared once with the value bound. The cases of
// CardLookupBench repeat one text; these show what a desk or a report function that looks up
// another key per call gets.
#include <benchmark/benchmark.h>

#include <vector>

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

// Runs each lookup with a key that changes from call to call, and has the raw side bind the same
// key to a statement prepared before the timing. The two sides draw from separate Cards objects
// that start at the same key, so they walk the same sequence however their calls are interleaved.
// Both sides check that something was found before its values count as read; a missing card raises
// out of the case.
constexpr int kCards = 1000;
constexpr int kBatch = 200;
constexpr int kIterations = 30;

const char* const kRawLabel = "sqlite3, prepared once, value bound, C types";

// The cards in turn, each side with its own position.
class Cards {
 public:
  // The keys are collected here, ahead of the timing, so next() inside the timed closures only
  // indexes a vector.
  Cards() {
    for (int k = 0; k < kCards; ++k) ids_.push_back(ScaledDatabase::RegularDeskCard(k));
  }
  // Wraps after the last key: the call at position 999 sets the position back to 0, so call 1,001
  // returns the first key again.
  int next() {
    const int id = ids_[size_t(pos_)];
    pos_ = (pos_ + 1) % kCards;
    return id;
  }

 private:
  std::vector<int> ids_;
  int pos_ = 0;
};

// DoNotOptimize keeps the compiler from dropping reads whose values are not used otherwise.
void readFields(const TDDSet& ds) {
  for (int i = 0; i < ds.FieldCount(); ++i) {
    QVariant v = ds.Fields(i)->Value();
    benchmark::DoNotOptimize(v);
  }
}

// The caller must have bound the key already. No row raises, and so does a second one.
void readRawRow(RawStatement& raw) {
  if (raw.ReadRowsC() != 1) throw EError(QStringLiteral("raw: not one row"));
  benchmark::DoNotOptimize(raw.cells().data());
}

// Ends at the equals sign so that each case can append its own form of the key: a quoted literal,
// ? or :NO.
const QString kCardSql = QStringLiteral("SELECT * FROM REZKISI WHERE MKARTNO=");

// Binds before reading, since the row count checked in readRawRow depends on the key. sqlite3
// numbers parameters from 1.
void rawCard(RawStatement& raw, Cards& cards) {
  raw.Bind(1, ScaledDatabase::CardNumber(cards.next()));
  readRawRow(raw);
}

void DistinctCardOpenLiteral(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  RawStatement raw(env.raw().handle(), kCardSql + QLatin1Char('?'));
  Cards ours, theirs;
  TDDSet ds;
  Bench::Compare(
      st,
      [&] {
        // The dataset is still open from the preceding call, so it is closed before it gets a new
        // text.
        ds.Close();
        ds.CommandText = kCardSql + SQLTirnak(ScaledDatabase::CardNumber(ours.next()));
        ds.Open();
        if (ds.RecordCount() != 1) throw EError(QStringLiteral("card not found"));
        readFields(ds);
      },
      [&] { rawCard(raw, theirs); }, Bench::Batch(kBatch));
  st.SetLabel(kRawLabel);
}

void DistinctCardSQLKayitVar(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  RawStatement raw(env.raw().handle(), kCardSql + QLatin1Char('?'));
  Cards ours, theirs;
  Bench::Compare(
      st,
      [&] {
        if (!SQLKayitVar(kCardSql + SQLTirnak(ScaledDatabase::CardNumber(ours.next()))))
          throw EError(QStringLiteral("card not found"));
        // The row found by SQLKayitVar is read from the shared FSDM->qRapor, so this must follow
        // directly, before another query uses that dataset.
        readFields(*FSDM->qRapor);
      },
      [&] { rawCard(raw, theirs); }, Bench::Batch(kBatch));
  st.SetLabel(kRawLabel);
}

void DistinctLookupOneValue(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  const QString sql = QStringLiteral("SELECT AD FROM REZKISI WHERE REZKISIID=");
  RawStatement raw(env.raw().handle(), sql + QLatin1Char('?'));
  Cards ours, theirs;
  Bench::Compare(
      st,
      [&] {
        QString v = SQLLookup(sql + QString::number(ours.next()));
        // An empty string counts as not found, so a card whose AD is empty would raise here too.
        if (v.isEmpty()) throw EError(QStringLiteral("no value"));
        benchmark::DoNotOptimize(v);
      },
      [&] {
        // The key is bound as an integer here, where rawCard binds the card number as text.
        raw.Bind(1, theirs.next());
        readRawRow(raw);
      },
      Bench::Batch(kBatch));
  st.SetLabel(kRawLabel);
}

void DistinctCardOpenParameter(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  RawStatement raw(env.raw().handle(), kCardSql + QLatin1Char('?'));
  Cards ours, theirs;
  TDDSet ds;
  // The text is set once, before the timing; between Close and Open only the value of NO changes.
  ds.CommandText = kCardSql + QStringLiteral(":NO");
  ds.eNotClrCT = true;
  Bench::Compare(
      st,
      [&] {
        ds.Close();
        ds.ParamByName(QStringLiteral("NO"))->Value = ScaledDatabase::CardNumber(ours.next());
        ds.Open();
        if (ds.RecordCount() != 1) throw EError(QStringLiteral("card not found"));
        readFields(ds);
      },
      [&] { rawCard(raw, theirs); }, Bench::Batch(kBatch));
  st.SetLabel(kRawLabel);
}

[[maybe_unused]] static const auto* r1 =
    Bench::Case("1,000 cards: TDDSet::Open, MKARTNO='<n>' literal", DistinctCardOpenLiteral, kIterations);
[[maybe_unused]] static const auto* r2 = Bench::Case("1,000 cards: SQLKayitVar, literal", DistinctCardSQLKayitVar, kIterations);
[[maybe_unused]] static const auto* r3 =
    Bench::Case("1,000 keys: SQLLookup of one value, literal", DistinctLookupOneValue, kIterations);
[[maybe_unused]] static const auto* r4 =
    Bench::Case("1,000 cards: TDDSet::Open with a :NO parameter", DistinctCardOpenParameter, kIterations);

}  // namespace
