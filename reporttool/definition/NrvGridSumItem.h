#pragma once
// One footer or group summary of a grid column of a report definition.
#include <QString>

class TNrvGridSumItem {
 public:
  QString ColumnName;  // the grid column's component name
  QString Format;      // display format of the summary
  int Kind = 0;        // 0 none, 1 sum, 2 minimum, 3 maximum, 4 count, 5 average
  int Position = 0;    // 0 footer, 1 group footer, 2 group row

  static TNrvGridSumItem CreateItem(const QString& AColumnName, const QString& AFormat, int APosition, int AKind);
  friend bool operator==(const TNrvGridSumItem&, const TNrvGridSumItem&) = default;
};
