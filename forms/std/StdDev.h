#pragma once
// TFStdDev: the standard list/record/detail form. A concrete form derives from it, sets up
// its list dataset tDBG (table, columns, order) and, when it needs them, designs controls
// on the record page (Panel3) and a detail grid; captions, window size, list editing, the
// date bar, tabs, mandatory fields, label texts, the detail link and the limit of an
// unfiltered list come from the form's FORMLAR row, created with defaults on the first
// opening. The list is filtered and sorted on the server only.
//
// The class is split by concern: StdDev.cpp (components), StdDevTanim.cpp (the definition
// row), StdDevYasam.cpp (creation, show, rights, closing), StdDevFiltre.cpp (filtering and
// sorting), StdDevKayit.cpp (adding, changing, saving, deleting, copying).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/forms/FormOpeners.h"
#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridTypes.h"

struct GridPrintOptions;
class GridRowSource;

class DataGrid;
struct GridColumn;
class DDSetGridOwner;
class DDSetModel;
class QAction;
class QDate;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTabBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDDSet;
class TFormML;
class TField;

class TFStdDev : public QWidget, public IStdForm {
  Q_OBJECT
 public:
  explicit TFStdDev(QWidget* parent = nullptr);
  ~TFStdDev() override;

  // ---- IStdForm (the openers) ----
  bool StdDevMi() const override { return true; }
  TDDSet* ListeVeriSeti() const override;
  void SetCSRFilitre(const QString& filter) override;
  void SetAP(int page) override { AP = page; }
  void SetModal(bool on) override { Modal = on; }
  void SetSecModu(bool on) override { SecModu = on; }
  bool Secildi() const override { return FSecildi; }
  void EksikAlanlariEkle() override;
  void HizliListeHazirla(const QString& caption) override;

  // ---- components (object names as the form's design names them) ----
  TFormML* ML = nullptr;
  QMenuBar* StdMenu = nullptr;
  QToolBar* BMBarCaption = nullptr;
  QLabel* mnuFormCaption = nullptr;
  QLineEdit* BESubeler = nullptr;
  QToolBar* BMBarSmlStd = nullptr;
  QWidget* PStdT = nullptr;
  QDateEdit* SDTP1 = nullptr;
  QDateEdit* SDTP2 = nullptr;
  int SDTP1Tag = 0;  // the date range code of the first date editor
  QTabWidget* PC = nullptr;
  QWidget* TSG = nullptr;
  QWidget* TSR = nullptr;
  QWidget* TSD = nullptr;
  DataGrid* cxStdGrid = nullptr;   // its view is "DBG"
  DataGrid* cxStdRGrid = nullptr;  // "RDBD"
  DataGrid* cxStdDGrid = nullptr;  // "DBD"
  QTabBar* TabG = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* GBAlt = nullptr;
  QLabel* LCount = nullptr;
  QWidget* Panel3 = nullptr;
  QWidget* LC = nullptr;
  QToolBar* BMBarDBNav = nullptr;
  QLabel* mnuRecInfo = nullptr;

  TDDSet* tDBG = nullptr;
  DDSetModel* dsDBG = nullptr;
  TDDSet* TDBD = nullptr;
  DDSetModel* dsDBD = nullptr;
  bool dsDBGAutoEdit = false;

  QAction *AEkle, *AYenile, *ASil, *ASec, *ACogalt, *ADetay, *AYazdir, *AListele, *AFilitre, *Kapat, *AKaydet,
      *AGor, *AYetkiler, *AYetkiler2, *AKayitGecmisi, *AKayitGecmisi2, *AZorunlu, *ARecSatirSil, *AOtoEdit;
  // The bar's cancel button "&Vazgeç" (BtnVazgecClick).
  QAction* btnVazgec = nullptr;
  // Pages, navigation and view options; the four bottom-bar toggles are checkable and
  // their checked state is the option's state.
  QAction *ADgeri, *ADYenile, *AOnceki, *ASonraki, *AIlkKayit, *ASonKayit, *AGruplama, *AAltBilgi, *AGrupAltBilgi,
      *AGFilitre, *AOtoKolonGenis, *AEkranaSig, *ATumunuSec, *ATumBirak;

  // ---- state (names as the form's design names them) ----
  TDDSet* tGrid = nullptr;
  TDDSet* tDetay = nullptr;
  TDDSet* tRec() const { return FtRec; }
  void SettRec(TDDSet* ds);
  QString FGridFilter;
  QStringList FIgnoreList;
  bool YetkiEkle = true, YetkiYenile = true, YetkiSil = true, YetkiSec = true, YetkiCogalt = true,
       YetkiYazdir = true, YetkiListele = true, YetkiDetay = true;
  bool TasarimAktif = true;
  bool KayitSayfasiAktif = false;
  // A read-only list whose record page shows its row: "Yenile" (its key, a double click)
  // opens the page for reading instead of refusing.
  bool SaltOkunurKayitGoster = false;
  QString DETAYTABLO, DETAYKEY, MASTERKEY;
  QString FormMaxKayitSayisi;
  bool Modal = false;
  QString TnmFile, TnmFile2;
  QString RaporDizin;
  std::vector<QVariant> OldRecord;  // as many as the list has fields
  QString FCSRFilitre;
  QString FilitrelemeAlani;
  QString TarihFilitresi, TabFilitresi;
  int TabGenisligi = 0;
  QString TabSql, Tabs;
  bool TarihFiltresiAktif = false;
  // The date editors hold a range (a range code of 1 to 4, or the user's choice).
  bool TarihSecili = false;
  bool TarihFiltreAlanSaatIceriyor = false;
  QString TarihFilitrelemeAlani;
  QString CTSG, CTSR, CTSD;
  int AP = 0;
  bool tAcik = false, tAcikD = false;
  bool SecModu = false;
  bool FSecildi = false;  // Secildi: a record was chosen
  bool DeletingItems = false, LogAktif = false;
  QString IslemMode;
  QString FormBaslik;
  QString AllTab;
  QString SonFilitre;
  QString StdKayitFormCaption, StdDetayFormCaption;
  QString ZorunluAlan;
  QStringList ZorunluAlanlar;
  QString OrgEFilter;
  bool KaydetYeni = false;
  bool Browser = false;
  bool KaydettenSonraKapatma = false;
  // Right titles of the list print's page footer and header (the output tools print them).
  QString YaziciAltBaslik, YaziciUstBaslik;
  // Whether the list grid accepts editing and inserting (LGIRIS), the detail grid (DGIRIS).
  bool ListeGirisi = false, DetayGirisi = false;
  // The text of the list grid's new-row line.
  static QString ListeYeniSatirMetni();
  // Closing a non-modal form from its list hides it ([Sistem] "Formlar Kapata Bastıgında Hafizada Kalsın").
  static bool HafizadaKalsin();

  // ---- definition row ----
  void ReadFormValues();
  void SetTarihAralik();
  QString CTSD_Olustur() const;
  // The labels of ETIKETLER: "NAME=text;" entries.
  void EtiketleriUygula(const QString& etiketler);

  // ---- life cycle ----
  virtual void FormCreate();
  virtual void FormShow();
  virtual void FormClose();
  // A window smaller than 70 % of the main form (or the screen) grows to it, kept on screen.
  void FormResize();
  bool buyut_ = true;  // "Standart Ekran Boyutu %70 den kucukse buyut", read at show
  void ListeyiAc();
  void AlanlariOku();
  void Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu);
  void AYetkilerExecute();
  // Page in front: 0 list, 1 record, 2 detail.
  int Sayfa() const;
  void SayfaGoster(int page);
  virtual void PCChange();
  virtual void RecordShow();
  virtual void RecordNoShow();
  virtual void ADetayExecute();
  virtual void KapatExecute();
  void ADgeriExecute();
  void ADYenileExecute();
  // Record navigation: a pending change of the list record is saved through the checks
  // or given up only when the user says so, never dropped.
  void AOncekiExecute();
  void ASonrakiExecute();
  void AIlkKayitExecute();
  void ASonKayitExecute();
  // The list record changed: the counter, and the record or detail page follows it.
  void tDBGAfterScroll();
  // The form sees every key before its controls; true when it used the key.
  virtual bool FormKeyDown(QKeyEvent* e);
  // View options.
  void AGruplamaExecute();
  void AAltBilgiExecute();
  void AGrupAltBilgiExecute();
  void AGFilitreExecute();
  void AOtoKolonGenisExecute();
  void AEkranaSigExecute();
  void ATumunuSecExecute();
  void ATumBirakExecute();
  // The grid of the page in front.
  DataGrid* AktifGrid() const;

  // ---- filtering and sorting ----
  virtual void Filitrele();
  void AFilitreExecute();
  void DBGFilterChanged(const FilterCriteria& criteria);
  void DBGSortingChanged(const GridSortKeys& keys);
  void TabGChange(int index);
  // The "Tarih  Aralığı" periods: 0 today, 1 this week, 2 this month, 3 last month, 4 this year.
  void mnuDatePeriodsClick(int index);
  void SDTP1Change();
  // The SQL condition of a criteria tree over the list's fields.
  QString FilterCriteriaToSQL(const FilterCriteria& criteria) const;

  // ---- editing ----
  void AEkleExecute();
  void AYenileExecute();
  void AGorExecute();
  void ASecExecute();
  void AKaydetExecute();
  void ASilExecute();
  void ACogaltExecute();
  void AKayitGecmisiExecute();
  void AZorunluExecute();
  virtual void BtnVazgecClick();
  void ZorunluAlanKontrol();
  // Older delete and copy of the list record, for descendants (they fill OldRecord and
  // IslemMode for their change log).
  void KayitSil();
  void CloneRecClick();
  // Record grid and detail grid handlers.
  void ARecSatirSilExecute();
  void ARecEkleExecute();
  void BtnDEkleClick();
  void BtnDSilClick();
  void BtnDCogaltClick();
  void BESubelerPropertiesButtonClick();
  void mnuTarihEsitleClick();
  void mnuilktarihesitleClick();
  void AddCloneIgnore(const QString& fieldName) { FIgnoreList << fieldName; }
  // Leaving the detail grid with a changed detail row asks whether to save it: Yes posts,
  // No keeps the row as typed, in edit, and is not asked about again for that row until it
  // is posted or cancelled. Entering the record grid while the list row is new saves the
  // list row first, so detail rows can follow (StdDevDetay.cpp).
  void DBDExit();
  void RDBDEnter();
  // The enabled state of the record actions (their update handlers).
  void AksiyonlariGuncelle();
  // Whether the user may change the field of the dataset's current row from a control
  // (the add or change right, a writable field); says why not.
  bool AlanDegistirilebilir(TDDSet* ds, TField* f);

  // ---- output: file exports, list preview and printing, column layouts (StdDevCikti.cpp) ----
  QAction *AExceleGonder = nullptr, *ATextGonder = nullptr, *AHTMLGonder = nullptr, *AXMLGonder = nullptr,
          *ANrvExcel = nullptr, *ADexcel = nullptr, *ADYazdir = nullptr, *AFormTasKaydet = nullptr,
          *AKolonTasSifirla = nullptr;
  QString FOzelYazdirDizin;  // sub-folder of RaporDizin for the print designs
  // The file the last export wrote (empty before the first one).
  QString SonDisaAktarim;
  // Exports of the grid in front into the user's folder, each under a name of its own;
  // the file is then opened with the program the desktop associates with it.
  void AExceleGonderExecute();
  void ATextGonderExecute();
  void AHTMLGonderExecute();
  void AXMLGonderExecute();
  void ANrvExcelExecute();
  void ADexcelExecute();
  void BtnDExcelClick();
  // Preview of the grid in front, all rows, printed through the printer backend.
  void AListeleExecute();
  // The list printout's paper from the per-computer setting.
  void dxStdPrinterBeforePreview(GridPrintOptions& link);
  // Printing through the stored-design or the file chooser.
  void AYazdirExecute();
  void ADYazdirExecute();
  void ReportClick();
  void AFormTasKaydetExecute();
  void ListeAlanlariniKaydet();
  void AKolonTasSifirlaExecute();
  // The name (without folder) of a spreadsheet export: the caption with "/" and "\" as
  // "_", cut to 25, then "_" year "_" month "_" day and the random number 0 to 99.
  static QString ExcelDosyaAdi(const QString& caption, const QDate& day, int random, bool xls);

 private:
  void ciktiAksiyonlariKur();
  void disaAktar(int format, const QString& path);
  QString disaAktarimKlasoru() const;
  std::unique_ptr<GridRowSource> tumSatirlar(DataGrid* grid) const;
  TDDSet* gridVeriSeti(DataGrid* grid) const;
  void listeyeAktar(TDDSet* ds, bool tumAlanlar);
  // ---- end of output ----

 public:
  // ---- tools (StdDevAraclar.cpp) and the rest of the pages and keys ----
  QAction *AFormTasAc = nullptr, *AFormSil = nullptr, *AShowSQL = nullptr, *ACopyClip = nullptr,
          *AExceldenOku = nullptr, *ABelgeler = nullptr, *ARaporlama = nullptr, *ADilTablo = nullptr,
          *AHepsiniSec = nullptr, *ADetayHazirla = nullptr;
  QMenu* bbislem = nullptr;  // "İş&lemler"
  QString FBelgeBelgeNo;     // documents: the record's number, the first field when empty
  // Form definition tools.
  void AFormTasAcExecute();
  void AFormSilExecute();
  void btnFormBoyutlariniKaydetClick();
  void btnFormCalismaParametreleriClick();
  void AShowSQLExecute();
  QString ShowSQLMetni() const;
  // Clipboard: copy the rows of the grid in front; paste rows copied from a spreadsheet.
  void ACopyClipExecute();
  void AExceldenOkuExecute() { ExceldenOku(); }
  void ExceldenOku();
  void BBDosyadanOkuClick();
  // A field by the header of a pasted column: its name, its label, or a column's caption.
  TField* FieldByCaption(TDDSet* ds, DataGrid* grid, const QString& caption) const;
  static QStringList SplitTabbedLine(const QString& line);
  // Documents, the operations menu and the small tools.
  void ABelgelerExecute();
  void bbislemPopup();
  void elefonRehberi1Click();
  void HesapMakinesi1Click();
  void Manual1Click();
  void LanguageDesign1Click();
  void ADilTabloExecute();
  // Text-report layouts in the text editor, after the system password.
  void RaporFormat1Click();
  void YazdrFormat1Click();
  void DetayRaporFormu1Click();
  void DetayYazdrFormu1Click();
  void ARaporlamaExecute();
  void tDBGAfterOpen();
  // Closing with a pending change: saved through the checks, or given up when the user
  // says so; false keeps the form open with the change.
  bool FormCloseQuery();
  // The navigator buttons of the record and detail grids: 13 column widths, 15 filter row.
  void RDBDNavigatorButtonsButtonClick(int button);
  void kayitGezgini(DataGrid* g, QToolBar* bar, const QString& name);
  void ColorLookupColumns(QList<GridColumn>& cols, TDDSet* ds);
  void DBDNavigatorButtonsButtonClick(int button);
  void HepsiniSe1Click();
  void cxBtnHazirlaClick();
  // The exit of a solar date picker: its date into the list field its hint names.
  void PersianDateExit(QWidget* picker);

  // Empty hooks for descendants.
  virtual void tDBGBeforeOpen() {}
  virtual void tDBGBeforePost() {}
  virtual void tDBGBeforeDelete() {}
  virtual void tDBGAfterPost() {}
  virtual void tDBGNewRecord() {}
  virtual void UpdateBatch_DigerDetayTablolar() {}
  virtual void CancelBatch_DigerDetayTablolar() {}

 private:
  void bilesenleriKur();
  void sayfaAksiyonlariKur();
  void gezinmeleriGuncelle();
  void kaydaGit(const std::function<void(TDDSet&)>& move);
  bool listeEnter(QKeyEvent* e);
  void aksiyonlariKur();
  void tarihCubuguKur();
  void listeGridiniBagla();
  // A form-wide action run through the guard; a caption's mnemonic becomes its key.
  QAction* aksiyon(const char* name, const QString& caption, void (TFStdDev::*fn)());
  void ApplyTableDesign();
  void ApplyDetailLink();
  void BuildTabStrip();
  void SayfalariDuzenle();
  void SayfaBasliginiYaz();
  void IlkSayfayaOdaklan();
  void kayitSayfasinaOdaklan();
  void GridTasarimiOku(DataGrid* grid, const QString& view);
  void kolonlariYarat(DataGrid* grid, TDDSet* ds);
  void kayitSiniriNotu();
  void odakDegisti(QWidget* old, QWidget* now);
  bool detaySoruluyor_ = false;
  // The detail row whose save was declined (a bookmark), until it leaves edit.
  qint64 detayHayir_ = 0;
  QMetaObject::Connection detayHayirBagi_;
  // A list whose rows come from no table it could write (a view, or a statement whose
  // key is no column of the table it names) is made read-only once it is open: no add,
  // change or delete is offered.
  void yazilamayanListeyiKilitle();
  bool formunAdiVerildi() const;
  void ilkGosterim();
  // The checks the list dataset runs on every post and delete, whoever asks for them.
  void kayitKurallariniKur(TDDSet* ds);
  void postHatasi(const std::exception& e);
  // Applies the cached updates of a batch dataset (its client filter off meanwhile); a
  // failure shows the server's message (a delete's reference conflict names the table)
  // and keeps every change for another try.
  void bekleyenleriYaz(TDDSet* ds, bool silme);
  // The record dataset's kept changes before it closes or follows another list record:
  // asked, then written or dropped, never lost without a word.
  void kayitBekleyenleriniSor();
  void secilenleriSil();
  QString silmeHataMetni(const std::exception& e, const QVariantList& keys);
  void formuKapat(int modalResult);
  void dsDBGStateChange();

  // Tools and keys (StdDevAraclar.cpp, StdDevSayfa.cpp).
  void araclariKur();
  void semsiTarihleriBagla();
  bool aramaAlaniniBosalt(QKeyEvent* e);
  bool alanBosaltilabilir(TDDSet* ds, TField* f);
  void formAcYoksaSoyle(const QString& formClass, const QString& what, int mode = 0, const QString& filter = {});
  void layoutDuzenle(const QString& prefix, const QString& ext);
  bool listeYukleniyor_ = false;
  // The list record the record and detail pages were last opened for (a bookmark).
  qint64 sayfaKaydi_ = 0;

  TDDSet* FtRec = nullptr;
  std::unique_ptr<DDSetGridOwner> gridOwner_;  // the list grid's, for the form's life
  bool formCreated_ = false;
  bool kayitKurallari_ = false;
};

// The list name ListeGoster gives a plain standard form.
QString StdDevListeAdi();
