#pragma once
// One group value of a row, column or filter field: NULL, a number (integers, decimals in
// ten-thousandths, dates as day numbers, months as yyyymm, years, times and date-times as
// milliseconds, booleans as 0/1) or a text. Keys compare by number or by Turkish order;
// their text form names them in layout files, their display form on the screen.
#include <QString>
#include <QVariant>
#include <QHashFunctions>

#include "platform/pivot/PivotTypes.h"

class PivotRowSource;

struct PivotKey {
  enum Type : quint8 { Null, Number, Text };
  Type type = Null;
  qint64 n = 0;
  QString s;

  static PivotKey number(qint64 v) { return {Number, v, {}}; }
  static PivotKey text(const QString& v) { return {Text, 0, v}; }

  // The key of a source value as the field groups it; raises EError for a numeric field's
  // value that is no number.
  static PivotKey of(const PivotRowSource& src, int row, int field, PivotFieldKind kind, PivotDateGroup group);
  // The layout form ("2024-03-08", "2024-03", "12.5", the text itself); NULL is the
  // one-character text nullText().
  QString keyText(PivotFieldKind kind, PivotDateGroup group) const;
  // What users see ("08.03.2024", "Mart 2024", "12,5", "Evet"); NULL shows empty.
  QString displayText(PivotFieldKind kind, PivotDateGroup group) const;
  static QString nullText();

  friend bool operator==(const PivotKey& a, const PivotKey& b) {
    return a.type == b.type && a.n == b.n && a.s == b.s;
  }
  friend size_t qHash(const PivotKey& k, size_t seed = 0) {
    return k.type == Text ? qHash(k.s, seed) : qHashMulti(seed, int(k.type), k.n);
  }
};

// Dates as the source hands them: QDate, QDateTime or ISO text; invalid when none.
namespace PivotValues {
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);  // as UTC, so day numbers ignore daylight saving
QTime toTime(const QVariant& v);
}  // namespace PivotValues
