// The grid as a user drives it from the keyboard, over a windowed model of a million rows
// and an owner that does the filtering, sorting, grouping and summing.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

#include "GridFixtures.h"
#include "platform/grid/detail/ColumnChooser.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/detail/FilterBox.h"
#include "platform/grid/detail/FilterBuilder.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Clock.h"
#include "platform/ui/ActionGuard.h"

namespace {
using FC = FilterCriteria;

struct GridFixture : ::testing::Test {
  void make(int rows, QList<QPair<QString, int>> runs = {}) {
    model = std::make_unique<VirtualRows>(rows, std::move(runs));
    grid = std::make_unique<DataGrid>();
    grid->setOwner(&owner);
    grid->setModel(model.get());
    grid->setColumns(VirtualRows::columns());
    grid->resize(700, 400);
    grid->show();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    grid->view()->setFocus();
    grid->view()->goToRow(0);
    QApplication::processEvents();
  }
  QModelIndex current() const { return grid->view()->currentIndex(); }
  QString fieldOf(int col) const { return VirtualRows::fields()[col]; }

  FakeOwner owner;
  std::unique_ptr<VirtualRows> model;
  std::unique_ptr<DataGrid> grid;
};
}  // namespace

TEST_F(GridFixture, MillionRowsScrollToTheEndWithBoundedFetches) {
  make(1'000'000);
  model->fetches = 0;
  pressKey(Qt::Key_End);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentRow(), 999'999);
  EXPECT_TRUE(grid->view()->viewport()->rect().intersects(grid->view()->visualRect(current())));
  for (int i = 0; i < 3; ++i) pressKey(Qt::Key_PageUp);
  QApplication::processEvents();
  EXPECT_LT(grid->currentRow(), 999'999 - 20);
  pressKey(Qt::Key_Home);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_LE(model->fetches, 12) << "only the windows shown are read";
  EXPECT_LE(model->maxCached, 8);

  // Selecting everything, a footer sum, the group box and best-fit widths read no further rows.
  const int before = model->fetches;
  grid->selectAll();
  owner.summaryValues["TUTAR1"] = QStringLiteral("124999875000.00");
  grid->setSummary("TUTAR", GridSummaryPosition::Footer, GridSummaryKind::Sum);
  grid->setFooterVisible(true);
  grid->setGroupByBoxVisible(true);
  grid->bestFitColumns();
  QApplication::processEvents();
  EXPECT_EQ(grid->selectedRanges(), (QList<QPair<int, int>>{{0, 999'999}}));
  EXPECT_EQ(grid->selectedCount(), 1'000'000);
  EXPECT_EQ(grid->footerText("TUTAR"), QStringLiteral("124.999.875.000,00"));
  EXPECT_LE(model->fetches - before, 2);
  EXPECT_EQ(model->localSorts, 0);
}

TEST_F(GridFixture, FetchMoreModelGrowsOnlyAsTheUserScrolls) {
  FetchMoreRows rows(1'000'000);
  DataGrid g;
  g.setOwner(&owner);
  g.setModel(&rows);
  g.setColumns(VirtualRows::columns());
  g.resize(700, 400);
  g.show();
  QApplication::processEvents();
  g.bestFitColumns();
  g.view()->setFocus();
  g.view()->goToRow(0);
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(g.view(), Qt::Key_End);
    QApplication::processEvents();
  }
  EXPECT_GE(rows.fetchMoreCalls, 1) << "reaching the bottom asks for more";
  EXPECT_LE(rows.fetchMoreCalls, 6);
  // End goes to the last row loaded; being at the bottom loads the next window.
  EXPECT_GE(g.currentRow(), rows.rowCount() - 1 - VirtualRows::kWindow);
  EXPECT_LT(rows.rowCount(), 1'000);
  EXPECT_LE(rows.fetches, 12);
}

TEST_F(GridFixture, FilterRowBuildsCriteriaFromTheKeyboardAndHandsThemOn) {
  Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  make(1'000);
  grid->setFilterRowVisible(true);
  QSignalSpy spy(grid.get(), &DataGrid::filterChanged);
  grid->view()->setCurrentIndex(grid->rows()->index(0, 1));  // Adı
  pressKey(Qt::Key_Up);  // from the first row into the filter row
  ASSERT_EQ(QApplication::focusWidget(), grid->header()->filterEditor(1));
  typeText(QStringLiteral("Çağ"));
  pressKey(Qt::Key_Return);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(grid->filter(), FC::makeGroup(FilterJoin::And, {FC::condition("ADI", FilterOperator::Equal, {QStringLiteral("Çağ")})}));

  pressKey(Qt::Key_Tab);  // Şehir
  ASSERT_EQ(QApplication::focusWidget(), grid->header()->filterEditor(2));
  typeText(QStringLiteral("ANKARA;İZMİR"));
  pressKey(Qt::Key_Tab);  // leaving a changed cell applies it; now Tutar
  ASSERT_EQ(spy.count(), 2);
  typeText(QStringLiteral("abc"));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(spy.count(), 2) << "a text in a money column is not sent";
  EXPECT_TRUE(grid->header()->filterEditor(3)->property("invalid").toBool());
  grid->header()->filterEditor(3)->selectAll();
  typeText(QStringLiteral(">=12,5"));
  pressKey(Qt::Key_Return);
  ASSERT_EQ(spy.count(), 3);

  pressKey(Qt::Key_Tab);  // Tarih: Down on an empty cell starts from today, then a day later
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Down);
  EXPECT_EQ(grid->header()->filterText(4), QStringLiteral("06.03.2024"));
  ASSERT_EQ(spy.count(), 5);
  typeText(QStringLiteral("x"));
  pressKey(Qt::Key_Escape);  // takes back the change, sends nothing
  EXPECT_EQ(grid->header()->filterText(4), QStringLiteral("06.03.2024"));
  EXPECT_EQ(spy.count(), 5);

  const FC expected = FC::makeGroup(
      FilterJoin::And,
      {FC::condition("ADI", FilterOperator::Equal, {QStringLiteral("Çağ")}),
       FC::condition("SEHIR", FilterOperator::In, {QStringLiteral("ANKARA"), QStringLiteral("İZMİR")}),
       FC::condition("TUTAR", FilterOperator::GreaterEqual, {12.5}),
       FC::condition("TARIH", FilterOperator::Equal, {QDate(2024, 3, 6)})});
  EXPECT_EQ(spy.last().at(0).value<FC>(), expected) << grid->filterText().toStdString();
  EXPECT_EQ(grid->filterText(), QStringLiteral("Adı = 'Çağ' VE Şehir ('ANKARA', 'İZMİR') İÇİNDE VE Tutar >= 12,5 VE "
                                               "Tarih = 06.03.2024"));

  // Emptying a cell takes its condition out; the grid itself never filters the model.
  grid->header()->focusFilter(1);
  pressKey(Qt::Key_Delete);
  pressKey(Qt::Key_Return);
  EXPECT_EQ(grid->filter().children.size(), 3u);
  EXPECT_EQ(grid->filter().fields(), QStringList({"SEHIR", "TUTAR", "TARIH"}));
  pressKey(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), grid->view());
  EXPECT_EQ(model->rowCount(), 1000);
  EXPECT_EQ(model->requeries, 0);
  Clock::set({});
}

TEST_F(GridFixture, FilterBoxBuildsANestedNegatedTreeByKeyboard) {
  make(100);
  QSignalSpy spy(grid.get(), &DataGrid::filterChanged);
  grid->view()->setCurrentIndex(grid->rows()->index(0, 3));  // Tutar
  pressKey(Qt::Key_F, Qt::ControlModifier);
  FilterBuilder* b = grid->filterBox()->builder();
  ASSERT_TRUE(grid->filterBox()->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), b->tree());

  pressKey(Qt::Key_Insert);  // a condition on the current column
  ASSERT_EQ(QApplication::focusWidget(), b->fieldBox());
  EXPECT_EQ(b->fieldBox()->currentData().toString(), "TUTAR");
  pressKey(Qt::Key_Tab);
  typeText(">=");
  EXPECT_EQ(b->operatorBox()->currentText(), ">=");
  pressKey(Qt::Key_Tab);
  typeText("100");

  pressKey(Qt::Key_Insert, Qt::ControlModifier);  // a group after it, with its first condition
  ASSERT_EQ(QApplication::focusWidget(), b->fieldBox());
  typeText(QStringLiteral("Şe"));
  EXPECT_EQ(b->fieldBox()->currentData().toString(), "SEHIR");
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  typeText(QStringLiteral("ANKARA"));
  pressKey(Qt::Key_Insert);  // a sibling inside the group
  QTest::qWait(QApplication::keyboardInputInterval() + 50);  // a new search in the list, not "ŞeŞe"
  typeText(QStringLiteral("Şe"));
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  typeText(QStringLiteral("İZMİR"));

  b->tree()->setFocus();
  pressKey(Qt::Key_Up);
  pressKey(Qt::Key_Up);  // the group
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), b->joinBox());
  EXPECT_EQ(b->joinBox()->currentText(), "VEYA");
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), b->notBox());
  pressKey(Qt::Key_Space);
  EXPECT_TRUE(b->notBox()->isChecked());
  pressKey(Qt::Key_Return);

  ASSERT_EQ(spy.count(), 1);
  const FC expected = FC::makeGroup(
      FilterJoin::And,
      {FC::condition("TUTAR", FilterOperator::GreaterEqual, {qlonglong(100)}),
       FC::makeGroup(FilterJoin::Or,
                     {FC::condition("SEHIR", FilterOperator::Equal, {QStringLiteral("ANKARA")}),
                      FC::condition("SEHIR", FilterOperator::Equal, {QStringLiteral("İZMİR")})},
                     true)});
  EXPECT_EQ(grid->filter(), expected) << grid->filterText().toStdString();
  EXPECT_EQ(grid->filterBox()->text(), QStringLiteral("Tutar >= 100 VE DEĞİL (Şehir = 'ANKARA' VEYA Şehir = 'İZMİR')"));
  EXPECT_EQ(QApplication::focusWidget(), grid->view());

  // Escape leaves the builder without touching the filter.
  pressKey(Qt::Key_F, Qt::ControlModifier);
  pressKey(Qt::Key_Insert);
  pressKey(Qt::Key_Escape);
  EXPECT_FALSE(grid->filterBox()->builderOpen());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(model->requeries, 0);
}

TEST_F(GridFixture, HeaderClicksRequestSortsAndTheGridSortsNothing) {
  make(1'000);
  QSignalSpy spy(grid.get(), &DataGrid::sortChanged);
  auto click = [&](int logical, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QHeaderView* h = grid->header();
    const QPoint p(h->sectionViewportPosition(logical) + 10, 5);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, p);
  };
  const QVariant firstBefore = grid->rows()->index(0, 1).data();
  click(1);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(gridSortText(spy.last().at(0).value<GridSortKeys>()), "ADI");
  click(1);
  EXPECT_EQ(gridSortText(spy.last().at(0).value<GridSortKeys>()), "ADI DESC");
  click(3, Qt::ShiftModifier);
  EXPECT_EQ(gridSortText(spy.last().at(0).value<GridSortKeys>()), "ADI DESC, TUTAR");
  click(1, Qt::ControlModifier);
  EXPECT_EQ(gridSortText(spy.last().at(0).value<GridSortKeys>()), "TUTAR");
  EXPECT_EQ(spy.count(), 4);
  EXPECT_EQ(model->localSorts, 0);
  EXPECT_EQ(grid->rows()->index(0, 1).data(), firstBefore) << "rows stay in the model's order";

  // Grouping puts the group field first in the order the owner is asked for.
  grid->setGroupFields({"SEHIR"});
  EXPECT_EQ(gridSortText(spy.last().at(0).value<GridSortKeys>()), "SEHIR, TUTAR");
  click(2);  // a group column's header turns its direction only
  EXPECT_EQ(gridSortText(spy.last().at(0).value<GridSortKeys>()), "SEHIR DESC, TUTAR");
}

TEST_F(GridFixture, LayoutRoundTripRestoresColumnsSortGroupingAndSummaries) {
  make(100);
  grid->header()->moveSection(grid->header()->visualIndex(2), 0);  // Şehir first
  grid->header()->resizeSection(1, 173);
  grid->setColumnVisible("TARIH", false);
  grid->setSortKeys({{"TUTAR", Qt::DescendingOrder}});
  grid->setGroupFields({"SEHIR"});
  grid->setSummary("TUTAR", GridSummaryPosition::Footer, GridSummaryKind::Sum);
  grid->setSummary("TUTAR", GridSummaryPosition::GroupRow, GridSummaryKind::Average);
  grid->setSummary("ID", GridSummaryPosition::GroupFooter, GridSummaryKind::Count);
  grid->setFooterVisible(true);
  grid->setGroupFootersVisible(true);
  const GridLayout saved = grid->layout();

  QTemporaryDir dir;
  const QString path = dir.filePath("Tnm/KASA/FKARTLAR2.tnm");
  QDir().mkpath(QFileInfo(path).absolutePath());
  {
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    grid->saveLayout(ini, "DBG");
    ASSERT_TRUE(ini.save());
  }

  FakeOwner owner2;
  VirtualRows model2(100);
  DataGrid other;
  other.setOwner(&owner2);
  other.setModel(&model2);
  other.setColumns(VirtualRows::columns());
  QSignalSpy spy(&other, &DataGrid::sortChanged);
  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  ASSERT_TRUE(other.restoreLayout(ini, "DBG"));
  EXPECT_TRUE(other.layout() == saved);
  QStringList shown;
  for (const GridColumn& c : other.visibleColumns()) shown << c.fieldName;
  EXPECT_EQ(shown, QStringList({"SEHIR", "ID", "ADI", "TUTAR", "AKTIF"}));
  EXPECT_EQ(other.header()->sectionSize(1), 173);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(gridSortText(spy.last().at(0).value<GridSortKeys>()), "SEHIR, TUTAR DESC");
  ASSERT_FALSE(owner2.requests.isEmpty()) << "groups are asked of the owner";
  EXPECT_EQ(owner2.requests.last().summaries.size(), 2);
  EXPECT_FALSE(other.restoreLayout(ini, "DBD")) << "a view without a section keeps its columns";
  model2.requery();  // the owner's next query keeps the arrangement
  EXPECT_TRUE(other.layout() == saved);
}

TEST_F(GridFixture, GroupsCountsAndSummariesComeFromTheOwner) {
  // 30 rows sorted by city: ANKARA 10, İZMİR 15, MUĞLA 5; İZMİR splits 7 / 8 on AKTIF.
  make(30, {{QStringLiteral("ANKARA"), 10}, {QStringLiteral("İZMİR"), 15}, {QStringLiteral("MUĞLA"), 5}});
  owner.groupsFn = [](const GridGroupRequest& r) -> GridGroupRows {
    if (r.level() == 0)
      return {{QStringLiteral("ANKARA"), 10, {QStringLiteral("11.25"), 10}},
              {QStringLiteral("İZMİR"), 15, {QStringLiteral("1500.5"), 15}},
              {QStringLiteral("MUĞLA"), 5, {QStringLiteral("5"), 5}}};
    if (r.parentKeys.value(0) == QStringLiteral("İZMİR")) return {{0, 7, {1, 7}}, {1, 8, {2, 8}}};
    return {};
  };
  owner.summaryValues["TUTAR1"] = QStringLiteral("1516.75");
  grid->setSummary("TUTAR", GridSummaryPosition::GroupRow, GridSummaryKind::Sum);
  grid->setSummary("ID", GridSummaryPosition::GroupFooter, GridSummaryKind::Count);
  grid->setSummary("TUTAR", GridSummaryPosition::Footer, GridSummaryKind::Sum);
  grid->setFooterVisible(true);
  QSignalSpy sortSpy(grid.get(), &DataGrid::sortChanged);
  grid->setGroupFields({"SEHIR"});

  ASSERT_EQ(sortSpy.count(), 1);
  ASSERT_EQ(owner.requests.size(), 1);
  EXPECT_EQ(owner.requests[0].groupFields, QStringList({"SEHIR"}));
  EXPECT_TRUE(owner.requests[0].parentKeys.isEmpty());
  ASSERT_EQ(owner.requests[0].summaries.size(), 2);
  EXPECT_EQ(owner.requests[0].summaries[0].field, "TUTAR");
  GridRowModel* rows = grid->rows();
  ASSERT_EQ(rows->rowCount(), 3);
  EXPECT_EQ(rows->groupText(1), QStringLiteral("Şehir: İZMİR (15 kayıt)   Toplam Tutar: 1.500,50"));
  EXPECT_EQ(grid->footerText("TUTAR"), QStringLiteral("1.516,75"));
  ASSERT_FALSE(owner.summaryRequests.isEmpty());
  EXPECT_EQ(owner.summaryRequests.last().size(), 1) << "the footer asks only for footer items";

  // Keyboard: Down to İZMİR, Right opens it; its rows start where ANKARA's 10 end.
  grid->setGroupFootersVisible(true);
  grid->view()->goToRow(0);
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Right);
  ASSERT_EQ(rows->rowCount(), 3 + 15 + 1);
  pressKey(Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 10);
  EXPECT_EQ(rows->index(2, 2).data().toString(), QStringLiteral("İZMİR"));
  EXPECT_EQ(rows->rowKind(17), GridRowModel::GroupFooterRow);
  EXPECT_EQ(rows->index(17, 0).data().toString(), "15");
  pressKey(Qt::Key_Up);
  pressKey(Qt::Key_Left);
  EXPECT_EQ(rows->rowCount(), 3);

  // Two levels: opening İZMİR asks for its AKTIF groups; AKTIF=1 starts after the 7.
  owner.requests.clear();
  grid->setGroupFields({"SEHIR", "AKTIF"});
  ASSERT_TRUE(grid->setGroupExpanded(1, true));
  ASSERT_EQ(owner.requests.size(), 2);
  EXPECT_EQ(owner.requests[1].parentKeys, QVariantList({QStringLiteral("İZMİR")}));
  EXPECT_EQ(gridSortText(sortSpy.last().at(0).value<GridSortKeys>()), "SEHIR, AKTIF");
  const int aktif1 = 3;  // ANKARA, İZMİR, [AKTIF 0], [AKTIF 1]
  ASSERT_EQ(rows->rowKind(aktif1), GridRowModel::GroupRow);
  ASSERT_TRUE(grid->setGroupExpanded(aktif1, true));
  EXPECT_EQ(rows->sourceRow(aktif1 + 1), 17);

  // A failing group query is shown, and leaves no made-up groups.
  QStringList shown;
  SetErrorBox([&](const QString& t) { shown << t; });
  owner.failGroups = true;
  model->requery();
  EXPECT_EQ(rows->rowCount(), 0);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("Grup sorgusu çalışmadı")));
  SetErrorBox({});
  owner.failGroups = false;
  grid->setGroupFields({});
  EXPECT_EQ(rows->rowCount(), 30);
}

TEST_F(GridFixture, EditingByKeyboardGoesThroughTheModel) {
  make(50);
  model->editable = true;
  grid->setEditable(true);
  QList<GridColumn> cols = VirtualRows::columns();
  cols[0].readOnly = true;
  grid->setColumns(cols);
  QSignalSpy activated(grid.get(), &DataGrid::rowActivated);

  grid->view()->setCurrentIndex(grid->rows()->index(2, 1));
  pressKey(Qt::Key_F2);
  ASSERT_TRUE(grid->view()->isEditing());
  typeText(QStringLiteral("Şükrü Öztürk"));
  pressKey(Qt::Key_Return);
  ASSERT_EQ(model->writes.size(), 1);
  EXPECT_EQ(model->writes[0].row, 2);
  EXPECT_EQ(model->writes[0].col, 1);
  EXPECT_EQ(model->writes[0].value.toString(), QStringLiteral("Şükrü Öztürk"));
  EXPECT_EQ(grid->rows()->index(2, 1).data().toString(), QStringLiteral("Şükrü Öztürk"));

  pressKey(Qt::Key_F2);
  typeText("x");
  pressKey(Qt::Key_Escape);
  EXPECT_EQ(model->writes.size(), 1) << "Escape cancels the edit";
  EXPECT_FALSE(grid->view()->isEditing());

  grid->view()->setCurrentIndex(grid->rows()->index(2, 3));  // money: exact decimal text
  pressKey(Qt::Key_Return);
  ASSERT_TRUE(grid->view()->isEditing());
  typeText(QStringLiteral("1.234,56"));
  pressKey(Qt::Key_Return);
  ASSERT_EQ(model->writes.size(), 2);
  EXPECT_EQ(model->writes[1].value, QVariant(QStringLiteral("1234.56")));
  EXPECT_EQ(grid->rows()->index(2, 3).data().toString(), QStringLiteral("1.234,56"));

  grid->view()->setCurrentIndex(grid->rows()->index(2, 5));  // row 2 is AKTIF 0
  pressKey(Qt::Key_Space);
  ASSERT_EQ(model->writes.size(), 3);
  EXPECT_EQ(model->writes[2].value, QVariant(true));

  grid->view()->setCurrentIndex(grid->rows()->index(4, 0));  // read-only column
  pressKey(Qt::Key_F2);
  EXPECT_FALSE(grid->view()->isEditing());
  pressKey(Qt::Key_Return);
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.last().at(0).toInt(), 4);
  EXPECT_EQ(model->writes.size(), 3);

  grid->setEditable(false);
  grid->view()->setCurrentIndex(grid->rows()->index(6, 1));
  pressKey(Qt::Key_Return);
  EXPECT_FALSE(grid->view()->isEditing());
  EXPECT_EQ(activated.last().at(0).toInt(), 6);
}

TEST_F(GridFixture, TypingSearchesIncrementallyTheTurkishWay) {
  make(200);
  grid->view()->setCurrentIndex(grid->rows()->index(0, 1));
  typeText(QStringLiteral("şu"));  // Şule 3
  EXPECT_EQ(grid->currentRow(), 3);
  EXPECT_EQ(grid->searchText(), QStringLiteral("şu"));
  typeText("q");  // matches nothing: not taken
  EXPECT_EQ(grid->searchText(), QStringLiteral("şu"));
  pressKey(Qt::Key_Down, Qt::ControlModifier);  // next match
  EXPECT_EQ(grid->currentRow(), 10);
  pressKey(Qt::Key_Escape);
  EXPECT_TRUE(grid->searchText().isEmpty());
  typeText(QStringLiteral("i"));  // i is İ in Turkish, not I
  EXPECT_EQ(grid->currentRow(), 16);  // İpek 16 (the next after 10)
  pressKey(Qt::Key_Escape);

  // A second Escape is not the grid's: it reaches the form.
  struct Catcher : QObject {
    int escapes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ++escapes;
      return false;
    }
  } catcher;
  grid->installEventFilter(&catcher);
  pressKey(Qt::Key_Escape);
  EXPECT_EQ(catcher.escapes, 1);

  // On a windowed list the owner finds the row on the server.
  make(1'000'000);
  owner.locateFn = [](const QString&, const QString&, int) { return 777'777; };
  grid->view()->setCurrentIndex(grid->rows()->index(0, 1));
  model->fetches = 0;
  typeText("z");
  EXPECT_EQ(grid->currentRow(), 777'777);
  EXPECT_EQ(owner.locates.last(), "ADI|z|0+");
  EXPECT_LE(model->fetches, 3);
}

TEST_F(GridFixture, ColumnChooserAndSelectionByKeyboard) {
  make(100);
  grid->showColumnChooser();
  QListWidget* list = grid->columnChooser()->list();
  ASSERT_EQ(list->count(), 6);
  ASSERT_EQ(QApplication::focusWidget(), list);
  pressKey(Qt::Key_Down);  // Adı
  pressKey(Qt::Key_Space);
  EXPECT_FALSE(grid->isColumnVisible("ADI"));
  pressKey(Qt::Key_Escape);
  EXPECT_FALSE(grid->columnChooser()->isVisible());
  QStringList shown;
  for (const GridColumn& c : grid->visibleColumns()) shown << c.fieldName;
  EXPECT_EQ(shown, QStringList({"ID", "SEHIR", "TUTAR", "TARIH", "AKTIF"}));

  grid->view()->setFocus();
  grid->view()->goToRow(3);
  pressKey(Qt::Key_Down, Qt::ShiftModifier);
  pressKey(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid->selectedRanges(), (QList<QPair<int, int>>{{3, 5}}));
  auto src = grid->rowSource(DataGrid::RowScope::Selected);
  EXPECT_EQ(src->count(), 3);
  ASSERT_TRUE(src->next());
  EXPECT_EQ(src->value(0), QVariant(qlonglong(4)));
}
