#include "reporttool/RaporAraciKur.h"

#include "core/dm/LaterServices.h"

void RaporAraciKur() { LaterKuruldu(QStringLiteral("reporttool")); }
