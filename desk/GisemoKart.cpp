/*
 * Runs the desk window where cards are looked up, made and prepared for loading money. The first
 * show leads to FormShow: login, settings, tables and stay, then card types and product tiles, in
 * that order because later steps use what earlier ones set. From then on the window turns on one
 * piece of state, the card id in LRezKisiId: LoadCardInfo fills or clears it, UpdateButtons
 * derives the buttons from it, and KartYap makes a card only while it is empty. Button and menu
 * handlers run inside Guarded, so they can stop an operation by throwing.
 */
#include "desk/GisemoKart.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/data/WriteScope.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormOpeners.h"
#include "core/lang/LangDict.h"
#include "core/login/FLogin.h"
#include "core/login/LoginState.h"
#include "core/setup/OnBuroTablolari.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "platform/decimal/Para.h"
#include "desk/GisemoAyarlari.h"
#include "desk/GisemoTablolari.h"
#include "desk/KartNo.h"
#include "desk/MasaOkuma.h"
#include "desk/UrunKutulari.h"
#include "platform/os/Clock.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "platform/ui/ProgramEnd.h"

TFGisemoKart* FGisemoKart = nullptr;

namespace {
const QString kUcretsiz = QString::fromUtf8("Ücretsiz");
const QString kCocuk = QString::fromUtf8("Çocuk");

template <class T>
T* named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}
}  // namespace

// With Yapim::Hemen the controls are made here; otherwise Kur waits until LoginAc has a successful
// login, and code that uses EKartNo or the buttons must not run before that.
TFGisemoKart::TFGisemoKart(QWidget* parent, Yapim yapim) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FGisemoKart"));
  setWindowTitle(QStringLiteral("Norvane Gisemo"));
  if (yapim == Yapim::Hemen) Kur();
  SB = new QStatusBar(this);
  SB->setObjectName(QStringLiteral("SB"));
  setStatusBar(SB);
  resize(1024, 700);
  FGisemoKart = this;
  SetFormTabHost(this);
}

TFGisemoKart::~TFGisemoKart() {
  if (FormTabHost() == this) SetFormTabHost(nullptr);
  if (FGisemoKart == this) FGisemoKart = nullptr;
}

void TFGisemoKart::Kur() {
  // EKartNo stands for the whole form: FormuKur creates it, so a non-null pointer means the
  // controls exist and a second call does nothing.
  if (EKartNo) return;
  FormuKur();
  MenuKur();
  // A window not yet on screen needs no more, as Qt shows the children together with it. Controls
  // added to a visible window have to be shown by the code below, which leaves out separate
  // windows and children hidden on purpose.
  if (!isVisible()) return;
  // Made in the first show, after the window was laid out: what Qt would show and lay out
  // on its next turn is shown and laid out now, so the form is whole as its show returns.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))) w->setVisible(true);
  layout()->activate();
}

// Builds the widgets, then the product dataset, then the connections, since each part needs
// objects made before it. Buttons that depend on whether a card is loaded start disabled until
// UpdateButtons runs.
void TFGisemoKart::FormuKur() {
  auto* central = named(new QWidget(this), "pnlMain");
  auto* main = new QHBoxLayout(central);

  // Left: the card.
  auto* left = new QVBoxLayout;
  Label1 = named(new QLabel(QString::fromUtf8("Gisemo Kartı Hazırla"), central), "Label1");
  QFont big = Label1->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  Label1->setFont(big);
  left->addWidget(Label1);

  auto* noRow = new QHBoxLayout;
  auto* lNo = named(new QLabel(QStringLiteral("Kart No :"), central), "lblKartNo");
  EKartNo = named(new QLineEdit(central), "EKartNo");
  QFont mid = EKartNo->font();
  mid.setPointSize(mid.pointSize() + 4);
  EKartNo->setFont(mid);
  lNo->setBuddy(EKartNo);
  btnKontrol = named(new QPushButton(QStringLiteral("Kontrol Et"), central), "btnKontrol");
  noRow->addWidget(lNo);
  noRow->addWidget(EKartNo, 1);
  noRow->addWidget(btnKontrol);
  left->addLayout(noRow);

  GroupBox1 = named(new QGroupBox(QStringLiteral("Kart Bilgileri"), central), "GroupBox1");
  auto* form = new QFormLayout(GroupBox1);
  EAd = named(new QLineEdit(GroupBox1), "EAd");
  ESoyad = named(new QLineEdit(GroupBox1), "ESoyad");
  txtTel = named(new QLineEdit(GroupBox1), "txtTel");
  CbKartTuru = named(new QComboBox(GroupBox1), "CbKartTuru");
  CbKartTuru->setEditable(true);
  CbKartTuru->setInsertPolicy(QComboBox::NoInsert);
  CbKartTuru->addItems({kUcretsiz, kCocuk});
  // Index 1 is Çocuk. KartTurleriniKur relies on that position when it replaces the entry.
  CbKartTuru->setCurrentIndex(1);
  LRezKisiId = named(new QLabel(GroupBox1), "LRezKisiId");
  LBakiye = named(new QLabel(QStringLiteral("0,00"), GroupBox1), "LBakiye");
  LBakiye->setFont(mid);
  LAnlikKart = named(new QLabel(GroupBox1), "LAnlikKart");
  LAnlikKart->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
  form->addRow(QString::fromUtf8("Adı :"), EAd);
  form->addRow(QString::fromUtf8("Soyadı :"), ESoyad);
  form->addRow(QStringLiteral("Telefon :"), txtTel);
  form->addRow(QString::fromUtf8("Kart Türü"), CbKartTuru);
  form->addRow(QStringLiteral("Bakiye :"), LBakiye);
  form->addRow(QString(), LAnlikKart);
  form->addRow(QString(), LRezKisiId);
  left->addWidget(GroupBox1);

  auto* cardButtons = new QHBoxLayout;
  btnKaydet = named(new QPushButton(QStringLiteral("Kart Yap"), central), "btnKaydet");
  btnAnlik = named(new QPushButton(QStringLiteral("Anlik Kart"), central), "btnAnlik");
  btnBul = named(new QPushButton(QStringLiteral("Bul"), central), "btnBul");
  btnHarcamalar = named(new QPushButton(QStringLiteral("Harcamalar"), central), "btnHarcamalar");
  for (QPushButton* b : {btnKaydet, btnAnlik, btnBul, btnHarcamalar}) cardButtons->addWidget(b);
  btnKaydet->setEnabled(false);
  btnAnlik->setEnabled(false);
  btnHarcamalar->setEnabled(false);
  left->addLayout(cardButtons);
  left->addStretch(1);
  main->addLayout(left, 1);

  // Right: the products and the money.
  auto* right = new QVBoxLayout;
  auto* pnlUrun = named(new QGroupBox(QString::fromUtf8("Gisemo Ürünleri"), central), "pnlUrunler");
  auto* pl = new QVBoxLayout(pnlUrun);
  DBG = named(new TUrunKutulari(pnlUrun), "DBG");
  pl->addWidget(DBG);
  right->addWidget(pnlUrun, 1);

  auto* money = new QFormLayout;
  ETutar = named(new QLineEdit(central), "ETutar");
  ETutar->setFont(mid);
  ETutar->setAlignment(Qt::AlignRight);
  ETutar->setPlaceholderText(QStringLiteral("0,00"));
  cbOdemeSekli = named(new QComboBox(central), "cbOdemeSekli");
  cbOdemeSekli->addItems({QStringLiteral("Nakit"), QStringLiteral("Kredi Karti")});
  txtDepozit = named(new QComboBox(central), "txtDepozit");
  txtDepozit->addItems({QStringLiteral("5"), QStringLiteral("10")});
  money->addRow(QString::fromUtf8("Yüklenecek Tutar :"), ETutar);
  money->addRow(QString::fromUtf8("Ödeme Şekli :"), cbOdemeSekli);
  money->addRow(QString::fromUtf8("Kart Ücreti"), txtDepozit);
  right->addLayout(money);
  auto* moneyButtons = new QHBoxLayout;
  btnParaYukle = named(new QPushButton(QString::fromUtf8("Para Yükle"), central), "btnParaYukle");
  btnIade = named(new QPushButton(QString::fromUtf8("Kart İade"), central), "btnIade");
  btnKasaHesap = named(new QPushButton(QStringLiteral("Kasa Hesap"), central), "btnKasaHesap");
  for (QPushButton* b : {btnParaYukle, btnIade, btnKasaHesap}) moneyButtons->addWidget(b);
  btnParaYukle->setEnabled(false);
  btnIade->setEnabled(false);
  right->addLayout(moneyButtons);
  main->addLayout(right, 1);
  setCentralWidget(central);

  TUrunler = new TDDSet(this);
  TUrunler->setObjectName(QStringLiteral("TUrunler"));
  TUrunler->LockType = ltReadOnly;
  TUrunler->eAllowedUpdateKinds = {};
  // The statement is set at each opening and not here, because UrunGrupKodu is still empty until
  // FormShow has read the settings.
  TUrunler->BeforeOpen = [this](TDDSet& ds) { TUrunlerBeforeOpen(ds); };
  DBG->SetDataSet(TUrunler);

  // Wraps a handler so that what it throws ends up in Guarded and does not travel through Qt's
  // event loop, which is not made for exceptions. The handler is copied into the result, since it
  // is called after FormuKur has returned.
  auto guard = [](auto fn) { return [fn] { Guarded(fn); }; };
  connect(btnKontrol, &QPushButton::clicked, this, guard([this] { btnKontrolClick(); }));
  connect(EKartNo, &QLineEdit::returnPressed, this, guard([this] { btnKontrolClick(); }));
  connect(btnKaydet, &QPushButton::clicked, this, guard([this] { btnKaydetClick(); }));
  connect(btnAnlik, &QPushButton::clicked, this, guard([this] { btnAnlikClick(); }));
  connect(btnBul, &QPushButton::clicked, this, guard([this] { btnBulClick(); }));
  connect(btnHarcamalar, &QPushButton::clicked, this, guard([this] { btnHarcamalarClick(); }));
  connect(DBG, &TUrunKutulari::Tiklandi, this, guard([this] { DBGClick(); }));
  connect(btnParaYukle, &QPushButton::clicked, this, guard([this] { btnParaYukleClick(); }));
  // Return in a line edit ignores the button's state, so the state is tested here; without it the
  // key would start a load with no card on the form.
  connect(ETutar, &QLineEdit::returnPressed, this, guard([this] {
            if (btnParaYukle->isEnabled()) btnParaYukleClick();
          }));
  connect(btnIade, &QPushButton::clicked, this, guard([this] { btnIadeClick(); }));
  connect(btnKasaHesap, &QPushButton::clicked, this, guard([this] { btnKasaHesapClick(); }));
}

void TFGisemoKart::MenuKur() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  auto act = [this](QMenu* m, const QString& text, const char* name, void (TFGisemoKart::*slot)()) {
    QAction* a = m ? m->addAction(text) : MainMenu1->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, slot] { Guarded([&] { (this->*slot)(); }); });
    return a;
  };
  QMenu* ayarlar = MainMenu1->addMenu(QStringLiteral("Ayarlar"));
  ayarlar->setObjectName(QStringLiteral("Ayarlar1"));
  DekontDizayn1 = act(ayarlar, QStringLiteral("Dekont Dizayn"), "DekontDizayn1", &TFGisemoKart::DekontDizayn1Click);
  Parametreler1 = act(ayarlar, QStringLiteral("Parametreler"), "Parametreler1", &TFGisemoKart::Parametreler1Click);
  QMenu* raporlar = MainMenu1->addMenu(QStringLiteral("Raporlar"));
  raporlar->setObjectName(QStringLiteral("Raporlar1"));
  KartBazndalemler1 = act(raporlar, QString::fromUtf8("Günlük Gisemo Geçişleri"), "KartBazndalemler1",
                          &TFGisemoKart::KartBazndalemler1Click);
  BugnYaplanYklemeler1 = act(raporlar, QString::fromUtf8("Günlük Tahsilatlar"), "BugnYaplanYklemeler1",
                             &TFGisemoKart::BugnYaplanYklemeler1Click);
  mKartlemleri1 = act(raporlar, QString::fromUtf8("Tüm Kart İşlemleri"), "mKartlemleri1",
                      &TFGisemoKart::mKartlemleri1Click);
  mAnalizler = act(nullptr, QStringLiteral("Tasarlanabilir Analizler"), "mAnalizler", &TFGisemoKart::mAnalizlerClick);
}

void TFGisemoKart::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // The flag is set before FormShow runs, so a show event that arrives while the login is open, or
  // a later one, does not start the login again.
  if (!shownOnce_) {
    shownOnce_ = true;
    Guarded([this] { FormShow(); });
  }
}

// The login, then the desk's own start-up, each step in its order.
void TFGisemoKart::FormShow() {
  // Without a login nothing below runs. The settings must be read before TUrunler opens, as its
  // statement contains UrunGrupKodu, and the buttons are set once the form's contents are in
  // place.
  if (!LoginAc()) return;
  GisemoAyarlariniOku();
  {
    // The configured fee is shown even when the list does not offer it.
    const QString ucret = GisemoKartUcretiOku().trimmed();
    // A fee of 5 or 10 is found in the list and selected. A fee of 7 is not, so it is inserted at
    // the top and selected there.
    const int i = txtDepozit->findText(ucret);
    if (i >= 0) {
      txtDepozit->setCurrentIndex(i);
    } else {
      txtDepozit->insertItem(0, ucret);
      txtDepozit->setCurrentIndex(0);
    }
  }
  // The button is hidden when there is no FSDM or the user lacks the right. UpdateButtons changes
  // only its enabled state, so it does not bring the button back.
  btnAnlik->setVisible(FSDM && YenileYetkisiVar(FSDM->User, QString::fromLatin1(GisemoAyar::AnlikKartFormu)));
  GisemoSifreleriniOku();
  GisemoTablolariniYarat();
  GisemoKonaklamaHazirla();
  KartTurleriniKur();
  GisemoUrunAyarlariniOku();
  TUrunler->CloseOpen();
  DBG->Yenile();
  UpdateButtons();
  EKartNo->setFocus();
}

// Swaps the plain child type for the types of the day when the setting is "1"; another value keeps
// Ücretsiz and Çocuk. It must run once, on the untouched list, since removeItem(1) goes by
// position.
void TFGisemoKart::KartTurleriniKur() {
  if (ConfigOku(QString::fromLatin1(GisemoAyar::Bolum), QString::fromLatin1(GisemoAyar::UrunVeKartTipleriAktif),
                QStringLiteral("0")) != QLatin1String("1"))
    return;
  CbKartTuru->removeItem(1);
  const int gun = Clock::dayOfWeek();
  // Days 1 and 7 count as the weekend. The list then becomes Ücretsiz, Haftasonu, Çocuk Haftasonu,
  // and index 1 selects Haftasonu; the configured extra types follow at the end.
  if (gun == 1 || gun == 7) {
    CbKartTuru->addItems({QStringLiteral("Haftasonu"), QString::fromUtf8("Çocuk Haftasonu")});
  } else {
    CbKartTuru->addItems({QString::fromUtf8("Haftaiçi"), QString::fromUtf8("Çocuk Haftaiçi")});
  }
  CbKartTuru->setCurrentIndex(1);
  CbKartTuru->addItems(EklenecekKartTurleri());
}

void TFGisemoKart::TUrunlerBeforeOpen(TDDSet& ds) {
  // The first SELECT adds a fixed row, BOS, with stock id 0 and price 0, so the result has a row
  // even when the group holds no priced product. DBGClick adds no price for it, only the fee.
  ds.CommandText =
      QStringLiteral("SELECT 0 STOKID,'' KODU,'BOS' AS ADI,NULL GRUP,0 SFIYAT1,NULL SDOVIZ UNION ALL SELECT "
                     "STOKID,KODU,ADI,GRUP,SFIYAT1,SDOVIZ FROM STOK WHERE TURU='Mamul' AND GRUP=") +
      SQLTirnak(UrunGrupKodu) + QStringLiteral(" AND SFIYAT1>0 ");
  ds.eNotClrCT = true;
}

// The login, first of all. Without a successful one the program ends and nothing of the
// desk's start-up runs: also when the login could not even be opened.
bool TFGisemoKart::LoginAc() {
  QPointer<TFLogin> login;
  int r = 0;
  try {
    r = FormModalAc(login);
  } catch (...) {
    // The end is requested before the exception goes on, because the Guarded call in showEvent
    // receives it and the desk would otherwise stay open without a login.
    ProgramEnd::request(QStringLiteral("login"));
    throw;
  }
  if (r == QDialog::Accepted && GirisYapildi && !ProgramEnd::requested()) {
    if (!EKartNo) {
      Kur();
      // The login translated the form as it was; what is made now is translated as well.
      TranslateForm(this);
    }
    // The desk reads the front office's tables: a company without them is named in one
    // message, and the desk's start-up does not run on it.
    OnBuroTablolariniDenetle();
    return true;
  }
  ProgramEnd::request(QStringLiteral("login"));
  return false;
}

// ------------------------------------------------------------------ cards

void TFGisemoKart::BilgiTemizle() {
  // Empties the card's fields but leaves the number in EKartNo and the chosen type. Clearing
  // LRezKisiId is what makes the form count as having no card.
  LRezKisiId->clear();
  EAd->clear();
  ESoyad->clear();
  LBakiye->clear();
  ETutar->clear();
  txtTel->clear();
  LAnlikKart->clear();
}

void TFGisemoKart::UpdateButtons() {
  const bool yuklu = !LRezKisiId->text().isEmpty();
  btnKaydet->setEnabled(!yuklu);
  btnAnlik->setEnabled(!yuklu);
  btnIade->setEnabled(yuklu);
  // An instant card takes no money (the load refuses it too).
  btnParaYukle->setEnabled(yuklu && LAnlikKart->text().isEmpty());
  btnHarcamalar->setEnabled(yuklu);
}

// Text that parseTyped refuses counts as zero, without a message; a caller that must reject bad
// input has to check for it itself.
Para TFGisemoKart::Tutar(const QString& text) { return Para::parseTyped(text).value_or(Para()); }

// Tries the typed form first and the other form second, as the fee list can hold text taken from
// the configuration. If both fail the fee is zero.
Para TFGisemoKart::KartUcreti(const QString& text) {
  if (auto p = Para::parseTyped(text)) return *p;
  return Para::parse(text).value_or(Para());
}

namespace {

// A field written only when its text changes: a line edit lays its text out again on every
// setText, the same text too.
template <class W>
void metinYaz(W* w, const QString& text) {
  if (w->text() != text) w->setText(text);
}

struct KartBilgisi {
  QString id, ad, soyad, telefon, tur;
  Para bakiye;
  bool anlik = false;
};

// The card of the desk's stay carrying the number, with its balance; false without one.
bool kartBilgisiOku(const QString& no, KartBilgisi* k) {
  MasaOkuma m;
  // The values in the order of their places.
  const QString konaklama = m.konaklama();
  const QString kartNo = m.deger(no);
  // BORC is negative for a load and positive for a fee, so the sum times -1 is what the card
  // holds: a load of 50 and a fee of 5 sum to -45, giving a balance of 45. A card with no money
  // rows gets 0. Should several cards carry the number, the ordering puts the lowest REZKISIID
  // first, and that row is read.
  const QString sql =
      QStringLiteral("SELECT REZKISIID,AD,SOYAD,TELEFON,KTIPI,(SELECT ROUND(ISNULL(SUM(BORC),0)*-1,2) FROM FOLYOISL "
                     "WHERE FOLYOISL.RECID=REZKISI.REZKISIID) AS BAKIYE, ISNULL(GIZLI,0) AS ANLIKKART FROM REZKISI "
                     "WHERE KNO IN(") +
      konaklama + QStringLiteral(") AND  MKARTNO=") + kartNo + QStringLiteral(" ORDER BY REZKISIID");
  return m.ilkSatir(sql, [k](const TSqlCursor& q) {
    // Columns are taken by position, so a change to the SELECT list must be made here too. Place 6
    // is the GIZLI flag, which KartYap writes as 1 for an instant card.
    k->id = TField::ToText(q.value(0));
    k->ad = TField::ToText(q.value(1));
    k->soyad = TField::ToText(q.value(2));
    k->telefon = TField::ToText(q.value(3));
    k->tur = TField::ToText(q.value(4));
    k->bakiye = TField::ToPara(q.value(5));
    k->anlik = TField::ToLargeInt(q.value(6)) == 1;
  });
}

}  // namespace

// The number is checked and the card read before the form changes; then every field is
// written once with what it shows now (cleared when there is no card).
void TFGisemoKart::LoadCardInfo() {
  if (!KartNoOku(EKartNo->text())) BilgiTemizle();
  const QString no = KartNoNormallestir(EKartNo->text());
  KartBilgisi kart;
  bool var = false;
  try {
    var = kartBilgisiOku(no, &kart);
  } catch (...) {
    // A failed read clears the form before the exception goes on, so the data of the card shown
    // before cannot be taken for the new number's.
    BilgiTemizle();
    throw;
  }
  if (!var || kart.id.isEmpty()) {
    BilgiTemizle();
    return;
  }
  metinYaz(LRezKisiId, kart.id);
  metinYaz(EAd, kart.ad);
  metinYaz(ESoyad, kart.soyad);
  metinYaz(ETutar, QString());
  metinYaz(txtTel, kart.telefon);
  CbKartTuru->setCurrentText(kart.tur);
  metinYaz(LBakiye, kart.bakiye.rounded(2).format(2));
  metinYaz(LAnlikKart, kart.anlik ? QString::fromUtf8("Bu Bir ANLIK KARTtır.") : QString());
}

void TFGisemoKart::KartNoSec() {
  // As selectAll() selects, without laying the unchanged text out once more.
  EKartNo->setSelection(0, int(EKartNo->text().size()));
}

void TFGisemoKart::btnKontrolClick() {
  // Found, unknown or refused: the whole number is selected, so the next scan replaces it.
  struct Secili {
    TFGisemoKart* f;
    // A destructor does this so that it happens on every way out, the early return and exceptions
    // included.
    ~Secili() {
      f->EKartNo->setFocus();
      f->KartNoSec();
    }
  } secili{this};
  YetkiKontrol(this, QStringLiteral("1"));
  if (EKartNo->text().trimmed().isEmpty()) {
    BilgiTemizle();
    UpdateButtons();
    return;
  }
  // LoadCardInfo leaves the fields cleared or filled, also when it fails.
  try {
    LoadCardInfo();
  } catch (...) {
    // The buttons must follow the cleared fields here as well; otherwise those of the previous
    // card would stay enabled.
    UpdateButtons();
    throw;
  }
  if (LRezKisiId->text().isEmpty()) MesajGoster(QString::fromUtf8("Kart Sistemde Tanımlı Değil!"));
  UpdateButtons();
}

void TFGisemoKart::btnKaydetClick() { KartYap(false); }
void TFGisemoKart::btnAnlikClick() { KartYap(true); }

// Makes a card for the number in EKartNo, plain or instant. The right, the type and the passwords
// are settled before the write lock is taken, so the lock is not held while an operator is being
// asked for a password.
void TFGisemoKart::KartYap(bool anlik) {
  YetkiKontrol(this, QStringLiteral("2"));
  if (EKartNo->text().trimmed().isEmpty()) return;
  const QString no = KartNoNormallestir(EKartNo->text());
  // The password key comes from a type of the list only: a typed type is matched to its
  // item (ignoring case), anything else is refused, so no password is skipped.
  const int tur = CbKartTuru->findText(CbKartTuru->currentText().trimmed(), Qt::MatchFixedString);
  if (tur < 0)
    HataGoster(QString::fromUtf8("Kart türü listede yok: \"%1\". Lütfen listeden bir kart türü seçiniz.")
                   .arg(CbKartTuru->currentText().trimmed()));
  const QString kartTuru = CbKartTuru->itemText(tur);
  CbKartTuru->setCurrentIndex(tur);
  if (!SifreSor(KartTuruSifreAnahtari(kartTuru))) return;
  // An instant card needs two passwords, the one of its type and then this one. Failing the first
  // ends without a message from here, failing the second raises an error.
  if (anlik && !SifreSor(QString::fromLatin1(GisemoAyar::AnlikKartYapmaSifresi)))
    throw EError(QString::fromUtf8("Anlık Kart Yapma İşlemi İptal Edildi!"));
  if (LRezKisiId->text().isEmpty()) {
    TNorvaneDB& db = *FSDM->DB;
    {
      // The check and the insert under one writer lock: two desks cannot both make the number.
      WriteScope w(db);
      const auto acik = SQLSorguAc(QStringLiteral("SELECT REZKISIID FROM REZKISI WHERE KNO IN(") +
                                   GisemoKonaklamaSorgusu() + QStringLiteral(") AND MKARTNO=") + SQLTirnak(no));
      if (!acik->IsEmpty()) {
        acik->Close();
        HataGoster(QString::fromUtf8("Bu numara ile açık bir kart var: ") + no);
      }
      acik->Close();
      // The values follow the column list one for one: the stay as a subquery, both names, the
      // card number, CO as 0, GIZLI as 1 for an instant card, the type and the phone. Typed text
      // goes in through SQLTirnak, and a text column added here needs the same.
      SQLSorguCalistir(AnahtarliEkleSQL(
          QStringLiteral("REZKISI"), QStringLiteral("REZKISIID"), QStringLiteral("KNO,AD,SOYAD,MKARTNO,CO,GIZLI,KTIPI,TELEFON"),
          QLatin1Char('(') + GisemoKonaklamaSorgusu() + QStringLiteral("),") + SQLTirnak(EAd->text()) +
              QLatin1Char(',') + SQLTirnak(ESoyad->text()) + QLatin1Char(',') + SQLTirnak(no) + QStringLiteral(",0,") +
              QLatin1String(anlik ? "1" : "0") + QLatin1Char(',') + SQLTirnak(kartTuru) + QLatin1Char(',') +
              SQLTirnak(txtTel->text())));
      w.Commit();
    }
    MesajGoster(QString::fromUtf8("Hesap Oluşturuldu. Para Yükleyebilirsiniz."));
    // The normalised number replaces the typed one, so the card is read back under the number it
    // was stored with. LoadCardInfo then fills LRezKisiId, which the UpdateButtons call below
    // depends on.
    EKartNo->setText(no);
    LoadCardInfo();
    KartNoSec();
  }
  UpdateButtons();
}

void TFGisemoKart::btnBulClick() {
  YetkiKontrol(this, QStringLiteral("1"));
  // Both names are required because the search puts % after them: an empty one would match every
  // name.
  if (EAd->text().isEmpty()) HataGoster(QString::fromUtf8("Önce Aramak istediğiniz müşteribin ADINI giriniz"));
  if (ESoyad->text().isEmpty()) HataGoster(QString::fromUtf8("Önce Aramak istediğiniz müşteribin SOYADINI giriniz"));
  // SecimSonucu carries the choice back from the list. Without this clear, a list closed with
  // nothing chosen could leave an earlier choice to be used again.
  SecimSonucu.clear();
  ListeGoster(QStringLiteral("SELECT REZKISIID,AD,SOYAD,ISNULL(CI,0) AS GELDI, CITARIHI AS GELISTARIHI, ISNULL(CO,0) "
                             "AS CIKTI, COUTTARIHI AS CIKISTARIHI,  MKARTNO,  (SELECT ISNULL(SUM(BORC),0)*-1 FROM "
                             "FOLYOISL WHERE FOLYOISL.RECID=REZKISI.REZKISIID) AS BAKIYE  FROM REZKISI WHERE KNO IN(") +
                  GisemoKonaklamaSorgusu() + QStringLiteral(") AND AD LIKE ") + SQLTirnak(EAd->text() + QLatin1Char('%')) +
                  QStringLiteral(" AND SOYAD LIKE ") + SQLTirnak(ESoyad->text() + QLatin1Char('%')),
              QString(), EAd->text() + QLatin1Char(' ') + ESoyad->text() + QLatin1Char(' '));
  bool ok = false;
  const qint64 id = SecimSonucu.trimmed().toLongLong(&ok);
  if (!ok) return;
  // The id is appended after a 0, so 42 gives REZKISIID=042, which SQL reads as the number 42.
  const auto q = SQLSorguAc(QStringLiteral("SELECT * FROM REZKISI WHERE REZKISIID=0") + QString::number(id));
  if (q->IsEmpty()) return;
  EKartNo->setText(q->FieldByName(QStringLiteral("MKARTNO"))->AsString());
  q->Close();
  btnKontrolClick();
}

void TFGisemoKart::DBGClick() {
  if (!TUrunler->Active() || TUrunler->IsEmpty()) return;
  const Para fiyat = TUrunler->FieldByName(QStringLiteral("SFIYAT1"))->AsPara();
  // Adds the card fee and the product's price to what stands in the amount field: with 10 typed, a
  // fee of 5 and a price of 20 the new amount is 35.
  const Para toplam = Tutar(ETutar->text()) + KartUcreti(txtDepozit->currentText()) + fiyat;
  ETutar->setText(toplam.format(2, false));
}

// Opens a form by its class name and hands it a filter. The registration is checked first, so a
// class this program does not have is named in a message.
void TFGisemoKart::FormunuAc(const QString& formClass, const QString& filter) {
  if (!FormKayitli(formClass))
    HataGoster(QString::fromUtf8("Bu form bu programda kurulu değil: ") + formClass);
  QPointer<QWidget> ref;
  FormAc(formClass, ref, 0, filter);
}
