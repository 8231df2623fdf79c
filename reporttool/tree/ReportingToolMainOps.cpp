// TFReportingToolMain: the shared window of a module's definitions and the modal window
// on one definition.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <exception>

#include "core/data/NorvaneDB.h"
#include "core/forms/FormML.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/tree/FrameTree.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/tree/ReportingToolMain.h"

namespace {

// The QPointer turns null by itself when the window is deleted, so a later ShowReports makes a new
// one instead of using a dead pointer.
QPointer<TFReportingToolMain>& shared() {
  static QPointer<TFReportingToolMain> w;
  return w;
}


// A plain box: the tree's error is shown as its text, without the error form's extras.
void plainMessage(const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Raporlama Aracı"), text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("TreeError"));
  DialogHost::instance().exec(&box);
}

}  // namespace

TFReportingToolMain* TFReportingToolMain::Shared() { return shared().data(); }

// The comparison keeps a DesignReport window, which is never registered here, from clearing the
// entry of another window that is still open.
void TFReportingToolMain::ForgetShared(TFReportingToolMain* w) {
  if (shared() == w) shared() = nullptr;
}

TFReportingToolMain* TFReportingToolMain::ShowReports(TNorvaneDB* DB, int Aktif_Modul, const QString& FUserG,
                                                      TNorvaneDB* ListDB, const QString& DatabaseName) {
  // An open window is only brought to the front: the arguments of this call, even another module
  // or connection, are ignored.
  if (TFReportingToolMain* w = shared().data()) {
    w->show();
    w->raise();
    w->activateWindow();
    return w;
  }
  auto* w = new TFReportingToolMain;
  // Registered before the load, so Shared() already returns this window while PrepareReports or
  // the error box is running.
  shared() = w;
  w->DB = DB;
  w->FUserG = FUserG;
  w->DBList = ListDB ? ListDB : DB;
  w->SetDatabaseName(DatabaseName);
  if (w->ServerMode()) w->setWindowTitle(w->windowTitle() + QStringLiteral(" (Server Mod)"));
  // An EAbort passes silently. Any other standard exception shows its text and then runs DBBakim
  // on the connection; in both cases the window still opens.
  try {
    w->frmTree1->PrepareReports(DB, w->frmDesign1, FUserG, w->DBList, DatabaseName, Aktif_Modul);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    plainMessage(HataMetni(e));
    Guarded([DB] { TNrvReportDesigner::DBBakim(DB); });
  }
  w->wireFrames(true);
  w->show();
  w->frmTree1->TTree->setFocus();
  return w;
}

void TFReportingToolMain::DesignReport(TNrvReportDesigner* ADesigner, const QString& DatabaseName) {
  if (!ADesigner) return;
  auto w = std::make_unique<TFReportingToolMain>();
  w->ML->CagiranSerbestBirakir = true;
  w->DB = ADesigner->Cnn();
  w->DBList = ADesigner->CnnList();
  w->SetDatabaseName(DatabaseName);
  // FSwitching is held while the tabs are rearranged; afterwards the design tab is recorded in
  // FLastTab and tabChanged is called once by hand.
  w->FSwitching = true;
  w->Ribbon->setTabVisible(kTabTreeMain, false);
  w->Ribbon->setTabVisible(kTabTree, false);
  w->Ribbon->setTabVisible(kTabDesign, true);
  w->Ribbon->setTabVisible(kTabGridTasarim, true);
  w->Ribbon->setCurrentIndex(kTabDesign);
  w->FSwitching = false;
  w->FLastTab = kTabDesign;
  w->tabChanged(kTabDesign);
  w->wireFrames(false);
  // A failed load doesn't skip the steps below: the window is still shown, FreeAll runs and the
  // window is deleted before the error is thrown again.
  std::exception_ptr loadError;
  try {
    w->frmDesign1->Load(ADesigner);
  } catch (...) {
    loadError = std::current_exception();
  }
  w->refreshDefaultOutput();
  w->setWindowModality(Qt::ApplicationModal);
  DialogHost::instance().exec(w.get());
  w->frmDesign1->FreeAll();
  w.reset();
  if (loadError) std::rethrow_exception(loadError);
}
