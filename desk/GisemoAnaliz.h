#pragma once
// TFGisemoAnaliz ("Gisemo Analiz"): the desk's analysis of the money rows of its pseudo
// stay between two dates: every load, card fee, refund and reversal joined with its card
// and the stay, as pivot, chart and detail list.
#include "forms/analysis/StdAnaliz2.h"

class TFGisemoAnaliz : public TFStdAnaliz2 {
  Q_OBJECT
 public:
  explicit TFGisemoAnaliz(QWidget* parent = nullptr);

  // The statement for a period and the desk's room (quoted).
  static QString SorguMetni(const QDate& first, const QDate& last, const QString& room);
  // The room of the desk's pseudo stay: [Gisemo] "Gisemo Oda No".
  static QString OdaNo();
  // The caption of the signed amount: a load is negative, a fee or refund positive.
  static QString BorcBasligi();

 public slots:
  void FormShow() override;
  void tDBGBeforeOpen(TDDSet& DataSet) override;
};

// Registers the form for the openers (FormAc by class name).
void GisemoAnalizKaydet();
