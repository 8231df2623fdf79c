#pragma once
// The XML gateway of the default provider ([CRMSMS] "SMS Gateway Adresi"): the body goes
// with GET, and a reply that is one of its codes ("01" ... "16") is a refusal whose text
// the caller shows. Each step has its numbered text; a failing step raises it.
#include "services/sms/SmsTasimasi.h"

class SmsGatewayTasimasi : public SmsTasimasi {
 public:
  using SmsTasimasi::SmsTasimasi;
  SmsSonucu gonder(const SmsMesaji& mesaj) override;
  // The first line is the credit, every further line that ends with a line feed an
  // originator; a reply with none gives the credit with hata "Rapor bilgisi işlenemiyor.
  // (397)".
  SmsKredisi krediSor() override;
  // One body sent and its reply read: sent with the whole reply, or not sent with the code
  // (or "boş cevap").
  SmsSonucu istek(const QString& body);
  // The text of a reply code ("01" ... "16"), empty for any other reply.
  static QString KodMetni(const QString& reply);
};
