// Money as a fixed-point amount: parsing both written forms, the screen and SQL texts,
// exact arithmetic and rounding half away from zero.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/data/Field.h"
#include "core/sql/SqlLiterals.h"
#include "platform/decimal/Para.h"
#include "platform/text/Typed.h"
#include "platform/ui/Errors.h"

namespace {

// Shorthand for amounts known to be valid. A text that does not parse fails the test but yields
// zero, so the remaining checks still run and do not touch an empty optional.
Para P(const char* text) {
  const auto p = Para::parse(QString::fromUtf8(text));
  EXPECT_TRUE(p.has_value()) << text;
  return p.value_or(Para());
}

TEST(Para, ParsesTheScreenAndTheSqlForms) {
  struct Case {
    const char* text;
    qint64 raw;  // ten-thousandths
  };
  // The raw value is the amount times 10000, so 1234.56 is 12345600. When both separators occur,
  // the last one is the decimal sign: 1.234,56 and 1,234.56 are equal. Several dots group
  // thousands, while a single dot is a decimal point. A fifth decimal is rounded half away from
  // zero, so 0.00005 gives 1 and 0.00004 gives 0.
  const Case cases[] = {
      {"1.234,56", 12345600},   {"1234,56", 12345600},      {"1234.56", 12345600},    {"-12", -120000},
      {"+3,5", 35000},          {" 7 ", 70000},             {"0,1", 1000},            {",5", 5000},
      {"5,", 50000},            {"1.234.567", 12345670000}, {"1,234.56", 12345600},   {"12.3400", 123400},
      {"0.00005", 1},           {"-0.00005", -1},           {"0.00004", 0},           {"98765.43", 987654300},
      {"12345678.90", 123456789000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto p = Para::parse(QString::fromUtf8(c.text));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->raw(), c.raw);
  }
  // Repeated commas are refused although repeated dots are accepted as grouping, and a group must
  // have three digits. The last text is all digits but far above what a qint64 of ten-thousandths
  // can hold.
  for (const char* bad : {"", "  ", "-", "abc", "1e5", "1,234,567", "1.23.4", "12,34,5", "1.2,3.4", "12a", "1..2",
                          "99999999999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Para::parse(QString::fromUtf8(bad)).has_value());
  }
}

// Typed by a person: '.' only groups thousands, ',' is the decimal comma with at most the
// currency's two decimals.
TEST(Para, ReadsTypedAmountsTheTurkishWay) {
  // Here "1.000" is a thousand (raw 10000000), while Para::parse takes a single dot as the decimal
  // point. The two readers must not be exchanged: typed text in the SQL reader would shrink by a
  // factor of 1000.
  const struct {
    const char* text;
    qint64 raw;
  } good[] = {{"1.000", 10000000},   {"1.000,50", 10005000}, {"12.500", 125000000}, {"1000", 10000000},
              {"1000,5", 10005000},  {"-10", -100000},       {" 25 ", 250000},      {"+3,25", 32500},
              {"1.234.567,89", 12345678900}, {",5", 5000},   {"-1.000", -10000000}, {"0,05", 500},
              {"1 000", 10000000}};
  for (const auto& c : good) {
    SCOPED_TRACE(c.text);
    const auto p = Para::parseTyped(QString::fromUtf8(c.text));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->raw(), c.raw);
  }
  // Doubtful input is refused, not repaired: 12.34 has a group of two digits, 1.0000 one of four,
  // and 1,005 has a third decimal that would have to be rounded away.
  for (const char* bad : {"12.34", "1,005", "1.00.0", "1.0000", ".5", "1.000.", "5,", "", "-", "1e3", "12,3,4",
                          "1.000,5.0", "abc", "12a"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Para::parseTyped(QString::fromUtf8(bad)).has_value());
  }
  // The scale of the field decides how many decimals may be typed.
  EXPECT_EQ(Para::parseTyped(u"1,2345", 4)->raw(), 12345);
  // At scale 0 even one decimal is too many, so the text is refused and not rounded to a whole
  // number.
  EXPECT_FALSE(Para::parseTyped(u"1,5", 0).has_value());
  // Amounts and filters read one way: what the one reader takes, the amount takes.
  for (const char* t : {"1.000", "1 000", "1.000,50", "12.34", "1.00.0", ",5", "5,", "-0,00", "1e3"}) {
    SCOPED_TRACE(t);
    const auto n = Typed::number(QString::fromUtf8(t));
    const auto p = Para::parseTyped(QString::fromUtf8(t));
    // Both readers must accept or refuse together. This is an ASSERT because the next line opens
    // the first optional on the strength of the second.
    ASSERT_EQ(n.has_value(), p.has_value());
    // The text from Typed::number goes through the SQL reader and must arrive at the same amount
    // as the direct way.
    if (p) EXPECT_EQ(*Para::parse(*n), *p);
  }
}

TEST(Para, WritesTheTurkishScreenFormAndTheSqlForm) {
  EXPECT_EQ(P("1234567.891").format(), "1.234.567,89");
  // The second argument switches off the grouping dots; the decimal comma stays.
  EXPECT_EQ(P("1234567.891").format(2, false), "1234567,89");
  EXPECT_EQ(P("-0.5").format(), "-0,50");
  EXPECT_EQ(P("12").format(0), "12");
  // With -1 the amount is written with the decimals it has, so 12.3 is not padded to 12,30.
  EXPECT_EQ(P("12.3").format(-1), "12,3");
  EXPECT_EQ(P("12.3").toSql(), "12.3");
  EXPECT_EQ(P("-1234.5600").toSql(), "-1234.56");
  EXPECT_EQ(Para().toSql(), "0");
  EXPECT_EQ(SQLSayi(P("1.234,56")), "1234.56");
  // Through a QVariant the amount stays exact and reads as its SQL text.
  const QVariant v = P("98765.43").toVariant();
  EXPECT_TRUE(Para::isPara(v));
  EXPECT_EQ(v.toString(), "98765.43");
  EXPECT_EQ(Para::fromVariant(v), P("98765.43"));
  EXPECT_EQ(TField::ToText(v), "98765.43");
  // The display text changes the decimal sign but adds no grouping, unlike format().
  EXPECT_EQ(TField::ToDisplayText(v), "98765,43");  // on screen
}

TEST(Para, ArithmeticIsExactAndRoundsHalfAwayFromZero) {
  EXPECT_EQ(P("0.1") + P("0.2"), P("0.3"));
  // Each double is turned into its decimal before adding, so the binary error of 0.1 + 0.2 does
  // not enter the sum.
  EXPECT_EQ(Para::fromDouble(0.1) + Para::fromDouble(0.2), P("0.3"));
  EXPECT_EQ(Para::fromDouble(0.1 + 0.2), P("0.3"));
  EXPECT_EQ(Para::fromDouble(98765.43), P("98765.43"));
  EXPECT_EQ(Para::fromDouble(12345678.9), P("12345678.90"));
  EXPECT_EQ(P("10") - P("0.01"), P("9.99"));
  EXPECT_EQ(P("2.5") * 3, P("7.5"));
  // Raw values are 199900 and 1800. Their product divided by 10000 is 35982, exactly 3.5982.
  EXPECT_EQ(P("19.99") * P("0.18"), P("3.5982"));
  EXPECT_EQ(P("0.0001") * P("0.5"), P("0.0001"));  // 0.00005 rounds away from zero
  EXPECT_EQ(P("10") / 3, P("3.3333"));
  EXPECT_EQ(P("-10") / 3, P("-3.3333"));
  EXPECT_EQ((P("10") / 3).rounded(2), P("3.33"));
  struct Round {
    const char* value;
    int decimals;
    const char* expected;
  };
  // 2.665 to 2.67 tells this rounding from half-to-even, which would give 2.66. The fifth decimal
  // of 1.23456 is already rounded when the text is parsed.
  const Round rounds[] = {{"2.675", 2, "2.68"}, {"-2.675", 2, "-2.68"}, {"2.665", 2, "2.67"}, {"2.5", 0, "3"},
                          {"-2.5", 0, "-3"},    {"2.4999", 0, "2"},     {"1.23456", 4, "1.2346"}};
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(P(r.value).rounded(r.decimals), P(r.expected));
  }
  // A double read back from a driver is the decimal it stands for, not its binary neighbour.
  EXPECT_EQ(Para::fromDouble(2.675, 2), P("2.68"));
  EXPECT_EQ(Para::fromDouble(-2.675, 2), P("-2.68"));
  EXPECT_LT(P("-1"), P("0.0001"));
  EXPECT_GT(P("1.001"), P("1.0009"));
  EXPECT_EQ(P("12.5").toUnits(), 13);
  EXPECT_EQ(P("-12.5").toUnits(), -13);
}

// A double read as the decimal of its 15 significant digits, the way its text reads:
// amounts of every size, halves at each place, the binary neighbours of cents.
TEST(Para, ADoubleReadsAsTheDecimalOfItsFifteenDigits) {
  // The reference for the comparison: print 15 digits, parse them, round to the wanted places.
  // Texts in exponent form give nothing, because Para::parse does not accept them.
  auto asText = [](double v, int d) -> std::optional<Para> {
    const QString text = QString::number(v, 'g', 15);
    if (text.contains(QLatin1Char('e'))) return std::nullopt;
    const auto p = Para::parse(text);
    return p ? std::optional<Para>(p->rounded(d)) : std::nullopt;
  };
  std::vector<double> values = {0.0001, 0.00015, 0.00005001, 0.5, 0.005, 0.015, 0.045, 1.005, 2.675, 1.0000500000000001,
                                12.34, 98765.43, 99999999999.9949, 1e10, 123456789.12345, 0.1 + 0.2, 5e-4, 0.00049999};
  // A fixed seed with a xorshift step gives the same values in every run, so a failure can be
  // repeated.
  quint64 x = 88172645463325252ull;
  for (int k = 0; k < 200000; ++k) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const int place = int(x % 11);
    // Up to eleven digits of cents give amounts below a thousand million. Up to ten further
    // divisions by ten then move the digits behind the decimal point, so small values and halves
    // at different places are met too.
    const qint64 cents = qint64((x >> 8) % 100000000000ull);
    double v = double(cents) / 100.0;
    for (int p = 0; p < place; ++p) v /= 10.0;
    // Every third value moves to the next double above and every fifth to the next one towards
    // zero. At multiples of 15 both steps are taken and cancel out.
    if (k % 3 == 0) v = std::nextafter(v, 1e300);
    if (k % 5 == 0) v = std::nextafter(v, 0.0);
    values.push_back(k % 2 ? -v : v);
  }
  int compared = 0;
  for (const double v : values)
    for (const int d : {0, 2, 4}) {
      const std::optional<Para> want = asText(v, d);
      if (!want) continue;  // exponent form: read by scaling, as before
      ++compared;
      // An ASSERT stops at the first difference; with several hundred thousand comparisons an
      // EXPECT could flood the output.
      ASSERT_EQ(Para::fromDouble(v, d), *want) << QString::number(v, 'g', 17).toStdString() << " at " << d;
    }
  // 200018 values at three scales give 600054 possible comparisons. The limit makes sure that the
  // skipped exponent forms do not empty the test.
  EXPECT_GT(compared, 500000);
}

TEST(Para, OutOfRangeRaisesInsteadOfWrapping) {
  // The largest raw value stands for 922337203685477.5807, so adding 0.0001, a single raw unit,
  // already leaves the range.
  const Para big = Para::fromRaw(std::numeric_limits<qint64>::max());
  EXPECT_THROW(big + P("0.0001"), EError);
  EXPECT_THROW(big * 2, EError);
  EXPECT_THROW(P("1") / 0, EError);
  EXPECT_THROW(Para::fromDouble(std::numeric_limits<double>::quiet_NaN()), EError);
  EXPECT_THROW(Para::fromDouble(1e30), EError);
}

// The exact functions return an empty optional where the ordinary operators would round or raise.
// 0.01 times 0.001 is 0.00001, which four decimals cannot hold, so there is no result, while 10 /
// 4 gives exactly 2.5.
TEST(Para, TheExactFormsGiveNothingWhereFourDecimalsWouldRound) {
  struct Case {
    std::optional<Para> got;
    std::optional<Para> want;
    const char* what;
  } const cases[] = {
      {Para::parseExact(u"1.234,5678"), P("1234.5678"), "four decimals"},
      {Para::parseExact(u"0.123400"), P("0.1234"), "a trailing zero is no lost digit"},
      {Para::parseExact(u"0.12345"), std::nullopt, "a fifth decimal"},
      {Para::exactFromDouble(0.1 + 0.2), P("0.3"), "the decimal the double stands for"},
      {Para::exactFromDouble(1.0 / 3), std::nullopt, "a double of more decimals"},
      {Para::exactFromDouble(1e-7), std::nullopt, "a small double"},
      {Para::exactFromDouble(1e20), std::nullopt, "beyond the range"},
      {Para::exactProduct(P("1.5"), P("0.25")), P("0.375"), "a product that fits"},
      {Para::exactProduct(P("0.01"), P("0.001")), std::nullopt, "a product of five decimals"},
      {Para::exactQuotient(P("10"), P("4")), P("2.5"), "a quotient that fits"},
      {Para::exactQuotient(P("-1"), P("-8")), P("0.125"), "signs"},
      {Para::exactQuotient(P("1"), P("3")), std::nullopt, "a quotient that would round"},
      {Para::exactQuotient(P("1"), Para()), std::nullopt, "a zero divisor"},
      {Para::checkedSum(Para::fromRaw(std::numeric_limits<qint64>::max()), P("0.0001")), std::nullopt, "the range"},
      {Para::checkedDifference(P("1"), P("2.5")), P("-1.5"), "a difference"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // For contrast, the operator rounds the same quotient that exactQuotient refused. -2/3 goes to
  // -0.6667, away from zero, and a zero divisor raises.
  EXPECT_EQ(P("1") / P("3"), P("0.3333"));
  EXPECT_EQ(P("-2") / P("3"), P("-0.6667"));
  EXPECT_THROW(P("1") / Para(), EError);
}

}  // namespace
