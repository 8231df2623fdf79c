/*
 * Sends an SMS through one SOAP operation and keeps the password out of what comes back on both
 * paths: as a secret given to Cagir for raised texts, and by cleaning the returned result.
 */
#include "services/soap/Service1Soap.h"

#include "platform/net/Sirlar.h"

// Doesn't judge the provider's answer: a refusal written in the result element is returned like a
// success, so the caller must read the text.
QString Service1Soap::sendSingleSMS(const QString& username, const QString& password, const QString& numbers,
                                    const QString& message_, const QString& origin, const QString& sd,
                                    const QString& ed) {
  const QString op = QStringLiteral("sendSingleSMS");
  const QByteArray reply = client_.Cagir(op, {{QStringLiteral("username"), username},
                                              {QStringLiteral("password"), password},
                                              {QStringLiteral("numbers"), numbers},
                                              {QStringLiteral("message"), message_},
                                              {QStringLiteral("origin"), origin},
                                              {QStringLiteral("sd"), sd},
                                              {QStringLiteral("ed"), ed}},
                                          {password});
  // The provider's answer is logged and shown: it never quotes the password back.
  return Net::sirlariTemizle(client_.SonucMetni(reply, op), {password});
}
