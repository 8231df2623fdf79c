// The list's criteria trees as SQL: golden SQL Server texts, and the same builder run on
// SQLite against rows with Turkish letters, NULLs, dates with times and decimals.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QTime>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "forms/std/FilterCriteriaToSQL.h"
#include "platform/os/Clock.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"
#include "tests/support/YazilanMetinler.h"

namespace {

using FC = FilterCriteria;
using Op = FilterOperator;
using T = FiltreAlani::Tur;

// Field names go through fromLatin1, so they must stay plain ASCII. The values default to an empty
// list because the null tests, such as Op::IsNull on F, carry none.
FC cond(const char* f, Op op, const QVariantList& v = {}) { return FC::condition(QString::fromLatin1(f), op, v); }
FC andOf(std::vector<FC> c, bool neg = false) { return FC::makeGroup(FilterJoin::And, std::move(c), neg); }
FC orOf(std::vector<FC> c, bool neg = false) { return FC::makeGroup(FilterJoin::Or, std::move(c), neg); }

// Field resolver handed to the SQL builder in both halves of the tests. The name is upper-cased
// first, so the lookup is case-insensitive, and the type it returns decides how a value is
// written: 12 on TUTAR gives "= 12", while "abc" on NAME gives a LIKE.
std::optional<FiltreAlani> alan(const QString& name) {
  static const QHash<QString, T> types{{"NAME", T::Metin},  {"MADI1", T::Metin}, {"A", T::Metin},
                                       {"B", T::Metin},     {"C", T::Metin},     {"F", T::Metin},
                                       {"ADI", T::Metin},   {"AKTIF", T::Mantiksal}, {"TUTAR", T::Sayi},
                                       {"TARIH", T::Tarih}, {"SAAT", T::Saat},   {"ID", T::Sayi}};
  FiltreAlani a;
  a.Adi = name.toUpper();
  // A lookup with a single key. The condition is put on ADI inside a subquery and the outer row is
  // matched by KARTTURID, giving "KARTTURID IN (SELECT KARTTURID FROM KARTTURU WHERE ...)".
  if (a.Adi == QLatin1String("KARTTURU")) {
    a.Lookup = true;
    a.KeyFields = QStringLiteral("KARTTURID");
    a.LookupTable = QStringLiteral("KARTTURU");
    a.LookupKeyFields = QStringLiteral("KARTTURID");
    a.LookupResultField = QStringLiteral("ADI");
    return a;
  }
  // A lookup with two keys, separated by a semicolon. The expected text is an EXISTS that compares
  // the keys pair by pair, so both lists must name the same number of fields in the same order.
  if (a.Adi == QLatin1String("ODA")) {
    a.Lookup = true;
    a.KeyFields = QStringLiteral("OTELKODU;ODANO");
    a.LookupTable = QStringLiteral("ODALAR");
    a.LookupKeyFields = QStringLiteral("OTELKODU;ODANO");
    a.LookupResultField = QStringLiteral("ODAADI");
    return a;
  }
  // An unknown field has no type to format a value by. The empty result is what makes the
  // condition on YOK end in an EError instead of reaching the SQL text.
  if (!types.contains(a.Adi)) return std::nullopt;
  a.tur = types.value(a.Adi);
  return a;
}

// Only the dialect is kept between calls; the builder is made anew for each tree, so no text or
// state carries over from one case to the next. REZKISI is the outer table's name, which shows up
// in the composite lookup as LK.ODANO=REZKISI.ODANO.
QString sqlServer(const FC& tree) {
  static auto d = SqlDialect::create(SqlEngine::SqlServer);
  FilterCriteriaToSQL b(*d, alan, QStringLiteral("REZKISI"));
  return b.Metin(tree);
}

// The texts are compared character by character, including the leading space before a condition
// and the two spaces before LIKE. A change in spacing alone therefore fails here, even when the
// SQL means the same.
TEST(StdFilterSql, SqlServerTextsOfTheCriteriaTrees) {
  const QDate d(2026, 3, 15);
  struct Case {
    const char* what;
    FC tree;
    QString sql;
  } const cases[] = {
      {"text equal is a prefix search", andOf({cond("NAME", Op::Equal, {"abc"})}), " (NAME  LIKE N'abc%')"},
      {"guest name is a contains search", andOf({cond("MADI1", Op::Equal, {"abc"})}), " (MADI1  LIKE N'%abc%')"},
      {"not equal keeps its operator", andOf({cond("NAME", Op::NotEqual, {"abc"})}), " (NAME <>'abc')"},
      {"less keeps its meaning", andOf({cond("NAME", Op::Less, {"m"})}), " (NAME <'m')"},
      {"at least keeps its meaning", andOf({cond("NAME", Op::GreaterEqual, {"m"})}), " (NAME >='m')"},
      {"quotes stay data", andOf({cond("NAME", Op::Equal, {"a'b"})}), " (NAME  LIKE N'a''b%')"},
      {"null test", andOf({cond("F", Op::IsNull)}), " (F IS NULL)"},
      {"not-null test", andOf({cond("F", Op::IsNotNull)}), " (F IS NOT NULL)"},
      {"boolean true", andOf({cond("AKTIF", Op::Equal, {true})}), " (AKTIF <> 0)"},
      {"boolean false", andOf({cond("AKTIF", Op::Equal, {false})}), " (AKTIF = 0)"},
      {"number compares the number", andOf({cond("TUTAR", Op::Equal, {12})}), " (TUTAR = 12)"},
      {"number with a decimal comma", andOf({cond("TUTAR", Op::Greater, {"12,5"})}), " (TUTAR > 12.5)"},
      {"number between", andOf({cond("TUTAR", Op::Between, {10, 20.5})}), " (TUTAR BETWEEN 10 AND 20.5)"},
      {"or list", orOf({cond("A", Op::Equal, {"x"}), cond("B", Op::Equal, {"y"})}),
       " (A  LIKE N'x%') OR  (B  LIKE N'y%')"},
      {"nested group after an item",
       andOf({cond("A", Op::Equal, {"x"}), orOf({cond("B", Op::Equal, {"y"}), cond("C", Op::Equal, {"z"})})}),
       " (A  LIKE N'x%') AND ( (B  LIKE N'y%') OR  (C  LIKE N'z%'))"},
      {"nested group first keeps its own join",
       andOf({orOf({cond("B", Op::Equal, {"y"}), cond("C", Op::Equal, {"z"})}), cond("A", Op::Equal, {"x"})}),
       "( (B  LIKE N'y%') OR  (C  LIKE N'z%')) AND  (A  LIKE N'x%')"},
      {"negated root", andOf({cond("A", Op::Equal, {"x"}), cond("B", Op::Equal, {"y"})}, true),
       "NOT ( (A  LIKE N'x%') AND  (B  LIKE N'y%'))"},
      {"negated nested group is wrapped",
       andOf({cond("A", Op::Equal, {"x"}), orOf({cond("B", Op::Equal, {"y"}), cond("C", Op::Equal, {"z"})}, true)}),
       " (A  LIKE N'x%') AND NOT ( (B  LIKE N'y%') OR  (C  LIKE N'z%'))"},
      {"date equal covers the whole day", andOf({cond("TARIH", Op::Equal, {d})}),
       " (TARIH >= '2026-03-15' AND TARIH < '2026-03-16')"},
      {"date between", andOf({cond("TARIH", Op::Between, {QDate(2026, 3, 1), QDate(2026, 3, 31)})}),
       " (TARIH BETWEEN '2026-03-01' AND '2026-03-31')"},
      {"date after", andOf({cond("TARIH", Op::Greater, {d})}), " (TARIH> '2026-03-15')"},
      {"time", andOf({cond("SAAT", Op::GreaterEqual, {QTime(14, 30)})}),
       " ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5)>= '14:30')"},
      {"midnight leaves no dangling join", andOf({cond("SAAT", Op::Equal, {QTime(0, 0)}), cond("A", Op::Equal, {"x"})}),
       " (A  LIKE N'x%')"},
      {"in list", andOf({cond("NAME", Op::In, {"a", "b"})}), " (NAME IN ('a', 'b'))"},
      {"lookup field", andOf({cond("KARTTURU", Op::Equal, {"abc"})}),
       "(KARTTURID IN (SELECT KARTTURID FROM KARTTURU WHERE  (ADI  LIKE N'abc%') )) "},
      {"composite lookup keys are split", andOf({cond("ODA", Op::Equal, {"Deniz"})}),
       " EXISTS (SELECT 1 FROM ODALAR LK WHERE LK.OTELKODU=REZKISI.OTELKODU AND LK.ODANO=REZKISI.ODANO AND  (ODAADI  LIKE "
       "N'Deniz%')) "},
      {"empty tree", andOf({}), ""},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the trace names
  // the case that failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sqlServer(c.tree), c.sql);
  }
}

TEST(StdFilterSql, RefusesWhatWouldNotBeData) {
  // The text starts with a valid number, so reading just its leading digits would accept it. A
  // number field has to refuse a value unless all of it is a number.
  EXPECT_THROW(sqlServer(andOf({cond("TUTAR", Op::Equal, {"12 OR 1=1"})})), EError);
  EXPECT_THROW(sqlServer(andOf({cond("YOK", Op::Equal, {"x"})})), EError);
  EXPECT_THROW(sqlServer(andOf({cond("TARIH", Op::Equal, {"dün"})})), EError);
}

// Typed values in the criteria read the table of typed texts as every other place does.
TEST(StdFilterSql, TypedDatesNumbersAndChecksReadAsEverywhere) {
  // The clock is fixed before any text is read, so the dates expected by the table do not depend
  // on the day the test runs.
  Clock::set(YazilanMetinler::kBugun);
  static auto d = SqlDialect::create(SqlEngine::SqlServer);
  for (const YazilanMetinler::Tarih& c : YazilanMetinler::kTarihler) {
    SCOPED_TRACE(c.yazilan);
    const FC tree = andOf({cond("TARIH", Op::Greater, {QString::fromUtf8(c.yazilan)})});
    // An invalid date in the table marks a text that must be refused. For the others the dialect
    // writes the expected literal, so 15 March 2026 is expected as " (TARIH> '2026-03-15')".
    if (c.tarih.isValid())
      EXPECT_EQ(sqlServer(tree), " (TARIH> " + d->dateLiteral(c.tarih) + ")");
    else
      EXPECT_THROW(sqlServer(tree), EError);
  }
  for (const YazilanMetinler::TarihSaat& c : YazilanMetinler::kTarihSaatler) {
    SCOPED_TRACE(c.yazilan);
    const FC tree = andOf({cond("TARIH", Op::Greater, {QString::fromUtf8(c.yazilan)})});
    // Only the day of a typed date and time is expected in the condition: a text read as
    // 2026-03-15 14:30 compares with '2026-03-15'.
    if (c.deger.isValid())
      EXPECT_EQ(sqlServer(tree), " (TARIH> " + d->dateLiteral(c.deger.date()) + ")");
    else
      EXPECT_THROW(sqlServer(tree), EError);
  }
  for (const YazilanMetinler::Sayi& c : YazilanMetinler::kSayilar) {
    SCOPED_TRACE(c.yazilan);
    const FC tree = andOf({cond("TUTAR", Op::Equal, {QString::fromUtf8(c.yazilan)})});
    // A null sql marks a text that is not a number. Otherwise the table holds the exact SQL
    // spelling, with a decimal point.
    if (c.sql)
      EXPECT_EQ(sqlServer(tree), QStringLiteral(" (TUTAR = ") + QString::fromLatin1(c.sql) + ")");
    else
      EXPECT_THROW(sqlServer(tree), EError);
  }
  // There is no refusal branch for checks: each text in this table has to read as true or false.
  for (const YazilanMetinler::Mantiksal& c : YazilanMetinler::kMantiksallar) {
    SCOPED_TRACE(c.yazilan);
    EXPECT_EQ(sqlServer(andOf({cond("AKTIF", Op::Equal, {QString::fromUtf8(c.yazilan)})})),
              c.deger ? " (AKTIF <> 0)" : " (AKTIF = 0)");
  }
  // The clock is process-wide, so a value left here would reach the tests that run next. A failed
  // EXPECT above does not skip this line.
  Clock::set({});
}

class StdFilterSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data module is set up before the table is filled, since ids() queries through FSDM->DB.
    sdm->DataModuleCreate();
    // The Turkish collation on ADI is what lets the prefix "ış" find both 'Işık' and 'ışıl'.
    SqlExec(home.companyDb(),
            QStringLiteral("CREATE TABLE FTEST (ID INTEGER PRIMARY KEY, ADI TEXT COLLATE TURKISH_CI_AS, TUTAR NUMERIC(18,2), "
                           "TARIH DATETIME, AKTIF BIT, SAAT TEXT)"));
    // Rows 1 and 2 share a day, one with a time and one at midnight, and their amounts 12.99 and
    // 12 would be equal if cut to integers. Row 4 is NULL in most columns, and row 5 lies late on
    // the last day of the month.
    SqlExec(home.companyDb(), QString::fromUtf8(
                                  "INSERT INTO FTEST VALUES (1,'Işık',12.99,'2026-03-15 14:30:00',1,'14:30:00'),"
                                  "(2,'ışıl',12,'2026-03-15 00:00:00',0,'08:00:00'),"
                                  "(3,'İnci',NULL,'2026-03-16 09:00:00',1,'09:00:00'),"
                                  "(4,NULL,5.5,NULL,NULL,NULL),"
                                  "(5,'Çiçek',100,'2026-03-31 23:59:00',0,'23:59:00')"));
  }
  // Runs the tree through the dialect of the open database and returns the matching keys. They are
  // sorted by ID so that the lists can be compared directly.
  QList<int> ids(const FC& tree) {
    FilterCriteriaToSQL b(FSDM->DB->dialect(), alan, QStringLiteral("FTEST"));
    const QString w = b.Metin(tree);
    // An empty tree gives an empty text, and a bare WHERE would be a syntax error, so the word is
    // added only when there is a condition.
    QSqlQuery q = FSDM->DB->Exec(QStringLiteral("SELECT ID FROM FTEST") + (w.isEmpty() ? QString() : " WHERE " + w) +
                                 QStringLiteral(" ORDER BY ID"));
    QList<int> out;
    while (q.next()) out << q.value(0).toInt();
    return out;
  }
  // Declared before sdm on purpose: members are built in order and destroyed in reverse, so the
  // home directory exists for as long as the data module does.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
};

TEST_F(StdFilterSqlite, TreesSelectTheRowsSqlServerWould) {
  const QDate d(2026, 3, 15);
  // "date between" ends at midnight of 16 March, so row 3 at 09:00 that day is left out. In
  // "negated or" rows 1 and 3 are active and row 5 has 100, above 50. For row 4 the inner test is
  // NULL, and NOT NULL is still not true, which leaves row 2.
  struct Case {
    const char* what;
    FC tree;
    QList<int> rows;
  } const cases[] = {
      {"Turkish prefix, either case", andOf({cond("ADI", Op::Equal, {QString::fromUtf8("ış")})}), {1, 2}},
      {"dotted capital I", andOf({cond("ADI", Op::Equal, {QString::fromUtf8("inc")})}), {3}},
      {"a number is not cut to an integer", andOf({cond("TUTAR", Op::Equal, {12})}), {2}},
      {"decimals compare exactly", andOf({cond("TUTAR", Op::Greater, {"12,5"})}), {1, 5}},
      {"number between", andOf({cond("TUTAR", Op::Between, {5, 12.99})}), {1, 2, 4}},
      {"date equal with a time part", andOf({cond("TARIH", Op::Equal, {d})}), {1, 2}},
      {"date not equal", andOf({cond("TARIH", Op::NotEqual, {d})}), {3, 5}},
      {"date between as the server", andOf({cond("TARIH", Op::Between, {d, d.addDays(1)})}), {1, 2}},
      {"null", andOf({cond("ADI", Op::IsNull)}), {4}},
      {"not null", andOf({cond("TUTAR", Op::IsNotNull)}), {1, 2, 4, 5}},
      {"boolean true", andOf({cond("AKTIF", Op::Equal, {true})}), {1, 3}},
      {"boolean false", andOf({cond("AKTIF", Op::Equal, {false})}), {2, 5}},
      {"time", andOf({cond("SAAT", Op::GreaterEqual, {QTime(9, 0)})}), {1, 3, 5}},
      {"less on a text", andOf({cond("ADI", Op::Less, {"C"})}), {}},
      {"or of and", orOf({andOf({cond("AKTIF", Op::Equal, {true}), cond("TUTAR", Op::IsNull)}), cond("ID", Op::Equal, {5})}),
       {3, 5}},
      {"negated or", andOf({orOf({cond("AKTIF", Op::Equal, {true}), cond("TUTAR", Op::Greater, {50})}, true)}), {2}},
      {"in list of numbers", andOf({cond("ID", Op::In, {2, 4})}), {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ids(c.tree), c.rows);
  }
}

}  // namespace
