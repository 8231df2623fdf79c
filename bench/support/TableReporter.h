#pragma once
// Prints one table once every case has run: case, ours, raw, ratio, and the memory
// columns where a case measures memory; a line per finished case goes to stderr meanwhile.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Row {
    std::string name, label, error;
    benchmark::UserCounters counters;
  };
  std::vector<Row> rows_;
};
