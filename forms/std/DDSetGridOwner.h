#pragma once
// The data grid's owner for a list dataset: group rows and summaries are asked of the
// server over the list's own SELECT (its filter included, without its order and row
// limit), so a list shows the sums of every matching row, not of the rows at hand.
#include "platform/grid/GridOwner.h"

class TDDSet;
class TNorvaneDB;

class DDSetGridOwner : public GridOwner {
 public:
  explicit DDSetGridOwner(TDDSet* ds) : ds_(ds) {}
  void setDataSet(TDDSet* ds) { ds_ = ds; }

  GridGroupRows groupRows(const GridGroupRequest& request) override;
  QVariantList summaries(const GridSummaryItems& items) override;

 private:
  // "(<the list's SELECT>) X", empty while the list is closed.
  QString kaynak() const;
  TNorvaneDB& baglanti() const;
  QString alan(const QString& field) const;
  QString ozet(const GridSummaryItem& item) const;

  TDDSet* ds_;
};
