// Report definitions in RT_REPORTS on a real SQLite setup database: what is written and
// read back, the refusals, the look-up by text-report name, failed loads and copies.
#include <QProcess>

#include "core/msg/Messages.h"
#include "tests/reporttool/ReportToolFixture.h"

namespace {

using DefinitionStorage = ReportToolFixture;

// Definitions are saved with SaveReport, then checked twice: column() looks at the raw value in
// the row, and loaded() reads the row into a fresh object, its second argument saying whether the
// views are read as well. Failure tests compare the state before and after, because a refused save
// must leave no row and a failed load must not touch the object. Flags are part of the contract:
// new decides whether a save expects an existing row, and designed tells whether something has
// changed since.
QByteArray bytes(std::initializer_list<int> l) {
  QByteArray b;
  for (int v : l) b.append(char(v));
  return b;
}

TEST_F(DefinitionStorage, RoundTripsEveryColumnItOwns) {
  auto r = newReport(QStringLiteral("Müşteri Listesi"));
  const QUuid master = QUuid::createUuid();
  r->SetMasterGuid(master);
  // The text has no line break at its end, but the column and the loaded definition both end in
  // one: the SQL is kept as a list of lines, each closed with CRLF.
  r->SetReportSql("SELECT KODU, ADI FROM CARI\r\nWHERE ADI LIKE 'Ş%'");
  r->SetKeyFields("KODU");
  r->SetGridStyleName("Klasik");
  r->SetRprName("CARI.RPR");
  r->SetDefaultReportType(tnrvRTDynLaser);
  r->GridDesign = QByteArray("\xEF\xBB\xBF[ADI]\r\nCaption=Müşteri Adı\r\n\r\n");
  r->FastReportDesign = QByteArray("<GisemoReport version=\"1\"/>");
  r->PreviewDesign = QByteArray("short");                 // at most 10 bytes: NULL
  // A zero byte and values above 0x7F are included because a detour through a text type could cut
  // or change them.
  r->PivotDesign = bytes({0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E, 0xD0, 0xFD, 0xFF, 0x00, 0x41, 0x80});
  r->Preview[0] = QByteArray(40, 'v');  // read without views: never written
  r->SaveReport();
  // A successful save clears both flags, so the next save updates the row.
  EXPECT_FALSE(r->isNew());
  EXPECT_FALSE(r->isDesigned());

  const QUuid id = r->ReportId();
  EXPECT_EQ(column(id, "TITLE").toString(), "Müşteri Listesi");
  EXPECT_EQ(column(id, "MODULEID").toInt(), 5);
  EXPECT_EQ(column(id, "REPORTTYPE").toInt(), 1);
  EXPECT_EQ(column(id, "DEFAULTFORMAT").toInt(), 3);
  EXPECT_EQ(column(id, "MASTERGUID").toString(), GuidText(master));
  EXPECT_TRUE(column(id, "PAGEDESIGN").isNull());
  EXPECT_TRUE(column(id, "VIEW1").isNull());
  EXPECT_EQ(column(id, "SQL").toString(), "SELECT KODU, ADI FROM CARI\r\nWHERE ADI LIKE 'Ş%'\r\n");

  auto l = loaded(id, false);
  EXPECT_EQ(l->ReportId(), id);
  EXPECT_EQ(l->MasterGuid(), master);
  EXPECT_EQ(l->ReportCaption(), "Müşteri Listesi");
  EXPECT_EQ(l->ReportSqlText(), r->ReportSqlText());
  EXPECT_EQ(l->KeyFields(), "KODU");
  EXPECT_EQ(l->GridStyleName(), "Klasik");
  EXPECT_EQ(l->RprName(), "CARI.RPR");
  EXPECT_EQ(l->DefaultReportType(), tnrvRTDynLaser);
  EXPECT_EQ(l->Aktif_Modul, 5);
  EXPECT_EQ(l->GridDesign, r->GridDesign);
  EXPECT_EQ(l->FastReportDesign, r->FastReportDesign);
  EXPECT_EQ(l->PivotDesign, r->PivotDesign) << "carried byte for byte";
  // The NULL written for the short stream is read back as an empty one.
  EXPECT_TRUE(l->PreviewDesign.isEmpty());
  EXPECT_FALSE(l->isNew());
  EXPECT_FALSE(l->isDesigned());
}

// Views: a definition read without them writes no view column; one read for preview
// rewrites all five and their titles (an empty view becomes NULL).
TEST_F(DefinitionStorage, ViewsAreWrittenOnlyByADefinitionReadWithThem) {
  auto r = newReport();
  r->SaveReport();
  const QUuid id = r->ReportId();
  // The row has to exist before it can be read with its views, hence the plain save first.
  auto p = loaded(id, true);
  // The arrays count from 0 and the columns from 1, so index 1 is VIEW2 and index 3 is VIEW4.
  // Thirty bytes are above the limit of ten under which a stream counts as empty.
  p->Preview[1] = QByteArray(30, 'b');
  p->PreviewCaption[1] = "Şube Görünümü";
  p->Preview[3] = QByteArray(30, 'd');
  p->PreviewCaption[3] = "Dördüncü";
  p->SaveReport();
  EXPECT_EQ(column(id, "VIEW2").toString(), QString(30, 'b'));
  EXPECT_EQ(column(id, "VIEW2_TITLE").toString(), "Şube Görünümü");

  // This object never read the views, so its own arrays are empty. Writing them would wipe VIEW2
  // and VIEW4 when only the title was changed.
  auto plain = loaded(id, false);
  plain->SetReportCaption("Yeni Başlık");
  plain->SaveReport();
  EXPECT_EQ(column(id, "TITLE").toString(), "Yeni Başlık");
  EXPECT_EQ(column(id, "VIEW4").toString(), QString(30, 'd')) << "a definition without views leaves them";
  EXPECT_EQ(column(id, "VIEW4_TITLE").toString(), "Dördüncü");

  auto again = loaded(id, true);
  EXPECT_EQ(again->PreviewCaption[1], "Şube Görünümü");
  // Four bytes are within the limit of ten, so the stored view is replaced by NULL. The untouched
  // fourth title is written back as it was read.
  again->Preview[1] = QByteArray("tiny");
  again->PreviewCaption[1].clear();
  again->SaveReport();
  EXPECT_TRUE(column(id, "VIEW2").isNull());
  EXPECT_EQ(column(id, "VIEW2_TITLE").toString(), "");
  EXPECT_EQ(column(id, "VIEW4_TITLE").toString(), "Dördüncü");
}

TEST_F(DefinitionStorage, RefusalsWriteNothing) {
  auto r = newReport();
  // A module of -1 means that none is assigned, and the save stops before it writes.
  r->Aktif_Modul = -1;
  // The exception is caught by hand because its message is compared too; ADD_FAILURE covers the
  // case where nothing is thrown.
  try {
    r->SaveReport();
    ADD_FAILURE() << "no refusal";
  } catch (const EError& e) {
    EXPECT_EQ(e.message(), "Aktif modül atanmamış.");
  }
  EXPECT_EQ(reportRows(), 0);
  r->Aktif_Modul = 5;
  // Without the new flag the save looks for an existing row. There is none, so it refuses instead
  // of inserting one, with the same message as a load that finds nothing.
  r->SetNew(false);  // a definition that was never stored
  try {
    r->SaveReport();
    ADD_FAILURE() << "no refusal";
  } catch (const EError& e) {
    EXPECT_EQ(e.message(), "Rapor yüklemedi. (Rapor Yok)");
  }
  EXPECT_EQ(reportRows(), 0);
}

TEST_F(DefinitionStorage, FoundByTextReportNameExactly) {
  auto a = newReport("A");
  // The single quote in the name must reach the query as data; the second report is there so that
  // a wrong match would show.
  a->SetRprName("O'NEIL.RPR");
  a->SaveReport();
  auto b = newReport("B");
  b->SetRprName("O.RPR");
  b->SaveReport();
  auto found = TNrvReportDesigner::GetByRprName(5, sdm->DB, "O'NEIL.RPR", "DUDEREVIDO", false);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ReportId(), a->ReportId());
  EXPECT_EQ(found->ReportCaption(), "A");
  EXPECT_EQ(found->Cnn(), sdm->DB);
  EXPECT_EQ(found->GetCnnList(), sdm->DB) << "its connection serves both until a list connection is set";
  // No match gives an empty pointer. The quoted condition is searched for as a name, otherwise it
  // would match every row.
  EXPECT_FALSE(TNrvReportDesigner::GetByRprName(5, sdm->DB, "X' OR '1'='1", "DUDEREVIDO", false));
  // This name differs in letter case and by a blank at the end, and is not found.
  EXPECT_FALSE(TNrvReportDesigner::GetByRprName(5, sdm->DB, "o'neil.rpr ", "DUDEREVIDO", false));
}

// A load that fails leaves the definition as it was: a missing row, a text that is no
// GUID, a row whose later columns cannot be read.
TEST_F(DefinitionStorage, FailedLoadLeavesTheDefinitionUnchanged) {
  auto a = newReport("A");
  a->SetReportSql("SELECT 'A'");
  a->SaveReport();
  auto b = newReport("B");
  b->SetReportSql("SELECT 'B'");
  b->SaveReport();
  auto r = loaded(a->ReportId(), true);
  // An unsaved change marks the state of the object: if a failed load refreshed even the caption,
  // this text would be lost.
  r->SetReportCaption("A değişti");
  host.clear();
  EXPECT_FALSE(r->LoadReport(GuidText(QUuid::createUuid()), false));
  // A text that is no GUID gets the same message as a missing row.
  EXPECT_FALSE(r->LoadReport("' OR 1=1 --", false));
  EXPECT_EQ(host.texts(), QStringList({"Rapor yüklemedi. (Rapor Yok)", "Rapor yüklemedi. (Rapor Yok)"}));
  // Report B exists, so the next load gets past the missing-row case and fails only because a view
  // title column is gone. A load that assigned values while still reading could leave the object
  // half A and half B.
  SqlExec(setupDb(), "ALTER TABLE RT_REPORTS DROP COLUMN VIEW5_TITLE");
  EXPECT_FALSE(r->LoadReport(GuidText(b->ReportId()), true));
  EXPECT_EQ(host.texts().size(), 3) << "the engine's error is shown";
  EXPECT_EQ(r->ReportId(), a->ReportId());
  EXPECT_EQ(r->ReportCaption(), "A değişti");
  EXPECT_EQ(r->ReportSqlText(), "SELECT 'A'\r\n");
  EXPECT_TRUE(r->isDesigned());
}

TEST_F(DefinitionStorage, ACopyKeepsTitlesAndSkipsEmptyStreams) {
  auto s = newReport("Kaynak");
  s->Preview[2] = QByteArray(20, 'x');
  s->PreviewCaption[2] = "Üçüncü";
  s->GridDesign = QByteArray("0123456789");  // ten bytes: empty
  auto t = newReport("Hedef");
  t->GridDesign = QByteArray(30, 'g');
  t->CopyFrom(*s);
  EXPECT_EQ(t->ReportCaption(), "Kaynak");
  // The id is copied as well, so the target now stands for the same stored report as the source.
  EXPECT_EQ(t->ReportId(), s->ReportId());
  EXPECT_EQ(t->Preview[2], s->Preview[2]);
  EXPECT_EQ(t->PreviewCaption[2], "Üçüncü");
  // The source's ten bytes count as empty and are skipped, so the target keeps its own thirty.
  // After a copy the target can thus mix streams from both definitions.
  EXPECT_EQ(t->GridDesign, QByteArray(30, 'g'));
}

TEST_F(DefinitionStorage, SettersMarkOnlyOnChange) {
  auto r = newReport("T");
  EXPECT_FALSE(r->isDesigned());
  r->SetReportCaption("T");
  // Setting an empty text on a definition that has none is no change.
  r->SetReportSql("");
  r->SetKeyFields("");
  EXPECT_FALSE(r->isDesigned());
  r->SetReportSql("SELECT 1");
  EXPECT_TRUE(r->isDesigned());
  r->SetDesigned(false);
  // The text differs from the stored one only by the final line break, and the comparison is made
  // on lines, so the definition stays unmarked.
  r->SetReportSql("SELECT 1\r\n");
  EXPECT_FALSE(r->isDesigned()) << "the same lines";
  r->SetDefaultReportType(tnrvRTExcel);
  EXPECT_TRUE(r->isDesigned());
}

// What we wrote is read by a stock SQLite.
TEST_F(DefinitionStorage, AStockReaderReadsTheRows) {
  auto r = newReport("Müşteri");
  r->GridDesign = QByteArray("\xEF\xBB\xBF[KODU]\r\nIndex=0\r\n\r\n");
  r->SaveReport();
  // The connection is closed first, so that the other process reads a file nobody here holds open.
  sdm->DB->Close();
  QProcess py;
  py.start("/usr/bin/python3", {"-c",
                                "import sqlite3,sys\n"
                                "c=sqlite3.connect(sys.argv[1])\n"
                                "for g,t,d in c.execute('select GUID,TITLE,GRIDDESIGN from RT_REPORTS'):\n"
                                "  print(g);print(t);print(len(d))\n",
                                setupDb()});
  ASSERT_TRUE(py.waitForFinished(30000));
  const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
  // The script prints three lines for the one row; on a failure its error output becomes the
  // message.
  ASSERT_GE(out.size(), 3) << py.readAllStandardError().toStdString();
  EXPECT_EQ(out[0], GuidText(r->ReportId()));
  EXPECT_EQ(out[1], "Müşteri");
  // The script's len() counts bytes for a BLOB but characters for a text. The three-byte mark at
  // the start would count as one character, giving 20 instead of 22, so equality also shows that
  // the design is stored as binary.
  EXPECT_EQ(out[2], QString::number(r->GridDesign.size()));
}

}  // namespace
