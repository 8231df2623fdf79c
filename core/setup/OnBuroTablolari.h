#pragma once
// The hotel front-office tables and views the desk reads. They belong to the front-office
// programs and are never made by the desk; a company database without them (a new file,
// the wrong file) is named in one message instead of failing statement by statement.
#include <QString>
#include <QStringList>

class TNorvaneDB;

// REZKISI, RES, CIN, FOLYOISL, STOK, PTARIH and the views QFOLYOISL, QFO4_FOLYOISL.
QStringList OnBuroNesneleri();
// Those the database lacks, in that order (db null: FSDM->DB). A question that fails
// raises; it never counts as a missing table.
QStringList EksikOnBuroNesneleri(TNorvaneDB* db = nullptr);
// The one message naming the missing tables and views of a database.
QString EksikOnBuroMesaji(const QStringList& missing, const QString& database);
// The error box with that message (silent abort) when any is missing; nothing otherwise.
void OnBuroTablolariniDenetle(TNorvaneDB* db = nullptr);
