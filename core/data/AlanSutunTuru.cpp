#include "core/data/AlanSutunTuru.h"

GridColumnKind AlanSutunTuru(TFieldType t) {
  if (IsBcdFieldType(t) || t == ftCurrency) return GridColumnKind::Money;
  if (IsIntegerFieldType(t) || IsFloatFieldType(t)) return GridColumnKind::Number;
  if (t == ftDate) return GridColumnKind::Date;
  if (t == ftTime) return GridColumnKind::Time;
  if (IsDateTimeFieldType(t)) return GridColumnKind::DateTime;
  if (t == ftBoolean) return GridColumnKind::Bool;
  return GridColumnKind::Text;
}
