/*
 * Brings the USER table to the shape the login needs, converts clear passwords and creates the
 * first rows. Each one-time step is gated by a setting that becomes "1" only after its work, so a
 * step that throws stays due and must be able to run again. Columns are added before the
 * statements that fill them. FSDM and its DB must exist before anything here reaches db().
 */
#include "core/login/KullaniciTablosu.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/login/KullaniciSifresi.h"
#include "core/login/LoginState.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/StdTables.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"

namespace {

const QString kGuncelleme = QStringLiteral("Guncelleme");
const QString kUser = QStringLiteral("USER");
// The gates of the login's two one-time upgrades.
const QString kCokluCalismaAnahtari = QStringLiteral("User Tablosu CokluCalisma");
const QString kAltiGuncellendiAnahtari = QStringLiteral("User Tablosu 6Guncellendi");

TNorvaneDB& db() { return *FSDM->DB; }

// Runs f inside a transaction of DB (the caller's when one is open).
template <class F>
void inTransaction(F&& f) {
  // False means the caller already has a transaction open. Then neither commit nor rollback
  // happens here, and the rethrown exception leaves the undoing to that caller.
  const bool began = db().StartTrans();
  try {
    f();
    if (began) db().CommitTrans();
  } catch (...) {
    if (began) db().RollbackTrans();
    throw;
  }
}

}  // namespace

void KullaniciTablosunuHazirla() { StdTables::CreateMissing(db(), {StdTables::User()}); }

void KullaniciTablosuAcilisGuncellemesi() {
  AlanEkle(kUser, QStringLiteral("DEPARTID"), QStringLiteral("INT"));
  AlanEkle(kUser, QStringLiteral("MUHONAY"), QStringLiteral("INT"));
  AlanEkle(kUser, QStringLiteral("USERGRUPID"), QStringLiteral("INT"));
  AlanEkle(kUser, QStringLiteral("COKLUCALISMA"), QStringLiteral("TINYINT"));
  const QString& key = kCokluCalismaAnahtari;
  // Runs once, after the column exists. Rows that get a NULL later keep it, and the company login
  // reads NULL as 1 as well.
  if (ConfigOku(kGuncelleme, key, QStringLiteral("0")) == QLatin1String("0")) {
    SQLCalistir(QStringLiteral("UPDATE [USER] SET COKLUCALISMA=1 WHERE COKLUCALISMA IS NULL"));
    ConfigYaz(kGuncelleme, key, QStringLiteral("1"));
  }
}

void KullaniciTablosuGuncelle() {
  const QString& key = kAltiGuncellendiAnahtari;
  // A missing setting reads as "0" and lets the upgrade run; any other value ends it here.
  if (ConfigOku(kGuncelleme, key, QStringLiteral("0")) != QLatin1String("0")) return;
  if (db().engine() == SqlEngine::SqlServer) {
    AlanEkle(kUser, QStringLiteral("USERID"), QStringLiteral("int NOT NULL IDENTITY (1, 1)"));
    AlanEkle(kUser, QStringLiteral("QUVEL"), QStringLiteral("tinyint"));
  } else {
    // USERID is the identity the table was made with: one cannot be added later.
    SQLCalistirSessiz(QStringLiteral("ALTER TABLE [USER] ADD MUHONAY INT"));
    SQLCalistirSessiz(QStringLiteral("ALTER TABLE [USER] ADD QUVEL SMALLINT"));
  }
  EksikAlanlariEkle(StdTables::User());
  // Only NULL is filled, so a user whose column already holds 0 keeps it.
  for (const char* col : {"QUVEL", "DEVEVE", "PERSONEL", "MUHASEBE"})
    SQLCalistirSessiz(QStringLiteral("UPDATE [USER] SET %1=1 WHERE %1 IS NULL ").arg(QString::fromLatin1(col)));
  SQLCalistirSessiz(QStringLiteral("ALTER TABLE [USER] ADD ESIFRESI NVARCHAR(50)"));
  ConfigYaz(kGuncelleme, key, QStringLiteral("1"));
}

// Answers from the settings held in memory only. When they are not kept there the answer is false,
// which then does not prove the upgrades are done. A key that is absent or not "1" counts as
// waiting.
bool KullaniciTablosuGuncellemesiBekliyor() {
  if (!ParametreleriHafizadaTut) return false;
  for (const QString* key : {&kCokluCalismaAnahtari, &kAltiGuncellendiAnahtari}) {
    QString v;
    if (!ConfigHafizadanOku(kGuncelleme, *key, v) || v != QLatin1String("1")) return true;
  }
  return false;
}

void KullaniciSifreleriniGuncelle() {
  const QString key = QStringLiteral("User Sifreler Guncellendi");
  // Here the default is "1", unlike the other gates: a missing setting means nothing to convert,
  // and only a stored "0" starts the work.
  if (!SifrelerSifreli || ConfigOku(QStringLiteral("Sistem"), key, QStringLiteral("1")) != QLatin1String("0")) return;
  struct Row {
    QVariant id;
    QString sifre;
  };
  // The rows are collected first, so the SELECT is finished before the same table is updated.
  QList<Row> rows;
  {
    QSqlQuery q = db().Exec(QStringLiteral("SELECT USERID,SIFRESI,SIFRESIFRELI FROM [USER] WHERE ISNULL(SIFRESI,'')<>'' AND "
                                           "ISNULL(SIFRESIFRELI,0)=0"));
    while (q.next())
      // A digest is never a clear password, whatever its flag says.
      if (!SifreOzetiMi(q.value(1).toString())) rows.push_back({q.value(0), q.value(1).toString()});
  }
  // All rows change together or none do. Written rows carry SIFRESIFRELI 1, so a repeated run does
  // not pick them up again.
  inTransaction([&] {
    for (const Row& r : rows) KullaniciSifresiniYaz(r.id, r.sifre);
  });
  ConfigYaz(QStringLiteral("Sistem"), key, QStringLiteral("1"));
}

int KullaniciSayisi() {
  QSqlQuery q = db().Exec(QStringLiteral("SELECT COUNT(*) FROM [USER] "));
  // Returning 0 instead would make IlkKullaniciyiEkle take the table for empty.
  if (!q.next()) throw EError(QStringLiteral("Kullanıcı sayısı okunamadı"));
  return q.value(0).toInt();
}

bool IlkKullaniciyiEkle(const QString& langCode) {
  if (KullaniciSayisi() != 0) return false;
  inTransaction([&] {
    // GENEL is the group row (YGRUBU 1) that the user S below names in GRUBU. In both inserts the
    // outer join with U.KODU IS NULL adds nothing when the code is already there.
    SQLCalistirSessiz(QStringLiteral(
        "INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,DEVEVE,STOK,SANTRAL,POS,MUHASEBE,QUVEL,PERSONEL,RAPORLAR,"
        "SATINALMA,TICSET,HALVENOR)SELECT U2.* FROM  (SELECT 'GENEL' KODU,'GENEL' ADI,7 YETKISI,1 YGRUBU,1 SUBEID,1 "
        "DEVEVE,1 STOK,1 SANTRAL,1 POS,1 MUHASEBE,1 QUVEL,1 PERSONEL,1 RAPORLAR,1 SATINALMA,1 TICSET,1 HALVENOR  ) U2 "
        "LEFT OUTER JOIN [USER] U ON U2.KODU = U.KODU WHERE U.KODU IS NULL "));
    SQLCalistir(QStringLiteral("INSERT INTO [USER] (KODU,ADI,DIL,GRUBU,YETKISI,SUBEID,DEVEVE,QUVEL,PERSONEL,YGRUBU,MUHONAY) "
                               "SELECT U2.* FROM  (SELECT 'S' KODU,'Supervisor' ADI,") +
                SQLTirnak(langCode) +
                QStringLiteral("DIL, 'GENEL' GRUBU, 7 YETKISI, 1 SUBEID, 1 DEVEVE, 1 QUVEL, 1 PERSONEL, 0 YGRUBU, 7 MUHONAY ) "
                               "U2 LEFT OUTER JOIN [USER] U ON U2.KODU = U.KODU WHERE U.KODU IS NULL "));
  });
  // Neither insert sets SIFRESI, so the code is remembered for IlkKullaniciSifreBelirlemeli to
  // recognise the user without a password.
  ConfigYaz(QStringLiteral("Login"), QString::fromUtf8(IlkKullaniciAyari), QStringLiteral("S"));
  return true;
}

bool IlkKullaniciSifreBelirlemeli(const QString& code, const QString& storedPassword) {
  // A stored password settles it, so the setting need not be cleared afterwards. With "S"
  // remembered and nothing stored, typing "s" gives true.
  if (!storedPassword.isEmpty()) return false;
  const QString first = ConfigOku(QStringLiteral("Login"), QString::fromUtf8(IlkKullaniciAyari), QString());
  return !first.isEmpty() && first.compare(code, Qt::CaseInsensitive) == 0;
}

void ModulYetkileriniHazirla() {
  const QString section = QStringLiteral("Yetkilendirme");
  if (AyarAcik(ConfigOku(section, QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"), QStringLiteral("0")))) {
    const QString key = QStringLiteral("Modul Bazinda Giris Yetkisi On Hazirlik Yapildi v2");
    if (ConfigOku(section, key, QStringLiteral("0")) == QLatin1String("0")) {
      inTransaction([] {
        for (const char* m : {"QUVEL", "DEVEVE", "POS", "HALVENOR", "PERSONEL"}) {
          const QString c = QString::fromLatin1(m);
          db().Exec(QStringLiteral("UPDATE [USER] SET %1=1 WHERE %1 IS NULL").arg(c));
          // Keeps the restriction from shutting everyone out of a module: values 0, 0, 0 all
          // become 1, while 0, 1, 0 stay as they are. It follows the NULL fill, so it acts only
          // when every row holds something other than 1.
          db().Exec(QStringLiteral("UPDATE [USER] SET %1=1 WHERE NOT EXISTS (SELECT 1 FROM [USER] U WHERE U.%1=1)").arg(c));
        }
      });
      ConfigYaz(section, key, QStringLiteral("1"));
    }
  }
  if (AyarAcik(ConfigOku(section, QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede"), QStringLiteral("0")))) {
    const QString key = QStringLiteral("Modul Bazinda Yetki Seviyesi On Hazirlik Yapildi v1");
    if (ConfigOku(section, key, QStringLiteral("0")) == QLatin1String("0")) {
      inTransaction([] {
        // Module levels start from the general one: YETKISI 5 with a NULL YETKISIPOS gives 5, and
        // a level already set is kept.
        for (const char* m : {"YETKISIOTEL", "YETKISIPOS", "YETKISIQUVEL", "YETKISIPERSONEL", "YETKISIHALVENOR"})
          db().Exec(QStringLiteral("UPDATE [USER] SET %1=YETKISI WHERE %1 IS NULL").arg(QString::fromLatin1(m)));
      });
      ConfigYaz(section, key, QStringLiteral("1"));
    }
  }
}

// A new record starts with the same YETKISI that IlkKullaniciyiEkle gives its rows.
void tUserNewRecord(TDDSet& ds) { ds.FieldByName(QStringLiteral("YETKISI"))->SetAsInteger(7); }
