/*
 * Adds a company choice to the login dialog. Leaving the user code field reloads the company list
 * for that code and decides whether the choice shows; leaving the combo, or confirming the login,
 * hands the chosen company to SirketBaglantisiKur before the base login runs. FormShow sets
 * kullanilir_, and when it is false the later reloads are skipped and the choice stays hidden. An
 * empty SecilenSirket means no choice and is still passed to the switch.
 */
#include "core/login/FLogin2.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/KurulumVeritabani.h"
#include "core/login/LoginState.h"
#include "core/setup/Sirketler.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/util/Utils.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {

// The company combo asks its owner for the list before it drops down.
class SirketCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // May stay empty; showPopup tests it because calling an empty std::function throws.
  std::function<void()> BeforePopup;
  void showPopup() override {
    if (BeforePopup) BeforePopup();
    QComboBox::showPopup();
  }
};

}  // namespace

TFLogin2::TFLogin2(QWidget* parent) : TFLogin(parent) {
  setObjectName(QStringLiteral("FLogin2"));
  lblSIRKET = new QLabel(QStringLiteral("Şirket"), this);
  lblSIRKET->setObjectName(QStringLiteral("lblSIRKET"));
  auto* combo = new SirketCombo(this);
  // The popup opens from inside Qt's event handling, so Guarded keeps a failing query from
  // throwing through it.
  combo->BeforePopup = [this] { Guarded([this] { DBLSIRKETPropertiesInitPopup(); }); };
  DBLSIRKET = combo;
  DBLSIRKET->setObjectName(QStringLiteral("DBLSIRKET"));
  lblSIRKET->setBuddy(DBLSIRKET);
  // Below the language, above the buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    // The item at row 3 moves to row 4 so the company row can take its place. removeItem does not
    // delete it, so the pointer stays good for addItem.
    QLayoutItem* buttons = grid->itemAtPosition(3, 0);
    if (buttons) grid->removeItem(buttons);
    grid->addWidget(lblSIRKET, 3, 0);
    grid->addWidget(DBLSIRKET, 3, 1);
    if (buttons) grid->addItem(buttons, 4, 0, 1, 2);
  }
  setTabOrder(DBLLang, DBLSIRKET);
  setTabOrder(DBLSIRKET, BtnOk);
  lblSIRKET->hide();
  DBLSIRKET->hide();

  tSIRKETLER = new TDDSet(this);
  tSIRKETLER->setObjectName(QStringLiteral("tSIRKETLER"));
  tSIRKETLER->SetConnection(FSDM ? FSDM->DBSetup : nullptr);
  tSIRKETLER->eTableName = QStringLiteral("SIRKETLER");
  // Only a starting filter: sirketleriAc replaces it before it opens the set.
  tSIRKETLER->eFilter = QStringLiteral("ISNULL(QUVELVERSION,1)=1");
  tSIRKETLER->eOrder = QStringLiteral("SIRKETADI");
  qSirketSec = new TDDSet(this);
  qSirketSec->setObjectName(QStringLiteral("qSirketSec"));
  DBLSIRKET->installEventFilter(this);
  setWindowTitle(QStringLiteral("Login"));
  resize(360, 200);
}

TFLogin2::~TFLogin2() = default;

QString TFLogin2::SecilenSirket() const {
  // isHidden tells whether the combo itself was hidden, so the answer does not depend on the
  // dialog being on screen.
  if (DBLSIRKET->isHidden() || DBLSIRKET->currentIndex() < 0) return {};
  return DBLSIRKET->currentData().toString();
}

void TFLogin2::secimiGoster(bool on) {
  lblSIRKET->setVisible(on);
  DBLSIRKET->setVisible(on);
}

void TFLogin2::FormCreate() {
  TFLogin::FormCreate();
  lblSIRKET->setText(DilTurkceMi() ? QStringLiteral("Şirket") : QStringLiteral("Product"));
}

void TFLogin2::FormShow() {
  // The companies live in the setup database: without it there is nothing to choose.
  kullanilir_ = KurulumVeritabaniKullanilir();
  secimiGoster(false);
  if (kullanilir_) {
    // A setup database without SIRKETLER gets it, with the running company in it. A second
    // failure is shown; the login still opens, without the choice.
    if (!Guarded([this] {
          try {
            UpgradeSirketlerSchema();
            sirketleriAc();
          } catch (const EAbort&) {
            // An abort goes straight to Guarded instead of starting the creation of the company
            // table.
            throw;
          } catch (const std::exception&) {
            AddCompany();
            UpgradeSirketlerSchema();
            sirketleriAc();
          }
        }))
      kullanilir_ = false;
  }
  TFLogin::FormShow();
}

void TFLogin2::sirketleriAc() {
  const QString before = DBLSIRKET->currentIndex() < 0 ? QString() : DBLSIRKET->currentData().toString();
  // clear, addItem and setCurrentIndex would otherwise signal index changes while the list is half
  // built.
  const QSignalBlocker block(DBLSIRKET);
  // Emptied before the query, so a failed Open leaves no company of an earlier code chosen.
  DBLSIRKET->clear();
  tSIRKETLER->Close();
  // Only what the typed user may see is ever in the list, whichever way it is worked.
  tSIRKETLER->eFilter = SirketListesiTamFiltresi(EUserKodu->text());
  tSIRKETLER->Open();
  for (tSIRKETLER->First(); !tSIRKETLER->Eof(); tSIRKETLER->Next())
    DBLSIRKET->addItem(tSIRKETLER->FieldByName(QStringLiteral("SIRKETADI"))->AsString(),
                       tSIRKETLER->FieldByName(QStringLiteral("SIRKETID"))->AsString());
  // Needed even without an earlier choice, because the first addItem into an empty combo selects
  // that item. If company "3" was chosen and the new list holds only "1" and "2", findData gives
  // -1 and nothing is chosen.
  DBLSIRKET->setCurrentIndex(before.isEmpty() ? -1 : DBLSIRKET->findData(before));
}

void TFLogin2::DBLSIRKETPropertiesInitPopup() {
  if (kullanilir_) sirketleriAc();
}

void TFLogin2::EUserKoduEnter() { TFLogin::EUserKoduEnter(); }

void TFLogin2::EUserKoduExit() {
  TFLogin::EUserKoduExit();
  if (!kullanilir_) return;
  const QString code = EUserKodu->text();
  bool show = false;
  // Only rows with YGRUBU NULL or 0 count as users here; the GENEL row that IlkKullaniciyiEkle
  // inserts with 1 does not match. A NULL COKLUCALISMA reads as 1, so it shows the choice.
  if (SQLAc(qSirketSec, QStringLiteral("SELECT ISNULL(COKLUCALISMA,1) SIRKETSEC FROM [USER] WHERE ((YGRUBU IS NULL) OR "
                                       "(YGRUBU=0)) AND KODU=") +
                            SQLTirnak(code))) {
    show = qSirketSec->FieldByName(QStringLiteral("SIRKETSEC"))->AsInteger() == 1;
  } else {
    show = AyarAcik(PCConfigOku(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"), QStringLiteral("0"))) ||
           AyarAcik(DatabaseIniOku(QStringLiteral("Database"), QStringLiteral("Sirket Secim Listesi Aktif"), QStringLiteral("0")));
  }
  qSirketSec->Close();
  // The list follows the code: a company the user may not see never stays chosen.
  sirketleriAc();
  secimiGoster(show);
}

// The web login setting is read after the switch, and the case of the edits is set last because it
// depends on that setting.
void TFLogin2::DBLSIRKETExit() {
  SirketBaglantisiKur(SecilenSirket(), EUserKodu->text(), -1);
  WebLoginAktif = AyarAcik(ConfigOku(QStringLiteral("Login"), QStringLiteral("Sisteme Giris Web Servis Kullan Aktif"),
                                  QStringLiteral("0")));
  UserKoduSifreCharCaseAyarla();
}

// The switch is repeated here because Enter in the combo calls this while the combo still has the
// focus, before DBLSIRKETExit has run. If it throws, the base login does not start.
void TFLogin2::BtnOkClick() {
  SirketBaglantisiKur(SecilenSirket(), EUserKodu->text(), -1);
  TFLogin::BtnOkClick();
}

bool TFLogin2::FormKeyDown(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  // Both Enter keys count, also with Shift; with Ctrl, Alt or Meta the key goes to the base.
  const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                     !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (enter && !DBLSIRKET->isHidden()) {
    QWidget* cur = QApplication::focusWidget();
    if (cur && (cur == DBLSIRKET || DBLSIRKET->isAncestorOf(cur))) {
      // The company is the last field: it confirms.
      BtnOkClick();
      return true;
    }
    const bool langShown = !DBLLang->isHidden();
    // Only the field just before the company leads to it: the language when shown, else the
    // password. With the language shown, Enter in ESifre is left to the base.
    if (cur && ((langShown && (cur == DBLLang || DBLLang->isAncestorOf(cur))) || (!langShown && cur == ESifre))) {
      DBLSIRKET->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return TFLogin::FormKeyDown(e);
}

bool TFLogin2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBLSIRKET && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    // Switching windows or dropping down the list also takes the focus, but the user has not left
    // the field then, so the connection is not switched.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) Guarded([this] { DBLSIRKETExit(); });
  }
  return TFLogin::eventFilter(watched, event);
}
