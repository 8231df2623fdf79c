#pragma once
// TFRaporTas ("Rapor Tasarim "): the workbench of text reports. The memo's first line is
// the SQL, the rest the layout. F2 runs the SQL into the grid, F3 appends the layout
// template of the result, F4 tries the report in the runner, F6 makes the layout's
// captions English; designs (SQL plus grid layout) are kept in "RprX/".
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "platform/os/TextFile.h"

class DataGrid;
class DDSetModel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolButton;
class TDDSet;
class TFormML;

class TFRaporTas : public QDialog {
  Q_OBJECT
 public:
  explicit TFRaporTas(QWidget* parent = nullptr);
  ~TFRaporTas() override;

  TFormML* ML;
  QMenuBar* MainMenu;
  QMenu* Sistem;
  QLabel* Cetvel;  // the column ruler above the memo
  QPlainTextEdit* MM;
  std::unique_ptr<TDDSet> q;  // made anew for every run
  DataGrid* DBG;
  QComboBox* tableCB;
  QLabel* RCLABEL;
  QLineEdit* EBaslik;
  QCheckBox *cb1, *CBOto;
  QAction *AYeniRapor, *ARaporSec, *ASQLCalistir, *ASablon, *ARaporGoster, *ATasarimKaydet, *ADilDegistir,
      *ASQLOlustur, *ABirlestir, *ABuyukHarf, *AListeDegisiklik, *AFontDegistir, *AEkrandaGoster, *ADosModu,
      *AXMLKaydet, *ATabloYapisi, *AAlanlariSec, *ATasarimiSakla, *ATasarimiAc, *AExcelStd, *AHTMLGonder,
      *ANorvaneExcel, *AYazdir, *AOtoGenislik, *ARefreshColumns, *AKapat, *AKapatMenu;

  // The file last opened or saved (F1, F5) and what was read, its encoding kept.
  QString DosyaAdi;

  // Algorithms 1-7; each raises EAbort on a refusal after its message.
  void SQLCalistir();          // F2
  void SablonOlustur();        // F3
  void RaporuGoster();         // F4
  void DilDegistir();          // F6
  void SQLSihirbazi();         // the wizard (Enter in tableCB)
  void TabloYapisi();
  void TasarimiSakla();
  void TasarimiAc(const QString& path = {});
  void RaporSec(const QString& path = {});       // F1
  void TasarimKaydet(const QString& path = {});  // F5

  // The first memo line; the memo's lines.
  QString IlkSatir() const;
  QStringList Satirlar() const;
  void SetSatirlar(const QStringList& lines);
  // The text F2 runs: the first line with its macros opened.
  static QString SQLHazirla(const QString& firstLine);
  // The refusal of Algorithm 1.2.
  static bool YasakliSQL(const QString& firstLine);
  // A query (SELECT within the first four characters, TRANSFORM within nine).
  static bool SorguMu(const QString& text);
  // The template lines of Algorithm 2 for the grid's visible columns.
  QStringList SablonSatirlari() const;
  // Translation of one phrase (Algorithm 4.5).
  QString IfadeyiCevir(const QString& phrase);

 public slots:
  void FormShow();
  void AYeniRaporExecute();
  void ABirlestirExecute();
  void ABuyukHarfExecute();
  void AListeDegisiklikExecute();
  void AFontDegistirExecute();
  void AEkrandaGosterExecute();
  void ADosModuExecute();
  void AXMLKaydetExecute();
  void AAlanlariSecExecute();
  void AExcelStdExecute();
  void AHTMLGonderExecute();
  void ANorvaneExcelExecute();
  void AYazdirExecute();
  void ARefreshColumnsExecute();
  void AKapatExecute();
  void tableCBDropDown();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void yeniSorgu();
  void kolonlariYarat();
  void gridDisaAktar(int format, const QString& ext);
  QString tasarimKlasoru() const;
  void tabloListesiniDoldur();

  std::unique_ptr<DDSetModel> model_;
  TextFile::Content dosya_;
  bool dosyaOkundu_ = false;
  bool tablolarDolu_ = false;
};

extern QPointer<TFRaporTas> FRaporTas;
