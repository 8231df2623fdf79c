#pragma once
// The product tiles: a control grid over a dataset, 2 columns by 6 rows of 190 x 50
// panels, each showing its row's price, name and currency; more rows scroll. A click (or
// Enter/Space on a focused tile) moves the dataset to the tile's row and reports it.
#include <QScrollArea>
#include <QVector>

class QPushButton;
class TDDSet;

class TUrunKutulari : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int Sutun = 2;
  static constexpr int Satir = 6;
  static constexpr int PanelGenislik = 190;
  static constexpr int PanelYukseklik = 50;

  explicit TUrunKutulari(QWidget* parent = nullptr);
  void SetDataSet(TDDSet* ds) { ds_ = ds; }
  // Builds the tiles anew from the dataset's rows.
  void Yenile();
  int KutuSayisi() const { return kutular_.size(); }
  QPushButton* Kutu(int i) const { return kutular_.value(i); }

 signals:
  // The dataset stands on the tile's row.
  void Tiklandi();

 private:
  TDDSet* ds_ = nullptr;
  QWidget* icerik_;
  QVector<QPushButton*> kutular_;
};
