#pragma once
// Writing "Database.ini" as the data-source dialog needs it. The INI routines of the
// configuration store turn an empty section or key into "XXX"; the database file key lives
// in the section with the empty name, so it is written here as it stands.
#include <QString>

// Writes section/key (either may be empty) and saves the file, which stays readable by its
// owner only. Raises EError when the file cannot be read or written; nothing is lost then.
void DatabaseIniAnahtarYaz(const QString& section, const QString& key, const QString& value);
// The SQLite company file ("DB\NAME.sqlite", relative to the home) under
// "Veri Tabanı Dosyası" of the section named by AccessDosyaBolumu (empty by default).
void VeriTabaniDosyasiYaz(const QString& relativeFile);
// What that key holds now; "" when it is missing.
QString VeriTabaniDosyasiOku();
