// TFStdAdo: components, pages and the list grid's binding.
#include "forms/stdado/StdAdo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/forms/FormML.h"
#include "forms/std/DDSetGridOwner.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"

// The dataset and its model are made before the widgets because the list page hands both to its
// grid while it is being built. The hooks on ML come last, so a key, show or close call from it
// meets a form whose construction steps have run.
TFStdAdo::TFStdAdo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FStdAdo"));
  setWindowTitle(QStringLiteral("FStdAdo"));
  resize(800, 560);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(9);
  setFont(f);
  ML = new TFormML(this);

  tDBG = new TDDSet(this);
  tDBG->setObjectName(QStringLiteral("tDBG"));
  // A list may hold a million rows: the grid reads windows of it.
  tDBG->eWindowRows = 200;
  // The model wraps tDBG for the grid; ListeVeriSeti later finds the way back from grid to dataset
  // through this class.
  dsDBG = new DDSetModel(tDBG, this);
  dsDBG->setObjectName(QStringLiteral("dsDBG"));

  // Fills the widget pointers, so the three calls that follow can rely on the pages, grids and
  // buttons being there.
  bilesenleriKur();
  kayitBaglantilariKur();
  tasarimKomutlariniKur();
  duzenKur();
  ML->TRecDDSET = tDBG;
  ML->OnKeyDown = [this](QKeyEvent* e) { return FormKeyDown(e); };
  ML->OnShow = [this] { FormShow(); };
  ML->OnClose = [this] { FormClose(); };
  // The answer leaves the guarded block through ok, captured by reference. It starts as true, and
  // nothing but a value returned by FormCloseQuery changes it.
  ML->OnCloseQuery = [this] {
    bool ok = true;
    Guarded([&] { ok = FormCloseQuery(); });
    return ok;
  };
}

// Child widgets are destroyed later, in the base class, when the members of this class are already
// gone. Whatever could still call back into the form is therefore cut here first, then the grids
// drop their models, and the grid owners are deleted last.
TFStdAdo::~TFStdAdo() {
  // The pickers lose the focus as the form goes: no filtering on the way out.
  for (QDateEdit* d : findChildren<QDateEdit*>()) d->disconnect(this);
  // The application object outlives the form. The base destructor would drop these connections
  // too, but only after this class's part has ended.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  for (DataGrid* g : {cxDBG, cxRDBD, cxDBD})
    if (g) g->setModel(nullptr);
  delete gridOwner_;
  delete rdbdOwner_;
  delete dbdOwner_;
}

// Follows the grid to the dataset it shows now, so a model exchanged on cxDBG is respected.
// Without a grid, without a model or with a model of another class the answer is tDBG, which means
// callers here can use the result without a null check.
TDDSet* TFStdAdo::ListeVeriSeti() const {
  TDDSet* ds = gridVeriSeti(cxDBG);
  return ds ? ds : tDBG;
}

// qobject_cast yields null both for a missing model and for one that is not a DDSetModel, so both
// cases return null. The record and detail grids start without a model and give null until they
// get one.
TDDSet* TFStdAdo::gridVeriSeti(DataGrid* grid) const {
  if (!grid) return nullptr;
  auto* m = qobject_cast<DDSetModel*>(grid->model());
  return m ? m->dataSet() : nullptr;
}

// Changes the filter text of the list's dataset and does not reopen it here. With eFilter "A=1"
// and filter "B=2" the result is "A=1 AND B=2"; with a blank eFilter it is just "B=2". A second
// call adds to the first, it does not replace it.
void TFStdAdo::SetCSRFilitre(const QString& filter) {
  // The opener's condition joins the designed one.
  TDDSet* ds = ListeVeriSeti();
  if (filter.trimmed().isEmpty()) return;
  ds->eFilter = ds->eFilter.trimmed().isEmpty() ? filter : ds->eFilter + QStringLiteral(" AND ") + filter;
}

// The key is stored in upper case, so "Kod" and "KOD" name the same entry and a reader of
// Lookuplar must search in upper case as well. QString::toUpper ignores the locale: i becomes a
// plain I, even on a Turkish system.
void TFStdAdo::LookupTanimla(const QString& field, const AdoLookup& l) { Lookuplar.insert(field.toUpper(), l); }

// The parent owns the button; placing it in a layout and connecting it are left to the caller. The
// name is read as Latin-1, while captions with Turkish letters arrive as ready QStrings. An empty
// hint sets no tooltip.
QPushButton* TFStdAdo::dugme(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

// Builds from top to bottom: menu bar, title box, then the tabs with their three pages. The
// context menu and the column-enter bindings come after the pages because they use the grids made
// there.
void TFStdAdo::bilesenleriKur() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  StdMenu = new QMenuBar(this);
  StdMenu->setObjectName(QStringLiteral("StdMenu"));
  lay->setMenuBar(StdMenu);

  Panel1 = new QGroupBox(QString::fromUtf8("Formun Adı"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* p1 = new QHBoxLayout(Panel1);
  p1->setContentsMargins(4, 2, 4, 2);
  p1->addStretch(1);
  // Takes the member pointer by reference, so one call both creates the label and fills the
  // member.
  auto label = [this, p1](QLabel*& l, const char* name, const QString& hint) {
    l = new QLabel(Panel1);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(hint);
    p1->addWidget(l);
  };
  label(LogImage, "LogImage", QString::fromUtf8("Log Tutma Aktif ; Kayıt Geçmişi İçin Tıklayınız"));
  label(GuvenlikImage, "GuvenlikImage", QString::fromUtf8("Güvenlik Sistemi Devrede, Yetkiler İçin Tıklayınız"));
  label(RapImg, "RapImg", QString::fromUtf8("Rapor Hazırlamak İçin Tıklayınız"));
  label(LOGO, "LOGO", QString());
  LogImage->hide();
  GuvenlikImage->hide();
  // A QLabel has no clicked signal; eventFilter turns the mouse release on these four into their
  // actions.
  for (QLabel* l : {LogImage, GuvenlikImage, RapImg, LOGO}) l->installEventFilter(this);
  btncevir = new QToolButton(Panel1);
  btncevir->setObjectName(QStringLiteral("btncevir"));
  btncevir->hide();
  SBHelp = new QToolButton(Panel1);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setToolTip(QStringLiteral("Yardım İçin Klikleyiniz"));
  SBHelp->hide();
  lay->addWidget(Panel1);

  PC = new QTabWidget(this);
  PC->setObjectName(QStringLiteral("PC"));
  // The pages are made without a parent, since addTab places them in the tab widget, which then
  // owns them.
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
  // Connected after the tabs are added: the first addTab on an empty QTabWidget already emits
  // currentChanged, and PCChange would then run before the pages have any content.
  connect(PC, &QTabWidget::currentChanged, this, [this] { Guarded([&] { PCChange(); }); });

  listeSayfasiKur();
  kayitSayfasiKur();
  detaySayfasiKur();
  menuKur();
  // The list and record grids report a column being entered; no such handler is bound for the
  // detail grid here.
  sutunGirisiBagla(cxDBG, &TFStdAdo::DBGColEnter);
  sutunGirisiBagla(cxRDBD, &TFStdAdo::RDBDColEnter);
}

namespace {
// Common start for the three grids. The outer grid and its inner view get separate object names,
// such as cxDBG and DBG. The caller still has to add the grid to a layout and give it a model and
// an owner.
DataGrid* gridYarat(QWidget* parent, const char* name, const char* view) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->view()->setObjectName(QString::fromLatin1(view));
  // Plain grids: no filter row, group box or footer; the title click is the form's.
  g->setFilterRowVisible(false);
  g->setGroupByBoxVisible(false);
  g->setFooterVisible(false);
  g->setHeaderSorting(false);
  g->setEditable(false);
  return g;
}
}  // namespace

// Stacks the page as button row, filter strip, grid, tab bar and search row. The grid alone has a
// stretch factor, so it takes the spare height.
void TFStdAdo::listeSayfasiKur() {
  auto* g = new QVBoxLayout(TSG);
  g->setContentsMargins(0, 0, 0, 0);
  g->setSpacing(0);
  Panel4 = new QWidget(TSG);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  auto* p4 = new QHBoxLayout(Panel4);
  p4->setContentsMargins(2, 2, 2, 2);
  NewRec = dugme(Panel4, "NewRec", QStringLiteral("&Ekle"), QStringLiteral("Yeni bir kayıt ekler"));
  EditRec = dugme(Panel4, "EditRec", QStringLiteral("&Yenile"), QString::fromUtf8("Seçili kaydı yeniler"));
  DeleteRec = dugme(Panel4, "DeleteRec", QStringLiteral(" &Sil"), QString::fromUtf8("Seçili kaydı siler"));
  SelectRec = dugme(Panel4, "SelectRec", QString::fromUtf8(" Se&ç"), QString::fromUtf8("Seçili kaydı gösterir"));
  CloneRec = dugme(Panel4, "CloneRec", QString::fromUtf8("Ç&oğalt"), QString::fromUtf8("Seçili kaydın kopyasını çıkarır"));
  BtnDetay = dugme(Panel4, "BtnDetay", QStringLiteral("&Detay"), QString::fromUtf8("Seçili kaydın detayını gösterir"));
  PrintRec = dugme(Panel4, "PrintRec", QStringLiteral("Ya&z"), QString::fromUtf8("Seçili kaydı yazdırır"));
  Report = dugme(Panel4, "Report", QStringLiteral("&Listele"), QString::fromUtf8("Listede olan kayıtları yazdırır"));
  btnFilitrele = dugme(Panel4, "btnFilitrele", QStringLiteral("&Filtrele"), QString::fromUtf8("Filtre koşullarını yazıp tıklayınız"));
  BtnPost = dugme(Panel4, "BtnPost", QStringLiteral("Kapa&t"), QString::fromUtf8("Formu kapatır"));
  SelectRecBYKCHE = dugme(Panel4, "SelectRecBYKCHE", QString::fromUtf8(" Se&Ç "));
  // This button is not in the list added to the layout below, so it stays hidden rather than lying
  // over the panel's corner.
  SelectRecBYKCHE->hide();
  for (QPushButton* b : {NewRec, EditRec, DeleteRec, SelectRec, CloneRec, BtnDetay, PrintRec, Report, btnFilitrele, BtnPost})
    p4->addWidget(b);
  p4->addStretch(1);
  g->addWidget(Panel4);
  connect(btnFilitrele, &QPushButton::clicked, this, [this] { Guarded([&] { btnFilitreleClick(); }); });
  connect(BtnPost, &QPushButton::clicked, this, [this] { Guarded([&] { BtnPostClick(); }); });

  // The filter edits lie over the columns, placed by hand as the columns move.
  PFilter = new QWidget(TSG);
  PFilter->setObjectName(QStringLiteral("PFilter"));
  // The strip has no layout, so a child keeps the geometry it is given. SBSil, for example, covers
  // x 0 to 12 and y 5 to 27 of the 30 pixels.
  PFilter->setFixedHeight(30);
  PFilter->installEventFilter(this);
  SBSil = new QToolButton(PFilter);
  SBSil->setObjectName(QStringLiteral("SBSil"));
  SBSil->setText(QStringLiteral("X"));
  SBSil->setToolTip(QString::fromUtf8("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
  SBSil->setGeometry(0, 5, 12, 22);
  // Without a focus policy a click on the button does not pull the focus out of a filter edit, so
  // the edit's focus-loss handling does not run ahead of the clearing.
  SBSil->setFocusPolicy(Qt::NoFocus);
  connect(SBSil, &QToolButton::clicked, this, [this] { Guarded([&] { SBSilClick(); }); });
  g->addWidget(PFilter);

  cxDBG = gridYarat(TSG, "cxDBG", "DBG");
  cxDBG->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // gridOwner_ is kept as a member because the destructor deletes it by hand.
  gridOwner_ = gridSahibiYarat(cxDBG, tDBG);
  cxDBG->setModel(dsDBG);
  g->addWidget(cxDBG, 1);
  // Qt item views receive their mouse events on the viewport, so a filter on the view itself would
  // miss the clicks.
  cxDBG->view()->viewport()->installEventFilter(this);
  connect(cxDBG, &DataGrid::titleClicked, this, [this](const QString& f) { Guarded([&] { DBGTitleClick(f); }); });
  // Column positions change by resizing, by a new header geometry and by horizontal scrolling.
  // These three connections place the filter edits again after each of them; without one of them
  // the edits would drift off their columns.
  connect(cxDBG->header(), &QHeaderView::sectionResized, this, [this] { filtreleriYerlestir(); });
  connect(cxDBG->header(), &QHeaderView::geometriesChanged, this, [this] { filtreleriYerlestir(); });
  connect(cxDBG->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { filtreleriYerlestir(); });
  // Carries the grid's row over to the model. A negative row means no current row and is ignored.
  // The comparison stops an echo: if setCurrentRow moves the grid in turn, the signal returns with
  // equal rows and ends here.
  connect(cxDBG, &DataGrid::currentRowChanged, this, [this](int row) {
    Guarded([&] {
      if (row >= 0 && row != dsDBG->currentRow()) dsDBG->setCurrentRow(row);
    });
  });

  TabG = new QTabBar(TSG);
  TabG->setObjectName(QStringLiteral("TabG"));
  TabG->hide();
  g->addWidget(TabG);
  // The bar is still empty here. A QTabBar emits currentChanged when its first tab is added, so
  // TabGChange must cope with a call at that moment.
  connect(TabG, &QTabBar::currentChanged, this, [this](int i) { Guarded([&] { TabGChange(i); }); });

  GBALt = new QWidget(TSG);
  GBALt->setObjectName(QStringLiteral("GBALt"));
  auto* ga = new QHBoxLayout(GBALt);
  ga->setContentsMargins(4, 2, 4, 2);
  BBul = dugme(GBALt, "BBul", QStringLiteral("&Bul"));
  EAra = new QLineEdit(GBALt);
  EAra->setObjectName(QStringLiteral("EAra"));
  LBul = new QLabel(GBALt);
  LBul->setObjectName(QStringLiteral("LBul"));
  LBul->hide();
  LCount = new QLabel(GBALt);
  LCount->setObjectName(QStringLiteral("LCount"));
  LCount->setToolTip(QString::fromUtf8("Tüm Kayıtlar İçin % Yazıp Filitreleyiniz..."));
  cbTarihFiltreVar = new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), GBALt);
  cbTarihFiltreVar->setObjectName(QStringLiteral("cbTarihFiltreVar"));
  cbTarihFiltreVar->setChecked(true);
  cbTarihFiltreVar->hide();
  EkFilitre = new QLabel(GBALt);
  EkFilitre->setObjectName(QStringLiteral("EkFilitre"));
  EkFilitre->setStyleSheet(QStringLiteral("background: #800000; color: white;"));
  EkFilitre->hide();
  SBEkFilitre = new QToolButton(GBALt);
  SBEkFilitre->setObjectName(QStringLiteral("SBEkFilitre"));
  SBEkFilitre->setText(QStringLiteral("..."));
  SBEkFilitre->setToolTip(QString::fromUtf8("Ek Filitreler Girmenizi Sağlar"));
  // The element type is spelled out because the list mixes buttons, labels, an edit and a check
  // box, from which the compiler cannot deduce a common pointer type.
  for (QWidget* w : std::initializer_list<QWidget*>{BBul, EAra, LBul, LCount, cbTarihFiltreVar, EkFilitre, SBEkFilitre})
    ga->addWidget(w);
  ga->addStretch(1);
  g->addWidget(GBALt);
  connect(BBul, &QPushButton::clicked, this, [this] { Guarded([&] { BBulClick(); }); });
  // textChanged also fires when code sets the text, so clearing EAra from the program runs
  // EAraChange too.
  connect(EAra, &QLineEdit::textChanged, this, [this] { Guarded([&] { EAraChange(); }); });
  // clicked, unlike toggled, stays silent on setChecked, so code can set the box without starting
  // the handler.
  connect(cbTarihFiltreVar, &QCheckBox::clicked, this, [this] { Guarded([&] { cbTarihFiltreVarClick(); }); });
  connect(SBEkFilitre, &QToolButton::clicked, this, [this] { Guarded([&] { SBEkFilitreClick(); }); });
}

// Panel3 and the grid cxRDBD have equal stretch. While the grid is hidden the panel takes the
// whole area; once it is shown they share the height.
void TFStdAdo::kayitSayfasiKur() {
  auto* r = new QVBoxLayout(TSR);
  r->setContentsMargins(0, 0, 0, 0);
  Panel3 = new QWidget(TSR);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  r->addWidget(Panel3, 1);
  cxRDBD = gridYarat(TSR, "cxRDBD", "RDBD");
  cxRDBD->hide();
  // No dataset is known yet, so the owner is created with null and the grid stays without a model.
  rdbdOwner_ = gridSahibiYarat(cxRDBD, nullptr);
  r->addWidget(cxRDBD, 1);
  PAltToplam = new QWidget(TSR);
  PAltToplam->setObjectName(QStringLiteral("PAltToplam"));
  PAltToplam->hide();
  r->addWidget(PAltToplam);
  // Panel3 gets no layout here, so the scroll area needs its geometry set by whoever shows it.
  SCB = new QScrollArea(Panel3);
  SCB->setObjectName(QStringLiteral("SCB"));
  SCB->hide();
  Panel5 = new QWidget(TSR);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  auto* p5 = new QHBoxLayout(Panel5);
  BtnKaydet = dugme(Panel5, "BtnKaydet", QStringLiteral("&Kaydet"));
  BtnVazgec = dugme(Panel5, "BtnVazgec", QString::fromUtf8("&Vazgeç"));
  BitBtn10 = dugme(Panel5, "BitBtn10", QStringLiteral("Kaydet ve &Yeni"));
  KYaz = dugme(Panel5, "KYaz", QString::fromUtf8("Kaydet ve Ya&zdır"));
  BitBtn22 = dugme(Panel5, "BitBtn22", QStringLiteral("Satır &Sil  "));
  for (QPushButton* b : {BtnKaydet, BtnVazgec, BitBtn10, KYaz, BitBtn22}) p5->addWidget(b);
  p5->addStretch(1);
  r->addWidget(Panel5);
}

// Mirrors the list page in a simpler form: grid, button row, search row. As on the record page,
// the grid gets neither dataset nor model yet.
void TFStdAdo::detaySayfasiKur() {
  auto* d = new QVBoxLayout(TSD);
  d->setContentsMargins(0, 0, 0, 0);
  cxDBD = gridYarat(TSD, "cxDBD", "DBD");
  dbdOwner_ = gridSahibiYarat(cxDBD, nullptr);
  d->addWidget(cxDBD, 1);
  Panel8 = new QWidget(TSD);
  Panel8->setObjectName(QStringLiteral("Panel8"));
  auto* p8 = new QHBoxLayout(Panel8);
  BtnAdd = dugme(Panel8, "BtnAdd", QStringLiteral("&Ekle"));
  BitBtn3 = dugme(Panel8, "BitBtn3", QStringLiteral("&Yenile"));
  BitBtn4 = dugme(Panel8, "BitBtn4", QStringLiteral(" &Sil  "));
  BitBtn5 = dugme(Panel8, "BitBtn5", QString::fromUtf8(" Se&ç "));
  BitBtn6 = dugme(Panel8, "BitBtn6", QString::fromUtf8("Ç&oğalt"));
  BitBtn7 = dugme(Panel8, "BitBtn7", QString::fromUtf8("Ya&zdır"));
  BitBtn9 = dugme(Panel8, "BitBtn9", QStringLiteral("&Yenile"));
  BitBtn8 = dugme(Panel8, "BitBtn8", QStringLiteral("&Excel"));
  BitBtn1 = dugme(Panel8, "BitBtn1", QStringLiteral("&Kapat"));
  for (QPushButton* b : {BtnAdd, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn9, BitBtn8, BitBtn1}) p8->addWidget(b);
  d->addWidget(Panel8);
  GB1 = new QWidget(TSD);
  GB1->setObjectName(QStringLiteral("GB1"));
  auto* gb = new QHBoxLayout(GB1);
  LCountD = new QLabel(GB1);
  LCountD->setObjectName(QStringLiteral("LCountD"));
  DBakiye = new QLabel(GB1);
  DBakiye->setObjectName(QStringLiteral("DBakiye"));
  EAraD = new QLineEdit(GB1);
  EAraD->setObjectName(QStringLiteral("EAraD"));
  SpeedButton2 = dugme(GB1, "SpeedButton2", QStringLiteral("&Bul"));
  for (QWidget* w : std::initializer_list<QWidget*>{LCountD, DBakiye, EAraD, SpeedButton2}) gb->addWidget(w);
  d->addWidget(GB1);
}

// Builds one popup shared by the three grids, so those must exist before this runs. The actions
// receive a text and an object name here, but no handler.
void TFStdAdo::menuKur() {
  PupM = new QMenu(this);
  PupM->setObjectName(QStringLiteral("PupM"));
  // A null pointer ends each group. The width 6 fits the longest group, five texts plus its
  // terminator; a sixth text there needs a wider array, or the loop below would run past the row.
  const char* const groups[][6] = {
      {"Kayıt Tarihçesi (Log)", nullptr},
      {"Liste Çıktısı Dizaynını Göster", "Liste Çıktısını Otomaik Dizayn Et", "Kayıt Yaz Formu Dizaynı",
       "Detay Listesi Rapor Dizaynı", "Detay Listesi Kayıt Yaz Formu ", nullptr},
      {"Formda Gözükecek Alanları Seç", "Form Tasarım Dosyasını Aç", "Form Tasarımını Kaydet", "Language Design", nullptr},
      {"Tüm Kayıtları Seçili Yap", "Aktif Parametreler", "Telefon Rehberi", "Hesap Makinesi", nullptr},
      {"Yetki Tanımları", "Rapor Tasarımı", nullptr}};
  bool first = true;
  for (const auto& group : groups) {
    // Separators go between groups, not before the first: five groups give four separators.
    if (!first) PupM->addSeparator();
    first = false;
    for (const char* const* t = group; *t; ++t) {
      QAction* a = PupM->addAction(QString::fromUtf8(*t));
      // The caption doubles as the object name, with outer blanks removed: "Detay Listesi Kayıt
      // Yaz Formu " is found without its trailing blank. Changing a caption therefore changes the
      // name by which the action is looked up.
      a->setObjectName(QString::fromUtf8(*t).trimmed());
    }
  }
  for (DataGrid* g : {cxDBG, cxRDBD, cxDBD}) {
    g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal's position is in viewport coordinates, so the viewport has to
    // map it. Mapping through the view would shift the menu by the header's size.
    connect(g->view(), &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { PupM->popup(g->view()->viewport()->mapToGlobal(p)); });
  }
}

// Gives 0 for the list, 1 for the record and 2 for the detail page. It compares widgets rather
// than tab indexes: with the record tab removed, the detail page has index 1 but still returns 2.
// The check on w keeps an empty tab widget from matching a null page pointer.
int TFStdAdo::Sayfa() const {
  QWidget* w = PC->currentWidget();
  if (w && w == TSR) return 1;
  if (w && w == TSD) return 2;
  return 0;
}

// Counterpart of Sayfa, with the same numbers; any number other than 1 or 2 means the list. A page
// that is not among the tabs has index -1 and the current page stays. A real change of page
// triggers PCChange through the tab signal.
void TFStdAdo::SayfaGoster(int page) {
  QWidget* w = page == 1 ? TSR : page == 2 ? TSD : TSG;
  if (w && PC->indexOf(w) >= 0) PC->setCurrentWidget(w);
}

// Stores the modifier keys of the latest press in the list, where they stay until the next one. Qt
// delivers the second press of a double click as a separate event type, so that one does not
// update them.
void TFStdAdo::DBGMouseDown(QMouseEvent* e) {
  // The keys alone: the buttons are no shift state of the form's.
  ShiftDurumu = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool TFStdAdo::eventFilter(QObject* o, QEvent* e) {
  // The labels and the filter strip are watched before the grid is created, so events can arrive
  // here while cxDBG is still null.
  if (cxDBG && o == cxDBG->view()->viewport()) {
    if (e->type() == QEvent::MouseButtonPress) DBGMouseDown(static_cast<QMouseEvent*>(e));
    if (e->type() == QEvent::MouseButtonDblClick && TSR) {
      // Beside a record page a double click opens the record there, editable grid or not.
      const QModelIndex idx = cxDBG->view()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
      // Below the last row indexAt returns an invalid index, and the click takes the normal path.
      // On a row, returning true consumes the event, so the view does not react to the same double
      // click as well.
      if (idx.isValid()) {
        emit cxDBG->view()->rowActivated(idx.row());
        return true;
      }
    }
    return QWidget::eventFilter(o, e);
  }
  if (o == PFilter && e->type() == QEvent::MouseButtonDblClick) Guarded([&] { PFilterDblClick(); });
  if (e->type() == QEvent::MouseButtonRelease)
    Guarded([&] {
      // The fixed labels are recognised by pointer, others by the dynamic property RFEtiket. An
      // object without that property yields an invalid variant, which reads as false, so releases
      // on other watched objects do nothing here. The event is passed on afterwards in either
      // case.
      if (o == LogImage) LogImageClick();
      else if (o == GuvenlikImage) YetkiTanmlar1Click();
      else if (o == RapImg) RaporTasarm1Click();
      else if (o == LOGO) LOGOClick();
      else if (o->property("RFEtiket").toBool()) LClickEvent(qobject_cast<QLabel*>(o));
    });
  return QWidget::eventFilter(o, e);
}
