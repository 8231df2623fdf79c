/*
 * Makes a group of writes undo itself unless Commit() is reached. It opens a transaction when none
 * is running, else a savepoint inside the current one.
 */
#include "core/data/WriteScope.h"

#include "core/data/NorvaneDB.h"
#include "platform/sql/SqlDialect.h"

WriteScope::WriteScope(TNorvaneDB& db) : WriteScope(db, false) {}

WriteScope::WriteScope(TNorvaneDB& db, bool oneStatement) : db_(db) {
  if (db_.InTransaction()) {
    // Neither own_ nor savePoint_ is set here, so both ending paths leave the outer transaction
    // alone.
    if (oneStatement && db_.engine() == SqlEngine::Sqlite) return;
    savePoint_ = db_.SavePoint();
  } else {
    db_.BeginTrans();
    own_ = true;
  }
}

WriteScope::~WriteScope() {
  if (done_) return;
  try {
    if (own_) db_.RollbackTrans();
    else if (!savePoint_.isEmpty() && db_.InTransaction() && !db_.TransactionLost())
      db_.RollbackToSavePoint(savePoint_);
  } catch (...) {
    // Unwinding already; the caller's own rollback is what remains.
  }
}

void WriteScope::Commit() {
  if (done_) return;
  if (own_) {
    done_ = true;  // a failed commit has rolled back already
    db_.CommitTrans();
    return;
  }
  // done_ is set only after the release, so if that throws, the destructor still tries to roll
  // back.
  if (!savePoint_.isEmpty()) db_.ReleaseSavePoint(savePoint_);
  done_ = true;
}
