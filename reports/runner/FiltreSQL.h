#pragma once
// The runner's SQL: the report's statement, the criteria rows, the typed extra conditions,
// sort and group texts made into the statement that runs, as a pure function of its input
// (no form, no connection). The file's SQL and the typed fragments get the report macros;
// the values go in as literals afterwards, so a value never changes what the SQL does.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class SqlDialect;

struct FiltreSatiri {
  QString alan;           // field name chosen in the row
  QString ilk, son;       // first and last value as typed
  bool veya = false;      // joined to the rows before it by OR
  bool sube = false;      // the locked branch row
};

struct FiltreGirdisi {
  QString sql;            // line 1 of the file
  QString layout;         // the layout text (field + ":N" / ":D" marks)
  QStringList layoutLines;  // the layout lines without line 1 (for the group mark)
  QList<FiltreSatiri> satirlar;
  QString ekSQL;          // a condition the program adds (the branch rule of invoices)
  QString ekWhere, siralama, grupla;
  bool sqlServer = false;
  const SqlDialect* dialect = nullptr;
  QString bugun;          // the business date as an SQL literal
  // The list right on a report name (the folio and management reports); null: granted.
  std::function<bool(const QString& name)> listeYetkisi;
};

struct FiltreSonucu {
  QString sql;            // the statement to run
  QString ekSQL;          // the conditions put after WHERE
  QString kosullar;       // " Koşullar : ..." for the report, empty without criteria
  QStringList layoutLines;  // the layout with the group mark, when a group field is given
  bool layoutDegisti = false;
};

// Raises EError (translated text) for a refused statement or a value of the wrong kind.
FiltreSonucu FiltreSQLHazirla(const FiltreGirdisi& in);

// The report macros: "BUGUN" as the business date, DATEDIFF(d for SQLite, double quotes
// as single quotes, "*'" as "%'".
QString SQLMakrolariniAc(const QString& sql, bool sqlServer, const QString& bugun);

// The expression an alias names in the SELECT list ("R.KODU AS KOD" gives "R.KODU"), else
// the name itself.
QString FiltreAlanCoz(const QString& sql, const QString& name);

// True for a text the runner runs as a query ("SELECT" or "TRANSFORM" at its start).
bool FiltreSorguMu(const QString& sql);
