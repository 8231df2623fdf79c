// Mail over SMTP against a real server on loopback: the connection modes and the login's
// TLS rule, the message as a mail reader parses it, batches and their connections, and
// the failures as the user sees them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "core/config/Config.h"
#include "core/dialogs/LoadingForm.h"
#include "core/dm/FSDM.h"
#include "core/mail/FMailForm.h"
#include "core/mail/MailGonder.h"
#include "core/msg/ErrorRoute.h"
#include "core/security/GizliAyarlar.h"
#include "platform/mail/SmtpClient.h"
#include "platform/mail/SmtpMessage.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/core/mail/SmtpPeer.h"
#include "tests/support/KimlikDegerleri.h"
#include "tests/support/OlayDongusu.h"
#include "tests/support/TempHome.h"

namespace {

// Section name behind set(), login() and the direct reads; a key written under another section
// would leave the mail code on its old value.
const QString kS = QStringLiteral("MailServer");
// The key text carries its own list of values. The tests also write -1, which is not in that list
// and lets the port decide the mode.
const QString kSslTuru = QStringLiteral("SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)");
const QString kPassword = QStringLiteral("Gizli-Parola-7731");

// Typed as a keyboard sends it, letters outside ASCII included.
void typeText(QWidget* w, const QString& text) {
  // Each character goes out as a click with Key_unknown that carries the text itself, so the
  // widget inserts it from the text and needs no key code for letters such as ü or ı.
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The fixed start of a failure box. Where a test knows the exact reason it appends it and compares
// the whole text; elsewhere only this start is checked, as the rest comes from the network layer.
QString failed() { return QStringLiteral("Mail Gönderilemedi. Nedeni:"); }

bool anyStartsWith(const QStringList& texts, const QString& prefix) {
  for (const QString& t : texts)
    if (t.startsWith(prefix)) return true;
  return false;
}

// Gives each test its own settings, data module and recorded dialogs. A test sets the port with
// usePeer(), adds tls() or login() if it needs them, and then calls send(). The mail client and
// the active message live outside the fixture, so TearDown resets them by hand.
class Mail : public ::testing::Test {
 protected:
  void SetUp() override {
    // The send's wait runs a loop: an exit an earlier test left is cleared first.
    ASSERT_TRUE(BekleyenCikisiTemizle());
    // The data module comes before the first set(), so the values written below are put on top of
    // whatever it prepares.
    sdm->DataModuleCreate();
    set("Mail Server Host", "127.0.0.1");
    set("Standart GÖnderen Email Adresi", "kasa@tesis.test");
  }
  void TearDown() override {
    // The client keeps its connection after a send so that a batch can reuse it. Without this the
    // next test could start with a connection to a server that is gone.
    MailIstemcisiniBirak();
    AktifMailMesaji().Temizle();
  }
  void set(const QString& key, const QString& value) { ConfigYaz(kS, key, value); }
  // Only the port changes from peer to peer; SetUp has already pointed the host at loopback.
  void usePeer(const SmtpPeer& p) { set("Mail Server Port", QString::number(p.port())); }
  // Both switches have to be on: with either of them at 0 the mode is None, whatever tur says, as
  // the table in TheTableOfModes shows.
  void tls(const QString& tur) {
    set("Mail Server SSL Aktif", "1");
    set("TLS Kullan", "1");
    set(kSslTuru, tur);
  }
  void login(const QString& user, const QString& password) {
    set("Mail Server UserName", user);
    // The password has its own writer, unlike the other settings.
    // TheStoredPasswordOfEachFormLogsIn goes round it on purpose and writes stored forms directly.
    KimlikAyariYaz(kS, "Mail Server Password", password);
  }
  // sira is the mail's running number in a batch and decides with the configured maximum when a
  // new connection is due. With stop a failure throws EAbort after its message; without it the
  // call returns false.
  bool send(const QString& to = QStringLiteral("misafir@otel.test"), int sira = 1, bool stop = false) {
    return MailGonder(to, QStringLiteral("Konu"), QStringLiteral("Metin"), 0, QString(), sira, stop);
  }

  // Members are built in this order and destroyed in reverse, so the home exists before the data
  // module and outlives it.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

// ---------------------------------------------------------------- connection modes

TEST_F(Mail, ConnectionModesAndTheLoginOverTls) {
  const TestCertificates& certs = TestCertificates::get();
  ASSERT_FALSE(certs.caFile.isEmpty()) << "openssl could not make the test certificates";
  // sent and authSeen are separate because a mail can fail before or after the login. A failed
  // case with authSeen false proves that the credentials never left the client.
  struct Case {
    const char* name;
    SmtpPeer::Options peer;
    QString sslTuru;  // empty: TLS settings off
    bool withUser;
    QString caFile;
    bool sent;
    bool authSeen;
  };
  SmtpPeer::Options plain;
  SmtpPeer::Options starttls;
  starttls.tls = "starttls";
  starttls.requireStarttls = true;
  starttls.auth = true;
  starttls.user = "kasa";
  starttls.password = kPassword;
  // Copies the login data from the STARTTLS peer. The STARTTLS demand is dropped because here the
  // connection is encrypted from its first byte.
  SmtpPeer::Options implicit = starttls;
  implicit.tls = "implicit";
  implicit.requireStarttls = false;
  // This peer would accept a login in plain text, so a refusal in its cases can only come from the
  // client's own rule.
  SmtpPeer::Options noTls;
  noTls.auth = true;
  noTls.authWithoutTls = true;
  noTls.user = "kasa";
  noTls.password = kPassword;
  // In the last row the server's certificate is signed by the first test CA while the client is
  // given the second one, so the handshake fails and no login command follows.
  const Case cases[] = {
      {"plain relay, no user", plain, {}, false, {}, true, false},
      {"STARTTLS required with login", starttls, "2", true, certs.caFile, true, true},
      {"STARTTLS by the port (-1, not 465/587)", starttls, "-1", true, certs.caFile, true, true},
      {"STARTTLS when offered, login makes it required", starttls, "3", true, certs.caFile, true, true},
      {"implicit TLS", implicit, "1", true, certs.caFile, true, true},
      {"a user against a server without STARTTLS", noTls, {}, true, {}, false, false},
      {"the same with STARTTLS only when offered", noTls, "3", true, {}, false, false},
      {"an unknown CA", starttls, "2", true, certs.otherCaFile, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpPeer peer(c.peer);
    ASSERT_TRUE(peer.started()) << peer.log().toStdString();
    usePeer(peer);
    // Settings survive from one case to the next, so a case without TLS has to switch it off
    // explicitly.
    if (c.sslTuru.isEmpty()) {
      set("Mail Server SSL Aktif", "0");
      set("TLS Kullan", "0");
    } else {
      tls(c.sslTuru);
    }
    // An empty user clears the login of the case before.
    login(c.withUser ? "kasa" : "", c.withUser ? kPassword : "");
    set("Mail Server CA Dosyası", c.caFile);
    host.clear();
    // Drops the client of the previous case, so this one connects to its own peer with its own
    // settings.
    MailIstemcisiniBirak();
    EXPECT_EQ(send(), c.sent) << host.texts().join("|").toStdString();
    EXPECT_EQ(peer.messages().size(), c.sent ? 1 : 0);
    EXPECT_EQ(!peer.authCommands().isEmpty(), c.authSeen);
    if (c.authSeen) {
      // One login entry marked ok means that the server accepted the first attempt; a retry after
      // a refusal would add a second entry.
      const QJsonArray logins = peer.state().value("logins").toArray();
      ASSERT_EQ(logins.size(), 1);
      EXPECT_TRUE(logins[0].toObject().value("ok").toBool());
    }
    if (!c.sent) {
      EXPECT_TRUE(anyStartsWith(host.texts(), failed())) << host.texts().join("|").toStdString();
    }
  }
}

TEST_F(Mail, TheStoredPasswordOfEachFormLogsIn) {
  const TestCertificates& certs = TestCertificates::get();
  ASSERT_FALSE(certs.caFile.isEmpty()) << "openssl could not make the test certificates";
  tls("2");
  set("Mail Server CA Dosyası", certs.caFile);
  set("Mail Server UserName", "kasa");
  // The stored form is written as it is, while the peer expects c.sent. The login therefore
  // succeeds only if the mail code turns that stored form into the same password.
  for (const KimlikDegeri& c : KimlikDegerleri()) {
    SCOPED_TRACE(c.stored.toStdString());
    SmtpPeer::Options o;
    o.tls = "starttls";
    o.requireStarttls = true;
    o.auth = true;
    o.user = "kasa";
    o.password = c.sent;
    SmtpPeer peer(o);
    ASSERT_TRUE(peer.started()) << peer.log().toStdString();
    usePeer(peer);
    set("Mail Server Password", c.stored);
    host.clear();
    MailIstemcisiniBirak();
    EXPECT_TRUE(send()) << host.texts().join("|").toStdString();
    const QJsonArray logins = peer.state().value("logins").toArray();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins[0].toObject().value("ok").toBool());
    EXPECT_EQ(peer.messages().size(), 1);
  }
}

// Checks only how settings become a mode, without a server, so ports such as 465 and 587 can be
// used freely. It needs no dialogs and builds its own home and data module instead of the fixture.
TEST(MailSettings, TheTableOfModes) {
  TempHome home;
  TFSDM sdm;
  sdm.DataModuleCreate();
  using T = SmtpSettings::Tls;
  struct Case {
    const char* ssl;
    const char* tlsKullan;
    const char* tur;
    const char* port;
    T tls;
  };
  // An explicit type wins over the port: 1 stays Implicit on 587 and 3 stays WhenOffered on 465.
  // With -1 the port decides: 465 gives Implicit, 587 gives WhenOffered and another port such as
  // 2525 gives Required.
  const Case cases[] = {
      {"0", "0", "-1", "587", T::None},       {"1", "0", "1", "465", T::None},
      {"0", "1", "1", "465", T::None},        {"1", "1", "1", "587", T::Implicit},
      {"1", "1", "-1", "465", T::Implicit},   {"1", "1", "2", "587", T::Required},
      {"1", "1", "-1", "2525", T::Required},  {"1", "1", "3", "465", T::WhenOffered},
      {"1", "1", "-1", "587", T::WhenOffered}, {"1", "1", "0", "587", T::None},
  };
  for (const Case& c : cases) {
    // Joins the inputs into one label, for example 11-1/465 for both switches on, type -1 and port
    // 465.
    SCOPED_TRACE(std::string(c.ssl) + c.tlsKullan + c.tur + "/" + c.port);
    ConfigYaz("MailServer", "Mail Server SSL Aktif", c.ssl);
    ConfigYaz("MailServer", "TLS Kullan", c.tlsKullan);
    ConfigYaz("MailServer", kSslTuru, c.tur);
    ConfigYaz("MailServer", "Mail Server Port", c.port);
    const SmtpSettings s = MailSunucuAyarlari();
    EXPECT_EQ(s.tls, c.tls);
    // A login never goes over a connection without TLS.
    SmtpSettings withUser = s;
    // Adding a user must lift None and WhenOffered to a stricter mode, since both could end up
    // without encryption. This is checked for each row, also those with TLS switched off.
    withUser.user = "kasa";
    EXPECT_NE(withUser.effectiveTls(), T::None);
    EXPECT_NE(withUser.effectiveTls(), T::WhenOffered);
  }
  // The defaults: nothing built in, port 587, the sender name the reports use; the TLS
  // keys come from [Rapor Mail].
  EXPECT_EQ(ConfigOku("MailServer", "Mail Server UserName", "x"), "");
  // The third argument differs from each expected value, so a read that fell back to it would fail
  // the check.
  EXPECT_EQ(ConfigOku("MailServer", "Standart GÖnderen Adı", "x"), "Kavro Bilişim");
  EXPECT_EQ(KimlikAyariOku("MailServer", "Mail Server Password"), "");
  EXPECT_EQ(ConfigOku("MailServer", "Mail Server Max Mail Sayısı", "x"), "25");
}

// ---------------------------------------------------------------- content

TEST_F(Mail, TheMessageAsAMailReaderParsesIt) {
  SmtpPeer peer({});
  ASSERT_TRUE(peer.started()) << peer.log().toStdString();
  usePeer(peer);
  set("Standart GÖnderen Adı", "Kavro Bilişim Çağrı");
  QByteArray bytes;
  // 37 is odd, so i * 37 modulo 256 runs through all 256 byte values before it repeats; i = 7
  // gives 259 % 256 = 3. The attachment thus holds NUL, CR and LF, which only a binary-proof
  // encoding brings through.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 37) % 256);
  const QString file = home.file("EXPORT/Günlük Rapor Ş.pdf");
  // Opening a file for writing does not create its folder, so the folder is made first.
  QDir().mkpath(home.file("EXPORT"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  // Closing flushes the data, so the mail code reads the complete file from disk.
  f.close();

  // Long and outside ASCII, so the header has to be both encoded and folded; the reader must still
  // give back the identical text.
  const QString subject = QStringLiteral("Şubat ayı kasa raporu – İğdır şubesi, çok uzun bir konu satırı ki katlanması gereksin");
  // The line holding a single dot is the end mark of the SMTP data phase. It must be escaped on
  // the way, or the message would be cut off there.
  const QString body = QStringLiteral("Merhaba,\r\nRapor ektedir. ğüşıöçĞÜŞİÖÇ\r\n.\r\nSon satır");
  // Two recipients in one string, and a plain text body with an attachment. The next three mails
  // change one aspect each: HTML with the attachment, HTML alone, and a list of lines.
  ASSERT_TRUE(MailGonder("a@otel.test; b@otel.test", subject, body, 0, file, 1, true));
  ASSERT_TRUE(MailGonder("a@otel.test", "HTML", "<p>Merhaba</p>", 1, file, 2, true));
  ASSERT_TRUE(MailGonder("a@otel.test", "Tek", "<b>yalnız</b>", 1, QString(), 3, true));
  // When lines are passed they replace the body argument: the fourth message must read bir and iki
  // joined by CRLF, not the text given as body.
  const QStringList lines{"bir", "iki"};
  ASSERT_TRUE(MailGonder("a@otel.test", "Satırlar", "yok sayılır", 0, QString(), 4, true, {}, {}, &lines));

  const QJsonArray m = peer.messages();
  // The checks below index into the array, so a wrong count has to end the test here.
  ASSERT_EQ(m.size(), 4);
  const QJsonObject first = m[0].toObject();
  EXPECT_EQ(first["subject"].toString(), subject);
  EXPECT_EQ(first["from_name"].toString(), "Kavro Bilişim Çağrı");
  EXPECT_EQ(first["mail_from"].toString(), "kasa@tesis.test");
  // rcpt holds the envelope recipients the server was given, which is what decides delivery, not
  // the header text.
  EXPECT_EQ(first["rcpt"].toArray(), QJsonArray({"a@otel.test", "b@otel.test"}));
  EXPECT_TRUE(first["date"].toBool());
  EXPECT_TRUE(first["message_id"].toBool());
  EXPECT_EQ(first["defects"].toInt(), 0);
  EXPECT_EQ(first["content_type"].toString(), "multipart/mixed");
  const QJsonArray parts = first["parts"].toArray();
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].toObject()["type"].toString(), "text/plain");
  // The body survives beside the attachment (the reader gives LF line ends).
  EXPECT_EQ(parts[0].toObject()["text"].toString(), body);
  EXPECT_EQ(parts[1].toObject()["filename"].toString(), "Günlük Rapor Ş.pdf");
  // The bytes are compared after decoding, so a single altered or lost byte in the attachment
  // shows.
  EXPECT_EQ(QByteArray::fromBase64(parts[1].toObject()["data"].toString().toLatin1()), bytes);

  const QJsonObject html = m[1].toObject();
  EXPECT_EQ(html["content_type"].toString(), "multipart/mixed");
  EXPECT_EQ(html["parts"].toArray()[0].toObject()["type"].toString(), "text/html");
  const QJsonObject single = m[2].toObject();
  // Without an attachment the message is the HTML part itself, with no multipart wrapper around
  // it.
  EXPECT_EQ(single["content_type"].toString(), "text/html");
  EXPECT_EQ(single["parts"].toArray()[0].toObject()["text"].toString(), "<b>yalnız</b>");
  EXPECT_EQ(m[3].toObject()["parts"].toArray()[0].toObject()["text"].toString(), "bir\r\niki");
}

TEST_F(Mail, LineBreaksNeverMakeHeaders) {
  SmtpPeer peer({});
  ASSERT_TRUE(peer.started()) << peer.log().toStdString();
  usePeer(peer);
  ASSERT_TRUE(MailGonder("a@otel.test", "Rapor\r\nBcc: gizli@dis.test", "x", 0, QString(), 1, false));
  ASSERT_EQ(peer.messages().size(), 1);
  const QJsonObject m = peer.messages()[0].toObject();
  // The text after the line break stays part of the subject. Neither a Bcc header nor an extra
  // envelope recipient may come of it.
  EXPECT_TRUE(m["bcc"].isNull());
  EXPECT_TRUE(m["subject"].toString().contains("Bcc: gizli@dis.test"));
  EXPECT_EQ(m["rcpt"].toArray(), QJsonArray({"a@otel.test"}));

  // An address with a line break, a blank or brackets is refused; nothing goes out.
  for (const char* bad : {"a@otel.test\r\nBcc: gizli@dis.test", "a b@otel.test", "<a@otel.test>", "a@@otel.test",
                          "\"a\"@otel.test", "otel.test"}) {
    SCOPED_TRACE(bad);
    // Cleared for each address, so the failure text found below belongs to this one and not to the
    // one before.
    host.clear();
    EXPECT_FALSE(MailGonder(QString::fromUtf8(bad), "Konu", "x", 0, QString(), 2, false));
    EXPECT_TRUE(anyStartsWith(host.texts(), failed()));
  }
  // Still the one message from the first send: none of the refused addresses reached the server.
  EXPECT_EQ(peer.messages().size(), 1);
  QStringList list;
  // Semicolon and comma both separate, blanks around an address are trimmed, and the empty entry
  // between the two commas is skipped.
  EXPECT_TRUE(SmtpMessage::splitAddresses(" a@x.test ;b@y.test,, c@z.test ", &list, nullptr));
  EXPECT_EQ(list, QStringList({"a@x.test", "b@y.test", "c@z.test"}));
}

TEST_F(Mail, AMissingAttachmentSendsNothing) {
  SmtpPeer peer({});
  ASSERT_TRUE(peer.started()) << peer.log().toStdString();
  usePeer(peer);
  const QString missing = home.file("EXPORT/yok.pdf");
  EXPECT_FALSE(MailGonder("a@otel.test", "Konu", "x", 0, missing, 1, false));
  // The whole text is compared because the user needs the path to find out which file is missing.
  EXPECT_EQ(host.texts().last(), failed() + "Ek dosya bulunamadı: " + missing);
  EXPECT_EQ(peer.messages().size(), 0);
}

// ---------------------------------------------------------------- the mail form

TEST_F(Mail, TheMailFormByKeyboard) {
  SmtpPeer peer({});
  ASSERT_TRUE(peer.started()) << peer.log().toStdString();
  usePeer(peer);
  // Keys are sent to the focus widget, and there is one only once the window is active, so the
  // dialog is shown and waited for first.
  auto activate = [](QWidget* w) {
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
  };
  // Escape: the recipients stay empty and the send fails.
  host.answer([&](QDialog* d) {
    EXPECT_TRUE(activate(d));
    EXPECT_EQ(d->windowTitle(), "Mail Form");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    return d->result();
  });
  // An empty recipient is what makes the send open the form; the queued answer above then plays
  // the user.
  EXPECT_FALSE(MailGonder("", "Konu", "x", 0, QString(), 1, false));
  EXPECT_EQ(host.texts().last(), failed() + "Gönderilecek Kişi Bilgisi Mevcut Değil!");
  EXPECT_EQ(peer.messages().size(), 0);

  // An empty "Kime" is refused and the form stays; then Kime, CC and subject are typed,
  // Enter moves on, the body takes its lines and Ctrl+Enter sends.
  bool stayed = false;
  host.answer([&](QDialog* d) {
    EXPECT_TRUE(activate(d));
    auto* form = qobject_cast<TFMailForm*>(d);
    // An ASSERT macro cannot be used here, because it returns without a value and this lambda has
    // to return a dialog result.
    EXPECT_TRUE(form);
    if (!form) return int(QDialog::Rejected);
    form->Kime->setFocus();
    // Ctrl+Enter tries to send while Kime is still empty. The visibility is read right after it,
    // as the form closes later in this same answer.
    QTest::keyClick(form->Kime, Qt::Key_Return, Qt::ControlModifier);
    stayed = d->isVisible();
    QTest::keyClicks(form->Kime, "misafir@otel.test");
    QTest::keyClick(form->Kime, Qt::Key_Return);
    // Types into whatever has the focus instead of naming the field, so the test also proves that
    // Enter moved on from Kime.
    QTest::keyClicks(QApplication::focusWidget(), "muhasebe@otel.test");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget* konu = QApplication::focusWidget();
    EXPECT_EQ(konu, form->Konu);
    // The field already holds the subject passed to MailGonder, so it is emptied before typing.
    // The pointer is a plain QWidget, hence the access through the property.
    konu->setProperty("text", QString());
    typeText(konu, "Gün sonu");
    QTest::keyClick(konu, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->Icerik);
    form->Icerik->clear();
    typeText(form->Icerik, "satır 1");
    // In the body a plain Enter has to add a line; only Ctrl+Enter sends and closes the form.
    QTest::keyClick(form->Icerik, Qt::Key_Return);
    typeText(form->Icerik, "satır 2");
    QTest::keyClick(form->Icerik, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(d->isVisible());
    return d->result();
  });
  host.clear();
  EXPECT_TRUE(MailGonder("", "Konu", "x", 0, QString(), 2, false)) << host.texts().join("|").toStdString();
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(host.texts().contains("Gönderilecek Kişi Bilgisi Mevcut Değil!"));
  ASSERT_EQ(peer.messages().size(), 1);
  const QJsonObject m = peer.messages()[0].toObject();
  // The CC address needs its own envelope recipient besides the header, or the server would not
  // deliver to it.
  EXPECT_EQ(m["rcpt"].toArray(), QJsonArray({"misafir@otel.test", "muhasebe@otel.test"}));
  EXPECT_EQ(m["cc"].toString(), "muhasebe@otel.test");
  EXPECT_EQ(m["subject"].toString(), "Gün sonu");
  EXPECT_EQ(m["parts"].toArray()[0].toObject()["text"].toString(), "satır 1\r\nsatır 2");
}

// ---------------------------------------------------------------- batches

TEST_F(Mail, BatchesAndTheirConnections) {
  {
    SCOPED_TRACE("27 mails, maximum 25");
    SmtpPeer peer({});
    ASSERT_TRUE(peer.started()) << peer.log().toStdString();
    usePeer(peer);
    set("Mail Server Max Mail Sayısı", "25");
    // With a maximum of 25, mails 1 to 25 share the first connection and mails 26 and 27 use the
    // second, which gives the two connections expected below.
    for (int n = 1; n <= 27; ++n) {
      ASSERT_TRUE(send("a@otel.test", n)) << n;
      if (n == 2) EXPECT_EQ(peer.connections(), 1);  // mail 2 on mail 1's connection
    }
    EXPECT_EQ(peer.messages().size(), 27);
    EXPECT_EQ(peer.connections(), 2);
  }
  // The peer of the block above is gone by now; the client is released so the next block starts
  // without its connection.
  MailIstemcisiniBirak();
  {
    SCOPED_TRACE("maximum 1 (and a running number of 0)");
    SmtpPeer peer({});
    ASSERT_TRUE(peer.started()) << peer.log().toStdString();
    usePeer(peer);
    set("Mail Server Max Mail Sayısı", "1");
    // Numbers 0 to 3 make four mails. With a maximum of 1 each one opens its own connection, the
    // one numbered 0 included.
    for (int n = 0; n <= 3; ++n) ASSERT_TRUE(send("a@otel.test", n)) << n;
    EXPECT_EQ(peer.messages().size(), 4);
    EXPECT_EQ(peer.connections(), 4);
  }
  MailIstemcisiniBirak();
  {
    SCOPED_TRACE("the server drops the connection after mail 1");
    SmtpPeer::Options o;
    // Mail 2 finds the connection of mail 1 closed and must go out on a new one without an error;
    // mail 3 then reuses that one. Three messages on two connections also show that the retry
    // neither loses nor doubles a mail.
    o.dropAfter = 1;
    SmtpPeer peer(o);
    ASSERT_TRUE(peer.started()) << peer.log().toStdString();
    usePeer(peer);
    set("Mail Server Max Mail Sayısı", "25");
    ASSERT_TRUE(send("a@otel.test", 1));
    EXPECT_TRUE(send("a@otel.test", 2)) << host.texts().join("|").toStdString();
    EXPECT_TRUE(send("a@otel.test", 3));
    EXPECT_EQ(peer.messages().size(), 3);
    EXPECT_EQ(peer.connections(), 2);
  }
}

// ---------------------------------------------------------------- failures

TEST_F(Mail, FailuresAsTheUserSeesThem) {
  // A port nobody listens on.
  int downPort = 0;
  {
    // Listening on port 0 lets the system pick a free port. The listener closes at the end of the
    // block, so connecting to that port is then refused.
    QTcpServer s;
    ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    downPort = s.serverPort();
  }
  set("Mail Server Port", QString::number(downPort));
  login("kasa", kPassword);
  // With stop the failure has to reach the user as a message and the caller as EAbort; the same
  // send without stop returns false.
  EXPECT_THROW(send("a@otel.test", 1, true), EAbort);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().last().startsWith(failed())) << host.texts().last().toStdString();
  host.clear();
  EXPECT_FALSE(send("a@otel.test", 1, false));
  EXPECT_TRUE(host.texts().last().startsWith(failed()));

  // A server that never answers: the time-out ends the wait, the UI thread ran meanwhile.
  login("", "");
  // The system completes the TCP connection for a listening socket, but nobody writes a greeting.
  // The client is connected and then waits until its time-out.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  set("Mail Server Port", QString::number(silent.serverPort()));
  set("Mail Server Bağlantı Zaman Aşımı (sn)", "1");
  set("Mail Server İşlem Zaman Aşımı (sn)", "1");
  // The server's incoming connection reaches this thread only through its event loop; an
  // event loop is running only inside the send's wait.
  bool handledWhileWaiting = false;
  QObject::connect(&silent, &QTcpServer::newConnection,
                   [&] { handledWhileWaiting = handledWhileWaiting || QThread::currentThread()->loopLevel() > 0; });
  host.clear();
  EXPECT_FALSE(send("a@otel.test", 1, false));
  EXPECT_TRUE(handledWhileWaiting) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.texts().last().startsWith(failed()));

  // No host: the settings are asked for.
  set("Mail Server Host", "");
  host.clear();
  EXPECT_FALSE(send("a@otel.test", 1, false));
  // The exact list shows that this one box is all the user sees, without the usual failure text.
  // With stop the send still throws.
  EXPECT_EQ(host.texts(), QStringList({"Mail Ayarlarınızı Yapınız"}));
  host.clear();
  EXPECT_THROW(send("a@otel.test", 1, true), EAbort);
  EXPECT_EQ(host.texts(), QStringList({"Mail Ayarlarınızı Yapınız"}));
}

// "Durdur" on the loading form ends a send to a server that never answers at once, long
// before its deadline, and the user is told it was stopped.
TEST_F(Mail, DurdurOnTheLoadingFormStopsASendToASilentServer) {
  login("", "");
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  set("Mail Server Port", QString::number(silent.serverPort()));
  set("Mail Server Bağlantı Zaman Aşımı (sn)", "60");
  set("Mail Server İşlem Zaman Aşımı (sn)", "60");
  bool pressed = false;
  // send() blocks this function, so the click has to come from a timer that fires inside the
  // send's own event loop.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TFLoadingForm* f = TFLoadingForm::Current();
    // Waits until the form is up and the connection has arrived, so the stop hits a send that is
    // really waiting for the server. Nobody takes the pending connection, so that condition stays
    // true once met.
    if (pressed || !f || !f->Is() || !silent.hasPendingConnections()) return;
    // Set before the click, because a click can process events and let the timer fire again.
    pressed = true;
    QTest::mouseClick(f->btnDurdur, Qt::LeftButton);
  });
  poll.start();
  host.clear();
  QElapsedTimer took;
  took.start();
  EXPECT_FALSE(send("a@otel.test", 1, false));
  ASSERT_TRUE(pressed);
  // Far below the 60 second time-outs, yet wide enough for a slow machine; only the button can
  // have ended the send.
  EXPECT_LT(took.elapsed(), 20000);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_EQ(host.texts().last(), failed() + QStringLiteral("İşlem durduruldu.")) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(TFLoadingForm::Current(), nullptr);
}

// A second mail while one is on its way (a timer, a scheduled report) is refused with a
// message and leaves the first one's connection alone; the first ends at its deadline,
// which the message names.
TEST_F(Mail, ASecondMailWhileOneIsSentIsRefused) {
  login("", "");
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  set("Mail Server Port", QString::number(silent.serverPort()));
  set("Mail Server Bağlantı Zaman Aşımı (sn)", "2");
  set("Mail Server İşlem Zaman Aşımı (sn)", "2");
  // Starts as true, so the check below also fails if the second send never ran.
  bool second = true;
  QStringList during;
  // Runs inside the first send's wait on the same thread, so the second call is nested in the
  // first. The texts are copied at once, before the first send adds its own failure.
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    second = send("b@otel.test", 1, false);
    during = host.texts();
  });
  host.clear();
  EXPECT_FALSE(send("a@otel.test", 1, false));
  EXPECT_FALSE(second);
  EXPECT_EQ(during, QStringList{failed() + "Bir e-posta gönderimi sürüyor. Lütfen bitmesini bekleyiniz."});
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_EQ(host.texts().last(), failed() + "2 sn içinde tamamlanmadı (zaman aşımı)");
}

TEST_F(Mail, ThePasswordIsNeverShownOrLogged) {
  SmtpPeer::Options o;
  o.tls = "starttls";
  o.requireStarttls = true;
  o.auth = true;
  o.user = "kasa";
  // Differs from the password the client sends, so the server refuses the login and the error path
  // runs with a real password in play.
  o.password = "baska-parola";
  SmtpPeer peer(o);
  ASSERT_TRUE(peer.started()) << peer.log().toStdString();
  usePeer(peer);
  tls("2");
  set("Mail Server CA Dosyası", TestCertificates::get().caFile);
  login("kasa", kPassword);
  // A refused login makes curl wait for the server's goodbye; keep that short.
  set("Mail Server Bağlantı Zaman Aşımı (sn)", "5");
  set("Mail Server İşlem Zaman Aşımı (sn)", "5");
  // Turns on the error log; the checks below need a written file to read.
  ConfigYaz("Error Handling", "Error Mesajlarini Kaydet", "1");
  EXPECT_FALSE(send("a@otel.test", 1, false));
  EXPECT_EQ(peer.messages().size(), 0);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().last().startsWith(failed()));
  for (const QString& t : host.texts()) EXPECT_FALSE(t.contains(kPassword)) << t.toStdString();
  QFile log(HataLogDosyasi());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  // Proves that the failure was logged, as the two checks after it would also pass on an empty
  // log. The fragment stops before the first letter outside ASCII.
  EXPECT_TRUE(text.contains("Mail G"));
  EXPECT_FALSE(text.contains(kPassword.toUtf8()));
  // Base64 of the password alone is the form in which AUTH LOGIN sends it.
  EXPECT_FALSE(text.contains(kPassword.toUtf8().toBase64()));
}

// A server that quotes the password of a refused login back, plainly and encoded: no form
// of it reaches a box or the error log.
TEST_F(Mail, APeerQuotingThePasswordShowsItNowhere) {
  SmtpPeer::Options o;
  o.tls = "starttls";
  o.requireStarttls = true;
  o.auth = true;
  o.user = "kasa";
  o.password = "baska-parola";
  o.echo = true;
  SmtpPeer peer(o);
  ASSERT_TRUE(peer.started()) << peer.log().toStdString();
  usePeer(peer);
  tls("2");
  set("Mail Server CA Dosyası", TestCertificates::get().caFile);
  // The signs +, / and & change under percent encoding, + to %2B for example, so the encoded form
  // differs from the plain one and is a check of its own.
  const QString wrong = QStringLiteral("Yanlis+Parola/77&x");
  login("kasa", wrong);
  set("Mail Server Bağlantı Zaman Aşımı (sn)", "5");
  set("Mail Server İşlem Zaman Aşımı (sn)", "5");
  ConfigYaz("Error Handling", "Error Mesajlarini Kaydet", "1");
  EXPECT_FALSE(send("a@otel.test", 1, false));
  ASSERT_FALSE(host.texts().isEmpty());
  // The mask shows that the server's quote did arrive and was replaced. Without it the search
  // below could pass just because nothing was quoted.
  EXPECT_TRUE(host.texts().last().contains("*****")) << host.texts().last().toStdString();
  QFile log(HataLogDosyasi());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = QString::fromUtf8(log.readAll());
  // The plain password, its percent-encoded form and the base64 of an AUTH PLAIN answer: NUL,
  // user, NUL, password. The length 6 is given because the literal begins with a NUL and would
  // otherwise be read as empty.
  const QStringList forms = {wrong, QString::fromLatin1(QUrl::toPercentEncoding(wrong)),
                             QString::fromLatin1((QByteArray("\0kasa\0", 6) + wrong.toUtf8()).toBase64())};
  const QStringList seenTexts = host.texts() << logged;
  for (const QString& seen : seenTexts)
    for (const QString& form : forms) EXPECT_FALSE(seen.contains(form)) << seen.toStdString();
}

}  // namespace
