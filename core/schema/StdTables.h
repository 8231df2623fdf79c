#pragma once
// Descriptions of the framework's own tables, the one source from which both engines'
// DDL is generated.
#include <QList>

#include "platform/sql/SqlDialect.h"

class TNorvaneDB;

namespace StdTables {
TableDef Config();
// Counter rows: one per table or number series, SIRANO the next number to hand out.
TableDef Sayaclar();
// The change log; USER and TABLE are reserved words and always written in brackets.
TableDef Log();
// Menu tables of SQL Server mode.
TableDef TdMenu();
TableDef TdConnStr();
// Access tracking rows and the hotel's own details; created on demand.
TableDef Erisim();
TableDef Otel();
// The standard forms' definition rows (window sizes among them) and designed field layouts.
TableDef Formlar();
TableDef FormDetay();
// Users and rights groups of the login; USERID is an identity from creation (SQLite
// cannot add one later). SIFRESI is wide enough for a password digest.
TableDef User();
// Branches (SUBEID of USER) and the internal messages the login counts.
TableDef Subeler();
TableDef Mesaj();
// The business date: one row, one column, moved on by the front office's night audit.
TableDef PTarih();
// Every framework table the company database needs.
QList<TableDef> Company();
// Creates the tables that are missing; returns the names created.
QStringList CreateMissing(TNorvaneDB& db, const QList<TableDef>& tables);
bool Exists(TNorvaneDB& db, const QString& table);
}  // namespace StdTables
