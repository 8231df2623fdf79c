// Outputs of a prepared report: the preview offscreen (paging, buttons), printing through
// the printer backend (page ranges, copies, a failing printer), and the file exports read
// back with outside tools (pdftotext, Python's zipfile for the XLSX).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPrintPreviewWidget>
#include <QSpinBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <map>

#include "platform/print/PrinterBackend.h"
#include "platform/report/Engine.h"
#include "platform/report/Exports.h"
#include "platform/report/Line.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Printing.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DialogHost.h"
#include "tests/platform/report/ReportTestUtil.h"

using namespace rpt;

namespace {

// Three pages, one "Kayıt n" line per row and a page footer.
std::shared_ptr<PreparedReport> threePages() {
  MemoryDataSource ds({QStringLiteral("NO"), QStringLiteral("TUTAR")});
  // The amounts are multiples of 1.25, which doubles hold exactly, so the sum 1.25 * 11325 =
  // 14156.25 has no rounding error when the exports are compared as text.
  for (int i = 1; i <= 150; ++i) ds.addRow({i, i * 1.25});
  Report r;
  r.name = QStringLiteral("Deneme");
  Page* p = r.addPage();
  Band* md = p->addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
  // The name T ties three places together: this band, the field references in the expressions, and
  // the setDataSource() call below. Change one and the others must follow.
  md->dataSet = QStringLiteral("T");
  md->addText(QStringLiteral("No"), 0, 0, 200, 18, QStringLiteral("Kayıt [T.\"NO\"]"));
  Text* t = md->addText(QStringLiteral("Tutar"), 300, 0, 150, 18, QStringLiteral("[T.\"TUTAR\" #n#,##0.00]"));
  t->hAlign = HAlign::Right;
  Band* f = p->addBand(BandKind::ReportSummary, QStringLiteral("Ozet"));
  // SUM names its band by text, so MasterData1 here has to match the name given to the data band
  // above.
  f->addText(QStringLiteral("Top"), 0, 0, 450, 18, QStringLiteral("Toplam [SUM(<T.\"TUTAR\">,MasterData1) #n#,##0.00]"));
  Band* pf = p->addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"));
  pf->addText(QStringLiteral("Sayfa"), 0, 0, 300, 18, QStringLiteral("Sayfa [Page#] / [TotalPages#]"));
  // The data source, the design and the engine are locals that end with this function. The
  // prepared report is used long after that, so it has to stand on its own.
  Engine e;
  e.setDataSource(QStringLiteral("T"), &ds);
  auto pr = std::make_shared<PreparedReport>();
  QString err;
  // EXPECT instead of ASSERT, since ASSERT returns without a value and cannot be used in a
  // function that returns one. Callers that depend on the page count check it themselves.
  EXPECT_TRUE(e.prepare(r, pr.get(), &err)) << err.toStdString();
  return pr;
}

// Runs a script and hands back its standard output. The script goes in as one argument without a
// shell, so its quotes need no escaping. Exit code and error output are not looked at: a script
// that fails shows up as output that differs from the expected text.
QString python(const QString& script) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(ReportOutput, PreviewOpensOffscreenAndPages) {
  auto pr = threePages();
  // The labels and button steps below are written for exactly three pages, so the test stops here
  // if the row count or row height no longer gives that.
  ASSERT_EQ(pr->pageCount(), 3);
  ReportPreview pv(pr);
  pv.show();
  // Runs the event loop for a moment so that the show and paint events are delivered before the
  // widgets are queried.
  QTest::qWait(50);
  // Widgets are looked up by object name, here and in the other tests, so renaming one in the
  // preview or the print dialog breaks these lookups at run time and not at compile time.
  auto* label = pv.findChild<QLabel*>(QStringLiteral("lblSayfa"));
  ASSERT_TRUE(label);
  EXPECT_EQ(pv.pageCount(), 3);
  EXPECT_EQ(label->text(), QStringLiteral("1 / 3"));
  QTest::mouseClick(pv.findChild<QToolButton*>(QStringLiteral("btnSonraki")), Qt::LeftButton);
  // Page numbers count from 1: the preview opens on 1, and one click on the next button gives 2.
  EXPECT_EQ(pv.currentPage(), 2);
  EXPECT_EQ(label->text(), QStringLiteral("2 / 3"));
  QTest::mouseClick(pv.findChild<QToolButton*>(QStringLiteral("btnSon")), Qt::LeftButton);
  EXPECT_EQ(label->text(), QStringLiteral("3 / 3"));
  // Taken before the click because the check is for growth alone; the size of a zoom step is left
  // open.
  const double z = pv.zoom();
  QTest::mouseClick(pv.findChild<QToolButton*>(QStringLiteral("btnBuyut")), Qt::LeftButton);
  EXPECT_GT(pv.zoom(), z);
  // The inner Qt widget counts the pages it was given to draw, so this shows that no prepared page
  // was lost or split on the way to it.
  EXPECT_EQ(pv.previewWidget()->pageCount(), 3);
  // Mail and design show only when the host offers them.
  EXPECT_FALSE(pv.findChild<QToolButton*>(QStringLiteral("btnMail"))->isVisible());
  // isVisible() is also false for children of a hidden window. The preview was shown above, so
  // false here means the button itself is hidden.
  EXPECT_FALSE(pv.findChild<QToolButton*>(QStringLiteral("btnTasarla"))->isVisible());
  bool designed = false;
  pv.onDesign = [&] { designed = true; };
  // The hook is set when the preview is already up, so the buttons are refreshed before the click.
  pv.updateButtons();
  QTest::mouseClick(pv.findChild<QToolButton*>(QStringLiteral("btnTasarla")), Qt::LeftButton);
  EXPECT_TRUE(designed);
}

TEST(ReportOutput, PrintsThroughTheBackendAndReportsAFailingPrinter) {
  QTemporaryDir dir;
  // Neither the preview nor printReport() is handed this object, yet their output lands in it. It
  // has to exist before the first print and outlive the last one.
  PdfFilePrinterBackend backend(dir.path());
  ScriptedDialogHost host;
  auto pr = threePages();
  ReportPreview pv(pr);
  // The print dialog: pages 2 to 2, two copies.
  host.answer([](QDialog* d) {
    d->findChild<QRadioButton*>(QStringLiteral("rbAralik"))->setChecked(true);
    d->findChild<QSpinBox*>(QStringLiteral("seIlk"))->setValue(2);
    d->findChild<QSpinBox*>(QStringLiteral("seSon"))->setValue(2);
    // One page in range times two copies gives the two pages expected below.
    d->findChild<QSpinBox*>(QStringLiteral("seKopya"))->setValue(2);
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(pv.findChild<QToolButton*>(QStringLiteral("btnYazdir")), Qt::LeftButton);
  // Copies go into one print job, so two copies make one file with two pages and not two files.
  ASSERT_EQ(backend.files().size(), 1);
  const QStringList pages = rpttest::pdfPages(backend.files().first());
  ASSERT_EQ(pages.size(), 2);
  // The footer still says 2 of 3: page numbers are settled when the report is prepared and do not
  // restart for a printed range.
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Sayfa 2 / 3")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Sayfa 2 / 3")));
  // A printer that fails says so; nothing is written.
  backend.failNext(1, QStringLiteral("Kağıt sıkıştı"));
  // Forgets the dialog of the first print, so that shown() below counts from zero.
  host.clear();
  host.answer(int(QDialog::Accepted));
  host.answer(int(QMessageBox::Ok));
  QTest::mouseClick(pv.findChild<QToolButton*>(QStringLiteral("btnYazdir")), Qt::LeftButton);
  // Entry 0 is the print dialog and entry 1 the error message. The size is asserted first because
  // the next line indexes the list.
  ASSERT_EQ(host.shown().size(), 2u);
  EXPECT_EQ(host.shown()[1].text, QStringLiteral("Kağıt sıkıştı"));
  EXPECT_EQ(backend.files().size(), 1);
  // Cancelling the print dialog prints nothing.
  host.answer(int(QDialog::Rejected));
  QTest::mouseClick(pv.findChild<QToolButton*>(QStringLiteral("btnYazdir")), Qt::LeftButton);
  EXPECT_EQ(backend.files().size(), 1);
  // Direct print to a named printer.
  PrintOptions o;
  // Just the printer is named. Range and copies keep their defaults, which print the whole report
  // once: three pages.
  o.printer = QStringLiteral("PDF");
  QString err;
  ASSERT_TRUE(printReport(*pr, o, &err)) << err.toStdString();
  EXPECT_EQ(rpttest::pdfPages(backend.files().last()).size(), 3);
  EXPECT_EQ(backend.requestedPrinters().last(), QStringLiteral("PDF"));
}

TEST(ReportOutput, FileExportsReadBackOutside) {
  QTemporaryDir dir;
  auto pr = threePages();
  // The preview is not shown in this test; exporting works without a visible window.
  ReportPreview pv(pr);
  QString err;
  const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
  ASSERT_TRUE(pv.exportTo(QStringLiteral("pdf"), pdf, &err)) << err.toStdString();
  const QStringList pages = rpttest::pdfPages(pdf);
  ASSERT_EQ(pages.size(), 3);
  // The summary follows the last row, so it is on the last page. The number pattern comes out with
  // Turkish separators: 14156.25 becomes 14.156,25.
  EXPECT_TRUE(pages[2].contains(QStringLiteral("Toplam 14.156,25")));  // 1.25 * (1 + ... + 150)

  const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
  ASSERT_TRUE(pv.exportTo(QStringLiteral("xlsx"), xlsx, &err)) << err.toStdString();
  // An XLSX file is a zip archive. Texts are looked for in the shared strings, but the amount of
  // row 150, 150 * 1.25, must stand in the sheet as the plain value 187.5, which shows it was
  // written as a number and not as formatted text.
  const QString cells = python(QStringLiteral(
      "import zipfile,re;z=zipfile.ZipFile('%1');s=z.read('xl/sharedStrings.xml').decode();"
      "w=z.read('xl/worksheets/sheet1.xml').decode();print('Kayıt 150' in s, 'Toplam 14.156,25' in s,"
      "'<v>187.5</v>' in w)").arg(xlsx));
  EXPECT_EQ(cells.trimmed(), QStringLiteral("True True True"));

  const QString html = dir.filePath(QStringLiteral("r.html"));
  ASSERT_TRUE(pv.exportTo(QStringLiteral("html"), html, &err));
  QFile h(html);
  ASSERT_TRUE(h.open(QIODevice::ReadOnly));
  const QString hs = QString::fromUtf8(h.readAll());
  EXPECT_EQ(hs.count(QStringLiteral("class=\"page\"")), 3);
  // The tag bracket after the number keeps Kayıt 10 or Kayıt 150 from satisfying the check.
  EXPECT_TRUE(hs.contains(QStringLiteral("Kayıt 1<")));

  const QString txt = dir.filePath(QStringLiteral("r.txt"));
  ASSERT_TRUE(pv.exportTo(QStringLiteral("txt"), txt, &err));
  QFile t(txt);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  const QString ts = QString::fromUtf8(t.readAll());
  // Form feeds stand between pages and not after the last one, so three pages give two.
  EXPECT_EQ(ts.count(QLatin1Char('\f')), 2);
  EXPECT_TRUE(ts.contains(QStringLiteral("Kayıt 7")));

  const QString csv = Export::csvText(*pr);
  // Semicolons separate the fields because the comma is the decimal mark: row 2 holds 2 * 1.25,
  // written 2,50. Rows end in CR LF.
  EXPECT_TRUE(csv.contains(QStringLiteral("Kayıt 2;2,50\r\n")));

  // A picture holds one page, so the export puts the page number before the extension: sayfa.png
  // becomes sayfa_1.png to sayfa_3.png.
  ASSERT_TRUE(pv.exportTo(QStringLiteral("png"), dir.filePath(QStringLiteral("sayfa.png")), &err)) << err.toStdString();
  for (int i = 1; i <= 3; ++i) {
    QImage img(dir.filePath(QStringLiteral("sayfa_%1.png").arg(i)));
    ASSERT_FALSE(img.isNull()) << i;
    // A page 210 mm wide at 150 dpi is 210 / 25.4 * 150 = 1240.2 pixels; the tolerance covers
    // rounding.
    EXPECT_NEAR(img.width(), 210 / 25.4 * 150, 2);
  }
  // A folder that cannot be written is an error, not a silent nothing.
  EXPECT_FALSE(pv.exportTo(QStringLiteral("pdf"), QStringLiteral("/proc/yok/r.pdf"), &err));
  // No folder can be created under /proc, even by root, so the export fails whatever account runs
  // the test, and it has to leave a reason.
  EXPECT_FALSE(err.isEmpty());
}

namespace {

// Pixels of a region whose colour is near the wanted one, and dark pixels (ink of another
// colour than asked) in it.
struct Ink {
  // The field any counts each pixel that is not paper; wanted and dark are parts of it. For red or
  // blue the two cannot overlap, but for a black wanted colour one pixel would count in both.
  int wanted = 0, dark = 0, any = 0;
};

Ink inkIn(const QImage& img, const QRectF& r, QColor want) {
  Ink k;
  // Rounds outward to whole pixels and cuts to the image, so no pixel outside it is read. A region
  // off the image gives an empty rectangle and zero counts.
  const QRect px = r.toAlignedRect().intersected(img.rect());
  for (int y = px.top(); y <= px.bottom(); ++y)
    for (int x = px.left(); x <= px.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 240 && c.green() > 240 && c.blue() > 240) continue;
      ++k.any;
      // The wide tolerance lets softened glyph edges count. For red, (255,80,80) is wanted, while
      // the paler (255,120,120) counts in any alone.
      if (std::abs(c.red() - want.red()) < 90 && std::abs(c.green() - want.green()) < 90 &&
          std::abs(c.blue() - want.blue()) < 90 && (c.red() < 200 || c.green() < 200 || c.blue() < 200))
        ++k.wanted;
      if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++k.dark;
    }
  return k;
}

}  // namespace

// Texts in a row share a font and colour; a line or a frame between them paints in its own
// pen, and the text after it comes out in the text's colour again. A text of one line in
// its box is not clipped; lines that do not fit the box are cut at its bottom.
TEST(ReportOutput, TextsKeepTheirColoursAndOnlyLinesPastTheBoxAreClipped) {
  Font font;
  font.size = 14;
  // A box a little shorter than a line and its two gaps: the line itself fits inside.
  QImage measure(1, 1, QImage::Format_RGB32);
  // 3780 dots per metre is about 96 dpi. The image painted further down uses the same value, so
  // the height measured here fits the lines drawn there.
  measure.setDotsPerMeterX(3780);
  measure.setDotsPerMeterY(3780);
  const double h = QFontMetricsF(PreparedReport::measureFont(font), &measure).lineSpacing() + 1.2;
  Report r;
  Page* p = r.addPage();
  Band* b = p->addBand(BandKind::ReportTitle, QStringLiteral("Baslik"));
  b->height = 120;
  // Boxes are 120 wide and placed 140 apart, which leaves a gap of 20, so the ink counted in one
  // box does not come from its neighbour.
  auto text = [&](const char* name, double left, double top, const QString& s, QColor c) {
    Text* t = b->addText(QString::fromLatin1(name), left, top, 120, h, s);
    t->font = font;
    // Set after the font, since assigning the font would overwrite the colour.
    t->font.color = c;
    return t;
  };
  text("Kirmizi1", 0, 0, QStringLiteral("MMMMMM"), Qt::red);
  auto line = std::make_unique<Line>();
  line->name = QStringLiteral("Cizgi");
  line->left = 0;
  // The line lies below the first row of texts, but it is added between two of them. The order of
  // adding is what puts its pen between two red texts.
  line->top = h + 4;
  line->width = 400;
  line->lineWidth = 2;
  b->addObject(std::move(line));
  text("Kirmizi2", 140, 0, QStringLiteral("MMMMMM"), Qt::red);
  Text* framed = text("Mavi", 280, 0, QStringLiteral("MMMMMM"), Qt::blue);
  // The black frame around blue text brings two pens into one object, and the red text after it
  // must not inherit either.
  framed->frame.left = framed->frame.top = framed->frame.right = framed->frame.bottom = true;
  framed->frame.color = Qt::black;
  text("Kirmizi3", 420, 0, QStringLiteral("MMMMMM"), Qt::red);
  // Three lines in a box of one: the second and third are cut.
  Text* cut = text("Uc", 0, h + 12, QStringLiteral("MMMM\nMMMM\nMMMM"), Qt::red);
  // Without word wrap the line breaks in the string alone decide the count, which is three
  // whatever the font width.
  cut->wordWrap = false;

  Engine e;
  PreparedReport pr;
  QString err;
  ASSERT_TRUE(e.prepare(r, &pr, &err)) << err.toStdString();
  ASSERT_EQ(pr.pageCount(), 1);
  std::map<QString, const PreparedItem*> items;
  // The pointers refer to items inside pr, so pr must not be prepared again while the map is in
  // use.
  for (const PreparedItem& it : pr.pages[0].items) items[it.object] = &it;
  for (const char* n : {"Kirmizi1", "Kirmizi2", "Mavi", "Kirmizi3"}) {
    // Checked first because indexing the map with a missing name would insert a null pointer,
    // which the next line would follow.
    ASSERT_TRUE(items.count(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(items[QString::fromLatin1(n)]->clip) << n;
  }
  EXPECT_TRUE(items[QStringLiteral("Uc")]->clip);

  QImage img(900, 400, QImage::Format_RGB32);
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  img.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&img);
    PreparedReport::beginPage(&painter);
    pr.paintPage(0, &painter);
  }
  for (const char* n : {"Kirmizi1", "Kirmizi2", "Kirmizi3"}) {
    const Ink k = inkIn(img, items[QString::fromLatin1(n)]->rect, Qt::red);
    EXPECT_GT(k.wanted, 10) << n;
    EXPECT_EQ(k.dark, 0) << n;
  }
  // Shrunk by 3 pixels on each side to leave out the black frame, so a dark pixel in here could
  // only come from the text.
  const Ink blue = inkIn(img, items[QStringLiteral("Mavi")]->rect.adjusted(3, 3, -3, -3), Qt::blue);
  EXPECT_GT(blue.wanted, 10);
  EXPECT_EQ(blue.dark, 0);
  const QRectF box = items[QStringLiteral("Uc")]->rect;
  EXPECT_GT(inkIn(img, box, Qt::red).wanted, 10);
  // Looks at the strip where the second and third lines would fall if they were not cut. It starts
  // 2 pixels down to allow for rounding, and counts ink of any colour.
  EXPECT_EQ(inkIn(img, QRectF(box.left(), box.bottom() + 2, box.width(), 40), Qt::red).any, 0);
}
