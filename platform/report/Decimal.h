#pragma once
// Exact decimal numbers for report values: amounts add up, compare and round as written,
// never through binary floating point. A value is a 128-bit mantissa with a decimal scale
// (digits after the point, at most MaxScale).
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <optional>

namespace rpt {

class Decimal {
 public:
  static constexpr int MaxScale = 18;

  Decimal() = default;
  static Decimal fromInt(qint64 v) { return Decimal(v, 0); }
  // The shortest decimal text that reads back as d (12.35 stays 12.35); none for NaN/inf.
  static std::optional<Decimal> fromDouble(double d);
  // "-1234.5", "1,5" (a comma is taken as the decimal point when no point is present),
  // "1e3". Blanks around are allowed; anything else gives none.
  static std::optional<Decimal> parse(QStringView text);

  // Plain text with '.' and every digit of the scale ("12.50"), no exponent.
  QString toString() const;
  // Rounded half away from zero to `decimals` digits, written with them all.
  QString toFixed(int decimals) const;
  double toDouble() const;
  // Towards zero.
  qint64 toInt64() const;

  int scale() const { return scale_; }
  bool isZero() const { return m_ == 0; }
  bool isNegative() const { return m_ < 0; }
  int sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }

  // Half away from zero.
  Decimal rounded(int decimals) const;
  Decimal truncated(int decimals = 0) const;
  // Trailing zeros of the scale removed (12.50 -> 12.5).
  Decimal normalized() const;
  Decimal abs() const { return m_ < 0 ? Decimal(-m_, scale_) : *this; }
  Decimal operator-() const { return Decimal(-m_, scale_); }

  // Arithmetic; false when the result does not fit (the caller falls back to double).
  static bool add(const Decimal& a, const Decimal& b, Decimal* out);
  static bool sub(const Decimal& a, const Decimal& b, Decimal* out);
  static bool mul(const Decimal& a, const Decimal& b, Decimal* out);
  // Quotient to MaxScale digits (rounded); false for a zero divisor or overflow.
  static bool div(const Decimal& a, const Decimal& b, Decimal* out);

  static int compare(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }

  // Integer part and fraction digits ("1234", "50") of the absolute value, for formatting.
  QString integerDigits() const;
  QString fractionDigits() const;

 private:
  Decimal(__int128 m, int scale) : m_(m), scale_(scale) {}
  static bool rescale(__int128 m, int from, int to, __int128* out);

  __int128 m_ = 0;
  int scale_ = 0;
};

}  // namespace rpt

Q_DECLARE_METATYPE(rpt::Decimal)
