#include "desk/Kurulum.h"

#include "forms/FormlarKur.h"
#include "reports/RaporlarKur.h"

void KutuphaneleriKur() {
  // In layer order, one line per library the desk links.
  FormlarKur();
  RaporlarKur();
}

QStringList BagliKutuphaneler() {
  return QString::fromLatin1(GISEMO_BAGLI_KUTUPHANELER).split(QLatin1Char(','), Qt::SkipEmptyParts);
}
