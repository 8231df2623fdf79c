/*
 * Creates and completes the setup database on whichever engine the company connection uses: a
 * CREATE DATABASE on the server, or a new file opened through DBSetup. KurulumTabloModulu decides
 * between checking the tables of an existing database and handing over to KurulumVeritabaniYarat,
 * which creates it, checks the tables, attaches the file to the company connection and prepares
 * the language tables. That order is needed, since the language index and rows go into tables that
 * must exist by then.
 */
#include "core/setup/KurulumVeritabani.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "core/sql/SqlLiterals.h"
#include "platform/os/Paths.h"
#include "core/rights/Rights.h"
#include "platform/ui/Errors.h"
#include "platform/sql/SqliteExtensions.h"

namespace {

const QString kKurulum = QStringLiteral("DUDEREVIDO");


TFSDM& sdm() {
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  return *FSDM;
}

// The company connection, open: every decision below follows the engine it is on.
TNorvaneDB& sirket() {
  TNorvaneDB& db = *sdm().DB;
  db.EnsureConnected();
  return db;
}

// Runs one statement; a failure is given back as its text (EAbort passes).
bool tryExec(TNorvaneDB& db, const QString& sql, QString* error) {
  try {
    db.Exec(sql);
    return true;
  } catch (const EAbort&) {
    // Passed on so that an abort ends the whole operation and is not reported as one failed
    // statement.
    throw;
  } catch (const std::exception& e) {
    if (error) *error = HataMetni(e);
    return false;
  }
}

// Creates the SQLite file beside the company file and opens the setup connection on it.
void sqliteKurulumDosyasiAc() {
  TNorvaneDB& setup = *sdm().DBSetup;
  const QString file = SetupVeritabaniDosyasi();
  // SQLite creates a missing file but not the folders above it.
  Paths::ensureFolder(QFileInfo(file).absolutePath());
  setup.Close();
  // Creation is allowed for this one Open and switched off again on both the normal and the
  // failing path; left on, a later open could quietly make an empty file where one is missing.
  setup.AllowCreate = true;
  try {
    setup.Open();
  } catch (...) {
    setup.AllowCreate = false;
    throw;
  }
  setup.AllowCreate = false;
}

// On a server the question goes over the company connection, using a three-part name. On SQLite it
// goes over DBSetup, so the file need not be attached yet, and a missing file answers false before
// any connection is tried.
bool langCodeVar(TNorvaneDB& db) {
  if (db.engine() == SqlEngine::SqlServer) {
    // A failing question raises: a lost server is no missing table.
    QSqlQuery q = db.Exec(KurulumSql::LangCodeVar());
    return q.next() && q.value(0).toLongLong() != 0;
  }
  if (!QFileInfo(SetupVeritabaniDosyasi()).isFile()) return false;
  TNorvaneDB& setup = *sdm().DBSetup;
  setup.EnsureConnected();
  return TabloVar(QStringLiteral("LANGCODE"), &setup);
}

}  // namespace

bool KurulumVeritabaniVar() {
  if (sirket().engine() == SqlEngine::SqlServer) return VeritabaniVar(kKurulum);
  return QFileInfo(SetupVeritabaniDosyasi()).isFile();
}

bool KurulumVeritabaniniBagla() {
  if (!FSDM || !FSDM->DB->Connected() || FSDM->DB->engine() != SqlEngine::Sqlite) return false;
  TNorvaneDB& db = *FSDM->DB;
  const QString file = SetupVeritabaniDosyasi();
  if (!QFileInfo(file).isFile()) return false;
  {
    // Column 1 of each row is the name a database is attached under. ATTACH fails for a name
    // already in use, so this test is what makes repeated calls harmless. The enclosing block ends
    // the query before ATTACH runs on the same connection.
    QSqlQuery q = db.Exec(QStringLiteral("PRAGMA database_list"));
    while (q.next())
      if (q.value(1).toString().compare(kKurulum, Qt::CaseInsensitive) == 0) return true;
  }
  // Copies of a QSqlDatabase share one connection, so attaching through this handle takes effect
  // for db itself.
  QSqlDatabase handle = db.database();
  QString err;
  if (!SqliteExtensions::attach(handle, file, kKurulum, &err))
    throw EDatabaseError(QStringLiteral("Kurulum veritabanı bağlanamadı (%1): %2").arg(file, err),
                         SqlErrorClass::Other);
  return true;
}

void KurulumVeritabaniYarat() {
  TNorvaneDB& db = sirket();
  TNorvaneDB& setup = *sdm().DBSetup;
  if (db.engine() == SqlEngine::SqlServer) {
    Paths::ensureFolder(Paths::local(QStringLiteral("DBSQL")));
    QString err;
    bool failed = false;
    for (const QString& stmt : KurulumSql::DatabaseYarat())
      if (!tryExec(db, stmt, &err)) failed = true;
    // A failure alone does not call for the plain CREATE; the database must also be absent. If
    // CREATE succeeds but a MODIFY FILE is refused, failed is true, yet VeritabaniVar finds the
    // database and the condition ends there, without a message. If CREATE itself failed, the plain
    // form is tried, and only its failure is shown.
    if (failed && !VeritabaniVar(kKurulum) && !tryExec(db, KurulumSql::DatabaseYaratYalin(), &err))
      MesajGoster(QStringLiteral("Can not create DUDEREVIDO Database. ") + err);
    // An earlier DBSetup session may predate the new database, so a fresh one is opened before
    // tables are made in it.
    setup.Close();
    setup.EnsureConnected();
    // A failure here is shown but does not stop the table check that follows.
    if (!tryExec(setup, KurulumSql::SayaclarTablosu(), &err)) MesajGoster(err);
  } else {
    sqliteKurulumDosyasiAc();
  }
  // Must come before DilDeposunuHazirla, which reports an error when LANGCODE is absent.
  TabloModuluKontrol(SetupTables::Module(setup.engine()), &setup);
  // Three-part names of the running company connection reach the new file at once.
  KurulumVeritabaniniBagla();
  DilDeposunuHazirla();
}

// A database that already exists gets the table check and the attach; from here the language
// preparation is reached only through creation.
void KurulumTabloModulu() {
  // The module's own creation makes the database when it is missing.
  if (!KurulumVeritabaniVar()) {
    KurulumVeritabaniYarat();
    return;
  }
  TNorvaneDB& setup = *sdm().DBSetup;
  setup.EnsureConnected();
  TabloModuluKontrol(SetupTables::Module(setup.engine()), &setup);
  KurulumVeritabaniniBagla();
}

void DilDeposunuHazirla() {
  if (!langCodeVar(sirket())) HataGoster(QStringLiteral("Tablo bulunamadı önce genel bakımı çalıştırınız."));
  TNorvaneDB& setup = *sdm().DBSetup;
  setup.EnsureConnected();
  for (const QString& e : DilTablolariniHazirla(setup)) MesajGoster(e);
}

void CumleTablolariniHazirla() {
  TNorvaneDB& setup = *sdm().DBSetup;
  QString err;
  try {
    setup.EnsureConnected();
    QList<TableDef> eksik;
    for (const TableDef& t : {SetupTables::LangSent(), SetupTables::LangSentD()})
      if (!TabloVar(t.name, &setup)) eksik << t;
    if (eksik.isEmpty()) return;
    TabloModuluKontrol(eksik, &setup);
    // The tables are looked for again, so success rests on their being there and not on the check
    // having returned. If only LANGSENTD is still absent, err becomes "LANGSENTD" and the message
    // below names it.
    for (const TableDef& t : eksik)
      if (!TabloVar(t.name, &setup)) err = t.name;
    if (err.isEmpty()) return;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    err = HataMetni(e);
  }
  HataGoster(QString::fromUtf8("Çeviri cümlelerinin tabloları (LANGSENT, LANGSENTD) kurulum veritabanında yok ve "
                               "oluşturulamadı: ") +
             err + QString::fromUtf8(". Genel bakımı çalıştırınız ya da veritabanı yöneticinize başvurunuz."));
}

// The two statements are independent: a failed index does not keep the language codes from being
// written, and the result can hold both errors.
QStringList DilTablolariniHazirla(TNorvaneDB& setup) {
  QStringList errors;
  QString err;
  if (!tryExec(setup, KurulumSql::LangDictIndeksi(setup.engine()), &err))
    errors << QStringLiteral("Dil sözlüğünün tekil indeksi (LANGDICT_IDX) oluşturulamadı: ") + err;
  if (!tryExec(setup, KurulumSql::LangCodeSatirlari(setup.engine()), &err))
    errors << QStringLiteral("Dil kodları (LANGCODE) yazılamadı: ") + err;
  return errors;
}

namespace KurulumSql {

QStringList DatabaseYarat() {
  // The first statement makes the database that the three ALTERs change, so the order is fixed.
  return {QStringLiteral("CREATE DATABASE [DUDEREVIDO] COLLATE Turkish_CI_AS"),
          QStringLiteral("ALTER  DATABASE [DUDEREVIDO] SET RECOVERY SIMPLE"),
          QStringLiteral("ALTER  DATABASE [DUDEREVIDO] MODIFY FILE (NAME = DUDEREVIDO    , SIZE = 30MB, FILEGROWTH = 10%)"),
          QStringLiteral("ALTER  DATABASE [DUDEREVIDO] MODIFY FILE (NAME = DUDEREVIDO_log, SIZE =  5MB, FILEGROWTH = 10%)")};
}

QString DatabaseYaratYalin() { return QStringLiteral("CREATE DATABASE DUDEREVIDO"); }

QString SayaclarTablosu() {
  return QStringLiteral(" CREATE TABLE [dbo].[SAYACLAR]( \r\n"
                        "\t[TABLENAME] [NVARchar](50) NOT NULL,\r\n"
                        "\t[SIRANO] [int] NULL,\r\n"
                        " CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED \r\n"
                        "(\r\n"
                        "\t[TABLENAME] ASC\r\n"
                        ") ON [PRIMARY]\r\n"
                        ") ON [PRIMARY]");
}

// OBJECT_ID gives NULL for an unknown object; ISNULL turns that into 0, so langCodeVar has a
// number to compare.
QString LangCodeVar() { return QStringLiteral("SELECT ISNULL(object_id(N'DUDEREVIDO.DBO.LANGCODE'),0) "); }

// Both forms can be repeated, but they treat duplicates differently. With IGNORE_DUP_KEY, SQL
// Server drops a duplicate row of an INSERT with a warning and keeps the rest; under the SQLite
// index a plain INSERT of a duplicate fails. On either engine the index cannot be built over rows
// that already repeat APPNAME, TYPE and TR.
QString LangDictIndeksi(SqlEngine engine) {
  if (engine == SqlEngine::Sqlite)
    return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"LANGDICT_IDX\" ON \"LANGDICT\" (\"APPNAME\",\"TYPE\",\"TR\")");
  // Without the existence test the statement fails at every start once the index is there.
  return QStringLiteral("IF NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N'LANGDICT') AND "
                        "name = N'LANGDICT_IDX') ") +
         QStringLiteral("CREATE UNIQUE INDEX LANGDICT_IDX ON [LANGDICT] ([APPNAME],[TYPE],[TR])") +
         QStringLiteral("\r\n") + QStringLiteral("    WITH (IGNORE_DUP_KEY = ON);");
}

// SQLite has no IF statement, so there the test for an empty table becomes a WHERE NOT EXISTS over
// the VALUES list. On both engines a single row already present holds back the whole list, so
// edited codes are left alone and missing ones are not filled in.
QString LangCodeSatirlari(SqlEngine engine) {
  QStringList values;
  for (const auto& r : SetupTables::LangCodeSatirlari())
    values << QLatin1Char('(') + SQLTirnak(r.first) + QLatin1Char(',') + SQLTirnak(r.second) + QLatin1Char(')');
  if (engine == SqlEngine::Sqlite)
    return QStringLiteral("INSERT INTO \"LANGCODE\" (\"LANGCODE\",\"LANGNAME\") SELECT * FROM (VALUES ") +
           values.join(QLatin1Char(',')) + QStringLiteral(") WHERE NOT EXISTS (SELECT 1 FROM \"LANGCODE\")");
  return QStringLiteral("IF NOT EXISTS (SELECT * FROM [LANGCODE]) INSERT INTO [LANGCODE] ([LANGCODE],[LANGNAME]) VALUES ") +
         values.join(QLatin1Char(','));
}

}  // namespace KurulumSql
