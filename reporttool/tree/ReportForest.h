#pragma once
// Where each loaded row of the report tree goes, apart from the widget: rows name their
// parent by GUID (MASTERGUID). A parent that is not loaded is either hidden by the rights
// (its whole branch stays hidden) or gone from the table (the row goes to the top); only the
// table knows which, so the caller answers which of the missing GUIDs exist. Rows caught in
// a loop of parents (written by another tool) are not lost: the first of them goes to the top.
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

struct ReportForestRow {
  QString guid;
  QString master;  // empty: a top row
};

struct ReportForest {
  static constexpr int kTop = -1;
  static constexpr int kLeftOut = -2;
  std::vector<int> parent;  // per row: the row it hangs below, kTop or kLeftOut
  std::vector<int> order;   // the rows shown, each after its parent, in the order they hang
};

// existing: which of the GUIDs asked (parents not loaded) stand in the table; called only
// when some parent is not loaded.
ReportForest ReportForestOf(const std::vector<ReportForestRow>& rows,
                            const std::function<QSet<QString>(const QSet<QString>&)>& existing);
