#include "reporttool/RaporAraciKur.h"

#include "core/dm/LaterServices.h"
#include "reporttool/ReportingToolShow.h"

void RaporAraciKur() {
  Later().YeniRaporFormati = [](const QString& rprPath) { YeniRaporFormati(rprPath); };
  LaterKuruldu(QStringLiteral("reporttool"));
}
