#include "forms/FormlarKur.h"

#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "forms/belge/Belge.h"
#include "forms/belge/StdBelge.h"
#include "forms/catalogue/FormList.h"
#include "forms/choosers/LCSecim.h"
#include "forms/help/Help.h"
#include "forms/help/Manual.h"
#include "forms/lang/LangDictEditor.h"
#include "forms/log/Log.h"
#include "forms/options/Sabitler.h"
#include "forms/print/DosCikti.h"
#include "forms/print/PrnSetup.h"
#include "forms/rights/YetkiTDev.h"
#include "forms/solar/SemsiTarihSecici.h"
#include "forms/textreport/Cikti.h"
#include "forms/std/StdDev.h"
#include "forms/stdado/StdAdo.h"
#include "forms/tools/YTLCevir.h"

namespace {

// The rights editor of a form, modal; the rights cache is emptied once more when it
// closes, so every form opened afterwards reads the rights anew.
void yetkiEditoruAc(const QString& caption, const QString& filter) {
  YetkiFormBasligi = caption;
  QPointer<QWidget> ref;
  try {
    FormAc(QStringLiteral("TFYetkiTDev"), ref, 0, filter, true);
  } catch (...) {
    YetkiHafizaTemizle();
    throw;
  }
  YetkiHafizaTemizle();
}

}  // namespace

void FormlarKur() {
  // The standard list: ListeGoster and the forms that name it open in it.
  FormKaydet<TFStdDev>();
  // The older standard form (descendants such as the manual stand on it).
  FormKaydet<TFStdAdo>();
  // Solar dates and the lira converter.
  Later().SemsiTarihSecici = [](QWidget* dateEditor) { return SemsiTarihSeciciYarat(dateEditor); };
  FormKaydet<TFYTLCevir>();
  FormKaydet<TFSabitler>();
  FormKaydet<TFYetkiTDev>();
  FormKaydet<TFLog>();
  // The form catalogue, which a list form's "Form Tasarımı" opens.
  FormKaydet<TFFormList>();
  // Attached documents: the documents window the list form's "&Belgeler" opens.
  FormKaydet<TFStdBelge>();
  FormKaydet<TFBelge>();
  // The dictionary editor ShowLangDict and Ctrl+Alt+L open.
  FormKaydet<TFLangDict>();
  // Form help behind every help button, and the manual of the list forms' "Manual".
  FormKaydet<TFHelp>();
  Later().YardimGoster = [](const QString& formName) { TFHelp::Goster(formName); };
  FormKaydet<TFManual>();
  Later().YetkiEditoruAc = yetkiEditoruAc;
  Later().KodSecimFormu = [](const QStringList& items, QList<bool>& ticked) { return KodSecimFormu(items, ticked); };
  // Text reports: the viewer, and the list form's text report output.
  Later().MetinRaporuGoster = [](const QString& caption, const QStringList& lines) { TFCikti::Goster(caption, lines); };
  // The raw printer chooser of the raw output, and the output settings.
  Later().DosCiktiYaziciSec = [](const QString& printer, QString& chosen) {
    return TFDosCikti::Eslestir(printer, chosen) || TFDosCikti::Sec(printer, chosen);
  };
  FormKaydet<TFPrnSetup>();
  LaterKuruldu(QStringLiteral("forms"));
}
