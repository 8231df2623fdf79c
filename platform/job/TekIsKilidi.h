#pragma once
// One job at a time on one client (an FTP or SMTP handle, a scanner session): a second
// caller is refused at once with a message, never waits on the user-interface thread and
// never touches what the running job uses. The lock is taken on the caller's thread and
// may be released from any thread (the worker that ends the job), so a job object can
// carry it along.
#include <QString>
#include <atomic>

class TekIsKilidi {
 public:
  // True when it was free and is now taken.
  bool al() { return !busy_.exchange(true, std::memory_order_acquire); }
  void birak() { busy_.store(false, std::memory_order_release); }
  bool mesgul() const { return busy_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> busy_{false};
};

// The scopes that hold it.
#include "platform/job/IsDenemesi.h"
#include "platform/job/IsKapsami.h"
