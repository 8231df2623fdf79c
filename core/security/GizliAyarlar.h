#pragma once
// The settings that hold a secret, each of one kind, listed in one place. Whoever shows,
// logs or writes a setting asks here how its value is kept:
// - an operation or system password is kept as a digest (SifreAyariDegeri) and only ever
//   compared, never read back;
// - a credential the program sends to a peer (FTP, mail, SMS) must be read back, so it is
//   kept in the family's scrambled form (MetinKaristir) and read through KimlikAyariOku;
// - any other key whose name holds a password word is masked but written as typed, since
//   its readers expect the value itself.
#include <QList>
#include <QPair>
#include <QString>

enum class GizliAyarTuru { Acik, IslemSifresi, Kimlik, Gizli };

GizliAyarTuru GizliAyarTuruBul(const QString& section, const QString& key);
// The settings named above (section, key), each once; a card type's own password ([Sistem]
// its name + " Kart Sifresi") and any key with a password word are secrets beside them.
QList<QPair<QString, QString>> BilinenGizliAyarlar();
inline bool GizliAyarMi(const QString& section, const QString& key) {
  return GizliAyarTuruBul(section, key) != GizliAyarTuru::Acik;
}

// What a secret setting shows in place of its value.
inline constexpr const char* GizliAyarMaskesi = "*****";

// The one rule of every list over the settings table, on screen and in every output: the
// value column "VALUESTR" of a row whose section and key name a secret (null pointers: the
// list does not carry them, so it stays hidden) shows the mask; an empty value stays empty.
inline bool GizliDegerSutunu(const QString& field) { return field.compare(QLatin1String("VALUESTR"), Qt::CaseInsensitive) == 0; }
inline QString GizliDegerMaskesi(const QString& value, const QString* section, const QString* key, bool* masked) {
  *masked = !(section && key && !GizliAyarMi(*section, *key));
  return *masked && !value.isEmpty() ? QString::fromUtf8(GizliAyarMaskesi) : value;
}

// The stored form of a value typed for the setting: a digest for a password (empty stays
// empty: the operation is open), the marked scrambled form for a credential, the text otherwise.
// A credential with a character the scrambler cannot write raises EError.
QString GizliAyarSaklanacakDeger(const QString& section, const QString& key, const QString& typed);

// A credential's value as the peer needs it. This program stores a credential marked as its
// own scrambled form; a value without the mark comes from an older program and is read as
// scrambled only when it is what the scrambling writes of a typed password (at least nine
// digits, every group of three a keyboard letter), otherwise as it stands.
QString KimlikAyariOku(const QString& section, const QString& key, const QString& def = {});
void KimlikAyariYaz(const QString& section, const QString& key, const QString& plain);

// The credentials the program sends (section, key).
inline constexpr const char* FtpAyarBolumu = "ftp params";
inline constexpr const char* FtpSifreAyari = "password II";
