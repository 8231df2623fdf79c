#pragma once
// The report tree: the categories and reports of one module from RT_REPORTS, less what
// the user's group may not see (RT_USERRIGHTS), with creating, renaming, moving, cloning
// and deleting nodes, search by title, and running the focused report through its filter
// frame and one of six output kinds. It owns the definition last prepared or opened for
// design and hands it to the design frame.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "reporttool/definition/NrvReportTypes.h"
#include "reporttool/tree/ReportTreeNode.h"
#include "reporttool/tree/ReportTreeWidget.h"

class QAction;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TDDSet;
class TSqlCursor;
class TNorvaneDB;
class TNrvReportDesigner;
class TfrmDesign;
class TfrmFilter;

class TfrmTree : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmTree(QWidget* parent = nullptr);
  ~TfrmTree() override;

  // ---- the tree's statements (SQL Server form; SQLite runs them through the rewriter) ----
  // The tree statement: the database name checked, the group code quoted.
  static QString TreeSql(const QString& dbName, const QString& userGroup);

  // ---- operations -------------------------------------------------------------------
  void PrepareReports(TNorvaneDB* DB, TfrmDesign* AFrmDesign, const QString& UserG, TNorvaneDB* ListDB,
                      const QString& ADatabaseName, int Aktif_Modul);
  // The node of the saved definition: found by its id, else added under the focus.
  QTreeWidgetItem* ReportSaved(TNrvReportDesigner* ADesigner);
  QString GetSelectedReportUUID(bool OnlyReport);
  // Renumbers ORDERNO of every listed node in display order, in one transaction.
  void Reorder();
  void FreeAll();
  bool isLoading() const { return FLoading; }

  const QString& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& name) { FDatabaseName = name; }
  int Aktif_Modul() const { return FAktif_Modul; }
  TNrvReportDesigner* Designer() const { return dsg.get(); }
  TfrmDesign* DesignFrame() const { return frmDesign; }
  TNorvaneDB* ListConnection() const;

  // ---- nodes --------------------------------------------------------------------------
  static bool isReport(const QTreeWidgetItem* n);
  // The node's position in the whole tree in display order, from 0; -1 when not in it.
  int AbsoluteIndex(const QTreeWidgetItem* n) const;
  QTreeWidgetItem* FindByGuid(const QString& guid) const;  // exact, case-sensitive
  QTreeWidgetItem* Focused() const;
  // Writes the node's row (edit or insert by GUID).
  void WriteNode(QTreeWidgetItem* n);
  // A drop of the focused node on target; false (nothing changed) when refused.
  bool DropOn(QTreeWidgetItem* target);
  static bool CanDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target);

  // ---- components ---------------------------------------------------------------------
  ReportTreeWidget* TTree;
  QLineEdit* txtSearch;
  QToolButton* btnSearchNext;   // "Sonraki" (text button 0)
  QToolButton* btnSearchClear;  // "X" (text button 1)
  QTabWidget* pcTree;
  QWidget* tsYetki;              // "Yetki" (hidden)
  QTableWidget* grdYetki;
  QWidget* pnlRight;
  TfrmFilter* frmFilter1;
  QWidget* pnlReportTypes;
  QButtonGroup* btnRType;
  QRadioButton* btnRType1;
  QRadioButton* btnRType2;
  QRadioButton* btnRType3;
  QRadioButton* btnRType4;
  QRadioButton* btnRType5;
  QRadioButton* btnRType6;
  std::unique_ptr<TDDSet> TAgac;

  QAction* APrepare;
  QAction* APreview;
  QAction* AEditReport;
  QAction* ANewReport;
  QAction* ATreeNewNode;
  QAction* ATreeNewSubNode;
  QAction* ATreeNewReport;
  QAction* ATreeDeleteNode;
  QAction* ATreeRename;
  QAction* ATreeExpand;
  QAction* ATreeColapse;
  QAction* ATreeMoveUp;
  QAction* ATreeMoveDown;
  QAction* ATreeMoveLeft;
  QAction* ATreeReorderAll;
  QAction* ATreeCloneReport;
  QAction* ATreeEditReport;

  // The right values of the "Yetki" grid ("Gizle" 0 ... "Tasarla" 3).
  static QStringList RightNames();

  // ---- events ---------------------------------------------------------------------------
  std::function<void(TNrvReportDesigner*)> OnStartDesign;
  std::function<void(TNrvReportDesigner*)> OnNewReport;
  std::function<void(int)> OnReportTypeClick;
  // Enter on the tree while it is not renaming (the main window's "Raporla").
  std::function<void()> OnEnterKey;

 public slots:
  void APrepareExecute();
  void APreviewExecute();
  void AEditReportExecute();
  void ANewReportExecute();
  void ATreeNewNodeExecute();
  void ATreeNewSubNodeExecute();
  void ATreeNewReportExecute();
  void ATreeDeleteNodeExecute();
  void ATreeRenameExecute();
  void ATreeMoveUpExecute();
  void ATreeMoveDownExecute();
  void ATreeMoveLeftExecute();
  void ATreeCloneReportExecute();
  void btnRTypeClick(int tag);
  void txtSearchChange();
  void txtSearchNext();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildActions();
  void buildTree();
  void buildRight();
  void updateActions();
  void fillTree(TSqlCursor& rows);
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, bool report, const QString& title, const QString& guid,
                           const QString& imgIndex);
  QTreeWidgetItem* addNewNode(QTreeWidgetItem* parent, bool report);
  void storeMoved(QTreeWidgetItem* n);
  void prepareFocused();
  void bringToFocused();
  TNrvReportTypes pressedKind() const;
  void titleEdited(QTreeWidgetItem* n, int column);
  // Search: the first node from `from` (inclusive) whose title matches the pattern.
  QTreeWidgetItem* searchFrom(QTreeWidgetItem* from, const QString& pattern) const;
  void showHit(QTreeWidgetItem* n);
  QString dbName() const;

  std::unique_ptr<TNrvReportDesigner> dsg;
  TfrmDesign* frmDesign = nullptr;
  TNorvaneDB* FDB = nullptr;
  TNorvaneDB* FListDB = nullptr;
  QString FUserG;
  QString FDatabaseName = QStringLiteral("DUDEREVIDO");
  int FAktif_Modul = -1;
  bool FLoading = false;
  bool FIsNode = false;
  bool FRenaming = false;
  bool FFilling = false;
  int FLoadedRows = 0;  // rows of the last load: room for the next

  friend class TTreeTitleDelegate;
};
