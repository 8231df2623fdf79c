#pragma once
// Numbers of the text reports: exact decimals (amounts add up as the SQL SUM does), printed
// in the locale's form with thousands separators.
#include <QVariant>
#include <optional>

#include "platform/report/Decimal.h"

// The number a field value stands for: integers, doubles (their shortest decimal),
// amounts and texts in either decimal form; none for NULL or a value that is no number.
std::optional<rpt::Decimal> MetinSayisi(const QVariant& v);

// The number rounded to decimals in the locale's form ("1.234,50" in Turkish); a value
// that rounds to zero never shows a minus sign.
QString MetinSayiYaz(const rpt::Decimal& d, int decimals);

// a + b, a - b, a * b, a / b (0 for a division by 0); overflow gives 0.
rpt::Decimal MetinTopla(const rpt::Decimal& a, const rpt::Decimal& b);
rpt::Decimal MetinCikar(const rpt::Decimal& a, const rpt::Decimal& b);
rpt::Decimal MetinIslem(const rpt::Decimal& a, QChar op, const rpt::Decimal& b);
