/*
 * Finds the id of the record a form stands on, first in its record dataset, then in its list.
 */
#include "forms/belge/FormKayitID.h"

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"

int FormKayitIDGetir(QWidget* form) {
  auto* f = qobject_cast<TFStdDev*>(form);
  if (!f) return 0;
  if (TDDSet* rec = f->tRec(); rec && rec->Active() && !rec->IsEmpty() && rec->FieldCount() > 0)
    return rec->Fields(0)->AsInteger();
  GridView* v = f->cxStdGrid ? f->cxStdGrid->view() : nullptr;
  if (!v || !v->model()) return 0;
  const QModelIndex cur = v->currentIndex();
  if (!cur.isValid()) return 0;
  // EditRole yields the stored value instead of the display text; one that is no number gives 0.
  return v->model()->index(cur.row(), 0).data(Qt::EditRole).toInt();
}
