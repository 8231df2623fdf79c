/*
 * Compares the SQL text that the two dialects build from the same definitions, then runs the
 * SQLite part on a real database. The SQL Server text is checked as strings alone, so a change
 * there has to be judged by reading the expected statements. Two sample tables feed the DDL tests:
 * one keyed by its identity column, and one with a composite key beside the identity, which SQLite
 * has to express differently. createTableSql() returns a list with the table first and its indexes
 * after it, and the statements must run in that order. Tests that need a database open their own,
 * so no rows or tables carry over.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/TableCatalog.h"
#include "platform/sql/SqliteDialect.h"
#include "platform/sql/SqliteExtensions.h"
#include "tests/support/SqliteTestDb.h"

namespace {

TableDef configTable() {
  TableDef t;
  t.name = QStringLiteral("CONFIG");
  // Leaves notNull and the default expression untouched, which the expected DDL shows as nullable
  // columns without a DEFAULT.
  auto text = [](const char* name, int size) {
    ColumnDef c;
    c.name = QLatin1String(name);
    c.type = ColumnType::Text;
    c.size = size;
    return c;
  };
  ColumnDef id;
  id.name = QStringLiteral("CONFIGID");
  id.type = ColumnType::Integer;
  id.identity = true;
  ColumnDef types;
  types.name = QStringLiteral("TYPES");
  types.type = ColumnType::SmallInt;
  t.columns = {id,
               text("PROGNAME", 50),
               text("SECTIONSTR", 200),
               text("KEYNAME", 200),
               text("VALUESTR", 200),
               types,
               text("ALTERNATIVES", 255)};
  // The identity column is the whole key here, the one case where SQLite can declare both in a
  // single column clause.
  t.primaryKey = {QStringLiteral("CONFIGID")};
  return t;
}

// Composite key beside an identity, defaults in SQL Server spelling, two indexes.
TableDef movementTable() {
  TableDef t;
  t.name = QStringLiteral("HAREKET");
  // An empty def means no DEFAULT clause at all. A default of empty text has to be written out as
  // N'', as KOD does below.
  auto col = [](const char* name, ColumnType type, bool notNull = false, const char* def = "") {
    ColumnDef c;
    c.name = QLatin1String(name);
    c.type = type;
    c.notNull = notNull;
    c.defaultExpr = QLatin1String(def);
    return c;
  };
  // The identity is not part of the key in this table, which is what separates it from
  // configTable().
  ColumnDef id = col("ID", ColumnType::Integer);
  id.identity = true;
  ColumnDef code = col("KOD", ColumnType::Text, false, "N''");
  code.size = 20;
  ColumnDef amount = col("TUTAR", ColumnType::Decimal, true, "0");
  amount.precision = 18;
  amount.scale = 2;
  t.columns = {id,
               col("SUBEID", ColumnType::Integer),
               code,
               amount,
               col("ZAMAN", ColumnType::DateTime, false, "GETDATE()"),
               col("ADET", ColumnType::Integer, false, "1+1"),
               col("IPTAL", ColumnType::Boolean, true, "0")};
  // Both key columns are declared without notNull; the dialects have to add NOT NULL because they
  // belong to the key.
  t.primaryKey = {QStringLiteral("SUBEID"), QStringLiteral("KOD")};
  // The last value of an index tells whether it is unique.
  t.indexes = {{QStringLiteral("IX_HAREKET_ZAMAN"), {QStringLiteral("ZAMAN"), QStringLiteral("SUBEID")}, false},
               {QStringLiteral("UX_HAREKET_ID"), {QStringLiteral("ID")}, true}};
  return t;
}

// A private in-memory SQLite connection with our extensions, as the program opens it.
using SqliteDb = SqliteTestDb;

}  // namespace

// The statement is compared whole, tabs and line breaks included. A table without indexes gives a
// list of one statement.
TEST(SqlServerDialect, ConfigTableDdl) {
  const auto d = SqlDialect::create(SqlEngine::SqlServer);
  EXPECT_EQ(d->createTableSql(configTable()),
            QStringList{QStringLiteral("CREATE TABLE [dbo].[CONFIG] (\n"
                                       "\t[CONFIGID] INT IDENTITY(1,1) NOT NULL,\n"
                                       "\t[PROGNAME] NVARCHAR(50) NULL,\n"
                                       "\t[SECTIONSTR] NVARCHAR(200) NULL,\n"
                                       "\t[KEYNAME] NVARCHAR(200) NULL,\n"
                                       "\t[VALUESTR] NVARCHAR(200) NULL,\n"
                                       "\t[TYPES] SMALLINT NULL,\n"
                                       "\t[ALTERNATIVES] NVARCHAR(255) NULL,\n"
                                       "\tCONSTRAINT [PK_CONFIG] PRIMARY KEY CLUSTERED ([CONFIGID])\n"
                                       ")")});
}

TEST(SqlServerDialect, KeysDefaultsAndIndexes) {
  const auto d = SqlDialect::create(SqlEngine::SqlServer);
  // SUBEID and KOD come out NOT NULL although their definitions do not ask for it, since SQL
  // Server accepts no nullable column in a primary key. Defaults pass through as written.
  const QStringList expected = {
      QStringLiteral("CREATE TABLE [dbo].[HAREKET] (\n"
                     "\t[ID] INT IDENTITY(1,1) NOT NULL,\n"
                     "\t[SUBEID] INT NOT NULL,\n"
                     "\t[KOD] NVARCHAR(20) NOT NULL DEFAULT N'',\n"
                     "\t[TUTAR] NUMERIC(18,2) NOT NULL DEFAULT 0,\n"
                     "\t[ZAMAN] DATETIME NULL DEFAULT GETDATE(),\n"
                     "\t[ADET] INT NULL DEFAULT 1+1,\n"
                     "\t[IPTAL] BIT NOT NULL DEFAULT 0,\n"
                     "\tCONSTRAINT [PK_HAREKET] PRIMARY KEY CLUSTERED ([SUBEID],[KOD])\n"
                     ")"),
      QStringLiteral("CREATE INDEX [IX_HAREKET_ZAMAN] ON [dbo].[HAREKET] ([ZAMAN],[SUBEID])"),
      QStringLiteral("CREATE UNIQUE INDEX [UX_HAREKET_ID] ON [dbo].[HAREKET] ([ID])")};
  EXPECT_EQ(d->createTableSql(movementTable()), expected);
}

TEST(SqlDialect, ColumnTypes) {
  struct Case {
    ColumnType type;
    int size;
    const char* sqlServer;
    const char* sqlite;
  };
  // NVARCHAR(n) ends at 4000 characters in SQL Server, so 4001 turns into MAX, as do 0 and -1,
  // which stand for no limit. SQLite folds the integer kinds and Boolean into INTEGER, and gives
  // text columns the Turkish collation so that comparisons ignore case there too.
  const Case cases[] = {
      {ColumnType::Integer, 0, "INT", "INTEGER"},
      {ColumnType::SmallInt, 0, "SMALLINT", "INTEGER"},
      {ColumnType::BigInt, 0, "BIGINT", "INTEGER"},
      {ColumnType::Boolean, 0, "BIT", "INTEGER"},
      {ColumnType::Text, 40, "NVARCHAR(40)", "TEXT COLLATE TURKISH_CI_AS"},
      {ColumnType::Text, 0, "NVARCHAR(MAX)", "TEXT COLLATE TURKISH_CI_AS"},
      {ColumnType::Text, -1, "NVARCHAR(MAX)", "TEXT COLLATE TURKISH_CI_AS"},
      {ColumnType::Text, 4001, "NVARCHAR(MAX)", "TEXT COLLATE TURKISH_CI_AS"},
      {ColumnType::AnsiText, 10, "VARCHAR(10)", "TEXT COLLATE TURKISH_CI_AS"},
      {ColumnType::Memo, 0, "NVARCHAR(MAX)", "TEXT COLLATE TURKISH_CI_AS"},
      {ColumnType::Money, 0, "MONEY", "NUMERIC"},
      {ColumnType::Float, 0, "FLOAT", "REAL"},
      {ColumnType::Date, 0, "DATETIME", "TEXT"},
      {ColumnType::DateTime, 0, "DATETIME", "TEXT"},
      {ColumnType::Blob, 0, "VARBINARY(MAX)", "BLOB"},
      {ColumnType::Guid, 0, "UNIQUEIDENTIFIER", "TEXT COLLATE TURKISH_CI_AS"},
  };
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  const auto lite = SqlDialect::create(SqlEngine::Sqlite);
  for (const Case& c : cases) {
    ColumnDef col;
    col.type = c.type;
    col.size = c.size;
    // Names the row in a failure message, as the loop would otherwise not show which type was
    // wrong.
    SCOPED_TRACE(c.sqlServer);
    EXPECT_EQ(ss->columnTypeSql(col), QLatin1String(c.sqlServer));
    EXPECT_EQ(lite->columnTypeSql(col), QLatin1String(c.sqlite));
  }
  ColumnDef dec;
  dec.type = ColumnType::Decimal;
  // Decimal is tested apart because it needs precision and scale instead of a size. SQLite drops
  // both and keeps NUMERIC, which is a mere affinity there.
  dec.precision = 15;
  dec.scale = 4;
  EXPECT_EQ(ss->columnTypeSql(dec), QStringLiteral("NUMERIC(15,4)"));
  EXPECT_EQ(lite->columnTypeSql(dec), QStringLiteral("NUMERIC"));
}

TEST(SqlDialect, Fragments) {
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  const auto lite = SqlDialect::create(SqlEngine::Sqlite);
  // A row limit goes in front of the columns in SQL Server and at the end in SQLite. A query can
  // include both clauses, because each dialect leaves the one it does not use empty. The spaces
  // inside the fragments let them be joined without adding any.
  EXPECT_EQ(ss->topClause(10), QStringLiteral("TOP 10 "));
  EXPECT_EQ(ss->limitClause(10), QString());
  EXPECT_EQ(ss->noLockHint(), QStringLiteral(" WITH(NOLOCK)"));
  EXPECT_EQ(ss->rangeLockHint(), QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"));
  EXPECT_EQ(ss->isNull(QStringLiteral("A.X"), QStringLiteral("0")), QStringLiteral("ISNULL(A.X,0)"));
  EXPECT_EQ(ss->tableExistsSql(QStringLiteral("CONFIG")),
            QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = N'CONFIG'"));
  // The name goes into a text literal here, not an identifier, so its quote is doubled.
  EXPECT_EQ(ss->viewExistsSql(QStringLiteral("V_O'X")),
            QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.VIEWS WHERE TABLE_NAME = N'V_O''X'"));
  ColumnDef memo;
  memo.name = QStringLiteral("NOTLAR");
  memo.type = ColumnType::Memo;
  EXPECT_EQ(ss->addColumnSql(QStringLiteral("CONFIG"), memo),
            QStringLiteral("ALTER TABLE [CONFIG] ADD [NOTLAR] NVARCHAR(MAX) NULL"));

  // The mirror image of the SQL Server checks: no TOP, a LIMIT with a leading space, and empty
  // lock hints.
  EXPECT_EQ(lite->topClause(10), QString());
  EXPECT_EQ(lite->limitClause(10), QStringLiteral(" LIMIT 10"));
  EXPECT_EQ(lite->noLockHint(), QString());
  EXPECT_EQ(lite->rangeLockHint(), QString());

  // The SQLite fragments run for real.
  SqliteDb db;
  db.exec(QStringLiteral("CREATE TABLE T (X INTEGER)"));
  db.exec(QStringLiteral("INSERT INTO T VALUES (NULL),(1),(2),(3)"));
  // SQLite sorts NULL first, so the two rows kept are NULL and 1. The NULL is replaced by 7, and 7
  // + 1 = 8. Without the limit the sum would be 13, and without the replacement it would be 1.
  EXPECT_EQ(db.value(QLatin1String("SELECT ") + lite->topClause(2) + QLatin1String("SUM(Y) FROM (SELECT ") +
                     lite->isNull(QStringLiteral("X"), QStringLiteral("7")) + QLatin1String(" AS Y FROM T") +
                     lite->noLockHint() + QLatin1String(" ORDER BY X") + lite->limitClause(2) +
                     QLatin1String(")"))
                .toInt(),
            8);
  // Adds the column to a table that already has rows, which works because the new column may be
  // NULL.
  db.exec(lite->addColumnSql(QStringLiteral("T"), memo));
  db.exec(QStringLiteral("CREATE VIEW V AS SELECT X FROM T"));
  struct Exists {
    QString sql;
    bool expected;
  };
  // A view also counts as an existing table, as it does in INFORMATION_SCHEMA.TABLES, but a table
  // does not count as a view. Use viewExistsSql() where the two must be told apart.
  const Exists exists[] = {
      {lite->tableExistsSql(QStringLiteral("T")), true},
      {lite->tableExistsSql(QStringLiteral("V")), true},
      {lite->tableExistsSql(QStringLiteral("NONE")), false},
      {lite->viewExistsSql(QStringLiteral("V")), true},
      {lite->viewExistsSql(QStringLiteral("T")), false},
  };
  for (const auto& e : exists) EXPECT_EQ(db.hasRow(e.sql), e.expected) << e.sql.toStdString();
}

// The table list leaves out views and SQLite's own tables.
TEST(SqlDialect, TableCatalog) {
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  const auto lite = SqlDialect::create(SqlEngine::Sqlite);
  // The type condition is what leaves out views, which the same schema view would list as well.
  EXPECT_EQ(TabloAdlariSql(*ss),
            QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"));
  SqliteDb db;
  db.exec(QStringLiteral("CREATE TABLE T (X INTEGER)"));
  // AUTOINCREMENT makes SQLite create its own sqlite_sequence table, so there is an internal table
  // for the list to leave out.
  db.exec(QStringLiteral("CREATE TABLE A (K INTEGER PRIMARY KEY AUTOINCREMENT)"));
  db.exec(QStringLiteral("INSERT INTO A DEFAULT VALUES"));
  db.exec(QStringLiteral("CREATE VIEW V AS SELECT X FROM T"));
  // T was created first but is listed second, so the order comes from the names.
  EXPECT_EQ(db.value(QLatin1String("SELECT group_concat(name) FROM (") + TabloAdlariSql(*lite) + QLatin1String(")")).toString(),
            QStringLiteral("A,T"));
}

TEST(SqlDialect, Quoting) {
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  const auto lite = SqlDialect::create(SqlEngine::Sqlite);
  struct Name {
    const char* name;
    const char* sqlServer;
    const char* sqlite;
  };
  // Just the closing character of a style is doubled. A]B becomes [A]]B] in SQL Server but stays
  // as it is between double quotes in SQLite, and A"B is the other way round.
  const Name names[] = {
      {"CONFIG", "[CONFIG]", "\"CONFIG\""},
      {"A]B", "[A]]B]", "\"A]B\""},
      {"A\"B", "[A\"B]", "\"A\"\"B\""},
      {"]]\"\"", "[]]]]\"\"]", "\"]]\"\"\"\"\""},
      {"İŞLEM TÜRÜ", "[İŞLEM TÜRÜ]", "\"İŞLEM TÜRÜ\""},
  };
  // One database serves the whole list and no table is dropped, so the names must differ from one
  // another.
  SqliteDb db;
  for (const Name& n : names) {
    const QString name = QString::fromUtf8(n.name);
    EXPECT_EQ(ss->quoteIdentifier(name), QString::fromUtf8(n.sqlServer));
    EXPECT_EQ(lite->quoteIdentifier(name), QString::fromUtf8(n.sqlite));
    // The quoted name must round-trip through SQLite as the same identifier.
    const QString q = lite->quoteIdentifier(name);
    // arg() replaces both places, so the name is tried as a table and as a column in one
    // statement.
    db.exec(QStringLiteral("CREATE TABLE %1 (%1 INTEGER)").arg(q));
    db.exec(QStringLiteral("INSERT INTO %1 (%1) VALUES (5)").arg(q));
    // Reads the name back from the catalog and compares it with the unquoted original, which shows
    // that the doubled characters were undone on the way in.
    EXPECT_EQ(db.value(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = %1")
                           .arg(lite->textLiteral(name)))
                  .toString(),
              name);
    EXPECT_TRUE(db.hasRow(lite->tableExistsSql(name))) << n.name;
  }

  struct Text {
    const char* text;
    const char* sqlServer;
    const char* sqlite;
  };
  // Single quotes are doubled and nothing else changes, double quotes and semicolons included. The
  // N prefix marks national text in SQL Server; SQLite has no such form, so its literals go
  // without.
  const Text texts[] = {
      {"", "N''", "''"},
      {"O'Neil", "N'O''Neil'", "'O''Neil'"},
      {"''", "N''''''", "''''''"},
      {"a'; DROP TABLE X; --", "N'a''; DROP TABLE X; --'", "'a''; DROP TABLE X; --'"},
      {"çağrı \"ş\"", "N'çağrı \"ş\"'", "'çağrı \"ş\"'"},
  };
  for (const Text& t : texts) {
    const QString text = QString::fromUtf8(t.text);
    EXPECT_EQ(ss->nationalTextLiteral(text), QString::fromUtf8(t.sqlServer));
    // The plain literal is the national one without its leading N, so mid(1) gives the expected
    // text.
    EXPECT_EQ(ss->textLiteral(text), QString::fromUtf8(t.sqlServer).mid(1));
    EXPECT_EQ(lite->nationalTextLiteral(text), QString::fromUtf8(t.sqlite));
    // SQLite evaluates the literal and has to return the original text, including the one that
    // looks like a second statement.
    EXPECT_EQ(db.value(QLatin1String("SELECT ") + lite->nationalTextLiteral(text)).toString(), text);
  }
}

TEST(SqliteDialect, ConfigTableRuns) {
  const auto d = SqlDialect::create(SqlEngine::Sqlite);
  const QStringList ddl = d->createTableSql(configTable());
  ASSERT_EQ(ddl.size(), 1);
  // Identity and key merge into INTEGER PRIMARY KEY AUTOINCREMENT, so no separate key constraint
  // follows. Text sizes are gone, and nullable columns carry no NULL keyword.
  EXPECT_EQ(ddl.first(), QStringLiteral("CREATE TABLE \"CONFIG\" (\n"
                                        "\t\"CONFIGID\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                        "\t\"PROGNAME\" TEXT COLLATE TURKISH_CI_AS,\n"
                                        "\t\"SECTIONSTR\" TEXT COLLATE TURKISH_CI_AS,\n"
                                        "\t\"KEYNAME\" TEXT COLLATE TURKISH_CI_AS,\n"
                                        "\t\"VALUESTR\" TEXT COLLATE TURKISH_CI_AS,\n"
                                        "\t\"TYPES\" INTEGER,\n"
                                        "\t\"ALTERNATIVES\" TEXT COLLATE TURKISH_CI_AS\n"
                                        ")"));
  SqliteDb db;
  db.exec(ddl.first());
  EXPECT_TRUE(db.hasRow(d->tableExistsSql(QStringLiteral("CONFIG"))));
  EXPECT_FALSE(db.hasRow(d->viewExistsSql(QStringLiteral("CONFIG"))));

  // In the rows of table_info, field 1 is the column name and field 5 its position in the primary
  // key, with 0 for columns outside it.
  QSqlQuery info(db.db());
  ASSERT_TRUE(info.exec(QStringLiteral("PRAGMA table_info(\"CONFIG\")")));
  QStringList columns;
  while (info.next()) {
    columns << info.value(1).toString();
    // The name was added just before, so a list of one means the first column, the one expected in
    // the key.
    EXPECT_EQ(info.value(5).toInt(), columns.size() == 1 ? 1 : 0) << "pk flag of " << columns.size();
  }
  EXPECT_EQ(columns, (QStringList{"CONFIGID", "PROGNAME", "SECTIONSTR", "KEYNAME", "VALUESTR", "TYPES",
                                  "ALTERNATIVES"}));

  // Ids come from the engine and are not reused after a delete.
  db.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, KEYNAME, TYPES) VALUES ('KASA', 'İŞLEM', 1)"));
  db.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, KEYNAME, TYPES) VALUES ('KASA', 'YAZICI', 2)"));
  // Deletes the highest id on purpose. A plain integer key would hand out 2 again, while
  // AUTOINCREMENT goes on to 3, the maximum checked below.
  db.exec(QStringLiteral("DELETE FROM CONFIG WHERE CONFIGID = 2"));
  db.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, KEYNAME, TYPES) VALUES ('KASA', 'EKRAN', 3)"));
  EXPECT_EQ(db.value(QStringLiteral("SELECT MAX(CONFIGID) FROM CONFIG")).toInt(), 3);
  // Key lookups compare the Turkish way through the column's collation.
  EXPECT_EQ(db.value(QStringLiteral("SELECT TYPES FROM CONFIG WHERE KEYNAME = 'işlem' AND PROGNAME = 'kasa'"))
                .toInt(),
            1);
}

TEST(SqliteDialect, KeysDefaultsAndIndexesRun) {
  const auto d = SqlDialect::create(SqlEngine::Sqlite);
  const QStringList ddl = d->createTableSql(movementTable());
  // One table and two indexes; asserted because the checks below index the list.
  ASSERT_EQ(ddl.size(), 3);
  // SQLite allows AUTOINCREMENT on an integer primary key alone, so the identity takes that place
  // and the declared key becomes a UNIQUE constraint. UNIQUE would let NULLs through, hence NOT
  // NULL on both columns. N'' loses its prefix, GETDATE() becomes a local-time expression, and
  // computed defaults get the parentheses SQLite requires.
  EXPECT_EQ(ddl[0], QStringLiteral("CREATE TABLE \"HAREKET\" (\n"
                                   "\t\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                   "\t\"SUBEID\" INTEGER NOT NULL,\n"
                                   "\t\"KOD\" TEXT COLLATE TURKISH_CI_AS NOT NULL DEFAULT '',\n"
                                   "\t\"TUTAR\" NUMERIC NOT NULL DEFAULT 0,\n"
                                   "\t\"ZAMAN\" TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),\n"
                                   "\t\"ADET\" INTEGER DEFAULT (1+1),\n"
                                   "\t\"IPTAL\" INTEGER NOT NULL DEFAULT 0,\n"
                                   "\tUNIQUE (\"SUBEID\",\"KOD\")\n"
                                   ")"));
  EXPECT_EQ(ddl[1], QStringLiteral(
                        "CREATE INDEX IF NOT EXISTS \"IX_HAREKET_ZAMAN\" ON \"HAREKET\" (\"ZAMAN\",\"SUBEID\")"));
  EXPECT_EQ(ddl[2], QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"UX_HAREKET_ID\" ON \"HAREKET\" (\"ID\")"));

  SqliteDb db;
  for (const auto& s : ddl) db.exec(s);
  // Filters by name because the UNIQUE constraint brings an automatic index of its own, which
  // would raise the count.
  EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                    "('IX_HAREKET_ZAMAN','UX_HAREKET_ID')"))
                .toInt(),
            2);

  // Gives SUBEID alone, so the other values read back below come from their defaults.
  db.exec(QStringLiteral("INSERT INTO HAREKET (SUBEID) VALUES (1)"));
  QSqlQuery q(db.db());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, KOD, TUTAR, ZAMAN, ADET, IPTAL FROM HAREKET")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toString(), QString());
  // A null QString equals an empty one, so the line above cannot tell empty text from NULL; this
  // check does.
  EXPECT_FALSE(q.value(1).isNull());
  EXPECT_EQ(q.value(2).toInt(), 0);
  const QDateTime at = QDateTime::fromString(q.value(3).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  EXPECT_TRUE(at.isValid()) << q.value(3).toString().toStdString();
  // Both sides are local time. A default in UTC would be hours off in most time zones and fail
  // here.
  EXPECT_LT(qAbs(at.secsTo(QDateTime::currentDateTime())), 60);
  // The default 1+1 is computed on insert and arrives as 2, not as text.
  EXPECT_EQ(q.value(4).toInt(), 2);
  EXPECT_EQ(q.value(5).toInt(), 0);
  // Ends the open SELECT so that it holds no read lock during the inserts that follow.
  q.finish();

  struct Insert {
    const char* sql;
    bool accepted;
  };
  // The rows run in order and depend on it: (1, 'a') is refused because (1, 'A') went in just
  // before, while (2, 'A') differs in SUBEID. In the last row an explicit NULL is refused, since a
  // default applies to omitted columns and does not replace a given NULL.
  const Insert inserts[] = {
      {"INSERT INTO HAREKET (SUBEID, KOD) VALUES (1, 'A')", true},
      {"INSERT INTO HAREKET (SUBEID, KOD) VALUES (1, 'a')", false},  // declared key, case-insensitive
      {"INSERT INTO HAREKET (SUBEID, KOD) VALUES (2, 'A')", true},
      {"INSERT INTO HAREKET (SUBEID, KOD) VALUES (NULL, 'B')", false},  // key columns are NOT NULL
      {"INSERT INTO HAREKET (SUBEID, KOD, TUTAR) VALUES (3, 'C', NULL)", false},
  };
  for (const Insert& i : inserts) EXPECT_EQ(db.tryExec(QLatin1String(i.sql)), i.accepted) << i.sql;
}

// Defaults are written once, in SQL Server spelling; SQLite must accept them and yield the same value.
TEST(SqliteDialect, DefaultsWrittenForSqlServer) {
  struct Case {
    const char* written;
    const char* expected;  // nullptr: NULL
  };
  // Covers the forms a default can take: signed numbers, text with and without the prefix, a
  // doubled quote that must survive when the prefix goes, NULL, nested parentheses, and an
  // expression that has to be computed, 2*3 giving 6.
  const Case cases[] = {
      {"0", "0"},         {"-1.5", "-1.5"}, {"N''", ""},     {"N'O''Neil'", "O'Neil"},
      {"'x'", "x"},       {"NULL", nullptr}, {"((0))", "0"}, {"2*3", "6"},
  };
  const auto d = SqlDialect::create(SqlEngine::Sqlite);
  SqliteDb db;
  // Numbers the tables D1, D2 and so on, because the cases share one database.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ColumnDef col;
    col.name = QStringLiteral("V");
    // A text column stores numeric defaults as text too, so one string comparison serves the whole
    // list.
    col.type = ColumnType::Memo;
    col.defaultExpr = QLatin1String(c.written);
    TableDef t;
    t.name = QStringLiteral("D%1").arg(++n);
    t.columns = {col};
    // There are no indexes, so the first statement is the whole definition.
    db.exec(d->createTableSql(t).first());
    db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t.name));
    const QVariant v = db.value(QStringLiteral("SELECT V FROM %1").arg(t.name));
    // Checked apart from the text because N'' must give an empty string and not NULL, and both
    // would read back as empty text.
    EXPECT_EQ(v.isNull(), c.expected == nullptr);
    if (c.expected) {
      EXPECT_EQ(v.toString(), QString::fromUtf8(c.expected));
    }
  }
}
