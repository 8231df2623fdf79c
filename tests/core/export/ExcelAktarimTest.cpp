// The spreadsheet and CSV exports read back by python3 (zipfile, csv) as another program
// would: the heading block where the column count puts it, sheet names from titles, number
// and date cells, every row of a list read in windows, the balance formatting, the files in
// the export folder never over an earlier one and opened only when asked; the CSV file's
// quoting, encoding and name rule and the dataset's position kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/export/CSVKaydet.h"
#include "core/export/ExcelAktarim.h"
#include "core/sql/SqlRoutines.h"
#include "platform/os/Clock.h"
#include "platform/os/FileOpener.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"
#include "tests/support/XlsxOku.h"

namespace {

const QString kExcel = QStringLiteral("Excel");

class ExcelAktarim : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 41, 7)));
    sdm->DataModuleCreate();
    OtelKodu = QStringLiteral("OTEL1");
    SqlExec(db(), "CREATE TABLE W (ID INTEGER PRIMARY KEY, KODU TEXT, ADI TEXT, TUTAR NUMERIC(18,2), ADET INTEGER, "
                  "TARIH DATETIME)");
    SqlExec(db(), QString::fromUtf8("INSERT INTO W VALUES (1, '100', 'Kasa; merkez', 1234.5, 3, '2026-03-04 10:30:00'),"
                                    "(2, '100.01', 'Çağrı \"büyük\" şube', 0.1, 2, '2026-03-05 00:00:00'),"
                                    "(3, '12', 'İğdır Işık', 2.25, NULL, NULL)"));
  }
  void TearDown() override {
    Clock::set(QDateTime());
    OtelKodu.clear();
    if (sdm->q5) sdm->q5->Close();
  }
  QString db() const { return home.companyDb(); }
  std::unique_ptr<TDDSet> ds(const QString& sql) { return SQLSorguAc(sql); }
  // A table of n text columns C1 ... Cn with two rows.
  std::unique_ptr<TDDSet> genis(int n) {
    QStringList cols, vals;
    for (int k = 1; k <= n; ++k) {
      cols << QStringLiteral("C%1 TEXT").arg(k);
      vals << QStringLiteral("'d%1'").arg(k);
    }
    SqlExec(db(), QStringLiteral("DROP TABLE IF EXISTS G"));
    SqlExec(db(), QStringLiteral("CREATE TABLE G (%1)").arg(cols.join(',')));
    SqlExec(db(), QStringLiteral("INSERT INTO G VALUES (%1), (%1)").arg(vals.join(',')));
    return ds(QStringLiteral("SELECT * FROM G"));
  }
  QStringList exportFiles() const {
    QStringList l = QDir(home.file("EXPORT")).entryList(QDir::Files | QDir::NoDotAndDotDot);
    l.sort();
    return l;
  }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  RecordingFileOpener opener;
};

TEST(ExcelKolonAdiTest, LettersOfColumnNumbers) {
  const std::pair<int, const char*> table[] = {{-3, "A"}, {0, "A"},   {1, "A"},    {26, "Z"},   {27, "AA"},
                                               {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "ZZ"}, {5000, "ZZ"}};
  for (const auto& [n, letters] : table) EXPECT_EQ(ExcelKolonAdi(n), QString::fromLatin1(letters)) << n;
}

TEST_F(ExcelAktarim, HeadingBlockStandsWhereTheColumnCountPutsIt) {
  for (int n : {26, 27}) {
    auto g = genis(28);
    g->Fields(27)->Visible = false;
    if (n == 26) g->Fields(26)->Visible = false;
    // the pinned clock runs on: pinned again so a slow first pass cannot move the second's time
    Clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 41, 7)));
    const QString path = ListeExceleAktar(g.get(), QString::fromUtf8("Geniş Liste"));
    const xlsxtest::Kitap k = xlsxtest::oku(path);
    ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
    const QString x = ExcelKolonAdi(n);
    SCOPED_TRACE(x.toStdString());
    EXPECT_EQ(k.value("A1"), "Norvane");
    EXPECT_EQ(k.cell("A1").size, 8);
    EXPECT_EQ(k.value("A2"), "OTEL1");
    EXPECT_EQ(k.value(x + "1"), "05.03.2026");
    EXPECT_EQ(k.cell(x + "1").align, "right");
    EXPECT_EQ(k.value(x + "2"), "09:41:07");
    EXPECT_EQ(k.cell(x + "2").align, "right");
    EXPECT_EQ(k.merges, QStringList{"A3:" + x + "3"});
    EXPECT_EQ(k.value("A3"), QString::fromUtf8("Geniş Liste"));
    EXPECT_EQ(k.cell("A3").size, 14);
    EXPECT_EQ(k.cell("A3").color, "FF000080");
    EXPECT_EQ(k.cell("A3").align, "center");
    // Titles in row 5, rows from 6; the hidden fields stay out.
    EXPECT_EQ(k.value("A5"), "C1");
    EXPECT_EQ(k.value(x + "5"), QStringLiteral("C%1").arg(n));
    EXPECT_TRUE(k.value(ExcelKolonAdi(n + 1) + "5").isEmpty());
    EXPECT_EQ(k.value(x + "7"), QStringLiteral("d%1").arg(n));
    EXPECT_EQ(k.sheets, QStringList{QString::fromUtf8("Geniş Liste")});
  }
}

TEST_F(ExcelAktarim, SheetNamesFromTitles) {
  auto w = ds("SELECT KODU FROM W");
  const std::pair<QString, QString> table[] = {
      {"a:b[c]", "abc"},
      {QString(40, 'x'), QString(30, 'x')},
      {QStringLiteral("Kasa (Günlük), \"tüm\" / 'şube'?*"), QString::fromUtf8("Kasa Günlük tüm  şube")},
      {"()[]:?", "Norvane"},
  };
  for (const auto& [title, sheet] : table) {
    EXPECT_EQ(ExcelSayfaAdi(title), sheet);
    const QString path = ListeExceleAktar(w.get(), title);
    EXPECT_EQ(xlsxtest::oku(path).sheets, QStringList{sheet});
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(sheet)) << path.toStdString();
  }
}

TEST_F(ExcelAktarim, NumbersAndDatesAreTypedCellsAndTheNumericColumnsSummed) {
  auto w = ds("SELECT KODU, ADI, TUTAR, ADET, TARIH FROM W ORDER BY ID");
  w->Last();
  const xlsxtest::Kitap k = xlsxtest::oku(ListeExceleAktar(w.get(), QStringLiteral("Liste")));
  ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
  EXPECT_TRUE(k.cell("A6").text());
  EXPECT_EQ(k.value("A6"), "100");
  EXPECT_EQ(k.value("B7"), QString::fromUtf8("Çağrı \"büyük\" şube"));
  EXPECT_TRUE(k.cell("C6").numeric());
  EXPECT_EQ(k.value("C6").toDouble(), 1234.5);
  EXPECT_EQ(k.cell("C6").numFmt, "#,##0.00");
  EXPECT_TRUE(k.cell("D6").numeric());
  EXPECT_EQ(k.value("D6"), "3");
  EXPECT_TRUE(k.cell("E6").numeric());
  EXPECT_EQ(k.value("E6").toDouble(), QDate(1899, 12, 30).daysTo(QDate(2026, 3, 4)) + 10.5 / 24);
  EXPECT_TRUE(k.cell("E6").numFmt.contains("dd.mm.yyyy")) << k.cell("E6").numFmt.toStdString();
  EXPECT_TRUE(k.value("D8").isEmpty());
  // The sum row after the data, numeric columns only.
  EXPECT_EQ(k.cell("C9").formula, "SUM(C6:C8)");
  EXPECT_DOUBLE_EQ(k.value("C9").toDouble(), 1236.85);
  EXPECT_EQ(k.value("D9").toDouble(), 5);
  EXPECT_TRUE(k.value("B9").isEmpty());
  // The dataset stands where it stood.
  EXPECT_EQ(w->RecNo(), 3);
}

TEST_F(ExcelAktarim, AListReadInWindowsIsWrittenWhole) {
  SqlExec(db(), "CREATE TABLE B (ID INTEGER PRIMARY KEY, AD TEXT, TUTAR NUMERIC(18,2))");
  SqlExec(db(), "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100000) "
                "INSERT INTO B SELECT I, 'Ad ' || I, I * 0.5 FROM N");
  TDDSet b;
  b.eTableName = "B";
  b.eOrder = "ID";
  b.eWindowRows = 500;
  b.Open();
  ASSERT_TRUE(b.Windowed());
  const xlsxtest::Kitap k = xlsxtest::oku(ListeExceleAktar(&b, QStringLiteral("Büyük")), true);
  ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
  EXPECT_EQ(k.maxRow, 100006);
  EXPECT_EQ(k.value("B6"), "Ad 1");
  EXPECT_EQ(k.value("B100005"), "Ad 100000");
  EXPECT_EQ(k.value("C100006").toDouble(), 100000.0 * 100001 / 4);
  EXPECT_LE(b.RowsHeld(), 500 * b.eWindowsKept);
}

TEST_F(ExcelAktarim, BalanceFormattingWhileTheBalanceQueryIsOpen) {
  SqlExec(db(), "CREATE TABLE M (KODU TEXT, ADI TEXT, X TEXT, BORC NUMERIC(18,2), ALACAK NUMERIC(18,2), BB NUMERIC(18,2), "
                "BA NUMERIC(18,2), N INTEGER)");
  SqlExec(db(), "INSERT INTO M VALUES ('100','Kasa','',10,0,10,0,1), ('100.01','Merkez','',10,0,10,0,2), "
                "('12','Grup','',5,1,4,0,3), ('120.01.001','Alıcı','',0,7,0,7,4), ('1','Bir','',1,1,0,0,5), "
                "('3000','Dört','',2,2,0,0,6), ('','Boş','',0,0,0,0,7), ('600','Satış','',0,9,0,9,8)");
  PCConfigYaz(QString::fromUtf8("Excele Aktarım"), QString::fromUtf8("Sayı Formatı"), QStringLiteral("#,##0.000"));
  sdm->q5->Close();
  sdm->q5->CommandText = QStringLiteral("SELECT 101.5 AS TBORC, 202.25 AS TALACAK, 5 AS TBORCB, 7 AS KTALACAKB");
  sdm->q5->Open();
  auto m = ds("SELECT * FROM M ORDER BY N");
  const xlsxtest::Kitap k = xlsxtest::oku(ListeExceleAktar(m.get(), QStringLiteral("Mizan")));
  ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
  const bool bold[] = {true, false, true, false, true, false, false, true};
  for (int r = 6; r <= 13; ++r)
    for (const char* c : {"A", "B", "D", "G"})
      EXPECT_EQ(k.cell(QStringLiteral("%1%2").arg(c).arg(r)).bold, bold[r - 6]) << c << r;
  EXPECT_FALSE(k.cell("H6").bold);
  // Totals in row 14: q5's fields, the missing one (TALACAKB) replaced by KTALACAKB.
  EXPECT_EQ(k.value("D14").toDouble(), 101.5);
  EXPECT_EQ(k.value("E14").toDouble(), 202.25);
  EXPECT_EQ(k.value("F14").toDouble(), 5);
  EXPECT_EQ(k.value("G14").toDouble(), 7);
  EXPECT_TRUE(k.value("D15").isEmpty());
  for (int r : {6, 14, 18}) {
    EXPECT_EQ(k.cell(QStringLiteral("A%1").arg(r)).align, "left") << r;
    EXPECT_EQ(k.cell(QStringLiteral("C%1").arg(r)).align, "left") << r;
    EXPECT_EQ(k.cell(QStringLiteral("D%1").arg(r)).align, "right") << r;
    EXPECT_EQ(k.cell(QStringLiteral("G%1").arg(r)).numFmt, "#,##0.000") << r;
  }
  // Without the balance query nothing of it.
  sdm->q5->Close();
  const xlsxtest::Kitap p = xlsxtest::oku(ListeExceleAktar(m.get(), QStringLiteral("Mizan")));
  EXPECT_FALSE(p.cell("A6").bold);
  EXPECT_EQ(p.value("D14").toDouble(), 28);  // the sum of BORC
}

TEST_F(ExcelAktarim, OpenedWhenVisibleAndNeverOverAnEarlierExport) {
  auto w = ds("SELECT * FROM W");
  const QString a = ListeExceleAktar(w.get(), QStringLiteral("Kasa"));
  EXPECT_EQ(opener.opened(), QStringList{a});
  PCConfigYaz(kExcel, QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("1"));
  const QString b = ListeExceleAktar(w.get(), QStringLiteral("Kasa"));
  EXPECT_EQ(opener.opened().size(), 1);
  EXPECT_NE(a, b);
  EXPECT_EQ(exportFiles(), QStringList({"Kasa (2).xlsx", "Kasa.xlsx"}));
  // The detail export: every field into "Norvane", saved also when it is not shown, and
  // the data module's q closed.
  ConfigYaz(kExcel, QString::fromUtf8("Exceli Açmadan Kaydet"), QStringLiteral("1"));
  SQLCalistir(QStringLiteral("SELECT 1 AS X"));
  ASSERT_TRUE(sdm->q->Active());
  w->Fields(1)->Visible = false;
  const QString c = ExceleAktar(w.get(), QStringLiteral("Detay"));
  EXPECT_EQ(QFileInfo(c).fileName(), "Norvane.xlsx");
  EXPECT_EQ(opener.opened().size(), 1);
  EXPECT_FALSE(sdm->q->Active());
  const xlsxtest::Kitap k = xlsxtest::oku(c);
  EXPECT_EQ(k.sheets, QStringList{"Norvane"});
  EXPECT_EQ(k.value("B5"), "KODU");
  EXPECT_EQ(k.value("A3"), "Detay");
  ConfigYaz(kExcel, QString::fromUtf8("Exceli Açmadan Kaydet"), QStringLiteral("0"));
  const QString d = ExceleAktar(w.get(), QStringLiteral("Detay"));
  EXPECT_EQ(opener.opened().value(1), d);
  EXPECT_EQ(QFileInfo(d).fileName(), "Norvane (2).xlsx");
}

// ---------------------------------------------------------------- CSV

// Rows of a CSV file as python3's csv module reads them.
QList<QStringList> csvOku(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import csv,json,sys\n"
                          "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                          "    json.dump(list(csv.reader(f, delimiter=';')), sys.stdout)\n"),
           path});
  p.waitForFinished(60000);
  QList<QStringList> rows;
  for (const auto& r : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
    QStringList row;
    for (const auto& v : r.toArray()) row << v.toString();
    rows << row;
  }
  return rows;
}

TEST_F(ExcelAktarim, CsvHoldsEveryRowQuotedAndKeepsThePosition) {
  auto w = ds("SELECT ID, KODU, ADI FROM W ORDER BY ID");
  w->Last();
  const QString folder = home.file("disari/alt");
  QDir().mkpath(folder);
  const QString path = CSVKaydet(folder + "/kasa.rpr.xls", w.get());
  EXPECT_EQ(path, folder + "/KASA.csv");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("\xEF\xBB\xBF\"ID\";\"KODU\";\"ADI\";\n"));
  const QList<QStringList> rows = csvOku(path);
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[1], QStringList({"1", "100", "Kasa; merkez", ""}));
  EXPECT_EQ(rows[2], QStringList({"2", "100.01", QString::fromUtf8("Çağrı \"büyük\" şube"), ""}));
  EXPECT_EQ(rows[3], QStringList({"3", "12", QString::fromUtf8("İğdır Işık"), ""}));
  EXPECT_EQ(w->RecNo(), 3);
  EXPECT_FALSE(w->ControlsDisabled());
  EXPECT_TRUE(opener.opened().isEmpty());
  // Opened when asked; a file that cannot be written is an error, not a success.
  PCConfigYaz(kExcel, QStringLiteral("CSV formatini Open Office ile ac"), QStringLiteral("1"));
  EXPECT_EQ(opener.opened(), QStringList{CSVKaydet(folder + "/kasa", w.get())});
  EXPECT_THROW(CSVKaydet(home.file("yok/klasor/x"), w.get()), EError);
}

// A list read in small windows, whose rows are read over again as the windows go: the
// file is byte for byte what each field's DisplayText of the list read whole gives, with
// texts that grow and shrink, turn NULL, empty and back, Turkish letters, quotes, ";",
// money, dates, Booleans, reals and a column of mixed kinds.
TEST_F(ExcelAktarim, CsvOfAListReadInWindowsIsEveryFieldsTextByteForByte) {
  SqlExec(db(), "CREATE TABLE C (ID INTEGER PRIMARY KEY, AD TEXT, TUTAR NUMERIC(18,2), TARIH DATETIME, "
                "EVET BIT, ORAN REAL, K)");
  SqlExec(db(), QString::fromUtf8(
                    "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 500) "
                    "INSERT INTO C SELECT I, "
                    "CASE I % 7 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'Çağrı \"büyük\"; ' || I "
                    "ELSE substr('abcdefghijklmnopqrstuvwxyz', 1, I % 23) || I END, "
                    "CASE WHEN I % 5 = 0 THEN NULL ELSE (I - 250) * 1.25 END, "
                    "CASE I % 4 WHEN 0 THEN NULL WHEN 1 THEN '2026-03-04 00:00:00' "
                    "ELSE printf('2026-03-%02d 10:%02d:05', 1 + I % 28, I % 60) END, "
                    "I % 3 = 0, CASE WHEN I % 6 = 0 THEN NULL ELSE I / 8.0 END, "
                    "CASE I % 3 WHEN 0 THEN I WHEN 1 THEN 'k' || I ELSE NULL END FROM N"));
  // In the list's order, the key after it running the last column's way.
  for (const auto& [order, whole_order] : {std::pair{QStringLiteral("ID"), QStringLiteral("ID")},
                                           std::pair{QStringLiteral("TUTAR DESC"), QStringLiteral("TUTAR DESC, ID DESC")}}) {
    SCOPED_TRACE(order.toStdString());
    TDDSet whole;
    whole.CommandText = "SELECT * FROM C ORDER BY " + whole_order;
    whole.Open();
    QByteArray expected("\xEF\xBB\xBF");
    auto quoted = [&](QString t) { expected += '"' + t.replace('"', QStringLiteral("\"\"")).toUtf8() + "\";"; };
    for (int k = 0; k < whole.FieldCount(); ++k) quoted(whole.Fields(k)->FieldName());
    expected += '\n';
    for (whole.First(); !whole.Eof(); whole.Next()) {
      for (int k = 0; k < whole.FieldCount(); ++k) quoted(whole.Fields(k)->DisplayText());
      expected += '\n';
    }
    whole.SetRecNo(4);
    const QString fourth = whole.FieldByName("AD")->AsString();
    TDDSet w;
    w.eTableName = "C";
    w.eOrder = order;
    w.eWindowRows = 7;
    w.eWindowsKept = 2;
    w.Open();
    ASSERT_TRUE(w.Windowed());
    w.SetRecNo(4);
    const QVariant held = w.FieldByName("AD")->Value();  // a text read before the walk keeps its value
    w.SetRecNo(250);
    const int at = w.FieldByName("ID")->AsInteger();
    QFile f(CSVKaydet(home.file("pencere"), &w));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    EXPECT_EQ(got.count('\n'), 501);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(w.RecNo(), 250);
    EXPECT_EQ(w.FieldByName("ID")->AsInteger(), at);
    EXPECT_EQ(held.toString(), fourth);
    EXPECT_LE(w.RowsHeld(), 7 * 3);
  }
}

TEST_F(ExcelAktarim, ListExportAsCsvWhenTheComputerAsksForIt) {
  PCConfigYaz(kExcel, QStringLiteral("CSV formatinda kaydet"), QStringLiteral("1"));
  auto w = ds("SELECT KODU FROM W ORDER BY ID");
  const QString a = ListeExceleAktar(w.get(), QStringLiteral("Gün: sonu.RPR"));
  const QString b = ListeExceleAktar(w.get(), QStringLiteral("Gün: sonu.RPR"));
  EXPECT_EQ(exportFiles(), QStringList({QString::fromUtf8("GÜN SONU (2).csv"), QString::fromUtf8("GÜN SONU.csv")}));
  EXPECT_EQ(csvOku(a).size(), 4);
  EXPECT_EQ(csvOku(b).size(), 4);
}

// A text report's rows go out as its name says: "GunlukTahsilatlar.xlsx", and the dates
// SQLite keeps as text as date cells, as a list's date columns are.
TEST_F(ExcelAktarim, AReportsRowsGoToAFileOfItsNameWithDateCells) {
  SqlExec(db(), "CREATE TABLE R (GUN TEXT, KOD TEXT)");
  SqlExec(db(), "INSERT INTO R VALUES ('2024-03-05 00:00:00', '2024-03'), ('2024-03-05 14:40:00', '100.01'), (NULL, 'x')");
  auto w = ds("SELECT GUN, KOD FROM R ORDER BY rowid");
  ASSERT_TRUE(IsStringFieldType(w->FieldByName("GUN")->FieldType()));
  const QString path = ListeExceleAktar(w.get(), QStringLiteral("GunlukTahsilatlar.Rpr"));
  EXPECT_EQ(QFileInfo(path).fileName(), "GunlukTahsilatlar.xlsx");
  const xlsxtest::Kitap k = xlsxtest::oku(path);
  ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
  const double day = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5));
  EXPECT_TRUE(k.cell("A6").numeric());
  EXPECT_EQ(k.value("A6").toDouble(), day);
  EXPECT_EQ(k.cell("A6").numFmt, "dd.mm.yyyy");
  EXPECT_TRUE(k.cell("A7").numeric());
  EXPECT_DOUBLE_EQ(k.value("A7").toDouble(), day + (14 * 60 + 40) / 1440.0);
  EXPECT_TRUE(k.cell("A7").numFmt.contains("hh:mm")) << k.cell("A7").numFmt.toStdString();
  EXPECT_TRUE(k.value("A8").isEmpty());
  // Codes stay text.
  EXPECT_TRUE(k.cell("B6").text());
  EXPECT_EQ(k.value("B6"), "2024-03");
  EXPECT_EQ(k.value("B7"), "100.01");
}

// Titles that are only dots or climb out of the folder still give a visible file inside
// the export folder, for the CSV files as for the workbooks.
TEST_F(ExcelAktarim, TitlesOfDotsGiveVisibleFilesInTheExportFolder) {
  auto w = ds("SELECT KODU FROM W ORDER BY ID");
  const QString folder = QFileInfo(home.file("EXPORT")).absoluteFilePath();
  for (const char* csv : {"0", "1"}) {
    PCConfigYaz(kExcel, QStringLiteral("CSV formatinda kaydet"), QString::fromLatin1(csv));
    for (const char* title : {".", "..", "../../x", " .gizli"}) {
      SCOPED_TRACE(std::string(csv) + " " + title);
      const QFileInfo fi(ListeExceleAktar(w.get(), QString::fromLatin1(title)));
      EXPECT_FALSE(fi.fileName().startsWith(QLatin1Char('.'))) << fi.filePath().toStdString();
      EXPECT_EQ(fi.absolutePath(), folder);
      EXPECT_TRUE(fi.exists());
    }
  }
}

// An export that cannot make its file says which file, with its extension, and why.
TEST_F(ExcelAktarim, AFailedExportSaysWhichFileAndWhy) {
  QDir(home.file("EXPORT")).removeRecursively();
  {
    QFile blocker(home.file("EXPORT"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  auto w = ds("SELECT KODU FROM W ORDER BY ID");
  QString text;
  try {
    ListeExceleAktar(w.get(), QStringLiteral("GunlukTahsilatlar.Rpr"));
  } catch (const EError& e) {
    text = e.message();
  }
  EXPECT_TRUE(text.contains("GunlukTahsilatlar.xlsx")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Klasörün yerinde bir dosya var"))) << text.toStdString();
}

}  // namespace

namespace {

// A list over the settings table: a secret's value is masked in both files, as on screen.
TEST_F(ExcelAktarim, SecretSettingsStayMaskedInTheFiles) {
  SqlExec(db(), "CREATE TABLE S (SECTIONSTR TEXT, KEYNAME TEXT, VALUESTR TEXT)");
  SqlExec(db(), "INSERT INTO S VALUES ('Genel', 'Kasa Adi', 'Ana Kasa'), ('Bulut', 'Password', 'gizli123')");
  auto s = ds("SELECT * FROM S ORDER BY SECTIONSTR DESC");
  const xlsxtest::Kitap k = xlsxtest::oku(ListeExceleAktar(s.get(), QStringLiteral("Ayarlar")));
  EXPECT_EQ(k.value("C6"), "Ana Kasa");
  EXPECT_EQ(k.value("C7"), "*****");
  QFile csv(CSVKaydet(home.file("EXPORT/ayarlar"), s.get()));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QByteArray text = csv.readAll();
  EXPECT_FALSE(text.contains("gizli123"));
  EXPECT_TRUE(text.contains("\"Ana Kasa\";"));
  // Without its section and key nothing tells a secret from another value.
  auto v = ds("SELECT VALUESTR FROM S");
  const xlsxtest::Kitap only = xlsxtest::oku(ListeExceleAktar(v.get(), QStringLiteral("Degerler")));
  EXPECT_EQ(only.value("A6"), "*****");
  EXPECT_EQ(only.value("A7"), "*****");
}

}  // namespace
