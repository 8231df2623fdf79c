// TFStdDev: components, actions and the list grid's binding.
#include "forms/std/StdDev.h"

#include "forms/std/GizliDegerModeli.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/AlanSutunTuru.h"
#include "core/data/DDSet.h"
#include "core/dm/GridStilleri.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/dm/DMServices.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "forms/std/DDSetGridOwner.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"

// The table name without what follows the first blank, such as an alias: "STOK S" gives "STOK",
// and a name without a blank comes back whole.
QString StdDevListeAdi() {
  const int blank = ListeTabloAdi.indexOf(QLatin1Char(' '));
  return blank < 0 ? ListeTabloAdi : ListeTabloAdi.left(blank);
}

TFStdDev::TFStdDev(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FStdDev"));
  setWindowTitle(QStringLiteral("FStdDev"));
  resize(935, 657);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(9);
  setFont(f);
  ML = new TFormML(this);
  ML->SemsiTakvimKullan = true;

  tDBG = new TDDSet(this);
  tDBG->setObjectName(QStringLiteral("tDBG"));
  tDBG->CommandTimeout = 300;
  // A list may hold a million rows: it reads the windows the grid shows, not the table.
  tDBG->eWindowRows = 200;
  // Secret setting values stay masked in any list over the settings table.
  dsDBG = new TGizliDegerModeli(tDBG, this);
  dsDBG->setObjectName(QStringLiteral("dsDBG"));
  // The detail list has its own dataset and its own masking model, so its current row and state
  // are separate from those of tDBG.
  TDBD = new TDDSet(this);
  TDBD->setObjectName(QStringLiteral("TDBD"));
  dsDBD = new TGizliDegerModeli(TDBD, this);
  dsDBD->setObjectName(QStringLiteral("dsDBD"));

  // The order matters: aksiyonlariKur puts its actions on the tool bars made in bilesenleriKur,
  // and listeGridiniBagla wires cxStdGrid and TabG, made there too, to the dataset and model
  // created above.
  bilesenleriKur();
  aksiyonlariKur();
  sayfaAksiyonlariKur();
  ciktiAksiyonlariKur();
  listeGridiniBagla();
  araclariKur();
  ML->OnKeyDown = [this](QKeyEvent* e) { return FormKeyDown(e); };

  ML->OnShow = [this] { FormShow(); };
  ML->OnClose = [this] { FormClose(); };
  connect(tDBG, &TDDSet::stateChanged, this, [this] { dsDBGStateChange(); });
  // focusChanged comes from the application, so odakDegisti also hears of focus moves in other
  // windows, and either widget may be null. With this as the context object the connection ends
  // together with the form.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* old, QWidget* now) { Guarded([&] { odakDegisti(old, now); }); });
}

TFStdDev::~TFStdDev() {
  // The grids hold the models of the datasets; let them go first.
  if (cxStdGrid) {
    // gridOwner_ is destroyed right after this body, while the grid, a child widget, lives until
    // the QWidget destructor runs. Without the two resets it would still hold a pointer to a
    // deleted owner in between.
    cxStdGrid->setModel(nullptr);
    cxStdGrid->setOwner(nullptr);
  }
}

// tGrid takes precedence as soon as it is set; until then the form's own tDBG is the list. Code
// that means "the list" should ask here, as the answer can change during the life of the form.
TDDSet* TFStdDev::ListeVeriSeti() const { return tGrid ? tGrid : tDBG; }

void TFStdDev::SetCSRFilitre(const QString& filter) {
  FCSRFilitre = filter;
  // Keeps the list's filter as it stands at this moment. A later change of eFilter, or of the
  // dataset ListeVeriSeti returns, does not reach OrgEFilter until this is called again.
  OrgEFilter = ListeVeriSeti()->eFilter;
}

void TFStdDev::SettRec(TDDSet* ds) {
  FtRec = ds;
  if (!ds) return;
  // The handler already on the dataset is kept and called after the master check, so setting FtRec
  // does not lose it. The lambda reads tGrid when a detail row is inserted, not now, so tGrid may
  // be set later. If posting the master throws, the kept handler does not run.
  auto own = ds->BeforeInsert;
  ds->BeforeInsert = [this, own](TDDSet& d) {
    // A new master row must exist before its detail rows.
    if (tGrid && tGrid->state() == TDDSet::dsInsert) tGrid->Post();
    if (own) own(d);
  };
}

QAction* TFStdDev::aksiyon(const char* name, const QString& caption, void (TFStdDev::*fn)()) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QString::fromLatin1(name));
  a->setShortcutContext(Qt::WindowShortcut);
  // The letter after "&" becomes an Alt shortcut: "&Sil" gives Alt+S. A caption without "&" gives
  // an empty sequence and the action gets no key here.
  const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
  if (!mnemonic.isEmpty()) a->setShortcut(mnemonic);
  // Adding the action to the form lets its shortcut work even when no tool bar or menu shows it,
  // as with mnuKaydetYeni and mnuCtrlDelete.
  addAction(a);
  // A null fn makes an action without a handler; the caller connects it or sets it up elsewhere.
  // Handlers given here run inside Guarded, so a slot connected by hand needs its own Guarded
  // call.
  if (fn) connect(a, &QAction::triggered, this, [this, fn] { Guarded([&] { (this->*fn)(); }); });
  return a;
}

void TFStdDev::aksiyonlariKur() {
  AEkle = aksiyon("AEkle", QStringLiteral("&Ekle "), &TFStdDev::AEkleExecute);
  AYenile = aksiyon("AYenile", QStringLiteral("&Yenile"), &TFStdDev::AYenileExecute);
  ASil = aksiyon("ASil", QStringLiteral("&Sil"), &TFStdDev::ASilExecute);
  ASec = aksiyon("ASec", QString::fromUtf8("Se&ç"), &TFStdDev::ASecExecute);
  ACogalt = aksiyon("ACogalt", QStringLiteral("K&opyala"), &TFStdDev::ACogaltExecute);
  ADetay = aksiyon("ADetay", QStringLiteral("&Detaylar"), &TFStdDev::ADetayExecute);
  AYazdir = aksiyon("AYazdir", QString::fromUtf8("Ya&zdır"), nullptr);
  AListele = aksiyon("AListele", QString::fromUtf8("&Gönder"), nullptr);
  AListele->setShortcut(QKeySequence());  // Alt+G is "&Göster"'s
  AFilitre = aksiyon("AFilitre", QStringLiteral("&Filitrele"), &TFStdDev::AFilitreExecute);
  Kapat = aksiyon("Kapat", QStringLiteral("Kapa&t"), &TFStdDev::KapatExecute);
  // Replaces the Alt+T that aksiyon took from the caption, so Escape is the only key of this
  // action.
  Kapat->setShortcut(QKeySequence(Qt::Key_Escape));
  AKaydet = aksiyon("AKaydet", QStringLiteral("&Kaydet"), &TFStdDev::AKaydetExecute);
  btnVazgec = aksiyon("btnVazgec", QString::fromUtf8("&Vazgeç"), &TFStdDev::BtnVazgecClick);
  AGor = aksiyon("AGor", QString::fromUtf8("&Göster"), &TFStdDev::AGorExecute);
  AYetkiler = aksiyon("AYetkiler", QString::fromUtf8("Form Yetki Tanımları"), &TFStdDev::AYetkilerExecute);
  // The same handler as AYetkiler: one action sits in the menu, this one on the caption bar. Only
  // this one has the key, because Qt treats a shortcut held by two enabled actions as ambiguous
  // and triggers neither.
  AYetkiler2 = aksiyon("AYetkiler2", QString::fromUtf8("Form Yetki Tanımları"), &TFStdDev::AYetkilerExecute);
  AYetkiler2->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y));
  AKayitGecmisi = aksiyon("AKayitGecmisi", QString::fromUtf8("Kayıt Geçmişi"), &TFStdDev::AKayitGecmisiExecute);
  AKayitGecmisi2 = aksiyon("AKayitGecmisi2", QString::fromUtf8("Kayıt Geçmişi"), &TFStdDev::AKayitGecmisiExecute);
  AZorunlu = aksiyon("AZorunlu", QString::fromUtf8("Zorunlu Alanları Seç"), &TFStdDev::AZorunluExecute);
  ARecSatirSil = aksiyon("ARecSatirSil", QStringLiteral("Satyr Sil"), &TFStdDev::ARecSatirSilExecute);
  AOtoEdit = aksiyon("AOtoEdit", QStringLiteral("Listeden Oto Edit"), nullptr);
  connect(AOtoEdit, &QAction::triggered, this, [this] { dsDBGAutoEdit = true; });
  // Save and new on the record page.
  auto* kaydetYeni = aksiyon("mnuKaydetYeni", QStringLiteral("Kaydet Yeni"), nullptr);
  kaydetYeni->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
  connect(kaydetYeni, &QAction::triggered, this, [this] {
    Guarded([&] {
      // The key works in the whole window, so the handler itself has to ignore it on the list and
      // detail pages and while there is no record dataset.
      if (Sayfa() != 1 || !tGrid) return;
      // Save and new needs the add right before anything is saved.
      if (!YetkiEkle) HataGoster(QStringLiteral("Yetkiniz Yok"));
      KaydetYeni = true;
      // Resets the flag on every way out, also when the required-field check or Post throws. It is
      // declared before the save, so KaydetYeni stays true through Post and AEkleExecute and falls
      // only at the end of the handler.
      struct Son {
        bool& b;
        ~Son() { b = false; }
      } son{KaydetYeni};
      // A record that is only being looked at goes into edit first, so the Post below runs for it.
      // Without the edit right, or on an empty dataset, the state stays dsBrowse, Post is skipped
      // and the handler goes on to the new record. A record already in insert or edit is posted as
      // it is.
      if (tGrid->state() == TDDSet::dsBrowse && YetkiYenile && !tGrid->IsEmpty()) tGrid->Edit();
      ZorunluAlanKontrol();
      if (tGrid->state() != TDDSet::dsBrowse) tGrid->Post();
      AEkleExecute();
    });
  });
  // Deleting by Ctrl+Delete is dropped, as in every list of the program.
  auto* ctrlDel = aksiyon("mnuCtrlDelete", QString(), nullptr);
  // The action has no handler: it takes the key combination and does nothing with it.
  ctrlDel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

  // The order of this list is the order of the buttons on the bar.
  for (QAction* a : {AEkle, AYenile, ASil, ASec, ACogalt, ADetay, AYazdir, AListele, AFilitre, AKaydet, btnVazgec, Kapat})
    BMBarSmlStd->addAction(a);
  auto* islem = new QMenu(QString::fromUtf8("İş&lemler"), this);
  islem->setObjectName(QStringLiteral("bbislem"));
  for (QAction* a : {AYetkiler, AKayitGecmisi, AZorunlu, AOtoEdit}) islem->addAction(a);
  BMBarCaption->addAction(AYetkiler2);
  BMBarCaption->addAction(AKayitGecmisi2);
  BMBarCaption->addAction(islem->menuAction());
}

// Builds the form from top to bottom: the order of the addWidget calls on lay is the order on
// screen, with caption bar, tool bar, date bar, pages and record bar. Widgets are stored in
// members because the later set-up steps and the handlers reach them there.
void TFStdDev::bilesenleriKur() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  StdMenu = new QMenuBar(this);
  StdMenu->setObjectName(QStringLiteral("StdMenu"));
  lay->setMenuBar(StdMenu);

  BMBarCaption = new QToolBar(this);
  BMBarCaption->setObjectName(QStringLiteral("BMBarCaption"));
  mnuFormCaption = new QLabel(this);
  mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
  QFont cf(QStringLiteral("Arial"));
  cf.setPixelSize(21);
  mnuFormCaption->setFont(cf);
  BMBarCaption->addWidget(mnuFormCaption);
  BESubeler = new QLineEdit(this);
  BESubeler->setObjectName(QStringLiteral("BESubeler"));
  BESubeler->setPlaceholderText(QString::fromUtf8("Şubeler"));
  BESubeler->setReadOnly(true);
  // addWidget returns the tool bar's action for the edit, and it is this action that is hidden. A
  // tool bar shows and hides its widgets through their actions, so code that shows the branch box
  // later must use the action too.
  BMBarCaption->addWidget(BESubeler)->setVisible(false);
  auto* subeDugme = BESubeler->addAction(QString::fromUtf8("…"), QLineEdit::TrailingPosition);
  subeDugme->setObjectName(QStringLiteral("BESubelerButton"));
  connect(subeDugme, &QAction::triggered, this, [this] { Guarded([&] { BESubelerPropertiesButtonClick(); }); });
  lay->addWidget(BMBarCaption);

  BMBarSmlStd = new QToolBar(this);
  BMBarSmlStd->setObjectName(QStringLiteral("BMBarSmlStd"));
  lay->addWidget(BMBarSmlStd);

  // Has to run before the next line, since it creates PStdT.
  tarihCubuguKur();
  lay->addWidget(PStdT);

  PC = new QTabWidget(this);
  PC->setObjectName(QStringLiteral("PC"));
  PC->setTabPosition(QTabWidget::South);
  // The three pages are made without a parent; addTab below hands them to PC, which then owns
  // them.
  TSG = new QWidget;
  TSG->setObjectName(QStringLiteral("TSG"));
  TSR = new QWidget;
  TSR->setObjectName(QStringLiteral("TSR"));
  TSD = new QWidget;
  TSD->setObjectName(QStringLiteral("TSD"));
  PC->addTab(TSG, QStringLiteral("Liste"));
  PC->addTab(TSR, QStringLiteral("Kayit"));
  PC->addTab(TSD, QStringLiteral("Detay"));
  lay->addWidget(PC, 1);

  // List page.
  auto* g = new QVBoxLayout(TSG);
  g->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(TSG);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->hide();
  g->addWidget(Panel1);
  cxStdGrid = new DataGrid(TSG);
  cxStdGrid->setObjectName(QStringLiteral("cxStdGrid"));
  cxStdGrid->view()->setObjectName(QStringLiteral("DBG"));
  cxStdGrid->setFilterRowVisible(true);
  cxStdGrid->view()->setToolTip(QStringLiteral("Filtrelemek için burayi kullaniniz"));
  cxStdGrid->setEmptyText(QStringLiteral("<Listelenecek Kayit Yok>"));
  cxStdGrid->setEditable(false);
  // The new-row line shows while the list accepts input (and the add right allows it).
  cxStdGrid->setNewItemRowText(ListeYeniSatirMetni());
  // The grid is not editable, so a click on the new-row line does not start a row in place but
  // takes the same path as the add button.
  connect(cxStdGrid, &DataGrid::newItemRequested, this, [this] { Guarded([&] { AEkleExecute(); }); });
  cxStdGrid->setGroupFootersVisible(true);
  // Several rows can be chosen at once, with Shift for a range and Ctrl for single rows.
  cxStdGrid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  g->addWidget(cxStdGrid, 1);
  TabG = new QTabBar(TSG);
  TabG->setObjectName(QStringLiteral("TabG"));
  TabG->setShape(QTabBar::RoundedSouth);
  TabG->hide();
  g->addWidget(TabG);
  GBAlt = new QWidget(TSG);
  GBAlt->setObjectName(QStringLiteral("GBAlt"));
  auto* ga = new QHBoxLayout(GBAlt);
  ga->setContentsMargins(4, 2, 4, 2);
  LCount = new QLabel(GBAlt);
  LCount->setObjectName(QStringLiteral("LCount"));
  ga->addWidget(LCount);
  GBAlt->hide();
  g->addWidget(GBAlt);

  // Record page: Panel3 takes the descendant's controls.
  auto* r = new QVBoxLayout(TSR);
  r->setContentsMargins(0, 0, 0, 0);
  Panel3 = new QWidget(TSR);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  r->addWidget(Panel3, 1);
  LC = new QWidget(TSR);
  LC->setObjectName(QStringLiteral("LC"));
  LC->hide();
  r->addWidget(LC);
  cxStdRGrid = new DataGrid(TSR);
  cxStdRGrid->setObjectName(QStringLiteral("cxStdRGrid"));
  cxStdRGrid->view()->setObjectName(QStringLiteral("RDBD"));
  cxStdRGrid->setFilterRowHint(QStringLiteral("Aramak Için Buraya Yaziniz"));
  cxStdRGrid->hide();
  r->addWidget(cxStdRGrid, 1);

  // Detail page.
  auto* d = new QVBoxLayout(TSD);
  d->setContentsMargins(0, 0, 0, 0);
  cxStdDGrid = new DataGrid(TSD);
  cxStdDGrid->setObjectName(QStringLiteral("cxStdDGrid"));
  cxStdDGrid->view()->setObjectName(QStringLiteral("DBD"));
  cxStdDGrid->setEmptyText(QString::fromUtf8("Kayıt Yok"));
  cxStdDGrid->setNewItemRowText(QString::fromUtf8("Yeni Kayıt İçin Buraya Tıklayınız"));
  connect(cxStdDGrid, &DataGrid::newItemRequested, this, [this] {
    Guarded([&] {
      BtnDEkleClick();
      // Focus returns to the detail grid only after the row was added; if BtnDEkleClick throws,
      // this step is skipped.
      cxStdDGrid->setFocus();
    });
  });
  d->addWidget(cxStdDGrid, 1);

  BMBarDBNav = new QToolBar(this);
  BMBarDBNav->setObjectName(QStringLiteral("BMBarDBNav"));
  mnuRecInfo = new QLabel(QStringLiteral("0/0"), this);
  mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
  BMBarDBNav->addWidget(mnuRecInfo);
  lay->addWidget(BMBarDBNav);
}

void TFStdDev::tarihCubuguKur() {
  PStdT = new QWidget(this);
  PStdT->setObjectName(QStringLiteral("PStdT"));
  auto* h = new QHBoxLayout(PStdT);
  h->setContentsMargins(4, 2, 4, 2);
  auto* periods = new QToolButton(PStdT);
  periods->setObjectName(QStringLiteral("mnuDatePeriods"));
  periods->setText(QString::fromUtf8("Tarih  Aralığı"));
  periods->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(periods);
  // The position in this list is the number given to mnuDatePeriodsClick: 0 is "Bugün", 1 "Bu
  // Hafta", 2 "Bu Ay", 3 "Geçen Ay" and 4 "Bu Yıl". The two buttons further down pass 2 and 1 as
  // fixed numbers, so a change of order here must be made there and in the handler as well.
  const QStringList names{QString::fromUtf8("Bugün"), QStringLiteral("Bu Hafta"), QStringLiteral("Bu Ay"),
                          QString::fromUtf8("Geçen Ay"), QString::fromUtf8("Bu Yıl")};
  for (int i = 0; i < names.size(); ++i)
    connect(menu->addAction(names[i]), &QAction::triggered, this, [this, i] { Guarded([&] { mnuDatePeriodsClick(i); }); });
  periods->setMenu(menu);
  h->addWidget(periods);
  SDTP1 = new QDateEdit(PStdT);
  SDTP1->setObjectName(QStringLiteral("SDTP1"));
  SDTP1->setToolTip(QStringLiteral("Ilk Tarih"));
  SDTP1->setCalendarPopup(true);
  SDTP1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  SDTP2 = new QDateEdit(PStdT);
  SDTP2->setObjectName(QStringLiteral("SDTP2"));
  SDTP2->setToolTip(QStringLiteral("Son Tarih"));
  SDTP2->setCalendarPopup(true);
  SDTP2->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  h->addWidget(SDTP1);
  h->addWidget(SDTP2);
  // This month and this week.
  auto* buAy = new QToolButton(PStdT);
  buAy->setObjectName(QStringLiteral("BBBuay"));
  buAy->setText(QStringLiteral("Bu Ay"));
  auto* buHafta = new QToolButton(PStdT);
  buHafta->setObjectName(QStringLiteral("bbOncekGun"));
  buHafta->setText(QStringLiteral("Bu Hafta"));
  buHafta->setToolTip(QString::fromUtf8("Önceki Gün"));
  h->addWidget(buAy);
  h->addWidget(buHafta);
  connect(buAy, &QToolButton::clicked, this, [this] { Guarded([&] { mnuDatePeriodsClick(2); }); });
  connect(buHafta, &QToolButton::clicked, this, [this] { Guarded([&] { mnuDatePeriodsClick(1); }); });
  auto* filtre = new QToolButton(PStdT);
  filtre->setObjectName(QStringLiteral("SpeedButton2"));
  filtre->setText(QStringLiteral("Filitrele"));
  h->addWidget(filtre);
  h->addStretch(1);
  // Connected after the date fields are set up, so building the bar does not call the handler.
  // Only the first date gets a change handler here; for SDTP2 this function connects none.
  connect(SDTP1, &QDateEdit::dateChanged, this, [this] { Guarded([&] { SDTP1Change(); }); });
  connect(filtre, &QToolButton::clicked, this, [this] { Guarded([&] { Filitrele(); }); });
  PStdT->hide();
}

void TFStdDev::listeGridiniBagla() {
  // The grid gets only a raw pointer to the owner; gridOwner_ keeps the object alive until the
  // destructor has detached the grid.
  gridOwner_ = std::make_unique<DDSetGridOwner>(tDBG);
  cxStdGrid->setOwner(gridOwner_.get());
  cxStdGrid->setModel(dsDBG);
  connect(cxStdGrid, &DataGrid::filterChanged, this,
          [this](const FilterCriteria& c) { Guarded([&] { DBGFilterChanged(c); }); });
  connect(cxStdGrid, &DataGrid::sortChanged, this, [this](const GridSortKeys& k) { Guarded([&] { DBGSortingChanged(k); }); });
  // The row given here goes straight to the model as a dataset row. It is made current before the
  // action runs, so that the action works on the activated record: in SecModu it is chosen,
  // otherwise AYenileExecute handles it.
  connect(cxStdGrid, &DataGrid::rowActivated, this, [this](int row) {
    Guarded([&] {
      dsDBG->setCurrentRow(row);
      if (SecModu) ASecExecute();
      else AYenileExecute();
    });
  });
  // The model's own activation (a view driven without the grid's keys) chooses as well.
  connect(cxStdGrid->view(), &QAbstractItemView::activated, this, [this](const QModelIndex& ix) {
    // Outside SecModu only rowActivated above acts, so an activation does not run AYenileExecute
    // from here too.
    if (!SecModu || !ix.isValid()) return;
    Guarded([&] {
      // The index comes from the view, whose rows can differ from those of the dataset once the
      // grid filters, sorts or groups. sourceRow translates it, and a negative result leaves the
      // current row alone.
      const int row = cxStdGrid->rows()->sourceRow(ix.row());
      if (row >= 0) dsDBG->setCurrentRow(row);
      ASecExecute();
    });
  });
  // The grid and its dataset share one current row; the grid tells of every move.
  connect(cxStdGrid, &DataGrid::currentRowChanged, this, [this](int) { Guarded([&] { tDBGAfterScroll(); }); });
  connect(TabG, &QTabBar::currentChanged, this, [this](int i) { Guarded([&] { TabGChange(i); }); });
}

void TFStdDev::kolonlariYarat(DataGrid* grid, TDDSet* ds) {
  QList<GridColumn> cols;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    // Hidden fields get no column, but i still counts them: with the second of three fields
    // hidden, the columns come from fields 0 and 2. A column's position is therefore not its field
    // index.
    if (!f->Visible) continue;
    cols << AlanKolonu(ds, i);
  }
  // Colours are set on the local list before the grid receives it.
  ColorLookupColumns(cols, ds);
  grid->setColumns(cols);
}

// Changes the columns in place, matching each to its field by name. Lookup fields get one
// background and calculated ones another; data fields, and columns without a field in ds, keep the
// background they came with.
void TFStdDev::ColorLookupColumns(QList<GridColumn>& cols, TDDSet* ds) {
  for (GridColumn& c : cols) {
    const TField* f = ds->FindField(c.fieldName);
    if (!f) continue;
    if (f->FieldKind == fkLookup) c.background = GridStilleri::cxStyleFilter();
    else if (f->FieldKind == fkCalculated || f->FieldKind == fkInternalCalc) c.background = GridStilleri::cxSCalculated();
  }
}

int TFStdDev::Sayfa() const {
  QWidget* w = PC->currentWidget();
  if (w && w == TSR) return 1;
  if (w && w == TSD) return 2;
  // Page 0 is the list, and also the answer when PC has no current page or shows one other than
  // the record and detail pages.
  return 0;
}

void TFStdDev::SayfaGoster(int page) {
  // The same numbers as Sayfa returns; any number other than 1 or 2 means the list.
  QWidget* w = page == 1 ? TSR : page == 2 ? TSD : TSG;
  // A page taken out of the tab widget has index -1, and the request is then ignored.
  if (w && PC->indexOf(w) >= 0) PC->setCurrentWidget(w);
}

void TFStdDev::dsDBGStateChange() {
  // Stays empty in dsBrowse, so going back to browsing clears the text of the state before.
  QString text;
  switch (tDBG->state()) {
    case TDDSet::dsInactive: text = QString::fromUtf8("Aktif Değil"); break;
    case TDDSet::dsEdit: text = QStringLiteral("Düzelt"); break;
    case TDDSet::dsInsert: text = QString::fromUtf8("Yeni Kayıt"); break;
    case TDDSet::dsCalcFields: text = QStringLiteral("dsCalcFields"); break;
    case TDDSet::dsFilter: text = QStringLiteral("Filtreleniyor"); break;
    case TDDSet::dsBrowse: break;
  }
  DurumYaz(text, 0);
  // Runs on each state change of tDBG, after the text, so that the actions follow the new state.
  AksiyonlariGuncelle();
}
