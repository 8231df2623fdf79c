// A list read in windows: the count first, windows read as the cursor goes, a bound on the
// windows held; server-side order and filter, rows another connection adds, bookmarks and
// Locate of rows outside the windows held, posting, the grid model over the count; and the
// statements of the windows on SQL Server as golden texts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/DDTransaction.h"
#include "core/data/NorvaneDB.h"
#include "core/data/WindowQuery.h"
#include "core/dm/FSDM.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/SqliteTestDb.h"
#include "tests/support/TempHome.h"

namespace {

constexpr int kRows = 1000;
constexpr int kWindow = 50;
constexpr int kKept = 4;

class DDSetWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SqlExec(db(), "CREATE TABLE LISTE (ID INTEGER PRIMARY KEY, AD TEXT COLLATE TURKISH_CI_AS, GRUP INTEGER, "
                  "TARIH DATETIME, TUTAR NUMERIC(18,2))");
    // Names that sort apart from their keys, groups with NULLs among them.
    SqlExec(db(), QStringLiteral(
                      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                      "INSERT INTO LISTE SELECT I, 'Ad' || ((I * 7919) % %1), CASE WHEN I % 13 = 0 THEN NULL ELSE I % 7 END, "
                      "printf('2026-03-%02d 10:00:00', 1 + I % 28), I * 1.25 FROM N")
                      .arg(kRows));
    SqlExec(db(), QString::fromUtf8("UPDATE LISTE SET AD = 'IŞIK' WHERE ID = 777"));
  }
  QString db() const { return home.companyDb(); }
  void open(TDDSet& ds, const QString& order = QStringLiteral("ID")) {
    ds.eTableName = "LISTE";
    ds.eOrder = order;
    ds.eWindowRows = kWindow;
    ds.eWindowsKept = kKept;
    ds.Open();
    ASSERT_TRUE(ds.Windowed());
  }
  int id(TDDSet& ds) { return ds.FieldByName("ID")->AsInteger(); }
  // The keys in the order the engine itself gives, read on a connection of the test's own.
  QList<int> expected(const QString& where, const QString& order) {
    SqliteTestDb other(db());
    QSqlQuery q(other.db());
    EXPECT_TRUE(q.exec("SELECT ID FROM LISTE" + (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY " + order));
    QList<int> out;
    while (q.next()) out << q.value(0).toInt();
    return out;
  }
  QList<int> forward(TDDSet& ds) {
    QList<int> out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      out << id(ds);
      EXPECT_LE(ds.RowsHeld(), kWindow * kKept);
    }
    return out;
  }

  TempHome home;
  ScriptedDialogHost host;
  TFSDM sdm;
};

TEST_F(DDSetWindow, ScrollsToTheEndAndBackHoldingAFewWindows) {
  TDDSet ds;
  open(ds);
  EXPECT_EQ(ds.RecordCount(), kRows);
  EXPECT_EQ(ds.RowsHeld(), kWindow);  // the count and the first window, not the table
  ds.Last();
  EXPECT_EQ(id(ds), kRows);
  EXPECT_EQ(ds.RecNo(), kRows);
  EXPECT_TRUE(ds.Eof());
  // A row of a later window reads converted, as a row of a whole result does.
  EXPECT_EQ(ds.FieldByName("TARIH")->AsDateTime(), QDateTime(QDate(2026, 3, 1 + kRows % 28), QTime(10, 0)));
  EXPECT_EQ(ds.RowValue(kRows - 2, ds.FieldByName("TARIH")->Index()).typeId(), QMetaType::QDateTime);
  EXPECT_EQ(ds.RowsHeld(), 2 * kWindow);
  QList<int> back;
  for (; !ds.Bof(); ds.Prior()) {
    back << id(ds);
    ASSERT_LE(ds.RowsHeld(), kWindow * kKept);
  }
  ASSERT_EQ(back.size(), kRows);
  for (int i = 0; i < kRows; ++i) ASSERT_EQ(back[i], kRows - i);
  EXPECT_EQ(forward(ds), expected({}, "ID"));
  // The values of rows far from the cursor, as a grid reads them.
  EXPECT_EQ(ds.RowValue(499, ds.FieldByName("ID")->Index()).toInt(), 500);
  EXPECT_EQ(ds.FieldByName("TUTAR")->AsString(), "1250");
  EXPECT_LE(ds.RowsHeld(), kWindow * kKept);
}

// Long results share the texts their rows repeat: each row still reads its own, an edit
// of one changes no other, and windows read over the rows they let go stay right.
TEST_F(DDSetWindow, RowsRepeatingATextEachKeepTheirOwn) {
  constexpr int kMany = 3000;
  SqlExec(db(), QStringLiteral("CREATE TABLE TEKRAR (ID INTEGER PRIMARY KEY, AD TEXT, TUR TEXT)"));
  SqlExec(db(), QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                               "INSERT INTO TEKRAR SELECT I, CASE I % 3 WHEN 0 THEN 'Ayşe' WHEN 1 THEN 'Ali' ELSE 'Can' END, "
                               "'T' || (I % 5000) FROM N")
                    .arg(kMany));
  auto ad = [](int i) { return QStringList{QString::fromUtf8("Ayşe"), "Ali", "Can"}[i % 3]; };
  for (const int window : {0, 400}) {
    SCOPED_TRACE(window);
    TDDSet ds;
    ds.eTableName = "TEKRAR";
    ds.eOrder = "ID";
    ds.eWindowRows = window;
    ds.eWindowsKept = 2;
    ds.Open();
    ASSERT_EQ(ds.Windowed(), window > 0);
    for (int pass = 0; pass < 2; ++pass) {
      for (ds.First(); !ds.Eof(); ds.Next()) {
        const int i = ds.FieldByName("ID")->AsInteger();
        ASSERT_EQ(ds.FieldByName("AD")->AsString(), ad(i)) << i;
        ASSERT_EQ(ds.FieldByName("TUR")->AsString(), "T" + QString::number(i)) << i;
      }
    }
    ASSERT_TRUE(ds.Locate("ID", 2998));
    ds.Edit();
    ds.FieldByName("AD")->SetAsString(QString::fromUtf8("Işıl"));
    ds.Post();
    for (const int i : {2995, 2996, 2997, 2999, 3000}) {
      ASSERT_TRUE(ds.Locate("ID", i));
      EXPECT_EQ(ds.FieldByName("AD")->AsString(), ad(i)) << i;
    }
    ASSERT_TRUE(ds.Locate("ID", 2998));
    EXPECT_EQ(ds.FieldByName("AD")->AsString(), QString::fromUtf8("Işıl"));
    SqlExec(db(), QStringLiteral("UPDATE TEKRAR SET AD = 'Ali' WHERE ID = 2998"));
  }
  EXPECT_EQ(SqlValue(db(), "SELECT COUNT(*) FROM TEKRAR WHERE AD <> CASE ID % 3 WHEN 0 THEN 'Ayşe' WHEN 1 THEN 'Ali' "
                           "ELSE 'Can' END").toInt(),
            0);
}

TEST_F(DDSetWindow, OrderAndFilterAreAskedOfTheServer) {
  // A sort on a column with repeated values and NULLs: the key after it makes the order total.
  // The key runs as the last sort column does.
  for (const QString& order : {QStringLiteral("GRUP DESC, AD"), QStringLiteral("GRUP, TARIH DESC"), QStringLiteral("AD")}) {
    TDDSet ds;
    open(ds, order);
    const QString total = order + (order.endsWith("DESC") ? ", ID DESC" : ", ID");
    EXPECT_EQ(forward(ds), expected({}, total)) << order.toStdString();
    ds.Last();
    QList<int> back;
    for (; !ds.Bof(); ds.Prior()) back << id(ds);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, expected({}, total)) << order.toStdString();
  }
  TDDSet ds;
  open(ds, "AD DESC");
  ds.eFilter = "GRUP = 3 AND TARIH >= '2026-03-10'";
  ASSERT_TRUE(ds.CloseOpen());
  ASSERT_TRUE(ds.Windowed());
  const QList<int> want = expected(ds.eFilter, "AD DESC, ID DESC");
  ASSERT_GT(want.size(), kWindow);
  EXPECT_EQ(ds.RecordCount(), want.size());
  EXPECT_EQ(ds.RowsHeld(), kWindow);
  EXPECT_EQ(forward(ds), want);
}

TEST_F(DDSetWindow, ARowAnotherConnectionAddsShowsAtTheRequery) {
  TDDSet ds;
  open(ds, "AD");
  ds.Last();
  SqlExec(db(), "INSERT INTO LISTE (ID, AD, GRUP) VALUES (5000, 'Zzz', 1)");
  SqlExec(db(), "INSERT INTO LISTE (ID, AD, GRUP) VALUES (5001, 'Aaa', 1)");
  ds.Requery();
  EXPECT_EQ(ds.RecordCount(), kRows + 2);
  EXPECT_EQ(id(ds), 5001);
  ds.Last();
  EXPECT_EQ(id(ds), 5000);
  // A row deleted meanwhile: the windows read after it come from the server as it is now.
  SqlExec(db(), "DELETE FROM LISTE WHERE ID = 5000");
  ds.Requery();
  EXPECT_EQ(ds.RecordCount(), kRows + 1);
  EXPECT_EQ(forward(ds), expected({}, "AD, ID"));
}

TEST_F(DDSetWindow, BookmarksAndLocateReachRowsOutsideTheWindowsHeld) {
  TDDSet ds;
  open(ds, "AD");
  QList<int> order = expected({}, "AD, ID");
  ds.SetRecNo(10);
  const TDDSet::TBookmark tenth = ds.GetBookmark();
  ds.SetRecNo(900);
  const TDDSet::TBookmark late = ds.GetBookmark();
  for (int r : {300, 400, 500, 600, 700, 1}) ds.SetRecNo(r);  // the windows of both go
  ASSERT_LE(ds.RowsHeld(), kWindow * kKept);
  ASSERT_TRUE(ds.BookmarkValid(tenth));
  ds.GotoBookmark(late);
  EXPECT_EQ(ds.RecNo(), 900);
  EXPECT_EQ(id(ds), order[899]);
  ds.GotoBookmark(tenth);
  EXPECT_EQ(ds.RecNo(), 10);
  EXPECT_EQ(id(ds), order[9]);
  EXPECT_EQ(ds.GetBookmark(), tenth);
  // A bookmarked row another connection deleted is gone.
  for (int r : {300, 400, 500, 600, 700}) ds.SetRecNo(r);
  SqlExec(db(), QStringLiteral("DELETE FROM LISTE WHERE ID = %1").arg(order[899]));
  EXPECT_THROW(ds.GotoBookmark(late), EError);

  // Locate: the first match in the list's order, found by the server, the cursor on it.
  ds.Requery();
  order = expected({}, "AD, ID");
  ds.First();
  ASSERT_TRUE(ds.Locate("ID", 777));
  EXPECT_EQ(ds.RecNo(), order.indexOf(777) + 1);
  ds.First();
  EXPECT_FALSE(ds.Locate("AD", QString::fromUtf8("ışık")));  // case counts unless asked
  EXPECT_EQ(ds.RecNo(), 1);
  ASSERT_TRUE(ds.Locate("AD", QString::fromUtf8("ışık"), loCaseInsensitive));
  EXPECT_EQ(id(ds), 777);
  ASSERT_TRUE(ds.Locate("GRUP;TARIH", QVariantList{6, QDateTime(QDate(2026, 3, 7), QTime(10, 0))}));
  const QList<int> both = expected("GRUP = 6 AND TARIH = '2026-03-07 10:00:00'", "AD, ID");
  ASSERT_FALSE(both.isEmpty());
  EXPECT_EQ(id(ds), both.first());
  EXPECT_EQ(ds.RecNo(), order.indexOf(both.first()) + 1);
  ASSERT_TRUE(ds.Locate("AD", "Ad99", loPartialKey));
  EXPECT_EQ(id(ds), expected("AD LIKE 'Ad99%'", "AD, ID").first());
  const int at = ds.RecNo();
  EXPECT_FALSE(ds.Locate("AD", "Yok"));
  EXPECT_EQ(ds.RecNo(), at);
  EXPECT_EQ(ds.Lookup("ID", 42, "AD").toString(), SqlValue(db(), "SELECT AD FROM LISTE WHERE ID = 42").toString());
  EXPECT_EQ(ds.RecNo(), at);
}

TEST_F(DDSetWindow, TheCounterAndTheRowLimitComeFromTheCount) {
  TDDSet ds;
  ds.eTop = "120";
  open(ds, "ID DESC");
  EXPECT_EQ(ds.RecordCount(), 120);
  ds.Last();
  EXPECT_EQ(ds.RecNo(), 120);
  EXPECT_EQ(id(ds), kRows - 119);
  ds.Next();
  EXPECT_EQ(ds.RecNo(), 120);

  // The grid's model answers from the count, reading only what it is asked for.
  TDDSet big;
  open(big);
  DDSetModel model(&big);
  EXPECT_EQ(model.rowCount(), kRows);
  const int col = model.columnOf("ID");
  EXPECT_EQ(model.data(model.index(kRows - 1, col), DDSetModel::ValueRole).toInt(), kRows);
  EXPECT_EQ(model.data(model.index(kRows / 2, col), DDSetModel::ValueRole).toInt(), kRows / 2 + 1);
  EXPECT_EQ(big.RowsHeld(), 3 * kWindow);

  // A window that cannot be read paints empty cells, and the user is told once, not per cell.
  QStringList shown;
  SetErrorBox([&](const QString& t) { shown << t; });
  {
    SqliteTestDb other(db());
    QSqlQuery drop(other.db());
    ASSERT_TRUE(drop.exec("DROP TABLE LISTE"));
  }
  EXPECT_FALSE(model.data(model.index(kRows / 4, col), DDSetModel::ValueRole).isValid());
  EXPECT_FALSE(model.data(model.index(kRows / 4 + 1, col), DDSetModel::ValueRole).isValid());
  QCoreApplication::processEvents();
  SetErrorBox({});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.front().contains("LISTE")) << shown.front().toStdString();
}

TEST_F(DDSetWindow, EditsInsertsAndDeletesPostAsInTheWholeBuffer) {
  TDDSet ds;
  open(ds);
  ds.SetRecNo(600);
  ds.Edit();
  ds.FieldByName("AD")->SetValue("Yeni");
  ds.FieldByName("TUTAR")->SetValue(QStringLiteral("12.34"));
  // The reads a grid makes while the row is in edit do not push its window out.
  for (int r : {0, 100, 200, 300, 400, 700, 800, 900}) ds.RowValue(r, 0);
  ds.Post();
  EXPECT_EQ(SqlValue(db(), "SELECT AD FROM LISTE WHERE ID = 600").toString(), "Yeni");
  EXPECT_EQ(SqlValue(db(), "SELECT TUTAR FROM LISTE WHERE ID = 600").toString(), "12.34");
  EXPECT_EQ(ds.RecNo(), 600);
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Yeni");

  // Another desk changes the row meanwhile: the edit is refused, nothing is lost.
  SqlExec(db(), "UPDATE LISTE SET AD = 'Baska' WHERE ID = 600");
  ds.Edit();
  ds.FieldByName("AD")->SetValue("Benim");
  try {
    ds.Post();
    ADD_FAILURE() << "posted over another desk's change";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().contains("Row cannot be located for updating")) << e.message().toStdString();
  }
  ds.Cancel();
  EXPECT_EQ(SqlValue(db(), "SELECT AD FROM LISTE WHERE ID = 600").toString(), "Baska");

  ds.Append();
  ds.FieldByName("ID")->SetValue(2000);
  ds.FieldByName("AD")->SetValue("Son");
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), kRows + 1);
  EXPECT_EQ(ds.RecNo(), kRows + 1);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM LISTE WHERE ID = 2000"), 1);
  const TDDSet::TBookmark added = ds.GetBookmark();

  ds.SetRecNo(300);
  ds.Delete();
  EXPECT_EQ(ds.RecordCount(), kRows);
  EXPECT_EQ(id(ds), 301);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM LISTE WHERE ID = 300"), 0);
  ds.GotoBookmark(added);
  EXPECT_EQ(ds.RecNo(), kRows);
  // An insert given up leaves the list as it was.
  ds.SetRecNo(10);
  ds.Insert();
  EXPECT_EQ(ds.RecordCount(), kRows + 1);
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), kRows);
  EXPECT_EQ(id(ds), 10);
}

TEST_F(DDSetWindow, AClientFilterReadsTheListWhole) {
  TDDSet ds;
  open(ds);
  ds.SetFilterText("GRUP = 2");
  ds.SetFiltered(true);
  EXPECT_FALSE(ds.Windowed());
  EXPECT_EQ(ds.RecordCount(), expected("GRUP = 2", "ID").size());
  ds.Close();
  ds.SetFiltered(false);
  ds.Open();
  EXPECT_TRUE(ds.Windowed());
}

// A list read in windows that then keeps its changes for a transaction (joined with cached
// updates on, or switched on after immediate posts): rows far outside the first window are
// changed, the windows they stood in would go, and the transaction writes each row's own
// values and nothing else.
TEST_F(DDSetWindow, AListSwitchedToCachedUpdatesWritesEachRowItsOwnValues) {
  SqlExec(db(), QStringLiteral("WITH RECURSIVE N(I) AS (SELECT %1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "
                               "INSERT INTO LISTE SELECT I, 'Ad' || ((I * 7919) % 3000), I % 7, NULL, I * 1.25 FROM N")
                    .arg(kRows + 1));
  const int total = 3000;
  auto table = [&] {
    SqliteTestDb other(db());
    QSqlQuery q(other.db());
    EXPECT_TRUE(q.exec("SELECT ID, AD, TUTAR FROM LISTE ORDER BY ID"));
    QMap<int, QString> out;
    while (q.next()) out.insert(q.value(0).toInt(), q.value(1).toString() + "|" + q.value(2).toString());
    return out;
  };
  for (const bool switchedLater : {false, true}) {
    SCOPED_TRACE(switchedLater ? "switched on after immediate posts" : "joined with cached updates on");
    QMap<int, QString> want = table();
    TDDTransaction tr;
    TDDSet ds;
    open(ds, "AD");
    ASSERT_EQ(ds.RecordCount(), want.size());
    ds.SetRecNo(900);
    const TDDSet::TBookmark marked = ds.GetBookmark();
    const int markedId = id(ds);
    auto change = [&](int recNo, const QString& ad) {
      ds.SetRecNo(recNo);
      const int key = id(ds);
      ds.Edit();
      ds.FieldByName("AD")->SetValue(ad);
      ds.FieldByName("TUTAR")->SetValue(QStringLiteral("%1.5").arg(key));
      ds.Post();
      want[key] = ad + "|" + QString::number(key) + ".5";
      return key;
    };
    // A row begun before the switch and posted after it: an insert in one case, an edit in
    // the other.
    auto begin = [&] {
      ds.SetRecNo(1800);
      if (switchedLater) {
        ds.Insert();
        ds.FieldByName("ID")->SetValue(total + 2);
        ds.FieldByName("AD")->SetValue("Araya");
        want[total + 2] = QStringLiteral("Araya|0");
      } else {
        const int key = id(ds);
        ds.Edit();
        ds.FieldByName("AD")->SetValue("Yarim");
        want[key] = "Yarim|" + want.value(key).section('|', 1);
      }
    };
    if (switchedLater) {
      tr.AddDataSet(&ds);
      change(1200, "Hemen");
      EXPECT_EQ(table(), want);  // written at once
      const QMap<int, QString> written = want;
      begin();
      tr.SetCachedUpdates(true);
      ds.Post();
      EXPECT_EQ(table(), written);
    } else {
      begin();
      tr.SetCachedUpdates(true);
      tr.AddDataSet(&ds);
      ds.Post();
    }
    ASSERT_EQ(ds.LockType, ltBatchOptimistic);
    EXPECT_EQ(ds.RecNo(), 1800);
    const QMap<int, QString> before = table();
    QList<int> changed;
    for (int recNo : {120, 777, 1500, 2950, 60}) changed << change(recNo, QStringLiteral("Yeni%1").arg(recNo));
    // A row deleted and one added, far from the others.
    ds.SetRecNo(2400);
    const int gone = id(ds);
    ds.Delete();
    want.remove(gone);
    ds.Append();
    ds.FieldByName("ID")->SetValue(total + 1);
    ds.FieldByName("AD")->SetValue("Son");
    ds.Post();
    want[total + 1] = QStringLiteral("Son|0");
    // The cursor walks the whole list: no window of a changed row may take its changes along.
    for (int r : {1, 400, 800, 1600, 2000, 2600, 3000, 10}) ds.SetRecNo(r);
    EXPECT_EQ(table(), before);  // nothing written before the transaction posts
    EXPECT_TRUE(ds.HasUncommittedChanges());
    tr.Post();
    EXPECT_EQ(table(), want);
    EXPECT_FALSE(ds.HasUncommittedChanges());
    // The rows keep their bookmarks and show what was written.
    ASSERT_TRUE(ds.BookmarkValid(marked));
    ds.GotoBookmark(marked);
    EXPECT_EQ(id(ds), markedId);
    ASSERT_TRUE(ds.Locate("ID", changed.first()));
    EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Yeni120");
    EXPECT_EQ(ds.RecordCount(), want.size());
    tr.RemoveDataSet(&ds);
    // What this round wrote is put back for the next one.
    SqlExec(db(), "DELETE FROM LISTE");
    SqlExec(db(), QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                                 "INSERT INTO LISTE SELECT I, 'Ad' || ((I * 7919) % 3000), I % 7, NULL, I * 1.25 FROM N")
                      .arg(total));
  }
  // The cursor's row deleted by another desk before the first change kept for the batch:
  // the change stops there instead of falling on another row.
  TDDTransaction tr;
  tr.SetCachedUpdates(true);
  TDDSet ds;
  open(ds, "AD");
  ds.SetRecNo(1500);
  const int gone = id(ds);
  tr.AddDataSet(&ds);
  SqlExec(db(), QStringLiteral("DELETE FROM LISTE WHERE ID = %1").arg(gone));
  EXPECT_THROW(ds.Edit(), EError);
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);
  EXPECT_EQ(ds.RecordCount(), total - 1);
  EXPECT_FALSE(ds.HasUncommittedChanges());
}

TEST(WindowQuery, SqlServerTexts) {
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  const TWindowQuery q(*ss, "SELECT * FROM [FOLYOISL] WITH(NOLOCK )  WHERE ( (DEPT = :D) )",
                       {{"TARIH", true}, {"FOLYOISLID", false}});
  const QString from = "SELECT * FROM (SELECT * FROM [FOLYOISL] WITH(NOLOCK )  WHERE ( (DEPT = :D) )) X";
  EXPECT_EQ(q.Count().sql, "SELECT COUNT(*) FROM (SELECT * FROM [FOLYOISL] WITH(NOLOCK )  WHERE ( (DEPT = :D) )) X");
  const auto page = q.Page(400, 200);
  EXPECT_EQ(page.sql, from + " ORDER BY [TARIH] DESC, [FOLYOISLID] OFFSET ? ROWS FETCH NEXT ? ROWS ONLY");
  EXPECT_EQ(page.binds, QVariantList({qint64(400), 200}));
  const auto after = q.After({"2026-03-01 00:00:00", 17}, 200);
  EXPECT_EQ(after.sql, from +
                           " WHERE (([TARIH] < ? OR [TARIH] IS NULL) OR ([TARIH] = ? AND [FOLYOISLID] > ?))"
                           " ORDER BY [TARIH] DESC, [FOLYOISLID] OFFSET ? ROWS FETCH NEXT ? ROWS ONLY");
  EXPECT_EQ(after.binds, QVariantList({"2026-03-01 00:00:00", "2026-03-01 00:00:00", 17, qint64(0), 200}));
  const auto before = q.Before({QVariant(), 17});
  EXPECT_EQ(before.sql, "SELECT COUNT(*)" + from.mid(8) + " WHERE ([TARIH] IS NOT NULL OR ([TARIH] IS NULL AND ([FOLYOISLID] < ? OR [FOLYOISLID] IS NULL)))");
  EXPECT_EQ(before.binds, QVariantList({17}));
  const auto find = q.Find("[RECID] = ?", {5}, 0, 1);
  EXPECT_EQ(find.sql, from + " WHERE [RECID] = ? ORDER BY [TARIH] DESC, [FOLYOISLID] OFFSET ? ROWS FETCH NEXT ? ROWS ONLY");
  EXPECT_EQ(find.binds, QVariantList({5, qint64(0), 1}));
  // A single key: the seek is the plain "key > ?".
  const TWindowQuery byKey(*ss, "SELECT * FROM [T]", {{"ID", false}});
  EXPECT_EQ(byKey.After({9}, 10).sql,
            "SELECT * FROM (SELECT * FROM [T]) X WHERE [ID] > ? ORDER BY [ID] OFFSET ? ROWS FETCH NEXT ? ROWS ONLY");
  EXPECT_EQ(SqlDialect::create(SqlEngine::Sqlite)->pageClause(), " LIMIT ?, ?");
}

}  // namespace
