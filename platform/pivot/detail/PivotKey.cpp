/*
 * Turns source values into group keys and keys back into text. PivotKey::of() reads a value by the
 * field's kind and date grouping and packs it into a NULL, number or text key, with the
 * PivotValues parsers reading dates and times. keyText() and displayText() unpack the number again
 * for the layout file and the screen. A key does not record its unit, so both need the same kind
 * and grouping that of() was given: 202403 is March 2024 by month but a day number by day.
 */
#include "platform/pivot/detail/PivotKey.h"

#include <QLocale>
#include <QTimeZone>

#include "platform/decimal/Para.h"
#include "platform/pivot/PivotRowSource.h"
#include "platform/ui/Errors.h"

namespace PivotValues {

QDate toDate(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

// The clock reading is kept and relabelled as UTC, not converted, so 14:30 stays 14:30 whatever
// zone the value carried. A value with only a date gets midnight.
QDateTime toDateTime(const QVariant& v) {
  if (v.isNull()) return {};
  QDate d;
  QTime t(0, 0);
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    d = dt.date();
    t = dt.time();
  } else if (v.typeId() == QMetaType::QDate) {
    d = v.toDate();
  } else {
    const QString s = v.toString().trimmed();
    d = QDate::fromString(s.left(10), Qt::ISODate);
    // In "2024-03-08T14:30" index 10 is the separator, so the time is read from index 11. A time
    // part that toTime() cannot read makes the whole value invalid rather than midnight.
    if (s.size() > 11) t = toTime(s.mid(11));
    if (!t.isValid()) return {};
  }
  if (!d.isValid()) return {};
  return QDateTime(d, t, QTimeZone::utc());
}

QTime toTime(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QTime) return v.toTime();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
  const QString s = v.toString().trimmed();
  // A format must match the whole text: "14:30:05" fails the first and is taken by the second.
  for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "H:mm"}) {
    const QTime t = QTime::fromString(s, QLatin1String(f));
    if (t.isValid()) return t;
  }
  return {};
}

}  // namespace PivotValues

namespace {
// 8 March 2024 becomes 2024, 202403 or Julian day 2460378. Each form grows with time, so comparing
// the numbers sorts by date; None counts as Day.
qint64 dateNumber(const QDate& d, PivotDateGroup g) {
  switch (g) {
    case PivotDateGroup::Year: return d.year();
    case PivotDateGroup::Month: return qint64(d.year()) * 100 + d.month();
    case PivotDateGroup::None:
    case PivotDateGroup::Day: break;
  }
  return d.toJulianDay();
}

QDateTime fromMsecs(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()); }

const QLocale& turkish() {
  static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  return tr;
}
}  // namespace

PivotKey PivotKey::of(const PivotRowSource& src, int row, int field, PivotFieldKind kind, PivotDateGroup group) {
  if (kind == PivotFieldKind::Decimal) {
    const auto d = src.decimalValue(row, field);
    return d ? number(*d) : PivotKey{};
  }
  const QVariant v = src.value(row, field);
  if (!v.isValid() || v.isNull()) return {};
  switch (kind) {
    case PivotFieldKind::Text: return text(v.toString());
    case PivotFieldKind::Integer: {
      bool ok = false;
      const qint64 i = v.toLongLong(&ok);
      if (ok) return number(i);
      // Text that is no whole number may still be a decimal; its fraction is dropped, so raw
      // 127000 (12.7) gives 12. Blank text counts as NULL and anything else raises.
      if (const auto d = Para::fromVariant(v)) return number(d->raw() / Para::kScale);
      if (v.toString().trimmed().isEmpty()) return {};
      throw EError(QStringLiteral("%1 alanındaki değer sayı değil: %2").arg(src.fieldCaption(field), v.toString()));
    }
    case PivotFieldKind::Bool: return number(v.toBool() ? 1 : 0);
    case PivotFieldKind::Date: {
      const QDate d = PivotValues::toDate(v);
      // A date that cannot be read joins the NULL group, unlike an unreadable integer, which
      // raises.
      return d.isValid() ? number(dateNumber(d, group)) : PivotKey{};
    }
    case PivotFieldKind::DateTime: {
      const QDateTime dt = PivotValues::toDateTime(v);
      if (!dt.isValid()) return {};
      return number(group == PivotDateGroup::None ? dt.toMSecsSinceEpoch() : dateNumber(dt.date(), group));
    }
    case PivotFieldKind::Time: {
      const QTime t = PivotValues::toTime(v);
      return t.isValid() ? number(t.msecsSinceStartOfDay()) : PivotKey{};
    }
    case PivotFieldKind::Decimal: break;
  }
  return {};
}

// A single U+0000 character keeps NULL apart from an empty text, whose key text is empty.
QString PivotKey::nullText() { return QString(QChar(0)); }

QString PivotKey::keyText(PivotFieldKind kind, PivotDateGroup group) const {
  if (type == Null) return nullText();
  if (type == Text) return s;
  switch (kind) {
    case PivotFieldKind::Decimal: return Para::fromRaw(n).toSql();
    case PivotFieldKind::Date:
    case PivotFieldKind::DateTime:
      if (group == PivotDateGroup::Year) return QString::number(n);
      // Undoes the packing of dateNumber(): 202403 / 100 is 2024 and 202403 % 100 is 3, padded to
      // "03".
      if (group == PivotDateGroup::Month)
        return QStringLiteral("%1-%2").arg(n / 100, 4, 10, QLatin1Char('0')).arg(n % 100, 2, 10, QLatin1Char('0'));
      // Only an ungrouped date-time holds milliseconds; it must be caught here, before the number
      // is taken for a Julian day.
      if (kind == PivotFieldKind::DateTime && group == PivotDateGroup::None)
        return fromMsecs(n).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
      return QDate::fromJulianDay(n).toString(Qt::ISODate);
    case PivotFieldKind::Time: return QTime::fromMSecsSinceStartOfDay(int(n)).toString(QStringLiteral("HH:mm:ss.zzz"));
    case PivotFieldKind::Text:
    case PivotFieldKind::Integer:
    case PivotFieldKind::Bool: break;
  }
  return QString::number(n);
}

QString PivotKey::displayText(PivotFieldKind kind, PivotDateGroup group) const {
  if (type == Null) return {};
  if (type == Text) return s;
  switch (kind) {
    case PivotFieldKind::Decimal: return Para::fromRaw(n).format(-1);
    case PivotFieldKind::Bool: return n ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case PivotFieldKind::Date:
    case PivotFieldKind::DateTime:
      if (group == PivotDateGroup::Year) return QString::number(n);
      if (group == PivotDateGroup::Month)
        return turkish().standaloneMonthName(int(n % 100)) + QLatin1Char(' ') + QString::number(n / 100);
      if (kind == PivotFieldKind::DateTime && group == PivotDateGroup::None)
        return fromMsecs(n).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
      return QDate::fromJulianDay(n).toString(QStringLiteral("dd.MM.yyyy"));
    // Milliseconds are not shown, so two distinct keys can look the same on the screen.
    case PivotFieldKind::Time: return QTime::fromMSecsSinceStartOfDay(int(n)).toString(QStringLiteral("HH:mm:ss"));
    case PivotFieldKind::Text:
    case PivotFieldKind::Integer: break;
  }
  return QString::number(n);
}
