/*
 * Chooses a catalog statement by d.engine(): SQL Server gets its own system views, any other
 * engine gets sqlite_master; the text is only returned, not run.
 */
#include "platform/sql/TableCatalog.h"

#include "platform/sql/SqlDialect.h"

QString TabloAdlariSql(const SqlDialect& d) {
  if (d.engine() == SqlEngine::SqlServer)
    return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME");
  // substr compares the prefix literally; in LIKE 'sqlite_%' the underscore would match any
  // character and also hide a table named sqlitex.
  return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
}

QString TabloVeViewAdlariSql(const SqlDialect& d) {
  if (d.engine() == SqlEngine::SqlServer)
    return QStringLiteral("SELECT name FROM sys.objects WHERE type IN ('U','V') AND is_ms_shipped = 0 ORDER BY name");
  return QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
}
