#pragma once
// Prepares a home with the stand-in front-office schema, a little demo data and a
// "Database.ini" that points at the SQLite company and setup databases in it.
#include <QString>
#include <QStringList>

namespace DemoHome {
// What in the home making the demo home would replace: database files, and a
// "Database.ini" other than the one a plain start on an empty home writes (SQL Server mode
// naming no server, no database and no password). Empty for a home still empty.
QStringList Found(const QString& home);
// False with a reason when the home cannot be made; a home that already holds a database
// is refused with what was found (refused is then set). A half-made home is never left
// behind ("Database.ini" is written last, so its presence marks a complete home).
// The fee-cancel password ([Sistem] "Kart Ucreti Iptal Sifresi") is chosen here and stored
// as a digest: $GISEMO_KART_UCRETI_IPTAL_SIFRESI when set, else three random letters,
// handed back in chosenPassword so the installer can tell the operators.
// withCards adds the demo stays, cards and money rows (democards.sql).
// The system password ([Sistem] "Sistem Şifresi", which opens the settings table) is
// chosen the same way: $GISEMO_SISTEM_SIFRESI, else six random letters handed back in
// chosenSystemPassword; only its digest is stored.
bool Make(const QString& home, QString* error, bool* refused = nullptr, QString* chosenPassword = nullptr,
          bool withCards = false, QString* chosenSystemPassword = nullptr);
// Loads the demo stays, cards and money rows into a demo company database.
bool AddCards(const QString& companyFile, QString* error);
// Runs a script whose statements are separated by lines holding only ";;".
bool RunScript(const QString& connectionName, const QString& script, QString* error);
}  // namespace DemoHome
