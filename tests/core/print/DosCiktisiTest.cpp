// The raw output of text reports, checked on the bytes a printer receives: page breaks
// with the headings repeated, the control codes the settings ask for, the DOS code page,
// the spool file under its lock, the missing printer; the text-report engine's printer
// kind end to end, on the file backend and through a private CUPS scheduler.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include "core/config/Config.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/print/DosCiktisi.h"
#include "core/textreport/TextReport.h"
#include "platform/print/RawPrinter.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TempHome.h"

namespace {

// Prints text lists and a text report through the raw printer layer and compares the bytes that
// come out. DosCiktisiYazdir spools the lines and sends them to the installed backend, which here
// writes each job to a .prn file that the fixture reads back and splits into lines. Page length,
// condensed print, closing page end and code page are stored settings, so each test sets those it
// depends on before it prints. The report tests reach the same output from ListeCiktisiAl, and the
// last one swaps the backend for a private CUPS scheduler.
const QString kPrinter = QStringLiteral("Printer");
const QString kEpson = QStringLiteral("Epson LX-300");

class DosCiktisi : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DataModuleCreate();
    ListeCiktiTuru = 0;
    // Switched off as a baseline, since the code would otherwise be added to the first line of the
    // output.
    ayar(QString::fromUtf8("DOS Çıktısında Dar Yazı Komutu Gönder"), "0");
  }
  void TearDown() override { ListeCiktiTuru = 0; }
  void ayar(const QString& key, const char* value) { PCConfigYaz(kPrinter, key, QString::fromLatin1(value)); }
  static QStringList satirlar(int n) {
    QStringList l;
    for (int k = 0; k < n; ++k) l << QStringLiteral("satir %1").arg(k);
    return l;
  }
  // What the printer received for the lines, as lines (CR LF taken off).
  QByteArray yazdir(QStringList lines, const QString& h1 = {}, const QString& h2 = {}) {
    // A test may print several times, so the new job is the file at the index that was the count
    // before the call.
    const int before = int(raw.files().size());
    DosCiktisiYazdir(lines, h1, h2, kEpson);
    EXPECT_EQ(raw.files().size(), before + 1) << host.texts().join(" | ").toStdString();
    QFile f(raw.files().value(before));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  static QList<QByteArray> parcala(const QByteArray& bytes) {
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The text ends with a newline, so the split leaves an empty last piece, which is dropped. A
    // form feed stays in its line for the checks.
    QList<QByteArray> l = bytes.split('\n');
    l.removeLast();
    for (QByteArray& s : l) {
      EXPECT_TRUE(s.endsWith('\r'));
      s.chop(1);
    }
    return l;
  }
  // Returns the indexes of lines that end a page. A line holding nothing but the form feed is the
  // closing page-end code and does not count.
  static QList<int> formFeeds(const QList<QByteArray>& l) {
    QList<int> at;
    for (int k = 0; k < l.size(); ++k)
      if (l[k].endsWith('\f') && l[k] != "\f") at << k;
    return at;
  }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  // Has to stand before raw, whose initializer takes its path.
  QTemporaryDir jobs;
  FileRawPrinterBackend raw{jobs.path(), {kEpson, QStringLiteral("Bar")}, kEpson};
};

TEST_F(DosCiktisi, PagesBreakAfterEveryLMinusOneLinesWithBothHeadings) {
  const QList<QByteArray> out = parcala(yazdir(satirlar(120), "AD        TUTAR", "--------  -----"));
  // With no length set, breaks fall on the multiples of 54, counted over output lines with the
  // repeated headings included. The first page has 55 lines, 0 to 54; the headings then take 55
  // and 56, and the next break comes at 108.
  EXPECT_EQ(formFeeds(out), QList<int>({54, 108}));
  for (int at : {54, 108}) {
    EXPECT_EQ(out.value(at + 1), "AD        TUTAR");
    EXPECT_EQ(out.value(at + 2), "--------  -----");
  }
  // Every line is there once, in order, and the page-end code closes the text.
  QList<QByteArray> body;
  // Skips the headings at 55, 56, 109 and 110 and the closing code at the end, which leaves the
  // 120 input lines.
  for (int k = 0; k < out.size() - 1; ++k)
    if (k != 55 && k != 56 && k != 109 && k != 110) body << QByteArray(out[k]).replace('\f', "");
  QList<QByteArray> want;
  for (const QString& s : satirlar(120)) want << s.toLatin1();
  EXPECT_EQ(body, want);
  EXPECT_EQ(out.last(), "\f");
}

TEST_F(DosCiktisi, NoBreakAfterTheLastLineAndFoundHeadingsRepeat) {
  // 55 lines: line 54 is the last one, so no page ends there.
  QList<QByteArray> out = parcala(yazdir(satirlar(55), "H1", "H2"));
  EXPECT_TRUE(formFeeds(out).isEmpty());
  // 55 lines and the closing code. The headings passed in are used only after a break, so they do
  // not appear here at all.
  EXPECT_EQ(out.size(), 56);
  EXPECT_FALSE(out.contains("H1"));
  // Headings from the text: the fourth line holds the dash underline.
  ayar(QString::fromUtf8("DOS Çıktı Satır Sayısı"), "10");
  QStringList l = satirlar(30);
  l[2] = QStringLiteral("ADI       TUTAR");
  l[3] = QStringLiteral("--------  -----");
  out = parcala(yazdir(l));
  // A length of 10 breaks at the multiples of 9. The 30 lines, three repeats of two headings and
  // the closing code make 37 lines, and index 36 is the closing code, so no fourth break follows.
  EXPECT_EQ(formFeeds(out), QList<int>({9, 18, 27}));
  for (int at : formFeeds(out)) {
    EXPECT_EQ(out.value(at + 1), "ADI       TUTAR");
    EXPECT_EQ(out.value(at + 2), "--------  -----");
  }
}

TEST_F(DosCiktisi, ShortPagesWithHeadingsEndAndBreakAfterEveryLine) {
  // With 2 or 3 lines a page, a repeated heading fell on a break itself and the run never ended.
  struct Case {
    const char* satir;
    QList<QByteArray> want;
  };
  // With 3 lines a page, breaks fall on even indexes: "satir 2" at 2 ends a page, H1 and H2 take 3
  // and 4, and although 4 is even the heading gets no break. "satir 4" at 6 ends the next page.
  // With 2 lines, every text line after the first ends a page, except the last.
  const QList<Case> cases = {
      {"2", {"satir 0", "satir 1\f", "H1", "H2", "satir 2\f", "H1", "H2", "satir 3\f", "H1", "H2", "satir 4\f", "H1",
             "H2", "satir 5", "\f"}},
      {"3", {"satir 0", "satir 1", "satir 2\f", "H1", "H2", "satir 3", "satir 4\f", "H1", "H2", "satir 5", "\f"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.satir);
    ayar(QString::fromUtf8("DOS Çıktı Satır Sayısı"), c.satir);
    EXPECT_EQ(parcala(yazdir(satirlar(6), "H1", "H2")), c.want);
  }
}

TEST_F(DosCiktisi, SettingsForCondensedPrintPageEndAndPageLength) {
  struct Case {
    const char* dar;
    const char* sayfaSonu;
    const char* satir;
    bool condensed;
    bool closingFeed;
    int breaks;
  };
  // The second row shows that the page-end setting governs only the closing feed: the break inside
  // the text stays. Lengths of 0, 1 and "abc" switch paging off. With 55, the 100 lines break
  // once, at 54, as 108 is never reached.
  for (const Case& c : {Case{"1", "1", "55", true, true, 1}, Case{"0", "0", "55", false, false, 1},
                        Case{"1", "0", "0", true, false, 0}, Case{"0", "1", "1", false, true, 0},
                        Case{"0", "1", "abc", false, true, 0}}) {
    ayar(QString::fromUtf8("DOS Çıktısında Dar Yazı Komutu Gönder"), c.dar);
    ayar(QStringLiteral("Sayfa Sonu Komutu Gonder"), c.sayfaSonu);
    ayar(QString::fromUtf8("DOS Çıktı Satır Sayısı"), c.satir);
    const QList<QByteArray> out = parcala(yazdir(satirlar(100)));
    SCOPED_TRACE(c.satir);
    // The condensed code hangs on the end of the first line and takes no line of its own, so the
    // line count of the page is unchanged.
    EXPECT_EQ(out[0].endsWith('\x0f'), c.condensed);
    for (int k = 1; k < out.size(); ++k) EXPECT_FALSE(out[k].contains('\x0f'));
    EXPECT_EQ(out.last() == "\f", c.closingFeed);
    EXPECT_EQ(formFeeds(out).size(), c.breaks);
  }
}

TEST_F(DosCiktisi, TurkishLettersArriveInTheDosCodePageOnceAndLongLinesWhole) {
  // Each Turkish letter becomes one byte, the euro sign has no place in the code page and turns
  // into a question mark, and the escape sequence passes through as it is. The 2000 letters show
  // that long lines are neither cut nor wrapped.
  const QByteArray out = yazdir({QString::fromUtf8("ğüşıöçĞÜŞİÖÇ €"), QString(2000, QChar(0x015F)),
                                 QStringLiteral("\x1b") + QChar(0x47) + QStringLiteral("koyu")});
  EXPECT_EQ(out, QByteArray("\xa7\x81\x9f\x8d\x94\x87\xa6\x9a\x9e\x98\x99\x80 ?\r\n") + QByteArray(2000, '\x9f') +
                     QByteArray("\r\n\x1bGkoyu\r\n\f\r\n"));
  // Another code page by setting.
  ayar(QString::fromUtf8("DOS Çıktı Kod Sayfası"), "IBM850");
  EXPECT_EQ(yazdir({QString::fromUtf8("çé")}), QByteArray("\x87\x82\r\n\f\r\n"));
}

TEST_F(DosCiktisi, ASpoolFileInPrintIsLeftAloneAndTheNextNumberTaken) {
  QDir().mkpath(home.file("Temp"));
  {
    QFile f(home.file("Temp/Dokum0.Txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("baskida");
  }
  // Holds the lock as a running print would. The lock file's name is the spool file's name with
  // .lock added, and that is what the output code must respect.
  QLockFile held(home.file("Temp/Dokum0.Txt.lock"));
  ASSERT_TRUE(held.tryLock(0));
  const QByteArray out = yazdir({QStringLiteral("bir")});
  QFile f0(home.file("Temp/Dokum0.Txt")), f1(home.file("Temp/Dokum1.Txt"));
  ASSERT_TRUE(f0.open(QIODevice::ReadOnly));
  EXPECT_EQ(f0.readAll(), "baskida");
  ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
  // The spool file holds exactly the bytes that were sent to the printer.
  EXPECT_EQ(f1.readAll(), out);
  // Once the print has ended its number is free again.
  held.unlock();
  yazdir({QStringLiteral("iki")});
  // Closed and opened again so that the content after the second print is read from the start.
  f0.close();
  ASSERT_TRUE(f0.open(QIODevice::ReadOnly));
  EXPECT_EQ(f0.readAll(), "iki\r\n\f\r\n");
}

TEST_F(DosCiktisi, PrinterOfTheOpenChooserOrTheErrorWithoutOne) {
  QStringList lines{QStringLiteral("bir")};
  // With no printer name and no chooser open, the user gets the message, EAbort ends the call, and
  // no job reaches the backend.
  EXPECT_THROW(DosCiktisiYazdir(lines, {}, {}), EAbort);
  EXPECT_TRUE(host.texts().join(" | ").contains(QString::fromUtf8("Yazıcı seçilmedi"))) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(raw.files().isEmpty());
  QDialog chooser;
  // The chooser is never shown and is tied to the output code only by the object names of the
  // dialog and its combo box. Renaming either would break that link.
  chooser.setObjectName(QStringLiteral("FDosCikti"));
  auto* pcb = new QComboBox(&chooser);
  pcb->setObjectName(QStringLiteral("PCB"));
  pcb->addItems({kEpson, QStringLiteral("Bar")});
  pcb->setCurrentIndex(1);
  DosCiktisiYazdir(lines, {}, {});
  ASSERT_EQ(raw.files().size(), 1);
  EXPECT_TRUE(raw.files()[0].endsWith(QStringLiteral("Bar.prn"))) << raw.files()[0].toStdString();
  // An empty list prints nothing.
  QStringList none;
  // The chooser still offers a printer here, so it is the empty list alone that stops the job.
  DosCiktisiYazdir(none, {}, {});
  EXPECT_EQ(raw.files().size(), 1);
}

// The engine's printer kind with a printer name: no chooser, the band headings on every page.
class DosCiktisiRapor : public DosCiktisi {
 protected:
  void SetUp() override {
    // The base step creates the data module and the common settings, so it comes before the
    // settings and tables of the report.
    DosCiktisi::SetUp();
    ayar(QString::fromUtf8("DOS Çıktı Satır Sayısı"), "20");
    SqlExec(home.companyDb(), "CREATE TABLE K (ADI TEXT, TUTAR NUMERIC(18,2))");
    // Makes 40 rows, numbered 1 to 40, enough to run over two page breaks at 20 lines a page.
    SqlExec(home.companyDb(),
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 40) "
            "INSERT INTO K SELECT 'Kişi ' || I, I * 1.5 FROM N");
    QDir().mkpath(home.file("TSR"));
    QFile f(home.file("TSR/KISI.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString::fromUtf8(">>>>>>>>>>>>>>>\nSELECT ADI, TUTAR FROM K\nKİŞİLER\nADI            TUTAR\n"
                              "-------------- ----------\n{[ADI          ] [$TUTAR   ]}\n")
                .toUtf8());
    // Makes ListeCiktisiAl send the report to the printer. The inherited TearDown sets it back to
    // 0.
    ListeCiktiTuru = 9;
  }
};

TEST_F(DosCiktisiRapor, TextReportWithAPrinterNameReachesItWithoutTheChooser) {
  ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("KISI.TXT"), nullptr, nullptr, QStringLiteral("Bar")));
  EXPECT_TRUE(host.shown().empty()) << host.texts().join(" | ").toStdString();
  ASSERT_EQ(raw.files().size(), 1);
  EXPECT_TRUE(raw.files()[0].endsWith(QStringLiteral("Bar.prn")));
  QFile f(raw.files()[0]);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> out = parcala(f.readAll());
  const QList<int> ff = formFeeds(out);
  // At 20 lines a page, breaks come at 19 and 38. The 40 rows with their title and headings end
  // before the next one at 57.
  ASSERT_EQ(ff.size(), 2);
  for (int at : ff) {
    EXPECT_EQ(out.value(at + 1), "ADI            TUTAR");
    EXPECT_EQ(out.value(at + 2), "-------------- ----------");
  }
  // The last row must be there, with its Turkish letter as a single byte of the DOS code page.
  EXPECT_TRUE(out.join('\n').contains("Ki\x9fi 40 ")) << out.join('\n').toStdString();
}

TEST_F(DosCiktisiRapor, CupsRawQueueGetsTheBytesOfTheFileBackend) {
  ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("KISI.TXT"), nullptr, nullptr, kEpson));
  ASSERT_EQ(raw.files().size(), 1);
  QFile f(raw.files()[0]);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file backend's job serves as the reference; the same report then goes through CUPS and has
  // to give identical bytes.
  const QByteArray expected = f.readAll();

  PrivateCups cups;
  ASSERT_TRUE(cups.ok()) << cups.why().toStdString();
  RawPrinterBackend::install(nullptr);  // libcups raw jobs to the private scheduler
  // Puts the file backend back even when an ASSERT leaves the test early. Being declared after
  // cups it is destroyed first, so the backend changes before the scheduler goes away.
  struct Geri {
    FileRawPrinterBackend* b;
    ~Geri() { RawPrinterBackend::install(b); }
  } geri{&raw};
  ASSERT_TRUE(ListeCiktisiAl(QStringLiteral("KISI.TXT"), nullptr, nullptr, PrivateCups::rawQueue()));
  QString err;
  const QByteArray got = cups.take(PrivateCups::rawQueue(), &err);
  // Checked before the bytes, so that a job that could not be fetched is reported with the
  // scheduler's log and not as a mere difference.
  ASSERT_TRUE(err.isEmpty()) << err.toStdString() << cups.log().toStdString();
  EXPECT_EQ(got, expected) << host.texts().join(" | ").toStdString();
}

}  // namespace
