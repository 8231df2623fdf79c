/*
 * Puts keyboard editing on a grid that shows a turnstile table. TurnikeVeriSeti makes the dataset,
 * ordered by ID, and TurnikeSutunu describes its columns. TTurnikeIzgarasi then owns the grid's
 * callbacks and filters key presses, turning them into Append, Delete and Cancel on that dataset.
 * Keys do nothing here until the dataset is active.
 */
#include "desk/TurnikeTablosu.h"

#include <QKeyEvent>

#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/schema/SchemaRoutines.h"
#include "desk/LookupSutunlari.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/ActionGuard.h"

void TurnikeTablosuVarMi(const QString& table) {
  if (!TabloVar(table))
    HataGoster(QString::fromUtf8("Şirket veritabanında %1 tablosu yok. Bu tablo turnike sisteminindir; "
                                 "turnike sistemi kurulmadan bu tanımlar yapılamaz.")
                   .arg(table));
}

GridColumn TurnikeSutunu(const char* field, const QString& caption, GridColumnKind kind, bool readOnly) {
  GridColumn g;
  g.fieldName = QString::fromLatin1(field);
  g.caption = caption;
  g.kind = kind;
  g.readOnly = readOnly;
  return g;
}

TDDSet* TurnikeVeriSeti(QObject* owner, const QString& name, const QString& table) {
  auto* ds = new TDDSet(owner);
  ds->setObjectName(name);
  if (FSDM) ds->SetConnection(FSDM->DB);
  ds->eTableName = table;
  ds->eOrder = QStringLiteral("ID");
  return ds;
}

TTurnikeIzgarasi::TTurnikeIzgarasi(DataGrid* grid, TDDSet* ds, TLookupSutunlari* lookups)
    : QObject(grid), grid_(grid), ds_(ds), lookups_(lookups) {
  grid_->setOwner(this);
  grid_->setEditable(true);
  grid_->installEventFilter(this);
  // Key presses go to the focused child, such as a cell editor, so the filter sits on the children
  // too. Children made after this constructor are not covered.
  for (QObject* c : grid_->findChildren<QObject*>()) c->installEventFilter(this);
}

QList<QPair<QVariant, QString>> TTurnikeIzgarasi::lookupItems(const QString& field) {
  return lookups_ ? lookups_->items(field) : QList<QPair<QVariant, QString>>();
}

bool TTurnikeIzgarasi::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !ds_->Active()) return QObject::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  bool handled = false;
  Guarded([&] {
    if (k->key() == Qt::Key_Insert && k->modifiers() == Qt::NoModifier) {
      ds_->Append();
      grid_->setCurrentRow(ds_->RecordCount() - 1);
      handled = true;
    } else if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
      // Set before the checks, so Ctrl+Delete is consumed even on an empty table or after a
      // refused question.
      handled = true;
      if (ds_->IsEmpty()) return;
      const int row = grid_->currentRow();
      // Grid rows count from 0 and record numbers from 1: grid row 2 is record 3. Moving first
      // makes Delete hit the row selected in the grid.
      if (row >= 0 && row < ds_->RecordCount()) ds_->SetRecNo(row + 1);
      if (Onayla(QString::fromUtf8("Kayıt Silinsin mi?"))) ds_->Delete();
    } else if (k->key() == Qt::Key_Escape && (ds_->state() == TDDSet::dsEdit || ds_->state() == TDDSet::dsInsert)) {
      ds_->Cancel();
      handled = true;
    }
  });
  return handled || QObject::eventFilter(o, e);
}
