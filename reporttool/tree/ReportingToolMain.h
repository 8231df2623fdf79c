#pragma once
// The report tool's window: the report tree on its first page, the design frame on its
// second, driven from a tab bar with tool bars. Opened modally on one definition
// (DesignReport) or as the one shared window listing a module's definitions
// (ShowReports); it also copies the central store's definitions into the local setup
// database.
#include <QDialog>
#include <QPointer>
#include <QString>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolBar;
class TFormML;
class TNorvaneDB;
class TNrvReportDesigner;
class TfrmDesign;
class TfrmTree;

class TFReportingToolMain : public QDialog {
  Q_OBJECT
 public:
  // Ribbon tabs in their order.
  enum { kTabTree, kTabDesign, kTabGridTasarim, kTabServis, kTabTreeDesign, kTabTreeMain };

  explicit TFReportingToolMain(QWidget* parent = nullptr);
  ~TFReportingToolMain() override;

  // ---- class operations ------------------------------------------------------------------
  // Shows the shared window; makes and loads it first when there is none.
  static TFReportingToolMain* ShowReports(TNorvaneDB* DB, int Aktif_Modul, const QString& FUserG,
                                          TNorvaneDB* ListDB, const QString& DatabaseName);
  // A modal window on one definition; returns when it closes. A load error passes on
  // after the window closed.
  static void DesignReport(TNrvReportDesigner* ADesigner, const QString& DatabaseName);
  // Copies the module's definitions missing locally from the central store (all or
  // nothing) and takes over parent links that differ. False when the user said no.
  struct TDownloadCounts {
    int inserted = 0;
    int relinked = 0;
  };
  static bool DownloadReportsFromServer(TNorvaneDB* ServerCnn, TNorvaneDB* LocalCnn, int Aktif_Modul,
                                        TDownloadCounts* counts = nullptr);
  // The shared window of ShowReports; nullptr when none is open.
  static TFReportingToolMain* Shared();

  const QString& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& name);
  bool ServerMode() const;

  // ---- fields ------------------------------------------------------------------------------
  TNorvaneDB* DB = nullptr;
  TNorvaneDB* DBList = nullptr;
  QString FUserG;
  bool FStartNewReport = false;
  bool FullSortBeforeClose = false;

  // ---- components --------------------------------------------------------------------------
  QTabBar* Ribbon;
  QStackedWidget* RibbonBars;
  QToolBar* rTabTree;
  QToolBar* rTabDesign;
  QToolBar* rTabGridTasarim;
  QToolBar* rTabServis;
  QToolBar* rTabTreeDesign;
  QToolBar* rTabTreeMain;
  QStackedWidget* PC;
  QWidget* tsTree;
  QWidget* tsDesign;
  TfrmTree* frmTree1;
  TfrmDesign* frmDesign1;
  QPushButton* btnRaporla;         // under the tree
  QListWidget* lstDefaultOutput;   // "Varsayılan Rapor Çıktısı"
  QLineEdit* edtColumnCaption;     // "Sütun Başlığı"
  QAction* ARaporla;
  QAction* AShowSelected;
  QAction* ARaporDuzenle;
  QAction* AKavroIndir;
  QAction* AYetkilendirme;
  QAction* ABakimYap;
  QAction* ATipAta;
  QAction* Action1;  // Ctrl+Alt+S
  TFormML* ML;

 public slots:
  void ARaporlaExecute();
  void ARaporDuzenleExecute();
  void AKavroIndirExecute();
  void AYetkilendirmeExecute();
  void Action1Execute();
  void edtColumnCaptionChange(const QString& text);
  void lstDefaultOutputClick(QListWidgetItem* item);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void FormCreate();
  void FormClose();
  static void ForgetShared(TFReportingToolMain* w);
  void buildRibbon();
  void buildPages();
  void wireFrames(bool withTypeClick);
  void tabChanged(int index);
  bool canChangeTo(int index);
  void showContext(int context, bool on);
  void focusMoved(QWidget* now);
  void refreshDefaultOutput();
  QString selectedGuid();
  QAction* designAction(const char* name) const;

  QString FDatabaseName = QStringLiteral("DUDEREVIDO");
  int FLastTab = -1;
  bool FSwitching = false;
  bool FClosing = false;
};
