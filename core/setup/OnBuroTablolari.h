#pragma once
// The hotel front-office tables and views the desk reads. They belong to the front-office
// programs and are never made by the desk; a company database without them (a new file,
// the wrong file) is named in one message instead of failing statement by statement.
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/data/NorvaneDB.h"

// REZKISI, RES, CIN, FOLYOISL, STOK, PTARIH and the views QFOLYOISL, QFO4_FOLYOISL.
QStringList OnBuroNesneleri();
// Those the database lacks, in that order (db null: FSDM->DB). A question that fails
// raises; it never counts as a missing table.
QStringList EksikOnBuroNesneleri(TNorvaneDB* db = nullptr);
// The one message naming the missing tables and views of a database.
QString EksikOnBuroMesaji(const QStringList& missing, const QString& database);
// The error box with that message (silent abort) when any is missing; nothing otherwise.
void OnBuroTablolariniDenetle(TNorvaneDB* db = nullptr);

// An SQLite file that is not a company database: it has neither the framework's settings
// table (an earlier start on it, or the data-source dialog's "new" path made it) nor the
// front office's tables. Read without the engine writing (no side files, nothing into an
// empty file): the missing front-office tables and views; empty when the file is a
// company database or is not to be judged here (missing, damaged, in use right now).
QStringList SqliteSirketDosyasiEksikleri(const QString& file);
// The same judgement of the names of a file's tables and views, upper case.
QStringList SirketNesneleriEksikleri(const QSet<QString>& names);
QString SirketVeritabaniDegilMesaji(const QString& file, const QStringList& missing);

// The refusal of such a file: told once like a damaged database, nothing written into it.
class ESirketVeritabaniDegil : public EDatabaseError {
 public:
  ESirketVeritabaniDegil(const QString& file, const QStringList& missing)
      : EDatabaseError(SirketVeritabaniDegilMesaji(file, missing), SqlErrorClass::Other) {}
};
