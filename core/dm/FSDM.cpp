#include "core/dm/FSDM.h"

#include <optional>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPalette>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleFactory>
#include <QUuid>

#include "core/audit/AuditLog.h"
#include "core/audit/LogIndexleri.h"
#include "core/audit/SqlSirlari.h"
#include "core/config/IniVarsayilanlari.h"
#include "platform/print/TranPrn.h"
#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/data/DDSet.h"
#include "core/data/FlushLater.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/RaporSunucusu.h"
#include "core/dm/DMServices.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/LaterServices.h"
#include "core/dm/VeriKaynagi.h"
#include "platform/ui/ProgramEnd.h"
#include "core/dm/VeritabaniHatasi.h"
#include "core/dm/VeriModulleri.h"
#include "core/sql/TextRoutines.h"
#include "core/login/KullaniciTablosu.h"
#include "core/login/LoginState.h"
#include "core/schema/SchemaRoutines.h"
#include "core/security/OperationPasswords.h"
#include "core/setup/OnBuroTablolari.h"
#include "core/util/Utils.h"
#include "core/dm/SDMState.h"
#include "core/dm/TimingTrace.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/schema/StdTables.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "platform/os/Host.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqliteExtensions.h"

TFSDM* FSDM = nullptr;

namespace {

template <class F>
void quietly(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

TNorvaneDB* makeDb(TFSDM* owner, const char* name, int connTimeout, int cmdTimeout = 30) {
  auto* db = new TNorvaneDB(QString::fromLatin1(name), owner);
  db->ConnectionTimeout = connTimeout;
  db->CommandTimeout = cmdTimeout;
  return db;
}

}  // namespace

TFSDM::TFSDM(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("FSDM"));
  VeriModuluKaydet(this);
  InstallMessageDialogs();
  DB = makeDb(this, "DB", 45, 300);
  DBSetup = makeDb(this, "DBSetup", 45);
  DBSetup->DefaultDatabase = QStringLiteral("DUDEREVIDO");
  DBEnt = makeDb(this, "DBEnt", 15);
  DBAutoLog = makeDb(this, "DBAutoLog", 45);
  DBAutoLog->DefaultDatabase = QStringLiteral("AUTOLOG");
  DBExcel = makeDb(this, "DBExcel", 45);
  dbNORVANE = makeDb(this, "dbNORVANE", 100);
  dbNORVANE->KeepConnection = false;
  ADOdb = makeDb(this, "ADOdb", 45);
  DBS = makeDb(this, "DBS", 150, 600);
  DBD = makeDb(this, "DBD", 45);
  VeriSetleriniYarat();
  // The raw printer component; DMTranPrn1() finds it.
  (new TTranPrn(this))->setObjectName(QStringLiteral("TranPrn1"));

  DB->BeforeConnect = [this](TNorvaneDB& db) { DBBeforeConnect(db); };
  DB->AfterConnect = [this](TNorvaneDB& db) { DBAfterConnect(db); };
  // A file that is no company database is refused before anything is written into it,
  // judged through the connection itself: its schema is read once.
  DB->SqliteOpened = [](TNorvaneDB&, const QString& file, const QSet<QString>& objects) {
    const QStringList missing = SirketNesneleriEksikleri(objects);
    if (!missing.isEmpty()) throw ESirketVeritabaniDegil(file, missing);
  };
  DB->BeginTransComplete = [this](TNorvaneDB& db) { DBBeginTransComplete(db); };
  DB->CommitTransComplete = [this](TNorvaneDB& db, const QString& e) { DBCommitTransComplete(db, e); };
  DB->RollbackTransComplete = [this](TNorvaneDB& db, const QString& e) { DBRollbackTransComplete(db, e); };
  DB->WillExecute = [this](TNorvaneDB& db, const QString& sql) { DBWillExecute(db, sql); };
  // DB->ExecuteComplete only traces: it is bound when the trace is first on (DBWillExecute).
  // DBExcel shares DB's handler, which reconfigures DB: never while DB is in use.
  DBExcel->BeforeConnect = [this](TNorvaneDB&) {
    if (!DB->Connected()) DBBeforeConnect(*DB);
  };
  DBSetup->BeforeConnect = [this](TNorvaneDB& db) { DBSetupBeforeConnect(db); };
  DBSetup->WillExecute = [this](TNorvaneDB& db, const QString& sql) { DBSetupWillExecute(db, sql); };
  DBSetup->ExecuteComplete = [this](TNorvaneDB& db, const QString& sql, bool ok) { DBSetupExecuteComplete(db, sql, ok); };
  DBAutoLog->BeforeConnect = [this](TNorvaneDB& db) { DBAutoLogBeforeConnect(db); };
  DBEnt->BeforeConnect = [this](TNorvaneDB& db) { DBEntBeforeConnect(db); };
  DBEnt->AfterConnect = [this](TNorvaneDB& db) { DBEntAfterConnect(db); };
  dbNORVANE->BeforeConnect = [this](TNorvaneDB& db) { dbNORVANEBeforeConnect(db); };
  FSDM = this;
}

TFSDM::~TFSDM() {
  DataModuleDestroy();
  if (FSDM == this) FSDM = nullptr;
}

namespace {

// The monotonic clock of the slow-statement log.
QElapsedTimer& uzunSqlSaati() {
  static QElapsedTimer t;
  if (!t.isValid()) t.start();
  return t;
}

QString eksikAyarlar(const QString& name) {
  QStringList missing;
  if (SQLServerModu) {
    if (SunucuAdi.isEmpty()) missing << QStringLiteral("[SQL Server Params] Server Name");
    if (name.isEmpty()) missing << QStringLiteral("[SQL Server Params] Database Name");
    if (LoginAdi.isEmpty()) missing << QStringLiteral("[SQL Server Params] Login Name");
  } else {
    missing << QStringLiteral("Veri Tabanı Dosyası");
  }
  return QStringLiteral("Veritabanı bağlantı ayarları eksik (%1): %2")
      .arg(DatabaseIniYolu(), missing.join(QStringLiteral(", ")));
}

// The grid's texts from "DB\Turkce.ini" once the data grid has a localizer of its own.
void yerellestirmeDosyasiYukle(const QString&) {}

}  // namespace

namespace {

// Settings the data-source dialog left behind without opening DB itself.
bool birakilanAyarlar(TNorvaneDB& db) {
  if (!SecilenBaglantiCumlesi.isEmpty()) {
    db.ConnectionString = SecilenBaglantiCumlesi;
  } else {
    BaglantiAyarlariOku();
    if (!BaglantiKur(db, SecilenVeritabani.isEmpty() ? VeritabaniAdi : SecilenVeritabani)) return false;
  }
  return true;
}

}  // namespace

void TFSDM::DBBeforeConnect(TNorvaneDB& db) {
  if (!SecilenBaglantiCumlesi.isEmpty()) {
    db.Close();
    db.ConnectionString = SecilenBaglantiCumlesi;
    return;
  }
  QString name;
  bool kuruldu = false;
  {
    // The connection's keys missing from a new home's file: one save for them all.
    IniVarsayilanKapsami defaults;
    BaglantiAyarlariOku();
    name = SecilenVeritabani.isEmpty() ? VeritabaniAdi : SecilenVeritabani;
    kuruldu = BaglantiKur(db, name);
  }
  if (kuruldu) return;
  // The dialog works on the file as the reads left it.
  IniVarsayilanlariniSimdiYaz();
  // Inside the dialog its own choice is incomplete: it says so and stays open.
  if (VeriKaynagiAcik()) throw EError(eksikAyarlar(name));
  // No settings: the data-source dialog, until a source is chosen or the program ends.
  VeriKaynagiSecVeyaCik(db, eksikAyarlar(name), &birakilanAyarlar);
}

void TFSDM::DBAfterConnect(TNorvaneDB& db) {
  if (db.engine() == SqlEngine::SqlServer) {
    // Every read on the company connection is a dirty read, as on the front-office side.
    db.Exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    return;
  }
  // Three-part names reach the setup database through its attached file.
  const DriverSettings ds = ConnectionString::translate(db.ConnectionString);
  if (ds.kind != DriverSettings::Sqlite || ds.databaseName == QLatin1String(":memory:")) return;
  const QString setup = KardesVeritabaniDosyasi(ds.databaseName, QStringLiteral("DUDEREVIDO"));
  if (!QFileInfo(setup).isFile() || QFileInfo(setup) == QFileInfo(ds.databaseName)) return;
  QSqlDatabase q = db.database();
  QString err;
  if (!SqliteExtensions::attach(q, setup, QStringLiteral("DUDEREVIDO"), &err))
    throw EDatabaseError(QStringLiteral("Kurulum veritabanı bağlanamadı (%1): %2").arg(setup, err),
                         SqlErrorClass::LostConnection);
}

void TFSDM::DBSetupBeforeConnect(TNorvaneDB& db) {
  TransLogTablolariHazir = false;  // the setup database may be another one now
  BaglantiAyarlariOku();
  if (SQLServerModu) {
    BaglantiKur(db, QStringLiteral("DUDEREVIDO"));
    return;
  }
  db.Close();
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + ConnectionString::quote(SetupVeritabaniDosyasi());
}

void TFSDM::DBAutoLogBeforeConnect(TNorvaneDB& db) {
  db.ConnectionString = DB->ConnectionString;
  BaglantiAyarlariOku();
  BaglantiKur(db, QStringLiteral("AUTOLOG"));
}

void TFSDM::DBEntBeforeConnect(TNorvaneDB& db) {
  const QString sube = SubeID.trimmed();
  if (sube.isEmpty()) HataGoster(QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
  // The branch key goes into the statement: digits only.
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  if (!digits.match(sube).hasMatch()) throw EError(QStringLiteral("Geçersiz şube numarası: ") + sube);
  QString cs;
  {
    QSqlQuery q = DB->Exec(QStringLiteral("SELECT HOTELCONNSTR FROM SUBELER WHERE SUBEID=0") + sube);
    if (q.next()) cs = q.value(0).toString();
  }
  if (cs.trimmed().isEmpty())
    throw EError(QStringLiteral("Şubenin entegrasyon veritabanı bağlantısı (SUBELER.HOTELCONNSTR) boş: ") + sube);
  db.Close();
  db.ConnectionString = cs;
}

void TFSDM::DBEntAfterConnect(TNorvaneDB& db) {
  for (const char* sql : {"ALTER TABLE DEPGGMUH ADD FHESAPID INT", "ALTER TABLE FATISL ADD MASMERID INT",
                          "ALTER TABLE PANDEPTGG ADD FHESAPID INT"})
    quietly([&] { db.Exec(QString::fromLatin1(sql)); });
}

void TFSDM::dbNORVANEBeforeConnect(TNorvaneDB& db) { NorvaneRaporSunucusuAyarla(db); }

namespace {
// On SQLite the company transaction holds the writer lock of the attached setup file too,
// so the log of a transaction is kept here and written on DBSetup once it has ended.
struct ErtelenenTransLog {
  bool aktif = false;
  QDateTime baslangic;
  QStringList sqls;
};
ErtelenenTransLog g_ertelenen;
}  // namespace

void TFSDM::DBBeginTransComplete(TNorvaneDB& db) {
  if (BaslangicIslemiAcik) return;
  if (!AyarAcik(ConfigOku(QStringLiteral("TransLog"), QStringLiteral("Transaction Log Aktif"), QStringLiteral("0")))) return;
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  if (db.engine() == SqlEngine::Sqlite) {
    g_ertelenen = {true, QDateTime::currentDateTime(), {}};
    TransLogId = id;
    StartedTramsLog = true;
    return;
  }
  TransLogBaslat(id, {});
  TransLogId = id;
  StartedTramsLog = true;
}

void TFSDM::TransLogBaslat(const QString& id, const QDateTime& baslangic) {
  if (!TransLogTablolariHazir) {
    DBSetup->EnsureConnected();
    StdTables::CreateMissing(*DBSetup, {TransactionLogTablosu(DBSetup->engine()), TransactionSqlsTablosu()});
    TransLogTablolariHazir = true;
  }
  QString title = QGuiApplication::applicationDisplayName();
  if (title.isEmpty()) title = QCoreApplication::applicationName();
  const bool zamanli = baslangic.isValid();
  DBSetup->Exec(QStringLiteral("INSERT INTO TRANSACTION_LOG (UUID,PROGRAM,KULLANICI,BILGISAYAR") +
                (zamanli ? QStringLiteral(",BASLANGIC") : QString()) + QStringLiteral(") VALUES (") + SQLTirnak(id) +
                QLatin1Char(',') + SQLTirnak(title) + QLatin1Char(',') + SQLTirnak(User) + QLatin1Char(',') +
                SQLTirnak(Host::computerName().left(256)) +
                (zamanli ? QLatin1Char(',') + DBSetup->dialect().dateTimeLiteral(baslangic) : QString()) +
                QLatin1Char(')'));
}

void TFSDM::DBWillExecute(TNorvaneDB& db, const QString& sql) {
  if (TimingTraceAcik) {
    TimingTraceSQL(sql);
    // The completion is traced as well; bound only now, an idle statement calls nothing
    // for it.
    if (!db.ExecuteComplete)
      db.ExecuteComplete = [this](TNorvaneDB& d, const QString& s, bool ok) { DBExecuteComplete(d, s, ok); };
  }
  if (!StartedTramsLog || &db == DBSetup) return;
  // The log keeps the statement, never a secret it writes (a password digest, a credential).
  const QString kayit = SQLSirlariMaskele(sql);
  if (g_ertelenen.aktif) {
    g_ertelenen.sqls << kayit;
    return;
  }
  DBSetup->Exec(QStringLiteral("INSERT INTO TRANSACTION_SQLS (UUID,SQL) VALUES (?,?)"),
                {QVariant(QLatin1Char('{') + TransLogId + QLatin1Char('}')), QVariant(kayit)});
}

void TFSDM::DBExecuteComplete(TNorvaneDB&, const QString& sql, bool) {
  TimingTraceSQL(sql);
}

void TFSDM::DBCommitTransComplete(TNorvaneDB& db, const QString& error) {
  TransLogBitir(db, QStringLiteral("Commit"), error);
}

void TFSDM::DBRollbackTransComplete(TNorvaneDB& db, const QString& error) {
  TransLogBitir(db, QStringLiteral("Rollback"), error);
}

void TFSDM::TransLogBitir(TNorvaneDB& db, const QString& sonuc, const QString& error) {
  // Only a transaction whose begin was logged has a row to close.
  if (!StartedTramsLog) return;
  StartedTramsLog = false;
  if (g_ertelenen.aktif) {
    const ErtelenenTransLog kayit = g_ertelenen;
    g_ertelenen = {};
    try {
      TransLogBaslat(TransLogId, kayit.baslangic);
      for (const QString& sql : kayit.sqls)
        DBSetup->Exec(QStringLiteral("INSERT INTO TRANSACTION_SQLS (UUID,SQL) VALUES (?,?)"),
                      {QVariant(QLatin1Char('{') + TransLogId + QLatin1Char('}')), QVariant(sql)});
    } catch (const EError& e) {
      DurumYaz(QStringLiteral("Transaction log yazılamadı: ") + e.message(), 0);
      return;
    }
  }
  QStringList lines;
  if (!error.isEmpty()) {
    auto grave = [](QString s) { return s.replace(QLatin1Char('\''), QChar(0x60)); };
    const QSqlError& e = db.lastTransactionError();
    quietly([&] {
      if (!e.nativeErrorCode().isEmpty()) lines << QStringLiteral("Number : ") + e.nativeErrorCode();
    });
    quietly([&] { lines << QStringLiteral("Source : ") + grave(db.database().driverName()); });
    quietly([&] { lines << QStringLiteral("Description : ") + grave(error); });
  }
  const QString sql = QStringLiteral("UPDATE TRANSACTION_LOG SET BITIS = %1, SONUC = %2, SONUC_LOG = %3 WHERE UUID = %4 ")
                          .arg(DBSetup->dialect().dateTimeLiteral(QDateTime::currentDateTime()), SQLTirnak(sonuc),
                               SQLTirnak(lines.join(QLatin1Char(','))), SQLTirnak(TransLogId));
  // The company transaction is settled already; a log that cannot be closed must not turn
  // its result into an error.
  try {
    DBSetup->Exec(sql);
  } catch (const EError& e) {
    DurumYaz(QStringLiteral("Transaction log yazılamadı: ") + e.message(), 0);
  }
}

void TFSDM::DBSetupWillExecute(TNorvaneDB&, const QString& sql) {
  if (!UzunSQLLogAktif) return;
  UzunSQLBaslangic = uzunSqlSaati().nsecsElapsed();
  UzunSQLMetni = sql;
}

void TFSDM::DBSetupExecuteComplete(TNorvaneDB& db, const QString& sql, bool) {
  if (!UzunSQLLogAktif || sql.contains(QLatin1String("INSERT INTO LOG"))) return;
  const double sn = double(uzunSqlSaati().nsecsElapsed() - UzunSQLBaslangic) / 1e9;
  if (!(sn > UzunSQLAltLimit) || sql != UzunSQLMetni) return;
  QString metin = sql;
  metin.replace(QLatin1Char('\''), QLatin1Char('"'));
  const QDateTime now = QDateTime::currentDateTime();
  const QString stmt =
      QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (") +
      db.dialect().dateLiteral(now.date()) + QLatin1Char(',') + SQLTirnak(now.time().toString(QStringLiteral("HH:mm:ss"))) +
      QLatin1Char(',') + SQLTirnak(DB->eUserCode.left(15)) + QLatin1Char(',') + SQLTirnak(QStringLiteral("SQLTEST")) +
      QLatin1Char(',') + SQLTirnak(QStringLiteral("UZUNZAMAN")) + QStringLiteral(",0,") +
      SQLTirnak(QStringLiteral("Sure (sn): ") + QString::number(sn, 'f', 3)) + QLatin1Char(',') + SQLTirnak(metin) +
      QLatin1Char(')');
  try {
    db.Exec(stmt);
  } catch (const EError& e) {
    MesajGoster(DilCevir(QStringLiteral("SQL Loga Kaydedilemedi")) + QStringLiteral("; ") + stmt + QLatin1Char('\r') +
                e.message());
  }
}

void TFSDM::DataModuleCreate() {
  BaslangicDegerleriniKoy();
  // The keys a new home's Database.ini lacks, read from here to the end of the first steps,
  // go in one save (the error box and the data-source dialog see them written).
  std::optional<IniVarsayilanKapsami> iniVarsayilanlari(std::in_place);
  BaglantiAyarlariniYukle(iniVarsayilanlari);
  SirketVeritabaniniAc(iniVarsayilanlari);
  iniVarsayilanlari.reset();
  // 29: its error box ends the start-up here
  DilDeposunuHazirla();
  BaslangicIsleminde([this] { SonAyarlariOku(); });
}

// 1. start values
void TFSDM::BaslangicDegerleriniKoy() {
  RastgeleSayi = static_cast<int>(QRandomGenerator::global()->bounded(15)) - 1;
  SecilenBaglantiCumlesi.clear();
  SecilenVeritabani.clear();
  KullaniciSeviyesi = 0;
  KurulumInstanceAdi = QStringLiteral("KAVROSQL");
  RPRKlasorAdi = QStringLiteral("RPR");
  FR3KlasorAdi = QStringLiteral("FR3");
  FRFKlasorAdi = QStringLiteral("FRF");
  ListelerdeStdKayitSayisi = QStringLiteral("1000");
}

// 2. connection settings
void TFSDM::BaglantiAyarlariniYukle(std::optional<IniVarsayilanKapsami>& iniVarsayilanlari) {
  try {
    BaglantiAyarlariOku();
  } catch (const EError& e) {
    // Settings that cannot be read are told once and end the start-up: every later
    // connection would fail on them again, and the data-source dialog would write over them.
    iniVarsayilanlari.reset();
    BaslangicHatasiniBildir(e.message());
    ProgramEnd::request(QStringLiteral("settings"), 1);
    throw EAbort();
  }
}

// 3. first database access: the company database connects here, then the first steps run
// on it.
void TFSDM::SirketVeritabaniniAc(std::optional<IniVarsayilanKapsami>& iniVarsayilanlari) {
  // A company database that cannot be used (missing, damaged, locked, silent, not one) is
  // told once; then another data source can be chosen, or leaving the dialog ends the
  // program (exit code 1) with the silent abort.
  for (;;) {
    QString hata;
    try {
      DB->EnsureConnected();
      BaslangicIsleminde([this] { IlkAdimlar(); });
      break;
    } catch (const EDatabaseError& e) {
      if (!SirketVeritabaniKullanilamaz(e)) throw;
      hata = e.message();
    }
    iniVarsayilanlari.reset();
    DB->Close();
    BaslangicHatasiniBildir(hata);
    VeriKaynagiSecVeyaCik(*DB, hata);
  }
}

// Steps 3 to 28. The writes of the start-up (first-run defaults, missing tables, the family
// rows) go in short transactions that take the writer lock at once; the language tables of
// the setup database are prepared between them, never while the attached setup file is
// locked.
void TFSDM::IlkAdimlar() {
  CerceveTablolariniHazirla();
  // 4, 5
  BekleKapat();
  YetkiFormEki(QStringLiteral(" FORM "));
  MakineBilgileriniOku();
  CiktiVeMenuAyarlariniOku();
  IsTarihiniOku();
  YerelParaBiriminiHazirla();
  DilVeKlasorleriHazirla();
  SifreAyariniBirlestir();
  SifrelerSifreliOku();
  RaporVeListeAyarlariniOku();
  // 28
  ErisimVeOtelTablolariniYarat();
}

// 3: the framework's settings, change-log and form tables are made when the database lacks
// them, then the audit view.
void TFSDM::CerceveTablolariniHazirla() {
  StdTables::CreateMissing(*DB, {StdTables::Config(), StdTables::Log(), StdTables::Formlar(), StdTables::FormDetay()});
  // The settings of the start-up (and the rest of the run) in one query, not one each.
  ConfigHepsiniOku();
  LogListesiYarat(*DB);
  LogIndexleriYarat(*DB);
}

// 6, 7
void TFSDM::MakineBilgileriniOku() {
  quietly([] { WindowsKullanicisi = Host::userName().left(30); });
  quietly([] { HostAdi = Host::hostName(); });  // the address is read when first asked
}

// 8 to 12
void TFSDM::CiktiVeMenuAyarlariniOku() {
  // 8
  ExcelArkaplanRenkleri = AyarAcik(ConfigOku(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"),
                                          QStringLiteral("1")));
  // 9
  ListeCiktiTuru = PCConfigOku(QStringLiteral("Printer"),
                               QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                               QStringLiteral("0"))
                       .toInt();
  // 10
  MenuSahibi = AyarAcik(ConfigOku(QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"),
                               QStringLiteral("0")))
                   ? WindowsKullanicisi
                   : BilgisayarAdi();
  // 11
  KonfigurasyonGoster = AyarAcik(ConfigOku(QStringLiteral("Sistem"),
                                        QStringLiteral("Kullanılan konfigurasyon parametreleri ekranda gorunsun"),
                                        QStringLiteral("0")));
  // 12
  quietly([this] {
    const QString mnu = Paths::local(QStringLiteral("MNU"));
    Paths::ensureFolder(mnu);
    MenuDosyasi = mnu + QLatin1Char('/') + MenuSahibi + QStringLiteral(".MNU");
  });
}

// 13: a company without the front office's date table gets to the login; the desk names
// the missing tables there in one message.
void TFSDM::IsTarihiniOku() {
  if (!ProgramTarihiGeceDegissin || PTarihTablosuVar(*DB)) ProgramTarihi();
}

// 14: a company without the currency table (the desk's demo) is asked, not made to fail
void TFSDM::YerelParaBiriminiHazirla() {
  quietly([this] {
    YerelParaKodu = ConfigOku(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
    AnaParaBirimi = ConfigOku(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
    if (!TabloVar(QStringLiteral("DOVIZ"), DB)) return;
    QSqlQuery q = DB->Exec(QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU=") + SQLTirnak(YerelParaKodu));
    if (!q.next())
      DB->Exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + SQLTirnak(YerelParaKodu) + QLatin1Char(',') +
               SQLTirnak(QStringLiteral("TURK LIRASI")) + QLatin1Char(')'));
  });
}

// 15, 16
void TFSDM::DilVeKlasorleriHazirla() {
  // 15
  if (ProgramDili.isEmpty()) ProgramDili = QStringLiteral("tr");
  CeviriAktif = ProgramDili != QLatin1String("tr");
  // 16
  quietly([] {
    Paths::ensureFolder(Paths::local(RPRKlasorAdi));
    Paths::ensureFolder(Paths::local(QStringLiteral("Tsr")));
    Paths::ensureFolder(Paths::local(QStringLiteral("Users")));
  });
}

// 17: one family-wide row for the password-scrambling switch; any program's "1" survives.
void TFSDM::SifreAyariniBirlestir() {
  if (DB->engine() == SqlEngine::SqlServer) {
    const QString nl = QStringLiteral("\n\r");
    const QStringList pieces = {
        QStringLiteral(" DECLARE @VALUESTR NVARCHAR(10) "),
        QStringLiteral(" SELECT TOP 1 @VALUESTR = VALUESTR FROM CONFIG WHERE SECTIONSTR='Sistem' AND KEYNAME ='Kullanici "
                       "Sifreleri Sifreli' AND VALUESTR='1' "),
        QString(),
        QStringLiteral(" DELETE FROM CONFIG WHERE  PROGNAME <> 'NORVANE' AND SECTIONSTR='Sistem' AND KEYNAME ='Kullanici "
                       "Sifreleri Sifreli' "),
        QString(),
        QStringLiteral("  IF NOT EXISTS (SELECT VALUESTR FROM CONFIG WHERE PROGNAME='NORVANE' AND SECTIONSTR='Sistem' AND "
                       "KEYNAME ='Kullanici Sifreleri Sifreli') "),
        QStringLiteral("     INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT 'NORVANE','Sistem','Kullanici "
                       "Sifreleri Sifreli',ISNULL(@VALUESTR,'0') ")};
    DB->Exec(pieces.join(nl));
  } else {
    const QString cond = QStringLiteral("SECTIONSTR='Sistem' AND KEYNAME ='Kullanici Sifreleri Sifreli'");
    const bool began = DB->StartTrans();
    try {
      QSqlQuery q = DB->Exec(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE ") + cond +
                             QStringLiteral(" AND VALUESTR='1' LIMIT 1"));
      const QString v = q.next() ? q.value(0).toString() : QStringLiteral("0");
      q.finish();
      DB->Exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME <> 'NORVANE' AND ") + cond);
      DB->Exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT 'NORVANE','Sistem',"
                              "'Kullanici Sifreleri Sifreli',") +
               SQLTirnak(v) +
               QStringLiteral(" WHERE NOT EXISTS (SELECT VALUESTR FROM CONFIG WHERE PROGNAME='NORVANE' AND ") + cond +
               QLatin1Char(')'));
      if (began) DB->CommitTrans();
    } catch (...) {
      if (began) DB->RollbackTrans();
      throw;
    }
  }
}

// 18
void TFSDM::SifrelerSifreliOku() {
  QSqlQuery q = DB->Exec(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='NORVANE' AND SECTIONSTR='Sistem' "
                                        "AND KEYNAME ='Kullanici Sifreleri Sifreli' "));
  SifrelerSifreli = q.next() && q.value(0).toString().trimmed().toInt() == 1;
}

// 19 to 27
void TFSDM::RaporVeListeAyarlariniOku() {
  // 19
  OtelKoduGetir(OtelKodu);
  // 20
  RaporStandartUnvan2 = DatabaseIniOku(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());
  // 21
  RaporSQLFiltreliGoster = AyarAcik(ConfigOku(QStringLiteral("Rapor Tasarım"),
                                           QStringLiteral("Raporlarken SQL i Filitreleri ile Birlikte Göster"),
                                           QStringLiteral("0")));
  OzelYetkinizYokMesaji = ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Ozel Yetkiniz Yok Mesajı"), QString());
  // 22
  YetkiKontrolAktif = true;
  ParametreleriHafizadaTut = true;
  ParametreleriHafizadaTut =
      AyarAcik(ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Parametreleri Hafızada Tut"), QStringLiteral("1")));
  // 23
  ListelerdeStdKayitSayisi =
      ConfigOku(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"), QStringLiteral("1000"));
  // 24
  LogTutmaAktif = AyarAcik(ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Log Tutma Aktif"), QStringLiteral("1"))) &&
                  DB->eUserCode.isEmpty();
  // 25
  FormAdiKaydetModu = AyarAcik(ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0")));
  MizanBakiyeFarkli = AyarAcik(ConfigOku(QStringLiteral("Genel Tanimlar"),
                                      QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"), QStringLiteral("0")));
  EkranCiktisiKilitli = AyarAcik(ConfigOku(QStringLiteral("Rapor Tasarim"), QStringLiteral("Ekran Ciktisina Mudahale Edilemesin"),
                                        QStringLiteral("1")));
  // 26: read so that their rows exist
  ConfigOku(QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), QStringLiteral("2"));
  ConfigOku(QStringLiteral("Fatura"), QStringLiteral("Tutar alanlari kusurat basamak sayisi"), QStringLiteral("2"));
  ConfigOku(QStringLiteral("TL"), QStringLiteral("Borc Gosterim Simgesi"), QStringLiteral("B"));
  ConfigOku(QStringLiteral("TL"), QStringLiteral("Alacak Gosterim Simgesi"), QStringLiteral("A"));
  // 27
  const QString mdi = ConfigOku(QStringLiteral("Sistem"), QStringLiteral("MDI Sistem Std Olarak Aktif"), QStringLiteral("1"));
  MDISistemAktif = mdi.isEmpty() || AyarAcik(mdi);
}

// Steps 30 to 39, after the language tables.
void TFSDM::SonAyarlariOku() {
  // 30
  if (SQLServerModu) MenuTablolariYarat();
  UzunSQLAyarlariniOku();
  // 32
  ConfigOku(QStringLiteral("Otel"), QStringLiteral("Hotel Database Name"), QString());
  GorunumAyarlariniOku();
  // 37
  ConfigOku(QStringLiteral("EFaturaEnt"), QStringLiteral("Entegratör Kullanılıyor"), QStringLiteral("0"));
  ConfigOku(QStringLiteral("EFatura"), QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)"),
            QStringLiteral("0"));
  // 38
  SemsiTakvimAktif = AyarAcik(ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Semsi Takvim Aktif"), QStringLiteral("0")));
  // 39
  GridEnterIleYenile =
      AyarAcik(ConfigOku(QStringLiteral("StdList"), QStringLiteral("Gridde Enter ile Yenile çalışsın"), QStringLiteral("0")));
}

// 31
void TFSDM::UzunSQLAyarlariniOku() {
  UzunSQLLogAktif = AyarAcik(ConfigOku(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0")));
  bool ok = false;
  const int lim =
      ConfigOku(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), QStringLiteral("3")).toInt(&ok);
  UzunSQLAltLimit = ok ? lim : 3;
}

// 33 to 36: the look of lists, the grid's Turkish texts and the skin
void TFSDM::GorunumAyarlariniOku() {
  // 33
  ListelerKoyu = AyarAcik(ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"),
                                 QStringLiteral("0")));
  // 34
  ConfigOku(QStringLiteral("Deveve Indexleri"),
            QStringLiteral("Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin"),
            QStringLiteral("0"));
  // 35
  quietly([] {
    if (!CeviriAktif && AyarAcik(ConfigOku(QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), QStringLiteral("1")))) {
      const QString f = Paths::local(QStringLiteral("DB\\Turkce.ini"));
      if (QFileInfo::exists(f)) yerellestirmeDosyasiYukle(f);
    }
  });
  // 36
  GorunumuAyarla();
}

void TFSDM::BaslangicIsleminde(const std::function<void()>& steps) {
  // The defaults read here belong to the start-up's own short transaction.
  ConfigVarsayilanKapsami defaults;
  // What the start-up writes (defaults, missing objects with their gates, upgrades) is made
  // again when a power loss takes it: its commits wait for the next flushed one.
  const FlushLater flush(*DB, true);
  BaslangicIslemiAcik = true;
  bool began = false;
  try {
    // Another desk's lock: one wait of the busy time-out, then the message naming the file.
    began = DB->StartTrans();
  } catch (...) {
    BaslangicIslemiAcik = false;
    throw;
  }
  if (!began) {
    BaslangicIslemiAcik = false;
    steps();
    return;
  }
  try {
    // The company file's writer lock before anything is read, waited for once within the
    // busy time-out (a transaction that read first could not write once another desk had
    // committed). A write to the company file alone: the attached setup file stays free.
    if (DB->engine() == SqlEngine::Sqlite) {
      try {
        DB->Exec(QStringLiteral("DELETE FROM CONFIG WHERE 1=0"));
      } catch (const EDatabaseError& e) {
        if (e.errorClass() != SqlErrorClass::MissingTable) throw;  // a new file: its first table takes the lock
      }
    }
    steps();
  } catch (const EDatabaseError& e) {
    const SqlErrorClass c = e.errorClass();
    BaslangicIsleminiBitir(!VeritabaniHatasi::Kalici(c) && c != SqlErrorClass::LostConnection, false);
    throw;
  } catch (...) {
    BaslangicIsleminiBitir(true, false);
    throw;
  }
  BaslangicIsleminiBitir(true, true);
}

void TFSDM::BaslangicIsleminiBitir(bool commit, bool raise) {
  BaslangicIslemiAcik = false;
  if (!DB->InTransaction()) return;
  if (!commit) {
    DB->RollbackTrans();
    return;
  }
  try {
    DB->CommitTrans();
  } catch (...) {
    // A commit that failed leaves the engine's transaction open.
    QSqlDatabase db = DB->database();
    if (db.isOpen()) db.rollback();
    if (raise) throw;
  }
}

void TFSDM::DataModuleDestroy() {
  if (DB) DB->Close();
}

qint64 DelphiGunNumarasi(const QDate& d) { return QDate(1899, 12, 30).daysTo(d); }

QString TemaSec(const QString& configured, qint64 dayNumber) {
  if (!configured.isEmpty()) return configured;
  static const char* const byDay[] = {"Caramel", "Lilian", "Office2010Blue", "MoneyTwins", "Xmas2008Blue"};
  return QString::fromLatin1(byDay[((dayNumber % 5) + 5) % 5]);
}

namespace {
// A few fixed palettes stand in for the named skins; any other name keeps Fusion's own.
QPalette paletteFor(const QStyle& style, const QString& theme) {
  QPalette p = style.standardPalette();
  auto tint = [&p](const char* window, const char* button, const char* highlight) {
    p.setColor(QPalette::Window, QColor(QString::fromLatin1(window)));
    p.setColor(QPalette::Button, QColor(QString::fromLatin1(button)));
    p.setColor(QPalette::Highlight, QColor(QString::fromLatin1(highlight)));
  };
  if (theme == QLatin1String("Caramel")) tint("#efe4d2", "#e6d5bb", "#b5651d");
  else if (theme == QLatin1String("Lilian")) tint("#f1eef6", "#e4dff0", "#7b68ae");
  else if (theme == QLatin1String("Office2010Blue")) tint("#dfe9f5", "#d0def0", "#3a76c4");
  else if (theme == QLatin1String("MoneyTwins")) tint("#e3ecf2", "#d2e0ea", "#2f6f8f");
  else if (theme == QLatin1String("Xmas2008Blue")) tint("#dbe7f3", "#c9dbee", "#2a5f9e");
  return p;
}
}  // namespace

void GorunumuAyarla() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  const QString user = FSDM ? FSDM->User : QString();
  if (app->layoutDirection() == Qt::RightToLeft) {
    AktifTema = QStringLiteral("Native");
    return;
  }
  const QString varsayilan = ConfigOku(QStringLiteral("Gorunum"), QStringLiteral("Varsayilan Tema"), QString());
  // The skin controller starts on the standard skin.
  const QString current = AktifTema.isEmpty() ? QStringLiteral("DevExpressStyle") : AktifTema;
  const QString configured =
      ConfigOku(QStringLiteral("Gorunum"), user + QStringLiteral(" Tema"), varsayilan.isEmpty() ? current : varsayilan);
  const QString theme = TemaSec(configured, DelphiGunNumarasi(QDate::currentDate()));
  AktifTema = theme;
  if (theme == QLatin1String("Native")) return;
  // The application owns the style it is given; its palette is read from that one.
  if (QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"))) {
    app->setStyle(s);
    app->setPalette(paletteFor(*s, theme));
  }
}

QString TFSDM::FRExport(const QString& FRName, const QString& FlName, const QString& ExportType, TDDSet* tFR,
                        TDDSet* tFR2, TDDSet* tFR3) {
  if (!Later().FRExport) {
    KuruluDegil(QString::fromUtf8("Rapor dışa aktarımı"));
    return {};
  }
  return Later().FRExport(FRName, FlName, ExportType, tFR, tFR2, tFR3);
}
