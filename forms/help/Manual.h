#pragma once
// TFManual ("Manual"): numbered topics with a text and a picture in the table MANUAL, an
// older standard form with its record page designed here. "Hafızadan Al" puts the
// clipboard's picture into the topic and Del on the picture clears it, both with the
// change right. Pictures are read in any format and stored as BMP, as the Windows
// programs reading the table expect.
#include "forms/stdado/StdAdo.h"

class FieldBinder;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

class TFManual : public TFStdAdo {
  Q_OBJECT
 public:
  explicit TFManual(QWidget* parent = nullptr);

  QTabWidget* PCManual = nullptr;  // "Metin", "Resim"
  QPlainTextEdit* DBMemo1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QLabel* DBImage1 = nullptr;
  QLineEdit *DBKONUNO = nullptr, *DBKONU = nullptr, *DBSAYFANO = nullptr;
  QToolBar* DBNavigator1 = nullptr;

  // "Hafızadan Al": the clipboard picture into RESIM.
  void SatirSil();
  // Del clears the picture.
  bool DBImage1KeyUp(QKeyEvent* e);
  // The picture of the current topic on the page.
  void ResimGoster();
  // A picture as the table stores it (BMP); empty for a null image.
  static QByteArray ResimBaytlari(const QImage& image);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void resimYaz(const QByteArray& bytes);
  FieldBinder* binder_ = nullptr;
};
