#pragma once
// Every row of a list dataset's result for an export or a printout, read again from the
// server rather than from the rows the list has fetched so far: a forward cursor over the
// list's own statement, or, when the statement has markers to bind (a detail list), a
// separate open of it. Values come in the forms the grid's model gives (money as exact
// decimal text, rounded to its column's decimals).
#include <QStringList>
#include <memory>

#include "platform/grid/GridRowSource.h"

class TDDSet;

class DDSetRowSource {
 public:
  // nullptr when the dataset is closed or a field is not a column of its result (a
  // computed or lookup field): the caller then reads the rows the dataset holds.
  // Raises when the statement fails.
  static std::unique_ptr<GridRowSource> create(TDDSet* ds, const QStringList& fields);
};
