/*
 * Builds the SQL text that adds, updates and reads dictionary entries and adds a language column;
 * nothing is executed here, so running the text and checking its result fall to the caller. Each
 * language is a column of LANGDICT, and TR holds the key text. Type 0 entries belong to an
 * application through APPNAME, while entries of other types are shared and written without it. The
 * insert, update and read texts must agree on that split, or an entry that was written is not
 * found again.
 */
#include "core/lang/LangDictSql.h"

#include <QRegularExpression>

#include "core/sql/SqlLiterals.h"
#include "platform/sql/SqlDialect.h"

namespace LangDictSql {

namespace {
bool server(const SqlDialect& d) { return d.engine() == SqlEngine::SqlServer; }
// Texts go in as national literals: the columns are NVARCHAR, and a plain literal would
// turn Cyrillic or Arabic translations into question marks on a Turkish server.
QString q(const SqlDialect& d, const QString& s) { return d.nationalTextLiteral(s); }
// SQL Server gets the code bare, just as its batches spell it, so nothing here escapes L on that
// engine. This is why the code has to pass GecerliDilKodu first.
QString col(const SqlDialect& d, const QString& L) { return server(d) ? L : d.quoteIdentifier(L); }
const QString CR = QStringLiteral("\r");
}  // namespace

// Both anchors matter, since the code is pasted into statements as a column name: "EN" and "eng"
// pass, while "", "E", "EN1" and "tr-TR" fail. Only ASCII letters count, so "ş" is refused too.
bool GecerliDilKodu(const QString& code) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z]{2,3}$"));
  return re.match(code).hasMatch();
}

QString KelimeEkle(const SqlDialect& d, const QString& L, const QString& app, int type, const QString& key,
                   const QString& translation) {
  const QString T = QString::number(type);
  if (server(d)) {
    // For shared entries app is ignored. The guard also looks in the language column, so a text
    // that is already a translation is not added as a new key: with EN, a row Kapat/Close stops an
    // insert whose key is "Close".
    if (type != 0)
      return QStringLiteral(" IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [TYPE]=") + T +
             QStringLiteral(" AND ([TR] = ") + q(d, key) + QStringLiteral(" OR ") + L + QStringLiteral("=") + q(d, key) +
             QStringLiteral(")))") + QStringLiteral(" INSERT INTO [LANGDICT] ([TYPE],TR,") + L +
             QStringLiteral(") VALUES (") + T + QStringLiteral(",") + q(d, key) + QStringLiteral(",") +
             q(d, translation) + QStringLiteral(")");
    // Words are guarded per application and by TR alone. A row whose APPNAME is NULL does not
    // match the equality, so it does not stop the insert.
    return QStringLiteral(" IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [APPNAME] = ") + q(d, app) +
           QStringLiteral(" AND [TYPE]=") + T + QStringLiteral(" AND [TR] = ") + q(d, key) +
           QStringLiteral(")) INSERT INTO [LANGDICT] (APPNAME,[TYPE],TR,") + L + QStringLiteral(") VALUES (") +
           q(d, app) + QStringLiteral(",") + T + QStringLiteral(",") + q(d, key) + QStringLiteral(",") +
           q(d, translation) + QStringLiteral(")");
  }
  const QString c = col(d, L);
  // The values come from a SELECT without FROM, which yields one row when the guard finds nothing
  // and none otherwise. The count of changed rows therefore tells whether the entry was added.
  if (type != 0)
    return QStringLiteral("INSERT INTO \"LANGDICT\" (\"TYPE\",\"TR\",") + c + QStringLiteral(") SELECT ") + T +
           QStringLiteral(",") + q(d, key) + QStringLiteral(",") + q(d, translation) +
           QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM \"LANGDICT\" WHERE \"TYPE\"=") + T +
           QStringLiteral(" AND (\"TR\" = ") + q(d, key) + QStringLiteral(" OR ") + c + QStringLiteral(" = ") +
           q(d, key) + QStringLiteral("))");
  return QStringLiteral("INSERT INTO \"LANGDICT\" (\"APPNAME\",\"TYPE\",\"TR\",") + c + QStringLiteral(") SELECT ") +
         q(d, app) + QStringLiteral(",") + T + QStringLiteral(",") + q(d, key) + QStringLiteral(",") +
         q(d, translation) + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM \"LANGDICT\" WHERE \"APPNAME\" = ") +
         q(d, app) + QStringLiteral(" AND \"TYPE\"=") + T + QStringLiteral(" AND \"TR\" = ") + q(d, key) +
         QStringLiteral(")");
}

QString KelimeEkleVeyaGuncelle(const SqlDialect& d, const QString& L, const QString& app, int type,
                               const QString& key, const QString& translation) {
  const QString T = QString::number(type);
  if (server(d)) {
    // INSERT is the single statement under IF, so ELSE binds to it; a statement put between them
    // would break the batch. The UPDATE finds its row by TR only, although the guard also accepts
    // a match in the language column.
    if (type != 0)
      return QStringLiteral(" IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [TYPE]=") + T +
             QStringLiteral(" AND ([TR] = ") + q(d, key) + QStringLiteral(" OR ") + L + QStringLiteral("=") + q(d, key) +
             QStringLiteral(")))") + CR + QStringLiteral(" INSERT INTO [LANGDICT] ([TYPE],TR,") + L +
             QStringLiteral(") VALUES (") + T + QStringLiteral(",") + q(d, key) + QStringLiteral(",") +
             q(d, translation) + QStringLiteral(")") + CR + QStringLiteral(" ELSE UPDATE LANGDICT SET ") + L +
             QStringLiteral(" = ") + q(d, translation) + CR + QStringLiteral(" WHERE [TYPE]=") + T +
             QStringLiteral(" AND TR = ") + q(d, key);
    return QStringLiteral(" IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [APPNAME] = ") + q(d, app) +
           QStringLiteral(" AND [TYPE]=") + T + QStringLiteral(" AND ([TR] = ") + q(d, key) + QStringLiteral(" OR ") + L +
           QStringLiteral("=") + q(d, key) + QStringLiteral(")))") + CR +
           QStringLiteral(" INSERT INTO [LANGDICT] (APPNAME,[TYPE],TR,") + L + QStringLiteral(") VALUES (") +
           q(d, app) + QStringLiteral(",") + T + QStringLiteral(",") + q(d, key) + QStringLiteral(",") +
           q(d, translation) + QStringLiteral(")") + CR + QStringLiteral(" ELSE UPDATE LANGDICT SET ") + L +
           QStringLiteral(" = ") + q(d, translation) + CR + QStringLiteral(" WHERE APPNAME = ") + q(d, app) +
           QStringLiteral(" AND [TYPE]=") + T + QStringLiteral(" AND TR = ") + q(d, key);
  }
  const QString c = col(d, L);
  // The guard KelimeEkle uses for shared types already covers TR and the language column, so its
  // text serves here as it is.
  if (type != 0) return KelimeEkle(d, L, app, type, key, translation);
  // Unlike the type 0 insert of KelimeEkle, this guard also checks the language column, so a key
  // already present as a translation in the same application adds no row.
  return QStringLiteral("INSERT INTO \"LANGDICT\" (\"APPNAME\",\"TYPE\",\"TR\",") + c + QStringLiteral(") SELECT ") +
         q(d, app) + QStringLiteral(",") + T + QStringLiteral(",") + q(d, key) + QStringLiteral(",") +
         q(d, translation) + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM \"LANGDICT\" WHERE \"APPNAME\" = ") +
         q(d, app) + QStringLiteral(" AND \"TYPE\"=") + T + QStringLiteral(" AND (\"TR\" = ") + q(d, key) +
         QStringLiteral(" OR ") + c + QStringLiteral(" = ") + q(d, key) + QStringLiteral("))");
}

// Rows are matched by TR alone, never by the translation, and a missing entry simply changes no
// row.
QString KelimeGuncelle(const SqlDialect& d, const QString& L, const QString& app, int type, const QString& key,
                       const QString& translation) {
  const QString T = QString::number(type);
  QString sql = QStringLiteral("UPDATE \"LANGDICT\" SET ") + col(d, L) + QStringLiteral(" = ") + q(d, translation) +
                QStringLiteral(" WHERE ");
  // Only type 0 rows carry an application. Filtering the other types by APPNAME would miss them,
  // because their inserts leave that column out.
  if (type == 0) sql += QStringLiteral("\"APPNAME\" = ") + q(d, app) + QStringLiteral(" AND ");
  return sql + QStringLiteral("\"TYPE\"=") + T + QStringLiteral(" AND \"TR\" = ") + q(d, key);
}

// L appears once as a quoted string for the lookup in sys.columns and once as a bracketed column
// name. The column is nullable, so existing rows start without a translation and the reading
// queries skip them.
QString DilKolonuSqlServer(const QString& L) {
  // The CR is the only space between some tokens; without it "c" and "where" would join into
  // "cwhere".
  return QStringLiteral("IF NOT EXISTS(SELECT * FROM sys.columns c") + CR +
         QStringLiteral("where c.object_id = OBJECT_ID('LANGDICT')") + CR + QStringLiteral("and name = ") +
         SQLTirnak(L) + QStringLiteral(")") + CR + QStringLiteral("  ALTER TABLE LANGDICT") + CR +
         QStringLiteral("    ADD [") + L + QStringLiteral("] NVARCHAR(500) NULL") + CR;
}

// No check for an existing column is made here, and SQLite refuses to add the same column twice.
QString DilKolonuSqlite(const SqlDialect& d, const QString& L) {
  return d.addColumnSql(QStringLiteral("LANGDICT"), makeColumn(L, ColumnType::Text, 500));
}

// Returns the application's own words together with those whose APPNAME is NULL, so one TR can
// come back twice. Rows with a NULL or empty translation are left out.
QString Kelimeler(const SqlDialect& d, const QString& L, const QString& app) {
  if (server(d))
    return QStringLiteral("SELECT TR, ") + L + QStringLiteral(" FROM LANGDICT WHERE (APPNAME = ") + q(d, app) +
           QStringLiteral(" OR APPNAME IS NULL) AND  TYPE = 0 AND ISNULL(") + L +
           QStringLiteral(",'') <> '' ORDER BY TR");
  const QString c = col(d, L);
  // The ID settles the order of rows that share a TR, so doubles come back in a fixed sequence.
  return QStringLiteral("SELECT \"TR\", ") + c + QStringLiteral(" FROM \"LANGDICT\" WHERE (\"APPNAME\" = ") + q(d, app) +
         QStringLiteral(" OR \"APPNAME\" IS NULL) AND \"TYPE\" = 0 AND IFNULL(") + c +
         QStringLiteral(",'') <> '' ORDER BY \"TR\", \"ID\"");
}

// Reads type 1 only and does not filter by APPNAME, in line with the inserts for shared types. The
// key is compared with TR alone, so an untranslated or unknown phrase gives no row.
QString Cumle(const SqlDialect& d, const QString& L, const QString& key) {
  if (server(d))
    return QStringLiteral("SELECT TR, ") + L + QStringLiteral(" FROM LANGDICT WHERE TR = ") + q(d, key) +
           QStringLiteral(" AND TYPE = 1 AND ISNULL(") + L + QStringLiteral(",'') <> '' ORDER BY TR");
  const QString c = col(d, L);
  return QStringLiteral("SELECT \"TR\", ") + c + QStringLiteral(" FROM \"LANGDICT\" WHERE \"TR\" = ") + q(d, key) +
         QStringLiteral(" AND \"TYPE\" = 1 AND IFNULL(") + c + QStringLiteral(",'') <> '' ORDER BY \"TR\", \"ID\"");
}

}  // namespace LangDictSql
