#include "core/util/PersianDate.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

#include "core/msg/Messages.h"

namespace {

constexpr int kEpochOffset = 466699;  // timestamp day = platform day + 466699
constexpr qint64 kDayMs = 86400000;
const QDate kPlatformDayZero(1899, 12, 30);

// One Persian calendar per thread, in UTC, so a day never shifts by a time zone.
icu::Calendar& calendar() {
  thread_local std::unique_ptr<icu::Calendar> cal;
  if (!cal) {
    UErrorCode st = U_ZERO_ERROR;
    cal.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), st));
    if (U_FAILURE(st) || !cal) throw EError(QStringLiteral("ICU: İran takvimi açılamadı (%1)").arg(QString::fromLatin1(u_errorName(st))));
  }
  return *cal;
}

UDate udate(const QDate& d) { return static_cast<UDate>(d.toJulianDay() - 2440588) * static_cast<UDate>(kDayMs); }

QString pad(int v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

QString zwnj2() { return QString(QChar(0x200C)) + QChar(0x200C); }

TFormatSettings makeSettings() {
  TFormatSettings f;
  f.CurrencyString = QString::fromUtf8("ريال");
  f.DateSeparator = QLatin1Char('/');
  f.TimeSeparator = QLatin1Char(':');
  f.ShortDateFormat = f.LongDateFormat = QStringLiteral("yyyy/MM/dd");
  f.TimeAMString = QString::fromUtf8("ق.ظ");
  f.TimePMString = QString::fromUtf8("ب.ظ");
  f.ShortTimeFormat = QStringLiteral("hh:mm AMPM");
  f.LongTimeFormat = QStringLiteral("hh:mm:ss AMPM");
  const char* months[12] = {"فروردين", "ارديبهشت", "خرداد", "تير", "مرداد", "شهريور",
                            "مهر",     "آبان",     "آذر",  "دي",  "بهمن",  "اسفند"};
  for (int i = 0; i < 12; ++i) {
    f.LongMonthNames[i] = QString::fromUtf8(months[i]);
    f.ShortMonthNames[i] = f.LongMonthNames[i].left(3);
  }
  const QString shanbe = QString::fromUtf8("شنبه");
  const QString days[7] = {shanbe,
                           QString::fromUtf8("يكشنبه"),
                           QString::fromUtf8("دوشنبه"),
                           QString::fromUtf8("سه") + zwnj2() + shanbe,
                           QString::fromUtf8("چهار") + zwnj2() + shanbe,
                           QString::fromUtf8("پنج") + zwnj2() + shanbe,
                           QString::fromUtf8("جمعه")};
  const char* shortDays[7] = {"ش", "ي", "د", "س", "چ", "پ", "ج"};
  for (int i = 0; i < 7; ++i) {
    f.LongDayNames[i] = days[i];
    f.ShortDayNames[i] = QString::fromUtf8(shortDays[i]);
  }
  return f;
}

// ---- formatting

struct Formatter {
  const TSystemTime& st;
  const TFormatSettings& fs;
  QString out;
  QChar lastToken;
  qsizetype hourPos = -1, hourLen = 0;
  int hourWidth = 0;
  int depth = 0;

  void run(const QString& fmt) {
    if (++depth > 8) {  // a settings format naming itself
      --depth;
      return;
    }
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    auto count = [&](QChar up) {
      qsizetype c = 1;
      while (i + c < n && fmt[i + c].toUpper() == up) ++c;
      return static_cast<int>(c);
    };
    while (i < n) {
      const QChar ch = fmt[i];
      const QChar up = ch.toUpper();
      if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n && fmt[j] != ch) ++j;
        out += fmt.mid(i + 1, j - i - 1);
        i = j < n ? j + 1 : n;
        continue;
      }
      if (ch == QLatin1Char('/')) {
        out += fs.DateSeparator;
        ++i;
        continue;
      }
      if (ch == QLatin1Char(':')) {
        out += fs.TimeSeparator;
        ++i;
        continue;
      }
      const char16_t u = up.unicode();
      int c = 0;
      switch (u) {
        case u'Y':
          c = count(up);
          out += c <= 2 ? pad(st.wYear % 100, 2) : pad(st.wYear, 4);
          break;
        case u'M':
          c = count(up);
          if (c <= 2 && lastToken == QLatin1Char('H')) {
            out += c == 1 ? QString::number(st.wMinute) : pad(st.wMinute, 2);
            lastToken = QLatin1Char('N');
            i += c;
            continue;
          }
          if (c <= 2) out += c == 1 ? QString::number(st.wMonth) : pad(st.wMonth, 2);
          else if (st.wMonth >= 1 && st.wMonth <= 12)
            out += c == 3 ? fs.ShortMonthNames[st.wMonth - 1] : fs.LongMonthNames[st.wMonth - 1];
          break;
        case u'D':
          c = count(up);
          if (c == 1) out += QString::number(st.wDay);
          else if (c == 2) out += pad(st.wDay, 2);
          else if (c == 3) out += fs.ShortDayNames[st.wDayOfWeek % 7];
          else if (c == 4) out += fs.LongDayNames[st.wDayOfWeek % 7];
          else nested(c == 5 ? fs.ShortDateFormat : fs.LongDateFormat);
          break;
        case u'H':
          c = count(up);
          hourPos = out.size();
          out += c == 1 ? QString::number(st.wHour) : pad(st.wHour, 2);
          hourLen = out.size() - hourPos;
          hourWidth = c == 1 ? 1 : 2;
          break;
        case u'N':
          c = count(up);
          out += c == 1 ? QString::number(st.wMinute) : pad(st.wMinute, 2);
          break;
        case u'S':
          c = count(up);
          out += c == 1 ? QString::number(st.wSecond) : pad(st.wSecond, 2);
          break;
        case u'Z':
          c = count(up);
          out += c <= 2 ? QString::number(st.wMilliseconds) : pad(st.wMilliseconds, 3);
          break;
        case u'T':
          c = count(up);
          nested(c == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat);
          break;
        case u'C':
          c = count(up);
          nested(fs.ShortDateFormat);
          // Midnight alone gives the date only.
          if (st.wHour != 0 || st.wMinute != 0 || st.wSecond != 0) {
            out += QLatin1Char(' ');
            nested(fs.LongTimeFormat);
          }
          break;
        case u'A': {
          const QString rest = fmt.mid(i);
          const bool pm = st.wHour >= 12;
          if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            out += pm ? rest.mid(3, 2) : rest.left(2);
            c = 5;
          } else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            out += pm ? rest.mid(2, 1) : rest.left(1);
            c = 3;
          } else if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
            out += pm ? fs.TimePMString : fs.TimeAMString;
            c = 4;
          } else {
            out += ch;
            ++i;
            continue;
          }
          twelveHour();
          break;
        }
        default:
          out += ch;
          ++i;
          continue;
      }
      lastToken = up;
      i += c;
    }
    --depth;
  }

  void nested(const QString& fmt) { run(fmt); }

  // The hour already written becomes the 12-hour value in the same width.
  void twelveHour() {
    if (hourPos < 0) return;
    int h = st.wHour % 12;
    if (h == 0) h = 12;
    const QString text = hourWidth == 1 ? QString::number(h) : pad(h, 2);
    out.replace(hourPos, hourLen, text);
    hourPos = -1;
  }
};

TTimeStamp stampOf(qint64 dayNumber, qint64 ms) {
  // A time that reached a whole day belongs to the next day.
  dayNumber += ms / kDayMs;
  ms %= kDayMs;
  TTimeStamp ts;
  ts.Date = static_cast<int>(dayNumber + kEpochOffset);
  ts.Time = static_cast<int>(ms);
  return ts;
}

}  // namespace

const TFormatSettings& PersianFormatSettings() {
  static const TFormatSettings s = makeSettings();
  return s;
}

void PersianConvertError(const QString& format, const QVariantList& args) { throw EConvertError(MetinFormatla(format, args)); }

bool PersianIsLeapYear(int year) {
  icu::Calendar& cal = calendar();
  UErrorCode st = U_ZERO_ERROR;
  cal.clear();
  cal.set(UCAL_EXTENDED_YEAR, year);
  cal.set(UCAL_MONTH, 11);
  cal.set(UCAL_DATE, 1);
  const int days = cal.getActualMaximum(UCAL_DATE, st);
  return U_SUCCESS(st) && days == 30;
}

TTimeStamp PersianDateTimeToTimeStamp(double dateTime) {
  const double whole = std::trunc(dateTime);
  const double ms = std::nearbyint(std::fabs(dateTime - whole) * static_cast<double>(kDayMs));  // half to even
  return stampOf(static_cast<qint64>(whole), static_cast<qint64>(ms));
}

TTimeStamp PersianDateTimeToTimeStamp(const QDateTime& dateTime) {
  return stampOf(kPlatformDayZero.daysTo(dateTime.date()), dateTime.time().msecsSinceStartOfDay());
}

void PersianDecodeDate(const TTimeStamp& ts, TSystemTime& out) {
  qint64 date = ts.Date;
  qint64 n = ts.Time;
  if (n >= kDayMs) {
    date += n / kDayMs;
    n %= kDayMs;
  }
  // The official calendar (ICU) starts a day before the arithmetic one the day count was
  // made for: its 1 Farvardin 1 is day 0, so only days before it are refused.
  if (date < 0 || n < 0) PersianConvertError(QStringLiteral("'%d.%d' is not a valid timestamp"), {ts.Date, ts.Time});
  const QDate g = kPlatformDayZero.addDays(date - kEpochOffset);
  icu::Calendar& cal = calendar();
  UErrorCode st = U_ZERO_ERROR;
  cal.setTime(udate(g), st);
  const int y = cal.get(UCAL_EXTENDED_YEAR, st);
  const int m = cal.get(UCAL_MONTH, st) + 1;
  const int d = cal.get(UCAL_DATE, st);
  if (U_FAILURE(st)) PersianConvertError(QStringLiteral("'%d.%d' is not a valid timestamp"), {ts.Date, ts.Time});
  out.wYear = static_cast<quint16>(y);
  out.wMonth = static_cast<quint16>(m);
  out.wDay = static_cast<quint16>(d);
  out.wDayOfWeek = static_cast<quint16>((date + 5) % 7);
  out.wHour = static_cast<quint16>(n / 3600000);
  out.wMinute = static_cast<quint16>((n % 3600000) / 60000);
  out.wSecond = static_cast<quint16>((n % 60000) / 1000);
  out.wMilliseconds = static_cast<quint16>(n % 1000);
}

void PersianDecodeDateTime(double dateTime, TSystemTime& out) { PersianDecodeDate(PersianDateTimeToTimeStamp(dateTime), out); }
void PersianDecodeDateTime(const QDateTime& dateTime, TSystemTime& out) {
  PersianDecodeDate(PersianDateTimeToTimeStamp(dateTime), out);
}
void PersianDecodeDateTime(const QDate& date, TSystemTime& out) {
  PersianDecodeDate(PersianDateTimeToTimeStamp(QDateTime(date, QTime(0, 0))), out);
}

QDate PersianEncodeDate(int year, int month, int day) {
  auto refuse = [&] {
    throw EConvertError(QStringLiteral("Geçersiz tarih: %1/%2/%3").arg(pad(year, 4), pad(month, 2), pad(day, 2)));
  };
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) refuse();
  icu::Calendar& cal = calendar();
  UErrorCode st = U_ZERO_ERROR;
  cal.clear();
  cal.set(UCAL_EXTENDED_YEAR, year);
  cal.set(UCAL_MONTH, month - 1);
  cal.set(UCAL_DATE, 1);
  const int last = cal.getActualMaximum(UCAL_DATE, st);
  if (U_FAILURE(st) || day > last) refuse();
  cal.set(UCAL_DATE, day);
  const UDate t = cal.getTime(st);
  if (U_FAILURE(st)) refuse();
  const qint64 days = static_cast<qint64>(std::floor(t / static_cast<UDate>(kDayMs)));
  return QDate::fromJulianDay(days + 2440588);
}

void PersianFormatDateTime(QString& result, const QString& format, const TSystemTime& st, const TFormatSettings& fs) {
  Formatter f{st, fs, {}, {}, -1, 0, 0, 0};
  f.run(format.isEmpty() ? QStringLiteral("c") : format);
  result = f.out;
}

void PersianFormatDateTimeFS(QString& result, const QString& format, const TFormatSettings& fs, double dateTime) {
  TSystemTime st;
  PersianDecodeDateTime(dateTime, st);
  PersianFormatDateTime(result, format, st, fs);
}

void PersianFormatDateTimeFS(QString& result, const QString& format, const TFormatSettings& fs, const QDateTime& dateTime) {
  TSystemTime st;
  PersianDecodeDateTime(dateTime, st);
  PersianFormatDateTime(result, format, st, fs);
}

void PersianDateToStrFS(const TFormatSettings& fs, QString& result, double dateTime) {
  PersianFormatDateTimeFS(result, fs.ShortDateFormat, fs, dateTime);
}

void PersianDateToStr(QString& result, double dateTime) { PersianDateToStrFS(PersianFormatSettings(), result, dateTime); }

QString PersianDateToStr(const QDate& date) {
  QString s;
  PersianFormatDateTimeFS(s, PersianFormatSettings().ShortDateFormat, PersianFormatSettings(), QDateTime(date, QTime(0, 0)));
  return s;
}

QString PersianDateToStr(const QDateTime& dateTime) {
  QString s;
  PersianFormatDateTimeFS(s, PersianFormatSettings().ShortDateFormat, PersianFormatSettings(), dateTime);
  return s;
}
