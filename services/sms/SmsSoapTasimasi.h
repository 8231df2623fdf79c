#pragma once
// The SOAP service of the provider ([CRMSMS] "SMS Firma" = "ttmesaj"): sendSingleSMS with
// the account, the number and the message, "sd" and "ed" "0". A reply beginning "WP:" is a
// refusal; any other is the message id once every "*OK*" is taken out.
#include <memory>

#include "services/sms/SmsTasimasi.h"
#include "services/soap/KavroServis.h"

class SmsSoapTasimasi : public SmsTasimasi {
 public:
  // Without a service, the provider's one from its settings (read here, on this thread).
  SmsSoapTasimasi(SmsAyarlari ayarlar, SmsHesabi hesap, std::unique_ptr<Service1Soap> servis = nullptr);
  ~SmsSoapTasimasi() override;
  SmsSonucu gonder(const SmsMesaji& mesaj) override;

 private:
  std::unique_ptr<Service1Soap> servis_;
};
