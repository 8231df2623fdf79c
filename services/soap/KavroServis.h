#pragma once
// The clients of the family's web service (KavroServis: stored report designs) and of the
// SMS provider's SOAP service (Service1). Their addresses and the namespace are settings
// of [WebServis]; none is built in.
#include <QList>
#include <QString>
#include <memory>

#include "services/soap/SoapIstemcisi.h"

// One stored design as the service writes it: only the specified properties are written;
// a missing element reads as empty and unspecified.
class TModulRaporListesi {
 public:
  QString UUID() const { return uuid_; }
  QString MODULID() const { return modulId_; }
  QString FORMCLASS() const { return formClass_; }
  QString REPORTNAME() const { return reportName_; }
  QString XML() const { return xml_; }
  void SetUUID(const QString& v) { uuid_ = v, uuidSet_ = true; }
  void SetMODULID(const QString& v) { modulId_ = v, modulIdSet_ = true; }
  void SetFORMCLASS(const QString& v) { formClass_ = v, formClassSet_ = true; }
  void SetREPORTNAME(const QString& v) { reportName_ = v, reportNameSet_ = true; }
  void SetXML(const QString& v) { xml_ = v, xmlSet_ = true; }
  bool UUID_Specified() const { return uuidSet_; }
  bool MODULID_Specified() const { return modulIdSet_; }
  bool FORMCLASS_Specified() const { return formClassSet_; }
  bool REPORTNAME_Specified() const { return reportNameSet_; }
  bool XML_Specified() const { return xmlSet_; }

 private:
  QString uuid_, modulId_, formClass_, reportName_, xml_;
  bool uuidSet_ = false, modulIdSet_ = false, formClassSet_ = false, reportNameSet_ = false, xmlSet_ = false;
};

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

class Service1Soap {
 public:
  explicit Service1Soap(SoapIstemcisi client) : client_(std::move(client)) {}
  QString sendSingleSMS(const QString& username, const QString& password, const QString& numbers,
                        const QString& message_, const QString& origin, const QString& sd, const QString& ed);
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
