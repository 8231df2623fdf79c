// The dataset on larger buffers: bookmarks found through the row index while rows are
// inserted, deleted and filtered around them; the client filter ordering texts as the
// database does; the connection's page cache.
#include <gtest/gtest.h>

#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/dm/ConnectionSettings.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

class DDSetScale : public ::testing::Test {
 protected:
  void SetUp() override {
    SqlExec(home.companyDb(), "CREATE TABLE KISI (ID INTEGER PRIMARY KEY, AD VARCHAR(20))");
    SqlExec(home.companyDb(),
            "INSERT INTO KISI (ID, AD) VALUES (1,'Can'),(2,'Çelik'),(3,'Derya'),(4,'cem'),(5,'Ilgın'),"
            "(6,'İnci'),(7,'Ömer'),(8,'Oya'),(9,'Zehra'),(10,'çağrı')");
  }
  void open(TDDSet& ds) {
    ds.eTableName = "KISI";
    ds.eOrder = "ID";
    ds.Open();
  }
  static QStringList names(TDDSet& ds) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName("AD")->AsString();
    return out;
  }

  TempHome home;
  ScriptedDialogHost host;
  TFSDM sdm;
};

TEST_F(DDSetScale, BookmarksFollowTheirRowsThroughInsertsDeletesAndFilters) {
  TDDSet ds;
  open(ds);
  std::map<int, TDDSet::TBookmark> marks;
  for (ds.First(); !ds.Eof(); ds.Next()) marks[ds.FieldByName("ID")->AsInteger()] = ds.GetBookmark();

  // A row inserted before the third moves every later one down.
  ds.GotoBookmark(marks[3]);
  ds.Insert();
  ds.FieldByName("ID")->SetValue(20);
  ds.FieldByName("AD")->SetValue("Ece");
  ds.Post();
  const TDDSet::TBookmark inserted = ds.GetBookmark();
  for (const auto& [id, bm] : marks) {
    ds.GotoBookmark(bm);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), id);
  }
  ds.GotoBookmark(inserted);
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 20);
  EXPECT_EQ(ds.RecNo(), 3);

  // A deleted row's bookmark is gone; the others still hold.
  ds.GotoBookmark(marks[2]);
  ds.Delete();
  EXPECT_FALSE(ds.BookmarkValid(marks[2]));
  EXPECT_THROW(ds.GotoBookmark(marks[2]), EError);
  ds.GotoBookmark(marks[9]);
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Zehra");
  EXPECT_EQ(ds.RecNo(), 9);

  // A row the filter hides has no valid bookmark until the filter goes.
  ds.SetFilterText("ID > 5");
  ds.SetFiltered(true);
  EXPECT_FALSE(ds.BookmarkValid(marks[4]));
  ds.GotoBookmark(marks[7]);
  EXPECT_EQ(ds.RecNo(), 3);  // after 20 and 6
  ds.SetFiltered(false);
  EXPECT_TRUE(ds.BookmarkValid(marks[4]));
  ds.GotoBookmark(marks[4]);
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "cem");
}

TEST_F(DDSetScale, TheClientFilterOrdersTextsTheTurkishWay) {
  TDDSet ds;
  open(ds);
  // Ç after C and before D; ı/I before i/İ; case does not count.
  ds.SetFilterText("AD < 'D'");
  ds.SetFiltered(true);
  EXPECT_EQ(names(ds), QStringList({"Can", "Çelik", "cem", "çağrı"}));
  ds.SetFilterText("AD >= 'ç' AND AD < 'E'");
  EXPECT_EQ(names(ds), QStringList({"Çelik", "Derya", "çağrı"}));
  ds.SetFilterText("AD > 'ılgın' AND AD <= 'İnci'");
  EXPECT_EQ(names(ds), QStringList({"İnci"}));
  ds.SetFilterText("AD > 'O' AND AD < 'P'");
  EXPECT_EQ(names(ds), QStringList({"Ömer", "Oya"}));
}

TEST_F(DDSetScale, SqliteConnectionsKeepAPageCacheOfTheirSetting) {
  TNorvaneDB& db = *sdm.DB;
  TSqlCursor c = db.Query("PRAGMA cache_size");
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value(0).toInt(), -65536);
  EXPECT_EQ(ConnectionString::translate("Provider=SQLite;Data Source=x.sqlite;Cache Size=1024").cacheKiB, 1024);
  EXPECT_EQ(ConnectionString::translate("Provider=SQLite;Data Source=x.sqlite;Cache Size=abc").cacheKiB, 65536);

  // The setting in Database.ini reaches the next connection made from it.
  DatabaseIniYaz("Database", "SQLite Cache KB", "8192");
  TNorvaneDB other("Other");
  ASSERT_TRUE(BaglantiKur(other, home.companyDb()));
  other.EnsureConnected();
  TSqlCursor o = other.Query("PRAGMA cache_size");
  ASSERT_TRUE(o.next());
  EXPECT_EQ(o.value(0).toInt(), -8192);
  o.finish();
}

}  // namespace
