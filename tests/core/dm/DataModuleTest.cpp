// The data module's start-up on a fresh demo home and on bad ground.
#include <gtest/gtest.h>

#include "core/sql/BusinessDate.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "platform/ui/DialogHost.h"
#include "core/msg/ConfirmMsgForm.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// The count is taken from the company file by its path, not through the data module's connection.
// The condition goes into the statement as it stands, so callers quote their own text values, and
// "1=1" counts the whole table.
int configRows(const TempHome& h, const QString& where) {
  return SqlCount(h.companyDb(), "SELECT COUNT(*) FROM CONFIG WHERE " + where);
}

TEST(DataModuleStart, FreshDatabaseGetsEveryStartupKeyWithDefault) {
  TempHome home;
  TFSDM sdm;
  sdm.DataModuleCreate();
  struct Row {
    const char* section;
    const char* key;
    const char* value;
  };
  const Row rows[] = {
      {"Sistem", "MDI Sistem Std Olarak Aktif", "1"},
      {"Sistem", "Parametreleri Hafızada Tut", "1"},
      {"DataSet", "Listelerde Std Kayit Sayisi", "1000"},
      {"Sistem", "UZUNSQL logu icin alt limit (3 sn.)", "3"},
      {"TL", "Borc Gosterim Simgesi", "B"},
      {"StdList", "Gridde Enter ile Yenile çalışsın", "0"},
      {"Rapor Tasarim", "Ekran Ciktisina Mudahale Edilemesin", "1"},
      {"EFatura", "EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)", "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    // The three-argument arg() fills all places in one pass, so a percent sign inside a key or
    // value is not taken for another place. A missing key or another default gives 0, a row
    // written twice gives 2.
    EXPECT_EQ(configRows(home, QStringLiteral("PROGNAME='GISEMO' AND SECTIONSTR='%1' AND KEYNAME='%2' AND VALUESTR='%3'")
                                   .arg(QString::fromUtf8(r.section), QString::fromUtf8(r.key), QString::fromUtf8(r.value))),
              1);
  }
  // The rows alone are not enough: the program reads these globals, so start-up must also have
  // loaded them. The limit is stored as the text "3" and arrives as the number 3.
  EXPECT_TRUE(MDISistemAktif);
  EXPECT_EQ(ListelerdeStdKayitSayisi, "1000");
  EXPECT_EQ(UzunSQLAltLimit, 3);
  EXPECT_EQ(ProgramDili, "tr");
  EXPECT_FALSE(CeviriAktif);
  // This switch is kept under NORVANE, while the rows above stand under GISEMO.
  EXPECT_EQ(configRows(home, "PROGNAME='NORVANE' AND KEYNAME='Kullanici Sifreleri Sifreli' AND VALUESTR='0'"), 1);
}

// The start-up asks for what a company may lack instead of letting a statement fail: the
// demo company has no currency table; one that has it gets its local currency row once.
TEST(DataModuleStart, NoStatementFailsOnACompanyWithOrWithoutTheCurrencyTable) {
  for (const bool doviz : {false, true}) {
    SCOPED_TRACE(doviz ? "DOVIZ" : "no DOVIZ");
    TempHome home;
    // The table must exist before start-up looks for it. It is made empty, so the single TL row
    // counted at the end can only come from start-up.
    if (doviz) SqlExec(home.companyDb(), "CREATE TABLE DOVIZ (DOVIZID INTEGER PRIMARY KEY, KODU TEXT, ADI TEXT)");
    TFSDM sdm;
    QStringList failed;
    // Both connections are hooked after the module is built and before DataModuleCreate runs, so
    // that the start-up statements of either one are seen.
    for (TNorvaneDB* db : {sdm.DB, sdm.DBSetup}) {
      // The handler already in place is kept and called after the check, so listening does not
      // switch off what the module does there itself.
      auto before = db->ExecuteComplete;
      db->ExecuteComplete = [before, &failed](TNorvaneDB& d, const QString& sql, bool ok) {
        if (!ok) failed << sql;
        if (before) before(d, sql, ok);
      };
    }
    sdm.DataModuleCreate();
    EXPECT_TRUE(failed.isEmpty()) << failed.join(" | ").toStdString();
    if (doviz) {
      EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM DOVIZ WHERE KODU='TL' AND ADI='TURK LIRASI'"), 1);
    }
  }
}

TEST(DataModuleStart, AnyProgramsScrambleSwitchSurvivesAsFamilyRow) {
  TempHome home;
  // Two programs disagree: DEVEVE has the switch on, GISEMO has it off. Start-up must fold both
  // rows into one NORVANE row with '1', because a switch that is on anywhere wins.
  SqlExec(home.companyDb(),
          "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
          "('DEVEVE','Sistem','Kullanici Sifreleri Sifreli','1'),('GISEMO','Sistem','Kullanici Sifreleri Sifreli','0')");
  TFSDM sdm;
  sdm.DataModuleCreate();
  // Counting without PROGNAME proves that the two old rows are gone; the next count proves which
  // row is left.
  EXPECT_EQ(configRows(home, "KEYNAME='Kullanici Sifreleri Sifreli'"), 1);
  EXPECT_EQ(configRows(home, "KEYNAME='Kullanici Sifreleri Sifreli' AND PROGNAME='NORVANE' AND VALUESTR='1'"), 1);
  EXPECT_TRUE(SifrelerSifreli);
}

TEST(DataModuleStart, EmptyMdiValueCountsAsOn) {
  TempHome home;
  SqlExec(home.companyDb(),
          "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
          "('GISEMO','Sistem','MDI Sistem Std Olarak Aktif','')");
  // The global outlives a single test, so it is set to false first. Otherwise a true left by an
  // earlier start-up would pass for the result of reading the empty value.
  MDISistemAktif = false;
  TFSDM sdm;
  sdm.DataModuleCreate();
  EXPECT_TRUE(MDISistemAktif);
}

TEST(DataModuleStart, MissingConfigTableIsCreated) {
  TempHome home;
  SqlExec(home.companyDb(), "DROP TABLE CONFIG");
  TFSDM sdm;
  sdm.DataModuleCreate();
  // The bound is loose on purpose: it shows that the table was made and filled, and a further
  // start-up key does not break it.
  EXPECT_GT(configRows(home, "1=1"), 10);
}

// Bad ground: each case must raise one clear message and write nothing.
struct BadGround {
  // The name becomes part of the test's name, so it may hold only letters, digits and underscores.
  // The message part is UTF-8 text that is searched for inside the message, not compared whole.
  const char* name;
  std::function<void(TempHome&)> spoil;
  const char* messagePart;
};

class DataModuleBadGround : public ::testing::TestWithParam<BadGround> {};

// The data-source dialog that follows the message is left, and the end confirmed.
void leaveTheDataSource(ScriptedDialogHost& host) {
  // Each answer serves one dialog. Each looks at the object name to decide, so the order in which
  // the two kinds of dialog come up does not matter.
  for (int i = 0; i < 6; ++i)
    host.answer([](QDialog* d) {
      return d->objectName() == QLatin1String("FDYSEC") ? int(QDialog::Rejected) : int(TFConfirmMsgForm::mrYes);
    });
}

QString errorLog(const TempHome& home) {
  QFile f(home.file("Errors/ErrorLog.Txt"));
  // A log that cannot be opened reads as empty text, so the search for the message fails plainly
  // instead of stopping the test.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_P(DataModuleBadGround, ToldOnceThenTheProgramEndsWithoutASource) {
  TempHome home;
  // The home is spoiled before the module is built, so start-up never sees the sound settings.
  GetParam().spoil(home);
  ScriptedDialogHost host;
  // The answers must be queued before DataModuleCreate, because the dialogs run inside that call.
  leaveTheDataSource(host);
  TFSDM sdm;
  EXPECT_THROW(sdm.DataModuleCreate(), EAbort);
  EXPECT_TRUE(ProgramEnd::requested());
  EXPECT_EQ(ProgramEnd::exitCode(), 1);
  const QString part = QString::fromUtf8(GetParam().messagePart);
  // At most one dialog text may hold the message, and none is accepted too; the error log must
  // hold it in either case.
  EXPECT_LE(host.texts().filter(part).size(), 1) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(errorLog(home).contains(part)) << errorLog(home).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataModuleBadGround,
    ::testing::Values(
        BadGround{"MissingFile",
                  [](TempHome& h) { h.setIni("", "Veri Tabanı Dosyası", "DB\\YOK.sqlite"); },
                  "Veritabanı dosyası bulunamadı"},
        BadGround{"NotSqlite",
                  [](TempHome& h) {
                    QFile f(h.file("DB/metin.sqlite"));
                    f.open(QIODevice::WriteOnly);
                    // The file is longer than SQLite's 100-byte header but does not begin with its
                    // signature, so it is refused for its content and not for being empty.
                    f.write(QByteArray(4096, 'x'));
                    f.close();
                    h.setIni("", "Veri Tabanı Dosyası", "DB\\metin.sqlite");
                  },
                  "Veritabanı dosyası bozuk"},
        BadGround{"NoSettings", [](TempHome& h) { QFile::remove(h.file("Database.ini")); }, "bağlantı ayarları eksik"},
        BadGround{"UnreadableSettings",
                  [](TempHome& h) {
                    QFile::remove(h.file("Database.ini"));
                    // A folder takes the name of the settings file: the path exists, yet it cannot
                    // be opened for reading. This keeps the case apart from NoSettings, where
                    // nothing is there.
                    QDir().mkpath(h.file("Database.ini"));
                  },
                  "Veritabanı ayarları okunamıyor"}),
    [](const auto& info) { return std::string(info.param.name); });

// Settings that cannot be read: one box, in a sentence, before anything else is tried.
TEST(DataModuleBadGround, UnreadableSettingsAreToldInOneBox) {
  TempHome home;
  QFile::remove(home.file("Database.ini"));
  ASSERT_TRUE(QDir().mkpath(home.file("Database.ini")));
  ScriptedDialogHost host;
  leaveTheDataSource(host);
  TFSDM sdm;
  EXPECT_THROW(sdm.DataModuleCreate(), EAbort);
  // Stricter than the table of cases above: this counts every text shown, so a second box of
  // another kind fails too.
  ASSERT_EQ(host.texts().size(), 1) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.texts()[0].contains(QString::fromUtf8("Veritabanı ayarları okunamıyor"))) << host.texts()[0].toStdString();
  EXPECT_TRUE(host.texts()[0].contains(QString::fromUtf8("yeniden başlatınız"))) << host.texts()[0].toStdString();
  EXPECT_TRUE(ProgramEnd::requested());
  // The folder must still be there, which shows that start-up did not put a new settings file in
  // its place.
  EXPECT_TRUE(QFileInfo(home.file("Database.ini")).isDir());
}

TEST(DataModuleBadGround, NotSqliteFileIsLeftUntouched) {
  TempHome home;
  QFile f(home.file("DB/metin.sqlite"));
  f.open(QIODevice::WriteOnly);
  f.write(QByteArray(4096, 'x'));
  f.close();
  home.setIni("", "Veri Tabanı Dosyası", "DB\\metin.sqlite");
  ScriptedDialogHost host;
  leaveTheDataSource(host);
  TFSDM sdm;
  EXPECT_THROW(sdm.DataModuleCreate(), EAbort);
  EXPECT_EQ(host.texts().filter(QString::fromUtf8("Veritabanı dosyası bozuk")).size(), 1);
  QFile g(home.file("DB/metin.sqlite"));
  g.open(QIODevice::ReadOnly);
  // The whole content is compared, so even a header written into the file by opening it would be
  // noticed.
  EXPECT_EQ(g.readAll(), QByteArray(4096, 'x'));
  EXPECT_FALSE(QFile::exists(home.file("DB/YOK.sqlite")));
}

TEST(DataModuleBadGround, LockedDatabaseEndsStartupWithMessage) {
  TempHome home;
  QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "locker");
  other.setDatabaseName(home.companyDb());
  ASSERT_TRUE(other.open());
  {
    // The query lives in its own block because it must be gone before the connection is closed and
    // removed.
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec("PRAGMA locking_mode=EXCLUSIVE"));
    ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
    // Each value is set to itself: a real write inside the exclusive transaction that leaves the
    // settings as they were.
    ASSERT_TRUE(q.exec("UPDATE CONFIG SET VALUESTR=VALUESTR"));
  }
  {
    // The module is built, fails and is destroyed inside this block, all while the other
    // connection still holds its lock.
    ScriptedDialogHost host;
    leaveTheDataSource(host);
    TFSDM sdm;
    EXPECT_THROW(sdm.DataModuleCreate(), EAbort);
    EXPECT_EQ(host.texts().filter("database is locked").size(), 1) << host.texts().join(" | ").toStdString();
  }
  {
    QSqlQuery q(other);
    q.exec("ROLLBACK");
  }
  other.close();
  // Qt wants no handle left on a connection when it is removed by name, so the variable is emptied
  // first.
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase("locker");
}

TEST(Skin, ChosenByValueOrDay) {
  EXPECT_EQ(TemaSec("Native", 45000), "Native");
  // By its day, 45003 would give "MoneyTwins"; a name that is set wins over the day.
  EXPECT_EQ(TemaSec("Blueprint", 45003), "Blueprint");
  const char* byDay[] = {"Caramel", "Lilian", "Office2010Blue", "MoneyTwins", "Xmas2008Blue"};
  // With no name set, the day number chooses: 45000 gives "Caramel", 45001 "Lilian", and so on to
  // 45004 with "Xmas2008Blue".
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TemaSec("", 45000 + i), byDay[i]);
  // Delphi counts days from 30 December 1899, which makes 15 March 2023 day 45000 and ties the
  // numbers above to a calendar date.
  EXPECT_EQ(DelphiGunNumarasi(QDate(2023, 3, 15)), 45000);
}

}  // namespace
