// Schema routines: tables from one description on SQLite and as SQL Server text, added
// columns, table checks, version gates, and the new-database guard.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/StdTables.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// Fills name, type and size and leaves the rest of ColumnDef at its defaults; a test that needs an
// identity or a default expression sets it on the result. Size 0 stands for no length given, and
// only the Text columns here pass one.
ColumnDef col(const char* name, ColumnType t, int size = 0) {
  ColumnDef c;
  c.name = QString::fromLatin1(name);
  c.type = t;
  c.size = size;
  return c;
}

// A card-type table: integer key, text, money, flag, memo, date with a default.
TableDef kartTuru() {
  TableDef t;
  t.name = QStringLiteral("KARTTURU");
  ColumnDef aktif = col("AKTIF", ColumnType::Boolean);
  // A constant default, which SQLite also accepts when the column is added to a table that already
  // has rows.
  aktif.defaultExpr = QStringLiteral("1");
  ColumnDef eklendi = col("EKLENDI", ColumnType::DateTime);
  // Written the SQL Server way. SQLite has no GETDATE(), so the expression has to be translated
  // before the table can be made there.
  eklendi.defaultExpr = QStringLiteral("GETDATE()");
  // The order counts: the tests compare the finished table's columns and the SQL Server text in
  // exactly this sequence.
  t.columns = {col("KARTTURUID", ColumnType::Integer), col("ADI", ColumnType::Text, 50),
               col("UCRET", ColumnType::Money),        aktif,
               col("NOTLAR", ColumnType::Memo),        eklendi};
  t.primaryKey = {QStringLiteral("KARTTURUID")};
  return t;
}

// Reads the columns over a connection of its own, straight from the company file, so the answer
// does not depend on the connection the schema routines use. The fixed connection name can be used
// again on the next call because it is removed at the end. An unknown table gives an empty list.
QStringList columnsOf(const TempHome& h, const QString& table) {
  QStringList out;
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema-cols"));
  db.setDatabaseName(h.companyDb());
  db.open();
  {
    // The inner block ends the query before the connection is closed; Qt wants no query left on a
    // connection that is being removed.
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    while (q.next()) out << q.value(0).toString();
  }
  db.close();
  // Lets go of the last handle to the connection. With db still holding it, removeDatabase would
  // warn that the connection is in use.
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("schema-cols"));
  return out;
}

// Reads the CONFIG value that records a finished schema step. The step counts as done only when it
// is "1", so the tests for an open gate compare against "1" and accept a missing row as well as
// another value. Section and key go into the SQL as they are, so they must hold no quote.
QVariant gate(const TempHome& h, const QString& section, const QString& key) {
  return SqlValue(h.companyDb(),
                  QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='%1' AND KEYNAME='%2'").arg(section, key));
}

TEST(SchemaTable, MadeOnSqliteFromItsDescription) {
  TempHome home;
  TFSDM sdm;
  ASSERT_FALSE(TabloVar(QStringLiteral("KARTTURU")));
  EXPECT_TRUE(TabloYarat(kartTuru()));
  // The table was made as KARTTURU; the lookup ignores case.
  EXPECT_TRUE(TabloVar(QStringLiteral("kartturu")));
  EXPECT_EQ(columnsOf(home, "KARTTURU"),
            (QStringList{"KARTTURUID", "ADI", "UCRET", "AKTIF", "NOTLAR", "EKLENDI"}));
  // AKTIF and EKLENDI are left out on purpose, so the two checks that follow see what the column
  // defaults supply.
  SqlExec(home.companyDb(), "INSERT INTO KARTTURU (KARTTURUID, ADI, UCRET) VALUES (1, 'Gold', 12.50)");
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT AKTIF FROM KARTTURU").toInt(), 1);
  // A filled date shows that the translated GETDATE() default works on SQLite at insert time, not
  // just that the table could be made.
  EXPECT_FALSE(SqlValue(home.companyDb(), "SELECT EKLENDI FROM KARTTURU").toString().isEmpty());
  // The key column is the table's key and takes no NULL.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM pragma_table_info('KARTTURU') "
                                       "WHERE name='KARTTURUID' AND pk=1 AND \"notnull\"=1"),
            1);
  // A second call finds the table and changes nothing.
  EXPECT_TRUE(TabloYarat(kartTuru()));
  // The row inserted earlier is still there, so the second call did not drop and remake the table.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM KARTTURU"), 1);
}

// Two statements are expected, each behind its own catalog check: the table first, then its key. A
// run that stopped between them can be repeated, as the finished table is skipped and the missing
// key still added. The key column must already be NOT NULL in the first statement, because SQL
// Server refuses a primary key on a nullable column.
TEST(SchemaTable, SqlServerTextForTheSameDescription) {
  const TableDef t = kartTuru();
  const QStringList stmts = SchemaSql::TabloYarat(t.name, t.primaryKey, SchemaSql::KolonTanimlari(t));
  ASSERT_EQ(stmts.size(), 2);
  EXPECT_EQ(stmts[0],
            QStringLiteral("if not exists (select * from sysobjects where id = object_id(N'[dbo].[KARTTURU]') and "
                           "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].[KARTTURU] ( "
                           "\t[KARTTURUID] INT NOT NULL,\r\n"
                           "\t[ADI] NVARCHAR(50) NULL,\r\n"
                           "\t[UCRET] MONEY NULL,\r\n"
                           "\t[AKTIF] BIT NULL DEFAULT 1,\r\n"
                           "\t[NOTLAR] NVARCHAR(MAX) NULL,\r\n"
                           "\t[EKLENDI] DATETIME NULL DEFAULT GETDATE() ) ON [PRIMARY] "));
  EXPECT_EQ(stmts[1],
            QStringLiteral("IF  NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N'KARTTURU') AND name = "
                           "N'PK_KARTTURU')   ALTER TABLE [dbo].[KARTTURU] WITH NOCHECK ADD CONSTRAINT [PK_KARTTURU] "
                           "PRIMARY KEY  CLUSTERED \t( [KARTTURUID] )  ON [PRIMARY] ,\tCONSTRAINT [IX_KARTTURU] UNIQUE  "
                           "NONCLUSTERED \t(\t\t[KARTTURUID] \t)  ON [PRIMARY] "));
}

// One column gives two texts. AnahtarTanimi returns the tail of a CREATE TABLE whose first column
// is the key, closing bracket included; AlanTipi returns the bare type for adding the column
// later. An empty key text means the type is not accepted as a key, as for Memo, Blob, Float,
// Boolean, Decimal and Money.
TEST(SchemaTable, SqlServerKeyAndColumnTypes) {
  struct Case {
    ColumnDef c;
    const char* key;
    const char* type;
  };
  ColumnDef ident = col("ID", ColumnType::Integer);
  // With identity set, the type text also carries NOT NULL and the numbering, so for this column
  // the two texts differ only in the closing part.
  ident.identity = true;
  // No size is given, so the expected DECIMAL(18,2) is what the type falls back to.
  ColumnDef dec = col("TUTAR", ColumnType::Decimal);
  const Case cases[] = {
      {col("UUID", ColumnType::Guid), " [uniqueidentifier] NOT NULL DEFAULT (newid())) ON [PRIMARY] ", "uniqueidentifier"},
      {col("ID", ColumnType::Integer), " INT NOT NULL ) ON [PRIMARY] ", "INTEGER"},
      {col("ID", ColumnType::BigInt), " BIGINT NOT NULL ) ON [PRIMARY] ", "BIGINT"},
      {col("ID", ColumnType::SmallInt), " SMALLINT NOT NULL ) ON [PRIMARY] ", "SMALLINT"},
      {ident, " INT IDENTITY(1,1) NOT NULL ) ON [PRIMARY] ", " INT IDENTITY(1,1) NOT NULL "},
      {col("T", ColumnType::Date), " DATETIME NOT NULL ) ON [PRIMARY] ", "DATETIME"},
      {col("T", ColumnType::DateTime), " DATETIME NOT NULL ) ON [PRIMARY] ", "DATETIME"},
      {col("KOD", ColumnType::Text, 20), " NVARCHAR(20) NOT NULL ) ON [PRIMARY] ", "NVarChar (20)"},
      {col("M", ColumnType::Memo), "", "NText"},
      {col("B", ColumnType::Blob), "", "IMAGE"},
      {col("F", ColumnType::Float), "", "FLOAT"},
      {col("E", ColumnType::Boolean), "", "BIT"},
      {dec, "", "DECIMAL(18,2)"},
      {col("P", ColumnType::Money), "", "MONEY"},
  };
  for (const Case& c : cases) {
    // Several cases share the names ID and T; the expected type is added so a failure can be told
    // apart.
    SCOPED_TRACE(c.c.name.toStdString() + " " + c.type);
    EXPECT_EQ(SchemaSql::AnahtarTanimi(c.c), QString::fromLatin1(c.key));
    EXPECT_EQ(SchemaSql::AlanTipi(c.c), QString::fromLatin1(c.type));
  }
  // This form has no IF NOT EXISTS around it, unlike the AlanEkle text, so it suits only a column
  // already known to be missing.
  EXPECT_EQ(SchemaSql::EksikAlanEkle(QStringLiteral("USER"), col("DEPARTID", ColumnType::Integer)),
            QStringLiteral("ALTER TABLE [USER] ADD [DEPARTID] INTEGER"));
}

// SQL Server does not carry the old NOT NULL over in ALTER COLUMN. Widening a required column
// therefore has to repeat it, or the column would start to accept NULL; the last argument says
// whether it was required.
TEST(SchemaTable, WideningKeepsNotNull) {
  EXPECT_EQ(SchemaSql::Genislet(QStringLiteral("STOK"), QStringLiteral("ADI"), QStringLiteral("nvarchar"), 100, true),
            QStringLiteral("ALTER TABLE [STOK] ALTER COLUMN [ADI] nvarchar(100) NOT NULL "));
  EXPECT_EQ(SchemaSql::Genislet(QStringLiteral("STOK"), QStringLiteral("ADI"), QStringLiteral("nvarchar"), 100, false),
            QStringLiteral("ALTER TABLE [STOK] ALTER COLUMN [ADI] nvarchar(100) "));
}

TEST(SchemaTable, SqlServerCatalogQuestions) {
  EXPECT_EQ(SchemaSql::TabloVar(QStringLiteral("STOK")),
            QStringLiteral("select * from sysobjects where id = object_id(N'[dbo].[STOK]') and "
                           "OBJECTPROPERTY(id, N'IsUserTable') = 1"));
  // The quote in the name is doubled, so X') turns into X'') and the rest stays inside the N'...'
  // literal as part of a name that matches no table.
  EXPECT_EQ(SchemaSql::TabloVar(QStringLiteral("X') DROP TABLE Y --")),
            QStringLiteral("select * from sysobjects where id = object_id(N'[dbo].[X'') DROP TABLE Y --]') and "
                           "OBJECTPROPERTY(id, N'IsUserTable') = 1"));
  // The property name is a parameter, so the same question serves tables and views; the answer
  // comes back in the column SONUC.
  EXPECT_EQ(SchemaSql::NesneOzelligi(QStringLiteral("LOGLISTESI"), QStringLiteral("IsView")),
            QStringLiteral("select OBJECTPROPERTY(id, N'IsView') SONUC  from dbo.sysobjects where id = "
                           "object_id(N'[LOGLISTESI]')"));
  EXPECT_EQ(SchemaSql::VeritabaniVar(QStringLiteral("DUDEREVIDO")),
            QStringLiteral("SELECT * FROM master.dbo.sysdatabases WHERE name='DUDEREVIDO'"));
  // The middle argument is pasted in as it stands, so it has to bring the semicolons on both
  // sides: "User ID=SA" + ";Persist Security Info=False;" + "Initial Catalog=master". Without them
  // neighbouring settings would run together.
  EXPECT_EQ(SchemaSql::MasterBaglantisi(QStringLiteral("SA"), QStringLiteral(";Persist Security Info=False;"),
                                        QStringLiteral("HOST\\KAVROSQL")),
            QStringLiteral("Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=master;"
                           "Data Source=HOST\\KAVROSQL"));
  // The check joins columns to their table by id, so a QUVEL column in another table does not keep
  // this one from being added.
  EXPECT_EQ(SchemaSql::AlanEkle(QStringLiteral("USER"), QStringLiteral("QUVEL"), QStringLiteral("tinyint")),
            QStringLiteral("IF NOT EXISTS (SELECT * FROM syscolumns INNER JOIN sysobjects ON sysobjects.id = "
                           "SYSCOLUMNS.id  WHERE SYSCOLUMNS.NAME = 'QUVEL' AND sysobjects.name = 'USER')  "
                           "ALTER TABLE [USER] ADD [QUVEL] tinyint"));
}

// TabloVar answers for real tables only. A view of that name gives false there and true from
// ViewMi, and a name that is neither gives false.
TEST(SchemaTable, TableOrViewOnSqlite) {
  TempHome home;
  TFSDM sdm;
  SqlExec(home.companyDb(), "CREATE VIEW V_STOK AS SELECT * FROM STOK");
  EXPECT_TRUE(TabloVar(QStringLiteral("STOK")));
  EXPECT_TRUE(TabloVar(QStringLiteral("stok")));
  EXPECT_FALSE(TabloVar(QStringLiteral("V_STOK")));
  EXPECT_TRUE(ViewMi(QStringLiteral("V_STOK")));
  EXPECT_FALSE(ViewMi(QStringLiteral("STOK")));
  // The SQL Server property name is understood on SQLite too, so callers can ask the same way on
  // both engines.
  EXPECT_TRUE(NesneOzelligi(QStringLiteral("STOK"), QStringLiteral("IsUserTable")));
  EXPECT_FALSE(TabloVar(QStringLiteral("YOKBOYLE")));
}

// AlanEkle returns true when the call ended with the column in place and its gate closed, even if
// the column was there before. False has two meanings: the gate was already closed and nothing
// ran, or the add failed. Only the gate value tells them apart.
TEST(SchemaColumns, AlanEkleAddsOnceAndTrustsItsGate) {
  TempHome home;
  TFSDM sdm;
  SqlExec(home.companyDb(), "CREATE TABLE KULLANICI (KULLANICIID INTEGER, ADI TEXT)");
  EXPECT_TRUE(AlanEkle(QStringLiteral("KULLANICI"), col("DEPARTID", ColumnType::Integer)));
  EXPECT_TRUE(columnsOf(home, "KULLANICI").contains("DEPARTID"));
  // The gate's key is made of table and column: "KULLANICI DEPARTID Eklendi" in the section for
  // new columns. Each column thus has its own gate.
  EXPECT_EQ(gate(home, "Guncelleme YeniAlanlar", "KULLANICI DEPARTID Eklendi").toString(), "1");
  // Once the gate is "1" nothing runs, even for a column dropped since.
  SqlExec(home.companyDb(), "ALTER TABLE KULLANICI DROP COLUMN DEPARTID");
  EXPECT_FALSE(AlanEkle(QStringLiteral("KULLANICI"), col("DEPARTID", ColumnType::Integer)));
  EXPECT_FALSE(columnsOf(home, "KULLANICI").contains("DEPARTID"));
  // The SQL Server type text form.
  EXPECT_TRUE(AlanEkle(QStringLiteral("KULLANICI"), QStringLiteral("COKLUCALISMA"), QStringLiteral("TINYINT")));
  // TINYINT is a SQL Server type text; it is mapped to SQLite's INTEGER rather than passed on as
  // written.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT type FROM pragma_table_info('KULLANICI') WHERE name='COKLUCALISMA'")
                .toString(),
            "INTEGER");
  // A column that already exists only closes the gate.
  EXPECT_TRUE(AlanEkle(QStringLiteral("KULLANICI"), QStringLiteral("ADI"), QStringLiteral("NVARCHAR(50)")));
  // The call added nothing, yet the gate is closed, so the next start need not look at this column
  // again.
  EXPECT_EQ(gate(home, "Guncelleme YeniAlanlar", "KULLANICI ADI Eklendi").toString(), "1");
}

TEST(SchemaColumns, FailedAddLeavesItsGateOpen) {
  TempHome home;
  TFSDM sdm;
  // The table does not exist, so the add fails. The failure comes back as false and not as an
  // exception.
  EXPECT_FALSE(AlanEkle(QStringLiteral("YOKTABLO"), col("X", ColumnType::Integer)));
  EXPECT_NE(gate(home, "Guncelleme YeniAlanlar", "YOKTABLO X Eklendi").toString(), "1");
  SqlExec(home.companyDb(), "CREATE TABLE YOKTABLO (A INTEGER)");
  // The same call now succeeds. Had the failed attempt closed the gate, the column would stay
  // missing for good.
  EXPECT_TRUE(AlanEkle(QStringLiteral("YOKTABLO"), col("X", ColumnType::Integer)));
  EXPECT_TRUE(columnsOf(home, "YOKTABLO").contains("X"));
}

// EksikAlanlariEkle compares the description with the table itself instead of asking a gate, and
// returns the names it added in description order. Of the six columns KARTTURUID and ADI exist, so
// four are added.
TEST(SchemaColumns, MissingColumnsOfADescriptionAreAdded) {
  TempHome home;
  TFSDM sdm;
  SqlExec(home.companyDb(), "CREATE TABLE KARTTURU (KARTTURUID INTEGER PRIMARY KEY, ADI TEXT)");
  SqlExec(home.companyDb(), "INSERT INTO KARTTURU VALUES (7, 'Gold')");
  const QStringList added = EksikAlanlariEkle(kartTuru());
  EXPECT_EQ(added, (QStringList{"UCRET", "AKTIF", "NOTLAR", "EKLENDI"}));
  EXPECT_EQ(columnsOf(home, "KARTTURU"),
            (QStringList{"KARTTURUID", "ADI", "UCRET", "AKTIF", "NOTLAR", "EKLENDI"}));
  // The row from before keeps its key and text: columns are added in place, without rebuilding the
  // data.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT ADI FROM KARTTURU WHERE KARTTURUID=7").toString(), "Gold");
  // The old row gets AKTIF=1 because SQLite applies a constant default to existing rows. It
  // refuses a changing default such as the current time in ADD COLUMN, so nothing is claimed here
  // about EKLENDI.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT AKTIF FROM KARTTURU").toInt(), 1);  // constant default kept
  EXPECT_TRUE(EksikAlanlariEkle(kartTuru()).isEmpty());
}

TEST(SchemaColumns, TableCheckOnAnExistingTableOnlyAddsAndRepairsTheCounter) {
  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  SqlExec(home.companyDb(), "CREATE TABLE KARTTURU (KARTTURUID INTEGER PRIMARY KEY, ADI TEXT)");
  // The highest key is inserted first and the keys have gaps, so neither the row count nor the
  // last inserted key can pass for the highest one.
  SqlExec(home.companyDb(), "INSERT INTO KARTTURU VALUES (57, 'Gold'), (3, 'Silver')");
  TabloKontrol(kartTuru());
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join('|').toStdString();
  EXPECT_EQ(columnsOf(home, "KARTTURU").size(), 6);
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM KARTTURU"), 2);
  // The counter holds the next free number: the highest key 57 plus 1 gives 58. Two rows plus 1
  // would give 3, a key that is already taken.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='KARTTURU'").toInt(), 58);
}

TEST(SchemaColumns, TableCheckMakesAMissingTableAndKeepsAnIdentityCounter) {
  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  TabloKontrol(kartTuru());
  EXPECT_TRUE(TabloVar(QStringLiteral("KARTTURU")));
  // In an empty table the first number to hand out is 1.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='KARTTURU'").toInt(), 1);

  TableDef log = StdTables::Log();
  // 5 is put in beforehand as a marker. The check on LOG must leave it as it is, while the check
  // on KARTTURU wrote that table's counter.
  SqlExec(home.companyDb(), "INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('LOG',5)");
  TabloKontrol(log);
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='LOG'").toInt(), 5);
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join('|').toStdString();
}

TEST(SchemaColumns, TableCheckShowsAFailure) {
  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  TableDef t;
  // No primaryKey is named and the only column is a memo, so there is nothing to build a key from.
  t.name = QStringLiteral("NOTDEFTERI");
  t.columns = {col("NOTLAR", ColumnType::Memo)};  // a memo cannot be the key: nothing is made
  // The call returns normally; the failure shows only as a box, so a caller cannot tell from the
  // call itself that the table is missing.
  TabloKontrol(t);
  EXPECT_FALSE(TabloVar(QStringLiteral("NOTDEFTERI")));
  // One failure gives one box, and it names the table.
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains(QStringLiteral("NOTDEFTERI"))) << host.texts()[0].toStdString();
}

// A view's gate is keyed by name and version, "V_KART 1 Olusturuldu". True means the view was made
// in this call; false means it failed or this version's gate was already closed. A new view text
// therefore takes effect only together with a new version number.
TEST(SchemaVersions, GateIsSetOnlyAfterTheObjectWasMade) {
  TempHome home;
  TFSDM sdm;
  const QString key = QStringLiteral("V_KART 1 Olusturuldu");
  // SELEC is a syntax error, so the CREATE VIEW fails and nothing may be recorded as done.
  EXPECT_FALSE(VersiyonluViewYarat(QStringLiteral("1"), QStringLiteral("V_KART"), QStringLiteral(" SELEC KART ")));
  EXPECT_NE(gate(home, "Guncelleme", key).toString(), "1");
  EXPECT_FALSE(ViewMi(QStringLiteral("V_KART")));

  // The next attempt (next start) tries again.
  EXPECT_TRUE(VersiyonluViewYarat(QStringLiteral("1"), QStringLiteral("V_KART"), QStringLiteral(" SELECT 1 AS A ")));
  EXPECT_EQ(gate(home, "Guncelleme", key).toString(), "1");
  EXPECT_TRUE(ViewMi(QStringLiteral("V_KART")));
  // A local view takes no wait window (it would only flash before the login).
  EXPECT_TRUE(FBekle.isNull() || !FBekle->isVisible());
  // SQLite keeps the view's source text with its comments, so the version note can be read back
  // from the database itself.
  const QString sql = SqlValue(home.companyDb(), "SELECT sql FROM sqlite_master WHERE name='V_KART'").toString();
  EXPECT_TRUE(sql.contains(QStringLiteral("/* Ver No:1  Created by "))) << sql.toStdString();

  // Same version again: not touched.
  EXPECT_FALSE(VersiyonluViewYarat(QStringLiteral("1"), QStringLiteral("V_KART"), QStringLiteral(" SELECT 2 AS B ")));
  // Still 1, although the second call brought a different SELECT: the closed gate decides, not a
  // comparison of the texts.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT * FROM V_KART").toInt(), 1);
  // A new version replaces it.
  EXPECT_TRUE(VersiyonluViewYarat(QStringLiteral("2"), QStringLiteral("V_KART"), QStringLiteral(" SELECT 2 AS B ")));
  // Version 2 has a gate of its own, still open. The old view has to be dropped on the way, since
  // CREATE VIEW fails on a name already in use.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT * FROM V_KART").toInt(), 2);
}

TEST(SchemaVersions, AViewThatCannotBeReadLeavesItsGateOpen) {
  TempHome home;
  TFSDM sdm;
  // SQLite makes a view over a table that is not there; reading it fails.
  EXPECT_FALSE(VersiyonluViewYarat(QStringLiteral("1"), QStringLiteral("V_YOK"),
                                   QStringLiteral(" SELECT A FROM TABLO_YOK ")));
  // That CREATE VIEW succeeds is not enough to close the gate; the view has to answer a read as
  // well.
  EXPECT_NE(gate(home, "Guncelleme", "V_YOK 1 Olusturuldu").toString(), "1");
  // Once the table is there, the next start makes it and closes the gate.
  SqlExec(home.companyDb(), "CREATE TABLE TABLO_YOK (A INTEGER)");
  // Name and version are those of the failed attempt: with the gate still open, no new version
  // number is needed to try again.
  EXPECT_TRUE(VersiyonluViewYarat(QStringLiteral("1"), QStringLiteral("V_YOK"),
                                  QStringLiteral(" SELECT A FROM TABLO_YOK ")));
  EXPECT_EQ(gate(home, "Guncelleme", "V_YOK 1 Olusturuldu").toString(), "1");
}

// SQLite has no stored functions or procedures. Both calls return false and leave their gates
// open, because a gate stands for an object that was made and not for one that was passed over.
TEST(SchemaVersions, FunctionsAndProceduresAreNotMadeOnSqlite) {
  TempHome home;
  TFSDM sdm;
  EXPECT_FALSE(VersiyonluFonksiyonYarat(QStringLiteral("1"), QStringLiteral("ENGCAPITAL"), QStringLiteral("x")));
  EXPECT_FALSE(VersiyonluProsedurYarat(QStringLiteral("1"), QStringLiteral("SP_X"), QStringLiteral("x")));
  EXPECT_NE(gate(home, "Guncelleme", "ENGCAPITAL 1 Olusturuldu").toString(), "1");
  EXPECT_NE(gate(home, "Guncelleme", "SP_X 1 Olusturuldu").toString(), "1");
}

TEST(SchemaVersions, SqlServerTexts) {
  using SchemaSql::Nesne;
  // A fixed time makes the note comparable letter by letter; 2 January 2024 appears day first, as
  // 02.01.2024 03:04:05.
  const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
  // Dropping and creating are separate texts because SQL Server wants CREATE VIEW to be the first
  // statement of its batch.
  EXPECT_EQ(SchemaSql::Dusur(Nesne::View, QStringLiteral("LOGLISTESI")),
            QStringLiteral("IF  EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N'LOGLISTESI')) \r DROP VIEW "
                           "LOGLISTESI"));
  // The version note is joined to the end of the body by the caller; Yarat only puts the CREATE
  // line in front.
  EXPECT_EQ(SchemaSql::Yarat(Nesne::View, QStringLiteral("LOGLISTESI"),
                             QStringLiteral(" SELECT 1 ") +
                                 SchemaSql::VersiyonNotu(Nesne::View, QStringLiteral("3"), QStringLiteral("ADMIN"), when)),
            QStringLiteral(" CREATE VIEW LOGLISTESI AS \r\n SELECT 1 \r\n\r\n/* Ver No:3  Created by ADMIN at 02.01.2024 "
                           "03:04:05 */"));
  EXPECT_EQ(SchemaSql::Dusur(Nesne::Fonksiyon, QStringLiteral("ENGCAPITAL")),
            QStringLiteral(" IF (SELECT COUNT(*) FROM SYSOBJECTS WHERE name='ENGCAPITAL')=1 \r DROP FUNCTION ENGCAPITAL"));
  // A function gets no AS from Yarat, unlike a view, because the body begins with the parameter
  // list.
  EXPECT_EQ(SchemaSql::Yarat(Nesne::Fonksiyon, QStringLiteral("ENGCAPITAL"), QStringLiteral("(@VERI NVARCHAR(1000))")),
            QStringLiteral(" CREATE FUNCTION ENGCAPITAL  \r\n(@VERI NVARCHAR(1000))"));
}

// The name ends up between square brackets in CREATE DATABASE, where it cannot be passed as a
// parameter, so it is held to letters, digits and underscore. Letters outside ASCII count, as in
// "Şirket"; an empty name, blanks, dots, quotes and brackets are refused.
TEST(SchemaNewDatabase, NameIsCheckedBeforeAnyStatement) {
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {{"OTEL2024", true},   {"Kasa_1", true},  {"Şirket", true},       {"", false},
                        {"A B", false},        {"X]", false},     {"X'; DROP--", false}, {"a.b", false},
                        {"[dbo]", false}};
  for (const Case& c : cases)
    EXPECT_EQ(GecerliVeritabaniAdi(QString::fromUtf8(c.name)), c.ok) << c.name;
  // SQL Server names hold at most 128 characters; 129 is the first length that has to fail.
  EXPECT_FALSE(GecerliVeritabaniAdi(QString(129, QLatin1Char('A'))));
}

// On SQLite the request ends before anything is made: one message is shown, and EAbort then stops
// the caller without a second box.
TEST(SchemaNewDatabase, NeedsSqlServer) {
  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  EXPECT_THROW(DMDatabaseYarat(QStringLiteral("YENI"), QStringLiteral("null"), QStringLiteral("0")), EAbort);
  EXPECT_EQ(host.texts(), QStringList{QStringLiteral("SQL Server Gereklidir.")});
}

TEST(SchemaNewDatabase, TypedNameThatIsNoPlainNameNeverReachesTheServer) {
  TempHome home;
  // The settings are written before TFSDM is built, so that the module starts in SQL Server mode
  // and the call gets past the engine check to the name check.
  home.setIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
  home.setIni(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("127.0.0.1,1"));
  TFSDM sdm;
  ScriptedDialogHost host;
  EXPECT_THROW(DMDatabaseYarat(QStringLiteral("X] COLLATE Latin1_General_CI_AS; DROP DATABASE DUDEREVIDO --"),
                               QStringLiteral("null"), QStringLiteral("0")),
               EAbort);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].startsWith(QStringLiteral("Veritabanı adı yalnızca harf, rakam ve alt çizgi")));
  // An empty connection string shows that the name was refused before a connection was even
  // prepared, not that an attempt failed.
  EXPECT_TRUE(sdm.ADOdb->ConnectionString.isEmpty());
  EXPECT_FALSE(sdm.ADOdb->Connected());
  // The flag is global and outlives this test; left on, it would put later tests in the same
  // process into SQL Server mode.
  SQLServerModu = false;
}

TEST(SchemaNewDatabase, SqlServerTexts) {
  EXPECT_EQ(SchemaSql::DatabaseYarat(QStringLiteral("OTEL2024")),
            QStringLiteral("CREATE DATABASE [OTEL2024] COLLATE Turkish_CI_AS "));
  EXPECT_EQ(SchemaSql::RecoverySimple(QStringLiteral("OTEL2024")),
            QStringLiteral("ALTER  DATABASE [OTEL2024]  SET RECOVERY SIMPLE   "));
  // The company row is written only on a server that has the DUDEREVIDO database. Name and
  // connection string go in as quoted text, while null and 0 stay bare so that they arrive as NULL
  // and a number.
  EXPECT_EQ(SchemaSql::SirketKaydi(QStringLiteral("OTEL2024"), QStringLiteral("Provider=SQLOLEDB;Initial Catalog=OTEL2024"),
                                   QStringLiteral("null"), QStringLiteral("0")),
            QStringLiteral("IF (SELECT COUNT(*) FROM master.dbo.SYSDATABASES WHERE name='DUDEREVIDO')=1 \r INSERT INTO "
                           "DUDEREVIDO.DBO.SIRKETLER (SIRKETADI,SIRKETCS,QUVELVERSION,MODUL) VALUES ('OTEL2024',"
                           "'Provider=SQLOLEDB;Initial Catalog=OTEL2024',null,0)"));
  // Anything but a number or null goes in as text.
  EXPECT_TRUE(SchemaSql::SirketKaydi(QStringLiteral("A"), QString(), QStringLiteral("1);DROP"), QStringLiteral("0"))
                  .endsWith(QStringLiteral("'','1);DROP',0)")));
}

// On SQLite a database name stands for a file. "../GISEMO" is answered with false although GISEMO
// exists: a name with a path in it does not count as a database.
TEST(SchemaNewDatabase, SqliteDatabaseExistsWhenItsFileDoes) {
  TempHome home;
  TFSDM sdm;
  EXPECT_TRUE(VeritabaniVar(QStringLiteral("GISEMO")));
  EXPECT_FALSE(VeritabaniVar(QStringLiteral("YOKBOYLE")));
  EXPECT_FALSE(VeritabaniVar(QStringLiteral("../GISEMO")));
}

}  // namespace
