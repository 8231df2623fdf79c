#pragma once
// The page setup of a report's grid printout: paper, orientation, margins and the header
// and footer texts.
#include <QDialog>

#include "reporttool/definition/NrvPageSetup.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class TFormML;

class TFNrvPageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFNrvPageSetupDialog(QWidget* parent = nullptr);
  void SetPageSetup(const TNrvPageSetup& p);
  TNrvPageSetup PageSetup() const;
  // Runs the dialog; true (and p changed) on OK.
  static bool Edit(TNrvPageSetup& p, QWidget* parent = nullptr);

  TFormML* ML;
  QComboBox* cbPaper;
  QRadioButton* rbPortrait;
  QRadioButton* rbLandscape;
  QDoubleSpinBox* edLeft;
  QDoubleSpinBox* edTop;
  QDoubleSpinBox* edRight;
  QDoubleSpinBox* edBottom;
  QLineEdit* edHeaderLeft;
  QLineEdit* edHeaderCenter;
  QLineEdit* edHeaderRight;
  QLineEdit* edFooterLeft;
  QLineEdit* edFooterCenter;
  QLineEdit* edFooterRight;

 private:
  TNrvPageSetup base_;
};
