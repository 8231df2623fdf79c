/*
 * Describes the framework's tables as plain data and creates those a database lacks. The table
 * functions build their columns and pass them to keyedTable(), which puts the key in front;
 * Company() gathers the tables a company database needs. CreateMissing() is the one place that
 * changes a database: it looks up each table with Exists(), has the connection's dialect turn the
 * description into SQL, and runs that in a transaction per table. A change to a description
 * therefore reaches new tables only, since existing ones are skipped by name.
 */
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
// For keys whose value the writer supplies, such as a table or form name; the database refuses a
// second row with the same text.
ColumnDef textKey(const QString& name, int size) {
  ColumnDef c = makeColumn(name, ColumnType::Text, size);
  c.notNull = true;
  return c;
}
// Every framework table is keyed by its first column alone.
TableDef keyedTable(const QString& name, const ColumnDef& key, const QList<ColumnDef>& rest) {
  // Unlike keyed() of the setup tables, this does not touch the key's notNull. The key must arrive
  // with it set, as identityKey() and textKey() do and PTarih() and FormDetay() do by hand.
  TableDef t;
  t.name = name;
  // The key is placed in front, so rest must not contain it again, or the table would have the
  // column twice.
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
  // Added afterwards because keyedTable() fills only name, columns and primary key. The column
  // order counts: the index serves a search by program, by program and section, or by all three,
  // but hardly one by KEYNAME alone.
  t.indexes = {{QStringLiteral("IX_CONFIG_KEY"),
                {QStringLiteral("PROGNAME"), QStringLiteral("SECTIONSTR"), QStringLiteral("KEYNAME")},
                false}};
  return t;
}

// The key is the name itself, so a table or series can have only one counter row. The setup module
// lists this table too, so each of the two databases has its own counters.
TableDef Sayaclar() {
  return keyedTable(QStringLiteral("SAYACLAR"), textKey(QStringLiteral("TABLENAME"), 50),
                    {makeColumn(QStringLiteral("SIRANO"), ColumnType::Integer)});
}

// Date and time are separate columns here, the time as text of up to 11 characters, so sorting by
// time compares strings and depends on a fixed format.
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

// TARIH and SAAT are both DateTime here, unlike in Log(), where the time is text; code that reads
// one table's time cannot be reused unchanged for the other.
TableDef Erisim() {
  return keyedTable(QStringLiteral("ERISIM"), identityKey(QStringLiteral("ERISIMID")),
                    {makeColumn(QStringLiteral("USERID"), ColumnType::Integer),
                     makeColumn(QStringLiteral("SUBEID"), ColumnType::Integer),
                     makeColumn(QStringLiteral("TARIH"), ColumnType::DateTime),
                     makeColumn(QStringLiteral("SAAT"), ColumnType::DateTime),
                     makeColumn(QStringLiteral("STATU"), ColumnType::Text, 1)});
}

// Not in Company(), so a caller that needs this table must pass it to CreateMissing() itself. The
// same holds for Erisim(), TdMenu() and TdConnStr().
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
  // A DateTime key has no helper of its own, so it is built here and notNull is set by hand.
  ColumnDef tarih = makeColumn(QStringLiteral("TARIH"), ColumnType::DateTime);
  tarih.notNull = true;
  // The empty rest leaves the key as the only column. The key only prevents the same date twice;
  // that there is a single row is up to the code that writes it.
  return keyedTable(QStringLiteral("PTARIH"), tarih, {});
}


// Keyed by the form's name, so there is at most one definition row per form. FormDetay() repeats
// that name in its own FORMADI, also 50 wide; the two widths must change together.
TableDef Formlar() {
  // The 16-bit unsigned columns are integers, as the table modules map them.
  const auto i = [](const char* n) { return makeColumn(QString::fromLatin1(n), ColumnType::Integer); };
  // The one-letter helpers keep the column list readable: i makes an integer, t a text of the
  // given size and m a memo. Order in the list is order in the table, read across each line.
  const auto t = [](const char* n, int size) { return makeColumn(QString::fromLatin1(n), ColumnType::Text, size); };
  const auto m = [](const char* n) { return makeColumn(QString::fromLatin1(n), ColumnType::Memo); };
  return keyedTable(QStringLiteral("FORMLAR"), textKey(QStringLiteral("FORMADI"), 50),
                    {t("CAPTION", 100),     i("WSTATE"),        i("MAXKAYIT"),       t("LBASLIK", 100),
                     t("KBASLIK", 100),     t("DBASLIK", 100),  i("LGIRIS"),         i("DGIRIS"),
                     t("TARIHALANI", 15),   t("TABALAN", 15),   i("TABGENISLIK"),    t("TABSQL", 250),
                     t("TABS", 150),        t("ETABLENAME", 50), t("ECOLUMNS", 100), t("EORDER", 15),
                     t("ZORUNLUALAN", 100), t("ETIKETLER", 250), m("RDBDDIZAYN"),    m("DBDDIZAYN"),
                     i("WIDTH"),            i("HEIGHT"),        i("ETIKETPASIF"),    i("TASARIMAKTIF"),
                     i("KAYITSAYFASIAKTIF"), t("DETAYTABLO", 30), t("DETAYKEY", 30), t("MASTERKEY", 30),
                     m("FSCRIPT"),          m("SCRIPTEVENTS"),  t("CLASSNAME", 50),  i("KAYITAKTIF"),
                     t("EFILTER", 150),     i("TARIHARALIGI"),  i("FLEFT"),          i("FTOP")});
}

TableDef FormDetay() {
  const auto i = [](const char* n) { return makeColumn(QString::fromLatin1(n), ColumnType::Integer); };
  const auto t = [](const char* n, int size) { return makeColumn(QString::fromLatin1(n), ColumnType::Text, size); };
  // An integer key takes its numbers from the counters, as every ...ID key of the framework.
  ColumnDef key = makeColumn(QStringLiteral("FORMDETAYID"), ColumnType::Integer);
  // Neither identityKey() nor textKey() fits a key that is an integer but not an identity, so
  // notNull is set here. An insert must supply the number.
  key.notNull = true;
  return keyedTable(QStringLiteral("FORMDETAY"), key,
                    {t("FORMADI", 50),     t("SAHIBI", 50),      t("TABLOADI", 50),    t("ALANADI", 50),
                     t("ALANTIPI", 25),    i("ALANUZUNLUK"),     t("ALANETIKETI", 100), i("ETIKETUZAKLIGI"),
                     i("UST"),             i("SOL"),             i("YUKSEKLIK"),       i("GENISLIK"),
                     makeColumn(QStringLiteral("GORUNUR"), ColumnType::Boolean), i("SIRALAMA"),
                     t("LTABLOSQL", 255),  t("LLISTEALANI", 50), t("LKEYALANI", 50),   t("SECIMLISTESI", 255),
                     t("OBJEADI", 100),    t("CLASSNAME", 100),  t("PARENT", 100),     t("LVERIKAYNAGI", 50),
                     t("CAPTION", 50)});
}


TableDef User() {
  // The size may be left out for types without a length. For a text column it has to be given, or
  // the column is described with size 0.
  auto c = [](const char* name, ColumnType type, int size = 0) {
    return makeColumn(QString::fromLatin1(name), type, size);
  };
  // These are all columns after the key; USERID is put in front by keyedTable() at the end. KODU
  // is an ordinary column here, so this description alone neither requires it nor keeps it unique.
  QList<ColumnDef> cols = {
      c("KODU", ColumnType::Text, 100),          c("ADI", ColumnType::Text, 30),
      c("GOREVI", ColumnType::Text, 15),         c("DEPT", ColumnType::Text, 15),
      c("SIFRESI", ColumnType::Text, 200),       c("SIFRESIFRELI", ColumnType::Boolean),
      c("ESIFRESI", ColumnType::Text, 50),       c("DIL", ColumnType::Text, 15),
      c("GRUBU", ColumnType::Text, 15),          c("YGRUBU", ColumnType::Boolean),
      c("YETKISI", ColumnType::SmallInt),        c("SUBEID", ColumnType::Integer),
      c("SKODU", ColumnType::Text, 100),         c("MASRAFMERKEZLERI", ColumnType::Text, 500),
      c("OZELKODLAR", ColumnType::Text, 500),    c("PASIF", ColumnType::Boolean),
      c("MUHONAY", ColumnType::Integer),         c("DEPARTID", ColumnType::Integer),
      c("USERGRUPID", ColumnType::Integer),      c("COKLUCALISMA", ColumnType::SmallInt)};
  // Entry flags of the family's modules (1 = allowed) and their user levels.
  for (const char* m : {"DEVEVE", "STOK", "SANTRAL", "POS", "ZUVUVER", "MUHASEBE", "PERSONEL", "QUVEL", "RAPORLAR",
                        "SATINALMA", "TICSET", "HALVENOR", "YETKISIOTEL", "YETKISIPOS", "YETKISIQUVEL",
                        "YETKISIPERSONEL", "YETKISIHALVENOR"})
    cols << c(m, ColumnType::SmallInt);
  // Stands between two loops to hold its place in the column order; moving it into a neighbouring
  // group changes the layout of newly created tables.
  cols << c("DEPOID", ColumnType::Integer);
  // Declared for the other programs of the family; this one does not use them.
  for (const char* m : {"QUVELGIRISIZNI", "HAZIRLAMA", "KONTROLETME", "ONAYLAMA", "SATGOREV"})
    cols << c(m, ColumnType::SmallInt);
  cols << c("EMAIL", ColumnType::Text, 50) << c("SATINALMADURUM", ColumnType::Text, 250)
       << c("MASMERID", ColumnType::Integer) << c("SABAGIMSIZGERIGONDER", ColumnType::SmallInt)
       << c("TAKVIMKAYNAK", ColumnType::Text, 250) << c("GELIRLERIGOREMEZ", ColumnType::SmallInt)
       << c("SATINALMASTATU", ColumnType::Text, 100) << c("PDEPARTMANS", ColumnType::Text, 100);
  for (const char* m : {"QUVELISLEMLER", "QUVELFATURA", "QUVELDEMIRBAS", "QUVELDEVREMULK", "QUVELENTEGRASYON",
                        "QUVELSATISPAZARLAMA"})
    cols << c(m, ColumnType::SmallInt);
  cols << c("OTELMENU", ColumnType::Text, 250);
  for (const char* m : {"EFATURA_KULLANICI", "EFATURA_PAROLA", "EARSIV_KULLANICI", "EARSIV_PAROLA"})
    cols << c(m, ColumnType::Text, 50);
  // The only Float column of the table. The two KOTA columns are Boolean, whereas the flags added
  // by the loops above are SmallInt, so the two groups are not of one type.
  cols << c("SATINALMAMAXLIMIT", ColumnType::Float) << c("DEPOKODU", ColumnType::Text, 100)
       << c("FIRMA", ColumnType::Integer) << c("KOTAONAYCI", ColumnType::Boolean) << c("KOTASAHIBI", ColumnType::Boolean);
  return keyedTable(QStringLiteral("USER"), identityKey(QStringLiteral("USERID")), cols);
}

TableDef Subeler() {
  // SUBEID is an identity here and a plain integer in User() and Erisim(); those columns must hold
  // a number this table has given out, as no foreign key is described.
  return keyedTable(QStringLiteral("SUBELER"), identityKey(QStringLiteral("SUBEID")),
                    {makeColumn(QStringLiteral("SUBEKODU"), ColumnType::Text, 15),
                     makeColumn(QStringLiteral("SUBEADI"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("HOTELCONNSTR"), ColumnType::Text, 500)});
}

TableDef Mesaj() {
  return keyedTable(QStringLiteral("MESAJ"), identityKey(QStringLiteral("MESAJID")),
                    {makeColumn(QStringLiteral("OKUNDU"), ColumnType::Boolean),
                     makeColumn(QStringLiteral("GONDEREN"), ColumnType::Text, 100),
                     makeColumn(QStringLiteral("ALAN"), ColumnType::Text, 100),
                     makeColumn(QStringLiteral("ALANNADI"), ColumnType::Text, 50),
                     makeColumn(QStringLiteral("MESAJ"), ColumnType::Memo),
                     makeColumn(QStringLiteral("TARIH"), ColumnType::DateTime)});
}

// CreateMissing() works through this list from first to last, and a failure stops it there, so the
// order decides which tables exist after an interrupted run.
QList<TableDef> Company() { return {Config(), Sayaclar(), Log(), USERDTablosu(), User(), Subeler(), Mesaj(), Formlar(), FormDetay(), PTarih()}; }

bool Exists(TNorvaneDB& db, const QString& table) {
  QSqlQuery q = db.Exec(db.dialect().tableExistsSql(table));
  // Any row counts as found, whatever it holds, so tableExistsSql() must return no row at all for
  // a missing table; a query answering with a count of 0 would read as existing.
  return q.next();
}

// Can be run again after a failure: tables finished earlier are found and skipped, and work
// resumes at the one that failed. If it throws, the caller does not get the names made so far,
// although those tables may already be committed.
QStringList CreateMissing(TNorvaneDB& db, const QList<TableDef>& tables) {
  QStringList made;
  for (const TableDef& t : tables) {
    // Only the name is compared. A table that exists with fewer or different columns stays as it
    // is, and a table listed twice is made once.
    if (Exists(db, t.name)) continue;
    // Each table has its own transaction, so a failure in the third of five leaves the first two
    // in place. When StartTrans() returns false, nothing is committed or rolled back here and that
    // is left to the caller.
    const bool began = db.StartTrans();
    try {
      // One table may need several statements; they run in the dialect's order and belong to the
      // same transaction, so a table is not committed half described.
      for (const QString& stmt : db.dialect().createTableSql(t)) db.Exec(stmt);
      // Inside the try on purpose: a commit that throws is followed by the rollback too.
      if (began) db.CommitTrans();
    } catch (...) {
      // The rollback comes before the rethrow, so the connection is not left inside a transaction
      // begun here. The bare throw passes on the original exception with its type.
      if (began) db.RollbackTrans();
      throw;
    }
    // Reached only after the statements and the commit went through without an exception, so the
    // list never names a skipped or failed table.
    made << t.name;
  }
  return made;
}

}  // namespace StdTables
