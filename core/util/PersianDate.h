#pragma once
// Solar Hijri (Persian) dates: the breakdown of a date-time into solar year, month, day,
// weekday and time, and its formatting with the usual date-time format letters and a
// built-in set of Persian format settings. Year, month and day come from ICU's Persian
// calendar (the official one, whose leap years are 1399, 1403, 1408 ...). Date-times are
// the platform's day numbers (days since 30 December 1899 with a fraction of a day) or
// QDateTime/QDate values.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include "platform/ui/Errors.h"

// The conversion error of dates and numbers.
class EConvertError : public EError {
 public:
  using EError::EError;
};

// A date as a day count (the platform's day number + 466699) and a time of day in ms.
struct TTimeStamp {
  int Time = 0;
  int Date = 0;
};

// The breakdown: wDayOfWeek 0 is Saturday ... 6 Friday.
struct TSystemTime {
  quint16 wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

struct TFormatSettings {
  QString CurrencyString;
  QChar DateSeparator, TimeSeparator;
  QString ShortDateFormat, LongDateFormat;
  QString TimeAMString, TimePMString;
  QString ShortTimeFormat, LongTimeFormat;
  QString ShortMonthNames[12], LongMonthNames[12];
  QString ShortDayNames[7], LongDayNames[7];  // Saturday first
};

// The built-in Persian settings (Windows-1256 letters, short date "yyyy/MM/dd").
const TFormatSettings& PersianFormatSettings();

// "'%d.%d' is not a valid timestamp" and the like, as EConvertError.
[[noreturn]] void PersianConvertError(const QString& format, const QVariantList& args);

// Esfand of the solar year has 30 days.
bool PersianIsLeapYear(int year);

// date = the whole part + 466699, time = |fraction| × 86 400 000 rounded half to even; a
// time that rounds up to a whole day is carried into the next day.
TTimeStamp PersianDateTimeToTimeStamp(double dateTime);
TTimeStamp PersianDateTimeToTimeStamp(const QDateTime& dateTime);

// Raises EConvertError for a day before 1 Farvardin 1 (which is day 0: the official
// calendar starts a day before the arithmetic one the count was made for) or a negative
// time.
void PersianDecodeDate(const TTimeStamp& ts, TSystemTime& out);
void PersianDecodeDateTime(double dateTime, TSystemTime& out);
void PersianDecodeDateTime(const QDateTime& dateTime, TSystemTime& out);
void PersianDecodeDateTime(const QDate& date, TSystemTime& out);

// The Gregorian date of a solar year, month and day; EConvertError for a day that does
// not exist (Esfand 30 of a common year, month 13 ...).
QDate PersianEncodeDate(int year, int month, int day);

// Formats a breakdown; never fails (an empty format means "c").
void PersianFormatDateTime(QString& result, const QString& format, const TSystemTime& st, const TFormatSettings& fs);
void PersianFormatDateTimeFS(QString& result, const QString& format, const TFormatSettings& fs, double dateTime);
void PersianFormatDateTimeFS(QString& result, const QString& format, const TFormatSettings& fs, const QDateTime& dateTime);
// The short date format of the settings; the built-in ones give "1399/01/01".
void PersianDateToStrFS(const TFormatSettings& fs, QString& result, double dateTime);
void PersianDateToStr(QString& result, double dateTime);
QString PersianDateToStr(const QDate& date);
QString PersianDateToStr(const QDateTime& dateTime);
