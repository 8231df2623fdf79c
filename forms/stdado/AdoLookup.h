#pragma once
#include <QString>

class TDDSet;

// How a lookup field of the list finds its value: the list's key fields, the dataset and
// its key fields, the field it shows.
struct AdoLookup {
  QString KeyFields, LookupKeyFields, LookupResultField;
  TDDSet* LookupDataSet = nullptr;
  bool sirali = false;  // its list is offered in the order of the shown values
};
