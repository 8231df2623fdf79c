#pragma once
// The schema routines: the system makes and upgrades its own schema at run time from
// neutral table descriptions (TableDef). SQL Server receives the statements the system has
// always sent (SchemaSql below); SQLite the dialect's DDL. Objects made once per version
// are guarded by CONFIG keys of section "Guncelleme", which are set only after the object
// was made, so a failed attempt is tried again at the next start.
//
// db null: FSDM->DB throughout. Schema statements report their errors through the error
// route when asked to or when the per-computer setting [Database Islemleri] "Teknik Hata
// Mesajlarini Uyar" is "1"; otherwise the error only goes to the SQL trace.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/sql/SqlDialect.h"

class TNorvaneDB;

// A user table (no view) of that name exists.
bool TabloVar(const QString& table, TNorvaneDB* db = nullptr);
// OBJECTPROPERTY(name, property) = 1. SQLite knows "IsView" and "IsUserTable".
bool NesneOzelligi(const QString& name, const QString& property, TNorvaneDB* db = nullptr);
bool ViewMi(const QString& name, TNorvaneDB* db = nullptr);
// The table has that column. The catalogue is asked for that table's columns only, never
// for a column of that name in any table. Errors raise.
bool KolonVar(const QString& table, const QString& column, TNorvaneDB* db = nullptr);
// The server of the connection settings has that database (SQLite: its file exists beside
// the company file). Any error gives false.
bool VeritabaniVar(const QString& name);

// Creates the table with its key (PK_ + table, and IX_ + table on SQL Server) when missing;
// errors only traced. true when the table exists afterwards.
bool TabloYarat(const TableDef& def, TNorvaneDB* db = nullptr);
// Adds the column once: gate [Guncelleme YeniAlanlar] table + " " + column + " Eklendi".
// true when the column was added by this call.
bool AlanEkle(const QString& table, const ColumnDef& col, TNorvaneDB* db = nullptr);
// The same with an SQL Server type text ("INT", "tinyint", "NVARCHAR(50)"); SQLite gets
// the matching storage class.
bool AlanEkle(const QString& table, const QString& column, const QString& typeSql, TNorvaneDB* db = nullptr);
// Adds the description's columns that the table lacks; returns their names. Errors raise.
QStringList EksikAlanlariEkle(const TableDef& def, TNorvaneDB* db = nullptr);
// Creates the table when missing, repairs its counter (integer keys), adds missing columns
// and widens short text columns. Errors are shown in the information box.
void TabloKontrol(const TableDef& def, TNorvaneDB* db = nullptr);
// TabloKontrol for each table that is no view; SAYACLAR also gets SPREADID2.
void TabloModuluKontrol(const QList<TableDef>& tables, TNorvaneDB* db = nullptr);

// Once per version (gate [Guncelleme] name + " " + version + " Olusturuldu"). true when the
// object was made by this call. SQLite makes views; its functions are C++ functions of the
// connection (SqliteExtensions) and it has no procedures, so those two give false there.
bool VersiyonluViewYarat(const QString& version, const QString& view, const QString& body, bool showErrors = false,
                         bool unused = false, TNorvaneDB* db = nullptr);
bool VersiyonluFonksiyonYarat(const QString& version, const QString& function, const QString& body,
                              bool showErrors = false, bool dropFirst = true, TNorvaneDB* db = nullptr);
bool VersiyonluProsedurYarat(const QString& version, const QString& procedure, const QString& body,
                             bool showErrors = false, bool dropFirst = true, TNorvaneDB* db = nullptr);
QString VersiyonAnahtari(const QString& name, const QString& version);

// TDMENU and TDCONNSTR on FSDM->DB.
void MenuTablolariYarat();

// A new company database SK (SQL Server mode): created, its tables made, registered in the
// setup database's SIRKETLER. An empty SK is asked for. The name must be letters, digits
// and underscores. true when the database was made.
bool DMDatabaseYarat(const QString& SK, const QString& Vers, const QString& Modul);
// Jet databases are not created by the system.
void AccessDBYarat();

// Letters, digits and underscores only, at most 128 characters.
bool GecerliVeritabaniAdi(const QString& name);
// The SQLite file of a database name: beside the company file, with its extension.
QString SqliteVeritabaniDosyasi(const QString& name);

// SQL Server statement texts of the routines above.
namespace SchemaSql {
QString Ad(const QString& identifier);  // [name] with ] doubled
QString TabloVar(const QString& table);
QString NesneOzelligi(const QString& name, const QString& property);
// One row when the table has the column; also usable as an IF [NOT] EXISTS condition.
QString KolonVar(const QString& table, const QString& column);
QString VeritabaniVar(const QString& name);
QString MasterBaglantisi(const QString& login, const QString& sifreBolumu, const QString& server);
// The two statements of TabloYarat: table T from definitions D (which carry the closing
// parenthesis and the filegroup), then the key constraints on key columns K.
QStringList TabloYarat(const QString& table, const QStringList& key, const QString& definitions);
// Definitions D of a whole description.
QString KolonTanimlari(const TableDef& def);
// Key column definition of TabloKontrol by the first column's type; "" for a type that
// cannot be a key (the table is then not made).
QString AnahtarTanimi(const ColumnDef& col);
// Column type of EksikAlanlariEkle.
QString AlanTipi(const ColumnDef& col);
QString AlanEkle(const QString& table, const QString& column, const QString& typeSql);
QString EksikAlanEkle(const QString& table, const ColumnDef& col);
QString KolonUzunluklari(const QString& table);
QString Genislet(const QString& table, const QString& column, const QString& dataType, int size, bool notNull);

enum class Nesne { View, Fonksiyon, Prosedur };
QString VersiyonNotu(Nesne kind, const QString& version, const QString& user, const QDateTime& when);
QString Dusur(Nesne kind, const QString& name);
QString Yarat(Nesne kind, const QString& name, const QString& body);

QString DatabaseYarat(const QString& name);
QString RecoverySimple(const QString& name);
// The company's row in the setup database; its connection string goes in without a password.
QString SirketKaydi(const QString& name, const QString& connectionString, const QString& vers, const QString& modul);
}  // namespace SchemaSql
