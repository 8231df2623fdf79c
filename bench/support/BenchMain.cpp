// Main of the bench executable: the application object on the offscreen platform (the
// SQL drivers and the wait cursor need one), the Google Benchmark flags, the table.
#include <benchmark/benchmark.h>

#include <QDialog>
#include <cstdio>
#include <exception>

#include "bench/support/BenchEnv.h"
#include "bench/support/DeskChild.h"
#include "bench/support/TableReporter.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "platform/ui/GisemoApplication.h"

namespace {

// Nobody answers a dialog during a bench run: a message box means the case failed.
class NoDialogs : public DialogHost {
 public:
  int exec(QDialog* dlg) override { throw EError(QStringLiteral("dialog shown: ") + DialogHost::describe(dlg)); }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (DeskChildRequested()) {
    GisemoApplication app(argc, argv);
    return DeskChildMain();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GisemoApplication app(argc, argv);
  NoDialogs noDialogs;
  DialogHost::install(&noDialogs);
  int rc = 0;
  try {
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench: %s\n", e.what());
    rc = 1;
  }
  BenchEnv::shutdown();
  DialogHost::install(nullptr);
  benchmark::Shutdown();
  return rc;
}
