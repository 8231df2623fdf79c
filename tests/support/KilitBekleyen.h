#pragma once
// Tells when an SQLite connection has to wait for another connection's lock: its busy
// handler is replaced by one that marks the wait and then waits as the busy time-out does
// (up to timeoutMs). A test of two desks waits for that mark instead of sleeping, so the
// second desk lets its lock go only once the first one is really waiting for it.
#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <atomic>
#include <thread>

class KilitBekleyen {
 public:
  // flag, when given, is set as well (for a waiter on another thread whose object the
  // test cannot reach).
  explicit KilitBekleyen(const QSqlDatabase& db, int timeoutMs = 20000, std::atomic<bool>* flag = nullptr)
      : timeoutMs_(timeoutMs), flag_(flag) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) handle_ = *static_cast<sqlite3* const*>(v.data());
    if (handle_) sqlite3_busy_handler(handle_, &KilitBekleyen::bekle, this);
  }
  ~KilitBekleyen() {
    if (handle_) sqlite3_busy_timeout(handle_, timeoutMs_);
  }
  KilitBekleyen(const KilitBekleyen&) = delete;
  KilitBekleyen& operator=(const KilitBekleyen&) = delete;

  bool kuruldu() const { return handle_ != nullptr; }
  bool bekledi() const { return bekliyor_; }
  // From another thread: true once the connection has waited, false after ms without it.
  bool beklemeyiBekle(int ms) const {
    const QDeadlineTimer bound(ms);
    while (!bekliyor_ && !bound.hasExpired()) std::this_thread::yield();
    return bekliyor_;
  }

 private:
  static int bekle(void* self, int count) {
    auto* k = static_cast<KilitBekleyen*>(self);
    if (count == 0) k->sure_.setRemainingTime(k->timeoutMs_);
    k->bekliyor_ = true;
    if (k->flag_) *k->flag_ = true;
    if (k->sure_.hasExpired()) return 0;
    sqlite3_sleep(2);
    return 1;
  }

  sqlite3* handle_ = nullptr;
  int timeoutMs_;
  std::atomic<bool>* flag_;
  std::atomic<bool> bekliyor_{false};
  QDeadlineTimer sure_;
};
