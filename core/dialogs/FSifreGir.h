#pragma once
// Password entry behind the operation and system passwords: a masked edit; after the
// modal run SifreGirildi tells whether it was confirmed and Sifre holds the text typed.
// Enter in the edit confirms, Escape cancels.
#include "core/forms/FSimple.h"

class QLabel;
class QLineEdit;

class TFSifreGir : public TFSimple {
  Q_OBJECT
 public:
  explicit TFSifreGir(QWidget* parent = nullptr);
  ~TFSifreGir() override;

  bool SifreGirildi = false;
  QString Sifre;

  QLabel* Label1;
  QLineEdit* ESifre;

 public slots:
  void BtnPostClick() override;
  void BtnVazgecClick() override;

 protected:
  void changeEvent(QEvent* e) override;
};
