#pragma once
// A new company database on SQLite: the file "DB\<name>.sqlite" in the home with the
// framework's company tables, the setup database beside it (made when missing, checked
// otherwise) and the company registered in its SIRKETLER. DMDatabaseYarat is the SQL Server
// counterpart.
#include <QString>
#include <QVariant>

class TNorvaneDB;

// SK empty: asked for with the name dialog. The name must be letters, digits and
// underscores; a file of that name refuses ("Bu veritabanı zaten mevcut!"). DB of FSDM is
// left open on the new file for this run (SecilenVeritabani), and "Database.ini" names it
// when the configured file does not exist or the user wants it at every start. A failure
// removes the half-made file and reaches the caller. true when the database was made.
bool SqliteDatabaseYarat(const QString& SK, const QString& Vers, const QString& Modul);
// The home-relative file of a company name: "DB\<name>.sqlite".
QString SqliteSirketDosyasi(const QString& name);

// Registers a company in SIRKETLER of the setup connection; the connection string is stored
// without its password. vers and modul: a number, or "null"/empty for NULL.
void SirketKaydet(TNorvaneDB& setup, const QString& name, const QString& connectionString, const QString& vers,
                  const QString& modul);
