/*
 * Drives the pivot view and its field chooser through key and drag events sent to the real
 * widgets, then reads the outcome back from the lists or cells, the model's layout and the
 * engine's totals. Each test fills a memory source with the same card rows and gives it to the
 * view's model. The keyboard tests wait for an active window first, because focus depends on it.
 * Steps within a test build on each other: one key press more or less shifts the current item for
 * what follows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "platform/pivot/detail/PivotFieldChooser.h"
#include "platform/pivot/PivotView.h"
#include "tests/platform/pivot/PivotFixture.h"
#include "tests/support/TempHome.h"

namespace {
// Waits until the window system makes the window active. The result is false on a time-out, so
// callers must assert it before sending keys.
bool activate(QWidget* w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

// Reads the field names from the user role rather than the visible text, in list order, so
// comparing the result also checks the order.
QStringList names(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->data(Qt::UserRole).toString();
  return out;
}

QString shown(const PivotModel& m, const QModelIndex& i) { return m.data(i).toString(); }
}  // namespace

TEST(PivotView, GroupsOpenAndCloseAndValuesDrillDownFromTheKeyboard) {
  // Declared before the view, whose model is given a pointer to it, so it is destroyed after them.
  PivotMemorySource src;
  fillCardRows(src);
  PivotView view;
  PivotModel& m = *view.model();
  m.setSource(&src);
  PivotLayout l = m.layout();
  l.moveField("KTIPI", PivotArea::Row);
  l.moveField("AD", PivotArea::Row);
  l.moveField("TARIH", PivotArea::Column);
  l.field("TARIH")->dateGroup = PivotDateGroup::Month;
  l.moveField("BORC", PivotArea::Data);
  m.setLayout(l);
  ASSERT_TRUE(activate(&view));
  QTableView* t = view.table();
  t->setFocus();
  t->setCurrentIndex(m.index(0, 0));
  QTest::keyClick(t, Qt::Key_Down);
  QTest::keyClick(t, Qt::Key_Down);
  ASSERT_EQ(t->currentIndex(), m.index(2, 0));
  EXPECT_EQ(shown(m, t->currentIndex()), "⊟ Anlık");

  QTest::keyClick(t, Qt::Key_Minus);
  EXPECT_EQ(shown(m, m.index(2, 0)), "⊞ Anlık");
  // Closed, the header covers the columns of both row fields, 0 and 1. Open, it covers two rows
  // instead, as the rowSpan check below confirms.
  EXPECT_EQ(t->columnSpan(2, 0), 2);
  EXPECT_EQ(t->currentIndex(), m.index(2, 0));
  EXPECT_TRUE(m.layout().isCollapsed(PivotArea::Row, {"Anlık"}));
  QTest::keyClick(t, Qt::Key_Plus);
  EXPECT_EQ(shown(m, m.index(2, 0)), "⊟ Anlık");
  EXPECT_EQ(t->rowSpan(2, 0), 2);
  QTest::keyClick(t, Qt::Key_Space);
  EXPECT_EQ(shown(m, m.index(2, 0)), "⊞ Anlık");
  QTest::keyClick(t, Qt::Key_Return);  // Enter on a group opens it as well
  EXPECT_EQ(shown(m, m.index(2, 0)), "⊟ Anlık");
  // Leaves the group closed for the next step: the header then spans columns 0 and 1, so a single
  // Right lands on column 2, the first value column.
  QTest::keyClick(t, Qt::Key_Minus);

  QSignalSpy drill(&view, &PivotView::drillDown);
  QTest::keyClick(t, Qt::Key_Right);
  ASSERT_EQ(t->currentIndex(), m.index(2, 2));
  QTest::keyClick(t, Qt::Key_Return);
  ASSERT_EQ(drill.count(), 1);
  // The closed row stands for the whole group, so the cell hands over two entries, 2 and 4.
  EXPECT_EQ(drill.first().first().value<QList<int>>(), QList<int>({2, 4}));
  // '-' on a value does nothing; the pivot stays as it is.
  QTest::keyClick(t, Qt::Key_Minus);
  EXPECT_EQ(shown(m, m.index(2, 0)), "⊞ Anlık");
}

TEST(PivotFieldChooser, FieldsMoveBetweenAreasByKeyboard) {
  PivotMemorySource src;
  fillCardRows(src);
  PivotView view;
  PivotModel& m = *view.model();
  m.setSource(&src);
  view.showCustomization(true);
  PivotFieldChooser* c = view.fieldChooser();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  QListWidget* hidden = c->areaList(PivotArea::Hidden);
  ASSERT_EQ(names(hidden), QStringList({"TARIH", "KTIPI", "AD", "BORC", "KISI"}));
  hidden->setFocus();
  ASSERT_EQ(c->currentField(), "TARIH");

  QTest::keyClick(hidden, Qt::Key_S, Qt::AltModifier);  // TARIH to the rows
  // Once a field leaves the list, the one that slides into its place becomes current, so the next
  // shortcut can act without a new selection.
  EXPECT_EQ(c->currentField(), "KTIPI");
  QTest::keyClick(hidden, Qt::Key_K, Qt::AltModifier);  // KTIPI to the columns
  QTest::keyClick(hidden, Qt::Key_Down);                 // past AD to BORC
  EXPECT_EQ(c->currentField(), "BORC");
  QTest::keyClick(hidden, Qt::Key_V, Qt::AltModifier);  // BORC to the data
  QTest::keyClick(hidden, Qt::Key_Up);
  EXPECT_EQ(c->currentField(), "AD");
  QTest::keyClick(hidden, Qt::Key_S, Qt::AltModifier);  // AD to the rows, after TARIH
  EXPECT_EQ(m.layout().fieldsIn(PivotArea::Row), QStringList({"TARIH", "AD"}));
  EXPECT_EQ(m.layout().fieldsIn(PivotArea::Column), QStringList({"KTIPI"}));
  EXPECT_EQ(m.layout().fieldsIn(PivotArea::Data), QStringList({"BORC"}));
  EXPECT_EQ(names(hidden), QStringList({"KISI"}));
  // Node 0 is the root on both axes, so this is the grand total over the rows and columns, for
  // data field 0.
  EXPECT_EQ(m.engine().text(0, 0, 0), "113,00");

  // Tab through the filter and column lists into the rows; reorder there.
  QTest::keyClick(hidden, Qt::Key_Tab);
  // Sent to whichever widget has the focus now, since each Tab moves it on: hidden fields,
  // filters, columns, rows.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QListWidget* rows = c->areaList(PivotArea::Row);
  ASSERT_EQ(QApplication::focusWidget(), rows);
  QTest::keyClick(rows, Qt::Key_Down);
  EXPECT_EQ(c->currentField(), "AD");
  QTest::keyClick(rows, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(m.layout().fieldsIn(PivotArea::Row), QStringList({"AD", "TARIH"}));
  // The selection follows the moved field. If it stayed on the position, TARIH would be current
  // and a second Ctrl+Up would undo the first.
  EXPECT_EQ(c->currentField(), "AD");
  EXPECT_EQ(rows->currentItem()->data(Qt::UserRole).toString(), "AD");

  // The date grouping of TARIH (Alt+T), then back to the rows and hide AD.
  QTest::keyClick(rows, Qt::Key_Down);
  ASSERT_EQ(c->currentField(), "TARIH");
  QTest::keyClick(rows, Qt::Key_T, Qt::AltModifier);
  auto* dateGroup = c->findChild<QComboBox*>("cbDateGroup");
  ASSERT_EQ(QApplication::focusWidget(), dateGroup);
  QTest::keyClick(dateGroup, Qt::Key_Down);  // Değer -> Yıl
  QCoreApplication::processEvents();
  EXPECT_EQ(m.layout().field("TARIH")->dateGroup, PivotDateGroup::Year);
  // Children are indexes into the same node list. With the rows ordered AD, TARIH, the root's
  // first child is a name and that node's first child is the year.
  const int ali = m.engine().nodes(PivotArea::Row)[0].children.first();
  EXPECT_EQ(m.engine().nodeText(PivotArea::Row, m.engine().nodes(PivotArea::Row)[ali].children.first()), "2024");
  rows->setFocus();
  QTest::keyClick(rows, Qt::Key_Up);
  QTest::keyClick(rows, Qt::Key_Delete);
  EXPECT_EQ(m.layout().fieldsIn(PivotArea::Row), QStringList({"TARIH"}));

  // The aggregate of the data field (Alt+Z): the sum becomes a count.
  QListWidget* data = c->areaList(PivotArea::Data);
  data->setFocus();
  QTest::keyClick(data, Qt::Key_Z, Qt::AltModifier);
  auto* aggregate = c->findChild<QComboBox*>("cbAggregate");
  ASSERT_EQ(QApplication::focusWidget(), aggregate);
  QTest::keyClick(aggregate, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(m.layout().field("BORC")->aggregate, PivotAggregate::Count);
  EXPECT_EQ(m.engine().value(0, 0, 0), QVariant(qlonglong(5)));

  // The column field's values (Alt+D): Space leaves "Anlık" out.
  QListWidget* columns = c->areaList(PivotArea::Column);
  columns->setFocus();
  QTest::keyClick(columns, Qt::Key_D, Qt::AltModifier);
  auto* values = c->findChild<QListWidget*>("lstValues");
  ASSERT_EQ(QApplication::focusWidget(), values);
  ASSERT_EQ(values->count(), 2);
  EXPECT_EQ(values->currentItem()->text(), "Anlık");
  QTest::keyClick(values, Qt::Key_Space);
  QCoreApplication::processEvents();
  // The filter stores the values left out, not those kept. The count drops from 5 to 3 because two
  // rows carry this value.
  EXPECT_EQ(m.layout().field("KTIPI")->filter.values, QSet<QString>({"Anlık"}));
  EXPECT_EQ(m.engine().value(0, 0, 0), QVariant(qlonglong(3)));
  EXPECT_EQ(values->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(QApplication::focusWidget(), values);
  QTest::keyClick(values, Qt::Key_Space);
  QCoreApplication::processEvents();
  EXPECT_FALSE(m.layout().field("KTIPI")->filter.isActive());

  // Escape closes the window and tells the view.
  QSignalSpy closed(&view, &PivotView::customizationClosed);
  QTest::keyClick(values, Qt::Key_Escape);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(view.isCustomizationVisible());
}

TEST(PivotFieldChooser, DragAndDropMovesAndReordersFields) {
  PivotMemorySource src;
  fillCardRows(src);
  PivotView view;
  PivotModel& m = *view.model();
  m.setSource(&src);
  PivotFieldChooser* c = view.fieldChooser();
  c->show();
  QListWidget* hidden = c->areaList(PivotArea::Hidden);
  QListWidget* rows = c->areaList(PivotArea::Row);

  // What a drag from the hidden list carries.
  std::unique_ptr<QMimeData> dragged(hidden->model()->mimeData({hidden->model()->index(2, 0)}));
  ASSERT_TRUE(dragged);
  // The format name is taken from the drag itself and reused for the drops, so the test does not
  // depend on its spelling.
  const QStringList formats = dragged->formats();
  ASSERT_EQ(formats.size(), 1);
  EXPECT_EQ(QString::fromUtf8(dragged->data(formats.first())), "AD");

  // Item views take drag events on their viewport, so both events go there. The enter comes first,
  // as in a real drag, and the position decides where the field lands among the items.
  auto drop = [&](QListWidget* on, const QString& field, QPoint at) {
    QMimeData mime;
    mime.setData(formats.first(), field.toUtf8());
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent e(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on->viewport(), &e);
    EXPECT_TRUE(e.isAccepted());
    EXPECT_EQ(e.dropAction(), Qt::CopyAction);  // the source list removes nothing itself
    QCoreApplication::processEvents();
  };
  drop(rows, "AD", {5, 200});
  drop(rows, "KTIPI", {5, 200});
  EXPECT_EQ(m.layout().fieldsIn(PivotArea::Row), QStringList({"AD", "KTIPI"}));
  // Onto the first item: before it.
  drop(rows, "KTIPI", rows->visualItemRect(rows->item(0)).center());
  // A field already in the area is moved, not added a second time.
  EXPECT_EQ(m.layout().fieldsIn(PivotArea::Row), QStringList({"KTIPI", "AD"}));
  drop(c->areaList(PivotArea::Data), "BORC", {5, 5});
  drop(hidden, "AD", {5, 5});
  EXPECT_EQ(m.layout().fieldsIn(PivotArea::Row), QStringList({"KTIPI"}));
  EXPECT_EQ(names(rows), QStringList({"KTIPI"}));
  // The first KTIPI value alone, with column node 0 as there is no column field: 97,50 of the
  // 113,00 that is the grand total over the same rows.
  EXPECT_EQ(m.engine().text(m.engine().nodes(PivotArea::Row)[0].children.first(), 0, 0), "97,50");
}
