/*
 * Carries SOAP calls, plain HTTP requests and WSDL lookups over the network layer and turns their
 * failures into ESoapHatasi. A call is Cagir followed by SonucMetni on the body it returned;
 * WsdlAdresi runs earlier, through HttpIstegi, when the endpoint has to be looked up. HttpIstegi
 * leaves the HTTP status to its caller, whereas Cagir accepts 200 alone.
 */
#include "services/soap/SoapIstemcisi.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <memory>

#include "platform/job/SureBekcisi.h"
#include "platform/net/Net.h"
#include "platform/net/Soap.h"
#include "services/soap/SoapHatasi.h"

namespace {
// For error texts: a user name, password or query value written into the address must not reach a
// message or a log.
QString adresMetni(const QString& url) {
  QUrl u(url);
  return u.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}
}  // namespace

// Returns a reference to one process-wide value, so assigning through it changes the limit of
// later calls by every client.
int& SoapIstemcisi::ZamanAsimiMs() {
  static int ms = 30000;
  return ms;
}

SoapIstemcisi::SoapIstemcisi(SoapBaglama binding, QString endpoint, bool paylasimli)
    : binding_(std::move(binding)), endpoint_(std::move(endpoint)), paylasimli_(paylasimli) {}

QByteArray HttpIstegi(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                      int* status, bool post, bool paylasimli) {
  Net::HttpIstek i;
  i.method = post ? QByteArray("POST") : QByteArray("GET");
  i.url = QUrl(url.trimmed());
  i.body = body;
  i.headers = headers;
  i.paylasimli = paylasimli;
  return HttpIstegi(i, status);
}

// Takes the request by value, so filling in the default deadline leaves the caller's copy alone.
QByteArray HttpIstegi(Net::HttpIstek r, int* status) {
  const QUrl& u = r.url;
  const QString url = u.toString();
  // Validity alone isn't enough: QUrl accepts "sunucu/servis" as a relative address, which has
  // neither scheme nor host to connect to.
  if (!u.isValid() || u.scheme().isEmpty() || u.host().isEmpty())
    throw ESoapHatasi(QStringLiteral("Geçersiz web servis adresi: ") + adresMetni(url));
  // The deadline of the whole call: a silent or trickling peer ends it.
  if (r.timeoutMs <= 0) r.timeoutMs = SoapIstemcisi::ZamanAsimiMs();
  const Net::HttpYanit reply = Net::http(r, QStringLiteral("Web servisine bağlanılıyor..."));
  // Stored before the throw below, so the caller's variable reads 0 after a transport failure.
  if (status) *status = reply.status;
  // An HTTP status is the caller's to read; no status at all is a transport failure.
  if (reply.status == 0) {
    // A stopped request goes out with its own text, ahead of the wording for an unreachable
    // service.
    if (reply.durduruldu) throw ESoapHatasi(reply.hataMetni);
    const QString why = reply.zamanAsimi ? ZamanAsimiMetni(r.timeoutMs) : reply.hataMetni;
    throw ESoapHatasi(QStringLiteral("Web servisine ulaşılamadı (%1): %2").arg(adresMetni(url), why));
  }
  return reply.body;
}

QByteArray SoapIstemcisi::Cagir(const QString& operation, const SoapParametreleri& params,
                                const QStringList& secrets) const {
  QString action = binding_.Namespace;
  // The slash is added to the action alone: "urn:x" and "Ping" give "urn:x/Ping". The envelope
  // keeps the namespace as configured, because XML namespaces are compared character by character.
  if (!action.endsWith(QLatin1Char('/'))) action += QLatin1Char('/');
  Net::SoapIstegi i;
  i.url = QUrl(endpoint_.trimmed());
  i.zarf = Net::soapZarfi(binding_.Namespace, operation, params);
  // SOAP 1.1 wants the action as a quoted string.
  i.soapAction = '"' + (action + operation).toUtf8() + '"';
  i.timeoutMs = ZamanAsimiMs();
  i.paylasimli = paylasimli_;
  i.sirlar = secrets;
  const Net::SoapYaniti y = Net::soapGonder(i);
  if (y.gecersizAdres) throw ESoapHatasi(QStringLiteral("Geçersiz web servis adresi: ") + adresMetni(endpoint_));
  // An HTTP status is read below; no status at all is a transport failure.
  if (y.status == 0) {
    if (y.durduruldu) throw ESoapHatasi(y.hataMetni);
    const QString why = y.zamanAsimi ? ZamanAsimiMetni(i.timeoutMs) : y.hataMetni;
    throw ESoapHatasi(QStringLiteral("Web servisine ulaşılamadı (%1): %2").arg(adresMetni(endpoint_), why));
  }
  // A fault travels with status 500, or with 200 from some peers; read it first.
  if (y.fault)
    throw ESoapHatasi(QStringLiteral("Web servis hatası (%1): %2").arg(operation, y.faultString), y.faultCode,
                      y.faultString, y.status);
  if (y.status != 200)
    throw ESoapHatasi(QStringLiteral("Web servisi %1 için HTTP %2 cevabı verdi").arg(operation).arg(y.status), {}, {},
                      y.status);
  // A 200 whose body is no SOAP envelope, such as a proxy's HTML page, ends here instead of in the
  // caller's parser.
  if (!y.zarf)
    throw ESoapHatasi(QStringLiteral("Web servisinin %1 cevabı okunamadı").arg(operation), {}, {}, y.status);
  return y.govde;
}

// For "sendSingleSMS" the element looked for is "sendSingleSMSResult". An empty element gives an
// empty text; just its absence raises.
QString SoapIstemcisi::SonucMetni(const QByteArray& reply, const QString& operation) const {
  const QString element = operation + QStringLiteral("Result");
  if (const std::optional<QString> text = Net::soapOgesi(reply, element)) return *text;
  throw ESoapHatasi(QStringLiteral("Web servisinin cevabında %1 yok").arg(element));
}

// Reads forward to the first address element inside the wanted port of the wanted service. Names
// are compared without their prefix, so "soap:address" and "soap12:address" look alike and the
// port's name has to tell them apart.
QString SoapIstemcisi::WsdlAdresi(const QString& wsdlUrl, const SoapBaglama& binding, bool paylasimli) {
  int status = 0;
  const QByteArray wsdl = HttpIstegi(wsdlUrl, {}, {}, &status, false, paylasimli);
  if (status != 200) throw ESoapHatasi(QStringLiteral("WSDL alınamadı: HTTP %1").arg(status), {}, {}, status);
  QXmlStreamReader r(wsdl);
  bool inService = false, inPort = false;
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::StartElement) {
      const QString name = r.attributes().value(QStringLiteral("name")).toString();
      // A port counts just inside the matching service, so a port of the same name under another
      // service is passed over.
      if (r.name() == QLatin1String("service")) inService = name == binding.Service;
      else if (r.name() == QLatin1String("port")) inPort = inService && name == binding.Port;
      else if (r.name() == QLatin1String("address") && inPort)
        return r.attributes().value(QStringLiteral("location")).toString();
    } else if (t == QXmlStreamReader::EndElement) {
      if (r.name() == QLatin1String("service")) inService = false;
      if (r.name() == QLatin1String("port")) inPort = false;
    }
  }
  // Malformed XML ends the loop as well, so a broken WSDL is reported with this same text.
  throw ESoapHatasi(QStringLiteral("WSDL %1/%2 adresini vermiyor").arg(binding.Service, binding.Port));
}
