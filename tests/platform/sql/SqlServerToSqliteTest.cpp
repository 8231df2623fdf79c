/*
 * Checks the rewriting of SQL Server statements for SQLite at three levels. Tables of text pairs
 * go through checkRewrites and compare the rewritten text exactly, down to the spaces. Other tests
 * run the adapted text on an in-memory database and compare the values or rows, which also
 * exercises functions SQLite lacks by itself, such as DATEADD, todate and leftstr. One test goes
 * through TNorvaneDB to see that Exec adapts by itself and still reports the caller's text. Each
 * test that runs SQL creates its own database, while the Clock is shared and has to be cleared by
 * the test that sets it.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/data/NorvaneDB.h"
#include "platform/os/Clock.h"
#include "platform/sql/SqlServerToSqlite.h"
#include "platform/sql/SqliteDialect.h"
#include "platform/sql/SqliteExtensions.h"
#include "tests/support/SqliteTestDb.h"

namespace {

struct Rewrite {
  const char* from;
  const char* to;  // nullptr: unchanged
};

// Uses EXPECT, so one wrong rewrite does not hide the ones after it. The source text is added to
// the failure because the two compared texts alone may not show which case they came from.
void checkRewrites(std::initializer_list<Rewrite> cases) {
  for (const Rewrite& c : cases) {
    const QString from = QString::fromUtf8(c.from);
    // Without a target the source itself is expected, which makes every nullptr case a check that
    // not even a space changes.
    const QString expected = c.to ? QString::fromUtf8(c.to) : from;
    EXPECT_EQ(SqlServerToSqlite::adapt(from).toStdString(), expected.toStdString()) << "from: " << c.from;
  }
}

class MemoryDb : public SqliteTestDb {
 public:
  // First column of the first row of the adapted statement; an error text on failure.
  QVariant adapted(const QString& sqlServerText) {
    const QString sql = SqlServerToSqlite::adapt(sqlServerText);
    QSqlQuery q(db());
    // The error comes back as an ordinary value, so the caller's comparison fails and prints both
    // the message and the SQL that really ran.
    if (!q.exec(sql)) return QStringLiteral("ERROR: ") + q.lastError().text() + QStringLiteral(" in ") + sql;
    // No row gives an invalid QVariant, which reads as an empty text or 0. A case expecting one of
    // these could not tell it from a missing row.
    return q.next() ? q.value(0) : QVariant();
  }
};

}  // namespace

// A hint is taken out together with the blanks before it, so one space is left between the
// neighbours. X(NOLOCK)WHERE has no blank to keep and gets one, as XWHERE would be a single name;
// [X]WHERE needs none because the bracket ends the name. A WITH that opens a common table
// expression must survive, even when a hint inside it goes.
TEST(SqlServerToSqlite, TableHintsRemoved) {
  checkRewrites({
      {"SELECT  * FROM [REZKISI] WITH(NOLOCK ) WHERE ( (KNO=5) ) ORDER BY AD ",
       "SELECT  * FROM [REZKISI] WHERE ( (KNO=5) ) ORDER BY AD "},
      {"SELECT TARIH FROM PTARIH WITH (NOLOCK)", "SELECT TARIH FROM PTARIH"},
      {"SELECT * FROM T WITH(NOLOCK , INDEX=IX_A) WHERE A=1", "SELECT * FROM T WHERE A=1"},
      {"SELECT * FROM T WITH (INDEX(IX_A, IX_B)) WHERE A=1", "SELECT * FROM T WHERE A=1"},
      {"SELECT * FROM T WITH (INDEX=IX) WHERE A=1", "SELECT * FROM T WHERE A=1"},
      {"UPDATE T WITH (ROWLOCK) SET A=1", "UPDATE T SET A=1"},
      {"SELECT * FROM T WITH(UPDLOCK, HOLDLOCK)", "SELECT * FROM T"},
      {"SELECT SIRANO FROM SAYACLAR (NOLOCK) WHERE [TABLENAME] = 'X'",
       "SELECT SIRANO FROM SAYACLAR WHERE [TABLENAME] = 'X'"},
      {"SELECT * FROM REZKISI R (NOLOCK) JOIN FOLYOISL F (NOLOCK) ON F.KNO=R.KNO",
       "SELECT * FROM REZKISI R JOIN FOLYOISL F ON F.KNO=R.KNO"},
      {"SELECT * FROM [X](NOLOCK)WHERE A=1", "SELECT * FROM [X]WHERE A=1"},
      {"SELECT * FROM X(NOLOCK)WHERE A=1", "SELECT * FROM X WHERE A=1"},
      {"SELECT * FROM A WITH(NOLOCK), B WITH(NOLOCK) WHERE A.K=B.K", "SELECT * FROM A, B WHERE A.K=B.K"},
      // Common table expressions stay.
      {"WITH C AS (SELECT A FROM T WITH(NOLOCK)) SELECT * FROM C", "WITH C AS (SELECT A FROM T) SELECT * FROM C"},
      {"WITH RECURSIVE R(N) AS (SELECT 1 UNION ALL SELECT N+1 FROM R WHERE N<3) SELECT N FROM R", nullptr},
      {"INSERT INTO T (NO, AD) VALUES (1, 'x')", nullptr},
      {"SELECT COUNT(NO) FROM T", nullptr},
  });
}

// The number moves to the end of the SELECT it belongs to: before the closing parenthesis of a
// subquery, before a final semicolon and before a trailing comment, which would otherwise swallow
// the LIMIT. In a UNION a LIMIT at the end would cut the whole result and not one branch, so those
// stay. TOP (?) stays too: moved behind B = ?, it would swap the two bound values.
TEST(SqlServerToSqlite, TopBecomesLimit) {
  checkRewrites({
      {"SELECT TOP 1 * FROM LOG", "SELECT * FROM LOG LIMIT 1"},
      {"SELECT TOP 1 ID FROM LOCATIONS WHERE REFTYPE = 1 AND REFID = 2",
       "SELECT ID FROM LOCATIONS WHERE REFTYPE = 1 AND REFID = 2 LIMIT 1"},
      {"SELECT TOP (5) A FROM T ORDER BY A DESC;", "SELECT A FROM T ORDER BY A DESC LIMIT 5;"},
      {"SELECT DISTINCT TOP 10 A FROM T", "SELECT DISTINCT A FROM T LIMIT 10"},
      {"SELECT A FROM T WHERE B IN (SELECT TOP 3 B FROM U ORDER BY C) ORDER BY A",
       "SELECT A FROM T WHERE B IN (SELECT B FROM U ORDER BY C LIMIT 3) ORDER BY A"},
      {"SELECT TOP 1 A, (SELECT TOP 1 B FROM U) FROM T", "SELECT A, (SELECT B FROM U LIMIT 1) FROM T LIMIT 1"},
      {"SELECT TOP 0 * FROM STOK ", "SELECT * FROM STOK LIMIT 0 "},
      {"SELECT TOP 1 * FROM T -- son kayıt\n", "SELECT * FROM T LIMIT 1 -- son kayıt\n"},
      {"SELECT TOP 1 * FROM T WITH(NOLOCK) ORDER BY K\n)", nullptr},  // unbalanced: left to SQLite
      {"SELECT TOP 1 T.LANGSENT, D.TRANSLATION FROM LANGSENT T\nINNER JOIN LANGSENTD D ON T.LANGSENTID = D.LANGSENTID",
       "SELECT T.LANGSENT, D.TRANSLATION FROM LANGSENT T\nINNER JOIN LANGSENTD D ON T.LANGSENTID = D.LANGSENTID LIMIT 1"},
      {"INSERT INTO X (A) SELECT TOP 2 A FROM T ORDER BY A", "INSERT INTO X (A) SELECT A FROM T ORDER BY A LIMIT 2"},
      {"SELECT TOP 100 PERCENT A FROM T ORDER BY A", "SELECT A FROM T ORDER BY A"},
      {"SELECT /*ilk*/ TOP 1 A FROM T", "SELECT /*ilk*/  A FROM T LIMIT 1"},
      // Not expressible as a LIMIT of that SELECT alone: left for SQLite to refuse.
      {"SELECT TOP 10 PERCENT A FROM T", nullptr},
      {"SELECT TOP (?) A FROM T WHERE B = ?", nullptr},
      {"SELECT TOP (@N) A FROM T", nullptr},
      {"SELECT TOP 5 WITH TIES A FROM T ORDER BY A", nullptr},
      {"SELECT TOP 5 A FROM T UNION SELECT B FROM U", nullptr},
      {"SELECT A FROM T UNION ALL SELECT TOP 5 B FROM U", nullptr},
      {"UPDATE TOP (5) T SET A=1", nullptr},
      {"DELETE TOP (5) FROM T", nullptr},
      {"SELECT TOP FROM T", nullptr},
  });
}

// ISNULL is renamed only as a call with a parenthesis, since A ISNULL without one is a test for
// NULL in SQLite. Of the prefixed literals only N'..' loses its letter: dropping the X of X'4E'
// would turn a one-byte blob into the two-character text 4E.
TEST(SqlServerToSqlite, IsNullAndNationalLiterals) {
  checkRewrites({
      {"SELECT USERID,KODU,ISNULL(ADI,KODU) AS ADI,GOREVI FROM [USER]",
       "SELECT USERID,KODU,IFNULL(ADI,KODU) AS ADI,GOREVI FROM [USER]"},
      {"SELECT ISNULL (A, 0) FROM T", "SELECT IFNULL (A, 0) FROM T"},
      {"SELECT USERID FROM [USER] WHERE ISNULL(SIFRESI,'')<>'' AND ISNULL(SIFRESIFRELI,0)=0",
       "SELECT USERID FROM [USER] WHERE IFNULL(SIFRESI,'')<>'' AND IFNULL(SIFRESIFRELI,0)=0"},
      {"SELECT * FROM T WHERE AD = N'Ali''nin' OR AD=n'x'", "SELECT * FROM T WHERE AD = 'Ali''nin' OR AD='x'"},
      {"INSERT INTO T (A) VALUES (N'')", "INSERT INTO T (A) VALUES ('')"},
      // SQLite's own postfix ISNULL, and X'..' blobs, stay.
      {"SELECT A FROM T WHERE A ISNULL OR B NOTNULL", nullptr},
      {"SELECT X'4E' FROM T", nullptr},
      {"SELECT LEN(A), GETDATE(), NEWID(), CHARINDEX('a', A) FROM T", nullptr},
  });
}

// A '+' becomes || only when an operand is known to be text, such as a literal, a text function or
// a conversion to NVARCHAR. Two bare columns prove nothing and keep '+'. A literal that reads as a
// number, like '5', may be meant as arithmetic, and a number later in the chain, as in 'x' + A +
// 1, leaves the whole chain alone.
TEST(SqlServerToSqlite, ConcatenationBecomesPipes) {
  // The added parentheses matter for the result: with A = 3, 'N' || A * 2 would be read as ('N' ||
  // A) * 2 and give 0, where 'N' || (A * 2) gives N6. A leading minus binds tighter than || and
  // needs none.
  checkRewrites({
      {"SELECT MKARTNO+'.'+AD FROM T", "SELECT MKARTNO||'.'||AD FROM T"},
      {"SELECT A + ' ' + B AS C FROM T", "SELECT A || ' ' || B AS C FROM T"},
      {"SELECT * FROM T WHERE AD LIKE '%' + ? + '%'", "SELECT * FROM T WHERE AD LIKE '%' || ? || '%'"},
      {"SELECT ISNULL(A,'') + ISNULL(B,'') FROM T", "SELECT IFNULL(A,'') || IFNULL(B,'') FROM T"},
      {"SELECT COALESCE(A, B, N'-') + C FROM T", "SELECT COALESCE(A, B, '-') || C FROM T"},
      {"SELECT UPPER(A) + B, LTRIM(C)+RTRIM(D) FROM T", "SELECT UPPER(A) || B, LTRIM(C)||RTRIM(D) FROM T"},
      {"SELECT SUBSTRING(A,1,2) + REPLACE(B,'x','y') FROM T", "SELECT SUBSTRING(A,1,2) || REPLACE(B,'x','y') FROM T"},
      {"SELECT CONVERT(NVARCHAR, KNO) + AD FROM T", "SELECT CAST(KNO AS TEXT) || AD FROM T"},
      {"SELECT CAST(KNO AS NVARCHAR(10)) + AD FROM T", "SELECT CAST(KNO AS NVARCHAR(10)) || AD FROM T"},
      {"SELECT LEFT(AD, 3) + RIGHT(SOYAD, 1) FROM T", "SELECT leftstr(AD, 3) || rightstr(SOYAD, 1) FROM T"},
      {"SELECT A + (' ' + B) FROM T", "SELECT A || (' ' || B) FROM T"},
      {"SELECT A + (B + '-') + C FROM T", "SELECT A || (B || '-') || C FROM T"},
      {"SELECT CASE WHEN A=1 THEN 'X' ELSE B END + C FROM T", "SELECT CASE WHEN A=1 THEN 'X' ELSE B END || C FROM T"},
      {"SELECT CASE WHEN A='x'+B THEN 1 END FROM T", "SELECT CASE WHEN A='x'||B THEN 1 END FROM T"},
      {"SELECT CHARINDEX(',' + A + ',', B) FROM T", "SELECT CHARINDEX(',' || A || ',', B) FROM T"},
      {"SELECT T.AD + ' ' + [T].[SOYAD] FROM T", "SELECT T.AD || ' ' || [T].[SOYAD] FROM T"},
      {"SELECT A + ' ' + B COLLATE NOCASE FROM T", "SELECT A || ' ' || B COLLATE NOCASE FROM T"},
      // || binds tighter than * and -: such operands keep their grouping.
      {"SELECT 'N' + A * 2 FROM T", "SELECT 'N' || (A * 2) FROM T"},
      {"SELECT A - B + 'x' FROM T", "SELECT (A - B) || 'x' FROM T"},
      {"SELECT 'Tutar: ' + CONVERT(NVARCHAR, A * 2) FROM T", "SELECT 'Tutar: ' || CAST(A * 2 AS TEXT) FROM T"},
      {"SELECT -A + 'x' FROM T", "SELECT -A || 'x' FROM T"},
      {"UPDATE T SET A = A + 'x' WHERE B = 1", "UPDATE T SET A = A || 'x' WHERE B = 1"},
      // Arithmetic stays: unknown types, numbers, and SQLite's own idioms.
      {"SELECT COL1+COL2 FROM T", nullptr},
      {"SELECT A + 1, B + ? FROM T", nullptr},
      {"SELECT '5' + A FROM T", nullptr},
      {"SELECT 'x' + A + 1 FROM T", nullptr},
      {"SELECT REPLACE(A, ',', '.') + 0 FROM T", nullptr},
      {"SELECT strftime('%Y', D) + 1, substr(D, 1, 4) + 1 FROM T", nullptr},
      {"SELECT ISNULL(A, 0) + ISNULL(B, 0) FROM T", "SELECT IFNULL(A, 0) + IFNULL(B, 0) FROM T"},
      {"SELECT (SELECT MAX(A) FROM U) + 1 FROM T", nullptr},
      {"SELECT A || B, +A FROM T", nullptr},
      {"SELECT A FROM T WHERE B = 'x' AND C + D > 2", nullptr},
  });
}

// The style number picks the strftime format, and the length adds a substr only where it cuts
// something: VARCHAR(5) shortens the eight characters of style 108, while NVARCHAR(19) holds all
// of style 120. A style without a format here, such as 106, leaves the call as written, so SQLite
// reports it instead of returning a wrong text.
TEST(SqlServerToSqlite, ConvertAndCast) {
  // A conversion to a date text depends on where it stands. In a select list it becomes strftime
  // and shows the date alone; compared with date literals it becomes todate, and the literals gain
  // 00:00:00, so that both sides have the same form. A DECIMAL without a scale has no decimals and
  // is therefore rounded before the cast to INTEGER, which by itself would cut.
  checkRewrites({
      {"SELECT CONVERT(NVARCHAR,SAAT,108) FROM T", "SELECT strftime('%H:%M:%S', SAAT) FROM T"},
      {"SELECT CONVERT(VARCHAR(5), SAAT, 108) FROM T", "SELECT substr(strftime('%H:%M:%S', SAAT), 1, 5) FROM T"},
      {" (CONVERT(NVARCHAR(10),TARIH,121) BETWEEN '2024-01-01' AND '2024-01-31')",
       " (todate(TARIH) BETWEEN '2024-01-01 00:00:00' AND '2024-01-31 00:00:00')"},
      {" ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5) = '10:30')",
       " ( SUBSTRING(strftime('%H:%M:%S', SAAT),1,5) = '10:30')"},
      {"SELECT CONVERT(VARCHAR(10), TARIH, 104) FROM T", "SELECT strftime('%d.%m.%Y', TARIH) FROM T"},
      {"SELECT CONVERT(CHAR(10), TARIH, 103) FROM T", "SELECT strftime('%d/%m/%Y', TARIH) FROM T"},
      {"SELECT CONVERT(NVARCHAR(8), TARIH, 112) FROM T", "SELECT strftime('%Y%m%d', TARIH) FROM T"},
      {"SELECT CONVERT(NVARCHAR(19), TARIH, 120) FROM T", "SELECT strftime('%Y-%m-%d %H:%M:%S', TARIH) FROM T"},
      {"SELECT CONVERT(NVARCHAR, TARIH, 23) FROM T", "SELECT strftime('%Y-%m-%d', TARIH) FROM T"},
      {"SELECT CONVERT(NVARCHAR, A) FROM T", "SELECT CAST(A AS TEXT) FROM T"},
      {"SELECT CONVERT(NVARCHAR(MAX), A) FROM T", "SELECT CAST(A AS TEXT) FROM T"},
      {"SELECT CONVERT(NVARCHAR(20), A) FROM T", "SELECT substr(CAST(A AS TEXT), 1, 20) FROM T"},
      {"SELECT CONVERT(INT, A), CONVERT(BIGINT, '12') FROM T",
       "SELECT CAST(A AS INTEGER), CAST('12' AS INTEGER) FROM T"},
      {"SELECT CONVERT(FLOAT, A) FROM T", "SELECT CAST(A AS REAL) FROM T"},
      {"SELECT CONVERT(NUMERIC(18,2), A) FROM T", "SELECT round(CAST(A AS NUMERIC), 2) FROM T"},
      {"SELECT CONVERT(MONEY, A) FROM T", "SELECT round(CAST(A AS NUMERIC), 4) FROM T"},
      {"SELECT CONVERT(DECIMAL, A) FROM T", "SELECT CAST(round(CAST(A AS NUMERIC)) AS INTEGER) FROM T"},
      {"SELECT CONVERT(BIT, 1) AS SECIM FROM T", "SELECT (CAST(1 AS INTEGER) <> 0) AS SECIM FROM T"},
      {"SELECT CONVERT(DATETIME, A) FROM T", "SELECT todatetime(A) FROM T"},
      {"SELECT CONVERT(DATE, A, 120) FROM T", "SELECT todate(A) FROM T"},
      {"SELECT CONVERT(NVARCHAR, CONVERT(INT, A)) FROM T", "SELECT CAST(CAST(A AS INTEGER) AS TEXT) FROM T"},
      {"SELECT CONVERT(INT, (SELECT TOP 1 B FROM U)) FROM T", "SELECT CAST((SELECT B FROM U LIMIT 1) AS INTEGER) FROM T"},
      {"SELECT CONVERT(NVARCHAR, 'x' + A * 2) FROM T", "SELECT CAST('x' || (A * 2) AS TEXT) FROM T"},
      {"SELECT CONVERT(INT, /* sayı */ A) FROM T", "SELECT CAST( /* sayı */ A AS INTEGER) FROM T"},
      {"SELECT CAST(A AS DATETIME), CAST(B AS DATE) FROM T", "SELECT todatetime(A), todate(B) FROM T"},
      {"SELECT CAST(A AS NVARCHAR(MAX)) FROM T", "SELECT CAST(A AS TEXT) FROM T"},
      {"SELECT CAST(CASE WHEN A = 1 THEN B END AS DATETIME) FROM T", "SELECT todatetime(CASE WHEN A = 1 THEN B END) FROM T"},
      // Fine on SQLite already, or without an equivalent: left alone.
      {"SELECT CAST(A AS INTEGER), CAST(A AS NVARCHAR(10)), CAST(A AS NUMERIC(18,2)) FROM T", nullptr},
      {"SELECT CONVERT(VARCHAR, A, 106) FROM T", nullptr},
      {"SELECT CONVERT(DATETIME, A, 104) FROM T", nullptr},
      {"SELECT CONVERT(XML, A) FROM T", nullptr},
      {"SELECT CONVERT(NVARCHAR, A, ?) FROM T", nullptr},
  });
}

// The schema dbo is dropped in any case and with or without brackets, but a database name before
// it stays, as it names an attached database. A date part is quoted because SQLite would take a
// bare day for a column.
TEST(SqlServerToSqlite, NamesIdentityAndDateParts) {
  // IDENT_CURRENT reads sqlite_sequence, which has rows only for AUTOINCREMENT tables, and takes
  // the table of the named database when the text has one. The comparison ignores case, as
  // sqlite_sequence holds the name in the spelling used at creation.
  checkRewrites({
      {"SELECT * FROM DUDEREVIDO.dbo.LANGDICT", "SELECT * FROM DUDEREVIDO.LANGDICT"},
      {"SELECT UUID FROM DUDEREVIDO..REPORTS   WHERE REPORTNAME='x'",
       "SELECT UUID FROM DUDEREVIDO.REPORTS   WHERE REPORTNAME='x'"},
      {"INSERT INTO DUDEREVIDO.DBO.SIRKETLER (SIRKETADI) VALUES ('x')",
       "INSERT INTO DUDEREVIDO.SIRKETLER (SIRKETADI) VALUES ('x')"},
      {"SELECT * FROM dbo.STOK", "SELECT * FROM STOK"},
      {"SELECT * FROM [dbo].[STOK]", "SELECT * FROM [STOK]"},
      {"SELECT X.dbo.T.A FROM X.dbo.T", "SELECT X.T.A FROM X.T"},
      {"SELECT @@IDENTITY", "SELECT last_insert_rowid()"},
      {"SELECT SCOPE_IDENTITY()", "SELECT last_insert_rowid()"},
      {"SELECT IDENT_CURRENT('STOK')", "SELECT (SELECT seq FROM sqlite_sequence WHERE name = 'STOK' COLLATE NOCASE)"},
      {"SELECT IDENT_CURRENT(N'DUDEREVIDO.dbo.LANGDICT')",
       "SELECT (SELECT seq FROM \"DUDEREVIDO\".sqlite_sequence WHERE name = 'LANGDICT' COLLATE NOCASE)"},
      {"SELECT IDENT_CURRENT('A''B')", "SELECT (SELECT seq FROM sqlite_sequence WHERE name = 'A''B' COLLATE NOCASE)"},
      {"SELECT DATEADD(day, 1, TARIH) FROM T", "SELECT DATEADD('day', 1, TARIH) FROM T"},
      {"SELECT DATEDIFF(d, A, B), DATEDIFF(\"d\", A, B) FROM T", "SELECT DATEDIFF('d', A, B), DATEDIFF('d', A, B) FROM T"},
      {"SELECT DATEPART(dw, A) FROM T", "SELECT DATEPART('dw', A) FROM T"},
      {"SELECT DATEADD('day', 1, A), YEAR(A), MONTH(A), DAY(A) FROM T", nullptr},
      {"SELECT sys.objects.name FROM sys.objects", nullptr},
  });
}

// Literals, quoted names and comments are never touched, nor is SQL written for SQLite.
TEST(SqlServerToSqlite, LeavesLiteralsCommentsAndSqliteSql) {
  // Each kind of quoting has its own end, so a quote inside a comment or a bracketed name opens no
  // literal. An unterminated literal or comment reaches to the end of the text, and the hint
  // inside it is left alone with the rest.
  checkRewrites({
      {"SELECT 'WITH(NOLOCK) TOP 5 a+b ISNULL( N''x'' dbo.T' FROM T", nullptr},
      {"SELECT A /* WITH(NOLOCK) TOP 5 + ' */ FROM T -- SELECT TOP 5 'x'+y ISNULL(", nullptr},
      {"SELECT \"TOP 5\", [a+'b'], [dbo.x] FROM T", nullptr},
      {"SELECT A FROM T WHERE B LIKE '[abc]%'", nullptr},
      {"SELECT * INTO #TMP FROM T", nullptr},
      {"DECLARE @X INT", nullptr},
      {"IF NOT EXISTS (SELECT 1 FROM T) INSERT INTO T (A) VALUES (1)", nullptr},
      {"SELECT IFNULL(A,'') || B, datetime('now', '+1 day') FROM T LIMIT 5 OFFSET 2", nullptr},
      {"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", nullptr},
      {"CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, AD TEXT COLLATE NOCASE DEFAULT '')", nullptr},
      {"SELECT A FROM T WHERE K = :key AND L = ?1", nullptr},
      {"SELECT 'unterminated FROM T WITH(NOLOCK)", nullptr},
      {"SELECT A FROM T /* open comment WITH(NOLOCK)", nullptr},
      {"", nullptr},
  });
}

// Several rewrites meet in one statement and must not disturb each other: ISNULL and CONVERT have
// to count as text for the '+' between them, and the LIMIT still has to land after the ORDER BY
// although the hint before it is gone.
TEST(SqlServerToSqlite, CombinedStatement) {
  checkRewrites({
      {"SELECT TOP 1 ISNULL(AD,'') + ' ' + CONVERT(NVARCHAR,SAAT,108) AS X FROM [REZKISI] WITH(NOLOCK) "
       "WHERE AD LIKE N'%a%' ORDER BY KNO DESC",
       "SELECT IFNULL(AD,'') || ' ' || strftime('%H:%M:%S', SAAT) AS X FROM [REZKISI] "
       "WHERE AD LIKE '%a%' ORDER BY KNO DESC LIMIT 1"},
  });
}

// The adapted statements run on SQLite and give what SQL Server gives.
TEST(SqlServerToSqlite, RunsOnSqlite) {
  MemoryDb db;
  // Dates and times are kept as text with the largest unit first, so comparing them as text orders
  // them in time. AUTOINCREMENT is needed for IDENT_CURRENT, which finds its number in
  // sqlite_sequence.
  db.exec(QStringLiteral("CREATE TABLE REZKISI (KNO INTEGER PRIMARY KEY AUTOINCREMENT, AD TEXT COLLATE NOCASE, "
                         "SOYAD TEXT COLLATE NOCASE, MKARTNO TEXT, SAAT TEXT, TARIH TEXT, TUTAR NUMERIC)"));
  // The rows get KNO 1 to 3 in this order, and the cases below pick them by that number. Each of
  // AD and SOYAD is NULL once, for the ISNULL and CASE cases.
  db.exec(QString::fromUtf8("INSERT INTO REZKISI (AD, SOYAD, MKARTNO, SAAT, TARIH, TUTAR) VALUES "
                            "('Ali', 'Kaya', 'M1', '14:30:05', '2024-03-05 09:15:00', 12.345),"
                            "('Ayşe', NULL, 'M2', '08:05:00', '2024-01-31 00:00:00', 7),"
                            "(NULL, 'Demir', 'M3', '23:59:59', '2023-12-31 23:59:59', 0.5)"));
  QString error;
  // The second database is attached under the name that the statements use as a prefix. Without it
  // the LANGDICT table could not be created, so a failure ends the test.
  ASSERT_TRUE(SqliteExtensions::attach(db.db(), QStringLiteral(":memory:"), QStringLiteral("DUDEREVIDO"), &error))
      << error.toStdString();
  db.exec(QStringLiteral("CREATE TABLE DUDEREVIDO.LANGDICT (ID INTEGER PRIMARY KEY AUTOINCREMENT, TR TEXT, EN TEXT)"));
  db.exec(QStringLiteral("INSERT INTO DUDEREVIDO.LANGDICT (TR, EN) VALUES ('Evet', 'Yes')"));

  struct Case {
    const char* sql;
    QVariant expected;
  };
  // In the first case all three times lie after 08:00, so the descending order picks KNO 3, whose
  // missing AD turns into '?'. The date cases lie on edges: a month after 31 January 2024 is 29
  // February, and two seconds across midnight count as one day in DATEDIFF.
  const Case cases[] = {
      {"SELECT TOP 1 ISNULL(AD,'?') + ' ' + CONVERT(NVARCHAR,SAAT,108) FROM [REZKISI] WITH(NOLOCK ) "
       "WHERE SAAT > N'08:00' ORDER BY KNO DESC",
       "? 23:59:59"},
      {"SELECT TOP 1 AD + ' ' + CONVERT(VARCHAR(5), SAAT, 108) FROM REZKISI WITH (NOLOCK) WHERE SOYAD LIKE N'%a%'",
       "Ali 14:30"},
      {"SELECT MKARTNO+'.'+CONVERT(NVARCHAR,KNO) FROM REZKISI (NOLOCK) WHERE KNO=2", "M2.2"},
      {"SELECT CONVERT(NVARCHAR(10), TARIH, 104) FROM REZKISI WHERE KNO=1", "05.03.2024"},
      {"SELECT CONVERT(VARCHAR(10), TARIH, 121) FROM dbo.REZKISI WHERE KNO=1", "2024-03-05"},
      {"SELECT CONVERT(NVARCHAR, TARIH, 112) FROM REZKISI WHERE KNO=3", "20231231"},
      {"SELECT CONVERT(NUMERIC(18,2), TUTAR) FROM REZKISI WHERE KNO=1", 12.35},
      {"SELECT CONVERT(INT, TUTAR) FROM REZKISI WHERE KNO=1", 12},
      {"SELECT CONVERT(DECIMAL, TUTAR) FROM REZKISI WHERE KNO=3", 1},
      {"SELECT CONVERT(BIT, KNO) FROM REZKISI WHERE KNO=3", 1},
      {"SELECT CAST(TARIH AS DATE) FROM REZKISI WHERE KNO=1", "2024-03-05 00:00:00"},
      {"SELECT COUNT(*) FROM REZKISI WHERE CONVERT(DATETIME, TARIH) < '2024-01-31 00:00:01'", 2},
      {"SELECT DATEADD(month, 1, TARIH) FROM REZKISI WHERE KNO=2", "2024-02-29 00:00:00"},
      {"SELECT DATEADD(dd, DATEDIFF(dd, 0, TARIH), 0) FROM REZKISI WHERE KNO=1", "2024-03-05 00:00:00"},
      {"SELECT DATEDIFF(day, TARIH, '2024-01-01 00:00:01') FROM REZKISI WHERE KNO=3", 1},
      {"SELECT YEAR(TARIH)*100+MONTH(TARIH) FROM REZKISI WHERE KNO=3", 202312},
      {"SELECT COUNT(*) FROM (SELECT TOP 2 KNO FROM REZKISI ORDER BY KNO) X", 2},
      {"SELECT LEFT(MKARTNO,1) + RIGHT(AD,2) FROM REZKISI WHERE KNO=2", QString::fromUtf8("Mşe")},
      {"SELECT CASE WHEN AD IS NULL THEN '-' ELSE AD END + '/' + ISNULL(SOYAD, '') FROM REZKISI WHERE KNO=2",
       QString::fromUtf8("Ayşe/")},
      {"SELECT EN FROM DUDEREVIDO.dbo.LANGDICT WHERE TR = N'Evet'", "Yes"},
      {"SELECT COUNT(*) FROM DUDEREVIDO..LANGDICT", 1},
      {"SELECT IDENT_CURRENT('REZKISI')", 3},
      {"SELECT IDENT_CURRENT('DUDEREVIDO.dbo.LANGDICT')", 1},
  };
  for (const Case& c : cases) {
    const QVariant v = db.adapted(QString::fromUtf8(c.sql));
    // The type of the expected value chooses the comparison. Doubles are compared with a tolerance
    // for rounding noise such as that of 12.35; everything else goes by its text, so an integer
    // column matches an int or a bool result alike.
    if (c.expected.typeId() == QMetaType::Double)
      EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble()) << c.sql << " gave " << v.toString().toStdString();
    else
      EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString()) << c.sql;
  }

  // The three rows above used 1 to 3, so this one gets 4, which both forms of the last identity
  // must return.
  db.exec(QStringLiteral("INSERT INTO REZKISI (AD) VALUES ('Yeni')"));
  EXPECT_EQ(db.adapted(QStringLiteral("SELECT @@IDENTITY")).toInt(), 4);
  EXPECT_EQ(db.adapted(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInt(), 4);
  // This is the second row of LANGDICT, so the connection's last id is now 2, while the table
  // asked for below still stands at 4.
  db.exec(QStringLiteral("INSERT INTO DUDEREVIDO.LANGDICT (TR) VALUES ('Hayır')"));
  // Per table, not the connection's last insert.
  EXPECT_EQ(db.adapted(QStringLiteral("SELECT IDENT_CURRENT('REZKISI')")).toInt(), 4);
}

TEST(SqlServerToSqlite, DateAndTextFunctions) {
  MemoryDb db;
  // The number 0 stands for 1900-01-01 in the date functions. Qt counts the days here, which gives
  // an expected value that does not come from the functions under test.
  const qint64 days1900 = QDate(1900, 1, 1).daysTo(QDate(2024, 3, 5));
  struct Case {
    const char* sql;
    QVariant expected;  // invalid: NULL
  };
  // These statements run without the adapter, so the date parts are already quoted. DATEADD stops
  // at the end of a shorter month, and a time without a date wraps at midnight and stays a time:
  // 23:00:00 plus 90 minutes is 00:30:00. DATEDIFF counts the boundaries crossed and not the time
  // passed: 10:59 to 11:00 is one hour. Weeks start on Sunday, so 2024-03-02 to 2024-03-03 crosses
  // one. An unreadable date gives NULL.
  const Case cases[] = {
      {"SELECT DATEADD('month', 1, '2024-01-31')", "2024-02-29 00:00:00"},
      {"SELECT DATEADD('m', -1, '2024-03-31 10:00:00')", "2024-02-29 10:00:00"},
      {"SELECT DATEADD('yy', 1, '2024-02-29')", "2025-02-28 00:00:00"},
      {"SELECT DATEADD('q', 1, '2024-11-30')", "2025-02-28 00:00:00"},
      {"SELECT DATEADD('hh', -2, '2024-03-01 01:00:00')", "2024-02-29 23:00:00"},
      {"SELECT DATEADD('d', 1, '2024-03-05 10:11:12.345')", "2024-03-06 10:11:12.345"},
      {"SELECT DATEADD('wk', 2, '2024-03-05T10:11')", "2024-03-19 10:11:00"},
      {"SELECT DATEADD('ms', 5, '2024-03-05 23:59:59.997')", "2024-03-06 00:00:00.002"},
      {"SELECT DATEADD('mi', 90, '23:00:00')", "00:30:00"},
      {"SELECT DATEADD('day', 1.9, '2024-03-05')", "2024-03-06 00:00:00"},
      {"SELECT DATEADD('day', 2, 0)", "1900-01-03 00:00:00"},
      {"SELECT DATEADD('day', 1, '20240305')", "2024-03-06 00:00:00"},
      {"SELECT DATEADD('day', 1, NULL)", QVariant()},
      {"SELECT DATEADD('day', 1, 'yarın')", QVariant()},
      {"SELECT DATEADD('day', 1, '2024-02-30')", QVariant()},
      {"SELECT DATEDIFF('day', '2024-03-05 23:59', '2024-03-06 00:01')", 1},
      {"SELECT DATEDIFF('dd', '2024-03-06', '2024-03-05 23:59')", -1},
      {"SELECT DATEDIFF('hour', '2024-03-05 10:59', '2024-03-05 11:00')", 1},
      {"SELECT DATEDIFF('n', '10:00', '12:30')", 150},
      {"SELECT DATEDIFF('second', '2024-03-05 10:00:00', '2024-03-05 09:59:58')", -2},
      {"SELECT DATEDIFF('month', '2024-01-31', '2024-02-01')", 1},
      {"SELECT DATEDIFF('quarter', '2024-03-31', '2024-04-01')", 1},
      {"SELECT DATEDIFF('year', '2023-12-31 23:59:59', '2024-01-01')", 1},
      {"SELECT DATEDIFF('week', '2024-03-02', '2024-03-03')", 1},
      {"SELECT DATEDIFF('week', '2024-03-03', '2024-03-09')", 0},
      {"SELECT DATEDIFF('dd', 0, '2024-03-05 18:00')", days1900},
      {"SELECT DATEDIFF('day', NULL, '2024-03-05')", QVariant()},
      {"SELECT DATEPART('dw', '2024-03-03')", 1},
      {"SELECT DATEPART('weekday', '2024-03-09 12:00')", 7},
      {"SELECT DATEPART('wk', '2024-01-06')", 1},
      {"SELECT DATEPART('wk', '2024-01-07')", 2},
      {"SELECT DATEPART('iso_week', '2024-12-30')", 1},
      {"SELECT DATEPART('q', '2024-08-01')", 3},
      {"SELECT DATEPART('dy', '2024-03-01')", 61},
      {"SELECT DATEPART('hour', '14:30:05')", 14},
      {"SELECT DATEPART('mi', '2024-01-01 14:30:05')", 30},
      {"SELECT DATEPART('ms', '2024-01-01 00:00:00.12')", 120},
      {"SELECT YEAR('2024-03-05 10:00:00') * 10000 + MONTH('2024-03-05') * 100 + DAY('2024-03-05')", 20240305},
      {"SELECT YEAR('14:30')", 1900},
      {"SELECT YEAR(NULL)", QVariant()},
      {"SELECT MONTH('abc')", QVariant()},
      {"SELECT leftstr('İstanbul', 2)", QString::fromUtf8("İs")},
      {"SELECT rightstr('abc', 5)", "abc"},
      {"SELECT rightstr('abc', 0)", ""},
      {"SELECT leftstr(12345, 2)", "12"},
      {"SELECT leftstr(NULL, 2)", QVariant()},
  };
  for (const Case& c : cases) {
    QSqlQuery q(db.db());
    // The value can be read only with the query on a row, so a statement that fails or returns
    // nothing ends the test and shows the error.
    ASSERT_TRUE(q.exec(QString::fromUtf8(c.sql)) && q.next()) << c.sql << " " << q.lastError().text().toStdString();
    // NULL needs its own check, since it turns into an empty text just like the result of
    // rightstr('abc', 0), which must not be NULL.
    if (!c.expected.isValid())
      EXPECT_TRUE(q.value(0).isNull()) << c.sql << " gave " << q.value(0).toString().toStdString();
    else
      EXPECT_EQ(q.value(0).toString().toStdString(), c.expected.toString().toStdString()) << c.sql;
  }
  // Unlike an unreadable date, these have to fail: an unknown part, a number in place of a part, a
  // negative length, and a year of 11024, which four digits cannot hold.
  for (const char* bad : {"SELECT DATEADD('fortnight', 1, '2024-01-01')", "SELECT DATEDIFF(1, 'a', 'b')",
                          "SELECT DATEPART('x', '2024-01-01')", "SELECT leftstr('a', -1)",
                          "SELECT DATEADD('year', 9000, '2024-01-01')"}) {
    QSqlQuery q(db.db());
    // A function may raise its error when the statement is run or when the first row is fetched,
    // so either of the two counts as the refusal.
    EXPECT_FALSE(q.exec(QString::fromUtf8(bad)) && q.next()) << bad;
  }
}

// It runs on every statement: long and deeply nested texts stay linear and do not crash.
TEST(SqlServerToSqlite, LongAndDeepStatements) {
  // The source and the expected text grow side by side, giving one chain of 6001 operands. Each
  // '+' has to become ||, although the blanks are the only operands known to be text.
  QString flat = QStringLiteral("SELECT A");
  QString expected = flat;
  for (int i = 0; i < 3000; ++i) {
    flat += QStringLiteral(" + ' ' + B%1").arg(i);
    expected += QStringLiteral(" || ' ' || B%1").arg(i);
  }
  EXPECT_EQ(SqlServerToSqlite::adapt(flat + QStringLiteral(" FROM T WITH(NOLOCK)")),
            expected + QStringLiteral(" FROM T"));

  // Deep enough to exhaust the stack if each parenthesis cost a call of its own.
  const int depth = 20000;
  const QString deep = QStringLiteral("SELECT ") + QString(depth, QLatin1Char('(')) +
                       QStringLiteral("CONVERT(INT, 'x' + A)") + QString(depth, QLatin1Char(')'));
  const QString out = SqlServerToSqlite::adapt(deep);
  // CONVERT is still rewritten at this depth, but the '+' inside it stays, where a shallow
  // statement would get ||. The message skips most of the opening parentheses to show the part
  // that matters.
  EXPECT_TRUE(out.contains(QStringLiteral("CAST('x' + A AS INTEGER)"))) << out.mid(depth, 60).toStdString();

  // Each CASE is an operand inside the one before it, so deciding about a '+' meets 3000 open
  // levels. Only the return with some text is checked, not its form.
  QString cases = QStringLiteral("SELECT ");
  for (int i = 0; i < 3000; ++i) cases += QStringLiteral("CASE WHEN A THEN 'x' + ");
  cases += QStringLiteral("B");
  for (int i = 0; i < 3000; ++i) cases += QStringLiteral(" END");
  EXPECT_FALSE(SqlServerToSqlite::adapt(cases).isEmpty());
}

// Every statement of an SQLite connection passes through the adapter; the hooks and
// error messages keep the text as the caller wrote it.
TEST(SqlServerToSqlite, ExecAdaptsOnSqliteConnections) {
  TNorvaneDB db(QStringLiteral("ADAPT"));
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=:memory:");
  QStringList seen;
  // The hook holds a reference to the list, which therefore has to exist for as long as statements
  // are executed.
  db.WillExecute = [&](TNorvaneDB&, const QString& sql) { seen << sql; };
  db.Exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, AD TEXT)"));
  // SQLite has no N'..' literals, so this insert already fails unless Exec adapts it.
  db.Exec(QStringLiteral("INSERT INTO T (AD) VALUES (N'a'), (N'b')"));
  // Both rows have an ID above the bound 0, so the single row that comes back shows that the LIMIT
  // took effect. The placeholder keeps its place through the rewriting.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT TOP 1 ISNULL(AD,'') + '!' FROM T WITH(NOLOCK) WHERE ID > ? ORDER BY ID"),
                        {0});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("a!"));
  EXPECT_FALSE(q.next());
  EXPECT_EQ(seen.last(), QStringLiteral("SELECT TOP 1 ISNULL(AD,'') + '!' FROM T WITH(NOLOCK) WHERE ID > ? ORDER BY ID"));
  try {
    // The rewriting succeeds and SQLite then refuses the unknown column, so the exception comes
    // from the adapted text while its statement() must still show TOP and the hint.
    db.Exec(QStringLiteral("SELECT TOP 1 NOPE FROM T WITH(NOLOCK)"));
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.statement(), QStringLiteral("SELECT TOP 1 NOPE FROM T WITH(NOLOCK)"));
  }
}

// One date form: every rewritten date expression yields the stored text, so date filters
// written for SQL Server select the rows SQL Server selects.
TEST(SqlServerToSqlite, DateFiltersSelectSqlServerRows) {
  // GETDATE() has to fall on 5 January for the expected rows. The afternoon hour shows that
  // CONVERT(DATE, ...) removes the time, since no row is stamped 15:00.
  Clock::set(QDateTime(QDate(2024, 1, 5), QTime(15, 0)));
  MemoryDb db;
  db.exec(QStringLiteral("CREATE TABLE F (ID INTEGER PRIMARY KEY, TARIH TEXT)"));
  // The rows sit on the edges of the days: the last second before the 5th, midnight itself and a
  // time within the day. A filter that is off by one second or treats midnight differently picks
  // other ids.
  db.exec(QStringLiteral("INSERT INTO F VALUES (1, '2024-01-04 23:59:59'), (2, '2024-01-05 00:00:00'), "
                         "(3, '2024-01-05 10:30:00'), (4, '2024-01-06 00:00:00'), (5, '2024-01-06 18:00:00'), "
                         "(6, '2024-01-07 00:00:00')"));
  const SqliteDialect dialect;
  // Literals from the dialect are mixed with ones written by hand below, as both have to compare
  // equal to the rewritten expressions.
  const QString d1 = dialect.dateLiteral(QDate(2024, 1, 5)), d2 = dialect.dateLiteral(QDate(2024, 1, 6));
  struct Case {
    QString where;
    const char* ids;
  };
  // What counts is which side loses its time. Reduced to its date, row 5 at 18:00 equals 6 January
  // and is inside the BETWEEN, giving 2,3,4,5. The plain TARIH keeps its time and passes the upper
  // bound of midnight, giving 2,3,4. In the same way TARIH = CONVERT(DATE, GETDATE()) finds row 2
  // alone, while reducing both sides finds 2 and 3.
  const Case cases[] = {
      {QStringLiteral("CONVERT(NVARCHAR(10),TARIH,121) BETWEEN %1 AND %2").arg(d1, d2), "2,3,4,5"},
      {QStringLiteral("(CONVERT(NVARCHAR(10),TARIH,121) BETWEEN '2024-01-05' AND '2024-01-06')"), "2,3,4,5"},
      {QStringLiteral("CONVERT(NVARCHAR(10),TARIH,121) NOT BETWEEN %1 AND %2").arg(d1, d2), "1,6"},
      {QStringLiteral("CONVERT(VARCHAR(10), TARIH, 120) IN ('2024-01-05', '2024-01-07')"), "2,3,6"},
      {QStringLiteral("%1 = CONVERT(NVARCHAR(10),TARIH,23)").arg(d2), "4,5"},
      {QStringLiteral("TARIH = CONVERT(DATE, GETDATE())"), "2"},
      {QStringLiteral("CONVERT(DATE, TARIH) = CAST(GETDATE() AS DATE)"), "2,3"},
      {QStringLiteral("CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME) = %1").arg(d1), "2,3"},
      {QStringLiteral("CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME) >= %1").arg(d2), "4,5,6"},
      {QStringLiteral("TARIH >= CONVERT(DATETIME, '20240106')"), "4,5,6"},
      {QStringLiteral("TARIH < CAST('20240105' AS DATETIME)"), "1"},
      {QStringLiteral("TARIH BETWEEN CONVERT(DATETIME, '20240105', 112) AND CONVERT(DATETIME, '20240106', 112)"),
       "2,3,4"},
      {QStringLiteral("CONVERT(NVARCHAR(8), TARIH, 112) = '20240105'"), "2,3"},
      {QStringLiteral("DATEADD(day, 1, CONVERT(DATE, TARIH)) = %1").arg(d2), "2,3"},
      {QStringLiteral("TARIH BETWEEN %1 AND %2").arg(d1, dialect.dateTimeLiteral(QDateTime(QDate(2024, 1, 5), QTime(23, 59, 59)))),
       "2,3"},
  };
  for (const Case& c : cases) {
    // The order is fixed because the ids are joined and compared as one text.
    const QString sql = SqlServerToSqlite::adapt(QStringLiteral("SELECT ID FROM F WHERE ") + c.where + QStringLiteral(" ORDER BY ID"));
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    QStringList ids;
    while (q.next()) ids << q.value(0).toString();
    EXPECT_EQ(ids.join(u','), QLatin1String(c.ids)) << c.where.toStdString() << "\n  ran as: " << sql.toStdString();
  }
  // Shown values keep SQL Server's text: a date part alone, a time of day, a date-time.
  EXPECT_EQ(db.adapted(QStringLiteral("SELECT CONVERT(NVARCHAR(10),TARIH,121) FROM F WHERE ID=3")).toString(), "2024-01-05");
  // The length of 30 is more than the text needs and cuts nothing. Style 126 puts a T between date
  // and time, and shows a fraction only when the value has one, as the next check does.
  EXPECT_EQ(db.adapted(QStringLiteral("SELECT CONVERT(NVARCHAR(30),TARIH,126) FROM F WHERE ID=3")).toString(),
            "2024-01-05T10:30:00");
  EXPECT_EQ(db.adapted(QStringLiteral("SELECT CONVERT(NVARCHAR, '2024-01-05 10:30:00.250', 126)")).toString(),
            "2024-01-05T10:30:00.250");
  // A time without a date gets day zero, 1900-01-01, when it becomes a date-time.
  EXPECT_EQ(db.adapted(QStringLiteral("SELECT CAST('10:30' AS DATETIME)")).toString(), "1900-01-01 10:30:00");
  EXPECT_EQ(db.adapted(QStringLiteral("SELECT CAST(TARIH AS TIME) FROM F WHERE ID=3")).toString(), "10:30:00");
  EXPECT_TRUE(db.adapted(QStringLiteral("SELECT CAST('gün' AS DATE)")).isNull());
  // The fixed time would otherwise stay in force for the tests that run after this one.
  Clock::set({});
}

// SQL Server reads a FROM that names the target again as that one table.
TEST(SqlServerToSqlite, UpdateFromTheTargetItself) {
  // SQLite would join the second mention of the table as a table of its own, so the FROM is
  // removed when it names the target and nothing else. The names are compared without brackets,
  // dbo and hints: DUDEREVIDO..T equals DUDEREVIDO.dbo.T, but T does not equal DUDEREVIDO.T. A
  // FROM inside a subquery or a literal is not the one that counts.
  checkRewrites({
      {"UPDATE T SET A=1 FROM T WHERE ID=2", "UPDATE T SET A=1 WHERE ID=2"},
      {"UPDATE [T] SET A=1 FROM T WITH (NOLOCK) WHERE ID=2", "UPDATE [T] SET A=1 WHERE ID=2"},
      {"UPDATE dbo.T SET A=(SELECT MAX(B) FROM U WHERE U.K=T.K) FROM dbo.T WHERE ID=2",
       "UPDATE T SET A=(SELECT MAX(B) FROM U WHERE U.K=T.K) WHERE ID=2"},
      {"UPDATE T SET A=CASE WHEN B=1 THEN 2 END FROM T", "UPDATE T SET A=CASE WHEN B=1 THEN 2 END"},
      {"UPDATE DUDEREVIDO..T SET A=1 FROM DUDEREVIDO.dbo.T WHERE ID=2; SELECT 1",
       "UPDATE DUDEREVIDO.T SET A=1 WHERE ID=2; SELECT 1"},
      // Another table, an alias or a join: an UPDATE ... FROM SQLite reads as written.
      {"UPDATE T SET A=U.B FROM U WHERE U.K=T.K", nullptr},
      {"UPDATE T SET A=1 FROM T X WHERE X.ID=2", nullptr},
      {"UPDATE T SET A=1 FROM T JOIN U ON U.K=T.K", nullptr},
      {"UPDATE T SET A=1 FROM DUDEREVIDO.T WHERE ID=2", nullptr},
      {"UPDATE T SET A='FROM T' WHERE ID=2", nullptr},
  });

  MemoryDb db;
  db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, K INTEGER, A TEXT)"));
  db.exec(QStringLiteral("CREATE TABLE U (K INTEGER, B TEXT)"));
  db.exec(QStringLiteral("INSERT INTO T VALUES (1, 10, 'a'), (2, 20, 'b'), (3, 30, 'c')"));
  db.exec(QStringLiteral("INSERT INTO U VALUES (20, 'u20'), (30, 'u30')"));
  // The statements build on each other and must run in this order. The first sets row 2 to x, the
  // second adds '!' to rows 2 and 3, and the third, a true join with U, changes row 3 alone, from
  // c! to c!-u30.
  for (const char* sql : {"UPDATE T SET A = 'x' FROM T WITH (NOLOCK) WHERE ID = 2",
                          "UPDATE dbo.T SET A = A + '!' FROM dbo.T WHERE K >= 20",
                          "UPDATE T SET A = A + '-' + U.B FROM U WHERE U.K = T.K AND U.K = 30"}) {
    const QString adapted = SqlServerToSqlite::adapt(QString::fromUtf8(sql));
    QSqlQuery q(db.db());
    EXPECT_TRUE(q.exec(adapted)) << adapted.toStdString() << ": " << q.lastError().text().toStdString();
  }
  // Row 1 must still hold a: an update that lost its WHERE along with the FROM would show here.
  EXPECT_EQ(db.column(QStringLiteral("SELECT A FROM T ORDER BY ID")), QStringList({"a", "x!", "c!-u30"}));
}
