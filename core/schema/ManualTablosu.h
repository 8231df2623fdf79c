#pragma once
// The manual's topics: MANUAL, made on the manual's first opening.
#include "platform/sql/SqlDialect.h"

TableDef ManualTablosu();
