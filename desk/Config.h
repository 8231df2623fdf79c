#pragma once
// TFConfig ("Konfigürasyon Tablosu"): the settings table CONFIG as a standard list. The
// cache of settings follows the edits: a saved row is added to it (an entry read before
// stays as it was) and the whole cache is dropped when the editor closes, so later reads
// see what was edited. Secret settings never show their value and are saved in their
// kind's form; a setting is one row: a second row of the same program, section and key
// is refused.
#include "forms/std/StdDev.h"

class FieldBinder;
class QLabel;
class QLineEdit;

class TFConfig : public TFStdDev {
  Q_OBJECT
 public:
  explicit TFConfig(QWidget* parent = nullptr);

  QLabel* LDB = nullptr;
  // Doubled settings and which of their rows is read.
  QLabel* LCift = nullptr;
  QLineEdit *edPROGNAME = nullptr, *edSECTIONSTR = nullptr, *edKEYNAME = nullptr, *edVALUESTR = nullptr;

  void FormShow() override;
  void Filitrele() override;
  void FormClose() override;
  void RecordShow() override;
  void tDBGBeforePost() override;
  void tDBGAfterPost() override;

  // The doubled settings of the list's program codes, one line each with the row that wins.
  QString CiftAyarlar() const;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void degeriGoster();
  void degerYazildi(const QString& text);
  QString ciftleriGoster();

  FieldBinder* binder_ = nullptr;
  bool degerYazildi_ = false;
};

// Registers the form for the openers (FormAc by class name).
void ConfigFormuKaydet();
