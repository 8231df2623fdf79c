#pragma once
// TFKolonD ("Kolon Dizayn"): the field chooser as a column chooser. Its caller fills both
// lists and reads the chosen list after the dialog closes; showing it and "&Aktar" do
// nothing of their own.
#include "reports/designer/AlanSec.h"

class TFKolonD : public TFAlanSec {
  Q_OBJECT
 public:
  explicit TFKolonD(QWidget* parent = nullptr);

 public slots:
  void FormShow() override;
  void BtnAktarClick() override;
};
