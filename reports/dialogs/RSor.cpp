/*
 * Shows one fixed row of buttons and returns the pressed one as the modal result. The answer
 * buttons, Escape and the close box end in done() with a Sonuc value, while the two transfer
 * buttons run their own handlers. Both transfers and the hint on btnDizayn depend on the shared
 * AktifRaporDosyasi, so it has to be set before the dialog is opened.
 */
#include "reports/dialogs/RSor.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/security/OperationPasswords.h"
#include "core/security/UploadErisimKodu.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/ActionGuard.h"


TFRSor::TFRSor(QWidget* parent) : QDialog(parent), ml_(new TFormML(this)) {
  setWindowTitle(QStringLiteral("Rapor Çıktısı"));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  // Auto-default is off, so a button that gains focus does not take the default mark from
  // btnEkran.
  auto make = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  // The click handler copies result and does not touch make, which is gone once the constructor
  // ends.
  auto answer = [this, &make](const char* name, const QString& text, int result) {
    QPushButton* b = make(name, text);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  btnEkran = answer("btnEkran", QStringLiteral("&Ekranda Göster"), Ekran);
  btnYazdir = answer("btnYazdir", QStringLiteral("&Yazdır"), Yazdir);
  btnMail = answer("btnMail", QStringLiteral("E-&Mail"), EMail);
  btnDizayn = answer("btnDizayn", QStringLiteral("&Dizayn"), Dizayn);
  btnVazgec = answer("btnVazgec", QStringLiteral("&Vazgeç"), Vazgec);
  // It has no caption, so the accessible name set below is what a screen reader gets.
  btnFtp = make("btnFtp", QString());
  btnFtp->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  btnFtp->setToolTip(QStringLiteral("FTP den Güncelle"));
  btnFtp->setAccessibleName(QStringLiteral("FTP den Güncelle"));
  btnUpload = make("btnUpload", QStringLiteral("&Upload"));
  connect(btnFtp, &QPushButton::clicked, this, [this] { Guarded([this] { btnFtpClick(); }); });
  connect(btnUpload, &QPushButton::clicked, this, [this] { Guarded([this] { btnUploadClick(); }); });
  btnEkran->setDefault(true);
  auto* lay = new QHBoxLayout(this);
  for (QPushButton* b : {btnEkran, btnYazdir, btnMail, btnDizayn, btnVazgec, btnFtp, btnUpload}) lay->addWidget(b);
  lay->setSizeConstraint(QLayout::SetFixedSize);
}

// Backslashes become slashes first because QFileInfo splits on them only under Windows. Example:
// "C:\Rap\Fatura.fr3" becomes "C:/Rap/Fatura.fr3", its file name is "Fatura.fr3" and the result
// "FR3\Fatura.fr3".
QString TFRSor::AktifTasarim() {
  const QString name = QFileInfo(QString(AktifRaporDosyasi).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  return name.isEmpty() ? QString() : QStringLiteral("FR3\\") + name;
}

void TFRSor::btnFtpClick() {
  if (!SistemSifresiSor()) return;
  const QString file = AktifTasarim();
  if (file.isEmpty()) return;
  // An unset service is reported by name instead of being called.
  if (!Later().FtpDosyaIndir) return KuruluDegil(QString::fromUtf8("FTP'den güncelleme"));
  Later().FtpDosyaIndir(file);
}

void TFRSor::btnUploadClick() {
  // Upload asks for an access code of its own, not for the system password.
  if (!UploadErisimKoduSor(QStringLiteral("Kavro"), DilCevir(QString::fromUtf8("ftp upload şifresi")))) return;
  const QString file = AktifTasarim();
  if (file.isEmpty()) return;
  if (!Later().FtpDosyaYukle) return KuruluDegil(QStringLiteral("FTP upload"));
  Later().FtpDosyaYukle(file, QStringLiteral("FR3"));
}

// QDialog's own reject() would give 0, the value RaporCiktisiSor keeps for a refused form.
void TFRSor::reject() { done(Vazgec); }

void TFRSor::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  btnDizayn->setToolTip(AktifRaporDosyasi);
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    // The frame is centred, title bar included, within the area that task bars leave free.
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  btnEkran->setFocus();
}

void TFRSor::keyPressEvent(QKeyEvent* e) {
  // Escape is the cancel button; Enter the focused one (screen by default); a caption's
  // letter its button.
  if (e->key() == Qt::Key_Escape) {
    done(Vazgec);
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // The cast gives null when nothing, or something other than a button, has the focus; btnEkran
    // then answers.
    auto* b = qobject_cast<QPushButton*>(focusWidget());
    (b ? b : btnEkran)->click();
    return;
  }
  // A plain letter is enough, without Alt, and both sides are upper-cased. For "E-&Mail" amp is 2,
  // so the letter at 3, M, is compared and "m" clicks btnMail.
  if (!(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && e->text().size() == 1) {
    const QString key = e->text().toUpper();
    for (QPushButton* b : {btnEkran, btnYazdir, btnMail, btnDizayn, btnVazgec, btnUpload}) {
      const QString t = b->text();
      const qsizetype amp = t.indexOf(QLatin1Char('&'));
      if (amp >= 0 && amp + 1 < t.size() && t.mid(amp + 1, 1).toUpper() == key) {
        b->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(e);
}

int RaporCiktisiSor() {
  QPointer<TFRSor> ref;
  return FormModalAc(ref);
}
