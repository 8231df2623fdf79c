#pragma once
// Connection settings from "Database.ini" and the connection strings built from them.
#include <QString>

#include "platform/sql/SqlDialect.h"

class TNorvaneDB;

// Reads the settings into the unit state (SQLServerModu, SunucuAdi, Sifre, LoginAdi,
// ProgramTarihiGeceDegissin, SifreBolumu, VeritabaniAdi). A plain password in
// "Numeric Pswd Encrypted" moves into "Pswd Encrypted" scrambled. A "Database.ini" that is
// there but cannot be read raises EError saying so ("Veritabanı ayarları okunamıyor ...").
void BaglantiAyarlariOku();
// SQL Server connection string for a database (empty: VeritabaniAdi); "" when incomplete.
QString BaglantiCumlesi(const QString& database = {});
// Sets a connection's string; true when it is non-empty afterwards. On SQLite a bare
// database name ("DUDEREVIDO", "AUTOLOG") is the file of that name beside the company file.
bool BaglantiKur(TNorvaneDB& db, const QString& databaseOrFile);
// ";Password=...;Persist Security Info=True;" or ";Persist Security Info=False;".
QString SifreBolumuYap(const QString& sifre);

// The SQLite file of the company database: that of DB when it is open on one, else the
// configured file.
QString SirketVeritabaniDosyasi();
// A database beside the company file: <folder>/<name>.<the company file's extension>.
QString KardesVeritabaniDosyasi(const QString& companyFile, const QString& name);
// The SQLite file of the setup database: beside the company file, named DUDEREVIDO.
QString SetupVeritabaniDosyasi();

// The family's remote report server, from its settings (empty values when unset).
QString NorvaneRaporSunucusuBaglantiCumlesi();

// "Database.ini" in the home; it holds a password, so only its owner may read it. Creates
// the file (empty) with those rights when missing and narrows an existing one. Files
// written later through the INI routines keep these rights.
QString DatabaseIniYolu();
void DatabaseIniKoru();

// The transaction log tables of the setup database.
TableDef TransactionLogTablosu(SqlEngine engine);
TableDef TransactionSqlsTablosu();
