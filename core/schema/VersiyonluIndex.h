#pragma once
// Indexes made once per version, beside the versioned views and routines.
#include <QString>
#include <QStringList>

class TNorvaneDB;

// An index made once per version: the gate [Guncelleme] "<index> <version>" in CONFIG closes
// when it is made (also when it was there already); a failure is tried again next time. The
// columns are written as given: quoted, with a collation where the engine needs one.
bool VersiyonluIndexYarat(const QString& version, const QString& table, const QString& index,
                          const QStringList& columns, TNorvaneDB* db = nullptr);
