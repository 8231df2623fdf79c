// An older text report becomes a report definition from where the user meets it: the
// runner's "Yeni Rapor Formatı" (not found: the tool window on the imported definition,
// saved with "Kaydet"; found: the filter dialog and the viewer), the design frame's
// "Rpr Dosyası Aç..." and "Sql Sihirbazı"; keys through the scripted host.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPlainTextEdit>

#include "core/dm/LaterServices.h"
#include "core/util/Utils.h"
#include "platform/grid/DataGrid.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/definition/ReportGridColumn.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/design/ReportingTableWizard.h"
#include "reporttool/filter/ReportingToolFilter.h"
#include "reporttool/tree/ReportingToolMain.h"
#include "reporttool/viewer/ReportingToolPreview.h"
#include "tests/reporttool/ReportToolFixture.h"
#include "tests/support/KaynakKlasoru.h"

namespace {

// Drives the import of an older text report through its real windows and checks both what they
// show and what reaches RT_REPORTS. Each dialog's answer is queued on the scripted host before the
// call that opens it, and the queued function types the keys and returns the dialog's result. The
// fixture gives each test a MUSTERI table and a fresh copy of the report file; DesignFrameRpr adds
// a design frame that already shows a saved report, so that replacing it can be observed.
QString fixture(const QString& name) { return KaynakKlasoru() + "/tests/reporttool/fixtures/" + name; }

// Gives each grid column as FIELD=Caption in grid order, so one comparison covers names, captions
// and order. A frame without a grid view gives an empty list.
QStringList columnsOf(TfrmDesign* f) {
  QStringList out;
  ReportGridView* v = f->GridView();
  if (!v) return out;
  for (int i = 0; i < v->ColumnCount(); ++i) out << v->Columns(i)->FieldName + "=" + v->Columns(i)->Caption;
  return out;
}

class RprToolFlow : public ReportToolFixture {
 protected:
  void SetUp() override {
    ReportToolFixture::SetUp();
    TNrvReportDesigner::DBBakim(sdm->DB);
    SqlExec(home.companyDb(), "CREATE TABLE MUSTERI (ADI NVARCHAR(50), KODU NVARCHAR(10))");
    SqlExec(home.companyDb(), "INSERT INTO MUSTERI VALUES ('Ayşe','A1'),('Can','B2')");
    rpr = RPRKlasoru() + "MUSTERI.RPR";
    // QFile::copy does not overwrite, so a file already at this path would make the copy below
    // fail.
    QFile::remove(rpr);
    ASSERT_TRUE(QFile::copy(fixture("MUSTERI_1254.RPR"), rpr));
  }
  void TearDown() override {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<TFReportingToolPreview*>(t)) p->deleteLater();
    // deleteLater only queues the deletion. Sending the queued events here destroys the viewers
    // while the fixture's data module and home still exist, since those members go only after
    // TearDown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QString rpr;
};

TEST_F(RprToolFlow, YeniRaporFormatiImportsDesignsSavesAndThenFindsIt) {
  ASSERT_TRUE(Later().YeniRaporFormati);
  // The expectations inside the queued answer run only if the dialog opens, so this flag catches a
  // call that showed no window.
  bool designed = false;
  host.answer([&](QDialog* d) {
    auto* w = qobject_cast<TFReportingToolMain*>(d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    designed = true;
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_TRUE(w->frmDesign1->FMemo->toPlainText().startsWith("SELECT KODU,ADI FROM MUSTERI"));
    EXPECT_EQ(w->frmDesign1->txtReportTitle->text(), "MÜŞTERİ LİSTESİ");
    EXPECT_EQ(columnsOf(w->frmDesign1), (QStringList{"KODU=Kod", "ADI=Ad"}));
    // The shortcut is sent to the memo, so it has the focus first, as it would for a user typing
    // there.
    w->frmDesign1->FMemo->setFocus();
    QTest::keyClick(w->frmDesign1->FMemo, Qt::Key_S, Qt::ControlModifier);  // "Kaydet"
    // The window is closed as rejected, so the row found afterwards must come from the Ctrl+S
    // above and not from accepting the dialog.
    return int(QDialog::Rejected);
  });
  Later().YeniRaporFormati(rpr);
  EXPECT_TRUE(designed) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_REPORTS WHERE RPRNAME = 'MUSTERI.RPR'"), 1);
  EXPECT_EQ(SqlValue(setupDb(), "SELECT TITLE FROM RT_REPORTS WHERE RPRNAME = 'MUSTERI.RPR'").toString(), "MÜŞTERİ LİSTESİ");

  // The second press finds it: the filter dialog, "&1- Liste (Grid)" by Alt+1, Enter runs it.
  host.clear();
  host.answer([](QDialog* d) {
    auto* f = qobject_cast<TFReportingToolFilter*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::keyClick(f, Qt::Key_1, Qt::AltModifier);
    // Enter goes to whichever widget Alt+1 left focused, not to a fixed button, so the keyboard
    // path itself is tested.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(f, Qt::Key_Escape);
    return f->result();
  });
  Later().YeniRaporFormati(rpr);
  TFReportingToolPreview* v = nullptr;
  // The call hands back no viewer, so it is looked for among the open top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TFReportingToolPreview*>(w)) v = p;
  ASSERT_TRUE(v) << host.texts().join(" | ").toStdString();
  QStringList shown;
  for (const GridColumn& c : v->cxGrid1->visibleColumns()) shown << c.fieldName + "=" + c.displayCaption();
  EXPECT_EQ(shown, (QStringList{"KODU=Kod", "ADI=Ad"}));
  EXPECT_EQ(v->cxGrid1->model()->rowCount(), 2);
}

class DesignFrameRpr : public RprToolFlow {
 protected:
  void SetUp() override {
    RprToolFlow::SetUp();
    frame = std::make_unique<TfrmDesign>();
    frame->popupMenus = false;
    frame->resize(1000, 700);
    shown = newReport("Eski Rapor");
    shown->SetReportSql("SELECT KODU FROM MUSTERI");
    shown->SaveReport();
    shown->SetNew(false);
    frame->Load(shown.get());
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  }
  void TearDown() override {
    // The frame works on the definition that shown owns. Members are destroyed in reverse order,
    // which would free shown before the frame, so the frame is released here first.
    frame.reset();
    RprToolFlow::TearDown();
  }
  std::unique_ptr<TfrmDesign> frame;
  std::unique_ptr<TNrvReportDesigner> shown;
};

TEST_F(DesignFrameRpr, RprDosyasiAcShowsThePickedFileAsANewDefinition) {
  host.answer([this](QDialog* d) {
    auto* f = qobject_cast<QFileDialog*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    f->selectFile(rpr);
    return int(QDialog::Accepted);
  });
  frame->AOpenRpr->trigger();
  ASSERT_NE(frame->Designer(), shown.get());
  EXPECT_EQ(frame->Designer()->RprName(), "MUSTERI.RPR");
  EXPECT_TRUE(frame->FMemo->toPlainText().startsWith("SELECT KODU,ADI FROM MUSTERI"));
  EXPECT_EQ(columnsOf(frame.get()), (QStringList{"KODU=Kod", "ADI=Ad"}));
  frame->FMemo->setFocus();
  QTest::keyClick(frame->FMemo, Qt::Key_S, Qt::ControlModifier);
  // newReport uses module 5 by default, so this also checks that the imported definition lands in
  // the module of the report shown before it.
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_REPORTS WHERE RPRNAME = 'MUSTERI.RPR' AND MODULEID = 5"), 1);

  // Cancelled: the definition shown stays.
  TNrvReportDesigner* current = frame->Designer();
  host.answer(QDialog::Rejected);
  frame->AOpenRpr->trigger();
  EXPECT_EQ(frame->Designer(), current);
}

TEST_F(DesignFrameRpr, SqlSihirbaziReplacesTheMemo) {
  host.answer([](QDialog* d) {
    auto* w = qobject_cast<TFReportingTableWizard*>(d);
    EXPECT_NE(w, nullptr);
    if (!w) return int(QDialog::Rejected);
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtTables->setFocus();
    QTest::keyClicks(w->txtTables, "MUSTERI");
    w->lstFields->setFocus();
    // No key confirms the table name; typing it and moving the focus must be enough to fill the
    // list with its fields.
    w->lstFields->setCurrentRow(w->lstFields->row(w->lstFields->findItems("KODU", Qt::MatchExactly).value(0)));
    QTest::keyClick(w->lstFields, Qt::Key_Space);
    QTest::keyClick(w->lstFields, Qt::Key_Return);
    return w->result();
  });
  frame->ASqlWizard->trigger();
  // The whole text is compared, blanks and line breaks included, so the SQL of the earlier report
  // must be gone and ADI, which was not picked, must be absent.
  EXPECT_EQ(frame->FMemo->toPlainText(), "SELECT TOP 100 PERCENT \n     KODU  \nFROM MUSTERI");
  EXPECT_TRUE(frame->Designer()->ReportSqlText().contains("FROM MUSTERI"));
  // Replacing the memo text must also reach the definition and mark it as designed.
  EXPECT_TRUE(frame->Designer()->isDesigned());
}

}  // namespace
