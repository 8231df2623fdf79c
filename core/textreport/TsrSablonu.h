#pragma once
// The default text layout of a grid ("Tsr\" + a file name): a heading block with the
// date, time and user slots and the company lines, the report title, the column captions,
// their underline and one band line of the grid's columns. Written once; a layout that
// exists is the user's and stays.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/textreport/ListeKolonlari.h"


// The first line's fixed company text of default text layouts.
inline constexpr const char* TSRFirmaMetni = "NORVANE GISEMO";

// Writes the default text layout "Tsr\"file for a grid's columns when it is missing.
void TSRSablonuYarat(const QList<TSRKolon>& columns, const QString& file, const QString& title);
// The lines TSRSablonuYarat writes.
QStringList TSRSablonSatirlari(const QList<TSRKolon>& columns, const QString& title);
