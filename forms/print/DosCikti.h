#pragma once
// The raw printer chooser "Yazici Seçimi": the printer list, "Ya&zdir" (Enter) and
// "&Vazgeç" (Escape), a progress bar for the copy and the copier itself.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class TFormML;
class TPrnComboBox;
class TTranPrn;

class TFDosCikti : public QDialog {
  Q_OBJECT
 public:
  explicit TFDosCikti(QWidget* parent = nullptr);

  TFormML* ML;
  QLabel* Label1;
  TPrnComboBox* PCB;
  QPushButton* BitBtn1;  // Ya&zdir
  QPushButton* BitBtn2;  // &Vazgeç
  QProgressBar* ProgressBar1;
  TTranPrn* TranPrn1;

  // Selects the first printer whose name holds part (ignoring case); false when none does.
  bool YaziciSec(const QString& part);

  // The chooser shown modally for the raw output: part preselects a printer; false on
  // cancel, else chosen is the printer of PCB.
  static bool Sec(const QString& part, QString& chosen);
  // Without asking: the printer equal to name, else the last one holding it (ignoring
  // case); false when name is empty or names none.
  static bool Eslestir(const QString& name, QString& chosen);

 public slots:
  void FormDblClick();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};
