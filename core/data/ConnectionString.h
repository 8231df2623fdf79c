#pragma once
// Connection strings keep the OLE DB form that settings and stored rows use
// ("Provider=SQLOLEDB;User ID=SA;...;Initial Catalog=X;Data Source=HOST\INST"). This
// translator turns one into the Qt driver and its options.
#include <QMap>
#include <QString>

struct DriverSettings {
  enum Kind { None, Sqlite, SqlServer } kind = None;
  QString driver;        // "QSQLITE" or "QODBC"
  QString databaseName;  // the file for SQLite, the ODBC connection string for SQL Server
  QString catalog;       // SQL Server database name / SQLite file
  QString server;        // SQL Server host as given ("host\instance", "host,port")
  QString host;          // host alone
  QString instance;
  int port = 0;          // 0: none given
  QString user;
  QString password;
  int loginTimeout = 0;  // seconds
  int queryTimeout = 0;  // seconds, 0: none
  // SQLite: the page cache of the connection in KiB ("Cache Size"); the engine's own 2 MiB
  // does not hold a desk's database.
  int cacheKiB = 65536;
  QString error;         // why the string could not be translated
};

class ConnectionString {
 public:
  // Keys compare case-insensitively (returned upper case); values keep their spelling.
  // Values may be quoted with "..." or '...' (the quote doubled inside) or with {...}
  // ("}}" inside). An unterminated quote sets error.
  static QMap<QString, QString> parse(const QString& text, QString* error = nullptr);
  static QString value(const QMap<QString, QString>& parts, const QString& key);
  // The first non-empty value among synonymous keys.
  static QString firstValue(const QMap<QString, QString>& parts, std::initializer_list<const char*> keys);
  // A value written so that parse() reads it back unchanged: as is when it holds
  // nothing special, else in double quotes.
  static QString quote(const QString& value);
  // loginTimeoutSec applies unless the string names its own "Connect Timeout".
  static DriverSettings translate(const QString& oledb, int loginTimeoutSec = 45, int queryTimeoutSec = 0);
  // Text for logs and messages, with any password replaced.
  static QString masked(const QString& oledb);
};
