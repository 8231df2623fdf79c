// FORMLAR and FORMDETAY: described with the framework's tables, made with the company
// database and by the start-up when missing, so the form-size memory finds its table.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QWidget>

#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/schema/StdTables.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

QStringList columnsOf(const QString& dbFile, const QString& table) {
  QStringList out;
  const int n = SqlCount(dbFile, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1')").arg(table));
  for (int i = 0; i < n; ++i)
    out << SqlValue(dbFile, QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE cid=%2").arg(table).arg(i))
               .toString();
  return out;
}

// Only TempHome is built here, with no TFSDM, so the tables have to come with the company database
// itself. The names are compared as one joined string: a missing, extra or moved column fails the
// test.
TEST(FormTables, MadeWithTheCompanyTablesWithTheirColumns) {
  TempHome home;
  EXPECT_EQ(columnsOf(home.companyDb(), "FORMLAR").join(','),
            "FORMADI,CAPTION,WSTATE,MAXKAYIT,LBASLIK,KBASLIK,DBASLIK,LGIRIS,DGIRIS,TARIHALANI,TABALAN,TABGENISLIK,"
            "TABSQL,TABS,ETABLENAME,ECOLUMNS,EORDER,ZORUNLUALAN,ETIKETLER,RDBDDIZAYN,DBDDIZAYN,WIDTH,HEIGHT,"
            "ETIKETPASIF,TASARIMAKTIF,KAYITSAYFASIAKTIF,DETAYTABLO,DETAYKEY,MASTERKEY,FSCRIPT,SCRIPTEVENTS,CLASSNAME,"
            "KAYITAKTIF,EFILTER,TARIHARALIGI,FLEFT,FTOP");
  EXPECT_EQ(columnsOf(home.companyDb(), "FORMDETAY").join(','),
            "FORMDETAYID,FORMADI,SAHIBI,TABLOADI,ALANADI,ALANTIPI,ALANUZUNLUK,ALANETIKETI,ETIKETUZAKLIGI,UST,SOL,"
            "YUKSEKLIK,GENISLIK,GORUNUR,SIRALAMA,LTABLOSQL,LLISTEALANI,LKEYALANI,SECIMLISTESI,OBJEADI,CLASSNAME,"
            "PARENT,LVERIKAYNAGI,CAPTION");
  // pk is the column's 1-based place in the primary key and 0 for a column outside it, so 1 means
  // the key starts with this column.
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT pk FROM pragma_table_info('FORMLAR') WHERE name='FORMADI'").toInt(), 1);
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT pk FROM pragma_table_info('FORMDETAY') WHERE name='FORMDETAYID'").toInt(),
            1);
}

// Compares generated text only; no server is contacted.
TEST(FormTables, SqlServerDescription) {
  const auto d = SqlDialect::create(SqlEngine::SqlServer);
  const QString ddl = d->createTableSql(StdTables::FormDetay()).join('\n');
  EXPECT_TRUE(ddl.contains("[FORMDETAYID] INT NOT NULL")) << ddl.toStdString();
  // Without IDENTITY the server hands out no number, so an insert has to bring its own
  // FORMDETAYID.
  EXPECT_FALSE(ddl.contains("IDENTITY")) << "numbered by the counters";
  EXPECT_TRUE(ddl.contains("[GORUNUR] BIT")) << ddl.toStdString();
  const QString formlar = d->createTableSql(StdTables::Formlar()).join('\n');
  EXPECT_TRUE(formlar.contains("[FORMADI] NVARCHAR(50) NOT NULL")) << formlar.toStdString();
  EXPECT_TRUE(formlar.contains("[WSTATE] INT")) << formlar.toStdString();
  EXPECT_TRUE(formlar.contains("[RDBDDIZAYN] NVARCHAR(MAX)")) << formlar.toStdString();
}

TEST(FormTables, StartupMakesThemForAnOlderHomeAndFormSizesAreKept) {
  TempHome home;
  // Both tables have to go before DataModuleCreate runs, as that call is what must bring them
  // back.
  SqlExec(home.companyDb(), "DROP TABLE FORMLAR");
  SqlExec(home.companyDb(), "DROP TABLE FORMDETAY");
  ScriptedDialogHost host;
  TFSDM sdm;
  sdm.DataModuleCreate();
  QWidget form;
  // The row is looked up below as FKARTLISTE: the object name is stored in capitals.
  form.setObjectName("FKartListe");
  form.resize(640, 480);
  FormBoyutlariniKaydet(&form);
  EXPECT_TRUE(host.shown().empty()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT WIDTH||'x'||HEIGHT FROM FORMLAR WHERE FORMADI='FKARTLISTE'").toString(),
            "640x480");
  // Saving a form's size writes to FORMLAR and leaves FORMDETAY empty.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM FORMDETAY"), 0);
}

}  // namespace
