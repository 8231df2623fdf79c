#include "platform/sql/SqlLiteralLifter.h"

#include <QSet>

#include <cstring>
#include <limits>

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

// The words the analysis acts on, found by one look at the word instead of a compare per
// keyword (every word of every statement passes here).
enum class Kw : quint8 {
  None, Select, From, Where, On, Using, Set, Values, Join, Update, Table, Into, Order, Limit, Offset, Partition,
  Top, As, Convert, Cast, IdentCurrent, Group, Having, Window
};

struct KwWord {
  const char* word;
  Kw kw;
  size_t size = std::strlen(word);
};
const KwWord kWords[] = {{"SELECT", Kw::Select}, {"FROM", Kw::From},     {"WHERE", Kw::Where},     {"ON", Kw::On},
               {"USING", Kw::Using},   {"SET", Kw::Set},       {"VALUES", Kw::Values},   {"JOIN", Kw::Join},
               {"UPDATE", Kw::Update}, {"TABLE", Kw::Table},   {"INTO", Kw::Into},       {"ORDER", Kw::Order},
               {"LIMIT", Kw::Limit},   {"OFFSET", Kw::Offset}, {"PARTITION", Kw::Partition}, {"TOP", Kw::Top},
               {"AS", Kw::As},         {"CONVERT", Kw::Convert}, {"CAST", Kw::Cast},
               {"IDENT_CURRENT", Kw::IdentCurrent}, {"GROUP", Kw::Group}, {"HAVING", Kw::Having},
               {"WINDOW", Kw::Window}};

Kw keyword(QStringView w) {
  const qsizetype n = w.size();
  if (n < 2 || n > 13) return Kw::None;
  char up[14];
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = w[i].unicode();
    if (c >= 0x80) {
      // Case folding may take a letter beyond ASCII to one of a keyword (U+017F to s).
      for (const KwWord& k : kWords)
        if (is(w, k.word)) return k.kw;
      return Kw::None;
    }
    up[i] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  for (const KwWord& k : kWords)
    if (k.size == size_t(n) && std::memcmp(k.word, up, size_t(n)) == 0) return k.kw;
  return Kw::None;
}

// The value of a literal of digits alone, as QString::toLongLong reads it (leading zeros
// allowed); false beyond 64 bits or for anything but digits.
bool digitsValue(QStringView w, qint64* out) {
  if (w.isEmpty()) return false;
  quint64 v = 0;
  for (QChar c : w) {
    if (!isDigit(c)) return false;
    const quint64 d = quint64(c.unicode() - u'0');
    if (v > (quint64(std::numeric_limits<qint64>::max()) - d) / 10) return false;
    v = v * 10 + d;
  }
  *out = qint64(v);
  return true;
}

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
        const Kw kw = keyword(w);
        if (kw == Kw::Group || kw == Kw::Having || kw == Kw::Window) return false;
        if (afterInto == 1) afterInto = 2;
        else afterInto = 0;
        switch (kw) {
          case Kw::Select:
            L.select = true;
            L.from = false;
            break;
          case Kw::From:
            L.select = false;
            L.from = true;
            identNext = true;
            break;
          case Kw::Where: case Kw::On: case Kw::Using: case Kw::Set: case Kw::Values:
            L.from = false;
            break;
          case Kw::Join: case Kw::Update: case Kw::Table:
            identNext = true;
            break;
          case Kw::Into:
            identNext = true;
            afterInto = 1;
            break;
          case Kw::Order: case Kw::Limit: case Kw::Offset: case Kw::Partition:
            L.tail = true;
            break;
          case Kw::Top: case Kw::As:
            skipNext = true;
            noLiftParenNext = true;
            break;
          case Kw::Convert: case Kw::Cast: case Kw::IdentCurrent:
            noLiftParenNext = true;
            break;
          default:
            if (skipped) noLiftParenNext = true;
            break;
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
            qint64 ignored = 0;
            t.lift = digitsValue(w, &ignored);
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

namespace {

void appendNumber(QString& out, qint64 v) {
  char16_t digits[24];
  int n = 24;
  do {
    digits[--n] = char16_t(u'0' + v % 10);
    v /= 10;
  } while (v > 0);
  out.append(reinterpret_cast<const QChar*>(digits + n), 24 - n);
}

// The tokens of one scan: kept per thread, as every statement of the connection is scanned.
std::vector<Tok>& scratchTokens() {
  thread_local std::vector<Tok> toks;
  toks.clear();
  return toks;
}

}  // namespace

SqlLiteralLifter::Scan SqlLiteralLifter::scan(const QString& sql) {
  Scan out;
  std::vector<Tok>& toks = scratchTokens();
  if (!analyse(sql, toks) || hasSentinelChars(sql)) return out;
  out.key.reserve(sql.size() + 16);
  qsizetype copied = 0;
  for (const Tok& t : toks) {
    if (t.t == T::Param) ++out.placeholders;
    if (t.t == T::Num && sentinelIndex(sql, t) >= 0) return Scan();
    if (!t.lift) continue;
    if (int(out.values.size()) >= kMaxLifted) return Scan();
    const qint64 index = qint64(out.values.size());
    out.key.append(QStringView(sql).mid(copied, t.b - copied));
    copied = t.e;
    const QStringView w = QStringView(sql).mid(t.b, t.e - t.b);
    Value v;
    if (t.t == T::Num) {
      const bool ok = digitsValue(w, &v.integer);
      v.kind = ok ? Kind::Integer : Kind::Real;
      if (!ok) v.text = w.toString();
      appendNumber(out.key, kNumberBase + index);
    } else {
      const QStringView in = inner(sql, t);
      v.kind = Kind::Text;
      v.text = in.contains(QLatin1Char('\'')) ? unquote(in) : in.toString();
      const bool num = t.t == T::Str && numericText(in);
      if (t.t == T::NStr) out.key.append(QLatin1Char('N'));
      out.key.append(QLatin1Char('\'')).append(QChar(num ? kNumTextOpen : kTextOpen));
      appendNumber(out.key, index);
      out.key.append(QChar(num ? kNumTextClose : kTextClose)).append(QLatin1Char('\''));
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
  // The lifted literals as written (N'..' without its N), in the order scan took them.
  std::vector<QString> sources;
  {
    std::vector<Tok> otoks;
    if (!analyse(original, otoks)) return out;
    for (const Tok& t : otoks) {
      if (!t.lift) continue;
      const qsizetype from = t.b + (t.t == T::NStr ? 1 : 0);
      sources.push_back(QStringView(original).mid(from, t.e - from).toString());
    }
    if (sources.size() != s.values.size()) return out;
  }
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
    substituted.append(between).append(sources[size_t(i)]);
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
