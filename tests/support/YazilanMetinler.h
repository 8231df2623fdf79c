#pragma once
// One table of texts a person types for a date, a date-time, a number or a check value, run through every
// place that reads them (grid editors and filter rows, the older form's column filters, the
// list's criteria, the change log's write-back, the report runner's criteria, the report
// tool's filter frame and viewer grid): each place must give the same answer. The clock is
// pinned to kBugun, so the two-digit years and "5.3" read the same on any day.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace YazilanMetinler {

inline const QDateTime kBugun(QDate(2026, 1, 10), QTime(9, 30));

struct Tarih {
  const char* yazilan;
  QDate tarih;  // invalid: not a date
};

// Two-digit years fall within fifty years of this year: 1976 ... 2075 in 2026.
inline const Tarih kTarihler[] = {
    {"05.03.2024", QDate(2024, 3, 5)}, {"5.3.2024", QDate(2024, 3, 5)},   {"05/03/2024", QDate(2024, 3, 5)},
    {"05032024", QDate(2024, 3, 5)},   {"2024-03-05", QDate(2024, 3, 5)}, {" 05.03.2024 ", QDate(2024, 3, 5)},
    {"05.03.24", QDate(2024, 3, 5)},   {"01.02.60", QDate(2060, 2, 1)},   {"01.02.76", QDate(1976, 2, 1)},
    {"1.2.75", QDate(2075, 2, 1)},     {"010285", QDate(1985, 2, 1)},     {"5.3", QDate(2026, 3, 5)},
    {"29.02.2024", QDate(2024, 2, 29)}, {"29.02.2023", QDate()},          {"32.01.2024", QDate()},
    {"05.13.2024", QDate()},           {"05.03.202", QDate()},            {"abc", QDate()},
    {"05-03-2024", QDate()},
};

struct TarihSaat {
  const char* yazilan;
  QDateTime deger;  // invalid: not a date-time
};

inline const TarihSaat kTarihSaatler[] = {
    {"05.03.2024 14:30", QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
    {"05.03.2024 14:30:15", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
    {"5.3.24 9:05", QDateTime(QDate(2024, 3, 5), QTime(9, 5))},
    {"2024-03-05T14:30:00", QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
    {"05.03.2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
    {"05.03.2024 25:00", QDateTime()},
    {"05.03.2024 saat", QDateTime()},
};

struct Sayi {
  const char* yazilan;
  const char* sql;  // nullptr: not a number
};

// '.' groups thousands by three, ',' is the decimal comma. In SQL criteria a point that
// cannot group thousands is the decimal point ("12.55"); an editor refuses it.
inline const Sayi kSayilar[] = {
    {"1.000", "1000"},       {"1.000,50", "1000.50"}, {"12,5", "12.5"},       {"-1.234.567,89", "-1234567.89"},
    {"1000", "1000"},        {" 25 ", "25"},          {"+3,25", "3.25"},      {"12.500", "12500"},
    {"1.00.0", nullptr},     {"1,2,3", nullptr},      {"abc", nullptr},       {"1 OR 1=1", nullptr},
    {"12,", nullptr},
};

struct Mantiksal {
  const char* yazilan;
  bool deger;
};

// A check value typed or chosen: yes in either language, a mark or a non-zero number.
inline const Mantiksal kMantiksallar[] = {
    {"1", true},      {"Evet", true},  {"E", true}, {"True", true}, {"X", true}, {"-1", true},
    {"0", false},     {"Hayır", false}, {"H", false}, {"False", false}, {"hayir", false},
};

}  // namespace YazilanMetinler
