// The shared SQL routines on the demo database: which texts open and which execute, where
// the rows land, the command time-out, the wait cursor, and the routing of failures
// (error route, information box, status bar, trace; a lost connection always ends the
// operation after telling the user).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QSqlDriver>
#include <QTabWidget>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/DMServices.h"
#include "core/dm/SDMState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/StatusBarProbe.h"
#include "tests/support/TempHome.h"

namespace {

// Records every box as "error: text" / "info: text" and closes it.
class Boxes : public DialogHost {
 public:
  // Takes the place of the current dialog host for the lifetime of the object. The destructor puts
  // the earlier host back, so an instance in an inner scope ends cleanly with that scope.
  Boxes() : previous_(&DialogHost::instance()) { DialogHost::install(this); }
  ~Boxes() override { DialogHost::install(previous_); }
  // Called where a dialog would otherwise wait for the user. Nothing is shown, so the tests run
  // without input, and the caller gets the answer OK.
  int exec(QDialog* d) override {
    QString kind = QStringLiteral("other");
    if (auto* f = qobject_cast<TFConfirmMsgForm*>(d)) {
      // The kind is read from the icon that was left in place. The test is isHidden and not
      // isVisible, because a child of a dialog that was never shown is not visible in either case.
      if (!f->Image3->isHidden()) kind = QStringLiteral("error");
      else if (!f->Image2->isHidden()) kind = QStringLiteral("info");
      else if (!f->Image4->isHidden()) kind = QStringLiteral("warning");
      else if (!f->Image1->isHidden()) kind = QStringLiteral("question");
    }
    shown << kind + QStringLiteral(": ") + DialogHost::describe(d);
    return TFConfirmMsgForm::mrOk;
  }
  QStringList shown;

 private:
  DialogHost* previous_;
};

// The message comes from the user data given at registration, so one callback serves both
// functions. The length -1 tells SQLite to read up to the terminating zero.
void sqlError(sqlite3_context* c, int, sqlite3_value**) {
  sqlite3_result_error(c, static_cast<const char*>(sqlite3_user_data(c)), -1);
}

// Functions that fail the way a dropped connection does: by the message's wording, or
// with an error the engine classes as a lost connection.
void addBrokenFunctions(TNorvaneDB& db) {
  // There is no driver handle before the connection is open, so it is opened first.
  db.EnsureConnected();
  const QVariant v = db.database().driver()->handle();
  // The variant holds a sqlite3 pointer, and data() gives the address of that pointer, hence the
  // extra level. The variant has to stay alive while its data is read.
  sqlite3* h = *static_cast<sqlite3* const*>(v.data());
  // SQLite stores only the pointer to the message, not a copy, and uses it whenever the function
  // runs. The arrays are static so that they are still there then.
  static const char lost[] = "Bağlantı koptu (test)";
  static const char io[] = "disk I/O error";
  // A function registered this way belongs to this one SQLite connection. After a close and
  // reconnect it is unknown, and this helper has to be called again.
  sqlite3_create_function_v2(h, "BAGLANTI_KOPTU", 0, SQLITE_UTF8, const_cast<char*>(lost), sqlError, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(h, "DISK_HATASI", 0, SQLITE_UTF8, const_cast<char*>(io), sqlError, nullptr, nullptr, nullptr);
}

class SqlRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DB->EnsureConnected();
    addBrokenFunctions(*sdm->DB);
    // The table is created through the file path, so it is committed before the routines under
    // test look at it. Row 2 has NULL for amount and date, which the lookups need.
    SqlExec(home.companyDb(), "CREATE TABLE T (ID INTEGER, AD TEXT, TUTAR NUMERIC, TARIH TEXT)");
    SqlExec(home.companyDb(),
            "INSERT INTO T VALUES (1,'Bir',12.5,'2021-03-04 10:20:30'),(2,'İki',NULL,NULL),(3,'Üç',7,'2021-01-01 00:00:00')");
  }
  // Runs after each test of the fixture: whichever way a routine ended, by result or by exception,
  // it must have taken its wait cursor off again.
  void TearDown() override { EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "wait cursor left on"; }

  // Declared before the data module so that the temporary home is set up first and removed last.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
};

TEST(SelectLeads, ByPositionOfTheFirstSelect) {
  struct Case {
    const char* sql;
    // Expected answer of the plain call, which ignores case; the next field is the answer when
    // case counts.
    bool upperCased;
    bool caseSensitive;
  };
  // A text counts as a query when SELECT starts within its first three characters. Two blanks, a
  // tab or a bracket in front are accepted, but a third blank moves it to position four and the
  // text is treated as a command. A WITH text has its first SELECT further back, so it is a
  // command as well, and so is an empty text.
  const Case cases[] = {
      {"SELECT 1", true, true},
      {" SELECT 1", true, true},
      {"  SELECT 1", true, true},
      {"   SELECT 1", false, false},
      {"(SELECT 1)", true, true},
      {"SELECT SELECT", true, true},
      {"select 1", true, false},
      {"Select 1", true, false},
      {"  sElEcT 1", true, false},
      {"\tSELECT 1", true, true},
      {"WITH t AS (SELECT 1) SELECT * FROM t", false, false},
      {"EXEC sp_help", false, false},
      {"UPDATE T SET A=(SELECT 1)", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(SelectIleBasliyor(QString::fromUtf8(c.sql)), c.upperCased);
    EXPECT_EQ(SelectIleBasliyor(QString::fromUtf8(c.sql), true), c.caseSensitive);
  }
}

TEST_F(SqlRoutines, LeadingBlanksDecideBetweenOpenAndExecute) {
  SQLCalistir("  SELECT 1 AS A");
  EXPECT_TRUE(sdm->q->Active());
  SQLCalistir("   SELECT 1 AS A");
  // The statement ran, but as a command, so its row was not kept. The dataset left open by the
  // previous call is closed too.
  EXPECT_FALSE(sdm->q->Active());
  // SQLCalistirL trims first.
  SQLCalistirL("   SELECT 1 AS A");
  EXPECT_TRUE(sdm->qL->Active());
  // Lower case opens in SQLCalistir but is a command for the numbered variants.
  SQLCalistir("select 1 as A");
  EXPECT_TRUE(sdm->q->Active());
  // The numbered variant looks for SELECT in capitals only, so the same lower-case text runs as a
  // command and leaves q2 closed.
  SQLCalistir2("select 1 as A");
  EXPECT_FALSE(sdm->q2->Active());
  SQLCalistir2("SELECT 1 AS A");
  EXPECT_TRUE(sdm->q2->Active());
}

TEST_F(SqlRoutines, RowsLandInEachRoutinesDataset) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> run;
    // A pointer to a member names the dataset without an object, so the table can be written first
    // and applied to this test's data module in the loop.
    TDDSet* TFSDM::*ds;
  };
  const Case cases[] = {
      {"SQLCalistir", [](const QString& s) { SQLCalistir(s); }, &TFSDM::q},
      {"SQLCalistirSessiz", [](const QString& s) { SQLCalistirSessiz(s); }, &TFSDM::q},
      {"SQLCalistirL", [](const QString& s) { SQLCalistirL(s); }, &TFSDM::qL},
      {"SQLCalistir2", SQLCalistir2, &TFSDM::q2},
      {"SQLCalistir3", SQLCalistir3, &TFSDM::q3},
      {"SQLCalistir5", SQLCalistir5, &TFSDM::q5},
      {"SQLCalistir6", SQLCalistir6, &TFSDM::q6},
      {"SQLKayitVar", [](const QString& s) { SQLKayitVar(s); }, &TFSDM::qRapor},
      {"SQLKayitVarSessiz", [](const QString& s) { SQLKayitVarSessiz(s); }, &TFSDM::qRapor},
      {"SQLKayitVarPTarih", [](const QString& s) { SQLKayitVarPTarih(s); }, &TFSDM::qRaporTarih},
  };
  // The routines share datasets: three of them are tried here on q or qRapor in turn. A caller
  // still reading q loses its rows at the next call that uses q.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run("SELECT ID, AD FROM T ORDER BY ID");
    TDDSet* ds = sdm.get()->*c.ds;
    ASSERT_TRUE(ds->Active());
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(ds->FieldByName("AD")->AsString(), "Bir");
  }
}

TEST_F(SqlRoutines, CommandsRunOnTheConnection) {
  SQLCalistir("UPDATE T SET AD='X' WHERE ID=1");
  SQLCalistirL(" UPDATE T SET AD='Y' WHERE ID=2");
  SQLCalistir6("DELETE FROM T WHERE ID=3");
  // The values are read through the file path, which shows that each command was committed without
  // the caller opening a transaction.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT group_concat(AD) FROM (SELECT AD FROM T ORDER BY ID)").toString(), "X,Y");
  // The result is the number of rows changed: two, since row 3 was deleted above.
  EXPECT_EQ(SQLSorguCalistir("UPDATE T SET AD='Z'"), 2);
}

TEST_F(SqlRoutines, KayitVarTellsWhetherARowCameBack) {
  Boxes boxes;
  EXPECT_TRUE(SQLKayitVar("SELECT * FROM T WHERE ID=1"));
  // An empty result is an ordinary answer, so no box appears for it.
  EXPECT_FALSE(SQLKayitVar("SELECT * FROM T WHERE ID=99"));
  EXPECT_FALSE(SQLKayitVarSessiz("SELECT * FROM T WHERE 1=0"));
  EXPECT_TRUE(SQLKayitVarPTarih("SELECT ID FROM T"));
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SqlRoutines, Lookups) {
  Boxes boxes;
  EXPECT_EQ(SQLLookup("SELECT AD FROM T WHERE ID=2"), "İki");
  // A missing row gives the empty value of the type: "", 0 or an invalid date. NULL reads as 0 in
  // the same way, so a caller that must tell "no row" from "zero" needs another query.
  EXPECT_EQ(SQLLookup("SELECT AD FROM T WHERE ID=99"), "");
  EXPECT_EQ(SQLLookupFloat("SELECT TUTAR FROM T WHERE ID=1"), 12.5);
  EXPECT_EQ(SQLLookupFloat("SELECT TUTAR FROM T WHERE ID=2"), 0.0);  // NULL
  EXPECT_EQ(SQLLookupFloat("SELECT TUTAR FROM T WHERE ID=99"), 0.0);
  EXPECT_EQ(SQLLookupInt("SELECT COUNT(*) FROM T"), 3);
  EXPECT_EQ(SQLLookupInt("SELECT ID FROM T WHERE ID=99"), 0);
  EXPECT_EQ(SQLLookupTarih("SELECT TARIH FROM T WHERE ID=1"), QDateTime(QDate(2021, 3, 4), QTime(10, 20, 30)));
  EXPECT_FALSE(SQLLookupTarih("SELECT TARIH FROM T WHERE ID=99").isValid());
  // The lookups leave their dataset closed, so no open result is left behind on the connection.
  EXPECT_FALSE(sdm->qL->Active());
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// The shape of a fee check: the card fee is charged when the card owes none. A query that
// fails must not read as "owes nothing".
TEST_F(SqlRoutines, AFailedLookupNeverLetsTheCallerGoOn) {
  const QString feeCheck = "SELECT ISNULL(SUM(BORC),0) FROM FOLYOISL_YOK WHERE RECID=10 AND DEPT='99'";
  for (bool show : {true, false}) {
    SCOPED_TRACE(show ? "box on" : "box off");
    ConfigYaz("Error Handling", "Error Mesajlarini Goster", show ? "1" : "0");
    Boxes boxes;
    bool charged = false;
    // This is the pattern that a silent 0 would break: the condition would hold and the fee would
    // be charged although nothing is known about the debt.
    auto chargeFeeUnlessCharged = [&] {
      if (SQLLookupFloat(feeCheck) == 0.0) charged = true;
    };
    // An abort is expected with the box on and with it off. ESorguHatasi, thrown in the second
    // case, is caught as EAbort here, so callers need only one handler.
    EXPECT_THROW(chargeFeeUnlessCharged(), EAbort);
    EXPECT_FALSE(charged);
    EXPECT_EQ(boxes.shown.size(), show ? 1 : 0) << boxes.shown.join(" | ").toStdString();
    // The first three fail in the query itself. The last one is valid SQL, but it starts with
    // WITH, runs as a command and leaves no rows to read, so it must not be answered with 0.
    for (const auto& lookup : std::vector<std::function<void()>>{
             [&] { SQLLookupInt(feeCheck); }, [&] { SQLLookup(feeCheck); }, [&] { SQLLookupTarih(feeCheck); },
             // A text that runs as a command answers nothing either.
             [&] { SQLLookupInt("WITH x AS (SELECT 5 AS A) SELECT A FROM x"); }}) {
      try {
        lookup();
        ADD_FAILURE() << "answered";
      } catch (const ESorguHatasi& e) {
        // With the box off nobody has been told yet, so the exception carries the message. With
        // the box on the user has already seen it and a plain abort follows. The more specific
        // type has to be caught first.
        EXPECT_FALSE(show);
        EXPECT_TRUE(e.message().contains("SQLLookup: ")) << e.message().toStdString();
      } catch (const EAbort&) {
        EXPECT_TRUE(show);
      }
    }
    // One box from the fee check and one from each of the four lookups make five.
    EXPECT_EQ(boxes.shown.size(), show ? 5 : 0) << "one box per lookup";
  }
  ConfigYaz("Error Handling", "Error Mesajlarini Goster", "1");
}

TEST_F(SqlRoutines, TheCommandTimeOutStopsAStatementThatRunsTooLong) {
  // About a minute of work: far beyond the one second allowed.
  const QString endless =
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000000) SELECT COUNT(*) FROM c";
  TNorvaneDB& db = *sdm->DB;
  db.CommandTimeout = 1;
  QElapsedTimer t;
  t.start();
  try {
    db.Exec(endless);
    ADD_FAILURE() << "ran on";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.message().startsWith("Komut zaman aşımına uğradı (1 sn)")) << e.message().toStdString();
  }
  // The lower bound sits a little under one second to allow for timer precision. The wide upper
  // bound shows that the statement was cut off and did not run to its end.
  EXPECT_GE(t.elapsed(), 900);
  EXPECT_LT(t.elapsed(), 15000);
  // The connection stays usable, also for a statement that takes longer than a second
  // when it names no limit of its own.
  EXPECT_TRUE(db.Exec("SELECT 1").next());
  EXPECT_TRUE(db.Exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200000) "
                      "SELECT COUNT(*) FROM c", {}, false, 0).next());

  // Through the routines: the configured time-out on a SELECT-led text and on a command.
  db.CommandTimeout = 300;
  ConfigYaz("Raporlar", "Zaman Asimi Suresi", "1");
  Boxes boxes;
  t.restart();
  // Wrapping the text puts SELECT in front, so it is opened as a query. The bare text on the next
  // line begins with WITH and is executed as a command, so both paths are timed.
  EXPECT_THROW(SQLCalistir("SELECT * FROM (" + endless + ")"), EAbort);
  EXPECT_THROW(SQLCalistir(endless), EAbort);
  EXPECT_LT(t.elapsed(), 30000);
  ASSERT_EQ(boxes.shown.size(), 2);
  for (const QString& b : boxes.shown) EXPECT_TRUE(b.contains("zaman aşımı")) << b.toStdString();
  // A dataset opened with its own time-out.
  TDDSet ds;
  ds.SetConnection(&db);
  ds.CommandText = "SELECT * FROM (" + endless + ")";
  ds.CommandTimeout = 1;
  // A dataset opened directly does not pass through the routines' error handling, so the database
  // error itself arrives and not an abort.
  EXPECT_THROW(ds.Open(), EDatabaseError);
}

TEST_F(SqlRoutines, SQLAcCreatesTheDatasetOwnedByTheDataModule) {
  TDDSet* ds = nullptr;
  // The pointer is taken by reference: a null one is filled with a new dataset, and one that is
  // already set is used again, as the second call shows. The result tells whether a row came back.
  EXPECT_TRUE(SQLAc(ds, "SELECT * FROM T"));
  ASSERT_NE(ds, nullptr);
  // The data module is the parent and deletes the dataset, so the caller must not delete it or
  // keep using it after the module is gone.
  EXPECT_EQ(ds->parent(), sdm.get());
  EXPECT_EQ(ds->RecordCount(), 3);
  TDDSet* same = ds;
  EXPECT_FALSE(SQLAc(ds, "SELECT * FROM T WHERE 1=0"));
  EXPECT_EQ(ds, same);

  // Also when the open fails.
  ConfigYaz("Error Handling", "Error Mesajlarini Goster", "0");
  TDDSet* failed = nullptr;
  EXPECT_FALSE(SQLAc(failed, "SELECT * FROM YOK_TABLO"));
  // The dataset is created before the open is tried, so the caller's pointer is set even after a
  // failure.
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->parent(), sdm.get());
}

TEST_F(SqlRoutines, SorguAcGivesAnOpenQueryOfTheCallersOwn) {
  std::unique_ptr<TDDSet> q = SQLSorguAc("SELECT AD FROM T ORDER BY ID");
  // No parent is set because the unique_ptr is the owner; a parent would delete the object a
  // second time.
  EXPECT_EQ(q->parent(), nullptr);
  ASSERT_TRUE(q->Active());
  EXPECT_EQ(q->RecordCount(), 3);
  sdm->DB->Close();
  q = SQLSorguAc("SELECT AD FROM T", sdm->DB);  // connects first
  EXPECT_TRUE(q->Active());
  // These two functions show no box and do not abort. The database error reaches the caller, who
  // has to deal with it.
  EXPECT_THROW(SQLSorguAc("SELECT * FROM YOK_TABLO"), EDatabaseError);
  EXPECT_THROW(SQLSorguCalistir("DELETE FROM YOK_TABLO"), EDatabaseError);
}

TEST_F(SqlRoutines, TimeoutComesFromConfigOnlyWhenTheSettingsNameADatabase) {
  ASSERT_FALSE(VeritabaniAdi.isEmpty());
  ConfigYaz("Raporlar", "Zaman Asimi Suresi", "120");
  // Five is a marker that differs from the configured 120, so it shows whether the call wrote the
  // time-out or left it alone.
  sdm->DB->CommandTimeout = 5;
  SQLCalistir("UPDATE T SET AD=AD");
  EXPECT_EQ(sdm->DB->CommandTimeout, 120);
  sdm->DB->CommandTimeout = 5;
  // This variant does not set a time-out, so it runs with whatever value the connection had
  // before.
  SQLCalistir5("UPDATE T SET AD=AD");  // no time-out
  EXPECT_EQ(sdm->DB->CommandTimeout, 5);
  SQLCalistir2("UPDATE T SET AD=AD");
  EXPECT_EQ(sdm->DB->CommandTimeout, 120);

  // Not a whole number: the default and a status line; the statements still run.
  StatusBarProbe fmain;
  for (const char* bad : {"abc", "12.5", "-3"}) {
    SCOPED_TRACE(bad);
    // The remembered configuration is dropped before each bad value is written, so the next read
    // cannot return an earlier one.
    ConfigHafizaTemizle();
    ConfigYaz("Raporlar", "Zaman Asimi Suresi", bad);
    // The panel is emptied first, so the text found below must come from this round and not from
    // the one before.
    DurumYaz(QString(), 0);
    // Text, a fraction and a negative number are all refused as a whole; 12.5 is not cut down to
    // 12.
    EXPECT_EQ(KomutZamanAsimi(), 300);
    EXPECT_TRUE(fmain.panel(0).contains("Zaman Asimi Suresi")) << fmain.panel(0).toStdString();
    SQLCalistir("UPDATE T SET AD='NO' WHERE ID=1");
    EXPECT_EQ(sdm->DB->CommandTimeout, 300);
    SQLCalistir3("SELECT 1");
    EXPECT_EQ(sdm->q3->RecordCount(), 1);
  }
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM T WHERE AD='NO'"), 1);
}

// This test does not use the fixture, because its SetUp connects through the normal settings and
// fills in the database name.
TEST(SqlRoutinesBeforeSettings, NoTimeoutAndNoConfigRead) {
  TempHome home;
  TFSDM sdm;
  // Connected through a chosen connection string: the settings were never read.
  SecilenBaglantiCumlesi = "Provider=SQLite;Data Source=" + home.companyDb();
  sdm.DB->CommandTimeout = 7;
  ASSERT_TRUE(VeritabaniAdi.isEmpty());
  SQLCalistir("SELECT 1");  // connects
  // The count is taken after the connecting call, so anything read while connecting is left out
  // and only the two later statements are measured.
  const int reads = ConfigVeritabaniOkumaSayisi();
  SQLCalistir("SELECT 1");
  SQLCalistir("UPDATE PTARIH SET TARIH=TARIH");
  EXPECT_EQ(ConfigVeritabaniOkumaSayisi(), reads);
  // Seven is still there: without a database name the routines do not touch the connection's
  // time-out.
  EXPECT_EQ(sdm.DB->CommandTimeout, 7);
}

TEST_F(SqlRoutines, LostConnectionClosesAndTheNextCallReconnects) {
  Boxes boxes;
  EXPECT_THROW(SQLKayitVar("SELECT BAGLANTI_KOPTU()"), EBaglantiKoptu);
  // The connection is closed on the spot, so the next statement finds it closed and opens a new
  // one, without the caller having to repair anything.
  EXPECT_FALSE(sdm->DB->Connected());
  EXPECT_TRUE(SQLKayitVar("SELECT * FROM T"));
  EXPECT_TRUE(sdm->DB->Connected());
  // The same through the engine's own class of error.
  addBrokenFunctions(*sdm->DB);
  EXPECT_THROW(SQLCalistir("SELECT DISK_HATASI()"), EBaglantiKoptu);
  EXPECT_FALSE(sdm->DB->Connected());
  SQLCalistir("SELECT * FROM T");
  EXPECT_EQ(sdm->q->RecordCount(), 3);
  // Each of the two losses showed exactly one box, and the successful calls in between showed
  // none.
  EXPECT_EQ(boxes.shown.size(), 2);
}

// ---- the routing of failures, case by case ----

enum class Ends { Normally, Abort, LostAbort, Raises };

// One row is a call together with everything that can be observed after it: the boxes, the way it
// ended, the status bar and the state of the connection. An empty status means that nothing may be
// written there.
struct Route {
  const char* name;
  std::function<void()> run;
  bool show;                  // "Error Mesajlarini Goster"
  std::vector<QString> boxes;  // "error: ..." / "info: ..."
  Ends ends;
  QString status;  // status bar text, when any
  bool closed;     // the connection was closed
};

// Found by GoogleTest through the type's namespace. Without it a failing row would be printed as
// raw bytes.
void PrintTo(const Route& r, std::ostream* os) { *os << r.name << (r.show ? " (box on)" : " (box off)"); }

// This is SQLite's own wording for a missing table, so the expected texts hold only for this
// engine.
const QString kNoTable = QStringLiteral("no such table: YOK_TABLO");
const QString kOpen = QStringLiteral("SELECT * FROM YOK_TABLO");
const QString kCmd = QStringLiteral("UPDATE YOK_TABLO SET A=1");
// Starts with SELECT and therefore fails while a dataset is being opened.
const QString kLost = QStringLiteral("SELECT BAGLANTI_KOPTU()");
// Not SELECT-led: runs as a command.
const QString kLostCmd = QStringLiteral("WITH t AS (SELECT 1 AS A) SELECT BAGLANTI_KOPTU() FROM t");
// The box joins a fixed sentence for the user with the message the driver reported.
const QString kLostBox = QStringLiteral("error: Veritabanı bağlantısı koptu, işlem yapılamadı. : Bağlantı koptu (test)");
const QString kQueryFailed = QStringLiteral("Query Calismadi : ") + kNoTable;

std::vector<Route> routes() {
  auto e = [](const QString& t) { return QStringLiteral("error: ") + t; };
  auto i = [](const QString& t) { return QStringLiteral("info: ") + t; };
  std::vector<Route> r;
  for (bool show : {true, false}) {
    // For the ordinary error route the box setting also decides the ending: with the box on the
    // user is told and the operation aborts, with it off the call returns as if nothing had
    // happened. Callers must be ready for both.
    const Ends routed = show ? Ends::Abort : Ends::Normally;
    // The expected list is empty when the box is switched off. Rows that name their boxes directly
    // do not depend on the setting.
    auto box = [&](const QString& t) { return show ? std::vector<QString>{e(t)} : std::vector<QString>{}; };
    // Unless a row says otherwise, it expects an empty status bar and a connection that stays
    // open.
    auto add = [&](const char* name, std::function<void()> run, std::vector<QString> boxes, Ends ends,
                   QString status = {}, bool closed = false) {
      r.push_back({name, std::move(run), show, std::move(boxes), ends, std::move(status), closed});
    };
    add("SQLCalistir open", [] { SQLCalistir(kOpen); }, box(kQueryFailed), routed);
    // A failed command reports the message followed by the statement, while a failed open reports
    // the message behind a fixed prefix.
    add("SQLCalistir command", [] { SQLCalistir(kCmd); }, box(kNoTable + " " + kCmd), routed);
    // A lost connection shows its box and aborts under both settings; the switch applies to
    // ordinary failures only.
    add("SQLCalistir lost", [] { SQLCalistir(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    add("SQLCalistir lost command", [] { SQLCalistir(kLostCmd); }, {kLostBox}, Ends::LostAbort, {}, true);
    add("SQLCalistirL open", [] { SQLCalistirL(kOpen); }, box(kQueryFailed), routed);
    add("SQLCalistirL command", [] { SQLCalistirL(kCmd); }, box(kNoTable + " " + kCmd), routed);
    add("SQLCalistirL lost", [] { SQLCalistirL(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    // The quiet variant swallows ordinary failures on both paths, but the lost connection two rows
    // below still gets through.
    add("SQLCalistirSessiz open", [] { SQLCalistirSessiz(kOpen); }, {}, Ends::Normally);
    add("SQLCalistirSessiz command", [] { SQLCalistirSessiz(kCmd); }, {}, Ends::Normally);
    add("SQLCalistirSessiz lost", [] { SQLCalistirSessiz(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    // The numbered variants use an information box that ignores the setting, and then return
    // normally. The caller goes on without an open dataset.
    add("SQLCalistir2 open", [] { SQLCalistir2(kOpen); }, {i(kQueryFailed)}, Ends::Normally);
    add("SQLCalistir3 open", [] { SQLCalistir3(kOpen); }, {i(kQueryFailed)}, Ends::Normally);
    add("SQLCalistir5 open", [] { SQLCalistir5(kOpen); }, {i(kQueryFailed)}, Ends::Normally);
    add("SQLCalistir6 open", [] { SQLCalistir6(kOpen); }, {i(kQueryFailed)}, Ends::Normally);
    // In the same variants a failed command is not handled: no box appears and the database error
    // goes to the caller. Queries and commands need different care here.
    add("SQLCalistir2 command", [] { SQLCalistir2(kCmd); }, {}, Ends::Raises);
    add("SQLCalistir6 command", [] { SQLCalistir6(kCmd); }, {}, Ends::Raises);
    add("SQLCalistir6 lost", [] { SQLCalistir6(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    // A loss during a command is raised as a database error without a box, although the connection
    // is closed as in the other cases. During an open the same variant family shows the box and
    // aborts.
    add("SQLCalistir2 lost command", [] { SQLCalistir2(kLostCmd); }, {}, Ends::Raises, {}, true);
    add("SQLKayitVar", [] { EXPECT_FALSE(SQLKayitVar(kOpen)); }, box(kQueryFailed), routed);
    add("SQLKayitVar lost", [] { SQLKayitVar(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    add("SQLKayitVarPTarih", [] { EXPECT_FALSE(SQLKayitVarPTarih(kOpen)); }, box(kQueryFailed), routed);
    // The quiet check shows no box but leaves the engine's message in the status bar, so the
    // failure can still be noticed.
    add("SQLKayitVarSessiz", [] { EXPECT_FALSE(SQLKayitVarSessiz(kOpen)); }, {}, Ends::Normally, kNoTable);
    add("SQLKayitVarSessiz lost", [] { SQLKayitVarSessiz(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    // SQLAc closes the connection after any failed open, even for a missing table, so the last
    // value is true without a lost connection.
    add("SQLAc", [] { TDDSet* ds = nullptr; EXPECT_FALSE(SQLAc(ds, kOpen)); }, box(kNoTable), routed, {}, true);
    add("SQLAc lost", [] { TDDSet* ds = nullptr; SQLAc(ds, kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    add("SQLSorguAc", [] { SQLSorguAc(kOpen); }, {}, Ends::Raises);
    add("SQLSorguCalistir", [] { SQLSorguCalistir(kCmd); }, {}, Ends::Raises);
    // The connection is closed after the loss, but telling the user is left to the caller.
    add("SQLSorguAc lost", [] { SQLSorguAc(kLost); }, {}, Ends::Raises, {}, true);
    // A lookup whose query failed never answers: one box and the abort, or with the box
    // off the lookup's own abort (ESorguHatasi); never "" or 0.
    add("SQLLookup", [] { SQLLookup(kOpen); ADD_FAILURE() << "answered"; }, box(kQueryFailed), Ends::Abort);
    add("SQLLookupTarih", [] { SQLLookupTarih(kOpen); ADD_FAILURE() << "answered"; }, box(kQueryFailed), Ends::Abort);
    add("SQLLookupFloat", [] { SQLLookupFloat(kOpen); ADD_FAILURE() << "answered"; }, box(kQueryFailed), Ends::Abort);
    add("SQLLookupInt", [] { SQLLookupInt(kOpen); ADD_FAILURE() << "answered"; }, box(kQueryFailed), Ends::Abort);
    // A lost connection ends a lookup with its own abort type and box, not with ESorguHatasi, even
    // when the box is switched off.
    add("SQLLookup lost", [] { SQLLookup(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    add("SQLLookupTarih lost", [] { SQLLookupTarih(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    add("SQLLookupFloat lost", [] { SQLLookupFloat(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
    add("SQLLookupInt lost", [] { SQLLookupInt(kLost); }, {kLostBox}, Ends::LostAbort, {}, true);
  }
  return r;
}

class FailureRouting : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    sdm->DB->EnsureConnected();
    addBrokenFunctions(*sdm->DB);
    // The quiet failures go to the main form's status bar.
    main.setObjectName(QStringLiteral("FMain"));
    // The window takes ownership of the status bar. The object names matter, because status()
    // below finds the panel by name.
    main.setStatusBar(new QStatusBar);
    main.statusBar()->setObjectName(QStringLiteral("SB"));
    // The earlier handler is kept and called, so counting does not replace it. SetUp has already
    // connected by now, so the counter covers later connects only.
    auto after = sdm->DB->AfterConnect;
    sdm->DB->AfterConnect = [this, after](TNorvaneDB& db) {
      ++reconnects;
      if (after) after(db);
    };
  }
  QString status() const {
    auto* panel = main.statusBar()->findChild<QLabel*>(QStringLiteral("SBPanel0"));
    // If no panel is found the text counts as empty, which is what most rows expect.
    return panel ? panel->text() : QString();
  }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  QMainWindow main;
  int reconnects = 0;
};

TEST_P(FailureRouting, AsTheTableSays) {
  const Route& c = GetParam();
  ConfigYaz("Error Handling", "Error Mesajlarini Goster", c.show ? "1" : "0");
  Boxes boxes;
  Ends ended = Ends::Normally;
  // C++ takes the first handler that fits, so the lost connection is asked for before the general
  // abort. ESorguHatasi falls into the second handler and counts as an ordinary abort.
  try {
    c.run();
  } catch (const EBaglantiKoptu&) {
    ended = Ends::LostAbort;
  } catch (const EAbort&) {
    ended = Ends::Abort;
  } catch (const EDatabaseError&) {
    ended = Ends::Raises;
  }
  EXPECT_EQ(ended, c.ends);
  // The whole list is compared, so an extra box, a missing one or a different order fails the row.
  EXPECT_EQ(boxes.shown, QStringList(c.boxes.begin(), c.boxes.end()));
  EXPECT_EQ(status(), c.status);
  // Closed: still closed, or reconnected since (the error route reads its settings).
  EXPECT_EQ(!sdm->DB->Connected() || reconnects > 0, c.closed);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // A lost connection is logged even with the error box switched off.
  if (c.ends == Ends::LostAbort) {
    // The log is looked for in the temporary home, so an entry from another run cannot satisfy the
    // check.
    QFile log(home.file("Errors/ErrorLog.Txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("koptu (test)"));
  }
  // Whatever happened, the next statement works.
  EXPECT_TRUE(SQLKayitVar("SELECT 1"));
}

INSTANTIATE_TEST_SUITE_P(Table, FailureRouting, ::testing::ValuesIn(routes()),
                         [](const ::testing::TestParamInfo<Route>& i) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores. The suffix separates the two rows that share a name, and
                           // blanks are replaced: "SQLCalistir open" becomes
                           // SQLCalistir_open_BoxOn.
                           std::string n = std::string(i.param.name) + (i.param.show ? "_BoxOn" : "_BoxOff");
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(SqlRoutines, QuietCommandFailureGoesToTheErrorTraceOnly) {
  QMainWindow main;
  auto* pc = new QTabWidget(&main);
  // The trace finds the tabs and memos by their object names, so this small window can stand in
  // for the program's main form.
  pc->setObjectName("PCMain");
  auto* sql = new QPlainTextEdit;
  sql->setObjectName("mmoSQL");
  auto* err = new QPlainTextEdit;
  err->setObjectName("mmoSQLError");
  pc->addTab(sql, "SQL");
  pc->addTab(err, "Hata");
  main.setCentralWidget(pc);
  main.show();
  Boxes boxes;

  SQLIzlemeAktif = false;
  // Page 1 holds the error memo. The trace writes only to the page in front, so the choice of page
  // decides what is recorded.
  pc->setCurrentIndex(1);
  SQLCalistirSessiz(kCmd);
  EXPECT_TRUE(err->toPlainText().isEmpty());  // trace switched off

  SQLIzlemeAktif = true;
  SQLCalistirSessiz(kCmd);
  // The memo breaks the line at the carriage return between message and statement.
  const QStringList lines = err->toPlainText().split('\n');
  ASSERT_GE(lines.size(), 2);
  // The time stamp hh:mm:ss.zzz takes exactly 12 characters. It is cut off here and checked for
  // its form alone on the next line, since its value changes with each run.
  EXPECT_EQ(lines[0].mid(12), " : ***********************          Hata : " + kNoTable);
  EXPECT_TRUE(QTime::fromString(lines[0].left(12), "hh:mm:ss.zzz").isValid());
  EXPECT_EQ(lines[1], kCmd);
  // Page 0 takes no error lines, page 1 no plain ones.
  pc->setCurrentIndex(0);
  // The statement fails again, but with the plain page in front the error line is dropped and not
  // sent to the other memo.
  SQLCalistirSessiz(kCmd);
  EXPECT_TRUE(sql->toPlainText().isEmpty());
  // The second argument marks the line as an ordinary one, which page 0 accepts.
  SQLIzle("plain", false);
  EXPECT_TRUE(sql->toPlainText().endsWith("plain\n"));
  // The trace switch is a global and is turned off again so that later tests do not write a trace.
  SQLIzlemeAktif = false;
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(SqlLookupDatabaseName, FromDefaultDatabaseOrDataSource) {
  TNorvaneDB db("X");
  // With neither a default database nor a connection string the answer is an empty text, not an
  // error.
  EXPECT_EQ(BaglantiVeritabaniAdi(db), "");
  db.ConnectionString = "Provider=SQLite;Data Source=/home/a/DB/GISEMO.sqlite;Persist Security Info=False";
  // Only the last part of the path is kept, extension included, and the value ends at the next
  // semicolon.
  EXPECT_EQ(BaglantiVeritabaniAdi(db), "GISEMO.sqlite");
  db.ConnectionString = "Provider=SQLOLEDB;Initial Catalog=OTEL;Data Source=C:\\Data\\SRV";
  // The name comes from Data Source even when an Initial Catalog is given, and a backslash
  // separates path parts just as a slash does.
  EXPECT_EQ(BaglantiVeritabaniAdi(db), "SRV");
  db.DefaultDatabase = "DUDEREVIDO";
  // A default database goes before the connection string, which is still set from above.
  EXPECT_EQ(BaglantiVeritabaniAdi(db), "DUDEREVIDO");
}

}  // namespace
