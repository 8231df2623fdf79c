#include "core/dm/VeriKaynagi.h"

#include <QWidget>
#include <memory>

#include "core/forms/FormOpeners.h"

void VeriKaynagiSec() {
  const QString cls = QStringLiteral("TFDYSec");
  if (!FormKayitli(cls)) return;
  std::unique_ptr<QWidget> form(FormYarat(cls));
  form->setObjectName(FormBilesenAdi(cls));
  FormuModalGoster(form.get());
}

void DilDeposunuHazirla() {}

void KurulumVeritabaniYarat() {}

void KurulumTabloModulu() {}
