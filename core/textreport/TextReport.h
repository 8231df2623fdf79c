#pragma once
// The fixed-width text reports: a layout from "TSR/" filled with data and sent to the output
// kind ListeCiktiTuru names (0 screen, 1 report preview, 2 spreadsheet, 3 text file, 4 layout
// design, 5 XML or file report, 9 raw printer).
#include <QString>
#include <QStringList>

class TDDSet;

// d1: header data of the ordinary lines, d2: rows of the band (either may be null);
// printer: the raw printer's name or part of it (empty: the chooser asks). False when the
// layout was opened for design instead.
bool ListeCiktisiAl(const QString& layoutName, TDDSet* d1, TDDSet* d2, const QString& printer = {});

// The layout filled as ListeCiktisiAl fills it, without any output.
QStringList ListeDoldur(const QString& layoutName, TDDSet* d1, TDDSet* d2);

// "TSR/" + the first 8 characters of formName + ".Rpf", one line per field, unless the file
// exists. Errors are shown.
void RPFSablonuYarat(TDDSet* ds, const QString& formName);
