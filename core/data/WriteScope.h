#pragma once
// One unit of writing on a connection: its own transaction when none is open (on SQLite
// BEGIN IMMEDIATE, so the writer lock is taken before anything is read), else a savepoint
// inside the caller's. Commit() ends the unit; a scope left without Commit() undoes what
// it did, and the caller's transaction stays open and usable.
#include <QString>

class TNorvaneDB;

class WriteScope {
 public:
  explicit WriteScope(TNorvaneDB& db);
  // oneStatement: the unit is a single statement on SQLite, which the engine undoes by
  // itself when it fails; inside the caller's transaction no savepoint is needed then.
  WriteScope(TNorvaneDB& db, bool oneStatement);
  ~WriteScope();
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

  // Commits the own transaction (its changes are then written) or releases the savepoint
  // (they are written when the caller's outermost transaction commits).
  void Commit();
  bool OwnsTransaction() const { return own_; }

 private:
  TNorvaneDB& db_;
  bool own_ = false;
  bool done_ = false;
  QString savePoint_;
};
