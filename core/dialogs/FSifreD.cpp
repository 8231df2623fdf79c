#include "core/dialogs/FSifreD.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/DialogCevir.h"
#include "core/dm/FSDM.h"
#include "core/login/LoginState.h"
#include "core/dm/SDMState.h"
#include "core/login/KullaniciSifresi.h"
#include "core/security/OperationPasswords.h"
#include "core/msg/Messages.h"
#include "core/util/Scrambler.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {
// The edits of this dialog are upper case, typed or set, like the login's.
void sifreDUpperCase(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
    const QString u = SqliteExtensions::turkishUpper(t);
    if (u == t) return;
    const int pos = e->cursorPosition();
    e->setText(u);
    e->setCursorPosition(pos);
  });
}

[[noreturn]] void sifreDRefuse(const QString& text) { throw EError(DialogCevir(text)); }
}  // namespace

TFSifreD::TFSifreD(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FSifreD"));
  // Run modally by the login and the menus, which free it.
  Modal = true;
  BtnPost->setText(QStringLiteral("&Değiştir"));

  auto* form = new QFormLayout(Panel3);
  auto edit = [this, form](const char* name, const QString& label, bool masked) {
    auto* e = new QLineEdit(Panel3);
    e->setObjectName(QString::fromLatin1(name));
    if (masked) e->setEchoMode(QLineEdit::Password);
    sifreDUpperCase(e);
    form->addRow(label, e);
    return e;
  };
  EUser = edit("EUser", QStringLiteral("Kullanıcı Kodu"), false);
  EESifre = edit("EESifre", QStringLiteral("Eski Şifre"), true);
  EYSifre = edit("EYSifre", QStringLiteral("Yeni Şifre"), true);
  EYSifre2 = edit("EYSifre2", QStringLiteral("Yeni Şifre (Tekrar)"), true);

  setWindowTitle(QStringLiteral("Şifre Değiştirme"));
  resize(420, 260);
}

void TFSifreD::FormShow() {
  TFSimple::FormShow();
  EUser->setText(FSDM ? FSDM->User : QString());
}

bool TFSifreD::FormKeyDown(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && (e->modifiers() & Qt::ShiftModifier)) {
    const QList<QWidget*> fields = Alanlar();
    const qsizetype i = fields.indexOf(AlanOf(QApplication::focusWidget()));
    if (i > 0) fields[i - 1]->setFocus(Qt::BacktabFocusReason);
    return true;
  }
  return TFSimple::FormKeyDown(e);
}

void TFSifreD::BtnPostClick() {
  const QString user = EUser->text();
  if (user.isEmpty()) {
    EUser->setFocus();
    return;
  }
  const QString yeni = EYSifre->text();
  if (yeni != EYSifre2->text())
    sifreDRefuse(QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."));

  TNorvaneDB& db = *FSDM->DB;
  const QString table = db.dialect().quoteIdentifier(QStringLiteral("USER"));
  // The code column compares case-insensitively; the row is the one with exactly this code.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT USERID, KODU, SIFRESI FROM ") + table + QStringLiteral(" WHERE KODU = ?"),
                        {user});
  bool found = false;
  QVariant userId;
  QString stored;
  while (q.next()) {
    if (q.value(1).toString() == user) {
      found = true;
      userId = q.value(0);
      stored = q.value(2).toString();
      break;
    }
  }
  q.finish();
  if (!found) sifreDRefuse(QStringLiteral("Kullanıcı kodu geçersiz!"));

  // The stored form, whichever it is: digest, scrambled or clear.
  if (!KullaniciSifresiDogru(stored, EESifre->text())) sifreDRefuse(QStringLiteral("Eski şifreniz hatalı!"));

  if (yeni.isEmpty()) sifreDRefuse(QStringLiteral("Yeni Şifrenizi Giriniz!"));

  // The temporary password is only ever compared, never shown.
  if (GeciciSifreMi(yeni))
    throw EError(DialogCevir(QStringLiteral("Yeni Şifreniz")) + QLatin1Char(' ') + DialogCevir(QStringLiteral("Geçici Şifre")) +
                 DialogCevir(QStringLiteral(" Olamaz!")));

  // Refused before the question when the old form cannot hold a character.
  const KullaniciSifreKaydi kayit = KullaniciSifreKaydiYap(yeni);

  if (!Onayla(QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?"))) return;

  if (SifreOzetiMi(kayit.SIFRESI)) SifreAlaniniGenislet(db);
  db.Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET SIFRESI = ?, SIFRESIFRELI = ? WHERE USERID = ?"),
          {kayit.SIFRESI, kayit.SIFRESIFRELI ? 1 : 0, userId});
  // The logged-in user's own change: the data module holds the new stored form (a digest).
  if (FSDM->User == user)
    FSDM->UserSifre = SifreOzetiMi(kayit.SIFRESI) ? kayit.SIFRESI : SifreOzeti(KarsilastirmaBicimi(yeni));

  if (ConfigOku(QStringLiteral("Login"), QStringLiteral("Aylik Sifre Degistirmek Zorunlu"), QStringLiteral("0")) ==
      QLatin1String("1"))
    ConfigYaz(QStringLiteral("Login"),
              QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0')) +
                  QStringLiteral(". Ayda ") + user + QStringLiteral(" Sifresi Degisti"),
              QStringLiteral("1"));
  TFSimple::BtnPostClick();
  MesajGoster(QStringLiteral("Şifreniz başarı ile değiştirildi."));
}

void TFSifreD::BtnVazgecClick() {
  // Also Escape and the close box, so they cannot skip a forced change.
  if (FSDM && FSDM->isSifreDegissin) sifreDRefuse(QStringLiteral("Şifrenizi Değiştirmelisiniz!"));
  TFSimple::BtnVazgecClick();
}
