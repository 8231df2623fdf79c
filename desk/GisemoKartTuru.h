#pragma once
// Card types of the turnstile service: order, name, permitted weekdays, connection type.
// Created hidden at start-up; the desk itself takes its types from its settings.
#include <QWidget>

class DataGrid;
class DDSetModel;
class TDDSet;

class TFGisemoKartTuru : public QWidget {
  Q_OBJECT
 public:
  explicit TFGisemoKartTuru(QWidget* parent = nullptr);
  ~TFGisemoKartTuru() override;

  TDDSet* tKartTur;
  DataGrid* DBG;
  DDSetModel* Model;

 public slots:
  void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
};

extern TFGisemoKartTuru* FGisemoKartTuru;
