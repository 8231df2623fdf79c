#pragma once
// A number typed by a user as SQL text: "1.234,50" (Turkish, with or without thousands),
// "1.000" (a thousand), "12,5" or "12.5" give 1234.50, 1000, 12.5; digits only, exact
// (never through a double). False for a text that is no number.
#include <QString>

bool NrvSqlNumber(const QString& typed, QString* sql);
