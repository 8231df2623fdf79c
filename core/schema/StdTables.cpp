#include "core/schema/StdTables.h"

#include <QSqlQuery>

#include "core/data/NorvaneDB.h"
#include "core/rights/Rights.h"

namespace StdTables {

namespace {
ColumnDef identityKey(const QString& name) {
  ColumnDef c = makeColumn(name, ColumnType::Integer);
  c.identity = true;
  c.notNull = true;
  return c;
}
ColumnDef textKey(const QString& name, int size) {
  ColumnDef c = makeColumn(name, ColumnType::Text, size);
  c.notNull = true;
  return c;
}
// Every framework table is keyed by its first column alone.
TableDef keyedTable(const QString& name, const ColumnDef& key, const QList<ColumnDef>& rest) {
  TableDef t;
  t.name = name;
  t.columns = QList<ColumnDef>{key} + rest;
  t.primaryKey = {key.name};
  return t;
}
}  // namespace

TableDef Config() {
  TableDef t = keyedTable(QStringLiteral("CONFIG"), identityKey(QStringLiteral("CONFIGID")),
                          {makeColumn(QStringLiteral("PROGNAME"), ColumnType::Text, 50),
                           makeColumn(QStringLiteral("SECTIONSTR"), ColumnType::Text, 200),
                           makeColumn(QStringLiteral("KEYNAME"), ColumnType::Text, 200),
                           makeColumn(QStringLiteral("VALUESTR"), ColumnType::Text, 200),
                           makeColumn(QStringLiteral("TYPES"), ColumnType::SmallInt),
                           makeColumn(QStringLiteral("ALTERNATIVES"), ColumnType::Text, 255)});
  t.indexes = {{QStringLiteral("IX_CONFIG_KEY"),
                {QStringLiteral("PROGNAME"), QStringLiteral("SECTIONSTR"), QStringLiteral("KEYNAME")},
                false}};
  return t;
}

TableDef Sayaclar() {
  return keyedTable(QStringLiteral("SAYACLAR"), textKey(QStringLiteral("TABLENAME"), 50),
                    {makeColumn(QStringLiteral("SIRANO"), ColumnType::Integer)});
}

TableDef Log() {
  return keyedTable(QStringLiteral("LOG"), identityKey(QStringLiteral("LOGID")),
                    {makeColumn(QStringLiteral("TARIH"), ColumnType::Date),
                     makeColumn(QStringLiteral("SAAT"), ColumnType::Text, 11),
                     makeColumn(QStringLiteral("USER"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("ISLEM"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("TABLE"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("ICERIK1"), ColumnType::Memo),
                     makeColumn(QStringLiteral("KAYITNO"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("DEGISIKLIK"), ColumnType::Text, 100)});
}

TableDef TdMenu() {
  return keyedTable(QStringLiteral("TDMENU"), identityKey(QStringLiteral("MENUID")),
                    {makeColumn(QStringLiteral("FORMADI"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("CAPTION"), ColumnType::Text, 200),
                     makeColumn(QStringLiteral("USTMENU"), ColumnType::Integer),
                     makeColumn(QStringLiteral("TUR"), ColumnType::Text, 15),
                     makeColumn(QStringLiteral("KOMUT"), ColumnType::Text, 200)});
}

TableDef TdConnStr() {
  return keyedTable(QStringLiteral("TDCONNSTR"), identityKey(QStringLiteral("TDCONNSTRID")),
                    {makeColumn(QStringLiteral("DEFAULTSTR"), ColumnType::Text, 250),
                     makeColumn(QStringLiteral("CONNSTR"), ColumnType::Text, 250),
                     makeColumn(QStringLiteral("ADI"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("DBNAME"), ColumnType::Text, 50)});
}

TableDef Erisim() {
  return keyedTable(QStringLiteral("ERISIM"), identityKey(QStringLiteral("ERISIMID")),
                    {makeColumn(QStringLiteral("USERID"), ColumnType::Integer),
                     makeColumn(QStringLiteral("SUBEID"), ColumnType::Integer),
                     makeColumn(QStringLiteral("TARIH"), ColumnType::DateTime),
                     makeColumn(QStringLiteral("SAAT"), ColumnType::DateTime),
                     makeColumn(QStringLiteral("STATU"), ColumnType::Text, 1)});
}

TableDef Otel() {
  return keyedTable(QStringLiteral("OTEL"), textKey(QStringLiteral("OTEL"), 50),
                    {makeColumn(QStringLiteral("LISANSNO"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("ODASAYI"), ColumnType::Integer),
                     makeColumn(QStringLiteral("KISISAYI"), ColumnType::Integer),
                     makeColumn(QStringLiteral("UNVAN"), ColumnType::Text, 250),
                     makeColumn(QStringLiteral("ADRES"), ColumnType::Text, 250),
                     makeColumn(QStringLiteral("VD"), ColumnType::Text, 30),
                     makeColumn(QStringLiteral("VDNO"), ColumnType::Text, 15),
                     makeColumn(QStringLiteral("YETKILI"), ColumnType::Text, 20),
                     makeColumn(QStringLiteral("TEL"), ColumnType::Text, 20),
                     makeColumn(QStringLiteral("FAX"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("CEP"), ColumnType::Text, 20),
                     makeColumn(QStringLiteral("OTELADI"), ColumnType::Text, 50)});
}

TableDef PTarih() {
  ColumnDef tarih = makeColumn(QStringLiteral("TARIH"), ColumnType::DateTime);
  tarih.notNull = true;
  return keyedTable(QStringLiteral("PTARIH"), tarih, {});
}

QList<TableDef> Company() { return {Config(), Sayaclar(), Log(), USERDTablosu(), PTarih()}; }

bool Exists(TNorvaneDB& db, const QString& table) {
  QSqlQuery q = db.Exec(db.dialect().tableExistsSql(table));
  return q.next();
}

QStringList CreateMissing(TNorvaneDB& db, const QList<TableDef>& tables) {
  QStringList made;
  for (const TableDef& t : tables) {
    if (Exists(db, t.name)) continue;
    const bool began = db.StartTrans();
    try {
      for (const QString& stmt : db.dialect().createTableSql(t)) db.Exec(stmt);
      if (began) db.CommitTrans();
    } catch (...) {
      if (began) db.RollbackTrans();
      throw;
    }
    made << t.name;
  }
  return made;
}

}  // namespace StdTables
