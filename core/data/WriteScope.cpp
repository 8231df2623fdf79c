#include "core/data/WriteScope.h"

#include "core/data/NorvaneDB.h"

WriteScope::WriteScope(TNorvaneDB& db) : db_(db) {
  if (db_.InTransaction()) {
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
    else if (db_.InTransaction() && !db_.TransactionLost()) db_.RollbackToSavePoint(savePoint_);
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
  db_.ReleaseSavePoint(savePoint_);
  done_ = true;
}
