#pragma once
// Mail sent by the program itself over SMTP ([MailServer] settings), as the report
// choosers send their outputs. The data module's client keeps its connection between the
// mails of a batch and makes a new one every "Mail Server Max Mail Sayısı" mails. The
// connect and the transfer run as jobs (the loading form with "Durdur"; Escape stops) while
// the wait form shows the steps.
//
// Settings ([MailServer]; the three TLS keys default to the [Rapor Mail] key of the same
// name): host, port ("587"), user name, password (a credential: KimlikAyariOku), sender
// address and name ("Kavro Bilişim"), "Mail Server SSL Aktif" and "TLS Kullan" (both "1"
// to ask for TLS), "SSL Turu (...)" (1 implicit, 2 STARTTLS required, 3 STARTTLS when
// offered, -1 by the port: 465 implicit, 587 when offered, else required), the SSL method
// and mode keys (nothing weaker than TLS 1.2 is ever chosen), "Mail Server CA Dosyası"
// (empty: the system's store), the two time-outs in seconds and the maximum. With a user
// name the login only ever goes over TLS: a server that offers none is refused before
// any login is sent.
#include <QString>
#include <QStringList>

struct SmtpSettings;

// The message the next MailGonder sends (the data module's message object): the mail
// form fills it when MailGonder is given no recipients.
struct MailMesaji {
  QString Kime;
  QString CC;
  QString Konu;
  QString Icerik;
  void Temizle() { *this = MailMesaji(); }
};
MailMesaji& AktifMailMesaji();

// Sends one mail; true when the server took it. recipients: a list split at ',' and ';'
// (empty: the mail form asks); html 1: the body is HTML; attachment: a file that must
// exist (empty: none); sira: the mail's number in its batch (1 first). A failure shows
// "Mail Gönderilemedi. Nedeni:" and the reason: with hataDurdur as the error box, which
// ends the caller's operation (EAbort), else as an information box and false.
// unused1/unused2 have no effect; satirlar (when given) replaces the body.
bool MailGonder(const QString& recipients, const QString& subject, const QString& body, int html,
                const QString& attachment, int sira, bool hataDurdur, const QString& unused1 = {},
                const QString& unused2 = {}, const QStringList* satirlar = nullptr);

// Reads the settings into the client and connects when it is not connected. An empty host
// or sender: "Mail Ayarlarınızı Yapınız" (the error box with hataDurdur, else the
// information box) and false. A connection failure raises EError with its reason.
bool MailAyarlariniYukle(bool hataDurdur = false);

// The mail form: on "&Gönder" the message takes recipients, CC, subject and body; cancelled,
// nothing changes. An empty "Kime" on "&Gönder": "Gönderilecek Kişi Bilgisi Mevcut Değil!".
void MailFormuAc();

// The settings as the client reads them (for the settings editor and the tests).
SmtpSettings MailSunucuAyarlari();
// Closes the client's connection and frees it (end of the program, a test).
void MailIstemcisiniBirak();
