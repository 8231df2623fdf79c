/*
 * Opens report definitions for viewing or design and starts the tool's main window. The runner
 * enters through YeniRaporFormati, which looks for a definition matching an .RPR file and shows
 * it, or builds one from the file and opens it for design. The lookup tries the local database
 * first, then the central report server, and saves what it finds there locally. Connections come
 * from FSDM unless the caller passes its own.
 */
#include "reporttool/ReportingToolShow.h"

#include <QApplication>
#include <QFileInfo>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/RaporSunucusu.h"
#include "core/msg/Messages.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "reports/designs/RaporTablosu.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/filter/ReportingToolFilter.h"
#include "reporttool/tree/ReportingToolMain.h"
#include "reporttool/viewer/ReportingToolPreview.h"

namespace {
}  // namespace

void ShowReport(const QString& guid, TNorvaneDB* connection, TNorvaneDB* listConnection) {
  auto def = std::make_unique<TNrvReportDesigner>();
  TNorvaneDB* db = connection ? connection : (FSDM ? FSDM->DB : nullptr);
  def->SetCnn(db);
  if (listConnection) {
    def->SetCnnList(listConnection);
    // A list connection with a different connection string means the definitions live in another
    // database, so its name is set as well.
    if (db && listConnection->ConnectionString != db->ConnectionString) def->SetDBName(QStringLiteral("STD_REPORTS"));
  } else {
    def->SetCnnList(FSDM ? FSDM->DB : nullptr);
  }
  // A definition that could not be read was already reported: nothing more to say.
  if (!def->LoadReport(guid, true)) return;
  auto frame = std::make_unique<TfrmFilter>();
  // f stays valid after the move below because def then holds the frame.
  TfrmFilter* f = frame.get();
  f->PrepareFilter(def.get());
  def->SetFrameFilter(std::move(frame));
  if (def->GetSql().trimmed().isEmpty()) {
    MesajGoster(QStringLiteral("Raporun Sql i yok!"));
    return;
  }
  if (TFReportingToolFilter::ShowFilterForm(f, true)) {
    // Read before the call, since the order in which arguments are evaluated is not fixed and def
    // could already be moved from.
    const TNrvReportTypes kind = def->SelectedReportType;
    TFReportingToolPreview::ShowReport(std::move(def), f, kind);
  }
}

// Either a server file or a non-blank name in the ini is enough; the ini is consulted only when
// there is no file.
bool NorvaneRaporSunucusuTanimli() {
  if (!NorvaneRaporSunucusuDosyasi().isEmpty()) return true;
  DatabaseIniKoru();
  return !DatabaseIniOku(QStringLiteral("NORVANE Rapor Sunucusu"), QStringLiteral("Server Name"), QString()).trimmed().isEmpty();
}

// With ACopy false only the local database is searched. Null means nothing was found, no server is
// defined, or a server error was already shown.
std::unique_ptr<TNrvReportDesigner> GetReportDesignerByRprName(const QString& rprName, bool ACopy) {
  TNorvaneDB* local = FSDM ? FSDM->DB : nullptr;
  auto found = TNrvReportDesigner::GetByRprName(RaporModulKodu, local, rprName, QStringLiteral("DUDEREVIDO"), true);
  if (found || !ACopy) return found;
  if (!FSDM || !NorvaneRaporSunucusuTanimli()) return nullptr;
  try {
    found = TNrvReportDesigner::GetByRprName(RaporModulKodu, FSDM->dbNORVANE, rprName, QStringLiteral("STD_REPORTS"), true);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    MesajGoster(QStringLiteral("Rapor sunucusuna ulaşılamadı: ") + HataMetni(e));
    return nullptr;
  }
  if (!found) return nullptr;
  // Connections and database name must point to the local side before SaveReport, or the copy
  // would be aimed at the server it came from.
  found->SetCnn(local);
  found->SetCnnList(local);
  found->SetDBName(QStringLiteral("DUDEREVIDO"));
  found->SetNew(true);
  found->SaveReport();
  return found;
}

void ShowReportingTool() {
  if (!FSDM) return;
  if (!NorvaneRaporSunucusuTanimli()) {
    MesajGoster(QStringLiteral("Merkezi rapor sunucusu tanımlı değil (Database.ini, [NORVANE Rapor Sunucusu])."));
    return;
  }
  TFReportingToolMain::ShowReports(FSDM->DB, RaporModulKodu, FSDM->UserG, FSDM->dbNORVANE, QStringLiteral("STD_REPORTS"));
}

void YeniRaporFormati(const QString& rprFullPath) {
  // Backslashes are turned first because QFileInfo splits on them only on Windows; the temporary
  // QString keeps the caller's path unchanged.
  const QString name = QFileInfo(QString(rprFullPath).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  auto def = GetReportDesignerByRprName(name, true);
  if (!def) {
    // None yet: made from the file and designed in the tool; freed when the window returns.
    auto made = TNrvReportDesigner::CreateNewReportFromRprFile(RaporModulKodu, rprFullPath);
    if (!made) return;
    made->SetCnn(FSDM ? FSDM->DB : nullptr);
    TFReportingToolMain::DesignReport(made.get(), QStringLiteral("DUDEREVIDO"));
    return;
  }
  // The definition is loaded afresh by its id. The list connection is passed only when it differs
  // from the main one; null makes ShowReport use FSDM->DB.
  ShowReport(GuidText(def->ReportId()), def->Cnn(), def->CnnList() != def->Cnn() ? def->CnnList() : nullptr);
}
