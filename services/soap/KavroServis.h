#pragma once
// The clients of the family's web service (KavroServis: stored report designs) and of the
// SMS provider's SOAP service (Service1). Their addresses and the namespace are settings
// of [WebServis]; none is built in.
#include <QList>
#include <QString>
#include <memory>

#include "services/soap/ModulRaporListesi.h"
#include "services/soap/Service1Soap.h"
#include "services/soap/SoapIstemcisi.h"

// Settings of the services (section "WebServis").
inline constexpr const char* WebServisBolumu = "WebServis";
inline constexpr const char* KavroServisAdresiAyari = "KavroServis Adresi";
inline constexpr const char* SmsServisAdresiAyari = "SMS Servis Adresi";
inline constexpr const char* SoapNamespaceAyari = "SOAP Namespace";

class KavroServisSoap {
 public:
  explicit KavroServisSoap(SoapIstemcisi client) : client_(std::move(client)) {}
  bool StdReports_Set(const QString& RefUUID, const QString& ModulID, const QString& FormCL, const QString& RepName,
                      const QString& XML);
  QList<TModulRaporListesi> StdReports_Get(const QString& ModulID, const QString& FormCL);
  const SoapIstemcisi& Istemci() const { return client_; }

 private:
  SoapIstemcisi client_;
};

// An empty address takes the setting; an empty setting raises EError naming it. With
// useWSDL the address (or setting) plus "?WSDL" / "?wsdl" is fetched and its soap:address
// is the endpoint.
// paylasimli: through the program's one network client (its cookies kept), else one per call.
std::unique_ptr<KavroServisSoap> GetKavroServisSoap(bool useWSDL = false, const QString& address = {},
                                                   bool paylasimli = false);
std::unique_ptr<Service1Soap> GetService1Soap(bool useWSDL = false, const QString& address = {},
                                              bool paylasimli = false);
