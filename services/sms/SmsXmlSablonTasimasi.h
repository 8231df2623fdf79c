#pragma once
// The XML template: the message template ([CRMSMS] "SMS Mesaj XML Sablon") with its
// placeholders filled, posted to "URL Post SMS Adresi"; the credit template to "URL
// Bakiye SMS Adresi". Each request and reply goes into the day's log "Sms_dd.mm.yy.log",
// with "*****" where the password stands.
#include "services/sms/SmsTasimasi.h"

class SmsXmlSablonTasimasi : public SmsTasimasi {
 public:
  using SmsTasimasi::SmsTasimasi;
  // Sent unless the reply holds an error element (XmlHataMetni).
  SmsSonucu gonder(const SmsMesaji& mesaj) override;
  SmsKredisi krediSor() override;
  // Logs logXml (the request with the password masked), posts xml to address, logs the
  // reply and answers it. A failure raises "<" + address + "> Sayfa Açılamadı." and why.
  QString postXml(const QString& xml, const QString& address, const QString& logXml);
  // The error an XML template reply holds (the text of its "<hata>" element), empty when
  // it holds none.
  static QString XmlHataMetni(const QString& reply);
};
