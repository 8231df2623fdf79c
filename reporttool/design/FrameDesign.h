#pragma once
// The report design frame of the report tool: edits one report definition in place — its
// SQL, title, key field, the grid's columns through a property inspector, the footer and
// group summaries and the stored print designs — and runs the SQL into a server-mode grid
// so the designer sees the real data. It saves the definition, sends it to and takes it
// back from the central report store, clones it and copies one definition's grid design
// onto another. The frame never frees the definition it shows.
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QUuid>
#include <functional>
#include <memory>

#include "reporttool/definition/NrvReportTypes.h"
#include "reporttool/design/PropertyInspector.h"

class DataGrid;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDDSet;
class ReportGridColumn;
class ReportGridView;
class KeyWindowModel;
class TNrvReportDesigner;

class TfrmDesign : public QFrame {
  Q_OBJECT
 public:
  explicit TfrmDesign(QWidget* parent = nullptr);
  ~TfrmDesign() override;

  // ---- the definition shown -----------------------------------------------------------
  // Shows a definition (not taken over). While another one is shown changed, asks first
  // (KaydedilmemisDegisiklikSor); on Cancel the frame keeps showing that one. SQL errors of
  // the run pass up after the frame shows what it could.
  void Load(TNrvReportDesigner* ADesigner);
  // Runs the memo's SQL into the grid; SQL errors pass up.
  void ExecuteQuery();
  // Forgets the definition and frees the grid view.
  void FreeAll();
  bool isLoading() const { return FLoading; }
  TNrvReportTypes GetDefatulReportType() const;
  void SetDefaultReportType(TNrvReportTypes AType);
  // While the definition shown is changed: "Rapor tasarımında yapılan değişiklikler
  // kaydedilsin mi?" — Yes saves ("Kaydet"), No drops the changes (a stored definition
  // reads its row again). False for Cancel and
  // for a save that failed (the caller stays where it is); true otherwise.
  bool KaydedilmemisDegisiklikSor();

  TNrvReportDesigner* Designer() const { return FDesigner; }
  ReportGridView* GridView() const { return FGridView.get(); }
  const QList<ReportGridColumn*>& SelectedCells() const { return FSelectedCells; }
  ReportGridColumn* FocusedColumn() const;
  // Focuses the column's cell in the grid (the inspector follows).
  void SetFocusedColumn(ReportGridColumn* c);
  // A click on a cell of the column: with Ctrl it toggles the column in the selection,
  // without it makes the column the only selected one.
  void CellClick(ReportGridColumn* c, Qt::KeyboardModifiers modifiers);

  const QString& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& v) { FDatabaseName = v; }
  std::function<void(TNrvReportDesigner*)> OnReportSaved;
  std::function<void(ReportGridColumn*)> OnFocusedColumnChanged;

  // Q: the report SQL read in windows by its key; its SQL and key field names as last set,
  // and the fields of the SQL (no rows).
  KeyWindowModel* Q = nullptr;
  const QString& QSqlText() const { return FQSql; }
  const QStringList& QKeyFieldNames() const { return FQKeyFields; }
  TDDSet* QFields() const { return FQFields.get(); }

  // ---- components -----------------------------------------------------------------------
  QPlainTextEdit* FMemo;
  QLabel* FMemoFooter;  // "line: column" of the cursor
  QSplitter* Splitter1;
  QLineEdit* txtReportTitle;
  QTabWidget* DPage;
  QWidget* tsList;   // "Liste"
  QWidget* tsPivot;  // "Çapraz"
  DataGrid* cxGrid1;
  QLineEdit* txtReportId;
  QToolButton* txtReportIdButton;  // the ellipsis of "Rapor Id"
  QComboBox* cbKeyFields;
  PropertyInspector* cxVerticalGrid1;
  QWidget* Pivot;

  // The inspector's value lists.
  static const QStringList& repCurrFormat();
  static const QStringList& repDateFormat();
  static const QStringList& repDateKind();
  // The editor types: texts "", "Sayı", "Tarih", "Açılan Liste", "İşaret Kutusu", "Metin"
  // and the class names they stand for.
  static const QStringList& repTypeTexts();
  static const QStringList& repTypeValues();

  QMenu* popFooter;
  QAction* mnuToplam[6];  // by Tag: 0 "Yok", 1 "Toplam", 2 "En Az", 3 "En Fazla", 4 "Adet", 5 "Ortalama"
  QActionGroup* mnuToplamGroup;
  QMenu* popContent;
  QAction* mnuCopyAll;  // "Tüm Ayarlamaları Kopyala"
  QAction* mnuPaste;    // "Yapıştır"

  // ActionList1 (each QAction's objectName is its name).
  QList<QAction*> ActionList1;
  QAction *AExecuteQuery, *ASaveReport, *ASaveToServer, *AUpdateFromServer, *ACloneReport, *AOpenRpr, *ASqlWizard;
  QAction *AShowReport, *AShowGridPreview, *APageSetup, *AShowAsFR, *ACreateFRDesing, *ACreateFRDesingDM;
  QAction *ADesignFR, *AClearFRDesign, *AResetColumns, *ABestFitAllColumns, *AHideAllColumns, *AShowAllColumns;
  QAction *AFocusPreColumn, *AFocusNextColumn, *AMoveColumnLeft, *AMoveColumnRight;
  QAction* AColCaption;        // the focused column's caption
  QAction* AColFilterCaption;  // its editor type name, "Tip Ata" without one
  QAction* AToggleSelection;   // Ctrl+Space: the focused column in or out of the selection
  QAction* AContextMenu;       // the context-menu key (Shift+F10) on the focused cell
  QAction* AFooterMenu;        // Alt with it: the footer menu of the focused column

  // Where the grid's context menu was last opened.
  enum THitKind { htNone, htCell, htFooterCell, htGroupFooterCell };
  struct THitTest {
    THitKind kind = htNone;
    ReportGridColumn* column = nullptr;
  };
  const THitTest& LastHitTest() const { return FLastHitTest; }

 public slots:
  // ---- actions ----------------------------------------------------------------------------
  void AExecuteQueryExecute();
  void ASaveReportExecute();
  void ASaveToServerExecute();
  void AUpdateFromServerExecute();
  void ACloneReportExecute();
  void AOpenRprExecute();
  void ASqlWizardExecute();
  void AShowReportExecute();
  void AShowGridPreviewExecute();
  void APageSetupExecute();
  void AShowAsFRExecute();
  void ACreateFRDesingExecute();
  void ACreateFRDesingDMExecute();
  void ADesignFRExecute();
  void AClearFRDesignExecute();
  void AResetColumnsExecute();
  void ABestFitAllColumnsExecute();
  void AHideAllColumnsExecute();
  void AShowAllColumnsExecute();
  void AFocusPreColumnExecute();
  void AFocusNextColumnExecute();
  void AMoveColumnLeftExecute();
  void AMoveColumnRightExecute();
  void UpdateActions();

  // ---- summaries and the two grid menus -------------------------------------------------
  // Opens the footer menu for a column's footer (htFooterCell) or group footer
  // (htGroupFooterCell) cell, or the content menu (htCell), at pos (global; the cell's
  // place when null). With popupMenus off (tests) the menu is prepared, not shown.
  // modifiers: those held as the menu opened (Ctrl adds the focused column to the selection).
  void PopupFor(THitKind kind, ReportGridColumn* column, const QPoint& pos = QPoint(),
                Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void mnuToplamClick(int tag);
  // The summary kind of a position applied to the selection (group row: focused column).
  void SetFooterSummary(int kind);
  void SetGroupFooterSummary(int kind);
  void SetGroupSummary(int kind);
  // The summary mode of the inspector for the column.
  void ShowSummaryInspector(ReportGridColumn* c);
  // The column mode of the inspector for the column (nullptr: none).
  void ShowColumnInspector(ReportGridColumn* c);
  // "Tüm Ayarlamaları Kopyala" and "Yapıştır".
  void mnuCopyAllClick();
  void mnuPasteClick();

 public:
  // The id of a "~copyReport:" clipboard text; null unless it is one with a GUID.
  static QUuid CopyReportId(const QString& clipboardText);
  // The clone's one statement (SQL Server form): the row of sourceGuid copied under
  // newGuid with the title as a literal and no RPRNAME.
  static QString CloneReportSql(const QString& dbName, const QString& newGuid, const QString& title,
                                const QString& sourceGuid);
  // Menus pop up (off in tests: PopupFor only prepares them).
  bool popupMenus = true;

 private:
  friend class TfrmDesignAccess;
  void buildComponents();
  void buildActions();
  void buildMenus();
  void connectGrid();
  void createGridView();
  void bindGrid();
  void applyColumnTweaks();
  void refreshGrid();
  void readBackGrid();
  void memoChanged();
  void titleChanged();
  void keyFieldsChanged();
  void reportIdButtonClick();
  void focusedColumnChanged();
  void inspectorChanged(const QString& caption, const QString& text, const QString& value);
  void inspectorButton(const QString& caption);
  void addTypeRows(ReportGridColumn* c);
  void applySummary(int position, int kind, bool focusedOnly);
  void markChanged();
  // The default print design for design: 0 laser, 1 dot matrix.
  void createDefaultDesign(int kind);
  void forgetRemovedColumns();
  void contextMenuKey();
  ReportGridColumn* columnAtLogical(int logical) const;
  int logicalOf(const ReportGridColumn* c) const;
  bool eventFilter(QObject* o, QEvent* e) override;

  TNrvReportDesigner* FDesigner = nullptr;
  std::unique_ptr<TNrvReportDesigner> FImported;  // the last definition "Rpr Dosyası Aç" made
  std::unique_ptr<ReportGridView> FGridView;
  QList<ReportGridColumn*> FSelectedCells;
  THitTest FLastHitTest;
  QString FDatabaseName = QStringLiteral("DUDEREVIDO");
  bool FLoading = false;
  bool FDestroying = false;
  bool FBinding = false;
  QString FQSql;
  QStringList FQKeyFields;
  std::unique_ptr<TDDSet> FQFields;
  ReportGridColumn* FInspected = nullptr;
  bool FSummaryMode = false;
  QMetaObject::Connection FCurrentConn;
};
