/*
 * Runs an analysis query for a chosen period and set of branches and shows its rows as a pivot, a
 * chart and a detail list. A run closes and reopens tDBG: the handler before opening writes period
 * and branches into the filter, the one after it copies the rows into satirlar_. Pivot and list
 * read that copy, while the chart draws from the pivot's model. Chart and list are bound when
 * their pages are first opened, and a list once bound is renewed after each run. A drill-down in
 * the pivot limits the list to the rows behind a cell and switches to its page.
 */
#include "forms/analysis/StdAnaliz2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/BaslikBandi.h"
#include "core/forms/FormML.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/analysis/AnalizListesi.h"
#include "forms/analysis/AnalizSatirlari.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Clock.h"
#include "platform/pivot/PivotChartView.h"
#include "platform/pivot/PivotView.h"
#include "platform/ui/ActionGuard.h"

// Opens a file with the program the desktop has for it. Being a function object, it can be
// replaced, and the replacement then applies to all forms that open files through it.
std::function<void(const QString&)> TFStdAnaliz2::DosyaAcici = [](const QString& file) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
};

namespace {
QToolButton* barButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setAutoRaise(true);
  return b;
}
}  // namespace

// The order of the steps matters: the list is made before buildPages, which connects to it, and
// FormCreate comes last because it fills the editors the build methods create. Each build method
// makes one band, which is then added to the layout from top to bottom; only the pages stretch.
TFStdAnaliz2::TFStdAnaliz2(QWidget* parent)
    : TFSimple(parent), satirlar_(std::make_unique<TAnalizSatirlari>()) {
  setObjectName(QStringLiteral("FStdAnaliz2"));
  setWindowTitle(QStringLiteral("Analiz"));
  setSizeGripEnabled(true);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(1000, 650);
  // The dialog's bands are not used: the analysis has its own bars.
  Panel1->hide();
  Panel2->hide();

  tDBG = new TDDSet(this);
  tDBG->setObjectName(QStringLiteral("tDBG"));
  tDBG->LockType = ltReadOnly;
  tDBG->eAllowedUpdateKinds = {};
  tDBG->BeforeOpen = [this](TDDSet& ds) { tDBGBeforeOpen(ds); };
  tDBG->AfterOpen = [this](TDDSet& ds) { tDBGAfterOpen(ds); };

  liste_ = new TAnalizListesi(this);
  liste_->setObjectName(QStringLiteral("dsDBG"));
  // The list keeps a plain pointer. It stays valid across runs because Yukle refills the same
  // object instead of making a new one.
  liste_->setKaynak(satirlar_.get());

  auto* root = new QVBoxLayout(Panel3);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  buildTop();
  root->addWidget(PStdT);
  buildPages();
  root->addWidget(PC, 1);
  buildBottom();
  root->addWidget(Gezgin);

  FormCreate();
}

// satirlar_ is a member and goes before the base class deletes the child widgets, so the chart and
// the pivot's model have to let go of their data here.
TFStdAnaliz2::~TFStdAnaliz2() {
  // The views read the rows until they go.
  DBC->setModel(nullptr);
  DBPG->model()->setSource(nullptr);
}

void TFStdAnaliz2::buildTop() {
  PStdT = new QWidget(Panel3);
  PStdT->setObjectName(QStringLiteral("PStdT"));
  PStdT->setWindowTitle(QStringLiteral("tarih"));
  auto* h = new QHBoxLayout(PStdT);
  h->setContentsMargins(4, 4, 4, 4);

  auto* lblSube = new QLabel(QStringLiteral("Otel Bağlantısı"), PStdT);
  lblSube->setObjectName(QStringLiteral("lblDBLSubeSec"));
  DBLSubeSec = new QComboBox(PStdT);
  DBLSubeSec->setObjectName(QStringLiteral("DBLSubeSec"));
  DBLSubeSec->setMinimumWidth(140);
  h->addWidget(lblSube);
  h->addWidget(DBLSubeSec);

  btnTarihAraligi = new QToolButton(PStdT);
  btnTarihAraligi->setObjectName(QStringLiteral("btnTarihAraligi"));
  btnTarihAraligi->setText(QStringLiteral("Tarih  Aralığı"));
  btnTarihAraligi->setPopupMode(QToolButton::InstantPopup);
  mnuTarihAraligi = new QMenu(btnTarihAraligi);
  mnuTarihAraligi->setObjectName(QStringLiteral("mnuTarihAraligi"));
  // Adds one menu entry and ties it to a method of the form. The slot pointer is captured by
  // value, since the click comes long after buildTop has returned.
  auto action = [&](const QString& name, const QString& text, void (TFStdAnaliz2::*slot)()) {
    QAction* a = mnuTarihAraligi->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, slot] { Guarded([this, slot] { (this->*slot)(); }); });
    return a;
  };
  mnuDatePeriods = action(QStringLiteral("mnuDatePeriods"), QStringLiteral("Bugün"), &TFStdAnaliz2::mnuDatePeriodsClick);
  dxBarButton3 = action(QStringLiteral("dxBarButton3"), QStringLiteral("Bu Hafta"), &TFStdAnaliz2::dxBarButton3Click);
  // The week entry is built and connected but hidden; making it visible is enough to put it to
  // use.
  dxBarButton3->setVisible(false);
  dxBarButton6 = action(QStringLiteral("dxBarButton6"), QStringLiteral("Bu Ay"), &TFStdAnaliz2::dxBarButton6Click);
  dxBarButton5 = action(QStringLiteral("dxBarButton5"), QStringLiteral("Bu Yıl"), &TFStdAnaliz2::dxBarButton5Click);
  btnTarihAraligi->setMenu(mnuTarihAraligi);
  h->addWidget(btnTarihAraligi);

  auto dateEdit = [&](const QString& name, const QString& label) {
    auto* l = new QLabel(label, PStdT);
    l->setObjectName(QStringLiteral("lbl") + name);
    auto* e = new QDateEdit(PStdT);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The editor keeps its date within this bound, so an earlier day can be neither typed nor set.
    e->setMinimumDate(QDate(1899, 12, 30));
    h->addWidget(l);
    h->addWidget(e);
    return e;
  };
  SDTP1 = dateEdit(QStringLiteral("SDTP1"), QStringLiteral("Ilk Tarih"));
  SDTP2 = dateEdit(QStringLiteral("SDTP2"), QStringLiteral("Son Tarih"));

  lblSubeler = new QLabel(QStringLiteral("Şube :"), PStdT);
  lblSubeler->setObjectName(QStringLiteral("lblBESubeler"));
  BESubeler = new QLineEdit(PStdT);
  BESubeler->setObjectName(QStringLiteral("BESubeler"));
  // The text goes into the query's branch condition, so it isn't typed by hand but changes through
  // the button beside it.
  BESubeler->setReadOnly(true);
  BESubelerButton = new QToolButton(PStdT);
  BESubelerButton->setObjectName(QStringLiteral("BESubelerButton"));
  BESubelerButton->setText(QStringLiteral("…"));
  // A click leaves the focus where it was instead of moving it to the button.
  BESubelerButton->setFocusPolicy(Qt::NoFocus);
  connect(BESubelerButton, &QToolButton::clicked, this, [this] { Guarded([this] { BESubelerPropertiesButtonClick(); }); });
  h->addWidget(lblSubeler);
  h->addWidget(BESubeler);
  h->addWidget(BESubelerButton);

  btnTasarla = barButton(PStdT, QStringLiteral("btnTasarla"), QStringLiteral("Tasarla"));
  btnTasarla->setCheckable(true);
  connect(btnTasarla, &QToolButton::clicked, this, [this] { Guarded([this] { btnTasarlaClick(); }); });
  h->addWidget(btnTasarla);

  dxbbFilter = barButton(PStdT, QStringLiteral("dxbbFilter"), QStringLiteral("Raporla"));
  connect(dxbbFilter, &QToolButton::clicked, this, [this] { Guarded([this] { dxbbFilterClick(); }); });
  h->addWidget(dxbbFilter);
  h->addStretch(1);
}

void TFStdAnaliz2::buildPages() {
  PC = new QTabWidget(Panel3);
  PC->setObjectName(QStringLiteral("PC"));

  tabPivot = new QWidget(PC);
  tabPivot->setObjectName(QStringLiteral("tabPivot"));
  auto* pv = new QVBoxLayout(tabPivot);
  pv->setContentsMargins(0, 0, 0, 0);
  DBPG = new PivotView(tabPivot);
  DBPG->setObjectName(QStringLiteral("DBPG"));
  pv->addWidget(DBPG);
  // The numbers are rows of satirlar_, the same numbering the detail list uses, so they can be
  // passed on as they are.
  connect(DBPG, &PivotView::drillDown, this, [this](const QList<int>& rows) { Guarded([&] { DetayaIn(rows); }); });
  // Keeps the button in step when the design panel is closed from its own side. setChecked does
  // not send clicked, so btnTasarlaClick isn't called in return.
  connect(DBPG, &PivotView::customizationClosed, this, [this] { btnTasarla->setChecked(false); });
  PC->addTab(tabPivot, QStringLiteral("Pivot Analiz"));

  tabGrafik = new QWidget(PC);
  tabGrafik->setObjectName(QStringLiteral("tabGrafik"));
  auto* gv = new QVBoxLayout(tabGrafik);
  gv->setContentsMargins(0, 0, 0, 0);
  DBC = new PivotChartView(tabGrafik);
  DBC->setObjectName(QStringLiteral("DBC"));
  DBC->setKind(PivotChartKind::StackedColumn);
  gv->addWidget(DBC);
  PC->addTab(tabGrafik, QStringLiteral("Grafik Analiz"));

  TabDetay = new QWidget(PC);
  TabDetay->setObjectName(QStringLiteral("TabDetay"));
  auto* dv = new QVBoxLayout(TabDetay);
  dv->setContentsMargins(0, 0, 0, 0);
  auto* limitBar = new QHBoxLayout;
  lblDetaySiniri = new QLabel(TabDetay);
  lblDetaySiniri->setObjectName(QStringLiteral("lblDetaySiniri"));
  btnTumKayitlar = barButton(TabDetay, QStringLiteral("btnTumKayitlar"), QStringLiteral("Tüm Kayıtlar"));
  connect(btnTumKayitlar, &QToolButton::clicked, this, [this] { Guarded([this] { liste_->SiniriKaldir(); }); });
  limitBar->addWidget(lblDetaySiniri);
  limitBar->addWidget(btnTumKayitlar);
  limitBar->addStretch(1);
  dv->addLayout(limitBar);
  // No signal comes before the first limit, so the bar's initial state is set by hand.
  lblDetaySiniri->hide();
  btnTumKayitlar->hide();
  // Label and button follow the list's signal, so a drill-down, the button itself and a new run
  // all update them in one place. The number is what the grid's filter leaves: of a cell's 12 rows
  // with 9 passing, it says 9.
  connect(liste_, &TAnalizListesi::sinirDegisti, this, [this] {
    const bool on = liste_->Sinirli();
    lblDetaySiniri->setText(on ? QStringLiteral("Seçilen pivot hücresinin kayıtları: %1").arg(liste_->rowCount())
                               : QString());
    lblDetaySiniri->setVisible(on);
    btnTumKayitlar->setVisible(on);
  });
  DBG = new DataGrid(TabDetay);
  DBG->setObjectName(QStringLiteral("DBG"));
  DBG->setFilterRowVisible(true);
  DBG->setFooterVisible(true);
  dv->addWidget(DBG, 1);
  PC->addTab(TabDetay, QStringLiteral("Detay Liste"));

  // Connected last, because adding the first tab already sends currentChanged, at a time when the
  // other pages don't exist yet.
  connect(PC, &QTabWidget::currentChanged, this, [this](int i) { Guarded([this, i] { PCChange(i); }); });
}

void TFStdAnaliz2::buildBottom() {
  Gezgin = new QWidget(Panel3);
  Gezgin->setObjectName(QStringLiteral("Gezgin"));
  Gezgin->setWindowTitle(QStringLiteral("Gezgin"));
  auto* h = new QHBoxLayout(Gezgin);
  h->setContentsMargins(4, 2, 4, 2);
  // Makes a button of the bottom bar and runs fn on a click. fn is copied into the connection, as
  // the argument itself is gone once add returns.
  auto add = [&](const QString& name, const QString& text, std::function<void()> fn) {
    QToolButton* b = barButton(Gezgin, name, text);
    connect(b, &QToolButton::clicked, this, [fn] { Guarded(fn); });
    h->addWidget(b);
    return b;
  };
  btnIlk = add(QStringLiteral("btnIlk"), QStringLiteral("|<"), [this] { Gezin(0); });
  btnOnceki = add(QStringLiteral("btnOnceki"), QStringLiteral("<"), [this] { Gezin(1); });
  mnuRecInfo = new QLabel(QStringLiteral("Kayıt : "), Gezgin);
  mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
  h->addWidget(mnuRecInfo);
  btnSonraki = add(QStringLiteral("btnSonraki"), QStringLiteral(">"), [this] { Gezin(2); });
  btnSon = add(QStringLiteral("btnSon"), QStringLiteral(">|"), [this] { Gezin(3); });
  BBGruplama = add(QStringLiteral("BBGruplama"), QStringLiteral("Raporu Yazdır"), [this] { BBGruplamaClick(); });
  BBAltBilgi = add(QStringLiteral("BBAltBilgi"), QStringLiteral("Excele Gönder"), [this] { BBAltBilgiClick(); });
  mnuDisaAktar = new QMenu(BBAltBilgi);
  mnuDisaAktar->setObjectName(QStringLiteral("mnuDisaAktar"));
  auto kind = [&](const QString& name, const QString& text, DisaAktarimTuru k) {
    QAction* a = mnuDisaAktar->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, k] { Guarded([this, k] { DisaAktar(k); }); });
  };
  kind(QStringLiteral("mnuExcel"), QStringLiteral("Excel"), DisaAktarimTuru::Excel);
  kind(QStringLiteral("mnuHtml"), QStringLiteral("HTML"), DisaAktarimTuru::Html);
  kind(QStringLiteral("mnuMetin"), QStringLiteral("Metin"), DisaAktarimTuru::Metin);
  BBAltBilgi->setMenu(mnuDisaAktar);
  // Only the arrow opens the menu; a click on the button itself still runs BBAltBilgiClick. The
  // period button above uses InstantPopup instead, as it has no action of its own.
  BBAltBilgi->setPopupMode(QToolButton::MenuButtonPopup);
  BBGFilitre = add(QStringLiteral("BBGFilitre"), QStringLiteral("Dizaynı Kaydet"), [this] { BBGFilitreClick(); });
  dxBarButton7 = add(QStringLiteral("dxBarButton7"), QStringLiteral("Dizaynı Yükle"), [this] { dxBarButton7Click(); });
  mnuShowSQL = add(QStringLiteral("mnuShowSQL"), QStringLiteral("SQL"), [this] { mnuShowSQLClick(); });
  btnKapat = add(QStringLiteral("btnKapat"), QStringLiteral("&Kapat"), [this] { close(); });
  BESatirGT = new QCheckBox(QStringLiteral("Satır GrupTopla"), Gezgin);
  BESatirGT->setObjectName(QStringLiteral("BESatirGT"));
  // Checked before the connection is made, so the initial state doesn't count as a change and
  // reach the pivot. The same holds for the column box below.
  BESatirGT->setChecked(true);
  connect(BESatirGT, &QCheckBox::toggled, this, [this] { Guarded([this] { BESatirGTChange(); }); });
  BEKolonGT = new QCheckBox(QStringLiteral("Kolon GrupTopla"), Gezgin);
  BEKolonGT->setObjectName(QStringLiteral("BEKolonGT"));
  BEKolonGT->setChecked(true);
  connect(BEKolonGT, &QCheckBox::toggled, this, [this] { Guarded([this] { BEKolonGTChange(); }); });
  h->addWidget(BESatirGT);
  h->addWidget(BEKolonGT);
  h->addStretch(1);
}

// ---------------------------------------------------------------- creation

void TFStdAnaliz2::FormCreate() {
  ML->FormCreate();
  // Today's period from the first opening (the shared default dates were never set and
  // gave the zero date, a period that finds nothing).
  SDTP1->setDate(Clock::today());
  SDTP2->setDate(Clock::today());
  // isVisibleTo is asked because the form isn't on screen yet and isVisible would be false for
  // everything. It tells whether the box will show with the form, that is, whether it or a parent
  // was hidden on purpose.
  if (BESubeler->isVisibleTo(this)) BESubeler->setText(KullaniciSubeleri);
  SubeleriDoldur();
  PC->setCurrentIndex(0);
}

void TFStdAnaliz2::SubeleriDoldur() {
  // Emptied first, so a repeated call doesn't list the branches twice and a failed read leaves no
  // old ones behind.
  DBLSubeSec->clear();
  if (!FSDM) return;
  // A failed read is shown; the form still opens, with an empty look-up.
  Guarded([this] {
    const std::unique_ptr<TDDSet> q =
        SQLSorguAc(QStringLiteral("SELECT SUBEID, SUBEKODU, SUBEADI FROM SUBELER ORDER BY SUBEKODU"));
    // The entry shows code and name, such as "01 - Merkez", and carries SUBEID as its data, so the
    // choice can be read without taking the text apart.
    for (q->First(); !q->Eof(); q->Next())
      DBLSubeSec->addItem(q->FieldByName(QStringLiteral("SUBEKODU"))->AsString() + QStringLiteral(" - ") +
                              q->FieldByName(QStringLiteral("SUBEADI"))->AsString(),
                          q->FieldByName(QStringLiteral("SUBEID"))->AsInteger());
  });
}

// ---------------------------------------------------------------- query

void TFStdAnaliz2::dxbbFilterClick() {
  // Closing first makes Open run the query again, with the dates and branches as they stand now.
  tDBG->Close();
  try {
    tDBG->Open();
  } catch (...) {
    // The wait begins in tDBGBeforeOpen and normally ends in tDBGAfterOpen. An Open that fails in
    // between doesn't get that far, so it is ended here and the error passed on to the caller.
    BeklemeBitir();
    throw;
  }
}

void TFStdAnaliz2::BtnPostClick() { dxbbFilterClick(); }

bool TFStdAnaliz2::FormKeyDown(QKeyEvent* e) {
  // Enter leads through the period: from the first date to the second, and from there to the run.
  // With Ctrl, Alt or Meta the key is left to the base form; Shift isn't among them, so
  // Shift+Enter works like Enter.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
      !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    QWidget* w = QApplication::focusWidget();
    // The focus may sit on a widget inside the date editor rather than on the editor, hence the
    // test for a descendant.
    if (w && (w == SDTP1 || SDTP1->isAncestorOf(w))) {
      SDTP2->setFocus(Qt::TabFocusReason);
      return true;
    }
    if (w && (w == SDTP2 || SDTP2->isAncestorOf(w))) {
      Guarded([this] { dxbbFilterClick(); });
      return true;
    }
  }
  return TFSimple::FormKeyDown(e);
}

// Builds the filter of the coming run in three steps: back to the designed filter, then the
// period, then the branches. Period and branches are used only if the query has a TARIH or SUBEID
// field.
void TFStdAnaliz2::tDBGBeforeOpen(TDDSet& ds) {
  // Every run starts from the designed filter, so a branch condition of the run before
  // is replaced rather than joined by the new one.
  if (!tasarimFiltresi_) tasarimFiltresi_ = ds.eFilter;
  ds.eFilter = *tasarimFiltresi_;
  // The period takes the place of the designed filter and isn't joined to it. BETWEEN includes
  // both ends, so the same day in both editors finds that day's dates.
  if (ds.FindField(QStringLiteral("TARIH")))
    ds.eFilter = QStringLiteral("TARIH BETWEEN ") + SQLTarih(SDTP1->date()) + QStringLiteral(" AND ") +
                 SQLTarih(SDTP2->date());
  // A form that hides the branch box gets no branch condition, even if its query has the field.
  if (BESubeler->isVisibleTo(this) && ds.FindField(QStringLiteral("SUBEID"))) {
    const QString branches = SubeFiltresi(BESubeler->text());
    // A query with no designed filter and no date gets the branch condition alone.
    ds.eFilter = ds.eFilter.trimmed().isEmpty() ? branches : ds.eFilter + QStringLiteral(" AND ") + branches;
  }
  BekleImleci();
}

// The rows are taken over and the pages renewed before the count is shown and the wait ends, so
// the wait covers the copying too.
void TFStdAnaliz2::tDBGAfterOpen(TDDSet& ds) {
  Q_UNUSED(ds)
  onAfterOpen();
  KayitBilgisi();
  BeklemeBitir();
}

void TFStdAnaliz2::onAfterOpen() {
  // Has to come first: the steps below read satirlar_. The kinds and captions named by the form
  // win over those of the dataset.
  satirlar_->Yukle(*tDBG, AlanTurleri, AlanBasliklari);
  // A limit holds row numbers of the run before, which would point at other records in the new
  // rows.
  liste_->SiniriKaldir();
  // The pointer is the same on each run; setting it again makes the pivot take the new rows.
  DBPG->model()->setSource(satirlar_.get());
  // A list page that was never opened needs nothing yet; SayfayiBagla binds it on the first visit.
  if (listBound_) listeyiBagla();
}

void TFStdAnaliz2::KayitBilgisi() {
  mnuRecInfo->setText(QStringLiteral("Kayıt : ") + QString::number(tDBG->Active() ? tDBG->RecordCount() : 0));
}

// ---------------------------------------------------------------- periods

void TFStdAnaliz2::mnuDatePeriodsClick() {
  // Like the other period entries, this only fills in the two dates; the query runs when the user
  // asks for it.
  SDTP1->setDate(Clock::today());
  SDTP2->setDate(Clock::today());
}

void TFStdAnaliz2::dxBarButton3Click() {
  // The Monday of this week; on a Monday the Monday a week before.
  const QDate today = Clock::today();
  // Days count from Sunday as 1. On a Wednesday, two days back is Monday, day 2, so the period
  // starts 2 days earlier; on a Sunday it is Friday, day 6, which again leads to Monday. On a
  // Monday it is Saturday, day 7, and so a whole week back.
  SDTP1->setDate(today.addDays(-Clock::dayOfWeek(today.addDays(-2))));
  SDTP2->setDate(today);
}

void TFStdAnaliz2::dxBarButton6Click() {
  const QDate today = Clock::today();
  // Unlike the week, the month runs on to its last day, so rows dated after today are found too.
  // The year below does the same.
  SDTP1->setDate(AyBasi(today));
  SDTP2->setDate(AySonu(today));
}

void TFStdAnaliz2::dxBarButton5Click() {
  const QDate today = Clock::today();
  SDTP1->setDate(YilBasi(today));
  SDTP2->setDate(YilSonu(today));
}

// ---------------------------------------------------------------- branches

void TFStdAnaliz2::BESubelerPropertiesButtonClick() {
  QString chosen;
  SubeSec(BESubeler->text(), chosen);
  // An unchanged choice leaves the open result alone.
  if (chosen == BESubeler->text()) return;
  BESubeler->setText(chosen);
  // The open result belongs to the former branches, so it is closed and the count falls to 0. The
  // pages keep showing the copied rows until the next run.
  tDBG->Close();
  KayitBilgisi();
}

// ---------------------------------------------------------------- pages

void TFStdAnaliz2::PCChange(int index) { SayfayiBagla(index); }

// The chart is bound once, as it keeps the pivot's model from then on. The list is bound on each
// visit, which takes over the grid's current filter and sort; listBound_ also tells onAfterOpen
// and Gezin that the list is in use.
void TFStdAnaliz2::SayfayiBagla(int index) {
  QWidget* page = PC->widget(index);
  if (page == tabGrafik && !chartBound_) {
    chartBound_ = true;
    DBC->setModel(DBPG->model());
  } else if (page == TabDetay) {
    listBound_ = true;
    listeyiBagla();
  }
}

void TFStdAnaliz2::listeyiBagla() {
  liste_->Bagla(DBG);
  // The designed summaries once the list has columns for them.
  if (!summariesSet_ && !DBG->columns().isEmpty()) {
    // Set once, so that later visits and runs don't overwrite the grid's summaries. Before there
    // are columns the flag stays false and the next call tries again.
    summariesSet_ = true;
    DBG->setSummaries(ListeOzetleri);
  }
}

bool TFStdAnaliz2::PivotSayfasinda() const { return PC->currentWidget() == tabPivot; }

void TFStdAnaliz2::DetayaIn(const QList<int>& sourceRows) {
  // Limited before the page changes: the switch calls SayfayiBagla, and the list it binds then
  // already holds only the cell's rows. This also works before the first visit, when the list has
  // no grid yet.
  liste_->SatirlariSinirla(sourceRows);
  PC->setCurrentWidget(TabDetay);
}

void TFStdAnaliz2::btnTasarlaClick() { DBPG->showCustomization(btnTasarla->isChecked()); }

// The totals are switched in the pivot's model, not in its view, so the chart bound to that model
// works from the same setting. The column totals below follow the same way.
void TFStdAnaliz2::BESatirGTChange() { DBPG->model()->setRowTotals(BESatirGT->isChecked()); }

void TFStdAnaliz2::BEKolonGTChange() { DBPG->model()->setColumnTotals(BEKolonGT->isChecked()); }

// Moves the dataset's record: 0 first, 1 previous, 2 next, and 3, like any other number, last. If
// the list is in use, its grid follows.
void TFStdAnaliz2::Gezin(int how) {
  if (!tDBG->Active()) return;
  switch (how) {
    case 0: tDBG->First(); break;
    case 1: tDBG->Prior(); break;
    case 2: tDBG->Next(); break;
    default: tDBG->Last(); break;
  }
  if (!listBound_) return;
  // Yukle copies the records in order, so the dataset's row number is also the source row. It has
  // to be looked up because the list may be sorted or filtered: with source rows 4, 2, 0 shown,
  // record 2 is grid row 1. If the record isn't shown, the grid stays where it is.
  const int src = tDBG->CurrentRow();
  for (int r = 0; r < liste_->rowCount(); ++r)
    if (liste_->kaynakSatiri(r) == src) {
      DBG->setCurrentRow(r);
      break;
    }
}

// ---------------------------------------------------------------- folders

QString TFStdAnaliz2::PivotKlasoru() const { return ProgramKlasoru(QStringLiteral("Cross\\") + objectName()); }

// The folder hangs on the object name, here "CrossList\FStdAnaliz2", so a form with another name
// has a folder of its own. Changing the name means that files saved under the old one are no
// longer found. The pivot uses "Cross" in the same way, which keeps the two kinds of file apart.
QString TFStdAnaliz2::ListeKlasoru() const { return ProgramKlasoru(QStringLiteral("CrossList\\") + objectName()); }

QString TFStdAnaliz2::DisaAktarimKlasoru() const {
  // Made again each time: the folder may have been removed, or the user changed.
  KullaniciKlasoruHazirla();
  // Read only after the call above, so that the path is the one just prepared.
  return KullaniciKlasoru;
}
