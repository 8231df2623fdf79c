// Output kind "Ekran II": a text layout as a band report, printed through the printer
// backend into a PDF, and the design it leaves in the FastReport folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "core/dm/LaterServices.h"
#include "platform/report/Report.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/ActionGuard.h"
#include "reports/container/EkranII.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/KaynakKlasoru.h"

namespace {

// The demo report's parts: its statement (line 1) and its layout (after the kind line).
struct Rapor {
  QString sql;
  QString layout;
};

Rapor demoReport() {
  QFile f((KaynakKlasoru() + QStringLiteral("/resources/reports/RPR/GunlukTahsilatlar.Rpr")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  return {lines.value(0).trimmed(), lines.mid(2).join('\n')};
}

QString pdfPageSize(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(30000);
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (l.startsWith("Page size:")) return l;
  return {};
}

}  // namespace

class EkranII : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    QDir().mkpath(home.file("TSR"));
  }
  void layout(const QString& name, const QString& text) {
    QFile f(home.file("TSR/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  }
  // Runs kind "Ekran II" on the layout; the preview is printed (the print dialog takes
  // its default answer) and closed. The PDF written, empty when nothing was printed.
  QString run(const QString& name, TDDSet* ds) {
    const int before = printer.files().size();
    host.answer([](QDialog* d) {
      auto* pv = qobject_cast<rpt::ReportPreview*>(d);
      EXPECT_TRUE(pv) << d->metaObject()->className();
      if (pv && pv->onPrint) pv->onPrint();
      return int(QDialog::Rejected);
    });
    EXPECT_TRUE(Guarded([&] { Later().EkranIICiktisi(name, ds); })) << host.texts().join('|').toStdString();
    return printer.files().size() > before ? printer.files().last() : QString();
  }
};

TEST_F(EkranII, TheDailyCollectionsReportPrintsWithGroupsTotalsAndSignature) {
  const Rapor r = demoReport();
  layout("GunlukTahsilatlar.Rpr", r.layout);
  SQLCalistir(r.sql);
  ASSERT_GT(sdm->q->RecordCount(), 0);
  RaporKosullari = QString::fromUtf8("Koşullar : TARIH: 05.03.2024");
  const QString pdf = run("GunlukTahsilatlar.Rpr", sdm->q);
  ASSERT_FALSE(pdf.isEmpty());
  const QString text = PdfText(pdf);
  for (const char* s : {"GÜNLÜK TAHSİLATLAR RAPORU", "Departman", "Açıklama", "Tutar", "Para Yukleme",
                        "Para Iade Edildi", "Kart Ucreti", "Koşullar : TARIH: 05.03.2024", "Yetkili:KASA1"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
  // Grand total of every row and the total of the first group.
  EXPECT_TRUE(text.contains("-1344,50") || text.contains("-1.344,50")) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("\\n\\s*1\\s*\\n|\\s1\\s*$"))) << text.toStdString();
  EXPECT_TRUE(pdfPageSize(pdf).contains(QRegularExpression("Page size:\\s+595 x 842"))) << pdfPageSize(pdf).toStdString();
  EXPECT_TRUE(RaporKosullari.isEmpty());

  // The built design is kept once, beside the twin designs.
  const QString design = home.file("FR3/GunlukTahsilatlar.FR3");
  ASSERT_TRUE(QFileInfo::exists(design));
  rpt::Report stored;
  QString err;
  ASSERT_TRUE(rpt::ReportXml::load(design, &stored, &err)) << err.toStdString();
  EXPECT_TRUE(stored.findBand("GroupHeader1"));
  QFile mark(design);
  ASSERT_TRUE(mark.open(QIODevice::Append));
  mark.write("<!-- kullanicinin -->");
  mark.close();
  const qint64 size = QFileInfo(design).size();
  SQLCalistir(r.sql);
  EXPECT_FALSE(run("GunlukTahsilatlar.Rpr", sdm->q).isEmpty());
  EXPECT_EQ(QFileInfo(design).size(), size);
}

TEST_F(EkranII, AWideLayoutPrintsLandscapeAndAListLayoutKeepsItsName) {
  SQLCalistir(QStringLiteral("SELECT NOTE, ENO, YETKILI, BORC FROM FOLYOISL ORDER BY FOLYOISLID"));
  QString detail = "{[NOTE" + QString(40, ' ') + "] [ENO" + QString(40, ' ') + "] [YETKILI" + QString(30, ' ') +
                   "] [$BORC" + QString(20, ' ') + "]}";
  layout("KASAGENI.Lst", "GENIS LISTE\n\nNot Kart Yetkili Tutar\n-\n" + detail + "\n");
  const QString pdf = run("KASAGENI.Lst", sdm->q);
  ASSERT_FALSE(pdf.isEmpty());
  const QString size = pdfPageSize(pdf);
  EXPECT_TRUE(size.contains(QRegularExpression("Page size:\\s+842 x 595"))) << size.toStdString();
  EXPECT_TRUE(PdfText(pdf).contains("Para Yukleme"));
  EXPECT_TRUE(QFileInfo::exists(home.file("FR3/KASAGENI.FR3")));
  EXPECT_EQ(EkranIITasarimAdi("RPR\\Gunluk.RPR"), "Gunluk.FR3");
  EXPECT_EQ(EkranIITasarimAdi("FKART.Lst"), "FKART.FR3");
}

TEST_F(EkranII, ALayoutWithoutFieldsIsRefusedAndNothingIsShown) {
  SQLCalistir(QStringLiteral("SELECT NOTE FROM FOLYOISL"));
  layout("BOS.Lst", "BOS LISTE\n\nA\n-\n{ metin }\n");
  host.answer(int(QDialog::Accepted));
  EXPECT_FALSE(Guarded([&] { Later().EkranIICiktisi("BOS.Lst", sdm->q); }));
  EXPECT_EQ(shownClasses().filter("ReportPreview").size(), 0);
  EXPECT_TRUE(host.texts().join('|').contains("BOS.Lst")) << host.texts().join('|').toStdString();
  EXPECT_TRUE(printer.files().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(home.file("FR3/BOS.FR3")));
}

// The stored dates come from SQLite as text and the amounts as plain numbers: the printed
// report writes them as the desk does, whatever the machine's locale.
TEST_F(EkranII, DatesTimesAndTotalsPrintAsTheDeskWritesThem) {
  const QLocale before;
  QLocale::setDefault(QLocale::c());
  const Rapor r = demoReport();
  layout("GunlukTahsilatlar.Rpr", r.layout);
  SQLCalistir(r.sql);
  const QString text = PdfText(run("GunlukTahsilatlar.Rpr", sdm->q));
  QLocale::setDefault(before);
  ASSERT_TRUE(text.contains("Para Yukleme")) << text.toStdString();
  EXPECT_TRUE(text.contains("05.03.2024")) << text.toStdString();
  EXPECT_TRUE(text.contains("04.03.2024")) << text.toStdString();
  EXPECT_FALSE(text.contains("2024-03")) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("\\b14:40\\b"))) << text.toStdString();
  EXPECT_FALSE(text.contains("14:40:00")) << text.toStdString();
  EXPECT_TRUE(text.contains("-1.344,50")) << text.toStdString();  // the grand total
  EXPECT_TRUE(text.contains("-1.099,00")) << text.toStdString();  // the cash group's
  EXPECT_TRUE(text.contains("-250,50")) << text.toStdString();
}
