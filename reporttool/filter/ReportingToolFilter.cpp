/*
 * Runs a modal dialog for a report's filter and, if asked, its output kind. ShowFilterForm has
 * prepare copy the calling frame's entries into the dialog's own frame, and copies them back on
 * acceptance alone. Both frames work with the caller's designer, so a report type chosen here is
 * set on that shared object. Viewers opened meanwhile are children of the dialog and must be
 * handed to another parent before it is destroyed. Designing the report ends the dialog as
 * rejected and then runs the report again by its GUID.
 */
#include "reporttool/filter/ReportingToolFilter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/forms/FormML.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/tree/ReportingToolMain.h"
#include "reporttool/viewer/ReportingToolPreview.h"
#include "reporttool/ReportingToolShow.h"

namespace {
// The index is the radio item's position, shared with kItemCaptions and rbItems, so the tables
// must be changed together. Item 1, for example, is captioned "&4- Dinamik (Lazer)" and stands for
// tnrvRTDynLaser.
const TNrvReportTypes kItemKinds[6] = {tnrvRTGrid,   tnrvRTDynLaser,     tnrvRTGridPre,
                                       tnrvRTCustom, tnrvRTDynDotMatrix, tnrvRTExcel};
const char* const kItemCaptions[6] = {"&1- Liste (Grid)",  "&4- Dinamik (Lazer)", "&2- Liste (Önizle)",
                                      "&5- Özel Tasarım", "&3- Dinamik (Text)",  "&6- Excel'e Gönder"};
}  // namespace

TNrvReportTypes TFReportingToolFilter::KindOfItem(int item) { return item >= 0 && item < 6 ? kItemKinds[item] : tnrvRTGrid; }

// A kind outside the table falls back to item 0, the grid, just as KindOfItem does for an index
// out of range.
int TFReportingToolFilter::ItemOfKind(TNrvReportTypes kind) {
  for (int i = 0; i < 6; ++i)
    if (kItemKinds[i] == kind) return i;
  return 0;
}

// Builds both button panels; prepare later shows one of them and hides the other.
TFReportingToolFilter::TFReportingToolFilter(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FReportingToolFilter"));
  setWindowTitle(QStringLiteral("Raporu Yenile"));
  auto* root = new QVBoxLayout(this);
  frmFilter1 = new TfrmFilter(this);
  frmFilter1->setObjectName(QStringLiteral("frmFilter1"));
  root->addWidget(frmFilter1, 1);

  pnlOkCancel = new QWidget(this);
  pnlOkCancel->setObjectName(QStringLiteral("pnlOkCancel"));
  auto* ok = new QHBoxLayout(pnlOkCancel);
  ok->addStretch(1);
  btnTamam = new QPushButton(QStringLiteral("Tamam"), pnlOkCancel);
  btnTamam->setObjectName(QStringLiteral("btnTamam"));
  btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), pnlOkCancel);
  btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
  ok->addWidget(btnTamam);
  ok->addWidget(btnVazgec);
  root->addWidget(pnlOkCancel);

  pnlReportFormats = new QWidget(this);
  pnlReportFormats->setObjectName(QStringLiteral("pnlReportFormats"));
  auto* rf = new QHBoxLayout(pnlReportFormats);
  rbOption = new QGroupBox(QStringLiteral("Çıktı Şekli"), pnlReportFormats);
  rbOption->setObjectName(QStringLiteral("rbOption"));
  auto* g = new QGridLayout(rbOption);
  for (int i = 0; i < 6; ++i) {
    rbItems[i] = new QRadioButton(QString::fromUtf8(kItemCaptions[i]), rbOption);
    rbItems[i]->setObjectName(QStringLiteral("rbOption%1").arg(i));
    rbItems[i]->installEventFilter(this);
    // Columns filled top to bottom: the digits read 1 2 3 across the first row.
    g->addWidget(rbItems[i], i % 2, i / 2);
  }
  rf->addWidget(rbOption, 1);
  auto* bl = new QVBoxLayout;
  btnTasarla = new QPushButton(QStringLiteral("&Tasarla"), pnlReportFormats);
  btnTasarla->setObjectName(QStringLiteral("btnTasarla"));
  btnRaporla = new QPushButton(QStringLiteral("&Raporla"), pnlReportFormats);
  btnRaporla->setObjectName(QStringLiteral("btnRaporla"));
  btnKapat = new QPushButton(QStringLiteral("Kapat"), pnlReportFormats);
  btnKapat->setObjectName(QStringLiteral("btnKapat"));
  for (QPushButton* b : {btnTasarla, btnRaporla, btnKapat}) {
    // Push buttons in a dialog are auto-default, so the focused one would take over Enter. With
    // this off, the default stays the button prepare chooses.
    b->setAutoDefault(false);
    bl->addWidget(b);
  }
  rf->addLayout(bl);
  root->addWidget(pnlReportFormats);

  connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnRaporla, &QPushButton::clicked, this, &TFReportingToolFilter::btnRaporlaClick);
  connect(btnTasarla, &QPushButton::clicked, this, &TFReportingToolFilter::btnTasarlaClick);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  resize(720, 420);
}

// Child widgets are deleted after this body has run, so the frame is still whole when FreeAll is
// called.
TFReportingToolFilter::~TFReportingToolFilter() { frmFilter1->FreeAll(); }

TNrvReportTypes TFReportingToolFilter::SelectedKind() const {
  for (int i = 0; i < 6; ++i)
    if (rbItems[i]->isChecked()) return KindOfItem(i);
  return tnrvRTGrid;
}

// The order matters: the fixed criteria are in place when PrepareFilter runs, and the caller's
// entries are copied after it. A null filter gives empty criteria, no designer and the grid as
// output kind.
void TFReportingToolFilter::prepare(TfrmFilter* filter, bool showFormats) {
  pnlReportFormats->setVisible(showFormats);
  pnlOkCancel->setVisible(!showFormats);
  // The default moves with the visible panel, so Enter does not press a hidden button.
  btnTamam->setDefault(!showFormats);
  btnRaporla->setDefault(showFormats);
  TNrvReportDesigner* def = filter ? filter->Designer() : nullptr;
  frmFilter1->FixedFilterCriteria = filter ? filter->FixedFilterCriteria : QList<TFixFilterCriteria>();
  frmFilter1->PrepareFilter(def);
  frmFilter1->AssingSettings(filter);
  // The click handlers work through this pointer, which is null until prepare has run.
  FFilter = frmFilter1;
  rbItems[ItemOfKind(def ? def->DefaultReportType() : tnrvRTGrid)]->setChecked(true);
}

bool TFReportingToolFilter::ShowFilterForm(TfrmFilter* filter, bool showFormats, QWidget* parent) {
  TFReportingToolFilter dlg(parent);
  dlg.prepare(filter, showFormats);
  const bool ok = DialogHost::instance().exec(&dlg) == QDialog::Accepted;
  // The dialog's frame dies with dlg, so its entries are taken over here. After a cancel the
  // caller's frame keeps what it had.
  if (ok && filter) filter->AssingSettings(dlg.frmFilter1);
  // The viewers "&Raporla" opened were windows of the dialog so that they took input while
  // it ran; they outlive it.
  for (auto* v : dlg.findChildren<TFReportingToolPreview*>(QString(), Qt::FindDirectChildrenOnly)) {
    // This must happen while dlg lives, as its destructor deletes its children. setParent hides a
    // widget, so it has to be shown again.
    v->setParent(parent, Qt::Window);
    v->show();
  }
  return ok;
}

void TFReportingToolFilter::btnRaporlaClick() {
  Guarded([this] {
    TNrvReportDesigner* def = FFilter ? FFilter->Designer() : nullptr;
    if (!def) return;
    def->SelectedReportType = SelectedKind();
    // The viewer is a window of this dialog, so it takes keyboard input while the dialog
    // stays modal.
    TFReportingToolPreview::ShowReport(def, FFilter, def->SelectedReportType, this);
  });
}

// The GUID is copied before the dialog closes. Closing as rejected keeps ShowFilterForm from
// copying the entries back. The new run starts inside this slot, so ShowFilterForm continues after
// ShowReport has returned.
void TFReportingToolFilter::btnTasarlaClick() {
  Guarded([this] {
    TNrvReportDesigner* def = FFilter ? FFilter->Designer() : nullptr;
    if (!def) return;
    TFReportingToolMain::DesignReport(def, QStringLiteral("DUDEREVIDO"));
    // The report runs again from its stored row, so what was saved is what is shown.
    const QString guid = GuidText(def->ReportId());
    setResult(QDialog::Rejected);
    done(QDialog::Rejected);
    ShowReport(guid);
  });
}

bool TFReportingToolFilter::eventFilter(QObject* watched, QEvent* event) {
  // Enter on the output kinds runs the report; the buttons' default would not fire from
  // a radio button in every style.
  if (event->type() == QEvent::KeyPress && pnlReportFormats->isVisible()) {
    auto* k = static_cast<QKeyEvent*>(event);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
      for (QRadioButton* r : rbItems)
        if (watched == r) {
          // A radio button can have the focus without being checked, and SelectedKind goes by the
          // checked one.
          r->setChecked(true);
          btnRaporlaClick();
          // Consuming the key keeps the dialog's default button from starting a second run.
          return true;
        }
    }
  }
  return QDialog::eventFilter(watched, event);
}
