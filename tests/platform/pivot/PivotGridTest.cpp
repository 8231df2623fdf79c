/*
 * Checks what the user sees of a pivot: the grid of header, value and total cells, the item model
 * over it, a flat model for spreadsheets, and the HTML and text exports. A fixture loads six card
 * rows and applies one layout, whose grid is written out once and then trimmed by the tests to
 * match each switch or fold. The model works out its grid again after every layout change, so
 * cells are looked up afresh after one. Cell positions in the tests refer to that written grid.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include "platform/pivot/PivotExport.h"
#include "platform/pivot/PivotFlatModel.h"
#include "tests/platform/pivot/PivotFixture.h"

namespace {
struct GridFixture {
  // Declared before the model, which keeps a pointer to it, so that it is destroyed after the
  // model.
  PivotMemorySource src;
  PivotModel model;

  GridFixture() {
    fillCardRows(src);
    model.setSource(&src);
  }
  // Separate from the constructor so that a test can add rows or start from an empty layout first.
  void rowsByTypeAndName() {
    PivotLayout l = model.layout();
    l.moveField("KTIPI", PivotArea::Row);
    l.moveField("AD", PivotArea::Row);
    l.moveField("TARIH", PivotArea::Column);
    l.field("TARIH")->dateGroup = PivotDateGroup::Month;
    l.moveField("BORC", PivotArea::Data);
    model.setLayout(l);
  }
  QList<QStringList> texts() const { return gridTexts(model.grid()); }
};

// Rows 0 and 1 are headers, rows 2 to 7 the groups with their subtotals, and row 8 the grand
// total. The tests remove lines by these positions, so a change here shifts them. Can's March cell
// is blank because the only amount there is NULL.
const QList<QStringList> kByTypeAndName = {
    {"TARIH", "~", "Mart 2024", "Nisan 2024", "Toplam"},
    {"KTIPI", "AD", "Tutar", "Tutar", "Tutar"},
    {"Anlık", "Ali", "-2,50", "", "-2,50"},
    {"~", "Can", "", "100,00", "100,00"},
    {"Anlık Toplam", "~", "-2,50", "100,00", "97,50"},
    {"Normal", "Ali", "10,45", "", "10,45"},
    {"~", "Ayşe", "5,05", "", "5,05"},
    {"Normal Toplam", "~", "15,50", "", "15,50"},
    {"Toplam", "~", "13,00", "100,00", "113,00"},
};
}  // namespace

TEST(PivotGrid, RowGroupsWithSubtotalsAndGrandTotals) {
  GridFixture f;
  f.rowsByTypeAndName();
  EXPECT_EQ(f.texts(), kByTypeAndName) << dump(f.texts()).toStdString();
  const PivotGrid& g = f.model.grid();
  const PivotGrid::Cell anlik = g.cell(2, 0);
  // The header covers Ali and Can only; the subtotal has a row of its own below them.
  EXPECT_EQ(anlik.rowSpan, 2);
  EXPECT_TRUE(anlik.expandable && anlik.expanded);
  EXPECT_EQ(g.cell(4, 0).columnSpan, 2);
  EXPECT_EQ(g.cell(4, 0).total, PivotGrid::Total::Subtotal);
  EXPECT_EQ(g.cell(8, 4).total, PivotGrid::Total::Grand);
  EXPECT_EQ(g.cell(8, 4).value, QVariant("113"));
  // The size is columns by rows: TARIH covers both row-header columns in a single line.
  EXPECT_EQ(f.model.span(f.model.index(0, 0)), QSize(2, 1));
  // The fold mark is added by the model's data(), not stored in the cell text, so the exports stay
  // free of it.
  EXPECT_EQ(f.model.data(f.model.index(2, 0)).toString(), "⊟ Anlık");
  EXPECT_FALSE(g.cell(2, 1).expandable);  // the last level does not open
}

TEST(PivotGrid, SubtotalSwitchesDropTheTotalRowsAndColumns) {
  GridFixture f;
  f.rowsByTypeAndName();
  f.model.setRowTotals(false);
  QList<QStringList> expected = kByTypeAndName;
  // The later row goes first; removing row 4 beforehand would move the second subtotal up to 6.
  expected.removeAt(7);
  expected.removeAt(4);
  EXPECT_EQ(f.texts(), expected) << dump(f.texts()).toStdString();
  f.model.setGrandTotals(false, false);
  expected.removeLast();
  for (QStringList& r : expected) r.removeLast();
  EXPECT_EQ(f.texts(), expected) << dump(f.texts()).toStdString();
  f.model.setRowTotals(true);
  f.model.setGrandTotals(true, true);
  EXPECT_EQ(f.texts(), kByTypeAndName);

  // Two column levels and two data fields.
  PivotLayout l = f.model.layout();
  // The amount stays in the data area, so KISI joins it as the second data field. With no row
  // field left, the body is a single total line.
  for (const char* n : {"KTIPI", "AD", "TARIH"}) l.moveField(n, PivotArea::Hidden);
  l.moveField("KTIPI", PivotArea::Column);
  l.moveField("AD", PivotArea::Column);
  l.moveField("KISI", PivotArea::Data);
  f.model.setLayout(l);
  // Four names, two subtotals and the grand total make seven groups of two data columns each, 15
  // columns with the header.
  const QList<QStringList> columns = {
      {"KTIPI", "Anlık", "~", "~", "~", "Anlık Toplam", "~", "Normal", "~", "~", "~", "Normal Toplam", "~", "Toplam", "~"},
      {"AD", "Ali", "~", "Can", "~", "~", "~", "Ali", "~", "Ayşe", "~", "~", "~", "~", "~"},
      {"", "Tutar", "KISI", "Tutar", "KISI", "Tutar", "KISI", "Tutar", "KISI", "Tutar", "KISI", "Tutar", "KISI", "Tutar", "KISI"},
      {"Toplam", "-2,50", "1", "100,00", "5", "97,50", "6", "10,45", "5", "5,05", "1", "15,50", "6", "113,00", "12"},
  };
  EXPECT_EQ(f.texts(), columns) << dump(f.texts()).toStdString();
  // A subtotal has no name below it, so it fills both header levels. Anlık spans two names times
  // two data fields, which is four columns.
  EXPECT_EQ(f.model.grid().cell(0, 5).rowSpan, 2);
  EXPECT_EQ(f.model.grid().cell(0, 1).columnSpan, 4);
  f.model.setColumnTotals(false);
  // Without the subtotals, four names and the grand total remain, each with two data columns.
  EXPECT_EQ(f.model.columnCount(), 1 + 5 * 2);
  EXPECT_EQ(f.texts()[3].mid(1), QStringList({"-2,50", "1", "100,00", "5", "10,45", "5", "5,05", "1", "113,00", "12"}));
}

TEST(PivotGrid, CollapsedGroupsFoldAndComeBackFromTheLayout) {
  GridFixture f;
  f.rowsByTypeAndName();
  const QModelIndex normal = findCell(f.model, "Normal");
  ASSERT_TRUE(f.model.setExpanded(normal, false));
  QList<QStringList> expected = kByTypeAndName;
  // The group's three lines shrink to one, which takes over the figures of its subtotal: 15,50 in
  // March.
  expected.remove(5, 3);
  expected.insert(5, {"Normal", "~", "15,50", "", "15,50"});
  EXPECT_EQ(f.texts(), expected) << dump(f.texts()).toStdString();
  EXPECT_EQ(f.model.data(findCell(f.model, "Normal")).toString(), "⊞ Normal");
  EXPECT_TRUE(f.model.layout().isCollapsed(PivotArea::Row, {"Normal"}));

  // The same layout on a fresh model folds the same group.
  PivotModel again;
  again.setSource(&f.src);
  PivotLayout saved;
  // The folded state has to survive the text form, since a saved design is the only thing the
  // second model shares besides the source.
  ASSERT_TRUE(saved.fromText(f.model.layout().toText()));
  again.setLayout(saved);
  EXPECT_EQ(gridTexts(again.grid()), expected);

  f.model.collapseAll(PivotArea::Row);
  // Two header lines, then Anlık, Normal and the grand total.
  EXPECT_EQ(f.model.rowCount(), 2 + 3);
  f.model.expandAll(PivotArea::Row);
  EXPECT_EQ(f.texts(), kByTypeAndName);
}

TEST(PivotGrid, DrillDownFromValuesAndHeaders) {
  GridFixture f;
  f.rowsByTypeAndName();
  // A value cell leads to the source rows of its row and column group. A header takes its own
  // group over the whole other axis, and a caption has no rows.
  const PivotModel& m = f.model;
  EXPECT_EQ(m.sourceRows(m.index(3, 3)), QList<int>({5}));            // Anlık Can, Nisan
  EXPECT_EQ(m.sourceRows(m.index(3, 2)), QList<int>({4}));            // the NULL amount's row
  EXPECT_EQ(m.sourceRows(m.index(4, 4)), QList<int>({2, 4, 5}));      // Anlık Toplam
  EXPECT_EQ(m.sourceRows(m.index(5, 0)), QList<int>({0, 1, 3}));      // header Normal
  EXPECT_EQ(m.sourceRows(m.index(0, 2)), QList<int>({0, 1, 2, 3, 4}));  // header Mart 2024
  EXPECT_EQ(m.sourceRows(m.index(8, 4)).size(), 6);
  EXPECT_TRUE(m.sourceRows(m.index(1, 0)).isEmpty());  // a field caption
}

TEST(PivotGrid, FlatModelKeepsNumbersForSpreadsheets) {
  GridFixture f;
  f.rowsByTypeAndName();
  PivotLayout l = f.model.layout();
  // Counting a text field gives a number, so the column's kind is Integer below although AD itself
  // is Text.
  l.addField("ADET", "AD").aggregate = PivotAggregate::Count;
  l.moveField("ADET", PivotArea::Data);
  f.model.setLayout(l);
  PivotFlatModel flat(&f.model);
  ASSERT_EQ(flat.headerColumns(), 2);
  QStringList headers;
  for (int c = 0; c < flat.columnCount(); ++c) headers << flat.headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, QStringList({"KTIPI", "AD", "Mart 2024 - Tutar", "Mart 2024 - AD (Adet)", "Nisan 2024 - Tutar",
                                  "Nisan 2024 - AD (Adet)", "Toplam - Tutar", "Toplam - AD (Adet)"}));
  EXPECT_EQ(flat.headerData(2, Qt::Horizontal, PivotModel::KindRole).toInt(), int(PivotFieldKind::Decimal));
  EXPECT_EQ(flat.headerData(3, Qt::Horizontal, PivotModel::KindRole).toInt(), int(PivotFieldKind::Integer));
  EXPECT_EQ(flat.headerData(0, Qt::Horizontal, PivotModel::KindRole).toInt(), int(PivotFieldKind::Text));
  // The two header lines of the grid become the column titles, leaving seven of the nine rows.
  ASSERT_EQ(flat.rowCount(), 7);
  QStringList firstColumns;
  // Where the grid merges cells, the flat model repeats the label: Can's row says Anlık again, so
  // each line can stand alone in a sheet.
  for (int r = 0; r < flat.rowCount(); ++r)
    firstColumns << flat.data(flat.index(r, 0)).toString() + "/" + flat.data(flat.index(r, 1)).toString();
  EXPECT_EQ(firstColumns, QStringList({"Anlık/Ali", "Anlık/Can", "Anlık Toplam/", "Normal/Ali", "Normal/Ayşe",
                                       "Normal Toplam/", "Toplam/"}));
  // EditRole gives the exact value and DisplayRole the formatted text. A cell without an amount
  // stays invalid instead of turning into 0.
  EXPECT_EQ(flat.data(flat.index(0, 2), Qt::EditRole), QVariant("-2.5"));
  EXPECT_EQ(flat.data(flat.index(0, 2), Qt::DisplayRole), QVariant("-2,50"));
  EXPECT_EQ(flat.data(flat.index(6, 7), Qt::EditRole), QVariant(qlonglong(6)));
  EXPECT_FALSE(flat.data(flat.index(0, 4), Qt::EditRole).isValid());
  // It follows the pivot.
  f.model.setRowTotals(false);
  EXPECT_EQ(flat.rowCount(), 5);
}

TEST(PivotExport, HtmlAndTextShowThePivotAsShown) {
  GridFixture f;
  // Added before the layout is set, so the name is part of the grid. It holds characters that HTML
  // would otherwise read as markup.
  f.src.addRow({QDate(2024, 4, 2), "Normal", "<b>&", "1", 1});
  f.rowsByTypeAndName();
  const QString html = PivotExport::toHtml(f.model.grid(), "Gisemo Analiz");
  EXPECT_TRUE(html.contains("<title>Gisemo Analiz</title>"));
  EXPECT_TRUE(html.contains("<th colspan=\"2\">TARIH</th>"));
  EXPECT_TRUE(html.contains("<th rowspan=\"2\">Anlık</th>"));
  EXPECT_TRUE(html.contains("<td class=\"n\">-2,50</td>"));
  // Totals carry a second class, t, which ordinary value cells lack.
  EXPECT_TRUE(html.contains("<td class=\"n t\">97,50</td>"));
  EXPECT_TRUE(html.contains("<th>&lt;b&gt;&amp;</th>"));
  EXPECT_EQ(html.count("<tr>"), f.model.rowCount());

  // A second fixture without the extra row, because that row would change the figures and widths
  // compared below.
  GridFixture plain;
  plain.rowsByTypeAndName();
  const QStringList lines = PivotExport::toText(plain.model.grid()).split('\n');
  // The last line also ends with a break, so the split yields one empty piece after the nine rows.
  ASSERT_EQ(lines.size(), 9 + 1);
  EXPECT_EQ(lines[0], "TARIH          Mart 2024  Nisan 2024  Toplam");
  EXPECT_EQ(lines[1], "KTIPI   AD         Tutar       Tutar   Tutar");
  EXPECT_EQ(lines[2], "Anlık   Ali        -2,50               -2,50");
  // The name ends at column 11; with 19 blanks for the empty March cell, 100,00 ends at column 36,
  // right under Nisan 2024.
  EXPECT_EQ(lines[3], "        Can" + QString(19, ' ') + "100,00  100,00");
  EXPECT_EQ(lines[8], "Toplam             13,00      100,00  113,00");

  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(PivotExport::writeText(plain.model.grid(), dir.filePath("Analiz.txt"), &error));
  QFile file(dir.filePath("Analiz.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).startsWith("TARIH"));
  // The folder does not exist, so the write must fail and say why.
  EXPECT_FALSE(PivotExport::writeHtml(f.model.grid(), dir.filePath("yok/Analiz.html"), "x", &error));
  EXPECT_FALSE(error.isEmpty());
}
