#include "platform/sql/SqlLiteralLifter.h"

#include <QSet>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <limits>

namespace {

enum class T : quint8 { Word, Quoted, Str, NStr, Blob, Num, Param, BadParam, LParen, RParen, Comma, Semi, Dot, Other };

struct Tok {
  T t;
  qsizetype b, e;  // [b, e)
  bool lift = false;
  bool real = false;  // a number with a point or an exponent
};

// Sentinels: a text ('\uE000' n '\uE001'), a text that reads as a number ('\u2002' n
// '\u2003', blanks round digits to the rewriting), a number (19 digits from 8815...).
constexpr char16_t kTextOpen = 0xE000, kTextClose = 0xE001, kNumTextOpen = 0x2002, kNumTextClose = 0x2003;
constexpr qint64 kNumberBase = 8815000000000000000LL;

// The classes of the ASCII characters; any other is asked of QChar (letters, blanks).
enum : quint8 { kDigit = 1, kWordStart = 2, kSpace = 4 };
constexpr auto kAscii = [] {
  std::array<quint8, 128> t{};
  for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = kDigit;
  for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = t[size_t(c - 32)] = kWordStart;
  t['_'] = t['@'] = t['#'] = t['$'] = kWordStart;
  t[' '] = t['\t'] = t['\n'] = t['\v'] = t['\f'] = t['\r'] = kSpace;
  return t;
}();

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool isDigit(QChar c) { return isDigit(c.unicode()); }
inline bool isSpace(char16_t c) { return c < 0x80 ? (kAscii[c] & kSpace) != 0 : QChar::isSpace(char32_t(c)); }
inline bool isWordStart(char16_t c) { return c < 0x80 ? (kAscii[c] & kWordStart) != 0 : QChar::isLetter(char32_t(c)); }
inline bool isWordChar(char16_t c) {
  return c < 0x80 ? (kAscii[c] & (kWordStart | kDigit)) != 0 : QChar::isLetter(char32_t(c));
}

// The token at i or the first after blanks and comments: 1, with i past it; 0 at the end
// of the text; -1 when a quote is not closed.
int lexToken(QStringView sv, qsizetype& i, Tok* tok) {
  const char16_t* s = sv.utf16();
  const qsizetype n = sv.size();
  auto quoted = [&](char16_t close) {  // s[i] opens; doubled close characters stay inside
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
    const char16_t c = s[i];
    const char16_t nx = i + 1 < n ? s[i + 1] : u'\0';
    if (isSpace(c)) {
      ++i;
      continue;
    }
    if (c == u'-' && nx == u'-') {
      while (i < n && s[i] != u'\n') ++i;
      continue;
    }
    if (c == u'/' && nx == u'*') {
      const qsizetype end = sv.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    const qsizetype b = i;
    T t;
    bool real = false;
    if (c == u'\'') {
      if (!quoted(c)) return -1;
      t = T::Str;
    } else if ((c == u'N' || c == u'n') && nx == u'\'' && !(b > 0 && isWordChar(s[b - 1]))) {
      ++i;
      if (!quoted(u'\'')) return -1;
      t = T::NStr;
    } else if ((c == u'X' || c == u'x') && nx == u'\'') {
      ++i;
      if (!quoted(u'\'')) return -1;
      t = T::Blob;
    } else if (c == u'"' || c == u'`') {
      if (!quoted(c)) return -1;
      t = T::Quoted;
    } else if (c == u'[') {
      if (!quoted(u']')) return -1;
      t = T::Quoted;
    } else if (isDigit(c) || (c == u'.' && isDigit(nx))) {
      while (i < n && isDigit(s[i])) ++i;
      if (i < n && s[i] == u'.') {
        real = true;
        for (++i; i < n && isDigit(s[i]);) ++i;
      }
      if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < n && isDigit(s[j])) {
          real = true;
          i = j;
          while (i < n && isDigit(s[i])) ++i;
        }
      }
      // 0x1F, 12abc, 1.2.3: not a number this lifting reads.
      t = T::Num;
      if (i < n && (isWordChar(s[i]) || s[i] == u'.')) {
        while (i < n && (isWordChar(s[i]) || s[i] == u'.')) ++i;
        t = T::Other;
      }
    } else if (isWordStart(c)) {
      while (i < n && isWordChar(s[i])) ++i;
      t = T::Word;
    } else if (c == u'?') {
      ++i;
      t = T::Param;
      if (i < n && isDigit(s[i])) t = T::BadParam;
    } else if (c == u':' && i + 1 < n && isWordStart(nx)) {
      ++i;
      t = T::BadParam;
    } else {
      ++i;
      switch (c) {
        case u'(': t = T::LParen; break;
        case u')': t = T::RParen; break;
        case u',': t = T::Comma; break;
        case u';': t = T::Semi; break;
        case u'.': t = T::Dot; break;
        default: t = T::Other; break;
      }
    }
    *tok = Tok{t, b, i, false, real};
    return 1;
  }
  return 0;
}

bool lex(QStringView sv, std::vector<Tok>& out) {
  qsizetype i = 0;
  Tok t;
  for (int r; (r = lexToken(sv, i, &t)) != 0;) {
    if (r < 0) return false;
    out.push_back(t);
  }
  return true;
}

bool is(QStringView w, const char* word) { return w.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// The words the analysis acts on, found by one look at the word instead of a compare per
// keyword (every word of every statement passes here).
enum class Kw : quint8 {
  None, Select, From, Where, On, Using, Set, Values, Join, Update, Table, Into, Order, Limit, Offset, Partition,
  Top, As, Convert, Cast, IdentCurrent, Group, Having, Window, Insert, Delete, Replace, With
};

struct KwWord {
  const char* word;
  Kw kw;
};
constexpr KwWord kWords[] = {
    {"SELECT", Kw::Select}, {"FROM", Kw::From},     {"WHERE", Kw::Where},     {"ON", Kw::On},
    {"USING", Kw::Using},   {"SET", Kw::Set},       {"VALUES", Kw::Values},   {"JOIN", Kw::Join},
    {"UPDATE", Kw::Update}, {"TABLE", Kw::Table},   {"INTO", Kw::Into},       {"ORDER", Kw::Order},
    {"LIMIT", Kw::Limit},   {"OFFSET", Kw::Offset}, {"PARTITION", Kw::Partition}, {"TOP", Kw::Top},
    {"AS", Kw::As},         {"CONVERT", Kw::Convert}, {"CAST", Kw::Cast},
    {"IDENT_CURRENT", Kw::IdentCurrent}, {"GROUP", Kw::Group}, {"HAVING", Kw::Having},
    {"WINDOW", Kw::Window}, {"INSERT", Kw::Insert}, {"DELETE", Kw::Delete}, {"REPLACE", Kw::Replace},
    {"WITH", Kw::With}};
constexpr size_t kLongestWord = 13;

// A word's upper-case ASCII letters, eight to a number: compared as two numbers.
struct Packed {
  quint64 head = 0, rest = 0;
  size_t size = 0;
  bool operator==(const Packed& o) const { return head == o.head && rest == o.rest && size == o.size; }
};
constexpr Packed pack(const char* w) {
  Packed p;
  for (; w[p.size]; ++p.size) (p.size < 8 ? p.head : p.rest) |= quint64(quint8(w[p.size])) << (8 * (p.size % 8));
  return p;
}
constexpr auto kPacked = [] {
  std::array<Packed, std::size(kWords)> t{};
  for (size_t k = 0; k < std::size(kWords); ++k) t[k] = pack(kWords[k].word);
  return t;
}();

// The words by their length and the five low bits of their first letter.
struct Bucket {
  quint8 size = 0;
  quint8 index[3] = {};
};
constexpr auto kBuckets = [] {
  std::array<std::array<Bucket, 32>, kLongestWord + 1> t{};
  for (size_t k = 0; k < std::size(kWords); ++k) {
    Bucket& b = t[kPacked[k].size][quint8(kPacked[k].head) & 31];
    b.index[b.size++] = quint8(k);
  }
  return t;
}();

Kw keyword(QStringView w) {
  const size_t n = size_t(w.size());
  if (n < 2 || n > kLongestWord) return Kw::None;
  Packed p;
  p.size = n;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = w[qsizetype(i)].unicode();
    if (c >= 0x80) {
      // Case folding may take a letter beyond ASCII to one of a keyword (U+017F to s).
      for (const KwWord& k : kWords)
        if (is(w, k.word)) return k.kw;
      return Kw::None;
    }
    (i < 8 ? p.head : p.rest) |= quint64(c >= 'a' && c <= 'z' ? c - 32 : c) << (8 * (i % 8));
  }
  // Only the words of the same length and first letter are compared.
  const auto& bucket = kBuckets[n][quint8(p.head) & 31];
  for (quint8 k = 0; k < bucket.size; ++k)
    if (kPacked[bucket.index[k]] == p) return kWords[bucket.index[k]].kw;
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
    if (f.t != T::LParen) {
      const Kw kw = f.t == T::Word ? keyword(s.mid(f.b, f.e - f.b)) : Kw::None;
      if (!(kw == Kw::Select || kw == Kw::Insert || kw == Kw::Update || kw == Kw::Delete || kw == Kw::Replace ||
            kw == Kw::With))
        return false;
    }
  }
  QVarLengthArray<Level, 32> stack(1);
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
          if (!t.real) {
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
  // Without a branch per character: the pass runs over every text scanned.
  bool any = false;
  const char16_t* u = s.utf16();
  for (qsizetype i = 0, n = s.size(); i < n; ++i)
    any |= (char16_t(u[i] - kNumTextOpen) < 2) | (char16_t(u[i] - kTextOpen) < 2);
  return any;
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

// The value a lifted literal is bound as: its integer, a real as written, a text unquoted.
void valueOf(QStringView sql, const Tok& t, SqlLiteralLifter::Value* v) {
  using Kind = SqlLiteralLifter::Kind;
  if (t.t == T::Num) {
    const QStringView w = sql.mid(t.b, t.e - t.b);
    const bool ok = digitsValue(w, &v->integer);
    v->kind = ok ? Kind::Integer : Kind::Real;
    if (!ok) v->text = w.toString();
    return;
  }
  const QStringView in = inner(sql, t);
  v->kind = Kind::Text;
  v->text = in.contains(QLatin1Char('\'')) ? unquote(in) : in.toString();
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
  if (!scan(sql, &out)) return Scan();
  return out;
}

bool SqlLiteralLifter::scan(const QString& sql, Scan* outp) {
  Scan& out = *outp;
  out.liftable = false;
  out.key.resize(0);  // the room of an earlier scan is kept
  out.values.clear();
  out.literals.clear();
  out.placeholders = 0;
  std::vector<Tok>& toks = scratchTokens();
  if (!analyse(sql, toks) || hasSentinelChars(sql)) return false;
  out.key.reserve(sql.size() + 16);
  qsizetype copied = 0;
  for (const Tok& t : toks) {
    if (t.t == T::Param) ++out.placeholders;
    if (t.t == T::Num && sentinelIndex(sql, t) >= 0) return false;
    if (!t.lift) continue;
    if (int(out.values.size()) >= kMaxLifted) return false;
    const qint64 index = qint64(out.values.size());
    out.key.append(QStringView(sql).mid(copied, t.b - copied));
    copied = t.e;
    valueOf(sql, t, &out.values.emplace_back());
    out.literals.push_back(Literal{t.b, t.e, quint8(t.t), false});
    if (t.t == T::Num) {
      appendNumber(out.key, kNumberBase + index);
    } else {
      const bool num = t.t == T::Str && numericText(inner(sql, t));
      out.literals.back().numericText = num;
      if (t.t == T::NStr) out.key.append(QLatin1Char('N'));
      out.key.append(QLatin1Char('\'')).append(QChar(num ? kNumTextOpen : kTextOpen));
      appendNumber(out.key, index);
      out.key.append(QChar(num ? kNumTextClose : kTextClose)).append(QLatin1Char('\''));
    }
  }
  if (out.values.empty()) return false;
  out.key.append(QStringView(sql).mid(copied));
  out.liftable = true;
  return true;
}

bool SqlLiteralLifter::match(const QString& text, const std::vector<Literal>& literals, const QString& sql,
                             std::vector<Value>* values) {
  values->clear();
  const char16_t* a = reinterpret_cast<const char16_t*>(text.utf16());
  const char16_t* s = reinterpret_cast<const char16_t*>(sql.utf16());
  const qsizetype na = text.size(), n = sql.size();
  auto same = [&](qsizetype pa, qsizetype ps, qsizetype len) {
    return ps + len <= n && std::memcmp(a + pa, s + ps, size_t(len) * sizeof(char16_t)) == 0;
  };
  qsizetype pa = 0, ps = 0;
  for (const Literal& l : literals) {
    // The text between two literals as it was; literals side by side are scanned.
    const qsizetype between = l.b - pa;
    if (between <= 0 || !same(pa, ps, between)) return false;
    ps += between;
    // A number that starts with its point ends the word before it ("B12.5"); one of
    // digits would not.
    if (ps >= n || (a[l.b] == u'.') != (s[ps] == u'.')) return false;
    // The token there: the same kind as the literal it takes the place of, and lifted as
    // that one was (the same place in the same statement, its own value aside).
    qsizetype i = ps;
    Tok t;
    if (lexToken(sql, i, &t) != 1 || t.b != ps || quint8(t.t) != l.token) return false;
    if (t.t == T::Num) {
      qint64 ignored = 0;
      if (sentinelIndex(sql, t) >= 0 || (!t.real && !digitsValue(QStringView(sql).mid(t.b, t.e - t.b), &ignored)))
        return false;
    } else {
      const QStringView in = inner(sql, t);
      if (hasSentinelChars(in)) return false;
      if (t.t == T::Str && (dateOnly(in) || numericText(in) != l.numericText)) return false;
    }
    valueOf(sql, t, &values->emplace_back());
    pa = l.e;
    ps = t.e;
  }
  return !literals.empty() && n - ps == na - pa && same(pa, ps, na - pa);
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
