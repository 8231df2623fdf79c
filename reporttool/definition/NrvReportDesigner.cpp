/*
 * Holds a report definition's state, tracks whether it was changed, and links it to the query, the
 * report engine and the lookup datasets. Setters compare before they assign, so only a real change
 * marks the definition. The query, its engine source and the report object are made on first
 * request and then reused. A preview loads the stored design, registers the source under the name
 * the design is bound to, prepares the pages and shows them. The connections are plain pointers
 * that are not freed here, so they must outlive their use.
 */
#include "reporttool/definition/NrvReportDesigner.h"

#include <QRegularExpression>

#include "core/data/DDSet.h"
#include "core/dm/DataSource.h"
#include "core/msg/Messages.h"
#include "platform/report/Engine.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/container/DDSetDataSource.h"
#include "reporttool/definition/FilterWhere.h"
#include "reporttool/definition/DesignStreams.h"

QString GuidText(const QUuid& id) { return id.toString(QUuid::WithBraces).toUpper(); }

QUuid ParseGuid(const QString& text) {
  static const QRegularExpression re(QStringLiteral(
      "^\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}?$"));
  const QString t = text.trimmed();
  // The pattern accepts each brace on its own, so this comparison rejects a text with only one of
  // them. Text that fails either test gives a null GUID.
  if (!re.match(t).hasMatch() || t.startsWith(QLatin1Char('{')) != t.endsWith(QLatin1Char('}'))) return {};
  return QUuid::fromString(t.startsWith(QLatin1Char('{')) ? t : QLatin1Char('{') + t + QLatin1Char('}'));
}

TNrvReportDesigner::TNrvReportDesigner() = default;

TNrvReportDesigner::~TNrvReportDesigner() { FreeAllDatasets(); }

std::unique_ptr<TNrvReportDesigner> TNrvReportDesigner::CreateNewReport(int AAktif_Modul, const QString& AReportTitle,
                                                                        const QString& AMasterGuid) {
  auto r = std::make_unique<TNrvReportDesigner>();
  // The fields are set directly, since the setters would mark the new definition as changed.
  r->FReportCaption = AReportTitle;
  r->FReportId = QUuid::createUuid();
  // A text that is no GUID leaves the master null, the same as giving none.
  if (!AMasterGuid.isEmpty()) r->FMasterGuid = ParseGuid(AMasterGuid);
  r->FNew = true;
  r->Aktif_Modul = AAktif_Modul;
  r->FDesigned = false;
  return r;
}

void TNrvReportDesigner::SetMasterGuid(const QUuid& v) {
  if (v != FMasterGuid) MarkChanged();
  FMasterGuid = v;
}

void TNrvReportDesigner::SetReportCaption(const QString& v) {
  if (v != FReportCaption) MarkChanged();
  FReportCaption = v;
}

void TNrvReportDesigner::SetReportDescription(const QString& v) {
  if (v != FReportDescription) MarkChanged();
  FReportDescription = v;
}

void TNrvReportDesigner::SetDefaultReportType(TNrvReportTypes v) {
  if (v != FDefaultReportType) MarkChanged();
  FDefaultReportType = v;
}

void TNrvReportDesigner::SetKeyFields(const QString& v) {
  if (v != FKeyFields) MarkChanged();
  FKeyFields = v;
}

void TNrvReportDesigner::SetGridStyleName(const QString& v) {
  if (v != FGridStyleName) MarkChanged();
  FGridStyleName = v;
}

QString TNrvReportDesigner::ReportSqlText() const {
  // A string list's text: every line ends with CRLF.
  QString s;
  for (const QString& l : FReportSql) s += l + QStringLiteral("\r\n");
  return s;
}

void TNrvReportDesigner::SetReportSql(const QString& text) {
  QString t = text;
  // CRLF must be replaced before the lone CR; the other way round, each CRLF would become two line
  // breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = t.split(QLatin1Char('\n'));
  // The piece after a final line break is no line of its own. "SELECT 1" and "SELECT 1" with CRLF
  // both give one line, so feeding back the result of ReportSqlText does not mark a change.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  if (lines == FReportSql) return;
  FReportSql = lines;
  MarkChanged();
}

TNorvaneDB* TNrvReportDesigner::GetCnnList() const { return FCnnList ? FCnnList : FCnn; }

void TNrvReportDesigner::SetFrameFilter(std::unique_ptr<FilterWhere> f) { FFrameFilter = std::move(f); }

// The copy takes the GUID and the new and changed marks as well, so it stands for the same row as
// its source. Connections are shared, while the query, the lookup datasets, the engine objects and
// the filter frame stay with their own definition.
void TNrvReportDesigner::CopyFrom(const TNrvReportDesigner& s) {
  FLoading = s.FLoading;
  FReportSql = s.FReportSql;
  FForPreview = s.FForPreview;
  Aktif_Modul = s.Aktif_Modul;
  FNew = s.FNew;
  FRprName = s.FRprName;
  FDesigned = s.FDesigned;
  FMasterGuid = s.FMasterGuid;
  FGridStyleName = s.FGridStyleName;
  FReportDescription = s.FReportDescription;
  FCnn = s.FCnn;
  FCnnList = s.FCnnList;
  FDBName = s.FDBName;
  FDefaultReportType = s.FDefaultReportType;
  FReportCaption = s.FReportCaption;
  FReportId = s.FReportId;
  FKeyFields = s.FKeyFields;
  const auto copy = [](QByteArray& to, const QByteArray& from) {
    // An empty source stream is skipped, so the target keeps the stream it already had.
    if (!StreamEmpty(from)) to = from;
  };
  copy(FastReportDesign, s.FastReportDesign);
  for (int i = 0; i < 5; ++i) copy(Preview[i], s.Preview[i]);
  copy(PreviewDesign, s.PreviewDesign);
  copy(PivotDesign, s.PivotDesign);
  copy(GridDesign, s.GridDesign);
  // A copy saved with its views writes every title: without them the row's others blank.
  for (int i = 0; i < 5; ++i) PreviewCaption[i] = s.PreviewCaption[i];
  // The views as last stored go along too, so the copy can tell which of its views differ from the
  // row.
  for (int i = 0; i < 5; ++i) {
    FStoredPreview[i] = s.FStoredPreview[i];
    FStoredPreviewCaption[i] = s.FStoredPreviewCaption[i];
  }
}

// ---- engine link ------------------------------------------------------------------

rpt::Report* TNrvReportDesigner::frxR() {
  if (!FfrxR) FfrxR = std::make_unique<rpt::Report>();
  return FfrxR.get();
}

TDDSet* TNrvReportDesigner::GetAdoQuery() {
  if (!FAdoQuery) FAdoQuery = std::make_unique<TDDSet>();
  // The connection is set only while the query has none; one already set is kept.
  if (!FAdoQuery->Connection() && FCnn) FAdoQuery->SetConnection(FCnn);
  // The text of an open query is left alone, so changed SQL reaches it only once it is closed.
  if (!FAdoQuery->Active()) FAdoQuery->CommandText = ReportSqlText();
  return FAdoQuery.get();
}

TDDSetDataSource* TNrvReportDesigner::GetFRDataSet() {
  TDDSet* q = GetAdoQuery();
  // The source wraps one particular query and is made again if that query is another object.
  if (!FFRDataSet || FFRDataSet->dataSet() != q) FFRDataSet = std::make_unique<TDDSetDataSource>(q);
  return FFRDataSet.get();
}

void TNrvReportDesigner::PrepareAdoQuery() {
  TDDSet* q = GetAdoQuery();
  // Closing first makes the query take the current SQL and run again, even if it was already open.
  q->Close();
  q->CommandText = ReportSqlText();
  q->Open();
}

bool TNrvReportDesigner::LoadFRDesign(rpt::Report& r, QString* error) {
  QString err;
  if (!rpt::ReportXml::read(FastReportDesign, &r, &err, FReportCaption)) {
    if (error) *error = err;
    return false;
  }
  // This name must match the one PreviewAsFastReport gives to setDataSource, or the design's data
  // would not be found.
  r.dataSets = {QStringLiteral("MasterDataSet")};
  return true;
}

void TNrvReportDesigner::PreviewAsFastReport() {
  if (FastReportDesign.size() < 10) return;
  QString err;
  // A design that cannot be read and a failed preparation both raise EError with the engine's
  // text, so no preview window opens for them.
  if (!LoadFRDesign(*frxR(), &err)) throw EError(err);
  rpt::Engine engine;
  engine.setDataSource(QStringLiteral("MasterDataSet"), GetFRDataSet());
  auto out = std::make_shared<rpt::PreparedReport>();
  if (!engine.prepare(*FfrxR, out.get(), &err)) throw EError(err);
  // The caption is only a fallback; a title set during preparation stays.
  if (out->title.isEmpty()) out->title = FReportCaption;
  rpt::ReportPreview pv(out);
  DialogHost::instance().exec(&pv);
}

// ---- lookup datasets --------------------------------------------------------------

void TNrvReportDesigner::CreateDataset(TDDSet*& Q, TDataSource*& DS, const QString& AName) {
  // Asking again for the same name returns the objects made earlier: "CITY" gives "Q_CITY" and
  // "DS_CITY" each time. The caller borrows both pointers, which are good until FreeAllDatasets.
  Q = FindDataSetByName(QStringLiteral("Q_") + AName);
  if (!Q) {
    FDatasets.push_back(std::make_unique<TDDSet>());
    Q = FDatasets.back().get();
    Q->setObjectName(QStringLiteral("Q_") + AName);
  }
  // A reused query may still be open, so it is closed before its connection is replaced.
  Q->Close();
  Q->SetConnection(FCnn);
  DS = FindDataSourceByName(QStringLiteral("DS_") + AName);
  if (!DS) {
    // The source is tied to the query of the same name, which lives as long as the list holds it,
    // so a source found later still points to the right query.
    FDatasources.push_back(std::make_unique<TDataSource>(QStringLiteral("DS_") + AName, Q, nullptr));
    DS = FDatasources.back().get();
  }
}

TDDSet* TNrvReportDesigner::FindDataSetByName(const QString& name) const {
  for (const auto& q : FDatasets)
    if (q->objectName() == name) return q.get();
  return nullptr;
}

TDataSource* TNrvReportDesigner::FindDataSourceByName(const QString& name) const {
  for (const auto& d : FDatasources)
    if (d->objectName() == name) return d.get();
  return nullptr;
}

void TNrvReportDesigner::FreeAllDatasets() {
  while (!FDatasources.empty()) FDatasources.pop_back();
  // The data sources are already gone at this point; they refer to these queries and must not
  // outlive them.
  while (!FDatasets.empty()) {
    FDatasets.back()->Close();
    FDatasets.pop_back();
  }
  // GetFRDataSet makes the source again when it is next asked for.
  FFRDataSet.reset();
}
