#pragma once
// A dataset as a CSV file for the spreadsheet programs: every field, each value between
// double quotes and followed by ";" (quotes inside doubled), UTF-8 with a byte-order mark
// so both spreadsheet programs keep the Turkish letters.
#include <QString>

class TDDSet;

// The file name rule: the name part upper-cased (the folders stay as given), every ".XLS"
// and ".RPR" removed, ".csv" appended.
QString CSVDosyaAdi(const QString& fileName);
// A report's or list's name as an export's file name: every ".XLS" and ".RPR" (any case)
// taken out, so "GunlukTahsilatlar.Rpr" gives "GunlukTahsilatlar".
QString DisaAktarimKoku(const QString& name);
// A name for CSVKaydet that gives a file not yet in its folder (" (2)", " (3)" ...), reserved.
QString CSVBenzersizAd(const QString& fileName);
// Writes the file from the first row to the end; the dataset's position and its bound
// controls are restored. Per computer [Excel] "CSV formatini Open Office ile ac" "1" opens
// it. Raises EError when the file cannot be written. The file written.
QString CSVKaydet(const QString& fileName, TDDSet* ds);
