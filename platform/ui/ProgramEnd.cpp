#include "platform/ui/ProgramEnd.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
bool g_requested = false;
QString g_reason;
int g_exitCode = 0;
bool g_inMessageLoop = false;

void leave() {
  if (g_requested && g_inMessageLoop) QCoreApplication::exit(g_exitCode);
}
}  // namespace

namespace ProgramEnd {

void request(const QString& reason) { request(reason, 0); }

void request(const QString& reason, int exitCode) {
  if (!g_requested) {
    g_reason = reason;
    g_exitCode = exitCode;
  }
  g_requested = true;
  // When the message loop already runs, leave it as soon as the current event is done;
  // only while the request stands (a reset in between, a test's fresh start, takes it
  // back). Outside the message loop QCoreApplication::exit would leave a mark that ends
  // every later event loop at once.
  if (QCoreApplication* app = QCoreApplication::instance()) QMetaObject::invokeMethod(app, leave, Qt::QueuedConnection);
}

int runMessageLoop() {
  g_inMessageLoop = true;
  const int code = QCoreApplication::exec();
  g_inMessageLoop = false;
  return code;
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
