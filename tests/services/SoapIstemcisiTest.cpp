// The SOAP clients against an HTTP fake on loopback: the envelope as it goes out, the
// array reply with a missing element, faults, statuses and transport failures, the WSDL
// mode, the settings they need, and the report hooks filled through them.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QXmlStreamReader>

#include "core/config/Config.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "platform/ui/Errors.h"
#include "services/soap/KavroServis.h"
#include "services/soap/SoapHatasi.h"
#include "tests/support/FakeSoapServer.h"
#include "tests/support/TempHome.h"

namespace {

// Lists the direct children of the first element named parent, in document order.
// skipCurrentElement passes over what each child holds, so grandchildren stay out. Without such an
// element the list is empty, and a comparison with expected names fails.
QStringList childNames(const QByteArray& xml, const char* parent) {
  QXmlStreamReader r(xml);
  QStringList out;
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String(parent)) {
      while (r.readNextStartElement()) {
        out << r.name().toString();
        r.skipCurrentElement();
      }
      break;
    }
  return out;
}

// Turns an expected EError into its text, so that a test can check the message in one line; an
// exception of another type passes through and fails the test. The text returned when nothing was
// raised matches none of the searched phrases, so a call that wrongly succeeds fails its contains
// check.
QString raised(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EError& e) {
    return e.message();
  }
  return QStringLiteral("<nothing raised>");
}

class SoapIstemcisiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DataModuleCreate();
    // The fake listens on a port the system picks, so the addresses can only be written once it
    // exists, anew for each test.
    ConfigYaz(WebServisBolumu, KavroServisAdresiAyari, fake.url("/KavroServis.asmx"));
    ConfigYaz(WebServisBolumu, SmsServisAdresiAyari, fake.url("/Service1.asmx"));
    // ZamanAsimiMs hands out a reference to a value that outlives the fixture. Some tests shorten
    // it to 500 or 1000 ms; without the restore in TearDown the tests after them would run with
    // that limit.
    kept_ = SoapIstemcisi::ZamanAsimiMs();
  }
  void TearDown() override { SoapIstemcisi::ZamanAsimiMs() = kept_; }
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  FakeSoapServer fake;
  int kept_ = 0;
};

}  // namespace

TEST_F(SoapIstemcisiTest, StdReportsSetSendsTheEnvelopeItsBindingAsks) {
  fake.result("StdReports_SetResult", "true");
  // Markup characters, both kinds of quotes and Turkish letters together: reading the element back
  // equal to this text shows that escaping and UTF-8 both held.
  const QString design = QString::fromUtf8("<a x='1'>İş & Çağrı \"ş\"</a>");
  EXPECT_TRUE(GetKavroServisSoap()->StdReports_Set("{AB-CD}", "0", "TFListe", "Öz'et", design));
  ASSERT_EQ(fake.requests().size(), 1u);
  // This refers into the fake's vector, which may move its elements when another request is
  // recorded. All checks through it therefore come before the second call, which reads back()
  // afresh.
  const FakeSoapServer::Request& rq = fake.requests()[0];
  EXPECT_EQ(rq.method, "POST");
  EXPECT_EQ(rq.path, "/KavroServis.asmx");
  EXPECT_EQ(rq.header("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_EQ(rq.header("SOAPAction"), "\"http://tempuri.org/StdReports_Set\"");
  // The comparison covers the order of the parameters as well as their names.
  EXPECT_EQ(childNames(rq.body, "StdReports_Set"), QStringList({"RefUUID", "ModulID", "FormCL", "RepName", "XML"}));
  EXPECT_EQ(XmlOgesi(rq.body, "XML"), design);
  EXPECT_EQ(XmlOgesi(rq.body, "RepName"), QString::fromUtf8("Öz'et"));
  EXPECT_EQ(XmlOgesi(rq.body, "RefUUID"), "{AB-CD}");
  EXPECT_TRUE(rq.body.contains("<StdReports_Set xmlns=\"http://tempuri.org/\">")) << rq.body.toStdString();
  // A namespace of the installation's own.
  ConfigYaz(WebServisBolumu, SoapNamespaceAyari, "http://kavro.example/ws/");
  // result() writes its reply in the tempuri.org namespace whatever the setting says, so only the
  // outgoing action is checked for the new one.
  fake.result("StdReports_SetResult", "false");
  EXPECT_FALSE(GetKavroServisSoap()->StdReports_Set("u", "0", "F", "N", "x"));
  EXPECT_EQ(fake.requests().back().header("SOAPAction"), "\"http://kavro.example/ws/StdReports_Set\"");
}

TEST_F(SoapIstemcisiTest, StdReportsGetReadsItemsAndMissingElements) {
  // The first item is complete and carries its XML escaped as text; the second leaves out MODULID,
  // FORMCLASS and XML.
  fake.reply(200, QString::fromUtf8(
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><StdReports_GetResponse "
                      "xmlns=\"http://tempuri.org/\"><StdReports_GetResult>"
                      "<ModulRaporListesi><UUID>{11}</UUID><MODULID>0</MODULID><FORMCLASS>TFListe</FORMCLASS>"
                      "<REPORTNAME>Bir</REPORTNAME><XML>&lt;r a='1'/&gt; &amp; ş</XML></ModulRaporListesi>"
                      "<ModulRaporListesi><UUID>{22}</UUID><REPORTNAME>İki</REPORTNAME></ModulRaporListesi>"
                      "</StdReports_GetResult></StdReports_GetResponse></soap:Body></soap:Envelope>"));
  const QList<TModulRaporListesi> items = GetKavroServisSoap()->StdReports_Get("0", "TFListe");
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].XML(), QString::fromUtf8("<r a='1'/> & ş"));
  EXPECT_EQ(items[0].MODULID(), "0");
  EXPECT_TRUE(items[0].XML_Specified());
  EXPECT_EQ(items[1].REPORTNAME(), QString::fromUtf8("İki"));
  // A missing element reads as an empty string, so only the _Specified flag tells it from an
  // element that was sent empty.
  EXPECT_EQ(items[1].XML(), "");
  EXPECT_FALSE(items[1].XML_Specified());
  EXPECT_FALSE(items[1].MODULID_Specified());
  EXPECT_EQ(childNames(fake.requests()[0].body, "StdReports_Get"), QStringList({"ModulID", "FormCL"}));

  // Through the report hooks the services library fills.
  const QList<ModulRaporListesi> viaHook = Later().KavroStdReportsGet("0", "TFListe");
  // The reply stays set until it is replaced, so the hook's own request gets the same two items.
  // Its plain structure has the missing MODULID as an empty string.
  ASSERT_EQ(viaHook.size(), 2);
  EXPECT_EQ(viaHook[0].UUID, "{11}");
  EXPECT_EQ(viaHook[1].MODULID, "");
}

TEST_F(SoapIstemcisiTest, FaultsStatusesAndTransportFailuresRaise) {
  fake.reply(500, QStringLiteral("<?xml version=\"1.0\"?><soap:Envelope "
                                 "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                                 "<faultcode>soap:Server</faultcode><faultstring>Rapor kaydedilemedi</faultstring>"
                                 "</soap:Fault></soap:Body></soap:Envelope>"));
  // Caught by its own type here instead of through raised(), because the fault's code, text and
  // HTTP status are checked as separate fields.
  try {
    GetKavroServisSoap()->StdReports_Set("u", "0", "F", "N", "x");
    ADD_FAILURE() << "no fault raised";
  } catch (const ESoapHatasi& e) {
    EXPECT_EQ(e.FaultString, "Rapor kaydedilemedi");
    EXPECT_EQ(e.FaultCode, "soap:Server");
    EXPECT_EQ(e.HttpStatus, 500);
    EXPECT_TRUE(e.message().contains("Rapor kaydedilemedi"));
  }
  fake.reply(404, QStringLiteral("yok"));
  EXPECT_TRUE(raised([] { GetKavroServisSoap()->StdReports_Get("0", "F"); }).contains("404"));
  // Well-formed markup with status 200 that is no SOAP envelope has to raise too, as an unreadable
  // answer.
  fake.reply(200, QStringLiteral("<html>bakım</html>"));
  EXPECT_TRUE(raised([] { GetKavroServisSoap()->StdReports_Get("0", "F"); }).contains("okunamadı"));
  // A silent peer ends within the time-out; a closed port at once.
  SoapIstemcisi::ZamanAsimiMs() = 500;
  fake.setDavranis(FakeSoapServer::Davranis::Sessiz);
  EXPECT_TRUE(raised([] { GetKavroServisSoap()->StdReports_Get("0", "F"); }).contains("zaman aşımı"));
  // Listening on port 0 and closing again yields a port number on which nothing listens, so the
  // connection is refused. The address goes in as an argument, which keeps the still silent fake
  // out of this step.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  closed.close();
  EXPECT_TRUE(raised([port] {
                GetKavroServisSoap(false, QStringLiteral("http://127.0.0.1:%1/KavroServis.asmx").arg(port))
                    ->StdReports_Get("0", "F");
              }).contains("ulaşılamadı"));
}

// A peer that sends its answer a byte at a time restarts every inactivity limit; the
// call's deadline still ends it, and the text names the time-out.
TEST_F(SoapIstemcisiTest, ATricklingPeerIsEndedByTheDeadlineOfTheWholeCall) {
  fake.result("StdReports_SetResult", "true");
  fake.setDavranis(FakeSoapServer::Davranis::Damla);
  fake.setDamlaMs(25);  // the whole answer would take about six seconds
  // The expected text below gives this limit in seconds, 1000 ms as "1 sn", so the two change
  // together.
  SoapIstemcisi::ZamanAsimiMs() = 1000;
  QElapsedTimer took;
  took.start();
  const QString text = raised([] { GetKavroServisSoap()->StdReports_Set("u", "0", "F", "N", "x"); });
  // The bound lies between the deadline of 1 second and the roughly six seconds of the full
  // answer: a slow machine has room, but a call that waited for the last byte fails.
  EXPECT_LT(took.elapsed(), 4000);
  EXPECT_TRUE(text.contains("1 sn içinde tamamlanmadı (zaman aşımı)")) << text.toStdString();
}

TEST_F(SoapIstemcisiTest, AnEmptyAddressNamesItsSettingBeforeSending) {
  ConfigYaz(WebServisBolumu, KavroServisAdresiAyari, "");
  // No service method is called in the lambda, so it is the getter itself that has to raise. The
  // whole text is compared, since it must lead the user to the section and key to fill in.
  EXPECT_EQ(raised([] { GetKavroServisSoap(); }), "Web servis adresi ayarlanmamış: [WebServis] \"KavroServis Adresi\"");
  ConfigYaz(WebServisBolumu, SmsServisAdresiAyari, "");
  EXPECT_TRUE(raised([] { GetService1Soap(); }).contains("SMS Servis Adresi"));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(SoapIstemcisiTest, WsdlModeCallsTheAddressTheWsdlNames) {
  // A second fake takes the call itself, so that fetching the WSDL and calling the service are
  // recorded apart.
  FakeSoapServer endpoint;
  // Three addresses are offered and one is right. The first has the right port name under another
  // service, the second the right service under the Soap12 port; choosing by only one of the
  // names, or taking the first address, would call port 1 instead of the endpoint.
  fake.reply(200, QStringLiteral("<?xml version=\"1.0\"?><wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
                                 "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\">"
                                 "<wsdl:service name=\"Baska\"><wsdl:port name=\"KavroServisSoap\"><soap:address "
                                 "location=\"http://127.0.0.1:1/yanlis\"/></wsdl:port></wsdl:service>"
                                 "<wsdl:service name=\"KavroServis\"><wsdl:port name=\"KavroServisSoap12\"><soap:address "
                                 "location=\"http://127.0.0.1:1/yanlis12\"/></wsdl:port><wsdl:port name=\"KavroServisSoap\">"
                                 "<soap:address location=\"%1\"/></wsdl:port></wsdl:service></wsdl:definitions>")
                      .arg(endpoint.url("/gercek.asmx")));
  endpoint.result("StdReports_SetResult", "true");
  EXPECT_TRUE(GetKavroServisSoap(true)->StdReports_Set("u", "0", "F", "N", "x"));
  // The configured address sees a single GET with ?WSDL added; the POST goes to the endpoint
  // alone.
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(fake.requests()[0].method, "GET");
  EXPECT_EQ(fake.requests()[0].path, "/KavroServis.asmx?WSDL");
  ASSERT_EQ(endpoint.requests().size(), 1u);
  EXPECT_EQ(endpoint.requests()[0].path, "/gercek.asmx");
}

TEST_F(SoapIstemcisiTest, SendSingleSmsCarriesItsParametersAndNoErrorShowsThePassword) {
  fake.result("sendSingleSMSResult", "*OK*123");
  EXPECT_EQ(GetService1Soap()->sendSingleSMS("kullanici", "gizli-Sifre1", "5551112233", "Merhaba <b> & ş", "FIRMA",
                                             "", ""),
            "*OK*123");
  const auto& rq = fake.requests().back();
  // The empty sd and ed are still sent as elements, in their place at the end.
  EXPECT_EQ(childNames(rq.body, "sendSingleSMS"),
            QStringList({"username", "password", "numbers", "message", "origin", "sd", "ed"}));
  EXPECT_EQ(XmlOgesi(rq.body, "message"), QString::fromUtf8("Merhaba <b> & ş"));
  EXPECT_EQ(rq.header("SOAPAction"), "\"http://tempuri.org/sendSingleSMS\"");
  // A fault in any status, 200 included, raises; its text never holds the password.
  for (int status : {200, 500, 404}) {
    // The fault text repeats the password, as a server may do when it echoes a bad request, so the
    // check below has something to find if the client passes it on unchanged.
    fake.reply(status, QStringLiteral("<?xml version=\"1.0\"?><soap:Envelope "
                                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                                      "<faultcode>soap:Client</faultcode><faultstring>hatalı istek: gizli-Sifre1</faultstring>"
                                      "</soap:Fault></soap:Body></soap:Envelope>"));
    const QString text = raised([] {
      GetService1Soap()->sendSingleSMS("kullanici", "gizli-Sifre1", "5551112233", "x", "FIRMA", "", "");
    });
    // This check alone would also pass if nothing were raised; the next one requires the rest of
    // the fault text to be kept.
    EXPECT_FALSE(text.contains("gizli-Sifre1")) << text.toStdString();
    EXPECT_TRUE(text.contains("hatalı istek")) << text.toStdString();
  }
}

// Compares the whole envelope character by character, so the order of namespaces and parameters
// and the closing line break count as well. In the second value <, & and > are escaped while the
// apostrophe and ş stay as they are: <a&'ş> goes out as &lt;a&amp;'ş&gt;.
TEST(SoapZarfi, TheEnvelopeAsItGoesOut) {
  EXPECT_EQ(QString::fromUtf8(Net::soapZarfi("http://tempuri.org/", "StdReports_Get",
                                                  {{"ModulID", "0"}, {"FormCL", QString::fromUtf8("<a&'ş>")}})),
            QString::fromUtf8(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><StdReports_Get "
                "xmlns=\"http://tempuri.org/\"><ModulID>0</ModulID><FormCL>&lt;a&amp;'ş&gt;</FormCL></StdReports_Get>"
                "</soap:Body></soap:Envelope>\n"));
}
