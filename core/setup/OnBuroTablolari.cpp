#include "core/setup/OnBuroTablolari.h"

#include <QSqlQuery>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlRoutines.h"

namespace {
TNorvaneDB& conn(TNorvaneDB* db) {
  if (db) return *db;
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  return *FSDM->DB;
}
}  // namespace

QStringList OnBuroNesneleri() {
  return {QStringLiteral("REZKISI"), QStringLiteral("RES"),   QStringLiteral("CIN"),
          QStringLiteral("FOLYOISL"), QStringLiteral("STOK"), QStringLiteral("PTARIH"),
          QStringLiteral("QFOLYOISL"), QStringLiteral("QFO4_FOLYOISL")};
}

QStringList EksikOnBuroNesneleri(TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  db.EnsureConnected();
  QStringList missing;
  for (const QString& name : OnBuroNesneleri()) {
    QSqlQuery q = db.Exec(db.dialect().tableExistsSql(name));
    if (!q.next()) missing << name;
  }
  return missing;
}

QString EksikOnBuroMesaji(const QStringList& missing, const QString& database) {
  return QStringLiteral("Şirket veritabanında (%1) ön büro tabloları eksik: %2.\r\n"
                        "Kart masası bu tablolar olmadan çalışamaz; ön büro programının veritabanını seçiniz.")
      .arg(database, missing.join(QStringLiteral(", ")));
}

void OnBuroTablolariniDenetle(TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  const QStringList missing = EksikOnBuroNesneleri(&db);
  if (!missing.isEmpty()) HataGoster(EksikOnBuroMesaji(missing, BaglantiVeritabaniAdi(db)));
}
