#pragma once
// The grid column kind a field's type exports as (numbers as numbers, dates as dates).
#include "core/data/Field.h"
#include "platform/grid/GridColumn.h"

GridColumnKind AlanSutunTuru(TFieldType t);
