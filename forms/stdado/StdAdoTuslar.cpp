// TFStdAdo: the keys of the form and of its list grid.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/DDTransaction.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/LaterServices.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/std/KayitKopyalama.h"
#include "forms/std/KayitSilme.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"


// ---------------------------------------------------------------- keys

bool TFStdAdo::kayitTusu(QKeyEvent* e) {
  // True means the key is used up, false lets it go on to the focused control. The mask drops the
  // keypad flag, so Enter and Delete on the number pad pass the tests for no modifier like their
  // main-block twins. The order of the tests counts: those above the GBALt check work from
  // anywhere on the form.
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  TDDSet* ds = ListeVeriSeti();
  if (e->key() == Qt::Key_Delete && mods == Qt::ControlModifier) return true;  // no delete from the keyboard
  if (e->key() == Qt::Key_F12 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    HesapMakinesiAcYoksaSoyle();
    return true;
  }
  if (e->key() == Qt::Key_F11 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (!FormKayitli(QStringLiteral("TFRehber"))) {
      KuruluDegil(QStringLiteral("Telefon Rehberi"));
    } else {
      QPointer<QWidget> ref;
      FormModalAc(QStringLiteral("TFRehber"), ref);
    }
    return true;
  }
  // While a record is being added or changed, Escape is left to others, so it cannot close the
  // form over an open edit. Otherwise it steps back: a form opened on its list (AP 0) and now on
  // page 1 goes to page 0 first and closes on the second press. A form opened straight on page 1
  // or 2 closes at once.
  if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier && (!ds->Active() || ds->state() == TDDSet::dsBrowse)) {
    if (Sayfa() == 0 || AP >= 1) {
      BtnPostClick();
    } else {
      SayfaGoster(0);
      PCChange();
    }
    return true;
  }
  QWidget* fw = QApplication::focusWidget();
  // With the focus in GBALt the keys below keep their ordinary meaning.
  if (fw && (fw == GBALt || GBALt->isAncestorOf(fw))) return false;
  // Forms with these object names do not take Ctrl+Insert here; the key passes on unhandled.
  static const QStringList disarida = {QStringLiteral("FAdisyon"), QStringLiteral("FMuhFisi"), QStringLiteral("FStokFis"),
                                       QStringLiteral("FFaturaT"), QStringLiteral("FSiparis"), QStringLiteral("FUretimTalep")};
  if (e->key() == Qt::Key_Insert && mods == Qt::ControlModifier && Sayfa() == 1 && !disarida.contains(objectName())) {
    // Save and new goes through the rights and the mandatory check like a save.
    yetkiGerek(YetkiEkle);
    // An unchanged record is put into edit so that it is posted too, and this needs the change
    // right. A row still being added skips this step and needs the add right alone; an empty list
    // goes straight to the new record.
    if (ds->Active() && ds->state() == TDDSet::dsBrowse && !ds->IsEmpty()) {
      yetkiGerek(YetkiYenile);
      ds->Edit();
    }
    // An empty mandatory field stops here by an exception, before Post. NewRecClick is thus
    // reached after a good save, and the old record is not left behind unsaved.
    ZorunluAlanKontrol();
    if (ds->Active() && ds->state() != TDDSet::dsBrowse) ds->Post();
    NewRecClick();
    return true;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Sayfa() == 0 && SecModu && fw == SelectRec) {
    SelectRecClick();
    return true;
  }
  // LookupBosalt answers false when there is nothing to empty, and Delete then erases characters
  // as usual.
  if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier && LookupBosalt()) return true;
  // The second and third grid can be null, since sayfalariDuzenle removes pages that are not used.
  if (e->key() == Qt::Key_Down && mods == Qt::AltModifier)
    for (DataGrid* g : {cxDBG, cxRDBD, cxDBD})
      if (g && fw == g->view() && LookupListesiAc(g)) return true;
  // In selection mode Enter is kept for choosing a record, so it does not walk through the cells.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier && !SecModu)
    for (DataGrid* g : {cxDBG, cxRDBD, cxDBD})
      if (g && fw == g->view() && GridEnter(g)) return true;
  return false;
}

// ---------------------------------------------------------------- grid keys

bool TFStdAdo::GridEnter(DataGrid* g) {
  // While a cell editor is open, Enter belongs to the editor, which has to finish the value first.
  if (!g || g->view()->isEditing()) return false;
  auto* m = qobject_cast<DDSetModel*>(g->model());
  TDDSet* ds = m ? m->dataSet() : nullptr;
  const QList<GridColumn> cols = g->columns();
  const QModelIndex cur = g->view()->currentIndex();
  if (!ds || !cur.isValid()) return false;
  // Moves to the next column that can be seen. A column may be hidden by its definition or in the
  // view, so both are asked: from column 1 with column 2 hidden, the cell goes to 3.
  for (int c = cur.column() + 1; c < cols.size(); ++c)
    if (cols[c].visible && !g->view()->isColumnHidden(c)) {
      g->view()->setCurrentIndex(cur.sibling(cur.row(), c));
      return true;
    }
  int first = 0;
  while (first < cols.size() && (!cols[first].visible || g->view()->isColumnHidden(first))) ++first;
  // Past the last visible column a grid that takes input starts a new row. A grid that is not
  // editable, a read-only data set or tHESAPISL goes back to the first visible column of the same
  // row.
  if (g->editable() && ds->objectName() != QLatin1String("tHESAPISL") && ds->LockType != ltReadOnly) {
    // A new row from the keyboard is an add like any other.
    yetkiGerek(YetkiEkle);
    if (!ds->Active()) ds->Open();
    ds->Append();
    const int row = ds->CurrentRow();
    g->setCurrentRow(row);
    // The row is read back from the grid after the move, and a value of -1 becomes row 0 so that
    // the index stays in range.
    g->view()->setCurrentIndex(g->view()->model()->index(qMax(0, g->currentRow()), first));
  } else {
    g->view()->setCurrentIndex(cur.sibling(cur.row(), first));
  }
  // The record display belongs to the main list, so moves in the other two grids leave it alone.
  if (g == cxDBG) RecordNoShow();
  return true;
}

// Empties the lookup under the focus, either a combo box or a grid cell, and tells whether it did.
// False means the key is still free for others.
bool TFStdAdo::LookupBosalt() {
  QWidget* fw = QApplication::focusWidget();
  if (!fw) return false;
  // The right and the read-only test come before Edit, so a refusal leaves the record in browse. A
  // row already in insert or edit is not put into edit again.
  auto bosalt = [this](TDDSet* ds, TField* f) {
    // Emptying a field is a change: the add right on a new row, the change right otherwise.
    yetkiGerek(ds->state() == TDDSet::dsInsert ? YetkiEkle : YetkiYenile);
    if (!ds->CanModify() || f->ReadOnly) HataGoster(QStringLiteral("Sadece Okuma Modu"));
    if (ds->state() == TDDSet::dsBrowse) ds->Edit();
    f->Clear();
  };
  // A lookup field just shows a value found through a key, so it is the key field that has to be
  // cleared. A plain data field is its own key; other kinds give null and are not emptied.
  auto lookupAnahtari = [this](TDDSet* ds, const QString& field) -> TField* {
    TField* f = ds->FindField(field);
    if (!f) return nullptr;
    if (f->FieldKind == fkLookup) return LookupAnahtari(ds, *f);
    return f->FieldKind == fkData ? f : nullptr;
  };
  auto* combo = qobject_cast<QComboBox*>(fw);
  // The focus may sit on a child of the combo, so the parent is tried as well.
  if (!combo && fw->parentWidget()) combo = qobject_cast<QComboBox*>(fw->parentWidget());
  if (combo) {
    FieldBinder* b = FieldBinder::of(combo);
    TDDSet* ds = b ? b->dataSet() : nullptr;
    if (!ds) {
      // A combo not bound to a data set has no record to change and needs no right: its choice is
      // simply dropped. One that is already empty leaves the key alone.
      if (combo->currentIndex() < 0 && combo->currentText().isEmpty()) return false;
      combo->setCurrentIndex(-1);
      return true;
    }
    TField* f = ds->Active() ? lookupAnahtari(ds, b->fieldNameOf(combo)) : nullptr;
    if (!f || f->IsNull()) return false;
    bosalt(ds, f);
    return true;
  }
  for (DataGrid* g : {cxDBG, cxRDBD, cxDBD}) {
    // A grid with an open cell editor is passed over, since Delete then edits text.
    if (!g || !(fw == g->view() || g->view()->isAncestorOf(fw)) || g->view()->isEditing()) continue;
    const QModelIndex cur = g->view()->currentIndex();
    const QList<GridColumn> cols = g->columns();
    auto* m = qobject_cast<DDSetModel*>(g->model());
    if (!cur.isValid() || cur.column() >= cols.size() || !m || !m->dataSet()) return false;
    if (cols[cur.column()].kind != GridColumnKind::Lookup) return false;
    TDDSet* ds = m->dataSet();
    // The record to be changed is the data set's current one, not the highlighted cell's. Without
    // this step the key could be cleared in another row.
    if (ds->CurrentRow() != cur.row()) m->setCurrentRow(cur.row());
    TField* f = lookupAnahtari(ds, cols[cur.column()].fieldName);
    if (!f || f->IsNull()) return false;
    bosalt(ds, f);
    return true;
  }
  return false;
}
