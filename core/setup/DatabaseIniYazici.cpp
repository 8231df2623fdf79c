/*
 * Changes one key of the INI file by loading it whole, editing it and saving it; the database file
 * key goes through the same writer. Reading that key back treats a failed load as an empty value
 * instead of raising.
 */
#include "core/setup/DatabaseIniYazici.h"

#include "core/dm/ConnectionSettings.h"
#include "core/dm/SDMState.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Errors.h"

namespace {
const QString kDosyaAnahtari = QStringLiteral("Veri Tabanı Dosyası");
}

void DatabaseIniAnahtarYaz(const QString& section, const QString& key, const QString& value) {
  DatabaseIniKoru();
  const QString path = DatabaseIniYolu();
  IniFile ini(path);
  // Stop before the write: a save after a failed load could replace the file with one holding just
  // this key.
  if (!ini.load()) throw EError(QStringLiteral("Dosya okunamadı: ") + path);
  ini.writeString(section, key, value);
  if (!ini.save())
    throw EError(QStringLiteral("Dosyaya yazılamadı: ") + path + QStringLiteral(" (") + ini.errorString() +
                 QLatin1Char(')'));
  DatabaseIniKoru();
}

void VeriTabaniDosyasiYaz(const QString& relativeFile) {
  DatabaseIniAnahtarYaz(AccessDosyaBolumu, kDosyaAnahtari, relativeFile);
}

QString VeriTabaniDosyasiOku() {
  IniFile ini(DatabaseIniYolu());
  if (!ini.load()) return {};
  return ini.readString(AccessDosyaBolumu, kDosyaAnahtari);
}
