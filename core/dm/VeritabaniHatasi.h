#pragma once
// A database another program holds, a damaged file and a full disk reach the user in one
// sentence of the program's language that names the file, with the engine's own words.
#include <QString>

#include "platform/sql/SqlDialect.h"

namespace VeritabaniHatasi {
// The sentence for a locked, damaged or full database; the engine's text as it is for
// any other class.
QString Metin(SqlErrorClass cls, const QString& engineText, const QString& file);
// Locked, damaged or full: nothing at start-up can go on after these.
bool Kalici(SqlErrorClass cls);
// Reads the 100-byte header of an SQLite file before the engine opens it (opening a
// write-ahead-log file makes its side files): empty when the file is missing, empty or
// sound, else the engine's word for what is wrong.
QString SqliteBaslikDenetle(const QString& file);
}  // namespace VeritabaniHatasi
