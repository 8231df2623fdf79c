#pragma once
// The printer setup before a graphic print: the printer (the system's printers, the one
// chosen last or the default selected) and the orientation. OK keeps the choice for the run.
#include <QDialog>

class QComboBox;
class QRadioButton;

class YaziciAyarPenceresi : public QDialog {
  Q_OBJECT
 public:
  explicit YaziciAyarPenceresi(QWidget* parent = nullptr);
  QComboBox* Yazici;
  QRadioButton* Dikey;
  QRadioButton* Yatay;

  // Shown modally through the dialog host; false when cancelled (nothing changes).
  static bool Sor();
};
