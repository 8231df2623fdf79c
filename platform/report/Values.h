#pragma once
// Report values are QVariants: null, booleans, integers, exact decimals (Decimal),
// doubles, texts, dates and times. These helpers convert and compare them the way the
// expression language does; numbers stay exact wherever both sides are exact.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/report/Decimal.h"

namespace rpt {

// Separators and patterns of unformatted output (Turkish by default).
struct TextSettings {
  QChar decimalSeparator = QLatin1Char(',');
  QString thousandSeparator = QStringLiteral(".");
  QString dateFormat = QStringLiteral("dd.mm.yyyy");
  QString timeFormat = QStringLiteral("hh:nn:ss");
};

bool isNull(const QVariant& v);
// A boolean, an integer, a Decimal or a double (texts are not numbers here).
bool isNumber(const QVariant& v);
bool isDateTime(const QVariant& v);
bool isText(const QVariant& v);

QVariant fromDecimal(const Decimal& d);
// The exact value of a number, or of a text that holds one; none otherwise. Null gives 0.
std::optional<Decimal> toDecimal(const QVariant& v);
double toDouble(const QVariant& v);
qint64 toInt(const QVariant& v);
bool toBool(const QVariant& v);
// Dates, date-times and the stored texts 'yyyy-MM-dd[ HH:mm:ss[.zzz]]' / 'HH:mm[:ss]'.
std::optional<QDateTime> toDateTime(const QVariant& v);
// The text an unformatted value prints as: numbers with the decimal separator and no
// thousands, dates in the date format (with the time when it is not midnight).
QString toText(const QVariant& v, const TextSettings& s = {});

// -1, 0, 1: numbers by value, dates by time, otherwise as texts. Null equals null and the
// empty text and 0.
// The value in Qt's own types for hosts: a whole Decimal as an integer, another as its
// decimal text ("12.50", '.' as the point); everything else unchanged.
QVariant toPlainVariant(const QVariant& v);

int compare(const QVariant& a, const QVariant& b);
bool equal(const QVariant& a, const QVariant& b);

}  // namespace rpt
