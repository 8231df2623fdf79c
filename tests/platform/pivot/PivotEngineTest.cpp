/*
 * Checks the decimal amount type and the engine that groups and aggregates rows. A fixture fills a
 * memory source, a layout says which fields are rows, columns, data or filters, and a compute pass
 * builds a tree of groups for each axis. Results are read by a pair of nodes, where node 0 is the
 * root and stands for the total of its axis. A change to the rows or the layout shows only after
 * another run, and a run that throws leaves no earlier result behind.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "platform/decimal/Para.h"
#include "platform/pivot/detail/PivotEngine.h"
#include "platform/pivot/detail/PivotMemorySource.h"
#include "platform/ui/Errors.h"

namespace {

// Card transactions: day, card type, guest, amount (as a driver hands it: text or double)
// and a count of persons.
struct Fixture {
  PivotMemorySource src;
  PivotLayout layout;
  PivotEngine engine;

  // The fields are added in the order in which add() lists its values, and bound before a test
  // moves them by name.
  Fixture() {
    src.addField("TARIH", PivotFieldKind::Date);
    src.addField("KTIPI", PivotFieldKind::Text);
    src.addField("AD", PivotFieldKind::Text);
    src.addField("BORC", PivotFieldKind::Decimal, "Tutar");
    src.addField("KISI", PivotFieldKind::Integer);
    layout.bind(src);
  }
  // The amount is a QVariant so that a test can pass text, a double or NULL.
  void add(QDate d, const char* tip, const char* ad, QVariant borc, QVariant kisi = 1) {
    src.addRow({d, QString::fromUtf8(tip), QString::fromUtf8(ad), borc, kisi});
  }
  void run() { engine.compute(src, layout); }
  // Node of a path of display texts on an axis (root for an empty path).
  int node(PivotArea axis, const QStringList& path) const {
    // Goes down one level per text: {"08.03.2024", "Ali"} leads from the root to the day and then
    // to the guest below it. A text without a matching child gives -1, while an empty path stays
    // at the root.
    int n = 0;
    for (const QString& p : path) {
      int found = -1;
      for (int c : engine.nodes(axis)[n].children)
        if (engine.nodeText(axis, c) == p) found = c;
      if (found < 0) return -1;
      n = found;
    }
    return n;
  }
  // An empty path on a side asks for the total over that axis. The last argument picks the data
  // field by its position in the data area.
  QVariant at(const QStringList& row, const QStringList& col, int d = 0) const {
    return engine.value(node(PivotArea::Row, row), node(PivotArea::Column, col), d);
  }
};

// Two days in March and one in April, so grouping by month joins the first two and keeps the third
// apart.
const QDate d1(2024, 3, 8), d2(2024, 3, 9), d3(2024, 4, 1);

// The order fixes the source row numbers 0 to 5 that the drill-down test expects. The amounts add
// up to 113 over five values, and the persons to 12 over six rows.
void smallFixture(Fixture& f) {
  f.add(d1, "Normal", "Ali", "10.10", 2);
  f.add(d1, "Normal", "Ayşe", "5.05", 1);
  f.add(d1, "Anlık", "Ali", "-2.50", 1);
  f.add(d2, "Normal", "Ali", "0.35", 3);
  f.add(d2, "Anlık", "Can", QVariant(), 1);  // an amount that is NULL
  f.add(d3, "Anlık", "Can", "100", 4);
}

}  // namespace

TEST(PivotAmounts, ParsesBothFormsAndRoundsHalfAwayFromZero) {
  struct Case {
    const char* text;
    // The raw number counts ten-thousandths, so 1234.56 is 12345600, and no value means the text
    // is refused. A comma is a decimal mark and may occur once; several dots are thousands marks
    // and need groups of three digits, so 1.234.567 passes and 12.34.5 does not. A fifth decimal
    // is rounded: 0.00005 is half a unit and becomes 1.
    std::optional<qint64> raw;
  } cases[] = {{"1.234,56", 12345600}, {"1234.56", 12345600}, {"1234,56", 12345600}, {"-12", -120000},
               {"+3.5", 35000},        {" 0.00005 ", 1},      {"-0.00005", -1},      {"1.234.567", 12345670000},
               {"2.67449", 26745},     {"abc", std::nullopt}, {"", std::nullopt},    {"1,234,567", std::nullopt},
               {"1,5.2", std::nullopt}, {"12.34.5", std::nullopt}};
  for (const Case& c : cases) {
    const auto p = Para::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(p ? std::optional<qint64>(p->raw()) : std::nullopt, c.raw) << c.text;
  }
  EXPECT_EQ(Para::fromDouble(98765.43).raw(), 987654300);
  // 0.1 + 0.2 is slightly above 0.3 as a double; rounding to four decimals removes the excess.
  EXPECT_EQ(Para::fromDouble(0.1 + 0.2).raw(), 3000);
  EXPECT_EQ(Para::fromDouble(-2.675).raw(), -26750);
  // The SQL form uses a dot and drops trailing zeros, whatever the display format is.
  EXPECT_EQ(Para::fromRaw(-12345000).toSql(), "-1234.5");
  EXPECT_EQ(Para::fromRaw(3).toSql(), "0.0003");
  EXPECT_EQ(Para::fromRaw(12345678).format(2), "1.234,57");
  // -50 is -0.0050, a tie at two decimals that goes away from zero. -49 rounds to zero and must
  // then lose its minus sign. With -1, format() shows only the decimals the amount has.
  EXPECT_EQ(Para::fromRaw(-50).format(2), "-0,01");
  EXPECT_EQ(Para::fromRaw(-49).format(2), "0,00");
  EXPECT_EQ(Para::fromRaw(12345000).format(-1), "1.234,5");
  EXPECT_EQ((Para::fromRaw(3) / 2).raw(), 2);
  EXPECT_EQ((Para::fromRaw(-3) / 2).raw(), -2);
  EXPECT_THROW(Para::fromRaw(1) / Para(), EError);
}

TEST(PivotEngine, MoneySumsStayExactWhereDoublesDrift) {
  Fixture f;
  double drift = 0;
  for (int i = 0; i < 1000; ++i) {
    const double v = i % 2 ? 0.2 : 0.1;  // SQLite hands REAL amounts over as doubles
    drift += v;
    f.add(d1, i % 2 ? "B" : "A", "X", v);
  }
  // Guards the test itself: if the plain double sum came out at exactly 150, the checks below
  // would prove nothing.
  ASSERT_NE(drift, 150.0);  // the fault the pivot must not have
  f.layout.moveField("KTIPI", PivotArea::Row);
  f.layout.moveField("BORC", PivotArea::Data);
  f.run();
  // Decimal results come back as text, so no double stands between the sum and its reader: 500
  // times 0.1 plus 500 times 0.2 is 150.
  EXPECT_EQ(f.at({}, {}), QVariant(QStringLiteral("150")));
  EXPECT_EQ(f.at({"A"}, {}), QVariant(QStringLiteral("50")));
  EXPECT_EQ(f.at({"B"}, {}), QVariant(QStringLiteral("100")));
  EXPECT_EQ(f.engine.text(0, 0, 0), "150,00");
  EXPECT_EQ(*f.engine.scaled(0, 0, 0), 1500000);
}

TEST(PivotEngine, TotalsAndAggregatesMatchHandSums) {
  Fixture f;
  smallFixture(f);
  f.layout.moveField("TARIH", PivotArea::Row);
  f.layout.moveField("AD", PivotArea::Row);
  f.layout.moveField("KTIPI", PivotArea::Column);
  f.layout.moveField("BORC", PivotArea::Data);
  f.layout.moveField("KISI", PivotArea::Data);
  // A source column can feed several data fields. Each extra one gets its own name and aggregate,
  // and the order of the moves gives the data indexes used below: 0 sum, 1 persons, 2 count, 3
  // average, 4 minimum, 5 latest date.
  f.layout.addField("BORC_ADET", "BORC").aggregate = PivotAggregate::Count;
  f.layout.moveField("BORC_ADET", PivotArea::Data);
  f.layout.addField("BORC_ORT", "BORC").aggregate = PivotAggregate::Average;
  f.layout.moveField("BORC_ORT", PivotArea::Data);
  f.layout.addField("BORC_MIN", "BORC").aggregate = PivotAggregate::Min;
  f.layout.moveField("BORC_MIN", PivotArea::Data);
  f.layout.addField("TARIH_MAX", "TARIH").aggregate = PivotAggregate::Max;
  f.layout.moveField("TARIH_MAX", PivotArea::Data);
  f.run();
  ASSERT_EQ(f.engine.dataFields().size(), 6);
  EXPECT_EQ(f.engine.dataCaption(0), "Tutar");
  // A plain sum shows the field's caption alone; a count adds its aggregate, which keeps two
  // fields on one column apart.
  EXPECT_EQ(f.engine.dataCaption(2), "Tutar (Adet)");

  const QString day1 = "08.03.2024", day2 = "09.03.2024", day3 = "01.04.2024";
  // Sums: cell, row subtotal, column total, grand total.
  EXPECT_EQ(f.at({day1, "Ali"}, {"Normal"}), QVariant("10.1"));
  EXPECT_EQ(f.at({day1}, {"Normal"}), QVariant("15.15"));
  // Totals are checked against the rows: 10.10 + 5.05 - 2.50 = 12.65 for the day over both card
  // types.
  EXPECT_EQ(f.at({day1}, {}), QVariant("12.65"));
  EXPECT_EQ(f.at({}, {"Normal"}), QVariant("15.5"));
  EXPECT_EQ(f.at({}, {"Anlık"}), QVariant("97.5"));
  EXPECT_EQ(f.at({}, {}), QVariant("113"));
  EXPECT_FALSE(f.at({day1, "Ayşe"}, {"Anlık"}).isValid());  // no row there
  // The NULL amount has a row and a group but no value.
  EXPECT_FALSE(f.at({day2, "Can"}, {"Anlık"}).isValid());
  EXPECT_EQ(f.at({day2, "Can"}, {"Anlık"}, 1), QVariant(qlonglong(1)));
  // A count over NULL alone is a valid 0, whereas the sum of the same cell is an invalid variant.
  EXPECT_EQ(f.at({day2, "Can"}, {"Anlık"}, 2), QVariant(qlonglong(0)));
  // Integers sum as integers; counts skip NULL; averages to four decimals.
  EXPECT_EQ(f.at({}, {}, 1), QVariant(qlonglong(12)));
  EXPECT_EQ(f.at({}, {}, 2), QVariant(qlonglong(5)));
  // The divisor is the number of amounts, not of rows: 113 / 5 = 22.6, although six rows were
  // read.
  EXPECT_EQ(f.at({}, {}, 3), QVariant("22.6"));
  EXPECT_EQ(f.at({day1}, {}, 3), QVariant("4.2167"));  // 12.65 / 3 = 4.21666...
  // The value keeps four decimals and only the shown text is cut to two: 4.2167 becomes 4,22.
  EXPECT_EQ(f.engine.text(f.node(PivotArea::Row, {day1}), 0, 3), "4,22");
  EXPECT_EQ(f.at({}, {}, 4), QVariant("-2.5"));
  EXPECT_EQ(f.at({}, {"Normal"}, 5), QVariant(d2));
  EXPECT_EQ(f.engine.text(0, 0, 5), day3);
  // Groups in order: dates by day, texts in Turkish order (Anlık before Normal, Ali before Ayşe).
  QStringList days;
  for (int c : f.engine.nodes(PivotArea::Row)[0].children) days << f.engine.nodeText(PivotArea::Row, c);
  EXPECT_EQ(days, QStringList({day1, day2, day3}));
  QStringList types;
  for (int c : f.engine.nodes(PivotArea::Column)[0].children) types << f.engine.nodeText(PivotArea::Column, c);
  EXPECT_EQ(types, QStringList({"Anlık", "Normal"}));
}

TEST(PivotEngine, AveragesRoundHalfAwayFromZero) {
  Fixture f;
  // The two A amounts average 0.00015, a tie at the fourth decimal, which goes to 0.0002; B
  // mirrors it below zero.
  f.add(d1, "A", "X", "0.0001");
  f.add(d1, "A", "X", "0.0002");
  f.add(d1, "B", "X", "-0.0001");
  f.add(d1, "B", "X", "-0.0002");
  f.add(d1, "C", "X", "1", 1);
  f.add(d1, "C", "X", "1", 2);
  f.add(d1, "C", "X", "2", 2);
  f.layout.moveField("KTIPI", PivotArea::Row);
  f.layout.field("BORC")->aggregate = PivotAggregate::Average;
  f.layout.moveField("BORC", PivotArea::Data);
  f.layout.field("KISI")->aggregate = PivotAggregate::Average;
  f.layout.moveField("KISI", PivotArea::Data);
  f.run();
  EXPECT_EQ(f.at({"A"}, {}), QVariant("0.0002"));
  EXPECT_EQ(f.at({"B"}, {}), QVariant("-0.0002"));
  EXPECT_EQ(f.at({"C"}, {}), QVariant("1.3333"));
  // An integer field averages to a decimal: (1 + 2 + 2) / 3 = 1.6667.
  EXPECT_EQ(f.at({"C"}, {}, 1), QVariant("1.6667"));
}

TEST(PivotEngine, FiltersKeepOrDropValues) {
  Fixture f;
  smallFixture(f);
  f.layout.moveField("KTIPI", PivotArea::Row);
  f.layout.moveField("BORC", PivotArea::Data);
  f.layout.moveField("AD", PivotArea::Filter);
  // By default the listed values are the ones dropped. Ayşe's 5.05 and Can's 100 remain, and Can's
  // NULL amount still counts among the three passed rows.
  f.layout.field("AD")->filter.values = {"Ali"};  // all but Ali
  f.run();
  EXPECT_EQ(f.at({}, {}), QVariant("105.05"));
  EXPECT_EQ(f.engine.rowsPassed(), 3);

  f.layout.field("AD")->filter = {true, {"Ali"}};  // only Ali
  // With the flag set, the list names the values to keep. Filters on several fields apply
  // together, leaving 10.10 + 0.35 = 10.45.
  f.layout.field("KTIPI")->filter = {true, {"Normal"}};
  f.run();
  EXPECT_EQ(f.at({}, {}), QVariant("10.45"));
  ASSERT_EQ(f.engine.nodes(PivotArea::Row)[0].children.size(), 1);

  // A hidden field's filter does not hide rows.
  f.layout.moveField("AD", PivotArea::Hidden);
  f.run();
  // Ayşe is back, but the filter on the card type still holds: 10.10 + 5.05 + 0.35 = 15.5.
  EXPECT_EQ(f.at({}, {}), QVariant("15.5"));

  // Filters on grouped dates name the group.
  f.layout.field("KTIPI")->filter = {};
  f.layout.moveField("TARIH", PivotArea::Filter);
  f.layout.setDateGroup("TARIH", PivotDateGroup::Month);
  // The filter takes the group's key text, not the shown "Mart 2024". Dropping March leaves the
  // April amount alone.
  f.layout.field("TARIH")->filter.values = {"2024-03"};
  f.run();
  EXPECT_EQ(f.at({}, {}), QVariant("100"));
}

TEST(PivotEngine, DatesGroupByYearMonthAndDay) {
  Fixture f;
  smallFixture(f);
  f.add(QDate(2025, 1, 2), "Normal", "Ali", "1");
  f.layout.moveField("TARIH", PivotArea::Row);
  f.layout.moveField("BORC", PivotArea::Data);
  struct Case {
    PivotDateGroup group;
    // The first list is what the user sees, the second the stable keys that filters and collapsed
    // paths store. Groups must follow the calendar: 01.04.2024 comes after 09.03.2024 although its
    // text sorts earlier.
    QStringList groups, keyTexts;
  } cases[] = {
      {PivotDateGroup::Year, {"2024", "2025"}, {"2024", "2025"}},
      {PivotDateGroup::Month, {"Mart 2024", "Nisan 2024", "Ocak 2025"}, {"2024-03", "2024-04", "2025-01"}},
      {PivotDateGroup::Day,
       {"08.03.2024", "09.03.2024", "01.04.2024", "02.01.2025"},
       {"2024-03-08", "2024-03-09", "2024-04-01", "2025-01-02"}},
  };
  for (const Case& c : cases) {
    f.layout.setDateGroup("TARIH", c.group);
    f.run();
    QStringList shown, keys;
    for (int n : f.engine.nodes(PivotArea::Row)[0].children) {
      shown << f.engine.nodeText(PivotArea::Row, n);
      keys << f.engine.nodePath(PivotArea::Row, n);
    }
    EXPECT_EQ(shown, c.groups);
    EXPECT_EQ(keys, c.keyTexts);
  }
  f.layout.setDateGroup("TARIH", PivotDateGroup::Month);
  f.run();
  EXPECT_EQ(f.at({"Mart 2024"}, {}), QVariant("13"));
}

TEST(PivotEngine, DrillDownGivesTheRowsBehindACell) {
  Fixture f;
  smallFixture(f);
  f.layout.moveField("TARIH", PivotArea::Row);
  f.layout.moveField("AD", PivotArea::Row);
  f.layout.moveField("KTIPI", PivotArea::Column);
  f.layout.moveField("BORC", PivotArea::Data);
  f.layout.field("AD")->filter.values = {"Ayşe"};
  f.run();
  const int rowDay1 = f.node(PivotArea::Row, {"08.03.2024"});
  const int ali1 = f.node(PivotArea::Row, {"08.03.2024", "Ali"});
  const int normal = f.node(PivotArea::Column, {"Normal"});
  const int anlik = f.node(PivotArea::Column, {"Anlık"});
  // The results are row numbers of the source, counted from 0, and only of rows that passed the
  // filters.
  EXPECT_EQ(f.engine.sourceRows(ali1, normal), QList<int>({0}));
  EXPECT_EQ(f.engine.sourceRows(rowDay1, 0), QList<int>({0, 2}));  // Ayşe's row 1 is filtered out
  // Row 4 has a NULL amount and adds nothing to the sum, yet it belongs to the group and is
  // listed.
  EXPECT_EQ(f.engine.sourceRows(0, anlik), QList<int>({2, 4, 5}));
  EXPECT_EQ(f.engine.sourceRows(0, 0), QList<int>({0, 2, 3, 4, 5}));
  EXPECT_TRUE(f.engine.sourceRows(ali1, anlik) == QList<int>({2}));
}

TEST(PivotEngine, SumBeyondTheExactRangeRaisesInsteadOfWrapping) {
  Fixture f;
  // Each amount fits: 900000000000000 times 10000 is 9e18, just below the signed 64-bit limit of
  // about 9.22e18. Their sum of 1.8e19 does not.
  f.add(d1, "A", "X", "900000000000000");
  f.add(d1, "A", "X", "900000000000000");
  f.layout.moveField("BORC", PivotArea::Data);
  EXPECT_THROW(f.run(), EError);
  EXPECT_TRUE(f.engine.dataFields().isEmpty());
}

TEST(PivotEngine, AnAmountThatIsNoNumberRaisesInsteadOfVanishing) {
  Fixture f;
  f.add(d1, "A", "X", "10");
  f.add(d1, "A", "X", "  ");  // blank: no amount
  f.layout.moveField("BORC", PivotArea::Data);
  f.layout.moveField("KISI", PivotArea::Data);
  f.run();
  EXPECT_EQ(f.at({}, {}), QVariant("10"));
  // The engine already holds a good result here, so the checks after the catch show that a failed
  // run clears it instead of leaving old figures on screen.
  f.add(d1, "A", "X", "12,5 TL");
  try {
    f.run();
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().contains("Tutar")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("12,5 TL"));
  }
  EXPECT_TRUE(f.engine.dataFields().isEmpty());
  EXPECT_EQ(f.engine.rowsPassed(), 0);
  // The same for an integer field used as a group.
  Fixture g;
  // "iki" is text in an integer field, so it cannot become a group key.
  g.add(d1, "A", "X", "1", "iki");
  g.layout.moveField("KISI", PivotArea::Row);
  EXPECT_THROW(g.run(), EError);
}

TEST(PivotEngine, FieldValuesListEveryGroupInOrder) {
  Fixture f;
  smallFixture(f);
  f.add(d1, "", "Ali", "1");
  // A NULL card type, in contrast to the empty text just above: the two must form separate groups.
  // The row also stops one value short, before the persons.
  f.src.addRow({d1, QVariant(), "Ali", "1"});
  const auto values = PivotEngine::fieldValues(f.src, *f.layout.field("KTIPI"));
  ASSERT_EQ(values.size(), 4);
  // Each pair holds the key text first and the shown text second. NULL sorts before the empty
  // text, and both before real names.
  EXPECT_EQ(values[0].first, PivotKey::nullText());
  EXPECT_EQ(values[1].first, "");
  EXPECT_EQ(values[2].second, "Anlık");
  EXPECT_EQ(values[3].second, "Normal");
}
