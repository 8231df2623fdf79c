// Counters: numbers handed out from SAYACLAR by several connections at once, missing
// and broken counter rows, failures, and the SQL Server procedure text.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QSet>
#include <atomic>
#include <memory>
#include <thread>

#include "core/counters/Counters.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/schema/SchemaRoutines.h"
#include "tests/support/TempHome.h"

namespace {

// Each call opens its own connection to the same file, so two results of this helper compete for
// the counter as two programs would. The connection string has to be set before Open, and the
// returned pointer owns the connection, which goes away with the test's scope.
std::unique_ptr<TNorvaneDB> openDb(const QString& file, const char* name) {
  auto db = std::make_unique<TNorvaneDB>(QString::fromLatin1(name));
  db->ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
  db->Open();
  return db;
}

// Takes the string by value because replace changes it in place. Quotes are doubled before the
// outer pair is added: O'NEIL becomes 'O''NEIL'.
QString lit(QString s) { return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

// Reads the stored counter by file path and not through the connection under test. SIRANO holds
// the next number to hand out, so after a draw of 1 it reads 2. A null result stands for a counter
// that has no number yet.
QVariant sirano(const TempHome& h, const QString& table) {
  return SqlValue(h.companyDb(), QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME=") + lit(table));
}

TEST(Counters, TwoConnectionsAlternatingNeverShareANumber) {
  TempHome home;
  SqlExec(home.companyDb(), "CREATE TABLE KART (KARTID INTEGER PRIMARY KEY, N INTEGER)");
  auto a = openDb(home.companyDb(), "A");
  auto b = openDb(home.companyDb(), "B");
  // Without a key column, and with one (each draw also asks the table), in runs of one or
  // three draws a connection: the number a connection expects next is often another's.
  for (const char* key : {"", "KARTID"}) {
    // A run of 1 gives the order A, B, A, B; a run of 3 gives AAA, BBB. The second form lets one
    // connection move the counter three steps while the other still remembers its own last number.
    for (const int run : {1, 3}) {
      SCOPED_TRACE(std::string(key) + " " + std::to_string(run));
      // The counter row survives from one pass to the next, so only the first pass starts at 1.
      // That pass makes 60 * 2 * 1 = 120 draws and leaves 121, where the next one starts; its 360
      // draws leave 481.
      const int first = sirano(home, "KART").isNull() ? 1 : sirano(home, "KART").toInt();
      QList<int> got;
      for (int i = 0; i < 60; ++i)
        for (TNorvaneDB* db : {a.get(), b.get()})
          for (int k = 0; k < run; ++k) got << SiradakiNo(QStringLiteral("KART"), db, QString::fromLatin1(key));
      // Alternating draws: exactly the next numbers in order, no repeat, no gap.
      for (int i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], first + i) << "draw " << i;
      // The stored value must match what was handed out: a start of 121 and 360 draws give 481.
      EXPECT_EQ(sirano(home, "KART").toInt(), first + int(got.size()));
    }
  }
}

TEST(Counters, TwoThreadsDrawingAtOnceNeverShareANumber) {
  TempHome home;
  const QString file = home.companyDb();
  constexpr int kEach = 150;
  // One list per thread, each written by its own worker alone, so the lists need no lock. They are
  // read after both joins.
  QList<int> got[2];
  std::atomic<int> failures{0};
  // Everything is caught inside the worker because an exception that leaves a std::thread function
  // ends the whole test program. The failure count then lets the main thread stop before it judges
  // incomplete lists.
  auto worker = [&](int k) {
    try {
      // The connection is opened inside the thread that uses it: Qt allows an SQL connection to be
      // used only from the thread that created it.
      auto db = openDb(file, k ? "T1" : "T0");
      for (int i = 0; i < kEach; ++i) got[k] << SPREADID2Calistir(*db, QStringLiteral("YARIS"), QString());
    } catch (const std::exception& e) {
      ++failures;
      ADD_FAILURE() << e.what();
    }
  };
  std::thread t0(worker, 0), t1(worker, 1);
  t0.join();
  t1.join();
  ASSERT_EQ(failures.load(), 0);
  // The set swallows duplicates, so 300 draws leave fewer than 300 entries if a number came out
  // twice.
  QSet<int> all;
  for (const auto& l : got)
    for (int n : l) all.insert(n);
  EXPECT_EQ(all.size(), 2 * kEach) << "a number was handed out twice";
  // With the size already checked, finding each of 1 to 300 shows that the set holds exactly these
  // numbers, without gaps or strays.
  for (int n = 1; n <= 2 * kEach; ++n) EXPECT_TRUE(all.contains(n)) << n;
  EXPECT_EQ(sirano(home, "YARIS").toInt(), 2 * kEach + 1);
}

// A missing counter row is rebuilt under the same lock; what it starts from depends on the
// key column and the table.
struct MissingRow {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores;
  // googletest rejects a blank or a quote.
  const char* name;
  const char* table;
  // An empty string means that no column is given, so the table's own keys can't influence the
  // start.
  const char* keyField;
  const char* counterRow;  // SQL run first, or ""
  // The first number drawn. The counter must then hold expected + 1, which is also what the second
  // draw returns.
  int expected;
};

class CounterMissingRow : public ::testing::TestWithParam<MissingRow> {};

TEST_P(CounterMissingRow, StartsWhereNoNumberWasUsed) {
  const MissingRow& c = GetParam();
  TempHome home;
  SqlExec(home.companyDb(), "CREATE TABLE KASAHAR (KASAHARID INTEGER, ACIKLAMA TEXT)");
  // The highest key, 57, is neither the first nor the last row. A start taken from the last row
  // would give 13 in place of 58.
  SqlExec(home.companyDb(), "INSERT INTO KASAHAR VALUES (3,'a'),(57,'b'),(12,'c')");
  SqlExec(home.companyDb(), "CREATE TABLE BOSTABLO (BOSTABLOID INTEGER)");
  // Tests the first character, so the empty string means that no row is prepared.
  if (*c.counterRow) SqlExec(home.companyDb(), QString::fromLatin1(c.counterRow));
  auto db = openDb(home.companyDb(), "DB");
  const QString table = QString::fromLatin1(c.table);
  EXPECT_EQ(SPREADID2Calistir(*db, table, QString::fromLatin1(c.keyField)), c.expected);
  EXPECT_EQ(sirano(home, table).toInt(), c.expected + 1);
  // Exactly one row may remain. In the NULL case a row exists already, and a rebuild that merely
  // added another would leave two for the same name.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME=" + lit(table)), 1);
  // The second draw finds a valid row and takes the ordinary path, which has to carry on from the
  // rebuilt value.
  EXPECT_EQ(SPREADID2Calistir(*db, table, QString::fromLatin1(c.keyField)), c.expected + 1);
}

// The start is the highest key plus one where both table and key column are usable: 57 gives 58,
// also for a name in lower case. An empty table, a name without a table or an empty key column
// gives 1. KASAHAR appears both ways: 58 with its key column, 1 without it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CounterMissingRow,
    ::testing::Values(MissingRow{"KeyReaches57", "KASAHAR", "KASAHARID", "", 58},
                      MissingRow{"NullCounterIsRepairedFromMax", "KASAHAR", "KASAHARID",
                                 "INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('KASAHAR',NULL)", 58},
                      MissingRow{"NameInOtherCase", "kasahar", "KASAHARID", "", 58},
                      MissingRow{"EmptyTable", "BOSTABLO", "BOSTABLOID", "", 1},
                      MissingRow{"NumberSeriesNoTable", "TarananForm", "TARANANID", "", 1},
                      MissingRow{"NoKeyFieldStartsAtOne", "KASAHAR", "", "", 1},
                      MissingRow{"QuoteInName", "O'NEIL", "", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Counters, SiradakiNoStartsAtOneThenCounts) {
  TempHome home;
  // The draws below pass no connection, so the data module has to exist first. It is declared
  // after the home and therefore destroyed before it.
  TFSDM sdm;
  EXPECT_EQ(SiradakiNo(QStringLiteral("RES")), 1);
  EXPECT_EQ(sirano(home, "RES").toInt(), 2);
  EXPECT_EQ(SiradakiNo(QStringLiteral("RES")), 2);
  EXPECT_EQ(sirano(home, "RES").toInt(), 3);
}

TEST(Counters, DrawInsideCallersTransactionGoesWithIt) {
  TempHome home;
  SqlExec(home.companyDb(), "CREATE TABLE FIS (FISID INTEGER PRIMARY KEY)");
  // Without a key column and with one: a draw after a rollback must not go by the number
  // the rolled-back draw left behind.
  for (const char* key : {"", "FISID"}) {
    SCOPED_TRACE(key);
    // Clears the row left by the previous key, so both passes start from a missing counter and
    // expect the same numbers.
    SqlExec(home.companyDb(), "DELETE FROM SAYACLAR WHERE TABLENAME = 'FIS'");
    auto db = openDb(home.companyDb(), "DB");
    const QString k = QString::fromLatin1(key);
    EXPECT_EQ(SiradakiNo(QStringLiteral("FIS"), db.get(), k), 1);
    // The first draw, 1, is already stored and the counter stands at 2. The two draws in this
    // transaction move it to 4, and the rollback must bring it back to 2.
    db->BeginTrans();
    EXPECT_EQ(SiradakiNo(QStringLiteral("FIS"), db.get(), k), 2);
    EXPECT_EQ(SiradakiNo(QStringLiteral("FIS"), db.get(), k), 3);
    db->RollbackTrans();
    // The rows that would have used 2 and 3 are gone with it, so both are free again.
    EXPECT_EQ(sirano(home, "FIS").toInt(), 2);
    db->BeginTrans();
    EXPECT_EQ(SiradakiNo(QStringLiteral("FIS"), db.get(), k), 2);
    db->CommitTrans();
    // Committing keeps the draw of 2, so the counter stays at 3 and the next draw, outside a
    // transaction, returns 3.
    EXPECT_EQ(sirano(home, "FIS").toInt(), 3);
    EXPECT_EQ(SiradakiNo(QStringLiteral("FIS"), db.get(), k), 3);
    EXPECT_EQ(sirano(home, "FIS").toInt(), 4);
  }
}

TEST(Counters, FailureIsAnErrorNeverAMadeUpNumber) {
  TempHome home;
  SqlExec(home.companyDb(), "DROP TABLE SAYACLAR");
  auto db = openDb(home.companyDb(), "DB");
  try {
    const int n = SiradakiNo(QStringLiteral("RES"), db.get());
    // FAIL records the failure and returns from the test without throwing, so the handler below
    // doesn't mistake it for the expected error.
    FAIL() << "got " << n;
  } catch (const EError& e) {
    // Only the fixed beginning is compared, up to the opening bracket, since the detail after it
    // depends on the underlying error.
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")))
        << e.message().toStdString();
  }
  // No transaction is left open: the connection still works.
  SqlExec(home.companyDb(), "CREATE TABLE SAYACLAR (TABLENAME TEXT PRIMARY KEY, SIRANO INTEGER)");
  EXPECT_EQ(SiradakiNo(QStringLiteral("RES"), db.get()), 1);
}

TEST(Counters, RepairRaisesButNeverLowersACounter) {
  TempHome home;
  SqlExec(home.companyDb(), "CREATE TABLE KASAHAR (KASAHARID INTEGER)");
  SqlExec(home.companyDb(), "INSERT INTO KASAHAR VALUES (57)");
  auto db = openDb(home.companyDb(), "DB");
  SayacOnar(*db, QStringLiteral("KASAHAR"), QStringLiteral("KASAHARID"));
  EXPECT_EQ(sirano(home, "KASAHAR").toInt(), 58);
  // 10 lies below the highest key, so further draws would in time reach 57 again. The repair must
  // lift the counter back to 58.
  SqlExec(home.companyDb(), "UPDATE SAYACLAR SET SIRANO=10 WHERE TABLENAME='KASAHAR'");
  SayacOnar(*db, QStringLiteral("KASAHAR"), QStringLiteral("KASAHARID"));
  EXPECT_EQ(sirano(home, "KASAHAR").toInt(), 58);
  // Numbers up to 99 may be out in unsaved rows: the counter stays.
  SqlExec(home.companyDb(), "UPDATE SAYACLAR SET SIRANO=100 WHERE TABLENAME='KASAHAR'");
  SayacOnar(*db, QStringLiteral("KASAHAR"), QStringLiteral("KASAHARID"));
  EXPECT_EQ(sirano(home, "KASAHAR").toInt(), 100);
}

// Another program inserting rows without naming the key (SQLite gives them the next rowid)
// between our draws: a draw never hands out a key the table holds, through either routine.
TEST(Counters, RowsOfAnotherWriterAreNeverDrawnAgain) {
  TempHome home;
  // INTEGER PRIMARY KEY makes the column an alias of SQLite's rowid. That gives the foreign
  // inserts their keys and makes a second insert of the same key fail.
  SqlExec(home.companyDb(), "CREATE TABLE KASAHAR (KASAHARID INTEGER PRIMARY KEY, N INTEGER)");
  auto db = openDb(home.companyDb(), "DB");
  // Runs the sqlite3 command line tool, which must be installed, so the rows come from a separate
  // process. An ASSERT in here leaves only the lambda; the test itself goes on.
  auto foreign = [&](int rows) {
    QStringList sql;
    for (int i = 0; i < rows; ++i) sql << QStringLiteral("INSERT INTO KASAHAR (N) VALUES (%1);").arg(i);
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {home.companyDb(), sql.join(QLatin1Char(' '))});
    ASSERT_TRUE(p.waitForFinished(15000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  };
  // The counter falls behind in each later round. If the first foreign row has key 1 and our draws
  // give 2 and 3, the counter says 4, but the next two foreign rows take 4 and 5.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    foreign(round + 1);
    for (const bool dataset : {false, true}) {
      const int key = dataset ? SPREADID2Calistir(*db, QStringLiteral("KASAHAR"), QStringLiteral("KASAHARID"))
                              : SiradakiNo(QStringLiteral("KASAHAR"), db.get(), QStringLiteral("KASAHARID"));
      EXPECT_EQ(SqlCount(home.companyDb(), QStringLiteral("SELECT COUNT(*) FROM KASAHAR WHERE KASAHARID=%1").arg(key)), 0)
          << key;
      // The drawn key is used at once, so the next draw and the next foreign insert both have to
      // step past it. N = -1 marks these rows as ours.
      db->Run(QStringLiteral("INSERT INTO KASAHAR (KASAHARID, N) VALUES (?, -1)"), {key});
    }
  }
  // The foreign rows number 1, 2 and 3 over the rounds. Two draws in each of three rounds add 6,
  // so 12 rows show that no insert was lost.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM KASAHAR"), 1 + 2 + 3 + 6);
}

TEST(Counters, SqliteNeedsNoProcedureAndSetsNoGate) {
  TempHome home;
  TFSDM sdm;
  EXPECT_FALSE(SayacProsedurYarat());
  // The pattern covers the installed mark of any procedure version, whose key begins with the
  // procedure's name. Such a mark in an SQLite database would claim a procedure that isn't there.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG WHERE KEYNAME LIKE 'SPREADID2%' AND VALUESTR='1'"), 0);
}

TEST(CounterSqlServerText, DatasetCallBatch) {
  EXPECT_EQ(CounterSql::SPREADID2Cagrisi(QStringLiteral("REZKISI"), QStringLiteral("REZKISIID")),
            QStringLiteral("DECLARE @ID INT\rEXEC SPREADID2 'REZKISI','REZKISIID', @ID OUTPUT\rSELECT @ID"));
  // The quote in the name is doubled inside the literal, and a missing key field is still passed
  // as '', which keeps the OUTPUT argument in third place.
  EXPECT_EQ(CounterSql::SPREADID2Cagrisi(QStringLiteral("O'X"), QString()),
            QStringLiteral("DECLARE @ID INT\rEXEC SPREADID2 'O''X','', @ID OUTPUT\rSELECT @ID"));
}

TEST(CounterSqlServerText, ProcedureCreateStatement) {
  const QString body = CounterSql::SPREADID2Govdesi();
  // A fixed time makes the closing note predictable. Its one-digit parts show the zero padding:
  // 05.03.2024 09:07:02.
  const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 2));
  const QString create =
      SchemaSql::Yarat(SchemaSql::Nesne::Prosedur, QStringLiteral("SPREADID2"),
                       body + SchemaSql::VersiyonNotu(SchemaSql::Nesne::Prosedur, QStringLiteral("2 DB"),
                                                      QStringLiteral("ADMIN"), when));
  // The first UPDATE raises the counter and reads it in one statement: a stored 7 becomes 8, and 8
  // - 1 = 7 is returned. If no number came back, the row is missing or NULL. The UPDATE is then
  // repeated under HOLDLOCK in a transaction, because another session may have made the row
  // meanwhile. Only after that is the start computed, for example 57 + 1 = 58, and 59 stored. The
  // DELETE before the INSERT removes a NULL row.
  const QString expected = QStringLiteral(
      " CREATE  PROCEDURE [dbo].[SPREADID2]  \r\n"
      "@TNAME NVARCHAR(255),\r"
      "@FIELDNAME NVARCHAR(50) = '',\r"
      "@NEWID INT OUTPUT\r"
      "AS\r"
      "BEGIN\r"
      "SET NOCOUNT ON\r"
      "SET XACT_ABORT ON\r"
      "SET @NEWID = NULL\r"
      "UPDATE SAYACLAR SET @NEWID = SIRANO = SIRANO + 1 WHERE [TABLENAME] = @TNAME\r"
      "IF @NEWID IS NOT NULL\r"
      "BEGIN\r"
      "SET @NEWID = @NEWID - 1\r"
      "RETURN\r"
      "END\r"
      "BEGIN TRAN\r"
      "UPDATE SAYACLAR WITH (HOLDLOCK) SET @NEWID = SIRANO = SIRANO + 1 WHERE [TABLENAME] = @TNAME\r"
      "IF @NEWID IS NOT NULL\r"
      "SET @NEWID = @NEWID - 1\r"
      "ELSE\r"
      "BEGIN\r"
      "IF ISNULL(@FIELDNAME, N'') = N'' OR OBJECT_ID(@TNAME) IS NULL\r"
      "SET @NEWID = 1\r"
      "ELSE\r"
      "BEGIN\r"
      "DECLARE @SQL NVARCHAR(1000)\r"
      "SET @SQL = N'SELECT @MAXID = MAX(' + QUOTENAME(@FIELDNAME) + N') FROM ' + QUOTENAME(@TNAME)\r"
      "EXEC sp_executesql @SQL, N'@MAXID INT OUTPUT', @MAXID = @NEWID OUTPUT\r"
      "SET @NEWID = ISNULL(@NEWID, 0) + 1\r"
      "END\r"
      "DELETE FROM SAYACLAR WHERE [TABLENAME] = @TNAME\r"
      "INSERT INTO SAYACLAR ([TABLENAME], SIRANO) VALUES (@TNAME, @NEWID + 1)\r"
      "END\r"
      "COMMIT TRAN\r"
      "END\r\n\r\n"
      "/* Ver No:2 DB Created by ADMIN at 05.03.2024 09:07:02 */");
  EXPECT_EQ(create, expected);
  EXPECT_EQ(SchemaSql::Dusur(SchemaSql::Nesne::Prosedur, QStringLiteral("SPREADID2")),
            QStringLiteral(" DROP PROCEDURE [dbo].[SPREADID2]"));
  // The version is part of the key, so a changed version text gives another key and an older mark
  // doesn't count for it.
  EXPECT_EQ(VersiyonAnahtari(QStringLiteral("SPREADID2"), QStringLiteral("2 DB")),
            QStringLiteral("SPREADID2 2 DB Olusturuldu"));
}

TEST(CounterSqlServerText, RepairBatchQuotesNames) {
  // The two names are protected in different ways. The table name is a literal whose quote is
  // doubled; the column name goes through QUOTENAME, which treats the bracket on the server, so
  // ID]X appears unchanged in the batch.
  const QString b = CounterSql::SayacOnarBatch(QStringLiteral("KASA'HAR"), QStringLiteral("ID]X"));
  EXPECT_TRUE(b.contains(QStringLiteral("SET @TNAME = N'KASA''HAR'"))) << b.toStdString();
  EXPECT_TRUE(b.contains(QStringLiteral("QUOTENAME(N'ID]X')"))) << b.toStdString();
  EXPECT_TRUE(b.contains(QStringLiteral("(SIRANO IS NULL OR SIRANO < @MAXID)")));
}

}  // namespace
