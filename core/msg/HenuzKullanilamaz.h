#pragma once
// The message of a command whose feature comes with a later release of the program.
#include <QString>

// "<what> bu sürümde henüz kullanılamıyor."
void HenuzKullanilamaz(const QString& what);
