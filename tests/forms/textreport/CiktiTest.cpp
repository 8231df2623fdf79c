// The text report viewer: printing with page breaks and footers into PDF (read back with
// pdftotext), the orientation questions, saving and opening reports, e-mail and the keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include "core/config/Config.h"
#include "core/dm/LaterServices.h"
#include "core/util/Utils.h"
#include "forms/textreport/Cikti.h"
#include "platform/mail/MailClient.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/PrinterBackend.h"
#include "platform/print/RawPrinter.h"
#include "tests/forms/StdDevFixture.h"
#include "forms/print/YaziciAyarPenceresi.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrivateCups.h"
#include "core/dm/SayfaBasliklari.h"
#include "core/print/DosCiktisi.h"

namespace {

const QString kPrinter = QStringLiteral("Printer");

struct Word {
  int page;
  double y;
  QString text;
};

// Words of the PDF with their page and top.
QList<Word> words(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  QList<Word> out;
  int page = 0;
  static const QRegularExpression re(QStringLiteral("<page |<word [^>]*yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) ++page;
    else out << Word{page, m.captured(1).toDouble(), m.captured(2)};
  }
  return out;
}

const Word* find(const QList<Word>& ws, const QString& text, int page = 0) {
  for (const Word& w : ws)
    if (w.text == text && (page == 0 || w.page == page)) return &w;
  return nullptr;
}

// Page sizes in points, one per page.
QList<QSizeF> pageSizes(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), pdf});
  p.waitForFinished(30000);
  QList<QSizeF> out;
  static const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+)"));
  for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
    const auto m = it.next();
    out << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return out;
}

// A report: title, column captions, their dash line, then numbered rows "Satir 003 ...".
QStringList report(int rows, bool dashLine, int width = 40) {
  QStringList l;
  l << QStringLiteral("GUNLUK KASA RAPORU");
  l << QStringLiteral("Kod   Aciklama");
  if (dashLine) l << QStringLiteral("----- ") + QString(width - 6, QLatin1Char('-'));
  while (l.size() < rows) l << QStringLiteral("Satir %1 tutar").arg(l.size(), 3, 10, QLatin1Char('0'));
  return l;
}

class RecordingMail : public MailClient {
 public:
  RecordingMail() { install(this); }
  ~RecordingMail() override { install(nullptr); }
  int send(const MailMessage& m, QString*) override {
    sent.push_back(m);
    return 0;
  }
  std::vector<MailMessage> sent;
};

class Viewer : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    PrinterSetup::current() = PrinterSetup();
  }
  void open(const QStringList& lines) {
    v.setWindowTitle(QStringLiteral("Kasa Raporu"));
    v.setLines(lines);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  }
  QString onlyPdf() {
    EXPECT_EQ(pdf.files().size(), 1);
    return pdf.files().value(0);
  }
  QTemporaryDir dir;
  PdfFilePrinterBackend pdf{dir.filePath(QStringLiteral("pdf"))};
  TFCikti v;
};

TEST_F(Viewer, HundredLinesWithHeaderPrintTwoPagesWithFooters) {
  open(report(100, true));
  v.ESS->setText(QStringLiteral("60"));
  QTest::keyClick(&v, Qt::Key_F4);  // the printer setup takes the default answer
  ASSERT_EQ(host.shown().size(), 1u) << host.texts().join(" | ").toStdString();
  const QString file = onlyPdf();
  const QStringList pages = pdftest::pages(pdftest::text(file));
  ASSERT_EQ(pages.size(), 2) << pdftest::text(file).toStdString();
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Satir 059")));
  EXPECT_FALSE(pages[0].contains(QStringLiteral("Satir 060")));
  EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Sayfa : 1\\s*$"))));
  EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Sayfa : 2\\s*$"))));
  // The heading again at the top of page 2, before its first row.
  const qsizetype heading = pages[1].indexOf(QStringLiteral("Kod   Aciklama"));
  ASSERT_GE(heading, 0);
  EXPECT_LT(heading, pages[1].indexOf(QStringLiteral("Satir 060")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Satir 099")));

  // Twelve empty lines between the last row and the footer's rule: 14 lines down to "Sayfa".
  const QList<Word> ws = words(file);
  const Word* a = find(ws, QStringLiteral("098"), 2);
  const Word* b = find(ws, QStringLiteral("099"), 2);
  const Word* s = find(ws, QStringLiteral("Sayfa"), 2);
  ASSERT_TRUE(a && b && s);
  const double pitch = b->y - a->y;
  ASSERT_GT(pitch, 0);
  EXPECT_NEAR((s->y - b->y) / pitch, 14.0, 0.2);
}

// However few lines "Satir" gives a page, the pages are numbered 1, 2, 3 ... in order, each
// has one footer and holds rows, and no row is lost or printed twice.
TEST_F(Viewer, FewLinesPerPageNumberThePagesInOrder) {
  const int n = 24;
  for (int lines : {1, 2, 3, 4, 6, 7}) {
    SCOPED_TRACE(lines);
    const qsizetype before = pdf.files().size();
    open(report(n, true));
    v.ESS->setText(QString::number(lines));
    QTest::keyClick(&v, Qt::Key_F4);
    ASSERT_EQ(pdf.files().size(), before + 1) << host.texts().join(" | ").toStdString();
    const QStringList pages = pdftest::pages(pdftest::text(pdf.files().last()));
    ASSERT_GE(pages.size(), 2);
    for (int k = 0; k < pages.size(); ++k) {
      EXPECT_TRUE(pages[k].contains(QRegularExpression(QStringLiteral("Sayfa : %1\\s*$").arg(k + 1))))
          << k << "\n" << pages[k].toStdString();
      EXPECT_EQ(pages[k].count(QStringLiteral("Sayfa :")), 1) << pages[k].toStdString();
    }
    const QString all = pages.join('\n');
    for (int r = 3; r < n; ++r) EXPECT_EQ(all.count(QStringLiteral("Satir %1 ").arg(r, 3, 10, QLatin1Char('0'))), 1) << r;
  }
}

TEST_F(Viewer, ReportWithoutDashLineLosesNoLineAndHasNoFooter) {
  const QStringList lines = report(300, false);
  open(lines);
  QTest::keyClick(&v, Qt::Key_F4);
  const QString text = pdftest::text(onlyPdf());
  const QStringList pages = pdftest::pages(text);
  EXPECT_GT(pages.size(), 3);
  EXPECT_FALSE(text.contains(QStringLiteral("Sayfa")));
  qsizetype at = 0;
  for (const QString& l : lines) {
    const qsizetype next = text.indexOf(l, at);
    ASSERT_GE(next, 0) << "missing: " << l.toStdString();
    at = next + l.size();
  }
}

// A laser queue cannot print the sheet's edges: with the default "Satir 75" a page holds
// what the sheet holds at the chosen font, and every footer shares its page with rows.
TEST_F(Viewer, OnAPrinterWithMarginsEverySheetHoldsRowsAndItsOwnFooter) {
  pdf.setHardwareMargins(QMarginsF(6.35, 12.7, 6.35, 12.7));
  const int n = 225;
  for (int font : {9, 10, 11}) {
    SCOPED_TRACE(font);
    const qsizetype before = pdf.files().size();
    open(report(n, true));
    ASSERT_EQ(v.ESS->text(), QStringLiteral("75"));
    v.EFB->setText(QString::number(font));
    QTest::keyClick(&v, Qt::Key_F4);
    ASSERT_EQ(pdf.files().size(), before + 1) << host.texts().join(" | ").toStdString();
    const QStringList pages = pdftest::pages(pdftest::text(pdf.files().last()));
    ASSERT_GE(pages.size(), 3);
    for (int k = 0; k < pages.size(); ++k) {
      EXPECT_TRUE(pages[k].contains(QRegularExpression(QStringLiteral("Sayfa : %1\\s*$").arg(k + 1))))
          << k << "\n" << pages[k].toStdString();
      EXPECT_EQ(pages[k].count(QStringLiteral("Sayfa :")), 1) << pages[k].toStdString();
      EXPECT_TRUE(pages[k].contains(QStringLiteral("Satir "))) << pages[k].toStdString();
    }
    // The first sheet's lines give the rest: later sheets repeat the heading in three of them.
    const int first = int(pages[0].count(QStringLiteral("Satir "))) + 3;
    EXPECT_LE(first, 75);
    EXPECT_EQ(pages.size(), (n - 1) / (first - 3) + 1) << first;
    const QString all = pages.join('\n');
    for (int r = 3; r < n; ++r) EXPECT_EQ(all.count(QStringLiteral("Satir %1 ").arg(r, 3, 10, QLatin1Char('0'))), 1) << r;
  }
}

TEST_F(Viewer, WideReportAsksForLandscapeWithFewerLines) {
  PCConfigYaz(kPrinter, QString::fromUtf8("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("8"));
  open(report(60, true, 120));
  ASSERT_EQ(v.ESS->text(), QStringLiteral("75"));
  host.answer(QDialog::Accepted);      // printer setup
  host.answer(QMessageBox::Yes);       // landscape?
  QTest::keyClick(&v, Qt::Key_F4);
  ASSERT_EQ(host.shown().size(), 2u);
  EXPECT_EQ(host.shown()[1].text, QString::fromUtf8("120 : Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"));
  const QString file = onlyPdf();
  const QList<QSizeF> sizes = pageSizes(file);
  ASSERT_FALSE(sizes.isEmpty());
  EXPECT_GT(sizes[0].width(), sizes[0].height());
  const QStringList pages = pdftest::pages(pdftest::text(file));
  ASSERT_EQ(pages.size(), 2);
  // 75 * 210 div 297 = 53 lines on the first page (15750 / 297 = 53.03).
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Satir 052")));
  EXPECT_FALSE(pages[0].contains(QStringLiteral("Satir 053"))) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Sayfa : 1")));
}

TEST_F(Viewer, NarrowReportInLandscapeAsksForPortrait) {
  PrinterSetup::current().landscape = true;
  open(report(20, true, 90));
  host.answer(QDialog::Accepted);
  host.answer(QMessageBox::Yes);
  QTest::keyClick(&v, Qt::Key_F4);
  ASSERT_EQ(host.shown().size(), 2u);
  EXPECT_EQ(host.shown()[1].text,
            QString::fromUtf8("90 : Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? "));
  const QList<QSizeF> sizes = pageSizes(onlyPdf());
  ASSERT_FALSE(sizes.isEmpty());
  EXPECT_LT(sizes[0].width(), sizes[0].height());
}

TEST_F(Viewer, CancelledPrinterSetupAndAltF4PrintNothing) {
  open(report(20, true));
  host.answer(QDialog::Rejected);
  QTest::keyClick(&v, Qt::Key_F4);
  EXPECT_EQ(host.shown().size(), 1u);
  QTest::keyClick(&v, Qt::Key_F4, Qt::AltModifier);
  EXPECT_EQ(host.shown().size(), 1u);
  EXPECT_TRUE(pdf.files().isEmpty());
}

TEST_F(Viewer, MemoPrintedDirectlyUnderItsJobTitle) {
  PCConfigYaz(kPrinter, QString::fromUtf8("Rich Editten Direk Yazdır"), QStringLiteral("1"));
  open(report(10, true));
  QTest::keyClick(&v, Qt::Key_F4);
  const QString file = onlyPdf();
  EXPECT_TRUE(QFileInfo(file).fileName().contains(QStringLiteral("Ekrandan")));
  EXPECT_TRUE(pdftest::text(file).contains(QStringLiteral("Satir 009")));
}

TEST_F(Viewer, F1SavesIntoTextAfterTheQuestion) {
  open(report(5, true));
  QString asked;
  host.answer([&](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    EXPECT_TRUE(fd);
    asked = fd->selectedFiles().value(0);
    return int(QDialog::Accepted);
  });
  host.answer(QMessageBox::Yes);
  QTest::keyClick(&v, Qt::Key_F1);
  ASSERT_EQ(host.shown().size(), 2u) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(asked.contains(QStringLiteral("/Text/")));
  EXPECT_TRUE(host.shown()[1].text.endsWith(QStringLiteral(" Kaydedilsin mi ?")));
  QFile f(asked);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("GUNLUK KASA RAPORU\n"));
}

TEST_F(Viewer, F3OpensAWindowsTurkishReport) {
  const QString path = ProgramKlasoru(QStringLiteral("Text")) + QStringLiteral("ESKI.TXT");
  const QString text = QString::fromUtf8("Şişli Çarşı Ğüİöı\r\nİkinci satır");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringEncoder("windows-1254").encode(text));
  }
  open(report(3, true));
  host.answer([&](QDialog* d) {
    qobject_cast<QFileDialog*>(d)->selectFile(path);
    return int(QDialog::Accepted);
  });
  QTest::keyClick(&v, Qt::Key_F3);
  EXPECT_EQ(v.lines(), (QStringList{QString::fromUtf8("Şişli Çarşı Ğüİöı"), QString::fromUtf8("İkinci satır")}));
}

TEST_F(Viewer, F7MailsTheTextOrAttachesAVeryLongOne) {
  RecordingMail mail;
  open(report(5, true));
  QTest::keyClick(&v, Qt::Key_F7);
  ASSERT_EQ(mail.sent.size(), 1u);
  EXPECT_EQ(mail.sent[0].body, v.M->toPlainText());
  EXPECT_TRUE(mail.sent[0].attachments.isEmpty());

  const QStringList big = report(5000, true);
  v.setLines(big);
  ASSERT_GT(v.M->toPlainText().toUtf8().size(), TFCikti::kMailGovdeSiniri);
  v.ToolButton11->click();
  ASSERT_EQ(mail.sent.size(), 2u);
  ASSERT_EQ(mail.sent[1].attachments.size(), 1);
  const QString file = mail.sent[1].attachments[0];
  EXPECT_TRUE(file.contains(QStringLiteral("/EXPORT/")));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), big.join(QLatin1Char('\n')));
}

TEST_F(Viewer, F5PrintsTheLinesRawOnTheChosenPrinter) {
  QTemporaryDir jobs;
  FileRawPrinterBackend raw(jobs.path(), {QStringLiteral("Epson"), QStringLiteral("Bar")}, QStringLiteral("Epson"));
  SayfaBasligi1 = QStringLiteral("ADI  TUTAR");
  SayfaBasligi2 = QStringLiteral("---- -----");
  const QStringList text = report(130, true);
  open(text);
  QTest::keyClick(&v, Qt::Key_F5);
  EXPECT_EQ(host.shown().back().title, QString::fromUtf8("Yazici Seçimi"));
  ASSERT_EQ(raw.files().size(), 1) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(raw.files()[0].endsWith(QStringLiteral("Epson.prn")));
  // The same bytes the text-report engine's raw output gives for these lines.
  QStringList same = text;
  DosCiktisiYazdir(same, SayfaBasligi1, SayfaBasligi2, QStringLiteral("Epson"));
  ASSERT_EQ(raw.files().size(), 2);
  QFile a(raw.files()[0]), b(raw.files()[1]);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  const QByteArray bytes = a.readAll();
  EXPECT_EQ(bytes, b.readAll());
  EXPECT_TRUE(bytes.contains("\f\r\nADI  TUTAR\r\n---- -----\r\n"));
  EXPECT_EQ(v.M->toPlainText(), text.join(QLatin1Char('\n')));  // the screen keeps its text

  // Escape in the chooser: nothing goes out.
  host.answer(QDialog::Rejected);
  QTest::keyClick(&v, Qt::Key_F5);
  EXPECT_EQ(raw.files().size(), 2);
  SayfaBasligi1.clear();
  SayfaBasligi2.clear();
}

TEST_F(Viewer, PageEstimateAndCloseKeys) {
  open(report(106, true));
  v.ToolBar1DblClick();
  EXPECT_EQ(host.texts().value(0), QString::fromUtf8("Satir Sayisi:106  Yaklaşık Sayfa Sayısı:2"));
  QTest::keyClick(&v, Qt::Key_F9);
  EXPECT_FALSE(v.isVisible());
}

}  // namespace

namespace {

// F4 through Qt's printing and CUPS: the private scheduler's PDF queue gets the pages.
class ViewerCups : public StdDevFixture {};

TEST_F(ViewerCups, F4PrintsToTheCupsPdfQueue) {
  PrivateCups cups;
  ASSERT_TRUE(cups.ok()) << cups.why().toStdString();
  PrinterSetup::current() = PrinterSetup();
  TFCikti v;
  v.setLines(report(100, true));
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  v.ESS->setText(QStringLiteral("60"));
  host.answer([](QDialog* d) {
    auto* a = qobject_cast<YaziciAyarPenceresi*>(d);
    EXPECT_TRUE(a);
    if (a) a->Yazici->setCurrentText(PrivateCups::pdfQueue());
    return int(QDialog::Accepted);
  });
  QTest::keyClick(&v, Qt::Key_F4);
  EXPECT_EQ(PrinterSetup::current().printer, PrivateCups::pdfQueue()) << host.texts().join(" | ").toStdString();
  QString err;
  const QByteArray pdf = cups.take(PrivateCups::pdfQueue(), &err);
  ASSERT_TRUE(err.isEmpty()) << err.toStdString();
  const QStringList pages = pdftest::pages(pdftest::textOf(pdf));
  ASSERT_EQ(pages.size(), 2) << cups.log().toStdString();
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Sayfa : 1")));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Sayfa : 2")));
}

}  // namespace
