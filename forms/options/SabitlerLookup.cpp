/*
 * Gives option boxes their callbacks and keeps one shared list dataset narrowed to whichever box
 * is in use. The binder behind a box yields its section, the section yields a filter, and that
 * filter serves both the local popup and the F3 chooser. Since the boxes share the list, its
 * filter belongs to the last box that set it, so it is set again before each popup.
 */
#include "forms/options/SabitlerLookup.h"

#include <QKeyEvent>
#include <QPointer>

#include "core/data/DBLookupComboBox.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlLiterals.h"
#include "forms/options/Sabitler.h"
#include "forms/std/StdDev.h"

namespace {

// A name that merely contains TSABITLER counts, in either case; a box without a list does not.
bool sabitlerKutusu(const TDBLookupComboBox* box) {
  TDDSet* list = box->ListSource();
  return list && list->objectName().contains(QStringLiteral("TSABITLER"), Qt::CaseInsensitive);
}

TFStdDev* formOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* f = qobject_cast<TFStdDev*>(p)) return f;
  return nullptr;
}

void yenidenAc(TDDSet* ds) {
  if (ds) ds->CloseOpen();
}

}  // namespace

int HookSabitlerLookups(QWidget* form) {
  if (!form) return 0;
  int hooked = 0;
  for (TDBLookupComboBox* box : form->findChildren<TDBLookupComboBox*>()) {
    if (!sabitlerKutusu(box)) continue;
    box->SetListHeaderVisible(false);
    // The callbacks hold a guarded pointer, so a call after the box is gone does nothing.
    QPointer<TDBLookupComboBox> ref(box);
    box->OnInitPopup = [ref] {
      if (ref) SabitlerInitPopup(ref);
    };
    box->OnKeyDown = [ref](QKeyEvent* e) { return ref && SabitlerKeyDown(ref, e); };
    box->setToolTip(QString::fromUtf8("Kayıt seçimi için F3 e basınız"));
    ++hooked;
  }
  // A list that is already open is left alone, so hooking another form does not query it again.
  if (hooked && FSDM && FSDM->TSABITLER && !FSDM->TSABITLER->Active()) yenidenAc(FSDM->TSABITLER);
  return hooked;
}

// Dataset tCari with field Tur gives "TCARI.TUR"; a box without binder or dataset gives an empty
// text.
QString SabitlerSection(const TDBLookupComboBox* box) {
  FieldBinder* b = FieldBinder::of(box);
  if (!b || !b->dataSet()) return {};
  return (b->dataSet()->objectName() + QLatin1Char('.') + b->fieldNameOf(box)).toUpper();
}

QString SabitlerSectionFilter(const TDBLookupComboBox* box) {
  return QStringLiteral("SECTION = ") + SQLTirnak(SabitlerSection(box)) + QStringLiteral(" AND ACTIVE = 1 AND DELETED = 0");
}

void SabitlerInitPopup(TDBLookupComboBox* box) {
  TDDSet* list = box->ListSource();
  if (!list) return;
  const QString filter = SabitlerSectionFilter(box);
  // An unchanged filter is not set again, but the box reloads either way because the rows may have
  // changed.
  if (list->Filter() != filter) list->SetFilterText(filter);
  if (!list->Filtered()) list->SetFiltered(true);
  box->ReloadList();
}

bool SabitlerKeyDown(TDBLookupComboBox* box, QKeyEvent* e) {
  // The keypad flag is ignored, while Shift, Ctrl or Alt with F3 leaves the key unused.
  if (e->key() != Qt::Key_F3 || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  FieldBinder* b = FieldBinder::of(box);
  TDDSet* ds = b ? b->dataSet() : nullptr;
  TField* f = ds && ds->Active() ? ds->FindField(b->fieldNameOf(box)) : nullptr;
  // A box the user may not change opens nothing.
  if (TFStdDev* form = formOf(box); form && ds && f && !form->AlanDegistirilebilir(ds, f)) return true;
  TDDSet* list = box->ListSource();
  const QString section = SabitlerSection(box);
  // The chooser runs events that may destroy the box or its binder, so both are checked again
  // afterwards.
  QPointer<TDBLookupComboBox> kutu(box);
  QPointer<FieldBinder> binder(b);
  int result = 0;
  {
    SabitlerBolumuKoru bolum(section);
    QPointer<TFSabitler> ref;
    try {
      result = SecimFormuAc(ref, SabitlerSectionFilter(box));
    } catch (...) {
      // Options added before the failure still reach the list, then the error goes on to the
      // caller.
      yenidenAc(list);
      throw;
    }
  }
  // Options added in the form appear; the shared list keeps every section on the server.
  yenidenAc(list);
  if (!kutu) return true;
  SabitlerInitPopup(kutu);
  // Only result 99 writes SecimSonucu into the field; after another result the value stays, though
  // the list is fresh.
  if (result == 99 && binder) {
    binder->SetValue(kutu, SecimSonucu);
    kutu->setFocus();
  }
  return true;
}
