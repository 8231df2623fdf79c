#pragma once
// Per-connection setup of an SQLite database so that it behaves like the SQL Server
// side the system was written for: the Turkish case-insensitive, accent-sensitive
// collation TURKISH_CI_AS (ICU's Turkish order), LIKE, UPPER and LOWER; GETDATE,
// CHARINDEX, LEN and NEWID; DATEADD, DATEDIFF, DATEPART (the part as text: 'day'), YEAR,
// MONTH, DAY, LEFTSTR/RIGHTSTR for LEFT/RIGHT, which SQLite cannot parse as calls, and
// TODATETIME/TODATE/TOTIME for conversions to a date (SqlServerToSqlite rewrites to them);
// WAL and a busy time-out so several desks can share one file.
//
// The collation has a name of its own, so another SQLite tool refuses an indexed lookup on
// such a column ("no such collation sequence") instead of reading an index in an order it
// does not know. Files of older versions declared NOCASE and were ordered by a replaced
// NOCASE; they are rebuilt on the new collation when opened (SqliteCollationUpgrade).
#include <QString>

class QSqlDatabase;
struct sqlite3;

namespace SqliteExtensions {

inline constexpr char kTurkishCollation[] = "TURKISH_CI_AS";

// Call right after a QSQLITE connection opens, before any statement runs. A database file
// it finds empty (just made) is narrowed to its owner, and so are its side files.
bool install(QSqlDatabase& db, QString* error = nullptr);

// ATTACH DATABASE file AS schemaName, in WAL mode like the main file.
bool attach(QSqlDatabase& db, const QString& file, const QString& schemaName, QString* error = nullptr);

// Registers TURKISH_CI_AS on a raw handle.
bool registerCollation(sqlite3* h, QString* error = nullptr);

// The order and equality of TURKISH_CI_AS, for comparisons made outside the database.
int turkishCompare(const QString& a, const QString& b);

// The Turkish case fold used by LIKE and CHARINDEX.
QString turkishFold(const QString& text);
QString turkishUpper(const QString& text);
QString turkishLower(const QString& text);
// ENGCAPITAL, the dictionary's key fold: Turkish letters to their Latin capitals, "&"
// removed, the rest upper-cased.
QString engCapital(const QString& text);

}  // namespace SqliteExtensions
