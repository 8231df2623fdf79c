#pragma once
// The private state of TDDSet, shared by the files the class is split over:
// DDSet.cpp (life cycle, cursor, fields), DDSetCompose.cpp (the SELECT, parameters,
// master-detail), DDSetRows.cpp (the row source and the buffer), DDSetPost.cpp (editing
// and writing) and DDSetCached.cpp (cached updates). Nothing outside them includes it.
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/audit/AuditLog.h"
#include "core/data/ClientFilter.h"
#include "core/data/DDSet.h"
#include "core/data/RowWindows.h"
#include "core/data/RowWriter.h"
#include "core/data/WindowQuery.h"
#include "core/data/SqlCursor.h"
#include "platform/ui/Errors.h"

namespace ddset {

using TBookmark = TDDSet::TBookmark;
using WriteColumn = TRowWriter::Column;

// Field names compare without case, and the four Turkish i's as one letter: identifiers
// are written both ways in code ("RezKisiId" / "REZKISIID").
QString fieldKey(const QString& name);
bool sameName(const QString& a, const QString& b);
bool isNameChar(QChar c);
bool isNull(const QVariant& v);

// The statement with every ":NAME" marker turned into a positional '?', and the marker
// names in order of occurrence.
struct Scanned {
  QString sql;
  QStringList markers;
};
Scanned scanMarkers(const QString& s);

struct Row {
  TBookmark bm = 0;
  QVector<QVariant> cur;
  QVector<QVariant> orig;  // as read from (or last written to) the server
  // Per field, the value as the driver gave it where the buffer holds it converted (dates,
  // Booleans, money): the form the row is found by again. Empty or invalid: bind orig.
  QVector<QVariant> raw;
  TUpdateStatus status = usUnmodified;
  // Installed as fetched: the converted fields of cur and orig still hold the driver's
  // values (cur equals orig); the first read converts them (TDDSet::Impl::ready).
  bool pending = false;
  int viewPos = -1;  // where the row stood in the view when positions were last counted
  // The window of TRowWindows holding the row (a list read in windows), else nullptr: kept
  // in the row, as a map by row would cost an entry made and dropped per row read.
  void* window = nullptr;
};

// Where a column of the result comes from, when the driver says: the table and the
// column name there. An expression has no table.
struct ColumnOrigin {
  bool known = false;
  QString table;
  QString column;
};

struct ColumnInfo {
  QString name;
  TFieldType type = ftUnknown;
  QMetaType meta;
  int size = 0;
  int precision = 0;
  int scale = -1;  // decimals of an exact decimal column, when the engine says
  ColumnOrigin origin;
};

// A cached delete waiting for the transaction: its statement's condition and values,
// and the change-log row to write with it.
struct CachedDelete {
  TBookmark bm = 0;
  TRowWriter::Condition where;
  std::optional<LogSatiri> log;
};

struct Fetched {
  // The engine's column description the columns were derived from; null when their kinds
  // came from the values (an expression on SQLite), which another run may change.
  std::shared_ptr<const TSqlColumns> source;
  QList<ColumnInfo> cols;  // shared with the columns kept for the next open of the statement
  std::vector<QVector<QVariant>> rows;
  QVariantList masterValues;
};

// Helpers of posting.
bool counterKeyField(const TField* f);
bool valuesDiffer(TFieldType t, const QVariant& a, const QVariant& b);
QDateTime nowToSeconds();
bool byFieldIn(const std::vector<WriteColumn>& cols, int field);
bool keyMatches(const QVariant& fv, TFieldType ft, const QVariant& key, TLocateOptions opts);

}  // namespace ddset

struct TDDSet::Impl {
  using Row = ddset::Row;
  using TBookmark = ddset::TBookmark;
  using WriteColumn = ddset::WriteColumn;
  using ColumnOrigin = ddset::ColumnOrigin;
  using CachedDelete = ddset::CachedDelete;
  using Fetched = ddset::Fetched;

  explicit Impl(TDDSet* owner) : q(owner) {}

  TDDSet* q;
  QPointer<TNorvaneDB> conn;
  TDDTransaction* tr = nullptr;
  State st = dsInactive;

  std::vector<std::unique_ptr<TField>> fields;
  std::vector<std::unique_ptr<TField>> parked;   // dynamic fields of the last open, while closed
  std::vector<std::unique_ptr<TField>> retired;  // detached; stale pointers to them stay harmless
  QHash<QString, int> byName;
  // Opens of the same statement: the engine describes its columns with the same object,
  // so the kinds derived from it and the fields made from them are kept for the next open.
  std::shared_ptr<const TSqlColumns> keptSource;
  QList<ddset::ColumnInfo> keptCols;
  std::shared_ptr<const TSqlColumns> fieldsSource;  // what the (parked) dynamic fields were made from
  QHash<QString, int> parkedByName;

  std::vector<std::unique_ptr<Row>> rows;
  // The few rows of the last open, kept by a close for the next open to read into (their
  // vectors and texts reused): one-row opens run again and again (lookups, card checks).
  std::vector<std::unique_ptr<Row>> spareRows;
  static constexpr size_t kSpareRows = 4;
  void spareForReopen() {
    spareRows.clear();
    if (!win && rows.size() <= kSpareRows) spareRows = std::move(rows);
    rows.clear();
  }
  std::vector<Row*> view;
  // Bookmarks to rows, and the view positions counted up to viewCounted: a change of the
  // view at k calls viewFrom(k), and the next lookup counts from there once.
  QHash<TBookmark, Row*> byBm;
  mutable size_t viewCounted = 0;
  void viewFrom(size_t k) { viewCounted = std::min(viewCounted, k); }
  void clearRows() {
    win.reset();
    handedOut.clear();
    parkedKeys.clear();
    bmOfKey.clear();
    view.clear();
    rows.clear();
    byBm.clear();
    viewCounted = 0;
  }
  void indexRows() {
    byBm.clear();
    byBm.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows) byBm.insert(r->bm, r.get());
  }
  int pos = -1;
  bool bof = true, eof = true;
  TBookmark nextBm = 1;

  Row* editRow = nullptr;
  QVector<QVariant> editBuf;
  bool modified = false;
  TBookmark beforeInsertBm = 0;

  // Temporary row of OnCalcFields / OnFilterRecord.
  QVector<QVariant>* tempValues = nullptr;
  Row* tempRow = nullptr;

  QString lastComposed;
  // The properties lastComposed was composed from: the same ones again compose nothing.
  struct ComposeKey {
    QString table, columns, top, filter, filterUser, filterSube, masterDetail, order, index;
    bool distinct = false, noLock = false;
    int options = 0;
    bool operator==(const ComposeKey& o) const {
      return distinct == o.distinct && noLock == o.noLock && options == o.options && table == o.table &&
             filter == o.filter && columns == o.columns && top == o.top && filterUser == o.filterUser &&
             filterSube == o.filterSube && masterDetail == o.masterDetail && order == o.order && index == o.index;
    }
  };
  ComposeKey composedFor;
  ComposeKey composeKey() const {
    return ComposeKey{q->eTableName, q->eColumns, q->eTop, q->eFilter, q->eFilterUser, q->eFilterSube,
                      q->eMasterDetayFilter, q->eOrder, q->eForceIndexName, q->eDistinct, q->eNotUseWithNoLock,
                      int(q->eFilterOptions.toInt())};
  }
  TParameters params;

  QPointer<TDDSet> master;
  QList<QPointer<TDDSet>> details;
  QVariantList masterValues;

  bool filtered = false;
  QString filterText;
  std::shared_ptr<const TClientFilter> filterExpr;

  int controlsOff = 0;
  bool pendingReset = false;

  std::vector<std::pair<int, std::function<void()>>> updateHooks;
  int nextHookId = 1;
  bool inUpdateRecord = false;

  // ---- posting ----
  std::vector<ColumnOrigin> origins;  // per field, from the last open
  std::vector<int> scale;             // per field: decimals of a money column (-1: none)
  // tableColumns of the last table asked for, kept until the fields change (an open).
  mutable QString tableColumnsFor;
  mutable std::vector<WriteColumn> tableColumnsKept;
  void forgetTableColumns() {
    tableColumnsFor.clear();
    tableColumnsKept.clear();
    fieldPlan = FieldPlan();
    ownKept = false;
  }
  // What posting looks up among the fields, found once per set of fields: the audit
  // fields by name (-1: none) and each field's NULL rule.
  struct FieldPlan {
    enum Rule : char { None, EmptyToNull, NullToZero, NullToFalse };
    bool made = false;
    int subeId = -1, addUser = -1, addDate = -1, editUser = -1, editDate = -1;
    bool counterKey = false;  // the first field takes new keys from the counter
    std::vector<Rule> nullRule;
  };
  FieldPlan fieldPlan;
  const FieldPlan& fieldPlanMade();
  // markForeignFields' answer per field, for the table text, connection and engine it was
  // found for; kept, as the table's columns are, until the fields change.
  bool ownKept = false;
  QString ownFor;
  const TNorvaneDB* ownConn = nullptr;
  SqlEngine ownEngine{};
  std::vector<bool> ownOfFields;
  TRowWriter writer;
  // The row's new server values after a write (raw forms of the converted fields, by
  // field), taken over by Post.
  std::vector<std::pair<int, QVariant>> writtenRaw;
  // Change-log rows composed by DoBeforePost / DoBeforeDelete for the write that follows.
  std::optional<LogSatiri> pendingEditLog, pendingDeleteLog;
  // Cached updates: the change-log row of each changed row, the deletes to send, and the
  // identity values the inserts received (taken over only after the commit).
  QHash<TBookmark, LogSatiri> cachedEditLogs;
  std::vector<CachedDelete> pendingDeletes, writtenDeletes;
  // What a cached insert or update left on the server, per row: values the server made
  // (identity, GUID, defaults) and the raw forms of what was written; taken over only
  // after the outermost commit.
  struct ServerRow {
    TBookmark bm;
    QHash<int, QVariant> made;  // converted values the row takes over
    QHash<int, QVariant> raw;
    QVector<QVariant> written;  // the row as the server holds it now
  };
  std::vector<ServerRow> pendingIdentities;

  // ---- helpers (DDSet.cpp) ----
  QString prefix() const;
  [[noreturn]] void error(const QString& text) const { throw EError(prefix() + text); }
  void checkActive() const;
  bool editing() const { return st == dsEdit || st == dsInsert; }
  Row* currentRow() const;
  // A fetched row's driver values converted where the buffer holds them converted (dates,
  // Booleans, money), once, on its first read: an open of a million rows parses none.
  void convertPending(const Row& r) const;
  Row* ready(Row* r) const {
    if (r && r->pending) convertPending(*r);
    return r;
  }
  const Row& ready(const Row& r) const {
    if (r.pending) convertPending(r);
    return r;
  }
  const QVector<QVariant>* currentValues() const;
  void rebuildIndex();
  // Whether a field is calculated or a lookup: asked at every value set, so found once
  // per set of fields. Kinds are set while the dataset is closed; every open, field added
  // or removed asks anew (fieldsChanged).
  bool hasCalcFields() const;
  mutable signed char calcFieldsKnown = -1;
  void fieldsChanged() { calcFieldsKnown = -1; }
  QVector<QVariant> nullRow() const { return QVector<QVariant>(static_cast<int>(fields.size())); }
  int fieldIndexChecked(int i) const;
  std::vector<int> resolveFieldList(const QString& names) const;
  QVariantList keyList(const QVariant& values, size_t count) const;
  int findRow(const std::vector<int>& idx, const QVariantList& keys, TLocateOptions opts) const;

  // ---- notifications ----
  bool quiet() const { return controlsOff > 0; }
  void emitOr(const std::function<void()>& fn);
  void sigState() { emitOr([this] { emit q->stateChanged(); }); }
  void sigCurrent() { emitOr([this] { emit q->currentChanged(); }); }
  void sigRow(int row);
  void sigAboutToReset();
  void sigReset() { emitOr([this] { emit q->reset(); }); }

  // ---- calculated fields ----
  struct TempState {
    Impl* d;
    State st;
    QVector<QVariant>* vals;
    Row* row;
    TempState(Impl* impl, State temp, QVector<QVariant>* v, Row* r)
        : d(impl), st(impl->st), vals(impl->tempValues), row(impl->tempRow) {
      d->st = temp;
      d->tempValues = v;
      d->tempRow = r;
    }
    ~TempState() {
      d->st = st;
      d->tempValues = vals;
      d->tempRow = row;
    }
  };
  void calc(QVector<QVariant>& vals, Row* r);

  // ---- cursor ----
  // After a change that can reorder or hide rows: new view, the cursor back on bm if shown.
  void resync(TBookmark bm);
  void scrollTo(int newPos, bool newBof, bool newEof);

  // ---- master-detail (DDSetCompose.cpp) ----
  QVariant masterValue(const QString& name, bool* bound) const;
  QVariantList currentMasterValues() const;
  void masterChanged(bool force);
  void notifyDetails(bool force);

  // ---- row source and buffer (DDSetRows.cpp) ----
  Fetched fetch();
  // The rows of a statement whose ":NAME" markers take the parameters and master values,
  // with extra values for the '?' placeholders after them.
  // sliced: a whole read that reports its progress (eFetchStep, OnFetchProgress).
  // reuse: spare rows whose value vectors the rows read take over (see makeRows).
  Fetched fetchText(const QString& text, const QVariantList& extra, bool sliced = false,
                    std::vector<std::unique_ptr<Row>>* reuse = nullptr);
  QVariantList markerBinds(const QStringList& markers, QVariantList* masterVals) const;
  // The cursor of WalkColumns over these fields (their indexes in *idx), or nullopt where
  // the dataset is no list read in windows that can be walked so; `ordered` in the list's
  // order (WalkRows).
  std::optional<TSqlCursor> columnsCursor(const QStringList& fieldNames, std::vector<int>* idx, bool ordered = false);
  bool hasPersistent() const;
  // Installs fetched rows: fields (persistent ones matched by name, dynamic ones made
  // from the columns, reusing the objects of the last open where they agree), then rows.
  void install(Fetched&& f);
  // Fetched rows made buffer rows (new bookmarks, values converted as install does), in the
  // columns of the fields installed last.
  // Rows are taken from reuse (a window's spare rows) while it has any, else made.
  void makeRows(std::vector<QVector<QVariant>>& src, std::vector<std::unique_ptr<Row>>& out,
                std::vector<std::unique_ptr<Row>>* reuse = nullptr);
  std::vector<int> rowColumns;  // per field, its column of the result (-1: none)
  // A freshly installed result: unmodified, on its first row (none when empty).
  void atFirstOfFresh();
  void parkFields();
  void resolveFilter(const TClientFilter& f) const;
  bool accepts(Row* r);
  void rebuildView();
  int viewIndexOf(TBookmark bm) const;
  void removeRowFromView(Row* r);
  void eraseRow(Row* r);
  void undoInsert();
  Row* viewRow(TBookmark bm) const;
  Row* anyRow(TBookmark bm) const;
  // Fields whose buffer value is a conversion of what the driver returned.
  bool converted(int i) const;
  int moneyScale(int i) const;
  // A driver's value as the buffer holds it: dates and Booleans converted, money as Para
  // rounded to its column's decimals at once (SQLite hands NUMERIC back as a double).
  QVariant fromServer(int i, const QVariant& v) const;
  // A value set into field i: converted to its kind, money rounded to its column.
  QVariant toField(int i, const QVariant& v) const;

  // ---- windows of a list (DDSetWindow.cpp) ----
  // Open in windows: eWindowRows set, the SELECT composed from the properties over a
  // table with a key, no client filter and no cached updates.
  std::unique_ptr<TRowWindows> win;
  std::unique_ptr<TWindowQuery> winQuery;
  int winPendingCount = -1;       // the count of a windowed fetch, until adoptFirstWindow
  std::vector<int> winOrderFields;  // field per key of the window order
  std::vector<int> winKeyFields;    // fields of the table's key
  QStringList winKeys;              // the table's key columns, read at the windowed fetch
  bool noWindows = false;           // read whole (a client filter asked for it) until closed
  // Bookmarks handed out, and the keys of those whose rows went with their window.
  mutable QSet<TBookmark> handedOut;
  QHash<TBookmark, QVariantList> parkedKeys;
  QHash<QString, TBookmark> bmOfKey;

  int viewCount() const { return win ? win->Count() : static_cast<int>(view.size()); }
  Row* viewAt(int i) const { return ready(win ? win->At(i) : view[static_cast<size_t>(i)]); }
  TBookmark handOut(TBookmark bm) const {
    if (win && bm) handedOut.insert(bm);
    return bm;
  }
  std::optional<Fetched> fetchWindowed();
  // After install: the rows read become the first window.
  void adoptFirstWindow();
  std::vector<std::unique_ptr<Row>> loadWindow(int offset, int rows, const Row* before);
  void windowDropped(Row& r);
  QVariantList orderValues(const Row& r) const;
  QString keyText(const Row& r) const;
  // The list's position of the row with these order values.
  int serverPosition(const QVariantList& orderValues);
  // The first row of the list matching keys on fields idx, found by the server; -1: none.
  int locateOnServer(const std::vector<int>& idx, const QVariantList& keys, TLocateOptions opts);
  // The position of a bookmark's row whose window went; -1 when it is gone.
  int bookmarkOnServer(TBookmark bm);
  // The position of a row read by the server (found again in its window by its key).
  int positionOf(const Row& found);
  // A client filter cannot sit on windows: the list is read whole from here on, the cursor
  // on its row and the bookmarks handed out on theirs; false when the cursor's row is no
  // longer in the list (deleted meanwhile: the cursor is on the first row then).
  bool readWhole();
  // Changes kept for a transaction (batch optimistic) stay with their rows only in a list
  // held whole: a list read in windows and switched since is read whole before its first.
  void wholeForBatch();
  qint64 scalar(const TWindowQuery::Statement& s);

  // ---- posting (DDSetPost.cpp) ----
  // The key the counter gave the row being inserted (drawKey), to know it at the insert.
  TBookmark drawnFor = 0;
  QVariant drawnKey;
  // The first field of the row being inserted takes the counter's next key.
  void drawKey();
  // The counter row of the table (its own name, or the table text for another database's
  // table) and whether the table is on the connection's own database.
  QString counterTable(bool* ownDatabase) const;
  // After the INSERT of row r met a duplicate: when r's key is the one drawn for it and the
  // table holds it now (another program inserted it since the draw), vals takes a key past
  // the table's largest and true is returned, for the insert to be tried once more.
  bool redrawTakenKey(TNorvaneDB& db, const Row& r, QVector<QVariant>& vals);
  // The key to write in place of taken, past the table's largest; none when the table does
  // not hold taken (the duplicate was another column's).
  std::optional<QVariant> keyPastTheLargest(TNorvaneDB& db, const QVariant& taken);
  // The same for a kept new row written by a transaction: its counter key, found taken,
  // moves in the row itself past the table's largest (old and new key in movedKeys, for the
  // detail rows that copied it) and true is returned, for the insert to be tried once more.
  bool moveTakenKey(TNorvaneDB& db, Row& r);
  std::vector<std::pair<QVariant, QVariant>> movedKeys;
  // A value the program sets while posting: read-only fields (audit columns shown in a
  // form, keys) take it as well.
  void setField(int i, const QVariant& v);
  // The cached write of row bm waiting for the caller's outermost commit, if any.
  const ServerRow* writtenRow(TBookmark bm) const;
  bool onServer(const Row& r) const { return r.status != usInserted || q->FInsRecords.contains(r.bm); }
  // Per field, the values of row r as the server has them, in bind form.
  QVector<QVariant> asRead(const Row& r, TNorvaneDB& db) const;
  // Takes a row's new server values: raw forms kept for the converted fields.
  void keepRaw(Row& r, const QHash<int, QVariant>& raw) const;
  // The data fields written to table, with their column names there. Where the driver
  // names each column's table, only the table's own columns are written (not joined
  // columns or expressions); a result none of whose columns comes from it (a view) is
  // written by field names.
  // Kept until the next call for another table or the fields change: a caller that asks
  // again meanwhile keeps its own copy.
  const std::vector<WriteColumn>& tableColumns(const QString& table) const;
  // Columns of another table or expressions in a joined result: the writer never writes
  // them, so they are read-only (the program's own flag on a field stays as it was set).
  void markForeignFields();
  // The written table, or the refusal for a result that names none.
  TRowWriter::Table writeTable() const;
  // The columns whose values changed between the row as read and vals (identity aside).
  std::vector<WriteColumn> changedColumns(const std::vector<WriteColumn>& cols, const Row& r,
                                          const QVector<QVariant>& vals) const;
  // Raw forms of what a write left: the server's own where it was read back, else what
  // was bound.
  QHash<int, QVariant> rawAfterWrite(TNorvaneDB& db, const std::vector<WriteColumn>& written,
                                     const QVector<QVariant>& vals, const QHash<int, QVariant>& server) const;
  // The same for the converted fields alone (all a row keeps) into writtenRaw: a write of
  // a row at a time makes no table for them. What was bound is noted as no raw form (an
  // invalid value): the bind form of the row's value is that already.
  void keepWrittenRaw(const std::vector<WriteColumn>& written, const QHash<int, QVariant>& server);
  // The writer with the table's facts read (outside any transaction of the write).
  TRowWriter& writerFor(TNorvaneDB& db, const TRowWriter::Table& t);
  // The server's values of a written row taken into vals (converted) and raw.
  void takeServerRow(const QHash<int, QVariant>& server, QVector<QVariant>& vals) const;
  QStringList modifiedFieldsOf(TBookmark bm) const;

  // ---- change-log rows (through TAuditWriter) ----
  // The edit row of the row being posted (before its write): nothing for an insert, an
  // unchanged row or a connection without a log user.
  std::optional<LogSatiri> editLogRow() const;
  std::optional<LogSatiri> deleteLogRow() const;
  std::vector<const TField*> fieldList() const;
};
