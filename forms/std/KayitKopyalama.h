#pragma once
// The copy of a list record both standard forms make.
#include <QStringList>
#include <QVariant>
#include <vector>

class TDDSet;

// Inserts a new record into ds with the current record's values, except: fields that are
// no data fields or read-only, NULL values, the fields of ignore, a field named "ID", any
// whose name holds "OTOID", AutoInc fields and a first field whose name holds "ID" (the
// key the new record gets anew). The copied record's values, one per field, come back;
// the dataset stays in insert state.
std::vector<QVariant> KaydiKopyala(TDDSet* ds, const QStringList& ignore = {});
