#pragma once
// A fixed criterion of a report's filter frame: it takes one of the first rows, its field
// box disabled and its values read-only.
#include <QString>

class TFixFilterCriteria {
 public:
  QString FieldName;
  QString Value;
  static TFixFilterCriteria CreateCriteria(const QString& AFieldName, const QString& AValue) {
    return TFixFilterCriteria{AFieldName, AValue};
  }
};
