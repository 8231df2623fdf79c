/*
 * Installs the report files of a demo home and adds the database rows that go with them. Kur first
 * copies the designs and text reports from the program's own resources into the home's folders,
 * then opens the company database named by its path, writes the CONFIG row and, when asked, the
 * turnstile passes. A step that fails ends the call with a reason in error; the files copied
 * before it are not removed here.
 */
#include "desk/DemoReports.h"

#include <QDir>
#include <QFile>

#include "core/data/NorvaneDB.h"
#include "core/sql/SqlLiterals.h"
#include "desk/GisemoTablolari.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"

namespace DemoRaporlari {

bool Kur(const QString& companyDb, QString* error, bool withCards) {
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
  // Both folders get reports of the same names, each from its own resource folder, so
  // :/reports/RPR and :/reports/RprSS must both hold every name in GunlukRaporlar; one missing
  // resource fails the whole call.
  for (const char* sub : {"RPR", "RprSS"}) {
    const QString dir = Paths::local(QString::fromLatin1(sub));
    if (!SafeFile::makeFolder(dir, &reason)) {
      if (error) *error = SafeFile::message(dir, reason);
      return false;
    }
    for (const char* name : GunlukRaporlar) {
      QFile src(QStringLiteral(":/reports/%1/%2").arg(QLatin1String(sub), QLatin1String(name)));
      const QString target = QDir(dir).filePath(QString::fromLatin1(name));
      if (!src.open(QIODevice::ReadOnly) || !SafeFile::replace(target, src.readAll(), &reason)) {
        if (error) *error = QStringLiteral("Rapor kurulamadı: ") + target;
        return false;
      }
    }
  }
  TNorvaneDB db(QStringLiteral("DemoReports"));
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + companyDb;
  try {
    db.Open();
    db.Exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (") +
            SQLTirnak(QStringLiteral("GISEMO")) + QLatin1Char(',') + SQLTirnak(QStringLiteral("ftp")) + QLatin1Char(',') +
            SQLTirnak(QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle")) + QStringLiteral(",'0')"));
    // Turnstile passes of the demo cards on the demo days.
    if (withCards) GisemoTablolariniYarat(&db);
    // Joins the fixed passes to REZKISI, so a pass is written only where its card row exists. SURE
    // is 0 on the way in and the minutes since that entry on the way out: 10:20 to 12:05 gives
    // 105, 11:10 to 16:30 gives 320.
    if (withCards) db.Exec(QStringLiteral(
        "INSERT INTO GisemoResGecis (KNO, REZKISIID, TARIH, SAAT, GIRISCIKIS, SURE) "
        "SELECT 2, R.REZKISIID, P.TARIH, P.SAAT, P.YON, P.SURE FROM REZKISI AS R JOIN ("
        "SELECT 2 AS ID, '2026-01-10 00:00:00' AS TARIH, '2026-01-10 10:20:00' AS SAAT, 'GIRIS' AS YON, 0 AS SURE "
        "UNION ALL SELECT 2, '2026-01-10 00:00:00', '2026-01-10 12:05:00', 'CIKIS', 105 "
        "UNION ALL SELECT 3, '2026-01-11 00:00:00', '2026-01-11 11:10:00', 'GIRIS', 0 "
        "UNION ALL SELECT 3, '2026-01-11 00:00:00', '2026-01-11 16:30:00', 'CIKIS', 320) AS P ON P.ID = R.REZKISIID"));
  } catch (const EError& e) {
    if (error) *error = e.message();
    return false;
  }
  db.Close();
  return true;
}

}  // namespace DemoRaporlari
