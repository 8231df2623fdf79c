#pragma once
// The setup database DUDEREVIDO: its creation, the check of its table module and the
// preparation of its language tables. On SQL Server it is a database on the company's
// server; on SQLite the file DUDEREVIDO.<ext> beside the company file, attached to the
// company connection under its name so that three-part names reach it.
//
// KurulumVeritabaniYarat, KurulumTabloModulu and DilDeposunuHazirla are declared with the
// data module's other entry points in core/dm/VeriKaynagi.h.
#include <QString>
#include <QStringList>

#include "core/dm/VeriKaynagi.h"
#include "platform/sql/SqlDialect.h"

class TNorvaneDB;

// The setup database exists: listed by the server, or its file is there.
bool KurulumVeritabaniVar();
// SQLite: attaches the setup file to FSDM's company connection under "DUDEREVIDO" unless it
// is attached already. true when it is attached afterwards; false on SQL Server, with the
// company connection closed or without the file. A failing ATTACH raises.
bool KurulumVeritabaniniBagla();
// The unique index of LANGDICT and the first rows of LANGCODE on a setup connection. Each
// failure is given back as a text (the caller shows them); empty when both went well.
QStringList DilTablolariniHazirla(TNorvaneDB& setup);
// The sentence tables LANGSENT and LANGSENTD of the setup database, made when missing (an
// older setup database lacks them); a table that cannot be had is told (HataGoster).
void CumleTablolariniHazirla();

// Statement texts (golden on SQL Server).
namespace KurulumSql {
// CREATE DATABASE with the collation, recovery model and file sizes.
QStringList DatabaseYarat();
// The plain CREATE DATABASE tried when the statements above failed.
QString DatabaseYaratYalin();
QString SayaclarTablosu();
// One value: 0 when the setup database has no LANGCODE (on the company connection).
QString LangCodeVar();
QString LangDictIndeksi(SqlEngine engine);
// LANGCODE's rows, inserted only into an empty table, in one statement.
QString LangCodeSatirlari(SqlEngine engine);
}  // namespace KurulumSql
