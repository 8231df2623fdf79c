/*
 * Connects the report tool to the program: sets the YeniRaporFormati hook, registers the rights
 * form, then reports itself installed.
 */
#include "reporttool/RaporAraciKur.h"

#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "reporttool/dialogs/ReportUserRights.h"
#include "reporttool/ReportingToolShow.h"

void RaporAraciKur() {
  Later().YeniRaporFormati = [](const QString& rprPath) { YeniRaporFormati(rprPath); };
  FormKaydet<TFReportUserRights>();
  LaterKuruldu(QStringLiteral("reporttool"));
}
