#pragma once
// The phone book's table REHBER of the company database, as the schema routines make and
// check it: COUNTER an identity key, the rest nullable text columns, a date of birth and
// the company's number. NOT is a reserved word and is always written in brackets.
#include <QList>
#include <QString>

#include "platform/sql/SqlDialect.h"

struct RehberAlani {
  const char* name;
  ColumnType type;
  int size;
  const char* label;  // UTF-8; empty: the column has no label of its own
};

// Every column in order, the key first.
const QList<RehberAlani>& RehberAlanlari();
TableDef RehberTablosu();
// Whether the phone book's list shows the column (all but ADRESTUR and FIRMAID).
bool RehberListeAlani(const QString& column);
// The list's column list for TDDSet::eColumns, NOT in brackets.
QString RehberListeKolonlari();
