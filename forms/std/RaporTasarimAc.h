#pragma once
// Opens the text report designer modally with a text in its editor; while the designer is
// not installed it says so. The caller asks the password.
#include <QString>

void RaporTasarimaAc(const QString& text);
