#pragma once
// The framework's dataset: a client-side row buffer filled from a query, with a cursor,
// fields with old and current values, SELECT composition from its e... properties,
// master-detail, bookmarks and the bookkeeping of cached updates. Posting writes the row
// with generated INSERT/UPDATE/DELETE statements (identifiers quoted by the dialect,
// values bound), stamps audit and branch columns, draws integer keys from the counter
// and writes the change-log row of an edit or delete in the same transaction.
#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/Field.h"
#include "core/data/RowWriter.h"

class SqlDialect;
class TNorvaneDB;
class TDDTransaction;

// Conditions of the composed SELECT that are switched off without being cleared.
enum TEFilterOptions { foNotUseFilter = 0x1, foNotUseUserFilter = 0x2, foNotUseSubeFilter = 0x4 };
Q_DECLARE_FLAGS(TeFilterOption, TEFilterOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TeFilterOption)

// Which changes a dataset accepts.
enum TUpdateKind { ukModify = 0x1, ukInsert = 0x2, ukDelete = 0x4 };
Q_DECLARE_FLAGS(TUpdateKinds, TUpdateKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUpdateKinds)

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// Batch optimistic: posts stay in the buffer until a TDDTransaction writes them.
enum TLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };

// State of a buffered row against the server.
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// A value for a ":NAME" marker of the command text.
struct TParameter {
  QString Name;
  QVariant Value;  // invalid = NULL
};

class TParameters {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TParameter* Items(int i) const;
  TParameter* FindParam(const QString& name) const;  // case-insensitive; nullptr when missing
  // Adds the parameter when it is not there yet, so values can be given before the
  // command text is composed. A marker left without a value fails the open.
  TParameter* ParamByName(const QString& name);
  void Clear() { items_.clear(); }
  // Distinct marker names of a statement, in order of first use. Markers inside quotes,
  // brackets and comments do not count; "::" stands for a plain colon.
  static QStringList ParseNames(const QString& sql);

 private:
  std::vector<std::unique_ptr<TParameter>> items_;
};

// One changed row of the cached-update bookkeeping: its bookmark value and the
// comma-separated names of its changed fields.
struct TModifiedFieldsEntry {
  qint64 Bookmark = 0;
  QString Fields;
};

class TDDSet : public QObject {
  Q_OBJECT
 public:
  explicit TDDSet(QObject* owner = nullptr);
  ~TDDSet() override;

  enum State { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };
  // A row identity in the buffer: unique for the dataset's whole life, never reused.
  using TBookmark = qint64;  // 0 = none

  using TDataSetNotifyEvent = std::function<void(TDDSet& DataSet)>;

  // Connection; nullptr means the data module's company connection (FSDM->DB), which
  // the dataset takes at open (and, later, at post and delete).
  TNorvaneDB* Connection() const;
  void SetConnection(TNorvaneDB* db);

  // The statement to run; empty means "compose from the properties".
  QString CommandText;
  // Seconds the open may run before it is stopped; -1: the connection's CommandTimeout.
  int CommandTimeout = -1;

  // ---- Published properties (stored with the form; setters only store the value) ----
  QString eTableName;           // over 30 characters: a table expression used as written
  QString eColumns;             // empty: all columns
  QString eTop;                 // text after "TOP "
  bool eDistinct = false;
  QString eFilter;
  QString eFilterUser;          // set from outside the design (report chooser)
  QString eFilterSube;          // branch condition (login)
  TeFilterOption eFilterOptions;
  QString eMasterDetayFilter;   // "DETAILFIELD = :MASTERFIELD"
  QString eOrder;
  bool eNotClrCT = false;       // keep the command text when closing
  bool eSubeZorunlu = false;
  bool eNotSetNumFZero = false;
  bool eNotUseWithNoLock = false;
  QString eForceIndexName;
  TUpdateKinds eAllowedUpdateKinds = ukModify | ukInsert | ukDelete;
  bool eInitDefaultValues = false;
  bool eEmptyStringsToNull = true;
  // Joining a transaction leaves the previous one's dataset list.
  TDDTransaction* eTransaction() const;
  void SeteTransaction(TDDTransaction* t);

  TLockType LockType = ltOptimistic;

  // ---- Windows: a list of any length, read a window of rows at a time ----
  // Rows per window; 0 reads the whole result at open. From the next open on, a SELECT
  // composed from the properties over a table with a key is read in windows: the count
  // first, then the windows the cursor and the grids reach, in the order of eOrder with
  // the key after it. A client filter reads the list whole from then on, until it closes.
  int eWindowRows = 0;
  // Windows held at most; the one used longest ago goes (never the cursor's).
  int eWindowsKept = 8;
  bool Windowed() const;
  // A list read in windows, browsed and holding nothing unwritten: fn gets the values of
  // these data fields (as the fields give them) of every row of the list as the server has
  // it now, in one statement, without the other columns, the windows or the cursor. False,
  // with nothing done, for any other dataset: walk its rows then.
  bool WalkColumns(const QStringList& fieldNames, const std::function<void(const QVector<QVariant>&)>& fn);
  // The same walk for amounts: fn gets one Para per field and row. A money field's number
  // as the engine gives it becomes the amount the field would hold; any other
  // value goes to other (its position in fieldNames, the value as the field gives it).
  bool WalkAmounts(const QStringList& fieldNames, const std::function<void(const Para*)>& fn,
                   const std::function<Para(int, const QVariant&)>& other);
  // The same for every field, in the list's order: fn gets each row's values (one per
  // field, as value() gives them), valid during the call. False, with nothing done, where
  // WalkColumns would be, or when a field is not a data field.
  bool WalkRows(const std::function<void(const QVector<QVariant>&)>& fn);
  // Rows the buffer holds now, and in how many windows (0 when not windowed).
  int RowsHeld() const;
  int WindowsHeld() const;

  // ---- A whole read in slices ----
  // With a step above 0, reading the whole result calls OnFetchProgress(rows read so far)
  // after every eFetchStep rows, so a caller may process events between slices; a false
  // answer ends the read there and the dataset opens with the rows read so far.
  int eFetchStep = 0;
  std::function<bool(int)> OnFetchProgress;

  // ---- Composition ----
  // The SELECT the properties give (what an open with an empty command text runs).
  QString ComposeSelect() const;
  // Close, drop the command text when eFilter and eTableName are set (and not eNotClrCT),
  // open; whether the dataset is active. The way to re-run a dataset after a new filter.
  bool CloseOpen();
  // eTableName, else the word after the first "FROM " of the command text.
  QString TableNameFind() const;
  // The two names of eMasterDetayFilter; false when it does not name both.
  bool MasterDetailFields(QString* detailField, QString* masterField) const;

  // ---- Parameters of ":NAME" markers (bound as query parameters, never pasted) ----
  TParameters& Parameters();
  TParameter* ParamByName(const QString& name);

  // ---- Master-detail: a master marker (":KNO" of "KNO = :KNO") takes the master's
  // current value; when the master scrolls to another value the detail runs again. ----
  TDDSet* MasterSource() const;
  void SetMasterSource(TDDSet* master);  // raises EError on a circular link

  // ---- Life cycle ----
  void Open();
  void Close();
  bool Active() const;
  void SetActive(bool on) { on ? Open() : Close(); }
  // Runs the command text again (no open/close events), on the first row.
  void Requery();
  State state() const;

  // ---- Cursor ----
  void First();
  void Next();
  void Prior();
  void Last();
  int MoveBy(int distance);
  bool Eof() const;
  bool Bof() const;
  int RecordCount() const;
  bool IsEmpty() const;
  int RecNo() const;  // 1-based; 0 when empty
  void SetRecNo(int recNo);
  // fieldNames separated by ';'; values a single value or a QVariantList, one per field.
  bool Locate(const QString& fieldNames, const QVariant& values, bool caseInsensitive = false);
  bool Locate(const QString& fieldNames, const QVariant& values, TLocateOption option);
  bool Locate(const QString& fieldNames, const QVariant& values, TLocateOptions options);
  // The result fields (';'-separated: a QVariantList) of the first matching row, or NULL;
  // the cursor does not move.
  QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

  // ---- Bookmarks ----
  TBookmark GetBookmark() const;  // 0 when empty
  void GotoBookmark(TBookmark bm); // raises EError when the row is gone
  bool BookmarkValid(TBookmark bm) const;
  // The key the cached-update lists store for the current row (collision-free here).
  qint64 GetBookmarkValue() const;

  // ---- Client-side filter: "FIELD op value" joined by AND/OR, with parentheses;
  // op one of = <> < > <= >= LIKE ('*' or '%' wildcards); "= NULL" tests NULL.
  // Refused while eTransaction is set. ----
  bool Filtered() const;
  void SetFiltered(bool on);
  QString Filter() const;
  void SetFilterText(const QString& text);  // raises EError for a malformed text
  std::function<bool(TDDSet& DataSet)> OnFilterRecord;

  // ---- Editing (writes to the server go through WriteRow) ----
  void Insert();
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Posts a modified edit, drops an untouched one.
  void CheckBrowseMode();
  bool Modified() const;
  bool CanModify() const;
  // Controls bound to fields hand their pending text over (runs at Post).
  void UpdateRecord();
  int AddUpdateRecordHook(std::function<void()> fn);
  void RemoveUpdateRecordHook(int id);
  TUpdateStatus UpdateStatus() const;
  // Cached updates: throw the buffered changes away / take them as written.
  void CancelBatch();
  void CommitBatch();
  // Cached updates: the rows deleted and not yet written show again as they were read,
  // their deletes still kept for the next write (a delete the server refused: the row is
  // still there).
  void ShowDeletedRows();
  // Cached updates: write every buffered change (a pending edit is posted first). A
  // member of a transaction is written with the whole transaction; otherwise the
  // dataset's inserted, changed and deleted rows go in one transaction of its connection.
  // A failure leaves the server as it was, keeps every change pending and raises. A row a
  // client filter hides is not written and stays pending.
  void UpdateBatch();

  // ---- Fields by name (case-insensitive); FieldByName raises EError when missing ----
  int FieldCount() const;
  TField* Fields(int i) const;
  TField* FieldByName(const QString& name) const;
  TField* FindField(const QString& name) const;
  QStringList FieldNames() const;
  // Persistent fields (added while inactive) fix the dataset's fields: each data field
  // must come back from the query ("Field 'X' not found" otherwise), other columns are
  // not shown. Without them the fields follow the query at every open.
  TField* AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
  void ClearFields();

  // Value of a field of the current row.
  QVariant value(int fieldIndex) const;
  QVariant oldValue(int fieldIndex) const;
  void setValue(int fieldIndex, const QVariant& v);
  // The current row's values in place, one per field (what value() copies), or nullptr
  // without a current row: for a walk that reads every field of every row (exports).
  // Valid until the cursor moves or the row changes.
  const QVector<QVariant>* CurrentValues() const;

  // Rows as the grid sees them (0-based visible rows; the edit buffer for the row being
  // edited), without moving the cursor.
  QVariant RowValue(int row, int fieldIndex) const;
  TBookmark RowBookmark(int row) const;
  int CurrentRow() const;  // -1 when empty

  // ---- Bound controls and scroll events ----
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const;
  void DisableScrollEvents();
  void EnableScrollEvents();

  // ---- Keys, defaults and schema repair ----
  // The next key of the table's first field from the counter procedure; errors raise.
  int SayacBul();
  // Whether a new row's first field takes its key from the counter (and not from a value
  // given to it).
  bool AnahtarSayactan() const;
  // Opens; a table that lacks a column of a persistent field (the open fails with a
  // missing column) gets it added (AlterTable) and the open is tried again: false then.
  // Any other open error reaches the caller with nothing changed. Otherwise widens short
  // text columns (ModifyTable): true. An open dataset: false and nothing else.
  bool OpenFix();
  // Widens text columns narrower than their persistent fields (keeping NOT NULL and the
  // collation), then opens. SQLite neither enforces nor alters text lengths: it only opens.
  bool ModifyTable();
  // Adds the columns of data fields the table lacks, then opens. A field kind that has no
  // column type is reported ("Bu Alan Tipi Bulunamadı; Field Name :") and skipped.
  bool AlterTable();
  // The values that do not fit their fields, between the two marker lines, written to the
  // main form's memo "mmoSQL" when there is one; the lines are returned either way.
  QStringList CheckForInvalidData();
  // Msg1 in the connection's eUserLang from LANGSENT/LANGSENTD (a new sentence is added
  // with its upper-cased text as placeholder translation). Turkish: Msg1 unchanged. A
  // translation that cannot be read gives Msg1.
  QString DDSetExcStr(const QString& Msg1);
  // Inserts a copy of the current row with a new key; it stays in insert state.
  bool Clone();
  // Reads the current row again from the table by its key.
  void RefreshRecord();
  // Close and open with the bound controls held, back on the same row (by key).
  void RefreshWithoutBlink();

  // ---- Cached-update bookkeeping (kept only while eTransaction is set) ----
  bool HasChanges() const;
  bool HasUncommittedChanges() const;
  QList<qint64> FDeletedRecords;
  QList<TBookmark> FInsertedRecords, FUpdatedRecords;
  QList<qint64> FDelRecords;
  QList<TBookmark> FInsRecords, FUpdRecords;
  QList<TModifiedFieldsEntry> FModifiedFields;
  std::optional<QStringList> Fmdfields;
  TBookmark FLastPostBookmark = 0;
  bool FIsNewRow = false;
  QVariant FDeleteRecId;
  TBookmark FDeleteRecBM = 0;
  int FDisableScrollEvents = 0;

  // ---- Events, fired by the Do... hooks in the documented order ----
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  // Runs inside the transaction that deletes the current row on the server, right after
  // its DELETE, with the connection of the write (immediate updates): rows that must go
  // with it. Raising rolls the row's deletion back with them.
  std::function<void(TDDSet&, TNorvaneDB&)> InDeleteTransaction;

 signals:
  // For grids and bound controls; held back while controls are disabled.
  void stateChanged();
  void currentChanged();
  void rowChanged(int row);
  void aboutToReset();
  void reset();
  void rowAboutToBeInserted(int row);
  void rowInserted(int row);
  void rowAboutToBeRemoved(int row);
  void rowRemoved(int row);

 protected:
  enum class TRowWrite { Insert, Update, Delete };
  // The server side of Post and Delete, called with the cursor on the row (during Post
  // the fields show the values being posted). Returns true when the row was written, so
  // that its old values become the current ones. Writes the row and its change-log row
  // in one transaction (a savepoint in the caller's when one is open), by the key and
  // the values the row was read with (TRowWriter); a failure of either leaves the server
  // and the row as they were. An edit that changes no column of the table writes nothing
  // and logs nothing. A batch optimistic dataset only keeps the change for its
  // TDDTransaction and returns false.
  virtual bool WriteRow(TRowWrite kind);
  // Copies the columns' server defaults into the fields' default expressions, once
  // (eInitDefaultValues); errors are ignored.
  virtual void InitDefaultValues();

  virtual void DoAfterCancel();
  virtual void DoAfterClose();
  virtual void DoAfterDelete();
  virtual void DoAfterEdit();
  virtual void DoAfterInsert();
  virtual void DoAfterOpen();
  virtual void DoAfterPost();
  virtual void DoAfterScroll();
  virtual void DoBeforeCancel();
  virtual void DoBeforeClose();
  virtual void DoBeforeDelete();
  virtual void DoBeforeEdit();
  virtual void DoBeforeInsert();
  virtual void DoBeforeOpen();
  virtual void DoBeforePost();
  virtual void DoBeforeScroll();
  virtual void DoOnNewRecord();
  virtual void DoOnCalcFields();

  // Cached-update bookkeeping steps of the posting hooks.
  void CollectModifiedFields();
  void TrackDeletedRecord();
  // Steps of DoBeforePost.
  void CopyMasterKeyValues();
  void StampAuditFields();
  void ApplyNullRules();

 private:
  friend class TDDTransaction;
  void InternalInsert(bool append);
  // The connection, else FSDM->DB; raises when there is none.
  TNorvaneDB& ConnectionOrDefault();
  // The table of the generated statements (TableNameFind) split into an optional schema
  // and the table, brackets and quotes removed, and quoted for the dialect. false for a
  // text that names no single table (an expression, a join).
  bool WriteTable(QString* schema, QString* table, QString* quoted);
  // Reads what writing the cached changes needs, before the transaction begins.
  void PrepareCachedWrite(TNorvaneDB& db);
  // Cached updates, written by TDDTransaction on db inside its transaction: deletes,
  // inserts, updates and their change-log rows. The entries move to the written lists.
  void ApplyCachedChanges(TNorvaneDB& db);
  // The keys of kept new rows that ApplyCachedChanges moved (taken meanwhile by another
  // program), old and new; a detail dataset's kept rows that copied an old one take the new
  // one (MoveMasterKeys).
  const std::vector<std::pair<QVariant, QVariant>>& CachedKeysMoved() const;
  void MoveMasterKeys(const std::vector<std::pair<QVariant, QVariant>>& moved);
  // After a failed transaction post (or the rollback of the caller's transaction it ran
  // in): the written entries are pending again.
  void RestorePendingLists();
  // After the outermost commit: the buffer takes the written rows as the server's (with
  // what the server made for them); changes made since stay pending.
  void CachedChangesCommitted();
  // Drops every cached change entry (six lists, changed fields, change-log rows).
  void ClearCachedLists();
  void ClearModifiedFlag();

  struct Impl;
  std::unique_ptr<Impl> d;
  friend struct Impl;
};

// What a field of a dataset opened on an SQLite statement holds for a value of one of its
// columns: the kind from the column's declared type (an expression's value as it came),
// dates and Booleans converted, money rounded to the column's decimals. type: the kind.
struct TSqlColumn;
QVariant DDSetFieldValue(const TSqlColumn& column, const QVariant& value, TFieldType* type);

// Statement texts of the dataset's repairs, for their callers and tests (the writes' texts
// are in RowWriter.h). Identifiers come quoted; values are '?' placeholders.
namespace DDSetSql {
// SQL Server: ALTER TABLE t ALTER COLUMN [c] type(size) [COLLATE x] NULL | NOT NULL.
QString WidenColumn(const QString& quotedTable, const QString& column, const QString& dataType, int size, bool notNull,
                    const QString& collation);
// A computed column (persistent field with Tag 67 and its expression as default).
QString AddComputedColumn(const SqlDialect& d, const QString& table, const QString& column, const QString& expr);
// SQL Server: the columns' defaults of a table (the table name bound twice).
QString DefaultsQuery();
}  // namespace DDSetSql
