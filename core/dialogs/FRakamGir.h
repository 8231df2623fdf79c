#pragma once
// Number pad: digit and comma buttons append to edtTutar, "CE" empties it, "Devam"
// confirms and "Çık" cancels. The keyboard works it too: digits, one decimal separator
// ("," or "."; shown as ","), Backspace, Enter ("Devam") and Escape ("Çık"). The caller
// reads edtTutar's text after "Devam".
#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
class TFormML;

class TFRakamGir : public QDialog {
  Q_OBJECT
 public:
  explicit TFRakamGir(QWidget* parent = nullptr);

  TFormML* ML;
  QLabel* edtTutar;
  // cxButton1..cxButton9 = "1".."9", cxButton10 = "0", cxButton11 = ",".
  QPushButton* cxButton[11];
  QPushButton* cxButton12;  // "CE"
  QPushButton* cxButton13;  // "Çık"
  QPushButton* cxButton14;  // "Devam"

  QString Tutar() const;

 public slots:
  void FormShow();
  void cxButton1Click();
  void cxButton12Click();
  bool FormKeyDown(QKeyEvent* e);

 private:
  // Appends a digit or the decimal separator (only one of it).
  void ekle(const QString& c);
};
