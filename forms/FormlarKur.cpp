#include "forms/FormlarKur.h"

#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "forms/options/Sabitler.h"
#include "forms/rights/YetkiTDev.h"
#include "forms/std/StdDev.h"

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
  FormKaydet<TFSabitler>();
  FormKaydet<TFYetkiTDev>();
  Later().YetkiEditoruAc = yetkiEditoruAc;
  LaterKuruldu(QStringLiteral("forms"));
}
