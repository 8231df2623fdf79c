#pragma once
// Work every start pays on the way to the first window, begun on a thread of its own at the
// start of main() so it overlaps the application object and the database open: the font
// configuration (parsed XML and font caches, which the first text measurement needs) and
// ICU's Turkish collation rules (which the first connection's first comparison needs);
// once the application object is there, Qt's SQLite driver plugin and its font database
// (every family registered, the default font's fallbacks). These libraries keep what they
// load process-wide behind their own locks, so the main thread later finds it done, or
// waits inside them for the part still being made.
#include <condition_variable>
#include <mutex>
#include <thread>

class StartWarmup {
 public:
  StartWarmup();
  ~StartWarmup();
  StartWarmup(const StartWarmup&) = delete;
  StartWarmup& operator=(const StartWarmup&) = delete;

  // The application object exists: the font database may be filled.
  void applicationReady();
  // Waits for the thread (telling it to skip what it has not begun); called before the
  // application object goes, since Qt's font database hands fontconfig's configuration
  // back then.
  void wait();

  // What the thread does, callable on their own (tests).
  static void LoadLibraries();
  static void LoadSqliteDriver();
  static void FillFontDatabase();

 private:
  enum class Step { Waiting, Fonts, Stop };
  void run();

  std::mutex lock_;
  std::condition_variable changed_;
  Step step_ = Step::Waiting;
  std::thread thread_;
};
