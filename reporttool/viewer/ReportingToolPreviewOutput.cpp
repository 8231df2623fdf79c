// TFReportingToolPreview: the printouts, exports, the stored and the dynamic designs, the
// spreadsheet page and the way back to the designer.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QFileInfo>
#include <QLayout>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>

#include "core/data/DDSet.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridPrintWriter.h"
#include "platform/grid/GridRowSource.h"
#include "platform/os/FileOpener.h"
#include "platform/report/Engine.h"
#include "platform/report/Exports.h"
#include "platform/report/Band.h"
#include "platform/report/Text.h"
#include "platform/report/Page.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/BackgroundJob.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/container/DDSetDataSource.h"
#include "reports/container/FastReport3.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "reporttool/dialogs/PageSetupDialog.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportToolDM.h"
#include "reporttool/tree/ReportingToolMain.h"
#include "reporttool/viewer/ReportingToolPreview.h"

namespace {

// The built design's fixed texts in the user's language: a text without a "[" is a caption.
void translateCaptions(rpt::Report& r) {
  // Line breaks are removed and the ends trimmed before DilCevir gets the text, so "Toplam\r\n" is
  // looked up as "Toplam". Objects of another kind and empty texts stay as they are.
  auto fix = [](rpt::Object* o) {
    if (o->kind() != rpt::Object::Kind::Text) return;
    auto* t = static_cast<rpt::Text*>(o);
    if (t->text.isEmpty() || t->text.contains(QLatin1Char('['))) return;
    QString s = t->text;
    s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    t->text = DilCevir(s.trimmed());
  };
  // Objects may sit directly on a page or inside one of its bands, so both lists are walked.
  for (const auto& page : r.pages()) {
    for (const auto& o : page->objects()) fix(o.get());
    for (const auto& b : page->bands())
      for (const auto& o : b->objects()) fix(o.get());
  }
}

// The grid's rows as they were when the job began, for the worker to write.
class KopyaSatirlar : public GridRowSource {
 public:
  qint64 count() const override { return rows.size(); }
  // The cursor starts at -1 and moves before it is tested: with two rows the calls give true,
  // true, false. value() does not check the range, so it may be called only after a next() that
  // returned true.
  bool next() override { return ++at < rows.size(); }
  QVariant value(int i) const override { return rows[at].value(i); }
  QString errorString() const override { return error; }
  QList<QVariantList> rows;
  // Carries the grid source's read error over to the copy, where errorString() hands it to the
  // exporter.
  QString error;
  qsizetype at = -1;
};

// A page told to the job; the output stops when a stop was asked.
rpt::Export::PageProgress sayfaIlerlemesi(BackgroundJob& job) {
  // Pages count from 1 but the job is told how many are finished, so page 1 of 10 is reported as 0
  // of 10. The lambda holds a reference to the job and must not outlive the work function that was
  // given it.
  return [&job](int page, int total) { return job.report(page - 1, total); };
}

// Turns a failed write into an exception for the job. A false result after a stop was asked is the
// expected end of a stopped output, so it raises nothing.
void basarisizsa(bool ok, const QString& error, BackgroundJob& job) {
  if (!ok && !job.cancelRequested()) throw EError(error);
}

// Only the last suffix is replaced: with "xlsx", "Liste.2.xls" becomes "Liste.2.xlsx", while
// "Liste.XLSX" is returned unchanged because case is ignored.
QString withExtension(const QString& path, const QString& ext) {
  const QFileInfo fi(path);
  if (fi.suffix().compare(ext, Qt::CaseInsensitive) == 0) return path;
  return fi.dir().filePath(fi.completeBaseName() + QLatin1Char('.') + ext);
}
}  // namespace

// Starts one output as a background job and puts the viewer into its busy state. A call made while
// another job or a report preparation is running returns without a word, and neither work nor done
// is run. The work must not touch widgets; whatever needs them belongs in done.
void TFReportingToolPreview::runOutput(const QString& text, std::function<void(BackgroundJob&)> work,
                                       std::function<void()> done) {
  if (FJob || FBusy) return;
  FBusy = true;
  SBarPanel0->setText(text);
  // A range of 0 to 0 makes the bar a moving busy indicator. The first progress signal with a
  // known total replaces it with a real range.
  prgrs->setRange(0, 0);
  prgrs->setValue(0);
  prgrs->show();
  AFRStop->setEnabled(true);
  updateActions();
  BackgroundJob* job = BackgroundJob::start(std::move(work));
  FJob = job;
  connect(job, &BackgroundJob::progress, this, [this, text](int doneParts, int total) {
    if (total > 0) {
      prgrs->setRange(0, total);
      prgrs->setValue(doneParts);
    }
    SBarPanel0->setText(text);
  });
  // Shared by all three ways a job can end, so the busy state is always undone. The flags are
  // cleared first because updateActions() and the listeners of outputEnded() should find the
  // viewer idle.
  auto end = [this] {
    FJob = nullptr;
    FBusy = false;
    prgrs->hide();
    // Stop also serves the reading of rows, so it stays enabled if a read is still going on.
    AFRStop->setEnabled(FReading);
    readyText();
    updateActions();
    emit outputEnded();
  };
  // The busy state is cleared before done runs, so done may open a file or start another output.
  // Guarded keeps an exception thrown there out of the signal handler.
  connect(job, &BackgroundJob::finished, this, [end, done = std::move(done)] {
    end();
    if (done) Guarded(done);
  });
  // A stopped job only tidies up: done is not called and no message is shown.
  connect(job, &BackgroundJob::cancelled, this, end);
  connect(job, &BackgroundJob::failed, this, [end](const QString& error) {
    end();
    HataMesaji(error);
  });
}

// Narrower than FBusy, which is also set while a report is being prepared without a job.
bool TFReportingToolPreview::OutputRunning() const { return !FJob.isNull(); }

void TFReportingToolPreview::readyText() {
  if (PC->currentIndex() == kTabFR && FRReport && frxPreview)
    SBarPanel0->setText(QStringLiteral("Hazır - %1 / %2").arg(frxPreview->currentPage()).arg(FRReport->pageCount()));
  else
    SBarPanel0->setText(QStringLiteral("Hazır"));
}

// Builds the work for runOutput() in two stages. The rows are copied out of the grid here, in the
// caller's thread, and the returned function then uses nothing but its own copies, so the grid may
// change while the file is written. The copy's cursor is not rewound, so the returned function can
// be run only once.
std::function<void(BackgroundJob&)> TFReportingToolPreview::gridExportWork(bool html, const QString& path) {
  GridExportOptions o;
  o.title = FDesigner ? FDesigner->ReportCaption() : QString();
  const QList<GridColumn> columns = cxGrid1->visibleColumns();
  auto rows = std::make_shared<KopyaSatirlar>();
  auto source = cxGrid1->rowSource(DataGrid::RowScope::All);
  if (!source) throw EError(QStringLiteral("Aktarılacak satır yok."));
  while (source->next()) {
    QVariantList row;
    row.reserve(columns.size());
    // Values are stored in the order of the visible columns, so index i in the copy belongs to
    // columns[i] in the exporter.
    for (int i = 0; i < columns.size(); ++i) row << source->value(i);
    rows->rows << row;
  }
  rows->error = source->errorString();
  return [html, path, columns, rows, o](BackgroundJob& job) {
    QString error;
    const bool ok = GridExporter::exportFile(
        html ? GridExportFormat::Html : GridExportFormat::Xlsx, path, columns, *rows, o,
        [&job](qint64 doneRows, qint64 total) { return job.report(int(doneRows), int(total)); }, &error);
    basarisizsa(ok, QStringLiteral("Dosya yazılamadı: %1\r\n%2").arg(path, error), job);
  };
}

// Writes the grid at once and returns when the file is finished, unlike gridExportWork(). A
// failure is shown to the user here, so callers need only test the result and should not report it
// again.
bool TFReportingToolPreview::ExportGrid(bool html, const QString& path) {
  GridExportOptions o;
  o.title = FDesigner ? FDesigner->ReportCaption() : QString();
  QString error;
  if (!GridExporter::exportGrid(*cxGrid1, html ? GridExportFormat::Html : GridExportFormat::Xlsx, path,
                                DataGrid::RowScope::All, o, {}, &error)) {
    HataMesaji(QStringLiteral("Dosya yazılamadı: %1\r\n%2").arg(path, error));
    return false;
  }
  return true;
}

// Lays the grid out as printable pages, shared by preview, print and PDF. The page setup is first
// reloaded from the definition into CompPrinter, so it replaces what CompPrinter held. Failure is
// thrown, not returned.
std::shared_ptr<rpt::PreparedReport> TFReportingToolPreview::GridPrintout() {
  LoadPrinterDesign(CompPrinter, *FDesigner);
  GridPrintOptions po = CompPrinter.PrintOptions();
  GridPrintWriter writer(po);
  GridExportOptions o;
  // A title from the page setup wins over the report's own caption.
  o.title = CompPrinter.Title.isEmpty() ? FDesigner->ReportCaption() : CompPrinter.Title;
  QString error;
  auto rows = cxGrid1->rowSource(DataGrid::RowScope::All);
  if (!GridExporter::write(writer, cxGrid1->visibleColumns(), *rows, o, {}, &error))
    throw EError(QStringLiteral("Liste hazırlanamadı: ") + error);
  auto r = writer.report();
  r->title = o.title;
  return r;
}

// Has two ways to fail: an exception from GridPrintout() when the pages cannot be made, and false
// after a message when the file cannot be written.
bool TFReportingToolPreview::GridToPdf(const QString& path) {
  auto r = GridPrintout();
  QString error;
  if (!rpt::Export::pdf(*r, path, &error)) {
    HataMesaji(QStringLiteral("Dosya yazılamadı: %1\r\n%2").arg(path, error));
    return false;
  }
  return true;
}

// The dialog edits CompPrinter, and only an accepted edit is copied back to the definition and
// marked as designed. The reload at the start discards the leftovers of an edit that was
// cancelled.
void TFReportingToolPreview::APageSetupExecute() {
  LoadPrinterDesign(CompPrinter, *FDesigner);
  if (PageSetupDialog::Edit(CompPrinter, this)) {
    FDesigner->PreviewDesign = CompPrinter.Save();
    FDesigner->SetDesigned(true);
  }
}

void TFReportingToolPreview::AShowGridPreviewExecute() {
  auto r = GridPrintout();
  rpt::ReportPreview pv(r, this);
  pv.setObjectName(QStringLiteral("CompPrinterLink1"));
  pv.setWindowTitle(r->title);
  DialogHost::instance().exec(&pv);
}

void TFReportingToolPreview::AFRPrintExecute() {
  // Sharing ownership keeps these pages alive for the job even if showPages() puts another report
  // into FRReport meanwhile.
  std::shared_ptr<const rpt::PreparedReport> r;
  if (PC->currentIndex() == kTabFR) r = FRReport;
  else r = GridPrintout();
  // Tested before the dialog, so the user is not asked for print options that runOutput() would
  // then ignore.
  if (!r || FJob || FBusy) return;
  rpt::PrintOptions o;
  o.documentName = r->title;
  if (!rpt::askPrintOptions(&o, r->pageCount(), this)) return;
  runOutput(QStringLiteral("Yazdırılıyor..."), [r, o](BackgroundJob& job) {
    QString error;
    const bool ok = rpt::printReport(*r, o, &error, sayfaIlerlemesi(job));
    basarisizsa(ok, QStringLiteral("Yazdırılamadı: ") + error, job);
  });
}

// Exports what the current tab shows: the prepared report on the report tab, otherwise a fresh
// printout of the grid. An empty file name after the question means the user gave up.
void TFReportingToolPreview::AFRExpPDFExecute() {
  QString file = FDesigner->ReportCaption() + QStringLiteral(".pdf");
  KaydetDosyasiSor(QStringLiteral("PDF (*.pdf)|*.pdf"), QStringLiteral("PDF"), file);
  if (file.isEmpty()) return;
  file = withExtension(file, QStringLiteral("pdf"));
  std::shared_ptr<const rpt::PreparedReport> r;
  if (PC->currentIndex() == kTabFR) r = FRReport;
  else r = GridPrintout();
  if (!r) return;
  runOutput(QStringLiteral("Dışa Aktarılıyor..."), [r, file](BackgroundJob& job) {
    QString error;
    const bool ok = rpt::Export::pdf(*r, file, &error, sayfaIlerlemesi(job));
    basarisizsa(ok, QStringLiteral("Dosya yazılamadı: %1\r\n%2").arg(file, error), job);
  });
}

// The two tabs give different workbooks. The report tab exports the prepared pages, while the
// other tabs export the grid's rows and open the file afterwards.
void TFReportingToolPreview::AFRExpEXCELExecute() {
  if (PC->currentIndex() == kTabFR) {
    if (!FRReport) return;
    QString file = FDesigner->ReportCaption() + QStringLiteral(".xlsx");
    KaydetDosyasiSor(QStringLiteral("MS Excel 2007-2013|*.xlsx"), AFRExpEXCEL->text(), file);
    if (file.isEmpty()) return;
    file = withExtension(file, QStringLiteral("xlsx"));
    std::shared_ptr<const rpt::PreparedReport> r = FRReport;
    runOutput(QStringLiteral("Dışa Aktarılıyor..."), [r, file](BackgroundJob& job) {
      QString error;
      // No page callback is passed here, so a stop takes effect only after the writer has
      // returned; the finished file is then removed below.
      const bool ok = rpt::Export::xlsx(*r, file, &error);
      basarisizsa(ok, QStringLiteral("Dosya yazılamadı: %1\r\n%2").arg(file, error), job);
      // A stop asked meanwhile leaves no file of the user's choosing behind.
      if (ok && job.cancelRequested()) QFile::remove(file);
    });
    return;
  }
  QString file = FDesigner->ReportCaption() + QStringLiteral(".xlsx");
  KaydetDosyasiSor(QStringLiteral("Excel Çalışma Kitabı (*.xlsx)|*.xlsx"), AFRExpEXCEL->text(), file);
  if (file.isEmpty()) return;
  file = withExtension(file, QStringLiteral("xlsx"));
  // The output kind "Excel'e Gönder" runs on a viewer never shown: it writes at once.
  if (!isVisible()) {
    if (ExportGrid(false, file)) FileOpener::instance().open(file);
    return;
  }
  // The file is opened from done, so a stopped or failed export opens nothing.
  runOutput(QStringLiteral("Dışa Aktarılıyor..."), gridExportWork(false, file), [file] { FileOpener::instance().open(file); });
}

void TFReportingToolPreview::Action1Execute() {
  if (PC->currentIndex() != kTabGrid) return;
  QString file = FDesigner->ReportCaption() + QStringLiteral(".html");
  KaydetDosyasiSor(QStringLiteral("Web Sayfası (*.html)|*.html"), Action1->text(), file);
  if (file.isEmpty()) return;
  file = withExtension(file, QStringLiteral("html"));
  runOutput(QStringLiteral("Dışa Aktarılıyor..."), gridExportWork(true, file), [file] { FileOpener::instance().open(file); });
}

void TFReportingToolPreview::AFRExpMailExecute() {
  if (!FRReport) return;
  // The mail program reads the attachment after we return: it stays in the private folder.
  const QString file = QDir(privateFolder()).filePath((FDesigner->ReportCaption().isEmpty() ? QStringLiteral("Rapor")
                                                                                           : FDesigner->ReportCaption()) +
                                                      QStringLiteral(".pdf"));
  QString error;
  // Written directly and not as a job, because the attachment must be complete before the mail
  // call below.
  if (!rpt::Export::pdf(*FRReport, file, &error)) {
    HataMesaji(QStringLiteral("Dosya yazılamadı: %1\r\n%2").arg(file, error));
    return;
  }
  // The container's mail export: the PDF to the user's mail program, addressed from the rows.
  TfrxMailExport mail;
  if (!FDesigner->ReportCaption().isEmpty()) mail.Subject = FDesigner->ReportCaption();
  const QString failure = TFFastReport3::MailExportGonder(mail, QAdo(), nullptr, {file + QStringLiteral("=PDF")});
  if (!failure.isEmpty()) HataMesaji(QStringLiteral("Mail gönderilemedi: ") + failure);
}

// Makes the given pages the current report and rebuilds the preview around them. Kind 2 is the
// stored design, 3 and 4 are the dynamic ones from buildDynamic(). The pages must not be null,
// since they are used at once.
void TFReportingToolPreview::showPages(std::shared_ptr<rpt::PreparedReport> pages, int kind) {
  FRReport = std::move(pages);
  FRKind = kind;
  delete frxPreview;
  frxPreview = new rpt::ReportPreview(FRReport, frxPreview1);
  // As a plain widget the preview becomes part of frxPreview1 instead of a window of its own.
  frxPreview->setWindowFlags(Qt::Widget);
  frxPreview->setObjectName(QStringLiteral("frxPreviewPages"));
  frxPreview1->layout()->addWidget(frxPreview);
  frxPreview->show();
  FRPageNo->clear();
  for (int i = 1; i <= FRReport->pageCount(); ++i) FRPageNo->addItem(QString::number(i));
  SBarPanel0->setText(QStringLiteral("Hazır - %1 / %2").arg(frxPreview->currentPage()).arg(FRReport->pageCount()));
  if (Ribbon->currentIndex() != kTabFR) Ribbon->setCurrentIndex(kTabFR);
}

void TFReportingToolPreview::AShowFRExecute() {
  if (FBusy) return;
  // A design of ten bytes or fewer counts as none, and the command does nothing.
  if (FDesigner->FastReportDesign.size() <= 10) return;
  QString error;
  rpt::Report* r = FDesigner->frxR();
  if (!FDesigner->LoadFRDesign(*r, &error)) throw EError(error);
  if (!QAdo()->Active()) QAdo()->Open();
  // Set only after the steps that can throw while loading the design or opening the rows, so their
  // failure leaves the viewer idle. It is cleared again before the result is tested.
  FBusy = true;
  SBarPanel0->setText(QStringLiteral("Hazırlanıyor..."));
  auto out = std::make_shared<rpt::PreparedReport>();
  rpt::Engine engine;
  engine.setDataSource(QStringLiteral("MasterDataSet"), FDesigner->GetFRDataSet());
  engine.onGetValue = [](const QString& name, QVariant* v) { return fReportToolDM()->frxGetValue(name, v); };
  const bool ok = engine.prepare(*r, out.get(), &error);
  FBusy = false;
  if (!ok) throw EError(error);
  if (out->title.isEmpty()) out->title = FDesigner->ReportCaption();
  showPages(out, 2);
}

// Builds a design from the grid as it looks now, prepares it and shows it. Kind is 0 or 1 from the
// two commands below. The data module works on FGridView, so the grid must be read into it first.
void TFReportingToolPreview::buildDynamic(int kind) {
  if (FBusy) return;
  FGridView->ReadFrom(*cxGrid1);
  TfReportToolDM* dm = fReportToolDM();
  dm->DBG = FGridView.get();
  dm->CompPrinterLink1 = CompPrinter;
  if (!QAdo()->Active()) QAdo()->Open();
  if (!dm->ACreateFRDesingExecute(FDesigner.get(), kind, false)) return;
  // Must come after the design is created and before Prepare(), which turns its texts into
  // finished pages.
  translateCaptions(*dm->frx);
  FBusy = true;
  SBarPanel0->setText(QStringLiteral("Hazırlanıyor..."));
  auto out = std::make_shared<rpt::PreparedReport>();
  QString error;
  const bool ok = dm->Prepare(out.get(), &error);
  FBusy = false;
  dm->DBG = nullptr;
  if (!ok) throw EError(error);
  // Kind 1 is kept as 4 and kind 0 as 3, which leaves 2 to the stored design.
  showPages(out, kind == 1 ? 4 : 3);
}

void TFReportingToolPreview::ACreateFRDesingExecute() { buildDynamic(0); }
void TFReportingToolPreview::ACreateFRDesingDMExecute() { buildDynamic(1); }

// Fills the spreadsheet page once; later calls return at once unless force is set. The cells come
// from the grid's rows and are not read back from the file.
void TFReportingToolPreview::BuildSpreadSheet(bool force) {
  if (FSheetBuilt && !force) return;
  // The sheet's file lives in a folder of this user only.
  const QString file = QDir(privateFolder()).filePath(GuidText(FDesigner->ReportId()) + QStringLiteral(".xlsx"));
  if (force || !QFileInfo::exists(file)) {
    // Leaving here keeps FSheetBuilt unset, so the next visit tries again.
    if (!ExportGrid(false, file)) return;
  }
  const QList<GridColumn> cols = cxGrid1->visibleColumns();
  auto rows = cxGrid1->rowSource(DataGrid::RowScope::All);
  dxSpreadSheet1->clear();
  dxSpreadSheet1->setColumnCount(int(cols.size()));
  QStringList heads;
  for (const GridColumn& c : cols) heads << c.displayCaption();
  dxSpreadSheet1->setHorizontalHeaderLabels(heads);
  int r = 0;
  dxSpreadSheet1->setRowCount(0);
  while (rows->next()) {
    dxSpreadSheet1->insertRow(r);
    for (int i = 0; i < cols.size(); ++i)
      dxSpreadSheet1->setItem(r, i, new QTableWidgetItem(GridFormat::displayText(rows->value(i), cols[i].kind, cols[i].displayFormat)));
    // Counts the rows inserted so far, as the source is read forward and the table grows one row
    // at a time.
    ++r;
  }
  if (!rows->errorString().isEmpty()) HataMesaji(rows->errorString());
  FSheetBuilt = true;
}

void TFReportingToolPreview::dxBarLargeButton14Click() { BuildSpreadSheet(true); }

// Saves the grid's rows under a chosen name without opening the file. Choosing the old format
// still gives XLSX: "Liste.xls" is written as "Liste.xlsx".
void TFReportingToolPreview::dxBarLargeButton15Click() {
  QString file = FDesigner->ReportCaption() + QStringLiteral(".xlsx");
  KaydetDosyasiSor(QStringLiteral("MS Excel 2007-2013|*.xlsx|MS Excel 97-2003|*.xls"), QStringLiteral("Kaydet"), file);
  if (file.isEmpty()) return;
  // The only format written is XLSX; a ".bin" name is the user's own choice and stays.
  if (QFileInfo(file).suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) != 0)
    file = withExtension(file, QStringLiteral("xlsx"));
  ExportGrid(false, file);
}

void TFReportingToolPreview::RibbonApplicationMenuClick() {
  // The caller's definition when the viewer works on a copy, so the design lands there.
  TNrvReportDesigner* d = FOrgDesigner ? FOrgDesigner : FDesigner.get();
  if (!d) return;
  TFReportingToolMain::DesignReport(d, QStringLiteral("DUDEREVIDO"));
  // The new viewer gets this one's parent, not this one, because this viewer closes right after.
  ShowReport(d, FFilter.get(), d->SelectedReportType, parentWidget());
  close();
}
