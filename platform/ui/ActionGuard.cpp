#include "platform/ui/ActionGuard.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {
ErrorBoxFn g_errorBox;

void plainErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("ExceptionBox"));
  DialogHost::instance().exec(&box);
}
}  // namespace

void SetErrorBox(ErrorBoxFn fn) { g_errorBox = std::move(fn); }

void ShowExceptionText(const QString& text) {
  if (g_errorBox) g_errorBox(text);
  else plainErrorBox(text);
}

void ShowException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  ShowExceptionText(HataMetni(e));
}

bool Guarded(const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    try {
      ShowException(e);
    } catch (...) {
      // the error box itself failed; nothing more can be shown
    }
  } catch (...) {
    try {
      ShowExceptionText(QStringLiteral("Beklenmeyen hata"));
    } catch (...) {
    }
  }
  return false;
}
