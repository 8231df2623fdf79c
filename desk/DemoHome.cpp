#include "desk/DemoHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QRandomGenerator>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/security/OperationPasswords.h"
#include "core/schema/SetupTables.h"
#include "core/schema/StdTables.h"
#include "core/setup/KurulumVeritabani.h"
#include "desk/DemoReports.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqliteFileHead.h"

namespace {

QString readResource(const QString& name, QString* error) {
  QFile f(QStringLiteral(":/demo/") + name);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Kaynak bulunamadı: ") + name;
    return {};
  }
  return QString::fromUtf8(f.readAll());
}

// Each script in one transaction.
void runScripts(TNorvaneDB& db, const QStringList& scripts, QString* error) {
  for (const QString& script : scripts) {
    const QString text = readResource(script, error);
    if (text.isEmpty()) throw EError(error ? *error : script);
    db.BeginTrans();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString stmt;
    for (const QString& line : lines) {
      if (line.trimmed() == QLatin1String(";;")) {
        if (!stmt.trimmed().isEmpty()) db.Exec(stmt);
        stmt.clear();
      } else {
        stmt += line + QLatin1Char('\n');
      }
    }
    if (!stmt.trimmed().isEmpty()) db.Exec(stmt);
    db.CommitTrans();
  }
}

bool buildCompany(const QString& file, const QString& feePassword, const QString& systemPassword, bool withCards,
                  QString* error) {
  TNorvaneDB db(QStringLiteral("DemoDB"));
  db.AllowCreate = true;
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
  try {
    db.Open();
    StdTables::CreateMissing(db, StdTables::Company());
    QStringList scripts{QStringLiteral("frontoffice.sql"), QStringLiteral("demodata.sql")};
    if (withCards) scripts << QStringLiteral("democards.sql");
    runScripts(db, scripts, error);
    db.Exec(VarsayilanEkleSQL(db.engine(), QStringLiteral("GISEMO"), QStringLiteral("Sistem"),
                              QStringLiteral("Kart Ucreti Iptal Sifresi"), SifreOzeti(feePassword)));
    db.Exec(VarsayilanEkleSQL(db.engine(), QStringLiteral("GISEMO"), QStringLiteral("Sistem"),
                              QString::fromUtf8(SistemSifresiAyari), SifreOzeti(systemPassword)));
  } catch (const EError& e) {
    if (db.InTransaction()) db.RollbackTrans();
    if (error) *error = e.message();
    return false;
  }
  db.Close();
  return true;
}

bool buildSetup(const QString& file, QString* error) {
  TNorvaneDB db(QStringLiteral("DemoSetup"));
  db.AllowCreate = true;
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
  try {
    db.Open();
    // Every table of the setup database, with its language rows and index.
    StdTables::CreateMissing(db, SetupTables::Module(db.engine()));
    const QStringList failed = DilTablolariniHazirla(db);
    if (!failed.isEmpty()) throw EError(failed.join(QLatin1Char('\n')));
  } catch (const EError& e) {
    if (error) *error = e.message();
    return false;
  }
  db.Close();
  return true;
}

bool looksLikeDatabase(const QFileInfo& fi) {
  static const QStringList exts = {QStringLiteral("sqlite"), QStringLiteral("sqlite3"), QStringLiteral("db"),
                                   QStringLiteral("db3"),    QStringLiteral("mdb"),     QStringLiteral("accdb")};
  if (exts.contains(fi.suffix().toLower())) return true;
  // The listing may show a file this desk has open: read through SQLite's file layer.
  QByteArray head;
  return SqliteFileHead::read(fi.absoluteFilePath(), 16, &head) && head == QByteArrayLiteral("SQLite format 3\0");
}

// The connection settings a plain start writes name nothing: SQL Server mode without a
// server, a database or a password.
bool defaultSettings(const QString& file) {
  IniFile ini(file);
  if (!ini.load()) return false;
  if (ini.readString(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")) !=
      QLatin1String("1"))
    return false;
  for (const char* key : {"Server Name", "Database Name", "Pswd Encrypted", "Numeric Pswd Encrypted",
                          "Instance Pswd Encrypted"})
    if (!ini.readString(QStringLiteral("SQL Server Params"), QString::fromLatin1(key)).trimmed().isEmpty()) return false;
  return true;
}

QString choosePassword(const char* variable, int letters) {
  const QString env = qEnvironmentVariable(variable).trimmed();
  if (!env.isEmpty()) return env;
  QString pw;
  for (int i = 0; i < letters; ++i) pw += QLatin1Char(char('A' + QRandomGenerator::system()->bounded(26)));
  return pw;
}

}  // namespace

namespace DemoHome {

QStringList Found(const QString& home) {
  QStringList found;
  const QDir dir(home);
  for (const QString& name : dir.entryList(QDir::Files)) {
    if (name.compare(QLatin1String("Database.ini"), Qt::CaseInsensitive) == 0) {
      if (!defaultSettings(dir.filePath(name))) found << name;
    } else if (looksLikeDatabase(QFileInfo(dir.filePath(name)))) {
      found << name;
    }
  }
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QDir d(dir.filePath(sub));
    for (const QString& name : d.entryList(QDir::Files))
      if (!name.endsWith(QLatin1String(".new")) && looksLikeDatabase(QFileInfo(d.filePath(name))))
        found << sub + QLatin1Char('/') + name;
  }
  return found;
}

bool Make(const QString& home, QString* error, bool* refused, QString* chosenPassword, bool withCards,
          QString* chosenSystemPassword) {
  if (refused) *refused = false;
  const QStringList found = Found(home);
  if (!found.isEmpty()) {
    if (refused) *refused = true;
    if (error)
      *error = QStringLiteral("%1 already holds a database; the demo home is made only in an empty home. Found: %2")
                   .arg(home, found.join(QStringLiteral(", ")));
    return false;
  }
  Paths::setHome(home);
  if (!Paths::ensureFolder(home) || !Paths::isWritableFolder(home)) {
    if (error) *error = QStringLiteral("Program klasörü oluşturulamıyor ya da yazılamıyor: ") + home;
    return false;
  }
  const QString dbDir = Paths::local(QStringLiteral("DB"));
  if (!Paths::ensureFolder(dbDir)) {
    if (error) *error = QStringLiteral("Klasör oluşturulamadı: ") + dbDir;
    return false;
  }
  const QString company = dbDir + QStringLiteral("/GISEMO.sqlite");
  const QString setup = dbDir + QStringLiteral("/DUDEREVIDO.sqlite");
  // Build beside the final names and move into place only when complete.
  const QString companyTmp = company + QStringLiteral(".new");
  const QString setupTmp = setup + QStringLiteral(".new");
  QFile::remove(companyTmp);
  QFile::remove(setupTmp);
  auto cleanup = [&] {
    QFile::remove(companyTmp);
    QFile::remove(companyTmp + QStringLiteral("-wal"));
    QFile::remove(companyTmp + QStringLiteral("-shm"));
    QFile::remove(setupTmp);
    QFile::remove(setupTmp + QStringLiteral("-wal"));
    QFile::remove(setupTmp + QStringLiteral("-shm"));
  };
  const QString feePassword = choosePassword("GISEMO_KART_UCRETI_IPTAL_SIFRESI", 3);
  // The settings table opens with the system password only: never empty in a new home.
  const QString systemPassword = choosePassword("GISEMO_SISTEM_SIFRESI", 6);
  if (!buildCompany(companyTmp, feePassword, systemPassword, withCards, error) || !buildSetup(setupTmp, error) || !DemoRaporlari::Kur(companyTmp, error, withCards)) {
    cleanup();
    return false;
  }
  if (!QFile::rename(companyTmp, company) || !QFile::rename(setupTmp, setup)) {
    if (error) *error = QStringLiteral("Veritabanı dosyaları yerine taşınamadı: ") + dbDir;
    cleanup();
    return false;
  }
  // A plain start's default settings give way to the demo's.
  QFile::remove(Paths::local(QStringLiteral("Database.ini")));
  IniFile ini(Paths::local(QStringLiteral("Database.ini")));
  ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
  ini.writeString(QString(), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\GISEMO.sqlite"));
  if (!ini.save()) {
    if (error) *error = ini.errorString();
    return false;
  }
  // Connection settings may carry passwords: owner only.
  QFile::setPermissions(ini.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (chosenPassword) *chosenPassword = feePassword;
  if (chosenSystemPassword) *chosenSystemPassword = systemPassword;
  return true;
}

bool AddCards(const QString& companyFile, QString* error) {
  TNorvaneDB db(QStringLiteral("DemoCards"));
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + companyFile;
  try {
    db.Open();
    runScripts(db, {QStringLiteral("democards.sql")}, error);
  } catch (const EError& e) {
    if (db.InTransaction()) db.RollbackTrans();
    if (error) *error = e.message();
    return false;
  }
  db.Close();
  return true;
}

}  // namespace DemoHome
