#pragma once
// Work every start pays on the way to the first window, done on threads of their own so it
// overlaps the application object and the database open. From the start of main(): the
// font configuration (parsed XML and font caches, which the first text measurement needs)
// and ICU's Turkish collation rules (which the first connection's first comparison needs),
// then, once the application object is there, Qt's font database (every family
// registered, the default font's fallbacks). From the application object on, beside it:
// Qt's SQLite driver plugin (found, loaded) and the engine's own code run once. Qt and ICU
// keep what they load process-wide behind their own locks, so the main thread later finds
// it done, or waits inside them for the part still being made; fontconfig does not, so the
// main thread waits for it here (fontConfigReady).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class StartWarmup {
 public:
  StartWarmup();
  ~StartWarmup();
  StartWarmup(const StartWarmup&) = delete;
  StartWarmup& operator=(const StartWarmup&) = delete;

  // The application object exists: the font database may be filled, the driver loaded.
  void applicationReady();
  // Waits until the first thread has made fontconfig's configuration; called before the
  // main thread's first text measurement. Fontconfig does not wait for a configuration
  // being made on another thread: it makes a second one of its own and throws one away, so
  // a main thread that came first would parse it all again instead of waiting for the rest.
  void fontConfigReady();
  // Waits for the threads (telling them to skip what they have not begun); called before
  // the application object goes, since Qt's font database hands fontconfig's
  // configuration back then.
  void wait();

  // What the threads do, callable on their own (tests).
  static void LoadLibraries();
  static void LoadSqliteDriver();
  static void FillFontDatabase();

 private:
  enum class Step { Waiting, Fonts, Stop };
  void runLibraries();
  // A new thread is put on another processor than this one: left to the scheduler it may
  // wait beside the busy main thread for milliseconds before it first runs.
  static std::thread startElsewhere(std::function<void()> work);

  std::mutex lock_;
  std::condition_variable changed_;
  Step step_ = Step::Waiting;
  bool librariesDone_ = false;
  std::thread libraries_;
  std::thread driver_;
};
