#pragma once
// Statement texts of the language dictionary, per engine. On SQL Server they are the batches
// the family has always run; SQLite has no IF batches, so a guarded INSERT ... SELECT ...
// WHERE NOT EXISTS stands in (its unique index lets rows with a NULL APPNAME double, the
// guard does not). The language code L must have been validated (LangDictSql::GecerliDilKodu)
// before it names a column here.
#include <QString>

class SqlDialect;

namespace LangDictSql {

// Two or three letters: the only codes that may name a column.
bool GecerliDilKodu(const QString& code);

// Inserts a missing entry (AddWord).
QString KelimeEkle(const SqlDialect& d, const QString& L, const QString& app, int type, const QString& key,
                   const QString& translation);
// SQL Server: one batch that inserts or updates. SQLite: the guarded insert; when it changed
// no row, KelimeGuncelle follows.
QString KelimeEkleVeyaGuncelle(const SqlDialect& d, const QString& L, const QString& app, int type,
                               const QString& key, const QString& translation);
QString KelimeGuncelle(const SqlDialect& d, const QString& L, const QString& app, int type, const QString& key,
                       const QString& translation);
// SQL Server: adds the language column when missing. SQLite asks PRAGMA table_info first
// and then runs DilKolonuSqlite.
QString DilKolonuSqlServer(const QString& L);
QString DilKolonuSqlite(const SqlDialect& d, const QString& L);
// The translated words of the language.
QString Kelimeler(const SqlDialect& d, const QString& L, const QString& app);
// The translated rows of one phrase.
QString Cumle(const SqlDialect& d, const QString& L, const QString& key);

}  // namespace LangDictSql
