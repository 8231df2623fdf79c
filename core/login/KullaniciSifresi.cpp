/*
 * Builds, checks and writes the passwords of USER rows. KullaniciSifreKaydiYap picks the form to
 * store, KullaniciSifresiDogru tells the stored forms apart before comparing, and
 * KullaniciSifresiniYaz widens the column when needed and updates the row. SifrelerSifreli steers
 * both storing and checking, so both must run under the same value.
 */
#include "core/login/KullaniciSifresi.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/schema/SchemaRoutines.h"
#include "core/security/OperationPasswords.h"
#include "core/util/Scrambler.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/Errors.h"

namespace {
constexpr int kSifreAlaniGenisligi = 200;
bool g_sifreAlaniHazir = false;
}  // namespace

bool KullaniciSifreleriEskiBicimde() {
  return ConfigOku(QStringLiteral("Sistem"), QString::fromUtf8(EskiBicimAyari), QStringLiteral("0")) ==
         QLatin1String("1");
}

QString KarsilastirmaBicimi(const QString& plain) {
  return SifrelerSifreli ? SqliteExtensions::turkishUpper(plain) : plain;
}

KullaniciSifreKaydi KullaniciSifreKaydiYap(const QString& plain) {
  KullaniciSifreKaydi k;
  // The empty record is written by KullaniciSifresiniYaz as NULL with SIFRESIFRELI 0.
  if (plain.isEmpty()) return k;
  if (!KullaniciSifreleriEskiBicimde()) {
    // Case must be settled before hashing, as a digest cannot be folded later: under
    // SifrelerSifreli "abc" is digested as "ABC".
    k.SIFRESI = SifreOzeti(KarsilastirmaBicimi(plain));
    k.SIFRESIFRELI = true;
    return k;
  }
  if (SifrelerSifreli) {
    if (!MetinKaristir(plain, k.SIFRESI)) throw EError(QStringLiteral("Yeni şifrenizde kullanılamayan bir karakter var!"));
    k.SIFRESIFRELI = true;
  } else {
    k.SIFRESI = plain;
  }
  return k;
}

bool EskiBicimdeSifre(const QString& stored) { return !stored.isEmpty() && !SifreOzetiMi(stored); }

bool KullaniciSifresiDogru(const QString& stored, const QString& typed) {
  // Digests are tested first, or MetinCoz would be given one as scrambled text. typed is passed on
  // as given, without KarsilastirmaBicimi.
  if (SifreOzetiMi(stored)) return SifreEslesir(stored, typed);
  QString compared = stored;
  if (SifrelerSifreli && !stored.isEmpty()) {
    if (!MetinCoz(stored, compared)) return false;
    compared = SqliteExtensions::turkishUpper(compared);
  }
  return SifreEslesir(compared, typed);
}

void SifreAlaniniGenislet(TNorvaneDB& db) {
  if (g_sifreAlaniHazir || db.engine() != SqlEngine::SqlServer) return;
  QString type;
  int length = 0;
  bool notNull = false;
  {
    // The inner block ends this query before the column is altered on the same connection.
    QSqlQuery q = db.Exec(SchemaSql::KolonUzunluklari(QStringLiteral("USER")));
    while (q.next()) {
      if (q.value(0).toString().compare(QLatin1String("SIFRESI"), Qt::CaseInsensitive) != 0) continue;
      type = q.value(1).toString();
      length = q.value(2).toInt();
      // Whether the column allows NULL is read so that Genislet can be told to keep it.
      notNull = q.value(3).toString().trimmed().toUpper() == QLatin1String("NO");
    }
  }
  // -1 is MAX: never narrower.
  if (!type.isEmpty() && length > 0 && length < kSifreAlaniGenisligi)
    db.Exec(SchemaSql::Genislet(QStringLiteral("USER"), QStringLiteral("SIFRESI"), type, kSifreAlaniGenisligi, notNull));
  g_sifreAlaniHazir = true;
}

QString KullaniciSifresiniYaz(const QVariant& userId, const QString& plain) {
  TNorvaneDB& db = *FSDM->DB;
  const KullaniciSifreKaydi k = KullaniciSifreKaydiYap(plain);
  // The column must be wide enough before the UPDATE puts a digest in it; the older forms skip
  // this.
  if (SifreOzetiMi(k.SIFRESI)) SifreAlaniniGenislet(db);
  db.Exec(QStringLiteral("UPDATE ") + db.dialect().quoteIdentifier(QStringLiteral("USER")) +
              QStringLiteral(" SET SIFRESI = ?, SIFRESIFRELI = ? WHERE USERID = ?"),
          {k.SIFRESI.isEmpty() ? QVariant() : QVariant(k.SIFRESI), k.SIFRESIFRELI ? 1 : 0, userId});
  return k.SIFRESI;
}
