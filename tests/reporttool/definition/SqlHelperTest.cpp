// The report tool's SQL routines: wrappers, sort order, captions, GUIDs and the
// business-date macro.
#include <gtest/gtest.h>

#include "platform/sql/SqlDialect.h"
#include "reporttool/definition/FilterWhere.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "tests/support/TempHome.h"

namespace {

// Stands in for a filter frame with a condition fixed by the test. An empty text plays the filter
// in which nothing was entered.
struct FixedWhere : FilterWhere {
  QString w;
  explicit FixedWhere(QString s) : w(std::move(s)) {}
  QString GetWhere() override { return w; }
};

TEST(ReportSqlHelper, WrapsTheFilterAndTheOrder) {
  // The result goes into r, which every call overwrites. Without a condition, from an empty filter
  // or a null one, the statement comes back unwrapped, and an empty sort order does the same.
  QString r;
  FixedWhere none(QString{});
  WrapSqlWithFilter("SELECT * FROM T", &none, r);
  EXPECT_EQ(r, "SELECT * FROM T");
  WrapSqlWithFilter("SELECT * FROM T", nullptr, r);
  EXPECT_EQ(r, "SELECT * FROM T");
  FixedWhere w("A = 1");
  WrapSqlWithFilter("SELECT * FROM T", &w, r);
  EXPECT_EQ(r, "SELECT TOP 100 PERCENT * FROM (SELECT * FROM T) T WHERE A = 1 ");
  WrapSqlWithOrderBy("SELECT * FROM T", "A DESC ,B", r);
  EXPECT_EQ(r, "SELECT TOP 100 PERCENT * FROM (SELECT * FROM T) T ORDER BY A DESC ,B");
  WrapSqlWithOrderBy("SELECT * FROM T", "", r);
  EXPECT_EQ(r, "SELECT * FROM T");
}

// A last line ending in a line comment gets a line break, so the wrapper's closing part
// is no comment; a dash inside a text or a comment already closed changes nothing.
TEST(ReportSqlHelper, TrailingLineCommentDoesNotSwallowTheWrapper) {
  FixedWhere w("A = 1");
  QString r;
  WrapSqlWithFilter("SELECT * FROM T -- all rows", &w, r);
  EXPECT_EQ(r, "SELECT TOP 100 PERCENT * FROM (SELECT * FROM T -- all rows\r\n) T WHERE A = 1 ");
  WrapSqlWithOrderBy("SELECT * FROM T -- x", "A", r);
  EXPECT_EQ(r, "SELECT TOP 100 PERCENT * FROM (SELECT * FROM T -- x\r\n) T ORDER BY A");
  // The dashes sit in a text, in a comment its own line break has closed, in a bracketed name and
  // in a block comment. None of them reaches the end of the statement, so no line break may be
  // added.
  for (const char* sql : {"SELECT '--' AS A FROM T", "SELECT * FROM T -- x\r\n", "SELECT [a--b] FROM T",
                          "SELECT * FROM T /* -- */"}) {
    EXPECT_FALSE(EndsInLineComment(sql)) << sql;
    WrapSqlWithFilter(sql, &w, r);
    EXPECT_EQ(r, QStringLiteral("SELECT TOP 100 PERCENT * FROM (%1) T WHERE A = 1 ").arg(sql));
  }
}

TEST(ReportSqlHelper, OrderByFollowsSortIndexAndQuotesOddNames) {
  ReportGridView v;
  // Order 1 sorts upwards, 2 adds DESC and 0 leaves the column out. The index, not the order of
  // creation, decides the place in the list.
  const auto add = [&](const QString& f, int order, int index) {
    ReportGridColumn* c = v.CreateColumn();
    c->FieldName = f;
    c->SortOrder = order;
    c->SortIndex = index;
  };
  QString order;
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  GetGridOrderBy(&v, order, ss.get());
  EXPECT_EQ(order, "");
  add("B", 1, 1);
  add("A", 2, 0);
  add("C", 0, -1);
  GetGridOrderBy(&v, order, ss.get());
  // B was created first but has index 1, so A with index 0 leads; C is unsorted and missing.
  EXPECT_EQ(order, "A DESC ,B");
  add("MUSTERI ADI", 1, 2);
  add("X]Y", 1, 3);
  GetGridOrderBy(&v, order, ss.get());
  // A blank or a bracket in the name calls for quoting. SQL Server closes a quoted name at ], so
  // the one inside is doubled: X]Y becomes [X]]Y].
  EXPECT_EQ(order, "A DESC ,B,[MUSTERI ADI],[X]]Y]");
  const auto lite = SqlDialect::create(SqlEngine::Sqlite);
  GetGridOrderBy(&v, order, lite.get());
  // With double quotes as delimiters the bracket is an ordinary character and stays single.
  EXPECT_EQ(order, "A DESC ,B,\"MUSTERI ADI\",\"X]Y\"");
  // Twelve sorted columns come in the order of their sort indexes.
  ReportGridView t;
  for (int i = 0; i < 12; ++i) {
    ReportGridColumn* c = t.CreateColumn();
    c->FieldName = QStringLiteral("F%1").arg(i);
    c->SortOrder = 1;
    // 5 and 12 share no factor, so the indexes 0 to 11 each occur once, out of step with creation:
    // F1 gets 5, F2 gets 10, F5 gets 1. The two-digit values matter, since a comparison as text
    // would put 10 before 2.
    c->SortIndex = (i * 5) % 12;
  }
  GetGridOrderBy(&t, order, ss.get());
  QStringList expect(12);
  for (int i = 0; i < 12; ++i) expect[(i * 5) % 12] = QStringLiteral("F%1").arg(i);
  EXPECT_EQ(order, expect.join(','));
}

TEST(ReportSqlHelper, PrettifiesFieldNames) {
  // Underscores become blanks, a letter at the start or after a blank is a capital, and the others
  // are lowered within ASCII alone. That is why the second Ü of ÜRÜN stays large in "ÜrÜn".
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"MUSTERI_ADI", "Musteri Adi"}, {"ÜRÜN_KODU", "ÜrÜn Kodu"}, {"kodu", "Kodu"},
               {"A B", "A B"},                {"_X", " X"},              {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(PrettifyName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ReportSqlHelper, GuidsAreBracedUpperCaseAndChecked) {
  QUuid g;
  NewGuid(g);
  const QString t = GuidText(g);
  // 32 hexadecimal digits, four dashes and two braces make 38. Taking 36 characters from position
  // 1 below gives the same GUID without braces.
  EXPECT_EQ(t.size(), 38);
  EXPECT_EQ(t, t.toUpper());
  EXPECT_TRUE(t.startsWith('{') && t.endsWith('}'));
  EXPECT_EQ(ParseGuid(t.toLower()), g);
  EXPECT_EQ(ParseGuid(t.mid(1, 36)), g);
  // Refusal shows as a null QUuid. The list has a missing closing brace and a text that goes on
  // after the GUID, so matching just the beginning is not enough.
  for (const char* bad : {"", "x", "{1234}", "' OR 1=1 --", "{00000000-0000-0000-0000-000000000000",
                          "00000000-0000-0000-0000-000000000000}' OR '1'='1"})
    EXPECT_TRUE(ParseGuid(bad).isNull()) << bad;
}

// The business-date macro: each form replaced, lower case and a blank after the sign kept.
TEST(ReportDesigner, BusinessDateMacro) {
  // The word counts when it touches a comparison sign, a bracket or a comma, or stands in double
  // quotes, which go away with it. "A<>BUGUN" is replaced through its closing sign. GetSql ends
  // the line with CR LF, hence the addition in the check.
  const QString d = "(SELECT MAX(P.TARIH) FROM PTARIH AS P)";
  const struct {
    QString in, out;
  } cases[] = {{"A=BUGUN", "A=" + d},      {"A>BUGUN", "A>" + d},        {"A<BUGUN", "A<" + d},
               {"A<=BUGUN", "A<=" + d},    {"A>=BUGUN", "A>=" + d},      {"F(BUGUN,1)", "F(" + d + ",1)"},
               {"F(1,BUGUN)", "F(1," + d + ")"}, {"A = \"BUGUN\"", "A = " + d}, {"A = BUGUN", "A = BUGUN"},
               {"A=bugun", "A=bugun"},     {"A<>BUGUN", "A<>" + d}};
  for (const auto& c : cases) {
    TNrvReportDesigner r;
    r.SetReportSql(c.in);
    EXPECT_EQ(r.GetSql(), c.out + "\r\n") << c.in.toStdString();
  }
}

}  // namespace
