#pragma once
// Descriptions of the tables of the setup database DUDEREVIDO, which the family's programs
// share (companies, language dictionary, options, report definitions, the transaction
// log). The setup table module (TFDMSETUPTABLO) is the list Module() gives; creating or
// upgrading the setup database runs the schema routines over it.
#include <QList>
#include <QPair>
#include <QString>

#include "platform/sql/SqlDialect.h"

namespace SetupTables {
TableDef Options();
TableDef Cities();
TableDef EfaturaFirma();
TableDef LangCode();
// The unique index LANGDICT_IDX is made by the language preparation, not with the table:
// SQL Server's form ignores duplicate keys, which no table description can say.
TableDef LangDict();
// The sentence tables of message and report translation: a sentence in upper case, and its
// translations per language (the key of LANGSENT comes from the counter).
TableDef LangSent();
TableDef LangSentD();
TableDef Reports();
// Report definitions: keyed by GUID, with REPORTID an identity column beside it.
TableDef RtReports();
TableDef RtUserRights();
// Companies: SIRKETCS holds the company's connection string, never with a password.
TableDef Sirketler();
// Which users see a company: KULLANICILAR is ",K01,K02," (a comma before and after).
TableDef SirketlerYetki();
TableDef KdvMuafTanim();
TableDef FaturaTevOran();
TableDef Locations();
TableDef Designes();
TableDef VergiKodlari();

// Every table of the setup database in the module's order (SAYACLAR first).
QList<TableDef> Module(SqlEngine engine);

// The rows LANGCODE starts with (code, name), in this order.
QList<QPair<QString, QString>> LangCodeSatirlari();
}  // namespace SetupTables
