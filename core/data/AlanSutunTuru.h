#pragma once
// A dataset field as a grid column. AlanSutunTuru is the kind a field's type shows and
// exports as (numbers as numbers, dates as dates); AlanKolonu is the whole column every
// grid of a dataset shows it in.
#include "core/data/Field.h"
#include "platform/grid/GridColumn.h"

class TDDSet;

GridColumnKind AlanSutunTuru(TFieldType t);

// The column of field `field` of ds: its name and DisplayName(); a lookup field as a lookup;
// floats as "#,##0.00" (two decimals, the Turkish way); a date-time whose rows read so far
// carry no time of day as a date, and a text column holding only stored dates as dates;
// read-only unless a data field that may change; a width from the field's size; hidden
// when the field is. Exports that write a query's fields take only the kind (the file's
// own number formats).
GridColumn AlanKolonu(TDDSet* ds, int field);
