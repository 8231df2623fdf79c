/*
 * Gives the provider's operation a typed signature over one SOAP client, which the object takes
 * over by move and keeps for its whole life.
 */
#pragma once
// The SMS provider's SOAP service (Service1).
#include <QString>

#include "services/soap/SoapIstemcisi.h"

class Service1Soap {
 public:
  explicit Service1Soap(SoapIstemcisi client) : client_(std::move(client)) {}
  QString sendSingleSMS(const QString& username, const QString& password, const QString& numbers,
                        const QString& message_, const QString& origin, const QString& sd, const QString& ed);
  const SoapIstemcisi& Istemci() const { return client_; }

 private:
  SoapIstemcisi client_;
};
