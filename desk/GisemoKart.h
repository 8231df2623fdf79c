#pragma once
// The desk's main form: cards, loads, card fee, refunds, spendings and receipts.
#include <QMainWindow>

class QStatusBar;

class TFGisemoKart : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFGisemoKart(QWidget* parent = nullptr);
  ~TFGisemoKart() override;

  QStatusBar* SB;

 protected:
  void showEvent(QShowEvent* e) override;

 public slots:
  void FormShow();

 private:
  // Opens the login; false when the program ends instead.
  bool LoginAc();
  bool shownOnce_ = false;
};

extern TFGisemoKart* FGisemoKart;
