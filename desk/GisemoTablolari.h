#pragma once
// What the desk prepares in the company database on the main form's first show: its two
// pass tables and the pseudo stay every card hangs under.
#include <QString>
#include <QStringList>

#include "platform/sql/SqlDialect.h"

class TNorvaneDB;

TableDef GisemoOdaTipGecisSureleriTablosu();
TableDef GisemoResGecisTablosu();
// The SQL Server statements of a pass table: the table, then its clustered key with the
// index options the site's other tables carry.
QStringList GisemoTabloSQLServer(const TableDef& def);
// Creates the two tables when missing.
void GisemoTablolariniYarat(TNorvaneDB* db = nullptr);

// The pseudo stay in the room OdaNo: made in one immediate transaction when CIN lists
// none, its KNO drawn from the counter "RES" (seeded from the highest KNO). Returns the
// stay's KNO.
int GisemoKonaklamaHazirla(TNorvaneDB* db = nullptr);
// "SELECT CIN.KNO FROM CIN WHERE ODANO=<OdaNo>", the stay subquery of every card lookup.
QString GisemoKonaklamaSorgusu();

// "INSERT INTO table (columns) VALUES(values)" for a front-office table whose key the engine
// does not make: on SQLite the key is drawn from the counter (as a dataset draws it) and
// written first; on SQL Server the front office's identity makes it.
QString AnahtarliEkleSQL(const QString& table, const QString& keyField, const QString& columns,
                         const QString& values, TNorvaneDB* db = nullptr);
