#pragma once
// Exact decimals for the pivot: a value is a 64-bit count of ten-thousandths, the same
// representation as the program's money type, so sums of amounts never pass through a
// double. The pivot hands its decimal results on as text in the SQL form ("-1234.5":
// '.' as the decimal point, as many decimals as needed, no grouping), which the money
// type and the exporters read back exactly.
//
//   *PivotDecimal::parse(u"1.234,56") == 12345600;      // the screen form
//   *PivotDecimal::parse(u"1234.56") == 12345600;       // the SQL form
//   PivotDecimal::toText(12345600) == "1234.56";
//   PivotDecimal::format(12345600, 2) == "1.234,56";
//
// Rounding is half away from zero everywhere.
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

class PivotDecimal {
 public:
  static constexpr int kDecimals = 4;
  static constexpr qint64 kScale = 10000;

  // "1.234,56", "1234,56", "-12", "+3.5" and "1234.56": a single '.' is a decimal point;
  // several '.' or a '.' before a ',' group thousands by three. Blanks around are
  // ignored; more than four decimals are rounded. Anything else gives nullopt.
  static std::optional<qint64> parse(QStringView text);
  // The decimal a double stands for (its 15 significant digits), to four decimals:
  // 98765.43 read back as 98765.429999... gives 98765.43. NaN and infinities: nullopt.
  static std::optional<qint64> fromDouble(double v);
  // Integers, doubles and texts; nullopt for NULL and for a value that is no number.
  static std::optional<qint64> fromVariant(const QVariant& v);

  static QString toText(qint64 raw);
  // Turkish screen form: ',' before the decimals, '.' between thousands when grouping.
  // decimals 0..4 rounds; -1 shows as many as needed.
  static QString format(qint64 raw, int decimals = 2, bool grouping = true);
  // Groups an integer's digits ("1.234.567").
  static QString formatInteger(qint64 v, bool grouping = true);

  // a += b; false (a unchanged) when the result leaves the 64-bit range.
  static bool add(qint64& a, qint64 b);
  // num / den to the nearest integer, half away from zero; nullopt for den = 0 or a
  // result outside the 64-bit range.
  static std::optional<qint64> divide(__int128 num, qint64 den);
};
