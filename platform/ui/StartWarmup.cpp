#include "platform/ui/StartWarmup.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <fontconfig/fontconfig.h>
#include <unicode/ucol.h>

#include <pthread.h>
#include <sched.h>
#include <system_error>

void StartWarmup::LoadLibraries() {
  // Opening the collator loads the root and Turkish rules into ICU's shared cache; the
  // connections' own collators are then made from it.
  UErrorCode status = U_ZERO_ERROR;
  if (UCollator* c = ucol_open("tr", &status)) ucol_close(c);
  // Makes fontconfig's current configuration (Qt's font database asks for the same one).
  FcInit();
}

void StartWarmup::LoadSqliteDriver() {
  if (!QCoreApplication::instance()) return;
  // The driver plugin is found (the plugin folders read, each plugin's metadata) and loaded
  // once per process; a connection of this thread's own, in memory and dropped at once,
  // does both and runs the engine's parser and statements once.
  const QString name = QStringLiteral("gisemo-warmup");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (db.open()) {
      QSqlQuery q(db);
      q.exec(QStringLiteral("CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT)"));
      q.exec(QStringLiteral("CREATE INDEX IX_T_B ON T (B)"));
      q.exec(QStringLiteral("SELECT A, B FROM T WHERE B = 'x' ORDER BY A"));
      q.finish();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
}

void StartWarmup::FillFontDatabase() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  // Registers every family (the database is global, behind its own lock) and finds the
  // default font's fallbacks (kept in it too); the font engine itself is this thread's.
  QFontDatabase::families();
  QFontMetrics(QGuiApplication::font()).height();
}

std::thread StartWarmup::startElsewhere(std::function<void()> work) {
  cpu_set_t all;
  CPU_ZERO(&all);
  const bool known = sched_getaffinity(0, sizeof all, &all) == 0;
  std::thread t([all, known, work = std::move(work)] {
    // Free to move again once running.
    if (known) pthread_setaffinity_np(pthread_self(), sizeof all, &all);
    // A warm-up that fails only leaves its work to the main thread, which meets the same
    // failure there and reports it; an exception must not end the program from here.
    try {
      work();
    } catch (...) {
    }
  });
  cpu_set_t others = all;
  const int here = sched_getcpu();
  if (here >= 0) CPU_CLR(here, &others);
  if (known && CPU_COUNT(&others) > 0) pthread_setaffinity_np(t.native_handle(), sizeof others, &others);
  return t;
}

StartWarmup::StartWarmup() {
  try {
    libraries_ = startElsewhere([this] { runLibraries(); });
  } catch (const std::system_error&) {
    // No thread to be had: the main thread pays it when it gets there, as before.
  }
}

void StartWarmup::runLibraries() {
  struct Done {
    StartWarmup* w;
    // Also when the work raised: the main thread then meets the failure itself.
    ~Done() {
      {
        const std::lock_guard<std::mutex> held(w->lock_);
        w->librariesDone_ = true;
      }
      w->changed_.notify_all();
    }
  };
  {
    const Done done{this};
    LoadLibraries();
  }
  std::unique_lock<std::mutex> held(lock_);
  changed_.wait(held, [this] { return step_ != Step::Waiting; });
  if (step_ != Step::Fonts) return;
  held.unlock();
  FillFontDatabase();
}

void StartWarmup::applicationReady() {
  {
    const std::lock_guard<std::mutex> held(lock_);
    if (step_ != Step::Waiting) return;
    step_ = Step::Fonts;
  }
  changed_.notify_all();
  try {
    driver_ = startElsewhere(&StartWarmup::LoadSqliteDriver);
  } catch (const std::system_error&) {
  }
}

void StartWarmup::fontConfigReady() {
  std::unique_lock<std::mutex> held(lock_);
  if (!libraries_.joinable()) return;  // no thread: the main thread makes it
  changed_.wait(held, [this] { return librariesDone_; });
}

void StartWarmup::wait() {
  {
    const std::lock_guard<std::mutex> held(lock_);
    if (step_ == Step::Waiting) step_ = Step::Stop;
  }
  changed_.notify_all();
  if (libraries_.joinable()) libraries_.join();
  if (driver_.joinable()) driver_.join();
}

StartWarmup::~StartWarmup() { wait(); }
