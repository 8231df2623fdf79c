#pragma once
// The report viewer: one report definition shown as a grid (read whole, or in windows by
// its key fields), as a printout of the stored design or of a design built on the fly, or
// as a read-only spreadsheet page. It applies the filter frame and the grid design, keeps
// five saved grid views, prints, exports and goes back to the designer. While the grid
// keeps the rows of the report without summaries ("grid mode"), the grid's own filter and
// sort go to the server as SQL; with summaries the rows are filtered, sorted, grouped and
// summed in memory.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/data/Field.h"
#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridTypes.h"
#include "reporttool/definition/GridPageSetup.h"
#include "reporttool/definition/NrvReportTypes.h"
#include "reporttool/viewer/ViewerGridSql.h"

class DataGrid;
class DDSetGridOwner;
class DDSetModel;
class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTableWidget;
class QToolBar;
class QToolButton;
class TAnalizListesi;
class TAnalizSatirlari;
class TDDSet;
class TFormML;
class TfrmFilter;
class ReportGridView;
class KeyWindowModel;
class TNrvReportDesigner;
class BackgroundJob;
namespace rpt {
class PreparedReport;
class ReportPreview;
}  // namespace rpt

class TFReportingToolPreview : public QWidget {
  Q_OBJECT
 public:
  enum { kTabGrid = 0, kTabPivot = 1, kTabFR = 2, kTabExcel = 3 };

  explicit TFReportingToolPreview(QWidget* parent = nullptr);
  ~TFReportingToolPreview() override;

  // Opens a viewer on a copy of the definition: the caller keeps ADesigner, and views the
  // user stores go back to it. Kinds 1 and 5 produce their output and free the viewer
  // (nullptr then). A parent makes the viewer a window of it.
  static TFReportingToolPreview* ShowReport(TNrvReportDesigner* ADesigner, TfrmFilter* AFilter, TNrvReportTypes AType,
                                            QWidget* parent = nullptr);
  // The same on a definition the viewer takes over: it is freed with the viewer, or at once
  // when the viewer fails to open or its kind frees it.
  static TFReportingToolPreview* ShowReport(std::unique_ptr<TNrvReportDesigner> ADesigner, TfrmFilter* AFilter,
                                            TNrvReportTypes AType, QWidget* parent = nullptr);

  TNrvReportDesigner* Designer() const { return FDesigner.get(); }
  TNrvReportDesigner* OrgDesigner() const { return FOrgDesigner; }
  TfrmFilter* Filter() const { return FFilter.get(); }
  ReportGridView* GridView() const { return FGridView.get(); }
  const QString& FinalSql() const { return FFinalSql; }
  const QString& GridFilter() const { return FGridFilter; }
  const QString& GridOrder() const { return FGridOrder; }
  // The statement QAdo ran last (the three query forms); empty in server mode.
  const QString& QAdoSql() const { return FQAdoSql; }
  bool Busy() const { return FBusy; }
  // An export or a print job runs on its worker ("Durdur" and Escape stop it).
  bool OutputRunning() const;
  // QAdo is reading its result (slice by slice, events processed between slices).
  bool Reading() const { return FReading; }
  // The last read of QAdo was stopped by "Durdur": the grid holds only the rows read so far.
  bool ReadStopped() const { return FReadStopped; }
  // Rows QAdo reads per slice.
  static constexpr int kFetchStep = 500;
  // How often (ms) a read gives the window a turn between slices (the bar, the status panel,
  // "Durdur"). The rows to expect are counted (the statement run once more) only when a read
  // lasts four turns; a shorter one shows a busy bar. 0: a turn every slice, the count at the
  // first.
  static inline int ReadTurnMs = 100;
  bool GridMode() const { return FGridMode; }
  bool ServerMode() const;
  KeyWindowModel* ServerSource() const { return Q; }
  TDDSet* QAdo() const;
  // Times QAdo was opened since the viewer was made.
  int QAdoOpens() const { return FQAdoOpens; }
  GridPageSetup& PageSetup() { return CompPrinter; }
  // The pages of the "Fast-Report" page (null while none).
  std::shared_ptr<rpt::PreparedReport> FRPages() const { return FRReport; }
  void SetBusy(bool on) { FBusy = on; }
  // The folder of this viewer's working files (empty until one was written).
  const QString& PrivateFolder() const { return FPrivateFolder; }

  // ---- components ---------------------------------------------------------------------
  TFormML* ML;
  QTabBar* Ribbon;
  QToolButton* RibbonApplicationButton;  // "Tasarla"
  QStackedWidget* RibbonBars;
  QToolBar* barGrid;
  QToolBar* barPivot;
  QToolBar* barFR;
  QToolBar* barExcel;
  QStackedWidget* PC;
  QWidget* tabGrid;
  QWidget* tabPivot;
  QWidget* tabFR;
  QWidget* tabExcel;
  QLabel* grpReporTitle;
  DataGrid* cxGrid1;
  QProgressBar* ProgressBar1;
  QWidget* frxPreview1;  // holds the preview of the prepared pages
  QLabel* grpReporTitle2;
  QTableWidget* dxSpreadSheet1;
  QStatusBar* SBar;
  QLabel* SBarPanel0;
  QProgressBar* prgrs;
  QLabel* SBarPanel2;
  QWidget* SBarPanel3;
  QComboBox* FRPageNo;
  QComboBox* ZoomCB;

  QAction *ARefresh, *APageSetup, *AShowGridPreview, *AFRPrint, *AFRExpPDF, *AFRExpEXCEL, *Action1, *AFRExpMail;
  QAction *AFRFirst, *AFRPrior, *AFRNext, *AFRLast, *AFRZoomIn, *AFRZoomOut, *AFRStop;
  QAction *AShowFR, *ACreateFRDesing, *ACreateFRDesingDM, *AGridMode;
  QAction* AView[5];
  QAction *ASave, *AHideAll, *AShowAll, *ABestFit;
  QAction *mnuClose, *dxBarLargeButton14, *dxBarLargeButton15;

 public slots:
  // ---- actions ------------------------------------------------------------------------
  void ARefreshExecute();
  void APageSetupExecute();
  void AShowGridPreviewExecute();
  void AFRPrintExecute();
  void AFRExpPDFExecute();
  void AFRExpEXCELExecute();
  void Action1Execute();
  void AFRExpMailExecute();
  void AShowFRExecute();
  void ACreateFRDesingExecute();
  void ACreateFRDesingDMExecute();
  void AGridModeExecute();
  void AViewExecute(int n);  // 1..5
  void ASaveExecute();
  void dxBarLargeButton14Click();
  void dxBarLargeButton15Click();
  void RibbonApplicationMenuClick();
  void RibbonTabChanged(int index);
  void ZoomCBChange();
  void FRPageNoCurChange();

  // ---- the grid's filter and sort as SQL ------------------------------------------------
  void ApplyGridFilterToSql(const FilterCriteria& filter);
  void GridSortingChanged(const GridSortKeys& sort);

  // The grid's rows written to path as .xlsx or .html (groups expanded, all rows); false
  // after the failure was shown.
  bool ExportGrid(bool html, const QString& path);
  // The grid's printout on the page setup (title, captions, rows, page numbers).
  std::shared_ptr<rpt::PreparedReport> GridPrintout();
  // The grid's printout as a PDF file; false after the failure was shown.
  bool GridToPdf(const QString& path);
  // Builds the spreadsheet page from the grid (forced, or when there is none yet).
  void BuildSpreadSheet(bool force);
  // Stores the grid view and the page setup as view n (1..5) of both definitions.
  void SaveView(int n);
  // A view's text: the grid layout under "Görünüm N", the filter and the page setup.
  QByteArray ViewText(int n) const;
  // False (the grid as it was) for a view that cannot be read; says so.
  bool RestoreView(int n);

 signals:
  // At each turn of QAdo's read: the rows read so far and the rows expected (0 unknown).
  void fetchProgress(int rows, int total);
  // An export or a print job has ended (done, stopped or failed).
  void outputEnded();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The viewer on designer (its own), with org the definition stored views go back to.
  static TFReportingToolPreview* open(std::unique_ptr<TNrvReportDesigner> designer, TNrvReportDesigner* org,
                                      TfrmFilter* AFilter, TNrvReportTypes AType, QWidget* parent);
  void buildRibbon();
  void buildPages();
  void updateActions();
  void setFinalSql(const QString& sql);
  void openData();
  void openServerMode();
  void openQAdo();
  bool QAdoFetchProgress(int rows);
  void countRead();
  void bindGridSource();
  void unbindGridSource();
  void applyColumnTweaks();
  FilterField filterField(const QString& field) const;
  void buildDynamic(int kind);
  void showPages(std::shared_ptr<rpt::PreparedReport> pages, int kind);
  void PCChange();
  bool gridPageActive() const;
  QString privateFolder();
  // Runs work as the one export or print job of this viewer: panel 0 shows text
  // ("Dışa Aktarılıyor...", "Yazdırılıyor...") and the bar the pages or rows done, the
  // window stays usable and "Durdur" stops it. done runs after a success; a failure is shown.
  void runOutput(const QString& text, std::function<void(BackgroundJob&)> work, std::function<void()> done = {});
  // The grid's rows and columns for a job: read here, written on the worker.
  std::function<void(BackgroundJob&)> gridExportWork(bool html, const QString& path);
  void readyText();

  std::unique_ptr<TNrvReportDesigner> FDesigner;
  TNrvReportDesigner* FOrgDesigner = nullptr;
  std::unique_ptr<TfrmFilter> FFilter;
  std::unique_ptr<ReportGridView> FGridView;
  QString FFinalSql, FGridFilter, FGridOrder, FQAdoSql;
  bool FBusy = false;
  QPointer<BackgroundJob> FJob;
  bool FReading = false, FStopRead = false, FReadStopped = false;
  int FReadTotal = 0;
  bool FReadCounted = false;
  QElapsedTimer FReadClock;
  qint64 FNextTurn = 0;
  bool FGridMode = true;
  int FQAdoOpens = 0;
  GridPageSetup CompPrinter;
  std::unique_ptr<TDDSet> QFields;  // the final SQL's fields in server mode (no rows)
  KeyWindowModel* Q = nullptr;
  std::unique_ptr<DDSetModel> dsAdo;
  std::unique_ptr<DDSetGridOwner> adoOwner;
  std::unique_ptr<TAnalizSatirlari> memRows;
  std::unique_ptr<TAnalizListesi> memList;
  std::shared_ptr<rpt::PreparedReport> FRReport;
  QPointer<rpt::ReportPreview> frxPreview;
  int FRKind = 0;  // the design shown: 2 stored, 3 laser, 4 dot matrix
  QString FPrivateFolder;
  bool FSheetBuilt = false;
};
