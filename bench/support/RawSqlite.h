#pragma once
// The "raw" side of a comparison: the sqlite3 C API on a connection of its own, set up as
// the program's connections are (Turkish collation and functions, WAL, busy time-out, the
// same page cache and synchronous level, the same file with its indexes), so that a ratio
// measures the framework and not the connection setup.
#include <sqlite3.h>

#include <QString>
#include <QVariant>
#include <QVector>
#include <string>
#include <vector>

class RawConnection {
 public:
  explicit RawConnection(const QString& file);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  sqlite3* handle() const { return h_; }
  // Runs a script of statements without results; raises EError on failure.
  void exec(const char* sql) const;

 private:
  QString name_;
  sqlite3* h_ = nullptr;
};

// One cell read into plain C types.
struct RawCell {
  int type = SQLITE_NULL;
  sqlite3_int64 i = 0;
  double d = 0;
  std::string s;  // text and blobs
};

// A statement prepared once and run again and again. The text is the program's own SQL
// as the connection runs it on SQLite (rewritten the same way), so both sides run the
// same statement.
class RawStatement {
 public:
  RawStatement(sqlite3* db, const QString& programSql);
  ~RawStatement();
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;

  sqlite3_stmt* get() const { return st_; }
  // Runs from the start and reads every row into the reused cells; the row count.
  int ReadRowsC();
  // Runs from the start and returns every row as QVariant values.
  std::vector<QVector<QVariant>> ReadRowsVariant();
  // Runs a command with the values bound now and resets it for the next ones.
  void Exec();
  // A value for the i-th ? of the text (from 1), kept for the next runs: texts, integers,
  // reals and NULL (an invalid QVariant).
  void Bind(int i, const QVariant& v);
  const std::vector<RawCell>& cells() const { return cells_; }

 private:
  sqlite3_stmt* st_ = nullptr;
  std::vector<RawCell> cells_;
};

// Raises EError with the connection's message unless rc is one of the good codes.
void RawCheck(sqlite3* db, int rc, const char* what);
