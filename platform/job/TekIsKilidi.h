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

// Holds the lock for a scope; raises EError(mesgulMetni) when another job has it.
class IsKapsami {
 public:
  IsKapsami(TekIsKilidi& kilit, const QString& mesgulMetni);
  ~IsKapsami();
  IsKapsami(IsKapsami&& o) noexcept : kilit_(o.kilit_) { o.kilit_ = nullptr; }
  IsKapsami(const IsKapsami&) = delete;
  IsKapsami& operator=(const IsKapsami&) = delete;
  IsKapsami& operator=(IsKapsami&&) = delete;

 private:
  TekIsKilidi* kilit_;
};

// Holds the lock for a scope when it is free; otherwise false, with mesgulMetni in *hata
// (when given). For calls that report failure by their result rather than by raising.
class IsDenemesi {
 public:
  IsDenemesi(TekIsKilidi& kilit, QString* hata, const QString& mesgulMetni) : kilit_(kilit.al() ? &kilit : nullptr) {
    if (!kilit_ && hata) *hata = mesgulMetni;
  }
  ~IsDenemesi() {
    if (kilit_) kilit_->birak();
  }
  IsDenemesi(const IsDenemesi&) = delete;
  IsDenemesi& operator=(const IsDenemesi&) = delete;
  explicit operator bool() const { return kilit_ != nullptr; }

 private:
  TekIsKilidi* kilit_;
};
