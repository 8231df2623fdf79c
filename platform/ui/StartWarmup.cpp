#include "platform/ui/StartWarmup.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSqlDatabase>

#include <fontconfig/fontconfig.h>
#include <unicode/ucol.h>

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
  // once per process; a connection of this thread's own, dropped at once, does both.
  const QString name = QStringLiteral("gisemo-warmup");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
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

StartWarmup::StartWarmup() {
  try {
    thread_ = std::thread(&StartWarmup::run, this);
  } catch (const std::system_error&) {
    // No thread to be had: the main thread pays it when it gets there, as before.
  }
}

void StartWarmup::run() {
  LoadLibraries();
  std::unique_lock<std::mutex> held(lock_);
  changed_.wait(held, [this] { return step_ != Step::Waiting; });
  if (step_ != Step::Fonts) return;
  held.unlock();
  LoadSqliteDriver();
  FillFontDatabase();
}

void StartWarmup::applicationReady() {
  {
    const std::lock_guard<std::mutex> held(lock_);
    if (step_ == Step::Waiting) step_ = Step::Fonts;
  }
  changed_.notify_all();
}

void StartWarmup::wait() {
  {
    const std::lock_guard<std::mutex> held(lock_);
    if (step_ == Step::Waiting) step_ = Step::Stop;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

StartWarmup::~StartWarmup() { wait(); }
