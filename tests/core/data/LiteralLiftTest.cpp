// Composed statements with their literals lifted into bound values on SQLite: the same rows
// and the same stored values as the statement run as written (Turkish collation, texts that
// look like numbers, reals, quotes, NUL bytes), one kept statement for many values, the
// statements that keep their literals, and schema changes seen through a kept shape.
#include <gtest/gtest.h>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// Compares one connection with itself: a statement runs with LiftLiterals on and again with it
// off, and the rows, stored bytes or error texts must agree. Whether a second value reuses a
// statement is read from the counters StatementsPrepared and StatementsKept, so the order of runs
// around a counter reading is part of each such test. The fixture gives every test a new home with
// a filled table LT and an empty twin LT2, which serves as the unlifted copy or as the table whose
// schema changes. Tests that turn the flag off turn it on again for the statements after them.
class LiteralLift : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* t : {"LT", "LT2"})
      SqlExec(home.companyDb(),
              QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, KOD VARCHAR(20) COLLATE TURKISH_CI_AS, "
                             "AD NVARCHAR(40) COLLATE TURKISH_CI_AS, N INTEGER, R FLOAT, M NUMERIC(18,2), "
                             "T DATETIME, X)")
                  .arg(QLatin1String(t)));
    // The rows are near-twins on purpose: '00042' and '42' are different texts but one number, and
    // ışık and IŞIK differ only in Turkish case. X has no declared type, so SQLite keeps the text
    // '00042' in row 1 and the number 42 in row 2 as they come, and a lifted value bound with the
    // wrong type would find the wrong row.
    SqlExec(home.companyDb(), QString::fromUtf8(
                                  "INSERT INTO LT (ID, KOD, AD, N, R, M, T, X) VALUES "
                                  "(1,'00042','ışık',42,10.5,12.34,'2024-01-05 00:00:00','00042'),"
                                  "(2,'42','IŞIK',7,0.1,-3,'2024-01-05 14:30:00',42),"
                                  "(3,'1001','İsmail',NULL,NULL,0.1,'2024-01-06 00:00:00',12.5),"
                                  "(4,'A''B','ismail',-5,2.5,1000,NULL,'x'),"
                                  "(5,'çam','Çağla',0,1e3,99.99,'2023-12-31 23:59:59',NULL),"
                                  "(6,'cam','Cem',100,-0.5,12.345,'2024-02-29 00:00:00','2024-01-05')"));
    db().EnsureConnected();
  }
  TNorvaneDB& db() { return *sdm.DB; }

  // Every row and column, each value with its type, as the connection reads them.
  QString rows(const QString& sql, bool lift) {
    // The flag is set on the shared connection for this one statement, so callers can mix lifted
    // and unlifted runs freely.
    db().LiftLiterals = lift;
    QString out;
    try {
      TSqlCursor c = db().Query(sql);
      while (c.next()) {
        for (int i = 0; i < c.columnCount(); ++i) {
          const QVariant v = c.value(i);
          // The type name goes in front of the value because text alone would hide a change of
          // type: a QString 42 and an integer 42 print the same digits. An invalid value gives
          // "NULL:|", which an empty string cannot give.
          out += QString::fromLatin1(v.isValid() ? v.typeName() : "NULL") + QLatin1Char(':') + v.toString() +
                 QLatin1Char('|');
        }
        out += QLatin1Char('\n');
      }
    } catch (const EDatabaseError& e) {
      // A failure becomes a result text too, so both runs can still be compared. Two equal errors
      // would then count as equal, which is why the caller checks for the ERROR prefix itself.
      out = QStringLiteral("ERROR ") + e.message();
    }
    // Reached after a caught database error as well, so a failing statement does not leave lifting
    // off for the next one.
    db().LiftLiterals = true;
    return out;
  }

  // Members are built from the top down and destroyed in reverse, so the temporary home is there
  // before sdm and outlives its connection.
  TempHome home;
  ScriptedDialogHost host;
  TFSDM sdm;
};

struct Case {
  const char* sql;
  const char* other;  // the same statement with other values
  // False covers more than literals that stay in the text. A list of two values and one of three
  // do not share, and neither do 12.34 and -3, while -3.0 and -12.345 do.
  bool shared;        // the two run on one kept statement
};

// The unlifted run is the reference for each statement. The second statement of the pair then has
// to give its own correct rows, so a kept statement still holding the first one's values would be
// noticed.
TEST_F(LiteralLift, LiftedAndAsWrittenGiveTheSameRows) {
  // Some answers can be checked against the seed: N IN (7,42) finds rows 1 and 2, and N BETWEEN -5
  // AND 7 finds 2, 4 and 5, as the NULL of row 3 matches neither. A pair marked false must bring a
  // shape that no earlier entry has prepared, or the counter would stand still and the check would
  // fail.
  const Case cases[] = {
      // Texts that look like numbers against texts, numbers and untyped columns.
      {"SELECT ID FROM LT WHERE KOD='00042'", "SELECT ID FROM LT WHERE KOD='42'", true},
      {"SELECT ID FROM LT WHERE KOD=00042", "SELECT ID FROM LT WHERE KOD=1001", true},
      {"SELECT ID FROM LT WHERE N='00042'", "SELECT ID FROM LT WHERE N='7'", true},
      {"SELECT ID FROM LT WHERE X='00042' ORDER BY ID", "SELECT ID FROM LT WHERE X=42 ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE X=42", "SELECT ID FROM LT WHERE X=12.5", true},
      {"SELECT ID FROM LT WHERE X='42'", "SELECT ID FROM LT WHERE X='2024-01-05 00:00:00'", true},
      // Turkish case-insensitive collation: I/ı and İ/i.
      {"SELECT ID FROM LT WITH (NOLOCK) WHERE AD='IŞIK' ORDER BY ID", "SELECT ID FROM LT WITH (NOLOCK) WHERE AD='İSMAİL' ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE AD=N'ışık' ORDER BY ID", "SELECT ID FROM LT WHERE AD=N'çağla' ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE AD LIKE 'ış%' ORDER BY ID", "SELECT ID FROM LT WHERE AD LIKE 'İs%' ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE KOD > 'c' AND KOD < 'd' ORDER BY KOD", "SELECT ID FROM LT WHERE KOD > 'ç' AND KOD < 'd' ORDER BY KOD", true},
      // Numbers: integers, reals, money, negatives.
      {"SELECT ID FROM LT WHERE R=0.1", "SELECT ID FROM LT WHERE R=10.5", true},
      {"SELECT ID FROM LT WHERE M=12.34", "SELECT ID FROM LT WHERE M=-3", false},
      {"SELECT ID FROM LT WHERE M=-3.0", "SELECT ID FROM LT WHERE M=-12.345", true},
      {"SELECT ID FROM LT WHERE R = 1e3", "SELECT ID FROM LT WHERE R = 2.5E0", true},
      {"SELECT ID, N FROM LT WHERE N BETWEEN -5 AND 7 ORDER BY ID", "SELECT ID, N FROM LT WHERE N BETWEEN -1 AND 100 ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE N IN (7,42) ORDER BY ID", "SELECT ID FROM LT WHERE N IN (0,100) ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE N IN (7,42) ORDER BY ID", "SELECT ID FROM LT WHERE N IN (0,100,-5) ORDER BY ID", false},
      // Dates in the one form, and a date alone (kept).
      {"SELECT ID FROM LT WHERE T >= '2024-01-05 00:00:00' AND T < '2024-01-06 00:00:00' ORDER BY ID",
       "SELECT ID FROM LT WHERE T >= '2023-12-31 00:00:00' AND T < '2024-01-06 00:00:00' ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE CONVERT(VARCHAR(10), T, 121) = '2024-01-05' ORDER BY ID",
       "SELECT ID FROM LT WHERE CONVERT(VARCHAR(10), T, 121) = '2024-01-06' ORDER BY ID", false},
      // SQL Server idioms the rewriting turns: TOP, ISNULL, '+', quotes in values.
      {"SELECT TOP 2 ID FROM LT WHERE ISNULL(N,0) > 0 ORDER BY ID", "SELECT TOP 2 ID FROM LT WHERE ISNULL(N,0) > 5 ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE KOD + 'x' = 'A''Bx'", "SELECT ID FROM LT WHERE KOD + 'y' = '42y'", true},
      {"SELECT ID FROM LT WHERE N = '5' + 2", "SELECT ID FROM LT WHERE N = '40' + 2", true},
      {"SELECT ID FROM LT WHERE KOD = 'A''B'", "SELECT ID FROM LT WHERE KOD = ''''", true},
      {"SELECT ID FROM LT WHERE CASE WHEN N > 10 THEN 'b' ELSE 'k' END = 'b' ORDER BY ID",
       "SELECT ID FROM LT WHERE CASE WHEN N > 5 THEN 'b' ELSE 'k' END = 'k' ORDER BY ID", true},
      {"SELECT ID FROM LT WHERE ID IN (SELECT ID FROM LT2) OR EXISTS (SELECT 1 FROM LT2 WHERE KOD='x') OR KOD='1001'",
       "SELECT ID FROM LT WHERE ID IN (SELECT ID FROM LT2) OR EXISTS (SELECT 1 FROM LT2 WHERE KOD='y') OR KOD='42'", true},
      // Literals that stay: select lists, ORDER BY positions, GROUP BY, LIMIT.
      {"SELECT 'x', 5, ID FROM LT WHERE ID=1", "SELECT 'y', 6, ID FROM LT WHERE ID=1", false},
      {"SELECT ID, KOD FROM LT ORDER BY 2, 1", "SELECT ID, KOD FROM LT ORDER BY 1, 2", false},
      {"SELECT SUBSTR(KOD,1,1), COUNT(*) FROM LT WHERE N > 0 GROUP BY SUBSTR(KOD,1,1) ORDER BY 1",
       "SELECT SUBSTR(KOD,1,2), COUNT(*) FROM LT WHERE N > 1 GROUP BY SUBSTR(KOD,1,2) ORDER BY 1", false},
      {"SELECT ID FROM LT ORDER BY ID LIMIT 2", "SELECT ID FROM LT ORDER BY ID LIMIT 3", false},
  };
  // Real literals are read by a statement of the engine's own, prepared at the first one.
  rows(QStringLiteral("SELECT ID FROM LT WHERE R=0.5"), true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const QString sql = QString::fromUtf8(c.sql), other = QString::fromUtf8(c.other);
    const QString asWritten = rows(sql, false);
    // Without this, a statement that fails both ways with the same message would pass the
    // comparison below.
    EXPECT_FALSE(asWritten.startsWith("ERROR")) << asWritten.toStdString();
    EXPECT_EQ(rows(sql, true).toStdString(), asWritten.toStdString());
    // Read after the first statement has run both ways, so the only preparation that can move the
    // counter before the check is the one for the other values.
    const quint64 prepared = db().StatementsPrepared();
    const QString otherLifted = rows(other, true);
    // Must come before the unlifted run of the same statement, which may prepare a statement of
    // its own and would spoil the count.
    EXPECT_EQ(db().StatementsPrepared() == prepared, c.shared) << c.other;
    EXPECT_EQ(otherLifted.toStdString(), rows(other, false).toStdString()) << c.other;
  }
}

// Each write goes lifted into LT and as written into LT2, and the two tables are then compared
// column by column. Equality alone would not show a write that did nothing in both, so the row
// count is checked too.
TEST_F(LiteralLift, StoredValuesAreThoseOfTheLiteralText) {
  // The numbers are picked to expose a detour through another type. 9007199254740993 is one above
  // 2 to the 53rd and would become 9007199254740992 as a double, and 0.30000000000000004 needs all
  // seventeen of its digits. 00042 appears both quoted and bare, since a text column and the
  // untyped X can store the two differently.
  const char* writes[] = {
      "INSERT INTO %1 (ID, KOD, AD, N, R, M, T, X) VALUES (10, '00042', N'İş''te', '00042', '12.5', '12.34', "
      "'2024-01-05 14:30:00', '00042')",
      "INSERT INTO %1 (ID, KOD, AD, N, R, M, T, X) VALUES (11, 00042, 'ı', 00042, 12.5, 12.34, NULL, 00042)",
      "INSERT INTO %1 (ID, KOD, AD, N, R, M, T, X) VALUES (12, 1e3, '', 1e3, 1e3, 0.1, '', 1e3)",
      "INSERT INTO %1 (ID, KOD, AD, N, R, M, T, X) VALUES (13, -2.5, '''', -2.5, -2.5, -2.5, 'x', -2.5)",
      "INSERT INTO %1 (ID, KOD, AD, N, R, M, X) VALUES (14, 0.30000000000000004, 'a', 9007199254740993, "
      "123456789.123456789, 1234567890123.45, 0.1)",
      "UPDATE %1 SET AD = AD + '.', N = N + 1, M = M * 2 WHERE ID IN (10, 11) AND KOD <> 'zz'",
      "UPDATE %1 SET X = 'İ' WHERE AD = 'I' OR AD = 'ı'",
      "DELETE FROM %1 WHERE ID = 13 AND AD = ''''",
  };
  // Both tables get a write before the next one starts, and the order of the list counts: the
  // updates and the delete work on rows that the inserts above them made.
  for (const char* w : writes) {
    db().LiftLiterals = true;
    db().Run(QString::fromUtf8(w).arg(QLatin1String("LT")));
    db().LiftLiterals = false;
    db().Run(QString::fromUtf8(w).arg(QLatin1String("LT2")));
  }
  db().LiftLiterals = true;
  const QString cols =
      QStringLiteral("ID, KOD, typeof(KOD), AD, N, typeof(N), R, typeof(R), M, typeof(M), T, typeof(T), X, typeof(X)");
  // Read on a connection of its own, as another tool sees the file.
  for (const char* probe : {"hex(KOD)", "hex(AD)", "hex(N)", "hex(R)", "hex(M)", "hex(T)", "hex(X)", "typeof(KOD)",
                            "typeof(N)", "typeof(R)", "typeof(M)", "typeof(X)", "quote(R)", "quote(M)", "quote(X)"}) {
    SCOPED_TRACE(probe);
    // Folds a column into one string in ID order, so a single value is compared for each probe.
    // hex shows differences that look alike in print, and quote puts text in quotes, so '12.5' and
    // 12.5 stay apart. ID >= 10 leaves out the seed rows, which only LT has.
    const QString q = QStringLiteral("SELECT group_concat(v, ',') FROM (SELECT %1 AS v FROM %2 WHERE ID >= 10 ORDER BY ID)");
    EXPECT_EQ(SqlValue(home.companyDb(), q.arg(QLatin1String(probe), QLatin1String("LT"))).toString().toStdString(),
              SqlValue(home.companyDb(), q.arg(QLatin1String(probe), QLatin1String("LT2"))).toString().toStdString());
  }
  // Five rows were inserted, 10 to 14, and the last write deletes 13.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LT WHERE ID >= 10"), 4);
  EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM LT WHERE ID >= 10 ORDER BY ID").arg(cols), true).toStdString(),
            rows(QStringLiteral("SELECT %1 FROM LT2 WHERE ID >= 10 ORDER BY ID").arg(cols), true).toStdString());
}

TEST_F(LiteralLift, QuotesAndNulBytesAreStoredWhole) {
  // Put together from parts to get three characters with a NUL in the middle. Any step that treats
  // the text as a C string would cut it down to "a".
  QString nul = QStringLiteral("a");
  nul += QChar(0);
  nul += QStringLiteral("b");
  const QString values[] = {QStringLiteral("O'Brien"), QStringLiteral("''"), QStringLiteral("'"), nul,
                            QString::fromUtf8("İ'ş\"te; --")};
  // Starts clear of the seeded keys 1 to 6; the five values take 100 to 104.
  int id = 100;
  for (const QString& v : values) {
    SCOPED_TRACE(v.toStdString());
    QString quoted = v;
    // Doubles each quote as SQL needs: O'Brien becomes O''Brien, and a lone quote becomes four in
    // a row once the enclosing ones are added. Lifting has to undo exactly this doubling.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    db().Run(QStringLiteral("INSERT INTO LT (ID, AD) VALUES (%1, '%2')").arg(id).arg(quoted));
    // Read back by key with a bound value, so what was stored is checked apart from the search by
    // literal that follows.
    TSqlCursor c = db().Query(QStringLiteral("SELECT AD FROM LT WHERE ID = ?"), {id});
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), v);
    c.finish();
    // Found by the same composed literal.
    TSqlCursor f = db().Query(QStringLiteral("SELECT ID FROM LT WHERE AD = '%1'").arg(quoted));
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.value(0).toInt(), id);
    ++id;
  }
  // Nothing else was written by a value that holds SQL.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LT"), 6 + 5);
}

TEST_F(LiteralLift, AThousandCardLookupsKeepOneStatement) {
  db().Run("CREATE TABLE KART (KARTID INTEGER PRIMARY KEY, MKARTNO VARCHAR(20) COLLATE TURKISH_CI_AS, AD VARCHAR(20))");
  db().Run("CREATE INDEX KART_NO ON KART (MKARTNO)");
  // One transaction around the thousand inserts spares a commit for each of them.
  db().BeginTrans();
  for (int i = 1; i <= 1000; ++i)
    db().Run("INSERT INTO KART (KARTID, MKARTNO, AD) VALUES (?, ?, ?)", {i, QString::number(i), QStringLiteral("K%1").arg(i)});
  db().CommitTrans();
  // True only if the right row came back: card 7 must leave K7 in the AD field of qRapor, so a
  // kept statement still bound to an earlier number fails here.
  auto lookup = [](int i) {
    return SQLKayitVar(QStringLiteral("SELECT * FROM KART WITH (NOLOCK) WHERE MKARTNO='%1'").arg(i)) &&
           FSDM->qRapor->FieldByName("AD")->AsString() == QStringLiteral("K%1").arg(i);
  };
  ASSERT_TRUE(lookup(1));
  // What the first lookup prepared serves the other 999.
  const int kept = db().StatementsKept();
  const quint64 prepared = db().StatementsPrepared();
  for (int i = 2; i <= 1000; ++i) ASSERT_TRUE(lookup(i)) << i;
  EXPECT_EQ(db().StatementsKept(), kept);
  EXPECT_EQ(db().StatementsPrepared(), prepared);
  // Cards run from 1 to 1000, so 1001 must find nothing, even though the same shape has just found
  // a row.
  EXPECT_FALSE(SQLKayitVar("SELECT * FROM KART WITH (NOLOCK) WHERE MKARTNO='1001'"));
  // A dataset composed from its properties: one statement for every card too.
  TDDSet ds;
  ds.eTableName = QStringLiteral("KART");
  ds.eFilter = QStringLiteral("MKARTNO='1'");
  ds.Open();
  // Taken after the first Open, which may prepare what this dataset's shape needs; the 199
  // reopenings below must add nothing.
  const quint64 before = db().StatementsPrepared();
  for (int i = 2; i <= 200; ++i) {
    ds.eFilter = QStringLiteral("MKARTNO='%1'").arg(i);
    // The new filter takes effect only when the dataset is opened again.
    ds.CloseOpen();
    ASSERT_EQ(ds.RecordCount(), 1);
    ASSERT_EQ(ds.FieldByName("KARTID")->AsInteger(), i);
  }
  EXPECT_EQ(db().StatementsPrepared(), before);
}

// The filter values differ between the openings but the shape stays the same, so column
// information remembered from the first opening would be out of date at the second.
TEST_F(LiteralLift, ASchemaChangeIsSeenThroughAKeptShape) {
  TDDSet ds;
  ds.eTableName = QStringLiteral("LT2");
  ds.eFilter = QStringLiteral("KOD='a'");
  db().Run("INSERT INTO LT2 (ID, KOD) VALUES (1, 'a'), (2, 'b')");
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FindField("YENI"), nullptr);
  ds.Close();
  db().Run("ALTER TABLE LT2 ADD COLUMN YENI VARCHAR(5) DEFAULT 'y'");
  ds.eFilter = QStringLiteral("KOD='b'");
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 1);
  ASSERT_NE(ds.FindField("YENI"), nullptr);
  // Row 2 was inserted before the column existed, so its value can only come from the column's
  // default.
  EXPECT_EQ(ds.FieldByName("YENI")->AsString(), "y");
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 2);
  ds.Close();
  // A dropped table fails with its class, and a new one of that name is read afresh.
  db().Run("DROP TABLE LT2");
  try {
    db().Query("SELECT * FROM LT2 WHERE KOD='c'");
    FAIL() << "a dropped table answered";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.errorClass(), SqlErrorClass::MissingTable);
    // The error carries the statement with its literal in place, not the lifted form that was run.
    EXPECT_EQ(e.statement(), "SELECT * FROM LT2 WHERE KOD='c'");
  }
  db().Run("CREATE TABLE LT2 (KOD VARCHAR(5), ADET INTEGER)");
  db().Run("INSERT INTO LT2 (KOD, ADET) VALUES ('d', 4)");
  // The same shape as the query that failed on the dropped table. The old table had nine columns
  // by then, so a count of two shows that the new one was read.
  TSqlCursor c = db().Query("SELECT * FROM LT2 WHERE KOD='d'");
  ASSERT_TRUE(c.next());
  ASSERT_EQ(c.columnCount(), 2);
  EXPECT_EQ(c.columns()->at(1).name, "ADET");
  EXPECT_EQ(c.value(1).toInt(), 4);
}

// Here the changes come through SqlExec on the database file, so this connection is not the one
// that makes them and has to notice them by itself.
TEST_F(LiteralLift, AnotherProgramsSchemaChangeIsSeenThroughAKeptShape) {
  db().Run("INSERT INTO LT2 (ID, KOD) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  TDDSet ds;
  ds.eTableName = QStringLiteral("LT2");
  ds.eFilter = QStringLiteral("KOD='a'");
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FindField("YENI"), nullptr);
  ds.Close();
  // Another program changes the table while the shape and its statement stay kept here.
  SqlExec(home.companyDb(), "ALTER TABLE LT2 ADD COLUMN YENI VARCHAR(5) DEFAULT 'y'");
  ds.eFilter = QStringLiteral("KOD='b'");
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 1);
  ASSERT_NE(ds.FindField("YENI"), nullptr);
  EXPECT_EQ(ds.FieldByName("YENI")->AsString(), "y");
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 2);
  ds.Close();
  TSqlCursor c = db().Query("SELECT * FROM LT2 WHERE KOD='c'");
  ASSERT_TRUE(c.next());
  // SQLite adds a new column at the end, so it must be the last one.
  EXPECT_EQ(c.columns()->back().name, "YENI");
  EXPECT_EQ(c.value(0).toInt(), 3);
  // Ends the read before the other connection drops the table, since an unfinished read in SQLite
  // can hold a lock that gets in the way.
  c.finish();
  // Dropped there: the class of a missing table here, for the statement as composed.
  SqlExec(home.companyDb(), "DROP TABLE LT2");
  try {
    db().Query("SELECT * FROM LT2 WHERE KOD='d'");
    FAIL() << "a table dropped by another program answered";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.errorClass(), SqlErrorClass::MissingTable);
    EXPECT_EQ(e.statement(), "SELECT * FROM LT2 WHERE KOD='d'");
  }
}

TEST_F(LiteralLift, FailuresReadAsTheStatementAsWritten) {
  // Three kinds of failure: broken syntax, an unknown column, and a duplicate key, as row 1 is
  // already seeded.
  for (const char* bad : {"SELECT * FROM LT WHERE KOD='x' AND", "SELECT * FROM LT WHERE NOPE='x'",
                          "INSERT INTO LT (ID, KOD) VALUES (1, 'dup')"}) {
    SCOPED_TRACE(bad);
    QString lifted, asWritten;
    // Both start as Other, so if neither run threw they would compare equal; the failure recorded
    // inside the loop covers that case.
    SqlErrorClass liftedClass = SqlErrorClass::Other, writtenClass = SqlErrorClass::Other;
    for (bool lift : {true, false}) {
      db().LiftLiterals = lift;
      try {
        db().Run(QString::fromUtf8(bad));
        ADD_FAILURE() << "no failure";
      } catch (const EDatabaseError& e) {
        (lift ? lifted : asWritten) = e.message();
        (lift ? liftedClass : writtenClass) = e.errorClass();
        EXPECT_EQ(e.statement(), QString::fromUtf8(bad));
      }
    }
    // The loop ends with lifting off.
    db().LiftLiterals = true;
    EXPECT_EQ(lifted, asWritten);
    EXPECT_EQ(liftedClass, writtenClass);
  }
}

TEST_F(LiteralLift, CallerBindsAndLiftedValuesKeepTheirPlaces) {
  // The literal 'zz' stands between the two placeholders, so the values must be bound in the order
  // 0, 'zz', 6, 'q'. Binding the caller's values first and the lifted ones after them would
  // compare KOD with 6 and ID with 'zz'.
  TSqlCursor c = db().Query("SELECT ID FROM LT WHERE N > ? AND KOD <> 'zz' AND ID < ? AND AD <> N'q' ORDER BY ID", {0, 6});
  QList<int> ids;
  while (c.next()) ids << c.value(0).toInt();
  // N > 0 holds for rows 1, 2 and 6, and ID < 6 takes away the last.
  EXPECT_EQ(ids, QList<int>({1, 2}));
  // The wrong number of values fails as it does written out.
  EXPECT_THROW(db().Query("SELECT ID FROM LT WHERE N > ? AND KOD <> 'zz'", {}), EDatabaseError);
}

}  // namespace
