// TNrvReportDesigner: the central report store (server copy) and the tool's two tables.
#include <QLabel>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/RaporSunucusu.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "core/security/OperationPasswords.h"
#include "core/security/UploadErisimKodu.h"
#include "platform/ui/DialogHost.h"
#include "reporttool/definition/NrvReportDesigner.h"

namespace {

// The installation's upload access code; an empty setting allows no upload.
bool uploadCodeMatches(const QString& typed) { return UploadErisimKoduDogru(typed); }

// Each call opens a connection of its own, set up before Open. The caller owns it, so it is
// released when the caller's scope ends, also on an exception.
std::unique_ptr<TNorvaneDB> centralConnection() {
  auto db = std::make_unique<TNorvaneDB>(QStringLiteral("RaporSunucusu"));
  NorvaneRaporSunucusuAyarla(*db);
  db->Open();
  return db;
}

}  // namespace

// The id is parsed and written out again, so the quotes hold the program's own GUID form and not
// the raw argument.
QString TNrvReportDesigner::ServerCopySql(const QString& guidText) {
  const QUuid id = ParseGuid(guidText);
  return QStringLiteral("SELECT [GUID] FROM STD_REPORTS..RT_REPORTS WHERE GUID = '%1' ").arg(GuidText(id));
}

bool TNrvReportDesigner::isThereServerCopy() {
  auto db = centralConnection();
  TSqlCursor c = db->Query(ServerCopySql(GuidText(FReportId)));
  const bool found = c.next();
  c.finish();
  return found;
}

// SaveReport does the writing: FCnn and FDBName point to the central store while it runs, which
// makes listConnection return FCnn and SaveReport take its central branch. A dialog left without a
// code, or a wrong code, ends the call before the connection is opened.
void TNrvReportDesigner::SaveReportToKavroServer() {
  QString typed;
  {
    TFSifreGir dlg;
    dlg.setWindowTitle(QStringLiteral("Rapor Şifresi"));
    dlg.Label1->setText(QStringLiteral("Lütfen sunucuya göndermek için şifreyi girin."));
    DialogHost::instance().exec(&dlg);
    if (!dlg.SifreGirildi) return;
    typed = dlg.Sifre;
  }
  if (!uploadCodeMatches(typed)) {
    MesajGoster(QStringLiteral("Hatalı şifre girildi!"));
    return;
  }
  // SaveReport clears FNew and FDesigned when it succeeds, yet the local row is still unwritten.
  // With FNew lost, the next local save of a new definition would find no row and throw.
  TNorvaneDB* const cnn = FCnn;
  const QString dbName = FDBName;
  const bool isNewNow = FNew;
  const bool designed = FDesigned;
  const auto restore = [&] {
    FDBName = dbName;
    FCnn = cnn;
    FNew = isNewNow;
    FDesigned = designed;
  };
  try {
    auto central = centralConnection();
    FCnn = central.get();
    FDBName = QStringLiteral("STD_REPORTS");
    SaveReport();
    // Restored before the close, so FCnn does not keep pointing to the connection being closed. If
    // Close throws, restore runs again with the same values, which changes nothing.
    restore();
    central->Close();
  } catch (...) {
    restore();
    throw;
  }
}

QStringList TNrvReportDesigner::DBBakimSql(bool missingUserRights, bool missingReports) {
  QStringList out;
  for (const TableDef& t : {SetupTables::RtUserRights(), SetupTables::RtReports()}) {
    // Leaves out a table that is already there: with missingUserRights false and missingReports
    // true only the statement for RT_REPORTS comes out.
    if (t.name == QLatin1String("RT_USERRIGHTS") ? !missingUserRights : !missingReports) continue;
    out << SchemaSql::TabloYarat(t.name, t.primaryKey, SchemaSql::KolonTanimlari(t));
  }
  return out;
}

void TNrvReportDesigner::DBBakim(TNorvaneDB* Cnn) {
  // The tables belong to the setup database, whichever connection reached the tool.
  TNorvaneDB* db = FSDM && FSDM->DBSetup ? FSDM->DBSetup : Cnn;
  if (!db) throw EError(QStringLiteral("Rapor tabloları için bağlantı yok."));
  db->EnsureConnected();
  const bool rights = !TabloVar(QStringLiteral("RT_USERRIGHTS"), db);
  const bool reports = !TabloVar(QStringLiteral("RT_REPORTS"), db);
  if (db->engine() == SqlEngine::SqlServer) {
    for (const QString& stmt : DBBakimSql(rights, reports)) db->Exec(stmt);
  } else {
    for (const TableDef& t : {SetupTables::RtUserRights(), SetupTables::RtReports()}) {
      if (t.name == QLatin1String("RT_USERRIGHTS") ? !rights : !reports) continue;
      if (!TabloYarat(t, db)) throw EError(QStringLiteral("%1 tablosu oluşturulamadı.").arg(t.name));
    }
  }
  // The work was done over db, so a different connection handed in by the caller has to be told
  // separately.
  if (Cnn && Cnn != db) Cnn->SchemaChanged();
}
