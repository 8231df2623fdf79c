#include "platform/report/Values.h"

#include "platform/report/Formats.h"

namespace rpt {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return v.userType() == qMetaTypeId<Decimal>();
  }
}

bool isDateTime(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

QVariant fromDecimal(const Decimal& d) { return QVariant::fromValue(d); }

std::optional<Decimal> toDecimal(const QVariant& v) {
  if (isNull(v)) return Decimal();
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
  switch (v.typeId()) {
    case QMetaType::Bool: return Decimal::fromInt(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong: return Decimal::fromInt(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return Decimal::fromInt(static_cast<qint64>(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return Decimal::fromDouble(v.toDouble());
    case QMetaType::QString: return Decimal::parse(v.toString());
    case QMetaType::QByteArray: return Decimal::parse(QString::fromLatin1(v.toByteArray()));
    default: return std::nullopt;
  }
}

double toDouble(const QVariant& v) {
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toDouble();
  if (auto d = toDecimal(v)) return d->toDouble();
  return v.toDouble();
}

qint64 toInt(const QVariant& v) {
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toInt64();
  if (auto d = toDecimal(v)) return d->toInt64();
  return v.toLongLong();
}

bool toBool(const QVariant& v) {
  if (isNull(v)) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (isNumber(v)) return toDecimal(v).value_or(Decimal()).sign() != 0;
  const QString s = v.toString().trimmed();
  if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty()) return false;
  if (auto d = Decimal::parse(s)) return d->sign() != 0;
  return true;
}

std::optional<QDateTime> toDateTime(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: {
      const QString s = v.toString().trimmed();
      if (s.isEmpty()) return std::nullopt;
      for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                            "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm"}) {
        const QDateTime d = QDateTime::fromString(s, QLatin1String(f));
        if (d.isValid()) return d;
      }
      const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
      if (d.isValid()) return QDateTime(d, QTime(0, 0));
      const QDate tr = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
      if (tr.isValid()) return QDateTime(tr, QTime(0, 0));
      for (const char* f : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid()) return QDateTime(QDate(1899, 12, 30), t);
      }
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

QString toText(const QVariant& v, const TextSettings& s) {
  if (isNull(v)) return {};
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (isNumber(v)) {
    std::optional<Decimal> d = toDecimal(v);
    if (!d) return v.toString();
    QString t = d->normalized().toString();
    if (s.decimalSeparator != QLatin1Char('.')) t.replace(QLatin1Char('.'), s.decimalSeparator);
    return t;
  }
  if (isDateTime(v)) {
    const QDateTime dt = *toDateTime(v);
    if (v.typeId() == QMetaType::QTime) return formatDateTime(s.timeFormat, dt);
    if (v.typeId() == QMetaType::QDate || dt.time() == QTime(0, 0)) return formatDateTime(s.dateFormat, dt);
    return formatDateTime(s.dateFormat + QLatin1Char(' ') + s.timeFormat, dt);
  }
  return v.toString();
}

QVariant toPlainVariant(const QVariant& v) {
  if (v.userType() != qMetaTypeId<Decimal>()) return v;
  const Decimal d = v.value<Decimal>().normalized();
  if (d.scale() == 0) return static_cast<qlonglong>(d.toInt64());
  return d.toString();
}

int compare(const QVariant& a, const QVariant& b) {
  const bool an = isNull(a), bn = isNull(b);
  if (an && bn) return 0;
  if ((isNumber(a) || an) && (isNumber(b) || bn)) {
    const auto x = toDecimal(a), y = toDecimal(b);
    if (x && y) return Decimal::compare(*x, *y);
    const double dx = toDouble(a), dy = toDouble(b);
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
  }
  if (isNumber(a) || isNumber(b)) {
    // A number against a text that holds a number compares as numbers.
    const auto x = toDecimal(a), y = toDecimal(b);
    if (x && y) return Decimal::compare(*x, *y);
  }
  if (isDateTime(a) || isDateTime(b)) {
    const auto x = toDateTime(a), y = toDateTime(b);
    if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
  }
  const QString x = an ? QString() : a.toString(), y = bn ? QString() : b.toString();
  const int c = QString::compare(x, y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool equal(const QVariant& a, const QVariant& b) { return compare(a, b) == 0; }

}  // namespace rpt
