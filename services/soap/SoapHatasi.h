#pragma once
// A SOAP call that failed: a fault of the service (its code and text), an HTTP status, or
// a transport error. The text never holds a parameter of the call.
#include "platform/ui/Errors.h"

class ESoapHatasi : public EError {
 public:
  ESoapHatasi(QString message, QString faultCode = {}, QString faultString = {}, int httpStatus = 0)
      : EError(std::move(message)),
        FaultCode(std::move(faultCode)),
        FaultString(std::move(faultString)),
        HttpStatus(httpStatus) {}
  QString FaultCode;
  QString FaultString;
  int HttpStatus = 0;
};
