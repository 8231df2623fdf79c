#pragma once
// The table of stored report designs, REPORTS in the setup database: its preparation,
// the statements the chooser runs on it, and the one form its GUIDs take.
#include <QString>
#include <QStringList>

#include "platform/sql/SqlDialect.h"

class TNorvaneDB;
struct ModulRaporListesi;

// The family's module code of this program.
inline constexpr int RaporModulKodu = 0;

// A GUID as this program keeps and compares it: no braces, no blanks, upper case.
QString RaporGuid(const QString& text);
// The form the family's service speaks: in braces.
QString RaporServisGuid(const QString& text);
// A new GUID in the kept form.
QString YeniRaporGuid();

// The table as a neutral description (the setup database's own).
TableDef RaporTablosuTanimi();

// Makes REPORTS when missing (on db, default FSDM->DBSetup). An older layout that still
// has an ID column is kept under a dated name and the user is told once. Returns the kept
// copy's name, empty when there was none.
QString RaporTablosuHazirla(TNorvaneDB* db = nullptr);

// The statements, as they go to SQL Server; the embedded engine gets them through the
// connection's statement adapter.
namespace RaporSql {
// The older layout kept under that name when REPORTS still has an ID column.
QString EskiTabloyuSakla(const QString& keptName);
// The table's definition text (the columns, with the closing parenthesis).
QString KolonTanimlari();
// The three default constraints in one batch.
QString Varsayilanlar();
QString OpenReportsQuery(const QString& uuid, const QString& name, const QString& formClass);
QString ReportNameExists(const QString& name, const QString& formClass);
QString Kopyala(const QString& newUuid, const QString& name, const QString& uuid);
// Download: whether the row is there, and its insert (on the company connection, the
// setup database named).
QString IndirilenVarMi(const QString& name, const QString& uuid);
QString IndirilenEkle(const QString& uuid, int modulId, const QString& formClass, const QString& name,
                      const QString& xml);
}  // namespace RaporSql
