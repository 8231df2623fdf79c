#pragma once
// Which card type may pass which turnstile. Created hidden at start-up; its grid is built
// when it is first shown (nothing shows it on the way to the login).
#include <QWidget>

class DataGrid;
class DDSetModel;
class TDDSet;
class TLookupSutunlari;

class TFGisemoIzin : public QWidget {
  Q_OBJECT
 public:
  explicit TFGisemoIzin(QWidget* parent = nullptr);
  ~TFGisemoIzin() override;

  TDDSet* tGisemo;
  TDDSet* tKartTur;
  TDDSet* tGisemoIzin;
  // Null until the first show.
  DataGrid* DBG = nullptr;
  DDSetModel* Model = nullptr;
  // The lookup columns LKARTTURU (KARTTURU of tKartTur by KARTTURID) and LGISEMO (ADI of
  // tGisemo by GISEMOID) beside the permission's own.
  TLookupSutunlari* Lookups = nullptr;

  void setVisible(bool visible) override;

 public slots:
  void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void IzgarayiKur();
};

extern TFGisemoIzin* FGisemoIzin;
