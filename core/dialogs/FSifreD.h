#pragma once
// The password change of the logged-in user (or of a user code typed in): old password,
// new one twice; the row of table USER gets the new one, scrambled when the program
// keeps scrambled passwords. After a login with the temporary password it cannot be
// left without a change. Enter moves through the fields and in the last one presses
// "&Değiştir"; Shift+Enter goes back a field.
#include "core/forms/FSimple.h"

class QLineEdit;

class TFSifreD : public TFSimple {
  Q_OBJECT
 public:
  explicit TFSifreD(QWidget* parent = nullptr);

  QLineEdit* EUser;
  QLineEdit* EESifre;
  QLineEdit* EYSifre;
  QLineEdit* EYSifre2;

 public slots:
  void FormShow() override;
  // A refusal raises with its message; the event guard shows it and the dialog stays open.
  void BtnPostClick() override;
  void BtnVazgecClick() override;
  bool FormKeyDown(QKeyEvent* e) override;
};
