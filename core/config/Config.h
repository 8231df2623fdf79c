#pragma once
// The configuration store: settings in table CONFIG addressed by program code, section
// and key, created with their default on first read and cached for the run; per-computer
// sections; local INI files, per-form "Tnm\" files and "Actions\" logs in the home.
#include <QString>

#include "platform/sql/SqlDialect.h"

// value receives the setting; on a failed read it keeps what it held and nothing is cached.
// A setting read for the first time gets its row with the default, never inside a
// transaction: inside one the row is written once the transaction has ended.
void ConfigOku(const QString& section, const QString& key, const QString& def, const QString& prog, QString& value);
void ConfigDegeriOku(const QString& section, const QString& key, const QString& def, const QString& prog,
                     QString& value);
// The start-up's own short transaction of defaults: while one of these lives, a setting
// read for the first time gets its row at once, inside the open transaction.
class ConfigVarsayilanKapsami {
 public:
  ConfigVarsayilanKapsami();
  ~ConfigVarsayilanKapsami();
  ConfigVarsayilanKapsami(const ConfigVarsayilanKapsami&) = delete;
  ConfigVarsayilanKapsami& operator=(const ConfigVarsayilanKapsami&) = delete;
};
// Returning form: a failed read gives the default.
QString ConfigOku(const QString& section, const QString& key, const QString& def = {}, const QString& prog = {});
// A switch setting is on when its text is exactly "1" (what the settings forms write).
inline bool AyarAcik(const QString& value) { return value == QLatin1String("1"); }
// Replaces the setting's rows by one. Inside the caller's transaction it keeps the row
// whatever happens (a failure undoes only itself), and the cache takes the new value only
// when the caller's outermost transaction commits. A failure is shown as a message.
void ConfigYaz(const QString& section, const QString& key, const QString& value);

void PCConfigOku(const QString& section, const QString& key, const QString& def, QString& value);
QString PCConfigOku(const QString& section, const QString& key, const QString& def = {});
void PCConfigYaz(const QString& section, const QString& key, const QString& value);
// The per-computer section name: computer name, "-", section.
QString PCSection(const QString& section);

// Cache of this program's settings (section + " " + key).
void ConfigHafizayaEkle(const QString& section, const QString& key, const QString& value);
bool ConfigHafizadanOku(const QString& section, const QString& key, QString& value);
void ConfigHafizadanSil(const QString& section, const QString& key);
bool ConfigHafizaTemizle();
// Every stored setting of the program, read into the cache in one query (the start-up's
// settings then need no query each). A setting stored more than once (in any letter case)
// is left to its own read, which takes the oldest row; a missing one too, which inserts
// its default. Returns the number cached; a database that cannot be read caches nothing.
int ConfigHepsiniOku(const QString& prog = {});

// INI files in the home: file name without ".Ini".
void IniOku(const QString& file, const QString& section, const QString& key, const QString& def, QString& value);
QString IniOku(const QString& file, const QString& section, const QString& key, const QString& def = {});
void IniYaz(const QString& file, const QString& section, const QString& key, const QString& value);
QString DatabaseIniOku(const QString& section, const QString& key, const QString& def = {});
void DatabaseIniYaz(const QString& section, const QString& key, const QString& value);

void TnmOku(const QString& name, const QString& section, const QString& key, const QString& def, QString& value);
QString TnmOku(const QString& name, const QString& section, const QString& key, const QString& def = {});

void AksiyonKaydet(const QString& file, const QString& text);

// The insert of a setting's default when its row is missing.
QString VarsayilanEkleSQL(SqlEngine engine, const QString& prog, const QString& section, const QString& key,
                          const QString& def);

// Statistics for tests and the trace: database reads of CONFIG since start.
int ConfigVeritabaniOkumaSayisi();
