#pragma once
// Machine translation of dictionary entries through a REST translation service (its v2
// "language/translate/v2" interface). The address and the key are settings of CONFIG
// [Ceviri], empty until a site sets them; the key is a credential, kept scrambled, and never
// appears in a text, a log or an error.
#include <QString>

inline constexpr const char* CeviriAyarBolumu = "Ceviri";
inline constexpr const char* CeviriAdresAyari = "Ceviri Servis Adresi";
inline constexpr const char* CeviriAnahtarAyari = "Ceviri Servis Anahtari";
inline constexpr const char* CeviriZamanAsimiAyari = "Ceviri Zaman Asimi (ms)";

// Raises EError with a clear text when the address or the key is not set.
void CeviriAyarlariniDenetle();
// The translation of text from source to target; empty when any of them is empty or the
// service gave no translation. A failed request (a refusal, no answer within the time-out)
// raises EError with the HTTP status and the service's own message, never the address.
QString TranslateOnline(const QString& source, const QString& target, const QString& text);
// The text as one query value: UTF-8, every byte but the unreserved ones percent-encoded
// ("+" as "%2B", "%" as "%25"); letters keep their case.
QString PercentEncodeTurkish(const QString& text);
// data.translations[0].translatedText of the service's JSON reply; empty when missing.
QString ExtractTranslatedText(const QString& reply);
