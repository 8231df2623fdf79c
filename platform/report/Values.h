#pragma once
// Report values are QVariants: null, booleans, integers, exact decimals (Para, four
// decimals), doubles, texts, dates and times. These helpers convert and compare them the
// way the expression language does; numbers stay exact wherever both sides are exact, and
// a value with more than four decimals is a double, never rounded to fit.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/decimal/Para.h"

namespace rpt {

// Separators and patterns of unformatted output (Turkish by default).
struct TextSettings {
  QChar decimalSeparator = QLatin1Char(',');
  QString thousandSeparator = QStringLiteral(".");
  QString dateFormat = QStringLiteral("dd.mm.yyyy");
  QString timeFormat = QStringLiteral("hh:nn:ss");
};

bool isNull(const QVariant& v);
// A boolean, an integer, a Para or a double (texts are not numbers here).
bool isNumber(const QVariant& v);
bool isDateTime(const QVariant& v);
bool isText(const QVariant& v);

QVariant fromDecimal(Para d);
// The exact value of a number, or of a text that holds one; none otherwise (and for a
// double or text with more than four decimals). Null gives 0.
std::optional<Para> toDecimal(const QVariant& v);
// The number a text holds: a Para where it is exact, else a double; none for no number.
std::optional<QVariant> numberOfText(const QString& text);
// A number's plain text: '.' as the point, no grouping, no exponent ("-1234.5").
QString plainNumberText(const QVariant& v);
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
// The value in Qt's own types for hosts: a whole Para as an integer, another as its
// decimal text ("12.50", '.' as the point); everything else unchanged.
QVariant toPlainVariant(const QVariant& v);

int compare(const QVariant& a, const QVariant& b);
bool equal(const QVariant& a, const QVariant& b);

}  // namespace rpt
