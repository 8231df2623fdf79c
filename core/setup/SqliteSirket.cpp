/*
 * Creates a company as a new SQLite file and registers it in the setup database.
 * SqliteDatabaseYarat first checks the mode, the name and the file, then points the shared FSDM
 * connections at the new file, builds the tables and lets SirketKaydet write the company row last.
 * Because that row comes last, a failure in an earlier step leaves no company registered. Settings
 * are written only once the whole build has succeeded.
 */
#include "core/setup/SqliteSirket.h"

#include <QFile>
#include <QFileInfo>

#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBilgiSor.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/StdTables.h"
#include "core/setup/BaglantiMetni.h"
#include "core/setup/DatabaseIniYazici.h"
#include "core/setup/KurulumVeritabani.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"

namespace {

// Text that is no whole number becomes NULL, so "null", "" and "1.5" all give NULL while " 3 "
// gives 3.
QVariant numberOrNull(const QString& v) {
  bool ok = false;
  const qlonglong n = v.trimmed().toLongLong(&ok);
  return ok ? QVariant(n) : QVariant();
}

// SQLite can keep companion files beside the database; one left behind could be taken for part of
// a later database of the same name. The connection must be closed first, since Windows does not
// delete an open file.
void removeDatabaseFile(const QString& file) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QString::fromLatin1(suffix));
}

}  // namespace

QString SqliteSirketDosyasi(const QString& name) { return QStringLiteral("DB\\") + name + QStringLiteral(".sqlite"); }

void SirketKaydet(TNorvaneDB& setup, const QString& name, const QString& connectionString, const QString& vers,
                  const QString& modul) {
  setup.EnsureConnected();
  setup.Exec(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS,QUVELVERSION,MODUL) VALUES (?,?,?,?)"),
             {name, SifresizBaglantiCumlesi(connectionString), numberOrNull(vers), numberOrNull(modul)});
}

bool SqliteDatabaseYarat(const QString& skIn, const QString& Vers, const QString& Modul) {
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  BaglantiAyarlariOku();
  // The setup connection follows the mode; a file company on a server's setup database is no company.
  if (SQLServerModu) HataGoster(QStringLiteral("SQLite Modu Gereklidir."));
  QString SK = skIn;
  if (SK.isEmpty()) SK = BilgiSor(QStringLiteral("Şirket Adını Giriniz "));
  SK = SK.trimmed();
  if (SK.isEmpty()) return false;
  // The name becomes a file name: nothing but a plain name gets there.
  if (!GecerliVeritabaniAdi(SK))
    HataGoster(QStringLiteral("Veritabanı adı yalnızca harf, rakam ve alt çizgi içerebilir: ") + SK);
  // The setup database and the others the system keeps beside a company file are no company.
  for (const char* own : {"DUDEREVIDO", "AUTOLOG", "STD_REPORTS"})
    if (SK.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
      HataGoster(QStringLiteral("Bu ad sistemin kendi veritabanına ayrılmıştır: ") + SK);
  const QString rel = SqliteSirketDosyasi(SK);
  const QString file = Paths::local(rel);
  // This check stands before the try block, so the cleanup there can only delete a file this call
  // made.
  if (QFileInfo::exists(file)) HataGoster(QStringLiteral("Bu veritabanı zaten mevcut!"));
  if (!Paths::ensureFolder(QFileInfo(file).absolutePath()))
    throw EError(QStringLiteral("Klasör oluşturulamadı: ") + QFileInfo(file).absolutePath());

  // Read before the new file exists: if the configured name is this very file, it still counts as
  // missing here.
  const QString configured = VeriTabaniDosyasiOku();
  const bool hadFile = !configured.isEmpty() && QFileInfo(Paths::local(configured)).isFile();

  TNorvaneDB& db = *FSDM->DB;
  db.Close();
  FSDM->DBSetup->Close();
  SecilenBaglantiCumlesi.clear();
  SecilenVeritabani = rel;
  try {
    // Creation is allowed for this one Open and switched off again on both paths.
    db.AllowCreate = true;
    try {
      db.Open();
    } catch (...) {
      db.AllowCreate = false;
      throw;
    }
    db.AllowCreate = false;
    TabloKontrol(StdTables::Sayaclar(), &db);
    TabloKontrol(StdTables::Config(), &db);
    TabloModuluKontrol(StdTables::Company(), &db);
    FSDM->DatabaseGenelBakimYapilmali = true;
    KurulumTabloModulu();
    SirketKaydet(*FSDM->DBSetup, SK, db.ConnectionString, Vers, Modul);
  } catch (...) {
    db.Close();
    removeDatabaseFile(file);
    SecilenVeritabani.clear();
    throw;
  }
  // The question is asked only when the configured file existed; otherwise the new file is written
  // without asking.
  if (!hadFile || Onayla(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")))
    VeriTabaniDosyasiYaz(rel);
  DurumSatiriniYaz();
  return true;
}
