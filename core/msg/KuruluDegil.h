#pragma once
// The message of a command whose feature is not in this program: its form was not
// registered or the library that fills its service was not linked. The desk links and
// registers every one, so only a program built with fewer parts shows it.
#include <QString>

// "<what> bu programda kurulu değil."
void KuruluDegil(const QString& what);
