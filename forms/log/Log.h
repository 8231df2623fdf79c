#pragma once
// TFLog ("Log Listesi"): the change log of the company database (view LOGLISTESI), newest
// first, read-only on every path. "Silinen Kayıdı Geri Al" writes a deleted record back
// into its table from the logged content (after the system password); "SQL Rapor Tasarıma
// Gönder" hands a logged statement to the text report designer.
#include "forms/std/StdDev.h"

class FieldBinder;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFLog : public TFStdDev {
  Q_OBJECT
 public:
  explicit TFLog(QWidget* parent = nullptr);

  QLineEdit *edTARIH = nullptr, *edSAAT = nullptr, *edTABLOADI = nullptr, *edKULLANICI = nullptr,
            *edDEGISIKLIK = nullptr;
  QPushButton* SpeedButton1 = nullptr;  // "Silinen Kayıdı Geri Al"
  QPlainTextEdit* mmICERIK1 = nullptr;
  QToolButton *btnOnceki = nullptr, *btnSonraki = nullptr;
  QAction* RaporTasarmaGnder1 = nullptr;

  void FormShow() override;
  void SpeedButton1Click();
  void RaporTasarmaGnder1Click();
  // Adding, deleting and copying do nothing in this form.
  void AEkleExecute() {}
  void ASilExecute() {}
  void ACogaltExecute() {}

 private:
  QString alan(const char* name) const;
  void icerikGoster();
  FieldBinder* binder_ = nullptr;
};
