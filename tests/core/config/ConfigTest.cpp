// The configuration store on a real SQLite company database.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "core/config/Config.h"
#include "core/config/IniVarsayilanlari.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// Checks how settings are read, defaulted, cached and written, first in the CONFIG table of a real
// SQLite company database and then in local INI files. Reads usually go cache first, then store,
// and a missing setting is written back with its default. Many tests therefore change the table or
// file directly, or clear the cache, to tell which of the two answered. The database fixture keeps
// a data module alive, since reads need one, and a scripted dialog host that collects error
// messages; the file fixture works without a module.
class ConfigStore : public ::testing::Test {
 protected:
  TempHome home;
  // Declared after home so that it is destroyed first, while the database file still exists.
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;

  int rows(const QString& where) {
    return SqlCount(home.companyDb(), QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE ") + where);
  }
};

TEST_F(ConfigStore, FirstReadInsertsDefaultThenServesFromCache) {
  // The counter of database reads runs on across calls, so tests compare it with a starting value
  // rather than with zero.
  const int before = ConfigVeritabaniOkumaSayisi();
  EXPECT_EQ(ConfigOku("Sistem", "Yeni Ayar", "42"), "42");
  EXPECT_EQ(rows("PROGNAME='GISEMO' AND SECTIONSTR='Sistem' AND KEYNAME='Yeni Ayar' AND VALUESTR='42'"), 1);
  // The row is changed behind the store's back: the cache still answers.
  SqlExec(home.companyDb(), "UPDATE CONFIG SET VALUESTR='7' WHERE KEYNAME='Yeni Ayar'");
  EXPECT_EQ(ConfigOku("Sistem", "Yeni Ayar", "42"), "42");
  // Two reads cost one database read: the first found no row and stored the default, the second
  // came from the cache.
  EXPECT_EQ(ConfigVeritabaniOkumaSayisi(), before + 1);
  EXPECT_TRUE(ConfigHafizaTemizle());
  // With the cache empty the row's own 7 wins over the default 42.
  EXPECT_EQ(ConfigOku("Sistem", "Yeni Ayar", "42"), "7");
}

// The start-up's one read: stored settings are served from the cache afterwards; a setting
// stored twice (also in another letter case), another program's and a missing one are each
// read on their own as before.
TEST_F(ConfigStore, ReadingAllAtOnceServesStoredSettingsWithoutAQueryEach) {
  // Empties what was cached before, so that the counts below depend only on the bulk read.
  ConfigHafizaTemizle();
  SqlExec(home.companyDb(),
          "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','Sistem','A','1'),"
          "('GISEMO','Sistem','Bos',NULL),('GISEMO','Sistem','Cift','eski'),('GISEMO','SISTEM','CIFT','yeni'),"
          "('DEVEVE','Sistem','A','onlarin')");
  EXPECT_GE(ConfigHepsiniOku(), 2);
  const int before = ConfigVeritabaniOkumaSayisi();
  EXPECT_EQ(ConfigOku("Sistem", "A", "x"), "1");
  // A NULL value is cached as an empty text; it is neither treated as missing nor replaced by the
  // default.
  EXPECT_EQ(ConfigOku("Sistem", "Bos", "x"), "");
  EXPECT_EQ(ConfigVeritabaniOkumaSayisi(), before);
  // Two rows match this setting when letter case is ignored, so the bulk read leaves it out and
  // the single read returns the row stored first.
  EXPECT_EQ(ConfigOku("Sistem", "Cift", "x"), "eski");
  EXPECT_EQ(ConfigOku("Sistem", "A", "x", "DEVEVE"), "onlarin");
  EXPECT_EQ(ConfigOku("Sistem", "Yok", "v"), "v");
  // The three extra reads are the doubled setting, the other program's and the missing one.
  EXPECT_EQ(ConfigVeritabaniOkumaSayisi(), before + 3);
  EXPECT_EQ(rows("PROGNAME='GISEMO' AND KEYNAME='Yok' AND VALUESTR='v'"), 1);
}

// Inside the start-up's transaction a missing setting's row is inserted before it is read;
// a row there already in another letter case or doubled is still the one read.
TEST_F(ConfigStore, StartupTransactionInsertsMissingRowsAndReadsThoseThere) {
  ConfigHafizaTemizle();
  SqlExec(home.companyDb(),
          "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','Sistem','BASKA HARF','kayitli'),"
          "('GISEMO','Sistem','Iki','ilk'),('GISEMO','Sistem','Iki','ikinci')");
  QString yeni, baska, iki;
  // The results are captured by reference and checked after the transaction has ended, together
  // with the rows it left behind.
  sdm->BaslangicIsleminde([&] {
    yeni = ConfigOku("Sistem", "Yepyeni", "v");
    baska = ConfigOku("Sistem", "Baska Harf", "v");
    iki = ConfigOku("Sistem", "Iki", "v");
  });
  EXPECT_EQ(yeni, "v");
  EXPECT_EQ(baska, "kayitli");
  EXPECT_EQ(iki, "ilk");
  EXPECT_EQ(rows("KEYNAME='Yepyeni' AND VALUESTR='v'"), 1);
  // 'BASKA HARF' already answers for 'Baska Harf', so the insert must add nothing; an exact
  // comparison of the names would leave two rows here.
  EXPECT_EQ(rows("KEYNAME IN ('Baska Harf','BASKA HARF')"), 1);
  // Doubled rows are neither merged nor added to by a read.
  EXPECT_EQ(rows("KEYNAME='Iki'"), 2);
  // Served from the cache afterwards, as any read.
  const int before = ConfigVeritabaniOkumaSayisi();
  EXPECT_EQ(ConfigOku("Sistem", "Yepyeni", "x"), "v");
  EXPECT_EQ(ConfigVeritabaniOkumaSayisi(), before);
}

TEST_F(ConfigStore, NullValueReadsEmptyNotDefault) {
  SqlExec(home.companyDb(),
          "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','Sistem','Bos',NULL)");
  // The default stands in only for a missing row; a row holding NULL is an answer of its own.
  EXPECT_EQ(ConfigOku("Sistem", "Bos", "varsayilan"), "");
}

TEST_F(ConfigStore, ProgramsDoNotShareCacheEntries) {
  SqlExec(home.companyDb(),
          "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','Sistem','X','bizim'),"
          "('DEVEVE','Sistem','X','onlarin')");
  EXPECT_EQ(ConfigOku("Sistem", "X", ""), "bizim");
  EXPECT_EQ(ConfigOku("Sistem", "X", "", "DEVEVE"), "onlarin");
  // The repeated read would return the other program's value if the cache entry did not depend on
  // the program name.
  EXPECT_EQ(ConfigOku("Sistem", "X", ""), "bizim");
}

TEST_F(ConfigStore, WriteReplacesRowsAndDropsEditorColumns) {
  SqlExec(home.companyDb(),
          "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR,TYPES,ALTERNATIVES) VALUES "
          "('GISEMO','Sistem','Y','a',1,'a,b'),('GISEMO','Sistem','Y','b',1,'a,b')");
  // Both old rows give way to a single new one. TYPES and ALTERNATIVES come out NULL because the
  // write does not carry them over.
  ConfigYaz("Sistem", "Y", "c");
  const int before = ConfigVeritabaniOkumaSayisi();
  EXPECT_EQ(ConfigOku("Sistem", "Y", ""), "c");
  // The written value is placed in the cache, so reading it back costs no query.
  EXPECT_EQ(ConfigVeritabaniOkumaSayisi(), before);
  EXPECT_EQ(rows("KEYNAME='Y'"), 1);
  EXPECT_EQ(rows("KEYNAME='Y' AND TYPES IS NULL AND ALTERNATIVES IS NULL AND VALUESTR='c'"), 1);
}

TEST_F(ConfigStore, QuotesInSectionKeyAndValueRoundTrip) {
  const QString section = "Müşteri's", key = "O'Brien \"anahtar\"", value = "it's 'quoted'";
  EXPECT_EQ(ConfigOku(section, key, value), value);  // default insert
  // Clearing the cache makes the next read find the row by its quoted section and key; a mistake
  // in the quoting would return x instead.
  ConfigHafizaTemizle();
  EXPECT_EQ(ConfigOku(section, key, "x"), value);
  ConfigYaz(section, key, value + "!");
  ConfigHafizaTemizle();
  EXPECT_EQ(ConfigOku(section, key, "x"), value + "!");
}

TEST_F(ConfigStore, FailedInsertKeepsTheOldRow) {
  ConfigYaz("Sistem", "Z", "eski");
  // The trigger is made after the first write, so only the replacing insert fails, at a point
  // where the old row could already be gone.
  SqlExec(home.companyDb(),
          "CREATE TRIGGER no_insert BEFORE INSERT ON CONFIG WHEN NEW.KEYNAME='Z' "
          "BEGIN SELECT RAISE(ABORT,'yazma yasak'); END");
  ConfigYaz("Sistem", "Z", "yeni");
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_TRUE(host.shown()[0].text.contains("yazma yasak"));
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT VALUESTR FROM CONFIG WHERE KEYNAME='Z'").toString(), "eski");
  // Without this the check could be answered from the cache and say nothing about the table.
  ConfigHafizaTemizle();
  EXPECT_EQ(ConfigOku("Sistem", "Z", "x"), "eski");
}

TEST_F(ConfigStore, WriteInsideTheCallersTransactionKeepsTheRowWhateverHappens) {
  ConfigYaz("Sistem", "Z", "eski");
  // The trigger looks at the value, so in the same transaction the write of 'yasak' fails while
  // the others pass.
  SqlExec(home.companyDb(),
          "CREATE TRIGGER no_insert BEFORE INSERT ON CONFIG WHEN NEW.VALUESTR='yasak' "
          "BEGIN SELECT RAISE(ABORT,'yazma yasak'); END");
  TNorvaneDB& db = *sdm->DB;
  // A failed write undoes only itself; the caller commits the rest.
  db.BeginTrans();
  ConfigYaz("Sistem", "Z", "yasak");
  ASSERT_EQ(host.shown().size(), 1u);
  // The failed write must leave the caller's transaction open, or the write of W would no longer
  // belong to it.
  ASSERT_TRUE(db.InTransaction());
  ConfigYaz("Sistem", "W", "diğer");
  db.CommitTrans();
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT VALUESTR FROM CONFIG WHERE KEYNAME='Z'").toString(), "eski");
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT VALUESTR FROM CONFIG WHERE KEYNAME='W'").toString(), "diğer");
  EXPECT_EQ(ConfigOku("Sistem", "Z", "x"), "eski");
  EXPECT_EQ(ConfigOku("Sistem", "W", "x"), "diğer");
  // A write the caller rolls back is not served from the cache either.
  db.BeginTrans();
  ConfigYaz("Sistem", "Z", "geri");
  db.RollbackTrans();
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT VALUESTR FROM CONFIG WHERE KEYNAME='Z'").toString(), "eski");
  // The rolled back 'geri' must not linger in the cache, or the program would run on a setting the
  // table never kept.
  EXPECT_EQ(ConfigOku("Sistem", "Z", "x"), "eski");
  EXPECT_EQ(rows("KEYNAME='Z'"), 1);
}

TEST_F(ConfigStore, PerComputerSections) {
  // The computer name becomes part of the section, which gives each desk its own row for the same
  // key.
  const QString pc = BilgisayarAdi() + "-Printer";
  EXPECT_EQ(PCConfigOku("Printer", "Yazici", "LPT1"), "LPT1");
  EXPECT_EQ(rows(QStringLiteral("SECTIONSTR='%1' AND KEYNAME='Yazici'").arg(pc)), 1);
  PCConfigYaz("Printer", "Yazici", "HP");
  // The write dropped the cache entry: the next read goes to the table.
  SqlExec(home.companyDb(), QStringLiteral("UPDATE CONFIG SET VALUESTR='Epson' WHERE SECTIONSTR='%1'").arg(pc));
  EXPECT_EQ(PCConfigOku("Printer", "Yazici", "LPT1"), "Epson");
}

TEST_F(ConfigStore, UnreachableDatabaseIsNotCachedAsEmpty) {
  // Point the connection at a file that is not there.
  QFile::rename(home.companyDb(), home.companyDb() + ".away");
  // A connection left open could go on using the renamed file, so it is closed to force a new
  // connect.
  FSDM->DB->Close();
  QString v = "held";
  ConfigOku("Sistem", "Uzak", "d", "", v);
  // The form with an output argument leaves it as it was when the database cannot be reached,
  // while the returning form below falls back to the default.
  EXPECT_EQ(v, "held");
  EXPECT_EQ(ConfigOku("Sistem", "Uzak", "d"), "d");
  // QFile::rename does not replace an existing file, so this also relies on the failed connect not
  // having created an empty database under the old name.
  QFile::rename(home.companyDb() + ".away", home.companyDb());
  SqlExec(home.companyDb(),
          "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','Sistem','Uzak','gercek')");
  // Had the fallback been cached during the outage, it would hide the real value now.
  EXPECT_EQ(ConfigOku("Sistem", "Uzak", "d"), "gercek");
}

TEST_F(ConfigStore, CacheHelpers) {
  ConfigHafizaTemizle();
  QString v;
  EXPECT_FALSE(ConfigHafizadanOku("A", "B", v));
  ConfigHafizayaEkle("A", "B", "1");
  ConfigHafizayaEkle("A", "B", "2");  // an existing entry is not replaced
  EXPECT_TRUE(ConfigHafizadanOku("A", "B", v));
  EXPECT_EQ(v, "1");
  ConfigHafizadanSil("A", "B");
  EXPECT_FALSE(ConfigHafizadanOku("A", "B", v));
}

TEST(ConfigStoreNoModule, ReadsWithoutDataModuleLeaveValue) {
  // No data module is built here, so the read has no connection to use and must leave the argument
  // alone.
  TempHome home;
  QString v = "same";
  ConfigOku("Sistem", "K", "d", "", v);
  EXPECT_EQ(v, "same");
}

class LocalFiles : public ::testing::Test {
 protected:
  TempHome home{false};
};

TEST_F(LocalFiles, IniReadOfMissingKeyWritesDefault) {
  EXPECT_EQ(IniOku("Ayarlar", "Genel", "Renk", "mavi"), "mavi");
  // The file is loaded separately to prove that the default reached the disk and not only the
  // cache.
  IniFile ini(home.file("Ayarlar.Ini"));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("Genel", "Renk"), "mavi");
}

TEST_F(LocalFiles, IniCacheKeepsValuesAndDatabaseIniIsAlwaysRead) {
  EXPECT_EQ(IniOku("Ayarlar", "Genel", "Renk", "mavi"), "mavi");
  {
    IniFile ini(home.file("Ayarlar.Ini"));
    ini.load();
    ini.writeString("Genel", "Renk", "kirmizi");
    ini.save();
    IniFile db(home.file("Database.ini"));
    db.writeString("Database", "SQL Server 2000", "0");
    db.save();
  }
  EXPECT_EQ(IniOku("Ayarlar", "Genel", "Renk", "mavi"), "mavi");  // cached
  // Database.ini is read past the cache, so a value edited by hand or by another program counts at
  // once.
  EXPECT_EQ(DatabaseIniOku("Database", "SQL Server 2000", "1"), "0");
  IniYaz("Database", "Database", "SQL Server 2000", "1");
  EXPECT_EQ(DatabaseIniOku("Database", "SQL Server 2000", "0"), "1");
  // An INI value never answers for a CONFIG setting of the same section and key.
  QString v;
  EXPECT_FALSE(ConfigHafizadanOku("Genel", "Renk", v));
}

TEST_F(LocalFiles, DefaultsReadInOneScopeAreWrittenOnceAtItsEndKeepingOtherWrites) {
  const QString path = home.file("Database.ini");
  auto onDisk = [&](const char* section, const char* key) {
    IniFile ini(path);
    EXPECT_TRUE(ini.load());
    // The marker tells a key that is absent from one stored with an empty value.
    return ini.readString(section, key, "#none");
  };
  {
    IniFile made(path);
    made.writeString("Database", "SQL Server 2000", "0");
    ASSERT_TRUE(made.save());
  }
  {
    // Scopes nest: ending the inner one writes nothing, and the held defaults reach the file when
    // the outer one ends or an explicit write comes first.
    IniVarsayilanKapsami outer;
    EXPECT_EQ(DatabaseIniOku("SQL Server Params", "Server Name", "SRV"), "SRV");
    {
      IniVarsayilanKapsami inner;
      EXPECT_EQ(DatabaseIniOku("SQL Server Params", "Login Name", "SA"), "SA");
    }
    EXPECT_EQ(onDisk("SQL Server Params", "Login Name"), "#none");  // held until the outermost ends
    // Read again with another default: the first one's value, as if it had been written.
    EXPECT_EQ(DatabaseIniOku("sql server params", "server name", "OTHER"), "SRV");
    // Another writer's key is kept, not overwritten by the held default.
    {
      IniFile raw(path);
      ASSERT_TRUE(raw.load());
      raw.writeString("Otel", "Gece", "0");
      ASSERT_TRUE(raw.save());
    }
    // The key was added after the scope began, yet the file's value wins over the default and
    // stays in place.
    EXPECT_EQ(DatabaseIniOku("Otel", "Gece", "1"), "0");
    EXPECT_EQ(DatabaseIniOku("Rapor", "Unvan", "1"), "1");
    // A write in between puts the held defaults first and is not undone by them.
    DatabaseIniYaz("Rapor", "Unvan", "2");
    EXPECT_EQ(onDisk("SQL Server Params", "Server Name"), "SRV");
    EXPECT_EQ(DatabaseIniOku("Database", "SQLite Cache KB", ""), "");
  }
  EXPECT_EQ(onDisk("SQL Server Params", "Server Name"), "SRV");
  EXPECT_EQ(onDisk("SQL Server Params", "Login Name"), "SA");
  EXPECT_EQ(onDisk("Otel", "Gece"), "0");
  // The default 1 was held first and 2 written afterwards; the end of the scope must not bring
  // back the 1.
  EXPECT_EQ(onDisk("Rapor", "Unvan"), "2");
  // An empty default is written as well, since an absent key would have given the marker.
  EXPECT_EQ(onDisk("Database", "SQLite Cache KB"), "");
  // Without a scope a missing key is written at once, as before.
  EXPECT_EQ(DatabaseIniOku("Yeni", "Anahtar", "v"), "v");
  EXPECT_EQ(onDisk("Yeni", "Anahtar"), "v");
}

TEST_F(LocalFiles, EmptySectionOrKeyBecomesXXX) {
  IniYaz("Ayarlar", "", "", "v");
  IniFile ini(home.file("Ayarlar.Ini"));
  ini.load();
  EXPECT_EQ(ini.readString("XXX", "XXX"), "v");
}

TEST_F(LocalFiles, TnmEmptyValueGetsDefault) {
  // The folder must exist beforehand; the next test shows that reading without it raises.
  QDir(home.path()).mkdir("Tnm");
  {
    IniFile ini(home.file("Tnm/FORMX.Tnm"));
    ini.writeString("Grid", "Genislik", "");
    ini.save();
  }
  // Unlike a NULL in CONFIG, an empty value here counts as missing and is replaced by the default
  // in the file too.
  EXPECT_EQ(TnmOku("FORMX", "Grid", "Genislik", "120"), "120");
  IniFile ini(home.file("Tnm/FORMX.Tnm"));
  ini.load();
  EXPECT_EQ(ini.readString("Grid", "Genislik"), "120");
}

TEST_F(LocalFiles, TnmWithoutFolderRaises) {
  EXPECT_THROW(TnmOku("FORMY", "Grid", "Genislik", "120"), EError);
}

TEST_F(LocalFiles, ActionLogFileName) {
  AksiyonKaydet("a/b/c.txt", "kart yüklendi");
  // The slashes of the given name turn into dots, so the log is one file directly under Actions
  // instead of a folder tree.
  IniFile ini(home.file("Actions/a.b.c.txt"));
  ASSERT_TRUE(ini.load());
  const QStringList keys = ini.keys("Liste");
  ASSERT_EQ(keys.size(), 1);
  // The key is the date and time followed by a two-digit number in brackets, which keeps entries
  // of the same second apart.
  EXPECT_TRUE(keys[0].contains(QRegularExpression(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d \((\d\d)\)$)")));
  EXPECT_EQ(ini.readString("Liste", keys[0]), "kart yüklendi");
}

TEST_F(LocalFiles, ActionLogKeepsEveryEntryOfOneSecond) {
  // More entries than numbers of one second: none replaces another.
  for (int i = 0; i < 120; ++i) AksiyonKaydet("Toplu.Txt", QString::number(i));
  IniFile ini(home.file("Actions/Toplu.Txt"));
  ASSERT_TRUE(ini.load());
  QStringList values;
  for (const QString& k : ini.keys("Liste")) values << ini.readString("Liste", k);
  // Two digits give at most 100 different keys for one second, so 120 quick entries need more than
  // that number to stay apart. The total together with the search for each value shows that none
  // was lost or stored twice.
  EXPECT_EQ(values.size(), 120);
  for (int i = 0; i < 120; ++i) EXPECT_TRUE(values.contains(QString::number(i))) << i;
}

}  // namespace
