#pragma once
// The rows of one statement run through a connection's choke point (TNorvaneDB::Query),
// read straight from the engine: on SQLite from a statement prepared once per connection
// and kept for the next run of the same text, on SQL Server from a QODBC query. Values
// come in the driver's forms (integers as qlonglong, reals as double, texts as QString,
// blobs as QByteArray, NULL as an invalid QVariant), each cell read once.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

class TNorvaneDB;

// A column of a result as the engine describes it.
struct TSqlColumn {
  QString name;      // as the engine names it (double quotes removed)
  QString declared;  // declared type of the table column it shows; empty for an expression
  QMetaType meta;    // the driver's value type where it names one (QODBC)
  bool originKnown = false;  // the engine names where columns come from
  QString database, table, column;  // the table column shown; empty table: an expression
  bool autoValue = false;    // identity / autoincrement
  int length = -1, precision = -1;  // QODBC: size and decimals
};
using TSqlColumns = std::vector<TSqlColumn>;

class TSqlCursor {
 public:
  class Source;
  TSqlCursor();
  explicit TSqlCursor(std::unique_ptr<Source> source);
  TSqlCursor(TSqlCursor&& other) noexcept;
  TSqlCursor& operator=(TSqlCursor&& other) noexcept;
  ~TSqlCursor();

  // Whether the statement has result columns.
  bool isSelect() const;
  int columnCount() const;
  // The columns; the same object for every run of a cached statement while the schema
  // stays as it was, so a reader may keep what it derived from them.
  const std::shared_ptr<const TSqlColumns>& columns() const;
  // Moves to the next row; false after the last. A failure raises EDatabaseError.
  bool next();
  // Column i of the current row.
  QVariant value(int i) const;
  // value(i) stored into slot, whose text may keep its room for the new one (rows reused).
  void valueInto(int i, QVariant& slot) const;
  bool isNull(int i) const;
  // The UTF-8 bytes of a text in column i of the current row, where the engine holds them
  // so (SQLite); false for anything else. Valid until the next row.
  bool textBytes(int i, const char** utf8, int* n) const;
  // The number in column i of the current row, where the engine holds one so (SQLite):
  // Integer with *n, Real with *d; None for anything else.
  enum class Number { None, Integer, Real };
  Number numberAt(int i, qint64* n, double* d) const;
  int numRowsAffected() const;
  QVariant lastInsertId() const;
  // Done with the rows: the statement is reset and goes back to its connection.
  void finish();

  class Source {
   public:
    virtual ~Source() = default;
    virtual bool isSelect() const = 0;
    virtual const std::shared_ptr<const TSqlColumns>& columns() const = 0;
    virtual bool next() = 0;
    virtual QVariant value(int i) const = 0;
    virtual void valueInto(int i, QVariant& slot) const { slot = value(i); }
    virtual bool isNull(int i) const = 0;
    virtual bool textBytes(int, const char**, int*) const { return false; }
    virtual Number numberAt(int, qint64*, double*) const { return Number::None; }
    virtual int numRowsAffected() const = 0;
    virtual QVariant lastInsertId() const = 0;
  };

 private:
  std::unique_ptr<Source> src_;
};
