/*
 * Defines the two pass tables, creates them when missing, and finds or makes the stay for the room
 * OdaNo. Functions that take a database pointer resolve it through conn, so null means the shared
 * FSDM->DB. The engine decides the route: SQL Server gets a script written out here and makes its
 * own keys, while other engines go through TabloYarat and get a drawn key written into the insert.
 */
#include "desk/GisemoTablolari.h"

#include <QSqlQuery>

#include "core/counters/Counters.h"
#include "core/data/NorvaneDB.h"
#include "core/data/WriteScope.h"
#include "core/dm/FSDM.h"
#include "core/schema/SchemaRoutines.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "desk/GisemoAyarlari.h"
#include "platform/ui/Errors.h"

namespace {

// Throws EError when no database is passed and the data module or its DB is missing, so callers
// can use the reference without a check of their own.
TNorvaneDB& conn(TNorvaneDB* db) {
  if (db) return *db;
  if (!FSDM || !FSDM->DB) throw EError(QStringLiteral("Veri modülü yok"));
  return *FSDM->DB;
}

ColumnDef idColumn() {
  ColumnDef c = makeColumn(QStringLiteral("ID"), ColumnType::Integer);
  c.identity = true;
  c.notNull = true;
  return c;
}

}  // namespace

TableDef GisemoOdaTipGecisSureleriTablosu() {
  TableDef t;
  t.name = QStringLiteral("GisemoOdaTipGecisSureleri");
  t.columns = {idColumn(), makeColumn(QStringLiteral("ODATIP"), ColumnType::Text, 50),
               makeColumn(QStringLiteral("MINGUN"), ColumnType::SmallInt),
               makeColumn(QStringLiteral("MAXGUN"), ColumnType::SmallInt),
               makeColumn(QStringLiteral("SURE"), ColumnType::Integer)};
  t.primaryKey = {QStringLiteral("ID")};
  return t;
}

TableDef GisemoResGecisTablosu() {
  TableDef t;
  t.name = QStringLiteral("GisemoResGecis");
  t.columns = {idColumn(),
               makeColumn(QStringLiteral("KNO"), ColumnType::Integer),
               makeColumn(QStringLiteral("REZKISIID"), ColumnType::Integer),
               makeColumn(QStringLiteral("TARIH"), ColumnType::DateTime),
               makeColumn(QStringLiteral("SAAT"), ColumnType::DateTime),
               makeColumn(QStringLiteral("GIRISCIKIS"), ColumnType::Text, 10),
               makeColumn(QStringLiteral("SURE"), ColumnType::Integer)};
  t.primaryKey = {QStringLiteral("ID")};
  return t;
}

// The list holds one statement: a batch whose IF NOT EXISTS test covers the CREATE TABLE with its
// key constraint, so it can run again without harm to an existing table. The constraint is named
// after the table, as in PK_GisemoResGecis.
QStringList GisemoTabloSQLServer(const TableDef& def) {
  const auto d = SqlDialect::create(SqlEngine::SqlServer);
  QStringList cols;
  for (const ColumnDef& c : def.columns) cols << QLatin1Char('\t') + d->columnDefinitionSql(c);
  QStringList key;
  for (const QString& k : def.primaryKey) key << QLatin1Char('\t') + d->quoteIdentifier(k) + QStringLiteral(" ASC");
  const QString T = d->quoteIdentifier(def.name);
  return {QStringLiteral("IF NOT EXISTS (SELECT * FROM sys.objects WHERE object_id = OBJECT_ID(N") +
          SQLTirnak(QStringLiteral("[dbo].") + T) + QStringLiteral(") AND type in (N'U'))\r\n") +
          QStringLiteral("CREATE TABLE [dbo].") + T + QStringLiteral("(\r\n") + cols.join(QStringLiteral(",\r\n")) +
          QStringLiteral(",\r\n CONSTRAINT ") + d->quoteIdentifier(QStringLiteral("PK_") + def.name) +
          QStringLiteral(" PRIMARY KEY CLUSTERED \r\n(\r\n") + key.join(QStringLiteral(",\r\n")) +
          QStringLiteral("\r\n)WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, "
                         "ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]\r\n) ON [PRIMARY]")};
}

void GisemoTablolariniYarat(TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  for (const TableDef& def : {GisemoOdaTipGecisSureleriTablosu(), GisemoResGecisTablosu()}) {
    // Only the name is tested. A table that exists keeps its columns, so a change to a TableDef
    // above does not reach databases that already have the table.
    if (TabloVar(def.name, &db)) continue;
    if (db.engine() == SqlEngine::SqlServer) {
      for (const QString& s : GisemoTabloSQLServer(def)) db.Exec(s);
    } else {
      TabloYarat(def, &db);
    }
  }
}

QString GisemoKonaklamaSorgusu() {
  return QStringLiteral("SELECT CIN.KNO FROM CIN WHERE ODANO=") + SQLTirnak(OdaNo);
}

int GisemoKonaklamaHazirla(TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  // The writer lock first: two desks starting together must make one stay.
  WriteScope w(db);
  {
    // The inner block ends the query's life before the counter and the insert run on the same
    // connection.
    QSqlQuery q = db.Exec(GisemoKonaklamaSorgusu());
    if (q.next()) {
      const int kno = q.value(0).toInt();
      // An unfinished SELECT would keep SQLite's read transaction open past the commit.
      q.finish();
      w.Commit();
      return kno;
    }
  }
  const int kno = SiradakiNo(QStringLiteral("RES"), &db, QStringLiteral("KNO"));
  const QString tarih = SQLPTarih();
  // The row is written to RES but looked up through CIN, so its values must keep it listed there,
  // or the next call would insert another stay. The seven zeros fill ODA to FCCK, and the
  // departure date is the arrival date plus 365 days.
  db.Exec(QStringLiteral("INSERT INTO RES (DURUM,KONAKLAMA,KNO,ODANO,ODA,KISI,EK,COCUK,COCUK2,UCCK,FCCK,"
                         "CITARIHI,COUTTARIHI,MADI1,ODEMESEKLI,ACENTAID,FIYATKODU) VALUES('I','SOLD',") +
          QString::number(kno) + QLatin1Char(',') + SQLTirnak(OdaNo) + QStringLiteral(",0,0,0,0,0,0,0,") + tarih +
          QStringLiteral(",DATEADD(DAY,365,") + tarih +
          QStringLiteral("),'GISEMO Islemleri','KREDI',-1,'MANUAL')"));
  w.Commit();
  return kno;
}

// Table, columns and values are joined as they come, so values must be finished SQL literals in
// the order of columns, and columns must not name keyField. With table T, key ID, columns A,
// values 5 and a drawn key of 7, the result is INSERT INTO T (ID,A) VALUES(7,5).
QString AnahtarliEkleSQL(const QString& table, const QString& keyField, const QString& columns,
                         const QString& values, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  if (db.engine() == SqlEngine::SqlServer)
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") VALUES(") + values +
           QLatin1Char(')');
  // The key is drawn when the text is built, not when it runs, so a returned statement is good for
  // one execution.
  const int id = SPREADID2Calistir(db, table, keyField);
  return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + keyField + QLatin1Char(',') + columns +
         QStringLiteral(") VALUES(") + QString::number(id) + QLatin1Char(',') + values + QLatin1Char(')');
}
