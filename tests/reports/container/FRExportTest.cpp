// The data module's export of a file report: the cash report straight into a PDF and an
// HTML file of the export folder, without any dialog; names that would leave that folder
// and designs that are missing are refused.
#include <QFile>
#include <QFileInfo>

#include "core/dm/SDMState.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ui/Errors.h"
#include "tests/reports/ReportsFixture.h"

namespace {

using FRExport = ReportsFixture;

TEST_F(FRExport, CashReportToPdfAndHtmlInTheExportFolder) {
  SQLCalistir(QStringLiteral("SELECT TARIH FROM PTARIH"));
  // The title is a global, so it is emptied first and a value left from earlier work cannot reach
  // the exported pages.
  RaporBasligi.clear();
  const QString pdf = sdm->FRExport(QStringLiteral("KasaHesapGisemo.fr3"), QStringLiteral("kasa.pdf"),
                                    QStringLiteral("PDF"), sdm->q);
  EXPECT_EQ(pdf, home.file("EXPORT/kasa.pdf"));
  EXPECT_TRUE(host.shown().empty());
  // Runs of spaces and line breaks become single spaces, so a label and its figure match however
  // the PDF sets them apart. The figures belong together: 390,50 of loads less 40,00 of refunds
  // leaves the net 350,50.
  const QString t = PdfText(pdf).simplified();
  for (const char* s : {"KASA HESAP RAPORU", "Yüklemeler Toplamı 3 390,50", "NET TAHSİLAT (Yükleme - İade) 350,50",
                        "Yetkili: Kasiyer Bir"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();

  const QString html = sdm->FRExport(QStringLiteral("KasaHesapGisemo.fr3"), QStringLiteral("kasa.html"),
                                     QStringLiteral("HTML"), sdm->q);
  EXPECT_EQ(html, home.file("EXPORT/kasa.html"));
  QFile f(html);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString h = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(h.contains(QStringLiteral("<html"), Qt::CaseInsensitive));
  EXPECT_TRUE(h.contains(QStringLiteral("KASA HESAP RAPORU"))) << h.left(2000).toStdString();
  EXPECT_TRUE(h.contains(QStringLiteral("350,50")));
  EXPECT_TRUE(host.shown().empty());
}

TEST_F(FRExport, NamesOutsideTheExportFolderAndMissingDesignsAreRefused) {
  // A parent folder, a subfolder, a backslash path, an empty name and the bare parent are all
  // refused. The backslash form counts too, even where the system does not treat it as a
  // separator.
  for (const char* bad : {"../kasa.pdf", "alt/kasa.pdf", "..\\kasa.pdf", "", ".."})
    EXPECT_THROW(sdm->FRExport(QStringLiteral("KasaHesapGisemo.fr3"), QString::fromLatin1(bad), QStringLiteral("PDF"),
                               sdm->q),
                 EError)
        << bad;
  // From the export folder, "../kasa.pdf" would land here, so its absence shows that the refusal
  // left no file behind.
  EXPECT_FALSE(QFileInfo::exists(home.file("kasa.pdf")));
  // The output name is a good one here, so the missing design is the reason for the error.
  EXPECT_THROW(sdm->FRExport(QStringLiteral("Yok.fr3"), QStringLiteral("yok.pdf"), QStringLiteral("PDF"), sdm->q), EError);
  EXPECT_FALSE(QFileInfo::exists(home.file("EXPORT/yok.pdf")));
}

}  // namespace
