// Start-up: from spawning the program to the first paint of its login window, on a fresh
// demo home (made just before, never started) and on a used one (started before), against
// spawning a bare Qt main window to its first paint. Both print "ilk-boyama" at that paint
// and end there.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "bench/support/Compare.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kIterations = 24;  // spawns vary by milliseconds: enough of them for a steady median

QProcessEnvironment environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("GISEMO_ILK_BOYAMA"), QStringLiteral("FLogin"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("GISEMO_KART_UCRETI_IPTAL_SIFRESI"), QStringLiteral("abc"));
  return env;
}

// Runs a program to its first paint; raises when it ends without one.
void toFirstPaint(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessEnvironment(environment());
  p.setProgram(program);
  p.setArguments(args);
  p.start();
  if (!p.waitForStarted(10000)) throw EError(QStringLiteral("%1 did not start").arg(program));
  QByteArray out;
  while (!out.contains("ilk-boyama")) {
    if (!p.waitForReadyRead(60000)) break;
    out += p.readAllStandardOutput();
  }
  p.waitForFinished(10000);
  if (!out.contains("ilk-boyama"))
    throw EError(QStringLiteral("%1 ended without a first paint: %2 %3")
                     .arg(program, QString::fromLocal8Bit(out), QString::fromLocal8Bit(p.readAllStandardError())));
}

void makeDemoHome(const QString& home) {
  QProcess p;
  p.setProcessEnvironment(environment());
  p.start(QStringLiteral(GISEMO_PROGRAM_PATH), {QStringLiteral("--make-demo-home"), QStringLiteral("--home"), home});
  if (!p.waitForFinished(120000) || p.exitCode() != 0)
    throw EError(QStringLiteral("the demo home was not made: ") + QString::fromLocal8Bit(p.readAllStandardError()));
}

void bare() { toFirstPaint(QStringLiteral(GISEMO_BARE_WINDOW_PATH), {}); }

void StartFreshHome(benchmark::State& st) {
  std::unique_ptr<QTemporaryDir> dir;
  Bench::CompareOptions o = Bench::Batch(1, false);
  auto fresh = [&] {
    dir = std::make_unique<QTemporaryDir>();
    makeDemoHome(dir->path() + QStringLiteral("/home"));
  };
  fresh();
  o.afterOurs = fresh;
  Bench::Compare(
      st,
      [&] {
        toFirstPaint(QStringLiteral(GISEMO_PROGRAM_PATH), {QStringLiteral("--home"), dir->path() + QStringLiteral("/home")});
      },
      bare, o);
  st.SetLabel("bare Qt main window to its first paint");
}

void StartUsedHome(benchmark::State& st) {
  QTemporaryDir dir;
  const QString home = dir.path() + QStringLiteral("/home");
  makeDemoHome(home);
  const QStringList args{QStringLiteral("--home"), home};
  toFirstPaint(QStringLiteral(GISEMO_PROGRAM_PATH), args);
  // A used home is one left for a while since its last start, as a desk's is: what the
  // program reads of files unchanged for more than 2 s it keeps (platform/os/FileStamp.h),
  // and the files of a start seconds ago have not settled yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  Bench::Compare(
      st, [&] { toFirstPaint(QStringLiteral(GISEMO_PROGRAM_PATH), args); }, bare, Bench::Batch(1, true));
  st.SetLabel("bare Qt main window to its first paint");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("start to the login window, fresh demo home", StartFreshHome, kIterations);
[[maybe_unused]] static const auto* r2 = Bench::Case("start to the login window, used home", StartUsedHome, kIterations);

}  // namespace
