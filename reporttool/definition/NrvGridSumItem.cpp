/*
 * Fills a summary item without range checks; APosition comes before AKind, and both are int.
 */
#include "reporttool/definition/NrvGridSumItem.h"

TNrvGridSumItem TNrvGridSumItem::CreateItem(const QString& AColumnName, const QString& AFormat, int APosition,
                                            int AKind) {
  TNrvGridSumItem i;
  i.ColumnName = AColumnName;
  i.Format = AFormat;
  i.Position = APosition;
  i.Kind = AKind;
  return i;
}
