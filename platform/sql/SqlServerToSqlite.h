#pragma once
// Rewrites the SQL Server idioms of the system's statements into SQLite SQL. Runs on
// every statement of an SQLite connection, so each rewrite touches only constructs that
// are a syntax error or give a wrong result on SQLite anyway; SQL written for SQLite
// passes through unchanged. Nothing inside a literal, a quoted identifier or a comment
// is changed. Bound placeholders keep their order.
//
// Rewritten:
//  - table hints WITH(NOLOCK ...), WITH (INDEX=..), and the old form T (NOLOCK): removed
//  - SELECT [DISTINCT] TOP n / TOP (n): removed, " LIMIT n" at the end of that SELECT
//    (before the closing parenthesis of a subquery, before ';'); TOP 100 PERCENT removed
//  - ISNULL( -> IFNULL(;  N'..' -> '..'
//  - '+' -> '||' along a chain of '+' operands at one level once one operand is text:
//    a text literal, CONVERT/CAST to a character type, a text function (UPPER, LTRIM,
//    SUBSTRING, LEFT, REPLACE ...), ISNULL/COALESCE/CASE with a text operand
//  - CONVERT(type, x[, style]) -> CAST / strftime / todatetime / todate / totime / round;
//    CONVERT to [N]VARCHAR(n) truncates to n characters as SQL Server does
//  - CAST(x AS DATETIME|DATE|TIME) -> todatetime(x)/todate(x)/totime(x); CAST(x AS NVARCHAR(MAX))
//  - one date form: a date-time converts to 'yyyy-MM-dd HH:mm:ss', a date to its midnight in
//    that form ('yyyy-MM-dd 00:00:00'), as the columns hold them; the date part of a date-time
//    (CONVERT(NVARCHAR(10), x, 121), styles 20, 21, 23, 120, 121, 126) compared with =, <, >,
//    BETWEEN or IN takes that form too, and so do date-only literals it is compared with
//  - UPDATE T SET .. FROM T WHERE ..: the FROM naming only the target is dropped
//  - DB.dbo.T, DB..T -> DB.T (the database is ATTACHed under its name); dbo.T -> T
//  - @@IDENTITY, SCOPE_IDENTITY() -> last_insert_rowid(); IDENT_CURRENT('T') -> the
//    table's sqlite_sequence entry
//  - DATEADD/DATEDIFF/DATEPART(unit, ...): the unit word becomes a text literal for the
//    functions of the same name in SqliteExtensions; LEFT(/RIGHT( -> leftstr(/rightstr(
//
// Not supported, left as written (SQLite reports its own error): TOP with an expression,
// a placeholder, PERCENT other than 100 or WITH TIES; TOP in a compound SELECT (UNION ...);
// UPDATE TOP / DELETE TOP; OFFSET .. FETCH; SELECT ... INTO #tmp; IF/ELSE, DECLARE,
// @variables and other batch statements; CONVERT styles without an exact strftime form
// (1-5, 100, 106, 114 ...); CONVERT to other types; LIKE with [abc] classes; UPDATE .. FROM
// with the target joined to other tables.
// Not caught (types are unknown here): COL1+COL2 of two text columns stays addition, and
// so does a chain holding a number or a number in quotes ('5' + X), as SQL Server adds
// those too; date arithmetic with + and - (GETDATE()+1); CAST to a character type does not
// truncate. Numbers converted to text read as SQLite writes them (5.5, not 5.50).
#include <QString>

class SqlServerToSqlite {
 public:
  static QString adapt(const QString& sql);
};
