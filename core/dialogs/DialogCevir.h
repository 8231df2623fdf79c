#pragma once
// The translation hook the small dialogs share.
#include <QString>

// The text in the user's language (unchanged until the dictionary is installed).
QString DialogCevir(const QString& text);
