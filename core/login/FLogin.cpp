#include "core/login/FLogin.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSqlQuery>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FSifreD.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/KurulumVeritabani.h"
#include "core/dm/VeriKaynagi.h"
#include "core/lang/LangDict.h"
#include "core/dm/SDMState.h"
#include "core/dm/VeriModulleri.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/login/KullaniciSifresi.h"
#include "core/login/KullaniciTablosu.h"
#include "core/login/LoginState.h"
#include "core/login/WebServisLogin.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/schema/SchemaRoutines.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "platform/ui/ProgramEnd.h"

namespace {

// The password shows as '*' whatever the style draws; a style sheet for it would bring in
// the style-sheet machinery before the first paint of the login.
class YildizliSifre : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

const QString kLogin = QStringLiteral("Login");

// The Turkish text when the system language is Turkish, the English one otherwise.
QString trEn(const char* tr, const char* en) { return QString::fromUtf8(DilTurkceMi() ? tr : en); }

QString sonKullaniciAnahtari() { return WindowsKullanicisi + QStringLiteral(" Son Kullanici"); }

// The language of the run from a chosen code: empty, "TURKISH" and "TR" are Turkish.
QString programDili(const QString& chosen) {
  QString d = chosen;
  if (d.isEmpty() || d.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0 ||
      d.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
    d = QStringLiteral("tr");
  return d.left(2);
}

QString alan(TDDSet* ds, const char* name) {
  TField* f = ds->FindField(QString::fromLatin1(name));
  return f ? f->AsString() : QString();
}

// The main form of the program: the family's main forms by name, else the application's.
QWidget* anaFormBul() {
  for (const char* name : {"FMain", "FMainS", "FZarvoMain"})
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(name)) return w;
  return AnaForm();
}

// A new database: the upgrades of USER and the settings read for the first time with them
// are committed once, in the start-up's own transaction, not a commit each. When it cannot
// begin, they go as before and report their own errors. Nothing that writes the setup
// database runs inside: the transaction holds the writer lock of its attached file too.
void yeniVeritabanindaTekIslemde(const std::function<void()>& steps) {
  if (!FSDM || FSDM->DB->engine() != SqlEngine::Sqlite || !KullaniciTablosuGuncellemesiBekliyor()) {
    steps();
    return;
  }
  bool ran = false;
  try {
    FSDM->BaslangicIsleminde([&] {
      ran = true;
      // Read at the begin of a logged transaction: the first one-by-one commit gave it its row.
      ConfigOku(QStringLiteral("TransLog"), QStringLiteral("Transaction Log Aktif"), QStringLiteral("0"));
      steps();
    });
  } catch (...) {
    if (ran) throw;
  }
  if (!ran) steps();
}

// The status line is a display: a database that cannot say the business date leaves it.
void statusLine() {
  try {
    DurumSatiriniYaz();
  } catch (const std::exception&) {
  }
}

void upperCaseEdit(QLineEdit* e, const bool* on) {
  QObject::connect(e, &QLineEdit::textChanged, e, [e, on](const QString& t) {
    if (!*on) return;
    const QString u = SqliteExtensions::turkishUpper(t);
    if (u == t) return;
    const int pos = e->cursorPosition();
    e->setText(u);
    e->setCursorPosition(pos);
  });
}

}  // namespace

TFLogin::TFLogin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FLogin"));
  ML = new TFormML(this);
  // The login keeps to its own show and close handling.
  ML->OnShow = [this] {
    if (!created_) {
      created_ = true;
      // A failed upgrade is shown; the dialog still opens for the login.
      Guarded([this] { FormCreate(); });
    }
    FormShow();
  };
  ML->OnClose = nullptr;
  ML->OnKeyDown = [this](QKeyEvent* e) { return FormKeyDown(e); };
  ML->CagiranSerbestBirakir = true;
  ML->BoyutlariHatirla = false;

  auto* grid = new QGridLayout(this);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  lblKodu = label("lblKodu");
  lblPwd = label("lblPwd");
  lblDil = label("lblDil");
  EUserKodu = new QLineEdit(this);
  EUserKodu->setObjectName(QStringLiteral("EUserKodu"));
  ESifre = new QLineEdit(this);
  ESifre->setObjectName(QStringLiteral("ESifre"));
  ESifre->setEchoMode(QLineEdit::Password);
  auto* yildiz = new YildizliSifre;
  yildiz->setParent(ESifre);
  ESifre->setStyle(yildiz);
  upperCaseEdit(EUserKodu, &upperCase_);
  upperCaseEdit(ESifre, &upperCase_);
  DBLLang = new QComboBox(this);
  DBLLang->setObjectName(QStringLiteral("DBLLang"));
  lblKodu->setBuddy(EUserKodu);
  lblPwd->setBuddy(ESifre);
  lblDil->setBuddy(DBLLang);
  grid->addWidget(lblKodu, 0, 0);
  grid->addWidget(EUserKodu, 0, 1);
  grid->addWidget(lblPwd, 1, 0);
  grid->addWidget(ESifre, 1, 1);
  grid->addWidget(lblDil, 2, 0);
  grid->addWidget(DBLLang, 2, 1);
  auto* buttons = new QHBoxLayout;
  BtnOk = new QPushButton(this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Enter is the form's own key handling, never a default button.
  BtnOk->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(BtnOk);
  buttons->addWidget(btnCancel);
  grid->addLayout(buttons, 3, 0, 1, 2);
  setTabOrder(EUserKodu, ESifre);
  setTabOrder(ESifre, DBLLang);
  setTabOrder(DBLLang, BtnOk);
  setTabOrder(BtnOk, btnCancel);

  tlangCode = new TDDSet(this);
  tlangCode->setObjectName(QStringLiteral("tlangCode"));
  tlangCode->SetConnection(FSDM ? FSDM->DBSetup : nullptr);
  tlangCode->eTableName = QStringLiteral("LangCode");
  tlangCode->eColumns = QStringLiteral("LANGCODE,LANGNAME");
  qUser = new TDDSet(this);
  qUser->setObjectName(QStringLiteral("qUser"));
  qGrup = new TDDSet(this);
  qGrup->setObjectName(QStringLiteral("qGrup"));

  connect(BtnOk, &QPushButton::clicked, this, [this] { Guarded([this] { BtnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(DBLLang, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { DBLLangPropertiesChange(); }); });
  EUserKodu->installEventFilter(this);

  setWindowTitle(QStringLiteral("Login"));
  resize(360, 170);
}

TFLogin::~TFLogin() = default;

// ---------------------------------------------------------------- create, show, close

void TFLogin::FormCreate() {
  TranslateForm(this);
  // A database that cannot be reached is reported once; the dialog still opens.
  yeniVeritabanindaTekIslemde([this] {
    tabloHazir_ = Guarded([] {
      KullaniciTablosunuHazirla();
      KullaniciTablosuAcilisGuncellemesi();
    });
    // Read below; on a new database its row goes in with this commit, not one of its own.
    ConfigOku(kLogin, QStringLiteral("Sisteme Giris Web Servis Kullan Aktif"), QStringLiteral("0"));
  });
  // The earlier login's web session; a service that cannot be reached is reported.
  if (WebLoginAktif && FSDM && !FSDM->User.isEmpty()) Guarded([] { WebServisLogout(FSDM->User); });
  if (FSDM) {
    FSDM->User.clear();
    FSDM->UserG.clear();
  }
  const bool tr = DilTurkceMi();
  lblKodu->setText(tr ? QStringLiteral("Kodu") : QStringLiteral("User"));
  lblPwd->setText(tr ? QStringLiteral("Şifre") : QStringLiteral("Password"));
  lblDil->setText(tr ? QStringLiteral("Dil") : QStringLiteral("Lang"));
  BtnOk->setText(tr ? QStringLiteral("&Tamam") : QStringLiteral("&Ok"));
  btnCancel->setText(tr ? QStringLiteral("&Vazgeç") : QStringLiteral("&Cancel"));
  WebLoginAktif = AyarAcik(ConfigOku(kLogin, QStringLiteral("Sisteme Giris Web Servis Kullan Aktif"), QStringLiteral("0")));
  UserKoduSifreCharCaseAyarla();
}

void TFLogin::FormShow() {
  closing_ = false;
  setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral(" ") + QStringLiteral(" Login"));
  yeniVeritabanindaTekIslemde([this] {
    // The upgrades report their failure and the login goes on.
    if (tabloHazir_)
      Guarded([] {
        KullaniciTablosuGuncelle();
        KullaniciSifreleriniGuncelle();
      });
    statusLine();
    if (!SonKullanici.isEmpty()) EUserKodu->setText(SonKullanici);
    ESifre->clear();
    if (EUserKodu->text().isEmpty()) EUserKodu->setText(ConfigOku(kLogin, sonKullaniciAnahtari(), QString()));
  });
  Guarded([] { ErisimleriIzle(QStringLiteral("P")); });
  EUserKodu->setFocus();
  KullaniciSeviyesi = 0;
  GirisYapildi = false;
  if (FSDM) {
    FSDM->User.clear();
    FSDM->UserG.clear();
    FSDM->UserName.clear();
  }
  DilListesiniAc();
}

void TFLogin::DilListesiniAc() {
  const bool shown = KurulumVeritabaniKullanilir();
  lblDil->setVisible(shown);
  DBLLang->setVisible(shown);
  if (!shown) return;
  auto open = [this] {
    tlangCode->Close();
    tlangCode->Open();
  };
  try {
    open();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    DilDeposunuHazirla();
    open();
  }
  const QSignalBlocker block(DBLLang);
  DBLLang->clear();
  for (tlangCode->First(); !tlangCode->Eof(); tlangCode->Next())
    DBLLang->addItem(alan(tlangCode, "LANGNAME"), alan(tlangCode, "LANGCODE"));
  DBLLang->setCurrentIndex(-1);
}

void TFLogin::FormClose() {
  if (!GirisYapildi) ProgramEnd::request(QStringLiteral("login"));
  if (FSDM && FSDM->tUser) FSDM->tUser->Close();
}

void TFLogin::done(int r) {
  // Shown and closing once: the close handling runs with the hide.
  const bool first = !closing_ && isVisible();
  closing_ = true;
  QDialog::done(r);
  if (first) Guarded([this] { FormClose(); });
}

// ---------------------------------------------------------------- edits and keys

void TFLogin::UserKoduSifreCharCaseAyarla() {
  upperCase_ = !WebLoginAktif;
  if (!upperCase_) return;
  EUserKodu->setText(SqliteExtensions::turkishUpper(EUserKodu->text()));
  ESifre->setText(SqliteExtensions::turkishUpper(ESifre->text()));
}

QString TFLogin::SecilenDil() const {
  return DBLLang->currentIndex() < 0 ? QString() : DBLLang->currentData().toString();
}

void TFLogin::DBLLangPropertiesChange() {
  const QString d = SecilenDil();
  ProgramDili = d.isEmpty() || d.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0 ? QStringLiteral("tr") : d;
  CeviriAktif = ProgramDili != QLatin1String("tr");
}

bool TFLogin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EUserKodu) {
    if (event->type() == QEvent::FocusIn) {
      Guarded([this] { EUserKoduEnter(); });
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the field, not the window or into a popup.
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) Guarded([this] { EUserKoduExit(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFLogin::EUserKoduEnter() {
  if (WebLoginAktif && WebOturumuAcik) WebOturumlariniKapat(EUserKodu->text());
}

void TFLogin::EUserKoduExit() {
  const QString code = EUserKodu->text();
  const QString dil = SQLLookup(QStringLiteral("SELECT DIL FROM [USER] WHERE KODU=N") + SQLTirnak(code));
  {
    int i = -1;
    for (int k = 0; k < DBLLang->count() && !dil.isEmpty(); ++k)
      if (DBLLang->itemData(k).toString().compare(dil, Qt::CaseInsensitive) == 0) i = k;
    DBLLang->setCurrentIndex(i);
  }
  if (WebGirisiKapatmaKoduMu(code)) {
    WebLoginAktif = false;
    EUserKodu->setText(QStringLiteral("S"));
    ESifre->clear();
    UserKoduSifreCharCaseAyarla();
    ESifre->setFocus();
  } else if (WebGirisiAcmaKoduMu(code)) {
    WebLoginAktif = true;
    EUserKodu->clear();
    ESifre->clear();
    UserKoduSifreCharCaseAyarla();
    EUserKodu->setFocus();
  }
  if (!EUserKodu->text().isEmpty()) ESifre->setFocus();
}

bool TFLogin::FormKeyDown(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (e->key() == Qt::Key_F4 && mods == Qt::AltModifier) return true;
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  QWidget* cur = QApplication::focusWidget();
  if (!cur || cur->window() != this) return false;
  if (auto* b = qobject_cast<QAbstractButton*>(cur)) {
    b->click();
    return true;
  }
  if (cur == EUserKodu) {
    ESifre->setFocus(Qt::TabFocusReason);
    return true;
  }
  // The last field confirms: the language when it is offered, else the password.
  QWidget* last = DBLLang->isVisible() ? static_cast<QWidget*>(DBLLang) : ESifre;
  if (cur == last || last->isAncestorOf(cur)) {
    BtnOkClick();
    return true;
  }
  ML->EnterIleIlerle(e);
  return true;
}

// ---------------------------------------------------------------- cancel

void TFLogin::reject() {
  Guarded([this] { btnCancelClick(); });
}

void TFLogin::btnCancelClick() {
  KullaniciSeviyesi = 0;
  if (!Onayla(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"))) return;
  // A service that cannot be reached must not keep the program open.
  if (WebLoginAktif) Guarded([this] { WebOturumlariniKapat(EUserKodu->text()); });
  ProgramEnd::request(QStringLiteral("login"));
  done(QDialog::Rejected);
}

// ---------------------------------------------------------------- web check

void TFLogin::WebOturumlariniKapat(const QString& code) {
  WebServisLogout(code);
  const QString user = FSDM ? FSDM->User : QString();
  if (!user.isEmpty() && user != code) WebServisLogout(user);
}

bool TFLogin::WebKontrol(const QString& code, const QString& password) {
  if (WebOturumuAcik) WebOturumlariniKapat(code);
  int count = 0;
  {
    QSqlQuery q = FSDM->DB->Exec(QStringLiteral("select Count( * )\r\n  from [USER]\r\n where KODU = ") + SQLTirnak(code));
    if (!q.next()) throw EError(QStringLiteral("Kullanıcı sayısı okunamadı"));
    count = q.value(0).toInt();
  }
  if (count != 0) return WebServisLogin(code, password);
  if (!WebServisLogin(code, password))
    HataGoster(code + QStringLiteral(" Kodlu Kullanıcıya WEB Servisden Programa Giriş İzni Alınamadı!"));
  try {
    const KullaniciSifreKaydi k = KullaniciSifreKaydiYap(password);
    SifreAlaniniGenislet(*FSDM->DB);
    // The group of users the service lets in is the site's choice; none gives the user's
    // own row (level 0), never the supervisors' group.
    const QString grup = ConfigOku(kLogin, QString::fromUtf8(WebKullaniciGrubuAyari), QString());
    const QString nl = QStringLiteral("\r\n");
    SQLCalistir(QStringLiteral("INSERT INTO [USER] (") + nl + QStringLiteral("KODU,") + nl + QStringLiteral("SIFRESI,") + nl +
                QStringLiteral("SIFRESIFRELI,") + nl + QStringLiteral("ADI,") + nl + QStringLiteral("DIL,") + nl +
                QStringLiteral("GRUBU,") + nl + QStringLiteral("YETKISI,") + nl + QStringLiteral("SUBEID,") + nl +
                QStringLiteral("DEVEVE,") + nl + QStringLiteral("QUVEL,") + nl + QStringLiteral("PERSONEL,") + nl +
                QStringLiteral("YGRUBU,") + nl + QStringLiteral("MUHONAY) VALUES (") + nl + SQLTirnak(code) +
                QLatin1Char(',') + nl + SQLTirnak(k.SIFRESI) + QLatin1Char(',') + nl +
                QLatin1String(k.SIFRESIFRELI ? "1," : "0,") + nl + SQLTirnak(code) + QLatin1Char(',') + nl +
                SQLTirnak(QStringLiteral("TR")) + QLatin1Char(',') + nl + SQLTirnak(grup) + QLatin1Char(',') + nl +
                QStringLiteral("0,") + nl + QStringLiteral("1,") + nl + QStringLiteral("1,") + nl + QStringLiteral("1,") +
                nl + QStringLiteral("1,") + nl + QStringLiteral("0,") + nl + QStringLiteral("0)"));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- login

void TFLogin::BtnOkClick() {
  KullaniciSeviyesi = 0;
  if (WebLoginAktif && !WebKontrol(EUserKodu->text(), ESifre->text())) {
    EUserKodu->clear();
    ESifre->clear();
    EUserKodu->setFocus();
    throw EError(DilCevir(QStringLiteral("Kullanıcı WEB Servis Login olamadı")));
  }
  if (EUserKodu->text().isEmpty()) {
    EUserKodu->setFocus();
    throw EError(DilCevir(QStringLiteral("Kullanıcı Kodunu Giriniz")));
  }
  AlanEkle(QStringLiteral("USER"), QStringLiteral("MASRAFMERKEZLERI"), QStringLiteral("NVARCHAR(500)"));
  AlanEkle(QStringLiteral("USER"), QStringLiteral("OZELKODLAR"), QStringLiteral("NVARCHAR(500)"));
  ilkKullanici();
  girisSirasi();
}

void TFLogin::ilkKullanici() {
  const QString lang = DilTurkceMi() ? QStringLiteral("TR") : QStringLiteral("EN");
  if (!IlkKullaniciyiEkle(lang)) return;
  MesajGoster(trEn("İlk Kullanıcı Kodu S Olarak Eklenmiştir !", "As the first User Code \"S\" Added!"));
  ProgramDili = lang;
}

void TFLogin::kullaniciyiBirak() {
  KullaniciSeviyesi = 0;
  GirisYapildi = false;
  if (!FSDM) return;
  FSDM->User.clear();
  FSDM->UserID.clear();
  FSDM->UserG.clear();
  FSDM->UserName.clear();
  FSDM->UserSifre.clear();
  FSDM->DB->eUserCode.clear();
  FSDM->DB->eUserID = 0;
}

void TFLogin::girisSirasi() {
  const QString code = EUserKodu->text();
  const QString typed = ESifre->text();

  // The user row; a group row never logs in.
  if (!SQLAc(qUser, QStringLiteral("SELECT * FROM [USER] WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU=N") +
                        SQLTirnak(code))) {
    EUserKodu->setFocus();
    HataGoster(trEn("Kullanıcı Kodu Hatalı !", "Wrong User Code !"));
  }
  if (TField* pasif = qUser->FindField(QStringLiteral("PASIF")); pasif && pasif->AsBoolean())
    HataGoster(QStringLiteral("Kullanıcının Sisteme Girişi Kapatılmış"));

  QString stored = alan(qUser, "SIFRESI");
  if (!KullaniciSifresiDogru(stored, typed)) {
    ESifre->setFocus();
    ESifre->selectAll();
    if (!typed.isEmpty() && !stored.isEmpty()) HataGoster(trEn("Kullanıcı Şifresi Hatalı !", "Wrong User Password !"));
    Abort();
  }
  const QVariant userId = qUser->FindField(QStringLiteral("USERID")) ? qUser->FieldByName(QStringLiteral("USERID"))->Value()
                                                                     : QVariant();
  // An older stored form, verified the old way, becomes a digest now (unless the site
  // keeps the old form for older programs).
  if (EskiBicimdeSifre(stored) && !KullaniciSifreleriEskiBicimde() && userId.isValid() && !userId.isNull())
    stored = KullaniciSifresiniYaz(userId, typed);
  const bool sifreDegismeli = GeciciSifreMi(typed) || IlkKullaniciSifreBelirlemeli(alan(qUser, "KODU"), stored);

  try {
    // Language of the run and the folders that follow it.
    ProgramDili = programDili(SecilenDil());
    CeviriAktif = ProgramDili != QLatin1String("tr");
    if (ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("TR")) ==
        QLatin1String("EN")) {
      CeviriAktif = true;
      ProgramDili = QStringLiteral("EN");
    }
    FSDM->DB->eUserLang = ProgramDili;
    LoadDictionary();
    const QString ek = CeviriAktif ? QStringLiteral("_") + ProgramDili.toLower() : QString();
    RPRKlasorAdi = QStringLiteral("RPR") + ek;
    FR3KlasorAdi = QStringLiteral("FR3") + ek;
    FRFKlasorAdi = QStringLiteral("FRF") + ek;
    RPRKlasoru();
    FR3Klasoru();
    FRFKlasoru();

    // The user.
    FSDM->User = alan(qUser, "KODU");
    FSDM->UserID = alan(qUser, "USERID");
    SonKullanici = FSDM->User;
    KullaniciKlasoruHazirla();
    LogKullanicisiniAyarla();
    FSDM->UserG = alan(qUser, "GRUBU");
    if (FSDM->UserG.isEmpty()) FSDM->UserG = FSDM->User;
    // The stored form, and never the password: a row kept in the old form is held as a
    // digest of what was typed.
    FSDM->UserSifre = EskiBicimdeSifre(stored) ? SifreOzeti(KarsilastirmaBicimi(typed)) : stored;

    // Rights group and level.
    SQLAc(qGrup, QStringLiteral("SELECT * FROM [USER] WHERE KODU=N") + SQLTirnak(FSDM->UserG));
    ModulYetkileriniHazirla();
    KullaniciSeviyesi = qGrup->Active() && !qGrup->IsEmpty() ? qGrup->FieldByName(QStringLiteral("YETKISI"))->AsInteger()
                                                             : 0;
    KullaniciSubeleri = alan(qUser, "SKODU");
    KullaniciMasrafMerkezleri = alan(qUser, "MASRAFMERKEZLERI");
    KullaniciOzelKodlari = alan(qUser, "OZELKODLAR");

    // Branch. A query that fails ends the attempt and changes nothing of the user's row.
    FSDM->DB->eSUBEID.clear();
    SubeID.clear();
    SubeKodu.clear();
    SubeAdi.clear();
    SubeFiltreMetni = QStringLiteral(" 1=1 ");
    if (TabloVar(QStringLiteral("SUBELER"))) {
      TField* sf = qUser->FindField(QStringLiteral("SUBEID"));
      const QString subeNo = sf && !sf->IsNull() ? QString::number(sf->AsLargeInt()) : QString();
      std::unique_ptr<TDDSet> sube = SQLSorguAc(QStringLiteral("SELECT * FROM SUBELER WHERE  SUBEID=0") + subeNo);
      if (!sube->IsEmpty()) {
        SubeID = alan(sube.get(), "SUBEID");
        FSDM->DB->eSUBEID = SubeID;
        SubeKodu = alan(sube.get(), "SUBEKODU");
        SubeAdi = alan(sube.get(), "SUBEADI");
      } else if (sf && !sf->IsNull()) {
        qUser->Edit();
        sf->Clear();
        qUser->Post();
      }
    }

    KullaniciGorevi = alan(qUser, "GOREVI");
    FSDM->UserName = alan(qUser, "ADI");
    FSDM->UserID = alan(qUser, "USERID");
    FSDM->UserMuhOnay = qUser->FindField(QStringLiteral("MUHONAY")) ? qUser->FieldByName(QStringLiteral("MUHONAY"))->AsInteger()
                                                                     : 0;
    PCConfigYaz(kLogin, QStringLiteral("Son Kullanici"), FSDM->User);
    GirisYapildi = true;

    if (AyarAcik(ConfigOku(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"),
                        QStringLiteral("0")))) {
      TDDSet* q = FSDM->q;
      SQLAc(q, QStringLiteral("SELECT * FROM MESAJ WHERE ALAN=N") + SQLTirnak(FSDM->User) +
                   QStringLiteral(" AND OKUNDU = 0 "));
      const int okunmamis = q->Active() ? q->RecordCount() : 0;
      IpucuGoster(-1, -1, QStringLiteral("Mesaj Sistemi"),
                  QString::number(okunmamis) + QLatin1Char(' ') + DilCevir(QStringLiteral("Adet Okunmamış Mesajınız Var")),
                  QString(), 10, 200);
      q->Close();
    }
    Guarded([] { ErisimleriIzle(QStringLiteral("A")); });
    statusLine();
  } catch (...) {
    // A failed attempt leaves nobody logged in.
    kullaniciyiBirak();
    throw;
  }

  done(QDialog::Accepted);

  if (sifreDegismeli) sifreyiDegistirt();
  if (!GirisYapildi) return;

  if (QWidget* main = anaFormBul()) TranslateForm(main);
  for (QObject* dm : VeriModulleri()) TranslateForm(dm);
  YetkiHafizaTemizle();
  ConfigYaz(kLogin, sonKullaniciAnahtari(), FSDM->User);
  SemsiTakvimAktif = AyarAcik(ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Semsi Takvim Aktif"), QStringLiteral("0")));
}

void TFLogin::sifreyiDegistirt() {
  MesajGoster(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."));
  FSDM->isSifreDegissin = true;
  QPointer<TFSifreD> dlg;
  int r = 0;
  Guarded([&] { r = FormModalAc(dlg); });
  if (r == QDialog::Accepted) return;
  // The change did not happen (its form was refused): nobody gets in on that password.
  kullaniciyiBirak();
  ProgramEnd::request(QStringLiteral("login"));
}
