#pragma once
// TFStdAdo: the older standard list/record/detail form. A concrete form derives from it,
// sets up its list dataset tDBG and, when it needs them, designed controls on the record
// page (Panel3) and a detail grid. Which columns the list shows, their captions and
// widths, the page captions, mandatory fields, the date filter and the tab strip come from
// the form's definition file "Tnm/<first 8 of the name>.tnm", which the form writes from
// its designed grid on the first show. The list is filtered on the server: the filter
// edits over the columns, the tab, the date and the extra filter become the list's WHERE.
//
// Split by concern: StdAdo.cpp (components), StdAdoTanim.cpp (definition file, columns),
// StdAdoYasam.cpp (creation, show, closing), StdAdoFiltre.cpp (filters, tabs, search).
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <vector>

#include "core/forms/FormOpeners.h"
#include "forms/stdado/AdoKolon.h"
#include "forms/stdado/AdoLookup.h"
#include "platform/grid/GridTypes.h"

class DataGrid;
struct FilterCriteria;
class DDSetGridOwner;
class DDSetModel;
class IniFile;
struct LogSatiri;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QToolButton;
class SqlDialect;
class TDDSet;
class TField;
class TFormML;

class TFStdAdo : public QWidget, public IStdForm {
  Q_OBJECT
 public:
  explicit TFStdAdo(QWidget* parent = nullptr);
  ~TFStdAdo() override;

  // ---- IStdForm ----
  bool StdDevMi() const override { return false; }
  TDDSet* ListeVeriSeti() const override;
  void SetCSRFilitre(const QString& filter) override;
  void SetAP(int page) override { AP = page; }
  void SetModal(bool on) override { Modal = on; }
  void SetSecModu(bool on) override { SecModu = on; }
  bool Secildi() const override { return FSecildi; }
  void EksikAlanlariEkle() override;

  // ---- components ----
  TFormML* ML = nullptr;
  QMenuBar* StdMenu = nullptr;
  QGroupBox* Panel1 = nullptr;
  QLabel *LOGO = nullptr, *LogImage = nullptr, *GuvenlikImage = nullptr, *RapImg = nullptr;
  QToolButton *btncevir = nullptr, *SBHelp = nullptr;
  QTabWidget* PC = nullptr;
  QWidget *TSG = nullptr, *TSR = nullptr, *TSD = nullptr;
  QWidget* Panel4 = nullptr;
  QPushButton *NewRec, *EditRec, *DeleteRec, *SelectRec, *CloneRec, *BtnDetay, *PrintRec, *Report, *btnFilitrele,
      *BtnPost, *SelectRecBYKCHE;
  QWidget* PFilter = nullptr;
  QToolButton* SBSil = nullptr;
  DataGrid* cxDBG = nullptr;   // its view is "DBG"
  DataGrid* cxRDBD = nullptr;  // "RDBD"
  DataGrid* cxDBD = nullptr;   // "DBD"
  QTabBar* TabG = nullptr;
  QWidget* GBALt = nullptr;
  QPushButton* BBul = nullptr;
  QLineEdit* EAra = nullptr;
  QLabel *LBul = nullptr, *LCount = nullptr, *EkFilitre = nullptr;
  QCheckBox* cbTarihFiltreVar = nullptr;
  QToolButton* SBEkFilitre = nullptr;
  QWidget *Panel3 = nullptr, *PAltToplam = nullptr, *Panel5 = nullptr;
  QScrollArea* SCB = nullptr;
  QPushButton *BtnKaydet, *BtnVazgec, *BitBtn10, *KYaz, *BitBtn22;
  QWidget *Panel8 = nullptr, *GB1 = nullptr;
  QPushButton *BtnAdd, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn9, *BitBtn8, *BitBtn1;
  QLabel *LCountD = nullptr, *DBakiye = nullptr;
  QLineEdit* EAraD = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QMenu* PupM = nullptr;

  TDDSet* tDBG = nullptr;
  DDSetModel* dsDBG = nullptr;

  // ---- state ----
  bool Modal = false;
  QString AllFilter;
  int PMargin = 0;
  std::vector<QVariant> OldRecord;  // as many as the list has fields
  QString FieldEditButton, FieldDown;
  QString FilitrelemeAlani, TabFilitresi;
  bool TarihFiltresiAktif = false, TarihFiltreAlanSaatIceriyor = false;
  QString TarihFilitrelemeAlani;
  QString CTSG, CTSR, CTSD;
  int AP = 0;
  bool tAcik = false, tAcikD = false, tAcikRD = false;
  bool SecModu = false;
  bool FSecildi = false;
  QString IslemMode;
  QStringList ZorunluAlanlar;
  QString OrgEFilter;
  bool KaydetYeni = false;
  // The shift keys at the last mouse press on the list grid, for descendants.
  Qt::KeyboardModifiers ShiftDurumu;
  void DBGMouseDown(QMouseEvent* e);
  // The list's row limit: this form's "Max" key, never another form's.
  QString MaxKayit;
  int TabGenisligi = 0;
  bool ListedenGirisYok = false, DetayListedenGirisYok = false;
  // The columns of the three grids as the definition file gives them.
  std::vector<AdoKolon> DBGKolonlar, RDBDKolonlar, DBDKolonlar;
  // Lookup fields of the list, by upper-cased field name.
  QHash<QString, AdoLookup> Lookuplar;
  void LookupTanimla(const QString& field, const AdoLookup& l);
  // A lookup field of another dataset of the form (the record page's or the detail's rows).
  void LookupTanimla(TDDSet* ds, const QString& field, const AdoLookup& l);
  AdoLookup* LookupBul(const TDDSet* ds, const QString& field);
  // The field of ds that holds the key of its lookup field; nullptr when there is none.
  TField* LookupAnahtari(const TDDSet* ds, const TField& lookup);
  // The choices of a lookup column: key value and shown text.
  QList<QPair<QVariant, QString>> LookupSecenekleri(const TDDSet* ds, const QString& field);

  // ---- definition file (StdAdoTanim.cpp) ----
  // "Tnm/<first 8 of the name>.tnm"; "FGeneric" takes the first 8 of its caption.
  QString TanimDosyasi(bool creationKeys = false) const;
  void AlanlariOku();
  void CaptionKaydet();
  // "caption,width" split at the first comma; a width that is no number gives 30.
  static void KolonDegeriCoz(const QString& value, QString& caption, int& width);

  // ---- life cycle (StdAdoYasam.cpp) ----
  virtual void FormCreate();
  virtual void FormShow();
  virtual void FormClose();
  void FormDeactivate();
  // Closing with a pending change: saved through the checks, or given up only when the
  // user says so; false keeps the form open with the change.
  bool FormCloseQuery();
  void ZorunluAlanKontrol();
  int Sayfa() const;
  void SayfaGoster(int page);
  virtual void PCChange();
  void BtnPostClick();

  // ---- filters, tabs, search (StdAdoFiltre.cpp) ----
  virtual void Filitrele();
  virtual void RecordNoShow();
  void Bul();
  void btnFilitreleClick() { Filitrele(); }
  void TabGChange(int index);
  void cbTarihFiltreVarClick();
  void dtpEFiltreCloseUp();
  void DBGTitleClick(const QString& field);
  void SBEkFilitreClick();
  void PFilterDblClick();
  void SBSilClick() { PFilterDblClick(); }
  void BBulClick();
  void EAraChange();
  bool EAraKeyUp(QKeyEvent* e);
  virtual bool FormKeyDown(QKeyEvent* e);
  // The condition of one column's filter text, in the system's SQL Server form; empty when
  // the text adds none, with *okunamadi set when the text could not be read as the type.
  QString KolonKosulu(const QString& field, QString text, const SqlDialect& dialect, bool* okunamadi = nullptr) const;
  // The filter edit of a field ("" when none) and the date picker of the date filter.
  QLineEdit* FiltreEdit(const QString& field) const;
  QDateEdit* TarihSecici() const;
  // The statement the list was last opened with.
  QString SonSorgu;
  // A descendant's grid view that sorts and filters by its own columns (StdAdoGridView.cpp):
  // its sort is the list's order unless a title is painted as the sort column, its filter
  // a column condition of the list.
  void GridViewBagla(DataGrid* grid);
  void GridDataControllerSortingChanged(const GridSortKeys& keys);
  void GridDataControllerFilterChanged(const FilterCriteria& criteria);
  QString GridSirasi, GridFiltresi;

  // ---- rights and records (StdAdoKayit.cpp) ----
  bool YetkiEkle = true, YetkiYenile = true, YetkiSil = true, YetkiSec = true, YetkiCogalt = true, YetkiYazdir = true,
       YetkiRapor = true, YetkiDetay = true;
  // The rights of code UG on the form caption FC (its USERD row, else the user level) on the
  // buttons and the operations, and on the items of SMenu.
  void Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu);
  void NewRecClick();
  void EditRecClick();
  void RecordShow();
  void BtnKaydetClick();
  void BtnVazgecClick();
  void BitBtn10Click();
  // "Satır Sil": the current row of the record page's detail, after the question.
  void SatirSil();
  void SelectRecClick();
  void KayitSil();
  void CloneRecClick();
  // ---- detail page, history, rights editor (StdAdoKayit.cpp) ----
  // CTSD with every ":FIELD" (up to the next space) replaced by the list record's value.
  QString CTSD_Olustur() const;
  TDDSet* DetayVeriSeti() const { return gridVeriSeti(cxDBD); }
  TDDSet* KayitDetayVeriSeti() const { return gridVeriSeti(cxRDBD); }
  void BtnDetayClick();
  void BtnAddClick();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn6Click();
  void BitBtn9Click();
  void BitBtn1Click();
  void DBDExit();
  void RDBDEnter();
  void HepsiniSe1Click();
  void LogImageClick();
  void YetkiTanmlar1Click();
  // Enter in a grid: the next visible column; after the last one a new row (with the add
  // right) on an editable grid. False when the key is not the grid's.
  bool GridEnter(DataGrid* g);
  // Del on a lookup column or a lookup combo empties it through the change right.
  bool LookupBosalt();
  // Alt+Down on a lookup column: its cell opens with the list down. False when the
  // current cell is no lookup the user may change.
  bool LookupListesiAc(DataGrid* g);
  // Entering a column: the list grid opens a lookup column's list while a record is being
  // changed; the record page's detail grid opens its "FieldDown" column when it is empty.
  void DBGColEnter(int column);
  void RDBDColEnter(int column);
  // ---- printing and layout templates (StdAdoCikti.cpp) ----
  // A layout of the "Tsr" folder under the home.
  static QString TsrYolu(const QString& layout);
  // The list layout of a grid, line by line: three header lines, the caption, the column
  // titles, the dashes and the "{...}" line of field tokens.
  QStringList ListeSablonu(DataGrid* grid, TDDSet* ds) const;
  // Writes the list layout (first 8 + ".Lst") when it does not exist; an existing file
  // that cannot be read is reported, never replaced.
  void RaporOlustur(DataGrid* grid);
  void KayitYazSablonuYarat(TDDSet* ds, const QString& name);
  void RPFSablonuYaz(TDDSet* ds);
  // The report of the record print from "Raporlar" (the chooser for two or more) and
  // whether the FR3 design is used; empty when the user gave up.
  QString YazdirilacakRapor(bool* frf);
  void PrintRecClick();
  void IslemleriIleYazdir();
  void ReportClick();
  void ListektsnOtomaikDizaynEt1Click();
  void BitBtn7Click();
  void BitBtn8Click();
  void DizaynAc(const QString& layout);
  void RaporFormat1Click();
  void YazdrFormat1Click();
  void DetayRaporFormu1Click();
  void DetayYazdrFormu1Click();
  void RaporTasarm1Click();
  void LOGOClick();
  // ---- change log (StdAdoLog.cpp) ----
  void LogTut();
  LogSatiri LogSatiriHazirla(TDDSet* ds) const;

  // ---- design commands (StdAdoTasarim.cpp) ----
  void ListeAlanlar1Click();
  void ListeAlanlarnKaydet1Click();
  void AlanlarListedenSe1Click();
  void LanguageDesign1Click();
  void AktifParametreler1Click();
  void elefonRehberi1Click();
  void HesapMakinesi1Click();
  void SBHelpClick();
  void Manual1Click();
  void BtncevirClick();
  // The widths of n chosen list columns on a grid that wide, none under 30.
  static std::vector<int> KolonPaylari(int gridWidth, int n);
  // ---- record page builder, layout, row painting (StdAdoDuzen.cpp) ----
  // The record page made from the list fields for a form without designed controls; a
  // descendant calls it before the form first shows.
  void RFOlustur();
  void LClickEvent(QLabel* label);
  void Panel4Resize();
  void Panel8Resize();
  void PCResize();

  // Empty hooks for descendants.
  virtual void tDBGBeforeOpen() {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void bilesenleriKur();
  void listeSayfasiKur();
  void kayitSayfasiKur();
  void detaySayfasiKur();
  void menuKur();
  QPushButton* dugme(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
  // Definition file pieces.
  void tanimiYaz(IniFile& ini);
  void listeKolonlariniKur(IniFile& ini);
  void detayKolonlariniKur(IniFile& ini, DataGrid* grid, const QString& section, unsigned titleColour,
                           std::vector<AdoKolon>& out, bool* wasOpen);
  void sekmeleriKur(IniFile& ini);
  void kolonAyarla(AdoKolon& k, TDDSet* ds, bool liste);
  void gridiKur(DataGrid* grid, const std::vector<AdoKolon>& cols, TDDSet* ds);
  void filtreEditYarat(const AdoKolon& k, TField* f, int width);
  void filtreleriYerlestir();
  // Opens the closed list with no rows to learn its fields; restored by the caller.
  bool alanlariOgren(TDDSet* ds, QString& savedFilter);
  TDDSet* gridVeriSeti(DataGrid* grid) const;
  void listeyiAc();
  void sayfalariDuzenle();
  void tarihFiltresiUygula(QLineEdit* e, const QDate& d);
  bool filtreTusu(QKeyEvent* e);
  bool kayitTusu(QKeyEvent* e);
  void yetkiGerek(bool right) const;
  void eskiKayit(bool values);
  void kaydet();
  void kayitKurallariniKur();
  void kayitBaglantilariKur();
  void tasarimKomutlariniKur();
  void duzenKur();
  TDDSet* kayitKurallari_ = nullptr;
  void detayKurallariniKur(TDDSet* d);
  void haklariBagla(TDDSet* ds, bool liste);
  bool eklemeSuruyor_ = false;
  QList<TDDSet*> detayKurallari_;
  bool detaySoruluyor_ = false;
  // The list joined the record page's detail batch for one save; it stays until it is stored.
  bool listeBatchte_ = false;
  int listeKilidi_ = 0;
  void listedenAyril();

  DDSetGridOwner* gridOwner_ = nullptr;
  DDSetGridOwner *rdbdOwner_ = nullptr, *dbdOwner_ = nullptr;
  QHash<const TDDSet*, QHash<QString, AdoLookup>> digerLookuplar_;
  void lookupBagla(DataGrid* grid);
  DDSetGridOwner* gridSahibiYarat(DataGrid* grid, TDDSet* ds);
  void sutunGirisiBagla(DataGrid* grid, void (TFStdAdo::*fn)(int));
  bool formCreated_ = false;
  QString orgEOrder_;
  bool orgEOrderKept_ = false;
};
