#pragma once
// The upload access code that lets a user send report files to the FTP server:
// [Sistem] "Upload Erisim Kodu", four digits kept as a digest like the operation
// passwords. An empty setting means nobody uploads.
#include <QString>

// Asks the code masked in a box of that caption and prompt (never the system password's
// words: the code is another secret) and compares it; false on cancel, a wrong code or no
// code set.
bool UploadErisimKoduSor(const QString& caption, const QString& prompt);
bool UploadErisimKoduDogru(const QString& typed);
// Stores a new code; raises EError unless it is four digits (empty: uploading is closed).
void UploadErisimKoduYaz(const QString& plain);

inline constexpr const char* UploadErisimKoduAyari = "Upload Erisim Kodu";
