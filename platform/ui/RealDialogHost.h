#pragma once
// The host the desk runs with: QDialog::exec.
#include "platform/ui/DialogHost.h"

class RealDialogHost : public DialogHost {
 public:
  int exec(QDialog* dlg) override;
};
