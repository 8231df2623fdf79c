#pragma once
// Operation passwords ([Sistem] <operation key>), the system password ([Sistem]
// "Sistem Şifresi") and the challenge/response lock of the design tools.
//
// Passwords are kept as salted PBKDF2 digests, "$pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".
// A value still stored in the clear is accepted once and then replaced by its digest; an
// empty value means the operation is open.
#include <QString>

// The operation may go on: the stored password is empty, or it was typed correctly.
// def is the caller's built-in password, used (as a digest) when the key is missing.
bool SifreSor(const QString& key, const QString& def = {});
// The system password was typed (an empty one accepts only an empty entry).
bool SistemSifresiSor();
// Shows a random number n and asks for the counter code; true when code + n equals the
// counter-code constant ([Sistem] KarsiKodAyari, default KarsiKodVarsayilan).
bool KarsiKodSor();

// Writes a password setting of [Sistem] as a digest (empty stays empty: open).
void SifreAyariYaz(const QString& key, const QString& plain);
// The stored form SifreAyariYaz writes, for those who write the row themselves.
QString SifreAyariDegeri(const QString& plain);

inline constexpr const char* SistemSifresiAyari = "Sistem Şifresi";
inline constexpr const char* KarsiKodAyari = "Güvenlik Karşı Kod Sabiti";
inline constexpr int KarsiKodVarsayilan = 73159;
inline constexpr const char* SifreYetkiYokMesaji = "Bu İşlemi Yapmak İçin Yetkiniz Yok !";

// The digest form of plain (fresh salt each call).
QString SifreOzeti(const QString& plain, int iterations = 50000);
// stored is in the digest form.
bool SifreOzetiMi(const QString& stored);
// typed matches stored, which is a digest or (legacy) the password in the clear.
bool SifreEslesir(const QString& stored, const QString& typed);
