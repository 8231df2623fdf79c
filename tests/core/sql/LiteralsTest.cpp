// Literals for both engines as golden texts, the SQLite forms against real date columns,
// and the business date on an empty and a filled PTARIH.
#include <gtest/gtest.h>

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/sql/SqliteDialect.h"
#include "tests/support/TempHome.h"

namespace {

// The dialects are passed in explicitly by the golden cases, so those texts do not depend on
// SQLServerModu or on an open connection.
const SqlServerDialect ss;
const SqliteDialect lite;

// The sample values make mix-ups visible. 12 May written month first is 05.12 and 5 December is
// 12.05, so swapping day and month turns one expected text into the other. 23:59 is a time that a
// date literal has to drop.
const QDateTime k12May2359(QDate(2020, 5, 12), QTime(23, 59));
const QDateTime k12May1430(QDate(2020, 5, 12), QTime(14, 30));
const QDateTime k5Dec1430(QDate(2020, 12, 5), QTime(14, 30));
// Minute 5 and second 9 have one digit, so a format that pads (14:05:09) can be told from one that
// does not (14:5:9).
const QDateTime k1405(QDate(2020, 5, 12), QTime(14, 5, 9));

TEST(Literals, GoldenTextsForBothEngines) {
  struct Case {
    const char* what;
    // The value sits inside the lambda and only the dialect comes from outside, so each row is
    // built twice from the same input, once for each engine.
    std::function<QString(const SqlDialect&)> make;
    const char* sqlServer;
    const char* sqlite;
  };
  // On SQL Server the format is followed: mm is the month after dd and the minutes after hh, nn is
  // always minutes, and quoted text is copied. SQLite ignores the format and writes the full
  // hh:mm:ss, so "hh:nn" still gives '14:05:09' there. That keeps its texts comparable with stored
  // times.
  const Case cases[] = {
      {"date drops the time", [](const SqlDialect& d) { return SQLTarih(k12May2359.date(), d); }, "'2020-05-12'",
       "'2020-05-12 00:00:00'"},
      {"date-time, month first on SQL Server", [](const SqlDialect& d) { return SQLTarihSaat(k12May1430, d); },
       "'05.12.2020 14:30:00'", "'2020-05-12 14:30:00'"},
      {"5 December", [](const SqlDialect& d) { return SQLTarihSaat(k5Dec1430, d); }, "'12.05.2020 14:30:00'",
       "'2020-12-05 14:30:00'"},
      {"time HH:MM:SS (minutes after hours)", [](const SqlDialect& d) { return SQLSaat("HH:MM:SS", k1405, d); },
       "'14:05:09'", "'14:05:09'"},
      {"time hh:nn", [](const SqlDialect& d) { return SQLSaat("hh:nn", k1405, d); }, "'14:05'", "'14:05:09'"},
      {"time h:n:s", [](const SqlDialect& d) { return SQLSaat("h:n:s", k1405, d); }, "'14:5:9'", "'14:05:09'"},
      {"format with the date", [](const SqlDialect& d) { return SQLSaat("dd.mm.yyyy hh:mm", k1405, d); },
       "'12.05.2020 14:05'", "'14:05:09'"},
      {"quoted text in the format", [](const SqlDialect& d) { return SQLSaat("hh\"h\"nn", k1405, d); }, "'14h05'",
       "'14:05:09'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.make(ss), QString::fromUtf8(c.sqlServer));
    EXPECT_EQ(c.make(lite), QString::fromUtf8(c.sqlite));
  }
}

TEST(Literals, NumbersAndQuotes) {
  // A Turkish default locale must not turn the decimal point into a comma.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  // SQLSayi is called without a dialect. The flag is set to the SQL Server side while the loop
  // asks the SQLite dialect directly, and both must write the same text for each number.
  SQLServerModu = true;
  struct Case {
    double v;
    const char* text;
  };
  // Doubles are written with 15 significant digits. 0.1 + 0.2 is 0.30000000000000004 in binary and
  // comes out as 0.3. 123456789012345 has 15 digits and stays plain, while the 16-digit value is
  // rounded and takes the exponent form. At the small end 0.00001 is still plain and 0.000001
  // becomes 1E-6. Negative zero loses its sign.
  const Case numbers[] = {
      {2.5, "2.5"},
      {0.1, "0.1"},
      {1000, "1000"},
      {-3.75, "-3.75"},
      {0.1 + 0.2, "0.3"},
      {0, "0"},
      {-0.0, "0"},
      {1234567.891, "1234567.891"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1.23456789012346E15"},
      {1e20, "1E20"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
  };
  for (const Case& c : numbers) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SQLSayi(c.v), QString::fromUtf8(c.text));
    EXPECT_EQ(lite.numberLiteral(c.v), QString::fromUtf8(c.text));
  }
  // The whole-number overload keeps all 16 digits, where the same value as a double above was
  // rounded to 1.23456789012346E15. Large record numbers must therefore not pass through a double.
  EXPECT_EQ(SQLSayi(qint64(1234567890123456)), "1234567890123456");
  EXPECT_EQ(SQLSayi(42), "42");
  // The default locale belongs to the whole process, so it is put back for the tests that follow.
  // The checks above are EXPECTs, which carry on after a failure; an ASSERT among them would leave
  // the test before this line.
  QLocale::setDefault(before);

  // The function adds the outer quotes and doubles each inner one, so a lone quote becomes four.
  // It does not recognise text that is already doubled: a''b grows to four quotes in the middle.
  // Callers must pass the raw text and quote it once.
  EXPECT_EQ(SQLTirnak(""), "''");
  EXPECT_EQ(SQLTirnak("'"), "''''");
  EXPECT_EQ(SQLTirnak("O'Brien"), "'O''Brien'");
  EXPECT_EQ(SQLTirnak("a''b"), "'a''''b'");
}

// No dialect is passed and this test opens no connection, so the flag decides. Flipping it turns
// '2020-05-12' into '2020-05-12 00:00:00' for the same call.
TEST(Literals, UnconnectedLiteralsFollowTheSettings) {
  ResetProgramState();
  SQLServerModu = true;
  EXPECT_EQ(SQLTarih(QDate(2020, 5, 12)), "'2020-05-12'");
  EXPECT_EQ(SQLSaat("HH:MM", QTime(9, 7)), "'09:07'");
  SQLServerModu = false;
  EXPECT_EQ(SQLTarih(QDate(2020, 5, 12)), "'2020-05-12 00:00:00'");
  EXPECT_EQ(SQLTarihSaat(k12May1430), "'2020-05-12 14:30:00'");
}

TEST(Literals, ConnectedCompanyDatabaseDecides) {
  TempHome home;
  TFSDM sdm;
  // The connection is opened before the flag is set to the other engine, so at the time of the
  // calls below the two contradict each other.
  sdm.DB->EnsureConnected();
  SQLServerModu = true;  // the open SQLite connection wins
  EXPECT_EQ(SQLTarih(k12May2359), "'2020-05-12 00:00:00'");
  // The addresses are compared, not the contents: the literals must use the very dialect object of
  // the open connection.
  EXPECT_EQ(&LiteralDialect(), &sdm.DB->dialect());
}

// The SQLite forms compare with stored ISO text as SQL Server compares date-times.
TEST(Literals, SqliteFormsMatchStoredDates) {
  // Qt keeps connection names for the whole process, and adding a name twice replaces the first
  // connection. A fresh UUID keeps this one apart from any other.
  const QString name = QUuid::createUuid().toString();
  {
    // The handle and its queries live in this inner block because removeDatabase may run only
    // after the last of them is gone.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    // An in-memory database exists only as long as its connection, so the table is filled and
    // queried through this one handle.
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE F (ID INTEGER, TARIH TEXT, SAAT TEXT)"));
    // Row 1 is midnight on 12 May with a time of 14:05:09, row 2 is 23:59 on the same day, and row
    // 3 is midnight on 13 May. They lie on both sides of the day's end, which is where the
    // comparisons below could go wrong.
    ASSERT_TRUE(q.exec("INSERT INTO F VALUES (1," + SQLTarih(QDate(2020, 5, 12), lite) + "," +
                       SQLSaat("HH:MM:SS", k1405, lite) + "),(2," + SQLTarihSaat(k12May2359, lite) +
                       ",NULL),(3," + SQLTarih(QDate(2020, 5, 13), lite) + ",NULL)"));
    auto ids = [&](const QString& where) {
      QSqlQuery r(db);
      EXPECT_TRUE(r.exec("SELECT group_concat(ID) FROM (SELECT ID FROM F WHERE " + where + " ORDER BY ID)"));
      return r.next() ? r.value(0).toString() : QString("<none>");
    };
    // Equality with a date finds only the midnight row. Row 2 is on the same day but its text ends
    // in 23:59:00, so a whole day needs a range.
    EXPECT_EQ(ids("TARIH = " + SQLTarih(QDate(2020, 5, 12), lite)), "1");
    // The half-open range takes the whole of 12 May: 23:59:00 sorts below the next midnight, and
    // row 3, exactly at that midnight, stays out.
    EXPECT_EQ(ids("TARIH >= " + SQLTarih(QDate(2020, 5, 12), lite) + " AND TARIH < " + SQLTarih(QDate(2020, 5, 13), lite)),
              "1,2");
    // BETWEEN includes both ends, so the upper one has to be the last second of the day. With
    // midnight of 13 May there, row 3 would be counted too.
    EXPECT_EQ(ids("TARIH BETWEEN " + SQLTarih(QDate(2020, 5, 12), lite) + " AND " +
                  SQLTarihSaat(QDateTime(QDate(2020, 5, 12), QTime(23, 59, 59)), lite)),
              "1,2");
    // Row 1 is the same day but at midnight, so it sorts below 14:30. A comparison by day alone
    // would give a different answer.
    EXPECT_EQ(ids("TARIH > " + SQLTarihSaat(k12May1430, lite)), "2,3");
    // The short format still finds the row because SQLite gets the full '14:05:09'. A literal of
    // '14:05' would equal no stored time.
    EXPECT_EQ(ids("SAAT = " + SQLSaat("hh:nn", k1405, lite)), "1");
    // SQLite's date() returns the bare day, so the midnight part has to be appended before it can
    // equal the stored form.
    EXPECT_EQ(ids("TARIH = " + SQLTarih(QDate(2020, 5, 12), lite) + " AND TARIH = date('2020-05-12') || ' 00:00:00'"), "1");
  }
  QSqlDatabase::removeDatabase(name);
}

// ---- the business date ----

TEST(BusinessDateSql, GoldenStatements) {
  // The lock hint belongs to SQL Server's syntax and must not reach SQLite.
  EXPECT_EQ(PTarihSecSQL(ss), "SELECT TARIH FROM PTARIH WITH (NOLOCK)");
  EXPECT_EQ(PTarihSecSQL(lite), "SELECT TARIH FROM PTARIH");
  // The emptiness check and the insert travel in one text, so the database itself decides whether
  // to seed. SQLite has no IF statement, so its form below selects the literal under a WHERE that
  // yields no row once the table is filled.
  EXPECT_EQ(PTarihBosIseEkleSQL(ss, QDate(2020, 5, 12)),
            "IF (SELECT COUNT(*) FROM PTARIH)=0 \r\nINSERT INTO PTARIH (TARIH) VALUES('2020-05-12')");
  EXPECT_EQ(PTarihBosIseEkleSQL(lite, QDate(2020, 5, 12)),
            "INSERT INTO PTARIH (TARIH) SELECT '2020-05-12 00:00:00' WHERE (SELECT COUNT(*) FROM PTARIH)=0");
}

class BusinessDate : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DB->EnsureConnected();  // reads the connection settings, the [Otel] switch among them
  }
  // The helpers take the path of the database file and not sdm->DB. They therefore see what is
  // really stored, and a change made through them acts like one from another program.
  int rows() const { return SqlCount(home.companyDb(), "SELECT COUNT(*) FROM PTARIH"); }
  // The audit rows the business date wrote, as table|record|operation|change.
  QStringList log() const {
    QStringList out;
    const int n = SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LOG");
    // One value is fetched per call, so the rows are walked by OFFSET in LOGID order. In SQLite,
    // joining with || gives NULL as soon as one part is NULL, so a missing column would show up as
    // an empty entry.
    for (int i = 0; i < n; ++i)
      out << SqlValue(home.companyDb(),
                      QStringLiteral("SELECT [TABLE]||'|'||KAYITNO||'|'||ISLEM||'|'||DEGISIKLIK FROM LOG "
                                     "ORDER BY LOGID LIMIT 1 OFFSET %1")
                          .arg(i))
                 .toString();
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the temporary home is there
  // before the data module is created and goes away after it.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
};

TEST_F(BusinessDate, EmptyTableGetsTodayOnceWithOneAuditRow) {
  ASSERT_EQ(rows(), 0);
  const QDate today = QDate::currentDate();
  // On an empty table the call stores today's date and returns it, so asking for the date can also
  // write to the database.
  EXPECT_EQ(ProgramTarihi(), today);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT TARIH FROM PTARIH").toString(), today.toString("yyyy-MM-dd") + " 00:00:00");
  const QString lit = "'" + today.toString("yyyy-MM-dd") + " 00:00:00'";
  // The change text is stored without the literal's quotes.
  EXPECT_EQ(log(), QStringList{"PTARIH|0|SETPROGDATE|" + today.toString("yyyy-MM-dd") + " 00:00:00 DEVEVE"});
  // The second call reads the stored date.
  EXPECT_EQ(ProgramTarihi(), today);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(log().size(), 1);
  EXPECT_EQ(SQLPTarih(), lit);
}

// Another desk stores its date between this desk's empty read and its own insert: this
// desk takes that date and writes no audit row for a date it did not set.
TEST_F(BusinessDate, SecondDeskOnAnEmptyTableLogsNothing) {
  ASSERT_EQ(rows(), 0);
  bool other = false;
  // The hook runs just before the statement is sent, after the table was read as empty. Its own
  // insert makes the count 1, so the seeding statement adds nothing and ProgramTarihi must come
  // back with the stored 4 March 2021, not today.
  sdm->DB->WillExecute = [&](TNorvaneDB&, const QString& sql) {
    // The flag limits the hook to the first seeding insert, and the check below uses it to show
    // that the insert was really tried.
    if (other || !sql.startsWith(QLatin1String("INSERT INTO PTARIH"))) return;
    other = true;
    SqlExec(home.companyDb(), "INSERT INTO PTARIH (TARIH) VALUES ('2021-03-04 00:00:00')");
  };
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 4));
  // The hook holds references to locals of this test, while the data module lives on until the
  // fixture is destroyed, so it is taken off here.
  sdm->DB->WillExecute = nullptr;
  EXPECT_TRUE(other);
  EXPECT_EQ(rows(), 1);
  EXPECT_TRUE(log().isEmpty());
}

TEST_F(BusinessDate, FilledTableGivesItsDateWithoutTime) {
  SqlExec(home.companyDb(), "INSERT INTO PTARIH (TARIH) VALUES ('2021-03-04 00:00:00')");
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 4));
  // Without an argument, both functions give the business date as a ready literal, quotes
  // included.
  EXPECT_EQ(SQLProgramTarihi(), "'2021-03-04 00:00:00'");
  EXPECT_EQ(SQLPTarih(), "'2021-03-04 00:00:00'");
  // No caching: the night audit's change is seen on the next call.
  SqlExec(home.companyDb(), "UPDATE PTARIH SET TARIH='2021-03-05 00:00:00'");
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 5));
  EXPECT_EQ(rows(), 1);
  EXPECT_TRUE(log().isEmpty());
  // The seeding insert of another desk that found the table empty adds nothing now.
  SqlExec(home.companyDb(), PTarihBosIseEkleSQL(lite, QDate(2022, 1, 1)));
  EXPECT_EQ(rows(), 1);
}

TEST_F(BusinessDate, KeptUntilAWriteHereOrACommitElsewhere) {
  SqlExec(home.companyDb(), "INSERT INTO PTARIH (TARIH) VALUES ('2021-03-04 00:00:00')");
  int reads = 0;
  // The earlier hook is called from the new one and put back at the end, so counting does not
  // switch off what was attached before.
  const auto hook = sdm->DB->WillExecute;
  sdm->DB->WillExecute = [&reads, hook](TNorvaneDB& db, const QString& sql) {
    // Only statements on this connection that name PTARIH are counted. Another statement used to
    // notice changes would not raise the number.
    if (sql.contains(QLatin1String("PTARIH"))) ++reads;
    if (hook) hook(db, sql);
  };
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 4));
  // The first call has to be seen reading; otherwise the zero expected for the second call would
  // prove nothing about the kept date.
  EXPECT_GT(reads, 0);
  reads = 0;
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 4));
  EXPECT_EQ(reads, 0);
  // Another program's commit (the night audit).
  SqlExec(home.companyDb(), "UPDATE PTARIH SET TARIH='2021-03-05 00:00:00'");
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 5));
  // A write on this connection.
  sdm->DB->Run("UPDATE PTARIH SET TARIH='2021-03-06 00:00:00'");
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 6));
  // Read inside a transaction that is rolled back: the stored date again afterwards.
  sdm->DB->BeginTrans();
  sdm->DB->Run("UPDATE PTARIH SET TARIH='2021-03-07 00:00:00'");
  // Inside the transaction this connection sees its own uncommitted 7 March. That value must not
  // be kept past the rollback, after which the stored 6 March counts again.
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 7));
  sdm->DB->RollbackTrans();
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 6));
  // Changed while the connection was closed.
  sdm->DB->Close();
  SqlExec(home.companyDb(), "UPDATE PTARIH SET TARIH='2021-03-08 00:00:00'");
  // The call reconnects by itself, and a date kept from before the close must not be used, since
  // other programs may have changed it meanwhile.
  EXPECT_EQ(ProgramTarihi(), QDate(2021, 3, 8));
  sdm->DB->WillExecute = hook;
}

TEST_F(BusinessDate, TodayWhenTheNightAuditDoesNotMoveIt) {
  SqlExec(home.companyDb(), "INSERT INTO PTARIH (TARIH) VALUES ('2021-03-04 00:00:00')");
  home.setIni("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "0");
  // The settings were already read when SetUp connected, so the changed ini value takes effect
  // only after reading them again.
  BaglantiAyarlariOku();
  ASSERT_FALSE(ProgramTarihiGeceDegissin);
  // The stored 4 March 2021 is passed over while the switch is off, and the row itself is left as
  // it was.
  EXPECT_EQ(ProgramTarihi(), QDate::currentDate());
  EXPECT_EQ(rows(), 1);
  // The switch is a global that outlives the fixture, so it is turned on again for later tests.
  ProgramTarihiGeceDegissin = true;
}

TEST_F(BusinessDate, StartupStoresTheBusinessDate) {
  sdm->DataModuleCreate();
  EXPECT_EQ(rows(), 1);
  // Creating the data module on an empty table seeds the date through the same route as a call of
  // ProgramTarihi, with one audit row.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LOG WHERE ISLEM='SETPROGDATE'"), 1);
}

TEST(Calendar, MonthAndYearBounds) {
  struct Case {
    QDate d, ayBasi, aySonu;
  };
  // February is tried under each leap year rule: 2020 divides by 4 and has 29 days, 2100 divides
  // by 100 and has 28, and 2000 divides by 400 and has 29. The first and last days of a month must
  // map onto themselves.
  const Case cases[] = {
      {QDate(2020, 2, 1), QDate(2020, 2, 1), QDate(2020, 2, 29)},
      {QDate(2020, 2, 29), QDate(2020, 2, 1), QDate(2020, 2, 29)},
      {QDate(2100, 2, 15), QDate(2100, 2, 1), QDate(2100, 2, 28)},
      {QDate(2000, 2, 10), QDate(2000, 2, 1), QDate(2000, 2, 29)},
      {QDate(2021, 2, 10), QDate(2021, 2, 1), QDate(2021, 2, 28)},
      {QDate(2021, 4, 30), QDate(2021, 4, 1), QDate(2021, 4, 30)},
      {QDate(2021, 12, 31), QDate(2021, 12, 1), QDate(2021, 12, 31)},
      {QDate(2021, 1, 17), QDate(2021, 1, 1), QDate(2021, 1, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(AyBasi(c.d), c.ayBasi);
    EXPECT_EQ(AySonu(c.d), c.aySonu);
    EXPECT_EQ(YilBasi(c.d), QDate(c.d.year(), 1, 1));
    EXPECT_EQ(YilSonu(c.d), QDate(c.d.year(), 12, 31));
  }
  // An invalid date stays invalid and does not turn into some real month end.
  EXPECT_FALSE(AySonu(QDate()).isValid());
}

}  // namespace
