// The grid design text (GRIDDESIGN) of a definition: a Windows-made design loads into a
// view and saves back byte for byte; defaults of missing keys; columns against the data.
#include <QFile>

#include "core/data/DDSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridPrintWriter.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/GridPageSetup.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "tests/reporttool/ReportToolFixture.h"

namespace {

using GridDesign = ReportToolFixture;

// Grid designs are built as text here, loaded into a view, and compared after saving, along with
// the lookup lists and page setup that belong to them. section() writes one field's block in INI
// form with CRLF and a blank line at its end; since one test compares bytes, that form and the
// order of keys must match what SaveGridDesign writes. LoadGridDesign splits the text between two
// objects: columns go to the view, default values and summary items to the definition. Matching
// columns to the data is a separate step, SyncGridColumns, which takes effect once the dataset is
// open.
QByteArray section(const QString& field, const QStringList& keys) {
  QString s = "[" + field + "]\r\n";
  for (const QString& k : keys) s += k + "\r\n";
  return (s + "\r\n").toUtf8();
}

// These six keys come first in every section of the full design. Their order is part of the
// expected bytes, so a new key belongs where the writer puts it.
QStringList commonKeys(int index, int id, const QString& caption, const QString& field, int width) {
  return {QStringLiteral("Index=%1").arg(index), QStringLiteral("ID=%1").arg(id), "Caption=" + caption,
          "FieldName=" + field, "Visible=1", QStringLiteral("Width=%1").arg(width)};
}

// As the Windows tool writes it: BOM, CRLF, the writer's key order, every editor class,
// summaries at the three positions, and a section for a field the data lacks.
QByteArray windowsDesign() {
  // The UTF-8 mark occurs once, ahead of the first section.
  QByteArray d("\xEF\xBB\xBF");
  // The sort position is -1 for an unsorted column. KODU is first (0) and TUTAR second (1),
  // whatever their places in the grid.
  d += section("KODU", commonKeys(0, 0, "Kod", "KODU", 60) +
                           QStringList{"GroupIndex=-1", "SortOrder=1", "SortIndex=0", "AlternateCaption=", "Tag=1",
                                       "DefaultValue1='A'", "DefaultValue2=", "Properties=TcxTextEditProperties",
                                       "Properties.KeyFieldNames=", "Properties.ListFieldNames=",
                                       "Properties.DisplayFormat=", "Properties.Kind=-1", "Properties.Alignment=0"});
  // An empty Properties key means that the column has no editor class; it is still written, as are
  // its empty sub-keys. GroupIndex=0 makes this the one grouped column.
  d += section("ADI", commonKeys(1, 1, "Müşteri Adı", "ADI", 180) +
                          QStringList{"GroupIndex=0", "SortOrder=0", "SortIndex=-1", "AlternateCaption=", "Tag=0",
                                      "DefaultValue1=", "DefaultValue2=", "Properties=", "Properties.KeyFieldNames=",
                                      "Properties.ListFieldNames=", "Properties.DisplayFormat=", "Properties.Kind=-1",
                                      "Properties.Alignment=-1"});
  // Only this section has Summary keys: a column without summaries has none at all, not zeros.
  d += section("TUTAR", commonKeys(2, 2, "Tutar", "TUTAR", 90) +
                            QStringList{"GroupIndex=-1", "SortOrder=2", "SortIndex=1", "AlternateCaption=", "Tag=0",
                                        "DefaultValue1=", "DefaultValue2=", "Properties=TcxCurrencyEditProperties",
                                        "Properties.KeyFieldNames=", "Properties.ListFieldNames=",
                                        "Properties.DisplayFormat=#,##0.00", "Properties.Kind=-1",
                                        "Properties.Alignment=1", "Summary.FooterKind=1",
                                        "Summary.FooterFormat=#,##0.00", "Summary.GroupFooterKind=5",
                                        "Summary.GroupFooterFormat=Ort. #,##0.00", "Summary.GroupKind=4",
                                        "Summary.GroupFormat=0 adet"});
  // The default values are expressions and not dates, so they have to pass through loading and
  // saving as plain text, comma and brackets included.
  d += section("TARIH", commonKeys(3, 3, "Tarih", "TARIH", 110) +
                            QStringList{"GroupIndex=-1", "SortOrder=0", "SortIndex=-1", "AlternateCaption=", "Tag=1",
                                        "DefaultValue1=Date", "DefaultValue2=IncMonth(Date, 1)",
                                        "Properties=TcxDateEditProperties", "Properties.KeyFieldNames=",
                                        "Properties.ListFieldNames=", "Properties.DisplayFormat=dd.mm.yyyy hh:nn",
                                        "Properties.Kind=1", "Properties.Alignment=2"});
  // For a lookup column AlternateCaption names the table to read, and the key and list names give
  // its two fields.
  d += section("CARIKOD", commonKeys(4, 4, "Cari", "CARIKOD", 120) +
                              QStringList{"GroupIndex=-1", "SortOrder=0", "SortIndex=-1", "AlternateCaption=CARI",
                                          "Tag=1", "DefaultValue1=", "DefaultValue2=",
                                          "Properties=TcxLookupComboBoxProperties", "Properties.KeyFieldNames=KODU",
                                          "Properties.ListFieldNames=ADI", "Properties.DisplayFormat=",
                                          "Properties.Kind=-1", "Properties.Alignment=0"});
  d += section("AKTIF", commonKeys(5, 5, "Aktif", "AKTIF", 50) +
                            QStringList{"GroupIndex=-1", "SortOrder=0", "SortIndex=-1", "AlternateCaption=", "Tag=0",
                                        "DefaultValue1=", "DefaultValue2=", "Properties=TcxCheckBoxProperties",
                                        "Properties.KeyFieldNames=", "Properties.ListFieldNames=",
                                        "Properties.DisplayFormat=", "Properties.Kind=-1", "Properties.Alignment=2"});
  d += section("ESKI_ALAN", commonKeys(6, 6, "Eski", "ESKI_ALAN", 64) +
                                QStringList{"GroupIndex=-1", "SortOrder=0", "SortIndex=-1", "AlternateCaption=",
                                            "Tag=0", "DefaultValue1=", "DefaultValue2=", "Properties=",
                                            "Properties.KeyFieldNames=", "Properties.ListFieldNames=",
                                            "Properties.DisplayFormat=", "Properties.Kind=-1",
                                            "Properties.Alignment=-1"});
  return d;
}

TEST_F(GridDesign, WindowsDesignLoadsAndSavesBackByteIdentical) {
  // The definition has no connection, so loading and saving a design needs no database.
  TNrvReportDesigner def;
  def.GridDesign = windowsDesign();
  ReportGridView view;
  ASSERT_TRUE(LoadGridDesign(&view, def));
  ASSERT_EQ(view.ColumnCount(), 7);
  const ReportGridColumn* tutar = view.FindByFieldName("TUTAR");
  ASSERT_TRUE(tutar);
  EXPECT_EQ(tutar->Name, "TcxGridTUTAR");
  EXPECT_EQ(tutar->Properties(), "TcxCurrencyEditProperties");
  EXPECT_EQ(tutar->DisplayFormat, "#,##0.00");
  EXPECT_EQ(view.FindByFieldName("TARIH")->Kind, 1);
  EXPECT_EQ(view.FindByFieldName("CARIKOD")->KeyFieldNames, "KODU");
  EXPECT_EQ(view.FindByFieldName("ADI")->Caption, "Müşteri Adı");
  // Default values are kept in the definition under the field name, not in the column, so saving
  // needs the same pair of view and definition.
  EXPECT_EQ(def.FDefaultValues.value("KODU"), "'A'");
  EXPECT_EQ(def.FDefaultValues2.value("TARIH"), "IncMonth(Date, 1)");
  ASSERT_EQ(def.SummaryItems.size(), 3);
  // The last two arguments are position and kind: 1 is the group footer and 5 comes from
  // Summary.GroupFooterKind. The item names the column by its component name, not by its field.
  EXPECT_EQ(def.SummaryItems[1], TNrvGridSumItem::CreateItem("TcxGridTUTAR", "Ort. #,##0.00", 1, 5));
  // The grid shows it: kinds, alignment, groups, sort and summaries.
  const QList<GridColumn> cols = view.GridColumns();
  EXPECT_EQ(cols[2].kind, GridColumnKind::Money);
  EXPECT_EQ(cols[3].kind, GridColumnKind::DateTime);
  EXPECT_EQ(cols[4].kind, GridColumnKind::Lookup);
  EXPECT_EQ(cols[5].kind, GridColumnKind::Bool);
  EXPECT_EQ(view.GroupFields(), QStringList{"ADI"});
  // Order 1 is ascending and 2 descending, and the keys are put in the order of their sort index.
  EXPECT_EQ(gridSortText(view.SortKeys()), "KODU, TUTAR DESC");
  EXPECT_EQ(view.Summaries().size(), 3);

  // A copy is taken first, because saving overwrites the definition's own text.
  const QByteArray before = def.GridDesign;
  SaveGridDesign(&view, def);
  // Comparing as text first gives a readable difference on failure; the byte comparison after it
  // is the real requirement.
  EXPECT_EQ(QString::fromUtf8(def.GridDesign), QString::fromUtf8(before));
  EXPECT_EQ(def.GridDesign, before);
}

// Missing keys keep what the editor has; a missing footer kind means none.
TEST_F(GridDesign, MissingKeysKeepTheEditorsValues) {
  TNrvReportDesigner def;
  ReportGridView view;
  // The column exists before the load, so its section updates it instead of adding a second one.
  // That lets the test tell a kept value from a default.
  ReportGridColumn* pre = view.CreateColumn();
  pre->FieldName = "TARIH";
  pre->SetProperties("TcxDateEditProperties");
  pre->Kind = 1;
  pre->Alignment = 2;
  // This one must not survive: kind and alignment keep their values when the key is missing, but
  // the footer kind goes back to 0. Otherwise a summary removed from the design would stay in the
  // grid.
  pre->SummaryKind[0] = 4;
  def.GridDesign = QByteArray("\xEF\xBB\xBF") + section("TARIH", {"Caption=Tarih", "Properties=TcxDateEditProperties"}) +
                   section("TUTAR", {"Properties=TcxCurrencyEditProperties"});
  ASSERT_TRUE(LoadGridDesign(&view, def));
  EXPECT_EQ(pre->Kind, 1);
  EXPECT_EQ(pre->Alignment, 2);
  EXPECT_EQ(pre->SummaryKind[0], 0);
  EXPECT_EQ(pre->Caption, "Tarih");
  const ReportGridColumn* t = view.FindByFieldName("TUTAR");
  EXPECT_EQ(t->Alignment, 1) << "the currency editor's own";
  EXPECT_EQ(t->Kind, -1);
  // A column made by the load starts at width 64, visible, with no kind chosen; a section needs to
  // name only what differs.
  EXPECT_EQ(t->Width, 64);
  EXPECT_TRUE(t->Visible);
}

TEST_F(GridDesign, ABadSectionIsReportedByName) {
  TNrvReportDesigner def;
  ReportGridView view;
  // The section after the bad one is harmless in itself, so its absence shows that loading stops
  // at the first error.
  def.GridDesign = section("A", {"Caption=Bir"}) + section("B", {"Properties=TBilinmeyen"}) + section("C", {});
  EXPECT_FALSE(LoadGridDesign(&view, def));
  // One message only, and it names the field, so the user can tell which section to look at.
  EXPECT_EQ(shownTexts(), QStringList{"Grid tasarım okunurken hata oluştu.\n   Alan : B"});
  EXPECT_EQ(view.FindByFieldName("A")->Caption, "Bir") << "sections before it stay applied";
  EXPECT_FALSE(view.FindByFieldName("C"));
}

TEST_F(GridDesign, StrayColumnGoesOnceTheDataIsOpen) {
  // The dataset is declared before the view made on it, so it is destroyed after it.
  TDDSet q;
  q.SetConnection(sdm->DB);
  q.CommandText = "SELECT 'K1' AS KODU, 'Ayşe' AS ADI, 12.5 AS TUTAR";
  TNrvReportDesigner def;
  def.GridDesign = section("ADI", {"Caption=Ad"}) + section("ESKI_ALAN", {"Caption=Eski"});
  auto view = CreateDBGridViewOn(&q);
  ASSERT_TRUE(LoadGridDesign(view.get(), def));
  // A closed dataset has no fields to compare with. Removing unmatched columns now would empty the
  // grid.
  SyncGridColumns(view.get());
  EXPECT_TRUE(view->FindByFieldName("ESKI_ALAN")) << "kept while the data is closed";
  q.Open();
  SyncGridColumns(view.get());
  QStringList fields;
  for (int i = 0; i < view->ColumnCount(); ++i) fields << view->Columns(i)->FieldName;
  // The column from the design keeps its place in front, and fields without a section are added
  // behind it in the order of the query.
  EXPECT_EQ(fields, QStringList({"ADI", "KODU", "TUTAR"}));
  EXPECT_EQ(view->FindByFieldName("KODU")->Name, "TcxGridKODU");
  // Only a caption that was not chosen by anyone is made readable: KODU becomes Kodu, while the
  // design's own "Ad" stays.
  PrettifyColumnCaptions(view.get());
  EXPECT_EQ(view->FindByFieldName("KODU")->Caption, "Kodu");
  EXPECT_EQ(view->FindByFieldName("ADI")->Caption, "Ad");
  // The grid shows the view's columns and takes the user's changes back.
  DataGrid grid;
  view->BindTo(grid);
  EXPECT_EQ(grid.columns().size(), 3);
  // The sort is set on the grid alone and reaches the view only through ReadFrom. Descending is
  // stored as 2, and as the only key it gets index 0.
  grid.setSortKeys({{"TUTAR", Qt::DescendingOrder}});
  view->ReadFrom(grid);
  EXPECT_EQ(view->FindByFieldName("TUTAR")->SortOrder, 2);
  EXPECT_EQ(view->FindByFieldName("TUTAR")->SortIndex, 0);
}

TEST_F(GridDesign, LookupListsRunOnceAndReportABadSql) {
  SqlExec(home.companyDb(), "CREATE TABLE CARI (KODU TEXT, ADI TEXT)");
  SqlExec(home.companyDb(), "INSERT INTO CARI VALUES ('C1','Birinci'),('C2','İkinci')");
  TNrvReportDesigner def;
  // The lookup queries run over the definition's connection, so it is set before they are
  // prepared.
  def.SetCnn(sdm->DB);
  def.GridDesign =
      section("CARIKOD", {"Caption=Cari", "AlternateCaption=CARI", "Properties=TcxLookupComboBoxProperties",
                          "Properties.KeyFieldNames=KODU", "Properties.ListFieldNames=ADI"}) +
      section("BOZUK", {"Caption=Bozuk", "AlternateCaption=YOK_TABLO", "Properties=TcxLookupComboBoxProperties"}) +
      section("SECIM", {"AlternateCaption=select KODU, ADI from CARI where KODU='C2'",
                        "Properties=TcxLookupComboBoxProperties", "Properties.KeyFieldNames=KODU",
                        "Properties.ListFieldNames=ADI"});
  ReportGridView view;
  ASSERT_TRUE(LoadGridDesign(&view, def));
  // The statement is put together from the table and the two field names; without field names, as
  // in the next line, all columns are selected.
  EXPECT_EQ(LookupSql(*view.FindByFieldName("CARIKOD")), "SELECT KODU,ADI FROM CARI");
  EXPECT_EQ(LookupSql(*view.FindByFieldName("BOZUK")), "SELECT * FROM YOK_TABLO");
  PrepareLookupColumns(&view, def);
  // The message names the column by its caption and shows the statement. The bad column does not
  // stop the others, whose lists are checked next.
  EXPECT_EQ(shownTexts(), QStringList{"Bozuk için oluşturulan SQL hatalı.\n\nSELECT * FROM YOK_TABLO"});
  const auto items = LookupItems(def, *view.FindByFieldName("CARIKOD"));
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[1].first.toString(), "C2");
  EXPECT_EQ(items[1].second, "İkinci");
  // AlternateCaption holds a whole select here and is used as it stands: its condition leaves one
  // row, while reading the table would give two.
  EXPECT_EQ(LookupItems(def, *view.FindByFieldName("SECIM")).size(), 1);
  EXPECT_TRUE(LookupItems(def, *view.FindByFieldName("BOZUK")).isEmpty());
  // The definition keeps the dataset of a lookup under a name built from the field, so it can be
  // found again later.
  EXPECT_TRUE(def.FindDataSetByName("Q_CARIKOD_0"));
  EXPECT_FALSE(def.FindDataSetByName("q_carikod_0")) << "names compare case-sensitively";
  // The datasets belong to the definition and are released together, after which its list is
  // empty.
  def.FreeAllDatasets();
  EXPECT_TRUE(def.Datasets().empty());
}

TEST(PageSetup, DefaultsRoundTripAndDriveThePrintout) {
  GridPageSetup p;
  EXPECT_TRUE(p.Landscape);
  EXPECT_EQ(p.MarginLeft, 8000);
  EXPECT_EQ(p.Header, 6350);
  p.HeaderLeft = "Sol";
  p.FooterCenter = "Orta";
  p.Title = "Başlık";
  GridPageSetup q;
  // Changed from the default, so that the equality below can hold only if Load really sets this
  // field.
  q.Landscape = false;
  ASSERT_TRUE(q.Load(p.Save()));
  EXPECT_EQ(q, p);
  // An unreadable text is refused through the return value, not with an exception.
  EXPECT_FALSE(q.Load("garbage"));
  const GridPrintOptions o = p.PrintOptions();
  EXPECT_TRUE(o.landscape);
  // The setup counts in thousandths of a millimetre and the print options in whole ones, so a
  // margin of 8000 becomes 8.0.
  EXPECT_DOUBLE_EQ(o.marginTopMm, 8.0);
  EXPECT_EQ(o.headerLeft, "Sol");
  EXPECT_EQ(o.footerCenter, "Orta");
  TNrvReportDesigner def;
  // The page setup travels in the definition's PreviewDesign stream, the one stored in the
  // PAGEDESIGN column.
  def.PreviewDesign = p.Save();
  GridPageSetup r;
  LoadPrinterDesign(r, def);
  EXPECT_EQ(r.Title, "Başlık");
}

}  // namespace
