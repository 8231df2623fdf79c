// TfrmDesign: its actions, the clipboard copy of a grid design and the clone.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlLiterals.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridPrintWriter.h"
#include "platform/grid/GridRowSource.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/definition/ReportGridColumn.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/dialogs/PageSetupDialog.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "reporttool/definition/ReportToolDM.h"
#include "reporttool/design/ReportingTableWizard.h"
#include "reporttool/ReportingToolShow.h"

namespace {

// mnuCopyAllClick writes this prefix followed by the GUID text, and CopyReportId looks for the
// same prefix, so copy and paste must keep sharing the constant.
const QString kCopyMarker = QStringLiteral("~copyReport:");

// Runs the preview as a modal dialog on the stack. The pages are held by shared pointer, so they
// live as long as the dialog needs them.
void showPages(const std::shared_ptr<rpt::PreparedReport>& pages, QWidget* parent) {
  rpt::ReportPreview pv(pages, parent);
  pv.setObjectName(QStringLiteral("frxPreview"));
  pv.setWindowTitle(pages->title);
  DialogHost::instance().exec(&pv);
}

}  // namespace

// Derives the enabled state of the actions from FDesigner, its designed flag, the length of its
// FastReport design and the clipboard. It reacts to nothing by itself, so code that changes one of
// these has to call it afterwards.
void TfrmDesign::UpdateActions() {
  const bool loaded = FDesigner != nullptr;
  // Falls to 0 without a definition, so the tests below never touch a null pointer.
  const int fr = loaded ? int(FDesigner->FastReportDesign.size()) : 0;
  ASaveReport->setEnabled(loaded && FDesigner->isDesigned());
  for (QAction* a : {AExecuteQuery, ASaveToServer, AUpdateFromServer, ACloneReport, AOpenRpr, ASqlWizard, AShowReport,
                     AShowGridPreview, APageSetup, AShowAsFR, AResetColumns, ABestFitAllColumns, AHideAllColumns,
                     AShowAllColumns, AFocusPreColumn, AFocusNextColumn, AMoveColumnLeft, AMoveColumnRight})
    a->setEnabled(loaded);
  // Creating needs a design shorter than 10, while editing and clearing need one longer than 0. A
  // size of 0 offers creating alone, 4 offers all four actions, and 200 offers editing and
  // clearing alone.
  ACreateFRDesing->setEnabled(loaded && fr < 10);
  ACreateFRDesingDM->setEnabled(loaded && fr < 10);
  ADesignFR->setEnabled(loaded && fr > 0);
  AClearFRDesign->setEnabled(loaded && fr > 0);
  mnuCopyAll->setEnabled(loaded);
  const QClipboard* cb = QApplication::clipboard();
  // Paste is offered when the clipboard text is the marker plus a readable GUID. mnuPasteClick
  // tests the text again, because the clipboard can change in between.
  mnuPaste->setEnabled(loaded && cb && !CopyReportId(cb->text()).isNull());
}

// Running the query can remove the inspected column, so the focus is worked out again and the
// inspector refilled.
void TfrmDesign::AExecuteQueryExecute() {
  ExecuteQuery();
  focusedColumnChanged();
}

void TfrmDesign::ASaveReportExecute() {
  if (!FDesigner || !FDesigner->isDesigned()) return;
  // The layout travels from the grid to the view and from there to the definition. Without the
  // read-back, widths or positions the user changed in the grid would be missing from the saved
  // design.
  readBackGrid();
  SaveGridDesign(FGridView.get(), *FDesigner);
  try {
    FDesigner->PreviewDesign = fReportToolDM()->CompPrinterLink1.Save();
  } catch (const EAbort&) {
    // An abort ends the whole save. Other standard exceptions drop just the page design, and
    // PreviewDesign keeps the value it had.
    throw;
  } catch (const std::exception&) {
    // the page design is not worth the save
  }
  FDesigner->SaveReport();
  // Cleared after the save has returned: if SaveReport throws, the definition still counts as
  // changed and saving stays enabled.
  FDesigner->SetDesigned(false);
  UpdateActions();
  if (OnReportSaved) OnReportSaved(FDesigner);
}

// Sends the current grid layout along with the definition. The designed flag is left alone, so a
// pending save to the definition's own database is still pending afterwards.
void TfrmDesign::ASaveToServerExecute() {
  if (!FDesigner) return;
  readBackGrid();
  SaveGridDesign(FGridView.get(), *FDesigner);
  FDesigner->SaveReportToKavroServer();
}

// Replaces the shown definition with its central copy by pointing the same object at the central
// database for one read, then restoring its connections and showing it again.
void TfrmDesign::AUpdateFromServerExecute() {
  if (!FDesigner) return;
  TNrvReportDesigner* d = FDesigner;
  if (!d->isThereServerCopy()) throw EError(QStringLiteral("Sunucuda kopyası bulunamadı!"));
  // The grid lets go of its model before Q closes, and the column pointers are dropped before the
  // view that owns those columns is freed.
  cxGrid1->setOwner(nullptr);
  cxGrid1->setModel(nullptr);
  Q->Close();
  FSelectedCells.clear();
  FInspected = nullptr;
  FLastHitTest = {};
  FreeGridView(FGridView);
  TNorvaneDB* const cnn = d->Cnn();
  // A list connection equal to the main one is remembered as null, so the restore does not set it
  // as a separate connection.
  TNorvaneDB* const list = d->GetCnnList() == cnn ? nullptr : d->GetCnnList();
  const QString dbName = d->DBName();
  const bool designed = d->isDesigned();
  TNorvaneDB* central = FSDM ? FSDM->dbNORVANE : nullptr;
  bool loaded = false;
  try {
    if (!central) throw EError(QStringLiteral("Merkezi rapor sunucusu tanımlı değil."));
    // From here until the restore the definition points at the central database. Both ways out
    // must put back the connection, the list connection and the database name, or a later save
    // would go to the wrong place.
    d->SetCnn(central);
    d->SetCnnList(central);
    d->SetDBName(QStringLiteral("STD_REPORTS"));
    // A failed read shows its message and leaves the definition as it was.
    loaded = d->LoadReport(GuidText(d->ReportId()), false);
  } catch (...) {
    // Load gets the object that is already shown, so it asks no question about unsaved changes.
    // The flag is set before Load in case Load throws, and again after it in case showing the
    // definition altered it.
    d->SetCnn(cnn);
    d->SetCnnList(list);
    d->SetDBName(dbName);
    d->SetDesigned(designed);
    Load(d);
    d->SetDesigned(designed);
    UpdateActions();
    throw;
  }
  d->SetCnn(cnn);
  d->SetCnnList(list);
  d->SetDBName(dbName);
  if (loaded) {
    d->SetNew(false);
    Load(d);
    // What is shown now came from the central database and has not been written to the
    // definition's own one, so it counts as changed until it is saved.
    d->SetDesigned(true);
  } else {
    Load(d);
    d->SetDesigned(designed);
  }
  UpdateActions();
}

// Builds one INSERT ... SELECT that copies a report row inside the same table. Each column selects
// itself, except for GUID, TITLE and RPRNAME, which get new values.
QString TfrmDesign::CloneReportSql(const QString& dbName, const QString& newGuid, const QString& title,
                                   const QString& sourceGuid) {
  // The name goes into the statement without quotes, so it has to be a plain identifier. The GUIDs
  // are parsed and written out again by GuidText instead of being pasted in as received.
  if (!IsPlainIdentifier(dbName)) throw EError(QStringLiteral("Geçersiz veritabanı adı: %1").arg(dbName));
  const QUuid fresh = ParseGuid(newGuid), source = ParseGuid(sourceGuid);
  if (fresh.isNull() || source.isNull()) throw EError(QStringLiteral("Rapor yüklemedi. (Rapor Yok)"));
  // The copy carries exactly the columns named in this list. A column added to RT_REPORTS has to
  // be added here too, or its value is not taken over from the source row.
  QStringList cols{QStringLiteral("GUID"),     QStringLiteral("KULLANICI_ID"), QStringLiteral("SOL"),
                   QStringLiteral("UST"),      QStringLiteral("GENISLIK"),     QStringLiteral("YUKSEKLIK"),
                   QStringLiteral("BASLIK"),   QStringLiteral("MESAJ"),        QStringLiteral("SILINDI"),
                   QStringLiteral("RENK"),     QStringLiteral("GORUNURLUK"),   QStringLiteral("YENI_MI"),
                   QStringLiteral("TARIH"),    QStringLiteral("FIRMAID"),      QStringLiteral("STAKIPID"),
                   QStringLiteral("REPORTTYPE"), QStringLiteral("MODULEID"),   QStringLiteral("TITLE"),
                   QStringLiteral("SQL"),      QStringLiteral("GRIDDESIGN"),   QStringLiteral("FRDESIGN"),
                   QStringLiteral("PAGEDESIGN"), QStringLiteral("STYLESNAME"), QStringLiteral("DEFAULTFORMAT"),
                   QStringLiteral("PARENTID")};
  // Adds VIEW1 to VIEW5. The loops below do the same for VIEW1_TITLE to VIEW5_TITLE and
  // PIVOT_VIEW1 to PIVOT_VIEW5.
  for (int i = 1; i <= 5; ++i) cols << QStringLiteral("VIEW%1").arg(i);
  cols << QStringLiteral("ORDERNO");
  for (int i = 1; i <= 5; ++i) cols << QStringLiteral("VIEW%1_TITLE").arg(i);
  cols << QStringLiteral("PIVOTDESIGN");
  for (int i = 1; i <= 5; ++i) cols << QStringLiteral("PIVOT_VIEW%1").arg(i);
  cols << QStringLiteral("MASTERGUID") << QStringLiteral("KEYFIELDS") << QStringLiteral("RPRNAME");
  // Both lists grow together in one loop, which keeps target and source columns paired by
  // position. MESAJ gives [MESAJ] on both sides, while TITLE gives [TITLE] and the quoted new
  // title.
  QStringList into, from;
  for (const QString& c : cols) {
    into << QLatin1Char('[') + c + QLatin1Char(']');
    if (c == QLatin1String("GUID")) from << QLatin1Char('\'') + GuidText(fresh) + QLatin1Char('\'');
    else if (c == QLatin1String("TITLE")) from << SQLTirnak(title);
    else if (c == QLatin1String("RPRNAME")) from << QStringLiteral("NULL");
    else from << QLatin1Char('[') + c + QLatin1Char(']');
  }
  // The two dots leave out the schema, so the server uses the default one. A source GUID that
  // matches no row inserts nothing and raises no SQL error, which is why the caller checks the row
  // count.
  return QStringLiteral("INSERT INTO %1..RT_REPORTS (").arg(dbName) + into.join(QStringLiteral(", ")) +
         QStringLiteral(") SELECT ") + from.join(QStringLiteral(", ")) +
         QStringLiteral(" FROM %1..RT_REPORTS").arg(dbName) + QStringLiteral(" WHERE [GUID] = ") +
         QLatin1Char('\'') + GuidText(source) + QLatin1Char('\'');
}

// Copies the stored row, not the object in memory: changes that have not been saved yet are
// missing from the copy.
void TfrmDesign::ACloneReportExecute() {
  if (!FDesigner) return;
  QInputDialog dlg(this);
  dlg.setObjectName(QStringLiteral("RaporCogalt"));
  dlg.setWindowTitle(QStringLiteral("Rapor Çoğalt"));
  dlg.setLabelText(QStringLiteral("Yani oluşacak rapor için başlık yazınız"));
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setTextValue(QStringLiteral("Kopyası - ") + FDesigner->ReportCaption());
  dlg.setProperty("hostText", QStringLiteral("Yani oluşacak rapor için başlık yazınız"));
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return;
  QUuid fresh;
  NewGuid(fresh);
  // A null GUID means none could be made. Stopping here gives a clearer message than the one
  // CloneReportSql would raise for it.
  if (fresh.isNull()) throw EError(QStringLiteral("Yeni rapor numarası alınamadı."));
  const QString sql = CloneReportSql(FDatabaseName, GuidText(fresh), dlg.textValue(), GuidText(FDesigner->ReportId()));
  TNorvaneDB* list = FDesigner->GetCnnList();
  if (!list) throw EError(QStringLiteral("Rapor tanımları için bağlantı yok."));
  list->EnsureConnected();
  // One statement: it copies the row or nothing.
  QSqlQuery q = list->Exec(sql);
  // Zero rows means the source is not stored, as with a report that was never saved. Qt returns -1
  // when the count is unknown, and that passes as success.
  if (q.numRowsAffected() == 0) throw EError(QStringLiteral("Kopyalanacak rapor bulunamadı."));
  MesajGoster(QStringLiteral("Kopya rapor oluşturuldu!"));
}

void TfrmDesign::AOpenRprExecute() {
  // Unsaved changes are settled before the file is chosen, and a cancelled question ends the
  // import. By the time Load runs, its own check finds nothing left to ask.
  if (!FDesigner || !KaydedilmemisDegisiklikSor()) return;
  const QString master = FDesigner->MasterGuid().isNull() ? QString() : GuidText(FDesigner->MasterGuid());
  auto made = TNrvReportDesigner::CreateNewReportFromRprFile(FDesigner->Aktif_Modul, QString(), master);
  if (!made) return;
  // Saved where the definition shown is saved.
  made->SetCnn(FDesigner->Cnn());
  made->SetCnnList(FDesigner->CnnList());
  made->SetDBName(FDesigner->DBName());
  // The frame shows but does not own definitions: it keeps the imported one; an earlier
  // import goes once the new one is shown.
  std::unique_ptr<TNrvReportDesigner> earlier = std::move(FImported);
  // FDesigner may still point at the earlier import, and Load reads it on entry. The local pointer
  // keeps that object alive until Load has switched to the new one.
  FImported = std::move(made);
  Load(FImported.get());
}

void TfrmDesign::ASqlWizardExecute() {
  if (!FDesigner) return;
  QString sql;
  // A cancelled wizard and an empty statement both leave the memo as it is.
  if (!TFReportingTableWizard::ShowWizard(FDesigner->Cnn(), sql) || sql.isEmpty()) return;
  FMemo->setPlainText(sql);  // the memo's change handler takes it into the definition
}

// Passes the report's id and connections, not the definition object being edited here.
void TfrmDesign::AShowReportExecute() {
  if (!FDesigner) return;
  ShowReport(GuidText(FDesigner->ReportId()), FDesigner->Cnn(), FDesigner->GetCnnList());
}

// Prints the visible columns over all rows of the grid. The layout and title are those on screen,
// so the preview does not depend on a save.
void TfrmDesign::AShowGridPreviewExecute() {
  if (!FDesigner) return;
  readBackGrid();
  GridPageSetup& link = fReportToolDM()->CompPrinterLink1;
  GridPrintOptions po = link.PrintOptions();
  GridPrintWriter writer(po);
  GridExportOptions o;
  o.title = txtReportTitle->text();
  QString error;
  auto rows = cxGrid1->rowSource(DataGrid::RowScope::All);
  // The writer's report is used only after a successful export. A failure is raised with the
  // exporter's own text.
  if (!GridExporter::write(writer, cxGrid1->visibleColumns(), *rows, o, {}, &error))
    throw EError(QStringLiteral("Liste hazırlanamadı: ") + error);
  auto r = writer.report();
  r->title = o.title;
  rpt::ReportPreview pv(r, this);
  pv.setObjectName(QStringLiteral("CompPrinterLink1"));
  pv.setWindowTitle(r->title);
  DialogHost::instance().exec(&pv);
}

void TfrmDesign::APageSetupExecute() {
  if (!FDesigner) return;
  // This is the shared page setup that Load fills, the grid preview reads and ASaveReportExecute
  // stores. Accepting the dialog therefore marks the definition as changed.
  GridPageSetup& link = fReportToolDM()->CompPrinterLink1;
  if (PageSetupDialog::Edit(link, this)) markChanged();
}

// Shows the report through FastReport, from the stored design if it is longer than 10, else from
// one built out of the current grid.
void TfrmDesign::AShowAsFRExecute() {
  if (!FDesigner) return;
  TfReportToolDM* dm = fReportToolDM();
  readBackGrid();
  TDDSet* ado = FDesigner->GetAdoQuery();
  // The query is closed before its connection and text change. It is opened again further down,
  // once a design is ready, so a failed design costs no query run.
  ado->Close();
  ado->SetConnection(FDesigner->Cnn());
  ado->CommandText = FDesigner->GetSql();
  if (FDesigner->FastReportDesign.size() > 10) {
    QString error;
    if (!FDesigner->LoadFRDesign(*dm->frx, &error)) throw EError(error);
    dm->SetReportDesign(FDesigner);
  } else {
    dm->DBG = FGridView.get();
    // Passes false as the last argument where createDefaultDesign passes true. A false result ends
    // the action without a message of its own.
    const bool built = dm->ACreateFRDesingExecute(FDesigner, 0, false);
    dm->DBG = nullptr;
    if (!built) return;
  }
  ado->Open();
  auto out = std::make_shared<rpt::PreparedReport>();
  QString error;
  if (!dm->Prepare(out.get(), &error)) throw EError(error);
  showPages(out, this);
}

void TfrmDesign::ACreateFRDesingExecute() { createDefaultDesign(0); }

void TfrmDesign::ACreateFRDesingDMExecute() { createDefaultDesign(1); }

// Shared by both create actions, which differ in the kind they pass: 0 or 1.
void TfrmDesign::createDefaultDesign(int kind) {
  if (!FDesigner) return;
  readBackGrid();
  TfReportToolDM* dm = fReportToolDM();
  dm->DBG = FGridView.get();
  try {
    dm->ACreateFRDesingExecute(FDesigner, kind, true);
  } catch (...) {
    // DBG is a bare pointer to a view this frame owns and may free on the next Load, so it is
    // reset on the normal and the failing path alike.
    dm->DBG = nullptr;
    throw;
  }
  dm->DBG = nullptr;
  UpdateActions();
}

void TfrmDesign::ADesignFRExecute() {
  if (!FDesigner || FDesigner->FastReportDesign.isEmpty()) return;
  TfReportToolDM* dm = fReportToolDM();
  dm->SetReportDesign(FDesigner);
  QString error;
  // The stored design must be readable before the designer opens. If it is not, the loader's
  // message is raised and DBG has not been set yet.
  if (!FDesigner->LoadFRDesign(*dm->frx, &error)) throw EError(error);
  dm->DBG = FGridView.get();
  try {
    dm->Design();
  } catch (...) {
    dm->DBG = nullptr;
    throw;
  }
  dm->DBG = nullptr;
  UpdateActions();
}

// Clears the design in memory after a confirmation. The stored row keeps its design until the
// definition is saved.
void TfrmDesign::AClearFRDesignExecute() {
  if (!FDesigner || FDesigner->FastReportDesign.isEmpty()) return;
  if (!Onayla(QStringLiteral("Rapor tasarımını silmek istediğinizden emin misiniz ?"))) return;
  FDesigner->FastReportDesign.clear();
  markChanged();
}

// Drops the whole column design and lets ExecuteQuery build the columns afresh from the fields of
// the SQL.
void TfrmDesign::AResetColumnsExecute() {
  if (!FDesigner) return;
  if (FGridView) FGridView->ClearColumns();
  // The removed columns may still be selected, inspected or held by the last hit test, so those
  // pointers go before anything uses them.
  forgetRemovedColumns();
  FDesigner->FDefaultValues.clear();
  FDesigner->FDefaultValues2.clear();
  // ExecuteQuery loads the grid design from the definition, so a text left here would bring the
  // old layout back.
  FDesigner->GridDesign.clear();
  FDesigner->SummaryItems.clear();
  // With no columns in the grid, readBackGrid returns at once and ExecuteQuery cannot pick up the
  // old layout from the screen.
  cxGrid1->setColumns({});
  markChanged();
  ExecuteQuery();
  focusedColumnChanged();
}

void TfrmDesign::ABestFitAllColumnsExecute() {
  if (!FGridView) return;
  // The fitting happens in the grid, so the read-back follows it. Actions that change the view
  // instead read back first.
  cxGrid1->bestFitColumns();
  readBackGrid();
  markChanged();
}

void TfrmDesign::AHideAllColumnsExecute() {
  if (!FGridView) return;
  // Takes in what the user changed in the grid before the view is altered. Read afterwards, the
  // grid would undo the new Visible values; not read at all, bindGrid would overwrite the user's
  // changes.
  readBackGrid();
  for (int i = 0; i < FGridView->ColumnCount(); ++i) FGridView->Columns(i)->Visible = false;
  markChanged();
  bindGrid();
}

void TfrmDesign::AShowAllColumnsExecute() {
  if (!FGridView) return;
  readBackGrid();
  for (int i = 0; i < FGridView->ColumnCount(); ++i) FGridView->Columns(i)->Visible = true;
  markChanged();
  bindGrid();
}

void TfrmDesign::AFocusPreColumnExecute() {
  if (!FGridView) return;
  ReportGridColumn* c = FocusedColumn();
  const int at = c ? FGridView->IndexOf(c) : -1;
  // Stops at the first column without wrapping round. With no focused column the position is -1
  // and nothing moves.
  if (at > 0) SetFocusedColumn(FGridView->Columns(at - 1));
}

void TfrmDesign::AFocusNextColumnExecute() {
  if (!FGridView) return;
  ReportGridColumn* c = FocusedColumn();
  const int at = c ? FGridView->IndexOf(c) : -1;
  // The test for at >= 0 matters: with no focused column, -1 + 1 would pass as position 0.
  if (at >= 0 && at + 1 < FGridView->ColumnCount()) SetFocusedColumn(FGridView->Columns(at + 1));
}

void TfrmDesign::AMoveColumnLeftExecute() {
  if (!FGridView) return;
  readBackGrid();
  ReportGridColumn* c = FocusedColumn();
  const int at = c ? FGridView->IndexOf(c) : -1;
  if (at <= 0) return;
  // Positions count hidden columns too, so moving from 3 to 2 past a hidden column changes the
  // order without a visible effect.
  FGridView->SetIndex(c, at - 1);
  markChanged();
  bindGrid();
  // The pointer is still good because the column was moved, not made again. Focusing it lets the
  // next move act on the same column.
  SetFocusedColumn(c);
}

void TfrmDesign::AMoveColumnRightExecute() {
  if (!FGridView) return;
  readBackGrid();
  ReportGridColumn* c = FocusedColumn();
  const int at = c ? FGridView->IndexOf(c) : -1;
  // With 5 columns the last position is 4, and 4 + 1 >= 5 ends the action there.
  if (at < 0 || at + 1 >= FGridView->ColumnCount()) return;
  FGridView->SetIndex(c, at + 1);
  markChanged();
  bindGrid();
  SetFocusedColumn(c);
}

void TfrmDesign::reportIdButtonClick() {
  if (!FDesigner) return;
  // The text is a ready call such as ShowReport('GUID'), not the bare id, so pasting it into the
  // grid design is not possible.
  QApplication::clipboard()->setText(QStringLiteral("ShowReport('") + GuidText(FDesigner->ReportId()) +
                                     QStringLiteral("')"));
  MesajGoster(QStringLiteral("Rapor Id bilgisi panoya kopyalandı."));
}

// ---- copy and paste of a grid design ------------------------------------------------------

QUuid TfrmDesign::CopyReportId(const QString& clipboardText) {
  // The prefix must match in case as well. The rest of the text is parsed as a GUID, and a null
  // result stands for every kind of unusable text.
  if (!clipboardText.startsWith(kCopyMarker, Qt::CaseSensitive)) return {};
  return ParseGuid(clipboardText.mid(kCopyMarker.size()));
}

void TfrmDesign::mnuCopyAllClick() {
  if (!FDesigner) return;
  // Just the id is copied. Pasting reads the stored definition, so unsaved changes of the source
  // do not come along.
  QApplication::clipboard()->setText(kCopyMarker + GuidText(FDesigner->ReportId()));
  UpdateActions();
}

void TfrmDesign::mnuPasteClick() {
  if (!FDesigner || !FGridView) return;
  // Anything but a marker and a GUID never reaches SQL.
  const QUuid id = CopyReportId(QApplication::clipboard()->text());
  if (id.isNull()) return;
  TNrvReportDesigner tmp;
  // The source is looked up over the connections of the shown definition, so a report stored
  // elsewhere is not found and the paste ends quietly.
  tmp.SetCnn(FDesigner->Cnn());
  tmp.SetDBName(FDesigner->DBName());
  tmp.SetCnnList(FDesigner->GetCnnList());
  if (!tmp.LoadReport(GuidText(id), false)) return;
  const bool designed = FDesigner->isDesigned();
  readBackGrid();
  // Lays the other report's design over this view, then fits the columns to this report's own
  // fields. Columns may vanish on the way, hence forgetRemovedColumns before the grid is bound.
  LoadGridDesign(FGridView.get(), tmp);
  SyncGridColumns(FGridView.get());
  // The other definition's summaries, named after this view's columns.
  FDesigner->SummaryItems = tmp.SummaryItems;
  // Merges by field name: a default of the source replaces one with the same key, and the other
  // defaults of this report stay.
  for (auto it = tmp.FDefaultValues.cbegin(); it != tmp.FDefaultValues.cend(); ++it) FDesigner->FDefaultValues.insert(it.key(), it.value());
  for (auto it = tmp.FDefaultValues2.cbegin(); it != tmp.FDefaultValues2.cend(); ++it) FDesigner->FDefaultValues2.insert(it.key(), it.value());
  FDesigner->SetDesigned(designed);
  forgetRemovedColumns();
  bindGrid();
  focusedColumnChanged();
  UpdateActions();
}
