// The data module's balance routines on real SQLite: exact totals, the debit rule of
// "DeptTur", the balance text, the dataset left as it was found, and the check and
// deletion of detail rows (all or none).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTest>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dialogs/FRakamGir.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/data/NorvaneDB.h"
#include "platform/decimal/Para.h"
#include "platform/decimal/Para.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

Para P(const char* s) { return *Para::parse(QString::fromLatin1(s)); }

class Balances : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DataModuleCreate();
    SqlExec(db(), "CREATE TABLE BELGE (BELGEID INTEGER PRIMARY KEY)");
    SqlExec(db(), "CREATE TABLE HAREKET (ID INTEGER PRIMARY KEY, BELGEID INTEGER, BORC NUMERIC(18,2), "
                  "ALACAK NUMERIC(18,2), DeptTur TEXT)");
    SqlExec(db(), "INSERT INTO BELGE VALUES (1),(2),(3)");
    // Document 1: ten times 0.10, which a double does not sum to 1.00.
    for (int i = 0; i < 10; ++i) SqlExec(db(), "INSERT INTO HAREKET (BELGEID, BORC, ALACAK, DeptTur) VALUES (1, 0.10, NULL, 'B')");
    // Document 2: one row of department kind "A".
    SqlExec(db(), "INSERT INTO HAREKET (BELGEID, BORC, ALACAK, DeptTur) VALUES "
                  "(2, 100, 0, 'B'), (2, 40, 15.5, 'A'), (2, NULL, 20, 'B')");
    master.eTableName = "BELGE";
    master.eOrder = "BELGEID";
    detail.eTableName = "HAREKET";
    detail.eOrder = "ID";
    detail.eMasterDetayFilter = "BELGEID = :BELGEID";
    detail.SetMasterSource(&master);
    master.Open();
  }
  QString db() const { return home.companyDb(); }
  void toDocument(int id) { ASSERT_TRUE(master.Locate("BELGEID", id)); }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  TDDSet master, detail;
};

TEST_F(Balances, ExactTotalsAndTheDebitRule) {
  toDocument(1);
  EXPECT_EQ(sdm->BakiyeHesapla(&detail, "BORC", "ALACAK"), P("1.00"));
  EXPECT_EQ(sdm->BakiyeHesapla(&detail, "BORC"), P("1.00"));
  toDocument(2);
  EXPECT_EQ(sdm->BakiyeHesapla(&detail, "BORC", "ALACAK"), P("104.5"));
  // The debit of the "A" row is skipped, its credit counts.
  EXPECT_EQ(sdm->BorcHesapla(&detail, "BORC", "ALACAK"), P("64.5"));
  EXPECT_EQ(sdm->BorcHesapla(&detail, "BORC"), P("100"));

  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  EXPECT_EQ(sdm->BorcHesapla2(&detail, "BORC", "ALACAK"), "Bakiye : 104,50");
  EXPECT_EQ(sdm->BABHesapla(&detail, "BORC", "ALACAK"), "Borç :140,00  Alacak :35,50  Bakiye :104,50");
  struct Case {
    const char* amount;
    int decimals;
    const char* text;
  };
  for (const Case& c : {Case{"-1234.5", 2, "1.234,50 (A)"}, Case{"0", 2, "0,00 (-)"}, Case{"1234.5", 2, "1.234,50 (B)"},
                        Case{"1234567.891", 0, "1.234.568 (B)"}, Case{"-0.004", 2, "0,00 (-)"}}) {
    SCOPED_TRACE(c.amount);
    QString text;
    EXPECT_EQ(BakiyeMetni(c.decimals, text, P(c.amount)), QString::fromUtf8(c.text));
    EXPECT_EQ(text, QString::fromUtf8(c.text));
  }
  QLocale::setDefault(saved);
}

TEST_F(Balances, TheDatasetIsLeftAsItWasFound) {
  toDocument(2);
  // A closed dataset is opened for the sum and closed again.
  TDDSet closed;
  closed.eTableName = "HAREKET";
  EXPECT_EQ(sdm->BakiyeHesapla(&closed, "BORC", "ALACAK"), P("105.5"));
  EXPECT_FALSE(closed.Active());
  // The cursor stays on its row, the controls are on again.
  detail.Open();
  detail.Next();
  const int at = detail.FieldByName("ID")->AsInteger();
  sdm->BakiyeHesapla(&detail, "BORC", "ALACAK");
  sdm->BABHesapla(&detail, "BORC", "ALACAK");
  EXPECT_EQ(detail.FieldByName("ID")->AsInteger(), at);
  EXPECT_FALSE(detail.ControlsDisabled());
  // A field that is not there raises, and still leaves cursor and controls.
  EXPECT_THROW(sdm->BakiyeHesapla(&detail, "YOK", "ALACAK"), EError);
  EXPECT_EQ(detail.FieldByName("ID")->AsInteger(), at);
  EXPECT_FALSE(detail.ControlsDisabled());

  // While details are being deleted every total is 0 and every text empty.
  sdm->DeletingItems = true;
  EXPECT_EQ(sdm->BakiyeHesapla(&detail, "BORC", "ALACAK"), Para());
  EXPECT_EQ(sdm->BorcHesapla(&detail, "BORC", "ALACAK"), Para());
  EXPECT_EQ(sdm->BABHesapla(&detail, "BORC", "ALACAK"), "");
  sdm->DeletingItems = false;
}

TEST_F(Balances, AWindowedListIsSummedWhole) {
  SqlExec(db(), "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000) "
                "INSERT INTO HAREKET (BELGEID, BORC, ALACAK, DeptTur) SELECT 3, 0.07, 0.03, 'B' FROM N");
  TDDSet list;
  list.eTableName = "HAREKET";
  list.eFilter = "BELGEID = 3";
  list.eOrder = "ID";
  list.eWindowRows = 50;
  list.eWindowsKept = 2;
  list.Open();
  ASSERT_TRUE(list.Windowed());
  EXPECT_EQ(sdm->BakiyeHesapla(&list, "BORC", "ALACAK"), P("40"));
  EXPECT_EQ(list.RecNo(), 1);
}

// A list read in windows is summed in one statement of the summed columns, not window by
// window (a year's rows took seconds); the sums stay exact, the rule of "DeptTur" holds, a
// master's rows are the detail's, and the list keeps its cursor and windows.
TEST_F(Balances, AWindowedListIsSummedInOneStatementOfItsColumns) {
  SqlExec(db(), "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000) "
                "INSERT INTO HAREKET (BELGEID, BORC, ALACAK, DeptTur) SELECT 3, 0.07, 0.03, "
                "CASE WHEN I % 10 = 0 THEN 'A' ELSE 'B' END FROM N");
  SqlExec(db(), "UPDATE HAREKET SET ALACAK = NULL WHERE BELGEID = 3 AND ID % 7 = 0");
  Para nulls;
  for (int i = SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE BELGEID = 3 AND ALACAK IS NULL"); i > 0; --i)
    nulls += P("0.03");
  QStringList statements;
  const auto before = sdm->DB->WillExecute;
  sdm->DB->WillExecute = [&](TNorvaneDB& d, const QString& sql) {
    statements << sql;
    if (before) before(d, sql);
  };
  struct Case {
    const char* name;
    TDDSet* list;
  };
  TDDSet filtered, byMaster;
  filtered.eTableName = "HAREKET";
  filtered.eFilter = "BELGEID = 3";
  byMaster.eTableName = "HAREKET";
  byMaster.eMasterDetayFilter = "BELGEID = :BELGEID";
  byMaster.SetMasterSource(&master);
  toDocument(3);
  for (const Case& c : {Case{"filter", &filtered}, Case{"master", &byMaster}}) {
    SCOPED_TRACE(c.name);
    TDDSet& list = *c.list;
    list.eOrder = "ID";
    list.eWindowRows = 50;
    list.eWindowsKept = 2;
    list.Open();
    ASSERT_TRUE(list.Windowed());
    list.MoveBy(120);
    const int at = list.FieldByName("ID")->AsInteger();
    const int held = list.RowsHeld();
    statements.clear();
    EXPECT_EQ(sdm->BakiyeHesapla(&list, "BORC", "ALACAK"), P("40") + nulls);
    EXPECT_EQ(sdm->BakiyeHesapla(&list, "BORC"), P("70"));
    // Every tenth row is of kind "A": its debit does not count.
    EXPECT_EQ(sdm->BorcHesapla(&list, "BORC", "ALACAK"), P("63") - P("30") + nulls);
    EXPECT_EQ(sdm->BABHesapla(&list, "BORC", "ALACAK"),
              QString::fromUtf8("Borç :") + YerelTutarMetni(P("70"), 2) + "  Alacak :" +
                  YerelTutarMetni(P("30") - nulls, 2) + "  Bakiye :" + YerelTutarMetni(P("40") + nulls, 2));
    EXPECT_EQ(statements.size(), 4) << statements.join(" | ").toStdString();
    EXPECT_EQ(list.FieldByName("ID")->AsInteger(), at);
    EXPECT_EQ(list.RowsHeld(), held);
    EXPECT_FALSE(list.ControlsDisabled());
  }
  sdm->DB->WillExecute = before;
}

// A list in windows sums whole amounts (kept as integers), decimals rounded to the column,
// and a text that is no amount, as the same list read whole does.
TEST_F(Balances, AWindowedListReadsEveryKindOfAmountAsTheWholeListDoes) {
  SqlExec(db(), "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300) "
                "INSERT INTO HAREKET (BELGEID, BORC, ALACAK, DeptTur) SELECT 4, CASE I % 3 WHEN 0 THEN 5 "
                "WHEN 1 THEN 2.675 ELSE -1.005 END, I % 2, 'B' FROM N");
  auto sums = [&](int window) -> QString {
    TDDSet list;
    list.eTableName = "HAREKET";
    list.eFilter = "BELGEID = 4";
    list.eOrder = "ID";
    list.eWindowRows = window;
    list.Open();
    EXPECT_EQ(list.Windowed(), window > 0);
    try {
      return sdm->BakiyeHesapla(&list, "BORC", "ALACAK").toSql() + " / " + sdm->BABHesapla(&list, "BORC", "ALACAK");
    } catch (const EError& e) {
      return e.message();
    }
  };
  // 100 x 5 + 100 x 2.68 + 100 x -1.01 - 150
  EXPECT_EQ(sums(0), P("517").toSql() + " / " + QString::fromUtf8("Borç :") + YerelTutarMetni(P("667"), 2) +
                         "  Alacak :" + YerelTutarMetni(P("150"), 2) + "  Bakiye :" + YerelTutarMetni(P("517"), 2));
  EXPECT_EQ(sums(50), sums(0));
  SqlExec(db(), "UPDATE HAREKET SET BORC = '12,5 TL' WHERE BELGEID = 4 AND ID = (SELECT MAX(ID) FROM HAREKET)");
  EXPECT_TRUE(sums(0).contains("12,5 TL")) << sums(0).toStdString();
  EXPECT_EQ(sums(50), sums(0));
}

TEST_F(Balances, DetailRowsCheckedAndDeletedAllOrNone) {
  // Without a master: a warning, and "there may be details".
  TDDSet loose;
  loose.eTableName = "HAREKET";
  EXPECT_TRUE(sdm->DetailVar(&loose));
  EXPECT_EQ(host.texts(), QStringList({"Master Source Yok, Detail Varmi Kontrol Edilemedi"}));
  toDocument(3);
  EXPECT_FALSE(sdm->DetailVar(&detail));
  EXPECT_FALSE(detail.Active());
  toDocument(1);
  EXPECT_TRUE(sdm->DetailVar(&detail));

  // The third row refuses: every row stays, in the database and on the form.
  detail.Open();
  int seen = 0;
  Para totalDuringDelete = P("1");
  detail.BeforeDelete = [&](TDDSet& ds) {
    totalDuringDelete = sdm->BakiyeHesapla(&ds, "BORC", "ALACAK");
    if (++seen == 3) throw EError("Satır kilitli");
  };
  EXPECT_THROW(sdm->DeleteDetails(&detail), EError);
  EXPECT_FALSE(sdm->DeletingItems);
  EXPECT_EQ(totalDuringDelete, Para());
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE BELGEID = 1"), 10);
  EXPECT_EQ(detail.RecordCount(), 10);

  // Without the refusal they all go.
  detail.BeforeDelete = nullptr;
  sdm->DeleteDetails(&detail);
  EXPECT_FALSE(sdm->DeletingItems);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE BELGEID = 1"), 0);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE BELGEID = 2"), 3);
  // Without a master nothing is deleted.
  host.clear();
  sdm->DeleteDetailsSQL(&loose);
  EXPECT_EQ(host.texts(), QStringList({"Master Source Yok, Detail Silinemez"}));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET"), 3);
}

TEST_F(Balances, TheNumberPadByKeyboard) {
  for (const bool enter : {true, false}) {
    host.answer([enter](QDialog* d) {
      d->show();
      d->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      QTest::keyClicks(d, "1250,75");
      QTest::keyClick(d, enter ? Qt::Key_Return : Qt::Key_Escape);
      return d->result();
    });
    EXPECT_EQ(sdm->GirilenRakamiGetir("Tutar"), enter ? P("1250.75") : Para());
  }
}

}  // namespace
