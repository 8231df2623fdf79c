/*
 * Does exact decimal arithmetic on a 64-bit count of ten-thousandths. The operators widen to 128
 * bits and come back through checked, which raises, while the checked and exact functions come
 * back through inRange, which gives nullopt. Text is split into sign, whole part and fraction by
 * parseText or parseTyped, and plainDecimal turns the pieces into a count. fromDouble tries
 * fifteenDigitUnits first and falls back to text where that declines. Output is built in one
 * place, formatTo, which format and through it toSql rely on.
 */
#include "platform/decimal/Para.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/text/Typed.h"
#include "platform/ui/Errors.h"

namespace {

using i128 = __int128;

// Indexed by a number of decimals from 0 to 4, so a caller's value has to pass clampDecimals
// before it is used here.
constexpr qint64 kPow10[] = {1, 10, 100, 1000, 10000};

[[noreturn]] void overflow() { throw EError(QStringLiteral("Tutar sınırı aşıldı")); }

// The operands are widened before the arithmetic, so v is the true result and the comparison sees
// an overflow that 64 bits would have hidden.
qint64 checked(i128 v) {
  if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) overflow();
  return static_cast<qint64>(v);
}

// n / d with the remainder rounded half away from zero (d > 0).
i128 divRound(i128 n, i128 d) {
  // Division truncates toward zero and the remainder takes the sign of n, so a half or more moves
  // q one step further from zero: -5 / 2 gives q = -2, r = -1, twice = 2, and the result is -3.
  i128 q = n / d;
  const i128 r = n % d;
  const i128 twice = (r < 0 ? -r : r) * 2;
  if (twice >= d) q += n < 0 ? -1 : 1;
  return q;
}

int clampDecimals(int decimals) { return decimals < 0 ? 0 : (decimals > Para::kDecimals ? Para::kDecimals : decimals); }

// Digits, an optional point and digits, as a Para rounded to four decimals; false when the
// text holds anything else. *lost: a digit other than 0 beyond the fourth decimal.
bool plainDecimal(QStringView whole, QStringView frac, bool negative, Para* out, bool* lost = nullptr) {
  // One side may be empty, so "5," and ",5" are amounts, but a lone separator is not.
  if (whole.isEmpty() && frac.isEmpty()) return false;
  i128 units = 0;
  for (QChar c : whole) {
    if (!c.isDigit() || c.unicode() > '9') return false;
    units = units * 10 + (c.unicode() - '0');
    // Stops a long run of digits before it can overflow even 128 bits. The limit is one unit
    // generous; the exact range test follows once the fraction is added.
    if (units > std::numeric_limits<qint64>::max() / Para::kScale + 1) return false;
  }
  i128 fracRaw = 0;
  int digits = 0;
  bool roundUp = false;
  for (QChar c : frac) {
    if (!c.isDigit() || c.unicode() > '9') return false;
    if (digits < Para::kDecimals) {
      fracRaw = fracRaw * 10 + (c.unicode() - '0');
    } else {
      // Only the fifth decimal decides the rounding; later digits can only set *lost.
      if (digits == Para::kDecimals) roundUp = c.unicode() >= '5';
      if (lost && c.unicode() != '0') *lost = true;
    }
    ++digits;
  }
  // Pads a short fraction to four places: "5" is read as 5 and becomes 5000 ten-thousandths.
  for (int i = digits; i < Para::kDecimals; ++i) fracRaw *= 10;
  // Rounding up happens on the magnitude, before the sign is applied, which makes it go away from
  // zero. A carry needs no special case: "0.99995" gives 9999 + 1 = 10000, that is 1.
  i128 raw = units * Para::kScale + fracRaw + (roundUp ? 1 : 0);
  if (negative) raw = -raw;
  if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min()) return false;
  *out = Para::fromRaw(static_cast<qint64>(raw));
  return true;
}

// Whole part written with group separators: the first group of 1-3 digits, then groups of
// exactly three.
bool ungroup(QStringView s, QChar sep, QString* out) {
  // Only the group lengths are tested here; characters other than digits are refused later by
  // plainDecimal.
  const auto parts = s.split(sep);
  if (parts.size() < 2) return false;
  if (parts.front().isEmpty() || parts.front().size() > 3) return false;
  out->clear();
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0 && parts[i].size() != 3) return false;
    *out += parts[i];
  }
  return true;
}

// Every toVariant comes through here, possibly from several threads, and Qt accepts a converter
// for a pair of types only once.
void registerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    QMetaType::registerConverter<Para, QString>(&Para::toSql);
    QMetaType::registerConverter<Para, double>(&Para::toDouble);
  });
}

// The 15 significant digits of v (correctly rounded, as QString::number(v, 'g', 15) gives
// them) as ten-thousandths rounded half away from zero, for 1e-4 <= |v| < 1e11, where that
// text is never in exponent form but for whole numbers, which both routes give alike;
// nullopt elsewhere. No text is made: the money read from SQLite passes here per value.
std::optional<qint64> fifteenDigitUnits(double v) {
  const double a = std::fabs(v);
  // Written as a negated test so that NaN also ends here. The upper bound keeps v * 1e4 below
  // 1e15, which fits a qint64.
  if (!(a >= 1e-4 && a < 1e11)) return std::nullopt;
  // Most amounts are the double nearest a decimal of at most four places: that decimal is
  // their 15-digit text then (the double lies within half a unit of its fifteenth digit).
  const qint64 near = std::llround(v * 1e4);
  if (static_cast<double>(near) / 1e4 == v) return near;
  char buf[32];
  // One digit before the point and 14 after it make the 15 significant digits. The magnitude a is
  // written, so no minus sign has to be skipped; the sign returns at the end.
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
  if (res.ec != std::errc()) return std::nullopt;
  // d.dddddddddddddde[+-]XX
  const char* p = buf;
  qint64 digits = 0;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') digits = digits * 10 + (*p - '0');
  if (p >= res.ptr) return std::nullopt;
  int exp = 0;
  const bool expNegative = p[1] == '-';
  for (const char* q = p + 2; q < res.ptr; ++q) exp = exp * 10 + (*q - '0');
  if (expNegative) exp = -exp;
  // digits * 10^(exp - 14) in ten-thousandths: digits / 10^(10 - exp), exp in [-4, 10].
  if (exp < -4 || exp > 10) return std::nullopt;
  // The divisor is at most 10^14, so doubling the remainder stays within 64 bits. For 1.23456 the
  // digits are 123456000000000, exp is 0 and div is 10^10: the quotient 12345 leaves 6000000000,
  // which rounds up to 12346, that is 1.2346.
  qint64 div = 1;
  for (int k = 0; k < 10 - exp; ++k) div *= 10;
  qint64 units = digits / div;
  if ((digits % div) * 2 >= div) ++units;
  return v < 0 ? -units : units;
}

}  // namespace

Para Para::fromUnits(qint64 units) { return Para(checked(i128(units) * kScale)); }

Para Para::fromDouble(double v, int decimals) {
  if (!std::isfinite(v)) throw EError(QStringLiteral("Geçersiz tutar: %1").arg(v));
  const int d = clampDecimals(decimals);
  if (v == 0) return Para();
  if (const std::optional<qint64> units = fifteenDigitUnits(v)) return Para(*units).rounded(d);
  // The decimal the driver meant, not the binary neighbour it had to store.
  const QString text = QString::number(v, 'g', 15);
  // Plain text from a finite double can fail to parse only because it is out of range, hence the
  // overflow.
  if (!text.contains(QLatin1Char('e'))) {
    if (auto p = parse(text)) return p->rounded(d);
    overflow();
  }
  // Exponent text means a magnitude below 1e-4 or from 1e15 up. The large ones fail the next test;
  // a tiny one is rounded directly: 0.00006 with four decimals scales to 0.6, rounds to 1 and
  // becomes 0.0001.
  const double scaled = std::round(v * static_cast<double>(kPow10[d]));
  if (!(std::fabs(scaled) < 9.2e18 / kPow10[kDecimals - d])) overflow();
  return Para(checked(i128(static_cast<qint64>(scaled)) * kPow10[kDecimals - d]));
}

std::optional<Para> Para::parse(QStringView text) {
  bool lost = false;
  return parseText(text, &lost);
}

std::optional<Para> Para::parseExact(QStringView text) {
  bool lost = false;
  const auto p = parseText(text, &lost);
  // Trailing zeros lose nothing, so "1.23450" passes while "1.23456" is refused.
  if (lost) return std::nullopt;
  return p;
}

std::optional<Para> Para::exactFromDouble(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const QString text = QString::number(v, 'g', 15);
  // An exponent stands for a value below 1e-4, which needs more than four decimals, or from 1e15
  // up, which is out of range.
  if (text.contains(QLatin1Char('e'))) return v == 0 ? std::optional<Para>(Para()) : std::nullopt;
  return parseExact(text);
}

std::optional<Para> Para::parseText(QStringView text, bool* lost) {
  QStringView s = text.trimmed();
  bool negative = false;
  if (!s.isEmpty() && (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+'))) {
    negative = s.front() == QLatin1Char('-');
    s = s.mid(1).trimmed();
  }
  if (s.isEmpty()) return std::nullopt;
  const qsizetype lastDot = s.lastIndexOf(QLatin1Char('.'));
  const qsizetype lastComma = s.lastIndexOf(QLatin1Char(','));
  const qsizetype dots = s.count(QLatin1Char('.'));
  const qsizetype commas = s.count(QLatin1Char(','));
  QString whole;
  QStringView frac;
  QStringView head = s;
  if (dots > 0 && commas > 0) {
    // The later one is the decimal separator, the other groups thousands before it.
    const bool commaDecimal = lastComma > lastDot;
    const QChar dec = commaDecimal ? QLatin1Char(',') : QLatin1Char('.');
    const QChar grp = commaDecimal ? QLatin1Char('.') : QLatin1Char(',');
    // The decimal separator may occur once only, so "1.234,5,6" is refused.
    if (s.count(dec) != 1) return std::nullopt;
    const qsizetype at = commaDecimal ? lastComma : lastDot;
    head = s.left(at);
    frac = s.mid(at + 1);
    if (!ungroup(head, grp, &whole)) return std::nullopt;
  } else if (commas > 0) {
    // A lone comma is a decimal comma even before three digits: "1,234" is 1.234.
    if (commas != 1) return std::nullopt;
    whole = s.left(lastComma).toString();
    frac = s.mid(lastComma + 1);
  } else if (dots > 1) {
    if (!ungroup(s, QLatin1Char('.'), &whole)) return std::nullopt;
  } else if (dots == 1) {
    whole = s.left(lastDot).toString();
    frac = s.mid(lastDot + 1);
  } else {
    whole = s.toString();
  }
  Para out;
  if (!plainDecimal(whole, frac, negative, &out, lost)) return std::nullopt;
  return out;
}

std::optional<Para> Para::parseTyped(QStringView text, int decimals) {
  // The one reader of typed numbers decides what was typed; only the scale is ours.
  const std::optional<QString> n = Typed::number(text.toString());
  if (!n) return std::nullopt;
  // s, whole and frac are views into *n, so n has to live until plainDecimal has run.
  QStringView s(*n);
  const bool negative = s.startsWith(QLatin1Char('-'));
  if (negative) s = s.mid(1);
  const qsizetype point = s.indexOf(QLatin1Char('.'));
  const QStringView whole = point < 0 ? s : s.left(point);
  const QStringView frac = point < 0 ? QStringView() : s.mid(point + 1);
  // Too many decimals are refused, not rounded, and the limit is never above four, so plainDecimal
  // has nothing to round here.
  if (frac.size() > clampDecimals(decimals)) return std::nullopt;
  Para out;
  if (!plainDecimal(whole, frac, negative, &out)) return std::nullopt;
  return out;
}

std::optional<Para> Para::fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  // Has to precede the switch, where Para's own type would fall to default.
  if (isPara(v)) return v.value<Para>();
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
      try {
        return fromUnits(v.toLongLong());
      } catch (const EError&) {
        return std::nullopt;
      }
    case QMetaType::ULongLong: case QMetaType::ULong:
      // Compared while still unsigned: a value above the signed range would turn negative in the
      // cast. Past this test fromUnits cannot raise, so no try is needed.
      if (v.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max() / kScale)) return std::nullopt;
      return fromUnits(static_cast<qint64>(v.toULongLong()));
    case QMetaType::Double: case QMetaType::Float:
      try {
        return fromDouble(v.toDouble());
      } catch (const EError&) {
        return std::nullopt;
      }
    case QMetaType::Bool: return fromUnits(v.toBool() ? 1 : 0);
    case QMetaType::QString: case QMetaType::QByteArray: return parse(v.toString());
    default: return std::nullopt;
  }
}

QVariant Para::toVariant() const {
  registerOnce();
  return QVariant::fromValue(*this);
}

bool Para::isPara(const QVariant& v) { return v.metaType() == QMetaType::fromType<Para>(); }

qint64 Para::toUnits() const { return static_cast<qint64>(divRound(raw_, kScale)); }

Para Para::abs() const { return raw_ < 0 ? -*this : *this; }

Para Para::rounded(int decimals) const {
  // For two decimals step is 100: a raw 26750 (2.675) gives q = 267 and r = 50, the half moves q
  // to 268, and the result is 26800 (2.68).
  const qint64 step = kPow10[kDecimals - clampDecimals(decimals)];
  if (step == 1) return *this;
  qint64 q = raw_ / step;
  const qint64 r = raw_ % step;
  if ((r < 0 ? -r : r) * 2 >= step) q += raw_ < 0 ? -1 : 1;
  qint64 out = 0;
  // Rounding away from zero can leave the range when the amount lies at its very edge.
  if (__builtin_mul_overflow(q, step, &out)) overflow();
  return Para(out);
}

QString Para::format(int decimals, bool grouping) const {
  char buf[kFormatMax];
  return QString::fromLatin1(buf, formatTo(buf, decimals, grouping));
}

int Para::formatTo(char* buf, int decimals, bool grouping) const {
  // The digits written straight: lists, reports and exports format every amount they show.
  const Para v = decimals < 0 ? *this : rounded(decimals);
  // Widened before negating, because the lowest 64-bit value has no positive counterpart.
  const i128 a = v.raw_ < 0 ? -i128(v.raw_) : i128(v.raw_);
  char frac[kDecimals];
  qulonglong f = static_cast<qulonglong>(a % kScale);
  for (int i = kDecimals - 1; i >= 0; --i, f /= 10) frac[i] = char('0' + f % 10);
  int keep = decimals < 0 ? kDecimals : clampDecimals(decimals);
  if (decimals < 0)
    while (keep > 0 && frac[keep - 1] == '0') --keep;
  char rev[24];
  int n = 0;
  qulonglong u = static_cast<qulonglong>(a / kScale);
  // Digits come out lowest first and are reversed below; the do loop writes one "0" when the whole
  // part is zero.
  do {
    rev[n++] = char('0' + u % 10);
    u /= 10;
  } while (u);
  int w = 0;
  if (v.raw_ < 0) buf[w++] = '-';
  for (int i = n - 1; i >= 0; --i) {
    buf[w++] = rev[i];
    // i is the number of whole digits still to come, so 1234 gets its point after the 1, where i
    // is 3.
    if (grouping && i > 0 && i % 3 == 0) buf[w++] = '.';
  }
  if (keep > 0) {
    buf[w++] = ',';
    for (int i = 0; i < keep; ++i) buf[w++] = frac[i];
  }
  // No terminating zero is written; the caller has to use the count.
  return w;
}

QString Para::toSql() const {
  QString s = format(-1, false);
  // With grouping off the comma is the only separator, and a whole amount has none.
  const qsizetype comma = s.lastIndexOf(QLatin1Char(','));
  if (comma >= 0) s[comma] = QLatin1Char('.');
  return s;
}

Para Para::operator-() const { return Para(checked(-i128(raw_))); }
Para Para::operator+(Para o) const { return Para(checked(i128(raw_) + o.raw_)); }
Para Para::operator-(Para o) const { return Para(checked(i128(raw_) - o.raw_)); }
Para Para::operator*(qint64 n) const { return Para(checked(i128(raw_) * n)); }
// Both factors carry the scale, so it is divided out once: 1.5 * 2.25 is 15000 * 22500 =
// 337500000, and a ten-thousandth of that is 33750, or 3.375.
Para Para::operator*(Para o) const { return Para(checked(divRound(i128(raw_) * o.raw_, kScale))); }

Para Para::operator/(qint64 n) const {
  if (n == 0) throw EError(QStringLiteral("Sıfıra bölme"));
  // divRound needs a positive divisor, so the sign of n moves to the numerator.
  const i128 num = n < 0 ? -i128(raw_) : i128(raw_);
  const i128 den = n < 0 ? -i128(n) : i128(n);
  return Para(checked(divRound(num, den)));
}

Para Para::operator/(Para o) const {
  if (o.raw_ == 0) throw EError(QStringLiteral("Sıfıra bölme"));
  // Scaling first keeps four decimals in the quotient: 10 / 3 is 1000000000 / 30000 = 33333, or
  // 3.3333.
  const i128 num = i128(raw_) * kScale;
  return Para(checked(o.raw_ < 0 ? divRound(-num, -i128(o.raw_)) : divRound(num, o.raw_)));
}

namespace {

std::optional<Para> inRange(i128 v) {
  if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) return std::nullopt;
  return Para::fromRaw(static_cast<qint64>(v));
}

// num / den in ten-thousandths where it is exact and in the range.
std::optional<Para> exactRatio(i128 num, i128 den) {
  // Zero is tested first because the remainder by zero is undefined. A negative den may stay as it
  // is, since an exact division has nothing to round.
  if (den == 0 || num % den != 0) return std::nullopt;
  return inRange(num / den);
}

}  // namespace

std::optional<Para> Para::checkedSum(Para a, Para b) { return inRange(i128(a.raw_) + b.raw_); }
std::optional<Para> Para::checkedDifference(Para a, Para b) { return inRange(i128(a.raw_) - b.raw_); }
// 0.01 * 0.01 is 10000 / 10000 = 1, or 0.0001; 0.001 * 0.01 leaves the remainder 1000 and gives
// nullopt.
std::optional<Para> Para::exactProduct(Para a, Para b) { return exactRatio(i128(a.raw_) * b.raw_, kScale); }
// 1 / 8 is 100000000 / 80000 = 1250, or 0.125; 1 / 3 leaves a remainder and gives nullopt.
std::optional<Para> Para::exactQuotient(Para a, Para b) { return exactRatio(i128(a.raw_) * kScale, b.raw_); }
