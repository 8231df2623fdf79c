#include "bench/support/Compare.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace Bench {
namespace {

using Clock = std::chrono::steady_clock;

double timeBatch(const Op& op, int batch) {
  const auto t0 = Clock::now();
  for (int i = 0; i < batch; ++i) op();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd);
}

// kB value of a line of /proc/self/status, in bytes.
double statusBytes(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double v = 0;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) {
      v = std::atof(line + n) * 1024.0;
      break;
    }
  std::fclose(f);
  return v;
}

}  // namespace

void Compare(benchmark::State& st, const Op& ours, const Op& raw, const CompareOptions& o) {
  // Every case starts from a trimmed heap: what an earlier case left in malloc's free
  // lists would spare the next one its page faults and make results depend on the order.
  malloc_trim(0);
  if (o.warmup) {
    if (ours) timeBatch(ours, o.batch);
    if (o.afterOurs) o.afterOurs();
    timeBatch(raw, o.batch);
    if (o.afterRaw) o.afterRaw();
  }
  std::vector<double> oursTimes, rawTimes;
  int iteration = 0;
  for (auto _ : st) {
    double total = 0;
    auto runOurs = [&] {
      if (!ours) return;
      const double t = timeBatch(ours, o.batch);
      oursTimes.push_back(t / o.batch);
      total += t;
      if (o.afterOurs) o.afterOurs();
    };
    auto runRaw = [&] {
      const double t = timeBatch(raw, o.batch);
      rawTimes.push_back(t / o.batch);
      total += t;
      if (o.afterRaw) o.afterRaw();
    };
    if (iteration++ % 2 == 0) {
      runOurs();
      runRaw();
    } else {
      runRaw();
      runOurs();
    }
    st.SetIterationTime(total);
  }
  const double r = median(rawTimes) * o.scale;
  st.counters["raw"] = r;
  if (ours) {
    const double m = median(oursTimes) * o.scale;
    st.counters["ours"] = m;
    st.counters["ratio"] = r > 0 ? m / r : 0;
  }
}

benchmark::internal::Benchmark* Case(const char* name, void (*fn)(benchmark::State&), int iterations) {
  // A failing case (a query error, a dialog that would wait for a person) is reported in
  // its row; the other cases still run.
  auto guarded = [fn](benchmark::State& st) {
    try {
      fn(st);
    } catch (const std::exception& e) {
      if (!st.error_occurred()) st.SkipWithError(e.what());
    }
  };
  return benchmark::RegisterBenchmark(name, guarded)
      ->Iterations(iterations)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

MemoryProbe::MemoryProbe() {
  malloc_trim(0);
  // "5" resets the peak resident set to the current one.
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  heap0_ = heapInUse();
  rss0_ = statusBytes("VmRSS:");
}

MemUse MemoryProbe::now() const {
  return {heapInUse() - heap0_, std::max(0.0, statusBytes("VmHWM:") - rss0_)};
}

void ReportMemory(benchmark::State& st, const MemUse& ours, const MemUse& raw) {
  st.counters["mem_ours"] = ours.held;
  st.counters["mem_raw"] = raw.held;
  st.counters["peak_ours"] = ours.peak;
  st.counters["peak_raw"] = raw.peak;
}

}  // namespace Bench
