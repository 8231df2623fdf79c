/*
 * Builds the readable text of sort keys and the Turkish captions of summary kinds.
 */
#include "platform/grid/GridTypes.h"

QString gridSortText(const GridSortKeys& keys) {
  QStringList parts;
  for (const GridSortKey& k : keys)
    parts << (k.order == Qt::DescendingOrder ? k.field + QStringLiteral(" DESC") : k.field);
  return parts.join(QStringLiteral(", "));
}

QString gridSummaryKindCaption(GridSummaryKind kind) {
  switch (kind) {
    case GridSummaryKind::None: return {};
    case GridSummaryKind::Sum: return QStringLiteral("Toplam");
    case GridSummaryKind::Min: return QStringLiteral("En Az");
    case GridSummaryKind::Max: return QStringLiteral("En Çok");
    case GridSummaryKind::Count: return QStringLiteral("Adet");
    case GridSummaryKind::Average: return QStringLiteral("Ortalama");
  }
  // A number cast to the enum from outside 0 to 5 ends here and gets an empty caption, as None
  // does.
  return {};
}
