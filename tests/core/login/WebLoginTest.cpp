// The login against the SOAP login service, played by an HTTP fake on loopback that the
// test starts and stops: what the request carries, how the reply is read, and what the
// login does with success, refusal and a service that cannot be reached.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

#include "core/config/Config.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/login/FLogin.h"
#include "core/login/LoginState.h"
#include "core/login/WebServisLogin.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/security/OperationPasswords.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "platform/ui/ProgramEnd.h"
#include "tests/support/FakeSoapServer.h"
#include "tests/support/LoginScript.h"
#include "tests/support/TempHome.h"

namespace {

const QString kSuccess = QStringLiteral(R"({"Success":true,"Description":"","Object":null})");

class WebLogin : public ::testing::Test {
 protected:
  QLocale before;
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  FakeSoapServer fake;

  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    sdm->DataModuleCreate();
    ConfigYaz("Login", "Sisteme Giris Web Servis Kullan Aktif", "1");
    ConfigYaz("Login", "Login SOAP URL", fake.url("/LoginService/loginService.asmx"));
    ConfigYaz("Login", "Logout SOAP URL", fake.url("/LoginService/loginService.asmx"));
    SqlExec(home.companyDb(),
            "INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('GENEL','GENEL',7,1),('KASA','KASA',2,1)");
  }
  void TearDown() override { QLocale::setDefault(before); }

  int run() {
    QPointer<TFLogin> ref;
    return FormModalAc(ref);
  }
  QStringList boxes() const { return host.texts().mid(1); }
};

// A user the service knows and the table does not: the service's answer is read, the
// user is added with the group the site names (none: the user's own row, level 0), never
// with the supervisors' group, and the password travels escaped.
TEST_F(WebLogin, ServiceLetsANewUserIn) {
  for (const char* group : {"", "KASA"}) {
    SCOPED_TRACE(group);
    SqlExec(home.companyDb(), "DELETE FROM [USER] WHERE KODU='Webci'");
    WebOturumuAcik = false;
    FSDM->User.clear();
    ConfigYaz("Login", "Web Servis Ile Eklenen Kullanici Grubu", group);
    fake.result("LoginResult", kSuccess);
    host.clear();
    const size_t before = fake.requests().size();
    QueueLogin(host, QStringLiteral("Webci"), QStringLiteral("a<&>'\"b"));
    ASSERT_EQ(run(), QDialog::Accepted) << boxes().join("|").toStdString();
    ASSERT_EQ(fake.requests().size(), before + 1);
    const FakeSoapServer::Request& rq = fake.requests().back();
    EXPECT_EQ(rq.path, "/LoginService/loginService.asmx");
    EXPECT_TRUE(rq.headers.toLower().contains("content-type: text/xml"));
    // The body is well-formed XML whose values are exactly what was typed.
    EXPECT_EQ(XmlOgesi(rq.body, "kullaniciadi"), "Webci");
    EXPECT_EQ(XmlOgesi(rq.body, "sifre"), "a<&>'\"b");
    EXPECT_EQ(XmlOgesi(rq.body, "uygulamaid"), "");
    EXPECT_TRUE(rq.body.contains("a&lt;&amp;&gt;"));
    EXPECT_TRUE(WebOturumuAcik);
    EXPECT_TRUE(GirisYapildi);
    EXPECT_EQ(FSDM->User, "Webci");
    EXPECT_EQ(KullaniciSeviyesi, *group ? 2 : 0);
    EXPECT_EQ(SqlValue(home.companyDb(), "SELECT GRUBU FROM [USER] WHERE KODU='Webci'").toString(), group);
    const QString stored = SqlValue(home.companyDb(), "SELECT SIFRESI FROM [USER] WHERE KODU='Webci'").toString();
    EXPECT_TRUE(SifreEslesir(stored, QStringLiteral("a<&>'\"b")));
  }
}

// Refusal, a server that answers with an error, one that is down, and no address at all:
// each shows its box, lets nobody in and leaves the table alone.
TEST_F(WebLogin, FailuresLetNobodyIn) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const QString down = QStringLiteral("http://127.0.0.1:%1/login").arg(closed.serverPort());
  closed.close();
  struct Case {
    const char* name;
    std::function<void()> prepare;
    QString message;
  };
  const Case cases[] = {
      {"refused",
       [&] { fake.result("LoginResult", QStringLiteral(R"({"Success":false,"Description":"Object \"x\" yok","Object":null})")); },
       QStringLiteral("Sisteme Giriş Yapılamadı.\nWeb Servis Hata : Object \"x\" yok")},
      // A service that quotes the request back never shows the password.
      {"refusal quoting the password",
       [&] {
         fake.result("LoginResult",
                     QStringLiteral(R"({"Success":false,"Description":"Webci / parola 'sifre' hatalı","Object":null})"));
       },
       QStringLiteral("Sisteme Giriş Yapılamadı.\nWeb Servis Hata : Webci / parola '*****' hatalı")},
      // A service that answers in its declared Turkish code page is read in it.
      {"refusal in iso-8859-9",
       [&] {
         QStringEncoder latin5("iso-8859-9");
         fake.reply(200, QByteArray(latin5.encode(QString::fromUtf8(
                             "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><soap:Envelope "
                             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><LoginResponse>"
                             "<LoginResult>{\"Success\":false,\"Description\":\"Kullanıcı şifresi yanlış\","
                             "\"Object\":null}</LoginResult></LoginResponse></soap:Body></soap:Envelope>"))));
       },
       QStringLiteral("Sisteme Giriş Yapılamadı.\nWeb Servis Hata : Kullanıcı şifresi yanlış")},
      {"HTTP 500", [&] { fake.reply(500, QStringLiteral("<fault/>")); },
       QStringLiteral("İşlem gerçekleştirilemedi. URL:") + fake.url("/LoginService/loginService.asmx")},
      // A fault inside a 200 answer is a failure, named with its text, the password taken out.
      {"fault inside a 200 answer",
       [&] {
         fake.reply(200, QStringLiteral("<?xml version=\"1.0\"?><soap:Envelope "
                                        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                                        "<faultcode>soap:Client</faultcode><faultstring>Webci / sifre reddedildi"
                                        "</faultstring></soap:Fault></soap:Body></soap:Envelope>"));
       },
       QStringLiteral("İşlem gerçekleştirilemedi. URL:") + fake.url("/LoginService/loginService.asmx") +
           QStringLiteral("\nWebci / ***** reddedildi")},
      {"server down", [&] { ConfigYaz("Login", "Login SOAP URL", down); }, QStringLiteral("İşlem gerçekleştirilemedi. URL:") + down},
      {"no address", [&] { ConfigYaz("Login", "Login SOAP URL", ""); }, QStringLiteral("İşlem gerçekleştirilemedi. URL:")},
      // A yes that trickles in for seconds: the call's deadline ends it and is named.
      {"trickling server",
       [&] {
         ConfigYaz("Login", "Login SOAP URL", fake.url("/LoginService/loginService.asmx"));
         fake.result("LoginResult", kSuccess);
         fake.setDavranis(FakeSoapServer::Davranis::Damla);
         fake.setDamlaMs(20);
         SoapLoginZamanAsimiMs() = 1000;
       },
       QStringLiteral("İşlem gerçekleştirilemedi. URL:") + fake.url("/LoginService/loginService.asmx") +
           QStringLiteral("\n1 sn içinde tamamlanmadı (zaman aşımı)")},
  };
  const int keptTimeout = SoapLoginZamanAsimiMs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    host.clear();
    QueueLogin(host, QStringLiteral("Webci"), QStringLiteral("sifre"), LoginEnd::Leave);
    run();
    EXPECT_EQ(boxes(), QStringList{c.message});
    EXPECT_FALSE(GirisYapildi);
    EXPECT_FALSE(WebOturumuAcik);
    EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM [USER] WHERE KODU='Webci'"), 0);
  }
  SoapLoginZamanAsimiMs() = keptTimeout;
}

// Cancelling logs the open session out; a service that is down does not keep the program
// from ending.
TEST_F(WebLogin, CancelLogsOutAndEndsEvenWhenTheServiceIsDown) {
  fake.result("LogOutResult", kSuccess);
  WebLoginAktif = true;
  WebOturumuAcik = true;
  QueueLogin(host, {}, LoginEnd::Escape);
  host.answer(TFConfirmMsgForm::mrYes);
  run();
  ASSERT_FALSE(fake.requests().empty());
  EXPECT_TRUE(fake.requests().back().body.contains("LogOut"));
  EXPECT_FALSE(WebOturumuAcik);
  EXPECT_TRUE(ProgramEnd::requested());

  ProgramEnd::reset();
  ConfigYaz("Login", "Logout SOAP URL", "");
  host.clear();
  QueueLogin(host, {}, LoginEnd::Escape);
  host.answer(TFConfirmMsgForm::mrYes);
  run();
  EXPECT_TRUE(boxes().contains(QStringLiteral("İşlem gerçekleştirilemedi. URL:")));
  EXPECT_TRUE(ProgramEnd::requested());
}

// The reserved codes exist only when a site sets them: the one that turns the web login
// off puts "S" in and moves to the password; a clear value becomes its digest.
TEST_F(WebLogin, ReservedCodesOnlyWhenSet) {
  for (const bool set : {false, true}) {
    SCOPED_TRACE(set ? "set" : "not set");
    if (set) ConfigYaz("Login", "Web Servis Girisini Kapatan Kullanici Kodu", "YEREL");
    WebLoginAktif = true;
    host.clear();
    host.answer([set](QDialog* d) {
      d->show();
      d->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      auto* code = d->findChild<QLineEdit*>("EUserKodu");
      auto* pw = d->findChild<QLineEdit*>("ESifre");
      code->setFocus();
      QTest::keyClicks(code, QStringLiteral("yerel"));
      QTest::keyClick(code, Qt::Key_Return);
      EXPECT_EQ(WebLoginAktif, !set);
      EXPECT_EQ(code->text(), set ? QStringLiteral("S") : QStringLiteral("yerel"));
      EXPECT_TRUE(pw->hasFocus());
      d->hide();
      return 0;
    });
    run();
  }
  EXPECT_TRUE(SifreOzetiMi(ConfigOku("Login", "Web Servis Girisini Kapatan Kullanici Kodu")));
}

struct ReplyCase {
  const char* name;
  QString reply;
  bool success;
  QString description;
};

// The reply is XML and its result a JSON object: prefixes, escapes and words inside the
// description do not confuse it; anything else is no success.
TEST(WebServisSonucu, ReadsTheReplyAsTheStructureItIs) {
  auto envelope = [](const QString& inner) {
    return QStringLiteral("<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<s:Body><LoginResponse xmlns=\"http://tempuri.org/\">") +
           inner + QStringLiteral("</LoginResponse></s:Body></s:Envelope>");
  };
  const ReplyCase cases[] = {
      {"success", envelope("<LoginResult>{\"Success\":true,\"Description\":\"\",\"Object\":null}</LoginResult>"), true, ""},
      {"prefixed, escaped",
       envelope("<a:LoginResult xmlns:a=\"x\">{&quot;Success&quot;:false,&quot;Description&quot;:&quot;Şifre &lt;yanlış&gt;"
                "&quot;,&quot;Object&quot;:null}</a:LoginResult>"),
       false, "Şifre <yanlış>"},
      {"Object in the description",
       envelope("<LoginResult>{\"Object\":1,\"Description\":\"\\\"Object\\\" eksik\",\"Success\":false}</LoginResult>"),
       false, "\"Object\" eksik"},
      {"success as text", envelope("<LoginResult>{\"Success\":\"true\"}</LoginResult>"), false, ""},
      {"no JSON", envelope("<LoginResult>Servis bakımda</LoginResult>"), false, "Servis bakımda"},
      {"no result", envelope("<Other>{\"Success\":true}</Other>"), false, ""},
      {"broken XML", QStringLiteral("<LoginResult>{\"Success\":true"), false, ""},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WebServisSonucu r = WebServisSonucuOku(c.reply, QStringLiteral("LoginResult"));
    EXPECT_EQ(r.Basarili, c.success);
    EXPECT_EQ(r.Aciklama, c.description);
  }
}

// The placeholders of a site's own request are filled escaped too.
TEST(WebServisSonucu, RequestValuesCannotBreakTheEnvelope) {
  const QString body = SoapIstegiDoldur(VarsayilanLoginIstegi(), QStringLiteral("</kullaniciadi><x>"),
                                        QStringLiteral("]]><&"));
  QXmlStreamReader r(body);
  QStringList names;
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement) names << r.name().toString();
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
  EXPECT_EQ(names, QStringList({"Envelope", "Body", "Login", "kullaniciadi", "sifre", "uygulamaid"}));
  EXPECT_EQ(XmlOgesi(body.toUtf8(), "kullaniciadi"), "</kullaniciadi><x>");
  EXPECT_EQ(XmlOgesi(body.toUtf8(), "sifre"), "]]><&");
  // A value that looks like a placeholder is not filled in again.
  const QString again = SoapIstegiDoldur(VarsayilanLoginIstegi(), QStringLiteral("[PSWD]"), QStringLiteral("gizli"));
  EXPECT_EQ(XmlOgesi(again.toUtf8(), "kullaniciadi"), "[PSWD]");
  EXPECT_EQ(again.count(QStringLiteral("gizli")), 1);
}

}  // namespace
