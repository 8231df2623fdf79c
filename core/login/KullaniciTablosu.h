#pragma once
// Table USER as the login keeps it: its one-time upgrades, the first user of an empty
// table, the one-time preparations of the module rights and the data module's new-row
// handler of tUser.
#include <QString>

class TDDSet;

// The table from its description when the company database lacks it.
void KullaniciTablosunuHazirla();
// The columns the login form adds at creation, and COKLUCALISMA set once where null.
void KullaniciTablosuAcilisGuncellemesi();
// The upgrade of the login's show: once ([Guncelleme] "User Tablosu 6Guncellendi").
void KullaniciTablosuGuncelle();
// With scrambled passwords, once ([Sistem] "User Sifreler Guncellendi" = "0"): clear
// passwords are moved to the stored form (a digest; the scrambled form when the old form
// is kept).
void KullaniciSifreleriniGuncelle();
// True while the cache shows the login's one-time upgrades of USER not done yet (a new or
// older database); false when they are done or the settings are not kept in memory.
bool KullaniciTablosuGuncellemesiBekliyor();

// Number of rows of USER; a query that fails raises, it never reads as 0.
int KullaniciSayisi();
// The group "GENEL" and the user "S" without a password, in one transaction, when the
// table is empty; langCode is the language of "S". "S" must choose a password at its
// first login. True when they were made.
bool IlkKullaniciyiEkle(const QString& langCode);
// The user must choose a password now: the first user while it has none.
bool IlkKullaniciSifreBelirlemeli(const QString& code, const QString& storedPassword);

// The optional one-time preparations of [Yetkilendirme] (module entry flags and levels).
void ModulYetkileriniHazirla();

// tUser's new row: user level 7.
void tUserNewRecord(TDDSet& ds);
