#pragma once
// The front office's business date (table PTARIH) and calendar helpers of the filters.
#include <QDate>
#include <QString>

// The business date: PTARIH's first row (stored today when the table is empty), or
// today when the night audit does not move it (ProgramTarihiGeceDegissin off). On SQLite
// the date read is kept until this connection writes anything or another connection (the
// night audit, another desk) commits; SQL Server reads it anew on every call.
// A company database without PTARIH (no front office) raises one sentence that says what
// to do, never a failed query.
QDate ProgramTarihi();
class TNorvaneDB;
bool PTarihTablosuVar(TNorvaneDB& db);
// SQLTarih of ProgramTarihi; SQLPTarih is the card desk's name for it.
QString SQLProgramTarihi();
QString SQLPTarih();

// The statements behind ProgramTarihi: the SELECT of the stored date, and the insert of a
// date that takes effect only while PTARIH is empty.
class SqlDialect;
QString PTarihSecSQL(const SqlDialect& dialect);
QString PTarihBosIseEkleSQL(const SqlDialect& dialect, const QDate& date);

QDate AyBasi(const QDate& d);
QDate AySonu(const QDate& d);
QDate YilBasi(const QDate& d);
QDate YilSonu(const QDate& d);
