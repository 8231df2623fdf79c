#pragma once
// The data grid's owner for a list dataset: group rows and summaries are asked of the
// server over the list's own SELECT (its filter included, without its order and row
// limit), so a list shows the sums of every matching row, not of the rows at hand.
#include "platform/grid/GridOwner.h"

class TDDSet;
class TNorvaneDB;

class DDSetGridOwner : public GridOwner {
 public:
  explicit DDSetGridOwner(TDDSet* ds = nullptr) : ds_(ds) {}
  void setDataSet(TDDSet* ds) { ds_ = ds; }

  GridGroupRows groupRows(const GridGroupRequest& request) override;
  QVariantList summaries(const GridSummaryItems& items) override;

 protected:
  // "(<the list's SELECT>) X", empty while the list is closed. An owner over another
  // source of rows (a statement read in windows) gives its own source, connection and
  // field check.
  virtual QString kaynak() const;
  virtual TNorvaneDB& baglanti() const;
  virtual QString alan(const QString& field) const;

 private:
  QString ozet(const GridSummaryItem& item) const;

  TDDSet* ds_;
};
