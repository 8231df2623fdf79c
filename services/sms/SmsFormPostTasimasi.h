#pragma once
// The HTTP form post: name=value pairs posted form-encoded to [CRMSMS] "URL Post SMS
// Adresi" with the form post's read time-out; the reply is the result.
#include "services/sms/SmsGovdeleri.h"
#include "services/sms/SmsTasimasi.h"

class SmsFormPostTasimasi : public SmsTasimasi {
 public:
  using SmsTasimasi::SmsTasimasi;
  // "apiNo=1", user, pass, the message, the number and the originator as "baslik".
  SmsSonucu gonder(const SmsMesaji& mesaj) override;
  // "apiNo=2" with the account; the reply is the credit.
  SmsKredisi krediSor() override;
  // The parameters posted; the reply without the password. A failure raises
  // "<" + address + "> Sayfa Açılamadı." followed by why.
  QString post(const SmsDegerleri& params);
};
