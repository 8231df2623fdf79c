/*
 * Prepares the REPORTS table and builds the SQL texts that read and write it. RaporTablosuHazirla
 * runs its statements itself: it moves an older layout aside, then creates the table in the way
 * the engine needs. The RaporSql functions only return text, which their callers execute. Texts
 * from outside enter it through SQLTirnak, and UUIDs pass through RaporGuid first, so the same
 * GUID is written and compared in one form.
 */
#include "reports/designs/RaporTablosu.h"

#include <QUuid>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "core/sql/SqlLiterals.h"
#include "platform/os/Clock.h"

namespace {
const QString kSatir = QStringLiteral("\r\n");
QString modul() { return QString::number(RaporModulKodu); }
}  // namespace

// Blanks are cut twice, outside and inside the braces: " { ab12 } " becomes "AB12". Nothing is
// validated, so a text that is no GUID comes back trimmed and in upper case, and an empty one
// stays empty.
QString RaporGuid(const QString& text) {
  QString t = text.trimmed();
  if (t.startsWith(QLatin1Char('{'))) t.remove(0, 1);
  if (t.endsWith(QLatin1Char('}'))) t.chop(1);
  return t.trimmed().toUpper();
}

QString RaporServisGuid(const QString& text) {
  const QString g = RaporGuid(text);
  // Empty stays empty; otherwise the result would be "{}", which looks like a value.
  return g.isEmpty() ? QString() : QLatin1Char('{') + g + QLatin1Char('}');
}

QString YeniRaporGuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

TableDef RaporTablosuTanimi() { return SetupTables::Reports(); }

// Without a connection it returns empty and does nothing. The old table must be renamed before the
// creation, since both use the name REPORTS.
QString RaporTablosuHazirla(TNorvaneDB* dbIn) {
  TNorvaneDB* db = dbIn ? dbIn : (FSDM ? FSDM->DBSetup : nullptr);
  if (!db) return {};
  db->EnsureConnected();
  QString kept;
  const QString table = QStringLiteral("REPORTS");
  // The older layout is kept, never dropped: it holds the designs made so far.
  if (TabloVar(table, db) && KolonVar(table, QStringLiteral("ID"), db)) {
    // The time down to the second is part of the name, to keep it apart from copies kept earlier.
    kept = table + Clock::now().toString(QStringLiteral("_dd_MM_yyyy__hh_mm_ss"));
    // SQL Server renames through sp_rename; the other engine takes ALTER TABLE ... RENAME TO.
    if (db->engine() == SqlEngine::SqlServer) {
      db->Exec(RaporSql::EskiTabloyuSakla(kept));
    } else {
      db->Exec(QStringLiteral("ALTER TABLE ") + db->dialect().quoteIdentifier(table) + QStringLiteral(" RENAME TO ") +
               db->dialect().quoteIdentifier(kept));
    }
    // The rename was done by plain SQL, so the connection is told of it before the table is
    // created anew.
    db->SchemaChanged();
  }
  if (db->engine() == SqlEngine::SqlServer) {
    for (const QString& stmt : SchemaSql::TabloYarat(table, {QStringLiteral("UUID")}, RaporSql::KolonTanimlari()))
      db->Exec(stmt);
    try {
      db->Exec(RaporSql::Varsayilanlar());
    } catch (const std::exception&) {
      // The constraints are there already.
    }
  } else {
    TabloYarat(RaporTablosuTanimi(), db);
  }
  if (!kept.isEmpty())
    MesajGoster(QStringLiteral("Rapor tasarımları tablosu eski biçimdeydi; kayıtlı tasarımlar ") + kept +
                QStringLiteral(" tablosunda saklandı, yeni REPORTS tablosu oluşturuldu."));
  return kept;
}

namespace RaporSql {

// The test for ID is repeated in the batch itself, so a table already renamed meanwhile is left
// alone. sp_rename takes the new name as a string, hence SQLTirnak and no identifier quoting.
QString EskiTabloyuSakla(const QString& keptName) {
  return QStringLiteral("IF EXISTS(SELECT * FROM SYS.columns C\r\n"
                        "\t       WHERE C.object_id = OBJECT_ID('REPORTS')\r\n"
                        "\t         AND C.name = 'ID')\r\n"
                        "\t  EXEC sp_rename 'REPORTS', ") +
         SQLTirnak(keptName);
}

// DELETED and CREATED may be null and are meant to be filled by the constraints of Varsayilanlar,
// which Kopyala relies on.
QString KolonTanimlari() {
  return QStringLiteral(
      "[MODULID] [int] NULL,\r\n"
      "\t[FORMCLASS] [nvarchar](50) NULL,\r\n"
      "\t[REPORTNAME] [nvarchar](100) NULL,\r\n"
      "\t[XML] [text] NULL,\r\n"
      "\t[UUID] [uniqueidentifier] ROWGUIDCOL  NOT NULL,\r\n"
      "\t[DELETED] [bit] NULL,\r\n"
      "\t[CREATED] [datetime] NULL )");
}

QString Varsayilanlar() {
  return QStringLiteral(
      " ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_UUID]  DEFAULT (newid()) FOR [UUID]\r\n"
      " ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_DELETED]  DEFAULT ((0)) FOR [DELETED]\r\n"
      " ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_CREATED]  DEFAULT (getdate()) FOR [CREATED]");
}

// AND binds before OR, so a row matches either by UUID or by name, class and module together; the
// DELETED test belongs to the UUID branch. An empty uuid turns that branch into 1=0, leaving the
// name alone to decide.
QString OpenReportsQuery(const QString& uuid, const QString& name, const QString& formClass) {
  const QString g = RaporGuid(uuid);
  const QString cond = g.isEmpty() ? QStringLiteral(" 1=0 ") : QStringLiteral("UUID = ") + SQLTirnak(g);
  return QStringLiteral("SELECT * FROM REPORTS R") + kSatir + QStringLiteral("WHERE ISNULL([DELETED],0) = 0 AND ") +
         cond + kSatir + QStringLiteral("   OR (REPORTNAME=") + SQLTirnak(name) + QStringLiteral(" AND ") + kSatir +
         QStringLiteral("       FORMCLASS =") + SQLTirnak(formClass) + QStringLiteral(" AND ") + kSatir +
         QStringLiteral("       MODULID   =") + modul() + kSatir + QStringLiteral(")");
}

// COUNT gives one row even without a match, so the caller has to read the number, not test for an
// empty result.
QString ReportNameExists(const QString& name, const QString& formClass) {
  return QStringLiteral("SELECT COUNT(REPORTNAME) FROM REPORTS R") + kSatir + QStringLiteral("WHERE (REPORTNAME=") +
         SQLTirnak(name) + QStringLiteral(" AND ") + kSatir + QStringLiteral("       FORMCLASS =") + SQLTirnak(formClass) +
         QStringLiteral(" AND ") + kSatir + QStringLiteral("       MODULID   =") + modul() + kSatir + QStringLiteral(")");
}

// The database copies the row itself, so the XML never passes through the program. If the source
// UUID is gone, the SELECT is empty and nothing is inserted, without an error. DELETED and CREATED
// are not listed and take their defaults.
QString Kopyala(const QString& newUuid, const QString& name, const QString& uuid) {
  return QStringLiteral("INSERT INTO REPORTS ([UUID], [MODULID],[FORMCLASS],[REPORTNAME],[XML])") + kSatir +
         QStringLiteral("SELECT ") + SQLTirnak(RaporGuid(newUuid)) + QStringLiteral(", [MODULID],[FORMCLASS],") +
         SQLTirnak(name) + QStringLiteral(",[XML] FROM REPORTS") + kSatir + QStringLiteral("WHERE UUID = ") +
         SQLTirnak(RaporGuid(uuid));
}

QString IndirilenVarMi(const QString& name, const QString& uuid) {
  return QStringLiteral("SELECT UUID FROM DUDEREVIDO..REPORTS   WHERE REPORTNAME=") + SQLTirnak(name) +
         QStringLiteral(" AND UUID =") + SQLTirnak(RaporGuid(uuid));
}

// Unlike Kopyala this names CREATED and DELETED itself. modulId is an int and goes in unquoted;
// the other values are quoted.
QString IndirilenEkle(const QString& uuid, int modulId, const QString& formClass, const QString& name,
                      const QString& xml) {
  return QStringLiteral("  INSERT INTO  DUDEREVIDO..REPORTS  (UUID,MODULID,FORMCLASS,REPORTNAME,XML,CREATED,DELETED)    SELECT ") +
         SQLTirnak(RaporGuid(uuid)) + QLatin1Char(',') + QString::number(modulId) + QLatin1Char(',') +
         SQLTirnak(formClass) + QLatin1Char(',') + SQLTirnak(name) + QLatin1Char(',') + SQLTirnak(xml) +
         QStringLiteral(",GETDATE(),0");
}

}  // namespace RaporSql
