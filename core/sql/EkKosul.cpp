#include "core/sql/EkKosul.h"

#include <QList>

namespace {

bool isWordChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
         c == QLatin1Char('$');
}

// Positions of the whole word; with topLevel only those outside every parenthesis.
QList<qsizetype> kelimeYerleri(const QString& sql, const QString& word, bool topLevel) {
  QList<qsizetype> at;
  int depth = 0;
  const qsizetype n = sql.size(), w = word.size();
  if (w == 0) return at;
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // A doubled quote inside stays inside.
      ++i;
      while (i < n) {
        if (sql.at(i) == c) {
          if (i + 1 < n && sql.at(i + 1) == c) {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      ++i;
      continue;
    }
    if (c == QLatin1Char('[')) {
      const qsizetype e = sql.indexOf(QLatin1Char(']'), i + 1);
      i = e < 0 ? n : e + 1;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
      const qsizetype e = sql.indexOf(QLatin1Char('\n'), i);
      i = e < 0 ? n : e + 1;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
      const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
      i = e < 0 ? n : e + 2;
      continue;
    }
    if (isWordChar(c)) {
      qsizetype e = i;
      while (e < n && isWordChar(sql.at(e))) ++e;
      if (e - i == w && (!topLevel || depth == 0) &&
          QStringView(sql).mid(i, w).compare(word, Qt::CaseInsensitive) == 0)
        at << i;
      i = e;
      continue;
    }
    if (c == QLatin1Char('(')) ++depth;
    else if (c == QLatin1Char(')') && depth > 0) --depth;
    ++i;
  }
  return at;
}

}  // namespace

QList<qsizetype> SQLKelimeYerleri(const QString& sql, const QString& word) { return kelimeYerleri(sql, word, false); }

QList<qsizetype> SQLUstDuzeyKelimeYerleri(const QString& sql, const QString& word) {
  return kelimeYerleri(sql, word, true);
}

QString SQLKelimeDegistir(const QString& sql, const QString& word, const QString& with) {
  const QList<qsizetype> at = SQLKelimeYerleri(sql, word);
  if (at.isEmpty()) return sql;
  QString out;
  out.reserve(sql.size() + at.size() * with.size());
  qsizetype from = 0;
  for (qsizetype p : at) {
    out += QStringView(sql).mid(from, p - from);
    out += with;
    from = p + word.size();
  }
  out += QStringView(sql).mid(from);
  return out;
}

QString EkKosulEkle(const QString& sql, const QString& kosul) {
  const QString cond = kosul.trimmed();
  if (cond.isEmpty()) return sql;
  const QList<qsizetype> at = SQLKelimeYerleri(sql, QStringLiteral("WHERE"));
  if (at.isEmpty()) return sql;
  QString out;
  qsizetype from = 0;
  for (qsizetype p : at) {
    const qsizetype end = p + 5;
    out += QStringView(sql).mid(from, end - from);
    // Nothing but blanks after the keyword: the condition is the whole WHERE.
    qsizetype next = end;
    while (next < sql.size() && sql.at(next).isSpace()) ++next;
    const bool rest = next < sql.size() && sql.at(next) != QLatin1Char(')') && sql.at(next) != QLatin1Char(';');
    out += QStringLiteral(" (") + cond + (rest ? QStringLiteral(") AND") : QStringLiteral(")"));
    from = end;
  }
  out += QStringView(sql).mid(from);
  return out;
}
