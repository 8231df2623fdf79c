// The SMS transports with no dialog at all: the settings and the account as values, the
// send run on the long-work runner's worker thread against the fake provider on loopback.
#include <QThread>
#include <QUrl>

#include "platform/job/ArkaIs.h"
#include "platform/ui/Errors.h"
#include "services/sms/SmsAyarlari.h"
#include "services/sms/SmsFormPostTasimasi.h"
#include "services/sms/SmsGatewayTasimasi.h"
#include "services/sms/SmsSoapTasimasi.h"
#include "services/sms/SmsTasimasi.h"
#include "services/sms/SmsXmlSablonTasimasi.h"
#include "services/soap/KavroServis.h"
#include "tests/services/SmsFixture.h"

namespace {

// Names the transport a case is after. ayarlar() turns the value into the settings that
// SmsMesajTasimasi() chooses by.
enum class Yol { Soap, FormPost, XmlSablon, Gateway };

class SmsTasimasiTest : public SmsFixture {
 protected:
  void SetUp() override {
    SmsFixture::SetUp();
    // The SOAP address goes through the configuration; the other addresses are put straight into
    // the settings value by ayarlar().
    ConfigYaz(WebServisBolumu, SmsServisAdresiAyari, fake.url("/Service1.asmx"));
  }
  // Settings made by hand, as a caller without the dialog makes them.
  SmsAyarlari ayarlar(Yol yol) const {
    SmsAyarlari a;
    // At most one of the three selectors is set. Yol::Gateway sets none of them, so the gateway is
    // what remains when firma is empty and both flags are off.
    a.firma = yol == Yol::Soap ? QStringLiteral("ttmesaj") : QString();
    a.urlPostAktif = yol == Yol::FormPost;
    a.xmlPostAktif = yol == Yol::XmlSablon;
    // The form post and the XML template share this one field, so the path the fake records
    // ("/post" or "/xml") shows which of them sent.
    a.urlPostAdresi = yol == Yol::FormPost ? fake.url("/post") : fake.url("/xml");
    a.urlBakiyeAdresi = fake.url("/bakiye");
    a.gatewayAdresi = fake.url("/gw");
    a.zamanAsimiMs = 5000;
    return a;
  }
  // FIRMA and ORIG differ, so the checks can tell which one a transport puts on the wire: the SOAP
  // origin is FIRMA, the form post's baslik is ORIG.
  SmsHesabi hesap() const { return {QStringLiteral("pelin"), pw, QStringLiteral("FIRMA"), QStringLiteral("ORIG")}; }
  // The send on the runner, as the dialog runs it; where it ran is kept.
  SmsSonucu gonder(SmsTasimasi& t, const SmsMesaji& m) {
    // The job writes s and calisan by reference from the worker thread, and both are read once
    // IsiCalistir() is back. If the job reports failure, s keeps its defaults and the test records
    // the failure but goes on.
    SmsSonucu s;
    EXPECT_TRUE(IsiCalistir(QStringLiteral("SMS"), [&] {
      calisan = QThread::currentThread();
      s = t.gonder(m);
    }));
    return s;
  }
  // Has characters that must be encoded on the way: raw in a form body, the plus would read as a
  // space and the ampersand would end the parameter; in XML the ampersand needs escaping.
  QString pw = QStringLiteral("Gizli+Şifre&1");
  QThread* calisan = nullptr;
};

// The result is inserted as it is, so a caller whose text holds markup characters has to pass it
// through SmsXmlMetni() first.
QString soapCevabi(const QString& result) {
  return QStringLiteral(
             "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
             "<soap:Body><sendSingleSMSResponse xmlns=\"http://tempuri.org/\"><sendSingleSMSResult>") +
         result + QStringLiteral("</sendSingleSMSResult></sendSingleSMSResponse></soap:Body></soap:Envelope>");
}

}  // namespace

// Each row gives the fake's reply, the request expected for it and the expected ayrinti. The SOAP
// row keeps just what follows the success mark: "*OK*123" gives "123". The other three keep the
// reply whole.
TEST_F(SmsTasimasiTest, EachTransportSendsOnAWorkerThreadWithoutTheDialog) {
  const SmsMesaji m{QString::fromUtf8("Kampanya & <ş>"), QStringLiteral("5321234567")};
  const struct {
    const char* name;
    Yol yol;
    QByteArray reply;
    const char* path;
    const char* method;
    const char* ayrinti;
  } cases[] = {
      {"SOAP", Yol::Soap, soapCevabi("*OK*123").toUtf8(), "/Service1.asmx", "POST", "123"},
      {"form post", Yol::FormPost, "OK 991", "/post", "POST", "OK 991"},
      {"XML template", Yol::XmlSablon, "<sonuc>1</sonuc>", "/xml", "POST", "<sonuc>1</sonuc>"},
      {"gateway", Yol::Gateway, "ID-55", "/gw", "GET", "ID-55"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<SmsTasimasi> t = SmsMesajTasimasi(ayarlar(c.yol), hesap());
    switch (c.yol) {
      case Yol::Soap: EXPECT_TRUE(dynamic_cast<SmsSoapTasimasi*>(t.get())); break;
      case Yol::FormPost: EXPECT_TRUE(dynamic_cast<SmsFormPostTasimasi*>(t.get())); break;
      case Yol::XmlSablon: EXPECT_TRUE(dynamic_cast<SmsXmlSablonTasimasi*>(t.get())); break;
      case Yol::Gateway: EXPECT_TRUE(dynamic_cast<SmsGatewayTasimasi*>(t.get())); break;
    }
    // The fake collects requests over all rows, so the count is taken before the send and must
    // grow by exactly one.
    const size_t before = fake.requests().size();
    fake.reply(200, c.reply);
    const SmsSonucu s = gonder(*t, m);
    // gonder() stored the thread inside the job; a runner that worked inline would make the two
    // equal.
    EXPECT_NE(calisan, QThread::currentThread());
    EXPECT_TRUE(s.gonderildi);
    EXPECT_EQ(s.ayrinti, QString::fromUtf8(c.ayrinti));
    ASSERT_EQ(fake.requests().size(), before + 1);
    const FakeSoapServer::Request& rq = fake.requests().back();
    EXPECT_EQ(rq.path, c.path);
    EXPECT_EQ(rq.method, c.method);
    // The message, the number and the password reach the provider as given.
    switch (c.yol) {
      case Yol::Soap:
        EXPECT_EQ(XmlOgesi(rq.body, "message"), m.metin);
        EXPECT_EQ(XmlOgesi(rq.body, "numbers"), m.numara);
        EXPECT_EQ(XmlOgesi(rq.body, "password"), pw);
        EXPECT_EQ(XmlOgesi(rq.body, "origin"), "FIRMA");
        break;
      case Yol::FormPost: {
        // Compared as a whole list, so a changed order or an extra parameter fails too.
        const QList<QPair<QString, QString>> expected = {{"apiNo", "1"},     {"user", "pelin"},
                                                         {"pass", pw},        {"mesaj", m.metin},
                                                         {"numaralar", m.numara}, {"baslik", "ORIG"}};
        EXPECT_EQ(formParametreleri(rq.body), expected);
        break;
      }
      case Yol::XmlSablon:
        EXPECT_EQ(XmlOgesi(rq.body, "metin"), m.metin);
        EXPECT_EQ(XmlOgesi(rq.body, "alicilar"), m.numara);
        EXPECT_EQ(XmlOgesi(rq.body, "sifre"), pw);
        EXPECT_EQ(XmlOgesi(rq.body, "baslik"), "FIRMA");
        break;
      case Yol::Gateway:
        EXPECT_EQ(XmlOgesi(rq.body, "Mesgbody"), m.metin);
        EXPECT_EQ(XmlOgesi(rq.body, "Numbers"), m.numara);
        EXPECT_EQ(XmlOgesi(rq.body, "PassWord"), pw);
        // The gateway gets the company inside the user name, joined by a hyphen.
        EXPECT_EQ(XmlOgesi(rq.body, "UserName"), "pelin-FIRMA");
        break;
    }
  }
  // The XML template's own log keeps the request with the password masked.
  EXPECT_TRUE(gunlukler().contains(QStringLiteral("<sifre>*****</sifre>"))) << gunlukler().toStdString();
  // All four transports have sent this password by now, so one look over every log covers them.
  EXPECT_FALSE(gunlukler().contains(pw));
}

// A provider that says no inside a 200: a number not sent, with the provider's words
// (the password it quotes back taken out), never a success and never a raise.
TEST_F(SmsTasimasiTest, ARefusalInsideA200IsANumberNotSent) {
  // Both rows that use this text escape it, so the password arrives with its ampersand escaped.
  // The XML template's ayrinti is the reply text itself, so the mask has to match that spelling
  // and not just the password as typed.
  const QString quoted = QString::fromUtf8("şifre ") + pw + QString::fromUtf8(" hatalı");
  // Only the gateway's code row fills kod and kodMetni: "02" is looked up, and ayrinti joins code
  // and text with a space. A reply of nothing but blanks and line ends counts as refused.
  const struct {
    const char* name;
    Yol yol;
    QString reply;
    QString ayrinti;
    const char* kod;
    const char* kodMetni;
  } cases[] = {
      {"SOAP", Yol::Soap, soapCevabi("WP:Kredi yok"), "WP:Kredi yok", "", ""},
      {"SOAP quoting", Yol::Soap, soapCevabi("WP:" + SmsXmlMetni(quoted)),
       QString::fromUtf8("WP:şifre ***** hatalı"), "", ""},
      {"XML template", Yol::XmlSablon, "<SMS><hata>" + SmsXmlMetni(quoted) + "</hata></SMS>",
       QString::fromUtf8("<SMS><hata>şifre ***** hatalı</hata></SMS>"), "", ""},
      {"gateway code", Yol::Gateway, "02", "02 Yetersiz kredi", "02", "Yetersiz kredi"},
      {"gateway blank", Yol::Gateway, " \r\n", QString::fromUtf8("boş cevap"), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<SmsTasimasi> t = SmsMesajTasimasi(ayarlar(c.yol), hesap());
    fake.reply(200, c.reply.toUtf8());
    const SmsSonucu s = gonder(*t, {QStringLiteral("Merhaba"), QStringLiteral("5321234567")});
    EXPECT_FALSE(s.gonderildi);
    EXPECT_EQ(s.ayrinti, c.ayrinti);
    EXPECT_EQ(s.kod, QString::fromUtf8(c.kod));
    EXPECT_EQ(s.kodMetni, QString::fromUtf8(c.kodMetni));
  }
  EXPECT_FALSE(gunlukler().contains(pw));
}

// One gateway object goes through a credit query, a reply without originators and an HTTP error; a
// second one lacks its address. Only the first query uses the runner, the later calls run on the
// test's own thread.
TEST_F(SmsTasimasiTest, TheGatewaysCreditAndItsFailingStepsWithoutTheDialog) {
  SmsGatewayTasimasi t(ayarlar(Yol::Gateway), hesap());
  // "yarim" has no line feed after it, so it is dropped as incomplete and two originators remain.
  fake.reply(200, QByteArray("1500\nORIG1\nORIG2\nyarim"));
  SmsKredisi k;
  ASSERT_TRUE(IsiCalistir(QStringLiteral("SMS"), [&] { k = t.krediSor(); }));
  EXPECT_EQ(XmlOgesi(fake.requests().back().body, "Action"), "4");
  EXPECT_EQ(k.kredi, "1500");
  EXPECT_EQ(k.originatorler, QStringList({"ORIG1", "ORIG2"}));
  EXPECT_TRUE(k.hata.isEmpty());
  // No originator: the credit stays, the step says why.
  fake.reply(200, QByteArray("1500"));
  // This failure comes back in k.hata and is not raised, so the credit already read is not lost;
  // gonder() below raises instead.
  k = t.krediSor();
  EXPECT_EQ(k.kredi, "1500");
  EXPECT_EQ(k.hata, QString::fromUtf8("Rapor bilgisi işlenemiyor. (397)"));
  // An HTTP error names its step; a peer quoting the password shows it nowhere.
  fake.reply(500, ("hata " + pw).toUtf8());
  try {
    t.gonder({QStringLiteral("Merhaba"), QStringLiteral("5321234567")});
    ADD_FAILURE() << "nothing raised";
  } catch (const EError& e) {
    // The exact match also shows that the reply body, which quotes the password, is left out: the
    // text is the step, a line break and the status.
    EXPECT_EQ(e.message(), QString::fromUtf8("Dönüş bilgisi alınamadı. (287)\nHTTP 500"));
  }
  // The failed step can still be read from the object after the exception was handled.
  EXPECT_EQ(t.adim(), QString::fromUtf8("Dönüş bilgisi alınamadı. (287)"));
  // An address not set is named before anything goes out.
  SmsAyarlari bos = ayarlar(Yol::Gateway);
  // Everything else stays as in a working setup, so the cleared address is the only cause left.
  bos.gatewayAdresi.clear();
  const size_t before = fake.requests().size();
  try {
    SmsGatewayTasimasi(bos, hesap()).gonder({QStringLiteral("Merhaba"), QStringLiteral("5")});
    ADD_FAILURE() << "nothing raised";
  } catch (const EError& e) {
    EXPECT_EQ(e.message(), QString::fromUtf8("SMS adresi ayarlanmamış: [CRMSMS] \"SMS Gateway Adresi\""));
  }
  EXPECT_EQ(fake.requests().size(), before);
}
