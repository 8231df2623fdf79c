#pragma once
// Routines every screen of the report tool shares: the grid views that show a report,
// their columns against the data, the grid design text of a definition (GRIDDESIGN),
// summaries, page setup, lookup lists, the outer selects that add the filter and the sort
// order, and captions made from field names.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <memory>

class SqlDialect;
class TDDSet;
class TNorvaneDB;
class FilterWhere;
class ReportGridColumn;
class ReportGridView;
class GridPageSetup;
class TNrvReportDesigner;

std::unique_ptr<ReportGridView> CreateServerModeGridView();
std::unique_ptr<ReportGridView> CreateServerModeGridViewOn(TDDSet* source);
std::unique_ptr<ReportGridView> CreateDBGridViewOn(TDDSet* query);
void FreeGridView(std::unique_ptr<ReportGridView>& view);

// Columns for fields no column shows, then (once the data is open) away with columns
// whose field the data lacks.
void SyncGridColumns(ReportGridView* view);
// Applies the definition's GRIDDESIGN to the view; false after an error, which is shown
// naming the section (sections applied before it stay applied).
bool LoadGridDesign(ReportGridView* view, TNrvReportDesigner& def);
// Writes the view's columns into the definition's GRIDDESIGN.
void SaveGridDesign(ReportGridView* view, TNrvReportDesigner& def);
// The page setup stored in PREVIEWDESIGN; a stream that cannot be read leaves it as it was.
void LoadPrinterDesign(GridPageSetup& printer, const TNrvReportDesigner& def);
void ApplySummaryItems(ReportGridView* view, const TNrvReportDesigner& def);
// Opens the lookup list of every lookup column with a source; a failing SQL is shown and
// leaves that list closed.
void PrepareLookupColumns(ReportGridView* view, TNrvReportDesigner& def);
// The SQL a lookup column's list runs.
QString LookupSql(const ReportGridColumn& c);
// The choices of a lookup column (its list's key field and list fields), for the grid.
QList<QPair<QVariant, QString>> LookupItems(const TNrvReportDesigner& def, const ReportGridColumn& c);

// Field names of the SQL's result (nothing fetched).
QStringList GetFieldList(const QString& SQL, TNorvaneDB* connection);
// Runs the SQL once as a query; false when it failed (the error is not shown).
bool TryExecSql(const QString& SQL, TNorvaneDB* connection);

// A new GUID; g is left as it was when none can be made.
void NewGuid(QUuid& g);

void WrapSqlWithFilter(const QString& SQL, FilterWhere* frame, QString& result);
// The ORDER BY list of the view's sort: "A DESC ,B". A field name that is not a plain
// identifier is quoted through the dialect (the view's connection's when none is given).
void GetGridOrderBy(const ReportGridView* view, QString& order, const SqlDialect* dialect = nullptr);
void WrapSqlWithOrderBy(const QString& SQL, const QString& order, QString& result);

// MUSTERI_ADI -> "Musteri Adi"; letters outside A-Z keep their case.
QString PrettifyName(const QString& text);
void PrettifyFieldLabels(TDDSet* source);
void PrettifyColumnCaptions(ReportGridView* view);

// A statement behind a comment head ("--- Field listesini getir toplam 1 kayıt"): SQL Server
// ends the comment at the carriage return the tool writes; SQLite only at a line feed.
QString WithCommentHead(const QString& head, const QString& SQL, const TNorvaneDB& db);

// Letters A-Z, digits and '_', not starting with a digit: a name SQL takes as written.
bool IsPlainIdentifier(const QString& name);
// A field name as SQL text: plain names as written, others quoted through the dialect.
QString SqlFieldName(const QString& field, const SqlDialect& dialect);

// The SQL ends inside a "--" comment (no line break after it).
bool EndsInLineComment(const QString& SQL);
