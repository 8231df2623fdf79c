#pragma once
// TFAlanSec ("Alan Seçimi"): chooses the fields of a table and writes their SELECT as the
// designer's first memo line. Arrows move in a list, Enter or Space moves the current
// items across, Escape closes without a change.
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TFRaporTas;
class TFormML;

class TFAlanSec : public QDialog {
  Q_OBJECT
 public:
  explicit TFAlanSec(QWidget* parent = nullptr);

  TFormML* ML;
  QListWidget* LBAlanlar;     // "Alan Seçenekleri"
  QListWidget* LBSecilenler;  // "Seçilenler"
  QPushButton *BtnEkle, *BtnTumunuEkle, *BtnCikar, *BtnTumunuCikar, *BtnYukari, *BtnAsagi, *BtnAktar, *BtnKapat;
  QLabel* LSiralama;
  QComboBox* CBSiralama;
  QCheckBox* CBTumAlanlar;

  QPointer<TFRaporTas> Tasarim;
  QString Tablo;

  QStringList Secilenler() const;
  // The SELECT "&Aktar" writes.
  QString SQLMetni() const;

 public slots:
  virtual void FormShow();
  virtual void BtnAktarClick();
  void BtnEkleClick();
  void BtnTumunuEkleClick();
  void BtnCikarClick();
  void BtnTumunuCikarClick();
  void BtnYukariClick();
  void BtnAsagiClick();
  void DugmeleriGuncelle();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void tasi(QListWidget* from, QListWidget* to, bool all);
  QString ad(const QString& name) const;
};
