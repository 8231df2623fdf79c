#pragma once
// The data module's spreadsheet exports: a dataset into a new .xlsx workbook in the export
// folder (never over an earlier one) with the system's heading block in rows 1 to 3, the
// field titles in row 5, the rows from row 6 and a sum row of the numeric columns. The rows
// are streamed, so a list read in windows is written whole with little memory.
#include <QString>

class TDDSet;

// The column letter of a column counted from 1: "A" for 0 or less, "ZZ" from 703 on.
QString ExcelKolonAdi(int column);

// Every field into the sheet "Norvane"; [Excel] "Exceli Açmadan Kaydet" other than "0"
// only saves it, "0" also opens it. Closes the data module's q afterwards. The file written.
QString ExceleAktar(TDDSet* ds, const QString& title);
// The visible fields into a sheet named after the title (ExcelSayfaAdi), widths fitted,
// with the balance formatting while FSDM->q5 is open; per computer [Excel] "CSV formatinda
// kaydet" "1" writes a CSV file instead, "Exceli acmadan kaydet" other than "0" does not
// open the workbook. The file written.
QString ListeExceleAktar(TDDSet* ds, const QString& title);

// The title without , \ / * [ ] ? ( ) : " and ', cut to 30 characters; "Norvane" when
// nothing is left.
QString ExcelSayfaAdi(const QString& title);

// The balance formatting of a list export while q5 is open, applied as the rows are
// written: bold A to G of rows whose column A holds 1 to 3 characters, the totals of q5
// (TBORC ... KTALACAKB) in D to G of the row after the data, A to C left-aligned and D to G
// right-aligned in the per-computer [Excele Aktarım] "Sayı Formatı" down to 4 rows below.
struct MizanExcelBicimle {
  explicit MizanExcelBicimle(TDDSet* q5);
  bool active = false;
  QString sayiFormati;
  // The totals of D, E, F and G; a column whose fields q5 lacks keeps the sum row's value.
  bool toplamVar[4] = {false, false, false, false};
  double toplam[4] = {0, 0, 0, 0};
  static bool kalin(const QString& textOfA) { return textOfA.size() >= 1 && textOfA.size() <= 3; }
};
