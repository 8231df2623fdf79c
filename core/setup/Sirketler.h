#pragma once
// The companies of the setup database: SIRKETLER (one row per company database, with its
// connection string) and SIRKETLER_YETKI (which users see a company), their upgrade, and
// the switch of the company connection DB to a chosen company.
//
// Connection strings go into SIRKETLER without a password; a company connection takes the
// credentials of the running connection. A string another program stored with its password
// still connects, and is shown or logged only masked.
#include <QString>
#include <QStringList>

// Switches DB to the stored connection string of company sirketId (its SIRKETID as text;
// empty: no switch) for the rest of the run (SecilenBaglantiCumlesi). userCode and userId
// (-1: looked up by the code in the running company, or the logged-in user's without a
// code) name the workstation in the connection. A company without a string leaves DB as it
// is. A connection that cannot be made raises, masked, with DB back on the company it was on.
// Returns whether DB is connected.
bool SirketBaglantisiKur(const QString& sirketId, const QString& userCode, int userId);
// Adds the missing columns QUVELVERSION and MODUL to SIRKETLER (QUVELVERSION set to 1 where
// it is null) and makes SIRKETLER_YETKI when missing, on DBSetup. Errors of the columns
// reach the caller (also a missing SIRKETLER); one of SIRKETLER_YETKI is shown.
void UpgradeSirketlerSchema();
// Makes SIRKETLER on DBSetup and registers the running company database in it; an error is
// shown and ends it (a table that exists already gets no second row).
void AddCompany();

// The condition of the company list for a user: the program's module, and the companies
// whose SIRKETLER_YETKI names the user (",K01,K02,") or that have no such rows.
QString SirketListesiFiltresi(const QString& userCode);
// The login's list: program generation null or 1, and the condition above.
QString SirketListesiTamFiltresi(const QString& userCode);
// "major.minor.release.build" of the program: the application's version when it has one,
// the project's otherwise.
QString SirketBaglantisiSurumu();

// SQL Server statement texts.
namespace SirketSql {
// The three column statements of the upgrade, in order.
QStringList SutunGuncellemeleri();
QString YetkiTablosu();
QString SirketlerTablosu();
QString SirketEkle(const QString& name, const QString& connectionString);
}  // namespace SirketSql
