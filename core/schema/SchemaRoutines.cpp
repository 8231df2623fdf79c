/*
 * Creates and updates tables, columns, views, functions, procedures and indexes on SQL Server or
 * SQLite, and sets up a new company database. Callers pass a table description or a versioned
 * body; the routines pick the connection, ask the engine what exists and send what is lacking. The
 * SchemaSql functions at the end only build SQL Server text, while SQLite statements come from the
 * connection's dialect or are put together in place. Versioned objects and single added columns
 * are remembered by gates in the configuration, written only after success, so finished work is
 * skipped and failed work is tried again. Table checks have no gate and compare with the database
 * each time.
 */
#include "core/schema/SchemaRoutines.h"
#include "core/schema/VersiyonluIndex.h"

#include "core/dialogs/FBekle.h"
#include "core/dialogs/FBilgiSor.h"

#include <QFileInfo>
#include <functional>
#include <optional>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/config/Config.h"
#include "core/counters/Counters.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/VeriKaynagi.h"
#include "core/dm/SDMState.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "core/schema/StdTables.h"
#include "core/setup/BaglantiMetni.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/sql/SqliteDialect.h"
#include "platform/ui/Errors.h"

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");
// Configuration sections of the gates: kGate has one key per object name and version, kFieldGate
// one per table and column.
const QString kGate = QStringLiteral("Guncelleme");
const QString kFieldGate = QStringLiteral("Guncelleme YeniAlanlar");

// A null pointer means the company connection of FSDM. The reference is only borrowed, and without
// a data module the call raises instead of returning something unusable.
TNorvaneDB& conn(TNorvaneDB* db) {
  if (db) return *db;
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  return *FSDM->DB;
}

// SchemaSql builds its text with this one dialect whatever engine is connected. TabloKontrol, for
// example, asks for AnahtarTanimi on SQLite too, and there only looks at whether the text is
// empty.
const SqlServerDialect& sqlServer() {
  static const SqlServerDialect d;
  return d;
}

void trace(const QString& text) {
  SQLIzle(text, false);
}

// Read from the per-computer settings on every call, so a change counts from the next statement
// on. Without the setting, technical errors are not shown.
bool teknikHataGoster() {
  return PCConfigOku(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"),
                     QStringLiteral("0")) == QLatin1String("1");
}


// A schema statement: reported through the error route when shown, else only traced.
bool run(TNorvaneDB& db, const QString& sql, bool show) {
  // An ordinary error becomes false, so the caller can go on with its next statement and decides
  // itself what the failure means. EAbort has to be caught first and passed on: it ends the whole
  // operation, and as a plain false the remaining statements would still run.
  try {
    db.Exec(sql);
    return true;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    const QString m = HataMetni(e);
    if (show) HataIsle(m + QLatin1Char(' ') + sql);
    else trace(QStringLiteral("***********************          Hata : ") + m + kCR + sql);
    return false;
  }
}

// Upper-cased column names of a table; raises when the table cannot be read.
QSet<QString> columnsOf(TNorvaneDB& db, const QString& table) {
  // The condition 1=0 returns no rows, but the result still describes its columns, and this works
  // alike on both engines. QString::toUpper does not follow the system's language, so "id" and
  // "ID" meet on a Turkish computer as well; callers must upper-case the name they look up the
  // same way.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM ") + db.dialect().quoteIdentifier(table) +
                        QStringLiteral(" WHERE 1=0"));
  QSet<QString> out;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) out.insert(r.fieldName(i).toUpper());
  return out;
}

// The names are bound values, so quotes in them need no doubling. NOCASE folds only the ASCII
// letters: names that differ in the case of a Turkish letter count as different.
bool sqliteObject(TNorvaneDB& db, const QString& type, const QString& name) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                        {type, name});
  return q.next();
}

// An added SQLite column can carry neither a key nor a non-constant default, and NOT NULL
// only with a default.
QString sqliteAddColumn(TNorvaneDB& db, const QString& table, const ColumnDef& col) {
  // Works on a copy, so the caller's description keeps its key and defaults. The default is
  // settled before NOT NULL: a NOT NULL column whose default turns into a bracketed expression
  // loses the default first and then NOT NULL too, and is added as a plain nullable column.
  ColumnDef c = col;
  c.identity = false;
  if (!c.defaultExpr.isEmpty() && SqliteDialect::defaultSql(c.defaultExpr).startsWith(QLatin1Char('(')))
    c.defaultExpr.clear();
  if (c.defaultExpr.isEmpty()) c.notNull = false;
  return db.dialect().addColumnSql(table, c);
}

// The SQLite storage class for an SQL Server type text.
QString sqliteType(const QString& sqlServerType) {
  // Only the beginning of the type is compared, so a length does not matter: "NVarChar (50)"
  // becomes "nvarchar (50)", matches "nvarchar" and gives TEXT COLLATE NOCASE. For a type that
  // matches, what follows the name is not carried over; a type that matches nothing goes through
  // as written, only trimmed.
  const QString t = sqlServerType.trimmed().toLower();
  auto starts = [&t](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (t.startsWith(QLatin1String(n))) return true;
    return false;
  };
  if (starts({"int", "tinyint", "smallint", "bigint", "bit"})) return QStringLiteral("INTEGER");
  if (starts({"nvarchar", "varchar", "nchar", "char", "ntext", "text", "uniqueidentifier"}))
    return QStringLiteral("TEXT COLLATE NOCASE");
  if (starts({"datetime", "date", "smalldatetime", "time"})) return QStringLiteral("TEXT");
  if (starts({"float", "real"})) return QStringLiteral("REAL");
  if (starts({"decimal", "numeric", "money", "smallmoney"})) return QStringLiteral("NUMERIC");
  if (starts({"image", "varbinary", "binary"})) return QStringLiteral("BLOB");
  return sqlServerType.trimmed();
}

// A missing key reads as "0" and leaves the gate open; every other answer than "0" closes it.
// Setting the key back to "0" therefore makes the work run again.
bool gateSet(const QString& section, const QString& key) {
  return ConfigOku(section, key, QStringLiteral("0")) != QLatin1String("0");
}

void createSqliteTable(TNorvaneDB& db, const TableDef& def) {
  // SQLite can roll back CREATE statements, so the table appears with all its statements or not at
  // all. Only a transaction begun here is ended here; inside a caller's transaction the commit or
  // rollback is left to the caller, who gets the exception in both cases.
  const bool began = db.StartTrans();
  try {
    for (const QString& stmt : db.dialect().createTableSql(def)) db.Exec(stmt);
    if (began) db.CommitTrans();
  } catch (...) {
    if (began) db.RollbackTrans();
    throw;
  }
}

QString userCode() { return FSDM ? FSDM->User : QString(); }

// The common path of versioned views, functions and procedures: check the gate, append the version
// note, drop the old object, create the new one, read a view once as a test, and close the gate.
// False means either that nothing was done (gate closed, or a function or procedure on SQLite) or
// that a statement failed, so callers cannot tell these apart by the result.
bool versioned(SchemaSql::Nesne kind, const QString& version, const QString& name, const QString& bodyIn, bool show,
               bool dropFirst, TNorvaneDB* dbIn) {
  using SchemaSql::Nesne;
  TNorvaneDB& db = conn(dbIn);
  QString body = bodyIn;
  // U+00A0 looks like a blank but is another character. It is replaced in procedure bodies only;
  // the bodies of views and functions go out as they came.
  if (kind == Nesne::Prosedur) body.replace(QChar(0x00A0), QLatin1Char(' '));
  const QString key = VersiyonAnahtari(name, version);
  if (gateSet(kGate, key)) {
    trace(QStringLiteral("UYARI : ") + kCRLF + QStringLiteral("[Guncelleme] ") + key + QStringLiteral(" = 1") + kCRLF +
          QStringLiteral("Anahtar \"1\" olduğu için ") + name + QStringLiteral(" için işlem yapılmadı."));
    return false;
  }
  const bool sqlite = db.engine() == SqlEngine::Sqlite;
  // No gate is written on this path, so the same object is still made when the configuration is
  // later used with SQL Server.
  if (sqlite && kind != Nesne::View) {
    trace(QStringLiteral("UYARI : ") + name +
          QStringLiteral(" SQLite üzerinde oluşturulmaz (fonksiyonlar bağlantıya kayıtlıdır, prosedür yoktur)."));
    return false;
  }
  // The note becomes part of the text sent with CREATE, so the version, user and time can be read
  // from the object's stored definition.
  body += SchemaSql::VersiyonNotu(kind, version, userCode(), QDateTime::currentDateTime());
  // A server builds the object at its own pace; an SQLite view is one local statement of
  // well under a millisecond, and a window for it would only flash before the login.
  std::optional<BeklemeKapsami> bekle;
  if (!sqlite) bekle.emplace(name + QStringLiteral(" is being created..."));

  // The result of the drop is ignored on purpose: before the first creation there may be nothing
  // to drop, and such an error is only traced. A view is dropped on either engine whatever
  // dropFirst says; a function or procedure only with dropFirst, and without it an existing one
  // makes the CREATE fail.
  if (sqlite) {
    run(db, QStringLiteral("DROP VIEW IF EXISTS ") + db.dialect().quoteIdentifier(name), false);
  } else if (kind == Nesne::View || dropFirst) {
    run(db, SchemaSql::Dusur(kind, name), false);
  }
  const QString create = sqlite ? QStringLiteral("CREATE VIEW ") + db.dialect().quoteIdentifier(name) +
                                      QStringLiteral(" AS ") + kCRLF + body
                                : SchemaSql::Yarat(kind, name, body);
  // Either the caller or the per-computer setting can ask for the errors of the CREATE and of the
  // test read; those of the drop above stay in the trace.
  const bool shown = show || teknikHataGoster();
  bool ok = run(db, create, shown);
  // SQLite makes a view over names that do not exist; it is made only when it can be read.
  if (ok && kind == Nesne::View)
    ok = run(db, QStringLiteral("SELECT * FROM ") + db.dialect().quoteIdentifier(name) + QStringLiteral(" WHERE 1=0"),
             shown);
  // Only a made object closes its gate: a failure is tried again at the next start.
  if (ok) ConfigYaz(kGate, key, QStringLiteral("1"));
  if (kind == Nesne::Fonksiyon) BekleKapat();
  return ok;
}

void widenShortColumns(TNorvaneDB& db, const TableDef& def) {
  struct Info {
    QString type;
    int length;
    bool notNull;
  };
  // Keyed by upper-cased column name. The list is read to its end and its query destroyed before
  // the first ALTER, so no open result stands on the connection while the table is changed.
  QHash<QString, Info> info;
  {
    QSqlQuery q = db.Exec(SchemaSql::KolonUzunluklari(def.name));
    while (q.next()) info.insert(q.value(0).toString().toUpper(), {q.value(1).toString(), q.value(2).toInt(),
                                                         q.value(3).toString().trimmed().toUpper() == QLatin1String("NO")});
  }
  for (const ColumnDef& c : def.columns) {
    // Only text columns with a stated length take part; a size of 0 or less stands for MAX in the
    // descriptions and gives no length to compare with.
    if ((c.type != ColumnType::Text && c.type != ColumnType::AnsiText) || c.size <= 0) continue;
    const auto it = info.constFind(c.name.toUpper());
    // -1 is MAX: never narrower.
    if (it == info.constEnd() || it->length <= 0 || it->length >= c.size) continue;
    // A column is only ever made longer: 50 in the database and 100 in the description gives 100,
    // while 50 against 30 was skipped above. The type and nullability come from the database, not
    // the description, so a varchar column stays varchar and a NOT NULL column stays NOT NULL.
    db.Exec(SchemaSql::Genislet(def.name, c.name, it->type, c.size, it->notNull));
  }
}

// Vers and Modul are numbers or "null" in every caller; anything else goes in as text.
QString numberOrNull(const QString& v) {
  // " 12 " comes back as 12 and "NULL" as NULL, both without quotes. "1.5" is no whole number and
  // goes in as quoted text, and so does an empty value.
  const QString t = v.trimmed();
  bool ok = false;
  t.toLongLong(&ok);
  if (ok || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return t;
  return SQLTirnak(v);
}

}  // namespace

// A query that fails raises here, while NesneOzelligi turns the same failure into false. False
// from this function therefore means that the table was asked for and is not there.
bool TabloVar(const QString& table, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  if (db.engine() == SqlEngine::Sqlite) return sqliteObject(db, QStringLiteral("table"), table);
  QSqlQuery q = db.Exec(SchemaSql::TabloVar(table));
  return q.next();
}

// On SQLite only IsView and IsUserTable can be answered, from sqlite_master; any other property is
// false. Errors other than EAbort are traced and also give false.
bool NesneOzelligi(const QString& name, const QString& property, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  try {
    if (db.engine() == SqlEngine::Sqlite) {
      if (property.compare(QLatin1String("IsView"), Qt::CaseInsensitive) == 0)
        return sqliteObject(db, QStringLiteral("view"), name);
      if (property.compare(QLatin1String("IsUserTable"), Qt::CaseInsensitive) == 0)
        return sqliteObject(db, QStringLiteral("table"), name);
      return false;
    }
    QSqlQuery q = db.Exec(SchemaSql::NesneOzelligi(name, property));
    // An unknown object gives no row, and a property that does not apply gives NULL, which toInt
    // reads as 0; both end as false.
    return q.next() && q.value(0).toInt() == 1;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    trace(QStringLiteral("NesneOzelligi: ") + HataMetni(e));
    return false;
  }
}

bool ViewMi(const QString& name, TNorvaneDB* db) { return NesneOzelligi(name, QStringLiteral("IsView"), db); }

bool KolonVar(const QString& table, const QString& column, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  if (db.engine() == SqlEngine::Sqlite) {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                          {table, column});
    return q.next();
  }
  QSqlQuery q = db.Exec(SchemaSql::KolonVar(table, column));
  return q.next();
}

// The name ends up both in CREATE DATABASE and in a file name, so blanks, dots, slashes, quotes
// and brackets are refused. Letters are judged by Unicode, so Turkish ones pass. 128 characters is
// SQL Server's limit for an identifier.
bool GecerliVeritabaniAdi(const QString& name) {
  if (name.isEmpty() || name.size() > 128) return false;
  for (const QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_'))) return false;
  return true;
}

QString SqliteVeritabaniDosyasi(const QString& name) {
  // Beside the file the company connection is on, which may not be the configured one.
  return KardesVeritabaniDosyasi(SirketVeritabaniDosyasi(), name);
}

// On SQL Server this has a lasting effect: FSDM->ADOdb is closed and pointed at master, and
// DMDatabaseYarat goes on to use it in that state. Failures other than EAbort answer false, so
// false can also mean that the server could not be asked.
bool VeritabaniVar(const QString& name) {
  try {
    BaglantiAyarlariOku();
    // No SQLite file is opened, which could create it; only its presence is checked. The name is
    // tested first, so nothing but a plain name is turned into a path.
    if (!SQLServerModu) return GecerliVeritabaniAdi(name) && QFileInfo(SqliteVeritabaniDosyasi(name)).isFile();
    if (!FSDM) return false;
    TNorvaneDB& master = *FSDM->ADOdb;
    master.Close();
    master.ConnectionString = SchemaSql::MasterBaglantisi(LoginAdi, SifreBolumu, SunucuAdi);
    QSqlQuery q = master.Exec(SchemaSql::VeritabaniVar(name));
    int rows = 0;
    while (q.next()) ++rows;
    return rows == 1;
  } catch (const EAbort&) {
    throw;
  } catch (...) {
    return false;
  }
}

// The result tells whether the table exists at the end, not whether this call made it. Failed
// statements are only traced, and the last TabloVar decides. A table that already exists is not
// compared with the description here; that is the work of EksikAlanlariEkle.
bool TabloYarat(const TableDef& def, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  if (def.name.isEmpty() || def.columns.isEmpty()) return false;
  if (db.engine() == SqlEngine::Sqlite) {
    if (!TabloVar(def.name, &db)) {
      try {
        createSqliteTable(db, def);
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& e) {
        trace(QStringLiteral("***********************          Hata : ") + HataMetni(e));
      }
    }
    return TabloVar(def.name, &db);
  }
  const QStringList key = def.primaryKey.isEmpty() ? QStringList{def.columns.first().name} : def.primaryKey;
  for (const QString& stmt : SchemaSql::TabloYarat(def.name, key, SchemaSql::KolonTanimlari(def)))
    run(db, stmt, false);
  // Each index is tested by name inside its own statement, so running this again does nothing, and
  // a table made earlier still gets an index that was added to its description later.
  for (const IndexDef& ix : def.indexes) {
    QStringList cols;
    for (const QString& c : ix.columns) cols << SchemaSql::Ad(c);
    run(db,
        QStringLiteral("IF NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N") + SQLTirnak(def.name) +
            QStringLiteral(") AND name = N") + SQLTirnak(ix.name) + QStringLiteral(") ") +
            QLatin1String(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + SchemaSql::Ad(ix.name) +
            QStringLiteral(" ON [dbo].") + SchemaSql::Ad(def.name) + QStringLiteral(" (") +
            cols.join(QLatin1Char(',')) + QLatin1Char(')'),
        false);
  }
  return TabloVar(def.name, &db);
}

namespace {
// Adds one column and remembers it. False means that the gate was closed already or that the
// statement failed. After the gate is closed the table is not looked at again, even if the column
// is dropped later. The SQLite statement comes as a function so that its text is built only when
// it is needed.
bool addColumnOnce(const QString& table, const QString& column, TNorvaneDB& db, const QString& sqlServerType,
                   const std::function<QString()>& sqliteStatement) {
  const QString key = table + QLatin1Char(' ') + column + QStringLiteral(" Eklendi");
  if (gateSet(kFieldGate, key)) return false;
  bool ok;
  if (db.engine() == SqlEngine::Sqlite) {
    bool present = false;
    try {
      present = columnsOf(db, table).contains(column.toUpper());
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      // A missing table: the ALTER below fails and reports it.
    }
    // ALTER TABLE in SQLite has no "if not exists", so the columns are read beforehand. A column
    // already there counts as success and closes the gate; on SQL Server the statement makes that
    // test itself.
    ok = present || run(db, sqliteStatement(), teknikHataGoster());
  } else {
    ok = run(db, SchemaSql::AlanEkle(table, column, sqlServerType), teknikHataGoster());
  }
  if (ok) ConfigYaz(kFieldGate, key, QStringLiteral("1"));
  return ok;
}
}  // namespace

bool AlanEkle(const QString& table, const ColumnDef& col, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  QString type = SchemaSql::AlanTipi(col);
  // SQL Server refuses a NOT NULL column without a default on a table that has rows, so NOT NULL
  // goes in only together with a default: an integer column with default 0 gives "INTEGER DEFAULT
  // 0 NOT NULL". An identity column already carries its NOT NULL from AlanTipi.
  if (!col.identity && !col.defaultExpr.isEmpty()) {
    type += QStringLiteral(" DEFAULT ") + col.defaultExpr;
    if (col.notNull) type += QStringLiteral(" NOT NULL");
  }
  return addColumnOnce(table, col.name, db, type, [&] { return sqliteAddColumn(db, table, col); });
}

// For callers that have the SQL Server type as text. It reaches SQL Server unchanged, so it may
// carry a DEFAULT; on SQLite sqliteType translates it.
bool AlanEkle(const QString& table, const QString& column, const QString& typeSql, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  return addColumnOnce(table, column, db, typeSql, [&] {
    return QStringLiteral("ALTER TABLE ") + db.dialect().quoteIdentifier(table) + QStringLiteral(" ADD ") +
           db.dialect().quoteIdentifier(column) + QLatin1Char(' ') + sqliteType(typeSql);
  });
}

// Compares with the real table on every call and uses no gate. It raises when the table cannot be
// read or at the first column that fails; columns added before that stay, unless the caller has a
// transaction open, and the next call goes on with the rest.
QStringList EksikAlanlariEkle(const TableDef& def, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  const QSet<QString> have = columnsOf(db, def.name);
  QStringList added;
  for (const ColumnDef& c : def.columns) {
    if (have.contains(c.name.toUpper())) continue;
    db.Exec(db.engine() == SqlEngine::Sqlite ? sqliteAddColumn(db, def.name, c) : SchemaSql::EksikAlanEkle(def.name, c));
    added << c.name;
  }
  return added;
}

// Brings one table up to its description: make it if missing, see to the counter of its key, add
// missing columns, then widen short ones on SQL Server. Columns that the description does not name
// are left alone. Errors other than EAbort end in a message at most, so a caller with a list goes
// on to the next table.
void TabloKontrol(const TableDef& defIn, TNorvaneDB* dbIn) {
  if (defIn.name.isEmpty() || defIn.columns.isEmpty()) return;
  TNorvaneDB& db = conn(dbIn);
  // The box goes with the check unless the caller showed it (a module of tables).
  BeklemeKapsami bekle;
  try {
    BekleGoster(defIn.name + QStringLiteral(" is checked now..."));
    const ColumnDef first = defIn.columns.first();
    // A description may name a key of its own (report definitions: GUID, not the first
    // column); such a table is made whole from it, and its first column is no counter key.
    const bool firstIsKey = defIn.primaryKey.isEmpty() ||
                            (defIn.primaryKey.size() == 1 &&
                             defIn.primaryKey.first().compare(first.name, Qt::CaseInsensitive) == 0);
    // Empty for a first column whose type has no key text here, such as Boolean or Money. The two
    // branches that make a table from its first column then do nothing.
    const QString keyDef = SchemaSql::AnahtarTanimi(first);
    if (!firstIsKey) {
      TabloYarat(defIn, &db);
    } else if (db.engine() == SqlEngine::SqlServer) {
      if (!keyDef.isEmpty())
        for (const QString& stmt : SchemaSql::TabloYarat(defIn.name, {first.name}, SchemaSql::Ad(first.name) + keyDef))
          run(db, stmt, false);
    } else if (!keyDef.isEmpty() && !TabloVar(defIn.name, &db)) {
      // SQL Server starts with the key column alone and gets the others from EksikAlanlariEkle.
      // SQLite cannot add a key afterwards, so there the table is made whole, from a copy in which
      // the first column is named as the key.
      TableDef def = defIn;
      if (def.primaryKey.isEmpty()) def.primaryKey = {first.name};
      createSqliteTable(db, def);
    }
    // An identity column gets its numbers from the database, so there is no counter to look after.
    if (firstIsKey && first.type == ColumnType::Integer && !first.identity) SayacOnar(db, defIn.name, first.name);
    // This step also brings a failed creation to light: run only traced it, but reading the
    // columns of a table that is not there raises, and the handler below reports it.
    EksikAlanlariEkle(defIn, &db);
    if (db.engine() == SqlEngine::SqlServer) widenShortColumns(db, defIn);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    const QString m = HataMetni(e);
    if (!m.contains(QLatin1String("expecting:"), Qt::CaseInsensitive)) MesajGoster(m);
  }
}

void TabloModuluKontrol(const QList<TableDef>& tables, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  // One box for the module, also when a table's check fails.
  BeklemeKapsami bekle;
  for (const TableDef& t : tables) {
    // A name may be a view in some databases; columns cannot be added to one, so it is passed
    // over.
    if (ViewMi(t.name, &db)) continue;
    TabloKontrol(t, &db);
    // Done right after SAYACLAR is checked, because the procedure should be there before the
    // tables that follow in the list.
    if (t.name.compare(QLatin1String("SAYACLAR"), Qt::CaseInsensitive) == 0) SayacProsedurYarat(&db);
  }
  BekleKapat();
}

// The name "X" with version "3" gives "X 3 Olusturuldu". A changed body is therefore noticed only
// when its version changes too; with the old version the closed gate skips it.
QString VersiyonAnahtari(const QString& name, const QString& version) {
  return name + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
}

bool VersiyonluViewYarat(const QString& version, const QString& view, const QString& body, bool showErrors, bool,
                         TNorvaneDB* db) {
  return versioned(SchemaSql::Nesne::View, version, view, body, showErrors, true, db);
}

bool VersiyonluFonksiyonYarat(const QString& version, const QString& function, const QString& body, bool showErrors,
                              bool dropFirst, TNorvaneDB* db) {
  return versioned(SchemaSql::Nesne::Fonksiyon, version, function, body, showErrors, dropFirst, db);
}

bool VersiyonluProsedurYarat(const QString& version, const QString& procedure, const QString& body, bool showErrors,
                             bool dropFirst, TNorvaneDB* db) {
  return versioned(SchemaSql::Nesne::Prosedur, version, procedure, body, showErrors, dropFirst, db);
}

// Unlike versioned, this never drops anything. An index of the same name is left as it is and the
// gate is closed, so other columns need a new index name and not just a new version.
bool VersiyonluIndexYarat(const QString& version, const QString& table, const QString& index, const QStringList& columns,
                          TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  const QString key = VersiyonAnahtari(index, version);
  if (gateSet(kGate, key)) return false;
  const SqlDialect& d = db.dialect();
  // Table and index names are quoted, but the columns go in as written, so an entry may carry a
  // direction such as DESC.
  const QString on = QStringLiteral(" ON ") + d.quoteIdentifier(table) + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                     QLatin1Char(')');
  const QString stmt =
      db.engine() == SqlEngine::Sqlite
          ? QStringLiteral("CREATE INDEX IF NOT EXISTS ") + d.quoteIdentifier(index) + on
          : QStringLiteral("IF NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N") + SQLTirnak(table) +
                QStringLiteral(") AND name = N") + SQLTirnak(index) + QStringLiteral(") CREATE INDEX ") +
                d.quoteIdentifier(index) + on;
  const bool ok = run(db, stmt, false);
  if (ok) ConfigYaz(kGate, key, QStringLiteral("1"));
  return ok;
}

void MenuTablolariYarat() {
  TabloYarat(StdTables::TdMenu());
  TabloYarat(StdTables::TdConnStr());
}

void AccessDBYarat() {}

// Makes a company database on SQL Server, fills it with its tables, registers it in DUDEREVIDO and
// may make it the configured one. The checks before CREATE DATABASE count on HataGoster to end the
// routine. False comes only from an empty name; every other way out but success is an exception.
bool DMDatabaseYarat(const QString& skIn, const QString& Vers, const QString& Modul) {
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  BaglantiAyarlariOku();
  if (!SQLServerModu) HataGoster(QStringLiteral("SQL Server Gereklidir."));
  const bool hadName = !VeritabaniAdi.isEmpty();
  QString SK = skIn;
  if (SK.isEmpty()) SK = BilgiSor(QStringLiteral("Şirket Adını Giriniz "));
  SK = SK.trimmed();
  if (SK.isEmpty()) return false;
  // The name becomes an identifier of CREATE DATABASE: nothing but a plain name gets there.
  if (!GecerliVeritabaniAdi(SK))
    HataGoster(QStringLiteral("Veritabanı adı yalnızca harf, rakam ve alt çizgi içerebilir: ") + SK);
  if (VeritabaniVar(SK)) HataGoster(QStringLiteral("Bu veritabanı zaten mevcut!"));

  TNorvaneDB& master = *FSDM->ADOdb;  // pointed at master by VeritabaniVar
  master.Exec(SchemaSql::DatabaseYarat(SK));
  master.Exec(SchemaSql::RecoverySimple(SK));
  // The table checks below run over FSDM->DB and are meant for the new database. It is closed and
  // the selection changed first, so that its next opening goes by SecilenVeritabani and not by an
  // earlier connection string.
  master.Close();
  FSDM->DB->Close();
  SecilenBaglantiCumlesi.clear();
  SecilenVeritabani = SK;

  TabloKontrol(StdTables::Sayaclar(), FSDM->DB);
  TabloKontrol(StdTables::Config(), FSDM->DB);
  TabloModuluKontrol(StdTables::Company(), FSDM->DB);
  FSDM->DatabaseGenelBakimYapilmali = true;
  // The front-office, sales and point-of-sale table modules belong to the front-office
  // programs; the desk brings none of its own here.

  if (!VeritabaniVar(QStringLiteral("DUDEREVIDO"))) KurulumVeritabaniYarat();
  // Runs for a new and an old setup database alike, and before SirketKaydi adds the company's row
  // to SIRKETLER there.
  KurulumTabloModulu();

  FSDM->DB->Exec(SchemaSql::SirketKaydi(SK, FSDM->DB->ConnectionString, Vers, Modul));
  // When no database name was configured at the start, || stops at the first test and the new name
  // is written without asking.
  if (!hadName || Onayla(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")))
    DatabaseIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), SK);
  // The new database was selected only for the setup: the connection is closed and the selection
  // emptied before returning.
  FSDM->DB->Close();
  DurumSatiriniYaz();
  SecilenVeritabani.clear();
  return true;
}

namespace SchemaSql {

QString Ad(const QString& identifier) { return sqlServer().quoteIdentifier(identifier); }

// The name is quoted twice, first as an identifier and then as a string, because object_id reads
// its text as a dotted name; without the inner quotes a dot in the name would split it.
// IsUserTable keeps views out, so a view of that name gives no row.
QString TabloVar(const QString& table) {
  return QStringLiteral("select * from sysobjects where id = object_id(N") +
         SQLTirnak(QStringLiteral("[dbo].") + Ad(table)) +
         QStringLiteral(") and OBJECTPROPERTY(id, N'IsUserTable') = 1");
}

QString NesneOzelligi(const QString& name, const QString& property) {
  return QStringLiteral("select OBJECTPROPERTY(id, N") + SQLTirnak(property) +
         QStringLiteral(") SONUC  from dbo.sysobjects where id = object_id(N") + SQLTirnak(Ad(name)) +
         QLatin1Char(')');
}

// For a missing table object_id is NULL, which equals no id: the result is empty and no error
// comes up.
QString KolonVar(const QString& table, const QString& column) {
  return QStringLiteral("SELECT name FROM syscolumns WHERE id = object_id(N") +
         SQLTirnak(QStringLiteral("[dbo].") + Ad(table)) + QStringLiteral(") AND name = N") + SQLTirnak(column);
}

QString VeritabaniVar(const QString& name) {
  return QStringLiteral("SELECT * FROM master.dbo.sysdatabases WHERE name=") + SQLTirnak(name);
}

// The middle part is put in without separators, so it has to bring the semicolon that ends the
// login and the one before "Initial Catalog" itself.
QString MasterBaglantisi(const QString& login, const QString& sifreBolumu, const QString& server) {
  return QStringLiteral("Provider=SQLOLEDB;User ID=") + login + sifreBolumu +
         QStringLiteral("Initial Catalog=master;Data Source=") + server;
}

// Gives two statements that must run in this order. The first opens the column bracket and leaves
// closing it to definitions, which must therefore end in " ) ON [PRIMARY] ". The second adds both
// key constraints in one ALTER, guarded by the name "PK_" + table, so a table left without its key
// gets it on a later run.
QStringList TabloYarat(const QString& table, const QStringList& key, const QString& definitions) {
  const QString T = Ad(table);
  QStringList k;
  for (const QString& c : key) k << Ad(c);
  const QString keys = k.join(QStringLiteral(", "));
  const QString tab = QStringLiteral("\t");
  return {QStringLiteral("if not exists (select * from sysobjects where id = object_id(N") +
              SQLTirnak(QStringLiteral("[dbo].") + T) + QStringLiteral(") ") +
              QStringLiteral("and OBJECTPROPERTY(id, N'IsUserTable') = 1)") + QStringLiteral(" CREATE TABLE [dbo].") + T +
              QStringLiteral(" ( ") + definitions,
          QStringLiteral("IF  NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N") + SQLTirnak(table) +
              QStringLiteral(") AND name = N") + SQLTirnak(QStringLiteral("PK_") + table) + QStringLiteral(")  ") +
              QStringLiteral(" ALTER TABLE [dbo].") + T + QStringLiteral(" WITH NOCHECK ADD CONSTRAINT ") +
              Ad(QStringLiteral("PK_") + table) + QStringLiteral(" PRIMARY KEY  CLUSTERED ") + tab + QStringLiteral("( ") +
              keys + QStringLiteral(" )  ON [PRIMARY] ,") + tab + QStringLiteral("CONSTRAINT ") +
              Ad(QStringLiteral("IX_") + table) + QStringLiteral(" UNIQUE  NONCLUSTERED ") + tab + QStringLiteral("(") +
              tab + tab + keys + QStringLiteral(" ") + tab + QStringLiteral(")  ON [PRIMARY] ")};
}

QString KolonTanimlari(const TableDef& def) {
  if (def.columns.isEmpty()) return {};
  // Key columns cannot be NULL; without a declared key the first column is the key.
  const QStringList key = def.primaryKey.isEmpty() ? QStringList{def.columns.first().name} : def.primaryKey;
  QStringList parts;
  // Taken by value, so forcing NOT NULL on key columns does not change the caller's description.
  // The key is compared without regard to case: a key "id" finds the column "ID".
  for (ColumnDef c : def.columns) {
    if (key.contains(c.name, Qt::CaseInsensitive)) c.notNull = true;
    parts << QLatin1Char('\t') + sqlServer().columnDefinitionSql(c);
  }
  return parts.join(QStringLiteral(",\r\n")) + QStringLiteral(" ) ON [PRIMARY] ");
}

// The text that follows the key column's name in a CREATE TABLE of one column, including the
// closing bracket that SchemaSql::TabloYarat needs. Identity is tested before the type, so such a
// column is always INT. The default branch gives an empty text, which TabloKontrol takes as "no
// table from this column".
QString AnahtarTanimi(const ColumnDef& col) {
  if (col.identity) return QStringLiteral(" INT IDENTITY(1,1) NOT NULL ) ON [PRIMARY] ");
  switch (col.type) {
    case ColumnType::Guid: return QStringLiteral(" [uniqueidentifier] NOT NULL DEFAULT (newid())) ON [PRIMARY] ");
    case ColumnType::Integer: return QStringLiteral(" INT NOT NULL ) ON [PRIMARY] ");
    case ColumnType::BigInt: return QStringLiteral(" BIGINT NOT NULL ) ON [PRIMARY] ");
    case ColumnType::SmallInt: return QStringLiteral(" SMALLINT NOT NULL ) ON [PRIMARY] ");
    case ColumnType::Date:
    case ColumnType::DateTime: return QStringLiteral(" DATETIME NOT NULL ) ON [PRIMARY] ");
    case ColumnType::Text:
    case ColumnType::AnsiText:
      return QStringLiteral(" NVARCHAR(") + (col.size > 0 ? QString::number(col.size) : QStringLiteral("MAX")) +
             QStringLiteral(") NOT NULL ) ON [PRIMARY] ");
    default: return {};
  }
}

// Gives the type alone; a default or NOT NULL is up to the caller, except for identity. Text and
// AnsiText both become NVARCHAR, and precision 18 with scale 0 gives DECIMAL(18,0).
QString AlanTipi(const ColumnDef& col) {
  if (col.identity) return QStringLiteral(" INT IDENTITY(1,1) NOT NULL ");
  switch (col.type) {
    case ColumnType::Text:
    case ColumnType::AnsiText:
      return QStringLiteral("NVarChar (") + (col.size > 0 ? QString::number(col.size) : QStringLiteral("MAX")) +
             QLatin1Char(')');
    case ColumnType::Memo: return QStringLiteral("NText");
    case ColumnType::Blob: return QStringLiteral("IMAGE");
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::BigInt: return QStringLiteral("BIGINT");
    case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
    case ColumnType::Float: return QStringLiteral("FLOAT");
    case ColumnType::Date:
    case ColumnType::DateTime: return QStringLiteral("DATETIME");
    case ColumnType::Boolean: return QStringLiteral("BIT");
    case ColumnType::Decimal: return QStringLiteral("DECIMAL(%1,%2)").arg(col.precision).arg(col.scale);
    // Money stays exact; it never becomes FLOAT.
    case ColumnType::Money: return QStringLiteral("MONEY");
    case ColumnType::Guid: return QStringLiteral("uniqueidentifier");
  }
  return {};
}

// The test and the ALTER are one statement. When the column exists it succeeds without doing
// anything, which lets addColumnOnce close its gate for a column that was there before.
QString AlanEkle(const QString& table, const QString& column, const QString& typeSql) {
  return QStringLiteral("IF NOT EXISTS (SELECT * FROM syscolumns INNER JOIN sysobjects ON sysobjects.id = SYSCOLUMNS.id "
                        " WHERE SYSCOLUMNS.NAME = ") +
         SQLTirnak(column) + QStringLiteral(" AND sysobjects.name = ") + SQLTirnak(table) + QStringLiteral(") ") +
         QStringLiteral(" ALTER TABLE ") + Ad(table) + QStringLiteral(" ADD ") + Ad(column) + QLatin1Char(' ') + typeSql;
}

// Has no test of its own, since EksikAlanlariEkle has already compared the columns. Defaults and
// NOT NULL of the description are left out, so existing rows simply hold NULL in the new column.
QString EksikAlanEkle(const QString& table, const ColumnDef& col) {
  return QStringLiteral("ALTER TABLE ") + Ad(table) + QStringLiteral(" ADD ") + Ad(col.name) + QLatin1Char(' ') +
         AlanTipi(col);
}

// widenShortColumns reads these four columns by position, so their order must stay. The length is
// NULL for columns that are not character or binary; it arrives there as 0 and the column is
// skipped.
QString KolonUzunluklari(const QString& table) {
  return QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS "
                        "WHERE TABLE_NAME = N") +
         SQLTirnak(table);
}

// The first arg fills %1 to %3 in one pass. Each later one takes the lowest number left, so the
// size has to come before the NOT NULL text.
QString Genislet(const QString& table, const QString& column, const QString& dataType, int size, bool notNull) {
  // ALTER COLUMN without NOT NULL would make the column nullable.
  return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3(%4)%5 ")
      .arg(Ad(table), Ad(column), dataType)
      .arg(size)
      .arg(notNull ? QStringLiteral(" NOT NULL") : QString());
}

QString VersiyonNotu(Nesne kind, const QString& version, const QString& user, const QDateTime& when) {
  // The leading line breaks keep the note apart from the body; after a body that ends in a "--"
  // comment it would otherwise be swallowed by that line.
  return kCRLF + kCRLF + QStringLiteral("/* Ver No:") + version +
         QLatin1String(kind == Nesne::Prosedur ? " Created by " : "  Created by ") + user + QStringLiteral(" at ") +
         when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" */");
}

QString Dusur(Nesne kind, const QString& name) {
  switch (kind) {
    case Nesne::View:
      return QStringLiteral("IF  EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N") + SQLTirnak(name) +
             QStringLiteral(")) ") + kCR + QStringLiteral(" DROP VIEW ") + name;
    case Nesne::Fonksiyon:
      return QStringLiteral(" IF (SELECT COUNT(*) FROM SYSOBJECTS WHERE name=") + SQLTirnak(name) + QStringLiteral(")=1 ") +
             kCR + QStringLiteral(" DROP FUNCTION ") + name;
    // No test for existence, unlike the two above: dropping a missing procedure is an error, which
    // versioned leaves in the trace before it goes on to the CREATE.
    case Nesne::Prosedur: return QStringLiteral(" DROP PROCEDURE [dbo].") + Ad(name);
  }
  return {};
}

// SQL Server wants each of these CREATE statements first in its batch, which is why the drop is
// sent separately. A view gets its AS here, while the body of a function or procedure must bring
// its own parameters and AS.
QString Yarat(Nesne kind, const QString& name, const QString& body) {
  switch (kind) {
    case Nesne::View: return QStringLiteral(" CREATE VIEW ") + name + QStringLiteral(" AS ") + kCRLF + body;
    case Nesne::Fonksiyon: return QStringLiteral(" CREATE FUNCTION ") + name + QStringLiteral("  ") + kCRLF + body;
    case Nesne::Prosedur:
      return QStringLiteral(" CREATE  PROCEDURE [dbo].") + Ad(name) + QStringLiteral("  ") + kCRLF + body;
  }
  return {};
}

// Columns without a collation of their own inherit this one: case is ignored by Turkish rules,
// where dotted and dotless i are two different letters, and accents count.
QString DatabaseYarat(const QString& name) {
  return QStringLiteral("CREATE DATABASE ") + Ad(name) + QStringLiteral(" COLLATE Turkish_CI_AS ");
}

// Under simple recovery the log is reused after checkpoints and needs no log backups; in exchange
// the database can only be restored to a full or differential backup, not to a moment in between.
QString RecoverySimple(const QString& name) {
  return QStringLiteral("ALTER  DATABASE ") + Ad(name) + QStringLiteral("  SET RECOVERY SIMPLE   ");
}

// Adds nothing when the DUDEREVIDO database is missing. Name and connection string go in as quoted
// text, while vers "3" and modul "null" end the list as 3,null because numberOrNull leaves them
// unquoted.
QString SirketKaydi(const QString& name, const QString& connectionString, const QString& vers, const QString& modul) {
  return QStringLiteral("IF (SELECT COUNT(*) FROM master.dbo.SYSDATABASES WHERE name='DUDEREVIDO')=1 ") + kCR +
         QStringLiteral(" INSERT INTO DUDEREVIDO.DBO.SIRKETLER (SIRKETADI,SIRKETCS,QUVELVERSION,MODUL) VALUES (") +
         SQLTirnak(name) + QLatin1Char(',') + SQLTirnak(SifresizBaglantiCumlesi(connectionString)) + QLatin1Char(',') +
         numberOrNull(vers) +
         QLatin1Char(',') + numberOrNull(modul) + QLatin1Char(')');
}

}  // namespace SchemaSql
