#pragma once
// One report definition of the report tool in memory: a row of RT_REPORTS with its SQL,
// grid design, print designs, five saved views and settings. It loads and saves the row,
// copies itself, looks a definition up by the text-report file it stands for, makes the
// lookup datasets of grid columns and the report tool's two tables.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <vector>

#include "reporttool/definition/NrvGridSumItem.h"
#include "reporttool/definition/NrvReportTypes.h"

class TDataSource;
class TDDSet;
class TDDSetDataSource;
class TNorvaneDB;
class FilterWhere;
namespace rpt {
class Report;
class ReportPreview;
}  // namespace rpt

class TNrvReportDesigner {
 public:
  TNrvReportDesigner();
  ~TNrvReportDesigner();
  TNrvReportDesigner(const TNrvReportDesigner&) = delete;
  TNrvReportDesigner& operator=(const TNrvReportDesigner&) = delete;

  // ---- creation -------------------------------------------------------------------
  // A new definition with the title and a new GUID; MasterGuid from the text when it is
  // a GUID. New, not marked changed.
  static std::unique_ptr<TNrvReportDesigner> CreateNewReport(int AAktif_Modul, const QString& AReportTitle,
                                                             const QString& AMasterGuid = {});
  // The definition stored for a text-report file name (RPRNAME) in database ADBName on
  // ADB, loaded; nullptr when there is none or it could not be loaded.
  static std::unique_ptr<TNrvReportDesigner> GetByRprName(int AAktif_Modul, TNorvaneDB* ADB, const QString& ARprName,
                                                          const QString& ADBName, bool AForPreview);
  // Creates whichever of RT_USERRIGHTS and RT_REPORTS the setup database lacks. A table
  // that cannot be made raises.
  static void DBBakim(TNorvaneDB* Cnn);
  // A new definition made from a text-report (.rpr) file: its SQL without the ORDER BY,
  // its title, the file name and one grid column per layout column. Without a file name
  // the user picks one in the "RPR" folder; nullptr when none (or no .rpr) was picked.
  // A file that cannot be read raises. Marked changed, New (NrvRprImport.cpp).
  static std::unique_ptr<TNrvReportDesigner> CreateNewReportFromRprFile(int AAktif_Modul, const QString& AFileName = {},
                                                                        const QString& AMasterGuid = {});
  void CopyFrom(const TNrvReportDesigner& Source);

  // ---- properties -------------------------------------------------------------------
  bool New() const { return FNew; }
  void SetNew(bool v) { FNew = v; }
  bool isNew() const { return FNew; }
  const QUuid& ReportId() const { return FReportId; }
  void SetReportId(const QUuid& v) { FReportId = v; }
  const QUuid& MasterGuid() const { return FMasterGuid; }
  void SetMasterGuid(const QUuid& v);
  const QString& ReportCaption() const { return FReportCaption; }
  void SetReportCaption(const QString& v);
  const QString& ReportDescription() const { return FReportDescription; }
  void SetReportDescription(const QString& v);
  TNrvReportTypes DefaultReportType() const { return FDefaultReportType; }
  void SetDefaultReportType(TNrvReportTypes v);
  const QString& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const QString& v);
  // The SQL lines, joined by CRLF as the memo holds them.
  const QStringList& ReportSql() const { return FReportSql; }
  QString ReportSqlText() const;
  void SetReportSql(const QString& text);  // marks changed only when the text differs
  const QString& GridStyleName() const { return FGridStyleName; }
  void SetGridStyleName(const QString& v);
  const QString& RprName() const { return FRprName; }
  void SetRprName(const QString& v) { FRprName = v; }

  // The nine design streams (owned byte arrays; at most 10 bytes is empty).
  QByteArray GridDesign;
  QByteArray PreviewDesign;
  QByteArray FastReportDesign;
  QByteArray PivotDesign;
  QByteArray Preview[5];        // Preview1 ... Preview5
  QString PreviewCaption[5];    // PreviewCaption1 ... PreviewCaption5

  TNorvaneDB* Cnn() const { return FCnn; }
  void SetCnn(TNorvaneDB* db) { FCnn = db; }
  // The connection RT_REPORTS is read and written through: the one set, else Cnn.
  TNorvaneDB* GetCnnList() const;
  TNorvaneDB* CnnList() const { return GetCnnList(); }
  void SetCnnList(TNorvaneDB* db) { FCnnList = db; }
  const QString& DBName() const { return FDBName; }
  void SetDBName(const QString& name) { FDBName = name; }
  bool ForPreview() const { return FForPreview; }

  // The query running the report SQL on Cnn (made on first use; given the SQL while closed).
  TDDSet* GetAdoQuery();
  TDDSet* AdoQuery() { return GetAdoQuery(); }
  // The engine's source "MasterDataSet" over AdoQuery.
  TDDSetDataSource* GetFRDataSet();
  TDDSetDataSource* FRDataSet() { return GetFRDataSet(); }
  // The filter frame of this definition (owned).
  FilterWhere* FrameFilter() const { return FFrameFilter.get(); }
  void SetFrameFilter(std::unique_ptr<FilterWhere> f);

  bool isDesigned() const { return FDesigned; }
  void SetDesigned(bool v) { FDesigned = v; }

  // ---- public fields ----------------------------------------------------------------
  // Default-value expressions of the first and second filter value, by column field name.
  QMap<QString, QString> FDefaultValues;
  QMap<QString, QString> FDefaultValues2;
  QList<TNrvGridSumItem> SummaryItems;
  TNrvReportTypes SelectedReportType = tnrvRTGrid;
  int Aktif_Modul = -1;
  // The definition's own design object, made on demand.
  rpt::Report* frxR();
  bool hasFrxR() const { return bool(FfrxR); }

  // ---- storage ----------------------------------------------------------------------
  // Reads the row of the GUID. On success true, the definition replaced and the changed
  // mark cleared; otherwise the message is shown, the definition keeps what it held and
  // the result is false. A text that is no GUID counts as a missing row.
  bool LoadReport(const QString& AReportId, bool AForPreview);
  // Writes the row (an insert for a new definition). Refusals and server errors raise;
  // a text longer than its column is refused, naming it, before anything runs. Of a stored
  // row in the local store only the views changed since they were read are written: views
  // another viewer saved meanwhile stay.
  void SaveReport();
  // Writes view n (1 to 5) and its title alone into the stored row, so what a designer or
  // another viewer saved meanwhile stays; a definition not stored yet is stored whole, with
  // its views. A row gone from the local store raises "Rapor yüklemedi. (Rapor Yok)".
  void SaveReportView(int n);
  // View n as another holder of the same row has just stored it.
  void SetStoredView(int n, const QByteArray& view, const QString& caption);
  // The first text longer than its column, as "RPRNAME en çok 50 karakter olabilir (61
  // karakter)", or empty.
  QString TooLongText() const;
  // Sends the definition to the central store after asking the upload code.
  void SaveReportToKavroServer();
  // The central store holds a row with this definition's GUID.
  bool isThereServerCopy();
  // The SQL with the business-date macro expanded.
  QString GetSql() const;

  // ---- report engine link -----------------------------------------------------------
  // Loads FastReportDesign into r and binds FRDataSet to it; false with *error for a
  // design that cannot be read (a Windows-made one is refused by name).
  bool LoadFRDesign(rpt::Report& r, QString* error);
  void PreviewAsFastReport();
  void PrepareAdoQuery();

  // ---- lookup datasets --------------------------------------------------------------
  // The query "Q_" + name and the data source "DS_" + name, made when missing; the
  // query gets Cnn and is closed.
  void CreateDataset(TDDSet*& Q, TDataSource*& DS, const QString& AName);
  TDDSet* FindDataSetByName(const QString& name) const;          // case-sensitive
  TDataSource* FindDataSourceByName(const QString& name) const;  // case-sensitive
  void FreeAllDatasets();
  const std::vector<std::unique_ptr<TDDSet>>& Datasets() const { return FDatasets; }
  const std::vector<std::unique_ptr<TDataSource>>& Datasources() const { return FDatasources; }

  // ---- statement texts (SQL Server form; SQLite runs them through the rewriter) ----------
  static QString LoadSelectSql(const QString& dbName, const QString& guidText, bool forPreview);
  static QString ServerCopySql(const QString& guidText);
  static QString RprNameSql(const QString& dbName, const QString& rprName);
  // The DDL of each missing table, in the order RT_USERRIGHTS, RT_REPORTS (SQL Server).
  static QStringList DBBakimSql(bool missingUserRights, bool missingReports);

 private:
  void MarkChanged() { FDesigned = true; }
  void viewsStored();
  TNorvaneDB& listConnection();

  bool FNew = false;
  QUuid FReportId;
  QUuid FMasterGuid;
  QString FReportCaption;
  QString FReportDescription;
  TNrvReportTypes FDefaultReportType = tnrvRTGrid;
  QString FKeyFields;
  QStringList FReportSql;
  QString FGridStyleName;
  QString FRprName;
  TNorvaneDB* FCnn = nullptr;
  TNorvaneDB* FCnnList = nullptr;
  bool FLoading = false;
  bool FDesigned = false;
  bool FForPreview = false;
  // The views as the row holds them (read or written by this definition).
  QByteArray FStoredPreview[5];
  QString FStoredPreviewCaption[5];
  QString FDBName = QStringLiteral("DUDEREVIDO");

  std::unique_ptr<TDDSet> FAdoQuery;
  std::unique_ptr<TDDSetDataSource> FFRDataSet;
  std::unique_ptr<rpt::Report> FfrxR;
  std::unique_ptr<FilterWhere> FFrameFilter;
  std::vector<std::unique_ptr<TDDSet>> FDatasets;
  std::vector<std::unique_ptr<TDataSource>> FDatasources;
};

// GUIDs as the tool stores them: braces, upper-case hexadecimal, 38 characters.
QString GuidText(const QUuid& id);
// A well-formed GUID text (braces optional on input); null otherwise.
QUuid ParseGuid(const QString& text);
