/*
 * Compares a fixed list of eight front-office names with what a database holds, by two routes. An
 * open connection is asked name by name through its dialect; an SQLite file is read through a
 * separate handle and judged by the set of its names. A set with CONFIG in it passes whatever else
 * is absent. For a file, an empty result therefore means no objection, not proof that the objects
 * are there.
 */
#include "core/setup/OnBuroTablolari.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/VeritabaniHatasi.h"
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

namespace {

// The names of the tables and views of an SQLite file, upper case, read through an
// immutable handle: no lock, no journal, no side file. False when it cannot be read.
bool sqliteNesneleri(const QString& file, QSet<QString>* names) {
  // The path is percent-encoded because SQLite parses it as a URI: a space becomes %20 and a
  // question mark in a file name %3F, so only the appended one starts the parameters.
  const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "?immutable=1";
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a handle that has to be released; closing a null one does
    // nothing.
    sqlite3_close(h);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type IN ('table','view')", -1, &st, nullptr) ==
            SQLITE_OK;
  int rc = SQLITE_DONE;
  // Only SQLITE_DONE means that all rows were read. Any other end makes the result false, so a
  // partial list is not judged.
  while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
    names->insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toUpper());
  ok = ok && rc == SQLITE_DONE;
  // The statement goes first, since sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(st);
  sqlite3_close(h);
  return ok;
}

}  // namespace

QStringList SqliteSirketDosyasiEksikleri(const QString& file) {
  const QFileInfo fi(file);
  if (!fi.isFile()) return {};
  // A file of zero bytes is a valid SQLite database without tables, so all eight names are
  // missing.
  if (fi.size() == 0) return OnBuroNesneleri();
  if (!VeritabaniHatasi::SqliteBaslikDenetle(file).isEmpty()) return {};  // the engine's damage message
  // Another connection is writing: what it wrote is in the log, which an immutable read
  // does not see.
  if (QFileInfo(file + QStringLiteral("-wal")).size() > 0) return {};
  QSet<QString> names;
  if (!sqliteNesneleri(file, &names)) return {};
  return SirketNesneleriEksikleri(names);
}

QStringList SirketNesneleriEksikleri(const QSet<QString>& names) {
  // CONFIG alone settles it: {CONFIG} gives an empty list, while {RES, STOK} gives the other six
  // names. The comparison is exact, hence the need for upper case.
  if (names.contains(QStringLiteral("CONFIG"))) return {};
  QStringList missing;
  for (const QString& n : OnBuroNesneleri())
    if (!names.contains(n)) missing << n;
  return missing;
}

QString SirketVeritabaniDegilMesaji(const QString& file, const QStringList& missing) {
  return QStringLiteral("Veritabanı dosyası bir şirket veritabanı değil, kullanılmadı: %1\r\n"
                        "Ön büro tabloları eksik: %2.\r\n"
                        "Ön büro programının veritabanını seçiniz; yeni bir veritabanı veri kaynağı ekranında "
                        "yaratılır.")
      .arg(QDir::toNativeSeparators(file), missing.join(QStringLiteral(", ")));
}

