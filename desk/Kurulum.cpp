#include "desk/Kurulum.h"

void KutuphaneleriKur() {
  // In layer order, one line per library the desk links, e.g. FormsKur(); RaporlarKur();
}

QStringList BagliKutuphaneler() {
  return QString::fromLatin1(GISEMO_BAGLI_KUTUPHANELER).split(QLatin1Char(','), Qt::SkipEmptyParts);
}
