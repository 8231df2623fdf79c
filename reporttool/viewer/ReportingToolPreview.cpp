// TFReportingToolPreview: the window, its ribbon and pages, the preview navigation and
// closing.
#include "reporttool/viewer/ReportingToolPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/forms/FormML.h"
#include "platform/ui/BackgroundJob.h"
#include "forms/analysis/AnalizListesi.h"
#include "forms/analysis/AnalizSatirlari.h"
#include "forms/std/DDSetGridOwner.h"
#include "core/data/DDSetModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/definition/NrvReportDesigner.h"

namespace {
// Adding the action to the owner as well as to a tool bar lets its shortcut work while that bar is
// on a hidden page. The object name allows lookup with findChild.
QAction* action(QWidget* owner, const char* name, const QString& caption) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(QString::fromLatin1(name));
  owner->addAction(a);
  return a;
}
}  // namespace

// Even with a parent this stays a window of its own; the parent then only owns it. Closing deletes
// the object, so it has to be made with new and pointers to it end with the close.
TFReportingToolPreview::TFReportingToolPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FReportingToolPreview"));
  if (parent) setWindowFlag(Qt::Window, true);
  setAttribute(Qt::WA_DeleteOnClose, true);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  ARefresh = action(this, "ARefresh", QStringLiteral("Filtrele"));
  APageSetup = action(this, "APageSetup", QStringLiteral("Sayfa Ayarları"));
  AShowGridPreview = action(this, "AShowGridPreview", QStringLiteral("Önizle"));
  AFRPrint = action(this, "AFRPrint", QStringLiteral("Yazdır"));
  AFRExpPDF = action(this, "AFRExpPDF", QStringLiteral("PDF"));
  AFRExpEXCEL = action(this, "AFRExpEXCEL", QStringLiteral("Excel'e Gönder"));
  Action1 = action(this, "Action1", QStringLiteral("Web Sayfası"));
  AFRExpMail = action(this, "AFRExpMail", QStringLiteral("Mail Gönder"));
  AFRFirst = action(this, "AFRFirst", QStringLiteral("İlk Sayfa"));
  AFRPrior = action(this, "AFRPrior", QStringLiteral("Önceki Sayfa"));
  AFRNext = action(this, "AFRNext", QStringLiteral("Sonraki Sayfa"));
  AFRLast = action(this, "AFRLast", QStringLiteral("Son Sayfa"));
  AFRZoomIn = action(this, "AFRZoomIn", QStringLiteral("Büyüt"));
  AFRZoomOut = action(this, "AFRZoomOut", QStringLiteral("Küçült"));
  AFRStop = action(this, "AFRStop", QStringLiteral("Durdur"));
  AShowFR = action(this, "AShowFR", QStringLiteral("Özel Tasarım"));
  ACreateFRDesing = action(this, "ACreateFRDesing", QStringLiteral("Dinamik (Lazer)"));
  ACreateFRDesingDM = action(this, "ACreateFRDesingDM", QStringLiteral("Dinamik (Nokta Vuruşlu)"));
  AGridMode = action(this, "AGridMode", QStringLiteral("Grid Mod"));
  // A click flips the check mark by itself; updateActions sets it back to match FGridMode.
  AGridMode->setCheckable(true);
  // The group is exclusive, so checking one view unchecks the others.
  auto* views = new QActionGroup(this);
  for (int i = 0; i < 5; ++i) {
    // The temporary byte array lives until the end of the whole call, long enough for action() to
    // copy the name from it.
    AView[i] = action(this, QStringLiteral("AView%1").arg(i + 1).toLatin1().constData(),
                      QStringLiteral("Görünüm %1").arg(i + 1));
    AView[i]->setCheckable(true);
    // Views count from 1 in the action data and in AViewExecute, but from 0 in AView and in the
    // designer's Preview array.
    AView[i]->setData(i + 1);
    views->addAction(AView[i]);
  }
  ASave = action(this, "ASave", QStringLiteral("Görünümü Kaydet"));
  AHideAll = action(this, "AHideAll", QStringLiteral("Tüm Sütunları Gizle"));
  AShowAll = action(this, "AShowAll", QStringLiteral("Tüm Sütunları Göster"));
  ABestFit = action(this, "ABestFit", QStringLiteral("En Uygun Genişlik"));
  mnuClose = action(this, "mnuClose", QStringLiteral("Kapat"));
  dxBarLargeButton14 = action(this, "dxBarLargeButton14", QStringLiteral("Yeniden Yükle"));
  dxBarLargeButton15 = action(this, "dxBarLargeButton15", QStringLiteral("Kaydet"));
  AFRFirst->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
  AFRLast->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
  AFRPrior->setShortcut(QKeySequence(Qt::Key_PageUp));
  AFRNext->setShortcut(QKeySequence(Qt::Key_PageDown));
  ARefresh->setShortcut(QKeySequence(Qt::Key_F5));
  AFRPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // These keys apply only while the focus is in this window or one of its children, and their
  // handlers do nothing until a preview exists.
  for (QAction* a : {AFRFirst, AFRPrior, AFRNext, AFRLast}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

  // The actions have to exist by now, because the bars, the stop button and the status bar take
  // them up while being built.
  buildRibbon();
  root->addWidget(Ribbon);
  root->addWidget(RibbonBars);
  buildPages();
  root->addWidget(PC, 1);
  root->addWidget(SBar);

  // Each handler runs inside Guarded, so new actions should be connected through bind as well. The
  // member pointer is captured by value because the lambda outlives this call.
  auto bind = [this](QAction* a, void (TFReportingToolPreview::*fn)()) {
    connect(a, &QAction::triggered, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
  };
  bind(ARefresh, &TFReportingToolPreview::ARefreshExecute);
  bind(APageSetup, &TFReportingToolPreview::APageSetupExecute);
  bind(AShowGridPreview, &TFReportingToolPreview::AShowGridPreviewExecute);
  bind(AFRPrint, &TFReportingToolPreview::AFRPrintExecute);
  bind(AFRExpPDF, &TFReportingToolPreview::AFRExpPDFExecute);
  bind(AFRExpEXCEL, &TFReportingToolPreview::AFRExpEXCELExecute);
  bind(Action1, &TFReportingToolPreview::Action1Execute);
  bind(AFRExpMail, &TFReportingToolPreview::AFRExpMailExecute);
  bind(AShowFR, &TFReportingToolPreview::AShowFRExecute);
  bind(ACreateFRDesing, &TFReportingToolPreview::ACreateFRDesingExecute);
  bind(ACreateFRDesingDM, &TFReportingToolPreview::ACreateFRDesingDMExecute);
  bind(AGridMode, &TFReportingToolPreview::AGridModeExecute);
  bind(ASave, &TFReportingToolPreview::ASaveExecute);
  bind(dxBarLargeButton14, &TFReportingToolPreview::dxBarLargeButton14Click);
  bind(dxBarLargeButton15, &TFReportingToolPreview::dxBarLargeButton15Click);
  for (int i = 0; i < 5; ++i)
    connect(AView[i], &QAction::triggered, this, [this, i] { Guarded([this, i] { AViewExecute(i + 1); }); });
  connect(mnuClose, &QAction::triggered, this, &QWidget::close);
  // This changes the grid alone; the columns of the report view follow when ReadFrom is called on
  // them.
  connect(AHideAll, &QAction::triggered, this, [this] {
    for (const GridColumn& c : cxGrid1->columns()) cxGrid1->setColumnVisible(c.fieldName, false);
  });
  connect(AShowAll, &QAction::triggered, this, [this] {
    for (const GridColumn& c : cxGrid1->columns()) cxGrid1->setColumnVisible(c.fieldName, true);
  });
  connect(ABestFit, &QAction::triggered, this, [this] { cxGrid1->bestFitColumns(); });
  // Pages count from 1. With 5 pages, going back from page 1 stays on 1 and going forward from
  // page 5 stays on 5.
  auto nav = [this](QAction* a, int which) {
    connect(a, &QAction::triggered, this, [this, which] {
      if (!frxPreview) return;
      const int n = frxPreview->pageCount();
      const int cur = frxPreview->currentPage();
      frxPreview->setCurrentPage(which == 0 ? 1 : which == 1 ? qMax(1, cur - 1) : which == 2 ? qMin(n, cur + 1) : n);
    });
  };
  nav(AFRFirst, 0);
  nav(AFRPrior, 1);
  nav(AFRNext, 2);
  nav(AFRLast, 3);
  // Each click adds 25 percentage points. Setting the combo's text from code doesn't emit
  // textActivated, so ZoomCBChange isn't started by it.
  connect(AFRZoomIn, &QAction::triggered, this, [this] {
    if (!frxPreview) return;
    frxPreview->previewWidget()->setZoomFactor(frxPreview->previewWidget()->zoomFactor() + 0.25);
    ZoomCB->setCurrentText(QString::number(qRound(frxPreview->zoom() * 100)) + QLatin1Char('%'));
  });
  // The factor never goes below 0.25: from 0.4 a step would give 0.15, and 0.25 is used instead.
  connect(AFRZoomOut, &QAction::triggered, this, [this] {
    if (!frxPreview) return;
    frxPreview->previewWidget()->setZoomFactor(qMax(0.25, frxPreview->previewWidget()->zoomFactor() - 0.25));
    ZoomCB->setCurrentText(QString::number(qRound(frxPreview->zoom() * 100)) + QLatin1Char('%'));
  });
  // The preview's preparation runs on this thread in one go: "Durdur" stops QAdo's read,
  // which runs in slices, and an export or print job; it is enabled only while one runs.
  AFRStop->setEnabled(false);
  // The two kinds of work are stopped differently: the read through the flag FStopRead, a job
  // through its own cancel(). Both are checked, as either may be under way.
  connect(AFRStop, &QAction::triggered, this, [this] {
    if (FReading) FStopRead = true;
    if (FJob) FJob->cancel();
  });

  ML = new TFormML(this);
  // The caption is set after FormShow, so the designer's report caption is the one that stays.
  ML->OnShow = [this] {
    ML->FormShow();
    if (FDesigner) setWindowTitle(FDesigner->ReportCaption());
  };
  // The same condition as in closeEvent; the two have to be changed together.
  ML->OnCloseQuery = [this] { return !FBusy && !FReading; };
  // Escape stops an export or print job under way, as "Durdur" does.
  ML->OnKeyDown = [this](QKeyEvent* e) {
    // Without a job, Escape is reported as not handled, just like any other key.
    if (e->key() != Qt::Key_Escape || !FJob) return false;
    FJob->cancel();
    return true;
  };
  resize(1000, 700);
  // Comes last because it touches the actions, the ribbon and the status bar, which all exist only
  // from here on.
  updateActions();
}

TFReportingToolPreview::~TFReportingToolPreview() {
  // A job under way holds its own data: it is only asked to stop.
  if (FJob) FJob->cancel();
  // The child widgets are still alive here, since QWidget's destructor deletes them after this
  // body. The grid can therefore be unbound before the view goes.
  unbindGridSource();
  if (FFilter) FFilter->FreeAll();
  FreeGridView(FGridView);
  // The check for an empty path matters: a QDir made from an empty string means the current
  // directory, and the recursive removal would then empty that.
  if (!FPrivateFolder.isEmpty()) QDir(FPrivateFolder).removeRecursively();
}

// The tabs, the bars in RibbonBars and the pages in PC must be in the same order, because
// RibbonTabChanged uses one index for all three.
void TFReportingToolPreview::buildRibbon() {
  Ribbon = new QTabBar(this);
  Ribbon->setObjectName(QStringLiteral("Ribbon"));
  Ribbon->addTab(QStringLiteral("Grid"));
  Ribbon->addTab(QStringLiteral("Çapraz"));
  Ribbon->addTab(QStringLiteral("Fast-Report"));
  Ribbon->addTab(QStringLiteral("Norvane Excel"));
  // A hidden tab keeps its index, so the tabs after it still match their bars and pages.
  Ribbon->setTabVisible(kTabPivot, false);
  // The tabs take the focus from the Tab key only; a mouse click leaves it where it was.
  Ribbon->setFocusPolicy(Qt::TabFocus);
  RibbonApplicationButton = new QToolButton(Ribbon);
  RibbonApplicationButton->setObjectName(QStringLiteral("RibbonApplicationButton"));
  RibbonApplicationButton->setText(QStringLiteral("Tasarla"));
  connect(RibbonApplicationButton, &QToolButton::clicked, this, [this] { Guarded([this] { RibbonApplicationMenuClick(); }); });

  RibbonBars = new QStackedWidget(this);
  RibbonBars->setObjectName(QStringLiteral("RibbonBars"));
  auto bar = [this](const char* name) {
    auto* b = new QToolBar(RibbonBars);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    RibbonBars->addWidget(b);
    return b;
  };
  barGrid = bar("rTabListe");
  barPivot = bar("dxRibbon1Tab2");
  barFR = bar("rTabRapor");
  barExcel = bar("rTabExcel");
  // The button was made as a child of Ribbon; adding it here moves it under the tool bar.
  barGrid->addWidget(RibbonApplicationButton);
  // Several bars show the same action objects, so enabling or hiding one of them takes effect
  // wherever it appears.
  for (QAction* a : {ARefresh, AShowGridPreview, AFRPrint, AFRExpPDF, APageSetup, AFRExpEXCEL, Action1, ASave})
    barGrid->addAction(a);
  barGrid->addSeparator();
  // All five views are put on the bar; updateActions then hides those for which the designer holds
  // no layout.
  for (QAction* a : AView) barGrid->addAction(a);
  barGrid->addSeparator();
  for (QAction* a : {AHideAll, AShowAll, ABestFit, mnuClose}) barGrid->addAction(a);
  for (QAction* a : {ARefresh, AShowFR, ACreateFRDesing, ACreateFRDesingDM, AFRPrint, AFRExpPDF, AFRExpEXCEL,
                     AFRExpMail, AFRFirst, AFRPrior, AFRNext, AFRLast, AFRZoomIn, AFRZoomOut, AFRStop})
    barFR->addAction(a);
  FRPageNo = new QComboBox(barFR);
  FRPageNo->setObjectName(QStringLiteral("FRPageNo"));
  FRPageNo->setToolTip(QStringLiteral("Görüntülenen Sayfa"));
  FRPageNo->setEditable(true);
  ZoomCB = new QComboBox(barFR);
  ZoomCB->setObjectName(QStringLiteral("ZoomCB"));
  ZoomCB->setEditable(true);
  // The last two entries are recognised in ZoomCBChange by their positions 6 and 7, so adding or
  // moving an entry means changing those numbers too.
  ZoomCB->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                    QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("Sayfa Genişliği"),
                    QStringLiteral("Tam Sayfa")});
  barFR->addWidget(FRPageNo);
  barFR->addWidget(ZoomCB);
  for (QAction* a : {dxBarLargeButton14, dxBarLargeButton15, AShowGridPreview, AFRPrint, AFRExpPDF}) barExcel->addAction(a);
  // textActivated comes only from a choice or entry by the user, so code may write the texts of
  // both combos without setting off a zoom or a page change.
  connect(ZoomCB, &QComboBox::textActivated, this, [this] { ZoomCBChange(); });
  connect(FRPageNo, &QComboBox::textActivated, this, [this] { FRPageNoCurChange(); });
  // Connected after the tabs were added: the first addTab already emits currentChanged, and
  // RibbonTabChanged needs PC, which buildPages makes later.
  connect(Ribbon, &QTabBar::currentChanged, this, [this](int i) { Guarded([this, i] { RibbonTabChanged(i); }); });
}

// Pages are added in the order of the ribbon's tabs. The stretch factors give spare height to the
// grid, the preview or the sheet, and leave titles and bars at their natural size.
void TFReportingToolPreview::buildPages() {
  PC = new QStackedWidget(this);
  PC->setObjectName(QStringLiteral("PC"));
  tabGrid = new QWidget(PC);
  tabGrid->setObjectName(QStringLiteral("tabGrid"));
  auto* gl = new QVBoxLayout(tabGrid);
  grpReporTitle = new QLabel(tabGrid);
  grpReporTitle->setObjectName(QStringLiteral("grpReporTitle"));
  grpReporTitle->setAlignment(Qt::AlignCenter);
  // The enlarged bold font is kept in f and used again for the title of the Excel page.
  QFont f = grpReporTitle->font();
  f.setPointSize(f.pointSize() + 4);
  f.setBold(true);
  grpReporTitle->setFont(f);
  cxGrid1 = new DataGrid(tabGrid);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  cxGrid1->setFilterRowVisible(true);
  cxGrid1->setGroupByBoxVisible(false);
  cxGrid1->setEditable(false);
  ProgressBar1 = new QProgressBar(tabGrid);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->hide();
  gl->addWidget(grpReporTitle);
  gl->addWidget(cxGrid1, 1);
  // The bar of QAdo's read with its "Durdur" beside it (the ribbon is off while it reads).
  auto* readRow = new QHBoxLayout;
  readRow->addWidget(ProgressBar1, 1);
  // As its default action is AFRStop, the button follows that action's text and enabled state. It
  // has no field of its own, so other code can reach it only by its object name.
  auto* stop = new QToolButton(tabGrid);
  stop->setObjectName(QStringLiteral("btnReadStop"));
  stop->setDefaultAction(AFRStop);
  stop->hide();
  readRow->addWidget(stop);
  gl->addLayout(readRow);
  PC->addWidget(tabGrid);

  // An empty page that holds index 1 for the hidden pivot tab; without it the pages behind it
  // would move up by one.
  tabPivot = new QWidget(PC);
  tabPivot->setObjectName(QStringLiteral("tabPivot"));
  PC->addWidget(tabPivot);

  tabFR = new QWidget(PC);
  tabFR->setObjectName(QStringLiteral("tabFR"));
  auto* fl = new QVBoxLayout(tabFR);
  fl->setContentsMargins(0, 0, 0, 0);
  // Only an empty frame for now. The preview itself is the separate pointer frxPreview, which the
  // handlers test for null before using it.
  frxPreview1 = new QWidget(tabFR);
  frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
  // The layout is owned by the widget passed to it, so the pointer needn't be kept.
  new QVBoxLayout(frxPreview1);
  fl->addWidget(frxPreview1, 1);
  PC->addWidget(tabFR);

  tabExcel = new QWidget(PC);
  tabExcel->setObjectName(QStringLiteral("tabExcel"));
  auto* el = new QVBoxLayout(tabExcel);
  grpReporTitle2 = new QLabel(tabExcel);
  grpReporTitle2->setObjectName(QStringLiteral("grpReporTitle2"));
  grpReporTitle2->setAlignment(Qt::AlignCenter);
  grpReporTitle2->setFont(f);
  dxSpreadSheet1 = new QTableWidget(tabExcel);
  dxSpreadSheet1->setObjectName(QStringLiteral("dxSpreadSheet1"));
  dxSpreadSheet1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  el->addWidget(grpReporTitle2);
  el->addWidget(dxSpreadSheet1, 1);
  PC->addWidget(tabExcel);

  SBar = new QStatusBar(this);
  SBar->setObjectName(QStringLiteral("SBar"));
  SBar->setSizeGripEnabled(false);
  SBarPanel0 = new QLabel(SBar);
  SBarPanel0->setObjectName(QStringLiteral("SBarPanel0"));
  // The fixed width keeps the neighbouring panels in place when this text changes.
  SBarPanel0->setFixedWidth(300);
  prgrs = new QProgressBar(SBar);
  prgrs->setObjectName(QStringLiteral("prgrs"));
  prgrs->hide();
  SBarPanel2 = new QLabel(SBar);
  SBarPanel2->setObjectName(QStringLiteral("SBarPanel2"));
  SBarPanel3 = new QWidget(SBar);
  SBarPanel3->setObjectName(QStringLiteral("SBarPanel3"));
  auto* sl = new QHBoxLayout(SBarPanel3);
  sl->setContentsMargins(0, 0, 0, 0);
  auto* gm = new QToolButton(SBarPanel3);
  gm->setDefaultAction(AGridMode);
  sl->addWidget(gm);
  SBar->addWidget(SBarPanel0);
  SBar->addWidget(prgrs);
  SBar->addWidget(SBarPanel2, 1);
  // Permanent widgets stand at the right end and aren't covered by temporary status messages,
  // unlike those added with addWidget.
  SBar->addPermanentWidget(SBarPanel3);
}

// Asks the page stack, not the ribbon: during a tab change the two differ until RibbonTabChanged
// has switched PC.
bool TFReportingToolPreview::gridPageActive() const { return PC->currentIndex() == kTabGrid; }

// Null when there is no designer, so callers have to test the result. The dataset is fetched anew
// each time and not kept here.
TDDSet* TFReportingToolPreview::QAdo() const { return FDesigner ? FDesigner->GetAdoQuery() : nullptr; }

// Recomputes the states from the current fields and can be called at any time after construction.
// It has to run again whenever FBusy, FDesigner, FGridView or FGridMode changes.
void TFReportingToolPreview::updateActions() {
  const bool idle = !FBusy;
  // A stored design counts only from a size of 11: size 10 leaves the action off, as an empty
  // design does.
  AShowFR->setEnabled(idle && FDesigner && FDesigner->FastReportDesign.size() > 10);
  ACreateFRDesing->setEnabled(idle);
  ACreateFRDesingDM->setEnabled(idle);
  AGridMode->setVisible(FGridView && !FGridView->IsServerMode());
  // setChecked emits toggled but not triggered, so AGridModeExecute isn't started from here.
  AGridMode->setChecked(FGridMode);
  for (int i = 0; i < 5; ++i) {
    const bool held = FDesigner && FDesigner->Preview[i].size() > 10;
    AView[i]->setEnabled(held);
    AView[i]->setVisible(held);
  }
  SBarPanel3->setVisible(Ribbon->currentIndex() == kTabGrid);
}

// The page is switched before updateActions and PCChange run, so code that asks gridPageActive
// there gets the new page.
void TFReportingToolPreview::RibbonTabChanged(int index) {
  RibbonBars->setCurrentIndex(index);
  PC->setCurrentIndex(index);
  updateActions();
  PCChange();
}

void TFReportingToolPreview::ZoomCBChange() {
  if (!frxPreview) return;
  QPrintPreviewWidget* w = frxPreview->previewWidget();
  w->setFocus();
  const int item = ZoomCB->currentIndex();
  // The index alone isn't enough in an editable combo: after typing 120 it can still be 6 from an
  // earlier choice, so the text is compared as well.
  if (item == 6 && ZoomCB->currentText() == ZoomCB->itemText(6)) {
    w->fitToWidth();
  } else if (item == 7 && ZoomCB->currentText() == ZoomCB->itemText(7)) {
    w->fitInView();
  } else {
    QString t = ZoomCB->currentText();
    t.replace(QLatin1Char('%'), QLatin1Char(' '));
    t.remove(QLatin1Char(' '));
    bool ok = false;
    const double z = t.toDouble(&ok);
    if (ok && z > 0) w->setZoomFactor(z / 100.0);
  }
  // Shows the zoom that is really in force. Unreadable input therefore leaves the zoom alone and
  // is replaced by the current percentage.
  ZoomCB->setCurrentText(QString::number(qRound(frxPreview->zoom() * 100)) + QLatin1Char('%'));
}

void TFReportingToolPreview::FRPageNoCurChange() {
  // Empty text is ignored, and so is text that isn't a whole number, such as "3a"; the shown page
  // then stays.
  if (!frxPreview || FRPageNo->currentText().trimmed().isEmpty()) return;
  bool ok = false;
  const int p = FRPageNo->currentText().trimmed().toInt(&ok);
  if (ok) frxPreview->setCurrentPage(p);
}

// Refusing the close also keeps the window from being deleted, as it would be through
// WA_DeleteOnClose, while work on the call stack still uses its members.
void TFReportingToolPreview::closeEvent(QCloseEvent* e) {
  if (FBusy || FReading) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

// The folder is made on first use and then shared by later calls; if it has vanished meanwhile, a
// new one with another name takes its place. The destructor deletes it with its contents, so files
// in it don't outlast the window.
QString TFReportingToolPreview::privateFolder() {
  if (FPrivateFolder.isEmpty() || !QDir(FPrivateFolder).exists()) {
    // A fresh folder only this user reads, never a name others can guess in a shared place.
    const QString base = QDir::temp().filePath(QStringLiteral("gisemo-rapor-XXXXXX"));
    // mkdtemp replaces the six X characters in the buffer itself, so it needs a writable copy in
    // the file system's encoding. The finished name is read back from that buffer.
    QByteArray tmpl = QFile::encodeName(base);
    if (!mkdtemp(tmpl.data())) throw EError(QStringLiteral("Geçici klasör oluşturulamadı: ") + base);
    FPrivateFolder = QFile::decodeName(tmpl);
    QFile::setPermissions(FPrivateFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  return FPrivateFolder;
}
