// The viewer's grid filter and sort as SQL: the texts SQL Server receives, and the same
// filters run on SQLite over a real table.
#include "core/data/DDSet.h"
#include "platform/os/Clock.h"
#include "platform/sql/SqlDialect.h"
#include "reporttool/viewer/ViewerGridSql.h"
#include "tests/reporttool/ReportToolFixture.h"
#include "tests/support/YazilanMetinler.h"

namespace {

// The field type, not the value, picks the SQL form of a condition. TARIH and SAAT share
// ftDateTime, so only the "HH:MM" format makes SAAT compare as a time of day. Names not listed,
// such as ADI and MUSTERI ADI, fall through to text.
FilterField fieldOf(const QString& f) {
  if (f == "AKTIF") return {ftBoolean, {}};
  if (f == "TARIH") return {ftDateTime, {}};
  if (f == "SAAT") return {ftDateTime, "HH:MM"};
  if (f == "TUTAR") return {ftFloat, {}};
  if (f == "ADET") return {ftInteger, {}};
  return {ftWideString, {}};
}

using FC = FilterCriteria;

TEST(ViewerGridSql, SqlServerTexts) {
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  const auto sql = [&](const FC& f) { return ApplyGridFilterToSql(f, fieldOf, *ss); };
  const auto root = [](std::vector<FC> c, FilterJoin j = FilterJoin::And, bool neg = false) {
    return FC::makeGroup(j, std::move(c), neg);
  };
  EXPECT_EQ(sql(root({})), "");
  // Equal on text is a prefix match while NotEqual compares the whole value, so the two are not
  // opposites: a row holding ABCD passes both.
  EXPECT_EQ(sql(root({FC::condition("ADI", FilterOperator::Equal, {"ABC"})})), " (ADI  LIKE  'ABC%')");
  EXPECT_EQ(sql(root({FC::condition("ADI", FilterOperator::NotEqual, {"ABC"})})), " (ADI <> 'ABC')");
  // True is tested as non-zero and false as equal to '0', so a NULL passes neither.
  EXPECT_EQ(sql(root({FC::condition("AKTIF", FilterOperator::Equal, {true})})), " (AKTIF <> 0 )");
  EXPECT_EQ(sql(root({FC::condition("AKTIF", FilterOperator::Equal, {false})})), " (AKTIF = '0')");
  EXPECT_EQ(sql(root({FC::condition("ADI", FilterOperator::Equal, {"False Bay"})})), " (ADI  LIKE  'False Bay%')")
      << "a value is no boolean word";
  // The typed decimal comma becomes a point and the number goes into the SQL without quotes. Text
  // that is not wholly a number must therefore raise EError and never become part of the
  // statement.
  EXPECT_EQ(sql(root({FC::condition("TUTAR", FilterOperator::Equal, {"12,5"})})), " (TUTAR = 12.5)");
  EXPECT_THROW(sql(root({FC::condition("TUTAR", FilterOperator::Equal, {"1 OR 1=1"})})), EError);
  EXPECT_EQ(sql(root({FC::condition("TARIH", FilterOperator::Equal, {QDate(2021, 3, 5)})})), " (TARIH= '2021-03-05')");
  // Midnight on a time field yields no condition at all, so the filter comes out empty instead of
  // selecting 00:00.
  EXPECT_EQ(sql(root({FC::condition("SAAT", FilterOperator::Equal, {QTime(0, 0)})})), "");
  // Style 8 gives hh:mm:ss and the first five characters keep hh:mm, so a stored 13:45:30 also
  // equals 13:45.
  EXPECT_EQ(sql(root({FC::condition("SAAT", FilterOperator::Equal, {QTime(13, 45)})})),
            " ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5)= '13:45')");
  // NOT stands before a parenthesis around the whole joined group, so it negates the AND and not
  // just the first condition.
  EXPECT_EQ(sql(root({FC::condition("ADI", FilterOperator::Equal, {"A"}), FC::condition("ADET", FilterOperator::Greater, {1})},
                     FilterJoin::And, true)),
            "NOT ( (ADI  LIKE  'A%') AND  (ADET > '1'))");
  EXPECT_EQ(sql(root({FC::condition("ADI", FilterOperator::Between, {"a", "c"})})), " (ADI BETWEEN 'a' AND 'c')");
  EXPECT_EQ(sql(root({FC::condition("ADI", FilterOperator::In, {"a", "b", "c"})})), " (ADI IN ('a','b','c'))");
  // An inner group keeps its own join and negation: OR applies inside its parentheses, while the
  // outer AND links it to ADET.
  EXPECT_EQ(sql(root({FC::condition("ADET", FilterOperator::Equal, {1}),
                      root({FC::condition("ADI", FilterOperator::Equal, {"x"}), FC::condition("ADI", FilterOperator::Equal, {"y"})},
                           FilterJoin::Or, true)})),
            " (ADET = '1') AND  NOT ( (ADI  LIKE  'x%') OR  (ADI  LIKE  'y%'))");
  EXPECT_EQ(sql(root({FC::condition("MUSTERI ADI", FilterOperator::IsNull)})), " ([MUSTERI ADI] IS NULL)");
  EXPECT_EQ(GridSortingChanged({{"A", Qt::AscendingOrder}, {"B", Qt::DescendingOrder}}, *ss), "A,B DESC");
  // The query is wrapped as a derived table, and WHERE 1=1 lets the filter be appended with AND.
  // Without a filter the WHERE is dropped; with no sort either, the query stays unwrapped and
  // gains only a trailing space.
  EXPECT_EQ(QAdoBeforeOpen("SELECT * FROM T", " (A = '1')", "A"),
            "SELECT TOP 100 PERCENT * FROM (SELECT * FROM T) T WHERE 1=1 AND  (A = '1')  ORDER BY A");
  EXPECT_EQ(QAdoBeforeOpen("SELECT * FROM T", "", "A DESC"), "SELECT TOP 100 PERCENT * FROM (SELECT * FROM T) T  ORDER BY A DESC");
  EXPECT_EQ(QAdoBeforeOpen("SELECT * FROM T", "", ""), "SELECT * FROM T ");
}

// Typed values in the viewer's grid filter read the table of typed texts as every other
// place does.
TEST(ViewerGridSql, TypedDatesNumbersAndChecksReadAsEverywhere) {
  // Pins today to the day the table's expected dates are based on, so the results do not depend on
  // when the test runs.
  Clock::set(YazilanMetinler::kBugun);
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  const auto sql = [&](const char* field, const char* typed) {
    return ApplyGridFilterToSql(FC::makeGroup(FilterJoin::And, {FC::condition(field, FilterOperator::Greater,
                                                                              {QString::fromUtf8(typed)})}),
                                fieldOf, *ss);
  };
  // An invalid expected date marks a text that must be refused with EError.
  for (const YazilanMetinler::Tarih& c : YazilanMetinler::kTarihler) {
    SCOPED_TRACE(c.yazilan);
    if (c.tarih.isValid())
      EXPECT_EQ(sql("TARIH", c.yazilan), " (TARIH> " + SqlDateLiteral(c.tarih, *ss) + ")");
    else
      EXPECT_THROW(sql("TARIH", c.yazilan), EError);
  }
  // Only the date part of a typed date and time reaches the SQL; the hour is dropped.
  for (const YazilanMetinler::TarihSaat& c : YazilanMetinler::kTarihSaatler) {
    SCOPED_TRACE(c.yazilan);
    if (c.deger.isValid())
      EXPECT_EQ(sql("TARIH", c.yazilan), " (TARIH> " + SqlDateLiteral(c.deger.date(), *ss) + ")");
    else
      EXPECT_THROW(sql("TARIH", c.yazilan), EError);
  }
  // A null sql pointer marks text that is not accepted as a number.
  for (const YazilanMetinler::Sayi& c : YazilanMetinler::kSayilar) {
    SCOPED_TRACE(c.yazilan);
    if (c.sql)
      EXPECT_EQ(sql("TUTAR", c.yazilan), QStringLiteral(" (TUTAR > ") + QString::fromLatin1(c.sql) + ")");
    else
      EXPECT_THROW(sql("TUTAR", c.yazilan), EError);
  }
  for (const YazilanMetinler::Mantiksal& c : YazilanMetinler::kMantiksallar) {
    SCOPED_TRACE(c.yazilan);
    EXPECT_EQ(ApplyGridFilterToSql(FC::makeGroup(FilterJoin::And, {FC::condition("AKTIF", FilterOperator::Equal,
                                                                                 {QString::fromUtf8(c.yazilan)})}),
                                   fieldOf, *ss),
              c.deger ? " (AKTIF <> 0 )" : " (AKTIF = '0')");
  }
  // Clears the pinned day so that it does not carry over into tests run later in the same process.
  Clock::set({});
}

using ViewerGridSqlite = ReportToolFixture;

TEST_F(ViewerGridSqlite, FiltersGiveTheRightRows) {
  SqlExec(home.companyDb(), "CREATE TABLE V (ADI NVARCHAR(20), AKTIF BIT, TARIH DATETIME, SAAT DATETIME, TUTAR FLOAT, ADET INT)");
  // ADET numbers the rows and is the only value set in row 4, which shows how each filter treats
  // NULL. SAAT values share one day, so they differ only in time.
  SqlExec(home.companyDb(), "INSERT INTO V VALUES ('False Bay',1,'2021-03-05 00:00:00','1899-12-30 13:45:00',12.5,1),"
                            "('Ali',0,'2021-03-06 00:00:00','1899-12-30 00:00:00',3,2),"
                            "('Ayşe',1,'2021-03-05 00:00:00','1899-12-30 09:00:00',1234.5,3),(NULL,NULL,NULL,NULL,NULL,4)");
  // Runs a filter the whole way, from criteria through SQL to an opened dataset, and returns the
  // matching ADET values. Sorting by ADET fixes their order, so the joined text can be compared
  // directly.
  const auto rows = [&](const FC& f) {
    const QString where = ApplyGridFilterToSql(f, fieldOf, sdm->DB->dialect());
    TDDSet q;
    q.SetConnection(sdm->DB);
    q.CommandText = QAdoBeforeOpen("SELECT * FROM V", where, "ADET");
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName("ADET")->AsString();
    return out.join(',');
  };
  const auto root = [](std::vector<FC> c, FilterJoin j = FilterJoin::And, bool neg = false) {
    return FC::makeGroup(j, std::move(c), neg);
  };
  EXPECT_EQ(rows(root({FC::condition("ADI", FilterOperator::Equal, {"False Bay"})})), "1");
  EXPECT_EQ(rows(root({FC::condition("AKTIF", FilterOperator::Equal, {true})})), "1,3");
  EXPECT_EQ(rows(root({FC::condition("AKTIF", FilterOperator::Equal, {false})})), "2");
  EXPECT_EQ(rows(root({FC::condition("TARIH", FilterOperator::Equal, {QDate(2021, 3, 5)})})), "1,3");
  EXPECT_EQ(rows(root({FC::condition("SAAT", FilterOperator::Equal, {QTime(13, 45)})})), "1");
  EXPECT_EQ(rows(root({FC::condition("TUTAR", FilterOperator::Equal, {"12,5"})})), "1");
  EXPECT_EQ(rows(root({FC::condition("ADI", FilterOperator::In, {"Ali", "Ayşe"})})), "2,3");
  // Both names lie between the bounds since "l" and "y" come before "z"; no wildcard is involved.
  EXPECT_EQ(rows(root({FC::condition("ADI", FilterOperator::Between, {"Al", "Az"})})), "2,3");
  // Only row 3 meets both conditions, as row 2 fails 2 > 2. Row 4 is still missing from the
  // negated result: its NULL name makes the AND unknown, and NOT leaves it unknown.
  EXPECT_EQ(rows(root({FC::condition("ADI", FilterOperator::Equal, {"A"}), FC::condition("ADET", FilterOperator::Greater, {2})},
                      FilterJoin::And, true)),
            "1,2");
  // The row without a name, and that row only.
  EXPECT_EQ(rows(root({FC::condition("ADI", FilterOperator::IsNull)})), "4");
}

}  // namespace
