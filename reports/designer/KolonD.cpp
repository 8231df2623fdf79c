#include "reports/designer/KolonD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

TFKolonD::TFKolonD(QWidget* parent) : TFAlanSec(parent) {
  setObjectName(QStringLiteral("FKolonD"));
  setWindowTitle(QStringLiteral("Kolon Dizayn"));
  LSiralama->hide();
  CBSiralama->hide();
  CBTumAlanlar->hide();
}

void TFKolonD::FormShow() {}

// The button still ends the dialog with OK; the caller reads the lists.
void TFKolonD::BtnAktarClick() { accept(); }
