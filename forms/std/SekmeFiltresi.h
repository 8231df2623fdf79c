#pragma once
// What both standard forms share for their tab strips and stored field names: the check of
// a field name read from a definition, the value of a tab text ("&3 12:: Twelve") and the
// tab captions a stored query gives.
#include <QDate>
#include <QString>
#include <QStringList>

// A plain field name (letters, digits, "_"), the only kind a definition may paste into SQL.
bool AlanAdiGecerli(const QString& name);

struct SekmeDegeri {
  QString deger;         // the value: the text after the first blank, up to ": " / ":: "
  bool sayisal = false;  // the tab text held "::" (the value is meant as a number)
  bool hepsi = false;    // the value is the word "HEPSI" ("HEPSİ") or "ALL": no tab condition
};
SekmeDegeri SekmeMetniCoz(const QString& tabText);

// The literal of a tab value: a "::" value that reads as a number unquoted, anything else
// as a quoted text.
QString SekmeDegerLiterali(const SekmeDegeri& s);

class SqlDialect;
// The condition of one whole day on a date-time field: from its midnight up to the next one,
// so that rows with a time of day are listed too.
QString gunAraligi(const QString& field, const QDate& d, const SqlDialect& dialect);

// The tab captions of a stored query: "&1 <first column>", "&2 ..." per row. The query
// runs only when it is a single SELECT; refused or failing: ok false and nothing.
QStringList SekmeSorgusuOku(const QString& sql, bool* ok = nullptr, QString* hata = nullptr);
