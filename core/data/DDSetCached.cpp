// TDDSet: the bookkeeping of cached updates and their writing by TDDTransaction or by the
// dataset itself (UpdateBatch).
#include "core/data/DDSet.h"

#include <algorithm>

#include "core/data/AuditWriter.h"
#include "core/data/DDSetImpl.h"
#include "core/data/DDTransaction.h"
#include "core/data/NorvaneDB.h"
#include "core/data/WriteScope.h"

#include <QPointer>

using namespace ddset;

void TDDSet::CancelBatch() {
  d->checkActive();
  if (d->editing()) Cancel();
  // Nothing thrown away here may still be written by a transaction.
  ClearCachedLists();
  // A list in windows holds no change kept for a batch (its first is made on the whole list).
  if (d->win) return;
  const TBookmark bm = GetBookmark();
  std::vector<std::unique_ptr<Row>> kept;
  for (auto& r : d->rows) {
    if (r->status == usInserted) continue;
    r->cur = r->orig;
    r->status = usUnmodified;
    kept.push_back(std::move(r));
  }
  d->sigAboutToReset();
  d->view.clear();
  d->viewFrom(0);
  d->rows = std::move(kept);
  d->indexRows();
  for (auto& r : d->rows) d->calc(r->cur, r.get());
  d->resync(bm);
  d->notifyDetails(false);
}

void TDDSet::CommitBatch() {
  if (!Active() || d->win) return;
  std::vector<std::unique_ptr<Row>> kept;
  for (auto& r : d->rows) {
    if (r->status == usDeleted) continue;
    r->orig = r->cur;
    r->status = usUnmodified;
    kept.push_back(std::move(r));
  }
  d->rows = std::move(kept);
  d->indexRows();
}

void TDDSet::ShowDeletedRows() {
  d->checkActive();
  if (d->win || d->editing()) return;
  bool any = false;
  for (const CachedDelete& del : d->pendingDeletes) {
    Row* r = d->anyRow(del.bm);
    if (!r || r->status != usDeleted) continue;
    // Its edits went with the delete: the row as the server has it.
    r->cur = r->orig;
    r->status = usUnmodified;
    d->calc(r->cur, r);
    any = true;
  }
  if (!any) return;
  d->resync(GetBookmark());
  d->notifyDetails(false);
}

// ---- cached-update bookkeeping ----
bool TDDSet::HasChanges() const {
  if (!FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() || !FDeletedRecords.isEmpty() ||
      !FModifiedFields.isEmpty() || d->editing())
    return true;
  // Without a transaction nothing keeps the lists: the buffer itself holds the changes.
  if (d->tr || LockType != ltBatchOptimistic || d->win) return false;
  if (!d->pendingDeletes.empty()) return true;
  return std::any_of(d->rows.begin(), d->rows.end(), [](const auto& r) { return r->status != usUnmodified; });
}

bool TDDSet::HasUncommittedChanges() const {
  return !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() || !FDeletedRecords.isEmpty() ||
         !FModifiedFields.isEmpty() || d->modified;
}

void TDDSet::CollectModifiedFields() {
  if (!d->tr || LockType != ltBatchOptimistic) return;
  QStringList names;
  for (const auto& f : d->fields) {
    if (f->FieldKind != fkData) continue;
    const QVariant o = f->OldValue(), c = f->Value();
    const bool on = TField::VariantIsNull(o), cn = TField::VariantIsNull(c);
    if (((on && !cn) || (!on && TField::ToText(o) != TField::ToText(c))) && !names.contains(f->FieldName()))
      names << f->FieldName();
  }
  Fmdfields = names;
}

void TDDSet::TrackDeletedRecord() {
  if (d->tr && FDeleteRecBM != 0) {
    FInsertedRecords.removeAll(FDeleteRecBM);
    FUpdatedRecords.removeAll(FDeleteRecBM);
    if (!TField::VariantIsNull(FDeleteRecId)) {
      const qint64 key = TField::ToLargeInt(FDeleteRecId);
      if (!FDeletedRecords.contains(key)) FDeletedRecords.append(key);
    }
  }
  FDeleteRecId = QVariant();
  FDeleteRecBM = 0;
}

// ---- cached updates, written by TDDTransaction ----
void TDDSet::PrepareCachedWrite(TNorvaneDB& db) {
  if (d->pendingDeletes.empty() && FInsertedRecords.isEmpty() && FUpdatedRecords.isEmpty()) return;
  d->writerFor(db, d->writeTable());
}

void TDDSet::ApplyCachedChanges(TNorvaneDB& db) {
  d->movedKeys.clear();
  const bool anything = !d->pendingDeletes.empty() || !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty();
  if (anything) {
    const TRowWriter::Table t = d->writeTable();
    const std::vector<WriteColumn> cols = d->tableColumns(t.name);
    TRowWriter& w = d->writerFor(db, t);
    // The columns of a row's changed fields, each once, identity left to the engine.
    auto changedColumns = [&](TBookmark bm) {
      std::vector<WriteColumn> out;
      for (const QString& fn : d->modifiedFieldsOf(bm)) {
        TField* f = FindField(fn);
        if (!f || f->FieldType() == ftAutoInc || byFieldIn(out, f->Index())) continue;
        for (const WriteColumn& c : cols)
          if (c.field == f->Index()) out.push_back(c);
      }
      return out;
    };

    for (const CachedDelete& del : d->pendingDeletes) {
      w.Delete(db, t, del.where);
      if (del.log) TAuditWriter::Write(db, *del.log);
    }

    // Every kept row, the ones a client filter hides too: they are marked written after.
    for (const TBookmark bm : std::as_const(FInsertedRecords)) {
      Row* r = d->anyRow(bm);
      if (!r) continue;
      // A row of defaults only has no changed fields and is still written.
      std::vector<WriteColumn> write = changedColumns(bm);
      QVector<QVariant> vals = r->cur;
      QHash<int, QVariant> server;
      for (bool again = false;; again = true) {
        try {
          server = w.Insert(db, t, cols, write, vals);
          break;
        } catch (const EDatabaseError& e) {
          // The counter's key, taken since by a row another program inserted: once more
          // with a key past the table's largest, its change-log row naming that key.
          if (again || e.errorClass() != SqlErrorClass::DuplicateKey) throw;
          const QString old = r->cur.value(0).toString();
          if (!d->moveTakenKey(db, *r)) throw;
          vals = r->cur;
          if (auto log = d->cachedEditLogs.find(bm); log != d->cachedEditLogs.end() && log->KayitNo == old)
            log->KayitNo = r->cur.value(0).toString();
        }
      }
      Impl::ServerRow made{bm, {}, {}, {}};
      for (const WriteColumn& c : cols)
        if (vals[c.field] != r->cur[c.field]) {
          made.made.insert(c.field, vals[c.field]);  // identity or drawn GUID
          if (!byFieldIn(write, c.field)) write.push_back(c);
        }
      for (auto it = server.constBegin(); it != server.constEnd(); ++it)
        made.made.insert(it.key(), d->fromServer(it.key(), it.value()));
      made.raw = d->rawAfterWrite(db, write, vals, server);
      made.written = vals;
      for (auto it = made.made.constBegin(); it != made.made.constEnd(); ++it) made.written[it.key()] = it.value();
      d->pendingIdentities.push_back(std::move(made));
      if (d->cachedEditLogs.contains(bm)) TAuditWriter::Write(db, d->cachedEditLogs.value(bm));
    }

    for (const TBookmark bm : std::as_const(FUpdatedRecords)) {
      Row* r = d->anyRow(bm);
      if (!r) continue;
      const std::vector<WriteColumn> changed = changedColumns(bm);
      if (changed.empty()) continue;
      w.Update(db, t, cols, changed, r->cur, d->asRead(*r, db));
      d->pendingIdentities.push_back({bm, {}, d->rawAfterWrite(db, changed, r->cur, {}), r->cur});
      if (d->cachedEditLogs.contains(bm)) TAuditWriter::Write(db, d->cachedEditLogs.value(bm));
    }
  }
  // Each kind moves to the written lists once all of it went through.
  d->writtenDeletes.insert(d->writtenDeletes.end(), d->pendingDeletes.begin(), d->pendingDeletes.end());
  d->pendingDeletes.clear();
  FDelRecords += FDeletedRecords;
  FDeletedRecords.clear();
  FInsRecords += FInsertedRecords;
  FInsertedRecords.clear();
  FUpdRecords += FUpdatedRecords;
  FUpdatedRecords.clear();
}

const std::vector<std::pair<QVariant, QVariant>>& TDDSet::CachedKeysMoved() const { return d->movedKeys; }

void TDDSet::MoveMasterKeys(const std::vector<std::pair<QVariant, QVariant>>& moved) {
  QString detail, master;
  if (moved.empty() || !MasterSource() || !MasterDetailFields(&detail, &master)) return;
  // Only a link to the master's key field (its first) follows the master's key.
  if (MasterSource()->FieldCount() == 0 ||
      MasterSource()->Fields(0)->FieldName().compare(master, Qt::CaseInsensitive) != 0)
    return;
  TField* f = FindField(detail);
  if (!f) return;
  for (const TBookmark bm : std::as_const(FInsertedRecords)) {
    Row* r = d->anyRow(bm);
    if (!r) continue;
    for (const auto& [from, to] : moved)
      if (!isNull(r->cur[f->Index()]) && r->cur[f->Index()].toString() == from.toString()) {
        r->cur[f->Index()] = d->toField(f->Index(), to);
        break;
      }
  }
}

void TDDSet::RestorePendingLists() {
  // A row whose insert is undone and that was deleted since never reached the server.
  const QList<TBookmark> undone = FInsRecords;
  auto neverThere = [&undone](const CachedDelete& del) { return undone.contains(del.bm); };
  for (const CachedDelete& del : d->pendingDeletes)
    if (neverThere(del)) {
      FInsRecords.removeAll(del.bm);
      d->cachedEditLogs.remove(del.bm);
      const TBookmark bm = del.bm;
      FModifiedFields.erase(std::remove_if(FModifiedFields.begin(), FModifiedFields.end(),
                                           [bm](const TModifiedFieldsEntry& e) { return e.Bookmark == bm; }),
                            FModifiedFields.end());
      if (Row* r = d->anyRow(del.bm)) d->eraseRow(r);
    }
  d->pendingDeletes.erase(std::remove_if(d->pendingDeletes.begin(), d->pendingDeletes.end(), neverThere),
                          d->pendingDeletes.end());
  FDeletedRecords += FDelRecords;
  FDelRecords.clear();
  FInsertedRecords += FInsRecords;
  FInsRecords.clear();
  FUpdatedRecords += FUpdRecords;
  FUpdRecords.clear();
  d->pendingDeletes.insert(d->pendingDeletes.end(), d->writtenDeletes.begin(), d->writtenDeletes.end());
  d->writtenDeletes.clear();
  d->pendingIdentities.clear();
}

void TDDSet::CachedChangesCommitted() {
  // Only what was written is the server's now; a change made since stays pending.
  auto pending = [this](TBookmark bm) { return FInsertedRecords.contains(bm) || FUpdatedRecords.contains(bm); };
  for (const Impl::ServerRow& sr : d->pendingIdentities)
    if (Row* r = d->anyRow(sr.bm)) {
      for (auto it = sr.made.constBegin(); it != sr.made.constEnd(); ++it) r->cur[it.key()] = it.value();
      // A row changed again since is found by what was written, and keeps its new change.
      if (sr.written.size() == r->orig.size()) r->orig = sr.written;
      d->keepRaw(*r, sr.raw);
    }
  const bool repaint = !d->pendingIdentities.empty();
  QList<TBookmark> written = FInsRecords;
  written += FUpdRecords;
  for (const TBookmark bm : std::as_const(written)) {
    Row* r = d->anyRow(bm);
    if (!r) continue;
    if (pending(bm)) {
      if (r->status == usInserted) r->status = usModified;  // on the server now: a delete must reach it
      continue;
    }
    r->orig = r->cur;
    if (r->status != usDeleted) r->status = usUnmodified;
    d->cachedEditLogs.remove(bm);
    FModifiedFields.erase(std::remove_if(FModifiedFields.begin(), FModifiedFields.end(),
                                         [bm](const TModifiedFieldsEntry& e) { return e.Bookmark == bm; }),
                          FModifiedFields.end());
  }
  // A row shown again after a refused delete is gone from the server too.
  for (const CachedDelete& del : d->writtenDeletes)
    if (Row* r = d->anyRow(del.bm)) d->eraseRow(r);
  FInsRecords.clear();
  FUpdRecords.clear();
  FDelRecords.clear();
  d->writtenDeletes.clear();
  d->pendingIdentities.clear();
  if (repaint && Active()) {
    d->sigAboutToReset();
    d->sigReset();
  }
}

void TDDSet::ClearCachedLists() {
  FDeletedRecords.clear();
  FInsertedRecords.clear();
  FUpdatedRecords.clear();
  FDelRecords.clear();
  FInsRecords.clear();
  FUpdRecords.clear();
  FModifiedFields.clear();
  d->pendingDeletes.clear();
  d->writtenDeletes.clear();
  d->cachedEditLogs.clear();
  d->pendingIdentities.clear();
}

void TDDSet::ClearModifiedFlag() { d->modified = false; }

// ---- cached updates written by the dataset itself ----

void TDDSet::UpdateBatch() {
  d->checkActive();
  if (d->editing()) Post();
  if (d->tr) {
    // A member's changes go with the rest of its transaction, all or none.
    d->tr->Post();
    return;
  }
  if (LockType != ltBatchOptimistic || d->win) return;
  // The buffer's changed rows, listed as a transaction's bookkeeping lists them: every
  // field whose value differs from the server's. A row the filter hides stays pending.
  for (const auto& row : d->rows) {
    if (row->status != usInserted && row->status != usModified) continue;
    const Row* r = d->viewRow(row->bm);
    if (!r) continue;
    QStringList names;
    for (const auto& f : d->fields) {
      const int i = f->Index();
      if (f->FieldKind != fkData || i >= r->cur.size() || i >= r->orig.size()) continue;
      const QVariant& o = r->orig[i];
      const QVariant& c = r->cur[i];
      const bool on = TField::VariantIsNull(o), cn = TField::VariantIsNull(c);
      if ((on && !cn) || (!on && (cn || TField::ToText(o) != TField::ToText(c)))) names << f->FieldName();
    }
    FModifiedFields.append({r->bm, names.join(QLatin1Char(','))});
    (r->status == usInserted ? FInsertedRecords : FUpdatedRecords).append(r->bm);
  }
  auto forget = [this] {
    // The lists were made for this write; the rows keep their changes for the next one.
    FInsertedRecords.clear();
    FUpdatedRecords.clear();
    FModifiedFields.clear();
    FDeletedRecords.clear();
  };
  TNorvaneDB& db = ConnectionOrDefault();
  bool owned = false;
  try {
    PrepareCachedWrite(db);
    WriteScope scope(db);
    owned = scope.OwnsTransaction();
    DisableControls();
    struct Held {
      TDDSet* ds;
      ~Held() { ds->EnableControls(); }
    } held{this};
    ApplyCachedChanges(db);
    scope.Commit();
  } catch (...) {
    RestorePendingLists();
    forget();
    throw;
  }
  if (owned) {
    CachedChangesCommitted();
    forget();
  } else {
    // Written only once the caller's outermost transaction commits.
    QPointer<TDDSet> self(this);
    db.AfterTransaction([self, forget](bool committed) {
      if (!self) return;
      if (committed) self->CachedChangesCommitted();
      else self->RestorePendingLists();
      forget();
    });
  }
}
