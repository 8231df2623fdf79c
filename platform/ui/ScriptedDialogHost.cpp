#include "platform/ui/ScriptedDialogHost.h"

#include <QDialog>

ScriptedDialogHost::ScriptedDialogHost() : defaultResult_(QDialog::Accepted), previous_(&DialogHost::instance()) {
  install(this);
}

ScriptedDialogHost::~ScriptedDialogHost() { install(previous_); }

void ScriptedDialogHost::answer(int result) {
  answers_.push_back([result](QDialog*) { return result; });
}

void ScriptedDialogHost::answer(Answer fn) { answers_.push_back(std::move(fn)); }

int ScriptedDialogHost::exec(QDialog* dlg) {
  shown_.push_back({QString::fromLatin1(dlg->metaObject()->className()), dlg->objectName(),
                    dlg->windowTitle(), describe(dlg)});
  if (answers_.empty()) return defaultResult_;
  Answer a = std::move(answers_.front());
  answers_.pop_front();
  const int r = a(dlg);
  dlg->setResult(r);
  return r;
}

QStringList ScriptedDialogHost::texts() const {
  QStringList l;
  for (const auto& s : shown_) l << s.text;
  return l;
}
