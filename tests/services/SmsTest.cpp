// The SMS dialog's transports against the fake provider on loopback: the form post, the
// XML template, the default gateway and the SOAP service; what goes out, what comes back,
// what the logs keep, the time-outs and the settings they need.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QXmlStreamReader>

#include "core/security/GizliAyarlar.h"
#include "platform/os/Clock.h"
#include "platform/ui/Errors.h"
#include "services/sms/SendSMS.h"
#include "services/sms/SmsGovdeleri.h"
#include "services/sms/SmsGunlugu.h"
#include "services/soap/KavroServis.h"
#include "tests/services/SmsFixture.h"

namespace {

// Turns the outcome of fn into text, so one comparison covers a raised message, an EAbort and a
// normal return. Other exception types are not caught and fail the test.
QString raised(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EError& e) {
    return e.message();
  } catch (const EAbort&) {
    return QStringLiteral("<abort>");
  }
  return QStringLiteral("<nothing raised>");
}

// atEnd() turns true at the end of the document and also after an error, so the loop ends either
// way and hasError() tells the two apart.
bool wellFormed(const QByteArray& xml) {
  QXmlStreamReader r(xml);
  while (!r.atEnd()) r.readNext();
  return !r.hasError();
}

// Drives the dialog the way a user does: a test writes the settings that select a transport, calls
// btnSendClick() or KrediSor(), and reads the outcome from the fake's requests, the boxes caught
// by the scripted host and the logs.
class SmsTest : public SmsFixture {
 protected:
  // The dialog as the bulk send leaves it before the numbers: user, password, company,
  // credit and originator filled.
  std::unique_ptr<TFSendSMS> dialog(const QString& message = QStringLiteral("Merhaba")) {
    // pw is read here, so a test that wants another password must change it before calling
    // dialog().
    auto d = std::make_unique<TFSendSMS>();
    d->txtUser->setText("pelin");
    d->txtPw->setText(pw);
    d->txtCompany->setText("FIRMA");
    d->txtCredit->setText("100");
    d->cmbOriginator->addItem("ORIG");
    d->memMsg->setPlainText(message);
    d->txtGSMNu->setText("5321234567");
    return d;
  }
  QString pw = QStringLiteral("Gizli+Şifre&1");
};

}  // namespace

// One dialog does a send, a credit query and a send to a silent peer. The silent part comes last,
// as nothing after it needs an answer from the fake.
TEST_F(SmsTest, FormPostSendsEveryParameterUnchangedAndEndsASilentPeer) {
  ConfigYaz("CRMSMS", "URL Post SMS Aktif", "1");
  ConfigYaz("CRMSMS", "URL Post SMS Adresi", fake.url("/api/sms"));
  // Characters with a meaning of their own in a form body: a raw plus reads as a space, an
  // ampersand ends the parameter and a percent sign starts an escape. The text comes back whole
  // only when they were encoded.
  const QString text = QString::fromUtf8("ş+&=% son");
  auto d = dialog(text);
  fake.reply(200, QByteArray("OK 991"));
  d->btnSendClick();
  ASSERT_EQ(fake.requests().size(), 1u);
  const FakeSoapServer::Request& rq = fake.requests()[0];
  EXPECT_EQ(rq.method, "POST");
  EXPECT_EQ(rq.path, "/api/sms");
  EXPECT_TRUE(rq.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
  EXPECT_EQ(rq.header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
  EXPECT_EQ(rq.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  const QList<QPair<QString, QString>> sent = formParametreleri(rq.body);
  const QList<QPair<QString, QString>> expected = {{"apiNo", "1"},  {"user", "pelin"},        {"pass", pw},
                                                   {"mesaj", text}, {"numaralar", "5321234567"}, {"baslik", "ORIG"}};
  EXPECT_EQ(sent, expected) << rq.body.toStdString();
  EXPECT_TRUE(gunlukler().contains(QString::fromUtf8("5321234567 Gönderildi: OK 991")));

  // The credit query: apiNo 2 with the account only; the reply is the credit.
  fake.reply(200, QByteArray("4711"));
  ASSERT_TRUE(d->KrediSor());
  const QList<QPair<QString, QString>> credit = {{"apiNo", "2"}, {"user", "pelin"}, {"pass", pw}};
  EXPECT_EQ(formParametreleri(fake.requests().back().body), credit);
  EXPECT_EQ(d->txtCredit->text(), "4711");

  // A peer that never answers ends at the read time-out with the address in the text.
  TFSendSMS::FormPostZamanAsimiMs() = 300;
  // With a silent peer the 300 ms set above is what ends the send. That value is shared beyond
  // this test until TearDown() puts the kept one back.
  fake.setDavranis(FakeSoapServer::Davranis::Sessiz);
  const QString why = raised([&] { d->btnSendClick(); });
  EXPECT_TRUE(why.startsWith("<" + fake.url("/api/sms") + QString::fromUtf8("> Sayfa Açılamadı."))) << why.toStdString();
  EXPECT_FALSE(why.contains(pw));
  // The log line repeats the raised text after the number, and that text opens with the address in
  // angle brackets.
  EXPECT_TRUE(gunlukler().contains(QString::fromUtf8("5321234567 Gönderilemedi: <"))) << gunlukler().toStdString();
  EXPECT_FALSE(gunlukler().contains(pw));
}

TEST_F(SmsTest, XmlTemplateCarriesTheMessageAsTypedAndLogsNoPassword) {
  // The day's log is named by the program's clock: a run across midnight reads the file
  // that was written.
  Clock::set(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
  // The clock is reset in a destructor because a failing ASSERT leaves the test at once and would
  // skip a reset written at its end.
  struct SaatGeri {
    ~SaatGeri() { Clock::set(QDateTime()); }
  } saatGeri;
  ConfigYaz("CRMSMS", "XML Post SMS Aktif", "1");
  ConfigYaz("CRMSMS", "URL Post SMS Adresi", fake.url("/xml"));
  // The message holds markup, an ampersand and a literal [TELNO]. It must arrive as typed: not
  // read as an element, and not filled with the phone number.
  const QString text = QStringLiteral("<b>&[TELNO]");
  // A one-letter password that also stands in the user name and the template.
  pw = QStringLiteral("p");
  auto d = dialog(text);
  d->txtCompany->clear();  // the template mode needs no company, credit or originator
  d->txtCredit->clear();
  fake.reply(200, QByteArray("<sonuc>1</sonuc>"));
  d->btnSendClick();
  ASSERT_EQ(fake.requests().size(), 1u);
  const QByteArray body = fake.requests()[0].body;
  EXPECT_EQ(fake.requests()[0].method, "POST");
  ASSERT_TRUE(wellFormed(body)) << body.toStdString();
  EXPECT_EQ(XmlOgesi(body, "metin"), text);
  EXPECT_EQ(XmlOgesi(body, "alicilar"), "5321234567");
  EXPECT_EQ(XmlOgesi(body, "sifre"), "p");
  EXPECT_EQ(XmlOgesi(body, "kullanici"), "pelin");
  const QString log = gunluk(SmsXmlGunlukAdi(QDate(2026, 3, 5)));
  // With "p" as the password, a plain search and replace would also turn "pelin" into "*****elin".
  // The sifre element has to be masked while the user name stays whole.
  EXPECT_TRUE(log.contains(QStringLiteral("<sifre>*****</sifre>"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("<kullanici>pelin</kullanici>"))) << log.toStdString();
  // The log shows the message in its escaped form, as it stands in the request, and not as it was
  // typed.
  EXPECT_TRUE(log.contains(QStringLiteral("<metin>&lt;b&gt;&amp;[TELNO]</metin>"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QString::fromUtf8("Sms Sonuç:<sonuc>1</sonuc>")));
  EXPECT_FALSE(log.contains(QStringLiteral("<sifre>p</sifre>")));
  EXPECT_TRUE(gunlukler().contains(QString::fromUtf8("5321234567 Gönderildi: <sonuc>1</sonuc>")));

  // The credit query needs its own address: an empty one is named, and nothing is sent.
  d->txtCompany->setText("FIRMA");
  // URL Post SMS Adresi is set, yet the query does not fall back to it: the message names the
  // balance address, and the count stays at the one request of the send.
  EXPECT_EQ(raised([&] { d->KrediSor(); }),
            QString::fromUtf8("SMS adresi ayarlanmamış: [CRMSMS] \"URL Bakiye SMS Adresi\""));
  EXPECT_EQ(fake.requests().size(), 1u);
}

TEST_F(SmsTest, PlaceholdersAreReplacedInOnePassAndEscaped) {
  const QString t = QStringLiteral("<a>[MESAJ]</a><b>[TELNO]</b><c>[telno][PWD][PWD]</c>");
  // A value that was filled in is not searched again, so the [TELNO] inside the message survives
  // while the template's own becomes 5. The match is case-sensitive, which leaves [telno] alone,
  // and a placeholder that occurs twice is filled twice.
  EXPECT_EQ(SmsSablonDoldur(t, {{"[MESAJ]", "x[TELNO]&<y>"}, {"[TELNO]", "5"}, {"[PWD]", "'\""}}),
            QStringLiteral("<a>x[TELNO]&amp;&lt;y&gt;</a><b>5</b><c>[telno]&apos;&quot;&apos;&quot;</c>"));
  // The message tries to close its element and open a second Numbers, and the password holds the
  // end mark of a CDATA section. Both must stay plain text, so Numbers still reads 5 and not 1.
  const QString g = SmsGatewayMesaji("u<", "c&", "p]]>", "m</Mesgbody><Numbers>1", "5");
  ASSERT_TRUE(wellFormed(g.toUtf8())) << g.toStdString();
  EXPECT_EQ(XmlOgesi(g.toUtf8(), "Mesgbody"), "m</Mesgbody><Numbers>1");
  EXPECT_EQ(XmlOgesi(g.toUtf8(), "Numbers"), "5");
  EXPECT_EQ(XmlOgesi(g.toUtf8(), "UserName"), "u<-c&");
}

// No flag selects the gateway: it is used when no company setting and neither post mode is on.
// Although the call is a GET, the XML travels in the request body, and the checks hold it to that.
TEST_F(SmsTest, GatewayGetsTheBodyWithGetAndShowsEachReplyCode) {
  ConfigYaz("CRMSMS", "SMS Gateway Adresi", fake.url("/gw"));
  auto d = dialog(QStringLiteral("<b>&"));
  fake.reply(200, QByteArray("ID-55"));
  d->btnSendClick();
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].method, "GET");
  EXPECT_EQ(XmlOgesi(fake.requests()[0].body, "Mesgbody"), "<b>&");
  EXPECT_EQ(XmlOgesi(fake.requests()[0].body, "PassWord"), pw);
  EXPECT_EQ(XmlOgesi(fake.requests()[0].body, "UserName"), "pelin-FIRMA");
  EXPECT_TRUE(gunlukler().contains(QString::fromUtf8("5321234567 Gönderildi: ID-55")));

  // The position is the mapping: entry i belongs to code i + 1, so "Yetersiz kredi" at index 1 is
  // the text of "02". An entry put in between would shift all that follow.
  const char* const texts[] = {"Hatalı Kullanıcı Adı/Parola",
                               "Yetersiz kredi",
                               "Tanımsız Action değeri",
                               "Gelen XML Yok",
                               "XML Düğümü eksik ve ya hatalı",
                               "Tanımsız Originator",
                               "MsgId yok",
                               "Verilen tarihlerde gönderilmiş rapor yok",
                               "Tarih alanları boş hatalı",
                               "SMS gönderilemedi",
                               "Tanımlanamayan hata!!!",
                               "Admin yetkisiyle ulaşılan bir alana Adminden başkası ulaşmaya çalıştı",
                               "Rapor istenen User yok",
                               "Eksik bilgi girişi.Yeni User oluşturulamadı",
                               "Eklenmeye çalışılan User mevcut",
                               "User başarıyla eklendi"};
  for (int i = 0; i < 16; ++i) {
    // Codes have two digits with a leading zero: i = 8 gives "09", i = 9 gives "10".
    const QByteArray code = QByteArray::number(i + 1).rightJustified(2, '0');
    fake.reply(200, code);
    // Emptied before each send, so the list compared below holds the boxes of this reply alone and
    // must be exactly one.
    host.clear();
    d->btnSendClick();
    EXPECT_EQ(host.texts(), QStringList{QString::fromUtf8(texts[i])}) << code.toStdString();
    // A code is a number not sent, whatever a single send shows.
    EXPECT_TRUE(gunlukler().contains(QString::fromUtf8("5321234567 Gönderilemedi: ") + code + ' ' +
                                     QString::fromUtf8(texts[i])));
  }

  // Credit: the first line, then every line that ends with a line feed is an originator.
  d->cmbOriginator->clear();
  fake.reply(200, QByteArray("1500\nORIG1\nyarim"));
  ASSERT_TRUE(d->KrediSor());
  EXPECT_EQ(XmlOgesi(fake.requests().back().body, "Action"), "4");
  EXPECT_EQ(fake.requests().back().method, "GET");
  EXPECT_EQ(d->txtCredit->text(), "1500");
  // ORIG1 alone: the "ORIG" that dialog() added was cleared above, and "yarim" lacks its line
  // feed.
  ASSERT_EQ(d->cmbOriginator->count(), 1);
  EXPECT_EQ(d->cmbOriginator->currentText(), "ORIG1");
  // A reply without a line feed gives no originator.
  fake.reply(200, QByteArray("1500"));
  // The transport's krediSor() returns this failure in hata, whereas the dialog raises it; the
  // text ends with the same step number.
  EXPECT_TRUE(raised([&] { d->KrediSor(); }).endsWith("(397)"));

  // Every request has a time-out.
  d->cmbOriginator->addItem("ORIG");
  // Written while the dialog is already open, so the 300 ms can count only if the time-out is read
  // from the configuration at the send and not when the dialog is built.
  ConfigYaz("CRMSMS", "SMS Zaman Asimi (ms)", "300");
  fake.setDavranis(FakeSoapServer::Davranis::Sessiz);
  const QString why = raised([&] { d->btnSendClick(); });
  // A silent peer is reported as step 285, while the HTTP 500 of the transport tests is step 287,
  // so the text tells the two failures apart.
  EXPECT_TRUE(why.startsWith(QString::fromUtf8("Sorgu bilgisi gönderilemedi. (285)"))) << why.toStdString();
  EXPECT_FALSE(why.contains(pw));
  EXPECT_FALSE(gunlukler().contains(pw));
}

// First the default gateway with no setting at all, then the form post with its flag on but no
// address. Each message names the key of its own mode, so a wrong choice of transport would show.
TEST_F(SmsTest, GatewayWithoutAnAddressNamesTheSettingAndSendsNothing) {
  auto d = dialog();
  EXPECT_EQ(raised([&] { d->btnSendClick(); }),
            QString::fromUtf8("SMS adresi ayarlanmamış: [CRMSMS] \"SMS Gateway Adresi\""));
  ConfigYaz("CRMSMS", "URL Post SMS Aktif", "1");
  auto post = dialog();
  EXPECT_EQ(raised([&] { post->btnSendClick(); }),
            QString::fromUtf8("SMS adresi ayarlanmamış: [CRMSMS] \"URL Post SMS Adresi\""));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(SmsTest, SoapProviderGivesTheMessageIdAndARefusalIsLoggedAsFailed) {
  ConfigYaz("CRMSMS", "SMS Firma", "ttmesaj");
  ConfigYaz(WebServisBolumu, SmsServisAdresiAyari, fake.url("/Service1.asmx"));
  auto d = dialog();
  // Only the value of the result element is given here, and it keeps answering: the direct call
  // and the button's send after it both get "*OK*123".
  fake.result("sendSingleSMSResult", "*OK*123");
  EXPECT_EQ(d->TTMesajSendSMS("Merhaba", "5321234567"), "123");
  EXPECT_EQ(XmlOgesi(fake.requests().back().body, "password"), pw);
  EXPECT_EQ(XmlOgesi(fake.requests().back().body, "origin"), "FIRMA");
  d->btnSendClick();
  EXPECT_TRUE(gunlukler().contains(QString::fromUtf8("5321234567 Gönderildi: 123")));
  fake.result("sendSingleSMSResult", "WP:Kredi yok");
  // The direct call returns a refusal as an empty id, without the reason. The provider's words are
  // checked through the log that the button's send writes.
  EXPECT_EQ(d->TTMesajSendSMS("Merhaba", "5321234567"), "");
  d->btnSendClick();
  EXPECT_TRUE(gunlukler().contains(QString::fromUtf8("5321234567 Gönderilemedi: WP:Kredi yok")));
  EXPECT_FALSE(gunlukler().contains(pw));
}

TEST_F(SmsTest, SingleSendChecksComeBeforeAnyRequest) {
  // A working address is set so that a missed check would really send; without it the empty
  // request list at the end would prove little.
  ConfigYaz("CRMSMS", "SMS Gateway Adresi", fake.url("/gw"));
  struct Durum {
    const char* field;
    const char* text;
  } const cases[] = {
      {"txtUser", "Lütfen kullanıcı bilgilerinizi tam olarak giriniz"},
      {"txtCompany", "Lütfen kullanıcı bilgilerinizi tam olarak giriniz"},
      {"txtCredit", "Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator bilgilerinizi ayarlayınız"},
      {"memMsg", "Lütfen mesajınızı giriniz"},
      {"txtGSMNu", "Lütfen telefon numarasını giriniz"},
  };
  for (const Durum& c : cases) {
    // A new, fully filled dialog for each row, so the one field emptied below is the only reason
    // for the box.
    auto d = dialog();
    // Both lookups run for each row, and the type decides which one finds the field: memMsg is a
    // plain text edit, the others are line edits.
    if (auto* e = d->findChild<QLineEdit*>(c.field)) e->clear();
    if (auto* m = d->findChild<QPlainTextEdit*>(c.field)) m->clear();
    host.clear();
    d->btnSendClick();
    EXPECT_EQ(host.texts(), QStringList{QString::fromUtf8(c.text)}) << c.field;
  }
  EXPECT_TRUE(fake.requests().empty());
}

// The bulk name is the day number times 1000, written without a separator: 46023.5 becomes
// 46023500. One step is 86.4 seconds, so sends closer together than that can share a name.
TEST_F(SmsTest, BulkLogNameCountsThousandthsOfADay) {
  // 1.1.2026 12:00 is day 46023.5 since 30.12.1899.
  EXPECT_EQ(SmsTopluGunlukAdi(QDateTime(QDate(2026, 1, 1), QTime(12, 0))), "SMS46023500.Txt");
  // Day, month and two-digit year, each with its leading zero. The XML template test finds its log
  // through the same function.
  EXPECT_EQ(SmsXmlGunlukAdi(QDate(2026, 1, 9)), "Sms_09.01.26.log");
}

// A provider that quotes the request back: neither the raised text (the box) nor the
// bulk-send log nor the XML log ever holds the password, in any form it was sent in.
TEST_F(SmsTest, AProviderEchoingThePasswordShowsAndLogsItNowhere) {
  const QString xmlPw = SmsXmlMetni(pw);
  const QString formPw = QString::fromLatin1(QUrl::toPercentEncoding(pw));
  // The password as typed, escaped for XML, percent-encoded, and as Base64 of its UTF-8 bytes. Its
  // ampersand, plus and Turkish letter make these four spellings differ, so a mask for one does
  // not cover the rest.
  const QStringList forms = {pw, xmlPw, formPw, QString::fromLatin1(pw.toUtf8().toBase64())};
  // Returns the spelling that was found instead of a bool, so a failing comparison prints which
  // one got through.
  auto leaks = [&](const QString& seen) {
    for (const QString& f : forms)
      if (seen.contains(f)) return f;
    return QString();
  };
  ConfigYaz(WebServisBolumu, SmsServisAdresiAyari, fake.url("/Service1.asmx"));
  ConfigYaz("CRMSMS", "SMS Gateway Adresi", fake.url("/gw"));
  ConfigYaz("CRMSMS", "URL Post SMS Adresi", fake.url("/post"));
  const QString quoted = QString::fromUtf8("Kullanıcı pelin / şifre ") + xmlPw + QString::fromUtf8(" hatalı");
  // firma, urlPost and xmlPost select the transport. Only the SOAP fault, sent with status 500,
  // raises; the other four replies come inside a 200 and end as a log line.
  const struct {
    const char* name;
    const char* firma;
    const char* urlPost;
    const char* xmlPost;
    int status;
    QByteArray body;
    bool raises;
  } cases[] = {
      {"SOAP fault", "ttmesaj", "0", "0", 500,
       ("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<soap:Fault><faultcode>soap:Client</faultcode><faultstring>" +
        quoted + "</faultstring></soap:Fault></soap:Body></soap:Envelope>")
           .toUtf8(),
       true},
      {"SOAP result", "ttmesaj", "0", "0", 200,
       ("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<sendSingleSMSResponse xmlns=\"http://tempuri.org/\"><sendSingleSMSResult>WP:" +
        quoted + "</sendSingleSMSResult></sendSingleSMSResponse></soap:Body></soap:Envelope>")
           .toUtf8(),
       false},
      {"gateway", "", "0", "0", 200,
       ("<MainmsgBody><UserName>pelin-FIRMA</UserName><PassWord>" + xmlPw + "</PassWord></MainmsgBody>").toUtf8(),
       false},
      {"form post", "", "1", "0", 200, ("hata: user=pelin&pass=" + formPw).toUtf8(), false},
      {"XML template", "", "0", "1", 200, ("<SMS><hata>" + quoted + "</hata></SMS>").toUtf8(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three selectors are written for each row, because the configuration lasts for the whole
    // test and an earlier row's choice would otherwise still apply.
    ConfigYaz("CRMSMS", "SMS Firma", c.firma);
    ConfigYaz("CRMSMS", "URL Post SMS Aktif", c.urlPost);
    ConfigYaz("CRMSMS", "XML Post SMS Aktif", c.xmlPost);
    auto d = dialog();
    fake.reply(c.status, c.body);
    // The logs grow from row to row, so a mask left by an earlier one would satisfy a plain
    // search. The count before and after shows that this row added its own.
    const qsizetype masks = gunlukler().count(QStringLiteral("*****"));
    const QString why = raised([&] { d->btnSendClick(); });
    EXPECT_EQ(why == QStringLiteral("<nothing raised>"), !c.raises) << why.toStdString();
    EXPECT_EQ(leaks(why), QString()) << why.toStdString();
    EXPECT_EQ(leaks(gunlukler()), QString()) << gunlukler().toStdString();
    // The echo itself was logged, with the mask where the password stood.
    EXPECT_GT(gunlukler().count(QStringLiteral("*****")), masks) << gunlukler().toStdString();
  }
  // The XML template's error reply is a number not sent.
  EXPECT_TRUE(gunlukler().contains(QString::fromUtf8("5321234567 Gönderilemedi: <SMS><hata>Kullanıcı pelin")))
      << gunlukler().toStdString();
  // The status was 200, so the hata element alone has to make this a failure. This check also
  // catches a log that records both outcomes.
  EXPECT_FALSE(gunlukler().contains(QString::fromUtf8("Gönderildi: <SMS><hata>"))) << gunlukler().toStdString();
}

// Needs no fixture, as XmlHataMetni() is static and works on the text alone. The name matches in
// upper case too, attributes do not matter, the text is trimmed, and an element cut off before its
// end still gives its text. An empty hata or a longer name such as hatalar gives an empty string,
// which stands for no error.
TEST(SmsXmlHatasi, AnErrorElementWithTextIsAFailure) {
  const struct {
    const char* reply;
    const char* error;
  } cases[] = {
      {"<SMS><hata>Kredi yok</hata></SMS>", "Kredi yok"},
      {"<sonuc><HATA kod=\"3\">\n Numara hatalı \n</HATA></sonuc>", "Numara hatalı"},
      {"<sonuc><hata>yarım", "yarım"},
      {"<sonuc><hata/><id>55</id></sonuc>", ""},
      {"<sonuc><hata></hata><id>55</id></sonuc>", ""},
      {"<sonuc><hatalar>0</hatalar></sonuc>", ""},
      {"<sonuc>1</sonuc>", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFSendSMS::XmlHataMetni(QString::fromUtf8(c.reply)), QString::fromUtf8(c.error)) << c.reply;
}
