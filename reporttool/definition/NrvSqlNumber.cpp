/*
 * Turns typed number text into SQL text by matching it against three fixed patterns and moving
 * only signs and separators, so every digit stays as typed; on false the output is left untouched.
 */
#include "reporttool/definition/NrvSqlNumber.h"

#include <QRegularExpression>

bool NrvSqlNumber(const QString& typed, QString* sql) {
  QString t = typed.trimmed();
  t.remove(QLatin1Char(' '));
  QString sign;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    if (t.startsWith(QLatin1Char('-'))) sign = QStringLiteral("-");
    t.remove(0, 1);
  }
  static const QRegularExpression turkish(QStringLiteral("^\\d{1,3}(\\.\\d{3})+(,\\d+)?$"));
  static const QRegularExpression comma(QStringLiteral("^\\d+(,\\d+)?$"));
  static const QRegularExpression point(QStringLiteral("^\\d+(\\.\\d+)?$"));
  QString out;
  // Must be tried before the point form: "1.234" fits both and is meant as 1234, while "12.5"
  // fails here and reaches the last pattern.
  if (turkish.match(t).hasMatch()) {
    out = t;
    out.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
  } else if (comma.match(t).hasMatch()) {
    out = t;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
  } else if (point.match(t).hasMatch()) {
    out = t;
  } else {
    return false;
  }
  *sql = sign + out;
  return true;
}
