#pragma once
// Small value types the grid exchanges with its owner: sort keys, summary items, group
// rows and the question for them.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct GridSortKey {
  QString field;
  Qt::SortOrder order = Qt::AscendingOrder;
  bool operator==(const GridSortKey& o) const {
    return order == o.order && field.compare(o.field, Qt::CaseInsensitive) == 0;
  }
};
using GridSortKeys = QList<GridSortKey>;
// "ADI, TUTAR DESC": for status lines and tests, never for SQL.
QString gridSortText(const GridSortKeys& keys);

// Kinds numbered as the stored report designs number them.
enum class GridSummaryKind { None = 0, Sum = 1, Min = 2, Max = 3, Count = 4, Average = 5 };
// Where a summary shows: the list footer, each group's footer row, or the group row.
enum class GridSummaryPosition { Footer = 0, GroupFooter = 1, GroupRow = 2 };

QString gridSummaryKindCaption(GridSummaryKind kind);  // "Toplam", "En Az" ...

struct GridSummaryItem {
  QString field;
  GridSummaryKind kind = GridSummaryKind::Sum;
  GridSummaryPosition position = GridSummaryPosition::Footer;
  // Display format of the value; empty: the column's own.
  QString format;
  bool operator==(const GridSummaryItem& o) const {
    return kind == o.kind && position == o.position && format == o.format &&
           field.compare(o.field, Qt::CaseInsensitive) == 0;
  }
};
using GridSummaryItems = QList<GridSummaryItem>;

// The grid asks for the groups directly under one parent group (parentKeys empty: the top
// level). The model's rows must be in the grid's effective sort order (group fields
// first), so the rows of each group follow each other in the order the groups come back.
struct GridGroupRequest {
  QStringList groupFields;          // all grouping levels, outermost first
  QList<Qt::SortOrder> orders;      // one per group field
  QVariantList parentKeys;          // key values of the parent group, one per outer level
  GridSummaryItems summaries;       // summaries to compute per group (group row and footer)
  int level() const { return int(parentKeys.size()); }
};

struct GridGroupRow {
  QVariant key;
  qint64 count = 0;
  QVariantList summaries;  // one per requested summary, in request order
};
using GridGroupRows = QList<GridGroupRow>;
