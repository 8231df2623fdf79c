#pragma once
// A dialog host that answers in order and records what was shown, so whole flows run
// without a person. It installs itself while it lives.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/DialogHost.h"

class ScriptedDialogHost : public DialogHost {
 public:
  using Answer = std::function<int(QDialog*)>;
  struct Shown {
    QString className;
    QString objectName;
    QString title;
    QString text;
  };

  ScriptedDialogHost();   // installs itself
  ~ScriptedDialogHost() override;  // restores the previous host

  // Queues a fixed result for the next dialog.
  void answer(int result);
  // Queues a callback that may work the dialog (type, click) and returns the result.
  void answer(Answer fn);
  // Result for dialogs that find the queue empty (default: QDialog::Accepted).
  void setDefaultResult(int r) { defaultResult_ = r; }

  int exec(QDialog* dlg) override;

  const std::vector<Shown>& shown() const { return shown_; }
  QStringList texts() const;
  void clear() { shown_.clear(); }
  size_t pending() const { return answers_.size(); }

 private:
  std::deque<Answer> answers_;
  std::vector<Shown> shown_;
  int defaultResult_;
  DialogHost* previous_;
};
