#include "forms/FormlarKur.h"

#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "core/textreport/TextReport.h"
#include "forms/std/StdDev.h"
#include "forms/textreport/Cikti.h"

void FormlarKur() {
  // The standard list: ListeGoster and the forms that name it open in it.
  FormKaydet<TFStdDev>();
  // Text reports: the viewer, and the list form's text report output.
  Later().MetinRaporuGoster = [](const QString& caption, const QStringList& lines) { TFCikti::Goster(caption, lines); };
  TFStdDev::Cikti().ListeCiktisiAl = [](const QString& layout, TDDSet* master, TDDSet* detail) {
    ListeCiktisiAl(layout, master, detail);
  };
  LaterKuruldu(QStringLiteral("forms"));
}
