#pragma once
// TFRPFSec: asks which print form to prepare ("Formu Seçiniz"). "Seçili Olanı &Hazırla"
// (Enter) answers 11, "&Vazgeç" (Escape, the close box) 10; "+" opens the file LDosya
// names in the text editor after the system password.
#include "core/forms/FSimple.h"

class QLabel;
class QListWidget;
class QToolButton;

class TFRPFSec : public TFSimple {
  Q_OBJECT
 public:
  enum Sonuc { Vazgec = 10, Hazirla = 11 };
  explicit TFRPFSec(QWidget* parent = nullptr);

  QListWidget* LB;
  QLabel* LDosya;  // hidden: the file the caller names
  QToolButton* btnYeni;

  void FormShow() override;
  bool FormKeyDown(QKeyEvent* e) override;
  void BtnPostClick() override;
  void BtnVazgecClick() override;
  void btnYeniClick();
};
