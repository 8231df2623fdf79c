#pragma once
// The page setup of a report's grid printout: paper, orientation, margins and the header
// and footer texts.
#include <QDialog>

#include "reporttool/definition/GridPageSetup.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class TFormML;

class PageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PageSetupDialog(QWidget* parent = nullptr);
  void SetPageSetup(const GridPageSetup& p);
  GridPageSetup PageSetup() const;
  // Runs the dialog; true (and p changed) on OK.
  static bool Edit(GridPageSetup& p, QWidget* parent = nullptr);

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
  GridPageSetup base_;
};
