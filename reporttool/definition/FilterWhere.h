#pragma once
// What the report SQL wrappers ask of a report's filter frame: the condition its rows
// make, empty when none. Owned through this interface by the definition.
#include <QString>

class FilterWhere {
 public:
  virtual ~FilterWhere() = default;
  virtual QString GetWhere() = 0;
};
