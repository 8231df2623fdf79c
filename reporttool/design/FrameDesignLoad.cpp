// TfrmDesign: showing a definition, running its SQL into the grid, the column selection.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/definition/ReportGridColumn.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "reporttool/definition/ReportToolDM.h"
#include "reporttool/viewer/ViewerGridSql.h"

namespace {

// The business date: the definition's own table of replacements.
QString expandBusinessDate(const QString& sql) {
  // A throwaway definition does the replacement, so the shown one keeps its text as typed.
  TNrvReportDesigner tmp;
  tmp.SetReportSql(sql);
  return tmp.GetSql();
}

}  // namespace

void TfrmDesign::Load(TNrvReportDesigner* ADesigner) {
  // Another definition: the changes of the shown one are not lost unasked (Cancel stays).
  if (ADesigner != FDesigner && !KaydedilmemisDegisiklikSor()) return;
  // While this is set, the handlers for memo, title and key fields do not write back into the
  // definition, and focus changes are not reported.
  FLoading = true;
  FSelectedCells.clear();
  FInspected = nullptr;
  FLastHitTest = {};
  FDesigner = ADesigner;
  try {
    // The grid is detached before the view is freed. The pointers to that view's columns were
    // already cleared above.
    cxGrid1->setOwner(nullptr);
    cxGrid1->setModel(nullptr);
    FreeGridView(FGridView);
    {
      // Filling the edits must not look like typing, so their signals are held back until the
      // block ends.
      const QSignalBlocker b1(FMemo), b2(txtReportTitle), b3(cbKeyFields);
      FMemo->setPlainText(ADesigner ? ADesigner->ReportSqlText() : QString());
      txtReportTitle->setText(ADesigner ? ADesigner->ReportCaption() : QString());
      txtReportId->setText(ADesigner ? GuidText(ADesigner->ReportId()) : QString());
      cbKeyFields->clear();
    }
    Q->Close();
    if (ADesigner) {
      createGridView();
      // Must come before ExecuteQuery, which saves the view into the definition at its start. A
      // view still without its design would overwrite the stored one.
      LoadGridDesign(FGridView.get(), *ADesigner);
      LoadPrinterDesign(fReportToolDM()->CompPrinterLink1, *ADesigner);
      ExecuteQuery();
      SyncGridColumns(FGridView.get());
      forgetRemovedColumns();
      bindGrid();
    }
  } catch (...) {
    // Leaves the frame usable after a failed load: the flag is down, and inspector and actions
    // match what was reached before the exception goes on.
    FLoading = false;
    focusedColumnChanged();
    UpdateActions();
    throw;
  }
  // Cleared before the focus is worked out, because ShowColumnInspector reports the column only
  // when no load is running.
  FLoading = false;
  focusedColumnChanged();
  UpdateActions();
}

void TfrmDesign::createGridView() {
  // The data set is made once and reused. The view is built on it, so it has to outlive the view.
  if (!FQFields) FQFields = std::make_unique<TDDSet>();
  FQFields->SetConnection(FDesigner ? FDesigner->Cnn() : nullptr);
  FGridView = CreateServerModeGridViewOn(FQFields.get());
}

// Runs the memo's SQL in two steps: FQFields is opened for the field list, then Q for the rows.
// The columns are fitted to the fields in between, and the designed layout is kept.
void TfrmDesign::ExecuteQuery() {
  if (!FDesigner) return;
  const QString sql = expandBusinessDate(FMemo->toPlainText());
  FQSql = sql;
  // No SQL means no fields, so the columns go, and with them the pointers to them.
  if (sql.trimmed().isEmpty()) {
    if (FGridView) {
      FGridView->ClearColumns();
      forgetRemovedColumns();
      bindGrid();
    }
    return;
  }
  if (!FQFields) FQFields = std::make_unique<TDDSet>();
  // The grid is detached first, so it does not read from Q while that is closed and reopened.
  cxGrid1->setOwner(nullptr);
  cxGrid1->setModel(nullptr);
  Q->Close();
  FQFields->Close();
  FQFields->ClearFields();
  FQFields->SetConnection(FDesigner->Cnn());
  const QStringList fields = GetFieldList(sql, FDesigner->Cnn());
  {
    const QSignalBlocker b(cbKeyFields);
    cbKeyFields->clear();
    cbKeyFields->addItems(fields);
    const QString stored = FDesigner->KeyFields().trimmed();
    // The stored keys count only if every one of them is among the fields, ignoring case. With
    // ID;KOD stored and the fields ID and AD, KOD is missing and the first field, ID, is used
    // alone.
    bool among = !stored.isEmpty();
    for (const QString& k : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      among = among && fields.contains(k.trimmed(), Qt::CaseInsensitive);
    if (among) {
      FQKeyFields = stored.split(QLatin1Char(';'), Qt::SkipEmptyParts);
      for (QString& k : FQKeyFields) k = k.trimmed();
      cbKeyFields->setCurrentText(stored);
    } else {
      // A substitute for this run: signals are blocked, so the key fields stored in the definition
      // stay as they were.
      FQKeyFields = fields.isEmpty() ? QStringList() : QStringList{fields.first()};
      cbKeyFields->setCurrentText(fields.value(0));
    }
  }
  // A re-run keeps what was designed.
  if (FGridView) {
    readBackGrid();
    SaveGridDesign(FGridView.get(), *FDesigner);
  }
  // The condition 1=0 holds for no row, so this opens the query for its fields without fetching
  // data.
  FQFields->CommandText = ::QAdoBeforeOpen(sql, QStringLiteral("1=0"), QString());
  FQFields->Open();
  PrettifyFieldLabels(FQFields.get());
  if (FGridView) {
    SyncGridColumns(FGridView.get());
  } else {
    createGridView();
    // The new view has new columns, so a selection made on earlier ones cannot be kept.
    FSelectedCells.clear();
    LoadGridDesign(FGridView.get(), *FDesigner);
  }
  QList<QPair<QString, TFieldType>> types;
  for (int i = 0; i < FQFields->FieldCount(); ++i)
    types << qMakePair(FQFields->Fields(i)->FieldName(), FQFields->Fields(i)->FieldType());
  Q->Open(FDesigner->Cnn(), sql, types, FQKeyFields);
  // Lays the design saved above over the columns again, now that they match the fields. Captions
  // and lookups build on that, and the second sync and the clean-up follow before binding.
  LoadGridDesign(FGridView.get(), *FDesigner);
  PrettifyColumnCaptions(FGridView.get());
  PrepareLookupColumns(FGridView.get(), *FDesigner);
  SyncGridColumns(FGridView.get());
  forgetRemovedColumns();
  bindGrid();
}

void TfrmDesign::forgetRemovedColumns() {
  // Columns the fields lack are gone: so are the pointers to them.
  const auto gone = [this](const ReportGridColumn* c) { return !FGridView || FGridView->IndexOf(c) < 0; };
  // Runs backwards so that removing an entry does not shift those still to be checked.
  for (int i = int(FSelectedCells.size()) - 1; i >= 0; --i)
    if (gone(FSelectedCells[i])) FSelectedCells.removeAt(i);
  if (FInspected && gone(FInspected)) FInspected = nullptr;
  if (FLastHitTest.column && gone(FLastHitTest.column)) FLastHitTest = {};
}

// Pushes the view into the grid and puts the focus back. FBinding keeps the focus changes this
// causes from being taken for the user's.
void TfrmDesign::bindGrid() {
  FBinding = true;
  // Remembered by field name, so the column can be looked up again in the view after binding.
  const QString focusField = FInspected ? FInspected->FieldName : QString();
  if (FGridView) {
    // The model is attached once per opened query. Later calls find it in place and refresh just
    // the columns.
    if (Q->Active() && cxGrid1->model() != Q) {
      cxGrid1->setOwner(Q);
      cxGrid1->setModel(Q);
      // Setting a model gives a Qt view a new selection model, so the old connection is dropped
      // and a new one made.
      disconnect(FCurrentConn);
      FCurrentConn = connect(cxGrid1->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                             [this](const QModelIndex& now, const QModelIndex& before) {
                               // Moving to another row of the same column changes nothing in the
                               // inspector, so it is ignored.
                               if (FBinding || FDestroying || now.column() == before.column()) return;
                               ReportGridColumn* c = columnAtLogical(now.column());
                               if (c && c != FInspected) {
                                 FInspected = c;
                                 focusedColumnChanged();
                               }
                             });
    }
    FGridView->BindTo(*cxGrid1);
    cxGrid1->setFooterVisible(true);
    // Has to follow BindTo, because it adjusts the columns that BindTo has just written.
    applyColumnTweaks();
  } else {
    cxGrid1->setOwner(nullptr);
    cxGrid1->setModel(nullptr);
    cxGrid1->setColumns({});
  }
  FBinding = false;
  if (!focusField.isEmpty()) {
    if (ReportGridColumn* c = FGridView ? FGridView->FindByFieldName(focusField) : nullptr) {
      FBinding = true;
      SetFocusedColumn(c);
      FBinding = false;
    }
  }
}

void TfrmDesign::applyColumnTweaks() {
  // Check boxes on integer columns read 1 and 0; selected columns in the selection colours.
  QList<GridColumn> cols = cxGrid1->columns();
  const QColor sel = palette().color(QPalette::Highlight).lighter(160);
  for (GridColumn& g : cols) {
    const ReportGridColumn* c = FGridView->FindByFieldName(g.fieldName);
    if (!c) continue;
    if (c->IsCheckBox()) g.kind = GridColumnKind::Bool;
    // An empty colour takes the highlight off columns that are no longer selected.
    g.background = FSelectedCells.contains(const_cast<ReportGridColumn*>(c)) ? sel : QColor();
  }
  cxGrid1->setColumns(cols);
}

void TfrmDesign::refreshGrid() {
  // The view holds what the frame changed: the grid shows it (read the grid back first
  // where the user may have changed it there).
  if (!FGridView) return;
  bindGrid();
}

void TfrmDesign::readBackGrid() {
  // A grid without columns holds no layout, so the view is left as it is.
  if (!FGridView || cxGrid1->columns().isEmpty()) return;
  FGridView->ReadFrom(*cxGrid1);
}

// Empties the frame without asking about unsaved changes. The definition is let go, not deleted,
// and the frame can load another one afterwards.
void TfrmDesign::FreeAll() {
  // Keeps the handlers that test this flag quiet while the model, view and rows are taken apart.
  FDestroying = true;
  cxGrid1->setOwner(nullptr);
  cxGrid1->setModel(nullptr);
  Q->Close();
  FDesigner = nullptr;
  FSelectedCells.clear();
  FInspected = nullptr;
  FLastHitTest = {};
  FreeGridView(FGridView);
  cxGrid1->setColumns({});
  cxVerticalGrid1->ClearRows();
  FDestroying = false;
  UpdateActions();
}

TNrvReportTypes TfrmDesign::GetDefatulReportType() const {
  return FDesigner ? FDesigner->DefaultReportType() : tnrvRTGrid;
}

void TfrmDesign::SetDefaultReportType(TNrvReportTypes AType) {
  if (!FDesigner) return;
  FDesigner->SetDefaultReportType(AType);
  markChanged();
}

// Returns true if the caller may go on: nothing was changed, the changes were saved, or they were
// dropped. False means the shown definition has to stay.
bool TfrmDesign::KaydedilmemisDegisiklikSor() {
  if (!FDesigner || !FDesigner->isDesigned()) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Rapor Tasarımı"),
                  QStringLiteral("Rapor tasarımında yapılan değişiklikler kaydedilsin mi?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("KaydedilmemisDegisiklik"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Evet"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Hayır"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Vazgeç"));
  const int r = DialogHost::instance().exec(&box);
  if (r == QMessageBox::Yes) {
    ASaveReportExecute();
    // The flag is the proof of the save, since ASaveReportExecute clears it after storing.
    return !FDesigner->isDesigned();
  }
  if (r == QMessageBox::No) {
    // Dropped: a stored definition reads its row again (the object may be shown again).
    TNrvReportDesigner* d = FDesigner;
    // A definition that was never stored has no row to read again, so it keeps its edits and loses
    // just the flag.
    if (!d->isNew() && d->LoadReport(GuidText(d->ReportId()), false)) {
      // The same object is passed, so Load does not ask the question a second time.
      if (FDesigner == d) Load(d);
    }
    d->SetDesigned(false);
    UpdateActions();
    return true;
  }
  return false;
}

// ---- focus and selection --------------------------------------------------------------------

ReportGridColumn* TfrmDesign::FocusedColumn() const {
  if (!FGridView) return nullptr;
  // The inspected column wins while the view still has it. The grid's current cell is the
  // fallback.
  if (FInspected && FGridView->IndexOf(FInspected) >= 0) return FInspected;
  const QModelIndex cur = cxGrid1->view()->currentIndex();
  if (cur.isValid()) return columnAtLogical(cur.column());
  return nullptr;
}

void TfrmDesign::SetFocusedColumn(ReportGridColumn* c) {
  if (!c || !FGridView) return;
  const int logical = logicalOf(c);
  if (logical < 0) return;
  ::GridView* v = cxGrid1->view();
  QAbstractItemModel* m = v->model();
  // Keeps the current row and changes the column alone. The row is limited to those present: row
  // 12 in a model with 5 rows becomes 4.
  int row = v->currentIndex().isValid() ? v->currentIndex().row() : 0;
  if (m && m->rowCount() > 0) {
    const QModelIndex ix = m->index(qMin(row, m->rowCount() - 1), logical);
    // Moves the current cell without touching the selection. Outside binding, the handler
    // connected in bindGrid may set FInspected here already, and the test below then avoids
    // filling the inspector twice.
    v->selectionModel()->setCurrentIndex(ix, QItemSelectionModel::NoUpdate);
  }
  // Also reached with no rows at all, so a column of an empty result can still be inspected.
  if (FInspected != c) {
    FInspected = c;
    if (!FBinding) focusedColumnChanged();
  }
}

void TfrmDesign::CellClick(ReportGridColumn* c, Qt::KeyboardModifiers modifiers) {
  if (FDestroying || !FGridView || !c) return;
  // Ctrl adds or removes one column; a plain click makes the clicked column the whole selection.
  if (modifiers & Qt::ControlModifier) {
    if (FSelectedCells.contains(c)) FSelectedCells.removeAll(c);
    else FSelectedCells << c;
  } else {
    FSelectedCells = {c};
  }
  if (FInspected != c) {
    FInspected = c;
    focusedColumnChanged();
  }
  readBackGrid();
  // Binding again repaints the selection colours. The read-back before it keeps the widths and
  // order from the screen.
  refreshGrid();
}

void TfrmDesign::focusedColumnChanged() {
  if (FDestroying) return;
  ReportGridColumn* c = FocusedColumn();
  // With nothing focused the first column is taken, so the inspector is empty only when there are
  // no columns.
  if (!c && FGridView && FGridView->ColumnCount() > 0) c = FGridView->Columns(0);
  FInspected = c;
  ShowColumnInspector(c);
}

// ---- the edits above the grid ---------------------------------------------------------------

void TfrmDesign::memoChanged() {
  if (!FDesigner || FLoading) return;
  // Stores the text alone. The grid keeps its columns and rows until ExecuteQuery runs.
  FDesigner->SetReportSql(FMemo->toPlainText());
  UpdateActions();
}

void TfrmDesign::titleChanged() {
  if (!FDesigner || FLoading) return;
  FDesigner->SetReportCaption(txtReportTitle->text());
  UpdateActions();
}

void TfrmDesign::keyFieldsChanged() {
  if (!FDesigner || FLoading) return;
  // Takes effect in the grid on the next ExecuteQuery, which checks the stored keys against the
  // fields.
  FDesigner->SetKeyFields(cbKeyFields->currentText());
  UpdateActions();
}

// Raises the flag that enables saving and makes KaydedilmemisDegisiklikSor ask before the
// definition is replaced.
void TfrmDesign::markChanged() {
  if (!FDesigner) return;
  FDesigner->SetDesigned(true);
  UpdateActions();
}
