#pragma once
// The old and new lira converter ("TL-YTL Dönüsüm"): 1 YTL = 1 000 000 TL, TL amounts in
// steps of 10 000 TL (0.01 YTL). Enter in either edit (or "Çevir") converts from the edit
// that has the focus into the other and selects the text; "&Kapat" and Escape close. The
// amounts live on the form as exact decimals; nothing is written anywhere.
#include <QDialog>

#include "platform/decimal/Para.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TFormML;

class TFYTLCevir : public QDialog {
  Q_OBJECT
 public:
  explicit TFYTLCevir(QWidget* parent = nullptr);

  TFormML* ML;
  QLabel* Label1;  // "TL"
  QLabel* Label2;  // "YTL"
  QLineEdit* ETL;
  QLineEdit* EYTL;
  QPushButton* Btncevir;
  QPushButton* BitBtn1;  // "&Kapat"

  Para TL() const { return tl_; }
  Para YTL() const { return ytl_; }

  // The two directions of the conversion.
  static Para TLdenYTLye(const Para& tl);
  static Para YTLdenTLye(const Para& ytl);
  // "#,###.##": grouped, at most two decimals, no trailing zeros ("0" for zero).
  static QString Goster(const Para& amount);
  // An amount as a Turkish user types it: "1.234.567,6", "1.000" (one thousand), "2,5", "2.5".
  static std::optional<Para> Oku(const QString& text);

 public slots:
  void FormShow();
  void FormClose();
  void BtncevirClick();
  void BitBtn1Click();
  bool ETLKeyDown(QKeyEvent* e);
  bool EYTLKeyDown(QKeyEvent* e);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool readEdit(QLineEdit* edit, Para& into);
  QLineEdit* lastEdit_ = nullptr;
  Para tl_, ytl_;
};
