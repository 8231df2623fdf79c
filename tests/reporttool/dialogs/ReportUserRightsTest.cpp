// The rights list of the report tool on real SQLite databases (the list on the setup
// database, the user groups in the company database): adding the groups of a report, the
// look-ups, new rows, and the user dataset's filter around the group combo.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QPointer>
#include <QTreeWidgetItemIterator>

#include "core/data/DDSet.h"
#include "core/data/SqlCursor.h"
#include "core/data/NorvaneDB.h"
#include "core/data/Field.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "platform/grid/DataGrid.h"
#include "reporttool/tree/FrameTree.h"
#include "reporttool/dialogs/ReportUserRights.h"
#include "reporttool/tree/ReportingToolMain.h"
#include "tests/reporttool/ReportToolFixture.h"

namespace {

// Every test works on two databases: the user groups are read from the company database, while the
// rights rows and the reports are in the setup database. The form is opened by name through
// FormAc, and stored results are counted with SQL of their own, so a test sees what reached the
// table and not just what the form shows.
class ReportRights : public ReportToolFixture {
 protected:
  void SetUp() override {
    ReportToolFixture::SetUp();
    sdm->DataModuleCreate();
    YetkiHafizaTemizle();
    sdm->UserG = "KASA";
    sdm->User = "KASA";
    KullaniciSeviyesi = 4;
    MDISistemAktif = true;
    const QString db = home.companyDb();
    SqlExec(db, "DELETE FROM USERD");
    SqlExec(db, "DELETE FROM [USER]");
    // The four users cover the values YGRUBU can have: two groups with 1, a plain user with 0 and
    // one with NULL. The tests expect exactly KASA and ONBURO as groups, so NULL has to count as
    // "not a group".
    SqlExec(db, "INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('KASA','Kasa Grubu',1),('ONBURO','Ön Büro',1),"
                "('ALI','Ali Veli',0),('AYSE','Ayşe',NULL)");
    SqlExec(setupDb(), "DELETE FROM RT_USERRIGHTS");
    SqlExec(setupDb(), "INSERT INTO RT_REPORTS (REPORTID, GUID, TITLE, MODULEID, REPORTTYPE, ORDERNO) VALUES "
                       "(7, '{11111111-2222-3333-4444-555555555555}', 'Kasa Raporu', 0, 1, 1)");
  }
  void TearDown() override {
    // Guarded pointers, because deleting one form may take another in the list with it; such an
    // entry turns null and is skipped below.
    QList<QPointer<TFReportUserRights>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFReportUserRights*>(w)) forms << f;
    for (const auto& f : forms) {
      if (!f) continue;
      // The close query is taken off first so that its handler cannot run while the form is being
      // deleted.
      if (f->ML) f->ML->OnCloseQuery = nullptr;
      delete f.data();
    }
    // Objects given to deleteLater go only when their events are delivered; sending them here
    // keeps them from reaching the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KullaniciSeviyesi = 0;
  }
  // Opens the form with the filter text from which ReportId is read, so "REPORTID=7" gives 7. A
  // failed opening is only recorded, together with the messages the host has collected, and null
  // is returned; callers therefore assert on the result. The wait for an active window is needed
  // by the tests that send keys and set the focus.
  TFReportUserRights* open(const QString& filter) {
    QPointer<QWidget> ref;
    FormAc("TFReportUserRights", ref, 0, filter);
    auto* f = qobject_cast<TFReportUserRights*>(ref.data());
    EXPECT_TRUE(f) << host.texts().join(" | ").toStdString();
    if (f) {
      f->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    }
    return f;
  }
  int rights(const QString& where) { return SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_USERRIGHTS WHERE " + where); }
  // Reads by row number from tGrid, or from tDBG when the form has no tGrid, without moving to
  // that row first.
  static QString rowValue(TFReportUserRights* f, int row, const QString& field) {
    TDDSet* ds = f->tGrid ? f->tGrid : f->tDBG;
    return ds->RowValue(row, ds->FieldByName(field)->Index()).toString();
  }
};

TEST_F(ReportRights, AddingTheGroupsOfAReportOnceWithTheirNamesAndTitle) {
  TFReportUserRights* f = open("REPORTID=7");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Rapor Yetkileri");
  EXPECT_EQ(f->ReportId(), 7);
  ASSERT_TRUE(f->bbislem);
  EXPECT_TRUE(f->bbislem->actions().contains(f->AKullaniciGruplariniEkle));
  f->AKullaniciGruplariniEkle->trigger();
  EXPECT_EQ(rights("REPORTID=7 AND RIGHTS=1"), 2);
  EXPECT_EQ(rights("REPORTID=7 AND USERCODE IN ('KASA','ONBURO')"), 2);
  f->AKullaniciGruplariniEkle->trigger();
  // Counted over the whole table, so a duplicate stored under another report number would show as
  // well.
  EXPECT_EQ(rights("1=1"), 2) << "a second run adds nothing";

  TDDSet* ds = f->tGrid ? f->tGrid : f->tDBG;
  ASSERT_EQ(ds->RecordCount(), 2) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(rowValue(f, 0, "USERCODE"), "KASA");
  EXPECT_EQ(rowValue(f, 0, "USERGNAME"), "Kasa Grubu");
  EXPECT_EQ(rowValue(f, 0, "RAPORADI"), "Kasa Raporu");
  EXPECT_EQ(rowValue(f, 1, "USERGNAME"), "Ön Büro");
  QStringList columns;
  for (const GridColumn& c : f->cxStdGrid->visibleColumns()) columns << c.fieldName + "=" + c.displayCaption();
  EXPECT_EQ(columns, (QStringList{"USERCODE=Kullanıcı Grubu", "USERGNAME=Kullanıcı Grup Adı", "RAPORADI=Rapor Adı",
                                  "RIGHTS=Raporu Görsün"}));
}

TEST_F(ReportRights, WithoutAReportFilterRowsAreForReportZero) {
  TFReportUserRights* f = open("REPORTID=7");
  ASSERT_TRUE(f);
  // The first form goes before the second opening, so a 7 seen afterwards could only come from
  // something kept outside the form.
  delete f;
  f = open(QString());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ReportId(), 0) << "an earlier opening's report does not stay";
  f->AKullaniciGruplariniEkle->trigger();
  EXPECT_EQ(rights("REPORTID=0"), 2);
  delete f;
  f = open("REPORTID=abc");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ReportId(), 0) << "not a number";
}

TEST_F(ReportRights, ANewRowTakesTheReportOfTheList) {
  TFReportUserRights* f = open("REPORTID=7");
  ASSERT_TRUE(f);
  TDDSet* ds = f->tGrid ? f->tGrid : f->tDBG;
  // REPORTID is deliberately not set: the stored row can have its 7 only from the filter the list
  // was opened with.
  ds->Append();
  ds->FieldByName("USERCODE")->SetValue("ONBURO");
  ds->FieldByName("RIGHTS")->SetAsBoolean(true);
  ds->Post();
  EXPECT_EQ(rights("REPORTID=7 AND USERCODE='ONBURO' AND RIGHTS=1"), 1);
}

TEST_F(ReportRights, TheGroupComboListsGroupsOnlyAndGivesTheUsersBack) {
  TFReportUserRights* f = open("REPORTID=7");
  ASSERT_TRUE(f);
  f->AKullaniciGruplariniEkle->trigger();
  // This dataset belongs to sdm and not to the form, so a filter left on it would also hide users
  // from everything else that reads it.
  TDDSet* users = sdm->tUser;
  ASSERT_TRUE(users->Active());
  const int all = users->RecordCount();
  EXPECT_EQ(all, 4);
  f->SayfaGoster(1);
  TGrupLookupComboBox* box = f->cmbUserGroup;
  box->setFocus();
  QTest::keyClick(box, Qt::Key_F4);  // opens the list
  EXPECT_TRUE(box->Filtreli());
  EXPECT_TRUE(users->Filtered());
  EXPECT_EQ(users->RecordCount(), 2) << "groups only while the list is open";
  QStringList shown;
  for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
  EXPECT_TRUE(shown.contains("Kasa Grubu"));
  EXPECT_FALSE(shown.contains("Ali Veli"));
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_TRUE(popup);
  // The open list is a window of its own, so the key goes to it and not to the combo.
  QTest::keyClick(popup, Qt::Key_Escape);
  EXPECT_FALSE(box->Filtreli());
  EXPECT_FALSE(users->Filtered());
  EXPECT_EQ(users->RecordCount(), all) << "the desk's user look-ups keep their users";

  // Closed from outside (a click elsewhere hides the list without the combo's close),
  // and by the combo going away.
  box->showPopup();
  EXPECT_TRUE(users->Filtered());
  popup = QApplication::activePopupWidget();
  ASSERT_TRUE(popup);
  popup->close();
  EXPECT_FALSE(users->Filtered());
  box->showPopup();
  EXPECT_TRUE(users->Filtered());
  // The list is still open at this point, so the filter must come off while the form is destroyed;
  // the dataset outlives the form.
  delete f;
  EXPECT_FALSE(users->Filtered());
  EXPECT_EQ(users->RecordCount(), all);
}

// The tree of the report tool follows the right: unchecked for the user's group, the
// report is gone from the group's tree.
TEST_F(ReportRights, UncheckingTheRightHidesTheReportInTheGroupsTree) {
  // Each call builds a new tree, so the answer comes from the rights as they are stored at that
  // moment. The iterator visits all levels, and a report inside a category is found too.
  auto titles = [this] {
    TfrmTree tree;
    tree.PrepareReports(sdm->DB, nullptr, "KASA", nullptr, "DUDEREVIDO", 0);
    QStringList l;
    for (QTreeWidgetItemIterator it(tree.TTree); *it; ++it) l << (*it)->text(TTreeTITLE);
    return l;
  };
  TFReportUserRights* f = open("REPORTID=7");
  ASSERT_TRUE(f);
  f->AKullaniciGruplariniEkle->trigger();
  EXPECT_TRUE(titles().contains("Kasa Raporu"));
  TDDSet* ds = f->tGrid ? f->tGrid : f->tDBG;
  // The check box edits the current record. Without this step the change could land on ONBURO's
  // row, which has to keep its right.
  ASSERT_TRUE(ds->Locate("USERCODE", "KASA"));
  f->SayfaGoster(1);
  f->chkRights->setFocus();
  ASSERT_TRUE(f->chkRights->isChecked());
  QTest::keyClick(f->chkRights, Qt::Key_Space);
  EXPECT_FALSE(f->chkRights->isChecked());
  f->AKaydet->trigger();
  EXPECT_EQ(rights("USERCODE='KASA' AND REPORTID=7 AND RIGHTS=0"), 1) << host.texts().join(" | ").toStdString();
  EXPECT_FALSE(titles().contains("Kasa Raporu"));
  EXPECT_EQ(rights("USERCODE='ONBURO' AND RIGHTS=1"), 1) << "the other group keeps it";
}

// The report tool window's "Yetkilendirme" opens the list for every report (no filter).
TEST_F(ReportRights, TheToolWindowsYetkilendirmeOpensTheListWithoutAFilter) {
  TNrvReportDesigner::DBBakim(sdm->DB);
  TFReportingToolMain* w = TFReportingToolMain::ShowReports(sdm->DB, 0, "KASA", nullptr, "DUDEREVIDO");
  ASSERT_TRUE(w);
  w->AYetkilendirme->trigger();
  TFReportUserRights* f = nullptr;
  // The action hands back no form, so it is looked for among the top-level windows. It is deleted
  // in TearDown.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<TFReportUserRights*>(t)) f = r;
  ASSERT_TRUE(f) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(f->ReportId(), 0);
  delete w;
}

}  // namespace
