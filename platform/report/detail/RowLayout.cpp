/*
 * Finds rows and columns among the non-empty text items of a prepared report by comparing their
 * edges within fixed tolerances. textRows works on one page and returns pointers into its items,
 * so the page must outlive them unchanged. ColumnGrid gathers left edges over all pages, which
 * gives the pages common column numbers.
 */
#include "platform/report/detail/RowLayout.h"

#include <algorithm>

#include "platform/report/PreparedReport.h"

namespace rpt {

namespace {
constexpr double RowTolerance = 2.0;
constexpr double ColumnTolerance = 4.0;
}  // namespace

QList<QList<const PreparedItem*>> textRows(const PreparedPage& page) {
  std::vector<const PreparedItem*> items;
  for (const PreparedItem& it : page.items)
    if (it.kind == PreparedItem::Kind::Text && !it.text.isEmpty()) items.push_back(&it);
  std::stable_sort(items.begin(), items.end(),
                   [](const PreparedItem* a, const PreparedItem* b) { return a->rect.top() < b->rect.top(); });
  QList<QList<const PreparedItem*>> rows;
  size_t i = 0;
  while (i < items.size()) {
    // Distance is measured from the row's first item, so rows cannot drift: tops 10, 11.5 and 13
    // give two rows.
    const double top = items[i]->rect.top();
    QList<const PreparedItem*> row;
    while (i < items.size() && items[i]->rect.top() - top <= RowTolerance) row << items[i++];
    std::stable_sort(row.begin(), row.end(),
                     [](const PreparedItem* a, const PreparedItem* b) { return a->rect.left() < b->rect.left(); });
    rows << row;
  }
  return rows;
}

ColumnGrid::ColumnGrid(const PreparedReport& r) {
  std::vector<double> all;
  for (const PreparedPage& p : r.pages)
    for (const PreparedItem& it : p.items)
      if (it.kind == PreparedItem::Kind::Text && !it.text.isEmpty()) all.push_back(it.rect.left());
  std::sort(all.begin(), all.end());
  for (double l : all)
    if (lefts_.empty() || l - lefts_.back() > ColumnTolerance) lefts_.push_back(l);
}

// With columns at 10 and 50, a left of 47 gives column 1.
int ColumnGrid::columnOf(double left) const {
  auto it = std::upper_bound(lefts_.begin(), lefts_.end(), left + ColumnTolerance);
  if (it == lefts_.begin()) return 0;
  return static_cast<int>(it - lefts_.begin()) - 1;
}

}  // namespace rpt
