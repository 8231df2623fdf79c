// One exact decimal for the pivot, the band reports and the text reports: the same text or
// double is the same amount in each, rounded half away from zero at four decimals, and a
// total beyond the range is refused, never a wrong number.
#include <gtest/gtest.h>

#include <limits>

#include "core/textreport/TextNumbers.h"
#include "platform/decimal/Para.h"
#include "platform/pivot/detail/PivotMemorySource.h"
#include "platform/report/detail/Formats.h"
#include "platform/report/Values.h"
#include "platform/ui/Errors.h"

namespace {

// The amount each engine reads from one value, written by each with two decimals.
struct Readings {
  QString pivot, report, text;
};

Readings readings(const QVariant& v) {
  Readings r;
  PivotMemorySource src;
  src.addField(QStringLiteral("TUTAR"), PivotFieldKind::Decimal);
  src.addRow({v});
  try {
    const auto raw = src.decimalValue(0, 0);
    r.pivot = raw ? Para::fromRaw(*raw).format(2) : QStringLiteral("yok");
  } catch (const EError&) {
    r.pivot = QStringLiteral("sayı değil");
  }
  const bool number = rpt::isNumber(v) || (rpt::isText(v) && rpt::numberOfText(v.toString()));
  r.report = number ? rpt::formatFloat(QStringLiteral("#,##0.00"), v) : QStringLiteral("sayı değil");
  const auto t = MetinSayisi(v);
  r.text = t ? MetinSayiYaz(*t, 2) : QStringLiteral("sayı değil");
  return r;
}

}  // namespace

TEST(DecimalRules, EveryEngineReadsAndRoundsAnAmountAlike) {
  struct Case {
    QVariant value;
    const char* shown;
  } cases[] = {
      {QStringLiteral("1.234,56"), "1.234,56"},   // the Turkish screen form
      {QStringLiteral("1234.56"), "1.234,56"},    // the SQL form
      {QStringLiteral("1.234.567"), "1.234.567,00"},
      {QStringLiteral("1,234.56"), "1.234,56"},
      {QStringLiteral("2,675"), "2,68"},          // half away from zero, not to even
      {QStringLiteral("-2.675"), "-2,68"},
      {QStringLiteral("-0,004"), "0,00"},         // no negative zero
      {2.675, "2,68"},                            // the decimal the double stands for
      {0.1 + 0.2, "0,30"},
      {Para::fromRaw(-26750).toVariant(), "-2,68"},
      {QStringLiteral("1,234,567"), "sayı değil"},
      {QStringLiteral("12abc"), "sayı değil"},
  };
  for (const Case& c : cases) {
    const Readings r = readings(c.value);
    const QString want = QString::fromUtf8(c.shown);
    EXPECT_EQ(r.pivot, want) << c.value.toString().toStdString() << " in the pivot";
    EXPECT_EQ(r.report, want) << c.value.toString().toStdString() << " in a band report";
    EXPECT_EQ(r.text, want) << c.value.toString().toStdString() << " in a text report";
  }
}

TEST(DecimalRules, ExactValuesStayExactAndTotalsBeyondTheRangeAreRefused) {
  // Four decimals are kept exactly by every engine; the text totals of many small amounts
  // add up without drift.
  Para total;
  for (int i = 0; i < 1000; ++i) total = MetinTopla(total, *MetinSayisi(0.01));
  EXPECT_EQ(MetinSayiYaz(total, 2), QStringLiteral("10,00"));
  EXPECT_EQ(rpt::toText(rpt::fromDecimal(*Para::parse(u"0.0001"))), QStringLiteral("0,0001"));
  // A band report keeps a double of more decimals as the double it is.
  EXPECT_EQ(rpt::formatFloat(QStringLiteral("0.000000"), 1.0 / 3, rpt::NumberSeparators()), QStringLiteral("0,333333"));
  const Para big = Para::fromRaw(std::numeric_limits<qint64>::max());
  EXPECT_THROW(MetinTopla(big, Para::fromUnits(1)), EError);
  EXPECT_FALSE(Para::checkedSum(big, Para::fromUnits(1)));
}
