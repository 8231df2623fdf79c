// The desk's receipt and cash report designs on demo-like data: what the printed receipt
// and the previewed cash report say, that the demo home installs them, and that they
// read back from our XML unchanged.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include "desk/DemoReports.h"
#include "platform/os/Paths.h"
#include "platform/report/Report.h"
#include "platform/report/ReportXml.h"
#include "reports/container/FileReports.h"
#include "platform/ui/ActionGuard.h"
#include "tests/reports/ReportsFixture.h"

namespace {

// PdfText keeps the layout's runs of blanks and line breaks. This folds each run to one space and
// trims the ends, so the expected strings below must be written with single spaces.
QString squeeze(QString s) { return s.simplified(); }

}  // namespace

using Templates = ReportsFixture;

TEST_F(Templates, DemoHomeInstallsTheDesignsAndSwitchesFtpOff) {
  for (const char* n : {DemoRaporlari::Dekont, DemoRaporlari::KasaHesap}) {
    const QString path = home.file(QStringLiteral("FR3/") + QString::fromLatin1(n));
    ASSERT_TRUE(QFileInfo::exists(path)) << n;
    // Our own files read back to the same bytes through the object model.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The comparison is on bytes, not on meaning: an attribute the reader drops, another order of
    // elements or a changed line end in the writer fails here even if the report would print the
    // same.
    rpt::Report r;
    QString err;
    ASSERT_TRUE(rpt::ReportXml::read(bytes, &r, &err)) << err.toStdString();
    EXPECT_EQ(rpt::ReportXml::write(r), bytes) << n;
  }
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='ftp' AND "
                                       "KEYNAME='Raporlari Otomatik ftp sitesinden guncelle'")
                .toString(),
            QStringLiteral("0"));
  EXPECT_FALSE(RaporFtpGuncelle(QString::fromLatin1(DemoRaporlari::Dekont), FR3KlasorAdi, QStringLiteral("2.0")));
}

TEST_F(Templates, ReceiptPrintsTheCardAndEveryMoneyRowWithTheBalance) {
  // The 7 is not the number on the receipt, which prints Kart No 42. The card is loaded first
  // because the print call below is handed sdm->q and sdm->q2 as they stand.
  loadCard(7);
  // The logo of the home goes into "Picture1".
  QDir().mkpath(home.file(QStringLiteral("LOGO")));
  // The folder is made above because QImage::save does not create one. The image has to be on disk
  // before the report runs, since the image count further down includes it.
  QImage logo(120, 60, QImage::Format_RGB32);
  logo.fill(QColor(0, 90, 160));
  ASSERT_TRUE(logo.save(home.file(QStringLiteral("LOGO/LOGO.JPG")), "JPG"));
  Guarded([&] { FR3RaporYazdir(QStringLiteral("GisemoDekont.fr3"), {sdm->q, sdm->q2}); });
  // An ASSERT, because first() is called on both printer lists below and must not meet an empty
  // one. The texts shown by the host are printed to tell why nothing came out.
  ASSERT_EQ(printer.files().size(), 1) << host.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(printer.requestedPrinters().first().isEmpty());  // the default printer
  const QString pdf = printer.files().first();
  EXPECT_EQ(PdfPages(pdf), 1);
  const QString t = squeeze(PdfText(pdf));
  // The figures belong together: 100,00 - 5,00 + 250,50 = 345,50, and those three rows are the
  // "İşlem sayısı: 3". Changing a demo row means changing the balance and perhaps the count too.
  for (const char* s : {"GİSEMO KART DEKONTU", "Kart Sahibi : Ayşe Yılmaz", "Kart No : 42", "Kart Türü : Standart",
                        "Kasiyer : KASA1", "05.03.2024 10:15 Nakit Para Yukleme 100,00",
                        "05.03.2024 10:15 Kart Ücreti Kart Ucreti -5,00",
                        "05.03.2024 14:40 Kredi Kartı Para Yukleme 250,50", "İşlem sayısı: 3",
                        "KART BAKİYESİ 345,50", "Yalnız:", "Sayfa 1/1"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  QProcess images;
  images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  images.waitForFinished(30000);
  // pdfimages prints two heading lines and then one line an image, so 3 means exactly one image.
  // Without SkipEmptyParts the text after the last line end would count as a fourth. If the tool
  // cannot start, the output is empty and the count is 0.
  EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3)
      << "a heading, a rule and the logo";
  // The other card's rows are not on this receipt.
  EXPECT_FALSE(t.contains(QStringLiteral("40,00")));
  // A picture for the eye: pdftoppm renders what a cashier hands out.
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                 pdf, out.filePath(QStringLiteral("dekont"))});
  // execute waits for the tool to end, so the file can be looked for at once. pdftoppm adds the
  // page number to the name it is given, hence "-1".
  EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("dekont-1.png"))));
  // Pictures are kept only on request. The folder named by the variable must exist and not yet
  // hold dekont.png, because QFile::copy neither makes folders nor overwrites.
  if (qEnvironmentVariableIsSet("GISEMO_REPORT_PICTURES"))
    QFile::copy(out.filePath(QStringLiteral("dekont-1.png")),
                qEnvironmentVariable("GISEMO_REPORT_PICTURES") + QStringLiteral("/dekont.png"));
}

TEST_F(Templates, CashReportTotalsTheBusinessDay) {
  SQLCalistir(QStringLiteral("SELECT TARIH FROM PTARIH"));
  const QString pdf = out.filePath(QStringLiteral("kasa.pdf"));
  // The answer is queued before the report is called, because the preview is answered while
  // FR3RaporAl is still running.
  host.answer(savePreview(pdf));
  Guarded([&] { FR3RaporAl(QStringLiteral("KasaHesapGisemo.fr3"), sdm->q); });
  ASSERT_TRUE(QFileInfo::exists(pdf)) << host.texts().join(QLatin1Char('|')).toStdString();
  const QString t = squeeze(PdfText(pdf));
  // Top-ups are 140,00 + 250,50 = 390,50 over 2 + 1 = 3 rows. The net is 390,50 - 40,00 = 350,50,
  // so the 5,00 card fee stays out of it. Drawer cash 100,00 and card total 250,50 add up to the
  // same 350,50.
  for (const char* s : {"KASA HESAP RAPORU", "İşlem Tarihi: 05.03.2024", "Hazırlayan: KASA1", "Yüklemeler",
                        "90 - Nakit 2 140,00", "91 - Kredi Kartı 1 250,50", "Yüklemeler Toplamı 3 390,50",
                        "07 - Kart Ücreti 1 5,00", "Kart Ücretleri Toplamı 1 5,00", "İadeler Toplamı 1 40,00",
                        "Toplam Yükleme 390,50", "Toplam Kart Ücreti 5,00", "Toplam İade 40,00",
                        "NET TAHSİLAT (Yükleme - İade) 350,50", "Yetkili: Kasiyer Bir", "Sayfa 1/1",
                        // The cash in the drawer apart from card payments.
                        "Nakit Yükleme 140,00", "Nakit İade 40,00",
                        "Kasadaki Nakit (Nakit Yükleme - Nakit İade) 100,00", "Kredi Kartı Yükleme 250,50",
                        "Kredi Kartı İade 0,00", "Kredi Kartı Toplamı 250,50"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // The day before is not counted.
  EXPECT_FALSE(t.contains(QStringLiteral("999")));
  EXPECT_FALSE(t.contains(QStringLiteral("kasa işlemi yok")));
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                 pdf, out.filePath(QStringLiteral("kasa"))});
  if (qEnvironmentVariableIsSet("GISEMO_REPORT_PICTURES"))
    QFile::copy(out.filePath(QStringLiteral("kasa-1.png")),
                qEnvironmentVariable("GISEMO_REPORT_PICTURES") + QStringLiteral("/kasa.png"));
  // A day without money rows says so.
  SqlExec(home.companyDb(), "UPDATE PTARIH SET TARIH = '2024-03-10 00:00:00'");
  // The query is run again after the update, so that the report is handed the new day and not the
  // result read before it.
  SQLCalistir(QStringLiteral("SELECT TARIH FROM PTARIH"));
  const QString empty = out.filePath(QStringLiteral("bos.pdf"));
  // Each preview takes its own queued answer. The new file name keeps the first report's PDF from
  // being read as the empty one.
  host.answer(savePreview(empty));
  Guarded([&] { FR3RaporAl(QStringLiteral("KasaHesapGisemo.fr3"), sdm->q); });
  const QString e = squeeze(PdfText(empty));
  EXPECT_TRUE(e.contains(QStringLiteral("Bu tarihte kasa işlemi yok."))) << e.toStdString();
  EXPECT_TRUE(e.contains(QStringLiteral("NET TAHSİLAT (Yükleme - İade) 0,00")));
}
