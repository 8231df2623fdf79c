#pragma once
// The upload access code of the installation: report designs and files go to the family's
// service or FTP site only after it was typed. It is kept in [Sistem] UploadErisimKoduAyari
// as a digest like the operation passwords; empty means that this installation uploads
// nothing.
#include <QString>

inline constexpr const char* UploadErisimKoduAyari = "Upload Erisim Kodu";

// Asks for the code, masked ("Upload Şifresi", "Şifreyi Girin"); true only when it was
// typed right. An unset code asks nothing and answers false.
bool UploadErisimKoduSor();
