/*
 * Takes apart a possibly qualified table name. Split() cuts at the dots and leaves quoting in
 * place, Identifier() unquotes one part, and Bare() applies the two in that order to get the last
 * name.
 */
#include "core/data/TableName.h"

namespace {
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
}  // namespace

namespace TableName {

// Doubled closing marks become one, so [a]]b] gives a]b. Quoted names must not be empty, while a
// plain one may be.
bool Identifier(const QString& text, QString* out) {
  const QString t = text.trimmed();
  if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
    *out = t.mid(1, t.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
    return !out->isEmpty();
  }
  if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) {
    *out = t.mid(1, t.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return !out->isEmpty();
  }
  // A blank, dot or parenthesis outside quotes fails here, which is how expressions are turned
  // away.
  for (const QChar c : t)
    if (!isNameChar(c) && c != QLatin1Char('$') && c != QLatin1Char('#') && c != QLatin1Char('@')) return false;
  *out = t;
  return true;  // may be empty: DB..T
}

// Appends to parts, so the caller passes an empty list. "DB..T" gives DB, an empty part and T;
// "[a.b].T" gives two parts.
bool Split(const QString& text, QStringList* parts) {
  QString cur;
  QChar close;
  bool inside = false;
  for (const QChar c : text) {
    if (inside) {
      cur += c;
      if (c == close) inside = false;
      continue;
    }
    if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
      inside = true;
      close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
      cur += c;
    } else if (c == QLatin1Char('.')) {
      *parts << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  *parts << cur;
  return !inside;
}

QString Bare(const QString& text) {
  QStringList parts;
  QString name;
  // The last part exists even for empty text, because Split() appends the remainder
  // unconditionally.
  if (Split(text, &parts) && Identifier(parts.last(), &name)) return name;
  return {};
}

}  // namespace TableName
