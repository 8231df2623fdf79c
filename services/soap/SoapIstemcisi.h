#pragma once
// The binding of the ASMX services the program talks to over the program's one SOAP caller
// (platform/net/Soap.h): document/literal SOAP 1.1, content type "text/xml; charset=utf-8",
// SOAPAction = namespace + operation, the deadline of the whole call. A fault (in any
// status), an HTTP status other than 200, a transport error and a reply that is no SOAP
// raise ESoapHatasi.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/net/Net.h"
#include "platform/net/Soap.h"

// The binding of one service.
struct SoapBaglama {
  QString Namespace;  // the service's XML namespace (the ASMX default unless set)
  QString Service;    // "KavroServis", "Service1": selected from a WSDL
  QString Port;       // "KavroServisSoap", "Service1Soap"
};

using SoapParametreleri = Net::SoapParametreleri;

class SoapIstemcisi {
 public:
  // paylasimli: through the program's one network client (its cookies kept), else one per call.
  SoapIstemcisi(SoapBaglama binding, QString endpoint, bool paylasimli = false);

  // Posts the operation and answers the reply body. secrets: values of params that no
  // raised text may hold, should the service quote the request in a fault.
  QByteArray Cagir(const QString& operation, const SoapParametreleri& params, const QStringList& secrets = {}) const;
  // The text of the operation's result element (operation + "Result"); raises when the
  // reply has none.
  QString SonucMetni(const QByteArray& reply, const QString& operation) const;

  // The endpoint the WSDL at wsdlUrl names for the binding's service and port.
  static QString WsdlAdresi(const QString& wsdlUrl, const SoapBaglama& binding, bool paylasimli = false);

  const QString& Endpoint() const { return endpoint_; }
  const SoapBaglama& Baglama() const { return binding_; }

  // Milliseconds a call may take in all, connect included (30 s).
  static int& ZamanAsimiMs();

 private:
  SoapBaglama binding_;
  QString endpoint_;
  bool paylasimli_ = false;
};

// GET or POST through Net::http (a job); the reply body,
// *status the HTTP status. Raises ESoapHatasi on a transport error (the text names url
// without its query).
QByteArray HttpIstegi(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                      int* status, bool post = true, bool paylasimli = false);

// One request of any method (the network's own request: "GET" with a body goes as such);
// its timeoutMs 0 takes SoapIstemcisi::ZamanAsimiMs(). Raises as the one above.
QByteArray HttpIstegi(Net::HttpIstek istek, int* status);
