#include "tests/support/TempHome.h"
#include "platform/os/Clock.h"
#include "platform/ui/ProgramEnd.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/config/Config.h"
#include "core/dm/SDMState.h"
#include "core/lang/LangDict.h"
#include "core/login/LoginState.h"
#include "core/rights/Rights.h"
#include "desk/DemoHome.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqliteExtensions.h"

TempHome::TempHome(bool withDemo) {
  ResetProgramState();
  Paths::setHome(dir_.path());
  if (withDemo) {
    QString err;
    if (!DemoHome::Make(dir_.path(), &err)) ADD_FAILURE() << "demo home: " << err.toStdString();
    // Tests start from an open system password, as a company before the demo home's own.
    SqlExec(companyDb(), QString::fromUtf8("DELETE FROM CONFIG WHERE SECTIONSTR='Sistem' AND KEYNAME='Sistem Şifresi'"));
  }
}

TempHome::~TempHome() { ResetProgramState(); }

QString TempHome::file(const QString& rel) const { return dir_.filePath(rel); }

void TempHome::setIni(const QString& section, const QString& key, const QString& value) const {
  IniFile ini(file(QStringLiteral("Database.ini")));
  ini.load();
  ini.writeString(section, key, value);
  ini.save();
}

void ResetProgramState() {
  ProgramEnd::reset();
  Clock::set({});
  ConfigHafizaTemizle();
  ClearDictionaries();
  ProgramKodu = QStringLiteral("GISEMO");
  SecilenBaglantiCumlesi.clear();
  SecilenVeritabani.clear();
  ParametreleriHafizadaTut = true;
  KonfigurasyonGoster = false;
  ProgramDili.clear();
  CeviriAktif = false;
  SunucuAdi.clear();
  LoginAdi.clear();
  VeritabaniAdi.clear();
  AktifTema.clear();
  // What a login leaves behind.
  LoginDurumunuSifirla();
  YetkiHafizaTemizle();
  SifrelerSifreli = false;
  KullaniciSeviyesi = 0;
  SubeID.clear();
  SubeKodu.clear();
  SubeAdi.clear();
  KullaniciSubeleri.clear();
  RPRKlasorAdi = QStringLiteral("RPR");
  FR3KlasorAdi = QStringLiteral("FR3");
  FRFKlasorAdi = QStringLiteral("FRF");
}

namespace {
template <class F>
auto withDb(const QString& file, F&& f) {
  const QString name = QUuid::createUuid().toString();
  decltype(f(std::declval<QSqlDatabase&>())) r{};
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    QString error;
    // With the program's collation and functions: the text columns are TURKISH_CI_AS.
    if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
    else if (!SqliteExtensions::install(db, &error)) ADD_FAILURE() << error.toStdString();
    else r = f(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return r;
}
}  // namespace

QVariant SqlValue(const QString& dbFile, const QString& sql) {
  return withDb(dbFile, [&](QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
      ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
      return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
  });
}

int SqlCount(const QString& dbFile, const QString& sql) { return SqlValue(dbFile, sql).toInt(); }

void SqlExec(const QString& dbFile, const QString& sql) {
  withDb(dbFile, [&](QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(sql)) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return 0;
  });
}
