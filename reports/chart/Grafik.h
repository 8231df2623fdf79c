#pragma once
// TFGrafik ("Grafik"): draws the rows of a text report's query as bars over a date field
// or, when the category is no date, as a pie; "DETAY" draws the rows as they are, "ÖZET"
// sums the value per category on the server. Opened modally by the text report runner on
// the data module's chart data (dsGrafik, that is FSDM->q).
#include <QStringList>
#include <memory>

#include "core/forms/FSimple.h"

class QBarSeries;
class QComboBox;
class QPieSeries;
class QPushButton;
class QTabBar;
class SqlDialect;
class TDDSet;
namespace Charts {
class Canvas;
}

class TFGrafik : public TFSimple {
  Q_OBJECT
 public:
  explicit TFGrafik(QWidget* parent = nullptr);
  ~TFGrafik() override;

  QComboBox* cbXFields;
  QComboBox* cbYFields;
  QTabBar* tcDetayOzet;
  std::unique_ptr<Charts::Canvas> GChart;  // Qt Charts is loaded when the form is made
  QBarSeries* Series1;
  QPieSeries* Series2;
  TDDSet* qOzet;
  QPushButton* BtnHazirla;
  QPushButton* BtnYazdir;

  // The rows the chart draws: the runner's query, or qOzet on "ÖZET".
  TDDSet* GrafikVerisi() const { return veri_; }
  // "SELECT X,SUM(Y) AS Y FROM (<sql without its last ORDER BY>) AS TBL1 GROUP BY X", the
  // names quoted as identifiers for the connection's engine.
  static QString OzetSQL(const QString& sql, const QString& x, const QString& y, const SqlDialect& d);

 public slots:
  void FormShow() override;
  void tcDetayOzetChange(int index);
  void GrafikCiz();
  void BtnYazdirClick();

 private:
  TDDSet* anaVeri() const;
  void alanlariDoldur();

  TDDSet* veri_ = nullptr;
  int sekme_ = 0;
};
