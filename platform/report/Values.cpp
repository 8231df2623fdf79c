/*
 * Converts, prints and compares the report's values, which travel as QVariant. Numbers first go
 * through toDecimal() to an exact Para; only where that gives nothing do the callers fall back to
 * 64-bit integers or doubles. Dates and times, also as text, meet in toDateTime() as one QDateTime
 * form. compare() builds on both paths and picks the one that suits its two operands, and equal()
 * follows it. The functions keep no state between calls.
 */
#include "platform/report/Values.h"

#include <QLocale>
#include <cmath>

#include "platform/report/detail/Formats.h"
#include "platform/value/NumberValue.h"

namespace rpt {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Goes by type alone: a text of digits is not a number here, and compare() and toBool() treat it
// separately.
bool isNumber(const QVariant& v) {
  // The report language counts True and False as the numbers 1 and 0.
  if (IsNumberValue(v) || v.typeId() == QMetaType::Bool) return true;
  return Para::isPara(v);
}

bool isDateTime(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

QVariant fromDecimal(Para d) { return d.toVariant(); }

// An empty result means that the value has no exact decimal, which tells callers to take another
// path. Null is no failure: it gives a default Para.
std::optional<Para> toDecimal(const QVariant& v) {
  if (isNull(v)) return Para();
  if (Para::isPara(v)) return v.value<Para>();
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return Para::exactFromDouble(v.toDouble());
    case QMetaType::QString: return Para::parseExact(v.toString());
    case QMetaType::QByteArray: return Para::parseExact(QString::fromLatin1(v.toByteArray()));
    default: return Para::fromVariant(v);
  }
}

std::optional<QVariant> numberOfText(const QString& text) {
  if (auto p = Para::parseExact(text)) return p->toVariant();
  // The looser parse only checks that the text is a number at all; its rounded result is not used.
  if (!Para::parse(text)) return std::nullopt;
  // More decimals than an exact decimal keeps: the double of the same digits.
  QString t = text.trimmed();
  // Whichever separator comes last is the decimal one. 1.234,5 loses its point and 1,234.5 its
  // comma, and both become 1234.5. A text with only a point is left as it is.
  if (!t.contains(QLatin1Char('.')) || t.contains(QLatin1Char(','))) {
    if (t.lastIndexOf(QLatin1Char('.')) < t.lastIndexOf(QLatin1Char(','))) t.remove(QLatin1Char('.'));
    else t.remove(QLatin1Char(','));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  bool ok = false;
  const double d = t.toDouble(&ok);
  return ok ? std::optional<QVariant>(d) : std::nullopt;
}

namespace {

// Integers beyond a Para's range stay exact as 64-bit integers.
bool wholeType(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString plainNumberText(const QVariant& v) {
  if (auto d = toDecimal(v)) return d->toSql();
  if (wholeType(v)) return v.toString();
  // Fixed notation with the fewest digits that give the same double back, so no exponent appears.
  return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
}

double toDouble(const QVariant& v) {
  if (Para::isPara(v)) return v.value<Para>().toDouble();
  if (auto d = toDecimal(v)) return d->toDouble();
  // Text beyond the exact range becomes a number first, and the second call then gets that number
  // instead of text.
  if (isText(v))
    if (const auto n = numberOfText(v.toString())) return toDouble(*n);
  return v.toDouble();
}

qint64 toInt(const QVariant& v) {
  // Towards zero.
  if (auto d = toDecimal(v)) return d->raw() / Para::kScale;
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return static_cast<qint64>(std::trunc(v.toDouble()));
  return v.toLongLong();
}

// Null, blank text, zero and text holding zero are false. Other text is true unless it reads
// "false" in any case.
bool toBool(const QVariant& v) {
  if (isNull(v)) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (isNumber(v)) return toDouble(v) != 0;
  const QString s = v.toString().trimmed();
  if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty()) return false;
  if (auto d = Para::parse(s)) return !d->isZero();
  return true;
}

namespace {

// The flag is only ever cleared, so a caller can read several fields with one flag and test it
// once at the end. Positions past the end clear it too.
int digits(QStringView s, int from, int n, bool* ok) {
  int v = 0;
  for (int i = from; i < from + n; ++i) {
    if (i >= s.size() || s[i] < u'0' || s[i] > u'9') {
      *ok = false;
      return 0;
    }
    v = v * 10 + (s[i].unicode() - '0');
  }
  return v;
}

// "HH:mm[:ss[.zzz]]" from position i to the end.
bool parseTime(QStringView s, int i, QTime* t) {
  bool ok = true;
  const int h = digits(s, i, 2, &ok);
  // The length is checked before the colon is read, since the view must not be indexed past its
  // end.
  if (!ok || i + 5 > s.size() || s[i + 2] != u':') return false;
  const int m = digits(s, i + 3, 2, &ok);
  int sec = 0, ms = 0;
  int j = i + 5;
  if (j < s.size()) {
    if (s[j] != u':') return false;
    sec = digits(s, j + 1, 2, &ok);
    j += 3;
    if (ok && j < s.size()) {
      if (s[j] != u'.') return false;
      int n = 0;
      for (++j; j < s.size() && n < 3; ++j, ++n) {
        if (s[j] < u'0' || s[j] > u'9') return false;
        ms = ms * 10 + (s[j].unicode() - '0');
      }
      // The digits are a fraction of a second: .5 is filled up to 500 milliseconds. A fourth digit
      // makes the text invalid.
      for (; n < 3; ++n) ms *= 10;
      if (j < s.size()) return false;
    }
  }
  if (!ok) return false;
  *t = QTime(h, m, sec, ms);
  // Ranges are left to QTime, so 25:00 has the right form but is refused here.
  return t->isValid();
}

}  // namespace

// Date-times are wall-clock values: no time zone is applied to them anywhere in a report.
std::optional<QDateTime> toDateTime(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      // The date and time are relabelled, not converted: 14:30 stays 14:30 whatever zone the value
      // carried.
      return QDateTime(d.date(), d.time(), Qt::UTC);
    }
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    // Times without a date all get the same day, so that they compare among themselves by the
    // clock alone.
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime(), Qt::UTC);
    case QMetaType::QString: {
      const QString text = v.toString().trimmed();
      const QStringView s(text);
      if (s.isEmpty()) return std::nullopt;
      bool ok = true;
      if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
        // yyyy-MM-dd[ HH:mm[:ss[.zzz]]], the stored form
        const QDate d(digits(s, 0, 4, &ok), digits(s, 5, 2, &ok), digits(s, 8, 2, &ok));
        if (!ok || !d.isValid()) return std::nullopt;
        if (s.size() == 10) return QDateTime(d, QTime(0, 0), Qt::UTC);
        QTime t;
        if ((s[10] != u' ' && s[10] != u'T') || !parseTime(s, 11, &t)) return std::nullopt;
        return QDateTime(d, t, Qt::UTC);
      }
      // The other accepted date form is dd.MM.yyyy, without a time.
      if (s.size() == 10 && s[2] == u'.' && s[5] == u'.') {
        const QDate d(digits(s, 6, 4, &ok), digits(s, 3, 2, &ok), digits(s, 0, 2, &ok));
        if (!ok || !d.isValid()) return std::nullopt;
        return QDateTime(d, QTime(0, 0), Qt::UTC);
      }
      QTime t;
      // A one-digit hour is padded for the second try: 9:05 is read as 09:05.
      if (parseTime(s, 0, &t) || (s.size() >= 4 && s[1] == u':' && parseTime(QString(QLatin1Char('0') + text), 0, &t)))
        return QDateTime(QDate(1899, 12, 30), t, Qt::UTC);
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

QString toText(const QVariant& v, const TextSettings& s) {
  if (isNull(v)) return {};
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (isNumber(v)) {
    QString t = plainNumberText(v);
    // plainNumberText() writes a point whatever the settings are, so this is the one place where
    // the separator changes.
    if (s.decimalSeparator != QLatin1Char('.')) t.replace(QLatin1Char('.'), s.decimalSeparator);
    return t;
  }
  if (isDateTime(v)) {
    // The dereference holds because toDateTime() returns a value for each of the three types
    // isDateTime() accepts.
    const QDateTime dt = *toDateTime(v);
    if (v.typeId() == QMetaType::QTime) return formatDateTime(s.timeFormat, dt);
    // A date-time at exactly midnight prints as a date alone.
    if (v.typeId() == QMetaType::QDate || dt.time() == QTime(0, 0)) return formatDateTime(s.dateFormat, dt);
    return formatDateTime(s.dateFormat + QLatin1Char(' ') + s.timeFormat, dt);
  }
  return v.toString();
}

QVariant toPlainVariant(const QVariant& v) {
  if (!Para::isPara(v)) return v;
  const Para d = v.value<Para>();
  // A Para without a fraction leaves as a whole number; otherwise as decimal text, which avoids
  // the rounding of a double.
  if (d.raw() % Para::kScale == 0) return static_cast<qlonglong>(d.raw() / Para::kScale);
  return d.toSql();
}

// Returns -1, 0 or 1. The order of the tests matters: numbers, then a number against text, then
// dates, and plain text last for whatever could not be converted.
int compare(const QVariant& a, const QVariant& b) {
  const bool an = isNull(a), bn = isNull(b);
  if (an && bn) return 0;
  // A null beside a number joins in as the default Para. Two nulls were already found equal.
  if ((isNumber(a) || an) && (isNumber(b) || bn)) {
    const auto x = toDecimal(a), y = toDecimal(b);
    if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
    // Large integers are compared as such, since a double cannot tell all of them apart. Unsigned
    // 64-bit values are left out because their upper half does not fit qint64.
    if (wholeType(a) && wholeType(b) && a.typeId() != QMetaType::ULongLong && b.typeId() != QMetaType::ULongLong) {
      const qint64 ix = a.toLongLong(), iy = b.toLongLong();
      return ix < iy ? -1 : (iy < ix ? 1 : 0);
    }
    const double dx = toDouble(a), dy = toDouble(b);
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
  }
  if (isNumber(a) || isNumber(b)) {
    // A number against a text that holds a number compares as numbers.
    const auto x = toDecimal(a), y = toDecimal(b);
    if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
  }
  // One date is enough: a text in an accepted form is converted to match it. If either side fails,
  // both are compared as text.
  if (isDateTime(a) || isDateTime(b)) {
    const auto x = toDateTime(a), y = toDateTime(b);
    if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
  }
  // Null counts as empty text here, and the comparison is case-sensitive.
  const QString x = an ? QString() : a.toString(), y = bn ? QString() : b.toString();
  const int c = QString::compare(x, y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Runs by the same conversions, so the number 10 equals the text "10.0". Group changes in
// runData() are found this way.
bool equal(const QVariant& a, const QVariant& b) { return compare(a, b) == 0; }

}  // namespace rpt
