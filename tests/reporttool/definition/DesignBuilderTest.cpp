// The default print design built from a report's grid view: geometry, bands, groups and
// summaries, the page setup's texts, and the design laid out over real rows.
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/data/DDSet.h"
#include "platform/report/Band.h"
#include "platform/report/Exports.h"
#include "platform/report/Page.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportXml.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/ReportToolDM.h"
#include "tests/reporttool/ReportToolFixture.h"
#include "tests/support/DosyaSec.h"

namespace {

// A print design is generated here from a grid view and checked both as objects and as finished
// output. Tests add columns with col(), point dm.DBG at the view and call ACreateFRDesingExecute,
// whose second argument picks the laser (0) or dot matrix (1) form and whose third opens the
// designer. The result lands in dm.frx, where the band helpers look for it. To render, the
// definition's query is prepared first, then dm.Prepare lays the design out over its rows.
class DesignBuilder : public ReportToolFixture {
 protected:
  ReportGridColumn* col(const QString& field, int width, const QString& caption) {
    ReportGridColumn* c = view.CreateColumn();
    c->FieldName = field;
    c->Name = "TcxGrid" + field;
    c->Caption = caption;
    c->Width = width;
    return c;
  }
  // Keeps the order in which the objects stand in the band, so an index into the result is the
  // position of a column. Objects of other kinds are left out.
  std::vector<rpt::Text*> texts(const rpt::Band* b) {
    std::vector<rpt::Text*> out;
    for (const auto& o : b->objects())
      if (auto* t = dynamic_cast<rpt::Text*>(o.get())) out.push_back(t);
    return out;
  }
  rpt::Text* textOf(const rpt::Band* b, const QString& text) {
    for (rpt::Text* t : texts(b))
      if (t->text == text) return t;
    return nullptr;
  }
  // A wrong number of bands is recorded as a failure without ending the test; when there is none
  // at all, the result is null.
  rpt::Band* only(rpt::BandKind k) {
    const auto l = dm.frx->page(0)->bandsOfKind(k);
    EXPECT_EQ(l.size(), 1u);
    return l.empty() ? nullptr : l.front();
  }

  // Members are destroyed in reverse order, so the view outlives dm, whose DBG points at it.
  ReportGridView view;
  TfReportToolDM dm;
  // This runs while the fixture is constructed, before SetUp, so newReport can use only what the
  // base constructor has prepared.
  std::unique_ptr<TNrvReportDesigner> def = newReport("Satış Listesi");
};

TEST_F(DesignBuilder, ColumnsShareThePrintableWidth) {
  col("KODU", 100, "Kod");
  col("ADI", 100, "Adı");
  col("TUTAR", 200, "Tutar")->SetProperties("TcxCurrencyEditProperties");
  view.FindByFieldName("TUTAR")->DisplayFormat = ",0.00";
  // A width of 500 would take more than half of the page if hidden columns were counted; the cell
  // widths below show that it is left out.
  ReportGridColumn* hidden = col("GIZLI", 500, "Gizli");
  hidden->Visible = false;
  dm.DBG = &view;
  ASSERT_TRUE(dm.ACreateFRDesingExecute(def.get(), 0, false));
  rpt::Page* p = dm.frx->page(0);
  EXPECT_EQ(p->orientation, QPageLayout::Landscape);
  EXPECT_DOUBLE_EQ(p->marginLeft, 8);
  // The printable width is that of a landscape A4 sheet, 29.7 cm less 8 mm on either side, in
  // units of 1/96 inch: 28.1 * 96 / 2.54 = 1062.05, cut to 1062. The visible columns add up to
  // 400, so a column of 100 gets a quarter, 265.5, and the one of 200 gets half, 531.
  const double units = std::trunc(28.1 * 96 / 2.54);
  rpt::Band* data = only(rpt::BandKind::MasterData);
  ASSERT_TRUE(data);
  const auto cells = texts(data);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_DOUBLE_EQ(cells[0]->left, 0);
  EXPECT_DOUBLE_EQ(cells[0]->width, units / 4);
  EXPECT_DOUBLE_EQ(cells[1]->left, units / 4);
  EXPECT_DOUBLE_EQ(cells[2]->width, units / 2);
  EXPECT_EQ(cells[0]->text, "[MasterDataSet.\"KODU\"]");
  // The highlight condition is true for even lines, so every second row is set apart.
  ASSERT_EQ(cells[0]->highlights.size(), 1);
  EXPECT_EQ(cells[0]->highlights[0].condition, "<Line> mod 2 = 0");
  EXPECT_EQ(cells[2]->format.kind, rpt::DisplayFormat::Numeric);
  // The short grid format ",0.00" is spelled out for the report, and the Turkish separators are
  // stored in the cell itself.
  EXPECT_EQ(cells[2]->format.format, "#,##0.00");
  EXPECT_EQ(cells[2]->format.decimalSeparator, ",");
  EXPECT_EQ(cells[2]->format.thousandSeparator, ".");
  EXPECT_EQ(cells[2]->hAlign, rpt::HAlign::Right);
  rpt::Band* header = only(rpt::BandKind::PageHeader);
  rpt::Text* first = textOf(header, "Kod");
  rpt::Text* second = textOf(header, "Adı");
  ASSERT_TRUE(first && second);
  // With a quarter of 265.5, the first heading ends at 263.5 and the second starts at 267.5, which
  // leaves a gap of 4 between the two underlines.
  EXPECT_DOUBLE_EQ(second->left, first->left + first->width + 2 + 2) << "2 narrower, 2 to the right";
  EXPECT_DOUBLE_EQ(second->left, units / 4 + 2);
  EXPECT_TRUE(first->frame.bottom);
  EXPECT_FALSE(textOf(header, "Gizli"));
}

TEST_F(DesignBuilder, BandsFromThePageSetupAndTheTitle) {
  col("KODU", 100, "Kod");
  dm.DBG = &view;
  ASSERT_TRUE(dm.ACreateFRDesingExecute(def.get(), 0, false));
  EXPECT_DOUBLE_EQ(only(rpt::BandKind::PageHeader)->height, 31.5);
  EXPECT_DOUBLE_EQ(only(rpt::BandKind::ReportSummary)->height, 31.5);
  EXPECT_DOUBLE_EQ(only(rpt::BandKind::PageFooter)->height, 31.5);
  rpt::Band* title = only(rpt::BandKind::ReportTitle);
  EXPECT_DOUBLE_EQ(title->height, 70) << "no logo: the company line";
  EXPECT_TRUE(textOf(title, "[FirmaUnvanı]"));
  EXPECT_TRUE(textOf(title, "Satış Listesi"));
  EXPECT_TRUE(textOf(title, "[Date] [Time]"));
  // The count is an expression and not a number, so it is worked out when the design is laid out
  // over the data.
  EXPECT_TRUE(textOf(only(rpt::BandKind::ReportSummary), "Listelenen [MasterData1.Dataset.RecordCount]"));
  EXPECT_TRUE(textOf(only(rpt::BandKind::PageFooter), "Sayfa : [Page#]/[TotalPages#]"));
  EXPECT_EQ(dm.CompPrinterLink1.FooterRight, "Sayfa : [Page#]/[TotalPages#]") << "the default stays";
}

TEST_F(DesignBuilder, GroupsGiveHeadersOuterFirstAndFooters) {
  ReportGridColumn* a = col("BOLGE", 100, "Bölge");
  ReportGridColumn* b = col("SUBE", 100, "Şube");
  ReportGridColumn* t = col("TUTAR", 100, "Tutar");
  // Group index 0 is the outermost level. The header bands must come in that order, because their
  // order in the page decides the nesting.
  a->GroupIndex = 0;
  b->GroupIndex = 1;
  // Slot 1 of the summary kinds belongs to the group footers and slot 0 to the footer of the whole
  // list. Kind 1 becomes SUM and kind 4 becomes COUNT; the count names only the data band, since
  // it does not depend on the column's values.
  t->SummaryKind[1] = 1;
  t->SummaryKind[0] = 4;
  dm.DBG = &view;
  ASSERT_TRUE(dm.ACreateFRDesingExecute(def.get(), 0, false));
  const auto heads = dm.frx->page(0)->bandsOfKind(rpt::BandKind::GroupHeader);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0]->condition, "MasterDataSet.\"BOLGE\"");
  EXPECT_EQ(heads[1]->condition, "MasterDataSet.\"SUBE\"");
  EXPECT_TRUE(textOf(heads[0], "Bölge : [MasterDataSet.\"BOLGE\"]"));
  const auto foots = dm.frx->page(0)->bandsOfKind(rpt::BandKind::GroupFooter);
  ASSERT_EQ(foots.size(), 2u);
  for (auto* f : foots) EXPECT_TRUE(textOf(f, "[SUM(<MasterDataSet.\"TUTAR\">,MasterData1)]"));
  EXPECT_TRUE(textOf(only(rpt::BandKind::Footer), "[COUNT(MasterData1)]"));
}

TEST_F(DesignBuilder, NoVisibleColumnBuildsNothing) {
  // The column exists but is hidden, so there is no width to share out. The call returns false and
  // tells the user why.
  col("KODU", 100, "Kod")->Visible = false;
  dm.DBG = &view;
  EXPECT_FALSE(dm.ACreateFRDesingExecute(def.get(), 0, false));
  EXPECT_EQ(host.texts(), QStringList{"Raporda görünür sütun yok."});
}

// The laser design over a thousand rows of a real table, laid out and written as PDF.
TEST_F(DesignBuilder, LaserDesignRendersRealRows) {
  SqlExec(home.companyDb(), "CREATE TABLE SATIR (GRUP TEXT, KODU TEXT, TUTAR NUMERIC(18,2))");
  QString values;
  // The numbers are padded to four digits so that sorting the codes as text gives the numeric
  // order. Rows 1 to 500 fall in G1 and the rest in G2, and row i has the amount i.50.
  for (int i = 1; i <= 1000; ++i)
    values += QStringLiteral("%1('G%2','K%3',%4.50)").arg(i > 1 ? "," : "").arg(i <= 500 ? 1 : 2).arg(i, 4, 10, QChar('0')).arg(i);
  SqlExec(home.companyDb(), "INSERT INTO SATIR VALUES " + values);
  // A group header is printed whenever the group value changes, so rows of one group must follow
  // each other; hence the sort by GRUP first.
  def->SetReportSql("SELECT * FROM SATIR ORDER BY GRUP, KODU");
  ReportGridColumn* g = col("GRUP", 100, "Grup");
  g->GroupIndex = 0;
  col("KODU", 100, "Kod");
  ReportGridColumn* t = col("TUTAR", 100, "Tutar");
  t->SetProperties("TcxCurrencyEditProperties");
  t->DisplayFormat = ",0.00";
  t->SummaryKind[0] = 1;
  t->SummaryKind[1] = 1;
  dm.DBG = &view;
  ASSERT_TRUE(dm.ACreateFRDesingExecute(def.get(), 0, false));
  // The design holds only field names; the rows come from the definition's query, which must be
  // ready before dm.Prepare lays out the pages.
  def->PrepareAdoQuery();
  rpt::PreparedReport out;
  QString err;
  ASSERT_TRUE(dm.Prepare(&out, &err)) << err.toStdString();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("r.pdf");
  ASSERT_TRUE(rpt::Export::pdf(out, pdf, &err)) << err.toStdString();
  QProcess p;
  // The PDF is turned back into text by an outside tool, so the checks cover what a reader of the
  // file would find. The final dash sends the text to standard output.
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains("Satış Listesi"));
  EXPECT_TRUE(text.contains("Kod"));
  EXPECT_TRUE(text.contains("K0001"));
  EXPECT_TRUE(text.contains("Grup : G1"));
  EXPECT_TRUE(text.contains("Grup : G2"));
  EXPECT_TRUE(text.contains("Listelenen 1000"));
  EXPECT_TRUE(text.contains("Sayfa : 1/" + QString::number(out.pageCount())));
  // 1 + 2 + ... + 1000 is 500,500, and a thousand halves add 500, which gives 501,000.
  EXPECT_TRUE(text.contains("501.000,00")) << "the sum of all rows, Turkish form";
}

TEST_F(DesignBuilder, DotMatrixDesignGivesCp857Text) {
  SqlExec(home.companyDb(), "CREATE TABLE SATIR (KODU TEXT, ADI TEXT)");
  SqlExec(home.companyDb(), "INSERT INTO SATIR VALUES ('K1','Şükrü Işık'),('K2','Ödül')");
  def->SetReportSql("SELECT * FROM SATIR");
  col("KODU", 100, "Kod");
  col("ADI", 200, "Adı");
  dm.DBG = &view;
  ASSERT_TRUE(dm.ACreateFRDesingExecute(def.get(), 1, false));
  EXPECT_DOUBLE_EQ(only(rpt::BandKind::Footer)->height, 40);
  def->PrepareAdoQuery();
  rpt::PreparedReport out;
  QString err;
  ASSERT_TRUE(dm.Prepare(&out, &err)) << err.toStdString();
  // The text is made from the prepared pages, so it contains the evaluated count and not the
  // expression.
  const QByteArray raw = TfReportToolDM::DotMatrixText(out);
  QStringDecoder dec("IBM857");
  const QString back = dec.decode(raw);
  EXPECT_TRUE(back.contains("Şükrü Işık"));
  EXPECT_TRUE(back.contains("Listelenen 2"));
  // Decoding shows that the letters survive; the raw byte shows in addition that the text really
  // is in the printer's code page.
  EXPECT_TRUE(raw.contains(char(0x9E))) << "Ş in CP857";
}

TEST_F(DesignBuilder, ForDesignStoresTheDesignAndTheDesignerSaves) {
  col("KODU", 100, "Kod");
  dm.DBG = &view;
  // The answer is set up before the call, because the designer opens inside ACreateFRDesingExecute
  // and waits for it. It edits a copy and passes it to the save handler, as the designer does when
  // the user saves.
  host.answer([&](QDialog*) {
    rpt::Report changed = *dm.frx;
    changed.description = "değişti";
    QString err;
    EXPECT_TRUE(dm.frxDesigner1SaveReport(changed, false, &err));
    return int(QDialog::Accepted);
  });
  // Cleared beforehand, so that the flag checked below can only come from this call.
  def->SetDesigned(false);
  ASSERT_TRUE(dm.ACreateFRDesingExecute(def.get(), 0, true));
  EXPECT_TRUE(def->isDesigned());
  rpt::Report back;
  QString err;
  ASSERT_TRUE(rpt::ReportXml::read(def->FastReportDesign, &back, &err)) << err.toStdString();
  // The description was set only in the edited copy, so the stored stream is that copy and not the
  // design as first built.
  EXPECT_EQ(back.description, "değişti");
}

TEST_F(DesignBuilder, TheDesignerSavesACopyAsAFileAndLeavesTheStoredDesign) {
  col("KODU", 100, "Kod");
  dm.DBG = &view;
  ASSERT_TRUE(dm.ACreateFRDesingExecute(def.get(), 0, false));
  def->FastReportDesign = rpt::ReportXml::write(*dm.frx);
  // Kept for the comparison at the end; writing the design to another file must not change a byte
  // of it.
  const QByteArray stored = def->FastReportDesign;
  // The design is read back from the definition, so the designer works on the stored form.
  dm.SetReportDesign(def.get());
  def->SetDesigned(false);
  QTemporaryDir out;
  const QString file = out.filePath("Kopya.fr3");
  // Answers are used in the order in which they are queued. This one serves the designer, and the
  // two file dialogs that its clicks open take the next two: a cancel, then the chosen file.
  host.answer([&](QDialog* d) {
    auto* des = qobject_cast<rpt::ReportDesigner*>(d);
    EXPECT_TRUE(des) << d->metaObject()->className();
    if (!des) return int(QDialog::Rejected);
    des->working().description = "kopya";
    auto* as = des->findChild<QToolButton*>("btnFarkliKaydet");
    EXPECT_TRUE(as && !as->isHidden());
    if (as) as->click();  // cancelled in the file dialog: nothing written, no error box
    if (as) as->click();  // then the file chosen
    return int(QDialog::Accepted);
  });
  host.answer(QDialog::Rejected);
  DosyaSec(host, file);
  dm.Design();
  // The designer and two file dialogs make three; an error box after the cancel would be a fourth.
  EXPECT_EQ(host.shown().size(), 3u) << host.texts().join(" | ").toStdString();
  rpt::Report back;
  QString err;
  ASSERT_TRUE(rpt::ReportXml::load(file, &back, &err)) << err.toStdString();
  EXPECT_EQ(back.description, "kopya");
  EXPECT_EQ(def->FastReportDesign, stored);
  // Accepting the designer after such a save does not mark the definition as changed either.
  EXPECT_FALSE(def->isDesigned());
}

}  // namespace
