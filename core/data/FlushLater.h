#pragma once
// Commits on SQLite that are not flushed to disk by themselves: the connection runs at
// synchronous NORMAL while the scope lives and its own level comes back at the end. In
// WAL mode commits reach the log in order, so the next flushed commit (this desk's or any
// other's) or checkpoint takes them with it; the file is never left inconsistent, and a
// power loss before then loses them whole. For writes that are made again when lost.
// The level is the connection's: changed outside a transaction only.
class TNorvaneDB;

class FlushLater {
 public:
  // on false (or another engine): nothing changes.
  FlushLater(TNorvaneDB& db, bool on);
  ~FlushLater();
  FlushLater(const FlushLater&) = delete;
  FlushLater& operator=(const FlushLater&) = delete;

 private:
  TNorvaneDB& db_;
  int level_ = -1;
};
