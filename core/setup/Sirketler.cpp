/*
 * Keeps the company list SIRKETLER in the setup database and moves the running program to a
 * company chosen from it. AddCompany creates the table with the running company as a row,
 * UpgradeSirketlerSchema adds later columns and the permission table, and the filter texts narrow
 * the list to what a user may open. SirketBaglantisiKur then reads the chosen row's connection
 * string, combines it with the running one and reconnects. SecilenBaglantiCumlesi holds the
 * current choice; it is set before the reconnect and put back if that fails.
 */
#include "core/setup/Sirketler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVersionNumber>

#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "core/setup/BaglantiMetni.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/ui/Errors.h"

#ifndef GISEMO_PROJE_SURUMU
#define GISEMO_PROJE_SURUMU "0.0"
#endif

namespace {

TFSDM& sdm() {
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  return *FSDM;
}


// The guard of the statements whose failure is shown and ends only themselves.
template <class F>
void gosterek(F&& f) {
  try {
    f();
  } catch (const EAbort&) {
    // its box has been shown
  } catch (const std::exception& e) {
    // Masked because a driver's error text can quote the connection string, password included.
    MesajGoster(ConnectionString::masked(HataMetni(e)));
  }
}

// The status line shows the business date, which a company without the front office lacks.
void durumSatiri() {
  // The failure is swallowed because this runs after the reconnect, where an exception would make
  // a working switch look like a failed one.
  try {
    DurumSatiriniYaz();
  } catch (const std::exception&) {
  }
}

// Takes the column from the full table definition, so a column added later has the same type as in
// a newly created table. The name must match in case too.
ColumnDef sirketKolonu(const char* name) {
  for (const ColumnDef& c : SetupTables::Sirketler().columns)
    if (c.name == QLatin1String(name)) return c;
  throw EError(QStringLiteral("SIRKETLER tanımında kolon yok: ") + QString::fromLatin1(name));
}

// The name of the running company database: its catalogue on a server, the file's name.
QString calisanVeritabaniAdi(const TNorvaneDB& db) {
  const DriverSettings ds = ConnectionString::translate(db.ConnectionString);
  // completeBaseName cuts only the last suffix: "DB/HOTEL.OLD.sqlite" gives "HOTEL.OLD".
  if (ds.kind == DriverSettings::Sqlite) return QFileInfo(ds.databaseName).completeBaseName();
  if (ds.kind == DriverSettings::SqlServer) return ds.catalog;
  return SecilenVeritabani.isEmpty() ? VeritabaniAdi : SecilenVeritabani;
}

const QString kTab = QStringLiteral("\t");

}  // namespace

// ---------------------------------------------------------------- statement texts

namespace SirketSql {

// The order counts: the UPDATE needs the column the first statement adds. They are separate texts
// because SQL Server checks column names when it compiles a batch, so ALTER and UPDATE in one
// batch would fail on the new column. The existence tests and the IS NULL condition let them run
// again without changing anything.
QStringList SutunGuncellemeleri() {
  return {QStringLiteral("IF NOT EXISTS (") + SchemaSql::KolonVar(QStringLiteral("SIRKETLER"), QStringLiteral("QUVELVERSION")) +
              QStringLiteral(" ) ") + QStringLiteral(" ALTER TABLE SIRKETLER ADD QUVELVERSION TINYINT"),
          QStringLiteral(" IF  EXISTS (SELECT name FROM sysobjects WHERE name = ") + SQLTirnak(QStringLiteral("SIRKETLER")) +
              QStringLiteral(" ) ") + QStringLiteral(" UPDATE SIRKETLER SET QUVELVERSION=1 WHERE QUVELVERSION IS NULL"),
          QStringLiteral("IF NOT EXISTS (") + SchemaSql::KolonVar(QStringLiteral("SIRKETLER"), QStringLiteral("MODUL")) +
              QStringLiteral(" ) ") + QStringLiteral(" ALTER TABLE SIRKETLER ADD MODUL SMALLINT")};
}

QString YetkiTablosu() {
  return QStringLiteral("IF  NOT EXISTS (SELECT name FROM sysobjects WHERE name = ") +
         SQLTirnak(QStringLiteral("SIRKETLER_YETKI")) + QStringLiteral(" ) ") +
         QStringLiteral(" CREATE TABLE [dbo].[SIRKETLER_YETKI] ( ") + kTab +
         QStringLiteral("[SIRKETYETKIID] [int] IDENTITY(1,1) NOT NULL,") + kTab +
         QStringLiteral("[SIRKETID] [int] NOT NULL,") + kTab + QStringLiteral("[DATABASE] [nvarchar](50) NOT NULL,") + kTab +
         QStringLiteral("[KULLANICILAR] [nvarchar](500) NULL,") + QStringLiteral(" ) ON [PRIMARY] ");
}

QString SirketlerTablosu() {
  return QStringLiteral(" CREATE TABLE [dbo].[SIRKETLER] ( ") + kTab +
         QStringLiteral("[SIRKETID] [int] IDENTITY(1,1) NOT NULL,") + kTab +
         QStringLiteral("[SIRKETADI] [nvarchar](50) NULL,") + kTab + QStringLiteral("[SIRKETCS] [nvarchar](500) NULL,") +
         kTab + QStringLiteral("[QUVELVERSION] [SMALLINT] NULL,") + kTab + QStringLiteral("[MODUL] [SMALLINT] NULL") +
         QStringLiteral(" ) ON [PRIMARY] ");
}

QString SirketEkle(const QString& name, const QString& connectionString) {
  return QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES (") + SQLTirnak(name) + QLatin1Char(',') +
         SQLTirnak(connectionString) + QLatin1Char(')');
}

}  // namespace SirketSql

// ---------------------------------------------------------------- list

QString SirketListesiFiltresi(const QString& userCode) {
  // The user code is searched for between commas, so KULLANICILAR has to start and end with one:
  // ",A1,B2," admits A1, whereas ",A12,B2," does not. A company without a row in SIRKETLER_YETKI
  // is open to everyone, and a null MODUL counts as 0.
  return QStringLiteral("(ISNULL(MODUL,0)=") + QString::number(0) + QLatin1Char(')') + QStringLiteral(" AND ") +
         QStringLiteral(" (SIRKETID IN (SELECT SIRKETID FROM SIRKETLER_YETKI WHERE CHARINDEX(") +
         SQLTirnak(QLatin1Char(',') + userCode + QLatin1Char(',')) + QStringLiteral(",KULLANICILAR)>0) OR ") +
         QStringLiteral("  NOT EXISTS(SELECT SIRKETID FROM SIRKETLER_YETKI WHERE SIRKETID=SIRKETLER.SIRKETID))");
}

// Adds the condition on QUVELVERSION, where null counts as 1, so rows not yet updated stay in the
// list.
QString SirketListesiTamFiltresi(const QString& userCode) {
  return QStringLiteral("(ISNULL(QUVELVERSION,1)=1) AND ") + SirketListesiFiltresi(userCode);
}

// ---------------------------------------------------------------- schema

void UpgradeSirketlerSchema() {
  TNorvaneDB& setup = *sdm().DBSetup;
  setup.EnsureConnected();
  if (setup.engine() == SqlEngine::SqlServer) {
    // A failing column statement leaves the method as an exception; a failure to create the
    // permission table is only shown.
    for (const QString& stmt : SirketSql::SutunGuncellemeleri()) setup.Exec(stmt);
    gosterek([&] { setup.Exec(SirketSql::YetkiTablosu()); });
    return;
  }
  const QString table = QStringLiteral("SIRKETLER");
  if (!TabloVar(table, &setup)) throw EError(QStringLiteral("Kurulum veritabanında SIRKETLER tablosu yok"));
  // SQLite has no conditional ADD COLUMN, so each column is looked for first; adding an existing
  // one would raise.
  if (!KolonVar(table, QStringLiteral("QUVELVERSION"), &setup))
    setup.Exec(setup.dialect().addColumnSql(table, sirketKolonu("QUVELVERSION")));
  setup.Exec(QStringLiteral("UPDATE SIRKETLER SET QUVELVERSION=1 WHERE QUVELVERSION IS NULL"));
  if (!KolonVar(table, QStringLiteral("MODUL"), &setup))
    setup.Exec(setup.dialect().addColumnSql(table, sirketKolonu("MODUL")));
  gosterek([&] {
    if (TabloVar(QStringLiteral("SIRKETLER_YETKI"), &setup)) return;
    for (const QString& stmt : setup.dialect().createTableSql(SetupTables::SirketlerYetki())) setup.Exec(stmt);
  });
}

void AddCompany() {
  gosterek([] {
    TFSDM& dm = sdm();
    TNorvaneDB& setup = *dm.DBSetup;
    setup.EnsureConnected();
    if (setup.engine() == SqlEngine::SqlServer) {
      // This CREATE has no existence test. When the table is already there it fails, the insert
      // below is skipped and the error is shown, so no second row for the running company is
      // added.
      setup.Exec(SirketSql::SirketlerTablosu());
    } else {
      for (const QString& stmt : setup.dialect().createTableSql(SetupTables::Sirketler())) setup.Exec(stmt);
    }
    // SirketBaglantisiKur appends an application name and workstation part at each switch, so the
    // string is stored without one; otherwise the parts would pile up.
    const QString cs = SifresizBaglantiCumlesi(UygulamaEkiOlmadan(dm.DB->ConnectionString));
    setup.Exec(SirketSql::SirketEkle(calisanVeritabaniAdi(*dm.DB), cs));
  });
}

// ---------------------------------------------------------------- switch

QString SirketBaglantisiSurumu() {
  if (!QCoreApplication::applicationVersion().isEmpty()) return ProgramSurumu();
  const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(GISEMO_PROJE_SURUMU));
  QStringList parts;
  for (int i = 0; i < 4; ++i) parts << QString::number(v.segmentAt(i));
  return parts.join(QLatin1Char('.'));
}

// Switches the company connection to the SIRKETLER row with this id. A blank id, an unknown row or
// an empty stored string leaves the connection alone and returns whether it is open, so true does
// not prove that a switch took place. An id that is not a number raises, and so does a failed
// connection.
bool SirketBaglantisiKur(const QString& sirketIdIn, const QString& userCode, int userId) {
  TFSDM& dm = sdm();
  TNorvaneDB& db = *dm.DB;
  const QString sirketId = sirketIdIn.trimmed();
  if (sirketId.isEmpty()) return db.Connected();
  bool numeric = false;
  const qlonglong sirket = sirketId.toLongLong(&numeric);
  if (!numeric) throw EError(QStringLiteral("Geçersiz şirket numarası: ") + sirketId);

  // -1 asks for a lookup: by userCode when given, otherwise the logged-in user's id. If that is
  // not a number, id stays -1 and the suffix is left out.
  int id = userId;
  if (id == -1) {
    if (!userCode.isEmpty()) {
      id = SQLLookupInt(QStringLiteral("select USERID\r\n  from [USER]\r\n where KODU = N") + SQLTirnak(userCode));
    } else {
      bool ok = false;
      id = dm.UserID.toInt(&ok);
      if (!ok) id = -1;
    }
  }
  QString ek;
  if (id >= 0) {
    QString title = QGuiApplication::applicationDisplayName();
    if (title.isEmpty()) title = QCoreApplication::applicationName();
    // Both values go into a single arg call, so a "%2" inside the title is not taken for a
    // placeholder. With id 7 the suffix ends in ";Workstation ID=7".
    ek = QStringLiteral(";Application Name=%1;Workstation ID=%2")
             .arg(ConnectionString::quote(title + QStringLiteral(" - V") + SirketBaglantisiSurumu()), QString::number(id));
  }

  TDDSet* t = dm.tSIRKETLER;
  // Reopened so that rows added or changed since the last open are found.
  t->Close();
  t->Open();
  if (!t->Locate(QStringLiteral("SIRKETID"), QVariant(sirket))) return db.Connected();
  const QString stored = t->FieldByName(QStringLiteral("SIRKETCS"))->AsString().trimmed();
  if (stored.isEmpty()) return db.Connected();

  const QString running = db.ConnectionString;
  const QString chosen = KimlikBilgileriyle(stored, running) + ek;
  // The suffix is part of the comparison: the same company with the same user needs no reconnect,
  // but with another user id the string differs and the connection is made again.
  if (chosen == SecilenBaglantiCumlesi && db.Connected()) return true;
  const QString before = SecilenBaglantiCumlesi;
  // Set before Open, because the connection's own string is emptied below and no longer names a
  // target.
  SecilenBaglantiCumlesi = chosen;
  db.Close();
  db.ConnectionString.clear();
  try {
    db.Open();
  } catch (const std::exception& e) {
    // Back to the company the run was on; the stored string is never shown with its secret.
    const QString why = ConnectionString::masked(HataMetni(e));
    SecilenBaglantiCumlesi = before;
    db.Close();
    db.ConnectionString = running;
    // A failure of this second Open is dropped so that the error raised below keeps the first
    // cause; the connection may then be closed.
    try {
      db.Open();
    } catch (const std::exception&) {
    }
    throw EError(DilCevir(QStringLiteral("Şirket veritabanına bağlanılamadı")) + QStringLiteral(": ") + why);
  }
  // The settings of the company now in use, never those read from the one before.
  ConfigHafizaTemizle();
  durumSatiri();
  return db.Connected();
}
