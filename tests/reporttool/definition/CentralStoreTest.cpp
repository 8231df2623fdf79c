// The central report store on a second SQLite file (the stand-in for the family's server):
// sending a definition there behind the upload code, finding its copy, and the SQL Server
// texts of the definition's statements and of the table maintenance.
#include "core/config/Config.h"
#include "core/dm/RaporSunucusu.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "core/security/OperationPasswords.h"
#include "reporttool/definition/FilterWhere.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "tests/reporttool/ReportToolFixture.h"

namespace {

// These tests upload a report definition to a second SQLite file and pin the SQL text meant for
// SQL Server. SetUp makes the central file and stores the upload code "4821"; a test then calls
// typeCode for the next password prompt, sends the definition, and counts rows over a connection
// of its own. Statement texts are checked in a plain TEST, because they are built by static
// functions and need no database.
class CentralStore : public ReportToolFixture {
 protected:
  void SetUp() override {
    ReportToolFixture::SetUp();
    makeCentralStore();
    ConfigYaz("Sistem", "Upload Erisim Kodu", SifreAyariDegeri("4821"));
  }
  int centralRows() { return SqlCount(central(), "SELECT COUNT(*) FROM RT_REPORTS"); }
};

TEST_F(CentralStore, SendingAsksTheUploadCodeAndRestoresTheDefinition) {
  auto r = newReport("Merkeze");
  r->SetReportSql("SELECT 1");
  // Both flags are asserted before the send, so that finding them true again afterwards means the
  // upload put them back.
  ASSERT_TRUE(r->isDesigned());
  ASSERT_TRUE(r->isNew());

  typeCode("4821", false);  // Escape: nothing
  r->SaveReportToKavroServer();
  EXPECT_EQ(centralRows(), 0);
  // One dialog in total: the password prompt. A cancelled prompt is not followed by an error
  // message, unlike the wrong code below.
  EXPECT_EQ(host.shown().size(), 1u);

  typeCode("1111");
  r->SaveReportToKavroServer();
  EXPECT_TRUE(shownText("Hatalı şifre girildi!"));
  EXPECT_EQ(centralRows(), 0);
  EXPECT_FALSE(r->isThereServerCopy());

  typeCode("4821");
  r->SaveReportToKavroServer();
  EXPECT_EQ(centralRows(), 1) << "a second connection sees the row";
  EXPECT_EQ(SqlValue(central(), "SELECT TITLE FROM RT_REPORTS").toString(), "Merkeze");
  EXPECT_EQ(SqlValue(central(), "SELECT GUID FROM RT_REPORTS").toString(), GuidText(r->ReportId()));
  // After the send the definition again points at the local connection and database and still
  // counts as new. The last point matters for a later local save: a definition that is not new but
  // has no row is refused by SaveReport.
  EXPECT_EQ(r->Cnn(), sdm->DB);
  EXPECT_EQ(r->DBName(), "DUDEREVIDO");
  EXPECT_TRUE(r->isNew());
  EXPECT_TRUE(r->isDesigned());
  EXPECT_EQ(reportRows(), 0) << "the local store is untouched";
  EXPECT_TRUE(r->isThereServerCopy());

  // A second send updates the central row.
  r->SetReportCaption("Merkeze 2");
  // The definition still says isNew here, yet the central count stays at 1. The choice between
  // insert and update therefore cannot rest on that flag alone.
  typeCode("4821");
  r->SaveReportToKavroServer();
  EXPECT_EQ(centralRows(), 1);
  EXPECT_EQ(SqlValue(central(), "SELECT TITLE FROM RT_REPORTS").toString(), "Merkeze 2");
}

TEST_F(CentralStore, NoUploadWithoutACode) {
  ConfigYaz("Sistem", "Upload Erisim Kodu", "");
  auto r = newReport("X");
  // The typed text equals the stored setting, both empty, and is still refused: an unset code
  // closes the upload instead of opening it to a blank entry.
  typeCode("");
  r->SaveReportToKavroServer();
  EXPECT_TRUE(shownText("Hatalı şifre girildi!"));
  EXPECT_EQ(centralRows(), 0);
}

// Table maintenance creates only what the setup database lacks.
TEST_F(CentralStore, MaintenanceCreatesTheMissingTableOnly) {
  auto r = newReport("Kalsın");
  r->SaveReport();
  // The application's connection lets go of the setup file before a second connection changes its
  // schema.
  sdm->DB->Close();
  SqlExec(setupDb(), "DROP TABLE RT_USERRIGHTS");
  TNrvReportDesigner::DBBakim(sdm->DB);
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM sqlite_master WHERE name='RT_USERRIGHTS'"), 1);
  // The row saved above is still there, so RT_REPORTS was not dropped and made again along with
  // the missing table.
  EXPECT_EQ(reportRows(), 1);
  TNrvReportDesigner::DBBakim(sdm->DB);  // nothing missing: no error
  sdm->DB->EnsureConnected();
  // Inserting through the DUDEREVIDO prefix and counting directly in the setup file shows that the
  // table was created in that file, not in the main database of the connection.
  sdm->DB->Exec("INSERT INTO DUDEREVIDO.RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES ('G1', 1, NULL)");
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_USERRIGHTS"), 1);
}

TEST(ReportToolSqlServer, StatementTexts) {
  const QString g = "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}";
  EXPECT_EQ(TNrvReportDesigner::LoadSelectSql("DUDEREVIDO", g, false),
            "SELECT TITLE, SQL, GRIDDESIGN, FRDESIGN, REPORTTYPE,       PAGEDESIGN, STYLESNAME, DEFAULTFORMAT, "
            "PIVOTDESIGN,        [GUID], MASTERGUID, KEYFIELDS, MODULEID, RPRNAME FROM DUDEREVIDO..RT_REPORTS "
            " WHERE [GUID] = '{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}' ");
  // A lower-case GUID is written in upper case, and the last argument adds the five views and
  // their titles to the column list.
  EXPECT_EQ(TNrvReportDesigner::LoadSelectSql("STD_REPORTS", g.toLower(), true),
            "SELECT TITLE, SQL, GRIDDESIGN, FRDESIGN, REPORTTYPE,       PAGEDESIGN, STYLESNAME, DEFAULTFORMAT, "
            "PIVOTDESIGN,        [GUID], MASTERGUID, KEYFIELDS, MODULEID, RPRNAME,        VIEW1, VIEW2, VIEW3, VIEW4, "
            "VIEW5,        VIEW1_TITLE, VIEW2_TITLE, VIEW3_TITLE, VIEW4_TITLE, VIEW5_TITLE FROM "
            "STD_REPORTS..RT_REPORTS  WHERE [GUID] = '{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}' ");
  // Values that are put into the text are checked first: a text that is no GUID and a database
  // name with a semicolon both throw.
  EXPECT_THROW(TNrvReportDesigner::LoadSelectSql("DUDEREVIDO", "x' OR '1'='1", false), EError);
  EXPECT_THROW(TNrvReportDesigner::LoadSelectSql("DUDE;DROP", g, false), EError);
  EXPECT_EQ(TNrvReportDesigner::ServerCopySql(g),
            "SELECT [GUID] FROM STD_REPORTS..RT_REPORTS WHERE GUID = '{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}' ");
  // This value is free text, so it is quoted instead of refused: the single quote in the name is
  // doubled.
  EXPECT_EQ(TNrvReportDesigner::RprNameSql("DUDEREVIDO", "O'NEIL.RPR"),
            "SELECT [GUID] FROM DUDEREVIDO..RT_REPORTS WHERE RPRNAME = 'O''NEIL.RPR'");

  const TableDef rights = SetupTables::RtUserRights(), reports = SetupTables::RtReports();
  const QStringList rightsDdl = SchemaSql::TabloYarat(rights.name, rights.primaryKey, SchemaSql::KolonTanimlari(rights));
  const QStringList reportsDdl =
      SchemaSql::TabloYarat(reports.name, reports.primaryKey, SchemaSql::KolonTanimlari(reports));
  // The first flag stands for the rights table and the second for the reports table; with both
  // set, the rights statements come first.
  EXPECT_EQ(TNrvReportDesigner::DBBakimSql(false, true), reportsDdl);
  EXPECT_EQ(TNrvReportDesigner::DBBakimSql(true, false), rightsDdl);
  EXPECT_EQ(TNrvReportDesigner::DBBakimSql(true, true), rightsDdl + reportsDdl);
  EXPECT_TRUE(TNrvReportDesigner::DBBakimSql(false, false).isEmpty());
  EXPECT_TRUE(reportsDdl.join("\n").contains("[IX_RT_REPORTS] UNIQUE  NONCLUSTERED"));
}

}  // namespace
