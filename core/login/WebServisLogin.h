#pragma once
// The optional SOAP login and logout service of the login. Addresses and request bodies
// are settings of section [Login]: "Login SOAP URL", "Login Request", "Logout SOAP URL",
// "Logout Request". No address is built in; an empty request setting means the standard
// SOAP 1.1 envelope below. In a request "[USER]", "[PSWD]" and "[APPID]" are replaced by
// the user code, the password and the application id (empty here), each escaped as XML.
// The reply is read as XML; the text of its LoginResult (LogOutResult) element is a JSON
// object whose "Success" tells the answer and whose "Description" explains a refusal.
#include <QString>
#include <QStringList>

// True after a successful login (WebOturumuAcik set). A refusal shows the error box
// "Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : " + description and ends the operation.
bool WebServisLogin(const QString& user, const QString& password);
// The same for the logout (WebOturumuAcik cleared).
bool WebServisLogout(const QString& user);

// Posts body to url as "text/xml" through the program's SOAP caller (platform/net/Soap.h)
// and returns the reply; the whole call ends after SoapLoginZamanAsimiMs (10 s). Anything
// but HTTP 200 (no answer at all included) and a SOAP fault in any status show the error
// box "İşlem gerçekleştirilemedi. URL:" + url, with a line naming the time-out, the stop or
// the fault's text (secrets taken out), and end the operation.
QString SOAPIstegiGonder(const QString& url, const QString& body, const QStringList& secrets = {});
int& SoapLoginZamanAsimiMs();

// The pieces, for their callers and tests.
QString VarsayilanLoginIstegi();
QString VarsayilanLogoutIstegi();
// The request with its placeholders filled in, each value escaped as XML text.
QString SoapIstegiDoldur(const QString& request, const QString& user, const QString& password,
                         const QString& appId = {});
struct WebServisSonucu {
  bool Basarili = false;
  QString Aciklama;  // "Description" of the result; the result text itself when it is no JSON object
};
// Reads the result element (local name, e.g. "LoginResult") of a SOAP reply.
WebServisSonucu WebServisSonucuOku(const QString& reply, const QString& resultElement);
