/*
 * Builds the columns, primary keys and default expressions of one database's tables as plain data;
 * nothing here opens a connection or runs SQL. Each table function assembles its columns with the
 * small helpers, and all but one finish in keyed(), which makes the first column the primary key.
 * Module() calls every table function, adds three descriptions made elsewhere and gives the whole
 * list in a fixed order to the schema routines. The functions share no changeable state and return
 * new values, so a caller may alter its copy.
 */
#include "core/schema/SetupTables.h"

#include "core/dm/ConnectionSettings.h"
#include "core/schema/StdTables.h"

namespace SetupTables {

namespace {

// Names go through fromLatin1, so they must stay plain ASCII: a Turkish letter in a UTF-8 source
// would arrive as two wrong characters. Size 0 is for the types given without a length.
ColumnDef col(const char* name, ColumnType type, int size = 0) {
  return makeColumn(QString::fromLatin1(name), type, size);
}
ColumnDef text(const char* name, int size) { return col(name, ColumnType::Text, size); }
// Takes and returns the column by value, so it can wrap a temporary directly inside a column list.
ColumnDef notNull(ColumnDef c) {
  c.notNull = true;
  return c;
}
// Sets notNull itself, so the column is complete even where it is not the key, as with REPORTID in
// RtReports().
ColumnDef identity(const char* name) {
  ColumnDef c = col(name, ColumnType::Integer);
  c.identity = true;
  c.notNull = true;
  return c;
}
// The default is kept as SQL text, not as a value: "GETDATE()" is an expression for the database
// to evaluate, not a string to store.
ColumnDef withDefault(ColumnDef c, const char* expr) {
  c.defaultExpr = QString::fromLatin1(expr);
  return c;
}

// The first column is the key, as the schema routines read a table module.
TableDef keyed(const char* name, const QList<ColumnDef>& columns) {
  TableDef t;
  t.name = QString::fromLatin1(name);
  t.columns = columns;
  // The list must hold at least one column, or first() has nothing to refer to. The reference
  // points into t.columns, so append nothing to that list while key is in use.
  ColumnDef& key = t.columns.first();
  key.notNull = true;
  // For LangCode() this gives the key {"LANGCODE"}, and its text column has become not null
  // without a notNull() call. Putting another column first in a table's list therefore changes its
  // primary key.
  t.primaryKey = {key.name};
  return t;
}

}  // namespace

TableDef Options() {
  return keyed("OPTIONS", {identity("ID"), text("NAME", 200), text("VALUE", 50), text("SECTION", 200),
                           col("CREATED", ColumnType::DateTime), col("MODIFIED", ColumnType::DateTime),
                           col("ACTIVE", ColumnType::Boolean), col("DELETED", ColumnType::Boolean)});
}

TableDef Cities() {
  return keyed("CITIES", {identity("ID"), text("COUNTRY_CODE", 10), text("NAME", 10), text("CODE", 10)});
}

TableDef EfaturaFirma() {
  return keyed("EFATURA_FIRMA", {identity("ID"), text("VDNO", 50), text("KODU", 250), text("UNVANI", 500),
                                 text("TIPI", 10), col("KAYITTARIHI", ColumnType::DateTime)});
}

TableDef LangCode() { return keyed("LANGCODE", {text("LANGCODE", 3), text("LANGNAME", 20)}); }

// The languages are columns, not rows: one more language here means one more text column, while
// LangSentD() takes it as further rows.
TableDef LangDict() {
  return keyed("LANGDICT", {identity("ID"), text("APPNAME", 20), col("TYPE", ColumnType::SmallInt), text("TR", 500),
                            text("EN", 500), text("NOTE", 50), text("DE", 500), text("NL", 500), text("FR", 500),
                            text("RU", 500), text("IT", 500), text("AR", 500), text("FA", 500)});
}

TableDef LangSent() {
  // LANGSENTID is a plain integer made not null by keyed(), so the database does not number it: an
  // insert must bring its own value.
  return keyed("LANGSENT", {col("LANGSENTID", ColumnType::Integer), text("LANGSENT", 500), text("FORMNAME", 50),
                            text("COMPNAME", 50)});
}

TableDef LangSentD() {
  // The row has its own identity key; LANGSENTID repeats the key of LANGSENT as an ordinary
  // column, and nothing in this description ties the two together or stops a second row for the
  // same sentence and language.
  return keyed("LANGSENTD", {identity("LANGSENTDID"), col("LANGSENTID", ColumnType::Integer), text("LANGCODE", 3),
                             text("TRANSLATION", 500), col("TRANSLATED", ColumnType::Boolean)});
}

TableDef Reports() {
  // Built ahead of the list because it needs both a type and a default; it must stay first there
  // to become the key.
  ColumnDef uuid = withDefault(col("UUID", ColumnType::Guid), "newid()");
  return keyed("REPORTS", {uuid, col("MODULID", ColumnType::Integer), text("FORMCLASS", 50), text("REPORTNAME", 100),
                           col("XML", ColumnType::Memo), withDefault(col("DELETED", ColumnType::Boolean), "0"),
                           withDefault(col("CREATED", ColumnType::DateTime), "GETDATE()")});
}

TableDef RtReports() {
  // The columns are appended in table order, the loops covering runs of one type. A new column
  // goes where the table should have it, not into whichever loop has its type.
  QList<ColumnDef> c;
  for (const char* n : {"KULLANICI_ID", "SOL", "UST", "GENISLIK", "YUKSEKLIK"}) c << col(n, ColumnType::Integer);
  c << text("BASLIK", 50) << col("MESAJ", ColumnType::Memo) << col("SILINDI", ColumnType::Boolean);
  for (const char* n : {"RENK", "GORUNURLUK", "YENI_MI"}) c << col(n, ColumnType::Integer);
  c << col("TARIH", ColumnType::DateTime) << col("FIRMAID", ColumnType::Integer) << col("STAKIPID", ColumnType::Integer)
    << identity("REPORTID") << col("REPORTTYPE", ColumnType::Integer) << col("MODULEID", ColumnType::Integer)
    << text("TITLE", 100);
  for (const char* n : {"SQL", "GRIDDESIGN", "FRDESIGN", "PAGEDESIGN"}) c << col(n, ColumnType::Memo);
  c << text("STYLESNAME", 50) << col("DEFAULTFORMAT", ColumnType::Integer) << col("PARENTID", ColumnType::Integer);
  for (const char* n : {"VIEW1", "VIEW2", "VIEW3", "VIEW4", "VIEW5"}) c << col(n, ColumnType::Memo);
  c << col("ORDERNO", ColumnType::Integer);
  for (const char* n : {"VIEW1_TITLE", "VIEW2_TITLE", "VIEW3_TITLE", "VIEW4_TITLE", "VIEW5_TITLE"}) c << text(n, 50);
  c << col("PIVOTDESIGN", ColumnType::Memo);
  for (const char* n : {"PIVOT_VIEW1", "PIVOT_VIEW2", "PIVOT_VIEW3", "PIVOT_VIEW4", "PIVOT_VIEW5"})
    c << col(n, ColumnType::Memo);
  // GUID gets notNull by hand because this table does not pass through keyed(), which would
  // otherwise set it on the key.
  c << notNull(text("GUID", 50)) << text("MASTERGUID", 50) << text("KEYFIELDS", 50) << text("RPRNAME", 50);
  TableDef t;
  t.name = QStringLiteral("RT_REPORTS");
  t.columns = c;
  // keyed() cannot serve here: it would take KULLANICI_ID, the first column, as the key.
  t.primaryKey = {QStringLiteral("GUID")};
  return t;
}

TableDef RtUserRights() {
  return keyed("RT_USERRIGHTS", {identity("RT_USERRIGHTSID"), notNull(col("USERCODE", ColumnType::AnsiText, 15)),
                                 notNull(col("RIGHTS", ColumnType::SmallInt)), col("REPORTID", ColumnType::Integer)});
}

TableDef Sirketler() {
  return keyed("SIRKETLER", {identity("SIRKETID"), text("SIRKETADI", 50), text("SIRKETCS", 500),
                             col("QUVELVERSION", ColumnType::SmallInt), col("MODUL", ColumnType::SmallInt)});
}

TableDef SirketlerYetki() {
  // SIRKETID holds the identity value of a SIRKETLER row, but only as a required integer; no
  // foreign key is described.
  return keyed("SIRKETLER_YETKI", {identity("SIRKETYETKIID"), notNull(col("SIRKETID", ColumnType::Integer)),
                                   notNull(text("DATABASE", 50)), text("KULLANICILAR", 500)});
}

TableDef KdvMuafTanim() {
  return keyed("KDVMUAFTANIM", {identity("ID"), text("KODU", 10), text("ACIKLAMA", 2000), text("ORAN", 10),
                                col("TIP", ColumnType::Integer)});
}

TableDef FaturaTevOran() {
  return keyed("FATURA_TEVORAN", {text("TEVORAN", 5), text("TEVKANUNKODU", 20), text("TEVKANUNACIKLAMA", 2000),
                                  text("TEVKANUNPERCENT", 10)});
}

TableDef Locations() {
  return keyed("LOCATIONS", {identity("ID"), text("NAME", 50), col("REFID", ColumnType::Integer),
                             col("REFTYPE", ColumnType::SmallInt)});
}

TableDef Designes() {
  return keyed("DESIGNES", {identity("ID"), col("MODULID", ColumnType::Integer), text("LANG", 2),
                            col("USERID", ColumnType::Integer), text("FORMCLASS", 50), text("OBJECTNAME", 50),
                            col("XML", ColumnType::Memo)});
}

TableDef VergiKodlari() { return keyed("VERGIKODLARI", {text("KODU", 4), text("ADI", 100), text("KISALTMA", 50)}); }

QList<TableDef> Module(SqlEngine engine) {
  // A table function that is not listed here is not part of the module. The engine matters only to
  // TransactionLogTablosu(); the other descriptions are the same for both engines.
  return {StdTables::Sayaclar(), Options(),       Cities(),         EfaturaFirma(),
          LangCode(),            LangDict(),      LangSent(),       LangSentD(),
          Reports(),             RtReports(),
          RtUserRights(),        Sirketler(),     SirketlerYetki(), TransactionLogTablosu(engine),
          TransactionSqlsTablosu(), KdvMuafTanim(), FaturaTevOran(), Locations(),
          Designes(),            VergiKodlari()};
}

QList<QPair<QString, QString>> LangCodeSatirlari() {
  // Codes and names must fit the LANGCODE table, 3 and 20 characters wide; the codes here have two
  // letters and the longest names seven. They are written in ASCII because of fromLatin1 below.
  static const char* const rows[][2] = {{"TR", "TURKCE"},  {"EN", "ENGLISH"}, {"DE", "DEUTSCH"}, {"NL", "DUTCH"},
                                        {"FR", "FRENCH"},  {"RU", "RUSSIAN"}, {"IT", "ITALIAN"}, {"AR", "ARABIC"},
                                        {"TH", "THAI"},    {"FA", "PERSIAN"}};
  QList<QPair<QString, QString>> out;
  for (const auto& r : rows) out.append({QString::fromLatin1(r[0]), QString::fromLatin1(r[1])});
  return out;
}

}  // namespace SetupTables
