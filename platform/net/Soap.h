#pragma once
// The one SOAP caller of the program, below every client of it (the web login, the web
// services): the envelope, the request with its headers as each peer expects them, sent
// through Net::http (a job: the loading form, "Durdur", the deadline of the whole call),
// and the answer read: a fault in any status, an envelope or none, the result element.
// Every text that came from the peer passes Net::sirlariTemizle before it is handed on.
// The caller turns the answer into its own refusal (an error box, an exception).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace Net {

inline constexpr char kSoapZarfNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";

using SoapParametreleri = QList<QPair<QString, QString>>;

// The document/literal SOAP 1.1 envelope of an operation with its parameters in order,
// every value escaped as XML text.
QByteArray soapZarfi(const QString& ns, const QString& operation, const SoapParametreleri& params);

struct SoapIstegi {
  QUrl url;
  QByteArray zarf;
  QByteArray icerikTuru = "text/xml; charset=utf-8";
  QByteArray soapAction;    // sent as the header when not empty, as it stands (quotes included)
  int timeoutMs = 0;        // the deadline of the whole call
  bool paylasimli = false;  // through the program's one network client (its session kept)
  QStringList sirlar;       // values of the request that no text handed on may hold
  QString metin;            // the loading form's text
};

struct SoapYaniti {
  bool gecersizAdres = false;  // not sent: the address is no http(s) address with a host
  int status = 0;              // 0: no HTTP answer at all
  bool zamanAsimi = false;
  bool durduruldu = false;
  QString hataMetni;           // the transport's text, scrubbed
  QByteArray govde;
  bool zarf = false;           // the body is a SOAP envelope, read without error
  bool fault = false;          // a SOAP fault, whatever the status said
  QString faultCode, faultString;  // scrubbed

  // An answer the caller may read: HTTP 200, an envelope, no fault.
  bool basarili() const { return status == 200 && zarf && !fault; }
};

SoapYaniti soapGonder(const SoapIstegi& istek);

// The text of the first element of that local name in a reply (its children's text
// included), none when the reply has no such element.
std::optional<QString> soapOgesi(const QByteArray& reply, const QString& element);
std::optional<QString> soapOgesi(const QString& reply, const QString& element);

// A reply's text in the encoding its XML declaration names ("iso-8859-9", "windows-1254"),
// UTF-8 where it names none or one this machine cannot read.
QString soapMetni(const QByteArray& reply);

}  // namespace Net
