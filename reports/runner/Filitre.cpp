/*
 * Builds the report criteria window and handles its opening, closing, output choice and keyboard.
 * The constructor creates and connects the widgets; showing the form then calls FormShow through
 * ML, which loads the report named in RaporAdi, so that name must be set before. BtnRaporla saves
 * the text on the design page and runs the report on the other one. FFilitre, RaporKosullari and
 * RaporBasligi are shared with other code, and the window empties the last two when it goes.
 */
#include "reports/runner/Filitre.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/rights/Rights.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/ActionGuard.h"

// Holds the window constructed last; null before the first and after that one is destroyed.
TFFilitre* FFilitre = nullptr;

namespace {

// The position in this table is the button id and the value of CiktiTuru(), while the captions
// count from 1: "&3 Excele Gönder" is kind 2. calistir tests these numbers, so reordering the
// entries changes what each choice does.
const char* const kTurler[TFFilitre::kTur] = {"&1 Ekran I",       "&2 Ekran II",    "&3 Excele Gönder", "&4 Dosyaya Ekle",
                                              "&5 Grafik Çiz",    "&6 XML Oluştur", "&7 Fast Report",   "&8 Fast Report3"};

// Auto-default is off, so a focused button does not become the dialog's default; what Enter does
// is decided in keyPressEvent.
QPushButton* dugme(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

QLineEdit* kutu(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

TFFilitre::TFFilitre(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FFilitre"));
  setWindowTitle(QStringLiteral("Sorgu"));
  FFilitre = this;
  auto* root = new QVBoxLayout(this);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* pl = new QHBoxLayout(Panel1);
  LBaslik = new QLabel(QStringLiteral("Alinacak Rapor Adi"), Panel1);
  LBaslik->setObjectName(QStringLiteral("LBaslik"));
  pl->addWidget(LBaslik, 1);
  BtnYetkiler = dugme(Panel1, "BtnYetkiler", QStringLiteral("Yetkiler"));
  BtnGuncelle = dugme(Panel1, "BtnGuncelle", QString::fromUtf8("Güncelle"));
  BtnUpload = dugme(Panel1, "BtnUpload", QStringLiteral("&Upload"));
  for (QPushButton* b : {BtnYetkiler, BtnGuncelle, BtnUpload}) pl->addWidget(b);
  root->addWidget(Panel1);

  PC = new QTabWidget(this);
  PC->setObjectName(QStringLiteral("PC"));
  TSRapor = new QWidget(PC);
  TSRapor->setObjectName(QStringLiteral("TSRapor"));
  TSTasarim = new QWidget(PC);
  TSTasarim->setObjectName(QStringLiteral("TSTasarim"));
  PC->addTab(TSRapor, QStringLiteral("Rapor"));
  PC->addTab(TSTasarim, QString::fromUtf8("&Tasarım"));
  root->addWidget(PC, 1);

  auto* rl = new QVBoxLayout(TSRapor);
  auto* grid = new QGridLayout;
  // One line per row, its value names beside the values: the form fits a 768-pixel screen.
  grid->addWidget(new QLabel(QString::fromUtf8("İlk Değer"), TSRapor), 0, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("Son Değer"), TSRapor), 0, 4);
  // Grid row 0 holds the headings, so criterion i sits in row i + 1. The object names follow the
  // index: for i = 2 they are EDeger2, EDeger2s, EDeger2adi and EDeger2sadi.
  for (int i = 0; i < kSatir; ++i) {
    const QString n = QString::number(i);
    TableCB[i] = new QComboBox(TSRapor);
    TableCB[i]->setObjectName(QStringLiteral("TableCB") + n);
    TableCB[i]->setEditable(false);
    EDeger[i] = kutu(TSRapor, QStringLiteral("EDeger") + n);
    BtnCopy[i] = dugme(TSRapor, qPrintable(QStringLiteral("BtnCopy") + n), QStringLiteral(">"));
    // Keeps Tab and Enter moving from the first value straight to the last value.
    BtnCopy[i]->setFocusPolicy(Qt::NoFocus);
    EDegers[i] = kutu(TSRapor, QStringLiteral("EDeger") + n + QLatin1Char('s'));
    EDegeradi[i] = new QLabel(TSRapor);
    EDegeradi[i]->setObjectName(QStringLiteral("EDeger") + n + QStringLiteral("adi"));
    EDegersadi[i] = new QLabel(TSRapor);
    EDegersadi[i]->setObjectName(QStringLiteral("EDeger") + n + QStringLiteral("sadi"));
    // Radio buttons exclude each other within one parent, so every row needs its own box. It
    // starts hidden with Ve checked, which Girdi reads as veya = false.
    RGBaglac[i] = new QGroupBox(TSRapor);
    RGBaglac[i]->setObjectName(QStringLiteral("RGBaglac") + n);
    auto* bl = new QHBoxLayout(RGBaglac[i]);
    auto* ve = new QRadioButton(QStringLiteral("Ve"), RGBaglac[i]);
    ve->setChecked(true);
    RGBaglacVeya[i] = new QRadioButton(QStringLiteral("Veya"), RGBaglac[i]);
    bl->addWidget(ve);
    bl->addWidget(RGBaglacVeya[i]);
    RGBaglac[i]->hide();
    // Room for 18 digits is held while the names are empty, so the columns shift less when
    // degerAdimi fills them.
    for (QLabel* l : {EDegeradi[i], EDegersadi[i]}) l->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 18);
    grid->addWidget(TableCB[i], i + 1, 0);
    grid->addWidget(EDeger[i], i + 1, 1);
    grid->addWidget(EDegeradi[i], i + 1, 2);
    grid->addWidget(BtnCopy[i], i + 1, 3);
    grid->addWidget(EDegers[i], i + 1, 4);
    grid->addWidget(EDegersadi[i], i + 1, 5);
    grid->addWidget(RGBaglac[i], i + 1, 6);
    connect(BtnCopy[i], &QPushButton::clicked, this, [this, i] { EDegers[i]->setText(EDeger[i]->text()); });
    // Both value boxes send their keys through eventFilter, where the arrow keys step the value.
    EDeger[i]->installEventFilter(this);
    EDegers[i]->installEventFilter(this);
  }
  // This signal also fires when code fills the combo; okunuyor_ keeps such changes from opening
  // the department list.
  connect(TableCB[0], &QComboBox::currentTextChanged, this, [this] {
    if (!okunuyor_) Guarded([this] { devamListesi(); });
  });
  rl->addLayout(grid);

  GBEkKosul = new QGroupBox(QString::fromUtf8("Ek Koşullar"), TSRapor);
  GBEkKosul->setObjectName(QStringLiteral("GBEkKosul"));
  auto* el = new QGridLayout(GBEkKosul);
  EkWhere = kutu(GBEkKosul, QStringLiteral("EkWhere"));
  EkWhere->setPlaceholderText(QString::fromUtf8("Örnek : AND KODU LIKE 'A*' AND TUTAR > 0"));
  EkWhere->setToolTip(EkWhere->placeholderText());
  OrderByEdit = kutu(GBEkKosul, QStringLiteral("OrderByEdit"));
  GruplaE = kutu(GBEkKosul, QStringLiteral("GruplaE"));
  ESS = kutu(GBEkKosul, QStringLiteral("ESS"));
  el->addWidget(EkWhere, 0, 0, 1, 4);
  // The label's mnemonic (Alt+S) focuses the sort field.
  auto* siralaEtiketi = new QLabel(QString::fromUtf8("Göre &Sırala"), GBEkKosul);
  siralaEtiketi->setBuddy(OrderByEdit);
  el->addWidget(siralaEtiketi, 1, 0);
  el->addWidget(OrderByEdit, 1, 1);
  el->addWidget(new QLabel(QStringLiteral("Göre Grupla"), GBEkKosul), 1, 2);
  el->addWidget(GruplaE, 1, 3);
  el->addWidget(new QLabel(QString::fromUtf8("Sayfadaki Satır Sayısı"), GBEkKosul), 2, 0);
  el->addWidget(ESS, 2, 1);
  // A QGroupBox that is not checkable has no click signal, so eventFilter turns a mouse press into
  // GBEkKosulClick.
  GBEkKosul->installEventFilter(this);
  rl->addWidget(GBEkKosul);

  RGCiktiTuru = new QGroupBox(QString::fromUtf8("Çıktı Şekli"), TSRapor);
  RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
  auto* tl = new QGridLayout(RGCiktiTuru);
  CiktiTurleri = new QButtonGroup(this);
  // The id given to each button is the output kind. Kind 5 goes to row 1 (5 % 4), column 1 (5 /
  // 4).
  for (int k = 0; k < kTur; ++k) {
    auto* r = new QRadioButton(QString::fromUtf8(kTurler[k]), RGCiktiTuru);
    r->setObjectName(QStringLiteral("RGCiktiTuru%1").arg(k));
    CiktiTurleri->addButton(r, k);
    tl->addWidget(r, k % 4, k / 4);  // two columns
  }
  CiktiTurleri->button(0)->setChecked(true);
  // idClicked fires on a user's click but not on setChecked(), so code that calls SetCiktiTuru has
  // to call DizaynButonuKurali itself, as keyPressEvent does.
  connect(CiktiTurleri, &QButtonGroup::idClicked, this, [this] { Guarded([this] { DizaynButonuKurali(); }); });
  rl->addWidget(RGCiktiTuru);
  DBG = new QTableView(TSRapor);
  DBG->setObjectName(QStringLiteral("DBG"));
  DBG->hide();
  rl->addWidget(DBG);

  auto* dl = new QVBoxLayout(TSTasarim);
  auto* nl = new QHBoxLayout;
  nl->addWidget(new QLabel(QStringLiteral("Dosya Adi :"), TSTasarim));
  NRaporAdi = kutu(TSTasarim, QStringLiteral("NRaporAdi"));
  NRaporAdi->setReadOnly(true);
  nl->addWidget(NRaporAdi, 1);
  CBSatirKaydir = new QCheckBox(QString::fromUtf8("Satırları Kaydır"), TSTasarim);
  CBSatirKaydir->setObjectName(QStringLiteral("CBSatirKaydir"));
  nl->addWidget(CBSatirKaydir);
  dl->addLayout(nl);
  MMTasarim = new QPlainTextEdit(TSTasarim);
  MMTasarim->setObjectName(QStringLiteral("MMTasarim"));
  MMTasarim->setLineWrapMode(QPlainTextEdit::NoWrap);
  dl->addWidget(MMTasarim, 1);
  connect(CBSatirKaydir, &QCheckBox::toggled, this, [this](bool on) {
    MMTasarim->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });

  auto* bottom = new QHBoxLayout;
  BtnYeniRaporFormati = dugme(this, "BtnYeniRaporFormati", QString::fromUtf8("Yeni Rapor Formatı"));
  BtnYeniRaporFormati->hide();
  BtnRaporla = dugme(this, "BtnRaporla", QStringLiteral("&Raporla"));
  BtnKapat = dugme(this, "BtnKapat", QStringLiteral("&Kapat"));
  BtnMenuyeEkle = dugme(this, "BtnMenuyeEkle", QString::fromUtf8("&Menüye Ekle"));
  BtnDizayn = dugme(this, "BtnDizayn", QStringLiteral("&Dizayn"));
  BtnDizayn->hide();
  for (QPushButton* b : {BtnYeniRaporFormati, BtnMenuyeEkle, BtnDizayn}) bottom->addWidget(b);
  bottom->addStretch(1);
  bottom->addWidget(BtnRaporla);
  bottom->addWidget(BtnKapat);
  root->addLayout(bottom);

  // The handler pointer is copied into the connection, and each of these handlers runs inside
  // Guarded like the other actions of the form.
  auto bind = [this](QPushButton* b, void (TFFilitre::*fn)()) {
    connect(b, &QPushButton::clicked, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
  };
  bind(BtnRaporla, &TFFilitre::BtnRaporlaClick);
  bind(BtnKapat, &TFFilitre::BtnKapatClick);
  bind(BtnMenuyeEkle, &TFFilitre::BtnMenuyeEkleClick);
  bind(BtnYetkiler, &TFFilitre::BtnYetkilerClick);
  bind(BtnGuncelle, &TFFilitre::BtnGuncelleClick);
  bind(BtnUpload, &TFFilitre::BtnUploadClick);
  bind(BtnYeniRaporFormati, &TFFilitre::BtnYeniRaporFormatiClick);
  bind(BtnDizayn, &TFFilitre::BtnDizaynClick);
  // Connected only after both tabs exist: adding the first tab already emits currentChanged, and
  // PCChange would otherwise run on a half-built form.
  connect(PC, &QTabWidget::currentChanged, this, [this](int p) { Guarded([this, p] { PCChange(p); }); });
  resize(760, 640);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { FormShow(); };
}

// The shared texts are cleared here as well because BtnKapat ends the dialog through reject(),
// which sends no close event. FFilitre is reset only if it still names this window: with A built
// and then B, destroying A leaves B registered.
TFFilitre::~TFFilitre() {
  if (FFilitre == this) FFilitre = nullptr;
  RaporKosullari.clear();
  RaporBasligi.clear();
}

// checkedId() is -1 when no button is checked; that counts as kind 0.
int TFFilitre::CiktiTuru() const { return qMax(0, CiktiTurleri->checkedId()); }

// Out-of-range kinds go to the nearest end: -1 selects 0 and 9 selects 7.
void TFFilitre::SetCiktiTuru(int kind) {
  if (auto* b = CiktiTurleri->button(qBound(0, kind, kTur - 1))) b->setChecked(true);
}

// The report is read before the design button is set, because that rule uses the file name and the
// output kind that reading settles.
void TFFilitre::FormShow() {
  ML->FormShow();
  // The lines per page are a setting of this PC, 75 when none is stored; calistir writes the field
  // back before a list output.
  ESS->setText(PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
  Guarded([this] { RaporuOku(); });
  // Row 0 may be locked, in which case row 1 gets the focus; with both locked the focus stays
  // where it was.
  for (int i = 0; i < 2; ++i)
    if (TableCB[i]->isEnabled()) {
      TableCB[i]->setFocus();
      break;
    }
  Guarded([this] { DizaynButonuKurali(); });
}

void TFFilitre::BtnRaporlaClick() {
  if (PC->currentWidget() == TSTasarim) return tasarimiKaydet();
  FiltreRaporuCalistir();
}

void TFFilitre::BtnKapatClick() { reject(); }

void TFFilitre::closeEvent(QCloseEvent* e) {
  RaporKosullari.clear();
  RaporBasligi.clear();
  QDialog::closeEvent(e);
}

// Two separate rules. Below level 6 the output kind plays no part: the button appears only if the
// setting is "1" and the user's group holds the right on the design file, and it is not hidden
// again here. From level 6 on it follows the kind and shows for 7 alone. The design name swaps the
// last extension: "Stok.Liste.RPR" gives "Stok.Liste.FR3".
void TFFilitre::DizaynButonuKurali() {
  const QString design = RaporAdi.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".FR3");
  if (KullaniciSeviyesi < 6) {
    const bool limited = ConfigOku(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Dizayn Yetkisi Sinirli"),
                                   QStringLiteral("0")) == QLatin1String("1");
    if (limited && YenileYetkisiVar(FSDM ? FSDM->UserG : QString(), design)) BtnDizayn->show();
    return;
  }
  BtnDizayn->setVisible(CiktiTuru() == 7);
}

void TFFilitre::keyPressEvent(QKeyEvent* e) {
  // Alt+1 ... Alt+8 choose the output kind wherever the focus is.
  if (e->modifiers() == Qt::AltModifier && e->key() >= Qt::Key_1 && e->key() < Qt::Key_1 + kTur) {
    SetCiktiTuru(e->key() - Qt::Key_1);
    Guarded([this] { DizaynButonuKurali(); });
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    // In the design text Enter is not a step to the next field.
    if (f == MMTasarim) return QDialog::keyPressEvent(e);
    // Enter moves on; from the last field it runs the report.
    if (f == ESS || f == GruplaE || qobject_cast<QRadioButton*>(f)) {
      // Going through click() keeps the choice between saving and running in BtnRaporlaClick.
      BtnRaporla->click();
      return;
    }
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(e);
}
