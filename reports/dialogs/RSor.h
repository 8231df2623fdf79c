#pragma once
// TFRSor: asks how a report is to be put out. Its modal result is the answer: 11 screen,
// 12 cancel (also Escape and the close box), 13 design, 14 print, 15 e-mail. Two more
// buttons exchange the active design file with the FTP site and keep the dialog open.
#include <QDialog>

class QPushButton;
class TFormML;

class TFRSor : public QDialog {
  Q_OBJECT
 public:
  enum Sonuc { Ekran = 11, Vazgec = 12, Dizayn = 13, Yazdir = 14, EMail = 15 };
  explicit TFRSor(QWidget* parent = nullptr);

  QPushButton* btnEkran;
  QPushButton* btnVazgec;
  QPushButton* btnDizayn;
  QPushButton* btnYazdir;
  QPushButton* btnMail;
  QPushButton* btnFtp;     // hint "FTP den Güncelle"
  QPushButton* btnUpload;  // "&Upload"

  // "FR3\" + the file name of AktifRaporDosyasi (never a path of its own), empty without one.
  static QString AktifTasarim();
  void btnFtpClick();
  void btnUploadClick();
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TFormML* ml_;
};

// Opens TFRSor through the form opener; its answer (0 when refused).
int RaporCiktisiSor();
