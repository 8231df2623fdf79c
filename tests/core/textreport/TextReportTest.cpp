// The text-report engine on a fresh home: layouts from "TSR/" filled from datasets and read
// back as whole outputs (the viewer hook captures the finished lines): slot marks and names,
// band marks, groups and totals kept exact, the layout's own SQL with the runner's extra
// condition, the missing-field question, and the outputs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QStringEncoder>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QXmlStreamReader>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/dm/SayfaBasliklari.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/EkKosul.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/textreport/LayoutSlot.h"
#include "core/textreport/PrinterCodes.h"
#include "core/textreport/TextReport.h"
#include "core/textreport/TsrSablonu.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/os/TextFile.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// The two answers as plain ints, the form host.answer takes when a test has no need to touch the
// dialog itself.
constexpr int mrYes = QMessageBox::Yes;
constexpr int mrNo = QMessageBox::No;

// The engine works through process-wide state: the default locale, the clock, the Later() hooks,
// RaporKosullari and ListeCiktiTuru. SetUp fixes each of these and TearDown puts it back, so a
// test may change them freely. home is declared before sdm, so the data module is built after the
// temporary home and destroyed before it.
class TextReport : public ::testing::Test {
 protected:
  // Clock and PTARIH are both set to 10 January 2026, so the expected dates hold whichever of the
  // two a slot reads. A test that moves one of them has to move the other as well.
  void SetUp() override {
    before_ = QLocale();
    // The machine's locale is not the desk's: what is printed follows the desk.
    QLocale::setDefault(QLocale::c());
    Clock::set(QDateTime(QDate(2026, 1, 10), QTime(14, 35)));
    sdm->DataModuleCreate();
    sdm->User = QStringLiteral("AYSE");
    sdm->UserG = QStringLiteral("KASA");
    SqlExec(db(), "DELETE FROM PTARIH");
    SqlExec(db(), "INSERT INTO PTARIH (TARIH) VALUES ('2026-01-10 00:00:00')");
    ProgramTarihiGeceDegissin = true;
    // The whole set of hooks is copied before the first one is replaced; TearDown assigns this
    // copy back.
    kept_ = Later();
    // The viewer hook is how a test sees the output: it keeps the finished lines in shown and adds
    // the caption to captions. It captures this, so it must not outlive the fixture; restoring
    // kept_ in TearDown removes it.
    Later().MetinRaporuGoster = [this](const QString& caption, const QStringList& lines) {
      captions << caption;
      shown = lines;
    };
    // No extra condition from the runner unless a test sets one. The hook is read during the run,
    // so a test can change it between two runs of the same layout.
    Later().FiltreEkSQL = nullptr;
    RaporKosullari.clear();
    ListeCiktiTuru = 0;
    OtelKodu = QStringLiteral("OTEL1");
    // With this setting at 1 a count of the listed rows follows the report. It is off here so that
    // the expected outputs end with the grand total and the layout's own closing lines.
    PCConfigYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
    // H holds one record for ordinary slots, with values picked to show scaling and rounding: ORAN
    // 0.5 for the multiplied slot, BUYUK 5000000 for the divided one, TUTAR 1234.56 for the
    // decimals.
    SqlExec(db(), "CREATE TABLE H (ADI TEXT, TUTAR NUMERIC(18,2), ORAN REAL, BUYUK NUMERIC(18,2), GIRIS DATETIME)");
    SqlExec(db(), "INSERT INTO H VALUES ('Ayşe Yılmaz', 1234.56, 0.5, 5000000, '2026-01-10 09:05:00')");
    // F feeds the bands. It starts empty, and a test adds its own rows, so the totals depend only
    // on what that test inserted.
    SqlExec(db(), "CREATE TABLE F (NO INTEGER, KODU TEXT, GRUP TEXT, ALT TEXT, ADI TEXT, TUTAR NUMERIC(18,2), "
                  "ALACAK NUMERIC(18,2), Font INTEGER)");
  }
  // Runs after a failed ASSERT as well, so the globals do not leak into the next test. The empty
  // QDateTime takes back the fixed clock value.
  void TearDown() override {
    Later() = kept_;
    ProgramTarihiGeceDegissin = false;
    RaporKosullari.clear();
    ListeCiktiTuru = 0;
    Clock::set(QDateTime());
    QLocale::setDefault(before_);
  }
  QString db() const { return home.companyDb(); }
  // Writes the layout into TSR in the given encoding, replacing one of the same name. The ASSERT
  // leaves only this helper: when the file cannot be opened, the calling test goes on and fails
  // later at the engine's call.
  void layout(const QString& name, const QString& text, const char* encoding = "UTF-8") {
    QDir().mkpath(home.file("TSR"));
    QFile f(home.file("TSR/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder enc(encoding);
    f.write(enc.encode(text));
  }
  // The caller owns the dataset. The engine gets a bare pointer, so the unique_ptr must stay alive
  // through the run.
  std::unique_ptr<TDDSet> ds(const QString& sql) { return SQLSorguAc(sql); }
  // Rows of F: NO, KODU, GRUP, ALT, ADI, TUTAR, ALACAK, Font.
  void rows(const QString& values) { SqlExec(db(), "INSERT INTO F VALUES " + values); }
  // The usual path of a test: write the layout, empty shown, run the engine, return what the
  // viewer hook caught. d1 serves the ordinary slots and d2 the band. captions is not emptied, so
  // it grows with each run. For outputs that bypass the viewer, call ListeCiktisiAl directly, as
  // the list returned here would be empty.
  QStringList run(const QString& name, const QString& text, TDDSet* d1, TDDSet* d2) {
    layout(name, text);
    shown.clear();
    EXPECT_TRUE(ListeCiktisiAl(name, d1, d2));
    return shown;
  }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  QStringList shown, captions;
  LaterServices kept_;
  QLocale before_;
};

// Marks each line end with a bar, so that a difference in trailing blanks shows in the failure
// text.
QString join(const QStringList& l) { return l.join(QStringLiteral("|\n")); }

// ---------------------------------------------------------------- ordinary lines

TEST_F(TextReport, OrdinarySlotsTakeTheirMarksAndNames) {
  // The heading is stored under the database's name, and the [norvane     ] case below reads it
  // back. The local db hides the fixture's db() in this test.
  const QString db = BaglantiVeritabaniAdi(*sdm->DB);
  ConfigYaz(QStringLiteral("Rapor Baslik"), db, QStringLiteral("Norvane Spa"));
  auto h = ds("SELECT * FROM H");
  struct Case {
    const char* line;
    QString expected;
  };
  // A value takes exactly the width of its token, brackets and marks included, so text after it
  // keeps its column. "[>TUTAR    ]" is 12 characters, and 1234.56 becomes "1.235" behind 7
  // blanks. "[:ADI        ]" is 14 for a name of 11: of the 3 free places 2 go in front and 1
  // behind. M scales by a million: 0.5 times it gives 500.000, and 5000000 divided by it gives
  // 5,00.
  const Case cases[] = {
      {"[ADI]", "Ayşe "},                             // the slot's width cuts the value
      {"[>TUTAR    ]", "       1.235"},               // right, no decimals, thousands point
      {"[~2TUTAR   ]", "    1.234,56"},
      {"[~3ORAN]", "   0,500"},
      {"[$ORAN     ]", "        0,50"},
      {"[€TUTAR    ]", "    1.234,56"},
      {"[:ADI        ]", "  Ayşe Yılmaz "},           // the larger half of the free width in front
      {"[ADI:D       ]", "Ayşe Yılmaz   "},           // a further ":" goes with its character
      {"[*MORAN  ]", "500.000   "},
      {"[/MBUYUK ]", "5,00      "},
      {"[PYETKILI]", "AYSE      "},                  // the user who runs it, not the group
      {"[GTARIH    ]", "10.01.2026  "},
      {"[BUGUN+7   ]", "17.01.2026  "},
      {"[unvan1]", "OTEL1   "},
      {"[norvane     ]", "Norvane Spa   "},
      {"[FILITRE]", "         "},
      {"[0.        ]", "Ayşe Yılmaz "},               // a field by position
      {"[YOKALAN    ]", "UNDEFINED    "},
      {"] [ADI]", "] Ayşe "},                         // a "]" before the first "[" is text
      {"<027015>X", QString("\x1b\x0f      X")},    // codes, then blanks where the token stood
      {"A <027 015> B", QString("A \x1b\x0f        B")},
  };
  // One layout line for each case, so output line k belongs to case k. The size is asserted before
  // the loop because a lost or extra line would shift every later comparison or index past the
  // end.
  QString text;
  for (const Case& c : cases) text += QString::fromUtf8(c.line) + "\r\n";
  const QStringList out = run("SLOTS.LST", text, h.get(), nullptr);
  ASSERT_EQ(out.size(), std::size(cases)) << join(out).toStdString();
  for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(out[int(k)], cases[k].expected) << cases[k].line;
  EXPECT_EQ(captions, QStringList{"SLOTS.LST"});
  // An unknown name in an ordinary slot prints UNDEFINED and raises no dialog, unlike an unknown
  // field in a band, which asks the user.
  EXPECT_TRUE(host.shown().empty());
}

// The words for 150 come from Yaziyla, so the test checks that the slot uses that routine, not the
// wording. The slot is built 8 characters wider than the words, so they cannot be cut, and the
// comparison trims the blanks because alignment is not the point here.
TEST_F(TextReport, AmountInWordsAndTimeNames) {
  SqlExec(db(), "CREATE TABLE S (SAAT DATETIME, TUTAR NUMERIC(18,2))");
  SqlExec(db(), "INSERT INTO S VALUES ('2026-01-10 09:05:00', 150)");
  auto s = ds("SELECT SAAT, TUTAR FROM S");
  const QString words = Yaziyla(150);
  const QStringList out = run("W.LST", "[SAAT   ]\n[%TUTAR" + QString(words.size(), ' ') + "]\n", s.get(), nullptr);
  ASSERT_EQ(out.size(), 2);
  EXPECT_EQ(out[0], "09:05    ");
  EXPECT_EQ(out[1].trimmed(), words);
}

TEST_F(TextReport, BadPrinterCodeIsToldOncePerRun) {
  // The token ends at the first ">"; the second is text. "<027>" is 5 characters wide and gives
  // one code and 4 blanks, so the column is kept.
  EXPECT_EQ(YaziciKomutlariniCevir("<027>>"), QString("\x1b    >"));
  bool bad = false;
  // The valid group 027 is still sent and the unreadable A5B is dropped: one code and 7 blanks
  // fill the 8 places of the token. The flag tells the caller that something was left out.
  EXPECT_EQ(YaziciKomutlariniCevir("<027A5B>x", &bad), QString("\x1b       x"));
  EXPECT_TRUE(bad);
  // Two lines carry a bad code, yet the message comes once and all three lines are still printed,
  // so a bad code does not stop the report.
  const QStringList out = run("P.LST", "<0A1>\n<0B1>\nson\n", nullptr, nullptr);
  EXPECT_EQ(out.size(), 3);
  EXPECT_EQ(host.texts().count(YaziciKomutuHataMetni()), 1) << host.texts().join(" | ").toStdString();
}

// The error is thrown before the viewer is called. Only the end of the message is compared, since
// the path in front of the name belongs to the temporary home.
TEST_F(TextReport, MissingLayoutNamesThePath) {
  try {
    ListeCiktisiAl("YOK.LST", nullptr, nullptr);
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().endsWith("YOK.LST Form Dosyasi Bulunamadi")) << e.message().toStdString();
  }
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TextReport, WindowsLayoutIsReadInItsCodePage) {
  // Written by hand instead of through run, which would store the text as UTF-8 again. The engine
  // is told no encoding, so it has to find it from the file itself.
  layout("KP.LST", QString::fromUtf8("Kasa Raporu: Gişe Çıkışları ĞÜŞİÖÇ\r\n"), "windows-1254");
  EXPECT_TRUE(ListeCiktisiAl("kp.lst", nullptr, nullptr));  // the name's case does not matter
  EXPECT_EQ(shown, QStringList{QString::fromUtf8("Kasa Raporu: Gişe Çıkışları ĞÜŞİÖÇ")});
}

// ---------------------------------------------------------------- the band

TEST_F(TextReport, BandMarksRowNumbersAndGrandTotal) {
  // The amounts test exact decimals: 10.10 + 1234.50 + 0.10 must give 1.244,70. 1234.5 without
  // decimals prints 1.235, so a half goes up here and not to the even neighbour.
  rows("(1,'100','A','x','Ali',10.10,0,0),(2,'101','A','x','Veli',1234.5,0,0),(3,'102','A','x','Can',0.1,0,0)");
  auto f = ds("SELECT * FROM F ORDER BY NO");
  // Only the "~2" slot gets a total; the ">" and "|1" slots of the same field stay blank in the
  // total line. The braces print as one blank each, and the rule of "=" spans the slots between
  // them: 4 + 6 + 12 + 8 + 9 = 39.
  const QStringList out = run("B.LST", "Liste\nNo ADI\n-- ---\n{[>#][ADI ][~2TUTAR   ][>TUTAR][|1TUTAR]}\nson\n", nullptr, f.get());
  // Columns: blank for "{", row number 4, ADI 6, "~2" 12, ">" 8, "|1" 9, blank for "}".
  const QStringList expected = {
      "Liste",
      "No ADI",
      "-- ---",
      QString(" ") + "   1" + "Ali   " + "       10,10" + "      10" + "     10,1" + " ",
      QString(" ") + "   2" + "Veli  " + "    1.234,50" + "   1.235" + "  1.234,5" + " ",
      QString(" ") + "   3" + "Can   " + "        0,10" + "       0" + "      0,1" + " ",
      " " + QString(39, '='),
      QString(11, ' ') + "    1.244,70" + QString(8 + 9 + 1, ' '),
      " ",
      "son",
  };
  EXPECT_EQ(join(out), join(expected));
  // The two lines directly above the band are taken as the page heading and left in these globals
  // after the run, while "Liste" further up is ordinary text.
  EXPECT_EQ(SayfaBasligi1, "No ADI");
  EXPECT_EQ(SayfaBasligi2, "-- ---");
  // The run walks the whole dataset with its controls disabled. Afterwards the caller must find it
  // on the first row and enabled again, or a grid bound to it would stay frozen.
  EXPECT_EQ(f->RecNo(), 1);
  EXPECT_FALSE(f->ControlsDisabled());
}

TEST_F(TextReport, ThreeGroupsWithFootersAndExactTotals) {
  // Groups of two, one and two rows: the first must not be preceded by a footer, the last must be
  // closed at the end of the data, and C has amounts that cancel to zero.
  rows("(1,'100','A','x','Ali',10.10,0,0),(2,'101','A','x','Veli',20.20,0,0),(3,'102','B','x','Can',0.10,0,0),"
       "(4,'103','C','x','Dur',5,0,0),(5,'104','C','x','Ece',-5,0,0)");
  auto f = ds("SELECT * FROM F ORDER BY NO");
  const QStringList out = run("G.LST", "GRP  ADI\n---- ---\n{[^GRUP][ADI ][~2TUTAR  ]}\n", nullptr, f.get());
  // Widths come from the band: 7 + 6 + 11 = 24 for the rule under a group. The dots match the
  // group header: "Grup : " is 7 and the [^GRUP] slot 7 more, so 14. In the footer the count fills
  // the place of the first two slots, so the amount stays in its own column.
  const QString sep = " " + QString(24, '_');
  const QString dots = " " + QString(14, '.');
  const QStringList expected = {
      "GRP  ADI",
      "---- ---",
      " Grup : A      ",
      dots,
      QString(" ") + "A      " + "Ali   " + "      10,10" + " ",
      QString(" ") + "A      " + "Veli  " + "      20,20" + " ",
      sep,
      QString(" Adet :    2") + "  " + "      30,30" + " ",
      "",
      " Grup : B      ",
      dots,
      QString(" ") + "B      " + "Can   " + "       0,10" + " ",
      sep,
      QString(" Adet :    1") + "  " + "       0,10" + " ",
      "",
      " Grup : C      ",
      dots,
      QString(" ") + "C      " + "Dur   " + "       5,00" + " ",
      QString(" ") + "C      " + "Ece   " + "      -5,00" + " ",
      sep,
      QString(" Adet :    2") + "  " + "       0,00" + " ",  // amounts that cancel: no "-0,00"
      "",
      " " + QString(24, '='),
      QString(14, ' ') + "      30,40" + " ",
      " ",
  };
  EXPECT_EQ(join(out), join(expected));
}

TEST_F(TextReport, SubgroupFootersAndHeaders) {
  // ALT is "y" in the last row of A and again in the only row of B. The subgroup must still be
  // closed and opened anew when the group changes, though its own value did not.
  rows("(1,'100','A','x','Ali',1,0,0),(2,'101','A','y','Veli',2,0,0),(3,'102','B','y','Can',3,0,0)");
  auto f = ds("SELECT * FROM F ORDER BY NO");
  const QStringList out = run("AG.LST", "\n\n{[^GRUP][_ALT][ADI ][~2TUTAR  ]}\n", nullptr, f.get());
  const QString gsep = " " + QString(30, '_');
  const QString asep = "   " + QString(28, '.');
  // The header fills the width of a row: 14 characters of caption, 6 for the [_ALT] slot and 11
  // dots make 31, the leading blank plus the 30 of the slots.
  auto alt = [](const char* v) { return QString("   Alt Grup : ") + v + "     " + QString(11, '.'); };
  auto row = [](const char* g, const char* a, const char* n, const char* t) {
    return QString(" ") + g + "      " + a + "     " + n + t + " ";
  };
  // 12 characters of caption and count plus 8 blanks reach column 20, where the amount slot starts
  // (1 + 7 + 6 + 6). Subgroup and group footers share this shape, and at a group change the
  // subgroup's footer comes first.
  auto total = [](const char* head, const char* t) { return QString(head) + QString(8, ' ') + t + " "; };
  const QStringList expected = {
      "",
      "",
      " Grup : A      ",
      " " + QString(14, '.'),
      alt("x"),
      row("A", "x", "Ali   ", "       1,00"),
      asep,
      total("   Adet:   1", "       1,00"),
      "",
      alt("y"),
      row("A", "y", "Veli  ", "       2,00"),
      asep,
      total("   Adet:   1", "       2,00"),
      "",
      gsep,
      total(" Adet :    2", "       3,00"),
      "",
      " Grup : B      ",
      " " + QString(14, '.'),
      alt("y"),
      row("B", "y", "Can   ", "       3,00"),
      asep,
      total("   Adet:   1", "       3,00"),
      "",
      gsep,
      total(" Adet :    1", "       3,00"),
      "",
      " " + QString(30, '='),
      QString(20, ' ') + "       6,00 ",
      " ",
  };
  EXPECT_EQ(join(out), join(expected));
}

// The numbers in a formula are slot positions in the band, counted from 1: 02 is TUTAR and 03 is
// ALACAK. "&" works on the row alone, so Ali gives 10 / 4 = 2,50. "&&" carries on from row to row:
// 10 - 4 = 6, then 6 + 0 - 0 = 6, then 6 + 1 - 15 = -8. With "BA" at the end, a positive result is
// marked (B) and a negative one (A).
TEST_F(TextReport, FormulasOnRowsAndOnTotals) {
  rows("(1,'100','A','x','Ali',10,4,0),(2,'101','A','x','Veli',0,0,0),(3,'102','A','x','Can',1,15,0)");
  auto f = ds("SELECT * FROM F ORDER BY NO");
  const QStringList out =
      run("FO.LST", "\n\n{[ADI ][~2TUTAR ][~2ALACAK][~&02/03  ][$&&02-03BA    ]}\n", nullptr, f.get());
  // The total of the "&" column adds the row results, 2.5 + 0 + 0.0667 = 2,57, and is not 11 / 19.
  // The "&&" column repeats its last value, as it is already a running sum.
  const QStringList expected = {
      "",
      "",
      QString(" ") + "Ali   " + "     10,00" + "      4,00" + "       2,50" + "        6,00 (B)" + " ",
      QString(" ") + "Veli  " + "      0,00" + "      0,00" + "       0,00" + "        6,00 (B)" + " ",  // 0 / 0
      QString(" ") + "Can   " + "      1,00" + "     15,00" + "       0,07" + "       -8,00 (A)" + " ",
      " " + QString(53, '='),
      QString(7, ' ') + "     11,00" + "     19,00" + "       2,57" + "       -8,00 (A)" + " ",
      " ",
  };
  EXPECT_EQ(join(out), join(expected));
}

// Four features in one layout: the "é" breaks a row into two printed lines, the 20 after the brace
// is the least number of rows, the count follows the list, and a row with Font 1 is set bold. Both
// settings are turned on here because they decide the count and the bold codes.
TEST_F(TextReport, MinimumRowsCountSplitRowsAndBold) {
  PCConfigYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("1"));
  PCConfigYaz(QStringLiteral("Printer"), QString::fromUtf8("FONT Alanina Göre Koyu Yaz"), QStringLiteral("1"));
  rows("(1,'100','A','x','Ali',0.10,0,0),(2,'101','A','x','Veli',0.10,0,1),(3,'102','A','x','Can',0.10,0,0)");
  auto f = ds("SELECT * FROM F ORDER BY NO");
  const QStringList out = run("M.LST", QString::fromUtf8("\n\n{[ADI ]é[~2TUTAR ]}20\n"), nullptr, f.get());
  // The bold codes enclose the whole row: ESC G opens before the first of its two lines and ESC H
  // closes after the second. Rows with Font 0 carry no codes.
  QStringList expected = {
      "",
      "",
      QString(" ") + "Ali   ",
      QString("      0,10 "),
      QString("\x1bG ") + "Veli  ",
      QString("      0,10 \x1bH"),
      QString(" ") + "Can   ",
      QString("      0,10 "),
      " =====",
      QString(7, ' '),
      "      0,30 ",  // three times 0,10
  };
  // Rows are counted, not printed lines: 3 rows of the asked 20 leave 17 empty lines, although the
  // three rows took six lines. The padding comes after the totals and before the count.
  for (int k = 0; k < 17; ++k) expected << "";
  expected << "" << " _______________" << " Listelenen    3" << " ";
  EXPECT_EQ(join(out), join(expected));
}

// All three rows are printed, but 100.01 has a code longer than three characters and stays out of
// the total: 10 + 5 = 15, where a plain sum would give 19.
TEST_F(TextReport, LedgerCountsOnlyThreeCharacterCodes) {
  rows("(1,'100','A','x','Kasa',10,0,0),(2,'100.01','A','x','Alt',4,0,0),(3,'101','A','x','Banka',5,0,0)");
  auto f = ds("SELECT * FROM F ORDER BY NO");
  const QStringList out = run("FMIZAN.LST", "\n\n{[KODU  ][~2TUTAR ]}\n", nullptr, f.get());
  ASSERT_GE(out.size(), 7);
  EXPECT_EQ(out[3], QString(" ") + "100.01  " + "      4,00" + " ");
  EXPECT_EQ(out[6], QString(9, ' ') + "     15,00" + " ");
}

// The condition text is trimmed, gets one blank in front and is cut to the width of the band:
// "[ADI      ]" is 11, so " TARIH = 10." is all that remains. It stands with an empty line after
// it, below the layout's title and above the two heading lines.
TEST_F(TextReport, RunnerConditionsStandAboveTheHeading) {
  RaporKosullari = QStringLiteral("   TARIH = 10.01.2026   ");
  rows("(1,'100','A','x','Ali',1,0,0)");
  auto f = ds("SELECT * FROM F");
  const QStringList out = run("K.LST", "Baslik\nADI\n---\n{[ADI      ]}\n", nullptr, f.get());
  ASSERT_GE(out.size(), 6);
  EXPECT_EQ(out.mid(0, 6), QStringList({"Baslik", " TARIH = 10.", "", "ADI", "---", " Ali" + QString(8, ' ') + " "}));
}

// 201 slots are one more than a band may hold. The error names both the layout and the limit of
// 200, and the dataset must be left with its controls enabled although the run ended by an
// exception.
TEST_F(TextReport, TooManyBandSlotsNameTheLayout) {
  rows("(1,'100','A','x','Ali',1,0,0)");
  auto f = ds("SELECT * FROM F");
  QString band = "{";
  for (int k = 0; k < 201; ++k) band += "[ADI]";
  layout("COK.LST", band + "}\n");
  try {
    ListeCiktisiAl("COK.LST", nullptr, f.get());
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().contains("COK.LST")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("200")) << e.message().toStdString();
  }
  EXPECT_FALSE(f->ControlsDisabled());
}

// Two slots name the same unknown field, one of them with a digit mark, and a single question
// covers both.
TEST_F(TextReport, MissingBandFieldAsksOnce) {
  rows("(1,'100','A','x','Ali',1,0,0),(2,'101','A','x','Veli',2,0,0)");
  auto f = ds("SELECT * FROM F ORDER BY NO");
  layout("E.LST", "\n\n{[ADI ][YOK ][3YOK]}\n");
  host.answer(mrNo);
  // "No" gives up the report with EAbort before any line reaches the viewer, and the dataset is
  // handed back on its first row with its controls enabled.
  EXPECT_THROW(ListeCiktisiAl("E.LST", nullptr, f.get()), EAbort);
  EXPECT_TRUE(shown.isEmpty());
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].text, "YOK isimli alan hatali ; Devam Edilsin mi ?");
  EXPECT_FALSE(f->ControlsDisabled());
  EXPECT_EQ(f->RecNo(), 1);

  // Empties the list of dialogs, so the count below belongs to the second run alone.
  host.clear();
  host.answer(mrYes);
  // "Yes" prints the report with the unknown slots left blank at their full width of 6, which
  // keeps the later columns in place.
  EXPECT_TRUE(ListeCiktisiAl("E.LST", nullptr, f.get()));
  EXPECT_EQ(host.shown().size(), 1u);
  ASSERT_GE(shown.size(), 4);
  EXPECT_EQ(shown[2], QString(" ") + "Ali   " + "      " + "      " + " ");
  EXPECT_EQ(shown[3], QString(" ") + "Veli  " + "      " + "      " + " ");
}

// ---------------------------------------------------------------- the layout's SQL

TEST_F(TextReport, LayoutStatementRunsOnTheBusinessDateWithTheRunnersCondition) {
  // The first column is called NOWHERE so that a search for the bare letters WHERE would put the
  // condition inside a name. Ali's row is dated the day before, so it tells whether the date
  // condition still holds.
  SqlExec(db(), "CREATE TABLE P (NOWHERE TEXT, ADI TEXT, TUTAR NUMERIC(18,2), TARIH DATETIME)");
  SqlExec(db(), "INSERT INTO P VALUES ('a','Ali',1,'2026-01-09 00:00:00'),('b','Veli',2,'2026-01-10 00:00:00'),"
                "('c','Can',3,'2026-01-10 00:00:00')");
  // The row of ">" opens the statement. Neither that row nor the SQL is printed, so the output
  // goes from "Gun" to the two empty heading lines and then to the first row at index 3. No
  // dataset is passed in; the band is filled from the statement's result.
  const QString text = QString("Gun\n") + QString(15, '>') +
                       "\nSELECT NOWHERE, ADI, TUTAR FROM P WHERE TARIH = BUGUN ORDER BY ADI\n\n\n{[ADI ][~2TUTAR ]}\n";
  QStringList out = run("S.LST", text, nullptr, nullptr);
  ASSERT_GE(out.size(), 5);
  EXPECT_EQ(out[0], "Gun");
  EXPECT_EQ(out[3], QString(" ") + "Can   " + "      3,00" + " ");
  EXPECT_EQ(out[4], QString(" ") + "Veli  " + "      2,00" + " ");

  // The runner's extra condition in parentheses: its OR cannot widen the date condition.
  Later().FiltreEkSQL = [] { return QStringLiteral("ADI = 'Ali' OR ADI = 'Veli'"); };
  out = run("S.LST", text, nullptr, nullptr);
  ASSERT_GE(out.size(), 6);
  // AND binds tighter than OR: unbracketed, the condition would read ADI = 'Ali' OR (ADI = 'Veli'
  // AND the date), and Ali's older row would come back. Only Veli satisfies both, and the rule of
  // "=" directly after the row shows that nothing else was listed.
  EXPECT_EQ(out[3], QString(" ") + "Veli  " + "      2,00" + " ");
  EXPECT_EQ(out[4], " " + QString(16, '='));

  // The layout statement's own OR cannot widen the runner's condition either.
  const QString withOr = QString("Gun\n") + QString(15, '>') +
                         "\nSELECT ADI, TUTAR FROM P WHERE TARIH = BUGUN OR ADI = 'Ali' ORDER BY ADI\n\n\n"
                         "{[ADI ][~2TUTAR ]}\n";
  // On its own the statement finds all three rows, Ali through the OR. Had only the runner's
  // condition been bracketed, that OR would still let Ali through beside Veli.
  Later().FiltreEkSQL = [] { return QStringLiteral("ADI = 'Veli'"); };
  out = run("S2.LST", withOr, nullptr, nullptr);
  ASSERT_GE(out.size(), 5);
  EXPECT_EQ(out[3], QString(" ") + "Veli  " + "      2,00" + " ");
  EXPECT_EQ(out[4], " " + QString(16, '='));
}

// Works on plain strings, so it needs neither the fixture nor a database.
TEST(EkKosul, InsertedAfterWholeWordWhereOnly) {
  struct Case {
    const char* sql;
    const char* cond;
    const char* expected;
  };
  // WHERE and OR count only as words of the statement itself, not inside names, quoted text or
  // comments. Each WHERE gets the condition, those of subqueries too, and inserted text is not
  // searched again, as the condition "X WHERE Z" shows. The statement's own condition is bracketed
  // only when it has an OR at its own level; without a WHERE nothing has to be joined, so the
  // condition goes in bare. A blank condition leaves the statement unchanged.
  const Case cases[] = {
      {"SELECT * FROM P WHERE A = 1", "B = 2 OR C = 3", "SELECT * FROM P WHERE (B = 2 OR C = 3) AND A = 1"},
      {"SELECT NOWHERE, X FROM P WHERE A = 1", "B=2", "SELECT NOWHERE, X FROM P WHERE (B=2) AND A = 1"},
      {"SELECT 'WHERE' FROM P", "B=2", "SELECT 'WHERE' FROM P WHERE B=2"},
      {"SELECT * FROM P -- WHERE\nWHERE A=1", "B=2", "SELECT * FROM P -- WHERE\nWHERE (B=2) AND A=1"},
      {"SELECT * FROM P WHERE A IN (SELECT X FROM Q where Y=1)", "X WHERE Z",
       "SELECT * FROM P WHERE (X WHERE Z) AND A IN (SELECT X FROM Q where (X WHERE Z) AND Y=1)"},
      {"SELECT * FROM P", "B=2", "SELECT * FROM P WHERE B=2"},
      // The statement's own condition with an OR stands in parentheses to the end of its clause.
      {"SELECT * FROM P WHERE A=1 OR B=2", "S=3", "SELECT * FROM P WHERE (S=3) AND (A=1 OR B=2)"},
      {"SELECT A, COUNT(*) FROM P WHERE A=1 or B=2 GROUP BY A HAVING COUNT(*) > 1 OR A=3 ORDER BY A", "S=3",
       "SELECT A, COUNT(*) FROM P WHERE (S=3) AND (A=1 or B=2) GROUP BY A HAVING COUNT(*) > 1 OR A=3 ORDER BY A"},
      {"SELECT * FROM P WHERE A IN (SELECT X FROM Q WHERE Y=1 OR Z=2) OR B=2", "S=3",
       "SELECT * FROM P WHERE (S=3) AND (A IN (SELECT X FROM Q WHERE (S=3) AND (Y=1 OR Z=2)) OR B=2)"},
      {"SELECT * FROM P WHERE (A=1) OR (B=2) UNION SELECT * FROM Q WHERE C=1 OR D=2 LIMIT 5", "S=3",
       "SELECT * FROM P WHERE (S=3) AND ((A=1) OR (B=2)) UNION SELECT * FROM Q WHERE (S=3) AND (C=1 OR D=2) LIMIT 5"},
      {"SELECT * FROM P WHERE A=1 OR B=2 -- OR C\n", "S=3", "SELECT * FROM P WHERE (S=3) AND (A=1 OR B=2) -- OR C\n"},
      {"SELECT * FROM P WHERE A='OR' AND B=2", "S=3", "SELECT * FROM P WHERE (S=3) AND A='OR' AND B=2"},
      {"SELECT * FROM P WHERE", "S=3", "SELECT * FROM P WHERE (S=3)"},
      // No WHERE of its own: one before the clause that follows the FROM, else at the end.
      {"SELECT A, (SELECT 1) AS B FROM P GROUP BY A ORDER BY A", "S=3 OR S=4",
       "SELECT A, (SELECT 1) AS B FROM P WHERE S=3 OR S=4 GROUP BY A ORDER BY A"},
      {"SELECT * FROM P ORDER BY A LIMIT 3", "S=3", "SELECT * FROM P WHERE S=3 ORDER BY A LIMIT 3"},
      {"SELECT * FROM P -- all\n", "S=3", "SELECT * FROM P WHERE S=3 -- all\n"},
      {"SELECT * FROM P WHERE A=1", "  ", "SELECT * FROM P WHERE A=1"},
  };
  for (const Case& c : cases) EXPECT_EQ(EkKosulEkle(c.sql, c.cond), QString(c.expected)) << c.sql;
  // A part of a UNION without a WHERE of its own, or a condition that is not one balanced
  // expression, is refused rather than left unrestricted.
  for (const char* sql : {"SELECT A FROM P WHERE S=1 UNION ALL SELECT A FROM Q", "SELECT A FROM P UNION SELECT A FROM Q"})
    EXPECT_THROW(EkKosulEkle(sql, "S=3"), EError) << sql;
  // Each of these would change the statement around it: one closes the bracket early, one leaves a
  // quote open, one comments out the rest. In the last, "(" and ")" inside the bracketed names
  // belong to the names; counting them would make the text look balanced, while the real brackets
  // read ") OR (".
  for (const char* cond : {"S=3) OR (1=1", "S='3", "S=3 --", "[S]](]) OR (1=1 [b]])]"})
    EXPECT_THROW(EkKosulEkle("SELECT * FROM P WHERE A=1", cond), EError) << cond;
  // Only the whole word is replaced: BUGUNER and the quoted 'BUGUN' stay as they are.
  EXPECT_EQ(SQLKelimeDegistir("SELECT BUGUN, BUGUNER, 'BUGUN' FROM T", "BUGUN", "'2026-01-10'"),
            "SELECT '2026-01-10', BUGUNER, 'BUGUN' FROM T");
}

// ---------------------------------------------------------------- outputs

TEST_F(TextReport, FileOutputWritesTheLinesToTheChosenFile) {
  // Kind 3 writes to a file. The callback stands in for the user: it receives the open dialog,
  // picks the target and returns the result code.
  ListeCiktiTuru = 3;
  const QString target = home.file("Text/rapor.txt");
  host.answer([&](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    EXPECT_NE(fd, nullptr);
    if (fd) fd->selectFile(target);
    return int(QDialog::Accepted);
  });
  layout("D.TXT", QString::fromUtf8("Çıktı [PYETKILI]\nikinci\n"));
  EXPECT_TRUE(ListeCiktisiAl("D.TXT", nullptr, nullptr));
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // A new file gets UTF-8 and plain line feeds, with the slot's trailing blanks kept. The viewer
  // must not be called for this kind.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8("Çıktı AYSE      \nikinci\n"));
  EXPECT_TRUE(shown.isEmpty());
}

// "Dosyaya Ekle" adds to the chosen file: no question about replacing it, the earlier
// report kept, the new one in the file's own code page and line ends.
TEST_F(TextReport, FileOutputAddsToAWindowsMadeFile) {
  ListeCiktiTuru = 3;
  const QString target = home.file("Text/gunluk.txt");
  QDir().mkpath(QFileInfo(target).absolutePath());
  // The earlier text has no line end after its last line. The run has to add one first, or the new
  // report would start on the same line as "son satır".
  const QByteArray earlier = QStringEncoder("windows-1254").encode(QString::fromUtf8("Dünkü rapor\r\nson satır"));
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(earlier);
  }
  // Starts as true, so the check below fails as well when the dialog never opened and the callback
  // did not run.
  bool asks = true;
  host.answer([&](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    EXPECT_NE(fd, nullptr);
    if (!fd) return int(QDialog::Rejected);
    asks = !fd->testOption(QFileDialog::DontConfirmOverwrite);
    fd->selectFile(target);
    return int(QDialog::Accepted);
  });
  layout("D.TXT", QString::fromUtf8("Çıktı [PYETKILI]\nikinci\n"));
  EXPECT_TRUE(ListeCiktisiAl("D.TXT", nullptr, nullptr)) << host.texts().join(" | ").toStdString();
  EXPECT_FALSE(asks);
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Compared as bytes, since the encoding and the line ends are what is being tested: the old
  // content unchanged, then CR LF, then the new lines in windows-1254 with CR LF.
  EXPECT_EQ(f.readAll(), earlier + QStringEncoder("windows-1254").encode(QString::fromUtf8("\r\nÇıktı AYSE      \r\nikinci\r\n")));
}

// Kind 5 asks for no file name; the result goes to a fixed place under EXPORT, and the closing
// message must tell the user that path.
TEST_F(TextReport, XmlOutputGoesToTheExportFolder) {
  ListeCiktiTuru = 5;
  rows("(1,'100','A','x','Işık',1.5,0,0),(2,'101','A','x','Veli',2,0,0)");
  auto f = ds("SELECT NO, ADI, TUTAR FROM F ORDER BY NO");
  layout("X.TXT", "\n\n{[ADI ]}\n");
  EXPECT_TRUE(ListeCiktisiAl("X.TXT", nullptr, f.get()));
  const QString path = home.file("EXPORT/XMLDosya.XML");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << host.texts().join(" | ").toStdString();
  QXmlStreamReader xml(&file);
  QStringList names;
  // The file goes through a real XML reader, so badly formed output fails here, and "Işık" comes
  // back right only if the bytes match the encoding the file declares.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("ADI")) names << xml.readElementText();
  EXPECT_FALSE(xml.hasError());
  EXPECT_EQ(names, QStringList({QString::fromUtf8("Işık"), "Veli"}));
  EXPECT_TRUE(host.texts().join(" | ").contains(path)) << host.texts().join(" | ").toStdString();
}

// The call returns true although nothing is shown or printed; the single message with the layout's
// name is what tells the user why.
TEST_F(TextReport, ListLayoutToRawPrinterSaysWhy) {
  ListeCiktiTuru = 9;
  layout("L9.LST", "satir\n");
  EXPECT_TRUE(ListeCiktisiAl("L9.LST", nullptr, nullptr));
  EXPECT_TRUE(shown.isEmpty());
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains("L9.LST")) << host.texts()[0].toStdString();
}

// Kind 4 opens the layout for editing instead of running it, so the call returns false and no
// lines appear.
TEST_F(TextReport, DesignKindAsksThePasswordAndOpensTheEditor) {
  ListeCiktiTuru = 4;
  layout("TS.LST", "satir\n");
  const QString mark = home.file("editor.txt");
  const QString script = home.file("editor.sh");
  {
    QFile sh(script);
    ASSERT_TRUE(sh.open(QIODevice::WriteOnly));
    // Stands in for an editor: it writes its first argument, the path it was given, into the mark
    // file and ends.
    sh.write(QString("printf %s \"$1\" > '%1'\n").arg(mark).toUtf8());
  }
  PCConfigYaz("Sistem", "Metin Editoru Komutu", "/bin/sh " + script);
  // Stored before the run, so the password typed into the dialog below matches it.
  SifreAyariYaz("Bmfuc Emhpo Bmqgehat", "Gizli1");
  // The dialog is worked through its own widgets, found by object name. Returning d->result()
  // passes on the dialog's own decision, so a refused password would not count as accepted.
  host.answer([](QDialog* d) {
    d->show();
    auto* e = d->findChild<QLineEdit*>(QStringLiteral("ESifre"));
    EXPECT_NE(e, nullptr);
    if (!e) return int(QDialog::Rejected);
    e->setText(QStringLiteral("Gizli1"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnPost")), Qt::LeftButton);
    return d->result();
  });
  EXPECT_FALSE(ListeCiktisiAl("TS.LST", nullptr, nullptr));
  EXPECT_TRUE(shown.isEmpty());
  // The editor is a process of its own, so the test waits for its traces, at most 200 times 25 ms
  // or 5 seconds for each step. Two waits are needed because the shell creates the file for the
  // redirection before printf fills it.
  for (int k = 0; k < 200 && !QFile::exists(mark); ++k) QTest::qWait(25);
  QFile f(mark);
  for (int k = 0; k < 200 && f.size() == 0; ++k) QTest::qWait(25);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(f.readAll()).endsWith("/TSR/TS.LST"));
}

// The name is cut to 8 characters, FKARTKAYIT to FKARTKAY, and each field of the dataset becomes
// one line with its name and its slot. Two long names with the same first 8 characters would
// therefore share one file.
TEST_F(TextReport, RecordLayoutTemplateIsMadeOnce) {
  auto h = ds("SELECT ADI, TUTAR FROM H");
  RPFSablonuYarat(h.get(), "FKARTKAYIT");
  const QString path = Paths::local("TSR/FKARTKAY.Rpf");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "ADI       :        [ADI]\nTUTAR       :        [TUTAR]\n");
  f.close();
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Stands for a template the user has changed; the second call must leave it as it is.
  f.write("kendi");
  f.close();
  RPFSablonuYarat(h.get(), "FKARTKAYIT");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("kendi"));
}

// ---------------------------------------------------------------- default layouts

TEST_F(TextReport, DefaultTextLayoutOfAGrid) {
  // Each column gives field, title, width and whether it is right-aligned. The widths 96 and 80
  // become 12 and 10 characters, one for every 8 units, while 40 still gets 10 instead of 5.
  const QList<TSRKolon> cols = {{QStringLiteral("TARIH"), QStringLiteral("Tarih"), 40, false},
                                {QStringLiteral("NOTE"), QStringLiteral("Açıklama uzun bir başlık"), 96, false},
                                {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 80, true}};
  const QStringList lines = TSRSablonSatirlari(cols, QStringLiteral("KART İŞLEMLERİ LİSTESİ"));
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], QString());
  // The three heading lines have one common length, so the date and user slots at their right ends
  // stand under each other.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(lines[i].size(), 105) << i;
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Tarih : [BUGUN   ]")));
  EXPECT_EQ(lines[2].mid(1, 86), QStringLiteral("[UNVAN1").leftJustified(85) + QLatin1Char(']'));
  EXPECT_TRUE(lines[3].endsWith(QStringLiteral("Yetki.: [PYETKILI]")));
  EXPECT_EQ(lines[4], QStringLiteral(" KART İŞLEMLERİ LİSTESİ"));
  // Titles are cut or padded to the column's width: "Açıklama uzun bir başlık" keeps 12
  // characters. The leading blank takes the place of the "{" in the band, so titles, dashes and
  // slots share their columns.
  EXPECT_EQ(lines[6], QStringLiteral(" Tarih      Açıklama uzu Tutar     "));
  EXPECT_EQ(lines[7], QStringLiteral(" ---------- ------------ ----------"));
  EXPECT_EQ(lines[8], QStringLiteral("{[TARIH   ] [NOTE      ] [>TUTAR  ]}"));
  // Written once into "Tsr", never over a layout that exists.
  TSRSablonuYarat(cols, QStringLiteral("KARTLAR.TSR"), QStringLiteral("Başlık"));
  QFile f(Paths::local(QStringLiteral("TSR/KARTLAR.TSR")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("[>TUTAR  ]")));
  f.close();
  // The second call brings another title, and its absence from the file proves that the first
  // version was kept.
  TSRSablonuYarat(cols, QStringLiteral("KARTLAR.TSR"), QStringLiteral("Başka"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Başka")));
}

}  // namespace

// A value in its slot: brackets blank, longer cut, shorter padded by its alignment; the
// same written over a line's slot in place, and past a short line's end.
TEST(YuvaSigdirma, ValuesFittedToTheirSlotsAlikeInATextAndInPlace) {
  // Brackets in a value turn into blanks before fitting, so "ab[c]" becomes "ab c " and then takes
  // 2 more blanks for width 7. Centred "ab" in 5 has 3 free places, 2 in front and 1 behind. Width
  // is counted in characters, not bytes: "Işık" gets 2 blanks for 6. A negative width means no
  // fitting at all, only the brackets are blanked.
  struct Case {
    const char* value;
    int width;
    THiza hiza;
    const char* fitted;
  } cases[] = {
      {"ab[c]", 7, THiza::Sol, "ab c   "}, {"abcdef", 3, THiza::Sag, "abc"}, {"ab", 5, THiza::Orta, "  ab "},
      {"ab", 5, THiza::Sag, "   ab"},      {"", 4, THiza::Sag, "    "},      {"abc", 0, THiza::Sol, ""},
      {"Işık", 6, THiza::Sol, "Işık  "},   {"[x]", -1, THiza::Sol, " x "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const QString v = QString::fromUtf8(c.value), fitted = QString::fromUtf8(c.fitted);
    EXPECT_EQ(YuvayaSigdir(v, c.width, c.hiza), fitted);
    if (c.width < 0) continue;
    QString line = QStringLiteral("<") + QString(c.width, QLatin1Char('#')) + QStringLiteral(">");
    // A second QString that shares its data with line. Writing in place must detach first; if it
    // did not, this copy would change too, which the check after the call would show.
    const QString shared = line;
    YuvayaYaz(line, 1, c.width, v, c.hiza);
    EXPECT_EQ(line, QStringLiteral("<") + fitted + QStringLiteral(">"));
    EXPECT_EQ(shared, QStringLiteral("<") + QString(c.width, QLatin1Char('#')) + QStringLiteral(">"));
    // This line ends just where the slot begins, so the write has to lengthen it instead of
    // replacing characters.
    QString shortLine = QStringLiteral("<");
    YuvayaYaz(shortLine, 1, c.width, v, c.hiza);
    EXPECT_EQ(shortLine, QStringLiteral("<") + fitted);
  }
}
