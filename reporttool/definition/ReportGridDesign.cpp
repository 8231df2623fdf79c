// The grid design text of a report definition (GRIDDESIGN) and what hangs on its columns:
// summaries, the page setup and the lookup lists.
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/DataSource.h"
#include "core/msg/Messages.h"
#include "platform/ui/Errors.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/MemIni.h"
#include "reporttool/definition/GridPageSetup.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/DesignStreams.h"
#include "reporttool/definition/ReportSqlHelper.h"

namespace {

// Key names of the summary pairs by position: footer, group footer, group row.
const char* const kSumKind[3] = {"Summary.FooterKind", "Summary.GroupFooterKind", "Summary.GroupKind"};
const char* const kSumFormat[3] = {"Summary.FooterFormat", "Summary.GroupFooterFormat", "Summary.GroupFormat"};

QString k(const char* s) { return QString::fromLatin1(s); }

// LoadGridDesign accepts just the five classes declared beside ReportGridColumn; the comparison is
// exact, including case.
bool knownEditor(const QString& c) {
  for (const char* n : {kTextEdit, kCurrencyEdit, kDateEdit, kLookupCombo, kCheckBox})
    if (c == QLatin1String(n)) return true;
  return false;
}

// Applies one design section, named after its field, to that field's column, creating the column
// if the view has none. A key the text lacks mostly keeps the column's present value, because that
// value is passed as the default; default values and summaries are instead reset to empty or 0.
void applySection(ReportGridView& view, TNrvReportDesigner& def, const MemIni& ini, const QString& S) {
  ReportGridColumn* c = view.FindByFieldName(S);
  if (!c) c = view.CreateColumn();
  c->FieldName = S;
  // Cleared first so that the column's own old name does not count as taken. The name must be
  // final before the summary loop below, which stores it in the definition's items.
  c->Name.clear();
  c->Name = view.UniqueName(QStringLiteral("TcxGrid"), S);
  c->Caption = ini.ReadString(S, k("Caption"), c->Caption);
  // SaveGridDesign writes sections in column order, so on reading back each column lands behind
  // those already placed.
  view.SetIndex(c, ini.ReadInteger(S, k("Index"), view.IndexOf(c)));
  c->Visible = ini.ReadBool(S, k("Visible"), c->Visible);
  c->GroupIndex = ini.ReadInteger(S, k("GroupIndex"), c->GroupIndex);
  c->SortOrder = ini.ReadInteger(S, k("SortOrder"), c->SortOrder);
  c->SortIndex = ini.ReadInteger(S, k("SortIndex"), c->SortIndex);
  c->Width = ini.ReadInteger(S, k("Width"), c->Width);
  c->HeaderHint = ini.ReadString(S, k("AlternateCaption"), c->HeaderHint);
  c->Tag = ini.ReadInteger(S, k("Tag"), c->Tag);
  // Default values live in the definition, keyed by field name, not on the column; SaveGridDesign
  // reads them back from there.
  def.FDefaultValues.insert(S, ini.ReadString(S, k("DefaultValue1")));
  def.FDefaultValues2.insert(S, ini.ReadString(S, k("DefaultValue2")));
  const QString props = ini.ReadString(S, k("Properties"));
  if (!props.isEmpty()) {
    if (!knownEditor(props)) throw EError(QStringLiteral("Bilinmeyen düzenleyici: %1").arg(props));
    // Must run before the Properties.* keys are read, since a change of class resets what they
    // set. A date editor, for example, starts with Kind 0 and Alignment 0, and a stored
    // Properties.Kind of 1 then makes it date and time.
    c->SetProperties(props);
  }
  if (c->IsLookup()) {
    const QString keys = ini.ReadString(S, k("Properties.KeyFieldNames"));
    const QString list = ini.ReadString(S, k("Properties.ListFieldNames"));
    if (!keys.isEmpty()) c->KeyFieldNames = keys;
    if (!list.isEmpty()) c->ListFieldNames = list;
  }
  const QString format = ini.ReadString(S, k("Properties.DisplayFormat"));
  // The grid formats the column's values by it (the field has no format of its own).
  if (!format.isEmpty() && c->HasEditor()) c->DisplayFormat = format;
  // -1 stands for a missing key as well as for "does not apply", so either way the editor's
  // default stays. Alignment below follows the same rule.
  const int kind = ini.ReadInteger(S, k("Properties.Kind"), -1);
  if (kind != -1 && c->IsDateEdit()) c->Kind = kind;
  const int align = ini.ReadInteger(S, k("Properties.Alignment"), -1);
  if (align != -1 && c->HasEditor()) c->Alignment = align;
  for (int p = 0; p < 3; ++p) {
    // The summary goes both onto the column, for display, and into the definition's list, from
    // which SaveGridDesign writes it. Kind 0 means no summary and adds no item.
    c->SummaryKind[p] = ini.ReadInteger(S, k(kSumKind[p]), 0);
    c->SummaryFormat[p] = ini.ReadString(S, k(kSumFormat[p]));
    if (c->SummaryKind[p] != 0)
      def.SummaryItems << TNrvGridSumItem::CreateItem(c->Name, c->SummaryFormat[p], p, c->SummaryKind[p]);
  }
}

}  // namespace

bool LoadGridDesign(ReportGridView* view, TNrvReportDesigner& def) {
  // Without a view or a design text there is nothing to apply, which counts as success and leaves
  // the present summary items alone.
  if (!view || def.GridDesign.isEmpty()) return true;
  // Each section appends its own items, so loading twice without this would double them.
  def.SummaryItems.clear();
  MemIni ini;
  ini.SetText(def.GridDesign);
  // Declared outside the try so that the error message can name the section that failed.
  QString S;
  try {
    for (const QString& s : ini.Sections()) {
      S = s;
      applySection(*view, def, ini, S);
    }
  } catch (const EAbort&) {
    // An abort passes on to the caller without a message; other errors are reported here.
    throw;
  } catch (const std::exception&) {
    MesajGoster(QStringLiteral("Grid tasarım okunurken hata oluştu.\r   Alan : ") + S);
    return false;
  }
  return true;
}

// Rebuilds the whole design text from the view, using the keys applySection reads. Sections of
// fields that no longer have a column are dropped.
void SaveGridDesign(ReportGridView* view, TNrvReportDesigner& def) {
  // A view without columns keeps the stored design instead of replacing it with an empty one.
  if (!view || view->ColumnCount() == 0) return;
  MemIni ini;
  for (int i = 0; i < view->ColumnCount(); ++i) {
    const ReportGridColumn* c = view->Columns(i);
    const QString& S = c->FieldName;
    ini.WriteInteger(S, k("Index"), i);
    ini.WriteInteger(S, k("ID"), c->ID);
    ini.WriteString(S, k("Caption"), c->Caption);
    ini.WriteString(S, k("FieldName"), c->FieldName);
    ini.WriteBool(S, k("Visible"), c->Visible);
    ini.WriteInteger(S, k("Width"), c->Width);
    ini.WriteInteger(S, k("GroupIndex"), c->GroupIndex);
    ini.WriteInteger(S, k("SortOrder"), c->SortOrder);
    ini.WriteInteger(S, k("SortIndex"), c->SortIndex);
    ini.WriteString(S, k("AlternateCaption"), c->HeaderHint);
    ini.WriteInteger(S, k("Tag"), c->Tag);
    ini.WriteString(S, k("DefaultValue1"), def.FDefaultValues.value(S));
    ini.WriteString(S, k("DefaultValue2"), def.FDefaultValues2.value(S));
    ini.WriteString(S, k("Properties"), c->Properties());
    // Settings that do not belong to the column's editor are written empty or as -1, which
    // applySection takes as "keep the default".
    ini.WriteString(S, k("Properties.KeyFieldNames"), c->IsLookup() ? c->KeyFieldNames : QString());
    ini.WriteString(S, k("Properties.ListFieldNames"), c->IsLookup() ? c->ListFieldNames : QString());
    ini.WriteString(S, k("Properties.DisplayFormat"), c->HasEditor() && !c->IsCheckBox() ? c->DisplayFormat : QString());
    ini.WriteInteger(S, k("Properties.Kind"), c->IsDateEdit() ? c->Kind : -1);
    ini.WriteInteger(S, k("Properties.Alignment"), c->HasEditor() ? c->Alignment : -1);
    // Summaries are taken from the definition's items, not from the column's own SummaryKind, and
    // are matched by component name. The position indexes the three-element key tables, hence the
    // range check.
    for (const TNrvGridSumItem& it : def.SummaryItems) {
      if (it.ColumnName != c->Name || it.Position < 0 || it.Position > 2) continue;
      ini.WriteInteger(S, k(kSumKind[it.Position]), it.Kind);
      ini.WriteString(S, k(kSumFormat[it.Position]), it.Format);
    }
  }
  def.GridDesign = ini.Text();
}

void LoadPrinterDesign(GridPageSetup& printer, const TNrvReportDesigner& def) {
  // A size of 10 or less counts as no stored page setup, and the printer keeps its current one.
  if (def.PreviewDesign.size() <= 10) return;
  printer.Load(def.PreviewDesign);
}

// Carries the definition's summary items over to the columns they name. Items whose column is
// gone, whose kind is 0 or whose position is outside 0 to 2 are passed over.
void ApplySummaryItems(ReportGridView* view, const TNrvReportDesigner& def) {
  if (!view) return;
  for (const TNrvGridSumItem& it : def.SummaryItems) {
    ReportGridColumn* c = view->FindByName(it.ColumnName);
    if (!c || it.Kind == 0 || it.Position < 0 || it.Position > 2) continue;
    // The format is replaced only along with the kind; a column already showing this kind keeps
    // its own format.
    if (c->SummaryKind[it.Position] != it.Kind) {
      c->SummaryKind[it.Position] = it.Kind;
      c->SummaryFormat[it.Position] = it.Format;
    }
  }
}

// Key field ID, list field NAME and source CITY give "SELECT ID,NAME FROM CITY". If either field
// name is blank, the list selects * instead.
QString LookupSql(const ReportGridColumn& c) {
  const QString keys = c.KeyFieldNames.trimmed(), list = c.ListFieldNames.trimmed();
  const QString fields = !keys.isEmpty() && !list.isEmpty() ? c.KeyFieldNames + QLatin1Char(',') + c.ListFieldNames
                                                            : QString();
  // A source that contains SELECT, in upper or lower case, is taken as a complete statement and
  // run unchanged.
  if (c.HeaderHint.toUpper().contains(QLatin1String("SELECT"))) return c.HeaderHint;
  return QStringLiteral("SELECT ") + (fields.isEmpty() ? QStringLiteral("*") : fields) + QStringLiteral(" FROM ") +
         c.HeaderHint;
}

void PrepareLookupColumns(ReportGridView* view, TNrvReportDesigner& def) {
  if (!view) return;
  for (int i = view->ColumnCount() - 1; i >= 0; --i) {
    const ReportGridColumn* c = view->Columns(i);
    if (c->HeaderHint.isEmpty() || !c->IsLookup()) continue;
    TDDSet* Q = nullptr;
    TDataSource* DS = nullptr;
    // LookupItems finds this dataset by the same field name and ID with "Q_" in front, so the two
    // spellings must change together.
    def.CreateDataset(Q, DS, c->FieldName + QLatin1Char('_') + QString::number(c->ID));
    const QString sql = LookupSql(*c);
    Q->CommandText = sql;
    // One run, as the query the list reads.
    try {
      Q->Open();
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      // Leaves the dataset inactive, so LookupItems returns no choices for this column while the
      // loop goes on to the others.
      Q->Close();
      MesajGoster(c->Caption + QStringLiteral(" için oluşturulan SQL hatalı.\r\r") + sql);
    }
  }
}

// Returns pairs of stored key value and display text, one per record of the list
// PrepareLookupColumns opened. The result is empty if that list is not open or its key field is
// not found.
QList<QPair<QVariant, QString>> LookupItems(const TNrvReportDesigner& def, const ReportGridColumn& c) {
  QList<QPair<QVariant, QString>> out;
  TDDSet* q = def.FindDataSetByName(QStringLiteral("Q_") + c.FieldName + QLatin1Char('_') + QString::number(c.ID));
  if (!q || !q->Active()) return out;
  // Several names may be given, separated by semicolons, but just the first key and the first list
  // field are used.
  const QStringList keys = c.KeyFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QStringList lists = c.ListFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const TField* key = keys.isEmpty() ? nullptr : q->FindField(keys.first().trimmed());
  const TField* shown = lists.isEmpty() ? nullptr : q->FindField(lists.first().trimmed());
  if (!key) return out;
  // The position is looked up by the name the field itself reports, because indexOf compares
  // case-sensitively.
  const int ki = q->FieldNames().indexOf(key->FieldName());
  // Without a usable list field, the key itself serves as the display text.
  const int si = shown ? q->FieldNames().indexOf(shown->FieldName()) : ki;
  for (int r = 0; r < q->RecordCount(); ++r) out.append({q->RowValue(r, ki), q->RowValue(r, si).toString()});
  return out;
}
