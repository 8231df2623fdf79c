// The grid's plain types: the criteria tree and its text, display formats, the filter
// row's syntax and the layout in an INI file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/grid/FilterCriteria.h"
#include "platform/grid/detail/FilterRowSyntax.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridLayout.h"
#include "platform/ini/IniFile.h"

namespace {
using FC = FilterCriteria;

// Sets only what the tests below need; the remaining column settings keep their defaults.
GridColumn col(const QString& field, GridColumnKind kind, const QString& caption = {}) {
  GridColumn c;
  c.fieldName = field;
  c.kind = kind;
  c.caption = caption;
  return c;
}
}  // namespace

TEST(FilterCriteria, TextFormShowsNestingNegationAndTurkishValues) {
  // Nests a negated group inside an Or group inside the root, so that brackets, joins and negation
  // all show up in one text.
  const FC tree = FC::makeGroup(
      FilterJoin::And,
      {FC::condition("ADI", FilterOperator::BeginsWith, {QStringLiteral("Çağ'rı")}),
       FC::makeGroup(FilterJoin::Or,
                     {FC::condition("TUTAR", FilterOperator::GreaterEqual, {12.5}),
                      FC::makeGroup(FilterJoin::And,
                                    {FC::condition("SEHIR", FilterOperator::In, {QStringLiteral("İZMİR"), QStringLiteral("ANKARA")})},
                                    true)}),
       FC::condition("TARIH", FilterOperator::Between, {QDate(2024, 3, 1), QDate(2024, 3, 31)}),
       FC::condition("NOT", FilterOperator::IsNull)});
  // Only ADI gets a caption. For the other fields the function returns an empty string, and the
  // text must then fall back to the field name.
  const QString text = tree.toText([](const QString& f) { return f == "ADI" ? QStringLiteral("Adı") : QString(); });
  // The quote inside the value is doubled, nested groups get brackets while the root gets none,
  // and 12.5 is written with a decimal comma.
  EXPECT_EQ(text, QStringLiteral("Adı 'Çağ''rı' İLE BAŞLAR VE (TUTAR >= 12,5 VEYA DEĞİL (SEHIR ('İZMİR', 'ANKARA') "
                                 "İÇİNDE)) VE TARIH 01.03.2024 İLE 31.03.2024 ARASINDA VE NOT BOŞ"));
  // Fields come in the order in which the tree is walked, including those inside nested groups.
  EXPECT_EQ(tree.fields(), QStringList({"ADI", "TUTAR", "SEHIR", "TARIH", "NOT"}));
}

TEST(FilterCriteria, PruneDropsIncompleteConditionsAndEmptyGroups) {
  // Of the five children the first three must go: a null value, a Between with one bound, and a
  // group whose only condition has no field. Two remain.
  const FC tree = FC::makeGroup(
      FilterJoin::And,
      {FC::condition("ADI", FilterOperator::Equal, {QString()}),              // no value
       FC::condition("TUTAR", FilterOperator::Between, {1}),                  // one bound
       FC::makeGroup(FilterJoin::Or, {FC::condition("", FilterOperator::Equal, {1})}),
       FC::makeGroup(FilterJoin::Or, {FC::condition("SEHIR", FilterOperator::Equal, {QStringLiteral("X")})}),
       FC::condition("K", FilterOperator::IsNotNull)});
  const FC p = tree.pruned();
  ASSERT_TRUE(p.group);
  ASSERT_EQ(p.children.size(), 2u);
  EXPECT_EQ(p.children[0], FC::condition("SEHIR", FilterOperator::Equal, {QStringLiteral("X")}));  // lone child unwrapped
  EXPECT_EQ(p.children[1].op, FilterOperator::IsNotNull);
  // A negated group keeps its shell; an empty tree is an empty root group.
  const FC neg = FC::makeGroup(FilterJoin::And, {FC::condition("A", FilterOperator::Equal, {1})}, true).pruned();
  // A plain group with one child is unwrapped, as above, but doing that here would lose the
  // negation.
  EXPECT_TRUE(neg.group && neg.negated && neg.children.size() == 1);
  // Pruning has to work from the inside out: the outer group is empty only once the inner one has
  // been dropped.
  EXPECT_TRUE(FC::makeGroup(FilterJoin::Or, {FC::makeGroup(FilterJoin::And)}).pruned().isEmpty());
}

TEST(GridFormat, NumbersMoneyDatesAndBooleans) {
  // An empty format means the default of the column kind. Each raw value has a type or text form
  // of its own, so the same kind is tried with strings, numbers and dates.
  struct Case {
    QVariant raw;
    GridColumnKind kind;
    const char* format;
    const char* shown;
  } cases[] = {
      {QStringLiteral("1234567.125"), GridColumnKind::Money, "", "1.234.567,13"},   // decimal text, half up
      {QStringLiteral("-0.004"), GridColumnKind::Money, "", "0,00"},                  // no negative zero
      {0.1 + 0.2, GridColumnKind::Number, "", "0,3"},
      {qlonglong(1234), GridColumnKind::Number, "#,##0.00", "1.234,00"},
      {QStringLiteral("99.995"), GridColumnKind::Number, "0.##", "100"},
      {QStringLiteral("7.5"), GridColumnKind::Number, "#,##0 TL", "8 TL"},
      {QStringLiteral("2024-03-05 14:07:00"), GridColumnKind::Date, "dd.mm.yyyy", "05.03.2024"},
      {QStringLiteral("2024-03-05 14:07:00"), GridColumnKind::DateTime, "dd.mm.yyyy hh:mm", "05.03.2024 14:07"},
      {QStringLiteral("2024-03-05 14:07:00"), GridColumnKind::Time, "HH:MM", "14:07"},
      {QDate(2024, 12, 31), GridColumnKind::Date, "", "31.12.2024"},
      {1, GridColumnKind::Bool, "", "Evet"},
      {QStringLiteral("0"), GridColumnKind::Bool, "", "Hayır"},
      {QStringLiteral("Şükrü"), GridColumnKind::Text, "", "Şükrü"},
  };
  // The expected texts hold Turkish letters and are read as UTF-8; the formats are plain ASCII.
  // Rounding comes before trimming: 99.995 under "0.##" becomes 100.00 and then "100". In date
  // formats "mm" is the month after "dd" but the minutes after "hh".
  for (const Case& c : cases)
    EXPECT_EQ(GridFormat::displayText(c.raw, c.kind, QString::fromLatin1(c.format)), QString::fromUtf8(c.shown))
        << c.raw.toString().toStdString() << " " << c.format;
}

TEST(GridFormat, TypedInputReadsTurkishNumbersDatesAndTimes) {
  bool ok = false;
  // With the last argument true, the money calls here return decimal text with a point instead of
  // a double, so the amount picks up no binary rounding.
  EXPECT_EQ(GridFormat::parseInput("1.234,56", GridColumnKind::Money, &ok, true), QVariant(QStringLiteral("1234.56")));
  EXPECT_TRUE(ok);
  EXPECT_EQ(GridFormat::parseInput("12,5", GridColumnKind::Number, &ok), QVariant(12.5));
  // A number without a decimal part comes back as an integer, while "12,5" above becomes a double.
  EXPECT_EQ(GridFormat::parseInput("12", GridColumnKind::Number, &ok), QVariant(qlonglong(12)));
  EXPECT_EQ(GridFormat::parseInput("5.3.2024", GridColumnKind::Date, &ok), QVariant(QDate(2024, 3, 5)));
  EXPECT_EQ(GridFormat::parseInput("13:45", GridColumnKind::Time, &ok), QVariant(QTime(13, 45)));
  EXPECT_EQ(GridFormat::parseInput("Evet", GridColumnKind::Bool, &ok), QVariant(true));
  GridFormat::parseInput("12a", GridColumnKind::Number, &ok);
  EXPECT_FALSE(ok);
  // The shape is right but January has no day 32, so the calendar is checked as well.
  GridFormat::parseInput("32.01.2024", GridColumnKind::Date, &ok);
  EXPECT_FALSE(ok);
  // '.' only groups thousands by three: "1.000" is a thousand, "12.34" no number; money
  // takes at most the currency's two decimals.
  EXPECT_EQ(GridFormat::parseInput("1.000", GridColumnKind::Money, &ok, true), QVariant(QStringLiteral("1000")));
  EXPECT_TRUE(ok);
  EXPECT_EQ(GridFormat::parseInput("12.500", GridColumnKind::Number, &ok), QVariant(qlonglong(12500)));
  EXPECT_TRUE(ok);
  // Sign, thousands group and decimal comma together: the point is dropped and the comma becomes
  // the decimal mark.
  EXPECT_EQ(GridFormat::parseInput("-1.000,5", GridColumnKind::Number, &ok), QVariant(-1000.5));
  EXPECT_TRUE(ok);
  // Each breaks one rule: a group of two digits, short groups, three decimals, no digit at all
  // (twice), and a group of four digits.
  for (const char* bad : {"12.34", "1.00.0", "1,005", ",", "-", "1.0000"}) {
    GridFormat::parseInput(QString::fromLatin1(bad), GridColumnKind::Money, &ok, true);
    EXPECT_FALSE(ok) << bad;
  }
  // The grouping rule holds for plain numbers too, so "12.34" must not be read as 1234 or 12.34.
  GridFormat::parseInput("12.34", GridColumnKind::Number, &ok);
  EXPECT_FALSE(ok);
}

TEST(FilterRowSyntax, CellTextsBecomeConditionsAndBack) {
  const GridColumn text = col("ADI", GridColumnKind::Text);
  const GridColumn money = col("TUTAR", GridColumnKind::Money);
  const GridColumn date = col("TARIH", GridColumnKind::Date);
  // shownBack can differ from typed, because the text is rebuilt from the condition: "*ğü*"
  // returns as "%ğü%" and "<5.3.2024" as "<05.03.2024".
  struct Case {
    const GridColumn* column;
    const char* typed;
    FC expected;
    const char* shownBack;
  } cases[] = {
      {&text, "abc", FC::condition("ADI", FilterOperator::Equal, {QStringLiteral("abc")}), "abc"},
      {&text, "<>abc", FC::condition("ADI", FilterOperator::NotEqual, {QStringLiteral("abc")}), "<>abc"},
      {&text, "*ğü*", FC::condition("ADI", FilterOperator::Like, {QStringLiteral("%ğü%")}), "%ğü%"},
      {&text, "<>a%", FC::condition("ADI", FilterOperator::NotLike, {QStringLiteral("a%")}), "<>a%"},
      {&text, "=", FC::condition("ADI", FilterOperator::IsNull), "="},
      {&text, "<>", FC::condition("ADI", FilterOperator::IsNotNull), "<>"},
      {&text, "ANKARA;İZMİR", FC::condition("ADI", FilterOperator::In, {QStringLiteral("ANKARA"), QStringLiteral("İZMİR")}), "ANKARA;İZMİR"},
      {&money, ">=12,5", FC::condition("TUTAR", FilterOperator::GreaterEqual, {12.5}), ">=12,5"},
      {&money, "10..20", FC::condition("TUTAR", FilterOperator::Between, {qlonglong(10), qlonglong(20)}), "10..20"},
      {&date, "01.03.2024..31.03.2024",
       FC::condition("TARIH", FilterOperator::Between, {QDate(2024, 3, 1), QDate(2024, 3, 31)}), "01.03.2024..31.03.2024"},
      {&date, "<5.3.2024", FC::condition("TARIH", FilterOperator::Less, {QDate(2024, 3, 5)}), "<05.03.2024"},
  };
  for (const Case& c : cases) {
    bool ok = false;
    // ok starts false for each case, so parse itself must set it to true.
    const FC got = FilterRowSyntax::parse(QString::fromUtf8(c.typed), *c.column, &ok);
    EXPECT_TRUE(ok) << c.typed;
    EXPECT_EQ(got, c.expected) << c.typed << " -> " << got.toText().toStdString();
    // Formats the parsed result, not the expected one, so this checks the full way from cell text
    // to condition and back.
    EXPECT_EQ(FilterRowSyntax::format(got, *c.column), QString::fromUtf8(c.shownBack)) << c.typed;
  }
  // Starts true, so the refusal below has to clear it.
  bool ok = true;
  FilterRowSyntax::parse("abc", money, &ok);
  EXPECT_FALSE(ok) << "a text in a money column is refused, not sent as 0";
  // A blank cell means no filter and is not an error. ok is still false from the refusal, so the
  // next check shows that parse sets it again.
  EXPECT_TRUE(FilterRowSyntax::parse("  ", text, &ok).isEmpty());
  EXPECT_TRUE(ok);
}

TEST(GridLayout, RoundTripThroughAnIniFileKeepsEveryPart) {
  QTemporaryDir dir;
  const QString path = dir.filePath("FSTDDEV2.tnm");
  GridLayout l;
  // The order differs from that of the sort list and the summaries, and ID has a different flag,
  // so a part that is lost or mixed up shows.
  l.columns = {{"SEHIR", 90, true}, {"ADI", 140, true}, {"ID", 60, false}, {"TUTAR", 110, true}};
  l.sort = {{"SEHIR", Qt::DescendingOrder}, {"TUTAR", Qt::DescendingOrder}, {"ADI", Qt::AscendingOrder}};
  l.groupFields = {"SEHIR"};
  // TUTAR has two summaries in different positions; in the file neither may overwrite the other.
  l.summaries = {{"TUTAR", GridSummaryKind::Sum, GridSummaryPosition::Footer, "#,##0.00"},
                 {"TUTAR", GridSummaryKind::Average, GridSummaryPosition::GroupRow, ""},
                 {"ID", GridSummaryKind::Count, GridSummaryPosition::GroupFooter, ""}};
  l.footerVisible = true;
  l.groupFootersVisible = true;
  {
    IniFile ini(path);
    // The file does not exist yet, and loading a missing file succeeds with no sections.
    ASSERT_TRUE(ini.load());
    ini.writeString("DBD", "ADI.Width", "55");  // another view's section stays
    l.save(ini, "DBG");
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
  }
  // A second object reads the saved file, so nothing can pass merely because the first one still
  // holds it in memory.
  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  GridLayout back;
  ASSERT_TRUE(back.load(ini, "dbg")) << "section names ignore case";
  EXPECT_EQ(back.columns, l.columns);
  EXPECT_EQ(back.sort, l.sort);
  EXPECT_EQ(back.groupFields, l.groupFields);
  EXPECT_EQ(back.summaries.size(), 3);
  // Looks each summary up instead of comparing lists, so the order is not checked here and a
  // failure names the field.
  for (const GridSummaryItem& s : l.summaries) EXPECT_TRUE(back.summaries.contains(s)) << s.field.toStdString();
  EXPECT_TRUE(back == l);
  EXPECT_EQ(ini.readString("DBD", "ADI.Width"), "55");
  // Sort positions count from zero: TUTAR is the second sort key. These two checks pin the key
  // names and numbers that stored layouts depend on.
  EXPECT_EQ(ini.readString("DBG", "TUTAR.SortIndex"), "1");
  EXPECT_EQ(ini.readString("DBG", "TUTAR.Summary.FooterKind"), "1");
  GridLayout none;
  // A section the file does not have makes load return false, which lets a caller tell "no layout
  // saved" from a loaded one.
  EXPECT_FALSE(none.load(ini, "RDBD"));
}
