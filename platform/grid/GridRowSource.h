#pragma once
// Rows for an export: the owner supplies one that walks the whole result on its own
// connection (so "all rows" means all rows, not the window the grid has seen); the grid
// has one over its model for the rows it shows or the rows selected.
#include <QVariant>
#include <QtGlobal>

class GridRowSource {
 public:
  virtual ~GridRowSource() = default;
  // Number of rows, -1 when not known in advance (progress then counts up only).
  virtual qint64 count() const = 0;
  // Moves to the next row; false at the end. Called once before the first row.
  virtual bool next() = 0;
  // Value of the current row for the i-th requested field (Qt::EditRole form: numbers as
  // numbers or decimal texts, dates as dates or ISO texts, lookups as their shown text).
  virtual QVariant value(int i) const = 0;
  // Set when next() stopped because of an error rather than at the end.
  virtual QString errorString() const { return {}; }
};
