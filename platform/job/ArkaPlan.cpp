/*
 * Runs a blocking call on a std::thread while a local event loop turns on the caller's thread.
 */
#include "platform/job/ArkaPlan.h"

#include <QMetaObject>
#include <exception>
#include <thread>

void ArkaPlandaCalistir(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags) {
  QEventLoop loop;
  std::exception_ptr raised;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      raised = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec(flags);
  // After join, raised and the caller's result can be read without a lock.
  worker.join();
  if (raised) std::rethrow_exception(raised);
}

bool ArkaPlanda(const std::function<bool()>& work, QEventLoop::ProcessEventsFlags flags) {
  bool result = false;
  ArkaPlandaCalistir([&] { result = work(); }, flags);
  return result;
}
