/*
 * Gives an SQLite connection Turkish text rules and a set of SQL Server functions. install
 * prepares a connection in a fixed order: busy time-out, collation, functions, file rights, WAL,
 * the move of an old file off NOCASE, foreign keys. attach repeats the file steps for a further
 * schema and relies on an earlier install for the rest. The SQL functions are plain callbacks that
 * convert their arguments, compute and set one result; dates come in through dateValue and go out
 * through dateText. Collators are not shared: the SQL collation keeps one per connection,
 * turkishCompare one per thread.
 */
#include "platform/sql/SqliteExtensions.h"

#include "platform/os/Clock.h"
#include "platform/sql/SqliteCollationUpgrade.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unicode/ucol.h>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char32_t kDotlessSmallI = 0x0131;   // ı
constexpr char32_t kDottedCapitalI = 0x0130;  // İ

char32_t foldChar(char32_t c) {
  if (c == U'I') return kDotlessSmallI;
  if (c == kDottedCapitalI) return U'i';
  return QChar::toCaseFolded(c);
}

char32_t upperChar(char32_t c) {
  if (c == U'i') return kDottedCapitalI;
  return QChar::toUpper(c);  // ı → I already
}

char32_t lowerChar(char32_t c) {
  if (c == U'I') return kDotlessSmallI;
  if (c == kDottedCapitalI) return U'i';  // Qt leaves İ as is
  return QChar::toLower(c);
}

// Maps code points, not UTF-16 units, so a letter outside the basic plane reaches f whole and is
// split into surrogates again afterwards. A mapping that would lengthen the text, such as ß to SS,
// cannot happen here.
template <typename F>
QString mapChars(QStringView text, F f) {
  QString out;
  out.reserve(text.size());
  for (char32_t c : text.toUcs4()) {
    const char32_t m = f(c);
    if (QChar::requiresSurrogates(m)) {
      out += QChar(QChar::highSurrogate(m));
      out += QChar(QChar::lowSurrogate(m));
    } else {
      out += QChar(char16_t(m));
    }
  }
  return out;
}

// Canonically equal spellings (a precomposed letter or a letter with a combining mark)
// are one text to the collation, so LIKE compares them composed too.
QString composed(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return text.normalized(QString::NormalizationForm_C);
  return text;
}

std::u32string foldedUcs4(QStringView text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text.toUcs4()) out += foldChar(c);
  return out;
}

// ---- collation -------------------------------------------------------------

// ICU's Turkish collator at secondary strength: letters in Turkish order (Ç after C,
// I/ı before İ/i), case ignored, accents kept apart. One collator per connection, as a
// UCollator must not be used by two threads at once.
UCollator* openTurkishCollator() {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* c = ucol_open("tr", &status);
  if (U_FAILURE(status)) {
    if (c) ucol_close(c);
    return nullptr;
  }
  ucol_setStrength(c, UCOL_SECONDARY);
  return c;
}

// A connection's collator, opened at its first comparison (the program's first connection
// gets the one opened to ask ICU): many connections compare no text under it. The engine
// holds the connection's lock around every comparison, so the opening is not raced.
struct ConnectionCollator {
  UCollator* c = nullptr;
  // Set at the first attempt, whatever its result, so a failed open is neither repeated nor warned
  // about again on this connection.
  bool tried = false;

  UCollator* get() {
    if (!tried) {
      tried = true;
      c = openTurkishCollator();
      if (!c) qWarning("ICU has no Turkish collation: TURKISH_CI_AS compares bytes");
    }
    return c;
  }
};

void closeTurkishCollator(void* p) {
  auto* cc = static_cast<ConnectionCollator*>(p);
  if (cc->c) ucol_close(cc->c);
  delete cc;
}

int turkishCollation(void* collator, int na, const void* pa, int nb, const void* pb) {
  const auto* a = static_cast<const char*>(pa);
  const auto* b = static_cast<const char*>(pb);
  // Equal bytes are equal text, so this answers without ICU and without opening a collator.
  if (na == nb && std::memcmp(a, b, size_t(na)) == 0) return 0;
  UErrorCode status = U_ZERO_ERROR;
  UCollator* c = static_cast<ConnectionCollator*>(collator)->get();
  // SQLite passes lengths, not terminated strings, so both go to ICU. Different bytes may still
  // compare equal, for instance ALİ and ali, and a UNIQUE index then takes them for one value.
  const UCollationResult r = c ? ucol_strcollUTF8(c, a, na, b, nb, &status) : UCOL_EQUAL;
  if (!c || U_FAILURE(status)) {
    // Never seen with SQLite's own text; a byte order keeps the order total.
    const int c = std::memcmp(a, b, size_t(qMin(na, nb)));
    return c != 0 ? c : (na < nb ? -1 : (na > nb ? 1 : 0));
  }
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// The fold a file of an older version was ordered by (code points after a Turkish case
// fold). Registered under NOCASE only for a file that could not be moved to the Turkish
// collation, so that it keeps working as before.
int legacyFoldCompare(const char* a, int na, const char* b, int nb) {
  // This must reproduce the order the file's indexes are already in; a changed fold or unit order
  // would make lookups miss rows.
  const QString fa = SqliteExtensions::turkishFold(QString::fromUtf8(a, na));
  const QString fb = SqliteExtensions::turkishFold(QString::fromUtf8(b, nb));
  const qsizetype n = qMin(fa.size(), fb.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t x = fa.at(i).unicode(), y = fb.at(i).unicode();
    if (x != y) return x < y ? -1 : 1;
  }
  return fa.size() == fb.size() ? 0 : (fa.size() < fb.size() ? -1 : 1);
}

// The fold of turkishFold for a single ASCII byte, so the quick path and the full one agree.
char16_t foldAscii(unsigned char c) {
  if (c == 'I') return char16_t(kDotlessSmallI);
  if (c >= 'A' && c <= 'Z') return char16_t(c + ('a' - 'A'));
  return c;
}

int legacyNocase(void*, int na, const void* pa, int nb, const void* pb) {
  const auto* a = static_cast<const unsigned char*>(pa);
  const auto* b = static_cast<const unsigned char*>(pb);
  const int n = qMin(na, nb);
  for (int i = 0; i < n; ++i) {
    // Up to here both texts are ASCII and fold alike, so i is a character boundary in each and the
    // rest can be decoded on its own. As the fold looks at one code point at a time, the answer is
    // the same as for the whole texts.
    if (a[i] >= 0x80 || b[i] >= 0x80)
      return legacyFoldCompare(reinterpret_cast<const char*>(a + i), na - i,
                               reinterpret_cast<const char*>(b + i), nb - i);
    const char16_t x = foldAscii(a[i]), y = foldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

// ---- scalar functions ------------------------------------------------------

QString argText(sqlite3_value* v) {
  // Text first, length second: the first call may convert a number or re-encode, and the byte
  // count must describe the result. Callers rule out SQL NULL beforehand.
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray u = s.toUtf8();
  sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

void upperFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  resultText(ctx, SqliteExtensions::turkishUpper(argText(argv[0])));
}

void engCapitalFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  resultText(ctx, SqliteExtensions::engCapital(argText(argv[0])));
}

void lowerFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  resultText(ctx, SqliteExtensions::turkishLower(argText(argv[0])));
}

// One step of a LIKE pattern. ch holds the folded letter of a Literal; the two wildcard kinds
// carry 0 there and it is not looked at.
struct LikeToken {
  enum Kind { Literal, AnyOne, AnyRun } kind;
  char32_t ch;
};

// Splits the pattern before folding, so an escape letter is matched exactly as written.
bool tokenizeLike(QStringView pattern, std::optional<char32_t> escape, std::vector<LikeToken>& out) {
  const QList<uint> cs = pattern.toUcs4();
  for (qsizetype i = 0; i < cs.size(); ++i) {
    const char32_t c = cs[i];
    // The escape is tested before the wildcards, so it can even be % or _ itself. With ! as
    // escape, 50!%% becomes the literals 5, 0 and %, then one AnyRun.
    if (escape && c == *escape) {
      if (++i == cs.size()) return false;  // dangling escape matches nothing
      out.push_back({LikeToken::Literal, foldChar(cs[i])});
    } else if (c == U'%') {
      if (out.empty() || out.back().kind != LikeToken::AnyRun) out.push_back({LikeToken::AnyRun, 0});
    } else if (c == U'_') {
      out.push_back({LikeToken::AnyOne, 0});
    } else {
      out.push_back({LikeToken::Literal, foldChar(c)});
    }
  }
  return true;
}

// Greedy match with backtracking to the last '%', linear in practice.
bool likeMatch(const std::vector<LikeToken>& p, const std::u32string& s) {
  // starP is the token after the last %, starS the text position from which the rest was last
  // tried; npos means no % yet. On a mismatch the % swallows one more character. For a%b on axxb,
  // b fails at positions 1 and 2 and fits at 3.
  size_t pi = 0, si = 0, starP = std::u32string::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size()) {
      const LikeToken& t = p[pi];
      if (t.kind == LikeToken::AnyRun) {
        starP = ++pi;
        starS = si;
        continue;
      }
      if (t.kind == LikeToken::AnyOne || t.ch == s[si]) {
        ++pi;
        ++si;
        continue;
      }
    }
    if (starP == std::u32string::npos) return false;
    // Going back to the latest % is enough: letting an earlier one take more could not help, since
    // what follows it has already matched at its earliest place.
    pi = starP;
    si = ++starS;
  }
  while (pi < p.size() && p[pi].kind == LikeToken::AnyRun) ++pi;
  return pi == p.size();
}

// Takes the place of SQLite's LIKE operator, which passes the pattern first and the text second: x
// LIKE y calls like(y, x).
void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  sqlite3* db = sqlite3_context_db_handle(ctx);
  if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
    return sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
  std::optional<char32_t> escape;
  if (argc == 3) {
    const QList<uint> e = argText(argv[2]).toUcs4();
    if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    escape = e.first();
  }
  std::vector<LikeToken> tokens;
  if (!tokenizeLike(composed(argText(argv[0])), escape, tokens)) return sqlite3_result_int(ctx, 0);
  sqlite3_result_int(ctx, likeMatch(tokens, foldedUcs4(composed(argText(argv[1])))) ? 1 : 0);
}

// The program's clock, so a pinned test day is "today" in SQL too.
void getDateFunc(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

// CHARINDEX(needle, haystack[, start]): 1-based position in characters, 0 when absent.
void charIndexFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::u32string needle = foldedUcs4(argText(argv[0]));
  const std::u32string haystack = foldedUcs4(argText(argv[1]));
  sqlite3_int64 start = argc == 3 ? sqlite3_value_int64(argv[2]) : 1;
  if (start < 1) start = 1;
  // An empty needle would be found at once by find, so it is answered with 0 here, as is a start
  // beyond the end.
  if (needle.empty() || start > sqlite3_int64(haystack.size())) return sqlite3_result_int(ctx, 0);
  // The search begins at start, but the result counts from the front of the text: 'a' in 'banana'
  // from 3 is found at index 3 and gives 4.
  const size_t at = haystack.find(needle, size_t(start - 1));
  sqlite3_result_int64(ctx, at == std::u32string::npos ? 0 : sqlite3_int64(at) + 1);
}

// LEN ignores trailing blanks, as SQL Server's does.
void lenFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
  QString s = argText(argv[0]);
  qsizetype end = s.size();
  while (end > 0 && s.at(end - 1) == QLatin1Char(' ')) --end;
  s.truncate(end);
  sqlite3_result_int64(ctx, sqlite3_int64(s.toUcs4().size()));
}

void newIdFunc(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// ---- SQL Server date and text functions -------------------------------------
// The statement adapter turns DATEADD(day, ...) into DATEADD('day', ...) for these.
// A date is ISO text ('yyyy-MM-dd[ HH:mm[:ss[.zzz]]]', 'yyyyMMdd', or a time alone,
// which falls on 1900-01-01 as on SQL Server) or a number of days since 1900-01-01.

struct DateValue {
  qint64 day = 0;   // Julian day
  // Stays within 0 to 86399999. Code that changes it must carry whole days into day, because
  // dateText hands it to QTime unchecked.
  qint64 msec = 0;  // since midnight
  bool timeOnly = false;
};

constexpr qint64 kDayMs = 86400000;

// Rounds toward minus infinity, where C++ division rounds toward zero: floorDiv(-1, 86400000) is
// -1, so a moment before midnight falls on the previous day.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Takes up to maxDigits digits and moves p past them even when it returns false, so a caller that
// tries another form must reset p. isDigit alone would accept the digits of other scripts, which
// subtracting '0' would misread. Eight digits, the most asked for here, fit an int.
bool readDigits(QStringView s, qsizetype& p, int minDigits, int maxDigits, int& out) {
  int n = 0;
  out = 0;
  while (p < s.size() && n < maxDigits && s[p].isDigit() && s[p].unicode() < 128) {
    out = out * 10 + (s[p].unicode() - '0');
    ++p;
    ++n;
  }
  return n >= minDigits;
}

bool readTime(QStringView s, qsizetype& p, qint64& msec) {
  int h = 0, m = 0, sec = 0, ms = 0;
  if (!readDigits(s, p, 1, 2, h) || p >= s.size() || s[p] != QLatin1Char(':')) return false;
  ++p;
  if (!readDigits(s, p, 2, 2, m)) return false;
  if (p < s.size() && s[p] == QLatin1Char(':')) {
    ++p;
    if (!readDigits(s, p, 2, 2, sec)) return false;
    if (p < s.size() && s[p] == QLatin1Char('.')) {
      ++p;
      int digits = 0;
      while (p < s.size() && s[p].isDigit() && s[p].unicode() < 128) {
        // Digits past the third are read but dropped, and the loop below pads short fractions: .7
        // gives 700, .12 gives 120, .1239 gives 123.
        if (digits < 3) ms = ms * 10 + (s[p].unicode() - '0');
        ++digits;
        ++p;
      }
      if (digits == 0) return false;
      for (int d = digits; d < 3; ++d) ms *= 10;
    }
  }
  if (h > 23 || m > 59 || sec > 59) return false;
  msec = ((h * 60 + m) * 60 + sec) * 1000LL + ms;
  return p == s.size();
}

std::optional<DateValue> dateValue(sqlite3_value* v) {
  static const qint64 base = QDate(1900, 1, 1).toJulianDay();
  DateValue r;
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      const double d = sqlite3_value_double(v);
      // The bound keeps the cast to qint64 and the day sum far from overflow; NaN and infinity are
      // turned away with it.
      if (!std::isfinite(d) || std::fabs(d) > 3.0e6) return std::nullopt;
      // floor keeps the time part from going negative: 1.5 is noon on 1900-01-02, and -0.25 is day
      // -1 plus 0.75, that is 18:00 on 1899-12-31.
      const double whole = std::floor(d);
      r.day = base + qint64(whole);
      r.msec = std::llround((d - whole) * double(kDayMs));
      // A fraction just under one can round up to a full day, which QTime could not show.
      if (r.msec >= kDayMs) {
        ++r.day;
        r.msec -= kDayMs;
      }
      return r;
    }
    default: break;
  }
  const QString text = argText(v);
  const QStringView s = QStringView(text).trimmed();
  qsizetype p = 0;
  int y = 0, mo = 0, d = 0;
  bool hasDate = false;
  // Eight digits are read as one number and split: 20240315 gives 15, 3 and 2024. A time such as
  // 10:30:00 is eight characters long as well, but fails at the colon, and p goes back to 0.
  if (s.size() >= 8 && (s.size() == 8 || s[8] == QLatin1Char(' ') || s[8] == QLatin1Char('T')) &&
      readDigits(s, p, 8, 8, y) && p == 8) {
    d = y % 100;
    mo = (y / 100) % 100;
    y /= 10000;
    hasDate = true;
  } else {
    p = 0;
    if (readDigits(s, p, 4, 4, y) && p < s.size() && s[p] == QLatin1Char('-')) {
      ++p;
      if (!readDigits(s, p, 1, 2, mo) || p >= s.size() || s[p] != QLatin1Char('-')) return std::nullopt;
      ++p;
      if (!readDigits(s, p, 1, 2, d)) return std::nullopt;
      hasDate = true;
    } else {
      p = 0;
    }
  }
  if (hasDate) {
    const QDate date(y, mo, d);
    if (!date.isValid()) return std::nullopt;
    r.day = date.toJulianDay();
    if (p == s.size()) return r;
    if (s[p] != QLatin1Char(' ') && s[p] != QLatin1Char('T')) return std::nullopt;
    ++p;
  } else {
    r.day = base;
    r.timeOnly = true;
  }
  if (!readTime(s, p, r.msec)) return std::nullopt;
  return r;
}

QString dateText(const DateValue& v) {
  const QTime t = QTime::fromMSecsSinceStartOfDay(int(v.msec));
  const QString time = t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
  if (v.timeOnly) return time;
  return QDate::fromJulianDay(v.day).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time;
}

enum class DatePart { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, IsoWeek };

std::optional<DatePart> datePart(sqlite3_value* v) {
  // Mind the short forms: m is month while mi and n are minute, and y is day of the year while yy
  // is year.
  static const struct {
    const char* name;
    DatePart part;
  } names[] = {
      {"year", DatePart::Year},         {"yy", DatePart::Year},          {"yyyy", DatePart::Year},
      {"quarter", DatePart::Quarter},   {"qq", DatePart::Quarter},       {"q", DatePart::Quarter},
      {"month", DatePart::Month},       {"mm", DatePart::Month},         {"m", DatePart::Month},
      {"dayofyear", DatePart::DayOfYear}, {"dy", DatePart::DayOfYear},   {"y", DatePart::DayOfYear},
      {"day", DatePart::Day},           {"dd", DatePart::Day},           {"d", DatePart::Day},
      {"week", DatePart::Week},         {"wk", DatePart::Week},          {"ww", DatePart::Week},
      {"weekday", DatePart::Weekday},   {"dw", DatePart::Weekday},       {"w", DatePart::Weekday},
      {"hour", DatePart::Hour},         {"hh", DatePart::Hour},          {"minute", DatePart::Minute},
      {"mi", DatePart::Minute},         {"n", DatePart::Minute},         {"second", DatePart::Second},
      {"ss", DatePart::Second},         {"s", DatePart::Second},         {"millisecond", DatePart::Millisecond},
      {"ms", DatePart::Millisecond},    {"iso_week", DatePart::IsoWeek}, {"isowk", DatePart::IsoWeek},
      {"isoww", DatePart::IsoWeek},
  };
  // A NULL or numeric part is refused like an unknown name, so the callers report an error for it
  // before they look for NULLs.
  if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
  const QString name = argText(v).trimmed();
  for (const auto& n : names)
    if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return n.part;
  return std::nullopt;
}

// The default serves Millisecond. Parts of a day or longer must not be sent here, as they would
// count as 1 ms.
qint64 partMs(DatePart p) {
  switch (p) {
    case DatePart::Hour: return 3600000;
    case DatePart::Minute: return 60000;
    case DatePart::Second: return 1000;
    default: return 1;
  }
}

// DATEADD(part, n, date): months clamp to the month's last day, as on SQL Server.
void dateAddFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const std::optional<DatePart> part = datePart(argv[0]);
  if (!part) return sqlite3_result_error(ctx, "DATEADD: unknown date part", -1);
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const qint64 n = sqlite3_value_int64(argv[1]);  // truncated, as SQL Server does
  std::optional<DateValue> v = dateValue(argv[2]);
  if (!v) return sqlite3_result_null(ctx);
  // Within 2^40 the largest product, hours times 3600000, is about 3.96e18 and fits a qint64,
  // whose limit is about 9.22e18.
  if (n > (qint64(1) << 40) || n < -(qint64(1) << 40))
    return sqlite3_result_error(ctx, "DATEADD: overflow", -1);
  QDate date = QDate::fromJulianDay(v->day);
  switch (*part) {
    // The clamps only keep the count within an int; results that far out fail the year check
    // below.
    case DatePart::Year: date = date.addYears(int(std::clamp<qint64>(n, -100000, 100000))); break;
    case DatePart::Quarter: date = date.addMonths(int(std::clamp<qint64>(n * 3, -400000, 400000))); break;
    case DatePart::Month: date = date.addMonths(int(std::clamp<qint64>(n, -1200000, 1200000))); break;
    case DatePart::DayOfYear:
    case DatePart::Day:
    case DatePart::Weekday: v->day += n; break;
    case DatePart::Week:
    case DatePart::IsoWeek: v->day += 7 * n; break;
    case DatePart::Hour:
    case DatePart::Minute:
    case DatePart::Second:
    case DatePart::Millisecond: {
      // The total may be negative or exceed a day: 01:00 minus 2 hours is -3600000 ms, which
      // floorDiv turns into one day back and 82800000 ms, 23:00.
      const qint64 total = v->msec + n * partMs(*part);
      v->day += floorDiv(total, kDayMs);
      v->msec = total - floorDiv(total, kDayMs) * kDayMs;
      break;
    }
  }
  // date was taken from v->day before the switch, so writing it back for the other parts would
  // undo their change.
  if (*part == DatePart::Year || *part == DatePart::Quarter || *part == DatePart::Month) v->day = date.toJulianDay();
  const QDate result = QDate::fromJulianDay(v->day);
  if (!result.isValid() || result.year() < 1 || result.year() > 9999)
    return sqlite3_result_error(ctx, "DATEADD: overflow", -1);
  resultText(ctx, dateText(*v));
}

// DATEDIFF(part, a, b) counts the part's boundaries crossed from a to b; weeks begin on Sunday.
void dateDiffFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const std::optional<DatePart> part = datePart(argv[0]);
  if (!part || *part == DatePart::IsoWeek) return sqlite3_result_error(ctx, "DATEDIFF: unknown date part", -1);
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::optional<DateValue> a = dateValue(argv[1]), b = dateValue(argv[2]);
  if (!a || !b) return sqlite3_result_null(ctx);
  const QDate da = QDate::fromJulianDay(a->day), db = QDate::fromJulianDay(b->day);
  const qint64 days = b->day - a->day;
  qint64 r = 0;
  switch (*part) {
    // Only calendar fields are compared here: 31 December to 1 January counts as 1 year, and
    // likewise as 1 quarter and 1 month.
    case DatePart::Year: r = db.year() - da.year(); break;
    case DatePart::Quarter: r = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3); break;
    case DatePart::Month: r = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month()); break;
    case DatePart::DayOfYear:
    case DatePart::Day:
    case DatePart::Weekday: r = days; break;
    case DatePart::Week:
    // Julian day 0 is a Monday, so adding 1 makes the quotient step up on Sundays: Saturday
    // 2000-01-01, day 2451545, gives 350220 and the next day 350221, a difference of 1.
    case DatePart::IsoWeek: r = floorDiv(b->day + 1, 7) - floorDiv(a->day + 1, 7); break;
    case DatePart::Hour:
    case DatePart::Minute:
    case DatePart::Second:
    case DatePart::Millisecond: {
      const qint64 unit = partMs(*part);
      // Each time is cut to whole units before subtracting, so boundaries are counted and not
      // elapsed time: 10:59 to 11:01 is 1 hour.
      r = days * (kDayMs / unit) + (b->msec / unit - a->msec / unit);
      break;
    }
  }
  sqlite3_result_int64(ctx, r);
}

// Week adds the weekday offset of 1 January before dividing. In 2000, which began on a Saturday, 1
// January gives (0 + 6) / 7 + 1 = 1 and Sunday the 2nd (1 + 6) / 7 + 1 = 2.
qint64 partOf(DatePart part, const DateValue& v) {
  const QDate d = QDate::fromJulianDay(v.day);
  switch (part) {
    case DatePart::Year: return d.year();
    case DatePart::Quarter: return (d.month() - 1) / 3 + 1;
    case DatePart::Month: return d.month();
    case DatePart::DayOfYear: return d.dayOfYear();
    case DatePart::Day: return d.day();
    // Week and weekday as SQL Server counts them with DATEFIRST 7 (weeks begin on Sunday).
    case DatePart::Week: return (d.dayOfYear() - 1 + QDate(d.year(), 1, 1).dayOfWeek() % 7) / 7 + 1;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so % 7 + 1 makes Sunday 1 and Saturday 7.
    case DatePart::Weekday: return d.dayOfWeek() % 7 + 1;
    case DatePart::Hour: return v.msec / 3600000;
    case DatePart::Minute: return v.msec / 60000 % 60;
    case DatePart::Second: return v.msec / 1000 % 60;
    case DatePart::Millisecond: return v.msec % 1000;
    case DatePart::IsoWeek: return d.weekNumber();
  }
  return 0;
}

void datePartFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const std::optional<DatePart> part = datePart(argv[0]);
  if (!part) return sqlite3_result_error(ctx, "DATEPART: unknown date part", -1);
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::optional<DateValue> v = dateValue(argv[1]);
  if (!v) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, partOf(*part, *v));
}

template <DatePart P>
void partFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const std::optional<DateValue> v = dateValue(argv[0]);
  if (!v) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, partOf(P, *v));
}

// CAST/CONVERT to DATETIME, DATE and TIME. A date-time is 'yyyy-MM-dd HH:mm:ss' (with
// '.zzz' when it has milliseconds), a date its midnight in that form, a time 'HH:mm:ss';
// a time alone falls on 1900-01-01 and a number counts days from it, as on SQL Server.
QString fullDateTimeText(const DateValue& v) {
  DateValue w = v;
  w.timeOnly = false;
  return dateText(w);
}

// Kind 0 gives the date-time, 1 the date and 2 the time, as install registers them. A time alone
// sent through Kind 1 comes out as 1900-01-01 00:00:00.
template <int Kind>
void toDateFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  std::optional<DateValue> v = dateValue(argv[0]);
  if (!v) return sqlite3_result_null(ctx);
  if (Kind == 1) v->msec = 0;
  if (Kind == 2) {
    v->timeOnly = true;
    return resultText(ctx, dateText(*v));
  }
  resultText(ctx, fullDateTimeText(*v));
}

// LEFT and RIGHT are join keywords to SQLite's parser; the adapter calls these instead.
template <bool Right>
void sideFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the LEFT or RIGHT function.", -1);
  const QList<uint> cs = argText(argv[0]).toUcs4();
  // Asking for more than there is gives the whole text, and taking code points keeps surrogate
  // pairs whole.
  const qsizetype take = qsizetype(qMin<sqlite3_int64>(n, cs.size()));
  const QList<uint> part = Right ? cs.mid(cs.size() - take) : cs.mid(0, take);
  resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size()));
}

// ---- setup -----------------------------------------------------------------

sqlite3* handleOf(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant v = db.driver()->handle();
  // The driver returns its handle in a variant; the type name is checked before the cast, because
  // reading another driver's handle as sqlite3* would be undefined behaviour.
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

bool fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

QString sqliteMessage(sqlite3* h, const char* what) {
  return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(h)));
}

QString quoted(const QString& name) {
  QString s = name;
  s.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// WAL for a file-backed schema; in-memory and temporary databases have no file to share.
bool enableWal(QSqlDatabase& db, sqlite3* h, const QString& schema, QString* error) {
  const QByteArray s = schema.toUtf8();
  const char* file = sqlite3_db_filename(h, s.constData());
  if (!file || !*file) return true;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(quoted(schema))) || !q.next())
    return fail(error, QStringLiteral("journal_mode=WAL: %1").arg(q.lastError().text()));
  const QString mode = q.value(0).toString();
  if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0 && sqlite3_db_readonly(h, s.constData()) != 1)
    return fail(error, QStringLiteral("journal_mode=WAL refused, mode is %1").arg(mode));
  return true;
}

// A database file SQLite has only just made (nothing written yet) is narrowed to its owner
// before WAL makes its side files, which take the rights of the database file.
void ownerOnlyWhenNew(sqlite3* h, const char* schema) {
  const char* file = sqlite3_db_filename(h, schema);
  if (!file || !*file) return;
  struct stat st {};
  // Only a regular, still empty file is touched; one that holds data keeps the rights it was
  // given. A failed chmod is warned about and the open goes on.
  if (::stat(file, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) return;
  if ((st.st_mode & 0777) != 0600 && ::chmod(file, 0600) != 0)
    qWarning("%s: chmod 0600: %s", file, std::strerror(errno));
}

// A file of an older version declares its text columns NOCASE; it is moved to the Turkish
// collation here. One that cannot be moved (read-only, locked, in memory) keeps the order
// it was written in for this connection and is tried again at the next open.
void upgradeOrKeepLegacy(sqlite3* h, const QString& schema) {
  QString error;
  const std::optional<bool> needed = SqliteCollationUpgrade::needed(h, schema, &error);
  // Three answers: false needs nothing, true is tried below, and no value, meaning the schema
  // could not be read, goes straight to the warning with the message needed left in error.
  if (needed && !*needed) return;
  const QByteArray s = schema.toUtf8();
  const char* file = sqlite3_db_filename(h, s.constData());
  if (needed && file && *file && sqlite3_db_readonly(h, s.constData()) == 0) {
    // run works on a connection of its own to the same file, so h must hold no open write
    // transaction here, or run would wait out its time-out and fail.
    if (SqliteCollationUpgrade::run(QString::fromUtf8(file), &error)) return;
  } else if (needed) {
    error = QStringLiteral("dosya yazılamıyor (salt okunur ya da bellekte)");
  }
  qWarning("%s", qUtf8Printable(QStringLiteral("Türkçe sıralamaya geçilemedi (%1): %2")
                                    .arg(file && *file ? QString::fromUtf8(file) : schema, error)));
  sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, legacyNocase, nullptr);
}

}  // namespace

namespace SqliteExtensions {

QString turkishFold(const QString& text) { return mapChars(text, foldChar); }
QString turkishUpper(const QString& text) { return mapChars(text, upperChar); }
QString turkishLower(const QString& text) { return mapChars(text, lowerChar); }

QString engCapital(const QString& text) {
  static const QString from = QString::fromUtf8("ÇŞĞÖÜİçşğöüıi");
  static const QString to = QStringLiteral("CSGOUICSGOUII");
  QString s;
  s.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('&')) continue;
    const qsizetype i = from.indexOf(c);
    s += i >= 0 ? to.at(i) : c;
  }
  return turkishUpper(s);
}

bool install(QSqlDatabase& db, QString* error) {
  sqlite3* h = handleOf(db);
  if (!h) return fail(error, QStringLiteral("not an open SQLite connection"));

  // Locks of another desk are waited out, the collation upgrade below included.
  if (sqlite3_busy_timeout(h, 5000) != SQLITE_OK) return fail(error, sqliteMessage(h, "busy_timeout"));
  // Comes before anything that uses the tables, as columns and indexes declared with this
  // collation cannot be compared without it.
  if (!registerCollation(h, error)) return false;

  using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
  struct Def {
    const char* name;
    // SQLite tells functions apart by argument count, so like and charindex are listed twice;
    // without the three-argument like, ESCAPE would be left to the built-in matching.
    int args;
    bool pure;
    Fn fn;
  };
  static const Def defs[] = {
      {"upper", 1, true, upperFunc},       {"lower", 1, true, lowerFunc},
      {"like", 2, true, likeFunc},         {"like", 3, true, likeFunc},
      {"charindex", 2, true, charIndexFunc}, {"charindex", 3, true, charIndexFunc},
      {"len", 1, true, lenFunc},           {"getdate", 0, false, getDateFunc},
      {"newid", 0, false, newIdFunc},
      {"dateadd", 3, true, dateAddFunc},   {"datediff", 3, true, dateDiffFunc},
      {"datepart", 2, true, datePartFunc}, {"year", 1, true, partFunc<DatePart::Year>},
      {"month", 1, true, partFunc<DatePart::Month>}, {"day", 1, true, partFunc<DatePart::Day>},
      {"leftstr", 2, true, sideFunc<false>}, {"rightstr", 2, true, sideFunc<true>},
      {"todatetime", 1, true, toDateFunc<0>}, {"todate", 1, true, toDateFunc<1>},
      {"totime", 1, true, toDateFunc<2>}, {"engcapital", 1, true, engCapitalFunc},
  };
  for (const Def& d : defs) {
    // Pure functions are marked deterministic, which lets SQLite use them in indexes and compute a
    // call with constant arguments once. getdate and newid are not, since their result changes
    // from call to call.
    const int flags = SQLITE_UTF8 | (d.pure ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
    if (sqlite3_create_function_v2(h, d.name, d.args, flags, nullptr, d.fn, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      return fail(error, sqliteMessage(h, d.name));
  }

  ownerOnlyWhenNew(h, "main");
  if (!enableWal(db, h, QStringLiteral("main"), error)) return false;
  upgradeOrKeepLegacy(h, QStringLiteral("main"));
  QSqlQuery q(db);
  // The setting belongs to the connection and is not stored in the file, so each install has to
  // make it.
  if (!q.exec(QStringLiteral("PRAGMA foreign_keys=ON")))
    return fail(error, QStringLiteral("foreign_keys: %1").arg(q.lastError().text()));
  return true;
}

bool attach(QSqlDatabase& db, const QString& file, const QString& schemaName, QString* error) {
  sqlite3* h = handleOf(db);
  if (!h) return fail(error, QStringLiteral("not an open SQLite connection"));
  if (schemaName.isEmpty()) return fail(error, QStringLiteral("attach: empty schema name"));
  {
    // The query lives in a block of its own, so its statement is finished before the journal mode
    // is changed.
    QSqlQuery q(db);
    if (!q.prepare(QLatin1String("ATTACH DATABASE ? AS ") + quoted(schemaName)))
      return fail(error, q.lastError().text());
    q.addBindValue(file);
    if (!q.exec()) return fail(error, q.lastError().text());
  }
  const QByteArray schema = schemaName.toUtf8();
  ownerOnlyWhenNew(h, schema.constData());
  if (!enableWal(db, h, schemaName, error)) return false;
  upgradeOrKeepLegacy(h, schemaName);
  return true;
}

bool registerCollation(sqlite3* h, QString* error) {
  // Whether ICU can give the Turkish rules is the machine's: asked once, by opening the
  // collator the first connection then uses, and an open without them fails as it always
  // did, rather than comparing bytes unnoticed.
  static std::atomic<UCollator*> first{openTurkishCollator()};
  // Read before the exchange below can empty first. Statics are initialized once, so later
  // connections still see true after the collator has been handed out.
  static const bool available = first.load() != nullptr;
  if (!available) return fail(error, QStringLiteral("ICU has no Turkish collation"));
  auto* cc = new ConnectionCollator;
  // exchange gives the collator to exactly one caller even when two threads connect at once; the
  // others open theirs at their first comparison.
  if (UCollator* c = first.exchange(nullptr)) {
    cc->c = c;
    cc->tried = true;
  }
  // The destructor runs on failure too.
  if (sqlite3_create_collation_v2(h, kTurkishCollation, SQLITE_UTF8, cc, turkishCollation,
                                  closeTurkishCollator) != SQLITE_OK)
    return fail(error, sqliteMessage(h, kTurkishCollation));
  return true;
}

int turkishCompare(const QString& a, const QString& b) {
  // Each thread opens its collator at its first call and closes it when it ends. Without one, the
  // folded texts are compared by code unit, which ranks ç after z instead of after c.
  thread_local std::unique_ptr<UCollator, void (*)(UCollator*)> collator(openTurkishCollator(), ucol_close);
  if (!collator) return QString::compare(turkishFold(a), turkishFold(b));
  const UCollationResult r = ucol_strcoll(collator.get(), reinterpret_cast<const UChar*>(a.utf16()), int(a.size()),
                                          reinterpret_cast<const UChar*>(b.utf16()), int(b.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

}  // namespace SqliteExtensions
