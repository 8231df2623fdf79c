/*
 * Holds what the transports share: the settings and account copied at construction, the address
 * check, the password removal and the HTTP call. Two factories pick the concrete class from the
 * settings, the message factory adding only the SOAP case to the credit one.
 */
#include "services/sms/SmsTasimasi.h"

#include "platform/net/Sirlar.h"
#include "platform/ui/Errors.h"
#include "services/sms/SmsFormPostTasimasi.h"
#include "services/sms/SmsGatewayTasimasi.h"
#include "services/sms/SmsSoapTasimasi.h"
#include "services/sms/SmsXmlSablonTasimasi.h"
#include "services/soap/SoapIstemcisi.h"

SmsTasimasi::SmsTasimasi(SmsAyarlari ayarlar, SmsHesabi hesap) : ayarlar_(std::move(ayarlar)), hesap_(std::move(hesap)) {}

SmsTasimasi::~SmsTasimasi() = default;

SmsKredisi SmsTasimasi::krediSor() {
  // Only the SOAP provider has none, and no credit query chooses it.
  throw EError(QString::fromUtf8("Bu SMS sağlayıcısından kredi sorulamaz"));
}

QString SmsTasimasi::temiz(const QString& peerText) const { return Net::sirlariTemizle(peerText, {hesap_.sifre}); }

QString SmsTasimasi::ayarliAdres(const char* key, const QString& value) const {
  if (value.trimmed().isEmpty())
    throw EError(QString(ayarlar_.adresYokMetni).arg(QStringLiteral("CRMSMS"), QString::fromUtf8(key)));
  return value.trimmed();
}

QByteArray SmsTasimasi::istek(const QString& url, const QByteArray& method, const QByteArray& body,
                              const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs, int* status) {
  Net::HttpIstek i;
  i.method = method;
  i.url = QUrl(url.trimmed());
  i.body = body;
  i.headers = headers;
  i.timeoutMs = timeoutMs;
  i.paylasimli = true;
  // The HTTP status is only passed back here; judging it is left to the calling transport.
  return HttpIstegi(i, status);
}

std::unique_ptr<SmsTasimasi> SmsMesajTasimasi(const SmsAyarlari& ayarlar, const SmsHesabi& hesap) {
  if (ayarlar.MesajYolu() == SmsYolu::Soap) return std::make_unique<SmsSoapTasimasi>(ayarlar, hesap);
  // Without SOAP, MesajYolu equals KrediYolu, so the credit factory makes the right message
  // transport too.
  return SmsKrediTasimasi(ayarlar, hesap);
}

std::unique_ptr<SmsTasimasi> SmsKrediTasimasi(const SmsAyarlari& ayarlar, const SmsHesabi& hesap) {
  switch (ayarlar.KrediYolu()) {
    case SmsYolu::FormPost:
      return std::make_unique<SmsFormPostTasimasi>(ayarlar, hesap);
    case SmsYolu::XmlSablon:
      return std::make_unique<SmsXmlSablonTasimasi>(ayarlar, hesap);
    // KrediYolu does not return Soap; the case only completes the switch, and the gateway below is
    // the fallback.
    case SmsYolu::Soap:
    case SmsYolu::Gateway:
      break;
  }
  return std::make_unique<SmsGatewayTasimasi>(ayarlar, hesap);
}
