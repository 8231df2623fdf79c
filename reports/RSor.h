#pragma once
// TFRSor: asks how a report is to be put out. Its modal result is the answer: 11 screen,
// 12 cancel, 13 design, 14 print, 15 e-mail.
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

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TFormML* ml_;
};

// Opens TFRSor through the form opener; its answer (0 when refused or closed).
int RaporCiktisiSor();
