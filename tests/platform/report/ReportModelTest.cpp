// The design object model and its XML: everything a design holds survives a write and a
// read, our own files read back to the same bytes, and a design in the Windows report
// library's format is refused with a message naming the file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/report/Line.h"
#include "platform/report/Picture.h"
#include "platform/report/Report.h"
#include "platform/report/ReportXml.h"

using namespace rpt;

namespace {

// Sets as many kinds of property as possible. One left at its default would survive a round trip
// even if the writer skipped it, so give a new property a different value here.
Report fullDesign() {
  Report r;
  r.name = QStringLiteral("Deneme.fr3");
  r.description = QStringLiteral("5E1F0C5A-1111-2222-3333-444455556666");
  r.doublePass = true;
  // The initialiser is positional, so a change in the order of Style's members must be followed
  // here and in the next style.
  Style title{QStringLiteral("Title"), true, {}, true, QColor(0x80, 0, 0), false, {}};
  title.font.size = 12;
  title.font.bold = true;
  title.font.color = Qt::white;
  r.styles << title;
  Style line{QStringLiteral("Header line"), true, {}, false, {}, true, {}};
  line.frame.bottom = true;
  r.styles << line;
  r.dataSets << QStringLiteral("frDB") << QStringLiteral("frDB2");
  r.variables << Variable{QStringLiteral("SQLD"), QStringLiteral("'SELECT * FROM FOLYOISL WHERE RECID = ' + \"x\"")};
  // The SQL has line breaks, which an XML parser turns into spaces when they stand raw in an
  // attribute; the round trip shows that they are kept.
  r.queries << Query{QStringLiteral("Kasa"), QStringLiteral("SELECT DEPT,\n SUM(BORC) FROM FOLYOISL\nWHERE TARIH = :TARIH"),
                     {{QStringLiteral("TARIH"), QStringLiteral("<frDB.\"TARIH\">")}}};
  Page* p = r.addPage(QStringLiteral("Page1"));
  p->paper = QPageSize::Custom;
  p->customSizeMm = QSizeF(80, 200);
  p->marginLeft = 3.5;
  Band* t = p->addBand(BandKind::ReportTitle, QStringLiteral("ReportTitle1"));
  t->height = 62.46;
  // Line break, Turkish letters, angle brackets, ampersand and quotes together test both the
  // escaping and the encoding.
  Text* m = t->addText(QStringLiteral("Memo1"), 0, 31.78, 718, 30.68, QStringLiteral("Report\nİkinci satır <ş> & \"tırnak\""));
  m->style = QStringLiteral("Title");
  m->hAlign = HAlign::Center;
  m->vAlign = VAlign::Center;
  m->wordWrap = false;
  // The alpha of 128 would be lost if the colour were written as plain red, green and blue.
  m->fill = QColor(10, 20, 30, 128);
  auto pic = std::make_unique<Picture>();
  pic->name = QStringLiteral("LOGO");
  pic->width = 100;
  pic->height = 50;
  pic->file = QStringLiteral("LOGO\\LOGO.JPG");
  // The first byte is not valid UTF-8, so the data cannot be stored as plain text. The explicit
  // length is that of the whole literal.
  pic->data = QByteArray("\x89PNG fake", 9);
  pic->keepAspect = false;
  // The band takes ownership and pic is null afterwards, so the fields have to be set before this.
  t->addObject(std::move(pic));
  Band* g = p->addBand(BandKind::GroupHeader, QStringLiteral("GroupHeader1"));
  g->condition = QStringLiteral("frDB.\"GRUP\"");
  g->repeatOnEveryPage = true;
  g->startNewPage = true;
  Band* md = p->addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
  md->dataSet = QStringLiteral("frDB");
  md->height = 18.9;
  md->stretch = true;
  md->allowSplit = true;
  Text* d = md->addText(QStringLiteral("Memo4"), 0, 0, 718, 18.9);
  d->dataSet = QStringLiteral("frDB");
  d->dataField = QStringLiteral("TUTAR");
  d->hideZeros = true;
  d->stretch = Text::Stretch::ToText;
  d->format = {DisplayFormat::Numeric, QStringLiteral("%2.2n"), QStringLiteral(","), QStringLiteral(".")};
  Highlight h;
  h.condition = QStringLiteral("<Line#> mod 2");
  h.setFont = true;
  h.font.color = Qt::red;
  d->highlights << h;
  d->frame.top = true;
  d->frame.width = 2;
  Band* gf = p->addBand(BandKind::GroupFooter, QStringLiteral("GroupFooter1"));
  // Links between bands are kept as names, not pointers, so they can be written as they are and
  // survive a copy of the report.
  gf->groupHeader = QStringLiteral("GroupHeader1");
  gf->parentBand = QStringLiteral("MasterData1");
  auto ln = std::make_unique<Line>();
  ln->name = QStringLiteral("Line1");
  ln->width = 700;
  ln->lineWidth = 0.5;
  ln->color = Qt::gray;
  gf->addObject(std::move(ln));
  Band* pf = p->addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"));
  pf->printOnFirstPage = false;
  // The leading space is part of the text and must not be trimmed on reading.
  pf->addText(QStringLiteral("Memo36"), 600, 9, 115.59, 14.68, QStringLiteral(" [Page#]"))->hAlign = HAlign::Right;
  auto pageMemo = std::make_unique<Text>();
  pageMemo->name = QStringLiteral("Memo5");
  pageMemo->text = QStringLiteral("[Date]\n[Time]");
  pageMemo->allowExpressions = false;
  // This text belongs to the page itself and not to a band, a second place where the XML has to
  // carry objects.
  p->addObject(std::move(pageMemo));
  Page* p2 = r.addPage(QStringLiteral("Page2"));
  p2->orientation = QPageLayout::Landscape;
  p2->paper = QPageSize::A5;
  return r;
}

}  // namespace

TEST(ReportModel, XmlRoundTripKeepsEverything) {
  const Report r = fullDesign();
  const QByteArray xml = ReportXml::write(r);
  Report back;
  QString err;
  ASSERT_TRUE(ReportXml::read(xml, &back, &err)) << err.toStdString();
  // Comparing the bytes finds whatever is written but not read back. A property missing from the
  // writer would be absent from both outputs, so the values themselves are checked below.
  EXPECT_EQ(ReportXml::write(back), xml);
  EXPECT_EQ(ReportXml::write(Report(back)), xml);  // copies hold the same design
  EXPECT_EQ(back.description, r.description);
  EXPECT_EQ(back.queries, r.queries);
  EXPECT_EQ(back.variables, r.variables);
  EXPECT_EQ(back.styles, r.styles);
  const Text* m = back.find<Text>(QStringLiteral("Memo1"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, QStringLiteral("Report\nİkinci satır <ş> & \"tırnak\""));
  EXPECT_EQ(m->fill, QColor(10, 20, 30, 128));
  EXPECT_EQ(m->band()->name, QStringLiteral("ReportTitle1"));
  // The object is named Memo4; finding it as memo4 shows that lookup ignores case.
  const Text* d = back.find<Text>(QStringLiteral("memo4"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->format.format, QStringLiteral("%2.2n"));
  // value(0) gives a default highlight for an empty list, so a lost highlight fails the comparison
  // instead of reading past the end.
  EXPECT_EQ(d->highlights.value(0).font.color, QColor(Qt::red));
  EXPECT_EQ(back.find<Picture>(QStringLiteral("LOGO"))->data, QByteArray("\x89PNG fake", 9));
  EXPECT_DOUBLE_EQ(back.findBand(QStringLiteral("ReportTitle1"))->height, 62.46);
  EXPECT_EQ(back.page(0)->paperSizeMm(), QSizeF(80, 200));
  // A5 is 148 by 210 upright; the landscape page swaps the two.
  EXPECT_EQ(back.page(1)->paperSizeMm(), QSizeF(210, 148));
}

TEST(ReportModel, ObjectModelOperations) {
  Report r = fullDesign();
  Band* md = r.findBand(QStringLiteral("MasterData1"));
  ASSERT_TRUE(md);
  // Memo1 is taken and Memo2 is the lowest free number, although Memo4, Memo5 and Memo36 exist.
  // The call reserves nothing: the answer becomes Memo3 only once an object named Memo2 has been
  // added.
  EXPECT_EQ(r.uniqueName(QStringLiteral("Memo")), QStringLiteral("Memo2"));
  Text* added = md->addText(r.uniqueName(QStringLiteral("Memo")), 10, 2, 50, 15, QStringLiteral("[frDB.\"AD\"]"));
  EXPECT_EQ(r.findObject(QStringLiteral("Memo2")), added);
  EXPECT_EQ(r.uniqueName(QStringLiteral("Memo")), QStringLiteral("Memo3"));
  r.findBand(QStringLiteral("GroupHeader1"))->condition = QStringLiteral("frDB.\"DEPT\"");
  EXPECT_TRUE(r.page(0)->removeBand(QStringLiteral("GroupFooter1")));
  // Removing a band that is already gone returns false and changes nothing.
  EXPECT_FALSE(r.page(0)->removeBand(QStringLiteral("GroupFooter1")));
  // The line was owned by the removed band and went with it.
  EXPECT_EQ(r.findObject(QStringLiteral("Line1")), nullptr);
  // The object is destroyed here, so added must not be used after this call.
  EXPECT_TRUE(md->removeObject(QStringLiteral("Memo2")));
  // The design starts with a custom size, so a standard paper is set before turning the page.
  r.page(0)->paper = QPageSize::A4;
  r.page(0)->setOrientation(QPageLayout::Landscape);
  EXPECT_EQ(r.page(0)->paperSizeMm(), QSizeF(297, 210));
  // The 13.5 is the left margin of 3.5 from fullDesign and a right margin of 10, both in
  // millimetres.
  EXPECT_NEAR(r.page(0)->printableWidth(), (297 - 13.5) * UnitsPerMm, 1e-9);
  Report back;
  QString err;
  ASSERT_TRUE(ReportXml::read(ReportXml::write(r), &back, &err));
  EXPECT_EQ(back.findBand(QStringLiteral("GroupHeader1"))->condition, QStringLiteral("frDB.\"DEPT\""));
  EXPECT_EQ(back.findBand(QStringLiteral("GroupFooter1")), nullptr);
  EXPECT_EQ(back.page(0)->orientation, QPageLayout::Landscape);
}

TEST(ReportModel, ForeignAndDamagedFilesAreRefusedByName) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray data;
    const char* expect;
  };
  // Each row gives a file name, its bytes and a piece of the expected message. Explicit lengths
  // are given where the data holds zero bytes, at which a plain C string would end. Kirik.fr3
  // fails only inside a page, after reading has begun, while the empty file and the unknown
  // version can be refused at once.
  const Case cases[] = {
      {"Windows.fr3", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"4.9\"><TfrxReportPage/></TfrxReport>",
       "Windows rapor kütüphanesinin"},
      {"Packed.fr3", QByteArray("\x1f\x8b\x08\x00rest", 8), "Windows rapor kütüphanesinin"},
      {"Eski.frf", QByteArray("\x17\x00\x00TfrMemoView....", 18), "Windows rapor kütüphanesinin"},
      {"Bos.fr3", QByteArray(), "tanınmayan"},
      {"Kirik.fr3", "<GisemoReport version=\"1\"><Page name=\"P\"><Band kind=\"Garip\" name=\"B\"/></Page></GisemoReport>",
       "bilinmeyen bant türü"},
      {"Yeni.fr3", "<GisemoReport version=\"99\"/>", "sürümü"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.data);
    // Closing flushes the bytes to disk, so load sees the whole file.
    f.close();
    // The target starts as a full design, so the empty page list at the end proves that a refused
    // load clears it and leaves neither the old pages nor half-read ones.
    Report r = fullDesign();
    QString err;
    EXPECT_FALSE(ReportXml::load(path, &r, &err));
    EXPECT_TRUE(err.contains(path)) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.expect))) << err.toStdString();
    EXPECT_TRUE(r.pages().empty());
  }
}
