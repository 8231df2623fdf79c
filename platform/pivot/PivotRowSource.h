#pragma once
// The rows a pivot reads: named fields of a kind, a row count and the values. The owner of
// the data adapts its result to this; the pivot knows nothing else of it.
//
// Values are read in Qt::EditRole form: texts, integers, dates (QDate, QDateTime or the
// ISO text "yyyy-MM-dd[ HH:mm:ss]"), times (QTime or "HH:mm[:ss]"), booleans. A Decimal
// field's values are read through decimalValue(): a source that holds exact amounts
// overrides it and hands the ten-thousandths on, so no amount passes through a double;
// the default reads value() as an integer, a decimal text or a double (rounded to four
// decimals from its 15 significant digits). NULL and blank texts have no value; a value
// of a Decimal or Integer field that is no number raises EError.
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/pivot/PivotTypes.h"

class PivotRowSource {
 public:
  virtual ~PivotRowSource() = default;
  virtual int fieldCount() const = 0;
  virtual QString fieldName(int field) const = 0;
  virtual PivotFieldKind fieldKind(int field) const = 0;
  // The caption users see; the name when the source has none.
  virtual QString fieldCaption(int field) const { return fieldName(field); }
  virtual int rowCount() const = 0;
  virtual QVariant value(int row, int field) const = 0;
  // Ten-thousandths of a Decimal field's value; nullopt for NULL.
  virtual std::optional<qint64> decimalValue(int row, int field) const;

  // Field by name, case-insensitively; -1 when there is none.
  int fieldIndex(const QString& name) const;
};
