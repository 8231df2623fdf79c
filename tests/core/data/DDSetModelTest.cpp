// The grid model over a dataset and the binder of edit controls.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/FieldBinder.h"
#include "core/dm/FSDM.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// Problems the model tester finds arrive as Qt warnings; collect them as failures.
QStringList* gModelWarnings = nullptr;
// Installed as the process-wide Qt message handler, which is a plain function with no user data,
// so it reaches the fixture's list through the global pointer. While it is installed, messages
// outside the qt.modeltest category are dropped, so other Qt warnings stay silent during these
// tests.
void collectWarnings(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  if (gModelWarnings && type != QtDebugMsg && type != QtInfoMsg && ctx.category &&
      qstrcmp(ctx.category, "qt.modeltest") == 0)
    *gModelWarnings << msg;
}

// Leaves the dataset configured but closed, so that a test can build its model or binder before or
// after Open. Members are destroyed in reverse order: the dataset goes before the data module and
// the temporary home it depends on.
class DDSetModelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SqlExec(home.companyDb(),
            "INSERT INTO REZKISI (REZKISIID,KNO,MKARTNO,AD,SOYAD,KTIPI,CO,CITARIHI) VALUES "
            "(10,1,'MK1','Ali','Yılmaz','A',0,'2024-03-01 10:30:00'),(11,1,'MK2','Ayşe','Demir','B',1,NULL),"
            "(12,2,'MK3','İsmail','Işık','A',0,'2024-03-03 00:00:00')");
    ds.setObjectName("tREZKISI");
    ds.eTableName = "REZKISI";
    ds.eColumns = "REZKISIID,KNO,AD,SOYAD,KTIPI,CO,CITARIHI";
    ds.eOrder = "REZKISIID";
    gModelWarnings = &warnings;
    previous = qInstallMessageHandler(collectWarnings);
  }
  void TearDown() override {
    // The check runs here because a test's QAbstractItemModelTester is local to its body and may
    // report until the body ends.
    qInstallMessageHandler(previous);
    gModelWarnings = nullptr;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  }

  TempHome home;
  TFSDM sdm;
  TDDSet ds;
  QStringList warnings;
  QtMessageHandler previous = nullptr;
};

TEST_F(DDSetModelFixture, RowsColumnsDataAndHeaders) {
  DDSetModel model(&ds);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);

  ds.Open();
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.columnCount(), 7);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "AD");
  EXPECT_EQ(model.data(model.index(1, 2)).toString(), "Ayşe");
  EXPECT_EQ(model.data(model.index(1, 6)).toString(), "");  // NULL shows empty
  EXPECT_EQ(model.data(model.index(2, 0), Qt::EditRole), QVariant(qlonglong(12)));
  // After Open the cursor stands on the first row, so the bookmark of model row 0 must equal the
  // dataset's own.
  EXPECT_EQ(model.data(model.index(0, 0), DDSetModel::BookmarkRole).toLongLong(), ds.GetBookmark());

  // Labels and hidden fields take effect at the next reset.
  ds.FieldByName("AD")->DisplayLabel = "Adı";
  ds.FieldByName("KNO")->Visible = false;
  // Hiding KNO at column 1 shifts the later ones left: AD moves from section 2 to 1 and SOYAD from
  // 3 to 2, while the hidden field has no column and gives -1.
  ds.Requery();
  EXPECT_EQ(model.columnCount(), 6);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Adı");
  EXPECT_EQ(model.columnOf("SOYAD"), 2);
  EXPECT_EQ(model.columnOf("KNO"), -1);

  ds.Close();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DDSetModelFixture, FollowsInsertsDeletesEditsAndFilters) {
  DDSetModel model(&ds);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  ds.Open();
  // The spies are created after Open, so the counts below start from zero and leave out the
  // signals of opening.
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy current(&model, &DDSetModel::currentRowChanged);

  ds.Next();
  EXPECT_EQ(current.count(), 1);
  EXPECT_EQ(model.currentRow(), 1);
  ds.Insert();
  ASSERT_EQ(inserted.count(), 1);
  // Argument 1 of rowsInserted is the first new row. Insert places the row at the cursor, index 1,
  // which pushes Ayşe down until Cancel removes it again.
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(model.rowCount(), 4);
  ds.FieldByName("AD")->SetAsString("Yeni");
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(model.data(model.index(1, 2)).toString(), "Yeni");
  ds.Cancel();
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(model.index(1, 2)).toString(), "Ayşe");

  ds.Last();
  ds.Delete();
  EXPECT_EQ(removed.count(), 2);
  EXPECT_EQ(model.rowCount(), 2);

  // Rows 10 (KTIPI A) and 11 (KTIPI B) remain after the delete, so the filter leaves one. Lifting
  // it further down brings the count back to two.
  ds.SetFilterText("KTIPI='A'");
  ds.SetFiltered(true);
  EXPECT_EQ(model.rowCount(), 1);

  // Controls switched off: no signal until they are on again, then one reset.
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  ds.DisableControls();
  ds.SetFiltered(false);
  ds.Append();
  ds.Cancel();
  EXPECT_EQ(resets.count(), 0);
  ds.EnableControls();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(DDSetModelFixture, EditingThroughTheModel) {
  DDSetModel model(&ds);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  ds.Open();
  EXPECT_TRUE(model.flags(model.index(0, 2)).testFlag(Qt::ItemIsEditable));
  // Writing through the model moves the dataset's cursor to that row and starts the edit itself.
  // RecNo counts from 1, so model row 2 is record 3.
  EXPECT_TRUE(model.setData(model.index(2, 2), "Veli"));
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.state(), TDDSet::dsEdit);
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Veli");
  EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), "I");

  // Writing another row posts the first.
  EXPECT_TRUE(model.setData(model.index(0, 3), "Kaya"));
  EXPECT_EQ(model.data(model.index(2, 2)).toString(), "Veli");
  EXPECT_EQ(ds.RecNo(), 1);

  // A value the field refuses is reported, not thrown through the view.
  ScriptedDialogHost host;
  // KNO is an integer field, so the text cannot be converted. The view gets false, and the
  // scripted host records the one message that was shown.
  EXPECT_FALSE(model.setData(model.index(0, 1), "abc"));
  EXPECT_EQ(host.shown().size(), 1u);

  ds.FieldByName("AD")->ReadOnly = true;
  EXPECT_FALSE(model.flags(model.index(0, 2)).testFlag(Qt::ItemIsEditable));
}

TEST_F(DDSetModelFixture, BinderShowsAndWritesTheCurrentRow) {
  ds.Open();
  FieldBinder binder(&ds);
  QLineEdit ad;
  QCheckBox co;
  QComboBox tip;
  // The item's data holds the field value and its text is what the user sees, so KTIPI A shows as
  // Tip A. The KNO box has no item data and is matched by its text.
  tip.addItem("Tip A", "A");
  tip.addItem("Tip B", "B");
  QComboBox kno;
  kno.addItems({"1", "2", "3"});
  QDateEdit ci;
  binder.bind(&ad, "AD");
  binder.bind(&co, "CO");
  binder.bind(&tip, "KTIPI");
  binder.bind(&kno, "KNO");
  binder.bind(&ci, "CITARIHI");
  EXPECT_EQ(ad.text(), "Ali");
  EXPECT_FALSE(co.isChecked());
  EXPECT_EQ(tip.currentText(), "Tip A");
  EXPECT_EQ(kno.currentText(), "1");
  EXPECT_EQ(ci.date(), QDate(2024, 3, 1));

  ds.Next();
  EXPECT_EQ(ad.text(), "Ayşe");
  EXPECT_TRUE(co.isChecked());
  EXPECT_EQ(tip.currentText(), "Tip B");

  // Typing puts the dataset into edit state; the text reaches the field at the post.
  ad.setFocus();
  QTest::keyClicks(&ad, "X");
  EXPECT_EQ(ds.state(), TDDSet::dsEdit);
  EXPECT_EQ(ad.text(), "AyşeX");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "AyşeX");

  co.click();
  EXPECT_EQ(ds.state(), TDDSet::dsEdit);
  EXPECT_EQ(ds.FieldByName("CO")->AsInteger(), 0);
  tip.setCurrentIndex(0);
  // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it by
  // hand to reach the binder.
  emit tip.activated(0);
  EXPECT_EQ(ds.FieldByName("KTIPI")->AsString(), "A");
  ci.setDate(QDate(2024, 4, 2));
  // CITARIHI was NULL in this row, so there is no time to keep and the chosen date is stored at
  // midnight.
  EXPECT_EQ(ds.FieldByName("CITARIHI")->AsString(), "2024-04-02 00:00:00");
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("KTIPI")->AsString(), "B");
  EXPECT_EQ(tip.currentText(), "Tip B");
  EXPECT_TRUE(co.isChecked());

  // Typed text of a cancelled edit does not survive.
  QTest::keyClicks(&ad, "Z");
  ds.Cancel();
  EXPECT_EQ(ad.text(), "AyşeX");

  // A refused edit puts the control back.
  ds.eAllowedUpdateKinds = ukInsert;
  // With updates not allowed, the keystroke cannot start an edit, so the dataset stays in browse
  // state.
  QTest::keyClicks(&ad, "Q");
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);
  EXPECT_EQ(ad.text(), "AyşeX");

  ds.Close();
  EXPECT_EQ(ad.text(), "");
}

}  // namespace
