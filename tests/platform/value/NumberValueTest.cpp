// Whether a value is a number: one rule, every integer width and the binary fractions,
// never a Boolean, a text or a date.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/value/NumberValue.h"

namespace {

TEST(NumberValue, OneRuleForEveryWidthAndNoBoolean) {
  const struct {
    QVariant v;
    bool integer, number;
  } cases[] = {
      {QVariant(int(5)), true, true},           {QVariant(uint(5)), true, true},
      {QVariant(qlonglong(5)), true, true},     {QVariant(qulonglong(5)), true, true},
      {QVariant::fromValue<short>(5), true, true}, {QVariant::fromValue<ushort>(5), true, true},
      {QVariant::fromValue<long>(5), true, true},  {QVariant::fromValue<ulong>(5), true, true},
      {QVariant::fromValue<signed char>(5), true, true}, {QVariant::fromValue<uchar>(5), true, true},
      {QVariant(2.5), false, true},             {QVariant(2.5f), false, true},
      {QVariant(true), false, false},           {QVariant(QStringLiteral("5")), false, false},
      {QVariant(QDate(2024, 3, 5)), false, false}, {QVariant(), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v.metaType().name());
    EXPECT_EQ(IsIntegerValue(c.v), c.integer);
    EXPECT_EQ(IsNumberValue(c.v), c.number);
  }
}

}  // namespace
