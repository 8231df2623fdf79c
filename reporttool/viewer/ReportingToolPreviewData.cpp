// TFReportingToolPreview: opening a report, its data in the three grid sources, the grid's
// own filter and sort as SQL, refreshing with a new filter.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QAction>

#include <limits>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/sql/TextRoutines.h"
#include "forms/analysis/AnalizListesi.h"
#include "forms/analysis/AnalizSatirlari.h"
#include "forms/std/DDSetGridOwner.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "reporttool/definition/ReportToolDM.h"
#include "reporttool/filter/ReportingToolFilter.h"
#include "reporttool/viewer/ReportingToolPreview.h"

namespace {

using LookupFn = std::function<QList<QPair<QVariant, QString>>(const QString&)>;

// The dataset's owner with the report's lookup lists.
class AdoGridOwner : public DDSetGridOwner {
 public:
  AdoGridOwner(TDDSet* ds, LookupFn lookups) : DDSetGridOwner(ds), lookups_(std::move(lookups)) {}
  QList<QPair<QVariant, QString>> lookupItems(const QString& field) override { return lookups_(field); }

 private:
  LookupFn lookups_;
};

// A field type of ftUnknown counts as text, so a column that filterField cannot find in the
// dataset gets the prefix and pattern reading as well.
bool isText(TFieldType t) { return IsStringFieldType(t) || IsMemoFieldType(t) || t == ftUnknown; }

// The grid's criteria read as the viewer's SQL reads them, so a filter gives the same rows
// with the rows in memory as on the server: a plain text value is a prefix search, a value
// ending in the wildcard a pattern, a time column at 00:00 no condition.
FilterCriteria asTheSqlReadsIt(const FilterCriteria& c, const std::function<FilterField(const QString&)>& info) {
  // A group is rebuilt from its converted children. A condition that turned into an empty group is
  // left out, while a child that was already a group stays even when nothing is left in it. For
  // example, And(time = 00:00, name = "AB") becomes And(name begins with "AB").
  if (c.group) {
    FilterCriteria g = c;
    g.children.clear();
    for (const FilterCriteria& ch : c.children) {
      FilterCriteria x = asTheSqlReadsIt(ch, info);
      if (!(x.group && x.children.empty() && !ch.group)) g.children.push_back(x);
    }
    return g;
  }
  const FilterField f = info(c.field);
  // Applies to single-value conditions only, whatever their operator, and looks at hour and minute
  // alone, so 00:00:30 counts as 00:00 too. The empty And group returned here is what the group
  // branch above recognises and drops.
  if (f.displayFormat.toUpper() == QLatin1String("HH:MM") && c.values.size() == 1) {
    const QVariant v = c.values.first();
    const QTime t = v.typeId() == QMetaType::QTime ? v.toTime() : v.toDateTime().time();
    if (t.isValid() && t.hour() == 0 && t.minute() == 0) return FilterCriteria::makeGroup(FilterJoin::And);
  }
  // Only Equal and Like with one value are reread: "AB" becomes BeginsWith "AB", and "AB%" becomes
  // Like "AB%". Other operators, lists of values and an empty text pass unchanged.
  if (isText(f.type) && f.type != ftBoolean && c.values.size() == 1 &&
      (c.op == FilterOperator::Equal || c.op == FilterOperator::Like)) {
    const QString v = c.values.first().toString();
    if (v.isEmpty()) return c;
    FilterCriteria x = c;
    if (v.endsWith(QLatin1Char('%'))) x.op = FilterOperator::Like;
    else x.op = FilterOperator::BeginsWith;
    return x;
  }
  return c;
}

// The rows in memory, with the report's lookup lists.
class MemoryList : public TAnalizListesi {
 public:
  MemoryList(LookupFn lookups, std::function<FilterField(const QString&)> info, QObject* parent)
      : TAnalizListesi(parent), lookups_(std::move(lookups)), info_(std::move(info)) {}
  QList<QPair<QVariant, QString>> lookupItems(const QString& field) override { return lookups_(field); }

 protected:
  // The reread criteria go only to the base class's filtering; the criteria handed in are not
  // altered, so "AB" is not rewritten in them as a prefix condition.
  void setFilter(const FilterCriteria& criteria) override { TAnalizListesi::setFilter(asTheSqlReadsIt(criteria, info_)); }

 private:
  LookupFn lookups_;
  std::function<FilterField(const QString&)> info_;
};

}  // namespace

// False until open has made the view. Which of the two views is made depends on the definition's
// key fields, so this answer decides the data path in openData, bindGridSource and the filter and
// sort handlers.
bool TFReportingToolPreview::ServerMode() const { return FGridView && FGridView->IsServerMode(); }

// The viewer works on its own copy but keeps ADesigner as a plain pointer for storing views, so
// the caller's definition has to stay alive while the viewer can still store into it.
TFReportingToolPreview* TFReportingToolPreview::ShowReport(TNrvReportDesigner* ADesigner, TfrmFilter* AFilter,
                                                           TNrvReportTypes AType, QWidget* parent) {
  if (!ADesigner) return nullptr;
  auto copy = std::make_unique<TNrvReportDesigner>();
  copy->CopyFrom(*ADesigner);
  return open(std::move(copy), ADesigner, AFilter, AType, parent);
}

TFReportingToolPreview* TFReportingToolPreview::ShowReport(std::unique_ptr<TNrvReportDesigner> ADesigner,
                                                           TfrmFilter* AFilter, TNrvReportTypes AType, QWidget* parent) {
  if (!ADesigner) return nullptr;
  // The address is taken before the move empties ADesigner. Here FOrgDesigner and FDesigner are
  // the same object, so a stored view goes back to the definition the viewer itself owns.
  TNrvReportDesigner* org = ADesigner.get();
  return open(std::move(ADesigner), org, AFilter, AType, parent);
}

TFReportingToolPreview* TFReportingToolPreview::open(std::unique_ptr<TNrvReportDesigner> designer,
                                                     TNrvReportDesigner* org, TfrmFilter* AFilter, TNrvReportTypes AType,
                                                     QWidget* parent) {
  fReportToolDM();
  auto* v = new TFReportingToolPreview(parent);
  // Reading the data processes events, so the viewer could be destroyed before this function ends.
  // The QPointer then turns null: the delete in the catch block does nothing and the final return
  // gives nullptr.
  QPointer<TFReportingToolPreview> guard(v);
  try {
    // The tab is chosen while FDesigner is still null; PCChange returns at once in that state, so
    // no printout is started before the data and the design are there. A pivot report starts on
    // the grid tab.
    v->Ribbon->setCurrentIndex(AType == tnrvRTGrid || AType == tnrvRTGridPre || AType == tnrvRTExcel || AType == tnrvRTPivot
                                   ? kTabGrid
                                   : kTabFR);
    v->FOrgDesigner = org;
    v->FDesigner = std::move(designer);
    v->FFilter = std::make_unique<TfrmFilter>();
    if (AFilter) v->FFilter->FixedFilterCriteria = AFilter->FixedFilterCriteria;
    v->FFilter->PrepareFilter(v->FDesigner.get());
    v->FFilter->AssingSettings(AFilter);
    TNrvReportDesigner& d = *v->FDesigner;
    v->grpReporTitle->setText(d.ReportCaption());
    v->grpReporTitle2->setText(d.ReportCaption());
    v->setWindowTitle(d.ReportCaption());
    TDDSet* ado = d.GetAdoQuery();
    ado->SetConnection(d.Cnn());
    QString sql;
    // The final SQL is set twice. The filtered statement is needed first to learn the fields and
    // lay out the columns; only then can the design's sort be read and wrapped around it as an
    // order.
    WrapSqlWithFilter(d.GetSql(), v->FFilter.get(), sql);
    v->setFinalSql(sql);
    // Key fields select server mode, where rows are read in windows by key. QFields runs the
    // statement with the condition 1=0, which returns no rows but still gives the names and types
    // of the fields. Without key fields the view sits on QAdo, which reads the whole result.
    if (!d.KeyFields().trimmed().isEmpty()) {
      v->QFields = std::make_unique<TDDSet>();
      v->QFields->SetConnection(d.Cnn());
      v->FGridView = CreateServerModeGridViewOn(v->QFields.get());
      v->QFields->CommandText = ::QAdoBeforeOpen(v->FFinalSql, QStringLiteral("1=0"), QString());
      v->QFields->Open();
    } else {
      v->ProgressBar1->show();
      v->FGridView = CreateDBGridViewOn(ado);
    }
    SyncGridColumns(v->FGridView.get());
    LoadGridDesign(v->FGridView.get(), d);
    QString order, wrapped;
    // The sort comes from the columns, so they must have been synchronised and given the stored
    // design first. The dialect is null when the definition has no connection.
    GetGridOrderBy(v->FGridView.get(), order, d.Cnn() ? &d.Cnn()->dialect() : nullptr);
    WrapSqlWithOrderBy(v->FFinalSql, order, wrapped);
    v->setFinalSql(wrapped);
    // Shown before its data is read, so the read's progress and its "Durdur" can be seen.
    if (AType != tnrvRTGridPre && AType != tnrvRTExcel) v->show();
    // Needs the ordered statement in FFinalSql, since both data paths build their query from it.
    v->openData();
    LoadPrinterDesign(v->CompPrinter, d);
    v->updateActions();
  } catch (...) {
    // The definition moved into the viewer is freed with it. If the failure came before that move,
    // the designer parameter still owns the definition and frees it as the exception leaves.
    delete guard.data();
    throw;
  }
  // The two kinds that were not shown above produce their output, close the viewer and return
  // nullptr, so the caller has no viewer to hold on to. The other kinds stay open, three of them
  // with a printout built at once.
  switch (AType) {
    case tnrvRTGridPre:
      v->AShowGridPreviewExecute();
      v->close();
      return nullptr;
    case tnrvRTExcel:
      v->AFRExpEXCELExecute();
      v->close();
      return nullptr;
    case tnrvRTCustom: v->AShowFRExecute(); break;
    case tnrvRTDynLaser: v->ACreateFRDesingExecute(); break;
    case tnrvRTDynDotMatrix: v->ACreateFRDesingDMExecute(); break;
    default: break;
  }
  return guard;
}

void TFReportingToolPreview::setFinalSql(const QString& sql) {
  // The business date: the same table as the definition's own SQL.
  TNrvReportDesigner tmp;
  // The text goes through SetReportSql and GetSql of a throwaway definition, so FFinalSql holds
  // what GetSql makes of the statement, not necessarily the text passed in.
  tmp.SetReportSql(sql);
  FFinalSql = tmp.GetSql();
}

void TFReportingToolPreview::unbindGridSource() {
  // The grid lets go of its owner and model before these are destroyed, otherwise it would keep
  // pointers to freed objects. The window model Q is only detached: it belongs to the viewer and
  // is used again.
  cxGrid1->setOwner(nullptr);
  cxGrid1->setModel(nullptr);
  // Drops every receiver of these two signals. bindGridSource connects them anew each time, and
  // without this a filter change after a rebind would run the query twice.
  disconnect(cxGrid1, &DataGrid::filterChanged, nullptr, nullptr);
  disconnect(cxGrid1, &DataGrid::sortChanged, nullptr, nullptr);
  // The list goes before the rows, because setKaynak gave it a pointer to them.
  memList.reset();
  memRows.reset();
  dsAdo.reset();
  adoOwner.reset();
}

// Order matters here: summaries are applied before the grid mode is chosen from them, the old
// source is unbound before the data is reopened, and the new one is bound only after the read and
// the lookup columns are ready.
void TFReportingToolPreview::openData() {
  TNrvReportDesigner& d = *FDesigner;
  SyncGridColumns(FGridView.get());
  LoadGridDesign(FGridView.get(), d);
  grpReporTitle->setText(d.ReportCaption());
  ApplySummaryItems(FGridView.get(), d);
  unbindGridSource();
  if (ServerMode()) {
    openServerMode();
  } else {
    // Summaries need every row at hand: the grid keeps them and works in memory.
    FGridMode = FGridView->Summaries().isEmpty();
    openQAdo();
  }
  PrepareLookupColumns(FGridView.get(), d);
  bindGridSource();
}

void TFReportingToolPreview::openServerMode() {
  // Made once as a child of the viewer; later filters, sorts and refreshes open the same model
  // again, so the grid can stay bound to it.
  if (!Q) Q = new KeyWindowModel(this);
  QList<QPair<QString, TFieldType>> fields;
  for (int i = 0; i < QFields->FieldCount(); ++i) fields << qMakePair(QFields->Fields(i)->FieldName(), QFields->Fields(i)->FieldType());
  const QString sql = ::QAdoBeforeOpen(FFinalSql, FGridFilter, QString());
  // Key fields may be separated by semicolons, commas or both: "A;B,C" is split to "A" and "B,C",
  // joined to "A,B,C" and split again into three names, with empty parts dropped. The sort is
  // taken from the grid itself, not from FGridOrder.
  Q->Open(FDesigner->Cnn(), FGridFilter.isEmpty() ? FFinalSql : sql, fields,
          FDesigner->KeyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(',')).split(QLatin1Char(','), Qt::SkipEmptyParts),
          cxGrid1->effectiveSort());
}

void TFReportingToolPreview::openQAdo() {
  // A reopen asked while a read runs (events are processed between its slices) waits for
  // nothing: the read under way is stopped and this one would race it, so it is dropped.
  if (FReading) {
    FStopRead = true;
    return;
  }
  TDDSet* ado = QAdo();
  ado->Close();
  // In grid mode the server filters and sorts, so both go into the statement. With rows in memory
  // the plain final SQL is read, as MemoryList applies the grid's filter afterwards.
  FQAdoSql = FGridMode ? ::QAdoBeforeOpen(FFinalSql, FGridFilter, FGridOrder) : FFinalSql + QLatin1Char(' ');
  ado->CommandText = FQAdoSql;
  // The rows to expect are asked for only when the read lasts (QAdoFetchProgress).
  FReadTotal = 0;
  FReadCounted = false;
  FNextTurn = ReadTurnMs;
  FReadClock.start();
  FReading = true;
  FStopRead = false;
  FReadStopped = false;
  for (QProgressBar* p : {ProgressBar1, prgrs}) {
    p->setRange(0, 0);  // busy until the rows to expect are known
    p->setValue(0);
    p->show();
  }
  AFRStop->setEnabled(true);
  if (auto* stop = findChild<QWidget*>(QStringLiteral("btnReadStop"))) stop->show();
  // Nothing else may reopen or change the data while it is read.
  Ribbon->setEnabled(false);
  RibbonBars->setEnabled(false);
  cxGrid1->setEnabled(false);
  ado->eFetchStep = kFetchStep;
  ado->OnFetchProgress = [this](int rows) { return QAdoFetchProgress(rows); };
  // Lets the window paint the busy state before the read begins. A hidden viewer keeps user input
  // out of this. FReading is already set, so a reopen triggered here takes the early return above
  // and only asks for a stop.
  QApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  // The clean-up sits in a destructor so that it also runs when Open throws; otherwise the ribbon
  // and grid would stay disabled and later reopens would be dropped because FReading was still
  // set. It also removes the callback, which refers to this viewer.
  struct Done {
    TFReportingToolPreview* v;
    TDDSet* ado;
    ~Done() {
      ado->OnFetchProgress = nullptr;
      ado->eFetchStep = 0;
      v->FReading = false;
      v->AFRStop->setEnabled(false);
      v->Ribbon->setEnabled(true);
      v->RibbonBars->setEnabled(true);
      v->cxGrid1->setEnabled(true);
      v->ProgressBar1->hide();
      v->prgrs->hide();
      if (auto* stop = v->findChild<QWidget*>(QStringLiteral("btnReadStop"))) stop->hide();
    }
  } done{this, ado};
  ado->Open();
  ++FQAdoOpens;
  // A stop is not an error: Open returns and the rows read so far remain. A read stopped before it
  // was counted is counted now, so the text can say "1500 / 12000"; a total of 0 is shown as "?".
  FReadStopped = FStopRead;
  if (FReadStopped && !FReadCounted) countRead();
  if (FReadStopped)
    SBarPanel0->setText(QStringLiteral("Durduruldu: %1 / %2 satır okundu, liste eksik")
                            .arg(ado->RecordCount())
                            .arg(FReadTotal > 0 ? QString::number(FReadTotal) : QStringLiteral("?")));
  else
    SBarPanel0->setText(QStringLiteral("Hazır - %1 satır").arg(ado->RecordCount()));
}

void TFReportingToolPreview::countRead() {
  // Marked before the query runs, so a count that fails is not tried again at each turn. The count
  // wraps FQAdoSql, the very statement being read, so the grid's filter is included.
  FReadCounted = true;
  FReadTotal = 0;
  TNorvaneDB* db = FDesigner->Cnn();
  if (!db) return;
  // A statement the count cannot wrap reads all the same.
  try {
    TSqlCursor c = db->Query(QStringLiteral("SELECT COUNT(*) FROM (") + FQAdoSql + QStringLiteral(") T"));
    // A count beyond the range of int is held at the largest int, which is what the progress bars
    // accept.
    if (c.next()) FReadTotal = int(qMin<qint64>(c.value(0).toLongLong(), std::numeric_limits<int>::max()));
    c.finish();
  } catch (const EError&) {
    FReadTotal = 0;
  }
}

// Called after a slice with the rows read so far; returning false ends the read. With ReadTurnMs
// at 100, slices arriving at 40 and 80 ms return at once, one at 120 ms takes a turn and sets the
// next for 220 ms, and the count runs at the first turn from 400 ms on.
bool TFReportingToolPreview::QAdoFetchProgress(int rows) {
  // Between turns the read runs on: painting the bar after every slice would cost more
  // than reading the slice.
  const qint64 now = FReadClock.elapsed();
  if (now < FNextTurn) return true;
  FNextTurn = now + ReadTurnMs;
  if (!FReadCounted && now >= 4 * qint64(ReadTurnMs)) countRead();
  if (rows > FReadTotal && FReadTotal > 0) FReadTotal = rows;  // rows added since the count
  for (QProgressBar* p : {ProgressBar1, prgrs}) {
    // While the total is unknown the maximum stays 0, which Qt draws as a busy bar.
    if (FReadTotal > 0) p->setMaximum(FReadTotal);
    p->setValue(FReadTotal > 0 ? rows : 0);
  }
  SBarPanel0->setText(QStringLiteral("Okunuyor... %1 satır").arg(rows));
  emit fetchProgress(rows, FReadTotal);
  QApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  // FStopRead is set while events are processed, by a stop or by a reopen in openQAdo, so a
  // request takes effect at the end of a turn.
  return !FStopRead;
}

void TFReportingToolPreview::bindGridSource() {
  TNrvReportDesigner* def = FDesigner.get();
  ReportGridView* view = FGridView.get();
  // Captures plain pointers to the definition and the view, so both must outlive the owner or list
  // that holds this function. Fields that are not lookup columns get an empty list.
  LookupFn lookups = [def, view](const QString& field) -> QList<QPair<QVariant, QString>> {
    const ReportGridColumn* c = view ? view->FindByFieldName(field) : nullptr;
    return c && c->IsLookup() ? LookupItems(*def, *c) : QList<QPair<QVariant, QString>>();
  };
  FGridView->BindTo(*cxGrid1);
  if (FGridMode && !FGridFilter.isEmpty()) {
    // the filter the grid holds stays as the user set it
  }
  // The signals are connected only after the layout, owner and model are set, so changes raised by
  // the binding itself do not reach these handlers and start another read.
  if (ServerMode()) {
    cxGrid1->setOwner(Q);
    cxGrid1->setModel(Q);
    connect(cxGrid1, &DataGrid::filterChanged, this, [this](const FilterCriteria& f) { Guarded([&] { ApplyGridFilterToSql(f); }); });
    connect(cxGrid1, &DataGrid::sortChanged, this, [this](const GridSortKeys& s) { Guarded([&] { GridSortingChanged(s); }); });
  } else if (FGridMode) {
    adoOwner = std::make_unique<AdoGridOwner>(QAdo(), lookups);
    dsAdo = std::make_unique<DDSetModel>(QAdo());
    cxGrid1->setOwner(adoOwner.get());
    cxGrid1->setModel(dsAdo.get());
    connect(cxGrid1, &DataGrid::filterChanged, this, [this](const FilterCriteria& f) { Guarded([&] { ApplyGridFilterToSql(f); }); });
    connect(cxGrid1, &DataGrid::sortChanged, this, [this](const GridSortKeys& s) { Guarded([&] { GridSortingChanged(s); }); });
  } else {
    // Rows are copied out of QAdo here, so openQAdo must have run before. No filter or sort signal
    // is connected to SQL in this branch, because the list works on the loaded rows.
    memRows = std::make_unique<TAnalizSatirlari>();
    // Check boxes and time columns as the grid shows them.
    QHash<QString, PivotFieldKind> kinds;
    for (int i = 0; i < view->ColumnCount(); ++i) {
      const ReportGridColumn* c = view->Columns(i);
      // A check box column wins over a time format when a column has both.
      if (c->IsCheckBox()) kinds.insert(c->FieldName, PivotFieldKind::Bool);
      else if (c->DisplayFormat.toUpper() == QLatin1String("HH:MM")) kinds.insert(c->FieldName, PivotFieldKind::Time);
    }
    memRows->Yukle(*QAdo(), kinds);
    // No QObject parent is given, since the unique_ptr owns the list and unbindGridSource destroys
    // it.
    memList = std::make_unique<MemoryList>(lookups, [this](const QString& f) { return filterField(f); }, nullptr);
    memList->setKaynak(memRows.get());
    memList->Bagla(cxGrid1);
  }
  applyColumnTweaks();
  updateActions();
}

void TFReportingToolPreview::applyColumnTweaks() {
  // Captions in the user's language; check boxes on integer columns read 1 and 0.
  QList<GridColumn> cols = cxGrid1->columns();
  for (GridColumn& c : cols) {
    c.caption = DilCevir(c.caption);
    if (const ReportGridColumn* nc = FGridView->FindByFieldName(c.fieldName); nc && nc->IsCheckBox()) c.kind = GridColumnKind::Bool;
  }
  // The columns were changed in a copy, so nothing reaches the grid until they are set back.
  cxGrid1->setColumns(cols);
}

FilterField TFReportingToolPreview::filterField(const QString& field) const {
  FilterField out;
  // In server mode QAdo is not opened, so the types come from the rowless QFields. A check box
  // column reports ftBoolean whatever its stored type, so an integer column is filtered as yes or
  // no.
  const TDDSet* data = ServerMode() ? QFields.get() : QAdo();
  if (const TField* f = data ? data->FindField(field) : nullptr) out.type = f->FieldType();
  if (const ReportGridColumn* c = FGridView ? FGridView->FindByFieldName(field) : nullptr) {
    out.displayFormat = c->DisplayFormat;
    if (c->IsCheckBox()) out.type = ftBoolean;
  }
  return out;
}

void TFReportingToolPreview::ApplyGridFilterToSql(const FilterCriteria& filter) {
  // Cleared before the early returns, so no old condition stays behind when the filter cannot go
  // to SQL. With rows in memory the function ends here and MemoryList does the filtering.
  FGridFilter.clear();
  if (!ServerMode() && !FGridMode) return;
  TNorvaneDB* db = FDesigner->Cnn();
  if (!db) return;
  db->EnsureConnected();
  FGridFilter = ::ApplyGridFilterToSql(filter, [this](const QString& f) { return filterField(f); }, db->dialect());
  if (ServerMode()) {
    openServerMode();
  } else {
    openQAdo();
  }
  cxGrid1->refreshSummaries();
}

void TFReportingToolPreview::GridSortingChanged(const GridSortKeys& sort) {
  // The sort argument is not used in server mode: openServerMode asks the grid for its effective
  // sort.
  if (ServerMode()) {
    openServerMode();
    return;
  }
  FGridOrder.clear();
  if (!FGridMode) return;
  TNorvaneDB* db = FDesigner->Cnn();
  if (!db) return;
  db->EnsureConnected();
  const QString order = ::GridSortingChanged(sort, db->dialect());
  // Without sort keys nothing is read again: the rows keep their present order, and the next
  // openQAdo runs with an empty FGridOrder.
  if (order.isEmpty()) return;
  FGridOrder = order;
  // If QAdo is not open yet, the stored order is simply used by the next openQAdo.
  if (QAdo()->Active()) openQAdo();
}

void TFReportingToolPreview::AGridModeExecute() {
  if (ServerMode()) return;
  // Takes over what the user changed in the grid, so the summary check below sees the current
  // summaries and the later bind restores the current layout.
  FGridView->ReadFrom(*cxGrid1);
  if (!FGridMode && !FGridView->Summaries().isEmpty()) {
    // Summaries want every row in memory.
    AGridMode->setChecked(false);
    return;
  }
  FGridMode = !FGridMode;
  // The grid's conditions are dropped on every switch: memory mode needs all rows, and grid mode
  // starts again from the report's own statement.
  FGridFilter.clear();
  FGridOrder.clear();
  unbindGridSource();
  openQAdo();
  bindGridSource();
}

void TFReportingToolPreview::ARefreshExecute() {
  if (FBusy) return;
  if (!TFReportingToolFilter::ShowFilterForm(FFilter.get(), false, this)) return;
  QString sql;
  // The filter is wrapped around the definition's own SQL, not around FFinalSql, so conditions of
  // an earlier refresh do not pile up.
  WrapSqlWithFilter(FDesigner->GetSql(), FFilter.get(), sql);
  setFinalSql(sql);
  if (ServerMode()) {
    // Server mode and grid mode keep their model bound and just reopen it. Rows in memory are a
    // copy, so that source is rebuilt, after saving the grid's layout for the new bind.
    openServerMode();
  } else if (memList) {
    FGridView->ReadFrom(*cxGrid1);
    unbindGridSource();
    openQAdo();
    bindGridSource();
  } else {
    openQAdo();
  }
  cxGrid1->refreshSummaries();
  if (Ribbon->currentIndex() == kTabFR && FRKind) {
    FRReport.reset();
    // Kind 2 runs the stored design again; the others are built anew, kind 4 (dot matrix) with
    // argument 1 and kind 3 (laser) with 0.
    if (FRKind == 2) AShowFRExecute();
    else buildDynamic(FRKind == 4 ? 1 : 0);
  }
  // The spreadsheet page was made from the old rows; clearing the flag marks it as not built.
  FSheetBuilt = false;
}

void TFReportingToolPreview::PCChange() {
  if (!FDesigner) return;
  const int tab = Ribbon->currentIndex();
  if (tab == kTabGrid) return;
  if (tab == kTabExcel) {
    BuildSpreadSheet(false);
    return;
  }
  if (tab != kTabFR) return;
  // Pages already prepared are shown again as they are, so switching tabs does not rerun the
  // report. ARefreshExecute clears FRReport when new pages are needed on this tab.
  if (FRReport && FRReport->pageCount() > 0) return;
  if (FDesigner->FastReportDesign.size() > 10) AShowFRExecute();
  else ACreateFRDesingExecute();
}
