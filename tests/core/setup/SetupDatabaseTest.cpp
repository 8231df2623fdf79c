// The setup database: its tables from their descriptions on both engines, its creation
// while the company connection is open, the language tables, stored connection strings,
// the user check after a database change and the statements SQL Server receives.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "core/security/OperationPasswords.h"
#include "core/setup/BaglantiMetni.h"
#include "core/setup/KullaniciDenetimi.h"
#include "core/setup/KurulumVeritabani.h"
#include "core/setup/SqliteSirket.h"
#include "platform/ini/IniFile.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

QString setupFile(const TempHome& h) { return h.file("DB/DUDEREVIDO.sqlite"); }

bool anyTextContains(const ScriptedDialogHost& host, const QString& part) {
  for (const QString& t : host.texts())
    if (t.contains(part)) return true;
  return false;
}

// The demo home's setup file as a stock SQLite reads it: every table of the module, the
// language rows in their order and the dictionary's unique index.
TEST(SetupDatabase, DemoHomeHasEveryTableForAStockReader) {
  TempHome home;
  QStringList names;
  for (const TableDef& t : SetupTables::Module(SqlEngine::Sqlite)) names << t.name;
  ASSERT_EQ(names.size(), 20);
  const QString script = QStringLiteral(
      "import sqlite3,sys\n"
      "c=sqlite3.connect(sys.argv[1])\n"
      "t={r[0] for r in c.execute(\"select name from sqlite_master where type='table'\")}\n"
      "print(','.join(n for n in sys.argv[2].split(',') if n not in t))\n"
      "print(','.join(r[0] for r in c.execute('select LANGCODE from LANGCODE order by rowid')))\n"
      "print(c.execute(\"select count(*) from sqlite_master where type='index' and name='LANGDICT_IDX'\").fetchone()[0])\n");
  QProcess py;
  py.start("/usr/bin/python3", {"-c", script, setupFile(home), names.join(',')});
  ASSERT_TRUE(py.waitForFinished(30000));
  const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
  ASSERT_GE(out.size(), 3) << py.readAllStandardError().toStdString();
  EXPECT_EQ(out[0], "") << "missing: " << out[0].toStdString();
  EXPECT_EQ(out[1], "TR,EN,DE,NL,FR,RU,IT,AR,TH,FA");
  EXPECT_EQ(out[2], "1");
}

// A setup database made while the company connection is open is reachable by its name on
// that connection at once, and made complete.
TEST(SetupDatabase, MadeAfterTheCompanyConnectionOpenedIsAttachedAtOnce) {
  TempHome home;
  QFile::remove(setupFile(home));
  TFSDM sdm;
  sdm.DB->EnsureConnected();
  EXPECT_THROW(sdm.DB->Exec("SELECT COUNT(*) FROM DUDEREVIDO.LANGCODE"), EDatabaseError);
  EXPECT_FALSE(KurulumVeritabaniVar());
  KurulumTabloModulu();
  ASSERT_TRUE(QFile::exists(setupFile(home)));
  QSqlQuery q = sdm.DB->Exec("SELECT COUNT(*) FROM DUDEREVIDO.LANGCODE");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 10);
  q.finish();
  // Report definitions keep their own key: GUID is unique and REPORTID numbers the rows.
  sdm.DB->Exec("INSERT INTO DUDEREVIDO.RT_REPORTS (GUID,TITLE) VALUES ('{A}','a')");
  sdm.DB->Exec("INSERT INTO DUDEREVIDO.RT_REPORTS (GUID,TITLE) VALUES ('{B}','b')");
  EXPECT_THROW(sdm.DB->Exec("INSERT INTO DUDEREVIDO.RT_REPORTS (GUID,TITLE) VALUES ('{A}','c')"), EDatabaseError);
  EXPECT_EQ(SqlCount(setupFile(home), "SELECT MAX(REPORTID) FROM RT_REPORTS"), 2);
  // Once there, a second check neither fails nor doubles anything.
  KurulumTabloModulu();
  EXPECT_EQ(SqlCount(setupFile(home), "SELECT COUNT(*) FROM LANGCODE"), 10);
}

// The module check on an older setup database adds what is missing and keeps the rows.
TEST(SetupDatabase, ModuleCheckRepairsAnOlderSetupDatabase) {
  TempHome home;
  SqlExec(setupFile(home), "DROP TABLE VERGIKODLARI");
  SqlExec(setupFile(home), "ALTER TABLE OPTIONS DROP COLUMN DELETED");
  SqlExec(setupFile(home), "INSERT INTO OPTIONS (NAME,VALUE,SECTION) VALUES ('Bay','1','TKISI.UNVAN')");
  TFSDM sdm;
  sdm.DataModuleCreate();
  KurulumTabloModulu();
  EXPECT_EQ(SqlCount(setupFile(home), "SELECT COUNT(*) FROM sqlite_master WHERE name='VERGIKODLARI'"), 1);
  EXPECT_TRUE(KolonVar("OPTIONS", "DELETED", sdm.DBSetup));
  EXPECT_FALSE(KolonVar("OPTIONS", "SIRKETID", sdm.DBSetup));
  EXPECT_FALSE(KolonVar("LANGCODE", "DELETED", sdm.DBSetup)) << "the column of another table does not count";
  EXPECT_EQ(SqlValue(setupFile(home), "SELECT NAME FROM OPTIONS").toString(), "Bay");
}

// The language tables: a missing setup database stops the caller with its message; a
// failing index is reported and the rows still come; a check that cannot be made raises.
TEST(SetupDatabase, LanguageTablesAreCheckedAndTheirFailuresReported) {
  {
    TempHome home;
    QFile::remove(setupFile(home));
    TFSDM sdm;
    ScriptedDialogHost host;
    EXPECT_THROW(DilDeposunuHazirla(), EAbort);
    EXPECT_TRUE(anyTextContains(host, "Tablo bulunamadı önce genel bakımı çalıştırınız."));
  }
  {
    TempHome home;
    SqlExec(setupFile(home), "DROP INDEX LANGDICT_IDX");
    SqlExec(setupFile(home), "DELETE FROM LANGCODE");
    SqlExec(setupFile(home), "INSERT INTO LANGDICT (APPNAME,TYPE,TR) VALUES ('',0,'KART'),('',0,'KART')");
    TFSDM sdm;
    ScriptedDialogHost host;
    ASSERT_NO_THROW(DilDeposunuHazirla());
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_TRUE(host.texts()[0].contains("LANGDICT_IDX")) << host.texts()[0].toStdString();
    EXPECT_EQ(SqlCount(setupFile(home), "SELECT COUNT(*) FROM LANGCODE"), 10);
  }
  {
    TempHome home;
    QFile f(setupFile(home));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    f.close();
    TFSDM sdm;
    ScriptedDialogHost host;
    EXPECT_THROW(DilDeposunuHazirla(), EDatabaseError) << "an unreadable setup file is no missing table";
    EXPECT_FALSE(anyTextContains(host, "Tablo bulunamadı"));
  }
}

// A second SQLite company beside the first shares its setup database and is registered
// there without a password; a name that is taken stops before anything changes.
TEST(SetupDatabase, SecondSqliteCompanySharesTheSetupDatabase) {
  TempHome home;
  TFSDM sdm;
  sdm.DataModuleCreate();
  ScriptedDialogHost host;
  host.answer(QDialog::Rejected);  // not the company of every start
  ASSERT_TRUE(SqliteDatabaseYarat("IKINCI", "null", "0"));
  EXPECT_EQ(SecilenVeritabani, "DB\\IKINCI.sqlite");
  EXPECT_TRUE(anyTextContains(host, "açılışta otomatik"));
  IniFile ini(home.file("Database.ini"));
  ini.load();
  EXPECT_EQ(ini.readString(QString(), "Veri Tabanı Dosyası"), "DB\\GISEMO.sqlite");
  ASSERT_TRUE(sdm.DB->Connected());
  EXPECT_EQ(SqlCount(home.file("DB/IKINCI.sqlite"), "SELECT COUNT(*) FROM sqlite_master WHERE name='CONFIG'"), 1);
  EXPECT_EQ(SqlCount(setupFile(home), "SELECT COUNT(*) FROM SIRKETLER WHERE SIRKETADI='IKINCI' AND MODUL=0 AND "
                                      "QUVELVERSION IS NULL"),
            1);
  EXPECT_EQ(SqlCount(setupFile(home), "SELECT COUNT(*) FROM LANGCODE"), 10) << "the shared rows are not doubled";
  host.clear();
  EXPECT_THROW(SqliteDatabaseYarat("ikinci", "null", "0"), EAbort);
  EXPECT_TRUE(anyTextContains(host, "Bu veritabanı zaten mevcut!"));
  // Nor can a company take the setup database's name, even where its file is missing.
  sdm.DB->Close();
  QFile::remove(setupFile(home));
  host.clear();
  EXPECT_THROW(SqliteDatabaseYarat("duderevido", "null", "0"), EAbort);
  EXPECT_FALSE(QFile::exists(setupFile(home)));
  EXPECT_EQ(SecilenVeritabani, "DB\\IKINCI.sqlite");
}

// Stored connection strings lose their password, whatever its quoting.
TEST(StoredConnectionString, CarriesNoPassword) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Provider=SQLOLEDB;User ID=sa;Password=x;Persist Security Info=True;Initial Catalog=A;Data Source=s",
       "Provider=SQLOLEDB;User ID=sa;Persist Security Info=True;Initial Catalog=A;Data Source=s"},
      {"Provider=SQLOLEDB;User ID=sa;Password=\"p;w=\"\"x\";Initial Catalog=A", "Provider=SQLOLEDB;User ID=sa;Initial Catalog=A"},
      {"DRIVER={FreeTDS};SERVER=h;PWD={a;}}b};DATABASE=D", "DRIVER={FreeTDS};SERVER=h;DATABASE=D"},
      {"Provider=SQLite;Data Source=/x/DB/A.sqlite;Persist Security Info=False",
       "Provider=SQLite;Data Source=/x/DB/A.sqlite;Persist Security Info=False"},
      {"User ID=sa; password = 'it''s' ;Data Source=s", "User ID=sa;Data Source=s"},
      {"Initial Catalog=A;Data Source=s;Password=last", "Initial Catalog=A;Data Source=s"},
  };
  for (const Case& c : cases) EXPECT_EQ(SifresizBaglantiCumlesi(c.in), c.out) << c.in;
  // A string that cannot be read keeps no secret either.
  EXPECT_FALSE(SifresizBaglantiCumlesi("User ID=sa;Password=\"open;Data Source=s").contains("open"));
  // The company row DMDatabaseYarat writes on SQL Server.
  EXPECT_EQ(SchemaSql::SirketKaydi("OTEL", "Provider=SQLOLEDB;User ID=sa;Password=gizli;Persist Security Info=True;"
                                           "Initial Catalog=OTEL;Data Source=srv",
                                   "null", "0"),
            "IF (SELECT COUNT(*) FROM master.dbo.SYSDATABASES WHERE name='DUDEREVIDO')=1 \r INSERT INTO "
            "DUDEREVIDO.DBO.SIRKETLER (SIRKETADI,SIRKETCS,QUVELVERSION,MODUL) VALUES ('OTEL','Provider=SQLOLEDB;User "
            "ID=sa;Persist Security Info=True;Initial Catalog=OTEL;Data Source=srv',null,0)");
}

// The user check after a database change needs the same password, never a row without one.
TEST(UserRecheck, PasswordsMustReallyMatch) {
  const QString digest = SifreOzeti("gizli", 1000);
  struct Case {
    QString stored, login;
    bool match;
  };
  const Case cases[] = {
      {"gizli", "gizli", true},    {"", "gizli", false},      {"gizli", "", false},  {"", "", true},
      {digest, "gizli", true},     {"gizli", digest, true},   {digest, "GIZLI", false},
      {SifreOzeti("gizli", 1000), digest, false},  // two salts: nothing to compare
      {digest, digest, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KayitliSifrelerUyar(c.stored, c.login), c.match) << c.stored.toStdString() << " / " << c.login.toStdString();
}

const QString kUserInsert =
    QStringLiteral("INSERT INTO \"USER\" (USERID,KODU,SIFRESI,GRUBU,ADI,YETKISI,SUBEID) VALUES ");

TEST(UserRecheck, RefreshesTheUserFromTheNewDatabase) {
  TempHome home;
  SqlExec(home.companyDb(), "DELETE FROM \"USER\"");
  SqlExec(home.companyDb(), "INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (3,'MRK','Merkez')");
  SqlExec(home.companyDb(), kUserInsert + "(7,'k01',NULL,'','Ayşe',1,3)");
  TFSDM sdm;
  sdm.DataModuleCreate();
  sdm.User = "K01";
  sdm.UserSifre = "gizli";
  sdm.UserID = "1";
  // A same-named row of another case, and one without a password, are not this user.
  EXPECT_FALSE(KullaniciYenidenDenetle());
  SqlExec(home.companyDb(), kUserInsert + "(8,'K01',NULL,'','Ayşe',1,3)");
  EXPECT_FALSE(KullaniciYenidenDenetle());
  EXPECT_EQ(sdm.UserID, "1");
  SqlExec(home.companyDb(), "UPDATE \"USER\" SET SIFRESI='" + SifreOzeti("gizli", 1000) + "', GRUBU='KASA' WHERE USERID=8");
  ASSERT_TRUE(KullaniciYenidenDenetle());
  EXPECT_EQ(sdm.UserID, "8");
  EXPECT_EQ(sdm.DB->eUserID, 8);
  EXPECT_EQ(sdm.UserG, "KASA");
  EXPECT_EQ(sdm.UserName, "Ayşe");
  EXPECT_EQ(KullaniciSeviyesi, 1);
  EXPECT_EQ(SubeID, "3");
  EXPECT_EQ(sdm.DB->eSUBEID, "3");
  EXPECT_EQ(SubeAdi, "Merkez");
}

// What SQL Server receives; no server runs here.
TEST(SetupDatabaseSqlServer, StatementTexts) {
  EXPECT_EQ(KurulumSql::DatabaseYarat(),
            (QStringList{"CREATE DATABASE [DUDEREVIDO] COLLATE Turkish_CI_AS", "ALTER  DATABASE [DUDEREVIDO] SET RECOVERY SIMPLE",
                         "ALTER  DATABASE [DUDEREVIDO] MODIFY FILE (NAME = DUDEREVIDO    , SIZE = 30MB, FILEGROWTH = 10%)",
                         "ALTER  DATABASE [DUDEREVIDO] MODIFY FILE (NAME = DUDEREVIDO_log, SIZE =  5MB, FILEGROWTH = 10%)"}));
  EXPECT_EQ(KurulumSql::DatabaseYaratYalin(), "CREATE DATABASE DUDEREVIDO");
  EXPECT_EQ(KurulumSql::SayaclarTablosu(),
            " CREATE TABLE [dbo].[SAYACLAR]( \r\n\t[TABLENAME] [NVARchar](50) NOT NULL,\r\n\t[SIRANO] [int] NULL,\r\n"
            " CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED \r\n(\r\n\t[TABLENAME] ASC\r\n) ON [PRIMARY]\r\n) ON [PRIMARY]");
  EXPECT_EQ(KurulumSql::LangCodeVar(), "SELECT ISNULL(object_id(N'DUDEREVIDO.DBO.LANGCODE'),0) ");
  EXPECT_EQ(KurulumSql::LangDictIndeksi(SqlEngine::SqlServer),
            "IF NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N'LANGDICT') AND name = "
            "N'LANGDICT_IDX') CREATE UNIQUE INDEX LANGDICT_IDX ON [LANGDICT] ([APPNAME],[TYPE],[TR])\r\n"
            "    WITH (IGNORE_DUP_KEY = ON);");
  EXPECT_EQ(KurulumSql::LangCodeSatirlari(SqlEngine::SqlServer),
            "IF NOT EXISTS (SELECT * FROM [LANGCODE]) INSERT INTO [LANGCODE] ([LANGCODE],[LANGNAME]) VALUES "
            "('TR','TURKCE'),('EN','ENGLISH'),('DE','DEUTSCH'),('NL','DUTCH'),('FR','FRENCH'),('RU','RUSSIAN'),"
            "('IT','ITALIAN'),('AR','ARABIC'),('TH','THAI'),('FA','PERSIAN')");
  // A column test names its table.
  EXPECT_EQ(SchemaSql::KolonVar("SIRKETLER", "QUVELVERSION"),
            "SELECT name FROM syscolumns WHERE id = object_id(N'[dbo].[SIRKETLER]') AND name = N'QUVELVERSION'");
}

// Report definitions on SQL Server: keyed on GUID with REPORTID an identity beside it.
TEST(SetupDatabaseSqlServer, ReportDefinitionsKeepTheirOwnKey) {
  const TableDef rt = SetupTables::RtReports();
  ASSERT_EQ(rt.columns.first().name, "KULLANICI_ID");
  EXPECT_EQ(rt.columns.last().name, "RPRNAME");
  EXPECT_EQ(rt.columns.size(), 46);
  const QStringList stmts = SchemaSql::TabloYarat(rt.name, rt.primaryKey, SchemaSql::KolonTanimlari(rt));
  ASSERT_EQ(stmts.size(), 2);
  EXPECT_TRUE(stmts[0].contains("[REPORTID] INT IDENTITY(1,1) NOT NULL")) << stmts[0].toStdString();
  EXPECT_TRUE(stmts[0].contains("[GUID] NVARCHAR(50) NOT NULL")) << stmts[0].toStdString();
  EXPECT_TRUE(stmts[0].contains("[KULLANICI_ID] INT,") || stmts[0].contains("[KULLANICI_ID] INT NULL"))
      << stmts[0].toStdString();
  EXPECT_TRUE(stmts[1].contains("[PK_RT_REPORTS] PRIMARY KEY  CLUSTERED \t( [GUID] )")) << stmts[1].toStdString();
  EXPECT_TRUE(stmts[1].contains("[IX_RT_REPORTS] UNIQUE  NONCLUSTERED")) << stmts[1].toStdString();
}

}  // namespace
