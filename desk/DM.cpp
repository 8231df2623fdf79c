#include "desk/DM.h"

#include "core/dm/VeriModulleri.h"

TFDM* FDM = nullptr;

TFDM::TFDM(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("FDM"));
  MailMessage = new QObject(this);
  MailMessage->setObjectName(QStringLiteral("MailMessage"));
  SMTP = new QObject(this);
  SMTP->setObjectName(QStringLiteral("SMTP"));
  FDM = this;
  VeriModuluKaydet(this);
}
