#include "core/login/LoginState.h"

#include "core/config/Config.h"
#include "core/security/OperationPasswords.h"
#include "platform/sql/SqliteExtensions.h"

bool WebLoginAktif = false;
bool WebOturumuAcik = false;
bool GirisYapildi = false;
QString SonKullanici;
QString KullaniciGorevi;
QString KullaniciMasrafMerkezleri;
QString KullaniciOzelKodlari;

void LoginDurumunuSifirla() {
  WebLoginAktif = false;
  WebOturumuAcik = false;
  GirisYapildi = false;
  SonKullanici.clear();
  KullaniciGorevi.clear();
  KullaniciMasrafMerkezleri.clear();
  KullaniciOzelKodlari.clear();
}

namespace {
const QString kLoginSection = QStringLiteral("Login");

QString loginSetting(const char* key) { return ConfigOku(kLoginSection, QString::fromUtf8(key), QString()); }

// A secret setting: its digest or, as an older site left it, the clear value, which is
// moved to its digest after it matched once.
bool matchesSecret(const char* key, const QString& value) {
  const QString stored = loginSetting(key);
  if (stored.isEmpty() || value.isEmpty()) return false;
  // A clear value compares in the form the digest is made of: upper case.
  const bool digest = SifreOzetiMi(stored);
  if (!SifreEslesir(digest ? stored : SqliteExtensions::turkishUpper(stored), value)) return false;
  if (!digest) ConfigYaz(kLoginSection, QString::fromUtf8(key), SifreOzeti(value));
  return true;
}
}  // namespace

bool GeciciSifreMi(const QString& typed) { return matchesSecret(GeciciSifreAyari, SqliteExtensions::turkishUpper(typed)); }

void GeciciSifreYaz(const QString& plain) {
  ConfigYaz(kLoginSection, QString::fromUtf8(GeciciSifreAyari),
            plain.isEmpty() ? QString() : SifreOzeti(SqliteExtensions::turkishUpper(plain)));
}

bool WebGirisiKapatmaKoduMu(const QString& code) {
  return matchesSecret(WebGirisKapatmaKoduAyari, SqliteExtensions::turkishUpper(code));
}

bool WebGirisiAcmaKoduMu(const QString& code) {
  return matchesSecret(WebGirisAcmaKoduAyari, SqliteExtensions::turkishUpper(code));
}
