#include "platform/sql/SqlLiteralLifter.h"

#include <QSet>

namespace {

enum class T : quint8 { Word, Quoted, Str, NStr, Blob, Num, Param, BadParam, LParen, RParen, Comma, Semi, Dot, Other };

struct Tok {
  T t;
  qsizetype b, e;  // [b, e)
  bool lift = false;
};

// Sentinels: a text ('\uE000' n '\uE001'), a text that reads as a number ('\u2002' n
// '\u2003', blanks round digits to the rewriting), a number (19 digits from 8815...).
constexpr char16_t kTextOpen = 0xE000, kTextClose = 0xE001, kNumTextOpen = 0x2002, kNumTextClose = 0x2003;
constexpr qint64 kNumberBase = 8815000000000000000LL;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isWordStart(QChar c) {
  return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
         c == QLatin1Char('$');
}
bool isWordChar(QChar c) { return isWordStart(c) || isDigit(c); }

bool lex(QStringView s, std::vector<Tok>& out) {
  const qsizetype n = s.size();
  qsizetype i = 0;
  auto quoted = [&](QChar close) {  // s[i] opens; doubled close characters stay inside
    ++i;
    while (i < n) {
      if (s[i] == close) {
        if (i + 1 < n && s[i + 1] == close) {
          i += 2;
          continue;
        }
        ++i;
        return true;
      }
      ++i;
    }
    return false;
  };
  while (i < n) {
    const QChar c = s[i];
    const QChar nx = i + 1 < n ? s[i + 1] : QChar();
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('-') && nx == QLatin1Char('-')) {
      while (i < n && s[i] != QLatin1Char('\n')) ++i;
      continue;
    }
    if (c == QLatin1Char('/') && nx == QLatin1Char('*')) {
      const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    const qsizetype b = i;
    T t;
    if (c == QLatin1Char('\'')) {
      if (!quoted(c)) return false;
      t = T::Str;
    } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && nx == QLatin1Char('\'') &&
               !(b > 0 && isWordChar(s[b - 1]))) {
      ++i;
      if (!quoted(QLatin1Char('\''))) return false;
      t = T::NStr;
    } else if ((c == QLatin1Char('X') || c == QLatin1Char('x')) && nx == QLatin1Char('\'')) {
      ++i;
      if (!quoted(QLatin1Char('\''))) return false;
      t = T::Blob;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
      if (!quoted(c)) return false;
      t = T::Quoted;
    } else if (c == QLatin1Char('[')) {
      if (!quoted(QLatin1Char(']'))) return false;
      t = T::Quoted;
    } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(nx))) {
      while (i < n && isDigit(s[i])) ++i;
      if (i < n && s[i] == QLatin1Char('.'))
        for (++i; i < n && isDigit(s[i]);) ++i;
      if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
        if (j < n && isDigit(s[j])) {
          i = j;
          while (i < n && isDigit(s[i])) ++i;
        }
      }
      // 0x1F, 12abc, 1.2.3: not a number this lifting reads.
      t = T::Num;
      if (i < n && (isWordChar(s[i]) || s[i] == QLatin1Char('.'))) {
        while (i < n && (isWordChar(s[i]) || s[i] == QLatin1Char('.'))) ++i;
        t = T::Other;
      }
    } else if (isWordStart(c)) {
      while (i < n && isWordChar(s[i])) ++i;
      t = T::Word;
    } else if (c == QLatin1Char('?')) {
      ++i;
      t = T::Param;
      if (i < n && isDigit(s[i])) t = T::BadParam;
    } else if (c == QLatin1Char(':') && i + 1 < n && isWordStart(nx)) {
      ++i;
      t = T::BadParam;
    } else if (c == QLatin1Char('(')) {
      ++i;
      t = T::LParen;
    } else if (c == QLatin1Char(')')) {
      ++i;
      t = T::RParen;
    } else if (c == QLatin1Char(',')) {
      ++i;
      t = T::Comma;
    } else if (c == QLatin1Char(';')) {
      ++i;
      t = T::Semi;
    } else if (c == QLatin1Char('.')) {
      ++i;
      t = T::Dot;
    } else {
      ++i;
      t = T::Other;
    }
    out.push_back(Tok{t, b, i});
  }
  return true;
}

bool is(QStringView w, const char* word) { return w.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// '12', ' -1.5': a text the rewriting of SQL Server's '+' takes for the number it holds.
bool numericText(QStringView v) {
  v = v.trimmed();
  qsizetype p = 0, digits = 0;
  if (p < v.size() && (v[p] == QLatin1Char('-') || v[p] == QLatin1Char('+'))) ++p;
  for (; p < v.size() && isDigit(v[p]); ++p) ++digits;
  if (p < v.size() && v[p] == QLatin1Char('.'))
    for (++p; p < v.size() && isDigit(v[p]); ++p) ++digits;
  return digits > 0 && p == v.size();
}

bool dateOnly(QStringView v) {
  if (v.size() != 10) return false;
  for (qsizetype i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? v[i] != QLatin1Char('-') : !isDigit(v[i])) return false;
  }
  return true;
}

// The inside of a text literal token, quotes doubled as written.
QStringView inner(QStringView s, const Tok& t) {
  const qsizetype from = t.b + (t.t == T::NStr ? 2 : 1);
  return s.mid(from, t.e - 1 - from);
}

QString unquote(QStringView v) {
  QString out = v.toString();
  out.replace(QLatin1String("''"), QLatin1String("'"));
  return out;
}

struct Level {
  bool noLift = false;
  bool select = false;  // in a select list
  bool tail = false;    // after ORDER BY, LIMIT ...
  bool from = false;    // in a FROM list
};

// Marks the literals that may be lifted; false when the statement is not lifted at all.
bool analyse(QStringView s, std::vector<Tok>& toks) {
  if (!lex(s, toks) || toks.empty()) return false;
  {
    const Tok& f = toks.front();
    const QStringView w = s.mid(f.b, f.e - f.b);
    if (!(f.t == T::LParen || (f.t == T::Word && (is(w, "SELECT") || is(w, "INSERT") || is(w, "UPDATE") ||
                                                   is(w, "DELETE") || is(w, "REPLACE") || is(w, "WITH")))))
      return false;
  }
  std::vector<Level> stack(1);
  bool skipNext = false, identNext = false, noLiftParenNext = false;
  int afterInto = 0;  // 1: INTO read, its table next; 2: the table read
  for (size_t k = 0; k < toks.size(); ++k) {
    Tok& t = toks[k];
    Level& L = stack.back();
    const bool skipped = skipNext, ident = identNext, parenNoLift = noLiftParenNext;
    skipNext = identNext = noLiftParenNext = false;
    const QStringView w = s.mid(t.b, t.e - t.b);
    switch (t.t) {
      case T::Word: {
        const QChar c0 = w[0];
        if (c0 == QLatin1Char('@') || c0 == QLatin1Char('#') || c0 == QLatin1Char('$')) return false;
        if (is(w, "GROUP") || is(w, "HAVING") || is(w, "WINDOW")) return false;
        if (afterInto == 1) afterInto = 2;
        else afterInto = 0;
        if (is(w, "SELECT")) {
          L.select = true;
          L.from = false;
        } else if (is(w, "FROM")) {
          L.select = false;
          L.from = true;
          identNext = true;
        } else if (is(w, "WHERE") || is(w, "ON") || is(w, "USING") || is(w, "SET") || is(w, "VALUES")) {
          L.from = false;
        } else if (is(w, "JOIN") || is(w, "UPDATE") || is(w, "TABLE")) {
          identNext = true;
        } else if (is(w, "INTO")) {
          identNext = true;
          afterInto = 1;
        } else if (is(w, "ORDER") || is(w, "LIMIT") || is(w, "OFFSET") || is(w, "PARTITION")) {
          L.tail = true;
        } else if (is(w, "TOP") || is(w, "AS")) {
          skipNext = true;
          noLiftParenNext = true;
        } else if (is(w, "CONVERT") || is(w, "CAST") || is(w, "IDENT_CURRENT") || skipped) {
          noLiftParenNext = true;
        }
        break;
      }
      case T::Quoted:
        afterInto = afterInto == 1 ? 2 : 0;
        break;
      case T::Dot:
        if (afterInto == 2) afterInto = 1;
        break;
      case T::LParen: {
        Level n;
        n.noLift = L.noLift || L.select || L.tail || parenNoLift || afterInto == 2;
        afterInto = 0;
        stack.push_back(n);
        break;
      }
      case T::RParen:
        afterInto = 0;
        if (stack.size() < 2) return false;
        stack.pop_back();
        break;
      case T::Comma:
        afterInto = 0;
        if (L.from) identNext = true;
        break;
      case T::Semi:
        if (k + 1 != toks.size()) return false;
        break;
      case T::BadParam:
        return false;
      case T::Str:
      case T::NStr:
      case T::Num:
        afterInto = 0;
        t.lift = !(L.noLift || L.select || L.tail || skipped || ident);
        if (t.lift && t.t == T::Str && dateOnly(inner(s, t))) t.lift = false;
        if (t.lift && t.t == T::Num) {
          const bool real = w.contains(QLatin1Char('.')) || w.contains(QLatin1Char('e')) || w.contains(QLatin1Char('E'));
          if (!real) {
            bool ok = false;
            (void)w.toLongLong(&ok);
            t.lift = ok;
          }
        }
        break;
      default:
        afterInto = 0;
        break;
    }
  }
  return stack.size() == 1;
}

bool hasSentinelChars(QStringView s) {
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if (u == kTextOpen || u == kTextClose || u == kNumTextOpen || u == kNumTextClose) return true;
  }
  return false;
}

// The index a sentinel token stands for; -1 when it is none.
int sentinelIndex(QStringView s, const Tok& t) {
  if (t.t == T::Num) {
    const QStringView w = s.mid(t.b, t.e - t.b);
    if (w.size() != 19 || !w.startsWith(QLatin1String("8815"))) return -1;
    bool ok = false;
    const qint64 v = w.toLongLong(&ok);
    return ok ? int(v - kNumberBase) : -1;
  }
  if (t.t != T::Str) return -1;
  const QStringView v = inner(s, t);
  if (v.size() < 3) return -1;
  const char16_t open = v.front().unicode(), close = v.back().unicode();
  if (!((open == kTextOpen && close == kTextClose) || (open == kNumTextOpen && close == kNumTextClose))) return -1;
  bool ok = false;
  const int i = v.mid(1, v.size() - 2).toInt(&ok);
  return ok && i >= 0 ? i : -1;
}

constexpr int kMaxLifted = 500;

}  // namespace

SqlLiteralLifter::Scan SqlLiteralLifter::scan(const QString& sql) {
  Scan out;
  std::vector<Tok> toks;
  toks.reserve(64);
  if (!analyse(sql, toks) || hasSentinelChars(sql)) return out;
  out.key.reserve(sql.size() + 16);
  qsizetype copied = 0;
  for (const Tok& t : toks) {
    if (t.t == T::Param) ++out.placeholders;
    if (t.t == T::Num && sentinelIndex(sql, t) >= 0) return Scan();
    if (!t.lift) continue;
    if (int(out.values.size()) >= kMaxLifted) return Scan();
    const QString n = QString::number(out.values.size());
    out.key.append(QStringView(sql).mid(copied, t.b - copied));
    copied = t.e;
    const QStringView w = QStringView(sql).mid(t.b, t.e - t.b);
    Value v;
    if (t.t == T::Num) {
      bool ok = false;
      v.integer = w.toLongLong(&ok);
      v.kind = ok ? Kind::Integer : Kind::Real;
      if (!ok) v.text = w.toString();
      out.key.append(QString::number(kNumberBase + qint64(out.values.size())));
      out.sources.push_back(w.toString());
    } else {
      const QStringView in = inner(sql, t);
      v.kind = Kind::Text;
      v.text = unquote(in);
      if (t.t == T::NStr) {
        out.key.append(QLatin1String("N'")).append(QChar(kTextOpen)).append(n).append(QChar(kTextClose)).append(QLatin1Char('\''));
        out.sources.push_back(w.mid(1).toString());
      } else {
        const bool num = numericText(in);
        out.key.append(QLatin1Char('\''))
            .append(QChar(num ? kNumTextOpen : kTextOpen))
            .append(n)
            .append(QChar(num ? kNumTextClose : kTextClose))
            .append(QLatin1Char('\''));
        out.sources.push_back(w.toString());
      }
    }
    out.values.push_back(std::move(v));
  }
  if (out.values.empty()) return Scan();
  out.key.append(QStringView(sql).mid(copied));
  out.liftable = true;
  return out;
}

SqlLiteralLifter::Shape SqlLiteralLifter::shape(const Scan& s, const QString& original,
                                                QString (*rewrite)(const QString&)) {
  Shape out;
  if (!s.liftable) return out;
  const QString text = rewrite(s.key);
  std::vector<Tok> toks;
  if (!analyse(text, toks)) return out;
  QString shaped, substituted;
  shaped.reserve(text.size());
  substituted.reserve(original.size() + 16);
  std::vector<bool> seen(s.values.size(), false);
  int caller = 0;
  qsizetype copied = 0;
  for (const Tok& t : toks) {
    if (t.t == T::Param) {
      out.order.push_back(-1 - caller++);
      continue;
    }
    const int i = sentinelIndex(text, t);
    if (i < 0) continue;
    if (size_t(i) >= seen.size() || seen[size_t(i)] || !t.lift) return Shape();
    seen[size_t(i)] = true;
    const QStringView between = QStringView(text).mid(copied, t.b - copied);
    shaped.append(between).append(QLatin1Char('?'));
    substituted.append(between).append(s.sources[size_t(i)]);
    copied = t.e;
    out.order.push_back(i);
  }
  for (bool b : seen)
    if (!b) return Shape();
  if (caller != s.placeholders) return Shape();
  shaped.append(QStringView(text).mid(copied));
  substituted.append(QStringView(text).mid(copied));
  // The rewriting must have treated each literal as its sentinel: the same text.
  if (substituted != rewrite(original)) return Shape();
  out.text = shaped;
  return out;
}
