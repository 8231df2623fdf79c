/*
 * Collects benchmark results as runs finish and prints them as one aligned text table at the end.
 * ReportRuns appends a row to rows_ for an iteration run; Finalize turns the rows into text cells,
 * measures the shown columns and prints header, rule and body. Progress goes to stderr, so stdout
 * carries just the table and its legend. Rows hold their own copies of names, messages and
 * counters, so Finalize does not depend on the Run objects still existing.
 */
#include "bench/support/TableReporter.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// Picks the unit by size, a limit itself belonging to the larger unit: 0.0000025 gives "2.5 us"
// and exactly 0.001 gives "1.00 ms".
std::string seconds(double s) {
  if (s < 1e-6) return format("%.0f ns", s * 1e9);
  if (s < 1e-3) return format("%.1f us", s * 1e6);
  if (s < 1) return format("%.2f ms", s * 1e3);
  return format("%.2f s", s);
}

std::string bytes(double b) { return format("%.1f MiB", b / (1024.0 * 1024.0)); }

std::string ratio(double r) { return format("%.2fx", r); }

// Null means the case did not set that counter, which Finalize keeps apart from a measured zero.
// The pointer leads into c, so c must outlive it.
const benchmark::Counter* find(const benchmark::UserCounters& c, const char* key) {
  const auto it = c.find(key);
  return it == c.end() ? nullptr : &it->second;
}

// Display width of UTF-8 text (code points).
size_t width(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such as
  // ü counts as 1.
  return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

bool TableReporter::ReportContext(const Context&) {
  std::fprintf(stderr, "bench: running...\n");
  return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    // Aggregates over repetitions, such as mean or median, arrive as runs of their own and would
    // add extra rows.
    if (r.run_type != Run::RT_Iteration) continue;
    rows_.push_back({r.run_name.function_name, r.report_label, r.error_occurred ? r.error_message : std::string(), r.counters});
    std::fprintf(stderr, "  %s: %.1f s\n", r.run_name.function_name.c_str(), r.real_accumulated_time);
  }
}

void TableReporter::Finalize() {
  const std::vector<std::string> head = {"case", "ours", "raw", "ratio", "mem ours", "mem raw", "mem ratio",
                                         "peak ours", "peak raw", "raw is"};
  std::vector<std::vector<std::string>> cells;
  for (const Row& row : rows_) {
    std::vector<std::string> c(head.size());
    c[0] = row.name;
    c[9] = row.label;
    if (!row.error.empty()) {
      c[1] = "error: " + row.error;
    } else {
      const auto* ours = find(row.counters, "ours");
      const auto* raw = find(row.counters, "raw");
      const auto* rt = find(row.counters, "ratio");
      c[1] = ours ? seconds(ours->value) : "not built yet";
      c[2] = raw ? seconds(raw->value) : "";
      c[3] = rt ? ratio(rt->value) : "-";
      const auto* mo = find(row.counters, "mem_ours");
      const auto* mr = find(row.counters, "mem_raw");
      if (mo) c[4] = bytes(mo->value);
      if (mr) c[5] = bytes(mr->value);
      // Needs both sizes, and a zero divisor leaves the cell blank; 3 MiB against 2 MiB gives
      // "1.50x".
      if (mo && mr && mr->value > 0) c[6] = ratio(mo->value / mr->value);
      if (const auto* p = find(row.counters, "peak_ours")) c[7] = bytes(p->value);
      if (const auto* p = find(row.counters, "peak_raw")) c[8] = bytes(p->value);
    }
    cells.push_back(std::move(c));
  }
  // Memory columns only when some case measured memory.
  const bool memory = std::any_of(cells.begin(), cells.end(), [](const auto& c) { return !c[4].empty(); });
  std::vector<size_t> cols = {0, 1, 2, 3};
  if (memory) cols.insert(cols.end(), {4, 5, 6, 7, 8});
  cols.push_back(9);
  std::vector<size_t> w(head.size(), 0);
  for (size_t k : cols) {
    w[k] = width(head[k]);
    for (const auto& c : cells) w[k] = std::max(w[k], width(c[k]));
  }
  auto line = [&](const std::vector<std::string>& c) {
    std::string out;
    for (size_t i = 0; i < cols.size(); ++i) {
      const size_t k = cols[i];
      // w[k] is the maximum over header and cells, so this unsigned subtraction cannot wrap.
      const std::string pad(w[k] - width(c[k]), ' ');
      const bool left = k == 0 || k == 9;
      // Text columns pad on the right, numbers on the left; the last column gets no padding, so
      // lines do not end in filler.
      out += left ? c[k] + (i + 1 < cols.size() ? pad : std::string()) : pad + c[k];
      if (i + 1 < cols.size()) out += "  ";
    }
    std::printf("%s\n", out.c_str());
  };
  std::printf("\n");
  line(head);
  std::vector<std::string> rule(head.size());
  for (size_t k : cols) rule[k] = std::string(w[k], '-');
  line(rule);
  for (const auto& c : cells) line(c);
  std::printf("\nours and raw: median time of one call, measured alternately in the same run; "
              "ratio = ours / raw.\nmem: heap held by the result while it is open; "
              "peak: growth of the resident set while it was made.\n");
  std::fflush(stdout);
}
