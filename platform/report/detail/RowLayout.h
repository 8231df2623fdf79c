#pragma once
// Rows and columns of a prepared page for the tabular outputs (CSV, text, XLSX): text
// items whose tops lie within a few units form a row, ordered left to right.
#include <QList>
#include <vector>

namespace rpt {

struct PreparedItem;
struct PreparedPage;
class PreparedReport;

QList<QList<const PreparedItem*>> textRows(const PreparedPage& page);

// Column positions (left edges) shared by every text item of the report, and the column
// of a left edge.
class ColumnGrid {
 public:
  explicit ColumnGrid(const PreparedReport& r);
  int columnOf(double left) const;
  int count() const { return static_cast<int>(lefts_.size()); }
  double left(int col) const { return lefts_[col]; }

 private:
  std::vector<double> lefts_;
};

}  // namespace rpt
