#include "platform/ui/ProgramEnd.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
bool g_requested = false;
QString g_reason;
int g_exitCode = 0;
}  // namespace

namespace ProgramEnd {

void request(const QString& reason) { request(reason, 0); }

void request(const QString& reason, int exitCode) {
  if (!g_requested) {
    g_reason = reason;
    g_exitCode = exitCode;
  }
  g_requested = true;
  // When the message loop already runs, leave it as soon as the current event is done.
  if (QCoreApplication* app = QCoreApplication::instance())
    // Only while the request stands: a reset in between (a test's fresh start) takes it back.
    QMetaObject::invokeMethod(
        app, [] {
          if (g_requested) QCoreApplication::exit(g_exitCode);
        },
        Qt::QueuedConnection);
}

bool requested() { return g_requested; }
QString reason() { return g_reason; }
int exitCode() { return g_exitCode; }

void reset() {
  g_requested = false;
  g_reason.clear();
  g_exitCode = 0;
}

}  // namespace ProgramEnd
