// The bulk send of TFSendSMS: the message to every selected row of the phone book.
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/config/Config.h"
#include "core/dialogs/LoadingForm.h"
#include "core/msg/Messages.h"
#include "core/security/GizliAyarlar.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "services/phonebook/Rehber.h"
#include "services/sms/SendSMS.h"
#include "services/sms/SmsGunlugu.h"

namespace {

// The password typed for this send; masked, never kept.
bool sifreSor(QString& out) {
  QInputDialog dlg;
  dlg.setObjectName(QStringLiteral("SmsSifreSor"));
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setTextEchoMode(QLineEdit::Password);
  dlg.setWindowTitle(DilCevir(QString::fromUtf8("Şifre")));
  dlg.setLabelText(DilCevir(QString::fromUtf8("Şifre")));
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  out = dlg.textValue();
  return true;
}

struct BekleKapat {
  bool open = false;
  ~BekleKapat() {
    if (open) TFLoadingForm::CloseWait();
  }
};

}  // namespace

void TFSendSMS::SetRehber(TFRehber* rehber) { rehber_ = rehber; }

void TFSendSMS::BitBtn1Click() {
  // The operator forms of other programs are not part of this one.
  if (!rehber_) return;
  // A click that arrives while the send waits on the network (a button's delayed click)
  // does not start a second send.
  if (gonderiyor_) return;
  struct Bayrak {
    bool& b;
    explicit Bayrak(bool& v) : b(v) { b = true; }
    ~Bayrak() { b = false; }
  } bayrak(gonderiyor_);
  if (memMsg->toPlainText().isEmpty()) {
    MesajGoster(DilCevir(QString::fromUtf8("Lütfen mesajınızı giriniz")));
    return;
  }
  if (!Onayla(DilCevir(QString::fromUtf8("Mesaj Seçili Tüm Kişilere Gönderilecektir")))) return;
  txtUser->setText(ConfigOku(QStringLiteral("SMS"), QString::fromUtf8("SMS Kullanıcı Kodu"), QStringLiteral("NORVANE")));
  txtCompany->setText(ConfigOku(QStringLiteral("SMS"), QString::fromUtf8("SMS Şirket"), QString()));
  QString pw = KimlikAyariOku(QStringLiteral("SMS"), QString::fromUtf8("SMS Şifre"));
  if (pw.isEmpty() && !sifreSor(pw)) return;
  txtPw->setText(pw);
  pw.fill(QLatin1Char(' '));
  if (!KrediSor()) return;
  // The checks of a single send hold for every number: asked once, not once per number.
  if (!TekGonderimKontrol()) return;

  SmsGecerliGunluk() = SmsTopluGunlukAdi(Clock::now());
  gunluge(memMsg->toPlainText());
  const QList<int> rows = rehber_->SeciliSatirlar();
  int sent = 0, failed = 0, done = 0;
  toplu_ = true;
  gosterilenKodlar_.clear();
  QString error;
  bool silent = false;
  {
    BekleKapat bekle;
    for (int i = 0; i < rows.size(); ++i) {
      TFLoadingForm::ShowWait(QString::fromUtf8("SMS gönderiliyor (%1 / %2)").arg(i + 1).arg(rows.size()));
      bekle.open = true;
      rehber_->SatiraGit(rows[i]);
      const QString number = rehber_->SatirDegeri(rows[i], QStringLiteral("CEPTEL"));
      done = i + 1;
      if (number.isEmpty()) continue;
      txtGSMNu->setText(number);
      try {
        (numarayaGonder(number).gonderildi ? sent : failed)++;
      } catch (const EAbort&) {
        ++failed;
        silent = true;
        break;
      } catch (const std::exception& e) {
        ++failed;
        error = HataMetni(e);
        break;
      }
    }
  }
  toplu_ = false;
  // Numbers the stop left out were not sent either.
  for (int i = done; i < rows.size(); ++i) {
    const QString number = rehber_->SatirDegeri(rows[i], QStringLiteral("CEPTEL"));
    if (number.isEmpty()) continue;
    gunluge(number + QString::fromUtf8(" Gönderilemedi: gönderim durdu"));
    ++failed;
  }
  gunluge(QString::fromUtf8("%1 gönderildi, %2 gönderilemedi").arg(sent).arg(failed));
  NotePadAc(QStringLiteral("Actions/") + SmsGecerliGunluk());
  if (silent) throw EAbort();
  if (!error.isEmpty()) HataGoster(error + QLatin1Char('\n') +
                                   QString::fromUtf8("%1 gönderildi, %2 gönderilemedi").arg(sent).arg(failed));
  accept();
}
