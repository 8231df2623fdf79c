// TfrmDesign: the property inspector in column mode and summary mode, and the summaries.
#include <QAction>
#include <QApplication>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "platform/grid/DataGrid.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/definition/ReportGridColumn.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"

namespace {

// These texts are both shown and compared: inspectorChanged sets Visible and Tag by testing for
// kYes.
const QString kYes = QStringLiteral("Evet");
const QString kNo = QStringLiteral("Hayır");
const QStringList kAlignTexts{QStringLiteral("SolaDayalı"), QStringLiteral("Ortalı"), QStringLiteral("SağaDayalı")};
// Paired by position with the texts above, and not in counting order: the second text stores 2 and
// the third stores 1. Reordering one list alone would change the meaning of saved alignments.
const QStringList kAlignValues{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")};
const QStringList kKindTexts{QStringLiteral("Yok"),   QStringLiteral("Toplam"), QStringLiteral("En Az"),
                             QStringLiteral("En Çok"), QStringLiteral("Adet"),   QStringLiteral("Ortalama")};
// Paired with the six texts above. Kind 0 means no summary, and applySummary removes the entry for
// it.
const QStringList kKindValues{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                              QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
// Summary rows by position: kind row, format row, category suffix.
const char* const kSumKindRow[3] = {"DipHesaplama", "GrupDipHesaplama", "GrupHesaplama"};
const char* const kSumFormatRow[3] = {"DipFormat", "GrupDipFormat", "GrupFormat"};
// Appended to the column name to form a category title, so the leading blank is needed. The index
// is the summary position, as in the two arrays above.
const char* const kSumCategory[3] = {" Dip Toplam", " Grup Dip Toplam", " Grup Toplam"};

// Looks up the display text for the stored editor name. A name outside the known list is shown as
// it is.
QString typeText(const ReportGridColumn& c) {
  const int at = int(TfrmDesign::repTypeValues().indexOf(c.Properties()));
  return at >= 0 ? TfrmDesign::repTypeTexts().value(at) : c.Properties();
}

const QStringList& formatsFor(const ReportGridColumn& c) {
  // The function returns a reference, so the empty list has to outlive the call.
  static const QStringList none;
  if (c.Properties() == QLatin1String(kCurrencyEdit)) return TfrmDesign::repCurrFormat();
  if (c.IsDateEdit()) return TfrmDesign::repDateFormat();
  return none;
}

}  // namespace

// Rebuilds the inspector for one column and leaves summary mode, so that the next edit is read as
// a column property. A null column gives an empty inspector.
void TfrmDesign::ShowColumnInspector(ReportGridColumn* c) {
  FSummaryMode = false;
  cxVerticalGrid1->ClearRows();
  if (!c) {
    AColCaption->setText(QString());
    AColFilterCaption->setText(QStringLiteral("Tip Ata"));
    return;
  }
  AColCaption->setText(c->Caption);
  AColFilterCaption->setText(c->HasEditor() ? typeText(*c) : QStringLiteral("Tip Ata"));
  PropertyInspector* g = cxVerticalGrid1;
  const QString field = c->FieldName;
  g->AddRow(QStringLiteral("Alan Adı"), field, PropertyInspector::ekReadOnly);
  g->AddRow(QStringLiteral("Başlık"), c->Caption, PropertyInspector::ekText);
  // Default values belong to the definition and are keyed by field name, unlike the other rows,
  // which come from the column.
  g->AddRow(QStringLiteral("VarsayılanDeğer1"), FDesigner ? FDesigner->FDefaultValues.value(field) : QString(),
            PropertyInspector::ekText);
  g->AddRow(QStringLiteral("VarsayılanDeğer2"), FDesigner ? FDesigner->FDefaultValues2.value(field) : QString(),
            PropertyInspector::ekText);
  g->AddRow(QStringLiteral("Görünürlük"), c->Visible ? kYes : kNo, PropertyInspector::ekFixedList, {kYes, kNo});
  g->AddRow(QStringLiteral("FiltredeOtomatikGörünür"), c->Tag == 1 ? kYes : kNo, PropertyInspector::ekFixedList, {kYes, kNo});
  g->AddRow(QStringLiteral("Tip"), c->Properties(), PropertyInspector::ekFixedList, repTypeTexts(), nullptr, nullptr,
            repTypeValues());
  addTypeRows(c);
  // Listeners are not told while Load is running. Load calls focusedColumnChanged after clearing
  // the flag, and that call reaches them.
  if (!FLoading && OnFocusedColumnChanged) OnFocusedColumnChanged(c);
}

// Shows the rows that depend on the editor type. It removes its own rows first, so it can run
// again after a type change without doubling them.
void TfrmDesign::addTypeRows(ReportGridColumn* c) {
  PropertyInspector* g = cxVerticalGrid1;
  // The captions hold letters outside ASCII, so they are decoded as UTF-8 to match the captions
  // used when the rows were added.
  for (const char* r : {"Tür", "GörüntüBiçimi", "Hizalama", "Sorgu", "AnahtarAlan", "ListelenecekAlan"})
    g->RemoveRow(QString::fromUtf8(r));
  if (!c || !c->HasEditor()) return;
  QTreeWidgetItem* after = g->Row(QStringLiteral("Tip"));
  if (c->IsLookup()) {
    // Each call returns the row the next one is placed after, which keeps the three lookup rows in
    // this order directly below the type row.
    after = g->AddRow(QStringLiteral("Sorgu"), c->HeaderHint, PropertyInspector::ekEllipsis, {}, nullptr, after);
    after = g->AddRow(QStringLiteral("AnahtarAlan"), c->KeyFieldNames, PropertyInspector::ekText, {}, nullptr, after);
    after = g->AddRow(QStringLiteral("ListelenecekAlan"), c->ListFieldNames, PropertyInspector::ekText, {}, nullptr, after);
  }
  g->AddRow(QStringLiteral("Hizalama"), QString::number(c->Alignment), PropertyInspector::ekFixedList, kAlignTexts, nullptr,
            nullptr, kAlignValues);
  if (c->IsDateEdit() || c->Properties() == QLatin1String(kCurrencyEdit))
    g->AddRow(QStringLiteral("GörüntüBiçimi"), c->DisplayFormat, PropertyInspector::ekFreeList, formatsFor(*c));
  if (c->IsDateEdit())
    g->AddRow(QStringLiteral("Tür"), repDateKind().value(qBound(0, c->Kind, 1)), PropertyInspector::ekFixedList, repDateKind());
}

// Applies one edited row to the selected columns, or to the inspected one if none is selected.
// text is what the row shows and value is what it stores, so fixed lists with separate values are
// read through value.
void TfrmDesign::inspectorChanged(const QString& caption, const QString& text, const QString& value) {
  if (!FDesigner || !FGridView || FDestroying) return;
  ReportGridColumn* focused = FInspected;
  if (!focused) return;
  // The view is about to be changed and pushed to the grid, so the user's own changes in the grid
  // are taken in first.
  readBackGrid();
  QList<ReportGridColumn*> targets = FSelectedCells;
  if (targets.isEmpty()) targets << focused;
  markChanged();
  if (FSummaryMode) {
    for (int p = 0; p < 3; ++p) {
      if (caption == QLatin1String(kSumFormatRow[p])) {
        for (ReportGridColumn* c : targets) c->SummaryFormat[p] = text;
        if (p == 2) focused->SummaryFormat[p] = text;
        // Applying the present kind again carries the new format into the definition's summary
        // entry. With kind 0 there is no entry, and the format stays on the column alone.
        applySummary(p, focused->SummaryKind[p], p == 2);
      } else if (caption == QLatin1String(kSumKindRow[p])) {
        // Position 2 is applied to the inspected column alone, while positions 0 and 1 go to the
        // whole selection.
        applySummary(p, value.toInt(), p == 2);
      }
    }
    refreshGrid();
    return;
  }
  bool retype = false;
  for (ReportGridColumn* c : targets) {
    const QString field = c->FieldName;
    if (caption == QStringLiteral("Başlık")) {
      c->Caption = text;
    } else if (caption == QStringLiteral("VarsayılanDeğer1")) {
      // Stored in the definition under the field name, so selecting three columns writes three
      // entries with the same text.
      FDesigner->FDefaultValues.insert(field, text);
    } else if (caption == QStringLiteral("VarsayılanDeğer2")) {
      FDesigner->FDefaultValues2.insert(field, text);
    } else if (caption == QStringLiteral("Görünürlük")) {
      c->Visible = text == kYes;
    } else if (caption == QStringLiteral("FiltredeOtomatikGörünür")) {
      c->Tag = text == kYes ? 1 : 0;
    } else if (caption == QLatin1String("Tip")) {
      // Takes the stored editor name, not the label on screen. The rows that depend on the type
      // are rebuilt once, after the loop.
      c->SetProperties(value);
      retype = true;
    } else if (caption == QLatin1String("Hizalama")) {
      c->Alignment = value.toInt();
    } else if (caption == QString::fromUtf8("GörüntüBiçimi")) {
      c->DisplayFormat = text;
    } else if (caption == QString::fromUtf8("Tür")) {
      c->Kind = int(repDateKind().indexOf(text));
    } else if (caption == QLatin1String("Sorgu")) {
      c->HeaderHint = text;
    } else if (caption == QLatin1String("AnahtarAlan")) {
      c->KeyFieldNames = text;
    } else if (caption == QLatin1String("ListelenecekAlan")) {
      c->ListFieldNames = text;
    }
  }
  if (caption == QStringLiteral("Başlık")) AColCaption->setText(focused->Caption);
  if (retype) {
    // Another type needs other rows below it, so the heading and the dependent rows are made again
    // for the inspected column.
    AColFilterCaption->setText(focused->HasEditor() ? cxVerticalGrid1->Value(QStringLiteral("Tip")) : QStringLiteral("Tip Ata"));
    addTypeRows(focused);
  }
  refreshGrid();
}

// Handles the button of the lookup query row, the one row added with an ellipsis editor.
void TfrmDesign::inspectorButton(const QString& caption) {
  if (caption != QLatin1String("Sorgu") || !FDesigner || !FGridView || !FInspected) return;
  // The lookup list again, from what the row holds now.
  FInspected->HeaderHint = cxVerticalGrid1->Value(QStringLiteral("Sorgu"));
  markChanged();
  // Works on the whole view, so the lists of the other lookup columns are prepared again as well.
  PrepareLookupColumns(FGridView.get(), *FDesigner);
  refreshGrid();
}

// ---- summaries ------------------------------------------------------------------------------

void TfrmDesign::ShowSummaryInspector(ReportGridColumn* c) {
  if (!c) return;
  // From now on inspectorChanged treats edits as summary edits, until ShowColumnInspector runs.
  FSummaryMode = true;
  FInspected = c;
  cxVerticalGrid1->ClearRows();
  for (int p = 0; p < 3; ++p) {
    QTreeWidgetItem* cat = cxVerticalGrid1->AddCategory(c->Name + QString::fromLatin1(kSumCategory[p]));
    // The stored kind is clamped to the six listed ones, so a 9 would be shown as 5.
    cxVerticalGrid1->AddRow(QString::fromLatin1(kSumKindRow[p]), QString::number(qBound(0, c->SummaryKind[p], 5)),
                            PropertyInspector::ekFixedList, kKindTexts, cat, nullptr, kKindValues);
    cxVerticalGrid1->AddRow(QString::fromLatin1(kSumFormatRow[p]), c->SummaryFormat[p], PropertyInspector::ekFreeList,
                            formatsFor(*c), cat);
  }
}

// Sets one summary kind on the target columns and keeps the definition's SummaryItems in step.
// Position 0 is the footer, 1 the group footer and 2 the group row. Marking the definition as
// changed is left to the callers.
void TfrmDesign::applySummary(int position, int kind, bool focusedOnly) {
  if (FDestroying || !FGridView || !FDesigner) return;
  ReportGridColumn* focused = FocusedColumn();
  if (!focused) focused = FInspected;
  QList<ReportGridColumn*> targets;
  if (focusedOnly) {
    if (focused) targets << focused;
  } else {
    // For group footers the focused column joins the selection and stays in it after the call.
    if (position == 1 && focused && !FSelectedCells.contains(focused)) FSelectedCells << focused;
    targets = FSelectedCells;
    if (targets.isEmpty() && focused) targets << focused;
  }
  for (ReportGridColumn* c : targets) {
    c->SummaryKind[position] = kind;
    // An entry is identified by column name and position together, so one column can have a
    // summary in each of the three places.
    int at = -1;
    for (int i = 0; i < FDesigner->SummaryItems.size(); ++i)
      if (FDesigner->SummaryItems[i].ColumnName == c->Name && FDesigner->SummaryItems[i].Position == position) at = i;
    // Kind 0 removes an existing entry. Another kind adds the entry or updates it: choosing 4 on a
    // bare column adds one, then 1 changes it, and 0 takes it away.
    if (kind == 0) {
      if (at >= 0) FDesigner->SummaryItems.removeAt(at);
    } else if (at < 0) {
      FDesigner->SummaryItems << TNrvGridSumItem::CreateItem(c->Name, c->SummaryFormat[position], position, kind);
    } else {
      FDesigner->SummaryItems[at].Kind = kind;
      FDesigner->SummaryItems[at].Format = c->SummaryFormat[position];
    }
  }
}

// The three setters share one order: read the grid, change the view and the definition, bind
// again. Binding first would lose what the user did in the grid.
void TfrmDesign::SetFooterSummary(int kind) {
  readBackGrid();
  applySummary(0, kind, false);
  refreshGrid();
}

void TfrmDesign::SetGroupFooterSummary(int kind) {
  readBackGrid();
  applySummary(1, kind, false);
  refreshGrid();
}

// Passes true for focusedOnly, so a wider selection does not get the group summary.
void TfrmDesign::SetGroupSummary(int kind) {
  readBackGrid();
  applySummary(2, kind, true);
  refreshGrid();
}

// The footer cell last hit decides which kind of summary is set. A hit elsewhere ends the call
// before anything is changed.
void TfrmDesign::mnuToplamClick(int tag) {
  if (FDestroying || !FGridView || !FDesigner) return;
  const bool before = FDesigner->isDesigned();
  const int had = FDesigner->SummaryItems.size();
  // A copy to compare with afterwards: choosing the kind a column already has leaves the list
  // equal and does not mark an unchanged definition.
  const QList<TNrvGridSumItem> old = FDesigner->SummaryItems;
  if (FLastHitTest.kind == htGroupFooterCell) SetGroupFooterSummary(tag);
  else if (FLastHitTest.kind == htFooterCell) SetFooterSummary(tag);
  else return;
  Q_UNUSED(had);
  if (FDesigner->SummaryItems != old || before) markChanged();
  if (FLastHitTest.column) ShowSummaryInspector(FLastHitTest.column);
}
