// The standard list over a table of a million rows: it opens on the count and its first
// window, goes to the end and back by the keyboard, and sorts and filters on the server,
// while the rows its dataset holds stay within the windows it keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogHost.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/TempHome.h"

namespace {

constexpr int kRows = 1000000;

class TFBuyukListe : public TFStdDev {
  Q_OBJECT
 public:
  TFBuyukListe() {
    setWindowTitle(QStringLiteral("Büyük Liste"));
    tDBG->eTableName = QStringLiteral("BUYUK");
    tDBG->eOrder = QStringLiteral("BUYUKID");
  }
};

class StdDevWindow : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), "CREATE TABLE BUYUK (BUYUKID INTEGER PRIMARY KEY, ADI TEXT COLLATE TURKISH_CI_AS, TUTAR NUMERIC(18,2))");
    // One statement, one transaction: a second or two for the million rows.
    SqlExec(db(), QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                                 "INSERT INTO BUYUK SELECT I, 'Ad' || ((I * 7919) % %1), I % 1000 FROM N")
                      .arg(kRows));
    SqlExec(db(), "CREATE INDEX IX_BUYUK_ADI ON BUYUK (ADI)");
    // No row limit for this list: every row is reachable.
    SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, MAXKAYIT, LBASLIK) VALUES ('FBUYUKLISTE', 0, 'Büyük Liste')");
    FormKaydet<TFBuyukListe>();
  }
  // The most rows the list's dataset may hold.
  static int bound(TDDSet* ds) { return ds->eWindowRows * ds->eWindowsKept; }
};

TEST_F(StdDevWindow, AMillionRowListScrollsToItsEndHoldingOnlyItsWindows) {
  QPointer<TFBuyukListe> f;
  FormAc(f);
  ASSERT_TRUE(f) << host.texts().join(" | ").toStdString();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  TDDSet* ds = f->tGrid;
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_TRUE(ds->Windowed());
  EXPECT_EQ(ds->RecordCount(), kRows);
  EXPECT_EQ(f->mnuRecInfo->text(), QStringLiteral("1 / %1").arg(kRows));
  EXPECT_LE(ds->RowsHeld(), bound(ds));

  GridView* v = f->cxStdGrid->view();
  v->setFocus();
  QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(ds->RecNo(), kRows);
  EXPECT_EQ(ds->FieldByName("BUYUKID")->AsInteger(), kRows);
  EXPECT_EQ(f->mnuRecInfo->text(), QStringLiteral("%1 / %1").arg(kRows));
  EXPECT_EQ(v->verticalScrollBar()->value(), v->verticalScrollBar()->maximum());
  const QModelIndex last = v->model()->index(kRows - 1, 0);
  EXPECT_EQ(v->model()->data(last).toString(), QString::number(kRows));
  // Paging up through the end of the list and back to its start.
  for (int i = 0; i < 20; ++i) QTest::keyClick(v, Qt::Key_PageUp);
  QApplication::processEvents();
  EXPECT_LT(ds->RecNo(), kRows - 100);
  EXPECT_LE(ds->RowsHeld(), bound(ds));
  QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_LE(ds->RowsHeld(), bound(ds));
  EXPECT_LE(ds->WindowsHeld(), ds->eWindowsKept);

  // Sorting and filtering ask the server again and read a window, not the table.
  f->cxStdGrid->sortByColumn("ADI");
  EXPECT_EQ(ds->eOrder, "ADI");
  EXPECT_TRUE(ds->Windowed());
  EXPECT_EQ(ds->RecordCount(), kRows);
  EXPECT_EQ(ds->FieldByName("ADI")->AsString(), SqlValue(db(), "SELECT MIN(ADI) FROM BUYUK").toString());
  EXPECT_LE(ds->RowsHeld(), ds->eWindowRows);
  QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(ds->FieldByName("ADI")->AsString(), SqlValue(db(), "SELECT MAX(ADI) FROM BUYUK").toString());
  f->cxStdGrid->setFilter(FilterCriteria::makeGroup(
      FilterJoin::And, {FilterCriteria::condition("TUTAR", FilterOperator::Less, {QVariant(10)})}));
  EXPECT_EQ(ds->RecordCount(), SqlCount(db(), "SELECT COUNT(*) FROM BUYUK WHERE TUTAR < 10"));
  EXPECT_EQ(f->mnuRecInfo->text(), QStringLiteral("1 / %1").arg(ds->RecordCount()));
  EXPECT_LE(ds->RowsHeld(), bound(ds));
  delete f.data();
}

}  // namespace

#include "StdDevWindowTest.moc"
