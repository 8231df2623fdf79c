// The analysis form's output: printing the pivot, exports, saved layouts and the SQL text.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include "core/data/DDSet.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/util/Utils.h"
#include "forms/analysis/AnalizBaski.h"
#include "forms/analysis/AnalizDosyaAdi.h"
#include "forms/analysis/AnalizFiltresi.h"
#include "forms/analysis/AnalizListesi.h"
#include "forms/analysis/AnalizSatirlari.h"
#include "forms/analysis/StdAnaliz2.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/ModelRowSource.h"
#include "platform/ini/IniFile.h"
#include "platform/pivot/PivotExport.h"
#include "platform/pivot/PivotFlatModel.h"
#include "platform/pivot/PivotView.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

// Saving and loading a list layout both use these two names. Renaming either leaves the layout
// files already on disk without a matching section or key.
const QString kListeBolumu = QStringLiteral("DBG");
const QString kFiltreAnahtari = QStringLiteral("Filtre");

}  // namespace

// ---------------------------------------------------------------- SQL

void TFStdAnaliz2::mnuShowSQLClick() { MesajGoster(tDBG->CommandText.isEmpty() ? tDBG->ComposeSelect() : tDBG->CommandText); }

// ---------------------------------------------------------------- print

void TFStdAnaliz2::BBGruplamaClick() {
  // The printed pivot carries no field areas; the page header names the analysis and the
  // conditions of the last report run.
  const std::shared_ptr<rpt::PreparedReport> pages =
      TAnalizBaski::Hazirla(DBPG->model()->grid(), windowTitle(), RaporKosullari);
  rpt::ReportPreview preview(pages, this);
  preview.setObjectName(QStringLiteral("dxStdPrinterLink1"));
  DialogHost::instance().exec(&preview);
}

// ---------------------------------------------------------------- export

void TFStdAnaliz2::BBAltBilgiClick() { DisaAktar(DisaAktarimTuru::Excel); }

// writeExport throws when it fails, so lastExport_ and the opener are reached only with a file
// that was written. After a failure lastExport_ still names the previous export.
void TFStdAnaliz2::DisaAktar(DisaAktarimTuru kind) {
  const QString ext = kind == DisaAktarimTuru::Excel ? QStringLiteral("xlsx")
                      : kind == DisaAktarimTuru::Html ? QStringLiteral("html")
                                                      : QStringLiteral("txt");
  // The pivot after the caption, the list after the caption with "List".
  const QString base = PivotSayfasinda() ? windowTitle() : windowTitle() + QStringLiteral("List");
  // With the caption "Stok" and the list in front, a text export asks for a name from the base
  // "StokList" and the extension "txt".
  const QString path = AnalizDosyaAdi::Benzersiz(DisaAktarimKlasoru(), base, ext);
  writeExport(kind, path);
  lastExport_ = path;
  // The opener is a replaceable static and may be empty; calling an empty std::function would
  // throw std::bad_function_call.
  if (DosyaAcici) DosyaAcici(path);
}

// Each branch leaves its outcome in ok and error, and the one check at the end turns a false into
// the exception that stops DisaAktar.
void TFStdAnaliz2::writeExport(DisaAktarimTuru kind, const QString& path) {
  QString error;
  bool ok = false;
  if (PivotSayfasinda()) {
    const PivotGrid& grid = DBPG->model()->grid();
    if (kind == DisaAktarimTuru::Html) {
      ok = PivotExport::writeHtml(grid, path, windowTitle(), &error);
    } else if (kind == DisaAktarimTuru::Metin) {
      ok = PivotExport::writeText(grid, path, &error);
    } else {
      // The spreadsheet writer wants columns and rows, so the pivot is first flattened into a
      // plain table. columns, modelColumns and kinds are filled in step and must stay parallel:
      // entry c of each describes flat column c.
      PivotFlatModel flat(DBPG->model());
      QList<GridColumn> columns;
      QList<int> modelColumns;
      QList<GridColumnKind> kinds;
      for (int c = 0; c < flat.columnCount(); ++c) {
        GridColumn col;
        col.caption = flat.headerData(c, Qt::Horizontal).toString();
        // The name comes from the position, so two columns with the same caption still differ: the
        // third column is "C2".
        col.fieldName = QStringLiteral("C%1").arg(c);
        col.kind = PivotAlanKolonTuru(PivotFieldKind(flat.headerData(c, Qt::Horizontal, PivotModel::KindRole).toInt()));
        col.modelColumn = c;
        columns.append(col);
        modelColumns.append(c);
        kinds.append(col.kind);
      }
      // rows refers to flat by pointer, so flat has to outlive the export call below.
      ModelRowSource rows(&flat, modelColumns, kinds);
      GridExportOptions options;
      options.title = windowTitle();
      ok = GridExporter::exportFile(GridExportFormat::Xlsx, path, columns, rows, options, {}, &error);
    }
  } else {
    // This branch also serves the chart page, from which the list may never have been visited and
    // so never bound. Binding it here gives the export its rows.
    SayfayiBagla(PC->indexOf(TabDetay));
    GridExportOptions options;
    options.title = windowTitle();
    const GridExportFormat format = kind == DisaAktarimTuru::Excel ? GridExportFormat::Xlsx
                                    : kind == DisaAktarimTuru::Html ? GridExportFormat::Html
                                                                    : GridExportFormat::TextTab;
    ok = GridExporter::exportGrid(*DBG, format, path, DataGrid::RowScope::All, options, {}, &error);
  }
  if (!ok) throw EError(QStringLiteral("Dosya yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(path), error));
}

// ---------------------------------------------------------------- layouts

void TFStdAnaliz2::BBGFilitreClick() {
  if (!Onayla(QStringLiteral("Analiz Tasarımı Saklanacak ; Emin misiniz ?"))) return;
  const bool pivot = PivotSayfasinda();
  QString file = pivot ? PivotKlasoru() : ListeKlasoru();
  KaydetDosyasiSor(QString(), QStringLiteral("Dizaynı Kaydet"), file);
  // file went into the dialog holding the folder. A value that is empty or still a folder
  // therefore means that no file was chosen.
  if (file.isEmpty() || QFileInfo(file).isDir()) return;
  // The second question comes only for an existing file, and declining it leaves that file
  // untouched.
  if (QFileInfo::exists(file) &&
      !Onayla(QFileInfo(file).fileName() + QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
    return;
  QString error;
  if (pivot) {
    if (!DBPG->model()->layout().save(file, &error)) throw EError(QStringLiteral("Tasarım kaydedilemedi: ") + error);
    return;
  }
  // From the chart page it is the list's layout that is saved, so the list must be bound first.
  SayfayiBagla(PC->indexOf(TabDetay));
  IniFile ini(file);
  // Sections the object already holds are dropped, so keys of an older layout cannot mix with the
  // new one.
  for (const QString& s : ini.sections()) ini.eraseSection(s);
  DBG->saveLayout(ini, kListeBolumu);
  // The filter goes as text into the same section as the grid's layout; dxBarButton7Click reads it
  // back from there separately.
  ini.writeString(kListeBolumu, kFiltreAnahtari, AnalizFiltresi::Sakla(DBG->filter()));
  if (!ini.save()) throw EError(QStringLiteral("Tasarım kaydedilemedi: ") + ini.errorString());
}

void TFStdAnaliz2::dxBarButton7Click() {
  const bool pivot = PivotSayfasinda();
  QString file = pivot ? PivotKlasoru() : ListeKlasoru();
  AcDosyasiSor(QString(), QStringLiteral("Dizaynı Yükle"), file);
  if (file.isEmpty() || QFileInfo(file).isDir()) return;
  QString error;
  if (pivot) {
    PivotLayout layout;
    // The file is read into a local layout first, so an unreadable one throws before the pivot on
    // screen is changed.
    if (!layout.load(file, &error)) throw EError(QStringLiteral("Tasarım okunamadı: ") + error);
    DBPG->model()->setLayout(layout);
    // The two boxes follow the loaded layout; otherwise they would go on showing the totals
    // setting of the previous one.
    BESatirGT->setChecked(layout.rowTotals);
    BEKolonGT->setChecked(layout.columnTotals);
    return;
  }
  SayfayiBagla(PC->indexOf(TabDetay));
  IniFile ini(file);
  // The grid is restored only if the file could be loaded; a failure of either step ends in the
  // same message.
  if (!ini.load() || !DBG->restoreLayout(ini, kListeBolumu))
    throw EError(QStringLiteral("Tasarım okunamadı: ") + QDir::toNativeSeparators(file));
  FilterCriteria filter;
  // When no filter can be read from the file, the current one is cleared, so a filter set before
  // loading does not stay on under the new layout.
  if (AnalizFiltresi::Oku(ini.readString(kListeBolumu, kFiltreAnahtari), &filter)) DBG->setFilter(filter);
  else DBG->clearFilter();
}
