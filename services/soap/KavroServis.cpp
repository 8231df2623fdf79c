/*
 * Builds SOAP clients from an address or a setting and gives the two stored-report operations
 * plain C++ signatures. Both factories go through istemci, which settles the address first and may
 * then trade it for the endpoint named in the WSDL, so a missing setting raises before the network
 * is used. The finished client is moved into the service object, and its operations call through
 * it; a failed call leaves them as ESoapHatasi.
 */
#include "services/soap/KavroServis.h"

#include <QXmlStreamReader>

#include "core/config/Config.h"
#include "platform/net/Sirlar.h"
#include "services/soap/SoapHatasi.h"

namespace {

// A given address wins over the setting and is returned trimmed; one made of blanks counts as
// empty. Since the blank case raises, callers can rely on a non-empty result.
QString ayarliAdres(const QString& address, const char* key) {
  if (!address.trimmed().isEmpty()) return address.trimmed();
  const QString v = ConfigOku(QString::fromLatin1(WebServisBolumu), QString::fromUtf8(key), QString()).trimmed();
  if (v.isEmpty())
    throw EError(QStringLiteral("Web servis adresi ayarlanmamış: [%1] \"%2\"")
                     .arg(QString::fromLatin1(WebServisBolumu), QString::fromUtf8(key)));
  return v;
}

// The namespace goes into each call's envelope and action, while Service and Port serve just to
// pick the endpoint out of a WSDL.
SoapBaglama baglama(const char* service, const char* port) {
  SoapBaglama b;
  // The ASMX default namespace unless the installation names its own.
  b.Namespace = ConfigOku(QString::fromLatin1(WebServisBolumu), QString::fromLatin1(SoapNamespaceAyari),
                          QStringLiteral("http://tempuri.org/"));
  b.Service = QString::fromLatin1(service);
  b.Port = QString::fromLatin1(port);
  return b;
}

SoapIstemcisi istemci(bool useWSDL, const QString& address, const char* key, const char* service, const char* port,
                      const char* wsdlSuffix, bool paylasimli) {
  const SoapBaglama b = baglama(service, port);
  QString url = ayarliAdres(address, key);
  // The suffix is appended as it stands, so the configured address must not carry a query of its
  // own. If the WSDL can't be fetched or names no matching port this raises; there is no falling
  // back to the configured address.
  if (useWSDL) url = SoapIstemcisi::WsdlAdresi(url + QString::fromLatin1(wsdlSuffix), b, paylasimli);
  return SoapIstemcisi(b, url, paylasimli);
}

}  // namespace

bool KavroServisSoap::StdReports_Set(const QString& RefUUID, const QString& ModulID, const QString& FormCL,
                                     const QString& RepName, const QString& XML) {
  const QString op = QStringLiteral("StdReports_Set");
  const QByteArray reply = client_.Cagir(op, {{QStringLiteral("RefUUID"), RefUUID},
                                              {QStringLiteral("ModulID"), ModulID},
                                              {QStringLiteral("FormCL"), FormCL},
                                              {QStringLiteral("RepName"), RepName},
                                              {QStringLiteral("XML"), XML}});
  // The answer is true for "true" in any letter case with blanks around it, so " True " passes and
  // "1" does not. A reply without the result element raises in SonucMetni instead of reading as
  // false.
  return client_.SonucMetni(reply, op).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Walks the reply itself instead of using SonucMetni, because the result holds nested elements,
// not one text. A result without items gives an empty list.
QList<TModulRaporListesi> KavroServisSoap::StdReports_Get(const QString& ModulID, const QString& FormCL) {
  const QString op = QStringLiteral("StdReports_Get");
  const QByteArray reply =
      client_.Cagir(op, {{QStringLiteral("ModulID"), ModulID}, {QStringLiteral("FormCL"), FormCL}});
  QList<TModulRaporListesi> out;
  QXmlStreamReader r(reply);
  bool inResult = false;
  while (!r.atEnd()) {
    const auto t = r.readNext();
    if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("StdReports_GetResult")) inResult = true;
    if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("StdReports_GetResult")) inResult = false;
    // Items count just between the start and end of the result element; an element of the same
    // name elsewhere in the envelope is passed over.
    if (!inResult || t != QXmlStreamReader::StartElement || r.name() != QLatin1String("ModulRaporListesi")) continue;
    TModulRaporListesi item;
    // Visits the direct children of the item and stops at its end tag, which leaves the outer loop
    // placed to find the next item.
    while (r.readNextStartElement()) {
      // Copied before the text is read, because readElementText moves the reader on to the end
      // tag.
      const QString name = r.name().toString();
      // Read for unknown names too: this consumes the element, so an extra field is dropped
      // without upsetting the loop. Markup nested in a value adds its text instead of causing a
      // reader error.
      const QString value = r.readElementText(QXmlStreamReader::IncludeChildElements);
      if (name == QLatin1String("UUID")) item.SetUUID(value);
      else if (name == QLatin1String("MODULID")) item.SetMODULID(value);
      else if (name == QLatin1String("FORMCLASS")) item.SetFORMCLASS(value);
      else if (name == QLatin1String("REPORTNAME")) item.SetREPORTNAME(value);
      else if (name == QLatin1String("XML")) item.SetXML(value);
    }
    out << item;
  }
  // A reader error also ends the loop above, so without this check a reply cut off after two items
  // would pass as a complete list of two.
  if (r.hasError()) throw ESoapHatasi(QStringLiteral("Web servisinin StdReports_Get cevabı okunamadı"));
  return out;
}

std::unique_ptr<KavroServisSoap> GetKavroServisSoap(bool useWSDL, const QString& address, bool paylasimli) {
  return std::make_unique<KavroServisSoap>(
      istemci(useWSDL, address, KavroServisAdresiAyari, "KavroServis", "KavroServisSoap", "?WSDL", paylasimli));
}

std::unique_ptr<Service1Soap> GetService1Soap(bool useWSDL, const QString& address, bool paylasimli) {
  return std::make_unique<Service1Soap>(
      istemci(useWSDL, address, SmsServisAdresiAyari, "Service1", "Service1Soap", "?wsdl", paylasimli));
}
