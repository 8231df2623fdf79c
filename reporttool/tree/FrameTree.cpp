// TfrmTree: the frame's parts, its actions and keys, loading the tree with the rights
// rule, and running or designing the focused report.
#include "reporttool/tree/FrameTree.h"
#include "reporttool/tree/ReportForest.h"

#include <QAction>
#include <QButtonGroup>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/SqlCursor.h"
#include "core/data/NorvaneDB.h"
#include "core/sql/SqlLiterals.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "reporttool/viewer/ReportingToolPreview.h"

namespace {

// The rights rule: a row is hidden when the group holds RIGHTS below 1 for it, its parent
// or its grandparent. Rights rows without REPORTID and rows without MASTERGUID must not
// turn NOT IN into "unknown" for every row.
const char* const kTreeSql =
    " SELECT PARENTID,REPORTID,TITLE,CASE WHEN ISNULL(REPORTTYPE,0)=0 THEN     0 ELSE 1 END AS IMGINDEX,  "
    "ORDERNO,REPORTTYPE, GUID, MASTERGUID, MODULEID FROM %1..RT_REPORTS R  WHERE R.MODULEID = :MODULEID AND "
    "REPORTID NOT IN (SELECT UR.REPORTID  FROM %1..RT_USERRIGHTS UR WHERE USERCODE=%2 AND RIGHTS<1 AND UR.REPORTID "
    "IS NOT NULL) AND ISNULL(MASTERGUID,'') NOT IN (SELECT GUID FROM %1..RT_REPORTS AS R WHERE R.REPORTID  "
    "IN(SELECT UR.REPORTID  FROM %1..RT_USERRIGHTS UR WHERE USERCODE=%2 AND RIGHTS<1))  AND ISNULL(MASTERGUID,'') "
    "NOT IN ( SELECT RX.GUID FROM %1..RT_REPORTS AS RX WHERE RX.MASTERGUID IN(  SELECT GUID FROM %1..RT_REPORTS "
    "AS R WHERE R.REPORTID IN(   SELECT UR.REPORTID  FROM %1..RT_USERRIGHTS UR WHERE USERCODE=%2 AND RIGHTS<1   "
    ")  ) )  ORDER BY ORDERNO ";

}  // namespace

void TfrmTreeInstallTitleDelegate(TfrmTree* f);  // FrameTreeSearch.cpp

namespace {

// A database name cannot be a bound parameter and goes into the statement as text, so a name that
// is not a plain identifier throws here before a statement is built.
QString plainDb(const QString& name) {
  if (!IsPlainIdentifier(name)) throw EError(QStringLiteral("Geçersiz veritabanı adı: %1").arg(name));
  return name;
}

}  // namespace

// ---------------------------------------------------------------- the frame

TfrmTree::TfrmTree(QWidget* parent) : QWidget(parent) {
  // updateActions comes last because it needs both the tree from buildTree and the actions from
  // buildActions.
  setObjectName(QStringLiteral("frmTree"));
  TAgac = std::make_unique<TDDSet>();
  TAgac->setObjectName(QStringLiteral("TAgac"));
  TAgac->ParamByName(QStringLiteral("MODULEID"))->Value = -1;
  buildTree();
  buildRight();
  buildActions();
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->addWidget(pcTree, 1);
  root->addWidget(pnlRight, 1);
  updateActions();
}

TfrmTree::~TfrmTree() = default;

QStringList TfrmTree::RightNames() {
  return {QStringLiteral("Gizle"), QStringLiteral("Raporla"), QStringLiteral("Dış Veri"), QStringLiteral("Tasarla")};
}

void TfrmTree::buildTree() {
  pcTree = new QTabWidget(this);
  pcTree->setObjectName(QStringLiteral("pcTree"));
  auto* page = new QWidget(pcTree);
  page->setObjectName(QStringLiteral("tsTree"));
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(0, 0, 0, 0);
  auto* searchRow = new QHBoxLayout;
  txtSearch = new QLineEdit(page);
  txtSearch->setObjectName(QStringLiteral("txtSearch"));
  btnSearchNext = new QToolButton(page);
  btnSearchNext->setObjectName(QStringLiteral("btnSearchNext"));
  btnSearchNext->setText(QStringLiteral("Sonraki"));
  btnSearchClear = new QToolButton(page);
  btnSearchClear->setObjectName(QStringLiteral("btnSearchClear"));
  btnSearchClear->setText(QStringLiteral("X"));
  searchRow->addWidget(txtSearch, 1);
  searchRow->addWidget(btnSearchNext);
  searchRow->addWidget(btnSearchClear);
  l->addLayout(searchRow);

  TTree = new ReportTreeWidget(page);
  TTree->setObjectName(QStringLiteral("TTree"));
  TTree->setColumnCount(9);
  TTree->setHeaderLabels({QStringLiteral("PARENTID"), QStringLiteral("REPORTID"), QStringLiteral("TITLE"),
                          QStringLiteral("IMGINDEX"), QStringLiteral("ORDERNO"), QStringLiteral("ORDERNO2"),
                          QStringLiteral("REPORTTYPE"), QStringLiteral("GUID"), QStringLiteral("MASTERGUID")});
  // The hidden columns hold each node's data, which other methods read by column number, as in
  // n->text(TTreeGUID). Their order must match the names array in fillTree.
  for (int c = 0; c < 9; ++c) TTree->setColumnHidden(c, c != TTreeTITLE);
  TTree->setHeaderHidden(true);
  TTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TTree->setDragEnabled(true);
  TTree->setAcceptDrops(true);
  TTree->setDropIndicatorShown(true);
  TTree->setDragDropMode(QAbstractItemView::InternalMove);
  TTree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Lets eventFilter see the tree's keys before the tree handles them.
  TTree->installEventFilter(this);
  TTree->OnDropOn = [this](QTreeWidgetItem* target) { return DropOn(target); };
  l->addWidget(TTree, 1);
  pcTree->addTab(page, QStringLiteral("Rapor Ağacı"));

  tsYetki = new QWidget(pcTree);
  tsYetki->setObjectName(QStringLiteral("tsYetki"));
  auto* yl = new QVBoxLayout(tsYetki);
  grdYetki = new QTableWidget(0, 2, tsYetki);
  grdYetki->setObjectName(QStringLiteral("grdYetki"));
  grdYetki->setHorizontalHeaderLabels({QStringLiteral("Kullanıcı Grubu"), QStringLiteral("Yetki")});
  yl->addWidget(grdYetki);
  pcTree->addTab(tsYetki, QStringLiteral("Yetki"));
  // With the rights page and the tab bar hidden, the tab widget looks like a bare tree.
  pcTree->setTabVisible(1, false);
  pcTree->tabBar()->hide();

  connect(TTree, &QTreeWidget::currentItemChanged, this, [this] { updateActions(); });
  // Qt sends itemChanged for changes made by code as well as by the user, so code that fills nodes
  // must not be mistaken for a rename; fillTree raises FFilling for this.
  connect(TTree, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* n, int c) { Guarded([&] { titleEdited(n, c); }); });
  // The delegate has to be installed before the next connect, which asks the tree for the delegate
  // of the title column.
  TfrmTreeInstallTitleDelegate(this);
  // closeEditor comes after a commit and after a cancel, so in either case eventFilter gets its
  // keys back.
  connect(TTree->itemDelegateForColumn(TTreeTITLE), &QAbstractItemDelegate::closeEditor, this,
          [this] { FRenaming = false; });
  connect(txtSearch, &QLineEdit::textChanged, this, [this] { Guarded([this] { txtSearchChange(); }); });
  connect(btnSearchNext, &QToolButton::clicked, this, [this] { Guarded([this] { txtSearchNext(); }); });
  // Clearing a filled box sends textChanged, so the search itself is reset through
  // txtSearchChange.
  connect(btnSearchClear, &QToolButton::clicked, this, [this] { txtSearch->clear(); });
  // The shortcut works while the focus is inside this frame, which leaves the same keys free
  // elsewhere in the window.
  auto* find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(find, &QShortcut::activated, this, [this] {
    txtSearch->setFocus();
    txtSearch->selectAll();
  });
}

void TfrmTree::buildRight() {
  pnlRight = new QWidget(this);
  pnlRight->setObjectName(QStringLiteral("pnlRight"));
  auto* l = new QVBoxLayout(pnlRight);
  frmFilter1 = new TfrmFilter(pnlRight);
  frmFilter1->setObjectName(QStringLiteral("frmFilter1"));
  l->addWidget(frmFilter1, 1);
  pnlReportTypes = new QWidget(pnlRight);
  pnlReportTypes->setObjectName(QStringLiteral("pnlReportTypes"));
  auto* rl = new QHBoxLayout(pnlReportTypes);
  btnRType = new QButtonGroup(this);
  btnRType->setExclusive(true);
  // The position becomes the button's id. pressedKind turns that id into a report type by ordinal
  // and prepareFocused uses the type's number as an id, so the captions must follow the numbering
  // of TNrvReportTypes.
  const char* captions[6] = {"Liste (Grid)", "Liste (Önizle)", "Özel Tasarım", "Dinamik (Lazer)",
                             "Dinamik (Nokta Vuruşlu)", "Excel'e Gönder"};
  // Pointers to the named members let one loop create the buttons and still fill btnRType1 to
  // btnRType6.
  QRadioButton** buttons[6] = {&btnRType1, &btnRType2, &btnRType3, &btnRType4, &btnRType5, &btnRType6};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(captions[i]), pnlReportTypes);
    b->setObjectName(QStringLiteral("btnRType%1").arg(i + 1));
    b->setProperty("Tag", i);
    btnRType->addButton(b, i);
    rl->addWidget(b);
    *buttons[i] = b;
  }
  btnRType1->setChecked(true);
  l->addWidget(pnlReportTypes);
  // idClicked follows a user's click and not setChecked, so prepareFocused can check a button
  // without starting a preview.
  connect(btnRType, &QButtonGroup::idClicked, this, [this](int tag) { Guarded([this, tag] { btnRTypeClick(tag); }); });
}

void TfrmTree::buildActions() {
  // Creates the action in the member passed by reference. A null slot leaves its trigger
  // unconnected; expanding and collapsing are connected by hand further down.
  auto act = [this](QAction*& a, const char* name, const QString& caption, void (TfrmTree::*slot)()) {
    a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (slot) connect(a, &QAction::triggered, this, [this, slot] { Guarded([this, slot] { (this->*slot)(); }); });
  };
  act(APrepare, "APrepare", QStringLiteral("Hazırla"), &TfrmTree::APrepareExecute);
  act(APreview, "APreview", QStringLiteral("Önizle"), &TfrmTree::APreviewExecute);
  act(AEditReport, "AEditReport", QStringLiteral("Raporu Düzenle"), &TfrmTree::AEditReportExecute);
  act(ANewReport, "ANewReport", QStringLiteral("Yeni Rapor Ekle"), &TfrmTree::ANewReportExecute);
  act(ATreeNewNode, "ATreeNewNode", QStringLiteral("Yeni Kategori"), &TfrmTree::ATreeNewNodeExecute);
  act(ATreeNewSubNode, "ATreeNewSubNode", QStringLiteral("Yeni Alt Kategori"), &TfrmTree::ATreeNewSubNodeExecute);
  act(ATreeNewReport, "ATreeNewReport", QStringLiteral("Yeni Rapor Ekle"), &TfrmTree::ATreeNewReportExecute);
  act(ATreeDeleteNode, "ATreeDeleteNode", QStringLiteral("Sil"), &TfrmTree::ATreeDeleteNodeExecute);
  act(ATreeRename, "ATreeRename", QStringLiteral("İsim Değiştir"), &TfrmTree::ATreeRenameExecute);
  act(ATreeExpand, "ATreeExpand", QStringLiteral("Genişlet"), nullptr);
  act(ATreeColapse, "ATreeColapse", QStringLiteral("Daralt"), nullptr);
  act(ATreeMoveUp, "ATreeMoveUp", QStringLiteral("Yukarı Taşı"), &TfrmTree::ATreeMoveUpExecute);
  act(ATreeMoveDown, "ATreeMoveDown", QStringLiteral("Aşağı Taşı"), &TfrmTree::ATreeMoveDownExecute);
  act(ATreeMoveLeft, "ATreeMoveLeft", QStringLiteral("Üst Kategoriye Taşı"), &TfrmTree::ATreeMoveLeftExecute);
  act(ATreeReorderAll, "ATreeReorderAll", QStringLiteral("Sıralamayı Düzenle"), &TfrmTree::Reorder);
  act(ATreeCloneReport, "ATreeCloneReport", QStringLiteral("Çoğalt"), &TfrmTree::ATreeCloneReportExecute);
  act(ATreeEditReport, "ATreeEditReport", QStringLiteral("ATreeEditReport"), nullptr);
  connect(ATreeExpand, &QAction::triggered, this, [this] {
    if (QTreeWidgetItem* n = Focused()) n->setExpanded(true);
  });
  connect(ATreeColapse, &QAction::triggered, this, [this] {
    if (QTreeWidgetItem* n = Focused()) n->setExpanded(false);
  });
}

// Running and editing need a report, so a focused category or an empty tree disables these
// actions. It must be called again whenever the focused node may have changed.
void TfrmTree::updateActions() {
  const bool report = isReport(Focused());
  for (QAction* a : {APrepare, APreview, AEditReport}) a->setEnabled(report);
}

// Turns keys pressed in the tree into actions. While a title is being edited the keys pass
// through, so a Delete meant for the text does not delete the node.
bool TfrmTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TTree && event->type() == QEvent::KeyPress && !FRenaming) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Keypad keys carry an extra modifier; without it, the keypad's Enter and arrows match like
    // the main ones.
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    QAction* run = nullptr;
    if (mods == Qt::NoModifier) {
      switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          if (OnEnterKey) Guarded([this] { OnEnterKey(); });
          // Enter is consumed even with no handler set, so the tree does not react to it by
          // itself.
          return true;
        case Qt::Key_F2: run = ATreeRename; break;
        case Qt::Key_Delete: run = ATreeDeleteNode; break;
        case Qt::Key_Insert: run = ATreeNewReport; break;
        default: break;
      }
    } else if (mods == Qt::ControlModifier) {
      switch (k->key()) {
        case Qt::Key_Up: run = ATreeMoveUp; break;
        case Qt::Key_Down: run = ATreeMoveDown; break;
        case Qt::Key_Left: run = ATreeMoveLeft; break;
        default: break;
      }
    }
    if (run) {
      // A disabled action does not run, but its key is still used up and does not fall through to
      // the tree's own handling.
      if (run->isEnabled()) run->trigger();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The report definitions are read from the list connection if there is one, otherwise from the
// report's own. The result is null when neither is set.
TNorvaneDB* TfrmTree::ListConnection() const { return FListDB ? FListDB : FDB; }

QString TfrmTree::dbName() const { return plainDb(FDatabaseName); }

// ---------------------------------------------------------------- loading

QString TfrmTree::TreeSql(const QString& dbName, const QString& userGroup) {
  // The two texts are put in by one arg call, so a percent sign in the group name is not taken for
  // a marker. :MODULEID stays in the text as a parameter.
  return QString::fromLatin1(kTreeSql).arg(plainDb(dbName), SQLTirnak(userGroup));
}

// Binds the frame to a database, user group and module, then loads the tree. The members are set
// first because ListConnection and dbName read them during the loading, also from inside fillTree.
void TfrmTree::PrepareReports(TNorvaneDB* DB, TfrmDesign* AFrmDesign, const QString& UserG, TNorvaneDB* ListDB,
                              const QString& ADatabaseName, int Aktif_Modul) {
  dsg = std::make_unique<TNrvReportDesigner>();
  FDatabaseName = ADatabaseName;
  FDB = DB;
  FListDB = ListDB;
  FUserG = UserG;
  dsg->SetDBName(ADatabaseName);
  dsg->SetCnn(DB);
  dsg->SetCnnList(ListDB);
  frmDesign = AFrmDesign;
  FAktif_Modul = Aktif_Modul;
  // TAgac gets the current connection, statement and module but is not opened here; of its
  // settings, the cursor below uses the timeout.
  TAgac->Close();
  TAgac->SetConnection(ListConnection());
  TAgac->CommandText = TreeSql(FDatabaseName, UserG);
  TAgac->ParamByName(QStringLiteral("MODULEID"))->Value = Aktif_Modul;
  TNorvaneDB* db = ListConnection();
  if (!db) throw EError(QStringLiteral("Rapor tanımları için bağlantı yok."));
  // TAgac's statement, read straight from its cursor into the nodes: the dataset's rows
  // and field objects would be a second copy of every value, made only to be copied again.
  const QString text = QString::fromLatin1(kTreeSql)
                           .replace(QLatin1String(":MODULEID"), QLatin1String("?"))
                           .arg(plainDb(FDatabaseName), SQLTirnak(UserG));
  // The single question mark takes Aktif_Modul. It replaced :MODULEID before the group name was
  // put in, so a group name containing that text stays as it is.
  TSqlCursor rows = db->Query(text, {Aktif_Modul}, TAgac->CommandTimeout);
  fillTree(rows);
}

// ---------------------------------------------------------------- loading

void TfrmTree::fillTree(TSqlCursor& cursor) {
  // A row that fails to read must not leave renaming ignored for good.
  FFilling = true;
  struct Filling {
    bool& on;
    ~Filling() { on = false; }
  } filling{FFilling};
  // From here the old nodes are gone. The new rows are first read into loose nodes, then ordered
  // by ReportForestOf, and reach the widget at the very end.
  TTree->clear();
  // The statement's column of each value position, by name.
  const char* names[9] = {"PARENTID", "REPORTID", "TITLE", "IMGINDEX", "ORDERNO",
                          nullptr,    "REPORTTYPE", "GUID", "MASTERGUID"};
  // Holds the cursor column for each node position, or -1 for none. With kTreeSql, REPORTTYPE at
  // position 6 comes from column 5, as position 5, ORDERNO2, is not selected and stays empty.
  int from[9];
  const TSqlColumns& cols = *cursor.columns();
  for (int p = 0; p < 9; ++p) {
    from[p] = -1;
    for (int i = 0; names[p] && i < int(cols.size()); ++i)
      if (cols[size_t(i)].name.compare(QLatin1String(names[p]), Qt::CaseInsensitive) == 0) {
        from[p] = i;
        break;
      }
  }
  // Strings are taken as they are and other types go through TField::ToText, so GUID and
  // MASTERGUID are compared in the same written form.
  auto textOf = [](const QVariant& v) { return v.typeId() == QMetaType::QString ? v.toString() : TField::ToText(v); };
  // nodes and rows run in parallel: index i is the same report in both, and the forest refers to
  // it by that index.
  std::vector<std::unique_ptr<TReportTreeNode>> nodes;
  std::vector<ReportForestRow> rows;
  // The last load's row count is the estimate for this one, with 64 as the least.
  nodes.reserve(size_t(qMax(FLoadedRows, 64)));
  rows.reserve(size_t(qMax(FLoadedRows, 64)));
  while (cursor.next()) {
    auto node = std::make_unique<TReportTreeNode>();
    for (int p = 0; p < 9; ++p)
      if (from[p] >= 0) node->values[p] = cursor.value(from[p]);
    rows.push_back({textOf(node->values[TTreeGUID]), textOf(node->values[TTreeMASTERGUID])});
    nodes.push_back(std::move(node));
  }
  // The statement is finished before the callback below may start another query on the same
  // connection.
  cursor.finish();
  // The callback tells which of the given GUIDs are in RT_REPORTS. Its query has neither the
  // module condition nor the rights rule of kTreeSql, so a row those left out can be told from one
  // that is not in the table.
  const ReportForest forest = ReportForestOf(rows, [this](const QSet<QString>& missing) {
    QSet<QString> existing;
    TSqlCursor c = ListConnection()->Query(QStringLiteral("SELECT GUID FROM %1..RT_REPORTS ").arg(dbName()));
    while (c.next()) {
      const QString g = c.value(0).toString();
      if (missing.contains(g)) existing.insert(g);
    }
    c.finish();
    return existing;
  });
  // The nodes are hung together apart from the widget and handed over in one call: one
  // insertion for the view instead of one per node. Rows left out are freed with nodes.
  QList<QTreeWidgetItem*> topItems;
  // Finds a node by its row index; rows the forest leaves out stay null.
  std::vector<QTreeWidgetItem*> item(nodes.size(), nullptr);
  // The order has to name a parent before its children, because the parent's entry in item is used
  // as soon as a child is reached.
  for (const int i : forest.order) {
    // Ownership leaves nodes here and passes to the parent node, or through topItems to the
    // widget.
    QTreeWidgetItem* n = nodes[size_t(i)].release();
    item[size_t(i)] = n;
    const int below = forest.parent[size_t(i)];
    if (below == ReportForest::kTop)
      topItems.append(n);
    else
      item[size_t(below)]->addChild(n);
  }
  TTree->addTopLevelItems(topItems);
  // Counts the rows read, including those the forest left out, since it serves as the size
  // estimate for the next load.
  FLoadedRows = int(rows.size());
  updateActions();
}

// ---------------------------------------------------------------- running and designing

bool TfrmTree::isReport(const QTreeWidgetItem* n) { return n && n->text(TTreeREPORTTYPE).toInt() != 0; }

QTreeWidgetItem* TfrmTree::Focused() const { return TTree->currentItem(); }

// The group's id is -1 when no button is checked, and the grid is used then.
TNrvReportTypes TfrmTree::pressedKind() const {
  const int id = btnRType->checkedId();
  return id < 0 ? tnrvRTGrid : ReportTypeFromOrdinal(id);
}

// Loads the focused report into dsg, marks its default output kind and sets up the filter frame.
// If LoadReport returns false, the buttons and the filter stay as they were.
void TfrmTree::prepareFocused() {
  QTreeWidgetItem* n = Focused();
  if (!isReport(n) || !dsg) return;
  FLoading = true;
  try {
    if (dsg->LoadReport(n->text(TTreeGUID), true)) {
      const int kind = int(dsg->DefaultReportType());
      // A default kind outside 0 to 5 selects the first button.
      if (QAbstractButton* b = btnRType->button(kind >= 0 && kind < 6 ? kind : 0)) {
        b->setChecked(true);
        // Bold marks the report's own default kind and stays on it when the user checks another
        // button.
        for (QAbstractButton* o : btnRType->buttons()) {
          QFont f = o->font();
          f.setBold(o == b);
          o->setFont(f);
        }
      }
      // A filter that cannot be set up does not undo the loading: the designer keeps the report,
      // the filter frame is emptied and the exception stops here.
      try {
        frmFilter1->PrepareFilter(dsg.get());
      } catch (const EAbort&) {
        frmFilter1->FreeAll();
      } catch (const std::exception&) {
        // The tree stays usable; the filter starts empty.
        frmFilter1->FreeAll();
      }
    }
  } catch (...) {
    // The flag is lowered on the failing path too; otherwise it would stay raised after an error.
    FLoading = false;
    throw;
  }
  FLoading = false;
}

// Loads again if dsg holds another report or the filter frame works on another designer. Otherwise
// nothing is touched, so entries the user has made in the filter survive repeated previews.
void TfrmTree::bringToFocused() {
  QTreeWidgetItem* n = Focused();
  if (!isReport(n) || !dsg) return;
  if (GuidText(dsg->ReportId()) != n->text(TTreeGUID) || frmFilter1->Designer() != dsg.get()) prepareFocused();
}

void TfrmTree::APrepareExecute() { prepareFocused(); }

void TfrmTree::APreviewExecute() {
  if (!isReport(Focused())) return;
  bringToFocused();
  if (GuidText(dsg->ReportId()) != Focused()->text(TTreeGUID)) return;  // the load failed and said so
  // pressedKind is read after bringToFocused, which may just have checked the report's default
  // kind.
  TFReportingToolPreview::ShowReport(dsg.get(), frmFilter1, pressedKind());
}

QString TfrmTree::GetSelectedReportUUID(bool OnlyReport) {
  QTreeWidgetItem* n = Focused();
  if (!OnlyReport || !isReport(n)) return {};
  // Asking for the id can load the report, replacing the one in dsg and setting up its filter,
  // because the answer is read from the designer and not from the node.
  bringToFocused();
  return dsg ? GuidText(dsg->ReportId()) : QString();
}

// Loads the focused report for designing. The design frame is filled before OnStartDesign is
// called, so the handler finds it ready.
void TfrmTree::AEditReportExecute() {
  QTreeWidgetItem* n = Focused();
  if (!isReport(n) || !dsg) return;
  FLoading = true;
  try {
    // EAbort ends the action before the design frame or the handler gets a designer whose report
    // did not load.
    if (!dsg->LoadReport(n->text(TTreeGUID), false)) throw EAbort();
    if (frmDesign) frmDesign->Load(dsg.get());
    if (OnStartDesign) OnStartDesign(dsg.get());
  } catch (...) {
    FLoading = false;
    throw;
  }
  FLoading = false;
}

void TfrmTree::ANewReportExecute() {
  QTreeWidgetItem* n = Focused();
  QString parent;
  // Under a focused category the new report becomes its child; beside a focused report it takes
  // the same parent. With nothing focused the parent stays empty.
  if (n) parent = isReport(n) ? n->text(TTreeMASTERGUID) : n->text(TTreeGUID);
  // The design frame may still be working on the old designer, which the next assignment destroys,
  // so it has to let go first.
  if (frmDesign) frmDesign->FreeAll();
  dsg = TNrvReportDesigner::CreateNewReport(FAktif_Modul, QStringLiteral("Yeni Rapor"), parent);
  // The new designer replaces the one PrepareReports set up, so it needs the same connections and
  // database name before the design frame loads it.
  dsg->SetCnn(FDB);
  dsg->SetCnnList(FListDB);
  dsg->SetDBName(FDatabaseName);
  if (frmDesign) frmDesign->Load(dsg.get());
  if (OnNewReport) OnNewReport(dsg.get());
}

void TfrmTree::btnRTypeClick(int tag) {
  if (OnReportTypeClick) OnReportTypeClick(tag);
  bringToFocused();
  // bringToFocused may have checked the report's default kind instead. If the user clicks button 5
  // on a newly focused report whose default is 0, the check moves to 0 and has to be put back, or
  // the preview would use the wrong kind.
  if (QAbstractButton* b = btnRType->button(tag)) b->setChecked(true);
  // With a category focused the action is disabled, and triggering it does nothing.
  APreview->trigger();
}

// The frames let go of the designer before it is destroyed. The design frame is emptied if it
// works on this designer; one that holds another is left alone.
void TfrmTree::FreeAll() {
  frmFilter1->FreeAll();
  if (frmDesign && frmDesign->Designer() == dsg.get()) frmDesign->FreeAll();
  dsg.reset();
}
