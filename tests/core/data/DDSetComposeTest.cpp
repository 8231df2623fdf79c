// The dataset's SELECT composition, command-text life cycle, table lookup, parameters,
// the fallback connection and the refusal of client-side filters in a transaction.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <functional>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/data/DDTransaction.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// Checks a dataset's SELECT building both as text and by running it. The text tests fill the
// properties of a new dataset and compare the result character for character, without opening
// anything. The DDSetDb tests open datasets through FSDM->DB against four seeded rows, so a record
// count tells which conditions reached the statement. The last two tests work outside that
// fixture, with a scripted dialog host collecting the messages. In ComposeCase, setup changes only
// the properties a case is about, and the rest keep their defaults.
struct ComposeCase {
  const char* name;
  std::function<void(TDDSet&)> setup;
  const char* expected;
};

TEST(DDSetCompose, GoldenSqlServerSelect) {
  const QString name30 = QString(30, QLatin1Char('T'));
  const QString name31 = QStringLiteral("(SELECT KNO FROM RES) AS RESX_1");  // 31 characters
  // The literal must stay one character past the 30 that still get brackets. A shorter edit would
  // move the case onto the bracketed branch, so the test stops here first.
  ASSERT_EQ(name31.size(), 31);
  const ComposeCase cases[] = {
      {"table only", [](TDDSet& d) { d.eTableName = "REZKISI"; }, "SELECT  * FROM [REZKISI] WITH(NOLOCK ) "},
      {"filter, user filter, order",
       [](TDDSet& d) {
         // Blanks count in the comparison: the hint ends with one and WHERE begins with one, hence
         // two between them. ORDER BY brings its own blank on both sides.
         d.eTableName = "REZKISI";
         d.eFilter = "K";
         d.eFilterUser = "U";
         d.eOrder = "O";
       },
       "SELECT  * FROM [REZKISI] WITH(NOLOCK )  WHERE ( (K)  AND  (U) ) ORDER BY O "},
      {"30 characters are bracketed", [&](TDDSet& d) { d.eTableName = name30; },
       "SELECT  * FROM [TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT] WITH(NOLOCK ) "},
      {"31 characters are used as written", [&](TDDSet& d) { d.eTableName = name31; },
       "SELECT  * FROM (SELECT KNO FROM RES) AS RESX_1 WITH(NOLOCK ) "},
      {"empty table name", [](TDDSet&) {}, "SELECT  * FROM [] WITH(NOLOCK ) "},
      {"no NOLOCK and no index: no hint",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eNotUseWithNoLock = true;
         // An index name of blanks counts as no index. With NOLOCK off as well, the whole WITH
         // part goes, including its trailing blank.
         d.eForceIndexName = "   ";
       },
       "SELECT  * FROM [REZKISI]"},
      {"no NOLOCK with index",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eNotUseWithNoLock = true;
         d.eForceIndexName = " IX_REZKISI_KNO ";
       },
       "SELECT  * FROM [REZKISI] WITH(INDEX=IX_REZKISI_KNO) "},
      {"NOLOCK with index",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eForceIndexName = "IX_REZKISI_KNO ";
       },
       "SELECT  * FROM [REZKISI] WITH(NOLOCK , INDEX=IX_REZKISI_KNO) "},
      {"master-detail first, then the filter",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eFilter = "CO=0";
         // Assigned after eFilter yet written before it: the order of the conditions is fixed by
         // the composition, not by the order of assignment.
         d.eMasterDetayFilter = "KNO = :KNO";
       },
       "SELECT  * FROM [REZKISI] WITH(NOLOCK )  WHERE ( (KNO = :KNO)  AND  (CO=0) )"},
      {"all four conditions",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eMasterDetayFilter = "KNO=:KNO";
         d.eFilter = "F";
         d.eFilterUser = "U";
         d.eFilterSube = "S";
       },
       "SELECT  * FROM [REZKISI] WITH(NOLOCK )  WHERE ( (KNO=:KNO)  AND  (F)  AND  (U)  AND  (S) )"},
      {"foNotUseFilter leaves the filter out",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eFilter = "F";
         d.eFilterSube = "S";
         // eFilter keeps its text, and the option only keeps it out of the statement. The one
         // remaining condition stands without a leftover AND.
         d.eFilterOptions = foNotUseFilter;
       },
       "SELECT  * FROM [REZKISI] WITH(NOLOCK )  WHERE ( (S) )"},
      {"foNotUseUserFilter and foNotUseSubeFilter",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eFilter = "F";
         d.eFilterUser = "U";
         d.eFilterSube = "S";
         d.eFilterOptions = foNotUseUserFilter | foNotUseSubeFilter;
       },
       "SELECT  * FROM [REZKISI] WITH(NOLOCK )  WHERE ( (F) )"},
      {"every condition switched off: no WHERE",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eFilter = "F";
         d.eFilterUser = "U";
         d.eFilterSube = "S";
         d.eFilterOptions = foNotUseFilter | foNotUseUserFilter | foNotUseSubeFilter;
       },
       "SELECT  * FROM [REZKISI] WITH(NOLOCK ) "},
      {"blank conditions count as empty, others stay untrimmed",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eMasterDetayFilter = "  ";
         d.eFilter = " KNO=1 ";
         d.eFilterUser = "\t";
       },
       "SELECT  * FROM [REZKISI] WITH(NOLOCK )  WHERE ( ( KNO=1 ) )"},
      {"TOP without columns",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eTop = "10";
       },
       "SELECT TOP 10  * FROM [REZKISI] WITH(NOLOCK ) "},
      {"DISTINCT, TOP and columns",
       [](TDDSet& d) {
         d.eTableName = "REZKISI";
         d.eDistinct = true;
         d.eTop = "5";
         // The column list takes the place of " *", so one blank follows "TOP 5" here, while "TOP
         // 10" without columns is followed by two.
         d.eColumns = "KNO,AD";
         d.eOrder = "KNO";
       },
       "SELECT DISTINCT TOP 5 KNO,AD FROM [REZKISI] WITH(NOLOCK )  ORDER BY KNO "},
      {"order only", [](TDDSet& d) {
         d.eTableName = "RES";
         d.eOrder = "KNO DESC";
       },
       "SELECT  * FROM [RES] WITH(NOLOCK )  ORDER BY KNO DESC "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDDSet ds;
    c.setup(ds);
    EXPECT_EQ(ds.ComposeSelect(), QString::fromUtf8(c.expected));
  }
}

// The golden cases lean on these defaults: a dataset with only a table name gets NOLOCK because
// eNotUseWithNoLock starts false, and its filters take part because no filter option is set.
TEST(DDSetCompose, Defaults) {
  TDDSet ds;
  EXPECT_EQ(ds.eAllowedUpdateKinds, ukModify | ukInsert | ukDelete);
  EXPECT_TRUE(ds.eEmptyStringsToNull);
  EXPECT_FALSE(ds.eNotUseWithNoLock);
  EXPECT_FALSE(ds.eInitDefaultValues);
  EXPECT_FALSE(ds.eNotClrCT);
  EXPECT_FALSE(ds.eDistinct);
  EXPECT_EQ(ds.eFilterOptions, TeFilterOption());
  EXPECT_EQ(ds.eTransaction(), nullptr);
  EXPECT_EQ(ds.state(), TDDSet::dsInactive);
}

// A filled eTableName wins over the command text. Otherwise the name after FROM is returned as
// written, with its owner prefix or brackets, whatever the case of the keyword. Text without FROM
// gives an empty name.
TEST(DDSetCompose, TableNameFind) {
  struct Case {
    const char* tableName;
    const char* commandText;
    const char* expected;
  };
  const Case cases[] = {
      {"REZKISI", "SELECT * FROM RES", "REZKISI"},
      {"", "select kno from dbo.rezkisi where kno=1", "dbo.rezkisi"},
      {"", "SELECT * FROM [REZKISI] WITH(NOLOCK)", "[REZKISI]"},
      {"", "SELECT * FROM RES", "RES"},
      {"", "SELECT 1", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandText);
    TDDSet ds;
    ds.eTableName = QString::fromUtf8(c.tableName);
    ds.CommandText = QString::fromUtf8(c.commandText);
    EXPECT_EQ(ds.TableNameFind(), QString::fromUtf8(c.expected));
  }
}

// The condition is split at the equals sign: the left side is the detail field, the right side
// without its colon the master field. Outer parentheses and blanks are dropped but brackets stay,
// so "( [RECID] = :REZKISIID )" gives "[RECID]" and "REZKISIID".
TEST(DDSetCompose, MasterDetailFieldNames) {
  struct Case {
    const char* filter;
    bool ok;
    const char* detail;
    const char* master;
  };
  const Case cases[] = {
      {"KNO = :KNO", true, "KNO", "KNO"},
      {"( [RECID] = :REZKISIID )", true, "[RECID]", "REZKISIID"},
      {"KNO=", false, "KNO", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    TDDSet ds;
    ds.eMasterDetayFilter = QString::fromUtf8(c.filter);
    QString det, mas;
    EXPECT_EQ(ds.MasterDetailFields(&det, &mas), c.ok);
    // After a false return the two outputs are not compared, so callers should rely on them only
    // when the result is true.
    if (c.ok) {
      EXPECT_EQ(det, QString::fromUtf8(c.detail));
      EXPECT_EQ(mas, QString::fromUtf8(c.master));
    }
  }
}

TEST(DDSetCompose, MarkerNamesSkipQuotesBracketsAndComments) {
  // A repeated marker is listed once, at its first position, and the names keep their spelling.
  EXPECT_EQ(TParameters::ParseNames("SELECT * FROM T WHERE A=:A AND B = :b AND C=:A"), QStringList({"A", "b"}));
  // The line comment ends at the newline, so scanning resumes in time to find :S after the block
  // comment.
  EXPECT_EQ(TParameters::ParseNames("SELECT ':X', [:Y], \":Z\" FROM T -- :W\n WHERE /* :V */ S=:S"), QStringList({"S"}));
  // The doubled colon in X::Y does not start a marker.
  EXPECT_EQ(TParameters::ParseNames("SELECT '12:30' AS T, X::Y FROM T"), QStringList());
  EXPECT_EQ(TParameters::ParseNames("SELECT * FROM T WHERE KNO=:KNO"), QStringList({"KNO"}));
}

// Datasets running on the demo company database through FSDM->DB.
class DDSetDb : public ::testing::Test {
 protected:
  // Expected counts follow from these rows: KNO=1 matches two, KNO=2 one, KNO=3 one, CO=0 three
  // and no filter four. Changing a row means recounting the tests below. The doubled quote in the
  // SQL stores O'Brien.
  void SetUp() override {
    SqlExec(home.companyDb(),
            "INSERT INTO REZKISI (REZKISIID,KNO,MKARTNO,AD,SOYAD,KTIPI,CO) VALUES "
            "(10,1,'MK1','Ali','Yılmaz','A',0),(11,1,'MK2','Ayşe','O''Brien','B',1),"
            "(12,2,'MK3','İsmail','Işık','A',0),(13,3,NULL,'Can','Öz','C',0)");
  }
  // Members are built in this order and destroyed in reverse, so the home exists before sdm is
  // built and outlives it.
  TempHome home;
  TFSDM sdm;
};

TEST_F(DDSetDb, ComposedTextRunsOnSqliteAndIsClearedOnClose) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  // Three rows have CO=0, so a count of 2 shows that TOP still limits the result on SQLite.
  ds.eTop = "2";
  ds.eFilter = "CO=0";
  ds.eOrder = "REZKISIID";
  // A starting value other than empty tells a handler that did not run from one that saw cleared
  // text.
  QString seenAfterClose = "unset";
  ds.AfterClose = [&](TDDSet& d) { seenAfterClose = d.CommandText; };
  ds.Open();
  EXPECT_EQ(ds.Connection(), FSDM->DB);  // the company connection was taken
  // CommandText keeps the SQL Server wording even after the statement has run on SQLite.
  EXPECT_EQ(ds.CommandText,
            "SELECT TOP 2  * FROM [REZKISI] WITH(NOLOCK )  WHERE ( (CO=0) ) ORDER BY REZKISIID ");
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 10);
  ds.Close();
  EXPECT_EQ(seenAfterClose, "");
  EXPECT_TRUE(ds.CommandText.isEmpty());

  // A new filter takes effect at the next open.
  ds.eFilter = "KNO=2";
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "İsmail");
}

TEST_F(DDSetDb, EveryCompositionRunsOnSqlite) {
  struct Case {
    std::function<void(TDDSet&)> setup;
    int rows;
  };
  const Case cases[] = {
      {[](TDDSet& d) { d.eForceIndexName = "IX_REZKISI_KNO"; }, 4},
      {[](TDDSet& d) {
         d.eNotUseWithNoLock = true;
         d.eForceIndexName = "IX_REZKISI_KNO";
         d.eFilter = "KNO=1";
       },
       2},
      {[](TDDSet& d) {
         // Rows 10 and 12 pass both conditions, giving KNO 1 and 2. Row 11 also has KNO 1 but
         // fails on KTIPI.
         d.eDistinct = true;
         d.eColumns = "KNO";
         d.eFilterUser = "KNO<3";
         d.eFilterSube = "KTIPI='A'";
       },
       2},
      {[](TDDSet& d) {
         // No row has KNO 99, so getting all four rows proves the filter was left out.
         d.eFilter = "KNO=99";
         d.eFilterOptions = foNotUseFilter;
       },
       4},
  };
  for (const auto& c : cases) {
    TDDSet ds;
    ds.eTableName = "REZKISI";
    c.setup(ds);
    // These cases have no name, so the composed statement identifies a failing one.
    SCOPED_TRACE(ds.ComposeSelect().toStdString());
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), c.rows);
  }
}

TEST_F(DDSetDb, HandSetTextRunsOnceThenTheDatasetComposes) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  // Text already present at Open is used instead of composing, although eTableName is set. Close
  // clears it, so the second Open composes an unfiltered SELECT and finds four rows.
  ds.CommandText = "SELECT * FROM REZKISI WHERE KNO=1";
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(DDSetDb, NotClrCTKeepsTheFirstTextAndCloseOpenRecomposes) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  ds.eFilter = "KNO=1";
  // The text survives Close, and the next Open reuses it without looking at the changed filter.
  // The counts tell the two apart: KNO=1 gives two rows, KNO=2 one.
  ds.eNotClrCT = true;
  ds.Open();
  ds.Close();
  EXPECT_FALSE(ds.CommandText.isEmpty());
  ds.eFilter = "KNO=2";
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 2);  // still the first text
  ds.Close();

  // With eNotClrCT off, CloseOpen drops the text even of a closed dataset.
  ds.eNotClrCT = false;
  EXPECT_TRUE(ds.CloseOpen());
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_TRUE(ds.CommandText.contains("KNO=2"));
}

TEST_F(DDSetDb, RejectedStatementRaisesAndKeepsTextUntilClose) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  ds.eFilter = "NOSUCHCOLUMN=1";
  EXPECT_THROW(ds.Open(), EDatabaseError);
  EXPECT_FALSE(ds.Active());
  // The text is composed before the statement is run, so it is still there after the failure.
  // Close clears it even though the dataset did not become active.
  EXPECT_TRUE(ds.CommandText.contains("NOSUCHCOLUMN"));
  // The corrected filter runs after the next close, not the stale statement.
  ds.Close();
  ds.eFilter = "KNO=3";
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(DDSetDb, BeforeOpenHandlerMaySetTheFilter) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  // The handler runs before the text is composed. If it ran later, the count would be 4 instead of
  // 1.
  ds.BeforeOpen = [](TDDSet& d) { d.eFilter = "KNO=2"; };
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(DDSetDb, ParametersAreBoundNotPasted) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  ds.eFilter = "SOYAD = :SOYAD OR MKARTNO = :KART";
  // Values are set before Open, while no command text exists yet. The quote in this one would
  // break the statement if it were pasted in.
  ds.ParamByName("SOYAD")->Value = "O'Brien";
  // Parameter lookup ignores case: "kart" fills the marker :KART.
  ds.ParamByName("kart")->Value = "MK3";
  QStringList executed;
  FSDM->DB->WillExecute = [&](TNorvaneDB&, const QString& sql) { executed << sql; };
  ds.eOrder = "REZKISIID";
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 11);
  ASSERT_FALSE(executed.isEmpty());
  EXPECT_FALSE(executed.last().contains("O'Brien"));
  EXPECT_FALSE(executed.last().contains("MK3"));
  ds.Close();

  TDDSet missing;
  // A marker without a value makes Open fail rather than run with a null.
  missing.CommandText = "SELECT * FROM REZKISI WHERE KNO = :NOTSET";
  EXPECT_THROW(missing.Open(), EError);
  EXPECT_FALSE(missing.Active());
}

// No TFSDM is created here, so there is no company connection to fall back on. Open then both
// shows one message and raises.
TEST(DDSetFallback, WithoutDataModuleTheMessageShowsAndOpenFails) {
  TempHome home;
  ScriptedDialogHost host;
  TDDSet ds;
  ds.eTableName = "REZKISI";
  EXPECT_THROW(ds.Open(), EError);
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(host.texts().size(), 1);
}

TEST(DDSetFilterRefusal, TransactionMemberRefusesClientFilters) {
  TDDSet ds;
  // Set before joining, this text is accepted, and it must still be there after the later
  // refusals.
  ds.SetFilterText("KNO=1");
  TDDTransaction transaction;
  TDDTransaction* tr = &transaction;
  ds.SeteTransaction(tr);
  ds.SeteTransaction(tr);  // the same one again: no second join
  EXPECT_EQ(transaction.DatasetCount(), 1);

  ScriptedDialogHost host;
  // Each refused call shows its own message, raises nothing and leaves the previous state in
  // place, hence two texts, Filtered still false and the filter still KNO=1.
  ds.SetFiltered(true);
  ds.SetFilterText("KNO=2");
  EXPECT_FALSE(ds.Filtered());
  EXPECT_EQ(ds.Filter(), "KNO=1");
  ASSERT_EQ(host.texts().size(), 2);
  EXPECT_EQ(host.texts()[0], QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
  // Passing null leaves the transaction, which is declared after ds and so is destroyed before it.
  ds.SeteTransaction(nullptr);
  EXPECT_EQ(transaction.DatasetCount(), 0);
}

}  // namespace
