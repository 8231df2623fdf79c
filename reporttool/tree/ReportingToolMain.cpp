// TFReportingToolMain: the window, its tab bar and tool bars, the tab rules and the
// handlers of its own buttons.
#include "reporttool/tree/ReportingToolMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/security/UploadErisimKodu.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/tree/FrameTree.h"
#include "reporttool/definition/ReportGridColumn.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportToolDM.h"
#include "reporttool/ReportingToolShow.h"

namespace {
// The position in this list is the report type's ordinal: refreshDefaultOutput ticks the row equal
// to the type, and a click turns the row back into a type. Reordering the captions would store the
// wrong output.
const char* const kOutputs[6] = {"Liste", "Liste Önizleme", "Özel", "Dinamik (Laser)", "Dinamik (Nokta Vuruşlu)",
                                 "Excel"};
}  // namespace

TFReportingToolMain::TFReportingToolMain(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FReportingToolMain"));
  setWindowTitle(QStringLiteral("Raporlama Aracı"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // The pages come first because buildRibbon puts the frames' actions on its bars and connects
  // btnRaporla. FormCreate runs last, when tabs, bars and pages all exist.
  buildPages();
  buildRibbon();
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(Ribbon);
  root->addWidget(RibbonBars);
  root->addWidget(PC, 1);
  // ML is a child of the window, so the window captured in these callbacks outlives it in normal
  // use. The close query passes on the design frame's answer about unsaved changes.
  ML = new TFormML(this);
  ML->OnCloseQuery = [this] { return frmDesign1->KaydedilmemisDegisiklikSor(); };
  ML->OnClose = [this] { FormClose(); };
  // The signal reports focus changes of the whole application; focusMoved picks out those in this
  // window. With this as context the connection ends with the window.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
  resize(1100, 750);
  FormCreate();
}

// Runs before Qt deletes the child widgets, so the frames are still there to free what they hold.
// FormClose also calls FreeAll on frmDesign1, so that method has to bear a second call.
TFReportingToolMain::~TFReportingToolMain() {
  frmTree1->FreeAll();
  frmDesign1->FreeAll();
}

void TFReportingToolMain::buildPages() {
  PC = new QStackedWidget(this);
  PC->setObjectName(QStringLiteral("PC"));
  tsTree = new QWidget(PC);
  tsTree->setObjectName(QStringLiteral("tsTree"));
  auto* tl = new QVBoxLayout(tsTree);
  frmTree1 = new TfrmTree(tsTree);
  frmTree1->setObjectName(QStringLiteral("frmTree1"));
  // Here the tree runs reports through the window: no filter panel, no output buttons.
  frmTree1->pnlRight->hide();
  frmTree1->ATreeDeleteNode->setText(QStringLiteral("Kategori Sil"));
  frmTree1->ATreeNewReport->setText(QStringLiteral("Rapor Ekle"));
  // Only created here; its action does not exist yet, so buildRibbon makes the connection.
  btnRaporla = new QPushButton(QStringLiteral("Raporla"), tsTree);
  btnRaporla->setObjectName(QStringLiteral("btnRaporla"));
  tl->addWidget(frmTree1, 1);
  tl->addWidget(btnRaporla);
  tsDesign = new QWidget(PC);
  tsDesign->setObjectName(QStringLiteral("tsDesign"));
  auto* dl = new QVBoxLayout(tsDesign);
  dl->setContentsMargins(0, 0, 0, 0);
  frmDesign1 = new TfrmDesign(tsDesign);
  frmDesign1->setObjectName(QStringLiteral("frmDesign1"));
  dl->addWidget(frmDesign1);
  PC->addWidget(tsTree);
  PC->addWidget(tsDesign);
}

// Finds an action of the design frame by object name. An unknown name gives null, which the add
// helper skips, so a renamed action drops off its bar without any error.
QAction* TFReportingToolMain::designAction(const char* name) const {
  return frmDesign1->findChild<QAction*>(QString::fromLatin1(name));
}

void TFReportingToolMain::buildRibbon() {
  // Creates an action, stores it in the given member and runs its slot inside Guarded. With a null
  // slot nothing is connected, which leaves room for a handler that is not a plain method, as for
  // ABakimYap.
  auto act = [this](QAction*& a, const char* name, const QString& caption, void (TFReportingToolMain::*slot)()) {
    a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (slot) connect(a, &QAction::triggered, this, [this, slot] { Guarded([this, slot] { (this->*slot)(); }); });
  };
  act(ARaporla, "ARaporla", QStringLiteral("Raporla"), &TFReportingToolMain::ARaporlaExecute);
  act(AShowSelected, "AShowSelected", QStringLiteral("Raporu Göster"), &TFReportingToolMain::ARaporlaExecute);
  act(ARaporDuzenle, "ARaporDuzenle", QStringLiteral("Rapor Düzenle"), &TFReportingToolMain::ARaporDuzenleExecute);
  act(AKavroIndir, "AKavroIndir", QStringLiteral("Kavro Sunucudan Raporları İndir"),
      &TFReportingToolMain::AKavroIndirExecute);
  act(AYetkilendirme, "AYetkilendirme", QStringLiteral("Yetkilendirme"), &TFReportingToolMain::AYetkilendirmeExecute);
  act(ABakimYap, "ABakimYap", QStringLiteral("Bakım Yap"), nullptr);
  connect(ABakimYap, &QAction::triggered, this, [this] { Guarded([this] { TNrvReportDesigner::DBBakim(DB); }); });
  act(ATipAta, "ATipAta", QStringLiteral("Tip Ata"), nullptr);
  ATipAta->setVisible(false);
  act(Action1, "Action1", QStringLiteral("Sunucu Modu"), &TFReportingToolMain::Action1Execute);
  Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  Action1->setShortcutContext(Qt::WindowShortcut);
  // The action is on no bar, so it must be added to the window itself for its shortcut to work.
  addAction(Action1);
  connect(btnRaporla, &QPushButton::clicked, ARaporla, &QAction::trigger);

  Ribbon = new QTabBar(this);
  Ribbon->setObjectName(QStringLiteral("Ribbon"));
  // The tab bar takes no focus, so the tree and the grid keep theirs (and their contexts).
  Ribbon->setFocusPolicy(Qt::NoFocus);
  // tabChanged shows the bar with the same index as the tab, so these captions and the bar() calls
  // below must keep one order: index 2 is "Grid Tasarım" here and rTabGridTasarim there.
  for (const char* t : {"Rapor", "Tasarım", "Grid Tasarım", "Servis", "Ağaç Tasarım", "Tasarım"})
    Ribbon->addTab(QString::fromUtf8(t));
  RibbonBars = new QStackedWidget(this);
  RibbonBars->setObjectName(QStringLiteral("RibbonBars"));
  auto bar = [this](const char* name) {
    auto* b = new QToolBar(RibbonBars);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    RibbonBars->addWidget(b);
    return b;
  };
  // Starts a captioned group; the separator is left out when the bar is still empty. The label's
  // object name is "grp" plus the caption without spaces.
  auto group = [](QToolBar* b, const QString& caption) {
    if (!b->actions().isEmpty()) b->addSeparator();
    auto* l = new QLabel(caption + QStringLiteral(":"), b);
    l->setObjectName(QStringLiteral("grp") + QString(caption).remove(QLatin1Char(' ')));
    b->addWidget(l);
  };
  auto add = [](QToolBar* b, QAction* a) {
    if (a) b->addAction(a);
  };
  rTabTree = bar("rTabTree");
  group(rTabTree, QStringLiteral("Düzen"));
  add(rTabTree, frmTree1->ANewReport);
  add(rTabTree, frmTree1->AEditReport);
  group(rTabTree, QStringLiteral("Raporlama"));
  add(rTabTree, frmTree1->APrepare);
  add(rTabTree, frmTree1->APreview);
  add(rTabTree, AShowSelected);

  rTabDesign = bar("rTabDesign");
  group(rTabDesign, QStringLiteral("Tasarım"));
  for (const char* n : {"ASaveReport", "ASaveToServer", "ACloneReport", "AUpdateFromServer", "AOpenRpr", "AExecuteQuery"})
    add(rTabDesign, designAction(n));
  group(rTabDesign, QStringLiteral("Yardımcı"));
  for (const char* n : {"ASqlWizard", "ABestFitAllColumns"}) add(rTabDesign, designAction(n));
  group(rTabDesign, QStringLiteral("  Raporlama  ").trimmed());
  for (const char* n : {"APageSetup", "AShowGridPreview", "AShowAsFR", "ACreateFRDesing", "ACreateFRDesingDM",
                        "ADesignFR", "AClearFRDesign"})
    add(rTabDesign, designAction(n));
  group(rTabDesign, QStringLiteral("Varsayılan Rapor Çıktısı"));
  lstDefaultOutput = new QListWidget(rTabDesign);
  lstDefaultOutput->setObjectName(QStringLiteral("lstDefaultOutput"));
  for (const char* t : kOutputs) {
    auto* i = new QListWidgetItem(QString::fromUtf8(t), lstDefaultOutput);
    // The items can be ticked but not selected. A click may tick a second one, which
    // lstDefaultOutputClick then corrects through refreshDefaultOutput.
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    i->setCheckState(Qt::Unchecked);
  }
  lstDefaultOutput->setMaximumHeight(60);
  rTabDesign->addWidget(lstDefaultOutput);
  // Clicks are used and not itemChanged, because refreshDefaultOutput sets the check marks itself
  // and would otherwise call the handler again.
  connect(lstDefaultOutput, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* i) { Guarded([this, i] { lstDefaultOutputClick(i); }); });
  group(rTabDesign, QStringLiteral("Sonuç"));
  add(rTabDesign, designAction("AShowReport"));

  rTabGridTasarim = bar("rTabGridTasarim");
  group(rTabGridTasarim, QStringLiteral("Liste Tasarımı"));
  for (const char* n : {"AShowAllColumns", "AHideAllColumns", "AResetColumns"}) add(rTabGridTasarim, designAction(n));
  rTabGridTasarim->addWidget(new QLabel(QStringLiteral("Sütun Başlığı"), rTabGridTasarim));
  edtColumnCaption = new QLineEdit(rTabGridTasarim);
  edtColumnCaption->setObjectName(QStringLiteral("edtColumnCaption"));
  rTabGridTasarim->addWidget(edtColumnCaption);
  // textEdited comes only from typing. The setText done when another column gets the focus
  // therefore does not write a caption back.
  connect(edtColumnCaption, &QLineEdit::textEdited, this,
          [this](const QString& t) { Guarded([this, t] { edtColumnCaptionChange(t); }); });
  for (const char* n : {"AFocusPreColumn", "AFocusNextColumn", "AMoveColumnLeft", "AMoveColumnRight"})
    add(rTabGridTasarim, designAction(n));

  rTabServis = bar("rTabServis");
  group(rTabServis, QStringLiteral("Bakım Yap"));
  add(rTabServis, ABakimYap);

  // Two bars take this same group. They share the action objects, so enabling or renaming one
  // shows on both.
  auto treeDesign = [&](QToolBar* b) {
    group(b, QStringLiteral("Rapor Ağacı Tasarımı"));
    for (QAction* a : {frmTree1->ATreeNewNode, frmTree1->ATreeNewSubNode, frmTree1->ATreeDeleteNode,
                       frmTree1->ATreeExpand, frmTree1->ATreeColapse, frmTree1->ATreeMoveUp, frmTree1->ATreeMoveDown,
                       frmTree1->ATreeMoveLeft, frmTree1->ATreeReorderAll, frmTree1->ATreeRename, AYetkilendirme})
      b->addAction(a);
  };
  rTabTreeDesign = bar("rTabTreeDesign");
  treeDesign(rTabTreeDesign);

  rTabTreeMain = bar("rTabTreeMain");
  group(rTabTreeMain, QStringLiteral("Rapor"));
  rTabTreeMain->addAction(ARaporla);
  rTabTreeMain->addAction(frmTree1->ATreeNewReport);
  rTabTreeMain->addAction(ARaporDuzenle);
  // The same delete, under the caption of this group.
  auto* del = rTabTreeMain->addAction(QStringLiteral("Rapor Sil"));
  del->setObjectName(QStringLiteral("ARaporSil"));
  connect(del, &QAction::triggered, frmTree1->ATreeDeleteNode, &QAction::trigger);
  rTabTreeMain->addAction(frmTree1->ATreeCloneReport);
  treeDesign(rTabTreeMain);
  group(rTabTreeMain, QStringLiteral("Kavro"));
  rTabTreeMain->addAction(AKavroIndir);

  // Connected last: adding the first tab already changes the current index, and tabChanged must
  // not run before the bars exist.
  connect(Ribbon, &QTabBar::currentChanged, this, [this](int i) { Guarded([this, i] { tabChanged(i); }); });
}

void TFReportingToolMain::FormCreate() {
  fReportToolDM();
  bool ok = false;
  const int level = ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Yetki Seviyesinin Altında Kurulusu Gosterme"),
                              QStringLiteral("4"))
                        .trimmed()
                        .toInt(&ok);
  FSwitching = true;
  // The tab shows only to users above the configured level: with the default 4, level 5 sees it
  // and level 4 does not. A setting that is not a number counts as 0.
  Ribbon->setTabVisible(kTabTreeMain, (ok ? level : 0) < KullaniciSeviyesi);
  Ribbon->setTabVisible(kTabServis, false);
  // These start hidden. showContext later brings up the grid and tree design tabs as the focus
  // moves.
  for (int t : {kTabTree, kTabDesign, kTabGridTasarim, kTabTreeDesign}) Ribbon->setTabVisible(t, false);
  FSwitching = false;
  // Hiding tabs may have moved the current one while FSwitching kept tabChanged out. With FLastTab
  // set to the present tab, the call below skips canChangeTo and only brings bar and page into
  // line.
  FLastTab = Ribbon->currentIndex();
  tabChanged(Ribbon->currentIndex());
}

void TFReportingToolMain::SetDatabaseName(const QString& name) {
  FDatabaseName = name;
  frmTree1->SetDatabaseName(name);
  frmDesign1->SetDatabaseName(name);
}

// The exact database name is the only sign of server mode. It decides which connections a download
// uses and whether FormClose may reorder the tree.
bool TFReportingToolMain::ServerMode() const { return FDatabaseName == QLatin1String("STD_REPORTS"); }

// Can be called again at any time: the callbacks are simply replaced, and the unique connection
// keeps a double click from triggering ARaporla twice. canChangeTo relies on this to restore
// OnStartDesign, passing false to leave OnReportTypeClick alone.
void TFReportingToolMain::wireFrames(bool withTypeClick) {
  frmTree1->OnStartDesign = [this](TNrvReportDesigner*) {
    Ribbon->setCurrentIndex(kTabDesign);
    refreshDefaultOutput();
  };
  frmTree1->OnNewReport = [this](TNrvReportDesigner*) {
    // setCurrentIndex calls tabChanged before it returns, so the flag is needed just for this one
    // call. It lets canChangeTo pass without a focused report to load.
    FStartNewReport = true;
    Ribbon->setCurrentIndex(kTabDesign);
    FStartNewReport = false;
    refreshDefaultOutput();
  };
  frmTree1->OnEnterKey = [this] { ARaporla->trigger(); };
  if (withTypeClick) frmTree1->OnReportTypeClick = [](int) {};
  connect(frmTree1->TTree, &QTreeWidget::itemDoubleClicked, ARaporla, &QAction::trigger, Qt::UniqueConnection);
  frmDesign1->OnReportSaved = [this](TNrvReportDesigner* d) {
    // The tree is told of a save only while the "Rapor" tab is visible.
    if (Ribbon->isTabVisible(kTabTree)) frmTree1->ReportSaved(d);
  };
  frmDesign1->OnFocusedColumnChanged = [this](ReportGridColumn* c) { edtColumnCaption->setText(c ? c->Caption : QString()); };
}

// ---------------------------------------------------------------- tabs

bool TFReportingToolMain::canChangeTo(int index) {
  // While either frame is loading, a tab change is let through without loading anything more.
  if (frmTree1->isLoading() || frmDesign1->isLoading()) return true;
  // Going from "Rapor" to "Tasarım" means opening the focused report. A new report has nothing to
  // load, and a focused category refuses the change.
  if (index == kTabDesign && FLastTab == kTabTree && Ribbon->isTabVisible(kTabTree)) {
    if (FStartNewReport) return true;
    if (!TfrmTree::isReport(frmTree1->Focused())) return false;
    bool loaded = false;
    frmTree1->OnStartDesign = [&loaded](TNrvReportDesigner*) { loaded = true; };
    try {
      frmTree1->AEditReportExecute();
    } catch (...) {
      wireFrames(false);
      throw;
    }
    wireFrames(false);
    refreshDefaultOutput();
    // Still false when the edit ended without starting the design; tabChanged then goes back to
    // the former tab.
    return loaded;
  }
  return true;
}

// Runs when the tab bar has already moved, so a refusal has to move it back. FSwitching makes the
// call that this causes return at once, and FLastTab keeps the last accepted tab to return to.
void TFReportingToolMain::tabChanged(int index) {
  if (FSwitching) return;
  if (index != FLastTab) {
    bool allowed = false;
    try {
      allowed = canChangeTo(index);
    } catch (...) {
      // An exception counts as a refusal: the former tab is restored first, then the error goes on
      // to Guarded, which wraps the signal handler.
      FSwitching = true;
      Ribbon->setCurrentIndex(FLastTab);
      FSwitching = false;
      throw;
    }
    if (!allowed) {
      FSwitching = true;
      Ribbon->setCurrentIndex(FLastTab);
      FSwitching = false;
      return;
    }
  }
  FLastTab = index;
  // A negative index means the bar has no current tab; the tool bar shown then stays.
  if (index >= 0) RibbonBars->setCurrentIndex(index);
  if (index == kTabDesign || index == kTabGridTasarim) {
    PC->setCurrentWidget(tsDesign);
    refreshDefaultOutput();
  } else if (index == kTabTree || index == kTabTreeDesign) {
    PC->setCurrentWidget(tsTree);
  }
}

// Shows or hides the tab that belongs to a focused part: context 0 is the grid, any other value
// the tree.
void TFReportingToolMain::showContext(int context, bool on) {
  const int tab = context == 0 ? kTabGridTasarim : kTabTreeDesign;
  // Focus moves often, and most moves inside one part change nothing here.
  if (Ribbon->isTabVisible(tab) == on) return;
  // The current tab is left the normal way before it is hidden, so tabChanged sets page and bar.
  // Otherwise the tab bar would choose a neighbour by itself.
  if (!on && Ribbon->currentIndex() == tab) {
    // Leaving the grid: "Tasarım" unless "Rapor" is active; leaving the tree: its page stays.
    Ribbon->setCurrentIndex(context == 0 ? kTabDesign : (Ribbon->isTabVisible(kTabTreeMain) ? kTabTreeMain : kTabTree));
  }
  FSwitching = true;
  Ribbon->setTabVisible(tab, on);
  FSwitching = false;
  // FSwitching held tabChanged back, so FLastTab and the bar are matched to whatever tab is
  // current now.
  FLastTab = Ribbon->currentIndex();
  RibbonBars->setCurrentIndex(FLastTab);
}

void TFReportingToolMain::focusMoved(QWidget* now) {
  // now is null when the focus leaves the application. In that case, and when another window such
  // as a dialog takes it, the tabs stay as they are.
  if (!now || now->window() != this) return;
  // isAncestorOf does not count the widget itself, so the grid is compared separately; the tree
  // line does the same.
  const bool inGrid = frmDesign1->cxGrid1->isAncestorOf(now) || now == frmDesign1->cxGrid1;
  const bool inTree = now == frmTree1->TTree || frmTree1->TTree->isAncestorOf(now);
  showContext(0, inGrid);
  showContext(1, inTree);
}

void TFReportingToolMain::refreshDefaultOutput() {
  // Without a designer the kind is -1, equal to no row, and all marks are cleared. Kind 2 ticks
  // "Özel" alone.
  const int kind = frmDesign1->Designer() ? int(frmDesign1->GetDefatulReportType()) : -1;
  for (int i = 0; i < lstDefaultOutput->count(); ++i)
    lstDefaultOutput->item(i)->setCheckState(i == kind ? Qt::Checked : Qt::Unchecked);
}

// ---------------------------------------------------------------- handlers

QString TFReportingToolMain::selectedGuid() {
  // A failure to get the selected GUID is turned into an empty text, which the handlers take as
  // nothing to do. The user sees no message.
  try {
    return frmTree1->GetSelectedReportUUID(true);
  } catch (const std::exception&) {
    return {};
  }
}

void TFReportingToolMain::ARaporlaExecute() {
  const QString guid = selectedGuid();
  if (guid.isEmpty()) return;
  ShowReport(guid, DB, DBList);
}

// Needs both a selected report and a designer in the tree's filter frame; lacking either, it ends
// quietly.
void TFReportingToolMain::ARaporDuzenleExecute() {
  const QString guid = selectedGuid();
  if (guid.isEmpty()) return;
  TNrvReportDesigner* d = frmTree1->frmFilter1->Designer();
  if (!d) return;
  DesignReport(d, FDatabaseName);
  // The designer is read again after DesignReport, so it must outlive that call. The title is
  // taken from it because the caption may have been edited.
  if (QTreeWidgetItem* n = frmTree1->Focused()) n->setText(TTreeTITLE, d->ReportCaption());
}

void TFReportingToolMain::AKavroIndirExecute() {
  const int module = frmTree1->Aktif_Modul();
  // In server mode the source is DBList and the target DB. Otherwise both connections come from
  // FSDM, which is tested for null before use.
  if (ServerMode()) {
    DownloadReportsFromServer(DBList, DB, module);
    return;
  }
  if (!FSDM || !NorvaneRaporSunucusuTanimli()) {
    MesajGoster(QStringLiteral("Merkezi rapor sunucusu tanımlı değil (Database.ini, [NORVANE Rapor Sunucusu])."));
    return;
  }
  DownloadReportsFromServer(FSDM->dbNORVANE, FSDM->DB, module);
}

// The form is opened by its class name, so a setup without it is possible; the user is then told
// that the part is not installed.
void TFReportingToolMain::AYetkilendirmeExecute() {
  const QString cls = QStringLiteral("TFReportUserRights");
  if (!FormKayitli(cls)) {
    KuruluDegil(QStringLiteral("Rapor yetkilendirme"));
    return;
  }
  QPointer<QWidget> ref;
  FormAc(cls, ref);
}

void TFReportingToolMain::edtColumnCaptionChange(const QString& text) {
  // The focused column is asked for only when there is a grid view. Typing with no column focused
  // changes nothing.
  ReportGridColumn* c = frmDesign1->GridView() ? frmDesign1->FocusedColumn() : nullptr;
  if (!c) return;
  // Through the inspector when it shows the column, so the grid and the changed mark follow.
  if (!frmDesign1->cxVerticalGrid1->Row(QStringLiteral("Başlık")) ||
      !frmDesign1->cxVerticalGrid1->SetValue(QStringLiteral("Başlık"), text))
    c->Caption = text;
}

// Turns the clicked row into the default output. Without a designer there is nothing to store, and
// the refresh takes back the mark the click made.
void TFReportingToolMain::lstDefaultOutputClick(QListWidgetItem* item) {
  const int i = lstDefaultOutput->row(item);
  if (i < 0 || !frmDesign1->Designer()) {
    refreshDefaultOutput();
    return;
  }
  frmDesign1->SetDefaultReportType(ReportTypeFromOrdinal(i));
  // Reads the type back from the frame, so exactly the stored choice is ticked and the former mark
  // goes.
  refreshDefaultOutput();
}

// Each step must pass before the next: a configured server, an entered password, a matching code,
// and this window closed. Stopping at any of them leaves the present window in use.
void TFReportingToolMain::Action1Execute() {
  // The central definitions are the whole family's: only with the upload code.
  if (!NorvaneRaporSunucusuTanimli()) {
    MesajGoster(QStringLiteral("Merkezi rapor sunucusu tanımlı değil (Database.ini, [NORVANE Rapor Sunucusu])."));
    return;
  }
  QString typed;
  {
    TFSifreGir dlg;
    dlg.setWindowTitle(QStringLiteral("Rapor Şifresi"));
    dlg.setProperty("hostText", QStringLiteral("Rapor Şifresi"));
    DialogHost::instance().exec(&dlg);
    // A dialog closed without an entry ends here without the wrong-password message.
    if (!dlg.SifreGirildi) return;
    typed = dlg.Sifre;
  }
  if (!UploadErisimKoduDogru(typed)) {
    MesajGoster(QStringLiteral("Hatalı şifre girildi!"));
    return;
  }
  // A design left unsaved and kept (Cancel) keeps this window.
  if (!close()) return;
  ShowReportingTool();
}

// ---------------------------------------------------------------- closing

// Escape and the close box both end in the Close event, where the unsaved design is asked.
void TFReportingToolMain::reject() {
  // QDialog's close event calls reject() itself. During that event the base version must run, as
  // calling close() again would go round in a circle.
  if (FClosing)
    QDialog::reject();
  else
    close();
}

void TFReportingToolMain::closeEvent(QCloseEvent* e) {
  FClosing = true;
  QDialog::closeEvent(e);
  // Cleared even when the close was refused, so the next Escape goes through close() and its
  // question again.
  FClosing = false;
}

void TFReportingToolMain::FormClose() {
  // The tree is reordered only if the option is on, the main tree tab is current and the window is
  // not in server mode. It comes before the freeing below, while the frames are still in full use.
  if (FullSortBeforeClose && Ribbon->currentIndex() == kTabTreeMain && !ServerMode()) frmTree1->Reorder();
  frmDesign1->FreeAll();
  ForgetShared(this);
  ML->FormClose();
}
