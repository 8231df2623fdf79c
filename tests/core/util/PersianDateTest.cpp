// Solar Hijri dates: the breakdown against the official calendar, leap years, the round
// trip of every day of two centuries, the conversion error, and the format letters.
#include <gtest/gtest.h>

#include "core/util/PersianDate.h"

namespace {

// A date as a day number: whole days since 30 December 1899, with the time of day as the fraction.
// Noon on 20 March 2020 is 43910.5.
double dayNumber(const QDate& d, const QTime& t = QTime(0, 0)) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(d)) + t.msecsSinceStartOfDay() / 86400000.0;
}

// Formats with the built-in Persian settings. The routine fills a string passed by reference; this
// returns it so that it fits in a comparison.
QString fmt(const QString& format, const QDateTime& dt) {
  QString s;
  PersianFormatDateTimeFS(s, format, PersianFormatSettings(), dt);
  return s;
}

// Two zero-width non-joiners stand between the halves of some day names. They cannot be seen in
// source text, so they are built from their code here.
const QString ZWNJ2 = QString(QChar(0x200C)) + QChar(0x200C);

TEST(PersianDate, GregorianDatesToSolarDates) {
  struct Case {
    QDate g;
    int y, m, d, dow;
  };
  // Mostly the days around a new year, where a wrong leap year shows first: 1398 ends on day 29,
  // 1399 and 1403 on day 30. The last number is the day of the week counted from Saturday as 0, so
  // Friday is 6.
  const Case cases[] = {
      {QDate(2020, 3, 20), 1399, 1, 1, 6},     // a Friday
      {QDate(2020, 3, 19), 1398, 12, 29, 5},
      {QDate(2021, 3, 20), 1399, 12, 30, 0},
      {QDate(2025, 3, 20), 1403, 12, 30, 5},   // 1403 is the leap year
      {QDate(2025, 3, 21), 1404, 1, 1, 6},
      {QDate(2026, 3, 15), 1404, 12, 24, 1},
      {QDate(2026, 3, 20), 1404, 12, 29, 6},
      {QDate(2026, 3, 21), 1405, 1, 1, 0},
      {QDate(1899, 12, 30), 1278, 10, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.g.toString(Qt::ISODate).toStdString());
    TSystemTime st;
    PersianDecodeDateTime(c.g, st);
    EXPECT_EQ(st.wYear, c.y);
    EXPECT_EQ(st.wMonth, c.m);
    EXPECT_EQ(st.wDay, c.d);
    EXPECT_EQ(st.wDayOfWeek, c.dow);
    // The same day goes in as a number too, so the QDate and the number forms must agree, and
    // encoding then has to lead back to the Gregorian date.
    TSystemTime fromNumber;
    PersianDecodeDateTime(dayNumber(c.g), fromNumber);
    EXPECT_EQ(fromNumber.wDay, c.d);
    EXPECT_EQ(PersianEncodeDate(c.y, c.m, c.d), c.g);
  }
  // 1 Farvardin of year 1 is day 0 of the count (19 March 622 in the Julian calendar).
  TTimeStamp first;
  first.Date = 0;
  TSystemTime st;
  PersianDecodeDate(first, st);
  EXPECT_EQ(st.wYear, 1);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 1);
  // 466699 is the distance between the two day counts: 30 December 1899 is day 0 of one and day
  // 466699 of the other.
  EXPECT_EQ(PersianEncodeDate(1, 1, 1), QDate(1899, 12, 30).addDays(-466699));
  EXPECT_EQ(PersianDateToStr(QDate(2026, 3, 15)), "1404/12/24");
}

TEST(PersianDate, LeapYearsAndDaysThatDoNotExist) {
  // The leap years come every four years up to 1403 and then only after five, in 1408, so a test
  // on the remainder by 4 cannot give this list.
  for (int y : {1391, 1395, 1399, 1403, 1408}) EXPECT_TRUE(PersianIsLeapYear(y)) << y;
  for (int y : {1398, 1402, 1404, 1405}) EXPECT_FALSE(PersianIsLeapYear(y)) << y;
  EXPECT_EQ(PersianEncodeDate(1403, 12, 30), QDate(2025, 3, 20));
  // Day 30 of month 12 exists only in a leap year, and month 7 has 30 days, unlike the first six
  // with 31. Such dates are refused, not carried over into the next month.
  EXPECT_THROW(PersianEncodeDate(1404, 12, 30), EConvertError);
  EXPECT_THROW(PersianEncodeDate(1404, 13, 1), EConvertError);
  EXPECT_THROW(PersianEncodeDate(1404, 7, 31), EConvertError);
  EXPECT_THROW(PersianEncodeDate(1404, 0, 1), EConvertError);
}

TEST(PersianDate, EveryDayOfTwoCenturiesRoundTrips) {
  const QDate start = PersianEncodeDate(1300, 1, 1);
  const QDate end = PersianEncodeDate(1501, 1, 1);
  // prevMonth starts at 12 so that the first day passes the check on month changes: 12 % 12 + 1 =
  // 1.
  int prevDay = 0, prevMonth = 12, days = 0;
  for (QDate d = start; d < end; d = d.addDays(1), ++days) {
    TSystemTime st;
    PersianDecodeDateTime(d, st);
    // The round trip alone would miss an error made alike in both directions. The check that
    // follows, that each day comes directly after the one before, finds skipped or repeated dates.
    ASSERT_EQ(PersianEncodeDate(st.wYear, st.wMonth, st.wDay), d) << d.toString(Qt::ISODate).toStdString();
    // Days follow each other: the next day of the month, or day 1 of the next month.
    if (st.wDay != 1) ASSERT_EQ(st.wDay, prevDay + 1);
    else ASSERT_EQ(st.wMonth, prevMonth % 12 + 1);
    prevDay = st.wDay;
    prevMonth = st.wMonth;
  }
  // The end is exclusive, so the loop covers the 201 years 1300 to 1500; leap days must lift the
  // count above 201 times 365.
  EXPECT_GT(days, 201 * 365);
}

TEST(PersianDate, BeforeTheCalendarsStartIsAConversionError) {
  const double before = dayNumber(QDate(1899, 12, 30)) - 466700;  // the day before 1 Farvardin 1
  try {
    TSystemTime st;
    PersianDecodeDateTime(before, st);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    // The message gives the day and the milliseconds joined by a point: day -1, time 0.
    EXPECT_EQ(e.message(), "'-1.0' is not a valid timestamp");
  }
  // The day is valid here; a negative time alone is enough for the error.
  TTimeStamp negative;
  negative.Date = 5;
  negative.Time = -1;
  TSystemTime st;
  EXPECT_THROW(PersianDecodeDate(negative, st), EConvertError);
}

TEST(PersianDate, TimestampsAndTheLastMomentOfADay) {
  const TTimeStamp t = PersianDateTimeToTimeStamp(dayNumber(QDate(2020, 3, 20), QTime(12, 0)));
  // The date part moves from the 1899 count to the solar one by adding 466699, and noon is 12
  // times 3600000 = 43200000 milliseconds.
  EXPECT_EQ(t.Date, 43910 + 466699);
  EXPECT_EQ(t.Time, 43200000);
  // 23:59:59.9996 rounds to a whole day: the next day at midnight.
  const double late = 43910 + (86400000.0 - 0.4) / 86400000.0;
  TSystemTime st;
  PersianDecodeDateTime(late, st);
  EXPECT_EQ(st.wDay, 2);
  EXPECT_EQ(st.wHour, 0);
  QString s;
  PersianFormatDateTimeFS(s, "yyyy/mm/dd hh:nn:ss", PersianFormatSettings(), late);
  EXPECT_EQ(s, "1399/01/02 00:00:00");
}

TEST(PersianDate, FormatLetters) {
  const QDate day(2020, 3, 24);  // 5 Farvardin 1399, a Tuesday
  auto at = [&](int h, int m, int s, int ms = 0) { return QDateTime(day, QTime(h, m, s, ms)); };
  const QString am = QString::fromUtf8("ق.ظ"), pm = QString::fromUtf8("ب.ظ");
  struct Case {
    const char* format;
    QDateTime when;
    QString text;
  };
  // "m" means minutes after an hour letter, even with quoted text between them, and the month
  // elsewhere: "h:m" gives 9:7 and "d/m" gives 5/1. A marker switches to the 12-hour clock, so 13
  // becomes 01 and 0 becomes 12. "ampm" prints the Persian text, while "am/pm" and "a/p" print
  // Latin letters in the case they are written. "c" and the empty format leave out the time at
  // midnight. A lone "a" is plain text.
  const Case cases[] = {
      {"yyyy/MM/dd", at(10, 0, 0), "1399/01/05"},
      {"c", at(10, 30, 0), "1399/01/05 10:30:00 " + am},
      {"c", at(10, 1, 5), "1399/01/05 10:01:05 " + am},
      {"c", at(0, 0, 0), "1399/01/05"},
      {"", at(0, 0, 0), "1399/01/05"},
      {"hh:mm AMPM", at(13, 5, 0), "01:05 " + pm},
      {"h:mm ampm", at(0, 7, 0), "12:07 " + am},
      {"h:m", at(9, 7, 0), "9:7"},
      {"d/m", at(9, 7, 0), "5/1"},
      {"hh 'h' m", at(9, 7, 0), "09 h 7"},
      {"mmmm", at(0, 0, 0), QString::fromUtf8("فروردين")},
      {"mmm", at(0, 0, 0), QString::fromUtf8("فرو")},
      {"dddd", at(0, 0, 0), QString::fromUtf8("سه") + ZWNJ2 + QString::fromUtf8("شنبه")},
      {"ddd", at(0, 0, 0), QString::fromUtf8("س")},
      {"'yyyy' \"dd\" yy", at(0, 0, 0), "yyyy dd 99"},
      {"h am/pm", at(15, 0, 0), "3 pm"},
      {"h AM/PM", at(9, 0, 0), "9 AM"},
      {"h A/P", at(15, 0, 0), "3 P"},
      {"h a/p", at(9, 0, 0), "9 a"},
      {"s.z.zzz", at(1, 2, 3, 7), "3.7.007"},
      {"t", at(14, 5, 9), "02:05 " + pm},
      {"tt", at(14, 5, 9), "02:05:09 " + pm},
      {"ddddd", at(0, 0, 0), "1399/01/05"},
      {"x/a", at(0, 0, 0), "x/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(fmt(QString::fromUtf8(c.format), c.when), c.text);
  }
  // The short month names: three letters, the whole name where it is shorter.
  const auto& fs = PersianFormatSettings();
  const QString whole[] = {QString::fromUtf8("تير"), QString::fromUtf8("مهر"), QString::fromUtf8("آذر"),
                           QString::fromUtf8("دي")};
  // The arrays count from 0, so index 3 is the fourth month. The name at index 9 has only two
  // letters and must come through whole.
  EXPECT_EQ(fs.ShortMonthNames[3], whole[0]);
  EXPECT_EQ(fs.ShortMonthNames[6], whole[1]);
  EXPECT_EQ(fs.ShortMonthNames[8], whole[2]);
  EXPECT_EQ(fs.ShortMonthNames[9], whole[3]);
  // Windows-1256 letters: Arabic yeh and kaf, never the Persian ones.
  for (const QString& n : fs.LongDayNames) EXPECT_FALSE(n.contains(QChar(0x06CC)) || n.contains(QChar(0x06A9))) << n.toStdString();
  // The loop above would also pass if a name had lost these letters altogether, so one name is
  // checked for the Arabic kaf and one for the Arabic yeh.
  EXPECT_TRUE(fs.LongDayNames[1].contains(QChar(0x0643)));
  EXPECT_TRUE(fs.LongMonthNames[0].contains(QChar(0x064A)));
}

}  // namespace
