#pragma once
// TFLCSecim ("Liste"): the modal check-list chooser. The caller fills CLB and ticks its
// lines, shows it and, when the result is OK (only through "Seçili Olanları &Aktar"),
// reads the ticks; "&Kapat", Escape and the close box cancel. Space ticks the current
// line; Enter in the search box runs "Ara".
#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TFormML;

class TFLCSecim : public QDialog {
  Q_OBJECT
 public:
  explicit TFLCSecim(QWidget* parent = nullptr);

  TFormML* ML;
  QGroupBox* cxGroupBox1;
  QGroupBox* gbArama;
  QLineEdit* beArama;
  QPushButton* beAramaTemizle;  // button 0 of the search box
  QPushButton* beAramaAra;      // button 1
  QListWidget* CLB;
  QCheckBox* CBTumu;
  QPushButton* SB1;
  QPushButton* BtnPost;

  void Doldur(const QStringList& items, const QList<bool>& ticked);
  QList<bool> Isaretler() const;

 public slots:
  void FormShow();
  void SB1Click();
  void BtnPostClick();
  void CBTumuClick();
  void beAramaPropertiesButtonClick(int index);
};

// The chooser over items with the ticks given; true on OK with the ticks read back.
bool KodSecimFormu(const QStringList& items, QList<bool>& ticked);
