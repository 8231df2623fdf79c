#pragma once
// Works the login dialog headlessly through the scripted dialog host, as a person would:
// the dialog is shown and active, the code is typed, Enter moves to the password, the
// password is typed and the login is confirmed (the "&Tamam" button or Enter). Boxes the
// login opens on the way (messages, questions, the password change) take the answers
// queued on the same host after the login, in the order they appear.
#include <QList>
#include <QString>

#include "platform/ui/DialogHost.h"

struct LoginAttempt {
  LoginAttempt(QString c, QString p, bool enter = false, QString lang = {})
      : code(std::move(c)), password(std::move(p)), withEnter(enter), language(std::move(lang)) {}
  QString code;
  QString password;
  // Confirm with Enter in the last field instead of a click on "&Tamam".
  bool withEnter = false;
  // The language to pick (a LANGCODE) before confirming; empty leaves the list alone.
  QString language;
};

// What happens when the attempts are done and the dialog is still open.
enum class LoginEnd {
  Escape,    // Escape: the cancel question (answer it with the next queued answer)
  CloseBox,  // the window's close box: the same question
  Cancel,    // a click on "&Vazgeç": the same question
  Leave      // the dialog is hidden without an answer
};

// Queues the run of the next login dialog.
void QueueLogin(ScriptedDialogHost& host, const QList<LoginAttempt>& attempts, LoginEnd end = LoginEnd::Escape);
void QueueLogin(ScriptedDialogHost& host, const QString& code, const QString& password,
                LoginEnd end = LoginEnd::Escape);
// Queues the password change dialog: old password, the new one twice ("again" empty:
// the same), "&Değiştir", and the answers to its confirmation (yes) and success message.
void QueuePasswordChange(ScriptedDialogHost& host, const QString& oldPassword, const QString& newPassword,
                         const QString& again = {});
// The first start on an empty user table: "S" logs in without a password, the first-user
// message and the forced-change notice are acknowledged and "S" chooses newPassword.
void QueueFirstLogin(ScriptedDialogHost& host, const QString& newPassword);
// "S" with its password on a table that has it.
void QueueLoginAsS(ScriptedDialogHost& host, const QString& password);
