#pragma once
// Engine-specific fragments of SQL. The system composes its own statements through
// this interface so that one routine serves SQL Server and the embedded SQLite file.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

enum class SqlEngine { SqlServer, Sqlite };

// Neutral column types of the table descriptions.
enum class ColumnType {
  Integer,   // INT
  SmallInt,  // SMALLINT
  BigInt,    // BIGINT
  Boolean,   // BIT
  Text,      // NVARCHAR(size); size 0 or -1 = NVARCHAR(MAX)
  AnsiText,  // VARCHAR(size)
  Memo,      // NVARCHAR(MAX) / TEXT
  Decimal,   // NUMERIC(precision, scale)
  Money,     // MONEY
  Float,     // FLOAT
  Date,      // DATETIME holding a date
  DateTime,  // DATETIME
  Blob,      // VARBINARY(MAX) / IMAGE
  Guid       // UNIQUEIDENTIFIER
};

struct ColumnDef {
  QString name;
  ColumnType type = ColumnType::Text;
  int size = 0;       // text length
  int precision = 18; // decimal
  int scale = 2;      // decimal
  bool notNull = false;
  bool identity = false;
  QString defaultExpr;  // SQL expression as written for the engine, e.g. "0" or "N''"
};

// A nullable column of the type, with a size for text; the common case of the descriptions.
ColumnDef makeColumn(const QString& name, ColumnType type, int size = 0);

struct IndexDef {
  QString name;
  QStringList columns;
  bool unique = false;
};

struct TableDef {
  QString name;
  QList<ColumnDef> columns;
  QStringList primaryKey;  // empty: none
  QList<IndexDef> indexes;

  const ColumnDef* column(const QString& name) const;
};

// Classes of database failures the callers route differently.
// Locked: another program holds the database past the busy time-out; Damaged: the file is
// not a sound database; DiskFull: nothing more can be written.
enum class SqlErrorClass {
  None,
  LostConnection,
  ForeignKey,
  DuplicateKey,
  MissingColumn,
  MissingTable,
  Other,
  Locked,
  Damaged,
  DiskFull
};

class SqlDialect {
 public:
  virtual ~SqlDialect() = default;
  virtual SqlEngine engine() const = 0;

  // [NAME] on SQL Server, "NAME" on SQLite. Embedded closing delimiters are doubled.
  virtual QString quoteIdentifier(const QString& name) const = 0;
  // 'text' with quotes doubled; nationalText adds the N prefix where the engine has one.
  QString textLiteral(const QString& text) const;
  virtual QString nationalTextLiteral(const QString& text) const = 0;

  // Statement that returns one row when the table (or view) exists.
  virtual QString tableExistsSql(const QString& table) const = 0;
  virtual QString viewExistsSql(const QString& view) const = 0;
  virtual QString columnTypeSql(const ColumnDef& col) const = 0;
  virtual QString columnDefinitionSql(const ColumnDef& col) const;
  virtual QStringList createTableSql(const TableDef& def) const = 0;  // table, then its indexes
  virtual QString addColumnSql(const QString& table, const ColumnDef& col) const;

  // "TOP n " on SQL Server (placed after SELECT), "" on SQLite (see limitClause).
  virtual QString topClause(int n) const = 0;
  virtual QString limitClause(int n) const = 0;
  // A page of an ordered SELECT, placed after its ORDER BY, with two '?' placeholders
  // bound as the rows to skip, then the rows to return: " OFFSET ? ROWS FETCH NEXT ? ROWS
  // ONLY" on SQL Server, " LIMIT ?, ?" on SQLite.
  virtual QString pageClause() const = 0;
  // " WITH(NOLOCK)" on SQL Server, nothing on SQLite.
  virtual QString noLockHint() const = 0;
  // " WITH (UPDLOCK, HOLDLOCK)" on SQL Server, nothing on SQLite: on the table read by an
  // INSERT ... WHERE NOT EXISTS, so the check holds its range until the insert and two
  // desks never both insert (a SQLite statement holds the writer lock by itself).
  virtual QString rangeLockHint() const = 0;
  virtual QString isNull(const QString& expr, const QString& fallback) const = 0;

  // Date, time and date-time literals in the form the engine compares with its stored
  // values. The time format is a Delphi-style pattern ("HH:MM:SS", "hh:nn"); engines
  // that store a fixed form ignore it.
  virtual QString dateLiteral(const QDate& d) const = 0;
  virtual QString timeLiteral(const QDateTime& value, const QString& format) const = 0;
  virtual QString dateTimeLiteral(const QDateTime& dt) const = 0;
  // Shortest general form (15 significant digits), point as decimal separator.
  QString numberLiteral(double v) const;

  static std::unique_ptr<SqlDialect> create(SqlEngine engine);
};
