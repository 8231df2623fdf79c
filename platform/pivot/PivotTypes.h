#pragma once
// The small vocabulary of the pivot: field kinds of a row source, the areas a field can
// stand in, the aggregates of a data field and the date groupings of a row or column
// field. Each has a stable text name for layout files.
#include <QString>

enum class PivotFieldKind { Text, Integer, Decimal, Date, DateTime, Time, Bool };

enum class PivotArea { Hidden, Row, Column, Data, Filter };

enum class PivotAggregate { Sum, Count, Average, Min, Max };

// How a date or date-time field groups its values: None keeps the value itself; Month
// groups by year and month ("Mart 2024"), so one field by month stays in calendar order.
enum class PivotDateGroup { None, Year, Month, Day };

namespace Pivot {
QString areaName(PivotArea a);
PivotArea areaFromName(const QString& name, PivotArea def = PivotArea::Hidden);
QString aggregateName(PivotAggregate a);
PivotAggregate aggregateFromName(const QString& name, PivotAggregate def = PivotAggregate::Sum);
QString dateGroupName(PivotDateGroup g);
PivotDateGroup dateGroupFromName(const QString& name, PivotDateGroup def = PivotDateGroup::None);

// The captions users see.
QString areaCaption(PivotArea a);
QString aggregateCaption(PivotAggregate a);
QString dateGroupCaption(PivotDateGroup g);

bool isNumeric(PivotFieldKind k);   // Integer, Decimal
bool isTemporal(PivotFieldKind k);  // Date, DateTime
// Sum and Average need numbers; on any other kind a data field counts its values.
PivotAggregate effectiveAggregate(PivotAggregate a, PivotFieldKind k);

// The grand total caption and the suffix of a group's subtotal ("Mart 2024 Toplam").
QString totalCaption();
}  // namespace Pivot
