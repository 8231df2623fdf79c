#include "core/dm/VeriKaynagi.h"

#include <QWidget>
#include <memory>

#include "core/forms/FormOpeners.h"
#include "core/setup/DYSec.h"
#include "platform/ui/Errors.h"

void VeriKaynagiSec() {
  // A form registered under the class name stands in for the dialog (tests, another
  // program's own dialog); otherwise ours.
  const QString cls = QStringLiteral("TFDYSec");
  std::unique_ptr<QWidget> form;
  if (FormKayitli(cls)) {
    try {
      form.reset(FormYarat(cls));
    } catch (const EError&) {
      // A registration without a factory leaves the dialog to us.
    }
  }
  if (!form) form = std::make_unique<TFDYSec>();
  form->setObjectName(FormBilesenAdi(cls));
  FormuModalGoster(form.get());
}
