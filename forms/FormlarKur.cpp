#include "forms/FormlarKur.h"

#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "forms/std/StdDev.h"

void FormlarKur() {
  // The standard list: ListeGoster and the forms that name it open in it.
  FormKaydet<TFStdDev>();
  LaterKuruldu(QStringLiteral("forms"));
}
