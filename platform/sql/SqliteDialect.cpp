/*
 * Turns table definitions, default expressions, dates and paging into SQL text that SQLite
 * accepts. The methods only build strings and keep no state; nothing here touches a connection.
 * createTableSql is the long path: it asks columnDefinitionSql for each column, which in turn uses
 * columnTypeSql and defaultSql, then adds the key and one statement per index. Names go through
 * quoteIdentifier, while expressions given to isNull are pasted in as they are.
 */
#include "platform/sql/SqliteDialect.h"

#include <QRegularExpression>

namespace {

QString columnList(const SqliteDialect& d, const QStringList& cols) {
  QStringList quoted;
  for (const auto& c : cols) quoted << d.quoteIdentifier(c);
  return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

// True only when the whole expression is one literal: 'it''s' passes, 'a' || 'b' does not and is
// treated as an expression.
bool isTextLiteral(const QString& e) {
  static const QRegularExpression re(QStringLiteral("^'(?:[^']|'')*'$"));
  return re.match(e).hasMatch();
}

bool isPlainConstant(const QString& e) {
  static const QRegularExpression re(
      QStringLiteral("^(?:[+-]?\\d+(?:\\.\\d+)?|NULL|CURRENT_TIMESTAMP|CURRENT_DATE|CURRENT_TIME)$"),
      QRegularExpression::CaseInsensitiveOption);
  return isTextLiteral(e) || re.match(e).hasMatch();
}

}  // namespace

QString SqliteDialect::quoteIdentifier(const QString& name) const {
  QString s = name;
  s.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

QString SqliteDialect::nationalTextLiteral(const QString& text) const { return textLiteral(text); }

QString SqliteDialect::tableExistsSql(const QString& table) const {
  // SQLite matches object names without regard to ASCII case, so the lookup has to as well.
  return QLatin1String("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ") +
         textLiteral(table) + QLatin1String(" COLLATE NOCASE");
}

QString SqliteDialect::viewExistsSql(const QString& view) const {
  return QLatin1String("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ") +
         textLiteral(view) + QLatin1String(" COLLATE NOCASE");
}

QString SqliteDialect::columnTypeSql(const ColumnDef& col) const {
  switch (col.type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::BigInt:
    case ColumnType::Boolean: return QStringLiteral("INTEGER");
    case ColumnType::Text:
    case ColumnType::AnsiText:
    case ColumnType::Memo: return QStringLiteral("TEXT COLLATE TURKISH_CI_AS");
    case ColumnType::Decimal:
    case ColumnType::Money: return QStringLiteral("NUMERIC");
    case ColumnType::Float: return QStringLiteral("REAL");
    // No Turkish collation here: ISO text sorts by date in plain byte order.
    case ColumnType::Date:
    case ColumnType::DateTime: return QStringLiteral("TEXT");
    case ColumnType::Blob: return QStringLiteral("BLOB");
    // SQL Server compares uniqueidentifier by value, so letter case must not matter here either.
    case ColumnType::Guid: return QStringLiteral("TEXT COLLATE TURKISH_CI_AS");
  }
  return QStringLiteral("TEXT");
}

// The tests run from the special to the general, and parentheses are the last resort: N'Yeni'
// gives 'Yeni', -1.5 stays -1.5 and 2*3 becomes (2*3).
QString SqliteDialect::defaultSql(const QString& expr) {
  QString e = expr.trimmed();
  if (e.size() > 2 && (e[0] == QLatin1Char('N') || e[0] == QLatin1Char('n')) && isTextLiteral(e.mid(1)))
    return e.mid(1);
  if (e.compare(QLatin1String("GETDATE()"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("(strftime('%Y-%m-%d %H:%M:%f','now','localtime'))");
  if (isPlainConstant(e)) return e;
  // Any other expression must be parenthesised in an SQLite DEFAULT.
  return QLatin1Char('(') + e + QLatin1Char(')');
}

// An identity column ignores its declared type, NOT NULL and default: SQLite allows AUTOINCREMENT
// only on a column written as INTEGER PRIMARY KEY.
QString SqliteDialect::columnDefinitionSql(const ColumnDef& col) const {
  // AUTOINCREMENT keeps ids of deleted rows from coming back, as IDENTITY does.
  if (col.identity) return quoteIdentifier(col.name) + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT");
  QString s = quoteIdentifier(col.name) + QLatin1Char(' ') + columnTypeSql(col);
  if (col.notNull) s += QLatin1String(" NOT NULL");
  if (!col.defaultExpr.isEmpty()) s += QLatin1String(" DEFAULT ") + defaultSql(col.defaultExpr);
  return s;
}

QStringList SqliteDialect::createTableSql(const TableDef& def) const {
  QStringList parts;
  const ColumnDef* identity = nullptr;
  // Each column is taken by value because notNull is changed below; identity therefore points into
  // def, as the copy is gone after its pass.
  for (ColumnDef col : def.columns) {
    if (col.identity && !identity) identity = def.column(col.name);
    // SQLite would let NULL into a non-integer key; SQL Server would not.
    if (def.primaryKey.contains(col.name, Qt::CaseInsensitive)) col.notNull = true;
    parts << QLatin1Char('\t') + columnDefinitionSql(col);
  }
  // Three cases: key Id with identity Id adds no clause, as the column already declares it; key
  // Kod with identity Id adds UNIQUE ("Kod"); without an identity the key becomes PRIMARY KEY, of
  // one column or several.
  const bool keyIsIdentity = identity && def.primaryKey.size() == 1 &&
                             def.primaryKey.first().compare(identity->name, Qt::CaseInsensitive) == 0;
  if (!def.primaryKey.isEmpty() && !keyIsIdentity) {
    // The identity column already took the one PRIMARY KEY; the declared key stays unique.
    parts << QLatin1Char('\t') + QLatin1String(identity ? "UNIQUE " : "PRIMARY KEY ") +
                 columnList(*this, def.primaryKey);
  }

  QStringList out;
  out << QLatin1String("CREATE TABLE ") + quoteIdentifier(def.name) + QLatin1String(" (\n") +
             parts.join(QLatin1String(",\n")) + QLatin1String("\n)");
  for (const auto& ix : def.indexes)
    out << QLatin1String(ix.unique ? "CREATE UNIQUE INDEX IF NOT EXISTS " : "CREATE INDEX IF NOT EXISTS ") +
               quoteIdentifier(ix.name) + QLatin1String(" ON ") + quoteIdentifier(def.name) +
               QLatin1Char(' ') + columnList(*this, ix.columns);
  return out;
}

// SQLite limits rows at the end of a statement, so nothing goes after SELECT; limitClause does
// that part.
QString SqliteDialect::topClause(int) const { return {}; }

// In the comma form the first placeholder is the offset and the second the row count; bind them in
// that order.
QString SqliteDialect::pageClause() const { return QStringLiteral(" LIMIT ?, ?"); }

QString SqliteDialect::limitClause(int n) const {
  // Negative means no limit, while 0 is kept and returns no rows.
  if (n < 0) return {};
  return QStringLiteral(" LIMIT %1").arg(n);
}

QString SqliteDialect::noLockHint() const { return {}; }
QString SqliteDialect::rangeLockHint() const { return {}; }

QString SqliteDialect::isNull(const QString& expr, const QString& fallback) const {
  return QLatin1String("IFNULL(") + expr + QLatin1Char(',') + fallback + QLatin1Char(')');
}

// The forms below match the ISO text the columns hold, so = and BETWEEN on dates
// behave as on SQL Server (a date is its midnight).
QString SqliteDialect::dateLiteral(const QDate& d) const {
  return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(" 00:00:00'");
}

// The format argument is ignored: the time is written as HH:mm:ss whatever the caller asks for.
QString SqliteDialect::timeLiteral(const QDateTime& value, const QString&) const {
  return QLatin1Char('\'') + value.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
}

QString SqliteDialect::dateTimeLiteral(const QDateTime& dt) const {
  return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
}
