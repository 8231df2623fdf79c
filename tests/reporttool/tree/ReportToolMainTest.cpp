// The report tool's window: the shared window, the tree design tab by user level, the tab
// rules, a new report saved into the tree, the modal design window from the viewer, the
// server mode behind the upload code, and the download from the central store.
#include <QAction>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

#include "core/config/Config.h"
#include "core/dm/SDMState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "core/security/OperationPasswords.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/tree/FrameTree.h"
#include "reporttool/tree/ReportingToolMain.h"
#include "reporttool/viewer/ReportingToolPreview.h"
#include "tests/reporttool/ReportToolFixture.h"

namespace {

using W = TFReportingToolMain;

// Runs the window against a setup database filled row by row, with a user level high enough for
// the tree design tab. The window is shared and outlives the call that opened it, so each test has
// to end with it gone; the central store and the code dialog are set up only by the tests that
// need them.
class ReportToolMain : public ReportToolFixture {
 protected:
  void SetUp() override {
    ReportToolFixture::SetUp();
    // Runs before the statement handler is attached, so its own statements are not counted as tree
    // loads.
    TNrvReportDesigner::DBBakim(sdm->DB);
    savedLevel = KullaniciSeviyesi;
    KullaniciSeviyesi = 9;
    sdm->DB->WillExecute = [this](TNorvaneDB&, const QString& sql) {
      // Reading the tree is recognised by the rights table named in its SQL. The inserts made by
      // row do not name that table and leave the count alone.
      if (sql.contains("RT_USERRIGHTS")) ++treeLoads;
    };
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture, so it is removed before anything is torn down.
    sdm->DB->WillExecute = nullptr;
    if (W* w = W::Shared()) delete w;
    KullaniciSeviyesi = savedLevel;
  }
  // Adds a row under module 5, the module that open asks for, so it belongs to the listed tree.
  // Type 0 is used for a category and 1 for a report; an empty SQL is stored as NULL. The returned
  // GUID serves as the master of rows to be hung below it.
  QString row(const QString& title, int type, const QString& master, int order, const QString& sql = {}) {
    const QString g = GuidText(QUuid::createUuid());
    sdm->DB->Run("INSERT INTO DUDEREVIDO..RT_REPORTS (TITLE, REPORTTYPE, MASTERGUID, ORDERNO, MODULEID, GUID, SQL) "
                 "VALUES (?, ?, ?, ?, 5, ?, ?)",
                 {title, type, master, order, g, sql.isEmpty() ? QVariant() : QVariant(sql)});
    return g;
  }
  W* open() { return W::ShowReports(sdm->DB, 5, "KASA", nullptr, "DUDEREVIDO"); }
  // Gives the first node with this title on any level, or null. Titles within a test therefore
  // have to differ.
  static QTreeWidgetItem* node(W* w, const QString& title) {
    for (QTreeWidgetItemIterator it(w->frmTree1->TTree); *it; ++it)
      if ((*it)->text(TTreeTITLE) == title) return *it;
    return nullptr;
  }
  // Creates the central database file with both report tables, then points the settings at it and
  // stores the upload code in its configured form. The local connection closes at the end of the
  // function. A failed assertion leaves only this helper, not the test that called it.
  void centralStore() {
    TNorvaneDB db(QStringLiteral("merkez"));
    db.AllowCreate = true;
    db.ConnectionString = "Provider=SQLite;Data Source=" + central();
    db.Open();
    ASSERT_TRUE(TabloYarat(SetupTables::RtReports(), &db));
    ASSERT_TRUE(TabloYarat(SetupTables::RtUserRights(), &db));
    home.setIni("NORVANE Rapor Sunucusu", "Veri Tabanı Dosyası", central());
    ConfigYaz("Sistem", "Upload Erisim Kodu", SifreAyariDegeri("4821"));
  }
  QString central() const { return home.file("DB/MERKEZ_RAPOR.sqlite"); }
  // The code dialog answered from the keyboard.
  void typeServerCode(const QString& code) {
    // Only registers the answer, so it must be called before the action that opens the dialog. The
    // code is captured by copy because the lambda runs after this function has returned.
    host.answer([code](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Rapor Şifresi");
      d->show();
      d->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      QWidget* edit = d->focusWidget();
      EXPECT_NE(edit, nullptr);
      // The cast keeps both returns of the lambda at int, as the deduced return type requires.
      if (!edit) return int(QDialog::Rejected);
      QTest::keyClicks(edit, code);
      QTest::keyClick(edit, Qt::Key_Return);
      // The result is the one the dialog reached itself through the Return key, so its own
      // handling of the code is tested.
      return d->result();
    });
  }

  int savedLevel = 0;
  int treeLoads = 0;
};

TEST_F(ReportToolMain, TheSharedWindowIsShownAgainNotReloadedAndListsFromDB) {
  const QString k = row("Kasa", 0, "", 0);
  row("Günlük", 1, k, 1);
  W* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Raporlama Aracı");
  EXPECT_EQ(w->DBList, sdm->DB);
  EXPECT_NE(node(w, "Günlük"), nullptr);
  EXPECT_EQ(treeLoads, 1);
  // Added behind the window's back: if the second opening reloaded the tree, this row would appear
  // and the count would go to 2.
  row("Sonra", 1, k, 2);
  EXPECT_EQ(open(), w);
  EXPECT_EQ(treeLoads, 1);
  EXPECT_EQ(node(w, "Sonra"), nullptr);
  w->close();
  // Closing only schedules the deletion; the shared pointer is checked after it has been carried
  // out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(W::Shared(), nullptr);
}

TEST_F(ReportToolMain, TheTreeDesignTabNeedsALevelAboveTheSetting) {
  // The level must be above the setting, not equal to it: 4 fails and 5 passes without a setting,
  // 6 fails and 7 passes with "6". A setting that is not a number lets even level 1 through. The
  // order matters, because a written setting stays for the following cases; those without one come
  // first.
  struct Case {
    int level;
    const char* setting;
    bool shown;
  } cases[] = {{4, nullptr, false}, {5, nullptr, true}, {6, "6", false}, {7, "6", true}, {1, "x", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    if (c.setting) ConfigYaz("Sistem", "Yetki Seviyesinin Altında Kurulusu Gosterme", c.setting);
    KullaniciSeviyesi = c.level;
    // Built anew for each case, after the level and the setting are in place.
    W w;
    EXPECT_EQ(w.Ribbon->isTabVisible(W::kTabTreeMain), c.shown);
    EXPECT_FALSE(w.Ribbon->isTabVisible(W::kTabTree));
    EXPECT_FALSE(w.Ribbon->isTabVisible(W::kTabServis));
  }
}

TEST_F(ReportToolMain, DesignFromTheReportTabNeedsAReportAndANewReportLandsInTheTree) {
  const QString k = row("Kasa", 0, "", 0);
  row("Günlük", 1, k, 1, "SELECT 1 AS A");
  W* w = open();
  // The tab starts hidden, so it is shown here before it can be selected.
  w->Ribbon->setTabVisible(W::kTabTree, true);
  w->Ribbon->setCurrentIndex(W::kTabTree);
  ASSERT_EQ(w->PC->currentWidget(), w->tsTree);

  w->frmTree1->TTree->setCurrentItem(node(w, "Kasa"));
  w->Ribbon->setCurrentIndex(W::kTabDesign);
  EXPECT_EQ(w->Ribbon->currentIndex(), W::kTabTree) << "a category is not designed";
  EXPECT_EQ(w->PC->currentWidget(), w->tsTree);

  w->frmTree1->TTree->setCurrentItem(node(w, "Günlük"));
  w->Ribbon->setCurrentIndex(W::kTabDesign);
  EXPECT_EQ(w->Ribbon->currentIndex(), W::kTabDesign);
  EXPECT_EQ(w->PC->currentWidget(), w->tsDesign);
  ASSERT_NE(w->frmDesign1->Designer(), nullptr);
  EXPECT_EQ(w->frmDesign1->Designer()->ReportCaption(), "Günlük");

  w->Ribbon->setCurrentIndex(W::kTabTree);
  host.setDefaultResult(int(TFConfirmMsgForm::mrNo));  // changes made by the run are not kept
  // The current node decides where the new report goes: with Kasa selected it is saved with Kasa's
  // GUID as its master.
  w->frmTree1->TTree->setCurrentItem(node(w, "Kasa"));
  w->frmTree1->ANewReport->trigger();
  EXPECT_EQ(w->Ribbon->currentIndex(), W::kTabDesign);
  EXPECT_EQ(w->PC->currentWidget(), w->tsDesign);
  w->frmDesign1->FMemo->setPlainText("SELECT 2 AS B");
  // Selecting everything makes the typed title replace the one already in the box.
  w->frmDesign1->txtReportTitle->selectAll();
  QTest::keyClicks(w->frmDesign1->txtReportTitle, "Yeni Kasa Raporu");
  w->frmDesign1->ASaveReport->trigger();
  QTreeWidgetItem* n = node(w, "Yeni Kasa Raporu");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->parent(), node(w, "Kasa"));
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_REPORTS WHERE TITLE = 'Yeni Kasa Raporu' AND MASTERGUID = '" + k + "'"),
            1);
}

TEST_F(ReportToolMain, EnterInTheTreeRunsTheFocusedReport) {
  row("Günlük", 1, "", 1, "SELECT 1 AS A");
  W* w = open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  w->frmTree1->TTree->setFocus();
  w->frmTree1->TTree->setCurrentItem(node(w, "Günlük"));
  // Registered before the key press, because the dialog is opened and answered while keyClick is
  // still running.
  host.answer(QDialog::Rejected);  // the filter dialog
  QTest::keyClick(w->frmTree1->TTree, Qt::Key_Return);
  ASSERT_FALSE(host.shown().empty());
  EXPECT_EQ(host.shown().back().className, "TFReportingToolFilter");
}

TEST_F(ReportToolMain, TheViewersDesignRunsModallyAndReturns) {
  auto def = newReport("Kasa Özeti");
  def->SetReportSql("SELECT 1 AS A");
  def->SaveReport();
  // A guarded pointer, since the viewer may be deleted while its design window runs.
  QPointer<TFReportingToolPreview> v = TFReportingToolPreview::ShowReport(def.get(), nullptr, tnrvRTGrid);
  ASSERT_NE(v.data(), nullptr);
  // The checks inside the answer run only if the dialog really opens; this flag keeps the test
  // from passing when it does not.
  bool seen = false;
  host.answer([&](QDialog* d) {
    auto* w = qobject_cast<W*>(d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    seen = true;
    EXPECT_FALSE(w->Ribbon->isTabVisible(W::kTabTree));
    EXPECT_FALSE(w->Ribbon->isTabVisible(W::kTabTreeMain));
    EXPECT_EQ(w->Ribbon->currentIndex(), W::kTabDesign);
    EXPECT_EQ(w->PC->currentWidget(), w->tsDesign);
    EXPECT_EQ(w->frmDesign1->txtReportTitle->text(), "Kasa Özeti");
    return int(QDialog::Rejected);
  });
  v->RibbonApplicationButton->click();
  EXPECT_TRUE(seen);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(v.isNull() || !v->isVisible()) << "the viewer gives way to the new one";
  QList<QPointer<TFReportingToolPreview>> left;
  // Viewers that are still open, including one opened in place of the first, are collected and
  // then deleted, so none stays for the next test.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TFReportingToolPreview*>(t)) left << p;
  for (const auto& p : left) delete p.data();
}

TEST_F(ReportToolMain, ServerModeOnlyWithTheUploadCode) {
  W* w = open();
  host.clear();
  w->Action1->trigger();
  EXPECT_TRUE(shownText("Merkezi rapor sunucusu tanımlı değil")) << "no central store: said, no driver error";

  centralStore();
  typeServerCode("1111");
  w->Action1->trigger();
  EXPECT_TRUE(shownText("Hatalı şifre girildi!"));
  // A wrong code must leave the same window open in its normal mode.
  EXPECT_EQ(W::Shared(), w);
  EXPECT_TRUE(w->isVisible());

  typeServerCode("4821");
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  // The same switch as Action1, this time by its shortcut; the window has to be active for the key
  // to reach it.
  QTest::keyClick(w->frmTree1->TTree, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  // Lets the old window's pending deletion happen before the shared window is looked up again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  W* server = W::Shared();
  ASSERT_NE(server, nullptr);
  EXPECT_NE(server, w);
  EXPECT_EQ(server->windowTitle(), "Raporlama Aracı (Server Mod)");
  EXPECT_EQ(server->DatabaseName(), "STD_REPORTS");
  EXPECT_EQ(server->DBList, sdm->dbNORVANE);
}

class ReportDownload : public ReportToolMain {
 protected:
  // The store is created and entered in the settings first, since the connection to it is opened
  // right afterwards.
  void SetUp() override {
    ReportToolMain::SetUp();
    centralStore();
    sdm->dbNORVANE->EnsureConnected();
  }
  // Adds a report of module 5 to the central store. An empty design is stored as NULL, and the
  // GUID is returned for looking the row up locally.
  QString serverRow(const QString& guid, const QString& title, const QString& master, const QByteArray& design = {}) {
    sdm->dbNORVANE->Run("INSERT INTO STD_REPORTS..RT_REPORTS (GUID, TITLE, MASTERGUID, MODULEID, REPORTTYPE, GRIDDESIGN, SQL) "
                        "VALUES (?, ?, ?, 5, 1, ?, ?)",
                        {guid, title, master, design.isEmpty() ? QVariant() : QVariant(design), "SELECT 1"});
    return guid;
  }
  QString localMaster(const QString& guid) {
    return SqlValue(setupDb(), "SELECT MASTERGUID FROM RT_REPORTS WHERE GUID = '" + guid + "'").toString();
  }
};

TEST_F(ReportDownload, ExistingRowsTakeOnlyTheirParentLinkAndNewOnesArriveWithTheirDesigns) {
  // The local titles differ from the server's, so an overwritten row would show. A has the same
  // parent on both sides and is not counted, B moves from {P2} to {P9} and counts as relinked, and
  // C exists only on the server and counts as inserted.
  const QString a = row("Yerel A", 1, "{P1}", 0), b = row("Yerel B", 1, "{P2}", 1);
  serverRow(a, "Sunucu A", "{P1}");
  serverRow(b, "Sunucu B", "{P9}");
  // A design of 10000 bytes shows that the column arrives at its full length.
  const QString c = serverRow(GuidText(QUuid::createUuid()), "Sunucu C", "", QByteArray(10000, 'x'));
  host.answer(int(TFConfirmMsgForm::mrYes));
  W::TDownloadCounts n;
  ASSERT_TRUE(W::DownloadReportsFromServer(sdm->dbNORVANE, sdm->DB, 5, &n));
  EXPECT_EQ(n.inserted, 1);
  EXPECT_EQ(n.relinked, 1);
  EXPECT_TRUE(shownText("1 rapor indirildi"));
  EXPECT_EQ(column(ParseGuid(a), "TITLE").toString(), "Yerel A");
  EXPECT_EQ(column(ParseGuid(b), "TITLE").toString(), "Yerel B");
  EXPECT_EQ(localMaster(b), "{P9}");
  EXPECT_EQ(localMaster(a), "{P1}");
  EXPECT_EQ(column(ParseGuid(c), "GRIDDESIGN").toByteArray().size(), 10000);
  EXPECT_EQ(column(ParseGuid(c), "TITLE").toString(), "Sunucu C");

  host.answer(int(TFConfirmMsgForm::mrNo));
  EXPECT_FALSE(W::DownloadReportsFromServer(sdm->dbNORVANE, sdm->DB, 5));
}

TEST_F(ReportDownload, AFailureHalfWayLeavesTheLocalTableAsItWas) {
  // Good rows stand both before and after the one that fails, so the failure can come after some
  // rows are already inserted.
  for (int i = 0; i < 5; ++i) serverRow(GuidText(QUuid::createUuid()), QString("Sunucu %1").arg(i), "");
  serverRow(GuidText(QUuid::createUuid()), "BOZUK", "");
  for (int i = 5; i < 8; ++i) serverRow(GuidText(QUuid::createUuid()), QString("Sunucu %1").arg(i), "");
  row("Yerel", 1, "", 0);
  // The trigger refuses only the title BOZUK, so the other rows can be inserted normally.
  SqlExec(setupDb(), "CREATE TRIGGER bozuk BEFORE INSERT ON RT_REPORTS WHEN NEW.TITLE = 'BOZUK' "
                     "BEGIN SELECT RAISE(ABORT, 'bozuk satir'); END");
  host.answer(int(TFConfirmMsgForm::mrYes));
  EXPECT_ANY_THROW(W::DownloadReportsFromServer(sdm->dbNORVANE, sdm->DB, 5));
  // Only the row "Yerel" may be left: rows inserted before the error have to be rolled back with
  // it.
  EXPECT_EQ(reportRows(), 1);
}

}  // namespace
