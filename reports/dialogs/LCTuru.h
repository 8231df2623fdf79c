#pragma once
// TFLCTuru: asks the output kind of a list ("Çıktı Türünü Seçiniz"). "&Raporla" stores
// the chosen kind in ListeCiktiTuru and answers OK (1); "&Kapat", Escape and the close box
// answer cancel (2). Digits 1-6 or the arrows choose, Enter reports.
#include <QDialog>

class QGroupBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class TFormML;

class TFLCTuru : public QDialog {
  Q_OBJECT
 public:
  enum Sonuc { Tamam = 1, Iptal = 2 };
  explicit TFLCTuru(QWidget* parent = nullptr);

  TFormML* ML;
  QGroupBox* RGCiktiSekli;  // "Çıktı Şekli"
  QRadioButton* Secenek[6];
  QPushButton* btnRaporla;
  QPushButton* btnKapat;

  // The chosen index, -1 when none.
  int Secili() const;
  void Sec(int index);

  void FormShow();
  bool FormKeyDown(QKeyEvent* e);
  void btnRaporlaClick();
  void btnKapatClick();
  void reject() override;
};
