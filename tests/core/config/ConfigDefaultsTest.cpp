// The default of a setting read for the first time is inserted by one statement that adds
// only a missing row, so desks reading the same new key together never double it.
#include <gtest/gtest.h>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "tests/support/TempHome.h"

namespace {

TEST(ConfigDefaults, InsertStatementPerEngine) {
  EXPECT_EQ(VarsayilanEkleSQL(SqlEngine::SqlServer, "GISEMO", "Sistem", "O'Brien", "1"),
            "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT 'GISEMO','Sistem','O''Brien','1' WHERE NOT "
            "EXISTS (SELECT 1 FROM CONFIG WITH (UPDLOCK, HOLDLOCK) WHERE PROGNAME='GISEMO' AND SECTIONSTR='Sistem' AND "
            "KEYNAME='O''Brien')");
  EXPECT_EQ(VarsayilanEkleSQL(SqlEngine::Sqlite, "GISEMO", "Sistem", "K", ""),
            "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT 'GISEMO','Sistem','K','' WHERE NOT EXISTS "
            "(SELECT 1 FROM CONFIG WHERE PROGNAME='GISEMO' AND SECTIONSTR='Sistem' AND KEYNAME='K')");
}

TEST(ConfigDefaults, AnotherDeskInsertingBetweenReadAndInsertLeavesOneRow) {
  TempHome home;
  TFSDM sdm;
  sdm.DB->EnsureConnected();
  // The other desk writes its default after this one found no row and before it inserts.
  const auto before = sdm.DB->WillExecute;
  bool raced = false;
  sdm.DB->WillExecute = [&](TNorvaneDB& db, const QString& sql) {
    if (!raced && sql.startsWith("INSERT INTO CONFIG")) {
      raced = true;
      SqlExec(home.companyDb(), "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
                                "VALUES ('GISEMO','Kasa','Yeni Anahtar','7')");
    }
    if (before) before(db, sql);
  };
  EXPECT_EQ(ConfigOku("Kasa", "Yeni Anahtar", "7"), "7");
  EXPECT_TRUE(raced);
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Kasa' AND KEYNAME='Yeni Anahtar'"),
            1);
}

}  // namespace
