/*
 * Opens forms by class name through the form registry. Both openers test FormKayitli first and
 * give the KuruluDegil message instead of opening an unregistered class.
 */
#include "forms/std/FormAcYoksaSoyle.h"

#include <QPointer>
#include <QWidget>

#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/sql/SqlLiterals.h"

void FormAcYoksaSoyle(const QString& formClass, const QString& what, int mode, const QString& filter, QObject* sender) {
  if (!FormKayitli(formClass)) {
    KuruluDegil(what);
    return;
  }
  // The pointer starts empty on each call, so FormAc is not handed a form opened earlier.
  QPointer<QWidget> ref;
  FormAc(formClass, ref, mode, filter, false, sender);
}

int FormModalAcYoksaSoyle(const QString& formClass, const QString& what, QObject* sender) {
  if (!FormKayitli(formClass)) {
    KuruluDegil(what);
    return 0;
  }
  QPointer<QWidget> ref;
  return FormModalAc(formClass, ref, 0, sender);
}

QString FormParametreFiltresi(const QString& caption) {
  // The % joins the caption before quoting: "Stok" ends in LIKE 'Stok%'.
  return QStringLiteral("PROGNAME=") + SQLTirnak(ProgramKodu) + QStringLiteral(" AND SECTIONSTR LIKE ") +
         SQLTirnak(caption + QLatin1Char('%'));
}
