#include "core/data/DDTransaction.h"

#include <QPointer>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/data/WriteScope.h"
#include "platform/ui/Errors.h"

namespace {

// Bound controls repaint once the writes are through.
struct ControlsHeld {
  explicit ControlsHeld(TDDSet* d) : ds(d) { ds->DisableControls(); }
  ~ControlsHeld() { ds->EnableControls(); }
  TDDSet* ds;
};

void addUnique(QList<TDDSet*>& list, TDDSet* ds) {
  if (!list.contains(ds)) list << ds;
}

}  // namespace

TDDTransaction::TDDTransaction(QObject* owner) : QObject(owner) {}

TDDTransaction::~TDDTransaction() {
  // A dataset must not keep pointing at a transaction that is gone.
  const QList<TDDSet*> list = FDataSets;
  for (TDDSet* ds : list)
    if (ds->eTransaction() == this) ds->SeteTransaction(nullptr);
  FDataSets.clear();
}

void TDDTransaction::SetCachedUpdates(bool on) {
  if (on == cachedUpdates_) return;
  cachedUpdates_ = on;
  for (TDDSet* ds : std::as_const(FDataSets)) {
    if (on) ds->LockType = ltBatchOptimistic;
    else if (ds->LockType == ltBatchOptimistic) ds->LockType = ltOptimistic;
  }
}

void TDDTransaction::AddDataSet(TDDSet* DataSet) {
  if (!DataSet) return;
  addUnique(FDataSets, DataSet);
  if (cachedUpdates_) DataSet->LockType = ltBatchOptimistic;
  // Without its eTransaction the dataset would keep no bookkeeping for this list.
  if (DataSet->eTransaction() != this) DataSet->SeteTransaction(this);
}

void TDDTransaction::RemoveDataSet(TDDSet* DataSet) {
  if (!DataSet) return;
  if (DataSet->eTransaction() == this) DataSet->SeteTransaction(nullptr);  // comes back through Unlist
  else Unlist(DataSet);
}

void TDDTransaction::Unlist(TDDSet* ds) {
  if (FDataSets.removeAll(ds) == 0) return;
  // Its posts would otherwise stay in the buffer with nobody to write them.
  if (cachedUpdates_ && ds->LockType == ltBatchOptimistic) ds->LockType = ltOptimistic;
}

TDDSet* TDDTransaction::FindDataSet(const QString& ADataSetName) const {
  for (TDDSet* ds : FDataSets)
    if (ds->objectName() == ADataSetName) return ds;
  return nullptr;
}

void TDDTransaction::OpenWithMasters(TDDSet* ds) {
  if (ds->eNotClrCT && ds->CommandText.isEmpty()) return;
  if (ds->eTableName.trimmed().isEmpty()) return;
  if (TDDSet* m = ds->MasterSource(); m && !m->Active()) OpenWithMasters(m);
  try {
    ds->Open();
  } catch (const std::exception&) {
    // One dataset that does not open leaves the others usable.
  }
}

void TDDTransaction::Open() {
  const QList<TDDSet*> list = FDataSets;
  for (TDDSet* ds : list) OpenWithMasters(ds);
}

void TDDTransaction::Close() {
  const QList<TDDSet*> list = FDataSets;
  for (TDDSet* ds : list) ds->Close();
}

void TDDTransaction::PostWithMaster(TDDSet* ds) {
  if (TDDSet* m = ds->MasterSource()) PostWithMaster(m);
  if (ds->state() == TDDSet::dsEdit || ds->state() == TDDSet::dsInsert) ds->Post();
}

void TDDTransaction::ApplyDataSetChanges(TDDSet* ds, TNorvaneDB& db, QList<TDDSet*>& applied) {
  if (applied.contains(ds)) return;
  applied << ds;
  // Statements on another connection would run outside this transaction.
  if (&ds->ConnectionOrDefault() != &db)
    throw EError((ds->objectName().isEmpty() ? QString() : ds->objectName() + QStringLiteral(": ")) +
                 QStringLiteral("All datasets of a transaction must use its connection"));
  if (TDDSet* m = ds->MasterSource(); m && m->HasUncommittedChanges()) ApplyDataSetChanges(m, db, applied);
  ControlsHeld held(ds);
  // A master row whose key moved (taken meanwhile) takes its detail rows along.
  if (TDDSet* m = ds->MasterSource(); m && applied.contains(m)) ds->MoveMasterKeys(m->CachedKeysMoved());
  ds->ApplyCachedChanges(db);
}

bool TDDTransaction::Post() {
  if (ReadOnly) return false;
  const QList<TDDSet*> list = FDataSets;
  for (TDDSet* ds : list) PostWithMaster(ds);
  if (!cachedUpdates_ || list.isEmpty()) return true;

  TNorvaneDB& db = list.first()->ConnectionOrDefault();
  QList<TDDSet*> applied;
  bool owned = false;
  auto everyDataSet = [&] {
    QList<TDDSet*> all = applied;
    for (TDDSet* ds : list) addUnique(all, ds);
    return all;
  };
  try {
    // What the statements need is read before the writer lock is taken.
    for (TDDSet* ds : list)
      if (ds->HasUncommittedChanges()) ds->PrepareCachedWrite(db);
    // Inside the caller's transaction a savepoint: a failure undoes only this post.
    WriteScope scope(db);
    owned = scope.OwnsTransaction();
    for (TDDSet* ds : list)
      if (ds->HasUncommittedChanges()) ApplyDataSetChanges(ds, db, applied);
    scope.Commit();
  } catch (...) {
    for (TDDSet* ds : everyDataSet()) ds->RestorePendingLists();
    for (TDDSet* ds : list) ds->ClearModifiedFlag();
    throw;
  }
  if (owned) {
    for (TDDSet* ds : everyDataSet()) ds->CachedChangesCommitted();
  } else {
    // Written only once the caller's outermost transaction commits; its rollback leaves
    // every change pending again.
    QList<QPointer<TDDSet>> written;
    for (TDDSet* ds : everyDataSet()) written << QPointer<TDDSet>(ds);
    db.AfterTransaction([written](bool committed) {
      for (const QPointer<TDDSet>& ds : written) {
        if (!ds) continue;
        if (committed) ds->CachedChangesCommitted();
        else ds->RestorePendingLists();
      }
    });
  }
  for (TDDSet* ds : list) ds->ClearModifiedFlag();
  return true;
}

bool TDDTransaction::Cancel() {
  if (ReadOnly) return false;
  const QList<TDDSet*> list = FDataSets;
  for (TDDSet* ds : list) {
    if (!ds->Active()) continue;
    ControlsHeld held(ds);
    if (ds->state() == TDDSet::dsEdit || ds->state() == TDDSet::dsInsert) ds->Close();
    ds->ClearCachedLists();
  }
  for (TDDSet* ds : list) {
    if (!ds->Active()) continue;
    ControlsHeld held(ds);
    ds->CancelBatch();
  }
  return true;
}

bool TDDTransaction::HasChanges() const {
  if (ReadOnly) return false;
  for (TDDSet* ds : FDataSets)
    if (ds->HasChanges()) return true;
  return false;
}

bool TDDTransaction::HasUncommittedChanges() const {
  if (ReadOnly) return false;
  for (TDDSet* ds : FDataSets)
    if (ds->HasUncommittedChanges()) return true;
  return false;
}
