#pragma once
// The catalog question "which tables does the database hold" in each engine's words.
#include <QString>

class SqlDialect;

// A statement listing the names of the database's own tables (no views, none of the
// engine's own), in name order.
QString TabloAdlariSql(const SqlDialect& d);
// A statement listing the names of the database's tables and views, none of the engine's
// own (sqlite_% on SQLite, system objects on SQL Server), in name order.
QString TabloVeViewAdlariSql(const SqlDialect& d);
