// TNrvReportDesigner: reading and writing its row of RT_REPORTS, the look-up by text
// report file name and the business-date macro.
#include <QHash>

#include "core/data/NorvaneDB.h"
#include "core/schema/SetupTables.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlLiterals.h"
#include "platform/report/Report.h"
#include "platform/ui/Errors.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/DesignStreams.h"
#include "reporttool/definition/ReportSqlHelper.h"

namespace {

const QString kNoReport = QStringLiteral("Rapor yüklemedi. (Rapor Yok)");
const QString kStdReports = QStringLiteral("STD_REPORTS");

const char* const kSelect =
    "SELECT TITLE, SQL, GRIDDESIGN, FRDESIGN, REPORTTYPE,       PAGEDESIGN, STYLESNAME, DEFAULTFORMAT, PIVOTDESIGN,"
    "        [GUID], MASTERGUID, KEYFIELDS, MODULEID, RPRNAME FROM %1..RT_REPORTS ";
const char* const kSelectPreview =
    "SELECT TITLE, SQL, GRIDDESIGN, FRDESIGN, REPORTTYPE,       PAGEDESIGN, STYLESNAME, DEFAULTFORMAT, PIVOTDESIGN,"
    "        [GUID], MASTERGUID, KEYFIELDS, MODULEID, RPRNAME,        VIEW1, VIEW2, VIEW3, VIEW4, VIEW5,"
    "        VIEW1_TITLE, VIEW2_TITLE, VIEW3_TITLE, VIEW4_TITLE, VIEW5_TITLE FROM %1..RT_REPORTS ";

// The database part of a three-part name comes from the program, never from data; it is
// still checked before it becomes SQL.
QString dbPart(const QString& name) {
  if (!IsPlainIdentifier(name)) throw EError(QStringLiteral("Geçersiz veritabanı adı: %1").arg(name));
  return name;
}

// A null id is accepted only when the text itself is the written form of the null GUID. Other text
// that parses to null is refused as a missing report instead of searching for the null id.
QString guidPart(const QString& guidText) {
  const QUuid id = ParseGuid(guidText);
  if (id.isNull() && guidText != GuidText(QUuid())) throw EError(kNoReport);
  return GuidText(id);
}


// A row read before anything of the definition changes.
struct LoadedRow {
  QUuid id, master;
  QString title, rprName, keyFields, sql, styleName;
  int module = 0, defaultFormat = 0;
  QByteArray grid, fr, page, pivot, views[5];
  QString viewTitles[5];
};


}  // namespace

// The preview form adds the five views and their titles to the same columns. SaveReport runs this
// query too, but only to learn whether the row exists.
QString TNrvReportDesigner::LoadSelectSql(const QString& dbName, const QString& guidText, bool forPreview) {
  return QString::fromLatin1(forPreview ? kSelectPreview : kSelect).arg(dbPart(dbName)) +
         QStringLiteral(" WHERE [GUID] = '%1' ").arg(guidPart(guidText));
}

// The name is appended after arg has run, so a percent sign in a file name cannot be taken for a
// placeholder.
QString TNrvReportDesigner::RprNameSql(const QString& dbName, const QString& rprName) {
  return QStringLiteral("SELECT [GUID] FROM %1..RT_REPORTS WHERE RPRNAME = ").arg(dbPart(dbName)) + SQLTirnak(rprName);
}

// The central store is reached through FCnn, any other database name through GetCnnList. A missing
// connection throws here, so callers can use the reference without a null check.
TNorvaneDB& TNrvReportDesigner::listConnection() {
  TNorvaneDB* db = FDBName == kStdReports ? FCnn : GetCnnList();
  if (!db) throw EError(QStringLiteral("Rapor tanımları için bağlantı yok."));
  return *db;
}

// Reads the whole row into a LoadedRow first and assigns the fields afterwards, so a failed read
// leaves the old definition in place. Errors are shown to the user and give false; EAbort goes on
// to the caller. FCnn is closed again on both ways out if it was closed on entry.
bool TNrvReportDesigner::LoadReport(const QString& AReportId, bool AForPreview) {
  const bool cnnWasOpen = FCnn && FCnn->Connected();
  bool loaded = false;
  try {
    const QUuid id = ParseGuid(AReportId);
    // Thrown inside the try, so an empty or unreadable id ends as a message and false, not as an
    // exception for the caller.
    if (id.isNull()) throw EError(kNoReport);
    if (FCnn) FCnn->EnsureConnected();
    TNorvaneDB& list = listConnection();
    list.EnsureConnected();
    const QString sql = WithCommentHead(QStringLiteral("--- Rapor yükle toplam 1 kayıt "),
                                        LoadSelectSql(FDBName, GuidText(id), AForPreview), list);
    TSqlCursor c = list.Query(sql);
    if (!c.next()) throw EError(kNoReport);
    // Columns are found by upper-case name, not by position, so the order of the SELECT list can
    // change without touching the reads below.
    QHash<QString, int> at;
    const auto& cols = *c.columns();
    for (int i = 0; i < int(cols.size()); ++i) at.insert(cols[size_t(i)].name.toUpper(), i);
    const auto v = [&](const char* name) { return c.value(at.value(QString::fromLatin1(name), -1)); };
    LoadedRow r;
    r.id = ParseGuid(v("GUID").toString());
    r.master = ParseGuid(v("MASTERGUID").toString());
    r.title = v("TITLE").toString();
    r.rprName = v("RPRNAME").toString();
    r.keyFields = v("KEYFIELDS").toString();
    r.module = v("MODULEID").toInt();
    r.sql = v("SQL").toString();
    r.grid = StreamFromValue(v("GRIDDESIGN"));
    r.fr = StreamFromValue(v("FRDESIGN"));
    r.page = StreamFromValue(v("PAGEDESIGN"));
    r.pivot = StreamFromValue(v("PIVOTDESIGN"));
    r.styleName = v("STYLESNAME").toString();
    r.defaultFormat = v("DEFAULTFORMAT").toInt();
    if (AForPreview)
      for (int i = 0; i < 5; ++i) {
        r.views[i] = StreamFromValue(c.value(at.value(QStringLiteral("VIEW%1").arg(i + 1), -1)));
        r.viewTitles[i] = c.value(at.value(QStringLiteral("VIEW%1_TITLE").arg(i + 1), -1)).toString();
      }
    c.finish();

    // Only a whole row replaces the definition.
    FForPreview = AForPreview;
    FReportId = r.id;
    FMasterGuid = r.master;
    FReportCaption = r.title;
    FRprName = r.rprName;
    FKeyFields = r.keyFields;
    Aktif_Modul = r.module;
    // The datasets and the loaded print design are dropped before the new SQL is set, so nothing
    // made from the previous definition stays beside it.
    FreeAllDatasets();
    if (FfrxR) FfrxR->clear();
    FReportSql.clear();
    SetReportSql(r.sql);
    GridDesign = r.grid;
    FastReportDesign = r.fr;
    PreviewDesign = r.page;
    PivotDesign = r.pivot;
    FGridStyleName = r.styleName;
    FDefaultReportType = ReportTypeFromOrdinal(r.defaultFormat);
    // Without preview the view fields keep what they held before. FForPreview is then false, which
    // keeps SaveReport from writing those older views into this row.
    if (AForPreview) {
      for (int i = 0; i < 5; ++i) {
        Preview[i] = r.views[i];
        PreviewCaption[i] = r.viewTitles[i];
      }
      viewsStored();
    }
    FDesigned = false;
    loaded = true;
  } catch (const EAbort&) {
    // This handler stands before the general one so that a cancel reaches the caller without a
    // message. It has to close FCnn itself, because the rethrow skips the common close below.
    if (FCnn && !cnnWasOpen) FCnn->Close();
    throw;
  } catch (const std::exception& e) {
    MesajGoster(HataMetni(e));
  }
  if (FCnn && !cnnWasOpen) FCnn->Close();
  return loaded;
}

namespace {

// The first text longer than its column of RT_REPORTS. SQL Server refuses a longer text
// with a truncation error, SQLite would keep it whole: both are refused the same way
// before anything runs.
QString tooLongOf(const QList<QPair<QString, QString>>& texts) {
  // Built once, on the first call, and shared by later ones.
  static const TableDef table = SetupTables::RtReports();
  for (const auto& [name, text] : texts) {
    const ColumnDef* c = table.column(name);
    // A column that is unknown or has no size is not checked. The limit itself is allowed: for a
    // size of 50, 50 characters pass and 51 are refused. The length counts UTF-16 units, as
    // QString does.
    if (c && c->size > 0 && text.size() > c->size)
      return QStringLiteral("%1 en çok %2 karakter olabilir (%3 karakter)").arg(name).arg(c->size).arg(text.size());
  }
  return {};
}

}  // namespace

QString TNrvReportDesigner::TooLongText() const {
  QList<QPair<QString, QString>> texts = {{QStringLiteral("RPRNAME"), FRprName},
                                          {QStringLiteral("TITLE"), FReportCaption},
                                          {QStringLiteral("KEYFIELDS"), FKeyFields},
                                          {QStringLiteral("STYLESNAME"), FGridStyleName}};
  // The view titles are checked only when SaveReport would write them, which it does only for a
  // definition held for preview.
  if (FForPreview)
    for (int i = 0; i < 5; ++i) texts.append({QStringLiteral("VIEW%1_TITLE").arg(i + 1), PreviewCaption[i]});
  return tooLongOf(texts);
}

// Makes its checks first, then looks for the row and builds one column list that serves both the
// INSERT and the UPDATE. FNew and FDesigned are cleared only after the statement has run, so a
// failed save leaves the definition marked as it was.
void TNrvReportDesigner::SaveReport() {
  if (Aktif_Modul == -1) throw EError(QStringLiteral("Aktif modül atanmamış."));
  const QString tooLong = TooLongText();
  if (!tooLong.isEmpty())
    throw EError(QStringLiteral("Rapor kaydedilmedi: %1.").arg(tooLong));
  TNorvaneDB& db = listConnection();
  db.EnsureConnected();
  const QString guid = GuidText(FReportId);
  const QString table = dbPart(FDBName) + QStringLiteral("..RT_REPORTS");
  bool exists;
  {
    // The inner block ends the cursor before the write goes out over the same connection.
    TSqlCursor c = db.Query(LoadSelectSql(FDBName, guid, FForPreview));
    exists = c.next();
  }
  const bool central = FDBName == kStdReports;
  // A local definition that is not new must still have its row. If the row has gone, the save
  // stops here instead of creating it again.
  if (!exists && !FNew && !central) throw EError(kNoReport);

  // Names and values are matched by position alone: a column added here needs its value at the
  // same place in the list below. Both start with 14 entries.
  QStringList names = {QStringLiteral("[GUID]"), QStringLiteral("MASTERGUID"), QStringLiteral("TITLE"),
                       QStringLiteral("KEYFIELDS"), QStringLiteral("MODULEID"), QStringLiteral("SQL"),
                       QStringLiteral("REPORTTYPE"), QStringLiteral("RPRNAME"), QStringLiteral("GRIDDESIGN"),
                       QStringLiteral("FRDESIGN"), QStringLiteral("PAGEDESIGN"), QStringLiteral("PIVOTDESIGN"),
                       QStringLiteral("STYLESNAME"), QStringLiteral("DEFAULTFORMAT")};
  QVariantList values = {guid, GuidText(FMasterGuid), FReportCaption, FKeyFields, Aktif_Modul, ReportSqlText(), 1,
                         FRprName, StreamValue(GridDesign), StreamValue(FastReportDesign),
                         StreamValue(PreviewDesign), StreamValue(PivotDesign), FGridStyleName,
                         int(FDefaultReportType)};
  // On the central store the row decides: a definition not yet saved locally may be sent twice.
  const bool insert = central ? !exists : (FNew || !exists);
  if (FForPreview) {
    // A stored local row keeps the views this definition did not change: a viewer may have
    // saved one since. A new row and the central copy take them all.
    const bool all = insert || central;
    for (int i = 0; i < 5; ++i) {
      // A null stream and an empty one may differ as values but both mean no view, so two empty
      // ones count as unchanged.
      const bool same = Preview[i] == FStoredPreview[i] || (StreamEmpty(Preview[i]) && StreamEmpty(FStoredPreview[i]));
      if (!all && same) continue;
      names << QStringLiteral("VIEW%1").arg(i + 1);
      values << StreamValue(Preview[i]);
    }
    for (int i = 0; i < 5; ++i) {
      // Titles are compared apart from the views: renaming view 3 alone adds VIEW3_TITLE to the
      // update and leaves VIEW3 as it is in the row.
      if (!all && PreviewCaption[i] == FStoredPreviewCaption[i]) continue;
      names << QStringLiteral("VIEW%1_TITLE").arg(i + 1);
      values << PreviewCaption[i];
    }
  }
  if (insert) {
    // One marker for each name: 14 without views, 24 when all five views and their titles are
    // taken.
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    db.Run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")),
                                                               marks.join(QStringLiteral(", "))),
           values);
  } else {
    QStringList sets;
    for (const QString& n : names) sets << n + QStringLiteral(" = ?");
    // The id goes in a second time as the last value, for the marker in WHERE. An update without
    // views therefore binds 15 values to 15 markers.
    values << guid;
    db.Run(QStringLiteral("UPDATE %1 SET %2 WHERE [GUID] = ?").arg(table, sets.join(QStringLiteral(", "))), values);
  }
  FNew = false;
  FDesigned = false;
  // A copy sent to the central store leaves the stored views untouched, so the next local save
  // still sees which views differ from the local row.
  if (FForPreview && !central) viewsStored();
}

// Makes the current views the baseline that SaveReport compares with. It is right only when they
// match the local row, just after a load or a local save.
void TNrvReportDesigner::viewsStored() {
  for (int i = 0; i < 5; ++i) {
    FStoredPreview[i] = Preview[i];
    FStoredPreviewCaption[i] = PreviewCaption[i];
  }
}

// Sets the current view and the baseline together, so SaveReport does not take this view for a
// change. The number runs from 1 to 5; others are ignored.
void TNrvReportDesigner::SetStoredView(int n, const QByteArray& view, const QString& caption) {
  if (n < 1 || n > 5) return;
  Preview[n - 1] = FStoredPreview[n - 1] = view;
  PreviewCaption[n - 1] = FStoredPreviewCaption[n - 1] = caption;
}

// Writes one view and its title straight into an existing row, leaving other unsaved changes of
// the definition unsaved. A new definition, or one the central store does not hold, goes through
// SaveReport as a whole.
void TNrvReportDesigner::SaveReportView(int n) {
  if (n < 1 || n > 5) return;
  const int i = n - 1;
  const bool central = FDBName == kStdReports;
  if (!FNew) {
    const QString title = QStringLiteral("VIEW%1_TITLE").arg(n);
    const QString tooLong = tooLongOf({{title, PreviewCaption[i]}});
    if (!tooLong.isEmpty()) throw EError(QStringLiteral("Görünüm kaydedilmedi: %1.").arg(tooLong));
    TNorvaneDB& db = listConnection();
    db.EnsureConnected();
    const int rows = db.Run(QStringLiteral("UPDATE %1..RT_REPORTS SET VIEW%2 = ?, %3 = ? WHERE [GUID] = ?")
                                .arg(dbPart(FDBName))
                                .arg(n)
                                .arg(title),
                            {StreamValue(Preview[i]), PreviewCaption[i], GuidText(FReportId)});
    // No row touched means the id is not stored. Locally that is an error; on the central store
    // the code goes on to the full save.
    if (rows > 0) {
      FStoredPreview[i] = Preview[i];
      FStoredPreviewCaption[i] = PreviewCaption[i];
      return;
    }
    if (!central) throw EError(kNoReport);
  }
  // Not stored yet: the whole definition, its views with it.
  FForPreview = true;
  SaveReport();
}

// Gives null without a connection, without a row of that name, or when LoadReport fails, which has
// then already shown its message. The result keeps ADB as a plain pointer, so the connection has
// to outlive its use there.
std::unique_ptr<TNrvReportDesigner> TNrvReportDesigner::GetByRprName(int, TNorvaneDB* ADB, const QString& ARprName,
                                                                     const QString& ADBName, bool AForPreview) {
  if (!ADB) return nullptr;
  ADB->EnsureConnected();
  QString guid;
  {
    TSqlCursor c = ADB->Query(RprNameSql(ADBName, ARprName));
    // Only the first row is used. The query has no ORDER BY, so with several rows of the same name
    // the database decides which one that is.
    if (!c.next()) return nullptr;
    guid = c.value(0).toString();
  }
  auto r = std::make_unique<TNrvReportDesigner>();
  // Both fields must be set before LoadReport, which takes the table's database and its connection
  // from them.
  r->FDBName = ADBName;
  r->FCnn = ADB;
  if (!r->LoadReport(guid, AForPreview)) return nullptr;
  return r;
}

// Works on a copy, so the stored SQL keeps the macro. BUGUN is replaced only in upper case and
// only directly beside one of the signs below: "TARIH>=BUGUN" becomes "TARIH>=(SELECT MAX(P.TARIH)
// FROM PTARIH AS P)", while "TARIH = BUGUN" stays as typed. The inserted text holds no BUGUN, so
// no later step replaces inside it.
QString TNrvReportDesigner::GetSql() const {
  static const QString kToday = QStringLiteral("(SELECT MAX(P.TARIH) FROM PTARIH AS P)");
  QString s = ReportSqlText();
  s.replace(QStringLiteral("=BUGUN"), QLatin1Char('=') + kToday);
  s.replace(QStringLiteral(">BUGUN"), QLatin1Char('>') + kToday);
  s.replace(QStringLiteral("<BUGUN"), QLatin1Char('<') + kToday);
  s.replace(QStringLiteral("<=BUGUN"), QStringLiteral("<=") + kToday);
  s.replace(QStringLiteral(">=BUGUN"), QStringLiteral(">=") + kToday);
  s.replace(QStringLiteral("(BUGUN"), QLatin1Char('(') + kToday);
  s.replace(QStringLiteral("BUGUN)"), kToday + QLatin1Char(')'));
  s.replace(QStringLiteral("\"BUGUN\""), kToday);
  return s;
}
