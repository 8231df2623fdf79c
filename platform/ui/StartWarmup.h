#pragma once
// Work every start pays on the way to the first window, begun on a thread of its own at the
// start of main() so it overlaps the application object and the database open: the font
// configuration (parsed XML and font caches, which the first text measurement needs) and
// ICU's Turkish collation rules (which the first connection's first comparison needs). Both
// libraries keep what they load process-wide and are thread-safe, so the main thread later
// finds it done, or waits inside the library for the part still being made.
#include <thread>

class StartWarmup {
 public:
  StartWarmup();
  ~StartWarmup();
  StartWarmup(const StartWarmup&) = delete;
  StartWarmup& operator=(const StartWarmup&) = delete;

  // Waits for the thread; called before the application object goes, since Qt's font
  // database hands fontconfig's configuration back then.
  void wait();

  // What the thread does, callable on its own (tests).
  static void Run();

 private:
  std::thread thread_;
};
