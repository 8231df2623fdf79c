/*
 * Finds the logged-in user's code in the newly connected database, compares the two stored
 * passwords and only then copies the row into the session globals and the connection. The branch
 * comes last, from a query of its own, once the user query is finished. The false returns all come
 * before the first assignment, so a refused user leaves the session as it was.
 */
#include "core/setup/KullaniciDenetimi.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/schema/SchemaRoutines.h"
#include "core/security/OperationPasswords.h"

namespace {

// A column the table lacks gives an invalid QVariant, which then reads as an empty text or 0
// instead of failing.
QVariant field(const QSqlQuery& q, const char* name) {
  const int i = q.record().indexOf(QString::fromLatin1(name));
  return i < 0 ? QVariant() : q.value(i);
}

// Clears the branch first, so an id that is no number or has no row leaves it empty instead of
// keeping the previous database's branch.
void subeYenile(TNorvaneDB& db, const QVariant& subeId) {
  db.eSUBEID.clear();
  SubeID.clear();
  SubeKodu.clear();
  SubeAdi.clear();
  bool ok = false;
  const qlonglong id = subeId.toLongLong(&ok);
  if (!ok || !TabloVar(QStringLiteral("SUBELER"), &db)) return;
  QSqlQuery q = db.Exec(QStringLiteral("SELECT SUBEID, SUBEKODU, SUBEADI FROM SUBELER WHERE SUBEID = ?"), {id});
  if (!q.next()) return;
  SubeID = q.value(0).toString();
  db.eSUBEID = SubeID;
  SubeKodu = q.value(1).toString();
  SubeAdi = q.value(2).toString();
}

}  // namespace

bool KayitliSifrelerUyar(const QString& stored, const QString& loginStored) {
  if (stored == loginStored) return true;
  const bool storedDigest = SifreOzetiMi(stored);
  // Two digests, or two clear texts, that differ cannot verify each other; only a mixed pair goes
  // on.
  if (storedDigest == SifreOzetiMi(loginStored)) return false;
  const QString digest = storedDigest ? stored : loginStored;
  const QString plain = storedDigest ? loginStored : stored;
  return !plain.isEmpty() && SifreEslesir(digest, plain);
}

bool KullaniciYenidenDenetle() {
  if (!FSDM || FSDM->User.isEmpty()) return false;
  TNorvaneDB& db = *FSDM->DB;
  db.EnsureConnected();
  if (!TabloVar(QStringLiteral("USER"), &db)) return false;
  // USER is a reserved word in T-SQL, hence the quoted name.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM ") + db.dialect().quoteIdentifier(QStringLiteral("USER")) +
                            QStringLiteral(" WHERE KODU = ?"),
                        {FSDM->User});
  // KODU compares without case; the user is the row with exactly this code.
  while (q.next()) {
    if (field(q, "KODU").toString() != FSDM->User) continue;
    if (!KayitliSifrelerUyar(field(q, "SIFRESI").toString(), FSDM->UserSifre)) return false;
    const QString grubu = field(q, "GRUBU").toString();
    FSDM->UserG = grubu.isEmpty() ? FSDM->User : grubu;
    FSDM->UserName = field(q, "ADI").toString();
    KullaniciSeviyesi = field(q, "YETKISI").toInt();
    const QVariant id = field(q, "USERID");
    FSDM->UserID = id.toString();
    db.eUserID = id.toInt();
    const QVariant sube = field(q, "SUBEID");
    q.finish();
    subeYenile(db, sube);
    return true;
  }
  return false;
}
