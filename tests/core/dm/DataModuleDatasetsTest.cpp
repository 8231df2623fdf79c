// The data module's datasets and data sources exist under their names, on their tables
// and connections, unopened until used; the unit state starts as described.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DataSource.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

TEST(DataModuleDatasets, EachUnderItsNameOnItsTableAndConnection) {
  TempHome home;
  ScriptedDialogHost host;
  TFSDM sdm;
  sdm.DataModuleCreate();
  // An empty table name marks a dataset with no table of its own. `master` is the name of the
  // dataset that a detail follows, and stays empty for those without one.
  struct Case {
    const char* name;
    const char* table;
    const char* connection;
    const char* order;
    const char* filter;
    const char* master;
  };
  const Case cases[] = {
      {"q", "", "DB", "", "", ""},
      {"qRapor", "", "DB", "", "", ""},
      {"qRaporTarih", "", "DB", "", "", ""},
      {"qConfig", "CONFIG", "DB", "", "", ""},
      {"tKonfig", "CONFIG", "DB", "", "", ""},
      {"tCONFIG", "CONFIG", "DB", "", "1=0", ""},
      {"qEnt", "", "DBEnt", "", "", ""},
      {"tUser", "USER", "DB", "", "", ""},
      {"tLU_User", "USER", "DB", "", "", ""},
      {"tUserD", "USERD", "DB", "", "", "tUser"},
      {"tLog", "LOG", "DB", "TARIH DESC,SAAT DESC", "", ""},
      {"tMesaj", "MESAJ", "DB", "", "", ""},
      {"tRehber", "REHBER", "DB", "ADISOYADI", "", ""},
      {"tDoviz", "DOVIZ", "DB", "", "", ""},
      {"tDovizD", "DOVIZISL", "DB", "", "", "tDoviz"},
      {"tKurGir", "DOVIZISL", "DB", "", "", ""},
      {"tPtarih", "PTARIH", "DB", "", "", ""},
      {"tSube", "SUBELER", "DB", "", "", ""},
      {"tSehir", "SEHIR", "DB", "", "", ""},
      {"tFaaliyetPlan", "FAALIYET_PLAN", "DB", "KODU", "", ""},
      {"tHesapKod", "MUH_HESAP", "DB", "", "", ""},
      {"TSAYACLAR", "SAYACLAR", "DB", "", "1=0", ""},
      {"TTBL_NOTLAR", "TBL_NOTLAR", "DB", "", "1=0", ""},
      {"TFORMLAR", "FORMLAR", "DB", "", "", ""},
      {"tLangCode", "LANGCODE", "DBSetup", "", "", ""},
      {"tSIRKETLER", "SIRKETLER", "DBSetup", "SIRKETADI", "", ""},
      {"TSABITLER", "OPTIONS", "DBSetup", "NAME", "", ""},
      {"TILLER", "CITIES", "DBSetup", "NAME", "", ""},
      {"TULKE", "LOCATIONS", "DBSetup", "NAME", "REFID IS NULL OR REFID = -1", ""},
      {"TSEHIRLER", "LOCATIONS", "DBSetup", "NAME", "", "TULKE"},
      {"TILCE", "LOCATIONS", "DBSetup", "NAME", "", "TSEHIRLER"},
      {"TMAHALLE", "LOCATIONS", "DBSetup", "NAME", "REFTYPE=4", "TILCE"},
      {"TSEMT", "LOCATIONS", "DBSetup", "NAME", "REFTYPE=5", "TILCE"},
      {"TDESIGNES", "DESIGNES", "DBSetup", "", "", ""},
      {"tS", "", "DBS", "", "", ""},
      {"tD", "", "DBD", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Looked up by object name among the module's direct children, so both the name and the
    // ownership are checked. A missing one ends the test, and the trace tells which it was.
    auto* ds = sdm.findChild<TDDSet*>(QString::fromLatin1(c.name), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->eTableName, QString::fromLatin1(c.table));
    ASSERT_TRUE(ds->Connection());
    EXPECT_EQ(ds->Connection()->objectName(), QString::fromLatin1(c.connection));
    EXPECT_EQ(ds->eOrder, QString::fromLatin1(c.order));
    EXPECT_EQ(ds->eFilter, QString::fromLatin1(c.filter));
    // No master is turned into an empty text, so a detail link that should not exist fails here as
    // well as a wrong one.
    EXPECT_EQ(ds->MasterSource() ? ds->MasterSource()->objectName() : QString(), QString::fromLatin1(c.master));
  }
  // The statement is already built from the table name while the dataset is still closed. The
  // spaces count, as the text is compared exactly.
  EXPECT_EQ(sdm.tSube->CommandText, "SELECT  * FROM [SUBELER] WITH(NOLOCK) ");
  // ISNULL puts the user's code in place of a missing name, so a lookup list has no blank entries
  // for such users.
  EXPECT_EQ(sdm.tLU_User->eColumns, "USERID,KODU,ISNULL(ADI,KODU) AS ADI,GOREVI,GRUBU,DEPT");
  EXPECT_TRUE(sdm.TSEHIRLER->eSubeZorunlu);
  // Opened where their services use them, never by the start-up.
  for (TDDSet* ds : {sdm.tUser, sdm.tLog, sdm.tDoviz, sdm.tSube, sdm.TSABITLER, sdm.tSIRKETLER})
    EXPECT_FALSE(ds->Active()) << ds->objectName().toStdString();

  struct Source {
    const char* name;
    TDDSet* ds;
  };
  // dsq and dsGrafik share the dataset q, so moving one of them moves the other.
  const Source sources[] = {{"dsq", sdm.q},           {"dsGrafik", sdm.q},       {"dsSube", sdm.tSube},
                            {"dsUser", sdm.tUser},    {"dsUserD", sdm.tUserD},   {"dsKonfig", sdm.tKonfig},
                            {"dsrapor", sdm.qRapor},  {"dsSABITLER", sdm.TSABITLER}, {"DSSEMT", sdm.TSEMT},
                            {"dshesapkod", sdm.tHesapKod}};
  for (const Source& s : sources) {
    SCOPED_TRACE(s.name);
    auto* src = sdm.findChild<TDataSource*>(QString::fromLatin1(s.name), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(src);
    EXPECT_EQ(src->DataSet(), s.ds);
  }
  // The member pointers must lead to the same objects that the names do.
  EXPECT_EQ(sdm.dsq->DataSet(), sdm.q);
  EXPECT_EQ(sdm.dsSube->DataSet(), sdm.tSube);
  // Only ten sources are named above; the total also catches one of the others being lost or
  // added.
  EXPECT_EQ(sdm.findChildren<TDataSource*>(QString(), Qt::FindDirectChildrenOnly).size(), 26);
}

TEST(DataModuleDatasets, LocationsGetTheirLevelOnNewRecord) {
  TempHome home;
  // LOCATIONS and SAYACLAR come with the demo home's setup database.
  ScriptedDialogHost host;
  TFSDM sdm;
  sdm.DataModuleCreate();
  // An EError is turned into a failure that carries its message, which would otherwise not appear
  // in the test output.
  try {
    sdm.TULKE->Open();
    // Append alone must set the level: the handler is reached through the dataset's own event and
    // not called by the test. Countries are level 1.
    sdm.TULKE->Append();
    EXPECT_EQ(sdm.TULKE->FieldByName("REFTYPE")->AsInteger(), 1);
    sdm.TULKE->Cancel();
  } catch (const EError& e) {
    ADD_FAILURE() << e.message().toStdString();
  }
}

// Run in a fresh process by the test below: the values before any start-up.
TEST(UnitStateChild, StartValues) {
  // In a full run earlier tests may have changed these globals already, so the checks mean
  // something only in a process that has done nothing else. The variable is set by the parent test
  // alone.
  if (qEnvironmentVariable("GISEMO_TEST_UNIT_STATE") != "1") GTEST_SKIP() << "runs only in a fresh process";
  EXPECT_TRUE(YetkiKontrolAktif) << "true at start-up";
  EXPECT_TRUE(ParametreleriHafizadaTut) << "the start-up reads before its own setting use the cache";
  EXPECT_FALSE(LogTutmaAktif) << "off until its setting is read";
  EXPECT_FALSE(EkranCiktisiKilitli);
  EXPECT_FALSE(MDISistemAktif);
  // Kept as text, so it is compared with a string and not with a number.
  EXPECT_EQ(ListelerdeStdKayitSayisi, "1000");
  EXPECT_EQ(KullaniciSeviyesi, 0);
  EXPECT_TRUE(SecilenBaglantiCumlesi.isEmpty());
  EXPECT_EQ(KurulumInstanceAdi, "KAVROSQL");
}

TEST(UnitState, StartValuesAsDescribed) {
  QProcess p;
  // Starts from the current environment, so the child finds the same libraries and paths, and adds
  // just two values to it.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("GISEMO_TEST_UNIT_STATE", "1");
  // Lets the child start on a machine without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  // Runs this same test program again, limited to the one test that reads the start values.
  p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=UnitStateChild.StartValues"});
  ASSERT_TRUE(p.waitForFinished(60000));
  // The exit code is 0 only if no check failed in the child. A skipped test also ends with 0,
  // which is why the variable above has to be set. The child's output is shown on failure.
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
}

}  // namespace
