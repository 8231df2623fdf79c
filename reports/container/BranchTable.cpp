/*
 * Finds or creates the read-only SUBELER dataset as a direct child of FSDM. Its object name lets
 * later calls reuse it, and it opens only on request, when the table exists.
 */
#include "reports/container/BranchTable.h"

#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/schema/SchemaRoutines.h"

TDDSet* SubeTablosu(bool open) {
  if (!FSDM) return nullptr;
  auto* ds = FSDM->findChild<TDDSet*>(QStringLiteral("tSube"), Qt::FindDirectChildrenOnly);
  if (!ds) {
    ds = new TDDSet(FSDM);
    ds->setObjectName(QStringLiteral("tSube"));
    ds->SetConnection(FSDM->DB);
    ds->eTableName = QStringLiteral("SUBELER");
    ds->LockType = ltReadOnly;
  }
  if (open && !ds->Active() && TabloVar(QStringLiteral("SUBELER"))) ds->Open();
  return ds;
}
