#pragma once
// What the grid asks of the one who owns its data (a standard list, an analysis, the
// report viewer). The grid never filters, sorts, groups or sums rows itself: its model
// may hold only a window of a million rows. Filter and sort requests go out as signals
// of DataGrid; the questions below come back here. The owner may raise (a failed query);
// the grid's event handlers run such calls through the event guard.
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/grid/GridRowSource.h"
#include "platform/grid/GridTypes.h"

class GridOwner {
 public:
  virtual ~GridOwner() = default;

  // The groups directly under request.parentKeys, in display order, with their row
  // counts and the requested summaries (computed by the server).
  virtual GridGroupRows groupRows(const GridGroupRequest& request) = 0;

  // Values of the footer summaries over every row of the current result, one per item.
  virtual QVariantList summaries(const GridSummaryItems& items) = 0;

  // Incremental search: the first model row at or after fromRow (before it when
  // forward is false) whose field's shown text begins with prefix, ignoring case the
  // Turkish way; -1 when there is none. Return kNotHandled to let the grid look through
  // the rows it has at hand (a small model).
  static constexpr int kNotHandled = -2;
  virtual int locateRow(const QString& field, const QString& prefix, int fromRow, bool forward) {
    Q_UNUSED(field) Q_UNUSED(prefix) Q_UNUSED(fromRow) Q_UNUSED(forward)
    return kNotHandled;
  }

  // Every row of the current result (filter and sort applied) with the given fields,
  // for "all rows" exports; nullptr when the model itself holds all rows.
  virtual std::unique_ptr<GridRowSource> allRows(const QStringList& fields) {
    Q_UNUSED(fields)
    return nullptr;
  }

  // Choices of a lookup column's editor: key value and shown text.
  virtual QList<QPair<QVariant, QString>> lookupItems(const QString& field) {
    Q_UNUSED(field)
    return {};
  }
};
