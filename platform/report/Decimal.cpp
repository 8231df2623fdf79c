/*
 * Does decimal arithmetic on a value held as m_ / 10^scale_. Sums and comparisons first bring both
 * mantissas to the larger scale; products and quotients start from normalized operands and round
 * back to MaxScale. Steps that could overflow 128 bits while scaling up or combining mantissas are
 * checked and reported to the caller. Conversions to and from double pass through decimal text.
 */
#include "platform/report/Decimal.h"

#include <QLocale>
#include <cmath>

namespace rpt {

namespace {

// Holds for n up to 38, the largest power of ten a signed 128-bit integer can store.
__int128 pow10(int n) {
  __int128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

QString digitsOf(__int128 v) {  // v >= 0
  if (v == 0) return QStringLiteral("0");
  // A signed 128-bit value has at most 39 digits, so these 48 characters also hold the terminator.
  // Digits come out lowest first and are therefore written from the end backwards.
  char buf[48];
  int i = 47;
  buf[i] = 0;
  while (v > 0) {
    buf[--i] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  return QString::fromLatin1(buf + i);
}

// Divides m by 10^n rounding half away from zero.
__int128 roundDiv(__int128 m, int n) {
  if (n <= 0) return m;
  const __int128 p = pow10(n);
  // Division truncates towards zero, then a remainder of half or more moves the result away from
  // it: -125 with n = 1 gives -12 remainder -5, and 10 >= 10 makes it -13.
  __int128 q = m / p;
  const __int128 r = m % p;
  const __int128 r2 = (r < 0 ? -r : r) * 2;
  if (r2 >= p) q += (m < 0 ? -1 : 1);
  return q;
}

}  // namespace

// Raising the scale is exact but may overflow; lowering it rounds. *out is untouched on failure.
bool Decimal::rescale(__int128 m, int from, int to, __int128* out) {
  if (to >= from) {
    __int128 r = m;
    for (int i = from; i < to; ++i)
      if (__builtin_mul_overflow(r, static_cast<__int128>(10), &r)) return false;
    *out = r;
  } else {
    *out = roundDiv(m, from - to);
  }
  return true;
}

std::optional<Decimal> Decimal::fromDouble(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  // The text may carry an exponent, such as 1e+20, which parse() understands.
  return parse(QString::number(d, 'g', QLocale::FloatingPointShortest));
}

std::optional<Decimal> Decimal::parse(QStringView text) {
  QStringView s = text.trimmed();
  if (s.isEmpty()) return std::nullopt;
  bool neg = false;
  int i = 0;
  if (s[0] == u'-' || s[0] == u'+') {
    neg = s[0] == u'-';
    ++i;
  }
  // Decided before the scan so that a comma counts as the decimal point only when no point occurs
  // anywhere: "1,5" is 1.5, while "1,234.5" is refused.
  const bool hasPoint = s.contains(u'.');
  __int128 m = 0;
  int scale = 0;
  bool inFraction = false, anyDigit = false;
  int exponent = 0;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c.isDigit() && c.unicode() < 128) {
      anyDigit = true;
      if (inFraction && scale >= MaxScale) continue;  // digits beyond the scale are dropped
      if (__builtin_mul_overflow(m, static_cast<__int128>(10), &m)) return std::nullopt;
      m += c.unicode() - '0';
      if (inFraction) ++scale;
    } else if ((c == u'.' || (c == u',' && !hasPoint)) && !inFraction) {
      inFraction = true;
    } else if ((c == u'e' || c == u'E') && anyDigit) {
      bool ok = false;
      // The exponent must take up the rest of the text, so trailing characters make the whole
      // parse fail.
      exponent = s.mid(i + 1).toInt(&ok);
      if (!ok) return std::nullopt;
      break;
    } else {
      return std::nullopt;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (neg) m = -m;
  if (exponent > 0) {
    // A positive exponent first uses up fraction digits, then multiplies: "1.5e3" has mantissa 15
    // and scale 1, so one step clears the scale and two more give 1500.
    const int drop = std::min(exponent, scale);
    scale -= drop;
    for (int k = drop; k < exponent; ++k)
      if (__builtin_mul_overflow(m, static_cast<__int128>(10), &m)) return std::nullopt;
  } else if (exponent < 0) {
    // Subtracting a negative exponent raises the scale: "5e-3" becomes mantissa 5, scale 3.
    scale -= exponent;
    if (scale > MaxScale) {
      m = roundDiv(m, scale - MaxScale);
      scale = MaxScale;
    }
  }
  return Decimal(m, scale);
}

QString Decimal::integerDigits() const {
  const __int128 a = m_ < 0 ? -m_ : m_;
  return digitsOf(a / pow10(scale_));
}

QString Decimal::fractionDigits() const {
  if (scale_ == 0) return {};
  const __int128 a = m_ < 0 ? -m_ : m_;
  QString f = digitsOf(a % pow10(scale_));
  // The remainder loses its leading zeros, so they are put back: 1.05 has remainder 5 at scale 2,
  // which must read "05".
  return QString(scale_ - f.size(), QLatin1Char('0')) + f;
}

QString Decimal::toString() const {
  QString s = integerDigits();
  if (scale_ > 0) s += QLatin1Char('.') + fractionDigits();
  // The sign comes from the mantissa because the integer digits of -0.5 are just "0".
  if (m_ < 0) s.prepend(QLatin1Char('-'));
  return s;
}

QString Decimal::toFixed(int decimals) const {
  Decimal r = rounded(decimals);
  // Rounding does not add digits, so a shorter value is padded: 12.5 with two decimals becomes
  // 1250 at scale 2, "12.50". If padding overflows, the shorter form is kept.
  if (r.scale_ < decimals) {
    __int128 m;
    if (rescale(r.m_, r.scale_, decimals, &m)) r = Decimal(m, decimals);
  }
  return r.toString();
}

double Decimal::toDouble() const { return toString().toDouble(); }

qint64 Decimal::toInt64() const { return static_cast<qint64>(m_ / pow10(scale_)); }

Decimal Decimal::rounded(int decimals) const {
  if (decimals < 0) decimals = 0;
  if (decimals >= scale_) return *this;
  return Decimal(roundDiv(m_, scale_ - decimals), decimals);
}

Decimal Decimal::truncated(int decimals) const {
  if (decimals < 0) decimals = 0;
  if (decimals >= scale_) return *this;
  // Integer division drops the digits towards zero, so -1.29 to one decimal is -1.2.
  return Decimal(m_ / pow10(scale_ - decimals), decimals);
}

Decimal Decimal::normalized() const {
  __int128 m = m_;
  int s = scale_;
  // The scale test also ends the loop for zero, which is divisible by ten forever.
  while (s > 0 && m % 10 == 0) {
    m /= 10;
    --s;
  }
  return Decimal(m, s);
}

bool Decimal::add(const Decimal& a, const Decimal& b, Decimal* out) {
  // The result keeps the larger scale: 1.5 + 2.25 is 150 + 225 = 375 at scale 2.
  const int s = std::max(a.scale_, b.scale_);
  __int128 x, y, r;
  if (!rescale(a.m_, a.scale_, s, &x) || !rescale(b.m_, b.scale_, s, &y)) return false;
  if (__builtin_add_overflow(x, y, &r)) return false;
  *out = Decimal(r, s);
  return true;
}

bool Decimal::sub(const Decimal& a, const Decimal& b, Decimal* out) { return add(a, -b, out); }

bool Decimal::mul(const Decimal& a, const Decimal& b, Decimal* out) {
  // Dropping trailing zeros keeps the product small: 2.50 * 4.00 is computed as 25 * 4 = 100 at
  // scale 1, so the result reads "10.0".
  const Decimal x = a.normalized(), y = b.normalized();
  __int128 r;
  if (__builtin_mul_overflow(x.m_, y.m_, &r)) return false;
  int s = x.scale_ + y.scale_;
  if (s > MaxScale) {
    r = roundDiv(r, s - MaxScale);
    s = MaxScale;
  }
  *out = Decimal(r, s);
  return true;
}

bool Decimal::div(const Decimal& a, const Decimal& b, Decimal* out) {
  if (b.m_ == 0) return false;
  // a/b = (a.m * 10^(MaxScale + 1 + b.s - a.s)) / b.m, scale MaxScale + 1, then rounded.
  const Decimal x = a.normalized(), y = b.normalized();
  // The extra digit exists to round on. For 1 / 3 the shift is 19, the quotient is nineteen
  // threes, and rounding off the last leaves eighteen.
  const int shift = MaxScale + 1 + y.scale_ - x.scale_;
  __int128 num = x.m_;
  if (shift >= 0) {
    for (int i = 0; i < shift; ++i)
      if (__builtin_mul_overflow(num, static_cast<__int128>(10), &num)) return false;
  } else {
    num = roundDiv(num, -shift);
  }
  const __int128 q = num / y.m_;
  *out = Decimal(roundDiv(q, 1), MaxScale).normalized();
  return true;
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
  const int s = std::max(a.scale_, b.scale_);
  __int128 x, y;
  // A common scale can overflow when a large number meets a long fraction; ordering then falls
  // back to doubles.
  if (!rescale(a.m_, a.scale_, s, &x) || !rescale(b.m_, b.scale_, s, &y)) {
    const double da = a.toDouble(), db = b.toDouble();
    return da < db ? -1 : (da > db ? 1 : 0);
  }
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace rpt
