#pragma once
// A blocking call run on a worker thread while the caller's thread goes on with its event
// loop (painting, timers; user input only when the flags allow it). Whatever the work
// raises is carried back and raised again on the caller's thread after the worker has
// ended: no exception ends the program from a worker.
#include <QEventLoop>
#include <functional>

void ArkaPlandaCalistir(const std::function<void()>& work,
                        QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// The same for a call that answers true or false.
bool ArkaPlanda(const std::function<bool()>& work, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
