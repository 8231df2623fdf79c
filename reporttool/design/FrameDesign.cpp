// TfrmDesign: its components, actions and menus.
#include "reporttool/design/FrameDesign.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFooter.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"
#include "reporttool/definition/ReportGridColumn.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/design/SqlMemo.h"

// ---- the frame ----------------------------------------------------------------------------

const QStringList& TfrmDesign::repCurrFormat() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid; the lists below work the same way.
  static const QStringList l{QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00(A);#,##0.00(B);''"),
                             QStringLiteral("#,##0.00 ;-#,##0.00 ;''"), QStringLiteral("#,##0.00 TL;-#,##0.00 TL; "),
                             QStringLiteral("###0")};
  return l;
}
const QStringList& TfrmDesign::repDateFormat() {
  static const QStringList l{QStringLiteral("dd.MM.yyyy"),          QStringLiteral("dd.MM.yy"),
                             QStringLiteral("dd.MMM.yyyy"),         QStringLiteral("dd.MMMM.yyyy, ddd"),
                             QStringLiteral("dd.MMMM.yyyy, dddd"), QStringLiteral("yyyy-MM-dd")};
  return l;
}
const QStringList& TfrmDesign::repDateKind() {
  static const QStringList l{QStringLiteral("ckTarih"), QStringLiteral("ckTarihSaat")};
  return l;
}
const QStringList& TfrmDesign::repTypeTexts() {
  // Parallel to repTypeValues by index: entry 2, "Tarih", stands for kDateEdit, and entry 0 is the
  // empty choice in both. Adding, removing or moving an entry here must be matched there, or a
  // text will pair with the wrong editor class.
  static const QStringList l{QString(),
                             QStringLiteral("Sayı"),
                             QStringLiteral("Tarih"),
                             QStringLiteral("Açılan Liste"),
                             QStringLiteral("İşaret Kutusu"),
                             QStringLiteral("Metin")};
  return l;
}
const QStringList& TfrmDesign::repTypeValues() {
  static const QStringList l{QString(),
                             QString::fromLatin1(kCurrencyEdit),
                             QString::fromLatin1(kDateEdit),
                             QString::fromLatin1(kLookupCombo),
                             QString::fromLatin1(kCheckBox),
                             QString::fromLatin1(kTextEdit)};
  return l;
}

// The order matters: buildActions and connectGrid attach actions and event filters to cxGrid1,
// which buildComponents creates, and UpdateActions runs once the actions and menus exist.
TfrmDesign::TfrmDesign(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("frmDesign"));
  buildComponents();
  buildActions();
  buildMenus();
  connectGrid();
  UpdateActions();
}

// Members such as FGridView are destroyed before the QFrame base deletes its child widgets, so
// cxGrid1 outlives the view and the model it may be showing. Taking the owner and model away here
// keeps the grid from reaching freed objects during its own destruction. FDesigner is only
// dropped, because the definition belongs to the caller.
TfrmDesign::~TfrmDesign() {
  FDestroying = true;
  cxGrid1->setOwner(nullptr);
  cxGrid1->setModel(nullptr);
  FDesigner = nullptr;
  FSelectedCells.clear();
}

void TfrmDesign::buildComponents() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  // The SQL memo sits in the upper pane; the title and the two tabs share the lower one. The
  // stretch factors near the end of the method, 1 and 3, give the lower pane the larger share of
  // extra height.
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  top->addWidget(Splitter1);

  auto* memoBox = new QWidget(Splitter1);
  auto* ml = new QVBoxLayout(memoBox);
  ml->setContentsMargins(0, 0, 0, 0);
  ml->setSpacing(0);
  FMemo = new SqlMemo(memoBox);
  FMemo->setObjectName(QStringLiteral("FMemo"));
  QFont mono(QStringLiteral("Courier New"));
  // The style hint makes Qt pick another fixed-width font where Courier New is not installed, so
  // the SQL columns still line up.
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(13);
  FMemo->setFont(mono);
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab types a tab character into the SQL instead of moving the focus on.
  FMemo->setTabChangesFocus(false);
  FMemoFooter = new QLabel(QStringLiteral("1: 1"), memoBox);
  FMemoFooter->setObjectName(QStringLiteral("FMemoFooter"));
  ml->addWidget(FMemo, 1);
  ml->addWidget(FMemoFooter);
  connect(FMemo, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    // Qt counts blocks and positions from 0 and the label from 1: a cursor in block 2 at position
    // 4 shows as "3: 5", and an empty memo as "1: 1". A block is one line of text, since wrapping
    // is off.
    const QTextCursor c = FMemo->textCursor();
    FMemoFooter->setText(QStringLiteral("%1: %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
  });
  // textChanged also fires when code sets the text, not just on typing, so memoChanged has to cope
  // with both.
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { memoChanged(); });

  auto* lower = new QWidget(Splitter1);
  auto* ll = new QVBoxLayout(lower);
  ll->setContentsMargins(0, 0, 0, 0);
  txtReportTitle = new QLineEdit(lower);
  txtReportTitle->setObjectName(QStringLiteral("txtReportTitle"));
  txtReportTitle->setAlignment(Qt::AlignCenter);
  QFont tf(QStringLiteral("Tahoma"));
  tf.setPixelSize(13);
  txtReportTitle->setFont(tf);
  // textEdited fires for the user's typing only; setting the title from code does not call
  // titleChanged.
  connect(txtReportTitle, &QLineEdit::textEdited, this, [this] { titleChanged(); });
  ll->addWidget(txtReportTitle);

  DPage = new QTabWidget(lower);
  DPage->setObjectName(QStringLiteral("DPage"));
  ll->addWidget(DPage, 1);
  // Created without a parent because addTab hands the page over to DPage, which then deletes it.
  tsList = new QWidget;
  tsList->setObjectName(QStringLiteral("tsList"));
  tsPivot = new QWidget;
  tsPivot->setObjectName(QStringLiteral("tsPivot"));
  DPage->addTab(tsList, QStringLiteral("Liste"));
  DPage->addTab(tsPivot, QStringLiteral("Çapraz"));

  auto* listLayout = new QHBoxLayout(tsList);
  listLayout->setContentsMargins(0, 0, 0, 0);
  auto* listSplit = new QSplitter(Qt::Horizontal, tsList);
  listLayout->addWidget(listSplit);
  auto* gridBox = new QWidget(listSplit);
  auto* gl = new QVBoxLayout(gridBox);
  gl->setContentsMargins(0, 0, 0, 0);
  gl->setSpacing(0);
  cxGrid1 = new DataGrid(gridBox);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  gl->addWidget(cxGrid1, 1);
  auto* nav = new QLabel(gridBox);
  nav->setObjectName(QStringLiteral("cxGrid1Navigator"));
  gl->addWidget(nav);
  connect(cxGrid1, &DataGrid::currentRowChanged, this, [this, nav](int row) {
    // The grid may have no model, for example after it is detached, and then the count is 0. The
    // row is shown from 1, so row 0 of 250 reads "1 / 250", and a row of -1 reads "0 / 250".
    const int count = cxGrid1->model() ? cxGrid1->model()->rowCount() : 0;
    nav->setText(QStringLiteral("%1 / %2").arg(row + 1).arg(count));
  });

  auto* side = new QWidget(listSplit);
  side->setObjectName(QStringLiteral("pnlRight"));
  auto* sl = new QVBoxLayout(side);
  sl->setContentsMargins(2, 2, 2, 2);
  auto* idLabel = new QLabel(QStringLiteral("Rapor Id"), side);
  sl->addWidget(idLabel);
  auto* idRow = new QHBoxLayout;
  txtReportId = new QLineEdit(side);
  txtReportId->setObjectName(QStringLiteral("txtReportId"));
  // The id can be selected and copied but not typed over; the button next to it is what calls
  // reportIdButtonClick.
  txtReportId->setReadOnly(true);
  txtReportIdButton = new QToolButton(side);
  txtReportIdButton->setObjectName(QStringLiteral("txtReportIdButton"));
  txtReportIdButton->setText(QStringLiteral("…"));
  idRow->addWidget(txtReportId, 1);
  idRow->addWidget(txtReportIdButton);
  sl->addLayout(idRow);
  idLabel->setBuddy(txtReportId);
  connect(txtReportIdButton, &QToolButton::clicked, this, [this] { Guarded([&] { reportIdButtonClick(); }); });
  auto* press = new QAction(txtReportId);
  press->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  // Ctrl+Enter works only while txtReportId itself has the focus. It clicks the button rather than
  // calling the handler, so both ways run through the same guarded code.
  press->setShortcutContext(Qt::WidgetShortcut);
  txtReportId->addAction(press);
  connect(press, &QAction::triggered, txtReportIdButton, &QToolButton::click);

  auto* keyLabel = new QLabel(QStringLiteral("Anahtar Alan"), side);
  sl->addWidget(keyLabel);
  cbKeyFields = new QComboBox(side);
  cbKeyFields->setObjectName(QStringLiteral("cbKeyFields"));
  cbKeyFields->setEditable(true);
  keyLabel->setBuddy(cbKeyFields);
  sl->addWidget(cbKeyFields);
  // The box is editable, so this fires for typed text as well as for a pick from the list, and
  // also when code changes the current text.
  connect(cbKeyFields, &QComboBox::currentTextChanged, this, [this] { keyFieldsChanged(); });
  cxVerticalGrid1 = new PropertyInspector(side);
  cxVerticalGrid1->setObjectName(QStringLiteral("cxVerticalGrid1"));
  sl->addWidget(cxVerticalGrid1, 1);
  // The inspector reports through callbacks instead of signals. Capturing this is sound because
  // the inspector is a child widget and is deleted with the frame.
  cxVerticalGrid1->OnChange = [this](const QString& caption, const QString& text, const QString& value) {
    inspectorChanged(caption, text, value);
  };
  cxVerticalGrid1->OnButton = [this](const QString& caption) { inspectorButton(caption); };
  listSplit->setStretchFactor(0, 3);
  listSplit->setStretchFactor(1, 1);

  auto* pl = new QVBoxLayout(tsPivot);
  Pivot = new QWidget(tsPivot);
  Pivot->setObjectName(QStringLiteral("Pivot"));
  pl->addWidget(Pivot);

  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 3);

  // The frame is the parent of Q, so it is deleted with the other children and needs no delete in
  // the destructor.
  Q = new KeyWindowModel(this);
  Q->setObjectName(QStringLiteral("Q"));

  // repGridDefault's settings.
  cxGrid1->setFilterRowVisible(true);
  cxGrid1->setFooterVisible(true);
  cxGrid1->setEditable(false);
  cxGrid1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab and Shift+Tab move from cell to cell inside the grid instead of leaving it.
  cxGrid1->view()->setTabKeyNavigation(true);
}

void TfrmDesign::buildActions() {
  // Creates one action, stores it in the member passed by reference and appends it to ActionList1.
  // With a key, the action is also added to the frame, since a Qt shortcut works only when its
  // action belongs to a widget. The slot may be null, which gives an action that only carries a
  // text.
  const auto make = [this](QAction*& a, const char* name, const QString& caption, void (TfrmDesign::*slot)(),
                           const QKeySequence& key = {}) {
    a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      // The shortcut reacts only while the focus is in this frame or one of its children, so the
      // same keys elsewhere in the window stay free and two open frames do not compete for F5 or
      // Ctrl+S.
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(a);
    }
    if (slot) connect(a, &QAction::triggered, this, [this, slot] { Guarded([&] { (this->*slot)(); }); });
    ActionList1 << a;
  };
  make(AExecuteQuery, "AExecuteQuery", QStringLiteral("Çalıştır"), &TfrmDesign::AExecuteQueryExecute, QKeySequence(Qt::Key_F5));
  make(ASaveReport, "ASaveReport", QStringLiteral("Kaydet"), &TfrmDesign::ASaveReportExecute, QKeySequence(Qt::CTRL | Qt::Key_S));
  make(ASaveToServer, "ASaveToServer", QStringLiteral("Sunucuya Gönder"), &TfrmDesign::ASaveToServerExecute);
  make(AUpdateFromServer, "AUpdateFromServer", QStringLiteral("Sunucudan Güncelle"), &TfrmDesign::AUpdateFromServerExecute);
  make(ACloneReport, "ACloneReport", QStringLiteral("Çoğalt"), &TfrmDesign::ACloneReportExecute);
  make(AOpenRpr, "AOpenRpr", QStringLiteral("Rpr Dosyası Aç..."), &TfrmDesign::AOpenRprExecute);
  make(ASqlWizard, "ASqlWizard", QStringLiteral("Sql Sihirbazı"), &TfrmDesign::ASqlWizardExecute);
  make(AShowReport, "AShowReport", QStringLiteral("Raporu Göster"), &TfrmDesign::AShowReportExecute);
  make(AShowGridPreview, "AShowGridPreview", QStringLiteral("Önizle"), &TfrmDesign::AShowGridPreviewExecute);
  make(APageSetup, "APageSetup", QStringLiteral("Sayfa Ayarları"), &TfrmDesign::APageSetupExecute);
  make(AShowAsFR, "AShowAsFR", QStringLiteral("FastReport Olarak Göster"), &TfrmDesign::AShowAsFRExecute);
  make(ACreateFRDesing, "ACreateFRDesing", QStringLiteral("Varsayılan FastReport Tasarımını Lazer Formatta Oluştur"),
       &TfrmDesign::ACreateFRDesingExecute);
  make(ACreateFRDesingDM, "ACreateFRDesingDM",
       QStringLiteral("Varsayılan FastReport Tasarımını Nokta Vuruşlu Formatta Oluştur"), &TfrmDesign::ACreateFRDesingDMExecute);
  make(ADesignFR, "ADesignFR", QStringLiteral("FastReport Tasarımını Aç..."), &TfrmDesign::ADesignFRExecute);
  make(AClearFRDesign, "AClearFRDesign", QStringLiteral("FastReport Tasarımını Temizle"), &TfrmDesign::AClearFRDesignExecute);
  make(AResetColumns, "AResetColumns", QStringLiteral("Sütunları Sıfırla"), &TfrmDesign::AResetColumnsExecute);
  make(ABestFitAllColumns, "ABestFitAllColumns", QStringLiteral("En Uygun Genişlik"), &TfrmDesign::ABestFitAllColumnsExecute);
  make(AHideAllColumns, "AHideAllColumns", QStringLiteral("Tüm Sütunları Gizle"), &TfrmDesign::AHideAllColumnsExecute);
  make(AShowAllColumns, "AShowAllColumns", QStringLiteral("Tüm Sütunları Göster"), &TfrmDesign::AShowAllColumnsExecute);
  make(AFocusPreColumn, "AFocusPreColumn", QStringLiteral("Önceki Sütun"), &TfrmDesign::AFocusPreColumnExecute,
       QKeySequence(Qt::CTRL | Qt::Key_Comma));
  make(AFocusNextColumn, "AFocusNextColumn", QStringLiteral("Sonraki Sütun"), &TfrmDesign::AFocusNextColumnExecute,
       QKeySequence(Qt::CTRL | Qt::Key_Period));
  make(AMoveColumnLeft, "AMoveColumnLeft", QStringLiteral("Sola Taşı"), &TfrmDesign::AMoveColumnLeftExecute,
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left));
  make(AMoveColumnRight, "AMoveColumnRight", QStringLiteral("Sağa Taşı"), &TfrmDesign::AMoveColumnRightExecute,
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right));
  // These two have no slot: they only display the focused column's caption and editor type.
  make(AColCaption, "AColCaption", QString(), nullptr);
  make(AColFilterCaption, "AColFilterCaption", QStringLiteral("Tip Ata"), nullptr);
  // This action and the next two are made by hand because they belong to cxGrid1, not to the
  // frame: their keys work only with the focus inside the grid, leaving Ctrl+Space and Shift+F10
  // alone in the memo. They are not put into ActionList1.
  AToggleSelection = new QAction(this);
  AToggleSelection->setObjectName(QStringLiteral("AToggleSelection"));
  AToggleSelection->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
  AToggleSelection->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  cxGrid1->addAction(AToggleSelection);
  connect(AToggleSelection, &QAction::triggered, this, [this] {
    Guarded([&] {
      // Passing Ctrl makes the key take the same path as a Ctrl+click, so it toggles the column;
      // without a focused column nothing happens.
      if (ReportGridColumn* c = FocusedColumn()) CellClick(c, Qt::ControlModifier);
    });
  });
  AContextMenu = new QAction(this);
  AContextMenu->setObjectName(QStringLiteral("AContextMenu"));
  AContextMenu->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
  AContextMenu->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  cxGrid1->addAction(AContextMenu);
  connect(AContextMenu, &QAction::triggered, this, [this] { Guarded([&] { contextMenuKey(); }); });
  AFooterMenu = new QAction(this);
  AFooterMenu->setObjectName(QStringLiteral("AFooterMenu"));
  // The same two keys as the context menu with Alt added, so the footer menu can be reached
  // without a mouse.
  AFooterMenu->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Menu), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F10)});
  AFooterMenu->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  cxGrid1->addAction(AFooterMenu);
  connect(AFooterMenu, &QAction::triggered, this, [this] {
    Guarded([&] {
      // On a group footer row its cell, else the list footer's cell of the focused column.
      const QModelIndex cur = cxGrid1->view()->currentIndex();
      const bool group = cur.isValid() && cxGrid1->rows()->rowKind(cur.row()) == GridRowModel::GroupFooterRow;
      PopupFor(group ? htGroupFooterCell : htFooterCell, FocusedColumn());
    });
  });
}

void TfrmDesign::buildMenus() {
  popFooter = new QMenu(this);
  popFooter->setObjectName(QStringLiteral("popFooter"));
  mnuToplamGroup = new QActionGroup(this);
  mnuToplamGroup->setExclusive(true);
  // The index of a caption is the summary kind itself: PopupFor picks the item to check with
  // mnuToplam[kind], and mnuToplamClick gets the same number. Reordering the captions would change
  // which kind each item applies.
  const QString captions[6] = {QStringLiteral("Yok"),    QStringLiteral("Toplam"), QStringLiteral("En Az"),
                               QStringLiteral("En Fazla"), QStringLiteral("Adet"),   QStringLiteral("Ortalama")};
  for (int tag = 0; tag < 6; ++tag) {
    QAction* a = new QAction(captions[tag], this);
    a->setObjectName(QStringLiteral("mnuToplam%1").arg(tag));
    a->setData(tag);
    a->setCheckable(true);
    mnuToplamGroup->addAction(a);
    // triggered fires when the user picks an item, not on setChecked, so PopupFor can mark the
    // current kind without applying it.
    connect(a, &QAction::triggered, this, [this, tag] { Guarded([&] { mnuToplamClick(tag); }); });
    mnuToplam[tag] = a;
  }
  // The real summaries 1 to 5 come first, and "Yok", tag 0, is placed last under a separator.
  for (int tag = 1; tag < 6; ++tag) popFooter->addAction(mnuToplam[tag]);
  popFooter->addSeparator();
  popFooter->addAction(mnuToplam[0]);

  popContent = new QMenu(this);
  popContent->setObjectName(QStringLiteral("popContent"));
  mnuCopyAll = popContent->addAction(QStringLiteral("Tüm Ayarlamaları Kopyala"));
  mnuCopyAll->setObjectName(QStringLiteral("mnuCopyAll"));
  mnuPaste = popContent->addAction(QStringLiteral("Yapıştır"));
  mnuPaste->setObjectName(QStringLiteral("mnuPaste"));
  connect(mnuCopyAll, &QAction::triggered, this, [this] { Guarded([&] { mnuCopyAllClick(); }); });
  connect(mnuPaste, &QAction::triggered, this, [this] { Guarded([&] { mnuPasteClick(); }); });
}

void TfrmDesign::connectGrid() {
  ::GridView* v = cxGrid1->view();
  // In a Qt item view, mouse context-menu events arrive at the viewport while focus events arrive
  // at the view, so eventFilter has to watch both, and the footer as a third source.
  v->viewport()->installEventFilter(this);
  v->installEventFilter(this);
  cxGrid1->footer()->installEventFilter(this);
  connect(v, &QAbstractItemView::pressed, this, [this](const QModelIndex& ix) {
    Guarded([&] {
      // The pressed signal carries no modifiers, so the Ctrl state is read from the application at
      // that moment.
      if (ReportGridColumn* c = columnAtLogical(ix.column())) CellClick(c, QApplication::keyboardModifiers());
    });
  });
}

// Maps a grid column index to the report's column. The match goes by field name, so the grid and
// the report view need not keep their columns in the same order. An index of -1, as from an
// invalid model index or a point past the last header section, gives nullptr, as does 5 in a grid
// of five columns.
ReportGridColumn* TfrmDesign::columnAtLogical(int logical) const {
  if (!FGridView || logical < 0) return nullptr;
  const QList<GridColumn> cols = cxGrid1->columns();
  if (logical >= cols.size()) return nullptr;
  return FGridView->FindByFieldName(cols[logical].fieldName);
}

// The reverse of columnAtLogical, again by field name; a null column gives -1, which callers must
// handle before using it as a section.
int TfrmDesign::logicalOf(const ReportGridColumn* c) const {
  return c ? cxGrid1->columnIndex(c->FieldName) : -1;
}

bool TfrmDesign::eventFilter(QObject* o, QEvent* e) {
  // Entering the grid already counts as a change to the definition, except during loading, when
  // the focus may move without the user. The event is not consumed and goes on to the view.
  if (e->type() == QEvent::FocusIn && (o == cxGrid1->view()) && FDesigner && !FLoading) markChanged();
  if (e->type() == QEvent::ContextMenu) {
    auto* ce = static_cast<QContextMenuEvent*>(e);
    // Handling the keyboard's event here as well would open a second menu on top of the one from
    // contextMenuKey.
    if (ce->reason() == QContextMenuEvent::Keyboard) return false;  // the context-menu action handles it
    if (o == cxGrid1->footer()) {
      // The footer has no column lookup of its own here, so the header resolves the x position;
      // this relies on both being laid out and scrolled alike.
      const int logical = cxGrid1->header()->logicalIndexAt(ce->pos().x());
      Guarded([&] { PopupFor(htFooterCell, columnAtLogical(logical), ce->globalPos(), ce->modifiers()); });
      return true;
    }
    if (o == cxGrid1->view()->viewport()) {
      // Below the last row the index is invalid and its column is -1, so the content menu still
      // opens, with a null column recorded in FLastHitTest.
      const QModelIndex ix = cxGrid1->view()->indexAt(ce->pos());
      THitKind kind = htCell;
      if (ix.isValid() && cxGrid1->rows()->rowKind(ix.row()) == GridRowModel::GroupFooterRow) kind = htGroupFooterCell;
      Guarded([&] { PopupFor(kind, columnAtLogical(ix.column()), ce->globalPos(), ce->modifiers()); });
      return true;
    }
  }
  return QFrame::eventFilter(o, e);
}

void TfrmDesign::contextMenuKey() {
  const QModelIndex cur = cxGrid1->view()->currentIndex();
  const bool group = cur.isValid() && cxGrid1->rows()->rowKind(cur.row()) == GridRowModel::GroupFooterRow;
  // No position is passed, so PopupFor places the menu at the current cell.
  PopupFor(group ? htGroupFooterCell : htCell, FocusedColumn());
}

void TfrmDesign::PopupFor(THitKind kind, ReportGridColumn* column, const QPoint& pos, Qt::KeyboardModifiers modifiers) {
  // Recorded before any branch, so LastHitTest describes the latest request even when no menu is
  // shown.
  FLastHitTest.kind = kind;
  FLastHitTest.column = column;
  QPoint at = pos;
  // Without a position the menu goes to the middle of the current cell. If there is no current
  // cell, it goes to the top of the column's section, and qMax turns the -1 of a null column into
  // section 0.
  if (at.isNull()) {
    const int logical = logicalOf(column);
    const QRect r = cxGrid1->view()->visualRect(cxGrid1->view()->currentIndex());
    at = cxGrid1->view()->viewport()->mapToGlobal(r.isValid() ? r.center()
                                                              : QPoint(cxGrid1->header()->sectionViewportPosition(qMax(0, logical)), 0));
  }
  if (kind == htFooterCell || kind == htGroupFooterCell) {
    if (column) {
      // The clicked column takes the focus first, because the selection step below works on
      // FocusedColumn, not on the column argument.
      SetFocusedColumn(column);
      // SummaryKind holds one kind per position: 0 for the list footer, 1 for the group footer.
      const int p = kind == htGroupFooterCell ? 1 : 0;
      // Clamped because mnuToplam has six entries: a stored 7 checks item 5 and a -1 checks item
      // 0. Only the check mark is affected; the column's stored value is not changed here.
      const int k = qBound(0, column->SummaryKind[p], 5);
      mnuToplam[k]->setChecked(true);
    } else {
      // With no column under the cursor "Yok" is checked, yet the selection step still runs for
      // whichever column has the focus.
      mnuToplam[0]->setChecked(true);
    }
    // Ctrl adds the focused column to the selection; without, an unselected one becomes the only one.
    if (ReportGridColumn* f = FocusedColumn()) {
      // With A and B selected, a plain opening on B keeps both, so a summary can be applied to the
      // whole selection; on C it leaves C alone, and with Ctrl held it gives A, B and C.
      if (modifiers & Qt::ControlModifier) {
        if (!FSelectedCells.contains(f)) FSelectedCells << f;
      } else if (!FSelectedCells.contains(f)) {
        FSelectedCells = {f};
      }
      readBackGrid();
      refreshGrid();
    }
    if (popupMenus) popFooter->popup(at);
  } else {
    // The content menu's actions are brought up to date right before it opens. popup returns at
    // once instead of waiting for a choice, so nothing after it may rely on the user's pick.
    UpdateActions();
    if (popupMenus) popContent->popup(at);
  }
}
