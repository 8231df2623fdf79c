#pragma once
// Money and every exact decimal of the program (the pivot, the band reports and the text
// reports): a fixed-point amount with four decimals, as SQL Server's money keeps it, held as
// a 64-bit count of ten-thousandths. Sums, products and comparisons are exact; a double
// is only ever an input (a value a driver returned, fromDouble) or an output (toDouble).
//
//   Para a = *Para::parse(u"1.234,56");        // the screen form (Turkish)
//   Para b = *Para::parse(u"1234.56");         // the SQL form
//   a == b;                                    // true
//   (a + b).format() == "2.469,12";            // screen: 2 decimals, grouped
//   a.toSql() == "1234.56";                    // SQL and log texts: '.' and no padding
//   Para::fromDouble(0.1) + Para::fromDouble(0.2) == *Para::parse(u"0.3");   // true
//   (*Para::parse(u"10") / 3).rounded(2) == *Para::parse(u"3.33");            // true
//
// Rounding is always half away from zero (2.675 -> 2.68, -2.675 -> -2.68). A result
// beyond the range (about 922 trillion) raises EError instead of wrapping.
// In a QVariant a Para travels as its own type (toVariant, fromVariant); converters to
// QString (toSql) and double are registered with the first toVariant.
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <optional>

class Para {
 public:
  static constexpr int kDecimals = 4;
  static constexpr qint64 kScale = 10000;

  constexpr Para() = default;  // zero

  static constexpr Para fromRaw(qint64 tenThousandths) { return Para(tenThousandths); }
  static Para fromUnits(qint64 units);
  // The decimal the double stands for (its 15 significant digits), rounded to decimals
  // (0..4): 98765.43 read back as 98765.429999... gives 98765.43. NaN and infinities raise.
  static Para fromDouble(double v, int decimals = kDecimals);
  // Both forms a person or a driver writes: "1.234,56", "1234,56", "-12", "+3.5" and the
  // SQL form "1234.56" (a single '.' is a decimal point; several '.' or a '.' before a ','
  // group thousands by three). Blanks around are ignored; more than four decimals are
  // rounded. Anything else (exponents, letters, "1,234,567", empty) gives nullopt.
  static std::optional<Para> parse(QStringView text);
  // parse, but nullopt where a digit other than 0 would be lost beyond the fourth decimal.
  static std::optional<Para> parseExact(QStringView text);
  // The double's decimal (15 significant digits) when it has at most four decimals and lies
  // in the range; nullopt otherwise (0.1 + 0.2 gives 0.3, 1.0 / 3 gives nullopt).
  static std::optional<Para> exactFromDouble(double v);
  // An amount as a person types it, read by `Typed::number` ('.' only groups thousands by
  // three, ',' is the decimal comma, blanks are ignored), with at most `decimals` digits:
  // "1.000" = 1000, "1.000,50", "-12,5", "1 000". "12.34", "1,005", "1.00.0" give nullopt.
  static std::optional<Para> parseTyped(QStringView text, int decimals = 2);
  // A Para, an integer, a double (fromDouble) or a text (parse); nullopt for NULL or a
  // value that is no amount.
  static std::optional<Para> fromVariant(const QVariant& v);
  QVariant toVariant() const;
  static bool isPara(const QVariant& v);

  constexpr qint64 raw() const { return raw_; }
  double toDouble() const { return static_cast<double>(raw_) / kScale; }
  qint64 toUnits() const;  // rounded to whole units
  bool isZero() const { return raw_ == 0; }
  Para abs() const;
  // To decimals (0..4), half away from zero: a currency's decimals before it is charged.
  Para rounded(int decimals) const;

  // "-1234.5": '.' as decimal point, as many decimals as needed, no grouping.
  QString toSql() const;
  // The screen form: Turkish comma, '.' between thousands when grouping; decimals 0..4
  // (rounded) or -1 for as many as needed.
  QString format(int decimals = 2, bool grouping = true) const;
  // format's characters (ASCII) written into buf, which holds kFormatMax; their count.
  static constexpr int kFormatMax = 64;
  int formatTo(char* buf, int decimals = 2, bool grouping = true) const;

  Para operator-() const;
  Para operator+(Para o) const;
  Para operator-(Para o) const;
  Para operator*(qint64 n) const;
  Para operator*(Para o) const;   // rounded to four decimals
  Para operator/(qint64 n) const;  // rounded to four decimals; n = 0 raises
  Para operator/(Para o) const;    // rounded to four decimals; o = 0 raises
  Para& operator+=(Para o) { return *this = *this + o; }
  Para& operator-=(Para o) { return *this = *this - o; }

  // The operators without raising: nullopt where they would raise (the range, a zero
  // divisor), and for a product or quotient that would need rounding to four decimals;
  // for callers that then go on in double or with a message of their own.
  static std::optional<Para> checkedSum(Para a, Para b);
  static std::optional<Para> checkedDifference(Para a, Para b);
  static std::optional<Para> exactProduct(Para a, Para b);
  static std::optional<Para> exactQuotient(Para a, Para b);

  friend constexpr bool operator==(Para a, Para b) = default;
  friend constexpr auto operator<=>(Para a, Para b) = default;

 private:
  constexpr explicit Para(qint64 raw) : raw_(raw) {}
  static std::optional<Para> parseText(QStringView text, bool* lost);
  qint64 raw_ = 0;
};

Q_DECLARE_METATYPE(Para)
