#pragma once
// "Ekran ve Yazici Ayarlari": this computer's screen font, printer page and font, raw
// printer settings and the text reports' standard output kind. Enter saves from any field,
// Escape cancels. An open report viewer takes the saved fonts and page settings at once.
#include "core/forms/FSimple.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TFPrnSetup : public TFSimple {
  Q_OBJECT
 public:
  explicit TFPrnSetup(QWidget* parent = nullptr);

  QComboBox* WinSatS;
  QLineEdit* WinFontSize;
  QLineEdit* WinFontName;
  QLineEdit* EkranFontName;
  QComboBox* EkranFontSize;
  QComboBox* DosSatS;
  QLineEdit* DosKoyu;
  QLineEdit* DosDar;
  QGroupBox* RGCikti;
  QButtonGroup* RGCiktiItems;
  QToolButton* SpeedButton1;  // screen font from the viewer's font dialog
  QToolButton* SpeedButton2;  // printer font from the viewer's font dialog

 public slots:
  void FormShow() override;
  void BtnPostClick() override;
  bool FormKeyDown(QKeyEvent* e) override;
  void SpeedButton1Click();
  void SpeedButton2Click();
};
