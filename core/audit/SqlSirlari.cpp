/*
 * Masks secret values inside an SQL text without fully parsing it. The text is cut into tokens
 * that remember their positions, then literals are paired with column names, from "column = value"
 * and from the column list of an INSERT. LogDegerMaskele decides on each pair what may be shown,
 * and changed literals are spliced into a copy of the text. Pairs refer to tokens by index, so the
 * token list must stay unchanged until the splicing is done.
 */
#include "core/audit/SqlSirlari.h"

#include <algorithm>
#include <vector>

#include "core/audit/AuditLog.h"

namespace {

struct Token {
  enum Kind { Ident, Literal, Number, Punct } kind;
  // The range includes quotes, brackets and an N prefix, while value leaves them out; replacing
  // [b, e) therefore swaps the whole literal.
  qsizetype b, e;  // [b, e) in the text
  QString value;   // identifier unquoted, literal unescaped, punctuation itself
};

bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('@'); }
bool identPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#') || c == QLatin1Char('@'); }

std::vector<Token> tokens(const QString& s) {
  std::vector<Token> out;
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) { ++i; continue; }
    // Comments yield no tokens, so an apostrophe inside one does not open a literal.
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
      while (i < n && s[i] != QLatin1Char('\n')) ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
      const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    // Tested before identifiers, otherwise the N of N'abc' would become a name standing between
    // the "=" and its literal.
    const bool national = (c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && s[i + 1] == QLatin1Char('\'');
    if (c == QLatin1Char('\'') || national) {
      const qsizetype b = i;
      i += national ? 2 : 1;
      QString v;
      while (i < n) {
        if (s[i] == QLatin1Char('\'')) {
          // A doubled quote is one quote of the content: 'O''Neil' gives O'Neil. The closing quote
          // is consumed below; an unclosed literal runs to the end of the text.
          if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) { v += QLatin1Char('\''); i += 2; continue; }
          ++i;
          break;
        }
        v += s[i++];
      }
      out.push_back({Token::Literal, b, i, v});
      continue;
    }
    if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
      const qsizetype b = i;
      const qsizetype end = s.indexOf(close, i + 1);
      i = end < 0 ? n : end + 1;
      out.push_back({Token::Ident, b, i, s.mid(b + 1, (end < 0 ? n : end) - b - 1)});
      continue;
    }
    if (identStart(c)) {
      const qsizetype b = i;
      while (i < n && identPart(s[i])) ++i;
      out.push_back({Token::Ident, b, i, s.mid(b, i - b)});
      continue;
    }
    if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
      const qsizetype b = i;
      while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.'))) ++i;
      out.push_back({Token::Number, b, i, s.mid(b, i - b)});
      continue;
    }
    out.push_back({Token::Punct, i, i + 1, QString(c)});
    ++i;
  }
  return out;
}

// The kind is checked too, so a literal 'UPDATE' is not taken for the keyword.
bool is(const Token& t, const char* word) {
  return t.kind == Token::Ident && t.value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool punct(const Token& t, char c) { return t.kind == Token::Punct && t.value == QLatin1Char(c); }
bool value(const Token& t) { return t.kind == Token::Literal || t.kind == Token::Number; }

// The last part of a dotted name starting at i; i moves past it.
QString dottedName(const std::vector<Token>& t, size_t& i) {
  // Each further part overwrites the one before: dbo.[CONFIG] gives CONFIG, with i left on the
  // token after it.
  QString name;
  while (i < t.size() && t[i].kind == Token::Ident) {
    name = t[i].value;
    if (i + 1 < t.size() && punct(t[i + 1], '.')) { i += 2; continue; }
    ++i;
    break;
  }
  return name;
}

struct Pair {
  QString column;
  size_t literal;
};

}  // namespace

// For INSERT INTO T (NAME,PWD) VALUES ('a','b') the pairs are NAME with 'a' and PWD with 'b'; the
// rule masks the second, giving VALUES ('a','*****').
QString SQLSirlariMaskele(const QString& sql) {
  const std::vector<Token> t = tokens(sql);
  std::vector<Pair> pairs;
  QString table;
  // column = value, wherever it stands (SET, WHERE, ON).
  for (size_t i = 0; i + 2 < t.size(); ++i)
    if (t[i].kind == Token::Ident && punct(t[i + 1], '=') && value(t[i + 2])) pairs.push_back({t[i].value, i + 2});
  for (size_t i = 0; i < t.size(); ++i) {
    if (is(t[i], "UPDATE") && table.isEmpty()) {
      size_t j = i + 1;
      table = dottedName(t, j);
    }
    if (!is(t[i], "INTO")) continue;
    size_t j = i + 1;
    table = dottedName(t, j);
    if (j >= t.size() || !punct(t[j], '(')) break;
    QStringList columns;
    for (++j; j < t.size() && !punct(t[j], ')'); ++j)
      if (t[j].kind == Token::Ident) columns << t[j].value;
    ++j;
    // VALUES (...), (...) or SELECT a, b, ...: the k-th expression goes to the k-th column
    // when it is one value alone.
    const bool select = j < t.size() && is(t[j], "SELECT");
    if (j >= t.size() || !(select || is(t[j], "VALUES"))) break;
    ++j;
    // One turn handles one parenthesised row of VALUES, or the whole SELECT list.
    while (j < t.size()) {
      const bool paren = punct(t[j], '(');
      if (paren) ++j;
      int depth = 0, column = 0;
      size_t start = j;
      // Runs one step past the last token, so the end of the text also closes an expression; end
      // guards the reads of t[j].
      for (; j <= t.size(); ++j) {
        const bool end = j == t.size();
        // Commas inside nested parentheses do not separate columns: in (F(1,2),'x') the literal
        // 'x' belongs to the second column.
        if (!end && punct(t[j], '(')) { ++depth; continue; }
        if (!end && punct(t[j], ')') && depth > 0) { --depth; continue; }
        const bool stop = end || (depth == 0 && (punct(t[j], ')') || (select && (is(t[j], "FROM") || is(t[j], "WHERE")))));
        if (stop || (depth == 0 && punct(t[j], ','))) {
          // The expression must be exactly one token long, so 'a' + 'b' or a call is not paired.
          // The column test drops expressions beyond the column list.
          if (j == start + 1 && value(t[start]) && column < columns.size()) pairs.push_back({columns[column], start});
          ++column;
          start = j + 1;
          if (stop) break;
        }
      }
      if (j < t.size() && paren && punct(t[j], ')')) ++j;
      if (select || j >= t.size() || !punct(t[j], ',')) break;
      ++j;
    }
    break;
  }
  const bool config = table.compare(QLatin1String("CONFIG"), Qt::CaseInsensitive) == 0;
  // Collected in a pass of their own before any masking, because in an UPDATE the WHERE naming
  // section and key follows the SET of VALUESTR. Both point into t; a key left null makes the rule
  // hide VALUESTR.
  const QString *section = nullptr, *key = nullptr;
  if (config)
    for (const Pair& p : pairs) {
      if (p.column.compare(QLatin1String("SECTIONSTR"), Qt::CaseInsensitive) == 0) section = &t[p.literal].value;
      if (p.column.compare(QLatin1String("KEYNAME"), Qt::CaseInsensitive) == 0) key = &t[p.literal].value;
    }
  // From the end, so the positions before stay valid.
  std::vector<std::pair<size_t, QString>> edits;
  for (const Pair& p : pairs) {
    const Token& lit = t[p.literal];
    const QString shown = config ? LogDegerMaskele(p.column, lit.value, section, key) : LogDegerMaskele(p.column, lit.value);
    // Unchanged values get no edit, so their original spelling, such as an N prefix, stays in the
    // text.
    if (shown != lit.value) edits.push_back({p.literal, shown});
  }
  // Turning 'abc' into '*****' lengthens the text by two characters and shifts what follows, hence
  // the descending order. It also puts equal indexes side by side for the check below.
  std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QString out = sql;
  // t.size() is no valid token index, so the first edit is not mistaken for a repeat.
  size_t last = t.size();
  for (const auto& [index, shown] : edits) {
    if (index == last) continue;
    last = index;
    QString quoted = shown;
    // Values were unescaped by tokens, so quotes are doubled again to keep the result one literal.
    // A masked number becomes a quoted text as well.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    out.replace(t[index].b, t[index].e - t[index].b, QLatin1Char('\'') + quoted + QLatin1Char('\''));
  }
  return out;
}
