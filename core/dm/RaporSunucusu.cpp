/*
 * Points a connection at the central report store, either on a server or in a local file. The file
 * path decides: when it is empty the server's connection string is used. Nothing is opened here;
 * the file is attached when the caller opens the connection.
 */
#include "core/dm/RaporSunucusu.h"

#include <QFileInfo>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqliteExtensions.h"

namespace {
const QString kRapor = QStringLiteral("NORVANE Rapor Sunucusu");
}

QString NorvaneRaporSunucusuDosyasi() {
  DatabaseIniKoru();
  // A server name wins over a file; one of blanks only counts as none.
  if (!DatabaseIniOku(kRapor, QStringLiteral("Server Name"), QString()).trimmed().isEmpty()) return {};
  const QString file = DatabaseIniOku(kRapor, QStringLiteral("Veri Tabanı Dosyası"), QString()).trimmed();
  return file.isEmpty() ? QString() : Paths::local(file);
}

void NorvaneRaporSunucusuAyarla(TNorvaneDB& db) {
  db.Close();
  const QString file = NorvaneRaporSunucusuDosyasi();
  if (file.isEmpty()) {
    db.ConnectionString = NorvaneRaporSunucusuBaglantiCumlesi();
    // Clears the hook of an earlier file set-up, which would otherwise run on the server
    // connection.
    db.AfterConnect = nullptr;
    return;
  }
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=:memory:;Persist Security Info=False");
  // The in-memory database starts empty on each connect, so the attach belongs in this hook. The
  // path is captured by value because the hook outlives this call.
  db.AfterConnect = [file](TNorvaneDB& c) {
    // Attaching would make a missing file: an empty store is no store.
    if (!QFileInfo(file).isFile())
      throw EDatabaseError(QStringLiteral("Rapor sunucusu veritabanı dosyası bulunamadı: %1").arg(file),
                           SqlErrorClass::LostConnection);
    QSqlDatabase h = c.database();
    QString err;
    if (!SqliteExtensions::attach(h, file, QStringLiteral("STD_REPORTS"), &err))
      throw EDatabaseError(QStringLiteral("Rapor sunucusu veritabanı açılamadı (%1): %2").arg(file, err),
                           SqlErrorClass::LostConnection);
  };
}
