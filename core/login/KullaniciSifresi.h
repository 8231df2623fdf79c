#pragma once
// Passwords of table USER.
//
// A password is stored as a salted digest (SifreOzeti) of its compared form: upper case
// when the family keeps scrambled passwords (SifrelerSifreli: the scrambled form was
// always compared upper-cased against the typed text), as typed otherwise. SIFRESIFRELI is
// 1 on a digest row, so programs of the family that scramble clear rows leave it alone.
// Rows written by older programs hold the scrambled (SifrelerSifreli) or the clear form;
// they are verified the old way, and the login then rewrites them as digests.
//
// [Sistem] "Kullanici Sifreleri Eski Bicimde" = "1" (default "0") keeps writing the old
// form for sites whose USER table is shared with older programs that read it.
#include <QString>

class TNorvaneDB;

inline constexpr const char* EskiBicimAyari = "Kullanici Sifreleri Eski Bicimde";
bool KullaniciSifreleriEskiBicimde();

// The form a typed password is compared in (upper case under SifrelerSifreli).
QString KarsilastirmaBicimi(const QString& plain);

// What a row stores for a password. An empty password stays empty. Raises EError when
// the old scrambled form cannot hold one of its characters.
struct KullaniciSifreKaydi {
  QString SIFRESI;
  bool SIFRESIFRELI = false;
};
KullaniciSifreKaydi KullaniciSifreKaydiYap(const QString& plain);

// typed matches the stored value (digest, scrambled or clear). A scrambled value that does
// not unscramble matches nothing, not even an empty entry.
bool KullaniciSifresiDogru(const QString& stored, const QString& typed);
// The stored value is an older form (non-empty and no digest).
bool EskiBicimdeSifre(const QString& stored);

// Writes the row's password (by USERID) in the form KullaniciSifreKaydiYap gives; returns
// what was stored.
QString KullaniciSifresiniYaz(const QVariant& userId, const QString& plain);
// SIFRESI wide enough for a digest (SQL Server; SQLite keeps any length). Once per run.
void SifreAlaniniGenislet(TNorvaneDB& db);
