#pragma once
// Numbers of the text reports: exact decimals (amounts add up as the SQL SUM does), printed
// in the locale's form with thousands separators.
#include <QVariant>
#include <optional>

#include "platform/decimal/Para.h"

// The number a field value stands for: integers, doubles (to four decimals), amounts and
// texts in either decimal form; none for NULL or a value that is no number.
std::optional<Para> MetinSayisi(const QVariant& v);

// The number rounded to decimals in the locale's form ("1.234,50" in Turkish); decimals
// beyond the fourth are zeros; a value that rounds to zero never shows a minus sign.
QString MetinSayiYaz(Para d, int decimals);

// a + b, a - b, a * b, a / b (0 for a division by 0), products and quotients rounded to
// four decimals; a result beyond the range raises as Para does, never a wrong total.
Para MetinTopla(Para a, Para b);
Para MetinCikar(Para a, Para b);
Para MetinIslem(Para a, QChar op, Para b);
