// Which literals of a composed statement are lifted into bound values, the shape the
// statement takes on SQLite, and the values with their types.
#include <gtest/gtest.h>

#include "platform/sql/SqlLiteralLifter.h"
#include "platform/sql/SqlServerToSqlite.h"

namespace {

using L = SqlLiteralLifter;

// The shape is built from the literals that the scan found in the same text, so both calls must
// get the same sql. A statement that is not lifted yields an empty text here.
QString shapeOf(const QString& sql) {
  const L::Scan s = L::scan(sql);
  return L::shape(s, sql, &SqlServerToSqlite::adapt).text;
}

struct Case {
  const char* sql;
  const char* shape;  // nullptr: runs as written
};

TEST(SqlLiteralLifter, ShapesOfTheSystemsStatements) {
  const Case cases[] = {
      {"SELECT * FROM REZKISI WHERE MKARTNO='1001'", "SELECT * FROM REZKISI WHERE MKARTNO=?"},
      {"SELECT  * FROM [REZKISI] WITH(NOLOCK ) WHERE ( (MKARTNO='00042') )",
       "SELECT  * FROM [REZKISI] WHERE ( (MKARTNO=?) )"},
      {"SELECT AD FROM REZKISI WHERE REZKISIID=12345", "SELECT AD FROM REZKISI WHERE REZKISIID=?"},
      {"SELECT ISNULL(SUM(BORC),0) FROM FOLYOISL WHERE RECID=5 AND DEPT=N'07'",
       "SELECT IFNULL(SUM(BORC),0) FROM FOLYOISL WHERE RECID=? AND DEPT=?"},
      {"SELECT TOP 1 AD FROM T WHERE A='x'", "SELECT AD FROM T WHERE A=? LIMIT 1"},
      {"INSERT INTO T (A,B,C) VALUES ('x', 5, -2.5)", "INSERT INTO T (A,B,C) VALUES (?, ?, -?)"},
      {"UPDATE T SET A=A+'.' WHERE ID=7", "UPDATE T SET A=A||? WHERE ID=?"},
      {"SELECT * FROM T WHERE A = '5' + B", "SELECT * FROM T WHERE A = ? + B"},
      {"SELECT * FROM T WHERE A IN (1,2,3) AND B LIKE 'ab%'", "SELECT * FROM T WHERE A IN (?,?,?) AND B LIKE ?"},
      {"SELECT * FROM T WHERE KNO IN (SELECT CIN.KNO FROM CIN WHERE ODANO='GISEMO') AND MKARTNO='1'",
       "SELECT * FROM T WHERE KNO IN (SELECT CIN.KNO FROM CIN WHERE ODANO=?) AND MKARTNO=?"},
      {"DELETE FROM T WHERE ID=3", "DELETE FROM T WHERE ID=?"},
      // The date-time form is a text; a date alone stays (the rewriting reads it).
      {"SELECT * FROM T WHERE D>='2024-01-05 00:00:00' AND E='2024-01-05'",
       "SELECT * FROM T WHERE D>=? AND E='2024-01-05'"},
      {"SELECT * FROM T WHERE A=? AND B='x' AND C=?", "SELECT * FROM T WHERE A=? AND B=? AND C=?"},
      // Not lifted at all.
      {"SELECT 'x' AS A, 5 FROM T", nullptr},
      {"SELECT A FROM T ORDER BY 1", nullptr},
      {"SELECT A, COUNT(*) FROM T WHERE B='x' GROUP BY A", nullptr},
      {"SELECT SUBSTR(A,1,3) FROM T WHERE B='x' GROUP BY SUBSTR(A,1,3)", nullptr},
      {"PRAGMA table_info('T')", nullptr},
      {"CREATE VIEW V AS SELECT * FROM T WHERE A='x'", nullptr},
      {"CREATE TRIGGER TR AFTER INSERT ON T BEGIN UPDATE U SET A='x'; END", nullptr},
      {"ATTACH DATABASE 'x.db' AS X", nullptr},
      {"ALTER TABLE T ADD COLUMN A INTEGER DEFAULT 5", nullptr},
      {"SELECT * FROM T LIMIT 10 OFFSET 20", nullptr},
      {"SELECT * FROM T WHERE A = :X AND B='y'", nullptr},
      {"SELECT * FROM T WHERE A = ?1 AND B='y'", nullptr},
      {"SELECT * FROM T WHERE CONVERT(VARCHAR(10), D, 121) = '2024-01-05'", nullptr},
      {"SELECT * FROM T WHERE CAST(A AS NVARCHAR(10)) = B", nullptr},
      {"SELECT * FROM T WHERE D = '2024-01-05'", nullptr},
      {"SELECT * FROM T WHERE B = X'00FF'", nullptr},
      {"SELECT * FROM T WHERE B = 0x1F", nullptr},
      {"SELECT * FROM T WHERE B = 99999999999999999999", nullptr},
      {"SELECT * FROM T WHERE A='x'; DELETE FROM T", nullptr},
      {"IF (SELECT COUNT(*) FROM PTARIH)=0 INSERT INTO PTARIH (TARIH) VALUES('2024-01-05 00:00:00')", nullptr},
      {"DECLARE @ID INT\rEXEC SPREADID2 'T', 'TID', @ID OUTPUT\rSELECT @ID", nullptr},
      {"SELECT * FROM 'T' WHERE A=B", nullptr},
  };
  for (const Case& c : cases) {
    // A null and an empty QString both convert to an empty std::string, so a case without a shape
    // compares equal to the empty text of a statement that runs as written.
    const QString expected = c.shape ? QString::fromUtf8(c.shape) : QString();
    EXPECT_EQ(shapeOf(QString::fromUtf8(c.sql)).toStdString(), expected.toStdString()) << c.sql;
  }
}

// The quotes decide the type: '00042' stays a text with its leading zeros, while the bare 00042
// becomes the integer 42. The last comparison already has a placeholder, which is counted but adds
// no value.
TEST(SqlLiteralLifter, ValuesKeepTheTypeOfTheirLiteral) {
  const QString sql = QString::fromUtf8(
      "SELECT * FROM T WHERE A='00042' AND B=00042 AND C=12.50 AND D=N'İş''te' AND E='' AND F=1e3 AND G=?");
  const L::Scan s = L::scan(sql);
  // The values are read by index below, so a scan that fails or finds another number of values has
  // to end the test here.
  ASSERT_TRUE(s.liftable);
  EXPECT_EQ(s.placeholders, 1);
  ASSERT_EQ(s.values.size(), 6u);
  EXPECT_EQ(s.values[0].kind, L::Kind::Text);
  EXPECT_EQ(s.values[0].text, "00042");
  EXPECT_EQ(s.values[1].kind, L::Kind::Integer);
  EXPECT_EQ(s.values[1].integer, 42);
  EXPECT_EQ(s.values[2].kind, L::Kind::Real);
  // A real carries its digits as written: a trip through a double would turn 12.50 into 12.5.
  EXPECT_EQ(s.values[2].text, "12.50");
  EXPECT_EQ(s.values[3].kind, L::Kind::Text);
  // The N prefix and the outer quotes are gone and the doubled quote is a single one, because a
  // bound value takes no SQL escaping.
  EXPECT_EQ(s.values[3].text, QString::fromUtf8("İş'te"));
  EXPECT_EQ(s.values[4].text, "");
  EXPECT_EQ(s.values[5].kind, L::Kind::Real);
  const L::Shape sh = L::shape(s, sql, &SqlServerToSqlite::adapt);
  EXPECT_EQ(sh.text, "SELECT * FROM T WHERE A=? AND B=? AND C=? AND D=? AND E=? AND F=? AND G=?");
  // One entry for each ? of the shape, from left to right: an index into the scanned values, or -1
  // for a placeholder the caller wrote. The caller's own value for G therefore belongs at the
  // seventh position.
  EXPECT_EQ(sh.order, (std::vector<int>{0, 1, 2, 3, 4, 5, -1}));
}

// The key leaves out the values but keeps their kinds and number. '1001' and '27' both read as
// numbers and give one key in spite of their different lengths.
TEST(SqlLiteralLifter, StatementsDifferingInTheirValuesShareOneKey) {
  const L::Scan a = L::scan("SELECT * FROM REZKISI WHERE MKARTNO='1001' AND KNO=5");
  const L::Scan b = L::scan("SELECT * FROM REZKISI WHERE MKARTNO='27' AND KNO=123456");
  const L::Scan c = L::scan("SELECT * FROM REZKISI WHERE MKARTNO='ABC' AND KNO=5");
  const L::Scan d = L::scan("SELECT * FROM REZKISI WHERE MKARTNO IN ('1','2') AND KNO=5");
  EXPECT_EQ(a.key, b.key);
  // A text that reads as a number is a kind of its own to the rewriting of '+'.
  EXPECT_NE(a.key, c.key);
  // An IN list of another length is another shape.
  EXPECT_NE(a.key, d.key);
}

// A text read against one scanned before: only where a scan of it would give the same key
// and values.
TEST(SqlLiteralLifter, ATextWithOtherValuesIsReadAgainstOneScannedBefore) {
  struct MatchCase {
    const char* scanned;
    const char* other;
    bool matches;
  };
  const MatchCase cases[] = {
      {"SELECT AD FROM REZKISI WHERE REZKISIID=12345", "SELECT AD FROM REZKISI WHERE REZKISIID=7", true},
      {"SELECT * FROM REZKISI WHERE MKARTNO='1001'", "SELECT * FROM REZKISI WHERE MKARTNO='00042'", true},
      {"SELECT * FROM T WHERE A='x' AND B=N'a'", "SELECT * FROM T WHERE A='O''Brien' AND B=N'İş'", true},
      {"SELECT * FROM T WHERE C=12.50", "SELECT * FROM T WHERE C=7", true},
      {"SELECT * FROM T WHERE A=.5", "SELECT * FROM T WHERE A=.25", true},
      // A text that reads as a number is another kind; a date alone stays in the text.
      {"SELECT * FROM REZKISI WHERE MKARTNO='1001'", "SELECT * FROM REZKISI WHERE MKARTNO='ABC'", false},
      {"SELECT * FROM T WHERE A='x'", "SELECT * FROM T WHERE A='2024-01-05'", false},
      {"SELECT * FROM T WHERE A='x'", "SELECT * FROM T WHERE A=5", false},
      {"SELECT * FROM T WHERE A=5", "SELECT * FROM T WHERE A=99999999999999999999", false},
      {"SELECT * FROM T WHERE A=5", "SELECT * FROM T WHERE A=8815000000000000001", false},
      {"SELECT * FROM T WHERE A='x'", "SELECT * FROM T WHERE A='\xee\x80\x80'", false},
      // The text around the values differs, or a value takes more of it.
      {"SELECT AD FROM REZKISI WHERE REZKISIID=5", "SELECT AD FROM REZKISI2 WHERE REZKISIID=5", false},
      {"SELECT * FROM T WHERE A='x'", "SELECT * FROM T WHERE A='x' OR 1=1 --", false},
      {"SELECT * FROM T WHERE A IN (1,2)", "SELECT * FROM T WHERE A IN (1,2,3)", false},
      {"SELECT * FROM T WHERE A=B12.5", "SELECT * FROM T WHERE A=B125", false},
      {"SELECT * FROM T WHERE A=5 AND B=1", "SELECT * FROM T WHERE A=5abc AND B=1", false},
  };
  for (const MatchCase& c : cases) {
    const QString scanned = QString::fromUtf8(c.scanned), other = QString::fromUtf8(c.other);
    SCOPED_TRACE(c.other);
    const L::Scan s = L::scan(scanned);
    // The match works from the literals of this scan, so the scanned text must be liftable before
    // it can serve as the pattern.
    ASSERT_TRUE(s.liftable);
    std::vector<L::Value> values;
    // The literals say where the values sit in the scanned text; the text between them has to be
    // the same in the other one. The values are looked at only after a match.
    ASSERT_EQ(L::match(scanned, s.literals, other, &values), c.matches);
    if (!c.matches) continue;
    // A full scan of the other text is the reference: the shortcut must give the same key and,
    // value by value, the same kind, text and integer.
    const L::Scan o = L::scan(other);
    ASSERT_TRUE(o.liftable);
    EXPECT_EQ(o.key, s.key);
    ASSERT_EQ(values.size(), o.values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(values[i].kind, o.values[i].kind);
      EXPECT_EQ(values[i].text, o.values[i].text);
      EXPECT_EQ(values[i].integer, o.values[i].integer);
    }
  }
}

TEST(SqlLiteralLifter, QuotesNulBytesAndSentinelLookalikesInValues) {
  // The text is worked through by its length, so a NUL inside a literal does not end it: the first
  // value is a, NUL, b and has three characters.
  QString nul = QStringLiteral("SELECT * FROM T WHERE A='a");
  nul += QChar(0);
  nul += QStringLiteral("b' AND B='O''Brien' AND C=''''");
  const L::Scan s = L::scan(nul);
  ASSERT_TRUE(s.liftable);
  ASSERT_EQ(s.values.size(), 3u);
  EXPECT_EQ(s.values[0].text.size(), 3);
  EXPECT_EQ(s.values[0].text[1], QChar(0));
  EXPECT_EQ(s.values[1].text, "O'Brien");
  EXPECT_EQ(s.values[2].text, "'");
  EXPECT_EQ(L::shape(s, nul, &SqlServerToSqlite::adapt).text, "SELECT * FROM T WHERE A=? AND B=? AND C=?");
  // Texts holding the characters the sentinels are made of run as written.
  QString odd = QStringLiteral("SELECT * FROM T WHERE A='x");
  // Appended by its code, U+E000, since the character has no visible form. The match cases above
  // write the same one as the UTF-8 bytes EE 80 80.
  odd += QChar(0xE000);
  odd += QStringLiteral("1'");
  EXPECT_FALSE(L::scan(odd).liftable);
  // This number fits a signed 64-bit integer, so it is not refused for its size: as a bare number
  // it can be taken for a sentinel, just like the text above.
  EXPECT_FALSE(L::scan("SELECT * FROM T WHERE A=8815000000000000001").liftable);
}

}  // namespace
