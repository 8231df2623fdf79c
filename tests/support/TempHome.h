#pragma once
// A fresh home in a temporary folder for one test: the demo front-office schema and the
// framework tables in an SQLite company database, and the program-wide state reset.
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TFSDM;

class TempHome {
 public:
  // withDemo false gives an empty home (no Database.ini, no databases).
  explicit TempHome(bool withDemo = true);
  ~TempHome();
  QString path() const { return dir_.path(); }
  QString file(const QString& rel) const;
  QString companyDb() const { return file(QStringLiteral("DB/GISEMO.sqlite")); }
  // Writes a Database.ini key.
  void setIni(const QString& section, const QString& key, const QString& value) const;

 private:
  QTemporaryDir dir_;
};

// Resets the program-wide state a test may have changed (config cache, globals).
void ResetProgramState();

// Runs one SQL statement on a separate connection to the file, with the program's SQLite
// extensions, and returns the first column of the first row (tests read what the program
// wrote without its caches).
QVariant SqlValue(const QString& dbFile, const QString& sql);
int SqlCount(const QString& dbFile, const QString& sql);
void SqlExec(const QString& dbFile, const QString& sql);

#include <ostream>
// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
