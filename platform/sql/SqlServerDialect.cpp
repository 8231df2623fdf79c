/*
 * Builds the SQL Server text for names, literals, existence checks, DDL, row limits and lock hints
 * from plain values and table definitions. Methods only return strings; nothing here runs a
 * statement or keeps state. Identifier quoting is shared by the column and table builders, and
 * createTableSql puts the other DDL pieces together into a list of statements to run in order. The
 * clause and hint methods return fragments carrying the blanks they need, so a caller can join
 * them directly. Default expressions and the operands of isNull go in as raw SQL, so they must
 * already be valid SQL text.
 */
#include "platform/sql/SqlServerDialect.h"

namespace {

// Longest declared lengths; beyond them SQL Server needs MAX.
constexpr int kMaxNVarChar = 4000;
constexpr int kMaxVarChar = 8000;

// The table must come as a bare name: the whole string becomes one quoted identifier, so a.b gives
// [dbo].[a.b], not a table b of schema a.
QString qualified(const SqlServerDialect& d, const QString& table) {
  return QLatin1String("[dbo].") + d.quoteIdentifier(table);
}

QString columnList(const SqlServerDialect& d, const QStringList& cols) {
  QStringList quoted;
  for (const auto& c : cols) quoted << d.quoteIdentifier(c);
  return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace

// Only the closing bracket needs doubling, since it alone ends a bracketed name: a]b becomes
// [a]]b].
QString SqlServerDialect::quoteIdentifier(const QString& name) const {
  QString s = name;
  s.replace(QLatin1Char(']'), QLatin1String("]]"));
  return QLatin1Char('[') + s + QLatin1Char(']');
}

// The N must touch the opening quote. Without it SQL Server reads the literal in the database's
// code page and loses characters outside it.
QString SqlServerDialect::nationalTextLiteral(const QString& text) const {
  return QLatin1Char('N') + textLiteral(text);
}

QString SqlServerDialect::tableExistsSql(const QString& table) const {
  // INFORMATION_SCHEMA.TABLES lists views as well.
  return QLatin1String("SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ") +
         nationalTextLiteral(table);
}

QString SqlServerDialect::viewExistsSql(const QString& view) const {
  return QLatin1String("SELECT 1 FROM INFORMATION_SCHEMA.VIEWS WHERE TABLE_NAME = ") +
         nationalTextLiteral(view);
}

// A size of zero or less means no declared limit. For Text, 4000 gives NVARCHAR(4000) and 4001
// gives NVARCHAR(MAX); AnsiText does the same around 8000.
QString SqlServerDialect::columnTypeSql(const ColumnDef& col) const {
  switch (col.type) {
    case ColumnType::Integer: return QStringLiteral("INT");
    case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
    case ColumnType::BigInt: return QStringLiteral("BIGINT");
    case ColumnType::Boolean: return QStringLiteral("BIT");
    case ColumnType::Text:
      if (col.size <= 0 || col.size > kMaxNVarChar) return QStringLiteral("NVARCHAR(MAX)");
      return QStringLiteral("NVARCHAR(%1)").arg(col.size);
    case ColumnType::AnsiText:
      if (col.size <= 0 || col.size > kMaxVarChar) return QStringLiteral("VARCHAR(MAX)");
      return QStringLiteral("VARCHAR(%1)").arg(col.size);
    case ColumnType::Memo: return QStringLiteral("NVARCHAR(MAX)");
    // Precision and scale are passed on as they stand, so the definition must hold values the
    // server accepts, with the scale no larger than the precision.
    case ColumnType::Decimal: return QStringLiteral("NUMERIC(%1,%2)").arg(col.precision).arg(col.scale);
    case ColumnType::Money: return QStringLiteral("MONEY");
    case ColumnType::Float: return QStringLiteral("FLOAT");
    case ColumnType::Date:
    case ColumnType::DateTime: return QStringLiteral("DATETIME");
    case ColumnType::Blob: return QStringLiteral("VARBINARY(MAX)");
    case ColumnType::Guid: return QStringLiteral("UNIQUEIDENTIFIER");
  }
  // Reached only by a value outside the cases above. A new column type needs its own case, or it
  // silently becomes unlimited text.
  return QStringLiteral("NVARCHAR(MAX)");
}

QString SqlServerDialect::columnDefinitionSql(const ColumnDef& col) const {
  QString s = quoteIdentifier(col.name) + QLatin1Char(' ') + columnTypeSql(col);
  // An identity column ends here, so its notNull and defaultExpr are ignored: SQL Server accepts
  // no DEFAULT on an identity column.
  if (col.identity) return s + QLatin1String(" IDENTITY(1,1) NOT NULL");
  // Nullability spelled out: the session default (ANSI_NULL_DFLT_*) varies between clients.
  s += col.notNull ? QLatin1String(" NOT NULL") : QLatin1String(" NULL");
  // The expression is inserted unquoted. A text default has to bring its own quotes, while a call
  // such as GETDATE() goes in as it is.
  if (!col.defaultExpr.isEmpty()) s += QLatin1String(" DEFAULT ") + col.defaultExpr;
  return s;
}

// The table statement comes first and each index follows as a statement of its own, so the list
// has to be run in order.
QStringList SqlServerDialect::createTableSql(const TableDef& def) const {
  QStringList parts;
  // Each column is copied, so forcing notNull for a key column changes the generated text and
  // leaves the caller's definition alone.
  for (ColumnDef col : def.columns) {
    // Key columns cannot be declared NULL.
    if (def.primaryKey.contains(col.name, Qt::CaseInsensitive)) col.notNull = true;
    parts << QLatin1Char('\t') + columnDefinitionSql(col);
  }
  if (!def.primaryKey.isEmpty())
    parts << QLatin1String("\tCONSTRAINT ") + quoteIdentifier(QLatin1String("PK_") + def.name) +
                 QLatin1String(" PRIMARY KEY CLUSTERED ") + columnList(*this, def.primaryKey);

  QStringList out;
  out << QLatin1String("CREATE TABLE ") + qualified(*this, def.name) + QLatin1String(" (\n") +
             parts.join(QLatin1String(",\n")) + QLatin1String("\n)");
  for (const auto& ix : def.indexes)
    out << QLatin1String(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
               quoteIdentifier(ix.name) + QLatin1String(" ON ") + qualified(*this, def.name) +
               QLatin1Char(' ') + columnList(*this, ix.columns);
  return out;
}

// A negative count means no limit and gives nothing, while 0 gives TOP 0, which returns no rows.
// The trailing blank separates the clause from the select list.
QString SqlServerDialect::topClause(int n) const {
  if (n < 0) return {};
  return QStringLiteral("TOP %1 ").arg(n);
}

// Two values must be bound in this order: rows to skip, then rows to return. SQL Server accepts
// OFFSET only after an ORDER BY, which the caller has to supply.
QString SqlServerDialect::pageClause() const { return QStringLiteral(" OFFSET ? ROWS FETCH NEXT ? ROWS ONLY"); }

QString SqlServerDialect::limitClause(int) const { return {}; }

QString SqlServerDialect::noLockHint() const { return QStringLiteral(" WITH(NOLOCK)"); }
// UPDLOCK with HOLDLOCK keeps the rows read, and the key range between them, locked until the
// transaction ends, so outside a transaction it protects nothing beyond the statement.
QString SqlServerDialect::rangeLockHint() const { return QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"); }

QString SqlServerDialect::isNull(const QString& expr, const QString& fallback) const {
  return QLatin1String("ISNULL(") + expr + QLatin1Char(',') + fallback + QLatin1Char(')');
}

namespace {

// A Delphi-style date/time pattern: y, m, d, h, n, s, z runs, "am/pm", quoted text; m after
// an hour means minutes. Separators ':' and '/' stay as they are.
QString delphiFormat(const QDateTime& value, const QString& fmt) {
  // With "dd/mm/yyyy hh:mm", 5 March 2024 14:07 gives 05/03/2024 14:07: the first mm follows a day
  // and is the month, the second follows an hour and is the minute.
  const QDate d = value.date();
  const QTime t = value.time();
  QString out;
  bool afterHour = false;
  qsizetype i = 0;
  const qsizetype n = fmt.size();
  // Measures the run of one letter at i, in either case, and moves i past it. c must be lower
  // case.
  auto run = [&](QChar c) {
    qsizetype j = i;
    while (j < n && fmt[j].toLower() == c) ++j;
    const qsizetype len = j - i;
    i = j;
    return len;
  };
  auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  while (i < n) {
    const QChar c = fmt[i].toLower();
    if (fmt[i] == QLatin1Char('"') || fmt[i] == QLatin1Char('\'')) {
      const QChar q = fmt[i];
      // Without a closing quote the rest of the pattern is taken as literal text.
      const qsizetype end = fmt.indexOf(q, i + 1);
      out += fmt.mid(i + 1, (end < 0 ? n : end) - i - 1);
      i = end < 0 ? n : end + 1;
      continue;
    }
    // Tested before the single letters, or its m would be read as a month. The hour stays on the
    // 24-hour clock, so 15 o'clock shows as 15 with pm.
    if (fmt.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += t.hour() < 12 ? QLatin1String("am") : QLatin1String("pm");
      i += 5;
      continue;
    }
    if (c == QLatin1Char('y')) {
      out += run(c) <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
      afterHour = false;
    } else if (c == QLatin1Char('m')) {
      const qsizetype len = run(c);
      const int v = afterHour ? t.minute() : d.month();
      out += len >= 2 ? two(v) : QString::number(v);
      afterHour = false;
    } else if (c == QLatin1Char('d')) {
      const qsizetype len = run(c);
      out += len >= 2 ? two(d.day()) : QString::number(d.day());
      afterHour = false;
    } else if (c == QLatin1Char('h')) {
      out += run(c) >= 2 ? two(t.hour()) : QString::number(t.hour());
      afterHour = true;
    } else if (c == QLatin1Char('n')) {
      out += run(c) >= 2 ? two(t.minute()) : QString::number(t.minute());
      afterHour = false;
    } else if (c == QLatin1Char('s')) {
      out += run(c) >= 2 ? two(t.second()) : QString::number(t.second());
      afterHour = false;
    } else if (c == QLatin1Char('z')) {
      out += run(c) >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
      afterHour = false;
    } else {
      // afterHour is left alone here, so the colon in hh:mm does not break the link between the
      // hour and the minutes.
      out += fmt[i++];
    }
  }
  return out;
}

}  // namespace

// An invalid date gives a literal with nothing between its quotes, as QDate::toString returns an
// empty string for it.
QString SqlServerDialect::dateLiteral(const QDate& d) const {
  return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString SqlServerDialect::timeLiteral(const QDateTime& value, const QString& format) const {
  return QLatin1Char('\'') + delphiFormat(value, format) + QLatin1Char('\'');
}

QString SqlServerDialect::dateTimeLiteral(const QDateTime& dt) const {
  // Month first: the connection runs with SET DATEFORMAT mdy.
  return QLatin1Char('\'') + dt.toString(QStringLiteral("MM.dd.yyyy HH:mm:ss")) + QLatin1Char('\'');
}
