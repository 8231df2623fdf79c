// The runner's composition as a pure function: golden final statements in the SQL Server
// form, the same inputs run on SQLite, and the refusals (typed fragments that reach
// protected tables, a second statement, a value of the wrong kind).
#include <gtest/gtest.h>

#include "platform/os/Clock.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/sql/SqliteDialect.h"
#include "platform/ui/Errors.h"
#include "reports/runner/FiltreSQL.h"
#include "tests/support/TempHome.h"
#include "tests/support/YazilanMetinler.h"

namespace {

// Feeds FiltreSQLHazirla with stored report SQL, criteria rows and typed fragments, and checks the
// statement it returns or the EError it throws. The golden cases compare the SQL Server text, then
// count the rows its SQLite form gives on a small table, so wording and effect are both checked. A
// second table holds rows of several branches to show that the branch row holds against a typed
// OR. The remaining tests cover the condition text, the grouped layout, alias lookup and the
// reading of typed dates and numbers.
const char* kSql = "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE R.AKTIF = 1 ORDER BY ADI";
const char* kLayout = "{[KOD ] [ADI  ] [$TUTAR:N ] [TARIH:D   ]}";

// One input set with its expected outcome; a null sql stands for kSql. Only the golden test reads
// expected and sqliteRows, elsewhere they just complete the aggregate.
struct Case {
  const char* name;
  const char* sql;
  std::vector<FiltreSatiri> rows;
  const char* ekWhere;
  const char* sort;
  const char* group;
  const char* expected;  // SQL Server form
  int sqliteRows;        // rows on the SQLite table, -1: not run
};

// Turns a case into the composer's input. The layout text goes in twice, alone and as the second
// of two report lines, which is why a changed layout is read back at index 1. The input keeps a
// pointer to d, so the dialect must live until the composition is done.
FiltreGirdisi girdi(const Case& c, const SqlDialect& d, const QString& bugun, bool sqlServer) {
  FiltreGirdisi in;
  in.sql = QString::fromUtf8(c.sql ? c.sql : kSql);
  in.layout = QString::fromUtf8(kLayout);
  in.layoutLines = {QStringLiteral("Baslik"), QString::fromUtf8(kLayout)};
  in.satirlar = QList<FiltreSatiri>(c.rows.begin(), c.rows.end());
  in.ekWhere = QString::fromUtf8(c.ekWhere);
  in.siralama = QString::fromUtf8(c.sort);
  in.grupla = QString::fromUtf8(c.group);
  in.sqlServer = sqlServer;
  in.dialect = &d;
  in.bugun = bugun;
  return in;
}

// An empty a or b leaves that end of the range open: TUTAR with "1.000" and "" gives TUTAR >=
// 1000, while two values give BETWEEN. veya joins the row to the one before it with OR. sube marks
// the branch row, which gets parentheses apart from what the user adds.
FiltreSatiri row(const char* f, const char* a, const char* b, bool veya = false, bool sube = false) {
  return FiltreSatiri{QString::fromUtf8(f), QString::fromUtf8(a), QString::fromUtf8(b), veya, sube};
}

// Added conditions go right after WHERE in parentheses of their own, and the report's condition is
// wrapped too when it holds an OR. AND binds tighter than OR, so without the wrapping a row could
// pass on TUTAR > 5000 alone, whatever the criteria say.
TEST(FiltreSQL, ComposedStatementsGoldenAndRunOnSqlite) {
  const Case cases[] = {
      {"text row, both values", nullptr, {row("ADI", "A", "M")}, "", "", "",
       "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE ((ADI  BETWEEN 'A' AND 'M')) AND R.AKTIF = 1 ORDER BY ADI",
       1},
      {"number typed the Turkish way", nullptr, {row("TUTAR", "1.000", "")}, "", "", "",
       "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE ((TUTAR  >= 1000)) AND R.AKTIF = 1 ORDER BY ADI", 1},
      {"date rows, BUGUN as the business date", nullptr, {row("TARIH", "09.01.2026", "BUGUN")}, "", "", "",
       "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE ((TARIH  BETWEEN '2026-01-09' AND '2026-01-10')) AND "
       "R.AKTIF = 1 ORDER BY ADI",
       2},
      {"an alias filters on its expression", nullptr, {row("KOD", "", "K2")}, "", "", "",
       "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE ((R.KODU  <= 'K2')) AND R.AKTIF = 1 ORDER BY ADI", 2},
      {"two WHEREs", "SELECT * FROM T WHERE AKTIF = 1 AND KODU IN (SELECT KODU FROM T WHERE TUTAR > 0)",
       {row("ADI", "B", "")}, "", "", "",
       "SELECT * FROM T WHERE ((ADI  >= 'B')) AND AKTIF = 1 AND KODU IN (SELECT KODU FROM T WHERE ((ADI  >= 'B')) AND "
       "TUTAR > 0)",
       1},
      {"OR in the SQL and rows joined by OR", "SELECT * FROM T WHERE AKTIF = 1 OR TUTAR > 5000",
       {row("ADI", "Z", ""), row("KOD", "K3", "K3", true)}, "", "", "",
       "SELECT * FROM T WHERE ((ADI  >= 'Z'  OR  KOD  BETWEEN 'K3' AND 'K3')) AND (AKTIF = 1 OR TUTAR > 5000)", -1},
      {"extra condition alone loses its AND", nullptr, {}, "AND TUTAR > 0", "", "",
       "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE ((TUTAR > 0)) AND R.AKTIF = 1 ORDER BY ADI", 2},
      {"no WHERE: one before GROUP BY", "SELECT ADI, SUM(TUTAR) AS TOPLAM FROM T GROUP BY ADI ORDER BY ADI",
       {row("ADI", "A", "")}, "", "", "",
       "SELECT ADI, SUM(TUTAR) AS TOPLAM FROM T WHERE (ADI  >= 'A') GROUP BY ADI ORDER BY ADI", 3},
      {"sort and group", nullptr, {}, "", "TUTAR DESC", "ADI",
       "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE R.AKTIF = 1 ORDER BY ADI,TUTAR DESC", 3},
      {"values keep their quotes and words", nullptr,
       {row("ADI", "O'Brien \"x\"", ""), row("KOD", "BUGUN", "A*'")}, "", "", "",
       "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE ((ADI  >= 'O''Brien \"x\"'  AND  R.KODU  BETWEEN "
       "'BUGUN' AND 'A*''')) AND R.AKTIF = 1 ORDER BY ADI",
       0},
      {"a branch user's OR cannot widen the branch", nullptr, {row("SUBEID", "1", "1", false, true)}, "OR 1=1", "", "",
       "SELECT R.KODU AS KOD, ADI, TUTAR, TARIH FROM T AS R WHERE ((SUBEID  BETWEEN '1' AND '1') AND (1=1)) AND "
       "R.AKTIF = 1 ORDER BY ADI",
       2},
      {"macros on the file and the fragments", "SELECT * FROM T WHERE TARIH <= BUGUN AND ADI LIKE \"A*\"", {},
       "AND KODU LIKE \"K*\"", "", "",
       "SELECT * FROM T WHERE ((KODU LIKE 'K%')) AND TARIH <= '2026-01-10' AND ADI LIKE 'A%'", 2},
  };
  TempHome home;
  SqlExec(home.companyDb(), "CREATE TABLE T (KODU TEXT, ADI TEXT, TUTAR NUMERIC(18,2), TARIH DATETIME, AKTIF INTEGER, "
                            "SUBEID INTEGER)");
  // K4 is the only inactive row, so a case that keeps R.AKTIF = 1 starts from K1, K2 and K3. For
  // ADI from A to M one is left: Ali is in range, Mehmet sorts after the bare letter M, and Zeynep
  // is later still.
  SqlExec(home.companyDb(), "INSERT INTO T VALUES ('K1','Ali',1000,'2026-01-10 00:00:00',1,1),"
                            "('K2','Mehmet',10,'2026-01-09 00:00:00',1,1),('K3','Zeynep',-5,'2026-01-05 00:00:00',1,2),"
                            "('K4','Ali',7,'2026-01-10 00:00:00',0,1)");
  const SqlServerDialect ss;
  const SqliteDialect lite;
  for (const Case& c : cases) {
    const FiltreSonucu s = FiltreSQLHazirla(girdi(c, ss, "'2026-01-10'", true));
    EXPECT_EQ(s.sql, QString::fromUtf8(c.expected)) << c.name;
    // The OR case filters on KOD, which T does not have, so its statement is compared as text but
    // not run.
    if (c.sqliteRows < 0) continue;
    // SQLite compares these dates as text and the rows carry a time, so the literal needs one too.
    // '2026-01-10 00:00:00' sorts after '2026-01-10', and TARIH <= BUGUN would otherwise lose K1
    // and K4.
    const FiltreSonucu l = FiltreSQLHazirla(girdi(c, lite, "'2026-01-10 00:00:00'", false));
    // Wrapping the statement counts result rows, not table rows: the GROUP BY case gives 3, since
    // the two Ali rows fall into one group.
    EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM (" + l.sql + ")"), c.sqliteRows) << c.name << " "
                                                                                                  << l.sql.toStdString();
  }
}

// A user held to branch 1: whatever is typed in "Ek Koşullar" and whatever the stored
// report's WHERE holds (an OR, a GROUP BY, a sub-query, the word inside a literal, no WHERE
// at all), the statement that runs shows no row of another branch; a fragment that is not
// one balanced expression is refused naming its box.
TEST(FiltreSQL, ABranchUserSeesNoRowOfAnotherBranch) {
  // The shapes differ in where the branch condition has to go: beside an OR, before a GROUP BY, or
  // at the top when the only WHERE sits in a sub-query. Each one returns SUBEID, because the check
  // below filters the result on that column.
  const char* reports[] = {
      "SELECT R.KODU AS KOD, ADI, TUTAR, SUBEID FROM T AS R WHERE R.AKTIF = 1 ORDER BY ADI",
      "SELECT KODU, ADI, TUTAR, SUBEID FROM T WHERE AKTIF = 1 OR TUTAR > 5000",
      "SELECT SUBEID, ADI, SUM(TUTAR) AS TOPLAM FROM T WHERE AKTIF = 1 OR TUTAR < 0 GROUP BY SUBEID, ADI "
      "HAVING SUM(TUTAR) <> 0 OR 1=1 ORDER BY ADI",
      "SELECT KODU, ADI, SUBEID FROM T WHERE KODU IN (SELECT KODU FROM T WHERE AKTIF = 0 OR TUTAR > 0) OR ADI = 'Zeynep'",
      "SELECT * FROM (SELECT KODU, ADI, SUBEID FROM T WHERE AKTIF = 0 OR TUTAR > 0) AS X",
      "SELECT 'WHERE' AS K, KODU, ADI, SUBEID FROM T",
      "SELECT KODU, ADI, SUBEID FROM T WHERE ADI <> 'a WHERE b' OR 1=1 ORDER BY KODU",
      "SELECT SUBEID, COUNT(*) AS ADET FROM T GROUP BY SUBEID",
      "SELECT KODU, SUBEID FROM T WHERE AKTIF = 1 OR TUTAR > 0 -- not\n",
      // A WHERE only inside a sub-query of the column list or a join restricts nothing above.
      "SELECT KODU, SUBEID, (SELECT MAX(TUTAR) FROM T AS Q WHERE Q.ADI = T.ADI) AS M FROM T",
      "SELECT T.KODU, T.SUBEID FROM T JOIN (SELECT KODU FROM T WHERE AKTIF = 1 OR 1=1) AS X ON X.KODU = T.KODU",
  };
  struct Typed {
    const char* text;
    bool refused;
  };
  // Only parentheses outside literals and quoted names count. In ADI <> ')' the parenthesis is
  // data, so the text is accepted. In 1=1) OR (1=1 the numbers match, but the first one closes
  // what the fragment did not open, so it is refused. An open quote or a comment mark is refused
  // too, as it would swallow the text that follows.
  const Typed typed[] = {
      {"", false},
      {"OR 1=1", false},
      {"AND (ADI = 'x' OR 1=1)", false},
      {"AND ADI <> ')' OR 1=1", false},
      {"AND ADI LIKE \"A*\" OR 1=1", false},
      {"1=1) OR (1=1", true},
      {"AND 1=0) OR (1=1", true},
      {"AND TUTAR > 0) OR (SUBEID <> 3", true},
      {"AND ADI = ''') OR (''1''=''1'", false},
      {"AND [ADI]](] ) OR (1=1 [b]])]", true},
      {"AND `(`) OR (1=1 `)`", true},
      {"AND 1=1 --", true},
      {"AND 1=1 /*", true},
      {"AND ADI = 'x", true},
  };
  TempHome home;
  SqlExec(home.companyDb(), "CREATE TABLE T (KODU TEXT, ADI TEXT, TUTAR NUMERIC(18,2), AKTIF INTEGER, SUBEID INTEGER)");
  // Branch 1 owns K1 and K2. K5 is inactive but above 5000, so under AKTIF = 1 OR TUTAR > 5000 it
  // passes on the second half alone and would show up if the branch condition were tied only to
  // the first.
  SqlExec(home.companyDb(), "INSERT INTO T VALUES ('K1','Ali',1000,1,1),('K2','Mehmet',10,0,1),('K3','Zeynep',-5,1,2),"
                            "('K4','Ali',7,1,3),('K5','Veli',9000,0,3)");
  const SqliteDialect lite;
  for (const char* sql : reports) {
    for (const Typed& t : typed) {
      FiltreGirdisi in;
      in.sql = QString::fromUtf8(sql);
      in.satirlar = {row("SUBEID", "1", "1", false, true)};
      in.ekWhere = QString::fromUtf8(t.text);
      in.dialect = &lite;
      in.bugun = QStringLiteral("'2026-01-10 00:00:00'");
      const std::string what = std::string(sql) + " | " + t.text;
      try {
        const FiltreSonucu s = FiltreSQLHazirla(in);
        EXPECT_FALSE(t.refused) << what << " ran as " << s.sql.toStdString();
        // The line break before the closing parenthesis ends a line comment at the tail of the
        // statement; otherwise the parenthesis would become part of that comment.
        const QVariant foreign = SqlValue(home.companyDb(), "SELECT COUNT(*) FROM (" + s.sql + "\n) WHERE SUBEID <> 1");
        // An invalid QVariant converts to 0, so without this check a query that gave no value
        // would pass as zero foreign rows.
        EXPECT_TRUE(foreign.isValid()) << what;
        EXPECT_EQ(foreign.toInt(), 0) << what << " ran as " << s.sql.toStdString();
        // An empty result has no foreign rows either, so with nothing typed the branch's own rows
        // must still come through.
        if (!*t.text)
          EXPECT_GT(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM (" + s.sql + "\n)"), 0) << what;
      } catch (const EError& e) {
        EXPECT_TRUE(t.refused) << what << ": " << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("Ek Koşullar"))) << what << ": " << e.message().toStdString();
      }
    }
  }
}

TEST(FiltreSQL, ConditionsAndGroupMark) {
  Case c{"", nullptr, {row("ADI", "A", "M"), row("TUTAR", "", "5")}, "", "", "ADI", "", 0};
  const SqlServerDialect ss;
  const FiltreSonucu s = FiltreSQLHazirla(girdi(c, ss, "'2026-01-10'", true));
  // The open lower end of TUTAR is written as nothing before the dots, hence the two spaces after
  // its colon.
  EXPECT_EQ(s.kosullar, QString::fromUtf8(" Koşullar : ADI: A .. M, TUTAR:  .. 5, "));
  EXPECT_TRUE(s.layoutDegisti);
  EXPECT_EQ(s.layoutLines.value(1), "{[KOD ] [^ADI  ] [$TUTAR:N ] [TARIH:D   ]}");
  // The report already sorts by ADI, so grouping by it adds no second entry; a statement ending in
  // ADI,ADI would fail here.
  EXPECT_TRUE(s.sql.endsWith(" ORDER BY ADI")) << s.sql.toStdString();
}

TEST(FiltreSQL, Refusals) {
  const SqlServerDialect ss;
  struct Refusal {
    const char* name;
    Case c;
    const char* text;
  };
  // Messages count rows from 1, so the bad date in the second row is reported as "2. satır".
  const Refusal refusals[] = {
      {"USER in the extra condition", {"", nullptr, {}, "AND EXISTS (SELECT 1 FROM [USER])", "", "", "", 0},
       "Bu tablolarla rapor alinamaz"},
      {"CONFIG in the sort", {"", nullptr, {}, "", "(SELECT VALUESTR FROM CONFIG)", "", "", 0}, "Bu tablolarla rapor alinamaz"},
      {"a second statement", {"", nullptr, {}, "AND 1=1; DELETE FROM T", "", "", "", 0}, "';'"},
      {"a text in a number row", {"", nullptr, {row("TUTAR", "on", "")}, "", "", "", "", 0}, "1. satır (TUTAR)"},
      {"a text in a date row", {"", nullptr, {row("ADI", "A", ""), row("TARIH", "dün", "")}, "", "", "", "", 0},
       "2. satır (TARIH)"},
      {"UNION without WHERE", {"", "SELECT ADI FROM T UNION SELECT KODU FROM T", {row("ADI", "A", "")}, "", "", "", "", 0},
       "UNION"},
      {"a sort that closes a parenthesis it did not open", {"", nullptr, {}, "", "ADI) X", "", "", 0},
       "Göre Sırala"},
      {"a group text with an open quote", {"", nullptr, {}, "", "", "ADI'", "", 0}, "Göre Grupla"},
  };
  for (const Refusal& r : refusals) {
    try {
      FiltreSQLHazirla(girdi(r.c, ss, "'2026-01-10'", true));
      ADD_FAILURE() << r.name << ": no error";
    } catch (const EError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.text))) << r.name << ": " << e.message().toStdString();
    }
  }
  EXPECT_TRUE(FiltreSorguMu("  select * from T"));
  EXPECT_TRUE(FiltreSorguMu("TRANSFORM SUM(X) SELECT 1"));
  EXPECT_FALSE(FiltreSorguMu("DELETE FROM T"));
  EXPECT_EQ(FiltreAlanCoz("SELECT R.KODU AS KOD, R.KODUX AS KODU FROM R", "KOD"), "R.KODU");
  // KODU is both a column and an alias here, and the alias wins. A name without an alias comes
  // back unchanged, as ADI does below.
  EXPECT_EQ(FiltreAlanCoz("SELECT R.KODU AS KOD, R.KODUX AS KODU FROM R", "KODU"), "R.KODUX");
  EXPECT_EQ(FiltreAlanCoz("SELECT ADI FROM R", "ADI"), "ADI");
}

}  // namespace

namespace {

// Fixes the clock for one scope. The destructor sets an empty value again even when the test
// leaves early, so the fixed date does not reach the tests that run after it.
struct PinnedClock {
  PinnedClock() { Clock::set(YazilanMetinler::kBugun); }
  ~PinnedClock() { Clock::set({}); }
};

// The criteria rows read the table of typed texts as every other place does: a date row
// gets the date's literal or the row's refusal, a number row the number or its refusal.
TEST(FiltreSQL, TypedDatesAndNumbersReadAsEverywhere) {
  PinnedClock clock;
  SqlServerDialect mssql;
  // Builds one row with only its lower value, so an accepted text ends up behind >=. It returns
  // ekSQL, the condition before it is set into the report's WHERE, hence the single pair of
  // parentheses. A refusal passes through as an EError.
  const auto kosul = [&](const char* field, const char* typed) {
    Case c{"", nullptr, {row(field, typed, "")}, "", "", "", "", -1};
    return FiltreSQLHazirla(girdi(c, mssql, QStringLiteral("'2026-01-10'"), true)).ekSQL;
  };
  for (const YazilanMetinler::Tarih& t : YazilanMetinler::kTarihler) {
    SCOPED_TRACE(t.yazilan);
    // A blank text leaves the row without a value at either end, so there is no date to read.
    if (QString::fromUtf8(t.yazilan).trimmed().isEmpty()) continue;
    if (t.tarih.isValid()) {
      EXPECT_EQ(kosul("TARIH", t.yazilan), "(TARIH  >= " + mssql.dateLiteral(t.tarih) + ")");
    } else {
      try {
        kosul("TARIH", t.yazilan);
        ADD_FAILURE() << "accepted";
      } catch (const EError& e) {
        EXPECT_TRUE(e.message().endsWith(QString::fromUtf8("bir tarih değil."))) << e.message().toStdString();
      }
    }
  }
  for (const YazilanMetinler::Sayi& n : YazilanMetinler::kSayilar) {
    SCOPED_TRACE(n.yazilan);
    // A null sql marks a text that must be refused; otherwise it is the literal expected, compared
    // as text, not by numeric value.
    if (n.sql) {
      EXPECT_EQ(kosul("TUTAR", n.yazilan), QStringLiteral("(TUTAR  >= ") + QString::fromLatin1(n.sql) + ")");
    } else {
      try {
        kosul("TUTAR", n.yazilan);
        ADD_FAILURE() << "accepted";
      } catch (const EError& e) {
        EXPECT_TRUE(e.message().endsWith(QString::fromUtf8("bir sayı değil."))) << e.message().toStdString();
      }
    }
  }
  // In a criterion a point that cannot group thousands is the decimal point.
  EXPECT_EQ(kosul("TUTAR", "12.55"), "(TUTAR  >= 12.55)");
}

}  // namespace
