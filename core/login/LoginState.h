#pragma once
// State of the login kept for the whole run, and the login's settings that are secrets or
// switches of the installation. Nothing of them is built into the program: the temporary
// password and the two reserved user codes are empty (none) until a site sets them.
#include <QString>

// The SOAP login service is used ([Login] "Sisteme Giris Web Servis Kullan Aktif"); the
// reserved codes switch it for the run.
extern bool WebLoginAktif;
// A SOAP login succeeded and no logout followed.
extern bool WebOturumuAcik;
// The last login attempt succeeded.
extern bool GirisYapildi;
// The user code of the last successful login in this run.
extern QString SonKullanici;
// Of the logged-in user, until the program ends: GOREVI, MASRAFMERKEZLERI, OZELKODLAR.
extern QString KullaniciGorevi;
extern QString KullaniciMasrafMerkezleri;
extern QString KullaniciOzelKodlari;

// Back to the start values (a test's fresh start).
void LoginDurumunuSifirla();

// Settings of section [Login].
inline constexpr const char* GeciciSifreAyari = "Gecici Sifre";
inline constexpr const char* WebGirisKapatmaKoduAyari = "Web Servis Girisini Kapatan Kullanici Kodu";
inline constexpr const char* WebGirisAcmaKoduAyari = "Web Servis Girisini Acan Kullanici Kodu";
inline constexpr const char* WebKullaniciGrubuAyari = "Web Servis Ile Eklenen Kullanici Grubu";
inline constexpr const char* IlkKullaniciAyari = "Sifresini Belirlemesi Gereken Ilk Kullanici";

// The typed password is the temporary password. The setting holds its digest (a value
// still in the clear is compared once and replaced by its digest); the comparison ignores
// case, as the login's upper-case edits do. Empty setting: there is none.
bool GeciciSifreMi(const QString& typed);
// Stores the temporary password as a digest (empty: none).
void GeciciSifreYaz(const QString& plain);
// The typed user code (upper-cased) is the reserved code that turns the web login off /
// on. An empty setting never matches.
bool WebGirisiKapatmaKoduMu(const QString& code);
bool WebGirisiAcmaKoduMu(const QString& code);
