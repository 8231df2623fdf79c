#pragma once
// Card types of the turnstile service: order, name, permitted weekdays, connection type.
// Created hidden at start-up; the desk itself takes its types from its settings. Its grid
// is built when it is first shown (nothing shows it on the way to the login).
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
  // Null until the first show.
  DataGrid* DBG = nullptr;
  DDSetModel* Model = nullptr;

  void setVisible(bool visible) override;

 public slots:
  void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void IzgarayiKur();
};

extern TFGisemoKartTuru* FGisemoKartTuru;
