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

// A credential this program writes is the mark and the scrambled text: it reads back as
// written whatever it holds, digits included.
const QChar kKimlikIsareti = QLatin1Char('~');

// A character of a password typed on a Turkish keyboard: printable ASCII and the Turkish letters.
bool klavyeHarfi(QChar c) {
  static const QString turkce = QString::fromUtf8("ÇçĞğİıÖöŞşÜü");
  return (c.unicode() >= 0x20 && c.unicode() <= 0x7E) || turkce.contains(c);
}

// A credential without the mark was stored by an older program, scrambled or in the clear; it
// is taken as scrambled only when it is what the scrambling writes of a typed password (three
// characters at least, every one a keyboard letter), so a numeric code of up to eight digits, or
// one whose groups of three are no letters ("482913", "100200300"), goes out as it stands.
QString kimlikDegeri(const QString& stored) {
  QString plain;
  if (stored.startsWith(kKimlikIsareti)) return MetinCoz(stored.mid(1), plain) ? plain : stored;
  if (stored.size() < 9 || !MetinCoz(stored, plain)) return stored;
  for (QChar c : plain)
    if (!klavyeHarfi(c)) return stored;
  return plain;
}

// The stored form of a credential; EError for a character the scrambling cannot write. The
// older programs' form where it reads back as typed (they read it too), else the marked one.
QString kimlikSaklanan(const QString& key, const QString& plain) {
  if (plain.isEmpty()) return plain;
  QString out;
  if (!MetinKaristir(plain, out)) throw EError(QString::fromUtf8("Şifrede saklanamayan bir karakter var: ") + key);
  return kimlikDegeri(out) == plain ? out : kKimlikIsareti + out;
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

QList<QPair<QString, QString>> BilinenGizliAyarlar() {
  QList<QPair<QString, QString>> out;
  for (const Anahtar& a : kIslemSifreleri) out.append({QString::fromUtf8(a.section), QString::fromUtf8(a.key)});
  for (const Anahtar& a : kKimlikler) out.append({QString::fromUtf8(a.section), QString::fromUtf8(a.key)});
  out.append({QStringLiteral("Sistem"), QString::fromUtf8(KarsiKodAyari)});
  return out;
}

QString GizliAyarSaklanacakDeger(const QString& section, const QString& key, const QString& typed) {
  switch (GizliAyarTuruBul(section, key)) {
    case GizliAyarTuru::IslemSifresi:
      return SifreAyariDegeri(typed);
    case GizliAyarTuru::Kimlik:
      return kimlikSaklanan(key, typed);
    default:
      return typed;
  }
}

QString KimlikAyariOku(const QString& section, const QString& key, const QString& def) {
  return kimlikDegeri(ConfigOku(section, key, kimlikSaklanan(key, def)));
}

void KimlikAyariYaz(const QString& section, const QString& key, const QString& plain) {
  ConfigYaz(section, key, GizliAyarSaklanacakDeger(section, key, plain));
}
