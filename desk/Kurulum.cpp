#include "desk/Kurulum.h"

#include "core/dialogs/LoadingForm.h"
#include "desk/Config.h"
#include "desk/GisemoAnaliz.h"
#include "forms/FormlarKur.h"
#include "reports/RaporlarKur.h"
#include "reporttool/RaporAraciKur.h"
#include "services/ServislerKur.h"

void KutuphaneleriKur() {
  // In layer order, one line per library the desk links.
  IsGostergesiniKur();
  FormlarKur();
  RaporlarKur();
  RaporAraciKur();
  ServislerKur();
  // The desk's forms its menu opens by class name.
  GisemoAnalizKaydet();
  ConfigFormuKaydet();
}

QStringList BagliKutuphaneler() {
  return QString::fromLatin1(GISEMO_BAGLI_KUTUPHANELER).split(QLatin1Char(','), Qt::SkipEmptyParts);
}
