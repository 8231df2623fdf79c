#pragma once
// TFFilitre ("Sorgu"): runs a ".RPR" text report. It reads the file (its SQL, output kind and
// layout), offers seven criteria rows on the report's fields, extra conditions, a sort and
// a group field and the output kind, composes the SQL and sends the rows to the text-report
// engine or another output. Privileged users edit the file on the design page.
#include <QDialog>
#include <array>

#include "platform/os/TextFile.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QListWidget;
class TDDSet;
class TFormML;
struct FiltreGirdisi;

class TFFilitre : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kSatir = 7;
  static constexpr int kTur = 8;

  explicit TFFilitre(QWidget* parent = nullptr);
  ~TFFilitre() override;

  QString RaporAdi;  // the report's file name (a full path is cut to its name on reading)
  QString EkSQL;     // the conditions of the last composition

  TFormML* ML;
  QTabWidget* PC;
  QWidget *TSRapor, *TSTasarim;
  std::array<QComboBox*, kSatir> TableCB{};
  std::array<QLineEdit*, kSatir> EDeger{}, EDegers{};
  std::array<QPushButton*, kSatir> BtnCopy{};
  std::array<QLabel*, kSatir> EDegeradi{}, EDegersadi{};
  std::array<QGroupBox*, kSatir> RGBaglac{};
  std::array<QRadioButton*, kSatir> RGBaglacVeya{};
  QGroupBox* GBEkKosul;
  QLineEdit *EkWhere, *OrderByEdit, *GruplaE, *ESS;
  QGroupBox* RGCiktiTuru;
  QButtonGroup* CiktiTurleri;
  QTableView* DBG;
  QLineEdit* NRaporAdi;
  QPlainTextEdit* MMTasarim;
  QCheckBox* CBSatirKaydir;
  QWidget* Panel1;
  QLabel* LBaslik;
  QPushButton *BtnYetkiler, *BtnGuncelle, *BtnUpload, *BtnYeniRaporFormati, *BtnRaporla, *BtnKapat, *BtnMenuyeEkle,
      *BtnDizayn;

  int CiktiTuru() const;
  void SetCiktiTuru(int kind);
  QString Baslik() const { return baslik_; }
  QStringList Alanlar() const { return alanlar_; }
  QString TamYol() const { return tamYol_; }

  // A: reads the file; raises "<path> Rapor Dosyasi Bulunamadi".
  void RaporuOku();
  // B: the composition's input from the controls.
  FiltreGirdisi Girdi() const;
  // B and C.
  void FiltreRaporuCalistir();

 public slots:
  void FormShow();
  void BtnRaporlaClick();
  void BtnKapatClick();
  void BtnMenuyeEkleClick();
  void BtnYetkilerClick();
  void BtnGuncelleClick();
  void BtnUploadClick();
  void BtnYeniRaporFormatiClick();
  void BtnDizaynClick();
  void GBEkKosulClick();
  void PCChange(int page);
  void DizaynButonuKurali();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void tasarimiKaydet();
  bool degerAdimi(int row, bool last, int key);
  bool tarihAlani(const QString& field) const;
  void calistir(const QString& sql);
  QString exceleKaydet(TDDSet* q);
  void devamListesi();

  QString tamYol_, sql_, baslik_;
  QStringList layout_;        // lines after line 1 (what "TSR/" gets)
  QStringList alanlar_;
  TextFile::Content dosya_;   // the file as read (encoding kept for saving)
  int tur_ = 0;
  bool tasarimSifreSoruldu_ = false;
  bool okunuyor_ = false;
  QListWidget* departmanlar_ = nullptr;  // the attendance report's DEPADI list
};

extern TFFilitre* FFilitre;
