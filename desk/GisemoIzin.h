#pragma once
// Which card type may pass which turnstile. Created hidden at start-up.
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
  DataGrid* DBG;
  DDSetModel* Model;
  // The lookup columns LKARTTURU (KARTTURU of tKartTur by KARTTURID) and LGISEMO (ADI of
  // tGisemo by GISEMOID) beside the permission's own.
  TLookupSutunlari* Lookups;

 public slots:
  void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
};

extern TFGisemoIzin* FGisemoIzin;
