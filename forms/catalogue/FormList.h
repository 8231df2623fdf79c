#pragma once
// TFFormList ("Form Listesi"): the catalogue of the stored definitions of the standard
// forms (FORMLAR), with the designed fields of the current form (FORMDETAY) in the record
// grid. A saved row changes how its form opens the next time it is made.
#include "forms/std/StdDev.h"

class DDSetModel;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TFFormList : public TFStdDev {
  Q_OBJECT
 public:
  explicit TFFormList(QWidget* parent = nullptr);

  TDDSet* tFormDetay = nullptr;
  DDSetModel* dsFormDetay = nullptr;
  QTabWidget* PCTanim = nullptr;
  QWidget* Panel5 = nullptr;         // hidden; a click opens the detail rows
  QPushButton* cxButton1 = nullptr;  // bound to no action
  QGroupBox* RGWSTATE = nullptr;
  QComboBox* CBTARIHARALIGI = nullptr;
  QCheckBox *CBLGIRIS = nullptr, *CBDGIRIS = nullptr, *CBETIKETPASIF = nullptr, *CBTASARIMAKTIF = nullptr,
            *CBKAYITAKTIF = nullptr;

  void FormCreate() override;
  void tDBGNewRecord() override;
  void Panel5Click();
  void cxButton1Click();

 private:
  QLineEdit* metin(QWidget* page, const char* field);
  QSpinBox* sayi(QWidget* page, const char* field);
  QPlainTextEdit* memo(QWidget* page, const char* field);
  QCheckBox* onay(QWidget* page, const char* field, const char* caption);
  FieldBinder* binder_ = nullptr;
};
