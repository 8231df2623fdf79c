// Repair of a table from the dataset's persistent fields (only for a missing column),
// the listing of values that do not fit, and message translation.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPlainTextEdit>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/sql/SqliteDialect.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

class DDSetSchema : public ::testing::Test {
 protected:
  void SetUp() override {
    SqlExec(home.companyDb(), "CREATE TABLE URUN (URUNID INTEGER PRIMARY KEY, ADI VARCHAR(20) NOT NULL DEFAULT '')");
    SqlExec(home.companyDb(), "INSERT INTO URUN VALUES (1,'Havlu')");
    FSDM->DB->WillExecute = [this](TNorvaneDB&, const QString& sql) {
      if (sql.contains("ALTER", Qt::CaseInsensitive)) alters << sql;
    };
  }

  QString tableSql() {
    return SqlValue(home.companyDb(), "SELECT sql FROM sqlite_master WHERE name='URUN'").toString();
  }

  // The table's fields as a table-definition module declares them.
  void design(TDDSet& ds) {
    ds.setObjectName("tURUN");
    ds.eTableName = "URUN";
    ds.AddField("URUNID", ftInteger);
    ds.AddField("ADI", ftWideString, 50);
  }

  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  QStringList alters;
};

TEST_F(DDSetSchema, MissingColumnsAreAddedOnOpen) {
  TDDSet ds;
  design(ds);
  ds.AddField("ADET", ftSmallint);
  ds.AddField("FIYAT", ftBCD);
  ds.AddField("ACIKLAMA", ftWideMemo);
  TField* computed = ds.AddField("CIFT", ftInteger);
  computed->Tag = 67;
  computed->DefaultExpression = "ADET * 2";
  ds.AddField("HESAPLANAN", ftInteger, 0, fkCalculated);  // no column of its own

  EXPECT_FALSE(ds.OpenFix());
  ASSERT_TRUE(ds.Active());
  EXPECT_EQ(alters.size(), 4);
  EXPECT_EQ(ds.FieldByName("ADI")->AsString(), "Havlu");
  const QString sql = tableSql();
  EXPECT_TRUE(sql.contains("\"ADET\" INTEGER")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("\"FIYAT\" NUMERIC")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("\"ACIKLAMA\" TEXT COLLATE TURKISH_CI_AS")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("\"CIFT\" AS (ADET * 2)")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("ADI VARCHAR(20) NOT NULL")) << sql.toStdString();  // text left as it was

  // The repaired table opens as it is: nothing more to do.
  ds.Close();
  alters.clear();
  EXPECT_TRUE(ds.OpenFix());
  EXPECT_TRUE(alters.isEmpty());
  EXPECT_EQ(tableSql(), sql);
  EXPECT_FALSE(ds.OpenFix());  // already open
}

TEST_F(DDSetSchema, OtherOpenErrorsRepairNothing) {
  struct Case {
    const char* name;
    const char* table;
    const char* filter;
    SqlErrorClass cls;
  };
  const Case cases[] = {
      {"syntax", "URUN", "ADI = ", SqlErrorClass::Other},
      {"missing table", "YOKTABLO", "", SqlErrorClass::MissingTable},
      {"missing column of the filter only", "URUN", "RENK = 'mavi'", SqlErrorClass::MissingColumn},
  };
  const QString before = tableSql();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDDSet ds;
    design(ds);
    ds.eTableName = QString::fromLatin1(c.table);
    ds.eFilter = QString::fromLatin1(c.filter);
    ds.AddField("YENI", ftWideString, 10);
    try {
      ds.OpenFix();
      ADD_FAILURE() << "no exception";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.errorClass(), c.cls);
    }
    EXPECT_FALSE(ds.Active());
    if (c.cls != SqlErrorClass::MissingColumn) {
      EXPECT_TRUE(alters.isEmpty());
    }
    alters.clear();
  }
  // The filter's column is no field of the dataset: the field's column was added, the
  // filter still fails, and nothing else was touched.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM pragma_table_info('URUN') WHERE name='RENK'"), 0);
  EXPECT_TRUE(tableSql().startsWith(before.chopped(1))) << tableSql().toStdString();
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM sqlite_master WHERE name='YOKTABLO'"), 0);
}

TEST_F(DDSetSchema, FieldKindWithoutColumnTypeIsReportedAndSkipped) {
  TDDSet ds;
  design(ds);
  ds.AddField("GARIP", ftVariant);
  ds.AddField("NOTU", ftWideString, 30);
  EXPECT_THROW(ds.OpenFix(), EDatabaseError);  // GARIP is still missing at the reopen
  ASSERT_EQ(host.texts().size(), 1u);
  EXPECT_EQ(host.texts()[0], "Bu Alan Tipi Bulunamadı; Field Name :GARIP");
  EXPECT_TRUE(tableSql().contains("\"NOTU\" TEXT")) << tableSql().toStdString();
}

TEST_F(DDSetSchema, SqliteKeepsTextLengthsAndModifyTableOnlyOpens) {
  TDDSet ds;
  design(ds);
  EXPECT_TRUE(ds.ModifyTable());
  EXPECT_TRUE(ds.Active());
  EXPECT_TRUE(alters.isEmpty());
  // A longer text than the declared length is kept whole.
  ds.Edit();
  ds.FieldByName("ADI")->SetAsString(QString(40, QLatin1Char('x')));
  ds.Post();
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT length(ADI) FROM URUN").toInt(), 40);
}

TEST(DDSetSchemaSql, SqlServerWideningKeepsNotNullAndCollation) {
  EXPECT_EQ(DDSetSql::WidenColumn("[URUN]", "ADI", "nvarchar", 50, true, "Turkish_CI_AS"),
            "ALTER TABLE [URUN] ALTER COLUMN [ADI] nvarchar(50) COLLATE Turkish_CI_AS NOT NULL");
  EXPECT_EQ(DDSetSql::WidenColumn("[dbo].[URUN]", "A]B", "varchar", 10, false, ""),
            "ALTER TABLE [dbo].[URUN] ALTER COLUMN [A]]B] varchar(10) NULL");
  // A collation that is no plain name is left out rather than pasted.
  EXPECT_EQ(DDSetSql::WidenColumn("[T]", "C", "nchar", 5, false, "x; DROP TABLE T"),
            "ALTER TABLE [T] ALTER COLUMN [C] nchar(5) NULL");
  EXPECT_EQ(DDSetSql::AddComputedColumn(SqlServerDialect(), "URUN", "CIFT", "ADET * 2"),
            "ALTER TABLE [URUN] ADD  [CIFT] AS ADET * 2");
  EXPECT_EQ(DDSetSql::AddComputedColumn(SqliteDialect(), "URUN", "CIFT", "ADET * 2"),
            "ALTER TABLE \"URUN\" ADD  \"CIFT\" AS (ADET * 2)");
}

TEST_F(DDSetSchema, InvalidDataIsListedIntoTheMainFormsMemo) {
  SqlExec(home.companyDb(), "CREATE TABLE OLCU (OLCUID INTEGER PRIMARY KEY, KOD TEXT, ORAN REAL, ADET INTEGER)");
  SqlExec(home.companyDb(), "INSERT INTO OLCU VALUES (1,'ABCDEF',NULL,3)");
  QMainWindow main;
  auto* memo = new QPlainTextEdit(&main);
  memo->setObjectName("mmoSQL");
  TDDSet ds;
  ds.setObjectName("tOLCU");
  ds.eTableName = "OLCU";
  ds.AddField("OLCUID", ftInteger);
  ds.AddField("KOD", ftWideString, 4);
  ds.AddField("ORAN", ftFloat);
  ds.AddField("ADET", ftInteger);
  ds.Open();
  const QStringList lines = ds.CheckForInvalidData();
  const QString head = "çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin ";
  EXPECT_EQ(lines, QStringList({head + "/*", "tOLCUKOD (ftWideString) size(4) : ABCDEF - 2 karakter fazla girilmiş",
                                "tOLCUORAN (ftFloat) size(0) : ", head + "*/"}));
  EXPECT_EQ(memo->toPlainText(), lines.join('\n'));
}

TEST_F(DDSetSchema, MessagesAreTranslatedThroughTheSentenceTables) {
  TDDSet ds;
  ds.SetConnection(FSDM->DB);
  const QString msg = "Kayıt bulunamadı";
  FSDM->DB->eUserLang = "tr";
  EXPECT_EQ(ds.DDSetExcStr(msg), msg);  // Turkish: as it is, no tables needed

  FSDM->DB->eUserLang = "EN";
  // The tables of the company connection itself: the setup database's (attached, found
  // after the company file's own) are left out of this one.
  for (const char* t : {"LANGSENT", "LANGSENTD"})
    FSDM->DB->Exec(QStringLiteral("DROP TABLE IF EXISTS DUDEREVIDO.%1").arg(QLatin1String(t)));
  EXPECT_EQ(ds.DDSetExcStr(msg), msg);  // no sentence tables: the message is not lost

  SqlExec(home.companyDb(), "CREATE TABLE LANGSENT (LANGSENTID INTEGER PRIMARY KEY, LANGSENT TEXT, FORMNAME TEXT, "
                            "COMPNAME TEXT)");
  SqlExec(home.companyDb(), "CREATE TABLE LANGSENTD (LANGSENTID INTEGER, LANGCODE TEXT, TRANSLATION TEXT)");
  EXPECT_EQ(ds.DDSetExcStr(msg), "KAYIT BULUNAMADI");
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LANGSENT WHERE LANGSENT='KAYIT BULUNAMADI'"), 1);
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LANGSENTD WHERE LANGCODE='EN' AND "
                                       "TRANSLATION='KAYIT BULUNAMADI' AND LANGSENTID=(SELECT LANGSENTID FROM LANGSENT)"),
            1);
  SqlExec(home.companyDb(), "UPDATE LANGSENTD SET TRANSLATION='Record not found'");
  EXPECT_EQ(ds.DDSetExcStr(msg), "Record not found");
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LANGSENT"), 1);
  FSDM->DB->eUserLang.clear();
}

}  // namespace
