/*
 * Builds SOAP envelopes, posts them through Net::http and reads the replies. soapGonder takes an
 * envelope ready made, usually from soapZarfi, copies the transport's outcome into a SoapYaniti
 * and lets cevabiOku set the envelope and fault fields from the body. soapOgesi and soapMetni work
 * on a reply alone, so they need no request and share no state with it.
 */
#include "platform/net/Soap.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/net/Net.h"
#include "platform/net/Sirlar.h"

namespace Net {

QByteArray soapZarfi(const QString& ns, const QString& operation, const SoapParametreleri& params) {
  const QString soap = QString::fromLatin1(kSoapZarfNamespace);
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  // Namespaces written before a start element are declared on the next one, here Envelope.
  w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
  w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
  w.writeNamespace(soap, QStringLiteral("soap"));
  w.writeStartElement(soap, QStringLiteral("Envelope"));
  w.writeStartElement(soap, QStringLiteral("Body"));
  w.writeStartElement(operation);
  // This must directly follow the operation's start tag: it declares ns there, and the parameters
  // written below without a prefix inherit it.
  w.writeDefaultNamespace(ns);
  for (const auto& p : params) w.writeTextElement(p.first, p.second);
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

namespace {

// Envelope and fault of a reply; a fault may come with any status, 200 included.
void cevabiOku(SoapYaniti& y, const QStringList& sirlar) {
  const QString soap = QString::fromLatin1(kSoapZarfNamespace);
  QXmlStreamReader r(y.govde);
  bool envelope = false;
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    if (r.name() == QLatin1String("Envelope") && r.namespaceUri() == soap) envelope = true;
    // Matched by local name in any namespace. faultcode and faultstring count only once this has
    // been seen, so elements of those names in an ordinary result are ignored.
    if (r.name() == QLatin1String("Fault")) y.fault = true;
    if (y.fault && r.name() == QLatin1String("faultcode")) y.faultCode = sirlariTemizle(r.readElementText(), sirlar);
    if (y.fault && r.name() == QLatin1String("faultstring"))
      y.faultString = sirlariTemizle(r.readElementText(), sirlar);
  }
  // A reply cut off after its Envelope tag ends the loop with a reader error, so it does not count
  // as an envelope.
  y.zarf = envelope && !r.hasError();
}

}  // namespace

SoapYaniti soapGonder(const SoapIstegi& istek) {
  SoapYaniti y;
  const QUrl& u = istek.url;
  // Without a scheme or host nothing is sent, and status stays 0; gecersizAdres tells this apart
  // from a failed connection.
  if (!u.isValid() || u.scheme().isEmpty() || u.host().isEmpty()) {
    y.gecersizAdres = true;
    return y;
  }
  HttpIstek h;
  h.method = "POST";
  h.url = u;
  h.body = istek.zarf;
  h.headers = {{"Content-Type", istek.icerikTuru}};
  if (!istek.soapAction.isEmpty()) h.headers.append({"SOAPAction", istek.soapAction});
  h.timeoutMs = istek.timeoutMs;
  h.paylasimli = istek.paylasimli;
  const HttpYanit r = http(h, istek.metin.isEmpty() ? QStringLiteral("Web servisine bağlanılıyor...") : istek.metin);
  y.status = r.status;
  y.zamanAsimi = r.zamanAsimi;
  y.durduruldu = r.durduruldu;
  y.hataMetni = sirlariTemizle(r.hataMetni, istek.sirlar);
  y.govde = r.body;
  // With status 0 there is no answer to parse; zarf stays false, and so does basarili.
  if (y.status != 0) cevabiOku(y, istek.sirlar);
  return y;
}

namespace {
std::optional<QString> ogesi(QXmlStreamReader& r, const QString& element) {
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == element) {
      // For <a>x<b>y</b></a> the element a gives "xy"; the reader's default would treat the child
      // as an error.
      QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
      // Damage inside the element gives none instead of half a text. An element that is present
      // but empty gives an empty string.
      if (r.hasError()) return std::nullopt;
      return text;
    }
  return std::nullopt;
}
}  // namespace

std::optional<QString> soapOgesi(const QByteArray& reply, const QString& element) {
  QXmlStreamReader r(reply);
  return ogesi(r, element);
}

// A text is read as the characters it holds: its declaration names no encoding any more.
std::optional<QString> soapOgesi(const QString& reply, const QString& element) {
  QXmlStreamReader r(reply);
  return ogesi(r, element);
}

QString soapMetni(const QByteArray& reply) {
  QXmlStreamReader r(reply);
  // Reading goes only as far as the declaration, because the encoding is known from there on.
  while (!r.atEnd() && r.tokenType() != QXmlStreamReader::StartDocument && r.tokenType() != QXmlStreamReader::StartElement)
    r.readNext();
  const QByteArray name = r.documentEncoding().toLatin1().trimmed();
  if (!name.isEmpty() && name.compare("utf-8", Qt::CaseInsensitive) != 0) {
    QStringDecoder d(name.constData(), QStringDecoder::Flag::Stateless);
    if (d.isValid()) {
      QString text = d.decode(reply);
      // Bytes that do not fit the declared encoding drop this result, and the reply is read as
      // UTF-8 below.
      if (!d.hasError()) return text;
    }
  }
  return QString::fromUtf8(reply);
}

}  // namespace Net
