#pragma once
// The writer of a dataset's rows: generated INSERT, UPDATE and DELETE statements with
// quoted identifiers and bound values. An UPDATE or DELETE finds its row by the key and the
// values the row was read with (NULL-safe), so a row another desk changed in between is
// refused ("Row cannot be located ...") instead of silently overwritten. An INSERT draws on
// the client a GUID the server would make with newid(), and reads back what the server
// filled in (identity, defaults, computed columns): by rowid on SQLite, by the key after
// SCOPE_IDENTITY() on SQL Server.
//
// The writer knows nothing of the dataset: it works on field indexes, the values to write
// and the values as read, in the form the engine returned them (see BindValue).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

#include "core/data/Field.h"

class TNorvaneDB;
enum class SqlEngine;

class TRowWriter {
 public:
  struct Table {
    QString schema;  // attached database (SQLite) or owner (SQL Server); may be empty
    QString name;
    QString quoted;  // as the statements write it
  };
  // A column of the table, held by a field of the dataset.
  struct Column {
    int field = -1;
    QString name;
    TFieldType type = ftUnknown;
  };
  struct Condition {
    QString where;
    QVariantList binds;
    bool countFirst = false;  // no key: the condition must match exactly one row
    bool complete = true;     // false: a key value is NULL (a row the server cannot have)
  };

  static const char* const kRowNotFound;
  static const char* const kRowNotFoundForDelete;
  static const char* const kNoBaseTable;

  // A value in the form the engine stores and compares: on SQLite dates as the stored text
  // and Booleans as 0/1; money (Para) as a double on SQLite (NUMERIC keeps REAL), as its
  // exact text on SQL Server. NULL stays NULL.
  static QVariant BindValue(SqlEngine engine, const QVariant& v);
  // The counter's key rule: the first "ID" of the upper-cased name ends it (REZKISIID, ID).
  static bool KeyName(const QString& name);

  // Prefix of the writer's messages (the dataset's name).
  void SetPrefix(const QString& prefix) { prefix_ = prefix; }

  // The table's facts: primary key, GUID columns with a newid() default, SQLite's rowid.
  // Read once per table, before any write and so outside the write's transaction.
  void ReadFacts(TNorvaneDB& db, const Table& t);
  void Reset() {
    factsFor_.clear();
    plan_ = InsertPlan();
  }
  const QStringList& KeyColumns() const { return keyColumns_; }
  // The key among cols: the primary key; empty when a key column is not among them.
  std::vector<Column> KeyFields(const std::vector<Column>& cols) const;

  // Finds the row whose values were asRead (bind form, per field): by its key, else by the
  // first field when its name is a key name, else by every comparable column (countFirst).
  // compare adds columns that must still hold their read values.
  Condition Find(TNorvaneDB& db, const std::vector<Column>& cols, const QVector<QVariant>& asRead,
                 const std::vector<Column>& compare = {}) const;
  // The condition of a DELETE: the key and every comparable column the row was read with.
  Condition DeleteCondition(TNorvaneDB& db, const std::vector<Column>& cols, const QVector<QVariant>& asRead) const;

  // UPDATE of the changed columns; raises kRowNotFound when the row is gone or one of those
  // columns no longer holds the value it was read with.
  void Update(TNorvaneDB& db, const Table& t, const std::vector<Column>& cols, const std::vector<Column>& changed,
              const QVector<QVariant>& values, const QVector<QVariant>& asRead) const;
  // DELETE by a condition of DeleteCondition; raises kRowNotFoundForDelete when no row matched.
  void Delete(TNorvaneDB& db, const Table& t, const Condition& c) const;

  // INSERT of the columns write (none: DEFAULT VALUES). A NULL GUID column with a newid()
  // default is drawn here and written too (into values). Returns what the server holds
  // afterwards, per field the driver's value; empty when the row cannot be read back.
  // The identity value lands in values even then.
  QHash<int, QVariant> Insert(TNorvaneDB& db, const Table& t, const std::vector<Column>& cols,
                              const std::vector<Column>& write, QVector<QVariant>& values) const;

  // Whether Insert with these arguments runs one statement only (SQLite, nothing read back).
  bool InsertIsOneStatement(TNorvaneDB& db, const Table& t, const std::vector<Column>& cols,
                            const std::vector<Column>& write, const QVector<QVariant>& values) const;

  // The row read again by its key (values in bind form); false when it cannot be found or
  // told apart. strict: a keyless row is read too, and must be the only one.
  bool Reread(TNorvaneDB& db, const Table& t, const std::vector<Column>& cols, const QVector<QVariant>& asRead,
              QHash<int, QVariant>* out, bool strict) const;

 private:
  [[noreturn]] void fail(const char* text) const;
  void checkSingleRow(TNorvaneDB& db, const Table& t, const Condition& c, const char* notFound) const;
  bool readInto(TNorvaneDB& db, const QString& sql, const QVariantList& binds, const std::vector<Column>& cols,
                QHash<int, QVariant>* out, bool single) const;

  // An insert the server adds nothing to (no trigger, generated column, default or rowid
  // of an unnamed column) is not read back: the row is what was written.
  bool serverMakesValues(const std::vector<Column>& cols, const QStringList& written, int identity) const;

  // What an INSERT of one column list is: the rows a dataset posts name the same columns,
  // so it is worked out for the first of them and kept (the statement cache keeps the
  // prepared statement by its text).
  struct InsertPlan {
    // What it was made for: the table, the dialect, the columns asked to be written and the
    // GUID columns left NULL (drawn here), by field.
    QString table;
    const void* dialect = nullptr;
    std::vector<int> fields;
    QStringList fieldNames;
    std::vector<int> guids;
    bool made = false;
    // The columns named (GUIDs drawn included), the fields bound to them in order, the
    // identity field (-1: none), the text, and whether the row must be read back.
    QStringList names;
    std::vector<int> bindFields;
    int identity = -1;
    QString sql;
    bool serverMakes = true;
  };
  const InsertPlan& insertPlan(TNorvaneDB& db, const QString& quotedTable, const std::vector<Column>& cols,
                               const std::vector<Column>& write, const QVector<QVariant>& values) const;

  QString prefix_;
  mutable InsertPlan plan_;
  QString factsFor_;
  QStringList keyColumns_;
  QStringList newidColumns_;
  QString rowid_;  // SQLite's name for the rowid of this table; empty without one
  // SQLite: what the server may fill in on an insert.
  bool factsKnown_ = false;
  bool triggers_ = false, generated_ = false;
  QStringList defaulted_;   // columns with a default
  QString rowidColumn_;     // the INTEGER PRIMARY KEY column that is the rowid
};

class SqlDialect;

// Statement texts of the writes, for the writer and its tests. Identifiers come quoted;
// values are '?' placeholders bound in the order the placeholders stand.
namespace DDSetSql {
// INSERT INTO t (c1,c2) VALUES (?,?); no columns: INSERT INTO t DEFAULT VALUES.
QString Insert(const SqlDialect& d, const QString& quotedTable, const QStringList& columns);
// The INSERT of a table with an identity column: on SQL Server followed by
// "; SELECT SCOPE_IDENTITY()" in the same batch (the key of this insert, not of a
// trigger's); on SQLite the plain INSERT (the rowid comes from the driver).
QString InsertIdentity(const SqlDialect& d, const QString& quotedTable, const QStringList& columns);
// UPDATE t SET c1 = ?,c2 = ? WHERE <where>.
QString Update(const SqlDialect& d, const QString& quotedTable, const QStringList& columns, const QString& where);
QString Delete(const QString& quotedTable, const QString& where);
// "k1 = ? AND k2 IS NULL": nullKeys marks the columns compared with NULL.
QString Where(const SqlDialect& d, const QStringList& columns, const QList<bool>& nullKeys);
// The NULL-safe test that each column still holds a value, joined by AND: SQLite
// "c IS ?" (one value each), SQL Server "(c = ? OR (c IS NULL AND ? IS NULL))" (the value
// bound twice).
QString Matches(const SqlDialect& d, const QStringList& columns);
// How many times Matches binds each value.
int MatchBinds(const SqlDialect& d);
}  // namespace DDSetSql
