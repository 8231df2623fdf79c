#pragma once
// Side-by-side measurement: our code and the raw sqlite3 path run alternately within one
// benchmark, so both see the same machine load, caches and file state, and the ratio
// comes from one run. Each iteration runs a batch of each side (the order swapped every
// iteration); the per-call medians become the counters "ours", "raw" and "ratio", which
// the table reporter prints.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace Bench {

using Op = std::function<void()>;

struct CompareOptions {
  int batch = 1;        // calls of each side per iteration
  bool warmup = true;   // one untimed batch of each side first
  // The reported times are for this many calls (a case measured in chunks of 50 rows
  // reports the time of 10,000 with 200).
  double scale = 1;
  // Untimed work after each batch (emptying a table the batch filled).
  Op afterOurs, afterRaw;
};

inline CompareOptions Batch(int calls, bool warmup = true) {
  CompareOptions o;
  o.batch = calls;
  o.warmup = warmup;
  return o;
}

// An empty ours measures the raw side only: our side is not built yet.
void Compare(benchmark::State& st, const Op& ours, const Op& raw, const CompareOptions& o = {});

// Registers a case with a fixed number of iterations (keeps the whole run short) and
// the time of both sides as the iteration time.
benchmark::internal::Benchmark* Case(const char* name, void (*fn)(benchmark::State&), int iterations);

// Memory a result holds while it is alive: the heap bytes in use (malloc's count) and
// the growth of the resident set at its peak while it was made.
struct MemUse {
  double held = 0;
  double peak = 0;
};

class MemoryProbe {
 public:
  MemoryProbe();  // trims the heap, resets the peak and takes the baseline
  MemUse now() const;

 private:
  double heap0_, rss0_;
};

// make() returns the result (any movable object); measured while it is held, then freed.
template <class Make>
MemUse MemoryOf(Make&& make) {
  MemoryProbe probe;
  auto held = make();
  benchmark::DoNotOptimize(held);
  return probe.now();
}

// Counters "mem_ours", "mem_raw", "peak_ours", "peak_raw" (bytes).
void ReportMemory(benchmark::State& st, const MemUse& ours, const MemUse& raw);

}  // namespace Bench
