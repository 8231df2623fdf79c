#pragma once
// TFStdAnaliz2: the base of the analysis forms. One read-only query over a period (and,
// where the query has branches, a branch list) shown as a pivot, as a chart of the pivot
// and as a detail list, with printing, spreadsheet/HTML/text export and layouts saved in
// the program folder ("Cross\<form>\" for pivots, "CrossList\<form>\" for lists). A
// concrete analysis designs the query, its pivot and its fields and usually replaces
// tDBGBeforeOpen. The query runs when the user presses "Raporla", never at creation.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/forms/FSimple.h"
#include "platform/grid/GridTypes.h"
#include "platform/pivot/PivotTypes.h"

class DataGrid;
class PivotChartView;
class PivotLayout;
class PivotView;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TAnalizListesi;
class TAnalizSatirlari;
class TDDSet;

class TFStdAnaliz2 : public TFSimple {
  Q_OBJECT
 public:
  explicit TFStdAnaliz2(QWidget* parent = nullptr);
  ~TFStdAnaliz2() override;

  // For descendants that read an integration database; the base does not read them.
  QString EntDB, EntSubeID, LnkSrv;

  TDDSet* tDBG;
  QTabWidget* PC;
  QWidget* tabPivot;
  QWidget* tabGrafik;
  QWidget* TabDetay;
  PivotView* DBPG;
  PivotChartView* DBC;
  DataGrid* DBG;
  QLabel* lblDetaySiniri;     // says the list shows the rows of one pivot cell
  QToolButton* btnTumKayitlar; // back to every row

  QWidget* PStdT;
  QComboBox* DBLSubeSec;
  QToolButton* btnTarihAraligi;  // "Tarih  Aralığı"
  QMenu* mnuTarihAraligi;
  QAction* mnuDatePeriods;  // "Bugün"
  QAction* dxBarButton3;    // "Bu Hafta" (hidden)
  QAction* dxBarButton6;    // "Bu Ay"
  QAction* dxBarButton5;    // "Bu Yıl"
  QDateEdit* SDTP1;
  QDateEdit* SDTP2;
  QLabel* lblSubeler;
  QLineEdit* BESubeler;
  QToolButton* BESubelerButton;
  QToolButton* btnTasarla;
  QToolButton* dxbbFilter;  // "Raporla"

  QWidget* Gezgin;
  QToolButton* btnIlk;
  QToolButton* btnOnceki;
  QLabel* mnuRecInfo;
  QToolButton* btnSonraki;
  QToolButton* btnSon;
  QToolButton* BBGruplama;   // "Raporu Yazdır"
  QToolButton* BBAltBilgi;   // "Excele Gönder"
  QMenu* mnuDisaAktar;       // the other file kinds of the export
  QToolButton* BBGFilitre;   // "Dizaynı Kaydet"
  QToolButton* dxBarButton7; // "Dizaynı Yükle"
  QToolButton* mnuShowSQL;   // "SQL"
  QToolButton* btnKapat;     // "&Kapat"
  QCheckBox* BESatirGT;      // "Satır GrupTopla"
  QCheckBox* BEKolonGT;      // "Kolon GrupTopla"

  // What a descendant tells of its fields: kinds that win over the driver's (an amount the
  // driver reports as text is Decimal), captions, and the footer summaries of the list.
  QHash<QString, PivotFieldKind> AlanTurleri;
  QHash<QString, QString> AlanBasliklari;
  GridSummaryItems ListeOzetleri;

  // The rows of the last run, as the three pages read them.
  const TAnalizSatirlari& Satirlar() const { return *satirlar_; }
  TAnalizListesi* Liste() const { return liste_; }

  // Layout folders (created when missing), with a trailing separator.
  QString PivotKlasoru() const;
  QString ListeKlasoru() const;
  // The export folder: the user's folder in "Users" of the program folder.
  QString DisaAktarimKlasoru() const;
  // The file the last export wrote.
  QString SonDisaAktarim() const { return lastExport_; }

  // Opens a written file with the desktop's program for it; tests replace it.
  static std::function<void(const QString& file)> DosyaAcici;

  enum class DisaAktarimTuru { Excel, Html, Metin };

 public slots:
  virtual void FormCreate();
  void PCChange(int index);
  virtual void tDBGBeforeOpen(TDDSet& DataSet);
  virtual void tDBGAfterOpen(TDDSet& DataSet);
  void dxbbFilterClick();
  void mnuShowSQLClick();
  void BESubelerPropertiesButtonClick();
  void btnTasarlaClick();
  void BESatirGTChange();
  void BEKolonGTChange();
  void mnuDatePeriodsClick();
  void dxBarButton3Click();
  void dxBarButton6Click();
  void dxBarButton5Click();
  void BBGruplamaClick();
  void BBAltBilgiClick();
  void BBGFilitreClick();
  void dxBarButton7Click();
  // The export of the page in front to a file kind (BBAltBilgiClick: the spreadsheet).
  void DisaAktar(DisaAktarimTuru kind);
  // The rows behind a pivot cell in the detail list.
  void DetayaIn(const QList<int>& sourceRows);
  // Enter in the last field runs the query: an analysis has nothing to save.
  void BtnPostClick() override;
  // Enter in the first date moves to the second; Enter in the second runs the query.
  bool FormKeyDown(QKeyEvent* e) override;

 protected:
  // The branches of the look-up DBLSubeSec (SUBEKODU and SUBEADI, SUBEID as data).
  void SubeleriDoldur();
  // The pivot page is in front.
  bool PivotSayfasinda() const;
  // Binds the chart and the list on their first visit.
  void SayfayiBagla(int index);
  void Gezin(int how);
  void KayitBilgisi();

 private:
  void buildTop();
  void buildPages();
  void buildBottom();
  void onAfterOpen();
  void listeyiBagla();
  void writeExport(DisaAktarimTuru kind, const QString& path);

  std::unique_ptr<TAnalizSatirlari> satirlar_;
  TAnalizListesi* liste_;
  bool chartBound_ = false;
  bool listBound_ = false;
  bool summariesSet_ = false;
  QString lastExport_;
  std::optional<QString> tasarimFiltresi_;
};
