#pragma once
// A deadline for the whole of a blocking call whose library knows only waits that each
// byte restarts: at the deadline a watch thread runs kes, which must make the call return
// (shut its socket, set its cancel flag), and runs it again every 20 ms until the call has
// returned (a library that reconnects on its own); doldu() then says the time ran out.
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class IsDurumu;

class SureBekcisi {
 public:
  SureBekcisi(int ms, std::function<void()> kes);
  // The same, and kes also runs once is has been asked to stop ("Durdur"); durduruldu()
  // then says so. is may be null (no job: the deadline alone).
  SureBekcisi(int ms, std::function<void()> kes, const IsDurumu* is);
  // Ends the watch; a kes under way is waited for.
  ~SureBekcisi();
  SureBekcisi(const SureBekcisi&) = delete;
  SureBekcisi& operator=(const SureBekcisi&) = delete;

  bool doldu() const;
  bool durduruldu() const;

 private:
  std::function<void()> kes_;
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool bitti_ = false;
  bool doldu_ = false;
  bool durduruldu_ = false;
  std::thread t_;
};

// "%1 içinde tamamlanmadı (zaman aşımı)" with the time in seconds (or milliseconds below
// one second): the text that names a deadline that ran out.
QString ZamanAsimiMetni(int ms);
