/*
 * Changing a column's editor class resets its lookup fields, display format, date kind and
 * alignment to that class's defaults; setting the same class again keeps them.
 */
#include "reporttool/definition/ReportGridColumn.h"

void ReportGridColumn::SetProperties(const QString& className) {
  if (className == properties_) return;
  properties_ = className;
  KeyFieldNames.clear();
  ListFieldNames.clear();
  DisplayFormat.clear();
  Kind = IsDateEdit() ? 0 : -1;
  if (!HasEditor())
    Alignment = -1;
  else if (className == QLatin1String(kCurrencyEdit))
    Alignment = 1;
  else if (IsCheckBox())
    Alignment = 2;
  else
    Alignment = 0;
}
