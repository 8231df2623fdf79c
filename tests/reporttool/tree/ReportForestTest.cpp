// Where the rows of the report tree hang, as a function of the rows alone.
#include <gtest/gtest.h>

#include "reporttool/tree/ReportForest.h"

namespace {
constexpr int T = ReportForest::kTop;
constexpr int X = ReportForest::kLeftOut;
}  // namespace

TEST(ReportForest, RowsHangBelowTheirParentsAndHiddenBranchesStayOut) {
  // a: top; b, c below a; d below c; e's parent HIDDEN is in the table but not loaded (the
  // rights hide it): e and its child f stay out; g's parent GONE is not in the table: g goes
  // to the top; h and i name each other (a loop another tool wrote): h goes to the top, i
  // below it; j names itself: top.
  const std::vector<ReportForestRow> rows = {
      {"a", ""}, {"b", "a"}, {"c", "a"}, {"d", "c"}, {"e", "HIDDEN"}, {"f", "e"},
      {"g", "GONE"}, {"h", "i"}, {"i", "h"}, {"j", "j"}};
  int asked = 0;
  const ReportForest f = ReportForestOf(rows, [&](const QSet<QString>& missing) {
    ++asked;
    EXPECT_EQ(missing, QSet<QString>({"HIDDEN", "GONE"}));
    return QSet<QString>{"HIDDEN"};
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(f.parent, (std::vector<int>{T, 0, 0, 2, X, X, T, T, 7, T}));
  EXPECT_EQ(f.order, (std::vector<int>{0, 1, 2, 3, 6, 9, 7, 8}));
}

TEST(ReportForest, TheTableIsAskedOnlyWhenAParentIsMissing) {
  const ReportForest f = ReportForestOf({{"a", ""}, {"b", "a"}}, [](const QSet<QString>&) -> QSet<QString> {
    ADD_FAILURE() << "asked";
    return {};
  });
  EXPECT_EQ(f.parent, (std::vector<int>{T, 0}));
  EXPECT_EQ(f.order, (std::vector<int>{0, 1}));
}
