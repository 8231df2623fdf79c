// The band engine on designs built through the object model, checked in the PDF it writes
// (pdftotext) and the text export: values, group breaks and totals, page numbers with the
// total page count, repeated headers, and a stretching band that runs over a page break.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/os/Clock.h"
#include "platform/report/Engine.h"
#include "platform/report/Exports.h"
#include "tests/platform/report/ReportTestUtil.h"

using namespace rpt;

namespace {

// Three groups of rows with amounts in tenths, so float sums would drift.
MemoryDataSource salesRows(int perGroup) {
  // Rows come out group by group, because a group break happens where GRUP changes from one row to
  // the next; mixed rows would split a group in pieces. With perGroup = 2 the rows are Havuz 001,
  // Havuz 002, Masaj 001 and so on, with 0.1 and 0.2 in each group. The value lists below must
  // follow this column order.
  MemoryDataSource ds({QStringLiteral("GRUP"), QStringLiteral("AD"), QStringLiteral("TUTAR")});
  for (const char* g : {"Havuz", "Masaj", "Spa"})
    for (int i = 1; i <= perGroup; ++i)
      ds.addRow({QString::fromLatin1(g), QStringLiteral("%1 %2").arg(QString::fromLatin1(g)).arg(i, 3, 10, QLatin1Char('0')),
                 0.1 * i});
  return ds;
}

// Top 2 plus height 16 ends at 18, the height of the data band in salesDesign. The returned
// pointer lets a caller set font or alignment in the same statement.
Text* addText(Band* b, const QString& name, double left, double width, const QString& text) {
  return b->addText(name, left, 2, width, 16, text);
}

// A grouped list: page header, repeating column header, group header and footer, data,
// footer with the grand total, page footer "Sayfa n/N".
Report salesDesign() {
  Report r;
  Page* p = r.addPage(QStringLiteral("Page1"));
  Band* ph = p->addBand(BandKind::PageHeader, QStringLiteral("PageHeader1"));
  addText(ph, QStringLiteral("Baslik"), 0, 400, QStringLiteral("SATIŞ LİSTESİ"))->font.bold = true;
  Band* h = p->addBand(BandKind::Header, QStringLiteral("Header1"));
  // Without this flag the column titles would stand on the first page only, and the "Hizmet" check
  // on each page would fail.
  h->repeatOnEveryPage = true;
  addText(h, QStringLiteral("HAd"), 0, 300, QStringLiteral("Hizmet"));
  addText(h, QStringLiteral("HTutar"), 400, 200, QStringLiteral("Tutar"))->hAlign = HAlign::Right;
  Band* gh = p->addBand(BandKind::GroupHeader, QStringLiteral("GroupHeader1"));
  // The condition is an expression, not a column name. A new value, such as Masaj after Havuz,
  // closes the open group with its footer and starts the next one.
  gh->condition = QStringLiteral("frDB.\"GRUP\"");
  addText(gh, QStringLiteral("GMemo"), 0, 400, QStringLiteral("Grup: [frDB.\"GRUP\"]"));
  Band* md = p->addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
  // The name must be the one passed to setDataSource; the expressions below use the same name for
  // their fields.
  md->dataSet = QStringLiteral("frDB");
  md->height = 18;
  // Line# counts the rows inside the current group, so the first Masaj row prints "1. Masaj 001"
  // even after 40 Havuz rows.
  addText(md, QStringLiteral("Ad"), 0, 300, QStringLiteral("[Line#]. [frDB.\"AD\"]"));
  Text* t = addText(md, QStringLiteral("Tutar"), 400, 200, QStringLiteral("[<frDB.\"TUTAR\">]"));
  t->hAlign = HAlign::Right;
  t->format.kind = DisplayFormat::Numeric;
  t->format.format = QStringLiteral("%2.2n");
  Band* gf = p->addBand(BandKind::GroupFooter, QStringLiteral("GroupFooter1"));
  // The second argument of SUM names the band whose rows are added, and the part after # is the
  // display format of the result. In a group footer the sum covers that group only: 0.1 to 4.0
  // gives 82,00 with 40 rows.
  Text* gt = addText(gf, QStringLiteral("GToplam"), 0, 600,
                     QStringLiteral("[frDB.\"GRUP\"] toplamı: [SUM(<frDB.\"TUTAR\">,MasterData1) #n%2.2n] ([COUNT(MasterData1)] satır)"));
  gt->font.bold = true;
  Band* f = p->addBand(BandKind::Footer, QStringLiteral("Footer1"));
  // The same SUM expression as in the group footer. Standing in the report's footer it covers all
  // groups, so the band that holds an aggregate decides its range.
  addText(f, QStringLiteral("Genel"), 0, 600, QStringLiteral("Genel toplam: [SUM(<frDB.\"TUTAR\">,MasterData1) #n%2.2n]"));
  Band* pf = p->addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"));
  // The total is settled only when the last row has been placed, yet page 1 has to show it
  // already.
  addText(pf, QStringLiteral("Sayfa"), 500, 200, QStringLiteral("Sayfa [Page#]/[TotalPages#]"))->hAlign = HAlign::Right;
  return r;
}

// GoogleTest builds a new fixture for each test, so bindings, variables and functions given to the
// engine do not carry over. The engine works through a pointer to the data source, which is a
// local of the test body, so prepare may run only while that local lives.
class ReportEngine : public ::testing::Test {
 protected:
  // Lays out the design and writes it as a PDF, returning the path for pdfPages. A caller that
  // also wants the prepared pages passes out; otherwise a local takes them.
  QString pdf(const Report& r, PreparedReport* out = nullptr) {
    PreparedReport local;
    PreparedReport& pr = out ? *out : local;
    QString err;
    // EXPECT is used because a fatal ASSERT needs a function that returns void. After a failed
    // prepare the export still runs, and the test goes on to its own checks.
    EXPECT_TRUE(engine.prepare(r, &pr, &err)) << err.toStdString();
    // The file name is the same for each call, so a second call overwrites the first PDF; read its
    // pages before calling again.
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    EXPECT_TRUE(Export::pdf(pr, file, &err)) << err.toStdString();
    return file;
  }
  QTemporaryDir dir;
  Engine engine;
};

}  // namespace

TEST_F(ReportEngine, GroupedListTotalsAndPageNumbersInThePdf) {
  MemoryDataSource ds = salesRows(40);
  engine.setDataSource(QStringLiteral("frDB"), &ds);
  PreparedReport pr;
  // The call fills pr as a side effect, so the page count of the PDF can be held against that of
  // the prepared report.
  const QStringList pages = rpttest::pdfPages(pdf(salesDesign(), &pr));
  ASSERT_GE(pages.size(), 3);
  EXPECT_EQ(pages.size(), pr.pageCount());
  const QString all = pages.join(QLatin1Char('\n'));
  // Every page carries the page header, the repeated column header and "Sayfa n/N".
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(pages[i].contains(QStringLiteral("SATIŞ LİSTESİ")));
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Hizmet")));
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Sayfa %1/%2").arg(i + 1).arg(pages.size())));
  }
  // Sum of 0.1 .. 4.0 is 82,00 exactly; three groups give 246,00.
  for (const char* g : {"Havuz", "Masaj", "Spa"})
    EXPECT_TRUE(all.contains(QStringLiteral("%1 toplamı: 82,00 (40 satır)").arg(QString::fromLatin1(g)))) << g;
  EXPECT_TRUE(all.contains(QStringLiteral("Genel toplam: 246,00")));
  // Group breaks: the footer of a group comes before the next group's header, and line
  // numbers start again in each group.
  const int havuzEnd = all.indexOf(QStringLiteral("Havuz toplamı"));
  const int masajStart = all.indexOf(QStringLiteral("Grup: Masaj"));
  // indexOf returns -1 for a missing text, so a missing Masaj header fails here as well. The Havuz
  // footer was already found by the total check above.
  EXPECT_GT(masajStart, havuzEnd);
  EXPECT_TRUE(all.contains(QStringLiteral("1. Masaj 001")));
  EXPECT_TRUE(all.contains(QStringLiteral("40. Spa 040")));
  EXPECT_TRUE(all.contains(QStringLiteral("4,00")));
  // Amounts use a decimal comma, so "41." could come only from a line number that ran on from one
  // group into the next.
  EXPECT_FALSE(all.contains(QStringLiteral("41.")));
  // The grand total is on the last page, after the last group's footer.
  EXPECT_TRUE(pages.last().contains(QStringLiteral("Genel toplam")));
}

TEST_F(ReportEngine, AggregatesOverTheReportAndEachPage) {
  MemoryDataSource ds({QStringLiteral("TUTAR")});
  for (int i = 1; i <= 100; ++i) ds.addRow({QStringLiteral("%1.25").arg(i)});  // decimal texts, as drivers give them
  Report r;
  Page* p = r.addPage();
  Band* md = p->addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
  md->dataSet = QStringLiteral("T");
  // 100 rows of 20 units are meant to need more than one page; the page count is asserted below,
  // since the page totals prove little on a single page.
  md->height = 20;
  md->addText(QStringLiteral("V"), 0, 0, 200, 18, QStringLiteral("[T.\"TUTAR\"]"));
  // A summary band is printed once after the data, so its aggregates run over all 100 rows.
  Band* s = p->addBand(BandKind::ReportSummary, QStringLiteral("Ozet"));
  s->addText(QStringLiteral("Agg"), 0, 0, 700, 18,
             QStringLiteral("min [MIN(<T.\"TUTAR\">,MasterData1)] max [MAX(<T.\"TUTAR\">,MasterData1)] "
                            "ort [AVG(<T.\"TUTAR\">,MasterData1)] adet [COUNT(MasterData1)] "
                            "toplam [SUM(<T.\"TUTAR\">,MasterData1) #n%2.2n]"));
  Band* pf = p->addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"));
  // In a page footer the same SUM and COUNT take only the rows printed on that page and start
  // again on the next.
  pf->addText(QStringLiteral("PT"), 0, 0, 700, 18,
              QStringLiteral("sayfa [Page#] toplamı [SUM(<T.\"TUTAR\">,MasterData1) #n%2.2n] ([COUNT(MasterData1)])"));
  engine.setDataSource(QStringLiteral("T"), &ds);
  PreparedReport pr;
  QString err;
  ASSERT_TRUE(engine.prepare(r, &pr, &err)) << err.toStdString();
  ASSERT_GE(pr.pageCount(), 2);
  const QString text = Export::plainText(pr);
  // The values run from 1.25 to 100.25, so the sum is 5050 + 100 * 0.25 = 5075 and the average
  // 50.75. Compared as texts, 99.25 would be the maximum, so this also shows that the texts are
  // read as numbers.
  EXPECT_TRUE(text.contains(QStringLiteral("min 1,25 max 100,25 ort 50,75 adet 100 toplam 5.075,00"))) << text.toStdString();
  // Each page footer totals the rows of its own page; together they make the whole.
  const QRegularExpression re(QStringLiteral("sayfa (\\d+) toplamı ([\\d.,]+) \\((\\d+)\\)"));
  int rows = 0;
  double sum = 0;
  auto it = re.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    rows += m.captured(3).toInt();
    sum += m.captured(2).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
  }
  EXPECT_EQ(rows, 100);
  // The page totals are multiples of 0.25, which a double holds exactly, so adding them brings no
  // drift.
  EXPECT_DOUBLE_EQ(sum, 5075.0);
  EXPECT_TRUE(text.contains(QStringLiteral("sayfa 1 toplamı")));
}

TEST_F(ReportEngine, StretchingBandRunsOverThePageBreak) {
  MemoryDataSource ds({QStringLiteral("NOT")});
  QStringList lines;
  for (int i = 1; i <= 120; ++i) lines << QStringLiteral("Satır %1").arg(i);
  // A short row before and after the long one shows that the flow is right on both sides of the
  // split.
  ds.addRow({QStringLiteral("Önce")});
  ds.addRow({lines.join(QLatin1Char('\n'))});
  ds.addRow({QStringLiteral("Sonra")});
  Report r;
  Page* p = r.addPage();
  Band* md = p->addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
  md->dataSet = QStringLiteral("NOTLAR");
  // Both settings are needed: the text grows to its 120 lines through its own stretch, and the
  // band grows with it through this one.
  md->stretch = true;
  md->allowSplit = true;
  Text* t = md->addText(QStringLiteral("Not"), 0, 0, 500, 18, QStringLiteral("[NOTLAR.\"NOT\"]"));
  t->stretch = Text::Stretch::ToText;
  md->addText(QStringLiteral("Sira"), 550, 0, 100, 18, QStringLiteral("#[Line#]"));
  Band* pf = p->addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"));
  pf->addText(QStringLiteral("Sayfa"), 0, 0, 300, 18, QStringLiteral("Sayfa [Page#]"));
  engine.setDataSource(QStringLiteral("NOTLAR"), &ds);
  PreparedReport pr;
  const QStringList pages = rpttest::pdfPages(pdf(r, &pr));
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Önce")));
  // A plain "Satır 1" would also match "Satır 10", so the character after the number is checked
  // too.
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Satır 1\n")) || pages[0].contains(QStringLiteral("Satır 1 ")));
  EXPECT_TRUE(pages.last().contains(QStringLiteral("Satır 120")));
  // The row after the long one goes on below its tail on the same page instead of starting a new
  // one.
  EXPECT_TRUE(pages.last().contains(QStringLiteral("Sonra")));
  const QString all = pages.join(QLatin1Char('\n'));
  // The word boundary keeps "Satır 1" from being found inside "Satır 12", so a line lost at the
  // page break is noticed.
  for (int i = 1; i <= 120; ++i)
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Satır %1\\b").arg(i)))) << i;
  // The band goes on right under the top of the next page, and each page keeps its footer.
  EXPECT_FALSE(pages[1].contains(QStringLiteral("Satır 1\n")));
  for (int i = 0; i < pages.size(); ++i) EXPECT_TRUE(pages[i].contains(QStringLiteral("Sayfa %1").arg(i + 1)));
  // Without allowSplit the band moves whole to a new page when it does not fit.
  md->allowSplit = false;
  // The engine reads through the pointer it was given, so the new rows reach the next prepare
  // without binding again.
  ds.clearRows();
  lines = lines.mid(0, 30);
  // The 50 short rows use up enough of page one that the 30-line row no longer fits below them.
  for (int i = 0; i < 50; ++i) ds.addRow({QStringLiteral("Kısa %1").arg(i)});
  ds.addRow({lines.join(QLatin1Char('\n'))});
  const QStringList whole = rpttest::pdfPages(pdf(r));
  ASSERT_EQ(whole.size(), 2);
  EXPECT_TRUE(whole[1].contains(QStringLiteral("Satır 1")));
  EXPECT_TRUE(whole[1].contains(QStringLiteral("Satır 30")));
  // No line of the long row may stay behind at the foot of page one.
  EXPECT_FALSE(whole[0].contains(QStringLiteral("Satır")));
}

TEST_F(ReportEngine, DesignThatCannotBePreparedNamesTheObject) {
  MemoryDataSource ds = salesRows(2);
  engine.setDataSource(QStringLiteral("frDB"), &ds);
  Report r = salesDesign();
  // The data source has no such field. The message must name both the text object and the field,
  // so a designer can find the place.
  r.find<Text>(QStringLiteral("Tutar"))->text = QStringLiteral("[<frDB.\"YOK\">]");
  PreparedReport pr;
  QString err;
  EXPECT_FALSE(engine.prepare(r, &pr, &err));
  EXPECT_TRUE(err.contains(QStringLiteral("Tutar"))) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("YOK"))) << err.toStdString();
  // A failed prepare leaves no pages in the result.
  EXPECT_EQ(pr.pageCount(), 0);
  // An unbound data source and an expression that does not parse are reported too.
  engine.setDataSource(QStringLiteral("frDB"), nullptr);
  EXPECT_FALSE(engine.prepare(salesDesign(), &pr, &err));
  EXPECT_TRUE(err.contains(QStringLiteral("frDB"))) << err.toStdString();
  // Bound again, so that the next refusal comes from the expression and not from the missing
  // source.
  engine.setDataSource(QStringLiteral("frDB"), &ds);
  r = salesDesign();
  r.find<Text>(QStringLiteral("GMemo"))->text = QStringLiteral("[1 +]");
  EXPECT_FALSE(engine.prepare(r, &pr, &err));
  EXPECT_TRUE(err.contains(QStringLiteral("GMemo"))) << err.toStdString();
}

TEST_F(ReportEngine, HighlightsHostValuesAndTextExport) {
  MemoryDataSource ds = salesRows(3);
  engine.setDataSource(QStringLiteral("frDB"), &ds);
  engine.setVariable(QStringLiteral("USER"), QStringLiteral("KASIYER1"));
  // QVariantList::value gives an empty QVariant when the argument is absent, so a call without
  // arguments would not index past the end. Yaziyla(5) returns "yazıyla:5".
  engine.addFunction({QStringLiteral("Yaziyla"), {}, {}, {}, [](const QVariantList& a) {
                        return QVariant(QStringLiteral("yazıyla:") + a.value(0).toString());
                      }});
  Report r = salesDesign();
  // A report variable holds an expression, hence the inner quotes around the literal. With the
  // host value USER it becomes "Rapor KASIYER1".
  r.variables.push_back({QStringLiteral("Baslik2"), QStringLiteral("'Rapor ' + <USER>")});
  Band* ph = r.findBand(QStringLiteral("PageHeader1"));
  ph->addText(QStringLiteral("Kim"), 400, 2, 300, 16, QStringLiteral("[Baslik2] [Yaziyla(5)]"));
  Text* ad = r.find<Text>(QStringLiteral("Ad"));
  Highlight h;
  h.condition = QStringLiteral("<Line#> mod 2 = 0");
  h.fill = QColor(Qt::yellow);
  ad->highlights << h;
  PreparedReport pr;
  QString err;
  ASSERT_TRUE(engine.prepare(r, &pr, &err)) << err.toStdString();
  const QString text = Export::plainText(pr);
  EXPECT_TRUE(text.contains(QStringLiteral("Rapor KASIYER1 yazıyla:5")));
  int shaded = 0, plain = 0;
  // Only the first page is counted; the nine data rows fit on it.
  for (const PreparedItem& it : pr.pages[0].items)
    if (it.object == QLatin1String("Ad")) (it.fill == QColor(Qt::yellow) ? shaded : plain)++;
  EXPECT_EQ(shaded, 3);  // lines 2 of each group of three
  EXPECT_EQ(plain, 6);
  const QString csv = Export::csvText(pr);
  // The separator is a semicolon because the amount itself contains a comma.
  EXPECT_TRUE(csv.contains(QStringLiteral("1. Havuz 001;0,10"))) << csv.toStdString();
}

TEST_F(ReportEngine, DetailBandsAndDesignQueries) {
  MemoryDataSource master({QStringLiteral("KNO"), QStringLiteral("AD")});
  master.addRow({1, QStringLiteral("Ali")});
  master.addRow({2, QStringLiteral("Ayşe")});
  engine.setDataSource(QStringLiteral("frDB"), &master);
  QVariantMap seen;
  // Stands in for the host's database. The engine passes the parameters already evaluated and
  // takes ownership of the returned source. The lambda writes to the local seen by reference, so
  // it may be called only during this test.
  engine.openQuery = [&](const Query& q, const QVariantMap& params, QString*) -> std::unique_ptr<DataSource> {
    seen = params;
    auto ds = std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("ISLEM"), QStringLiteral("TUTAR")});
    ds->addRow({q.name + QStringLiteral("-a"), 10});
    ds->addRow({q.name + QStringLiteral("-b"), 2.5});
    return ds;
  };
  Report r;
  // The parameter value is an expression over the master row, worked out before the query is
  // opened.
  r.queries.push_back({QStringLiteral("Islemler"), QStringLiteral("SELECT ISLEM, TUTAR FROM X WHERE KNO = :KNO"),
                       {{QStringLiteral("KNO"), QStringLiteral("<frDB.\"KNO\"> + 100")}}});
  Page* p = r.addPage();
  Band* md = p->addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
  md->dataSet = QStringLiteral("frDB");
  md->addText(QStringLiteral("Ad"), 0, 0, 300, 18, QStringLiteral("Kart [frDB.\"AD\"]"));
  Band* dd = p->addBand(BandKind::DetailData, QStringLiteral("DetailData1"));
  dd->dataSet = QStringLiteral("Islemler");
  // The left offset of 14 units shows in the text export as two leading spaces, which the expected
  // text below relies on.
  dd->addText(QStringLiteral("Islem"), 14, 0, 300, 18, QStringLiteral("[Islemler.\"ISLEM\"] [Islemler.\"TUTAR\" #n%2.2n]"));
  Band* s = p->addBand(BandKind::ReportSummary, QStringLiteral("ReportSummary1"));
  s->addText(QStringLiteral("Top"), 0, 0, 300, 18, QStringLiteral("Toplam [SUM(<Islemler.\"TUTAR\">,DetailData1) #n%2.2n]"));
  PreparedReport pr;
  QString err;
  ASSERT_TRUE(engine.prepare(r, &pr, &err)) << err.toStdString();
  // The first master row gives 1 + 100 = 101. Since seen holds the latest call, this also shows
  // that the query was not opened again with 102 for the second row.
  EXPECT_EQ(seen.value(QStringLiteral("KNO")).toString(), QStringLiteral("101"));
  const QString text = Export::plainText(pr);
  EXPECT_TRUE(text.contains(QStringLiteral("Kart Ali\n  Islemler-a 10,00\n  Islemler-b 2,50\nKart Ayşe"))) << text.toStdString();
  // The two detail rows print under both masters, so the sum is 2 * (10 + 2.5) = 25.
  EXPECT_TRUE(text.contains(QStringLiteral("Toplam 25,00")));
  // Without a host that runs queries the design is refused, not printed half.
  engine.openQuery = nullptr;
  EXPECT_FALSE(engine.prepare(r, &pr, &err));
  EXPECT_TRUE(err.contains(QStringLiteral("Islemler")));
}
