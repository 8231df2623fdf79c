#include "desk/DemoReports.h"

#include <QDir>
#include <QFile>

#include "core/data/NorvaneDB.h"
#include "core/sql/SqlLiterals.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"

namespace DemoRaporlari {

bool Kur(const QString& companyDb, QString* error) {
  const QString folder = Paths::local(QStringLiteral("FR3"));
  QString reason;
  if (!SafeFile::makeFolder(folder, &reason)) {
    if (error) *error = SafeFile::message(folder, reason);
    return false;
  }
  for (const char* name : {Dekont, KasaHesap}) {
    const QString file = QString::fromLatin1(name);
    QFile src(QStringLiteral(":/reports/") + file);
    const QString target = QDir(folder).filePath(file);
    if (!src.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("Rapor tasarımı kurulamadı: ") + target;
      return false;
    }
    if (!SafeFile::replace(target, src.readAll(), &reason)) {
      if (error) *error = SafeFile::message(target, reason);
      return false;
    }
  }
  TNorvaneDB db(QStringLiteral("DemoReports"));
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + companyDb;
  try {
    db.Open();
    db.Exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (") +
            SQLTirnak(QStringLiteral("GISEMO")) + QLatin1Char(',') + SQLTirnak(QStringLiteral("ftp")) + QLatin1Char(',') +
            SQLTirnak(QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle")) + QStringLiteral(",'0')"));
  } catch (const EError& e) {
    if (error) *error = e.message();
    return false;
  }
  db.Close();
  return true;
}

}  // namespace DemoRaporlari
