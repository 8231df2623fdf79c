#include "forms/FormlarKur.h"

#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "forms/solar/SemsiTarihSecici.h"
#include "forms/std/StdDev.h"
#include "forms/tools/YTLCevir.h"

void FormlarKur() {
  // The standard list: ListeGoster and the forms that name it open in it.
  FormKaydet<TFStdDev>();
  // Solar dates and the lira converter.
  Later().SemsiTarihSecici = [](QWidget* dateEditor) { return SemsiTarihSeciciYarat(dateEditor); };
  FormKaydet<TFYTLCevir>();
  LaterKuruldu(QStringLiteral("forms"));
}
