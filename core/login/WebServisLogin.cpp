/*
 * Carries the login and logout of a user to a SOAP service. Both calls take one path: the address
 * and the request template come from the settings, the template is filled with escaped values, the
 * envelope is posted, and the JSON text inside the result element decides. A failure at any step
 * leaves through the error box, which ends the operation, so a normal return means success.
 * WebOturumuAcik is changed after that return, so a refused call leaves it as it was.
 */
#include "core/login/WebServisLogin.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include "core/config/Config.h"
#include "core/login/LoginState.h"
#include "core/msg/Messages.h"
#include "platform/job/SureBekcisi.h"
#include "platform/net/Soap.h"
#include "platform/net/Sirlar.h"

namespace {

const QString kLogin = QStringLiteral("Login");

// operation names both the opening and the closing element, which is why %1 appears twice.
// children goes in as raw XML, so it must already be well formed.
QString loginZarfi(const QString& operation, const QString& children) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                        "<%1 xmlns=\"http://tempuri.org/\">%2</%1></soap:Body></soap:Envelope>")
      .arg(operation, children);
}

// A setting of blanks counts as empty and gives the fallback; any other value is returned as
// stored, untrimmed.
QString istek(const char* key, const QString& fallback) {
  const QString v = ConfigOku(kLogin, QString::fromLatin1(key), QString());
  return v.trimmed().isEmpty() ? fallback : v;
}

// One call: the service's result element read, a refusal shown with its description.
bool soapCagir(const char* urlKey, const char* requestKey, const QString& standardRequest, const QString& user,
               const QString& password, const QString& resultElement, const QString& failureText) {
  const QString url = ConfigOku(kLogin, QString::fromLatin1(urlKey), QString());
  // The filled body carries the password, so the same password goes along as a secret in the next
  // call, to be kept out of error texts.
  const QString body = SoapIstegiDoldur(istek(requestKey, standardRequest), user, password);
  const WebServisSonucu r = WebServisSonucuOku(SOAPIstegiGonder(url, body, {password}), resultElement);
  // A service may quote the request back: its description never shows the password.
  if (!r.Basarili) HataGoster(failureText + Net::sirlariTemizle(r.Aciklama, {password}));
  // Reached on success alone: a refusal raises in HataGoster above.
  return true;
}

}  // namespace

QString VarsayilanLoginIstegi() {
  return loginZarfi(QStringLiteral("Login"), QStringLiteral("<kullaniciadi>[USER]</kullaniciadi><sifre>[PSWD]</sifre>"
                                                           "<uygulamaid>[APPID]</uygulamaid>"));
}

QString VarsayilanLogoutIstegi() {
  return loginZarfi(QStringLiteral("LogOut"),
                   QStringLiteral("<kullaniciadi>[USER]</kullaniciadi><uygulamaid>[APPID]</uygulamaid>"));
}

QString SoapIstegiDoldur(const QString& request, const QString& user, const QString& password, const QString& appId) {
  // Escaped before they go in, so a value can neither break the envelope nor add elements;
  // quotes too, for templates that put a value into an attribute. One pass over the
  // template: a value that looks like a placeholder stays a value.
  auto xml = [](const QString& v) {
    QString e = v.toHtmlEscaped();
    // After toHtmlEscaped, which leaves the apostrophe alone. In the other order the "&" of
    // "&apos;" would be escaped again and arrive as "&amp;apos;".
    e.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return e;
  };
  static const QRegularExpression placeholder(QStringLiteral("\\[(USER|PSWD|APPID)\\]"));
  QString r;
  // End of the last placeholder copied. With "<a>[USER]</a>" and user x&y the loop appends "<a>"
  // and "x&amp;y" and sets at to 9; the tail "</a>" follows after the loop.
  qsizetype at = 0;
  for (auto it = placeholder.globalMatch(request); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    r += QStringView(request).mid(at, m.capturedStart() - at);
    const QString name = m.captured(1);
    // The last branch is APPID, as the pattern lets no fourth name through.
    r += xml(name == QLatin1String("USER") ? user : name == QLatin1String("PSWD") ? password : appId);
    at = m.capturedEnd();
  }
  r += QStringView(request).mid(at);
  return r;
}

WebServisSonucu WebServisSonucuOku(const QString& reply, const QString& resultElement) {
  WebServisSonucu r;
  const std::optional<QString> element = Net::soapOgesi(reply, resultElement);
  // A reply without the element gives the default result: refused, with an empty description.
  if (!element) return r;
  const QString& result = *element;
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(result.toUtf8(), &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) {
    // Text that is no JSON object still counts as a refusal, whatever it says; it is kept so that
    // the user sees the service's own words.
    r.Aciklama = result.trimmed();
    return r;
  }
  const QJsonObject o = doc.object();
  // Just the JSON boolean true is a success; the string "true", the number 1 or a missing key
  // reads as false.
  r.Basarili = o.value(QLatin1String("Success")).toBool(false);
  r.Aciklama = o.value(QLatin1String("Description")).toString();
  return r;
}

// Returned by reference, so a caller can change the limit for the calls that follow.
int& SoapLoginZamanAsimiMs() {
  static int ms = 10000;
  return ms;
}

QString SOAPIstegiGonder(const QString& url, const QString& body, const QStringList& secrets) {
  const QString failure = QStringLiteral("İşlem gerçekleştirilemedi. URL:") + url;
  // The login's peer takes the request as plain "text/xml", without a SOAPAction.
  Net::SoapIstegi request;
  request.url = QUrl(url.trimmed());
  request.zarf = body.toUtf8();
  request.icerikTuru = "text/xml";
  const int ms = SoapLoginZamanAsimiMs();
  request.timeoutMs = ms;
  request.sirlar = secrets;
  const Net::SoapYaniti reply = Net::soapGonder(request);
  // Each HataGoster here raises, so the order picks the message: a bad address, a stop or a
  // time-out is named before the status check, which has no reason to add.
  if (reply.gecersizAdres) HataGoster(failure);
  if (reply.durduruldu) HataGoster(failure + QStringLiteral("\r\n") + reply.hataMetni);
  if (reply.zamanAsimi) HataGoster(failure + QStringLiteral("\r\n") + ZamanAsimiMetni(ms));
  // A fault is a failure whatever the status said: a 200 carrying one is no answer.
  if (reply.fault)
    HataGoster(reply.faultString.isEmpty() ? failure : failure + QStringLiteral("\r\n") + reply.faultString);
  if (reply.status != 200) HataGoster(failure);
  return Net::soapMetni(reply.govde);
}

bool WebServisLogin(const QString& user, const QString& password) {
  soapCagir("Login SOAP URL", "Login Request", VarsayilanLoginIstegi(), user, password, QStringLiteral("LoginResult"),
            QStringLiteral("Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : "));
  WebOturumuAcik = true;
  return true;
}

bool WebServisLogout(const QString& user) {
  // No password is sent at logout; a configured template that contains [PSWD] gets an empty value
  // there.
  soapCagir("Logout SOAP URL", "Logout Request", VarsayilanLogoutIstegi(), user, QString(),
            QStringLiteral("LogOutResult"), QStringLiteral("Sisteme Çıkış Yapılamadı.\r\nWeb Servis Hata :"));
  WebOturumuAcik = false;
  return true;
}
