#pragma once
// The card number rule: the typed text without the blanks around it, read as a whole
// number of at most 18 digits and written back in decimal ("00042" is 42). A sign, a
// letter, a blank inside or a longer number is refused.
#include <QString>
#include <optional>

// The number in its stored form; nullopt for a refused text (an empty one included).
std::optional<QString> KartNoOku(const QString& typed);
// The refusal shown for a typed text that is no card number.
QString KartNoHataMetni(const QString& typed);
// KartNoOku, or the error box with KartNoHataMetni (and the operation ends).
QString KartNoNormallestir(const QString& typed);
