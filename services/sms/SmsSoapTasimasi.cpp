/*
 * Sends a message through a service object the transport owns, either handed in or created at
 * construction, and reads refusal or success from the start of the reply.
 */
#include "services/sms/SmsSoapTasimasi.h"

#include "services/soap/KavroServis.h"

SmsSoapTasimasi::SmsSoapTasimasi(SmsAyarlari ayarlar, SmsHesabi hesap, std::unique_ptr<Service1Soap> servis)
    : SmsTasimasi(std::move(ayarlar), std::move(hesap)),
      servis_(servis ? std::move(servis) : GetService1Soap(false, {}, true)) {}

SmsSoapTasimasi::~SmsSoapTasimasi() = default;

SmsSonucu SmsSoapTasimasi::gonder(const SmsMesaji& mesaj) {
  const QString reply = servis_->sendSingleSMS(hesap().kullanici, hesap().sifre, mesaj.numara, mesaj.metin,
                                               hesap().sirket, QStringLiteral("0"), QStringLiteral("0"));
  SmsSonucu s;
  s.gonderildi = !reply.startsWith(QLatin1String("WP:"));
  // "*OK*123" becomes "123"; a refusal keeps its whole text as the reason.
  s.ayrinti = s.gonderildi ? QString(reply).remove(QStringLiteral("*OK*")) : reply;
  return s;
}
