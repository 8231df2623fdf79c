#include "core/config/Config.h"
#include "core/config/IniVarsayilanlari.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>

#include "core/data/NorvaneDB.h"
#include "core/data/WriteScope.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqlDialect.h"

namespace {

QHash<QString, QString>* g_cache = nullptr;
int g_dbReads = 0;
int g_defaultsScope = 0;

QHash<QString, QString>& cache() {
  if (!g_cache) g_cache = new QHash<QString, QString>();
  return *g_cache;
}

// The program code is part of the key: another program's row of the same section and
// key is a different setting.
QString cacheKey(const QString& prog, const QString& section, const QString& key) {
  return prog + QChar(0x1F) + section + QLatin1Char(' ') + key;
}

// INI values share the map but never a key with CONFIG settings.
QString iniCacheKey(const QString& file, const QString& section, const QString& key) {
  return QStringLiteral("\x1E") + file.toUpper() + QChar(0x1F) + section + QLatin1Char(' ') + key;
}

QString effectiveProg(const QString& prog) { return prog.isEmpty() ? ProgramKodu : prog; }

void status(const QString& text) {
  DurumYaz(text, 0);
}

const QString kSentinel = QStringLiteral("#YOK!#");

QString iniPath(const QString& file) { return Paths::local(file + QStringLiteral(".Ini")); }

// Defaults of INI keys held for one save while an IniVarsayilanKapsami lives.
struct IniVarsayilani {
  QString file, section, key, value;
};
int g_iniScope = 0;
QList<IniVarsayilani> g_iniPending;

const IniVarsayilani* pendingIniDefault(const QString& file, const QString& section, const QString& key) {
  for (const IniVarsayilani& p : g_iniPending)
    if (p.file.compare(file, Qt::CaseInsensitive) == 0 && p.section.compare(section, Qt::CaseInsensitive) == 0 &&
        p.key.compare(key, Qt::CaseInsensitive) == 0)
      return &p;
  return nullptr;
}

// Each file loaded as it is now (found again by its name: it may have been made meanwhile)
// and saved once; a key that is there by now is left alone.
void writePendingIniDefaults() {
  const QList<IniVarsayilani> pending = std::move(g_iniPending);
  g_iniPending.clear();
  QStringList done;
  for (const IniVarsayilani& first : pending) {
    if (done.contains(first.file, Qt::CaseInsensitive)) continue;
    done << first.file;
    IniFile ini(iniPath(first.file));
    if (!ini.load()) continue;
    bool changed = false;
    for (const IniVarsayilani& p : pending) {
      if (p.file.compare(first.file, Qt::CaseInsensitive) != 0) continue;
      if (ini.readString(p.section, p.key, kSentinel) != kSentinel) continue;
      ini.writeString(p.section, p.key, p.value);
      changed = true;
    }
    if (changed) ini.save();  // a read-only home still yields the defaults
  }
}

void writeIni(const QString& path, const QString& section, const QString& key, const QString& value) {
  writePendingIniDefaults();
  IniFile ini(path);
  if (!ini.load()) throw EError(QStringLiteral("Dosya okunamadı: ") + path);
  ini.writeString(section, key, value);
  if (!ini.save()) throw EError(QStringLiteral("Dosyaya yazılamadı: ") + path + QStringLiteral(" (") + ini.errorString() + QLatin1Char(')'));
}

// VarsayilanEkleSQL with the values bound: one prepared statement for every new setting.
const QString kVarsayilanEkleBagli = QStringLiteral(
    "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT ?,?,?,? WHERE NOT "
    "EXISTS (SELECT 1 FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?)");

// The row of a setting read for the first time, with its default, unless one is there by
// now; the rows inserted.
int varsayilanSatiriEkle(TNorvaneDB& db, const QString& prog, const QString& section, const QString& key,
                         const QString& def) {
  if (db.engine() == SqlEngine::Sqlite) return db.Run(kVarsayilanEkleBagli, {prog, section, key, def, prog, section, key});
  // SQL Server keeps its lock hints in the composed text.
  return db.Run(VarsayilanEkleSQL(db.engine(), prog, section, key, def));
}

void insertDefault(TNorvaneDB& db, const QString& prog, const QString& section, const QString& key, const QString& def) {
  try {
    varsayilanSatiriEkle(db, prog, section, key, def);
  } catch (const EError& e) {
    status(QStringLiteral("Config tablosuna yazilamadi: ") + e.message());
  }
}

}  // namespace

int ConfigVeritabaniOkumaSayisi() { return g_dbReads; }

ConfigVarsayilanKapsami::ConfigVarsayilanKapsami() { ++g_defaultsScope; }
ConfigVarsayilanKapsami::~ConfigVarsayilanKapsami() { --g_defaultsScope; }

void IniVarsayilanlariniSimdiYaz() {
  try {
    writePendingIniDefaults();
  } catch (...) {
    g_iniPending.clear();
  }
}

IniVarsayilanKapsami::IniVarsayilanKapsami() { ++g_iniScope; }
IniVarsayilanKapsami::~IniVarsayilanKapsami() {
  if (--g_iniScope > 0) return;
  IniVarsayilanlariniSimdiYaz();
}

QString VarsayilanEkleSQL(SqlEngine engine, const QString& prog, const QString& section, const QString& key,
                          const QString& def) {
  // One statement that inserts only a missing row: desks starting together never double it.
  // On SQL Server the check holds its range lock until the insert.
  const QString hint = SqlDialect::create(engine)->rangeLockHint();
  return QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT ") + SQLTirnak(prog) +
         QLatin1Char(',') + SQLTirnak(section) + QLatin1Char(',') + SQLTirnak(key) + QLatin1Char(',') + SQLTirnak(def) +
         QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM CONFIG") + hint + QStringLiteral(" WHERE PROGNAME=") +
         SQLTirnak(prog) + QStringLiteral(" AND SECTIONSTR=") + SQLTirnak(section) + QStringLiteral(" AND KEYNAME=") +
         SQLTirnak(key) + QLatin1Char(')');
}

namespace {

// Inside the start-up's transaction on SQLite the writer lock is held, so no other desk
// writes CONFIG meanwhile: a missing setting's row is inserted first, and only a setting
// whose row was there after all (another letter case, doubled) is read. One bound
// statement instead of a composed read and a composed insert for each new setting.
// Returns whether the row was inserted; false also when the insert could not run.
bool insertedUnderLock(TNorvaneDB& db, const QString& prog, const QString& section, const QString& key,
                       const QString& def) {
  if (g_defaultsScope == 0 || db.engine() != SqlEngine::Sqlite || !db.InTransaction()) return false;
  try {
    return varsayilanSatiriEkle(db, prog, section, key, def) == 1;
  } catch (const EDatabaseError& e) {
    if (e.errorClass() == SqlErrorClass::Damaged) throw;
    return false;  // read as before, which reports what is wrong
  }
}

}  // namespace

void ConfigDegeriOku(const QString& section, const QString& key, const QString& def, const QString& progIn,
                     QString& value) {
  if (!FSDM) return;
  const QString prog = effectiveProg(progIn);
  const QString ck = cacheKey(prog, section, key);
  auto& c = cache();
  if (auto it = c.constFind(ck); it != c.constEnd()) {
    value = *it;
    return;
  }
  if (insertedUnderLock(*FSDM->DB, prog, section, key, def)) {
    value = def;
    if (KonfigurasyonGoster && SQLIzlemeAktif) SQLIzle(section + QStringLiteral(" : ") + key + QStringLiteral(" : ") + value);
    c.insert(ck, value);
    return;
  }
  const QString sql = QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=") + SQLTirnak(prog) +
                      QStringLiteral(" AND SECTIONSTR=") + SQLTirnak(section) + QStringLiteral(" AND KEYNAME=") +
                      SQLTirnak(key) + QStringLiteral(" ORDER BY CONFIGID");
  // Of doubled rows the oldest wins, on every engine, as the editor tells.
  TNorvaneDB& db = *FSDM->DB;
  bool found = false;
  QString stored;
  try {
    ++g_dbReads;
    QSqlQuery q = db.Exec(sql);
    if (q.next()) {
      found = true;
      stored = q.value(2).isNull() ? QString() : q.value(2).toString();
    }
  } catch (const EDatabaseError& e) {
    // A damaged file is never read as "not set": its defaults would be written into it.
    if (e.errorClass() == SqlErrorClass::Damaged) throw;
    return;
  } catch (const std::exception&) {
    // An unreachable database leaves the value as it was and caches nothing, so the
    // next read tries again.
    return;
  }
  if (found) {
    value = stored;
  } else {
    // Never inside a user's transaction: its rollback would take the row along, and the
    // insert would hold the writer lock for the rest of it.
    if (g_defaultsScope > 0) insertDefault(db, prog, section, key, def);
    else db.AfterTransaction([prog, section, key, def](bool) {
      // Not on a connection being closed: a later run inserts it then.
      if (FSDM && FSDM->DB->Connected()) insertDefault(*FSDM->DB, prog, section, key, def);
    });
    value = def;
  }
  if (KonfigurasyonGoster && SQLIzlemeAktif) SQLIzle(section + QStringLiteral(" : ") + key + QStringLiteral(" : ") + value);
  if (!c.contains(ck)) c.insert(ck, value);
}

int ConfigHepsiniOku(const QString& progIn) {
  if (!FSDM) return 0;
  const QString prog = effectiveProg(progIn);
  struct Row {
    QString section, key, value;
  };
  QList<Row> rows;
  // Letter case folded as loosely as the table's collation may compare.
  QHash<QString, int> seen;
  auto fold = [](const QString& s) {
    QString f = s.toCaseFolded();
    f.replace(QChar(0x0131), QLatin1Char('i')).replace(QStringLiteral("i\u0307"), QStringLiteral("i"));
    return f;
  };
  try {
    ++g_dbReads;
    QSqlQuery q = FSDM->DB->Exec(QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=") +
                                 SQLTirnak(prog));
    while (q.next()) {
      Row r{q.value(0).toString(), q.value(1).toString(), q.value(2).isNull() ? QString() : q.value(2).toString()};
      ++seen[fold(r.section) + QChar(0x1F) + fold(r.key)];
      rows.push_back(std::move(r));
    }
  } catch (const EDatabaseError& e) {
    if (e.errorClass() == SqlErrorClass::Damaged) throw;
    return 0;
  } catch (const std::exception&) {
    return 0;
  }
  auto& c = cache();
  int cached = 0;
  for (const Row& r : rows) {
    if (seen.value(fold(r.section) + QChar(0x1F) + fold(r.key)) != 1) continue;
    const QString ck = cacheKey(prog, r.section, r.key);
    if (c.contains(ck)) continue;
    c.insert(ck, r.value);
    ++cached;
  }
  return cached;
}

void ConfigOku(const QString& section, const QString& key, const QString& def, const QString& prog, QString& value) {
  ConfigDegeriOku(section, key, def, prog, value);
}

QString ConfigOku(const QString& section, const QString& key, const QString& def, const QString& prog) {
  QString v = def;
  ConfigDegeriOku(section, key, def, prog, v);
  return v;
}

void ConfigYaz(const QString& section, const QString& key, const QString& value) {
  if (!FSDM) return;
  TNorvaneDB& db = *FSDM->DB;
  const QString prog = ProgramKodu;
  const QString where = QStringLiteral(" WHERE PROGNAME=") + SQLTirnak(prog) + QStringLiteral(" AND SECTIONSTR=") +
                        SQLTirnak(section) + QStringLiteral(" AND KEYNAME=") + SQLTirnak(key);
  try {
    // Delete and insert together: a failed insert must not leave the setting without a
    // row. Inside the caller's transaction a savepoint keeps the row whatever happens.
    WriteScope scope(db);
    db.Exec(QStringLiteral("DELETE FROM CONFIG") + where);
    db.Exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (") + SQLTirnak(prog) +
            QLatin1Char(',') + SQLTirnak(section) + QLatin1Char(',') + SQLTirnak(key) + QLatin1Char(',') +
            SQLTirnak(value) + QLatin1Char(')'));
    scope.Commit();
  } catch (const EAbort&) {
    throw;
  } catch (const EError& e) {
    MesajGoster(e.message());
    return;
  }
  // The cache follows the table: the new value once it is committed, the table's own
  // (read again) after the caller's rollback.
  const QString ck = cacheKey(prog, section, key);
  cache().remove(ck);
  db.AfterTransaction([ck, value](bool committed) {
    if (committed) cache().insert(ck, value);
    else cache().remove(ck);
  });
}

QString PCSection(const QString& section) { return BilgisayarAdi() + QLatin1Char('-') + section; }

void PCConfigOku(const QString& section, const QString& key, const QString& def, QString& value) {
  ConfigOku(PCSection(section), key, def, QString(), value);
}

QString PCConfigOku(const QString& section, const QString& key, const QString& def) {
  return ConfigOku(PCSection(section), key, def);
}

void PCConfigYaz(const QString& section, const QString& key, const QString& value) {
  ConfigYaz(PCSection(section), key, value);
  ConfigHafizadanSil(PCSection(section), key);
}

void ConfigHafizayaEkle(const QString& section, const QString& key, const QString& value) {
  const QString ck = cacheKey(ProgramKodu, section, key);
  if (!cache().contains(ck)) cache().insert(ck, value);
}

bool ConfigHafizadanOku(const QString& section, const QString& key, QString& value) {
  auto& c = cache();
  if (!ParametreleriHafizadaTut) return false;
  auto it = c.constFind(cacheKey(ProgramKodu, section, key));
  if (it == c.constEnd()) return false;
  value = *it;
  return true;
}

void ConfigHafizadanSil(const QString& section, const QString& key) {
  if (!g_cache) return;
  g_cache->remove(cacheKey(ProgramKodu, section, key));
}

bool ConfigHafizaTemizle() {
  if (!g_cache) return false;
  g_cache->clear();
  return true;
}

void IniOku(const QString& file, const QString& sectionIn, const QString& keyIn, const QString& def, QString& value) {
  const QString section = sectionIn.isEmpty() ? QStringLiteral("XXX") : sectionIn;
  const QString key = keyIn.isEmpty() ? QStringLiteral("XXX") : keyIn;
  const bool cacheable = !file.toUpper().startsWith(QLatin1String("DATA"));
  const QString ck = iniCacheKey(file, section, key);
  if (cacheable && ParametreleriHafizadaTut) {
    auto it = cache().constFind(ck);
    if (it != cache().constEnd()) {
      value = *it;
      return;
    }
  }
  try {
    const QString path = iniPath(file);
    IniFile ini(path);
    if (!ini.load()) {
      value = def;
      return;
    }
    QString v = ini.readString(section, key, kSentinel);
    if (v == kSentinel) {
      if (g_iniScope > 0) {
        const IniVarsayilani* held = pendingIniDefault(file, section, key);
        v = held ? held->value : def;
        if (!held) g_iniPending.push_back({file, section, key, def});
      } else {
        v = def;
        ini.writeString(section, key, def);
        ini.save();  // a read-only home still yields the default
      }
    }
    value = v;
  } catch (...) {
    value = def;
    return;
  }
  if (cacheable && ParametreleriHafizadaTut) cache().insert(ck, value);
}

QString IniOku(const QString& file, const QString& section, const QString& key, const QString& def) {
  QString v;
  IniOku(file, section, key, def, v);
  return v;
}

void IniYaz(const QString& file, const QString& sectionIn, const QString& keyIn, const QString& value) {
  const QString section = sectionIn.isEmpty() ? QStringLiteral("XXX") : sectionIn;
  const QString key = keyIn.isEmpty() ? QStringLiteral("XXX") : keyIn;
  writeIni(iniPath(file), section, key, value);
  if (g_cache) g_cache->remove(iniCacheKey(file, section, key));
}

QString DatabaseIniOku(const QString& section, const QString& key, const QString& def) {
  return IniOku(QStringLiteral("Database"), section, key, def);
}

void DatabaseIniYaz(const QString& section, const QString& key, const QString& value) {
  IniYaz(QStringLiteral("Database"), section, key, value);
}

void TnmOku(const QString& name, const QString& sectionIn, const QString& keyIn, const QString& def, QString& value) {
  const QString section = sectionIn.isEmpty() ? QStringLiteral("XXX") : sectionIn;
  const QString key = keyIn.isEmpty() ? QStringLiteral("XXX") : keyIn;
  const QString path = Paths::local(QStringLiteral("Tnm\\") + name + QStringLiteral(".Tnm"));
  IniFile ini(path);
  ini.load();
  QString v = ini.readString(section, key);
  if (v.isEmpty()) {
    v = def;
    writeIni(path, section, key, def);
  }
  value = v;
}

QString TnmOku(const QString& name, const QString& section, const QString& key, const QString& def) {
  QString v;
  TnmOku(name, section, key, def, v);
  return v;
}

void AksiyonKaydet(const QString& fileIn, const QString& text) {
  try {
    QString file = fileIn;
    file.replace(QLatin1Char('/'), QLatin1Char('.'));
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    file = QFileInfo(file).fileName();
    const QString folder = Paths::local(QStringLiteral("Actions"));
    if (!Paths::ensureFolder(folder)) return;
    IniFile ini(Paths::local(QStringLiteral("Actions/") + file));
    if (!ini.load()) return;
    // Entries of one second differ by their number; a number already taken moves on to a
    // free one, so no entry replaces another (a bulk send writes many a second).
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    int n = 10 + QRandomGenerator::global()->bounded(89);
    auto key = [&] { return stamp + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')'); };
    for (int tried = 0; ini.valueExists(QStringLiteral("Liste"), key()); ++tried)
      n = tried < 89 ? 10 + (n - 10 + 1) % 89 : 99 + tried - 88;
    ini.writeString(QStringLiteral("Liste"), key(), text);
    ini.save();
  } catch (...) {
  }
}
