// The layout-to-report builder: captions, fields, alignment, formats and totals from the
// slot marks, title lines, page width and orientation, group bands, date-time formats, the
// built-in template and the user's "Sablon.FR3".
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data/Field.h"
#include "platform/report/Report.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/Errors.h"
#include "reports/container/FastReport3.h"
#include "reports/container/RaporSablonu.h"
#include "tests/reports/ReportsFixture.h"

namespace {

// The text objects of a band that the builder made (the template's own left out).
std::vector<rpt::Text*> cells(const rpt::Report& r, const char* band, const char* templateObject = nullptr) {
  // Objects that are not texts are skipped, and a missing band gives an empty list, just as a band
  // without texts does. The pointers belong to the report, so they end with the container that the
  // next build() replaces.
  std::vector<rpt::Text*> out;
  rpt::Band* b = r.findBand(QString::fromLatin1(band));
  if (!b) return out;
  for (const auto& o : b->objects())
    if (auto* t = dynamic_cast<rpt::Text*>(o.get()); t && (!templateObject || t->name != QLatin1String(templateObject)))
      out.push_back(t);
  return out;
}

// Anything that isn't right-aligned reads as "Left", centred text included.
QString align(const rpt::Text* t) { return t->hAlign == rpt::HAlign::Right ? "Right" : "Left"; }

}  // namespace

// SetUp leaves a query open over a table with text, float, integer and date-time columns. build()
// then writes a layout as a text file and has a new container turn it into a report. The tests
// look at the result in two places: Alanlar, the columns as read from the layout, and fr, the
// finished report.
class Duzenle : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    SqlExec(home.companyDb(),
            "CREATE TABLE BTEST (GRUP VARCHAR(10), TUTAR FLOAT, ADET INTEGER, FIYAT FLOAT, SAAT DATETIME, "
            "GirisTarihSaat DATETIME, ACIKLAMA VARCHAR(20))");
    SqlExec(home.companyDb(), "INSERT INTO BTEST VALUES ('A', 1.5, 2, 3.25, '2024-03-05 10:15:00', "
                              "'2024-03-05 10:15:00', 'x')");
    // The order of the columns here is part of the tests: slots such as "[.03]" address a field by
    // its number, counted from 0, and number 3 has to be FIYAT.
    SQLCalistir(QStringLiteral("SELECT GRUP, TUTAR, ADET, FIYAT, SAAT, GirisTarihSaat, ACIKLAMA FROM BTEST"));
    ds = sdm->q;
    QDir().mkpath(home.file("TSR"));
  }
  // Builds the layout (lines joined) over ds; the container stays for the checks.
  TFFastReport3& build(const QString& layout) {
    QFile f(home.file("TSR/T.Lst"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(layout.toUtf8());
    // Closed before the builder runs, so that the buffered text is really in the file when it is
    // read.
    f.close();
    // A new container for every layout, so no columns or bands carry over from the one before.
    // This also ends the previous container, so a reference from an earlier build() must not be
    // used after this.
    c = std::make_unique<TFFastReport3>(nullptr);
    c->frDB.SetDataSet(ds);
    c->TSRFile = QStringLiteral("T.Lst");
    c->Duzenle();
    return *c;
  }
  // Borrowed from the data module, not owned here.
  TDDSet* ds = nullptr;
  std::unique_ptr<TFFastReport3> c;
};

// Guards the cases below. If a column came with another field type, formats and alignments would
// fail there without showing the cause.
TEST_F(Duzenle, TheDatasetHasTheKindsTheCasesNeed) {
  ASSERT_TRUE(ds->Active());
  EXPECT_TRUE(IsFloatFieldType(ds->FieldByName("TUTAR")->FieldType()));
  EXPECT_TRUE(IsIntegerFieldType(ds->FieldByName("ADET")->FieldType()));
  EXPECT_TRUE(IsDateTimeFieldType(ds->FieldByName("SAAT")->FieldType()));
  EXPECT_TRUE(IsDateTimeFieldType(ds->FieldByName("GirisTarihSaat")->FieldType()));
}

TEST_F(Duzenle, CaptionsFromTheHeaderLineAndAColumnPerSlot) {
  // The first caption reaches the segment's start.
  TFFastReport3& r = build(
      "FIRMA\n"
      "\n"
      "Grup       Tutar     Adet\n"
      "------- ------ -----\n"
      "{[GRUP ] [~TUTAR] [>ADET]}\n");
  // The header texts correspond to the data cells by index, which the loop below relies on.
  const auto head = cells(r.fr, "Header1");
  ASSERT_EQ(head.size(), 3u);
  EXPECT_EQ(head[0]->text.trimmed(), "Grup");
  EXPECT_EQ(head[1]->text.trimmed(), "Tutar");
  EXPECT_EQ(head[2]->text.trimmed(), "Adet");
  EXPECT_EQ(head[0]->fill, QColor(128, 0, 0));
  EXPECT_EQ(head[0]->font.color, QColor(Qt::white));
  const auto data = cells(r.fr, "MasterData1", "Memo4");
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0]->text, "[frDB.\"GRUP\"]");
  EXPECT_EQ(data[1]->text, "[frDB.\"TUTAR\"]");
  // Columns side by side, 3 units apart, each under its caption.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(data[i]->left, head[i]->left);
    EXPECT_EQ(data[i]->width, head[i]->width);
    if (i) {
      // Each column starts 3 units after the end of the one before: a cell at 100 that is 50 wide
      // puts the next at 153.
      EXPECT_DOUBLE_EQ(data[i]->left, data[i - 1]->left + data[i - 1]->width + 3);
    }
  }
}

TEST_F(Duzenle, MarksGiveAlignmentFormatAndTotals) {
  struct Case {
    const char* slot;
    const char* field;
    const char* align;
    // The column's own format, where a digit after the mark sets the decimals: "[~3TUTAR ]" gives
    // "###,###.###" and "[~1TUTAR ]" gives "###,###.#". The printed cell doesn't follow that
    // digit; see cellFormat.
    const char* dformat;
    const char* cellFormat;  // the data cell's numeric format, "" when none
    bool total;
  };
  // Read the table by mark: ">" aligns only, "+" totals without decimals, "~" and "$" total with
  // decimals, "|" and "€" show decimals without a total, "^" groups. ADET is an integer field, so
  // its cell gets no format even under "+".
  const Case cases[] = {
      {"[>ADET   ]", "ADET", "Right", "###,###", "", false},
      {"[+ADET   ]", "ADET", "Right", "###,###", "", true},
      {"[+TUTAR  ]", "TUTAR", "Right", "###,###", "%2.0n", true},
      {"[~TUTAR  ]", "TUTAR", "Right", "###,###.##", "%2.2n", true},
      {"[~3TUTAR ]", "TUTAR", "Right", "###,###.###", "%2.2n", true},
      {"[~1TUTAR ]", "TUTAR", "Right", "###,###.#", "%2.2n", true},
      {"[|FIYAT  ]", "FIYAT", "Right", "###,###.##", "%2.2n", false},
      {"[|4FIYAT ]", "FIYAT", "Right", "###,###.####", "%2.2n", false},
      {"[$TUTAR  ]", "TUTAR", "Right", "###,###.##", "%2.2n", true},
      {"[€TUTAR  ]", "TUTAR", "Right", "###,###.##", "%2.2n", false},
      {"[^GRUP   ]", "GRUP", "Left", "", "", false},
      {"[ACIKLAMA]", "ACIKLAMA", "Left", "", "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.slot);
    TFFastReport3& r = build(QString("X\n\nBaslik\n-----\n{") + QString::fromUtf8(k.slot) + "}\n");
    ASSERT_EQ(r.Alanlar.size(), 1);
    EXPECT_EQ(r.Alanlar[0].AlanAdi, k.field);
    EXPECT_EQ(r.Alanlar[0].DFormat, k.dformat);
    // Every slot in the table is 10 characters long, brackets, mark and padding included. "€"
    // counts as one character though it takes three bytes in UTF-8.
    EXPECT_EQ(r.Alanlar[0].GenisLik, 10);
    const auto data = cells(r.fr, "MasterData1", "Memo4");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0]->text, QString("[frDB.\"%1\"]").arg(k.field));
    EXPECT_EQ(align(data[0]), k.align);
    EXPECT_EQ(data[0]->format.format, k.cellFormat);
    const auto totals = cells(r.fr, "Footer1", "Memo3");
    // Memo3 is the template's own text in the footer; what remains are the totals made for the
    // marks.
    ASSERT_EQ(totals.size(), k.total ? 1u : 0u);
    if (k.total) {
      EXPECT_EQ(totals[0]->text, QString("[SUM(<frDB.\"%1\">,MasterData1)]").arg(k.field));
      EXPECT_EQ(align(totals[0]), "Right");
      // The format of the total is compared only where the cell has one, so "[+ADET   ]" is
      // checked for its total's text and alignment alone.
      if (*k.cellFormat) {
        EXPECT_EQ(totals[0]->format.format, QString(k.cellFormat));
      }
    }
    // Only the "^" slot keeps the group bands.
    EXPECT_EQ(r.fr.findBand("GroupHeader1") != nullptr, QString(k.slot).contains('^'));
    EXPECT_EQ(r.fr.findBand("GroupFooter1") != nullptr, QString(k.slot).contains('^'));
  }
}

// One slot with "^" is enough to keep both group bands: the header breaks on that field and shows
// its value, and the footer repeats the total of every summed column, here only TUTAR.
TEST_F(Duzenle, GroupBandsFollowTheCaretField) {
  TFFastReport3& r = build("X\n\nG   T\n---\n{[^GRUP ] [~3TUTAR  ]}\n");
  EXPECT_EQ(r.GrupAlani, "GRUP");
  ASSERT_TRUE(r.fr.findBand("GroupHeader1"));
  EXPECT_EQ(r.fr.findBand("GroupHeader1")->condition, "frDB.\"GRUP\"");
  EXPECT_EQ(r.fr.find<rpt::Text>("GMemo")->text, "[frDB.\"GRUP\"]");
  const auto groupTotals = cells(r.fr, "GroupFooter1", "Memo2");
  ASSERT_EQ(groupTotals.size(), 1u);
  EXPECT_EQ(groupTotals[0]->text, "[SUM(<frDB.\"TUTAR\">,MasterData1)]");
  // As in the data cells, the 3 in "~3" doesn't reach the printed format.
  EXPECT_EQ(groupTotals[0]->format.format, "%2.2n");
}

TEST_F(Duzenle, FieldNumbersCleaningAndTheLineNumber) {
  struct Case {
    const char* slot;
    const char* field;  // "" : no column
  };
  // The names are not checked against the dataset: TARIH, A_B and _ADET are no fields of the query
  // and still get a column. What follows a colon is cut off, so "TARIH:D" becomes TARIH.
  const Case cases[] = {
      {"[.03    ]", "FIYAT"},         // the dataset's field number 3
      {"[.00    ]", "GRUP"},
      {"[.xy    ]", "GRUP"},          // not a number counts as 0
      {"[.42    ]", ""},              // beyond the last field
      {"[_ACIKLAMA]", "ACIKLAMA"},
      {"[__ADET  ]", "ADET"},
      {"[>_ADET  ]", "_ADET"},       // only the first two places lose their "_"
      {"[A_B    ]", "A_B"},           // an underscore further in stays
      {"[TARIH:D ]", "TARIH"},
      {"[$TUTAR:N]", "TUTAR"},
      {"[#  ]", "LINE#"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.slot);
    // The only slot names a field that doesn't exist, which leaves no column at all, and that is
    // an error. The same slot beside a good one is merely dropped, as the last build shows.
    if (!*k.field) {
      EXPECT_THROW(build(QString("X\n\nB\n-\n{") + k.slot + "}\n"), EError);  // nothing to print
      continue;
    }
    TFFastReport3& r = build(QString("X\n\nB\n-\n{") + k.slot + "}\n");
    ASSERT_EQ(r.Alanlar.size(), 1);
    EXPECT_EQ(r.Alanlar[0].AlanAdi, k.field);
    const auto data = cells(r.fr, "MasterData1", "Memo4");
    ASSERT_EQ(data.size(), 1u);
    // "#" asks for the running line number, which is the report's own variable and not a field of
    // frDB.
    EXPECT_EQ(data[0]->text, QString(k.field) == "LINE#" ? QString("[Line#]") : QString("[frDB.\"%1\"]").arg(k.field));
  }
  // A field beyond the last beside others: no column of its own.
  TFFastReport3& r = build("X\n\nB\n-\n{[.42 ] [GRUP ]}\n");
  EXPECT_EQ(cells(r.fr, "MasterData1", "Memo4").size(), 1u);
  // The caption goes together with the dropped column; otherwise header and data would no longer
  // line up.
  EXPECT_EQ(cells(r.fr, "Header1").size(), 1u);
}

TEST_F(Duzenle, TitleLinesAndTheMarkerThatEndsTheScan) {
  struct Case {
    const char* layout;
    const char* title;
    const char* field;
  };
  // The title is trimmed at both ends, but blanks inside it stay, as in the spaced-out "K A S A".
  // A layout that starts with its detail line has an empty title and is still built.
  const Case cases[] = {
      {"  KART LİSTESİ  \n\nA\n-\n{[GRUP ]}\n", "KART LİSTESİ", "GRUP"},
      {"Kart listesi\n\nA\n-\n{[GRUP ]}\n", "Kart listesi", "GRUP"},
      {"K A S A   R A P O R U\n\nA\n-\n{[GRUP ]}\n", "K A S A   R A P O R U", "GRUP"},
      {"SATIŞ ANALİZİ\n\nA\n-\n{[GRUP ]}\n", "SATIŞ ANALİZİ", "GRUP"},
      // The last title before the marker wins; nothing after it is read.
      {"BIRINCI RAPORU\nIKINCI LISTE\nA\n-\n{[GRUP ]}\n>>>>>>>>>>\nUCUNCU RAPORU\n{[ADET ]}\n", "IKINCI LISTE", "GRUP"},
      {"{[GRUP ]}\n>>>>>>>>>\n", "", "GRUP"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.layout);
    TFFastReport3& r = build(QString::fromUtf8(k.layout));
    EXPECT_EQ(r.fr.find<rpt::Text>("Memo1")->text, QString::fromUtf8(k.title));
    // In the case with two detail lines the second stands after the marker, so a count of 1 also
    // proves that the scan stopped there.
    ASSERT_EQ(r.Alanlar.size(), 1);
    EXPECT_EQ(r.Alanlar[0].AlanAdi, k.field);
  }
}

TEST_F(Duzenle, WidthDecidesPortraitOrLandscapeAndColumnsFitThePage) {
  // The slots' widths are added up and 140 is where landscape begins: 1 x 139 stays portrait, 7 x
  // 20 = 140 turns, and 3 x 8 = 24 is far below.
  struct Case {
    int count, width;  // slots of the given width, one blank apart
    bool landscape;
  };
  // 139 and 140 characters of slots; 60 slots of 10 keep every column.
  const Case cases[] = {{1, 139, false}, {1, 140, true}, {7, 20, true}, {60, 10, true}, {3, 8, false}};
  for (const Case& k : cases) {
    // Puts both numbers into one trace value: 60 slots of width 10 show as 60010.
    SCOPED_TRACE(k.count * 1000 + k.width);
    QString detail = "{";
    for (int i = 0; i < k.count; ++i) {
      if (i) detail += ' ';
      // "[GRUP" and "]" take 6 characters, so the padding brings the slot to exactly k.width; for
      // 139 that is 133 blanks.
      detail += ("[GRUP" + QString(k.width - 6, ' ') + "]");
    }
    TFFastReport3& r = build("X\n\nB\n-\n" + detail + "}\n");
    rpt::Page* p = r.fr.findPage("Page1");
    EXPECT_EQ(p->orientation == QPageLayout::Landscape, k.landscape);
    const auto data = cells(r.fr, "MasterData1", "Memo4");
    // No column may be dropped for lack of room, not even with 60 of them.
    ASSERT_EQ(data.size(), size_t(k.count));
    const double right = data.back()->left + data.back()->width;
    // Portrait fills 718 units; landscape the page's width, never past it.
    const double W = k.landscape ? std::floor(p->printableWidth()) : 718;
    EXPECT_LE(right, W + 0.01);
    // Allows one unit per column for rounding: three columns may end up to 3 units short of the
    // edge, sixty up to 60.
    EXPECT_GE(right, W - k.count);
    for (rpt::Text* t : data) EXPECT_GE(t->width, 1);
    // Full-width template objects follow the page.
    EXPECT_NEAR(r.fr.find<rpt::Text>("Memo1")->width, p->printableWidth(), 0.01);
    // The page number keeps to the right edge, so its left side has to move when the page gets
    // wider; checking left plus width covers that.
    const rpt::Text* page = r.fr.find<rpt::Text>("Memo36");
    EXPECT_NEAR(page->left + page->width, p->printableWidth(), 0.01);
  }
}

// A date-time field prints as hours and minutes unless its name is spelled exactly
// "GirisTarihSaat", which leaves the format empty. The third slot has the same letters in capitals
// and so falls back to "HH:MM".
TEST_F(Duzenle, DateTimeFieldsAndTheirNames) {
  TFFastReport3& r = build("X\n\nB\n-\n{[SAAT      ] [GirisTarihSaat  ] [GIRISTARIHSAAT  ] [ADET ]}\n");
  const auto data = cells(r.fr, "MasterData1", "Memo4");
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data[0]->format.kind, rpt::DisplayFormat::DateTime);
  EXPECT_EQ(data[0]->format.format, "HH:MM");
  EXPECT_EQ(data[1]->format.kind, rpt::DisplayFormat::DateTime);
  EXPECT_EQ(data[1]->format.format, "");
  EXPECT_EQ(data[2]->format.kind, rpt::DisplayFormat::DateTime);
  EXPECT_EQ(data[2]->format.format, "HH:MM");  // the name tests are case-sensitive
  EXPECT_EQ(data[3]->format.kind, rpt::DisplayFormat::None);
}

TEST_F(Duzenle, SignatureConditionsAndCompanyLinesThenTheTextsAreCleared) {
  RaporKosullari = QStringLiteral("Tarih: 05.03.2024");
  RaporBasligi = QStringLiteral("eski");
  TFFastReport3& r = build("GUNLUK RAPORU\n\nB\n-\n{[GRUP ]}\n");
  EXPECT_EQ(r.fr.find<rpt::Text>("Yetkili")->text, "Yetkili:KASA1");
  EXPECT_EQ(r.fr.find<rpt::Text>("Kosullar")->text, "Tarih: 05.03.2024");
  EXPECT_EQ(r.fr.find<rpt::Text>("Unvan1")->text, "Norvane \n");
  // Both texts are globals meant for a single report. If the builder left them filled, the next
  // report would print the conditions of this one.
  EXPECT_TRUE(RaporKosullari.isEmpty());
  EXPECT_TRUE(RaporBasligi.isEmpty());
}

TEST_F(Duzenle, LayoutsThatCannotBeBuiltAreRefusedByName) {
  // No field slot: refused with the layout's name, never divided by zero.
  try {
    build("BOS RAPORU\n\nB\n-\n{ sadece metin }\n");
    // Reached only when the build did not throw. The try block is used instead of EXPECT_THROW
    // because the message has to be looked at.
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().contains("T.Lst")) << e.message().toStdString();
  }
  EXPECT_THROW(build("hic detay satiri yok\n"), EError);
  // A missing layout names its full path.
  c = std::make_unique<TFFastReport3>(nullptr);
  // Set up by hand because build() would create the file. No dataset is given either: the missing
  // layout is reported before one is needed.
  c->TSRFile = QStringLiteral("YOK.Lst");
  try {
    c->Duzenle();
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    // The slash before the name shows that the message carries a path and not just the file name
    // as it was set.
    EXPECT_TRUE(e.message().endsWith("/YOK.Lst Form Dosyasi Bulunamadi")) << e.message().toStdString();
  }
  // A "]" before any "[" is text, not an endless slot.
  TFFastReport3& r = build("X\n\nB\n-\n{ ] [GRUP ]}\n");
  // The stray "]" neither makes a column nor hides the real slot after it.
  EXPECT_EQ(r.Alanlar.size(), 1);
}

// ---------------------------------------------------------------- the template

TEST_F(Duzenle, TheBuiltInTemplateRoundTripsThroughTheDesignXml) {
  rpt::Report t;
  VarsayilanRaporSablonu(t);
  const QByteArray xml = rpt::ReportXml::write(t);
  rpt::Report back;
  QString err;
  ASSERT_TRUE(rpt::ReportXml::read(xml, &back, &err)) << err.toStdString();
  // Compared as written XML, so whatever the format carries must survive reading unchanged, down
  // to the order of the objects.
  EXPECT_EQ(rpt::ReportXml::write(back), xml);

  rpt::Page* p = t.findPage("Page1");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->paper, QPageSize::A4);
  EXPECT_EQ(p->orientation, QPageLayout::Portrait);
  EXPECT_NEAR(p->printableWidth(), 718, 0.5);
  QStringList bands;
  for (const auto& b : p->bands()) bands << QString("%1=%2").arg(b->name).arg(b->height);
  // Compares names, order and heights together, so moving a band in the template fails here as
  // well as resizing one.
  EXPECT_EQ(bands, QStringList({"ReportTitle1=62.46", "PageHeader1=20.68", "GroupHeader1=20", "Header1=20",
                                "MasterData1=18.9", "Footer1=30", "GroupFooter1=24", "PageFooter1=40"}));
  EXPECT_EQ(t.findBand("MasterData1")->dataSet, "frDB");
  for (const char* n : {"Memo1", "Unvan1", "Kosullar", "GMemo", "Memo4", "Memo3", "Memo2", "Memo36", "Yetkili", "Memo34", "Memo5"})
    EXPECT_TRUE(t.find<rpt::Text>(n)) << n;
  EXPECT_EQ(t.find<rpt::Text>("Memo36")->text, " [Page#]");
  EXPECT_EQ(t.find<rpt::Text>("Memo5")->text, "[Date]\n[Time]");
  // Found by name in the report although it sits in no band, so a search through the bands would
  // miss it.
  EXPECT_EQ(t.find<rpt::Text>("Memo5")->band(), nullptr);
  const rpt::Text* m4 = t.find<rpt::Text>("Memo4");
  EXPECT_TRUE(m4->hideZeros);
  ASSERT_EQ(m4->highlights.size(), 1);
  EXPECT_EQ(m4->highlights[0].condition, "<Line#> mod 2");
  EXPECT_EQ(m4->highlights[0].font.color, QColor(Qt::red));
  QStringList styles;
  for (const rpt::Style& s : t.styles) styles << s.name;
  EXPECT_EQ(styles, QStringList({"Title", "Header", "Group header", "Data", "Group footer", "Header line"}));
  // A new design starts from it.
  TFFastReport3 fresh;
  // Emptied first, so the band found below can only have come from NewReport().
  fresh.fr.makeEmpty();
  fresh.NewReport();
  EXPECT_EQ(rpt::ReportXml::write(fresh.fr).size() > 0, true);
  EXPECT_TRUE(fresh.fr.findBand("MasterData1"));
}

TEST_F(Duzenle, SablonIsWrittenOnceAndTheUsersOwnIsUsed) {
  const QString sablon = home.file("FR3/Sablon.FR3");
  // The file must not exist yet, or the first build would use it and writing it could not be
  // tested.
  ASSERT_FALSE(QFileInfo::exists(sablon));
  build("X\n\nB\n-\n{[GRUP ]}\n");
  ASSERT_TRUE(QFileInfo::exists(sablon));
  rpt::Report stored;
  QString err;
  ASSERT_TRUE(rpt::ReportXml::load(sablon, &stored, &err)) << err.toStdString();
  rpt::Report builtIn;
  VarsayilanRaporSablonu(builtIn);
  // The two reports may carry different names, which is no difference in the template, so the name
  // is made equal before the XML is compared.
  builtIn.name = stored.name;
  EXPECT_EQ(rpt::ReportXml::write(stored), rpt::ReportXml::write(builtIn));
  // The user's edit of the template is what the next report is built on.
  stored.findBand("ReportTitle1")->addText("Logo", 300, 0, 100, 20, "OZEL SABLON");
  // Saved over the file that the first build wrote; the next build has to pick up the added text
  // from there.
  ASSERT_TRUE(rpt::ReportXml::save(stored, sablon, &err));
  TFFastReport3& r = build("X\n\nB\n-\n{[GRUP ]}\n");
  ASSERT_TRUE(r.fr.find<rpt::Text>("Logo"));
  EXPECT_EQ(r.fr.find<rpt::Text>("Logo")->text, "OZEL SABLON");
  // Read once more after the second build: the template is written only when it is missing, so the
  // user's edit must still be in the file.
  rpt::Report again;
  ASSERT_TRUE(rpt::ReportXml::load(sablon, &again, &err));
  EXPECT_TRUE(again.find<rpt::Text>("Logo"));  // not written over
}

TEST_F(Duzenle, AnUnreadableSablonFallsBackAndIsLoggedOnce) {
  // No build has run yet in this test, so the folder has to be made by hand.
  QDir().mkpath(home.file("FR3"));
  QFile f(home.file("FR3/Sablon.FR3"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("bu bir tasarim degil");
  f.close();
  // Two builds meet the same unreadable file. Both must still give a full report from the built-in
  // template, and the log below must hold one entry, not two.
  for (int i = 0; i < 2; ++i) {
    TFFastReport3& r = build("X\n\nB\n-\n{[GRUP ]}\n");
    EXPECT_TRUE(r.fr.findBand("MasterData1"));
    EXPECT_EQ(cells(r.fr, "MasterData1", "Memo4").size(), 1u);
  }
  QFile log(home.file("Errors/ErrorLog.Txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Only log lines that name the template file are counted, so other entries don't disturb the
  // check.
  const QStringList entries = QString::fromUtf8(log.readAll()).split('\n').filter("Sablon.FR3");
  EXPECT_EQ(entries.size(), 1) << entries.join('\n').toStdString();
  // The user's file is left as it was.
  QFile same(home.file("FR3/Sablon.FR3"));
  ASSERT_TRUE(same.open(QIODevice::ReadOnly));
  EXPECT_EQ(same.readAll(), QByteArray("bu bir tasarim degil"));
}
