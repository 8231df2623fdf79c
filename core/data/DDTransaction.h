#pragma once
// Groups datasets whose changes are held on the client (cached, batch-optimistic) and
// writes them itself, with generated DELETE, INSERT and UPDATE statements and their
// change-log rows, in one server transaction on the connection of the first dataset.
// A failed post leaves the database as it was and every change pending for a new try.
#include <QList>
#include <QObject>
#include <QString>

class TDDSet;
class TNorvaneDB;

class TDDTransaction : public QObject {
  Q_OBJECT
 public:
  explicit TDDTransaction(QObject* owner = nullptr);
  // The datasets are not owned; they leave the transaction.
  ~TDDTransaction() override;

  // The listed datasets hold their changes until Post writes them.
  bool CachedUpdates() const { return cachedUpdates_; }
  void SetCachedUpdates(bool on);
  // The listed datasets refuse edits, inserts and deletes; Post and Cancel do nothing.
  bool ReadOnly = false;
  int DatasetCount() const { return static_cast<int>(FDataSets.size()); }

  // Member datasets in the order they joined.
  QList<TDDSet*> FDataSets;

  // Lists the dataset (once) and makes this its eTransaction; with CachedUpdates its
  // lock type becomes batch optimistic.
  void AddDataSet(TDDSet* DataSet);
  // The dataset leaves (its eTransaction becomes empty); a cached one posts directly again.
  void RemoveDataSet(TDDSet* DataSet);
  // The first listed dataset with that object name (case-sensitive); nullptr if none.
  TDDSet* FindDataSet(const QString& ADataSetName) const;

  // Opens every listed dataset that has something to run, masters first; failures of a
  // single open are ignored.
  void Open();
  void Close();
  // Posts pending edits; with CachedUpdates writes every cached change in one
  // transaction (begun here unless the connection has one open: then the caller commits).
  // A failure rolls back what this call began, keeps the changes pending and raises.
  // true when everything was written; no datasets: nothing to do, true.
  bool Post();
  // Throws the cached changes away: editing datasets are closed, the others get their
  // rows back as the server has them.
  bool Cancel();
  bool HasChanges() const;
  bool HasUncommittedChanges() const;

 private:
  // A dataset leaving or going away takes itself off the list.
  friend class TDDSet;
  void Unlist(TDDSet* ds);
  void PostWithMaster(TDDSet* ds);
  void ApplyDataSetChanges(TDDSet* ds, TNorvaneDB& db, QList<TDDSet*>& applied);
  void OpenWithMasters(TDDSet* ds);

  bool cachedUpdates_ = false;
};
