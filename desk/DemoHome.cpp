#include "desk/DemoHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/data/NorvaneDB.h"
#include "core/schema/StdTables.h"
#include "desk/DemoReports.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Paths.h"

namespace {

QString readResource(const QString& name, QString* error) {
  QFile f(QStringLiteral(":/demo/") + name);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Kaynak bulunamadı: ") + name;
    return {};
  }
  return QString::fromUtf8(f.readAll());
}

bool buildCompany(const QString& file, QString* error) {
  TNorvaneDB db(QStringLiteral("DemoDB"));
  db.AllowCreate = true;
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
  try {
    db.Open();
    StdTables::CreateMissing(db, StdTables::Company());
    for (const char* script : {"frontoffice.sql", "demodata.sql"}) {
      const QString text = readResource(QString::fromLatin1(script), error);
      if (text.isEmpty()) return false;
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
  } catch (const EError& e) {
    db.RollbackTrans();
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
  } catch (const EError& e) {
    if (error) *error = e.message();
    return false;
  }
  db.Close();
  return true;
}

}  // namespace

namespace DemoHome {

bool Make(const QString& home, QString* error) {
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
  if (!buildCompany(companyTmp, error) || !buildSetup(setupTmp, error) || !DemoRaporlari::Kur(companyTmp, error)) {
    cleanup();
    return false;
  }
  for (const QString& f : {company, setup}) {
    QFile::remove(f);
    QFile::remove(f + QStringLiteral("-wal"));
    QFile::remove(f + QStringLiteral("-shm"));
  }
  if (!QFile::rename(companyTmp, company) || !QFile::rename(setupTmp, setup)) {
    if (error) *error = QStringLiteral("Veritabanı dosyaları yerine taşınamadı: ") + dbDir;
    cleanup();
    return false;
  }
  IniFile ini(Paths::local(QStringLiteral("Database.ini")));
  ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
  ini.writeString(QString(), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\GISEMO.sqlite"));
  if (!ini.save()) {
    if (error) *error = ini.errorString();
    return false;
  }
  // Connection settings may carry passwords: owner only.
  QFile::setPermissions(ini.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

}  // namespace DemoHome
