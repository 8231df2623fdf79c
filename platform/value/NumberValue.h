#pragma once
// Whether a value is a number, one rule for the whole program: the integer types of every
// width and the binary fractions (double, float). A Boolean is no number here: a check box
// is not summed, compared as a number nor written into SQL as one unless a caller says so.
// Decimal types of our own (money) are asked about where they are known.
#include <QVariant>

bool IsIntegerType(int metaTypeId);
bool IsNumberType(int metaTypeId);  // integers and binary fractions
inline bool IsIntegerValue(const QVariant& v) { return IsIntegerType(v.typeId()); }
inline bool IsNumberValue(const QVariant& v) { return IsNumberType(v.typeId()); }
