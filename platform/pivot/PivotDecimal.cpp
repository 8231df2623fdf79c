/*
 * Converts numbers between text, double, QVariant and a 64-bit count of ten-thousandths, and adds,
 * divides and formats such counts. The conversions into that form work on the magnitude in 128
 * bits, put the sign back at the end and pass through one range check that gives nullopt instead
 * of wrapping. Because rounding is done on the magnitude, halves move away from zero for both
 * signs. Output also widens before negating, since the lowest 64-bit value has no positive
 * counterpart.
 */
#include "platform/pivot/PivotDecimal.h"

#include <QtMath>
#include <cstdio>
#include <limits>

namespace {
constexpr __int128 kMax = std::numeric_limits<qint64>::max();
constexpr __int128 kMin = std::numeric_limits<qint64>::min();

std::optional<qint64> narrow(__int128 v) {
  if (v > kMax || v < kMin) return std::nullopt;
  return qint64(v);
}

// Digits of the integer part (grouping marks removed) and of the fraction.
bool split(QStringView t, QString* intDigits, QString* fracDigits) {
  const qsizetype dots = t.count(QLatin1Char('.'));
  const qsizetype commas = t.count(QLatin1Char(','));
  if (commas > 1) return false;
  QStringView intPart = t, frac;
  bool grouped = false;
  if (commas == 1) {
    const qsizetype c = t.indexOf(QLatin1Char(','));
    if (t.indexOf(QLatin1Char('.'), c) >= 0) return false;  // "1,234.56" is not ours
    intPart = t.left(c);
    frac = t.mid(c + 1);
    grouped = dots > 0;
  } else if (dots == 1) {
    const qsizetype d = t.indexOf(QLatin1Char('.'));
    intPart = t.left(d);
    frac = t.mid(d + 1);
  } else if (dots > 1) {
    grouped = true;
  }
  if (grouped) {
    const auto groups = intPart.split(QLatin1Char('.'));
    // The first group may have one to three digits and the later ones exactly three, so
    // "1234.567,8" is refused.
    if (groups.first().isEmpty() || groups.first().size() > 3) return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
      if (groups[i].size() != 3) return false;
  }
  for (QChar ch : intPart)
    if (ch != QLatin1Char('.') && !ch.isDigit()) return false;
  for (QChar ch : frac)
    if (!ch.isDigit()) return false;
  *intDigits = intPart.toString().remove(QLatin1Char('.'));
  *fracDigits = frac.toString();
  // One side may be empty, as in ".5" or "5,", but not both, which turns away empty text and a
  // lone separator.
  return !(intDigits->isEmpty() && fracDigits->isEmpty());
}

// Callers keep n at 20 or below; a 15-digit mantissa times 10^20 stays under 10^35, well inside
// 128 bits.
__int128 pow10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}
}  // namespace

std::optional<qint64> PivotDecimal::parse(QStringView text) {
  QStringView t = text.trimmed();
  bool negative = false;
  if (!t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))) {
    negative = t.front() == QLatin1Char('-');
    t = t.mid(1);
  }
  QString intDigits, fracDigits;
  // The sign is already cut off, so a second sign, or a blank after the first, fails the digit
  // check.
  if (!split(t, &intDigits, &fracDigits)) return std::nullopt;
  while (intDigits.size() > 1 && intDigits.front() == QLatin1Char('0')) intDigits.remove(0, 1);
  // Leading zeros are gone by now and do not count. Sixteen digits plus four decimals fit 128 bits
  // easily; narrow() makes the exact range decision.
  if (intDigits.size() > 16) return std::nullopt;
  __int128 v = 0;
  for (QChar ch : intDigits) v = v * 10 + ch.digitValue();
  bool up = false;
  if (fracDigits.size() > kDecimals) {
    // The fifth decimal alone decides the rounding: 1.23455 becomes 12346 and 1.23449 becomes
    // 12344.
    up = fracDigits[kDecimals].digitValue() >= 5;
    fracDigits.truncate(kDecimals);
  }
  // Pads to four places so that the digits simply continue the integer: "1,5" becomes 1 followed
  // by 5000, which is 15000.
  fracDigits = fracDigits.leftJustified(kDecimals, QLatin1Char('0'));
  for (QChar ch : fracDigits) v = v * 10 + ch.digitValue();
  if (up) ++v;
  return narrow(negative ? -v : v);
}

std::optional<qint64> PivotDecimal::fromDouble(double v) {
  if (!qIsFinite(v)) return std::nullopt;
  if (v == 0) return 0;
  char buf[64];
  // Printing 15 significant digits drops the binary noise behind them. 98765.43 prints as
  // 9.87654300000000e+04, so the mantissa is 987654300000000 and shift is 4 - 10 = -6; dividing by
  // 10^6 gives 987654300.
  std::snprintf(buf, sizeof buf, "%.14e", v);  // [-]d.dddddddddddddde[+-]XX
  const QByteArray s(buf);
  const int e = s.indexOf('e');
  const bool negative = s.startsWith('-');
  QByteArray digits = s.left(e);
  digits.replace("-", "").replace(".", "");
  const int exponent = s.mid(e + 1).toInt();
  __int128 mantissa = 0;
  for (char c : digits) mantissa = mantissa * 10 + (c - '0');
  // value = mantissa * 10^(exponent - 14); in ten-thousandths * 10^(exponent - 10)
  const int shift = exponent - 10;
  __int128 raw;
  if (shift >= 0) {
    // The mantissa has 15 digits and a nonzero first one, so a shift this large is far outside 64
    // bits; leaving here also keeps the product within 128 bits.
    if (shift > 20) return std::nullopt;
    raw = mantissa * pow10(shift);
  } else if (-shift > 20) {
    // Dividing fewer than 10^15 units by more than 10^20 rounds to zero.
    raw = 0;
  } else {
    const __int128 p = pow10(-shift);
    raw = (mantissa + p / 2) / p;
  }
  return narrow(negative ? -raw : raw);
}

std::optional<qint64> PivotDecimal::fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
      // Multiplied in 128 bits so that a large integer is refused by narrow() and does not
      // overflow first.
      return narrow(__int128(v.toLongLong()) * kScale);
    // Kept apart from the signed types because the upper half of the unsigned range does not fit a
    // qint64.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
      return narrow(__int128(v.toULongLong()) * kScale);
    case QMetaType::Double:
    case QMetaType::Float:
      return fromDouble(v.toDouble());
    default:
      return parse(v.toString());
  }
}

QString PivotDecimal::toText(qint64 raw) {
  const bool negative = raw < 0;
  const unsigned __int128 a = negative ? -__int128(raw) : __int128(raw);
  QString s = QString::number(quint64(a / kScale));
  // The remainder needs its leading zeros: raw 5 has remainder 5, which must read "0005" to give
  // 0.0005. The loop below then drops trailing zeros, so -12345000 becomes -1234.5.
  QString frac = QString::number(quint64(a % kScale)).rightJustified(kDecimals, QLatin1Char('0'));
  while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  if (!frac.isEmpty()) s += QLatin1Char('.') + frac;
  return negative ? QLatin1Char('-') + s : s;
}

QString PivotDecimal::formatInteger(qint64 v, bool grouping) {
  const bool negative = v < 0;
  QString digits = QString::number(quint64(negative ? -__int128(v) : __int128(v)));
  // Inserting from the right leaves the positions still to come unchanged: 1234567 gets a dot at
  // 4, then at 1. Three digits or fewer get none.
  if (grouping)
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char('.'));
  return negative ? QLatin1Char('-') + digits : digits;
}

QString PivotDecimal::format(qint64 raw, int decimals, bool grouping) {
  const bool negative = raw < 0;
  __int128 a = negative ? -__int128(raw) : __int128(raw);
  int shown = decimals;
  // A count outside 0..4 means as many decimals as needed: each step tests one more trailing digit
  // for zero, so 12345600 goes from 4 to 2 decimals.
  if (decimals < 0 || decimals > kDecimals) {
    shown = kDecimals;
    while (shown > 0 && a % pow10(kDecimals - shown + 1) == 0) --shown;
  } else {
    const __int128 p = pow10(kDecimals - decimals);
    // Rounds while still in ten-thousandths, so a carry reaches the integer part: 19999 at two
    // decimals becomes 20000 and prints as 2,00.
    a = (a + p / 2) / p * p;
  }
  const __int128 units = a / kScale;
  QString digits = QString::number(quint64(units));
  if (grouping)
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char('.'));
  if (shown > 0) {
    const QString frac = QString::number(quint64(a % kScale)).rightJustified(kDecimals, QLatin1Char('0'));
    digits += QLatin1Char(',') + frac.left(shown);
  }
  // Tests the rounded amount, so -49 at two decimals prints 0,00 without a minus sign.
  return negative && a != 0 ? QLatin1Char('-') + digits : digits;
}

bool PivotDecimal::add(qint64& a, qint64 b) {
  qint64 r;
  if (__builtin_add_overflow(a, b, &r)) return false;
  a = r;
  return true;
}

std::optional<qint64> PivotDecimal::divide(__int128 num, qint64 den) {
  if (den == 0) return std::nullopt;
  const bool negative = (num < 0) != (den < 0);
  const __int128 n = num < 0 ? -num : num;
  const __int128 d = den < 0 ? -__int128(den) : __int128(den);
  // Adding half the divisor before the division rounds to nearest, and doubling both sides avoids
  // halving an odd divisor: 5 / 2 is (10 + 2) / 4 = 3, and -5 / 2 gives -3. The caller must leave
  // num room to be doubled within 128 bits.
  const __int128 q = (n * 2 + d) / (d * 2);  // half away from zero
  return narrow(negative ? -q : q);
}
