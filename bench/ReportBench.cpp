// The band report engine on a 10,000-row grouped list (50 groups of 200 rows, group
// headers and footers with totals, a repeated column header, page header and footer with
// "Sayfa n/N"), prepared and written as a PDF. Beside it a plain QPainter pass draws the
// same texts at the same places, with the same fonts, into a PDF: the engine's cost over
// drawing alone (target: within 3x).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench/support/Compare.h"
#include "bench/support/PlainPdf.h"
#include "platform/report/Engine.h"
#include "platform/report/Exports.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/Errors.h"

namespace {

using namespace rpt;

// 50 groups of 200 rows make the 10,000 rows named in the case's title, so the two counts and that
// title change together.
constexpr int kGroups = 50;
constexpr int kRowsPerGroup = 200;

// Rows come out group by group, so each GRUP value forms one unbroken run for the group header's
// condition. The values follow from g and i: group 7, row 12 is "Departman 07", card 107012,
// amount 12.07. Because i stays below 1000, no two rows share a card number.
MemoryDataSource rows() {
  MemoryDataSource ds({QStringLiteral("GRUP"), QStringLiteral("KARTNO"), QStringLiteral("AD"), QStringLiteral("TARIH"),
                       QStringLiteral("TUTAR")});
  for (int g = 1; g <= kGroups; ++g)
    for (int i = 1; i <= kRowsPerGroup; ++i)
      ds.addRow({QStringLiteral("Departman %1").arg(g, 2, 10, QLatin1Char('0')), 100000 + g * 1000 + i,
                 QStringLiteral("Misafir %1-%2").arg(g).arg(i), QStringLiteral("2024-03-05 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                 fromDecimal(*Para::parse(QStringLiteral("%1.%2").arg(i).arg(g % 100, 2, 10, QLatin1Char('0'))))});
  return ds;
}

// The layout refers to its data only by the name D, which the caller has to register with the
// engine before preparing.
Report design() {
  Report r;
  Page* p = r.addPage(QStringLiteral("Page1"));
  Band* ph = p->addBand(BandKind::PageHeader, QStringLiteral("PageHeader1"));
  ph->addText(QStringLiteral("Baslik"), 0, 2, 400, 18, QStringLiteral("KART İŞLEMLERİ"))->font.bold = true;
  ph->addText(QStringLiteral("Tarih"), 518, 2, 200, 18, QStringLiteral("[FormatDateTime('dd.mm.yyyy', Now)]"))->hAlign =
      HAlign::Right;
  Band* h = p->addBand(BandKind::Header, QStringLiteral("Header1"));
  h->repeatOnEveryPage = true;
  // Lefts and widths repeat those of the MasterData1 texts, which keeps titles over their columns;
  // a column moved here must be moved there too. The widths 60 + 90 + 300 + 120 + 148 add up to
  // 718, the width of the group header's text.
  for (auto [name, left, width, text] :
       {std::tuple{"h1", 0, 60, "Sıra"}, {"h2", 60, 90, "Kart No"}, {"h3", 150, 300, "Ad"}, {"h4", 450, 120, "Tarih"},
        {"h5", 570, 148, "Tutar"}})
    h->addText(QString::fromLatin1(name), left, 2, width, 16, QString::fromUtf8(text))->font.bold = true;
  Band* gh = p->addBand(BandKind::GroupHeader, QStringLiteral("GroupHeader1"));
  gh->condition = QStringLiteral("D.\"GRUP\"");
  gh->addText(QStringLiteral("GMemo"), 0, 2, 718, 18, QStringLiteral("[D.\"GRUP\"]"))->font.bold = true;
  Band* md = p->addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
  md->dataSet = QStringLiteral("D");
  md->height = 16;
  md->addText(QStringLiteral("Sira"), 0, 0, 60, 16, QStringLiteral("[Line#]"));
  md->addText(QStringLiteral("Kart"), 60, 0, 90, 16, QStringLiteral("[D.\"KARTNO\"]"));
  md->addText(QStringLiteral("Ad"), 150, 0, 300, 16, QStringLiteral("[D.\"AD\"]"));
  Text* t = md->addText(QStringLiteral("Tarih2"), 450, 0, 120, 16, QStringLiteral("[D.\"TARIH\"]"));
  // mm is the month here, so minutes are written nn: 2024-03-05 10:12:00 is meant to show as
  // 05.03.2024 10:12.
  t->format = {DisplayFormat::DateTime, QStringLiteral("dd.mm.yyyy hh:nn"), {}, {}};
  Text* a = md->addText(QStringLiteral("Tutar"), 570, 0, 148, 16, QStringLiteral("[D.\"TUTAR\"]"));
  a->format = {DisplayFormat::Numeric, QStringLiteral("#,##0.00"), {}, {}};
  a->hAlign = HAlign::Right;
  Band* gf = p->addBand(BandKind::GroupFooter, QStringLiteral("GroupFooter1"));
  // For group 7 this comes to 200 rows and 20114.00: the numbers 1 to 200 add up to 20100, and 200
  // times 0.07 adds 14.
  Text* gt = gf->addText(QStringLiteral("GToplam"), 370, 2, 348, 18,
                         QStringLiteral("Toplam [COUNT(MasterData1)] satır: [SUM(<D.\"TUTAR\">,MasterData1) #n#,##0.00]"));
  gt->hAlign = HAlign::Right;
  gt->font.bold = true;
  Band* s = p->addBand(BandKind::ReportSummary, QStringLiteral("Ozet"));
  // Over the whole list the sum is 1007550.00: 50 times 20100, plus 2550 from the decimals.
  s->addText(QStringLiteral("Genel"), 370, 2, 348, 18, QStringLiteral("Genel toplam: [SUM(<D.\"TUTAR\">,MasterData1) #n#,##0.00]"))
      ->hAlign = HAlign::Right;
  Band* pf = p->addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"));
  // The page total is known only once the last band is placed, so this text cannot be final while
  // pages are still being laid out.
  pf->addText(QStringLiteral("Sayfa"), 518, 2, 200, 16, QStringLiteral("Sayfa [Page#]/[TotalPages#]"))->hAlign = HAlign::Right;
  return r;
}

void GroupedListToPdf(benchmark::State& st) {
  QTemporaryDir dir;
  MemoryDataSource ds = rows();
  const Report r = design();
  Engine engine;
  // The engine gets the address of ds, so ds has to stay alive through every prepare call below.
  engine.setDataSource(QStringLiteral("D"), &ds);
  PreparedReport reference;
  QString err;
  // Prepared once ahead of the comparison, as the source for PlainPdf and the page counter. In the
  // comparison only the engine's side prepares again; the raw side just writes, so the ratio
  // includes the engine's layout work.
  if (!engine.prepare(r, &reference, &err)) throw EError(err);
  const PlainPdf plain(reference);
  const QString oursFile = dir.filePath(QStringLiteral("ours.pdf"));
  const QString rawFile = dir.filePath(QStringLiteral("raw.pdf"));
  Bench::Compare(
      st,
      [&] {
        PreparedReport pr;
        QString e;
        if (!engine.prepare(r, &pr, &e) || !Export::pdf(pr, oursFile, &e)) throw EError(e);
        benchmark::DoNotOptimize(pr.pageCount());
      },
      [&] { plain.write(rawFile); },
      Bench::Batch(1));
  st.counters["pages"] = reference.pageCount();
  st.SetLabel("plain QPainter into a PDF, same texts and places");
}

}  // namespace

[[maybe_unused]] static const auto* r1 = Bench::Case("10,000-row grouped report to PDF", GroupedListToPdf, 5);
