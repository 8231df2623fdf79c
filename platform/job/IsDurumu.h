#pragma once
// What a job and its work share (platform/job/ArkaIs.h runs the job).
#include <QString>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

class ArkaIs;
void IsIlerleme(int yuzde, const QString& metin);
bool IsiCalistir(const QString& metin, const std::function<void()>& work);

// What a job and its work share; safe from any thread.
class IsDurumu {
 public:
  bool durdurulduMu() const { return durdur_.load(std::memory_order_acquire); }
  // Asks the work to stop: the flag, then every stopper registered (a socket's shutdown,
  // a library's cancel flag).
  void durdur();
  // Runs kes on durdur (at once when one was asked already). kes may run on any thread.
  void durdurunca(std::function<void()> kes);

 private:
  friend class ArkaIs;
  friend void IsIlerleme(int, const QString&);
  friend bool IsiCalistir(const QString&, const std::function<void()>&);
  std::atomic<bool> durdur_{false};
  std::mutex m_;
  std::condition_variable bittiCv_;
  bool bitti_ = false;  // the work has returned (under m_)
  std::vector<std::function<void()>> kesiciler_;
  ArkaIs* is_ = nullptr;
  std::exception_ptr hata_;
};
