// Typed dates, date-times and numbers: the reader itself and the grid that reads what is
// typed into its editors and filter row, both through the one table of typed texts.
#include <gtest/gtest.h>

#include "platform/grid/GridFormat.h"
#include "platform/os/Clock.h"
#include "platform/text/Typed.h"
#include "tests/support/YazilanMetinler.h"

namespace {

using namespace YazilanMetinler;

// Holds the program's clock at one moment for a scope; the destructor passes a null date-time,
// which lifts the pin even when an ASSERT leaves the test early.
struct PinnedClock {
  explicit PinnedClock(const QDateTime& t = kBugun) { Clock::set(t); }
  ~PinnedClock() { Clock::set({}); }
};

// The window runs from 50 years back to 49 ahead, so each two-digit year has just one reading: in
// 2026, 76 is 1976 and 75 is 2075. The cases of 2051 and 1999 put the same edge across a change of
// century.
TEST(Typed, TwoDigitYearsFallWithinFiftyYearsOfToday) {
  const struct {
    QDate today;
    int typed, year;
  } cases[] = {{QDate(2026, 1, 10), 76, 1976}, {QDate(2026, 1, 10), 75, 2075}, {QDate(2026, 1, 10), 0, 2000},
               {QDate(2026, 1, 10), 99, 1999}, {QDate(2026, 1, 10), 60, 2060}, {QDate(2051, 6, 1), 0, 2100},
               {QDate(2051, 6, 1), 1, 2001},   {QDate(1999, 6, 1), 49, 1949}, {QDate(1999, 6, 1), 48, 2048}};
  for (const auto& c : cases) EXPECT_EQ(Typed::fullYear(c.typed, c.today), c.year) << c.today.year() << " " << c.typed;
  // Without a day given, the rule follows the program's clock.
  PinnedClock clock(QDateTime(QDate(2051, 6, 1), QTime(12, 0)));
  // With the clock in 2051, 00 is 2100, 49 years ahead; a reader that ignored the pin in 2026
  // would answer 2000.
  EXPECT_EQ(Typed::date("01.01.00"), QDate(2100, 1, 1));
}

TEST(Typed, TheTableOfTypedTextsReadsOneWay) {
  PinnedClock clock;
  // An invalid date in the table marks a text that must be refused, so one comparison covers both
  // outcomes.
  for (const Tarih& c : kTarihler) {
    SCOPED_TRACE(c.yazilan);
    EXPECT_EQ(Typed::date(QString::fromUtf8(c.yazilan)), c.tarih);
    // A date alone is a date-time at midnight.
    EXPECT_EQ(Typed::dateTime(QString::fromUtf8(c.yazilan)), c.tarih.isValid() ? QDateTime(c.tarih, QTime(0, 0)) : QDateTime());
  }
  for (const TarihSaat& c : kTarihSaatler) {
    SCOPED_TRACE(c.yazilan);
    EXPECT_EQ(Typed::dateTime(QString::fromUtf8(c.yazilan)), c.deger);
  }
  for (const Sayi& c : kSayilar) {
    SCOPED_TRACE(c.yazilan);
    const std::optional<QString> n = Typed::number(QString::fromUtf8(c.yazilan));
    // A null sql marks a text that is no number; the check below needs both sides present before
    // it dereferences them.
    EXPECT_EQ(n.has_value(), c.sql != nullptr);
    if (n && c.sql) EXPECT_EQ(*n, QString::fromLatin1(c.sql));
  }
  // Either way of reading these is a guess: an editor refuses them.
  for (const char* guess : {"12.55", "1.0000", "1.5"}) EXPECT_FALSE(Typed::number(guess).has_value()) << guess;
  // An hour may have one digit (9:05) but a minute may not (13:7). A null QTime stands for a
  // refusal, as for 24:00, which is past the last hour.
  const struct {
    const char* text;
    QTime time;
  } times[] = {{"13:45", QTime(13, 45)}, {"9:05", QTime(9, 5)},     {"13:45:10", QTime(13, 45, 10)},
               {"13.45", QTime(13, 45)}, {"1345", QTime(13, 45)},   {"10:11:12.345", QTime(10, 11, 12, 345)},
               {"24:00", QTime()},       {"13:7", QTime()},         {"saat", QTime()}};
  for (const auto& c : times) EXPECT_EQ(Typed::time(QString::fromLatin1(c.text)), c.time) << c.text;
}

TEST(Typed, TheGridReadsTheTableAsTheReaderDoes) {
  PinnedClock clock;
  for (const Tarih& c : kTarihler) {
    SCOPED_TRACE(c.yazilan);
    bool ok = false;
    // Starts from false, so a parse that never sets ok counts as a refusal.
    const QVariant v = GridFormat::parseInput(QString::fromUtf8(c.yazilan), GridColumnKind::Date, &ok);
    EXPECT_EQ(ok, c.tarih.isValid());
    if (ok) EXPECT_EQ(v.toDate(), c.tarih);
  }
  for (const TarihSaat& c : kTarihSaatler) {
    SCOPED_TRACE(c.yazilan);
    bool ok = false;
    const QVariant v = GridFormat::parseInput(QString::fromUtf8(c.yazilan), GridColumnKind::DateTime, &ok);
    EXPECT_EQ(ok, c.deger.isValid());
    if (ok) EXPECT_EQ(v.toDateTime(), c.deger);
  }
  for (const Sayi& c : kSayilar) {
    SCOPED_TRACE(c.yazilan);
    bool ok = false;
    const QVariant v = GridFormat::parseInput(QString::fromUtf8(c.yazilan), GridColumnKind::Money, &ok, true);
    EXPECT_EQ(ok, c.sql != nullptr);
    // Compared as text, digit for digit, so a different spelling of an equal amount fails too.
    if (ok && c.sql) EXPECT_EQ(v.toString(), QString::fromLatin1(c.sql));
  }
}

}  // namespace
