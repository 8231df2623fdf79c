/*
 * Watches over a blocking call from a second thread: when the deadline passes or the job is
 * stopped, it runs kes_ and repeats it about every 20 ms until the destructor sets bitti_. If
 * bitti_ comes first, kes_ does not run.
 */
#include "platform/job/SureBekcisi.h"

#include <algorithm>
#include <chrono>

#include "platform/job/IsDurumu.h"

SureBekcisi::SureBekcisi(int ms, std::function<void()> kes) : SureBekcisi(ms, std::move(kes), nullptr) {}

SureBekcisi::SureBekcisi(int ms, std::function<void()> kes, const IsDurumu* is) : kes_(std::move(kes)) {
  // Zero or a negative limit counts as 1 ms.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(1, ms));
  t_ = std::thread([this, until, is] {
    std::unique_lock<std::mutex> lock(m_);
    if (!is) {
      if (cv_.wait_until(lock, until, [this] { return bitti_; })) return;
      doldu_ = true;
    } else {
      // A stop is a flag: looked at every 20 ms until the deadline.
      for (;;) {
        // With a 50 ms limit the wake-ups fall near 20, 40 and 50 ms. A stop seen at the last one
        // wins over the timeout.
        const auto next = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        if (cv_.wait_until(lock, next, [this] { return bitti_; })) return;
        if (is->durdurulduMu()) {
          durduruldu_ = true;
          break;
        }
        if (std::chrono::steady_clock::now() >= until) {
          doldu_ = true;
          break;
        }
      }
    }
    // Under the lock: the destructor cannot end the call's objects while kes runs.
    do kes_();
    while (!cv_.wait_for(lock, std::chrono::milliseconds(20), [this] { return bitti_; }));
  });
}

SureBekcisi::~SureBekcisi() {
  {
    std::lock_guard<std::mutex> lock(m_);
    bitti_ = true;
  }
  cv_.notify_all();
  t_.join();
}

// Not to be called from kes_, which runs with m_ held.
bool SureBekcisi::doldu() const {
  std::lock_guard<std::mutex> lock(m_);
  return doldu_;
}

bool SureBekcisi::durduruldu() const {
  std::lock_guard<std::mutex> lock(m_);
  return durduruldu_;
}

QString ZamanAsimiMetni(int ms) {
  // 5000 gives "5 sn", 1500 gives "1500 ms".
  const QString sure = ms >= 1000 && ms % 1000 == 0 ? QStringLiteral("%1 sn").arg(ms / 1000)
                                                    : QStringLiteral("%1 ms").arg(ms);
  return QStringLiteral("%1 içinde tamamlanmadı (zaman aşımı)").arg(sure);
}
