/*
 * Links rows to their parents by GUID, sorts them into children, tops and left-out rows, then
 * walks depth-first from each top to fill order and parent. A row leaves NotPlaced only once, and
 * that stops the walk in a loop. Rows the walk cannot reach are settled last, by climbing their
 * parents.
 */
#include "reporttool/tree/ReportForest.h"

#include <QHash>

ReportForest ReportForestOf(const std::vector<ReportForestRow>& rows,
                            const std::function<QSet<QString>(const QSet<QString>&)>& existing) {
  const int n = int(rows.size());
  QHash<QString, int> at;  // by GUID
  at.reserve(n);
  // With a repeated GUID the later row wins, so children hang below that one.
  for (int i = 0; i < n; ++i) at.insert(rows[size_t(i)].guid, i);

  std::vector<int> parent(static_cast<size_t>(n), -1);
  QSet<QString> missing;
  for (int i = 0; i < n; ++i) {
    const QString& m = rows[size_t(i)].master;
    if (m.isEmpty()) continue;
    parent[size_t(i)] = at.value(m, -1);
    if (parent[size_t(i)] < 0) missing.insert(m);
  }
  const QSet<QString> there = missing.isEmpty() ? QSet<QString>() : existing(missing);

  enum State { NotPlaced, Placed, Out };
  std::vector<State> state(static_cast<size_t>(n), NotPlaced);
  std::vector<std::vector<int>> children{size_t(n)};
  std::vector<int> top;
  for (int i = 0; i < n; ++i) {
    const int p = parent[size_t(i)];
    // A row naming itself as master fails p != i and goes to the top instead of becoming its own
    // child.
    if (p >= 0 && p != i)
      children[size_t(p)].push_back(i);
    else if (p < 0 && !rows[size_t(i)].master.isEmpty() && there.contains(rows[size_t(i)].master))
      state[size_t(i)] = Out;
    else
      top.push_back(i);
  }

  ReportForest f;
  f.parent.assign(size_t(n), ReportForest::kLeftOut);
  f.order.reserve(size_t(n));
  auto place = [&](auto& self, int i, int below) -> void {
    state[size_t(i)] = Placed;
    f.parent[size_t(i)] = below;
    f.order.push_back(i);
    for (int c : children[size_t(i)])
      if (state[size_t(c)] == NotPlaced) self(self, c, i);
  };
  for (int i : top) place(place, i, ReportForest::kTop);
  // Rows still not placed hang below a left-out row (they stay out) or in a loop.
  for (int i = 0; i < n; ++i) {
    if (state[size_t(i)] != NotPlaced) continue;
    QSet<int> seen;
    int j = i;
    bool out = false;
    while (true) {
      if (state[size_t(j)] == Out) {
        out = true;
        break;
      }
      if (seen.contains(j)) break;
      seen.insert(j);
      if (parent[size_t(j)] < 0) break;
      j = parent[size_t(j)];
    }
    if (out) {
      // The climbed rows are marked as well, so a later climb through them ends sooner.
      for (int k : seen) state[size_t(k)] = Out;
      continue;
    }
    // With row 0 under row 1 and row 1 under row 0, row 0 goes to the top: parent is {-1, 0},
    // order {0, 1}.
    place(place, i, ReportForest::kTop);
  }
  return f;
}
