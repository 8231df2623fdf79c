#pragma once
// Embedded SQLite flavour. Text columns are declared COLLATE TURKISH_CI_AS, the Turkish
// case-insensitive collation our connections register (SqliteExtensions);
// dates are stored as ISO text "yyyy-MM-dd HH:mm:ss" so that they compare and range.
#include "platform/sql/SqlDialect.h"

class SqliteDialect : public SqlDialect {
 public:
  SqlEngine engine() const override { return SqlEngine::Sqlite; }

  QString quoteIdentifier(const QString& name) const override;
  QString nationalTextLiteral(const QString& text) const override;

  QString tableExistsSql(const QString& table) const override;
  QString viewExistsSql(const QString& view) const override;
  QString columnTypeSql(const ColumnDef& col) const override;
  QString columnDefinitionSql(const ColumnDef& col) const override;
  QStringList createTableSql(const TableDef& def) const override;

  QString topClause(int n) const override;
  QString limitClause(int n) const override;
  QString pageClause() const override;
  QString noLockHint() const override;
  QString rangeLockHint() const override;
  QString isNull(const QString& expr, const QString& fallback) const override;
  QString dateLiteral(const QDate& d) const override;
  QString timeLiteral(const QDateTime& value, const QString& format) const override;
  QString dateTimeLiteral(const QDateTime& dt) const override;

  // A DEFAULT written for SQL Server (N'..', GETDATE(), expressions) in a form SQLite accepts.
  static QString defaultSql(const QString& expr);
};
