#pragma once
// Every message box and modal form of the program runs through the dialog host. The
// desk installs the real host (QDialog::exec); tests install a scripted host that answers
// in order and records what was shown, so whole flows run without a person.
#include <QString>

class QDialog;

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Runs dlg modally and returns its result code.
  virtual int exec(QDialog* dlg) = 0;

  static DialogHost& instance();
  // Installs a host; nullptr restores the real one. The caller keeps ownership.
  static void install(DialogHost* host);

  // The text a dialog shows, for records and logs: its "hostText" property when set,
  // a QMessageBox's text otherwise, else its window title.
  static QString describe(const QDialog* dlg);
};

// The scripted host is what tests and benchmarks install; most of them reach it from here.
#include "platform/ui/ScriptedDialogHost.h"
