#pragma once
// Moves a database file of an older version onto the Turkish collation. Those files
// declared their text columns COLLATE NOCASE while the program replaced NOCASE with a
// Turkish fold, so their indexes are in an order no other SQLite tool shares. Each such
// table is rebuilt under TURKISH_CI_AS with its rows, indexes and triggers, all tables in
// one transaction; AUTOINCREMENT counters keep their values.
#include <QString>

#include <optional>

struct sqlite3;

namespace SqliteCollationUpgrade {

// COLLATE NOCASE in one statement turned into COLLATE TURKISH_CI_AS; literals, quoted
// names and comments stay as they are.
QString rewrite(const QString& sql);

// Whether a table or index of the schema on this connection still declares NOCASE;
// nullopt when the schema cannot be read.
std::optional<bool> needed(sqlite3* h, const QString& schema, QString* error = nullptr);

// Rebuilds the file's NOCASE tables on a connection of its own. False (nothing changed)
// when it cannot: the file is locked past the busy time-out, read-only, full, or a unique
// index no longer holds under the new collation.
bool run(const QString& file, QString* error = nullptr);

}  // namespace SqliteCollationUpgrade
