#include "platform/sql/TableCatalog.h"

#include "platform/sql/SqlDialect.h"

QString TabloAdlariSql(const SqlDialect& d) {
  if (d.engine() == SqlEngine::SqlServer)
    return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME");
  return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
}
