/*
 * Sends mails over one SMTP client that is shared by the whole program and stays connected between
 * the mails of a batch. MailGonder takes the single-send lock, renews the connection when needed,
 * fills the shared message, asks the user when there is no recipient, builds the mail and
 * transfers it. Connecting and sending run as jobs that the user can stop. Most failures end in
 * basarisiz, which logs the reason and either raises or returns false, depending on hataDurdur.
 */
#include "core/mail/MailGonder.h"

#include <QFileInfo>
#include <QLineEdit>
#include <memory>
#include <optional>

#include "core/config/Config.h"
#include "core/dialogs/FBekle.h"
#include "core/mail/FMailForm.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "core/security/GizliAyarlar.h"
#include "platform/mail/SmtpClient.h"
#include "platform/mail/SmtpMessage.h"
#include "platform/job/ArkaIs.h"
#include "platform/job/TekIsKilidi.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

const QString kBolum = QStringLiteral("MailServer");
const QString kRaporMail = QStringLiteral("Rapor Mail");
const QString kSslTuru = QStringLiteral("SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)");

std::unique_ptr<SmtpClient>& istemci() {
  static std::unique_ptr<SmtpClient> c;
  return c;
}

// Made on first use and again after MailIstemcisiniBirak. The reference dies with that release, so
// it must not be kept beyond it.
SmtpClient& client() {
  if (!istemci()) istemci() = std::make_unique<SmtpClient>();
  return *istemci();
}

QString ayar(const QString& key, const QString& def) { return ConfigOku(kBolum, key, def); }
// A [MailServer] key whose default is the [Rapor Mail] key of the same name.
QString raporMailAyari(const QString& key, const QString& def) { return ayar(key, ConfigOku(kRaporMail, key, def)); }

// Text that is no whole number gives def: " 25 " reads as 25, "abc" or an empty text as the
// default.
int sayi(const QString& text, int def) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : def;
}

// Runs the blocking call as a job: the loading form shows it, "Durdur" and Escape stop it
// (the client's call then ends with its reason).
bool isOlarak(const QString& text, const std::function<bool()>& work) {
  // Stays false unless work itself returned true, so a job that ended early reads as a failure.
  bool ok = false;
  IsiCalistir(text, [&] { ok = work(); });
  return ok;
}

// One mail at a time: timers still run while one is sent, and a second send (a batch, a
// scheduled report) must not renew the connection under it.
TekIsKilidi& gonderim() {
  static TekIsKilidi k;
  return k;
}

// "Mail Gönderilemedi. Nedeni:" and the reason, logged; the error box ends the caller's
// operation, the information box lets it go on.
bool basarisiz(const QString& reason, bool hataDurdur) {
  const QString text = QStringLiteral("Mail Gönderilemedi. Nedeni:") + reason;
  HataKaydet(text);
  // Raises when hataDurdur is set, so the user sees one box and not two.
  if (hataDurdur) HataGoster(text);
  MesajGoster(text);
  return false;
}

}  // namespace

MailMesaji& AktifMailMesaji() {
  static MailMesaji m;
  return m;
}

SmtpSettings MailSunucuAyarlari() {
  SmtpSettings s;
  s.host = ayar(QStringLiteral("Mail Server Host"), QString()).trimmed();
  s.port = sayi(ayar(QStringLiteral("Mail Server Port"), QStringLiteral("587")), 587);
  s.user = ayar(QStringLiteral("Mail Server UserName"), QString()).trimmed();
  s.password = KimlikAyariOku(kBolum, QStringLiteral("Mail Server Password"));
  s.caFile = ayar(QStringLiteral("Mail Server CA Dosyası"), QString()).trimmed();
  // Seconds become milliseconds, with a floor of one second: "30" gives 30000, and "0" or a
  // negative number gives 1000.
  s.connectTimeoutMs = qMax(1, sayi(ayar(QStringLiteral("Mail Server Bağlantı Zaman Aşımı (sn)"), QStringLiteral("30")), 30)) * 1000;
  s.timeoutMs = qMax(1, sayi(ayar(QStringLiteral("Mail Server İşlem Zaman Aşımı (sn)"), QStringLiteral("120")), 120)) * 1000;

  const bool sslAktif = raporMailAyari(QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("0")) == QLatin1String("1");
  // The protocol and mode keys are kept for the settings editor; the client asks for
  // TLS 1.2 or newer whatever they say.
  for (const char* m : {"sslvSSLv23", "sslvSSLv3", "sslvTLSv1", "sslvTLSv1_1", "sslvTLSv1_2"})
    ayar(QStringLiteral("Mail Server SSL Method %1 Aktif").arg(QLatin1String(m)), QStringLiteral("0"));
  ayar(QStringLiteral("Mail Server SSL Method sslvSSLv2 Aktif"), QStringLiteral("1"));
  for (const char* m : {"sslmClient", "sslmBoth", "sslmServer"})
    ayar(QStringLiteral("Mail Server SSL Mode %1 Aktif").arg(QLatin1String(m)), QStringLiteral("0"));
  ayar(QStringLiteral("Mail Server SSL Mode sslmUnassigned Aktif"), QStringLiteral("1"));
  const bool tlsKullan = raporMailAyari(QStringLiteral("TLS Kullan"), QStringLiteral("0")) == QLatin1String("1");
  // -1 stands for "not chosen" and lets the port decide below; an unreadable value is treated the
  // same way.
  const int tur = sayi(raporMailAyari(kSslTuru, QStringLiteral("-1")), -1);
  // Read here too, so every key of the table is in CONFIG with its default once the
  // settings were looked at.
  ayar(QStringLiteral("Standart GÖnderen Email Adresi"), QString());
  ayar(QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Kavro Bilişim"));
  ayar(QStringLiteral("Mail Server Max Mail Sayısı"), QStringLiteral("25"));

  s.tls = SmtpSettings::Tls::None;
  // Both switches must be on, otherwise the type and the port are not looked at and the connection
  // is asked for without TLS.
  if (sslAktif && tlsKullan) {
    int t = tur;
    // Without a chosen type, port 465 gives 1 (implicit), 587 gives 3 (when offered) and another
    // port such as 25 gives 2 (required).
    if (t < 0) t = s.port == 465 ? 1 : s.port == 587 ? 3 : 2;
    switch (t) {
      case 1: s.tls = SmtpSettings::Tls::Implicit; break;
      case 2: s.tls = SmtpSettings::Tls::Required; break;
      case 3: s.tls = SmtpSettings::Tls::WhenOffered; break;
      default: s.tls = SmtpSettings::Tls::None; break;
    }
  }
  return s;
}

// Destroys the client and its connection; the next client() call starts with a new, unconfigured
// one, so the settings must be loaded again before a mail.
void MailIstemcisiniBirak() { istemci().reset(); }

bool MailAyarlariniYukle(bool hataDurdur) {
  const SmtpSettings s = MailSunucuAyarlari();
  const QString sender = ayar(QStringLiteral("Standart GÖnderen Email Adresi"), QString()).trimmed();
  // Unreadable port text has already become 587 by now; this catches numbers outside 1 to 65535,
  // such as "0" or "70000".
  if (s.host.isEmpty() || sender.isEmpty() || s.port <= 0 || s.port > 65535) {
    const QString text = QStringLiteral("Mail Ayarlarınızı Yapınız");
    if (hataDurdur) HataGoster(text);
    MesajGoster(text);
    return false;
  }
  SmtpClient& c = client();
  // configure refuses while the client is busy; the new settings are then not used and the caller
  // gets the busy text as an error.
  if (!c.configure(s)) throw EError(SmtpClient::busyText());
  QString error;
  // A failed connect raises, while false is kept for missing settings whose message was already
  // shown. MailGonder relies on this difference to avoid a second message.
  if (!isOlarak(QStringLiteral("Sunucuya bağlanılıyor."), [&] { return c.connect(&error); })) throw EError(error);
  return true;
}

void MailFormuAc() {
  TFMailForm form;
  MailMesaji& m = AktifMailMesaji();
  form.Kime->setText(m.Kime);
  form.CC->setText(m.CC);
  form.Konu->setText(m.Konu);
  form.setIcerik(m.Icerik);
  // Cancelling leaves the shared message as it was. For MailGonder that means an empty Kime, which
  // it refuses later.
  if (DialogHost::instance().exec(&form) != QDialog::Accepted) return;
  m.Kime = form.Kime->text().trimmed();
  m.CC = form.CC->text().trimmed();
  m.Konu = form.Konu->text();
  m.Icerik = form.icerik();
}

bool MailGonder(const QString& recipients, const QString& subject, const QString& body, int html,
                const QString& attachment, int sira, bool hataDurdur, const QString&, const QString&,
                const QStringList* satirlar) {
  // An optional, so that the lock can be taken inside the try and still be held until the function
  // returns, on every path.
  std::optional<IsKapsami> tek;
  try {
    tek.emplace(gonderim(), QStringLiteral("Bir e-posta gönderimi sürüyor. Lütfen bitmesini bekleyiniz."));
  } catch (const EError& e) {
    // A send that is already running is reported like any other failure, and the running mail
    // keeps its connection.
    return basarisiz(e.message(), hataDurdur);
  }
  BeklemeKapsami bekle(QStringLiteral("Mail Gönderimi Başlıyor."));
  const int max = qMax(1, sayi(ayar(QStringLiteral("Mail Server Max Mail Sayısı"), QStringLiteral("25")), 25));
  // A number of 0 or below counts as the first mail of a batch.
  const int n = qMax(1, sira);
  SmtpClient& c = client();
  // With a maximum of 25 the mails 1, 26 and 51 get a new connection, since (26 - 1) % 25 is 0.
  // Mails in between reconnect when the connection was lost.
  if ((n - 1) % max == 0 || !c.connected()) {
    c.disconnect();
    BekleMesajiDegistir(QStringLiteral("Sunucuya bağlanılıyor."));
    try {
      // On false the user has already been told, so no failure text is added.
      if (!MailAyarlariniYukle(hataDurdur)) return false;
    } catch (const EError& e) {
      return basarisiz(e.message(), hataDurdur);
    }
    BekleMesajiDegistir(QStringLiteral("Sunucuya bağlandı."));
  }

  MailMesaji& m = AktifMailMesaji();
  // The message object is shared and still holds the previous mail. Without this its CC would
  // receive the new one too; after it, a CC can come from the form alone.
  m.Temizle();
  m.Kime = recipients.trimmed();
  m.Konu = subject;
  m.Icerik = satirlar ? satirlar->join(QStringLiteral("\r\n")) : body;
  if (m.Kime.isEmpty()) MailFormuAc();

  SmtpMessage msg;
  msg.fromAddress = ayar(QStringLiteral("Standart GÖnderen Email Adresi"), QString()).trimmed();
  msg.fromName = ayar(QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Kavro Bilişim"));
  QString error;
  // The first list that cannot be split stops the check, so error holds the reason for that list.
  if (!SmtpMessage::splitAddresses(m.Kime, &msg.to, &error) || !SmtpMessage::splitAddresses(m.CC, &msg.cc, &error))
    return basarisiz(error, hataDurdur);
  // Reached with an empty list when the form was cancelled, for example.
  if (msg.to.isEmpty()) return basarisiz(QStringLiteral("Gönderilecek Kişi Bilgisi Mevcut Değil!"), hataDurdur);
  msg.subject = m.Konu;
  msg.body = m.Icerik;
  // Any value but 1 sends the body as plain text.
  msg.html = html == 1;
  if (!attachment.trimmed().isEmpty()) {
    // A report that was never written is no mail to send.
    if (!QFileInfo(attachment).isFile()) return basarisiz(QStringLiteral("Ek dosya bulunamadı: ") + attachment, hataDurdur);
    msg.attachment = attachment;
  }
  QByteArray data;
  // The whole mail is built before the transfer starts, so a mail that cannot be built sends
  // nothing to the server.
  if (!msg.build(&data, &error)) return basarisiz(error, hataDurdur);

  BekleMesajiDegistir(QStringLiteral("Mesaj Gönderiliyor."));
  const QStringList rcpt = msg.recipients();
  // The lambda refers to local variables, so the job must have ended before isOlarak returns; do
  // not turn this into a call that goes on in the background.
  if (!isOlarak(QStringLiteral("Mesaj Gönderiliyor."), [&] { return c.send(msg.fromAddress, rcpt, data, &error); }))
    return basarisiz(error, hataDurdur);
  BekleMesajiDegistir(QStringLiteral("Mesaj Gönderildi."));
  return true;
}
