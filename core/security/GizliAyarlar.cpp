#include "core/security/GizliAyarlar.h"

#include "core/audit/AuditLog.h"
#include "core/config/Config.h"
#include "core/security/OperationPasswords.h"
#include "core/util/Scrambler.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/Errors.h"

namespace {

struct Anahtar {
  const char* section;
  const char* key;
};

// Operation passwords of [Sistem], asked through SifreSor.
const Anahtar kIslemSifreleri[] = {
    {"Sistem", SistemSifresiAyari},
    {"Sistem", "FR Rapor Tasarım"},
    {"Sistem", "Raporlama Şifresi"},
    {"Sistem", "Rapor Tasarıma Giriş Şifresi"},
    {"Sistem", "Ek Filitre Şifresi"},
    {"Sistem", "İnternetten Güncelleme Şifreniz"},
    {"Sistem", "İnternete Yükleme Şifreniz"},
    {"Sistem", "Bmfuc Emhpo Bmqgehat"},
    {"Sistem", "Ucretsiz Kart Sifresi"},
    {"Sistem", "Anlik Kart Yapma Sifresi"},
    {"Sistem", "Kart Ucreti Iptal Sifresi"},
    {"Sistem", "Personel Kart Sifresi"},
    {"Sistem", "Upload Erisim Kodu"},
};
// Every card type has its own: the type's name and this ending.
const char* const kKartSifresiSonu = " Kart Sifresi";

// Credentials sent to a peer.
const Anahtar kKimlikler[] = {
    {"MailServer", "Mail Server Password"},
    {"Rapor Mail", "Mail Server Password"},
    {"SMS", "SMS Şifre"},
    {FtpAyarBolumu, FtpSifreAyari},
    {"Ceviri", "Ceviri Servis Anahtari"},
};

// Settings compare as the database does: Turkish, case-insensitive.
QString kat(const QString& s) { return SqliteExtensions::turkishUpper(s.trimmed()); }

bool listede(const Anahtar* first, const Anahtar* last, const QString& s, const QString& k) {
  for (const Anahtar* a = first; a != last; ++a)
    if (kat(QString::fromUtf8(a->section)) == s && kat(QString::fromUtf8(a->key)) == k) return true;
  return false;
}

}  // namespace

GizliAyarTuru GizliAyarTuruBul(const QString& section, const QString& key) {
  const QString s = kat(section), k = kat(key);
  if (listede(std::begin(kIslemSifreleri), std::end(kIslemSifreleri), s, k)) return GizliAyarTuru::IslemSifresi;
  if (s == kat(QStringLiteral("Sistem")) && k.endsWith(kat(QString::fromUtf8(kKartSifresiSonu))))
    return GizliAyarTuru::IslemSifresi;
  if (listede(std::begin(kKimlikler), std::end(kKimlikler), s, k)) return GizliAyarTuru::Kimlik;
  if (GizliAyar(key) || k == kat(QString::fromUtf8(KarsiKodAyari))) return GizliAyarTuru::Gizli;
  return GizliAyarTuru::Acik;
}

QString GizliAyarSaklanacakDeger(const QString& section, const QString& key, const QString& typed) {
  switch (GizliAyarTuruBul(section, key)) {
    case GizliAyarTuru::IslemSifresi:
      return SifreAyariDegeri(typed);
    case GizliAyarTuru::Kimlik: {
      QString out;
      if (!typed.isEmpty() && !MetinKaristir(typed, out))
        throw EError(QString::fromUtf8("Şifrede saklanamayan bir karakter var: ") + key);
      return out;
    }
    default:
      return typed;
  }
}

QString KimlikAyariOku(const QString& section, const QString& key, const QString& def) {
  const QString stored = ConfigOku(section, key, def.isEmpty() ? QString() : MetinKaristir(def));
  QString plain;
  if (MetinCoz(stored, plain)) return plain;
  return stored;
}

void KimlikAyariYaz(const QString& section, const QString& key, const QString& plain) {
  ConfigYaz(section, key, GizliAyarSaklanacakDeger(section, key, plain));
}
