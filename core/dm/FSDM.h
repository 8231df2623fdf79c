#pragma once
// The central data module: owns every database connection and the fields of the
// logged-in user. Its single instance FSDM lives for the whole run.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class TNorvaneDB;
class TDDSet;
class TDataSource;
class Para;
class IniVarsayilanKapsami;

class TFSDM : public QObject {
  Q_OBJECT
 public:
  explicit TFSDM(QObject* parent = nullptr);
  ~TFSDM() override;

  // Runs the start-up; an exception ends it at the failing step (the caller shows it).
  void DataModuleCreate();
  void DataModuleDestroy();

  // Public fields, in declaration order.
  bool GridEnterIleYenile = false;
  QString User;
  QString UserID;
  int UserMuhOnay = 0;
  QString UserG;
  QString UserName;
  QString UserSifre;
  QString SecilenDonemID;
  bool DeletingItems = false;
  bool LogAktif = false;
  QString RaporuMaileEmailAt;
  bool DatabaseGenelBakimYapilmali = false;
  double HafizadakiGirilenRakam = 0;
  bool isSifreDegissin = false;

  // Connections.
  TNorvaneDB* DB;         // company database
  TNorvaneDB* DBSetup;    // setup database DUDEREVIDO
  TNorvaneDB* DBEnt;      // integration database of the user's branch
  TNorvaneDB* DBAutoLog;  // database AUTOLOG
  TNorvaneDB* DBExcel;
  TNorvaneDB* dbNORVANE;  // the family's remote report database
  TNorvaneDB* ADOdb;      // the server's master database
  TNorvaneDB* DBS;        // source of copies
  TNorvaneDB* DBD;        // destination of copies

  // Scratch datasets of the SQL routines and reports, on DB.
  TDDSet* q;
  TDDSet* q2;
  TDDSet* q3;
  TDDSet* q4;
  TDDSet* q5;
  TDDSet* q6;
  TDDSet* qRapor;
  TDDSet* qRapor2;
  TDDSet* qRapor3;
  TDDSet* qRapor4;
  TDDSet* qL;           // lookups
  TDDSet* qRaporTarih;  // the business date
  TDDSet* qCount;
  TDDSet* qCombo;
  TDDSet* qDummy;
  TDDSet* qXML;
  TDDSet* qXML2;
  TDDSet* qAktar;
  TDDSet* qFRF;
  TDDSet* qDept;
  TDDSet* tDestAdo;
  TDDSet* tSrcAdo;

  // Shared datasets on their tables; each is opened where its service uses it.
  TDDSet* qConfig;  // configuration store (CONFIG)
  TDDSet* tKonfig;
  TDDSet* tCONFIG;  // filter "1=0"
  TDDSet* qEnt;     // integration database
  TDDSet* qConfigEnt;
  TDDSet* tUser;
  TDDSet* tLU_User;
  TDDSet* tUserD;  // detail of tUser on KODU
  TDDSet* tLog;
  TDDSet* tMesaj;
  TDDSet* tRehber;
  TDDSet* tDoviz;
  TDDSet* tDovizD;  // detail of tDoviz on KODU
  TDDSet* tKurGir;
  TDDSet* tPtarih;
  TDDSet* tSube;
  TDDSet* tSehir;
  TDDSet* tFaaliyetPlan;
  TDDSet* tHesapKod;
  TDDSet* TSAYACLAR;
  TDDSet* TTBL_NOTLAR;
  TDDSet* TFORMLAR;
  // On the setup database.
  TDDSet* tLangCode;
  TDDSet* tSIRKETLER;
  TDDSet* TSABITLER;
  TDDSet* TILLER;
  TDDSet* TULKE;  // location levels 1 to 5, each a detail of the one before (TSEMT of TILCE)
  TDDSet* TSEHIRLER;
  TDDSet* TILCE;
  TDDSet* TMAHALLE;
  TDDSet* TSEMT;
  TDDSet* TDESIGNES;
  // Source and destination of copies.
  TDDSet* tS;
  TDDSet* tD;

  // Data sources, found by name: dsUser, dsUserD, dsLog, dsMesaj, dsRehber, dsDoviz,
  // dsDovizD, dsKurGir, dsKonfig, dsrapor, dsq, dsGrafik, dsSube, dsLU_User,
  // dsFaaliyetPlan, dshesapkod, dsLangCode, dsSIRKETLER, dsSABITLER, dsILLER, dsSehir,
  // DSULKE, DSSEHIRLER, DSILCE, DSMAHALLE, DSSEMT.
  TDataSource* dsq;
  TDataSource* dsSube;

  // The spreadsheet exporter paints its borders in colour unless switched off.
  bool ExcelArkaplanRenkleri = true;
  // Whether the content style of grids is bold.
  bool ListelerKoyu = false;
  QString MenuSahibi;
  QString YerelParaKodu;

  // Balances over the rows of a dataset (exact money, NULL as 0). A closed dataset is
  // opened and closed again; the cursor comes back to its row and the controls are on
  // again in every case. While DeletingItems is set the totals are 0 and the texts empty.
  // A design of "FR3/" exported without a dialog into the export folder as FlName (a bare
  // file name): HTML for ExportType "HTML", else PDF. The file written.
  QString FRExport(const QString& FRName, const QString& FlName, const QString& ExportType, TDDSet* tFR,
                   TDDSet* tFR2 = nullptr, TDDSet* tFR3 = nullptr);
  // B minus A over every row (A may be empty).
  Para BakiyeHesapla(TDDSet* T, const QString& B, const QString& A = {});
  // Borc over the rows whose "DeptTur" is not "A", minus Alacak over every row.
  Para BorcHesapla(TDDSet* T, const QString& Borc, const QString& Alacak = {});
  // "Bakiye : " and the balance with two decimals.
  QString BorcHesapla2(TDDSet* T, const QString& B, const QString& A);
  // "Borç :" ΣB "  Alacak :" ΣA "  Bakiye :" Σ(B − A), two decimals each.
  QString BABHesapla(TDDSet* T, const QString& B, const QString& A);
  // Whether the detail dataset holds rows; without a master it warns and answers true.
  bool DetailVar(TDDSet* D);
  // Deletes every row of the detail dataset, all or none: in one transaction when none is
  // open; a row that cannot be deleted (or stays) undoes the others and is named.
  void DeleteDetails(TDDSet* D);
  void DeleteDetailsSQL(TDDSet* D, const QString& unused = {});
  // The number typed on the number pad; 0 when cancelled or not a number.
  Para GirilenRakamiGetir(const QString& message = {});

  // Connection handlers.
  void DBBeforeConnect(TNorvaneDB& db);
  void DBAfterConnect(TNorvaneDB& db);
  void DBSetupBeforeConnect(TNorvaneDB& db);
  void DBAutoLogBeforeConnect(TNorvaneDB& db);
  void DBEntBeforeConnect(TNorvaneDB& db);
  void DBEntAfterConnect(TNorvaneDB& db);
  void dbNORVANEBeforeConnect(TNorvaneDB& db);
  // Transaction log of DB, written into the setup database.
  void DBBeginTransComplete(TNorvaneDB& db);
  // The TRANSACTION_LOG row of a transaction; baslangic invalid: the server's time.
  void TransLogBaslat(const QString& id, const QDateTime& baslangic);
  void DBCommitTransComplete(TNorvaneDB& db, const QString& error);
  void DBRollbackTransComplete(TNorvaneDB& db, const QString& error);
  void DBWillExecute(TNorvaneDB& db, const QString& sql);
  void DBExecuteComplete(TNorvaneDB& db, const QString& sql, bool ok);
  // Slow-statement log of DBSetup.
  void DBSetupWillExecute(TNorvaneDB& db, const QString& sql);
  void DBSetupExecuteComplete(TNorvaneDB& db, const QString& sql, bool ok);
  // Runs steps of the start-up in one short write transaction on DB; what they did is
  // committed also when they end with an error, except a locked, damaged or lost database.
  // The settings they read for the first time get their rows inside it.
  void BaslangicIsleminde(const std::function<void()>& steps);

 private:
  void VeriSetleriniYarat();
  // The steps of DataModuleCreate, in their order.
  void BaslangicDegerleriniKoy();
  void BaglantiAyarlariniYukle(std::optional<IniVarsayilanKapsami>& iniVarsayilanlari);
  void SirketVeritabaniniAc(std::optional<IniVarsayilanKapsami>& iniVarsayilanlari);
  void IlkAdimlar();
  void CerceveTablolariniHazirla();
  void MakineBilgileriniOku();
  void CiktiVeMenuAyarlariniOku();
  void IsTarihiniOku();
  void YerelParaBiriminiHazirla();
  void DilVeKlasorleriHazirla();
  void SifreAyariniBirlestir();
  void SifrelerSifreliOku();
  void RaporVeListeAyarlariniOku();
  void SonAyarlariOku();
  void UzunSQLAyarlariniOku();
  void GorunumAyarlariniOku();
  void TransLogBitir(TNorvaneDB& db, const QString& sonuc, const QString& error);
  void BaslangicIsleminiBitir(bool commit, bool raise);

  QString TransLogId;
  bool StartedTramsLog = false;
  bool TransLogTablolariHazir = false;
  bool BaslangicIslemiAcik = false;  // the start-up's own transaction is not a logged one
  qint64 UzunSQLBaslangic = 0;  // ns on the module's monotonic clock
  QString UzunSQLMetni;
};

extern TFSDM* FSDM;

// The absolute amount grouped with the given decimals and " (B)" (debit), " (A)" (credit)
// or " (-)" (zero); text receives the same.
QString BakiyeMetni(int Decimals, QString& Text, const Para& Amount);

// Skin: the theme for a configured value and a Delphi day number (days since 1899-12-30).
QString TemaSec(const QString& configured, qint64 dayNumber);
qint64 DelphiGunNumarasi(const QDate& d);
// Applies the skin of the current user (GorunumuAyarla).
void GorunumuAyarla();
