// Display formats and the expression language of report designs: each case is a text a
// design may hold and what it must print.
#include <gtest/gtest.h>

#include "platform/decimal/Para.h"
#include "platform/os/Clock.h"
#include "platform/report/Evaluator.h"
#include "platform/report/detail/Formats.h"

using namespace rpt;

namespace {

// Builds an exact value from a text with a decimal point, so a case like 2.675 does not pass
// through a double first. The parse result is dereferenced unchecked, so pass well-formed numbers
// only.
QVariant dec(const char* s) { return fromDecimal(*Para::parse(QString::fromLatin1(s))); }

// A small host for expressions: two fields and one identifier have values, and other names throw
// EvalError, which eval turns into a text the case table can compare.
class Ctx : public EvalContext {
 public:
  QVariant field(const Node& n) override {
    if (n.name == QLatin1String("frDB") && n.field == QLatin1String("TUTAR")) return 1234.5;
    // The date is given as text, so FormatDateTime has to read it before it can format it.
    if (n.name == QLatin1String("frDB") && n.field == QLatin1String("TARIH")) return QStringLiteral("2024-03-05 00:00:00");
    throw EvalError(QStringLiteral("alan yok: ") + n.field);
  }
  QVariant ident(const Node& n) override {
    if (n.name == QLatin1String("Line#")) return 3;
    throw EvalError(QStringLiteral("bilinmeyen ") + n.name);
  }
  // Built-in functions such as Round are answered before this is reached; only unknown names
  // arrive. The expected "BILINMEZ" for Bilinmez(1) shows that the name comes in upper case.
  QVariant call(const Node& n, const QVariantList&) override { throw EvalError(n.name); }
  QVariant aggregate(const Node&) override { return 0; }
  const TextSettings& settings() const override { return s; }
  TextSettings s;
};

// Runs one expression from text to printed result. Parse and evaluation failures come back with
// different prefixes, so one table can cover results and both kinds of error.
QString eval(const QString& text) {
  QString err;
  auto e = Expression::parse(text, &err);
  if (!e) return QStringLiteral("PARSE: ") + err;
  Ctx c;
  try {
    return toText(evaluate(e->root(), c), c.s);
  } catch (const EvalError& x) {
    return QStringLiteral("ERROR: ") + x.message();
  }
}

}  // namespace

TEST(ReportDecimal, ExactArithmeticAndRounding) {
  Para s;
  // Ten additions of 0.1 in doubles end at 0.9999999999999999; the decimal type must reach exactly
  // 1.
  for (int i = 0; i < 10; ++i) s = *Para::checkedSum(s, *Para::exactFromDouble(0.1));
  EXPECT_EQ(s.toSql(), QStringLiteral("1"));
  EXPECT_EQ(Para::parse(u"2.675")->rounded(2).toSql(), QStringLiteral("2.68"));  // a double would give 2.67
  // Halves round away from zero; rounding halves to even would give -2.
  EXPECT_EQ(Para::parse(u"-2.5")->rounded(0).toSql(), QStringLiteral("-3"));
  EXPECT_EQ(Para::exactFromDouble(12345678.90)->toSql(), QStringLiteral("12345678.9"));
  const auto q = Para::exactQuotient(Para::fromUnits(10), Para::fromUnits(4));
  ASSERT_TRUE(q);
  EXPECT_EQ(q->toSql(), QStringLiteral("2.5"));
  // Dividing by zero gives an empty result rather than a value, so callers must test it before
  // use.
  EXPECT_FALSE(Para::exactQuotient(Para::fromUnits(1), Para()));
  EXPECT_EQ(*Para::parse(u"12.50"), *Para::parse(u"12.5"));
  // Whole numbers beyond an amount's range print and compare as the integers they are.
  const QVariant id = qlonglong(12345678901234567), next = qlonglong(12345678901234568);
  EXPECT_EQ(toText(id), QStringLiteral("12345678901234567"));
  EXPECT_EQ(formatFloat(QStringLiteral("#,##0"), id), QStringLiteral("12.345.678.901.234.567"));
  // Both integers lie above 2^53 and become the same double, so a comparison through doubles would
  // return 0.
  EXPECT_EQ(compare(id, next), -1);
}

TEST(ReportFormats, DisplayFormatsAsTheDesignsUseThem) {
  struct Case {
    DisplayFormat::Kind kind;
    const char* format;
    QVariant value;
    const char* expected;
  };
  // A negative value takes the second section without a sign, so -5 prints (5,00). The zero
  // section is chosen after rounding: 0.001 becomes 0,00 and prints Sıfır. In the same way -0.4
  // rounds to zero, loses its sign and is padded to width 2. Text that is no number passes
  // unchanged, and an empty value prints nothing.
  const Case cases[] = {
      {DisplayFormat::Numeric, "%2.2n", 1234567.891, "1.234.567,89"},
      {DisplayFormat::Numeric, "%2.2n", dec("2.675"), "2,68"},
      {DisplayFormat::Numeric, "%2.0n", 1234.5, "1.235"},
      {DisplayFormat::Numeric, "%2.2f", 1234.5, "1234,50"},
      {DisplayFormat::Numeric, "%2.0f", -0.4, " 0"},
      {DisplayFormat::Numeric, "%2.2n", -1500, "-1.500,00"},
      {DisplayFormat::Numeric, "#,##0.00", 98765.43, "98.765,43"},
      {DisplayFormat::Numeric, "#,##0.00", 0, "0,00"},
      {DisplayFormat::Numeric, "0.##", 3.1, "3,1"},
      {DisplayFormat::Numeric, "#,##0.00 TL;(#,##0.00) TL", -5, "(5,00) TL"},
      {DisplayFormat::Numeric, "#,##0.00;-#,##0.00;'Sıfır'", 0.001, "Sıfır"},
      {DisplayFormat::Numeric, "%2.2n", QStringLiteral("12.5"), "12,50"},
      {DisplayFormat::Numeric, "%2.2n", QStringLiteral("abc"), "abc"},
      {DisplayFormat::Numeric, "%2.2n", QVariant(), ""},
      {DisplayFormat::DateTime, "dd.mm.yyyy", QStringLiteral("2024-03-05 14:07:09"), "05.03.2024"},
      {DisplayFormat::DateTime, "HH:MM", QStringLiteral("2024-03-05 14:07:09"), "14:07"},
      {DisplayFormat::DateTime, "hh:nn:ss", QStringLiteral("09:05:01"), "09:05:01"},
      {DisplayFormat::DateTime, "d mmmm yyyy dddd", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "5 Mart 2024 Salı"},
      {DisplayFormat::DateTime, "dd/mm/yy", QDate(2024, 12, 31), "31.12.24"},
      {DisplayFormat::Boolean, "Hayır,Evet", true, "Evet"},
  };
  // In date formats mm is the month, but right after the hour it means minutes, so HH:MM gives
  // 14:07. The slash is replaced by the date separator, here a dot. A boolean format lists the
  // false text first.
  for (const Case& c : cases) {
    DisplayFormat f;
    f.kind = c.kind;
    // Formats and results hold Turkish letters, which a Latin-1 conversion would garble.
    f.format = QString::fromUtf8(c.format);
    SCOPED_TRACE(std::string(c.format) + " " + c.value.toString().toStdString());
    EXPECT_EQ(applyDisplayFormat(f, c.value, TextSettings()), QString::fromUtf8(c.expected));
  }
  // Separators set on the format itself win over those of the TextSettings passed in.
  DisplayFormat dot;
  dot.kind = DisplayFormat::Numeric;
  dot.format = QStringLiteral("#,##0.00");
  dot.decimalSeparator = QStringLiteral(".");
  dot.thousandSeparator = QStringLiteral(",");
  EXPECT_EQ(applyDisplayFormat(dot, 1234.5, TextSettings()), QStringLiteral("1,234.50"));
}

TEST(ReportFormats, FormatRoutineRefusesWhatDoesNotFit) {
  // Width 8 puts four spaces before "2,50", in addition to the literal space after the comma.
  EXPECT_EQ(formatText(QStringLiteral("%s: %d adet, %8.2f"), {QStringLiteral("Kart"), 3, 2.5}),
            QStringLiteral("Kart: 3 adet,     2,50"));
  EXPECT_EQ(formatText(QStringLiteral("%-6s|%.3d|%%"), {QStringLiteral("ab"), 7}), QStringLiteral("ab    |007|%"));
  // A fraction for %d, too few arguments and a non-numeric text for %f all throw; none is rounded
  // or printed in part.
  EXPECT_THROW(formatText(QStringLiteral("%d"), {2.5}), FormatError);
  EXPECT_THROW(formatText(QStringLiteral("%d %d"), {1}), FormatError);
  EXPECT_THROW(formatText(QStringLiteral("%f"), {QStringLiteral("x")}), FormatError);
}

TEST(ReportExpressions, PascalLikeExpressions) {
  // Fixes today's date for the DateToStr(Date()) case. The clock is shared, so it is reset at the
  // end; the loop uses EXPECT so that a failing case does not skip the reset.
  Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
  struct Case {
    const char* expr;
    const char* expected;
  };
  // IIF evaluates only the chosen branch, or the missing field YOK would turn the result into an
  // error. Copy, Pos and error positions count from 1: Copy('Gisemo', 2, 3) is "ise", and "1 +"
  // lacks its operand at position 4. Trunc cuts toward zero, and i becomes İ in upper case.
  const Case cases[] = {
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"7 div 2", "3"},
      {"7 mod 2", "1"},
      {"<Line#> mod 2", "1"},
      {"<Line#> mod 2 = 0", "False"},
      {"0.1 + 0.2 = 0.3", "True"},
      {"10 / 4", "2,5"},
      {"'Toplam: ' + FormatFloat('#,##0.00', <frDB.\"TUTAR\">)", "Toplam: 1.234,50"},
      {"frDB.\"TUTAR\" * 2", "2469"},
      {"IIF(<frDB.\"TUTAR\"> > 1000, 'büyük', 'küçük')", "büyük"},
      {"IIF(1 = 1, 'a', <frDB.\"YOK\">)", "a"},
      {"not (1 > 2) and (2 >= 2)", "True"},
      {"'a' <> 'b'", "True"},
      {"Copy('Gisemo', 2, 3)", "ise"},
      {"UpperCase('iğne')", "İĞNE"},
      {"Length('abc') + Pos('c', 'abc')", "6"},
      {"Format('%2.2n', [<frDB.\"TUTAR\">])", "1.234,50"},
      {"FormatDateTime('dd.mm.yyyy', <frDB.\"TARIH\">)", "05.03.2024"},
      {"Round(2.675, 2)", "2,68"},
      {"Trunc(-2.7)", "-2"},
      {"-<frDB.\"TUTAR\">", "-1234,5"},
      {"DateToStr(Date())", "05.03.2024"},
      {"1 / 0", "ERROR: sıfıra bölme"},
      {"<frDB.\"YOK\">", "ERROR: alan yok: YOK"},
      {"1 +", "PARSE: ifade eksik (konum 4)"},
      {"'abc", "PARSE: kapanmayan metin (konum 1)"},
      {"Bilinmez(1)", "ERROR: BILINMEZ"},
      // Exact while four decimals hold the result, a double past them; numbers in texts too.
      {"1 / 3 * 3", "1"},
      {"1 / 8", "0,125"},
      {"0.00005", "0,00005"},
      {"Round('1,23456', 2)", "1,23"},
      {"'1.234,5' * 2", "2469"},
      {"Frac('2,75')", "0,75"},
      {"Abs('-1,00005')", "1,00005"},
      {"StrToFloat('0,123456') * 2", "0,246912"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(eval(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected));
  }
  Clock::set({});
}

TEST(ReportExpressions, TextTemplatesSplitAtBrackets) {
  std::vector<TextPart> parts;
  QString err;
  // Each part holds the literal before a bracket and the expression inside it, which makes four
  // parts here: "Sayfa " with Page#, " / " with TotalPages#, then SUM and Format, each after a
  // space. Brackets in quotes or nested ones, as in the Format call, do not end the expression.
  ASSERT_TRUE(parseTextTemplate(QStringLiteral("Sayfa [Page#] / [TotalPages#] [SUM(<a.\"B\">,MasterData1) #n%2.2f] [Format('[%s]', ['x'])]"),
                                &parts, &err))
      << err.toStdString();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].literal, QStringLiteral("Sayfa "));
  // The tail " #n%2.2f" is cut from the expression and split into the kind letter and the format.
  EXPECT_EQ(parts[2].formatKind, QLatin1Char('n'));
  EXPECT_EQ(parts[2].format, QStringLiteral("%2.2f"));
  ASSERT_EQ(parts[2].expr->aggregates().size(), 1u);
  // For an aggregate the node's field holds the band name, the second argument.
  EXPECT_EQ(parts[2].expr->aggregates()[0]->field, QStringLiteral("MasterData1"));
  EXPECT_FALSE(parseTextTemplate(QStringLiteral("x [<a.\"B\">"), &parts, &err));
  EXPECT_TRUE(err.contains(QStringLiteral("kapanmayan")));
}
