// Start-up: from spawning the program to the first paint of its login window, on a fresh
// demo home (made just before, never started) and on a used one (started before), against
// spawning a bare Qt main window to its first paint. Both print "ilk-boyama" at that paint
// and end there; the measurement stops when that line is read, their exits are not timed.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "bench/support/Compare.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kIterations = 60;  // spawns vary by milliseconds: enough of them for a steady median

QProcessEnvironment environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("GISEMO_ILK_BOYAMA"), QStringLiteral("FLogin"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("GISEMO_KART_UCRETI_IPTAL_SIFRESI"), QStringLiteral("abc"));
  return env;
}

// Runs a program to its first paint; raises when it ends without one. The process is left
// in *running to end on its own: its exit comes after the measured start (finish()).
void toFirstPaint(std::unique_ptr<QProcess>* running, const QString& program, const QStringList& args) {
  auto p = std::make_unique<QProcess>();
  p->setProcessEnvironment(environment());
  p->setProgram(program);
  p->setArguments(args);
  p->start();
  if (!p->waitForStarted(10000)) throw EError(QStringLiteral("%1 did not start").arg(program));
  QByteArray out;
  while (!out.contains("ilk-boyama")) {
    if (!p->waitForReadyRead(60000)) break;
    out += p->readAllStandardOutput();
  }
  if (!out.contains("ilk-boyama")) {
    p->waitForFinished(10000);
    throw EError(QStringLiteral("%1 ended without a first paint: %2 %3")
                     .arg(program, QString::fromLocal8Bit(out), QString::fromLocal8Bit(p->readAllStandardError())));
  }
  *running = std::move(p);
}

void finish(std::unique_ptr<QProcess>* running) {
  if (*running) (*running)->waitForFinished(10000);
  running->reset();
}

void makeDemoHome(const QString& home) {
  QProcess p;
  p.setProcessEnvironment(environment());
  p.start(QStringLiteral(GISEMO_PROGRAM_PATH), {QStringLiteral("--make-demo-home"), QStringLiteral("--home"), home});
  if (!p.waitForFinished(120000) || p.exitCode() != 0)
    throw EError(QStringLiteral("the demo home was not made: ") + QString::fromLocal8Bit(p.readAllStandardError()));
}

// Each side's last process, ended after its measured start.
std::unique_ptr<QProcess> g_ours, g_bare;

void bare() { toFirstPaint(&g_bare, QStringLiteral(GISEMO_BARE_WINDOW_PATH), {}); }

Bench::CompareOptions options(bool warmup) {
  Bench::CompareOptions o = Bench::Batch(1, warmup);
  o.afterOurs = [] { finish(&g_ours); };
  o.afterRaw = [] { finish(&g_bare); };
  return o;
}

void StartFreshHome(benchmark::State& st) {
  std::unique_ptr<QTemporaryDir> dir;
  Bench::CompareOptions o = options(false);
  auto fresh = [&] {
    dir = std::make_unique<QTemporaryDir>();
    makeDemoHome(dir->path() + QStringLiteral("/home"));
  };
  fresh();
  o.afterOurs = [&] {
    finish(&g_ours);
    fresh();
  };
  Bench::Compare(
      st,
      [&] {
        toFirstPaint(&g_ours, QStringLiteral(GISEMO_PROGRAM_PATH),
                     {QStringLiteral("--home"), dir->path() + QStringLiteral("/home")});
      },
      bare, o);
  finish(&g_ours);
  finish(&g_bare);
  st.SetLabel("bare Qt main window to its first paint");
}

void StartUsedHome(benchmark::State& st) {
  QTemporaryDir dir;
  const QString home = dir.path() + QStringLiteral("/home");
  makeDemoHome(home);
  const QStringList args{QStringLiteral("--home"), home};
  toFirstPaint(&g_ours, QStringLiteral(GISEMO_PROGRAM_PATH), args);
  finish(&g_ours);
  // A used home is one left for a while since its last start, as a desk's is: what the
  // program reads of files unchanged for more than 2 s it keeps (platform/os/FileStamp.h),
  // and the files of a start seconds ago have not settled yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  Bench::Compare(
      st, [&] { toFirstPaint(&g_ours, QStringLiteral(GISEMO_PROGRAM_PATH), args); }, bare, options(true));
  finish(&g_ours);
  finish(&g_bare);
  st.SetLabel("bare Qt main window to its first paint");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("start to the login window, fresh demo home", StartFreshHome, kIterations);
[[maybe_unused]] static const auto* r2 = Bench::Case("start to the login window, used home", StartUsedHome, kIterations);

}  // namespace
