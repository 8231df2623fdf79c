// The standard list's output: exports of a large list read back in their formats (the
// spreadsheet through python3's zipfile), unique and safe export names, the printout
// through the printer backend read back with pdftotext, the paper setting, printing from
// the record page, and column layouts kept per user.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/textreport/TextReport.h"
#include "forms/std/DDSetRowSource.h"
#include "forms/std/StdDev.h"
#include "reports/dialogs/LCTuru.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridPrintWriter.h"
#include "platform/os/Clock.h"
#include "platform/os/FileOpener.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/TempHome.h"
#include "tests/support/XlsxOku.h"

namespace {

// The list most of these tests open: KART in KARTID order, with one edit on Panel3. The caption
// set here is the stem the tests expect in export file names, and the class name gives FCIKTILISTE
// and FCIKTILI, used for the form's folder and layout files.
class TFCiktiListe : public TFStdDev {
  Q_OBJECT
 public:
  TFCiktiListe() {
    setWindowTitle(QStringLiteral("Kart Listesi"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
    auto* lay = new QVBoxLayout(Panel3);
    edADI = new QLineEdit(Panel3);
    edADI->setObjectName(QStringLiteral("edADI"));
    lay->addWidget(edADI);
    // The binder ties the edit to ADI of the edited dataset tDBG, so text typed on the record page
    // can reach the table when AYazdir saves.
    binder = new FieldBinder(tDBG, this);
    binder->bind(edADI, QStringLiteral("ADI"));
  }
  QLineEdit* edADI;
  FieldBinder* binder;
};

// Any list over the settings table, not only the settings editor.
class TFAyarListe : public TFStdDev {
  Q_OBJECT
 public:
  TFAyarListe() {
    setWindowTitle(QStringLiteral("Ayar Listesi"));
    tDBG->eTableName = QStringLiteral("CONFIG");
    tDBG->eOrder = QStringLiteral("CONFIGID");
  }
};

// Runs the script with -c, so the first of args is sys.argv[1] in it. Standard error is appended
// after standard output, which puts a traceback into the text a failing check prints. A run over
// 120 seconds gives a sentence instead of output.
QString pythonOut(const QString& script, const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
  if (!p.waitForFinished(120000)) return QStringLiteral("python3 did not finish");
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// The -layout switch keeps the text of one printed line together, and the final "-" sends the
// result to standard output instead of a file. The result is empty if the tool cannot be started,
// so callers also look for text that must be there.
QString pdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The bytes come back as written, without text mode, because the tests split on CRLF and compare
// files byte for byte. A file that cannot be opened gives an empty array.
QByteArray dosya(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The date handed to the base fixture, 5 March 2021, is the one the spreadsheet names carry as
// 2021_3_5.
class StdDevCikti : public StdDevFixture {
 protected:
  StdDevCikti() : StdDevFixture(QDateTime(QDate(2021, 3, 5), QTime(10, 0))) {}
  // The form class is registered before any test opens it by type. The service hooks are copied
  // after the base set-up, so a test may replace them freely.
  void SetUp() override {
    StdDevFixture::SetUp();
    FormKaydet<TFCiktiListe>();
    kept_ = Later();
  }
  // The hooks tests install capture their local variables by reference. Putting the kept copy back
  // stops a later test from calling one whose variables are gone.
  void TearDown() override {
    StdDevFixture::TearDown();
    Later() = kept_;
  }
  // Adds rows 1 to n in a single statement. Values go in by position: KARTID, KODU, ADI, TUTAR,
  // TARIH. TUTAR is n * 1.25, so row 2 holds 2.5, row 120 holds 150 and row 100000 holds 125000.
  // The recursion starts with row 1 unconditionally, so n must be at least 1.
  void satirlar(int n) {
    SqlExec(db(), QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                                 "INSERT INTO KART SELECT n, 'K' || n, 'Işık Çınar Şöğüş ' || n, n * 1.25, "
                                 "'2021-03-05 10:00:00' FROM c")
                      .arg(n));
  }
  TFCiktiListe* ac() { return StdDevFixture::ac<TFCiktiListe>(); }
  // The list form's text layout "Tsr/FCIKTILI.Lst", printed whole (not only the rows shown).
  void listeYerlesimi(const char* text) {
    QDir().mkpath(home.file("TSR"));
    QFile lst(home.file("TSR/FCIKTILI.Lst"));
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(lst.open(QIODevice::WriteOnly));
    lst.write(text);
    lst.close();
    PCConfigYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
  }

  // Collects the paths of exported files that would be opened for the user. The list grows through
  // the whole test, so later checks count earlier exports too.
  RecordingFileOpener opener;
  LaterServices kept_;
};

// ---------------------------------------------------------------- exports

TEST_F(StdDevCikti, AHundredThousandRowListGoesWholeToEveryFormat) {
  satirlar(100000);
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, MAXKAYIT, LBASLIK) VALUES ('FCIKTILISTE', 0, 'Kart Listesi')");
  auto* f = ac();
  ASSERT_TRUE(f);
  const QString folder = home.path() + QStringLiteral("/Users/KASA/");

  f->AExceleGonder->trigger();
  // SonDisaAktarim holds just the latest export's path, so it is copied before the next action
  // replaces it.
  const QString xlsx = f->SonDisaAktarim;
  ASSERT_FALSE(xlsx.isEmpty()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(QFileInfo(xlsx).absolutePath() + QLatin1Char('/'), QDir(folder).absolutePath() + QLatin1Char('/'));
  // The day and the number after it have no separator: day 5 followed by 7 reads 57. The pattern
  // allows one or two digits there, since that number is not fixed by the test.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Kart Listesi_2021_3_5\\d{1,2}\\.xlsx$")).match(QFileInfo(xlsx).fileName()).hasMatch())
      << xlsx.toStdString();
  // Text may sit in the sheet itself or in the shared strings, so both are searched. The captions
  // take sheet row 1, which puts data row n in sheet row n + 1: D3 is the amount of row 2 and
  // A100001 the id of row 100000. The cell helper returns the attributes after the reference, then
  // the content.
  const QString check = QStringLiteral(
      "import zipfile, re, sys\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "s = z.read('xl/worksheets/sheet1.xml').decode('utf-8')\n"
      "ss = z.read('xl/sharedStrings.xml').decode('utf-8') if 'xl/sharedStrings.xml' in z.namelist() else ''\n"
      "def cell(r):\n"
      "    m = re.search(r'<c r=\"' + r + r'\"([^>]*)>(.*?)</c>', s)\n"
      "    return (m.group(1).strip(), m.group(2)) if m else ('missing', '')\n"
      "print(len(re.findall(r'<row ', s)))\n"
      "print(cell('A100001'))\n"
      "print(cell('D3'))\n"
      "print(cell('D100001'))\n"
      "print(('Işık Çınar Şöğüş 99999' in s) or ('Işık Çınar Şöğüş 99999' in ss))\n");
  const QStringList out = pythonOut(check, {xlsx}).split(QLatin1Char('\n'));
  // Stops before the indexing below if the script failed early and printed fewer than its five
  // lines.
  ASSERT_GE(out.size(), 5) << out.join("\n").toStdString();
  EXPECT_EQ(out[0], "100001");  // the captions and every row
  // Numbers are number cells (no type attribute), with their values.
  EXPECT_EQ(out[1], "('', '<v>100000</v>')") << out[1].toStdString();
  // An amount cell may carry other attributes, such as a style, so only a type attribute is ruled
  // out. The id cell above must have none at all.
  EXPECT_TRUE(out[2].contains("<v>2.5</v>") && !out[2].contains("t=")) << out[2].toStdString();
  EXPECT_TRUE(out[3].contains("<v>125000</v>") && !out[3].contains("t=")) << out[3].toStdString();
  EXPECT_EQ(out[4], "True");

  f->ATextGonder->trigger();
  const QString txt = f->SonDisaAktarim;
  EXPECT_EQ(QFileInfo(txt).fileName(), "Kart Listesi.txt");
  // Skipping empty parts drops the piece after the last CRLF. What remains is the caption line
  // plus 100000 rows, so index 100000 is the last row.
  const QStringList lines = QString::fromUtf8(dosya(txt)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 100001);
  // Only the first three columns are compared; how the amount and the date are written as text is
  // not fixed here.
  EXPECT_EQ(lines[100000].split('\t').mid(0, 3), QStringList({"100000", "K100000", QString::fromUtf8("Işık Çınar Şöğüş 100000")}));

  f->AHTMLGonder->trigger();
  const QString html = QString::fromUtf8(dosya(f->SonDisaAktarim));
  EXPECT_EQ(QFileInfo(f->SonDisaAktarim).fileName(), "Kart Listesi.html");
  EXPECT_EQ(html.count(QStringLiteral("<tr>")), 100001);
  EXPECT_TRUE(html.contains(QString::fromUtf8("<td>Işık Çınar Şöğüş 100000</td>")));

  f->AXMLGonder->trigger();
  const QString xml = QString::fromUtf8(dosya(f->SonDisaAktarim));
  EXPECT_EQ(QFileInfo(f->SonDisaAktarim).fileName(), "Kart Listesi.xml");
  // The tag is counted both bare and with attributes, and the blank in the second form keeps
  // longer tag names out. The count is one lower than for the other formats because captions are
  // not a row in XML.
  EXPECT_EQ(xml.count(QStringLiteral("<Satir>")) + xml.count(QStringLiteral("<Satir ")), 100000);
  EXPECT_TRUE(xml.contains(QString::fromUtf8("Işık Çınar Şöğüş 100000")));

  // Each export opened once, no file written twice.
  EXPECT_EQ(opener.opened(), QStringList({xlsx, txt, folder + "Kart Listesi.html", folder + "Kart Listesi.xml"}));
}

// A secret setting's value, stored in the clear before or as a digest, is masked in every
// file an export writes and in the printout, as it is on screen.
TEST_F(StdDevCikti, SecretSettingsAreMaskedInEveryExportAndThePrintout) {
  FormKaydet<TFAyarListe>();
  // One secret goes in through SifreAyariYaz and one by plain SQL as readable text, which covers
  // both ways a value may be stored. The third setting is an ordinary one that must stay readable.
  SifreAyariYaz(QString::fromUtf8("Raporlama Şifresi"), QStringLiteral("eski12"));
  SqlExec(db(), QString::fromUtf8("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                  "('GISEMO','Sistem','Çocuk Kart Sifresi','acik7'),"
                                  "('GISEMO','Gisemo','Gisemo Oda No','ODA101')"));
  auto* f = StdDevFixture::ac<TFAyarListe>();
  ASSERT_TRUE(f);
  // Every file of a spreadsheet, unzipped; the others as written.
  const QString unzip = QStringLiteral(
      "import zipfile, sys\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(''.join(z.read(n).decode('utf-8', 'replace') for n in z.namelist()))\n");
  // The two positive checks come first for a reason: they prove that text was really extracted, so
  // the absence of the secrets cannot come from an empty or unreadable file.
  auto check = [](const QString& what, const QString& text) {
    SCOPED_TRACE(what.toStdString());
    EXPECT_TRUE(text.contains("ODA101"));  // an open setting is written as it is
    EXPECT_TRUE(text.contains("*****"));
    EXPECT_FALSE(text.contains("acik7"));
    EXPECT_FALSE(text.contains("pbkdf2"));
    EXPECT_FALSE(text.contains("eski12"));
  };
  f->AExceleGonder->trigger();
  ASSERT_FALSE(f->SonDisaAktarim.isEmpty()) << host.texts().join(" | ").toStdString();
  // A spreadsheet is compressed, so a search of its raw bytes could miss a secret. All its members
  // are unpacked and joined, not just the sheet.
  check("xlsx", pythonOut(unzip, {f->SonDisaAktarim}));
  for (QAction* a : {f->ATextGonder, f->AHTMLGonder, f->AXMLGonder}) {
    // Cleared before each action, so an export that fails cannot pass with the path of the one
    // before.
    f->SonDisaAktarim.clear();
    a->trigger();
    ASSERT_FALSE(f->SonDisaAktarim.isEmpty()) << a->objectName().toStdString();
    check(f->SonDisaAktarim, QString::fromUtf8(dosya(f->SonDisaAktarim)));
  }
  QTemporaryDir out;
  // The printer is not passed to the form, so it has to exist before AListele runs. The folder is
  // declared first and is therefore removed after the printer is gone.
  PdfFilePrinterBackend printer(out.path());
  // The callback runs while the preview dialog is open and prints from inside it. The 0 it returns
  // is the dialog's result.
  host.answer([&](QDialog* d) {
    if (auto* preview = qobject_cast<rpt::ReportPreview*>(d)) preview->printWithDialog();
    return 0;
  });
  f->AListele->trigger();
  ASSERT_EQ(printer.files().size(), 1u) << host.texts().join(" | ").toStdString();
  check("printout", pdfText(printer.files()[0]));
}

TEST_F(StdDevCikti, ExportNamesAreSafeAndNeverReused) {
  // The spreadsheet name as the system forms it.
  EXPECT_EQ(TFStdDev::ExcelDosyaAdi(QStringLiteral("Kart/Hareket\\Liste 2020"), QDate(2021, 3, 5), 7, false),
            "Kart_Hareket_Liste 2020_2021_3_57.xlsx");
  EXPECT_EQ(TFStdDev::ExcelDosyaAdi(QStringLiteral("Kart/Hareket\\Liste 2020"), QDate(2021, 3, 5), 7, true),
            "Kart_Hareket_Liste 2020_2021_3_57.xls");
  // The caption is cut to its first 25 characters, which ends it inside "kart" as "kar". Day 25
  // and number 42 then join as 2542.
  EXPECT_EQ(TFStdDev::ExcelDosyaAdi(QStringLiteral("Bir çok uzun başlıklı kart listesi"), QDate(2021, 12, 25), 42, false),
            QString::fromUtf8("Bir çok uzun başlıklı kar_2021_12_2542.xlsx"));
  // Some inputs, such as ".." and "/", consist of path parts alone. They must still give a usable
  // name, hence the check for an empty result beside those for separators and double dots.
  for (const char* bad : {"../../etc/passwd", "..\\..\\x", "a..b", "..", "/", "C:\\Windows\\x"}) {
    const QString s = BenzersizDosya::Temizle(QString::fromUtf8(bad), QStringLiteral("Analiz"));
    EXPECT_FALSE(s.contains('/') || s.contains('\\') || s.contains("..") || s.isEmpty()) << bad << " -> " << s.toStdString();
  }

  satirlar(3);
  auto* f = ac();
  ASSERT_TRUE(f);
  f->setWindowTitle(QStringLiteral("Kart/Hareket\\Liste 2020"));
  const QString folder = QDir(home.path() + QStringLiteral("/Users/KASA")).absolutePath();
  // A caption full of path parts stays in the user's folder.
  f->AExceleGonder->trigger();
  EXPECT_EQ(QFileInfo(f->SonDisaAktarim).absolutePath(), folder);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Kart_Hareket_Liste 2020_2021_3_5\\d{1,2}\\.xlsx$"))
                  .match(QFileInfo(f->SonDisaAktarim).fileName())
                  .hasMatch())
      << f->SonDisaAktarim.toStdString();
  // The form is already open here, so this also shows that the setting is read at export time and
  // not just when the form is created.
  ConfigYaz(QStringLiteral("Excel"), QStringLiteral("XLSX Formatinda Olsun"), QStringLiteral("0"));
  f->AExceleGonder->trigger();
  EXPECT_TRUE(f->SonDisaAktarim.endsWith(".xls")) << f->SonDisaAktarim.toStdString();
  // The same caption again: a new file beside the first, which stays as it was.
  f->setWindowTitle(QStringLiteral("../Kartlar"));
  f->ATextGonder->trigger();
  const QString first = f->SonDisaAktarim;
  const QByteArray firstBytes = dosya(first);
  // Changing the data makes the second export differ from the first, so an overwrite of the first
  // file would show in its bytes.
  SqlExec(db(), "UPDATE KART SET ADI='Değişti'");
  f->ATextGonder->trigger();
  EXPECT_EQ(QFileInfo(first).absolutePath(), folder);
  // The two dots become one underscore and the slash another, so "../Kartlar" gives "__Kartlar".
  EXPECT_EQ(QFileInfo(first).fileName(), "__Kartlar.txt");
  EXPECT_EQ(QFileInfo(f->SonDisaAktarim).fileName(), "__Kartlar (2).txt");
  EXPECT_EQ(dosya(first), firstBytes);
  // Four exports, four files: one .xlsx, one .xls and two .txt.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4) << QDir(folder).entryList(QDir::Files).join(",").toStdString();
}

TEST_F(StdDevCikti, AllRowsComeFromTheServerNotFromWhatTheListHolds) {
  SqlExec(db(), "INSERT INTO KART VALUES (1,'K1','Ali',12.99,NULL),(2,'K2','Veli',0.1,NULL),(3,'K3','Ayşe',NULL,NULL)");
  TDDSet ds;
  ds.SetConnection(sdm->DB);
  ds.eTableName = QStringLiteral("KART");
  ds.eOrder = QStringLiteral("KARTID");
  ds.Open();
  ds.SetFilterText(QStringLiteral("KODU = 'K2'"));
  ds.SetFiltered(true);
  // Confirms that the filter works on the dataset, leaving one row. Without this, the count of
  // three below would prove nothing.
  ASSERT_EQ(ds.RecordCount(), 1);
  // Values are later read by position in this field list, so value(0) is KODU and value(1) is
  // TUTAR, whatever the order of the table's columns.
  auto rows = DDSetRowSource::create(&ds, {"KODU", "TUTAR"});
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->count(), 3);
  QStringList got;
  while (rows->next()) got << rows->value(0).toString() + "=" + rows->value(1).toString();
  // A null amount becomes empty text, giving "K3=", and 12.99 and 0.1 come through without stray
  // digits.
  EXPECT_EQ(got, QStringList({"K1=12.99", "K2=0.1", "K3="}));
  // A computed field is not in the result: the caller reads the rows it has.
  EXPECT_FALSE(DDSetRowSource::create(&ds, {"YOK"}));
  // A failing statement raises rather than giving an empty export.
  SqlExec(db(), "DROP TABLE KART");
  // The two ways of failing differ: an unknown field gives a null source that the caller can
  // handle, while a failed query throws.
  EXPECT_THROW(DDSetRowSource::create(&ds, {"KODU"}), EError);
}

TEST_F(StdDevCikti, NorvaneExcelLeavesHiddenColumnsOutAndGivesVisibilityBack) {
  satirlar(2);
  auto* f = ac();
  ASSERT_TRUE(f);
  // TARIH is hidden on the field and TUTAR in the grid. After an export TUTAR's field must be
  // visible and TARIH's still hidden, so restoring means putting back each earlier state, not
  // showing everything.
  f->tGrid->FieldByName("TARIH")->Visible = false;  // hidden by design
  f->cxStdGrid->setColumnVisible("TUTAR", false);
  // A failing export (a file stands where the export folder belongs) is told, and the
  // visibility comes back.
  QDir(home.file("EXPORT")).removeRecursively();
  {
    // The inner block closes the file before the export runs, leaving an ordinary file where a
    // folder is needed.
    QFile blocker(home.file("EXPORT"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  host.clear();
  f->ANrvExcel->trigger();
  EXPECT_TRUE(host.texts().join(" | ").contains(QString::fromUtf8("Dosya oluşturulamadı"))) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(opener.opened().isEmpty());
  EXPECT_TRUE(f->tGrid->FieldByName("TUTAR")->Visible);
  EXPECT_FALSE(f->tGrid->FieldByName("TARIH")->Visible);
  // A workbook of the visible columns, opened for the user; the detail page's exports
  // likewise.
  ASSERT_TRUE(QFile::remove(home.file("EXPORT")));
  host.clear();
  f->ANrvExcel->trigger();
  ASSERT_EQ(opener.opened().size(), 1) << host.texts().join(" | ").toStdString();
  const xlsxtest::Kitap k = xlsxtest::oku(opener.opened()[0]);
  // Captions stand in sheet row 5 and data starts in row 6, so C7 is the name in the second row.
  // D5 is empty because TUTAR and TARIH are both left out.
  EXPECT_EQ(QStringList({k.value("A5"), k.value("B5"), k.value("C5"), k.value("D5")}),
            QStringList({"KARTID", "KODU", "ADI", ""}));
  EXPECT_EQ(k.value("C7"), QString::fromUtf8("Işık Çınar Şöğüş 2"));
  EXPECT_EQ(k.value("A3"), f->mnuFormCaption->text());
  EXPECT_TRUE(f->tGrid->FieldByName("TUTAR")->Visible);
  // The list's own dataset serves as the detail, so the two detail exports have rows to write.
  // Together with the export above they make three opened files.
  f->tDetay = f->tGrid;
  f->ADexcel->trigger();
  Guarded([&] { f->BtnDExcelClick(); });
  ASSERT_EQ(opener.opened().size(), 3) << host.texts().join(" | ").toStdString();
  // TARIH is still hidden on the field, yet it appears as the fifth caption, because the detail
  // export does not leave hidden fields out.
  EXPECT_EQ(xlsxtest::oku(opener.opened()[2]).value("E5"), "TARIH");  // every field
  EXPECT_FALSE(host.texts().join(" | ").contains(QString::fromUtf8("kurulu değil")));
}

// ---------------------------------------------------------------- printing

TEST_F(StdDevCikti, TheListPrintsThroughThePrinterBackendWithEveryRow) {
  satirlar(120);
  auto* f = ac();
  ASSERT_TRUE(f);
  QTemporaryDir out;
  PdfFilePrinterBackend printer(out.path());
  int pages = 0;
  // The page count is taken from the open preview, so the printed text can be checked against it.
  // A dialog of another kind is answered with 0 and prints nothing.
  host.answer([&](QDialog* d) {
    auto* preview = qobject_cast<rpt::ReportPreview*>(d);
    if (!preview) return 0;
    pages = preview->pageCount();
    preview->printWithDialog();  // the print dialog is taken as it comes
    return 0;
  });
  f->AListele->trigger();
  ASSERT_EQ(printer.files().size(), 1u) << host.texts().join(" | ").toStdString();
  EXPECT_GT(pages, 1);
  const QString text = pdfText(printer.files()[0]);
  // The caption is counted, not just looked for: a page without it, or one with it twice, changes
  // the total.
  EXPECT_EQ(text.count("Kart Listesi"), pages);  // the title on every page
  for (int n : {1, 2, 60, 119, 120}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8("Işık Çınar Şöğüş %1").arg(n))) << n;
    // The word boundaries matter, since a plain search for K1 would also be satisfied by K12 or
    // K120.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\bK%1\\b").arg(n)).match(text).hasMatch()) << n;
  }
  // Both markers take the same number, so this is the footer of the last page, for example "3 / 3"
  // in a three-page printout.
  EXPECT_TRUE(text.contains(QStringLiteral("%1 / %1").arg(pages)));
  // 120 * 1.25 is 150.
  EXPECT_TRUE(text.contains("150")) << "the amount of row 120";
}

TEST_F(StdDevCikti, ThePaperComesFromTheComputersSetting) {
  auto* f = ac();
  ASSERT_TRUE(f);
  const QString key = QStringLiteral("Liste Yazdir Kagit Boyutu(A4,A5,Letter,Custom)");
  struct Case {
    const char* size;
    const char* width;
    const char* height;
    QSizeF mm;
  };
  // Expected sizes are in millimetres, while the Custom settings are in thousandths of one: 100000
  // gives 100 and 150500 gives 150.5.
  const Case cases[] = {
      {"A4", "", "", {210, 297}},
      {"A5", "", "", {148, 210}},
      {"Letter", "", "", {215.9, 279.4}},
      {"Custom", "100000", "150500", {100, 150.5}},
      {"Custom", "geniş", "", {210, 297}},  // not a number: the default 210000
      {"B5", "", "", {1, 2}},               // unknown: the paper stays as it was
  };
  for (const Case& c : cases) {
    // All three settings are written for each case, so the measures of a Custom case do not carry
    // over into the next.
    PCConfigYaz(QStringLiteral("Sistem"), key, QString::fromUtf8(c.size));
    PCConfigYaz(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu Yatay"), QString::fromUtf8(c.width));
    PCConfigYaz(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu Dikey"), QString::fromUtf8(c.height));
    GridPrintOptions link;
    // A size no real paper has. It shows whether the handler set the paper, and the unknown B5
    // case expects it back untouched.
    link.paperMm = QSizeF(1, 2);
    f->dxStdPrinterBeforePreview(link);
    EXPECT_NEAR(link.paperMm.width(), c.mm.width(), 0.001) << c.size << " " << c.width;
    EXPECT_NEAR(link.paperMm.height(), c.mm.height(), 0.001) << c.size << " " << c.width;
  }
}

TEST_F(StdDevCikti, PrintingFromTheRecordPageSavesAndStaysOpen) {
  satirlar(3);
  auto* f = ac();
  ASSERT_TRUE(f);
  int scrolls = 0;
  // The counter shows two things later: that this very handler was put back, and that it did not
  // fire during printing.
  f->tGrid->AfterScroll = [&](TDDSet&) { ++scrolls; };
  QStringList calls;
  // The checks inside this hook run while the chooser would be open, which is the only time the
  // list's controls are disabled and its scroll handler is taken off.
  Later().RaporSecGoster = [&](const RaporSecimi& s) {
    calls << QDir(s.folder).absolutePath();
    EXPECT_EQ(s.frDB, f->tGrid);
    EXPECT_EQ(s.form, f);
    EXPECT_TRUE(f->tGrid->ControlsDisabled());
    EXPECT_FALSE(f->tGrid->AfterScroll);  // held back while the chooser reads the list
  };
  // The "db:" prefix tells this chooser's entries in calls from the folder paths of the other.
  Later().RaporSecDBGoster = [&](const QString& cls, QWidget*, TDDSet* ds1, TDDSet*, TDDSet* ds3) {
    calls << "db:" + cls;
    EXPECT_EQ(ds1, f->tDBG);
    EXPECT_EQ(ds3, nullptr);
  };
  // Alt+Y moves to the record page, number 1. Printing must later leave the form on it.
  QTest::keyClick(f, Qt::Key_Y, Qt::AltModifier);
  ASSERT_EQ(f->Sayfa(), 1);
  // Everything is selected first, so the typed text replaces the old name instead of being added
  // to it.
  f->edADI->selectAll();
  QTest::keyClicks(f->edADI, QString::fromUtf8("Yeni Ad"));
  f->AYazdir->trigger();
  EXPECT_EQ(calls, QStringList({QDir(home.path() + "/RPRTSR/FCIKTILISTE").absolutePath()}))
      << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(QFileInfo(home.path() + "/RPRTSR/FCIKTILISTE").isDir());
  // The new name is in the table although nothing but AYazdir was triggered, so the pending edit
  // was saved as part of printing.
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=1").toString(), "Yeni Ad");
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->Sayfa(), 1);
  EXPECT_FALSE(f->KaydettenSonraKapatma);
  EXPECT_FALSE(f->tGrid->ControlsDisabled());
  ASSERT_TRUE(f->tGrid->AfterScroll);
  f->tGrid->Next();
  // Exactly one call, from the Next just above. A higher count would mean that printing had
  // scrolled the list with the handler in place.
  EXPECT_EQ(scrolls, 1);

  // The stored designs when the form's class says so; the section has a leading blank.
  ConfigYaz(QStringLiteral("Sistem"), QStringLiteral("TFCiktiListe RaporSecDb Kullan"), QStringLiteral("1"));
  calls.clear();
  f->AYazdir->trigger();
  // Under the section name without the blank the setting has no effect, and the folder chooser is
  // still used.
  EXPECT_EQ(calls.size(), 1);
  EXPECT_FALSE(calls.value(0).startsWith("db:"));
  ConfigYaz(QStringLiteral(" Sistem"), QStringLiteral("TFCiktiListe RaporSecDb Kullan"), QStringLiteral("1"));
  calls.clear();
  f->AYazdir->trigger();
  EXPECT_EQ(calls, QStringList({"db:TFCiktiListe"}));

  // A chooser that fails still gives the list back, and its error is shown.
  Later().RaporSecDBGoster = [&](const QString&, QWidget*, TDDSet*, TDDSet*, TDDSet*) { throw EError("Tasarım bozuk"); };
  host.clear();
  f->AYazdir->trigger();
  EXPECT_EQ(host.texts(), QStringList({"Tasarım bozuk"}));
  EXPECT_FALSE(f->tGrid->ControlsDisabled());
  EXPECT_TRUE(f->tGrid->AfterScroll);

  // Without the choosers the user is told.
  Later().RaporSecDBGoster = nullptr;
  host.clear();
  f->AYazdir->trigger();
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains(QString::fromUtf8("kurulu değil")));
}

// ---------------------------------------------------------------- column layouts

TEST_F(StdDevCikti, ColumnLayoutsAreKeptPerUserAndCanBeReset) {
  satirlar(3);
  auto* f = ac();
  ASSERT_TRUE(f);
  f->cxStdGrid->setColumnVisible("TUTAR", false);
  QHeaderView* header = f->cxStdGrid->header();
  // moveSection takes positions on screen, while 2 is the column's fixed index, so it is converted
  // first.
  header->moveSection(header->visualIndex(2), 0);  // ADI first
  f->AFormTasKaydet->trigger();
  ASSERT_TRUE(QFileInfo::exists(f->TnmFile2)) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(f->TnmFile2.contains("/Tnm/KASA/"));
  // The hidden TUTAR has no line, and each remaining column is written as name=name with a CRLF
  // ending.
  EXPECT_EQ(QString::fromUtf8(dosya(f->TnmFile2 + ".ini")), "ADI=ADI\r\nKARTID=KARTID\r\nKODU=KODU\r\nTARIH=TARIH\r\n");
  // The form is deleted so that the next one has to take its layout from the saved file.
  delete f;

  f = ac();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->cxStdGrid->isColumnVisible("TUTAR"));
  EXPECT_EQ(f->cxStdGrid->visibleColumns().value(0).fieldName, "ADI");
  delete f;

  // Another user has a layout of his own.
  sdm->User = QStringLiteral("MUDUR");
  f = ac();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->cxStdGrid->isColumnVisible("TUTAR"));
  delete f;

  sdm->User = QStringLiteral("KASA");
  f = ac();
  ASSERT_TRUE(f);
  // The path is copied before the reset, to check afterwards that this very file is gone.
  const QString file = f->TnmFile2;
  f->AKolonTasSifirla->trigger();
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(f->cxStdGrid->isColumnVisible("TUTAR"));
  QStringList shown;
  for (const GridColumn& c : f->cxStdGrid->visibleColumns()) shown << c.fieldName;
  // The reset acts on the open form at once: TUTAR is visible again and ADI is back behind KODU,
  // without the form being reopened.
  EXPECT_EQ(shown, QStringList({"KARTID", "KODU", "ADI", "TUTAR", "TARIH"}));
}

// ---------------------------------------------------------------- text report and detail exports

// A stand-in for the output-kind chooser, registered under its class name.
class SahteLCTuru : public QDialog {
  Q_OBJECT
 public:
  SahteLCTuru() { setObjectName(QStringLiteral("FLCTURU")); }
};

static void SahteLCTuruKaydet() {
  // Registered under the name the code asks for, not under the name of this class. Registering an
  // empty function under the same name takes the chooser out again, as the tests do when they end.
  FormKaydet(QStringLiteral("TFLCTuru"), [] { return static_cast<QWidget*>(new SahteLCTuru); });
}

TEST_F(StdDevCikti, TextReportOutputAsksTheKindThenConfirms) {
  satirlar(2);
  auto* f = ac();
  ASSERT_TRUE(f);
  // The list's layout, filled from the list (header and rows), is what the viewer shows.
  ASSERT_NO_FATAL_FAILURE(listeYerlesimi("[KODU]\n\n\n{[KODU]}\n"));
  ListeCiktiTuru = 0;
  QStringList runs;
  Later().MetinRaporuGoster = [&](const QString& layout, const QStringList& lines) {
    runs << layout;
    // Counts lines that equal the value once surrounding blanks are removed, so column padding
    // does not matter.
    auto trimmed = [&](const char* v) {
      return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.trimmed() == QLatin1String(v); }));
    };
    EXPECT_EQ(trimmed("K1"), 2) << lines.join('|').toStdString();  // the header line and the first row
    EXPECT_EQ(trimmed("K2"), 1) << lines.join('|').toStdString();
    EXPECT_TRUE(f->tGrid->ControlsDisabled());
  };
  // Without the output-kind chooser nothing runs and the user is told.
  FormKaydet(QStringLiteral("TFLCTuru"), {});
  host.clear();
  Guarded([&] { f->ReportClick(); });
  EXPECT_TRUE(runs.isEmpty());
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains(QString::fromUtf8("kurulu değil")));

  SahteLCTuruKaydet();
  host.clear();
  // Only a result of 1 from the chooser goes on to the question; 2 ends the run there.
  host.answer(2);  // the chooser cancelled
  Guarded([&] { f->ReportClick(); });
  EXPECT_TRUE(runs.isEmpty());
  host.answer(1);      // a kind chosen
  host.answer(QMessageBox::No);  // then "no" to the question
  Guarded([&] { f->ReportClick(); });
  EXPECT_TRUE(runs.isEmpty());
  host.clear();
  host.answer(1);
  host.answer(QMessageBox::Yes);
  Guarded([&] { f->ReportClick(); });
  EXPECT_EQ(runs, QStringList({"FCIKTILI.Lst"}));
  // The first text belongs to the chooser and the second to the question, which is why index 1 is
  // checked here and for the empty list below.
  ASSERT_EQ(host.texts().size(), 2);
  EXPECT_EQ(host.texts()[1], f->mnuFormCaption->text() + QString::fromUtf8(" Yazdırılacaktır. Emin misiniz ? "));
  EXPECT_EQ(RaporBasligi, f->mnuFormCaption->text());
  EXPECT_FALSE(f->tGrid->ControlsDisabled());
  // An empty list is refused after the kind was chosen.
  SqlExec(db(), "DELETE FROM KART");
  // The rows were deleted behind the dataset's back, so it is reopened to see that the table is
  // empty.
  f->tGrid->CloseOpen();
  host.clear();
  host.answer(1);
  Guarded([&] { f->ReportClick(); });
  EXPECT_EQ(host.texts().value(1), QString::fromUtf8("Yazdırılacak Kayıt Yok ! "));
  EXPECT_EQ(runs.size(), 1);
  FormKaydet(QStringLiteral("TFLCTuru"), {});
}

TEST_F(StdDevCikti, TextReportShowsTheListLayoutFilledInTheViewer) {
  satirlar(2);
  auto* f = ac();
  ASSERT_TRUE(f);
  ASSERT_NO_FATAL_FAILURE(listeYerlesimi("KODU ADI\n---- ---\n{[KODU][ADI     ][>KARTID]}\n"));
  // With this set, the viewer's text field is expected to be read only.
  EkranCiktisiKilitli = true;
  ListeCiktiTuru = 0;
  SahteLCTuruKaydet();
  host.clear();
  // Answers are used in the order they are queued: the chooser, the question, then the viewer.
  host.answer(1);
  host.answer(QMessageBox::Yes);
  QString text, title;
  bool readOnly = false;
  host.answer([&](QDialog* d) {
    d->show();
    auto* m = d->findChild<QPlainTextEdit*>(QStringLiteral("M"));
    EXPECT_NE(m, nullptr);
    if (m) {
      text = m->toPlainText();
      readOnly = m->isReadOnly();
    }
    title = d->windowTitle();
    // Escape closes the viewer, and the result it leaves is passed on as the answer.
    QTest::keyClick(d, Qt::Key_Escape);
    return d->result();
  });
  Guarded([&] { f->ReportClick(); });
  FormKaydet(QStringLiteral("TFLCTuru"), {});
  EXPECT_EQ(title, "FCIKTILI.Lst");
  EXPECT_TRUE(readOnly);
  // A column is as wide as its field in the layout, brackets included: [KODU] is 6, [ADI     ] is
  // 10 and [>KARTID] is 9. The name is cut to its first 10 characters and the > aligns the id to
  // the right. The sum, 25, is the length of the rule of equal signs, and the blank on either side
  // makes 27.
  EXPECT_EQ(text, QString::fromUtf8("KODU ADI\n---- ---\n"
                                    " K1    Işık Çınar        1 \n"
                                    " K2    Işık Çınar        2 \n") +
                      " " + QString(25, '=') + "\n" + QString(27, ' ') + "\n ");
  // No answer is left over, so the viewer really opened and the checks in its callback ran.
  EXPECT_EQ(host.pending(), 0u);
}

TEST_F(StdDevCikti, ReportClickRunsTheKindChosenInTheRealChooser) {
  satirlar(2);
  auto* f = ac();
  ASSERT_TRUE(f);
  ASSERT_NO_FATAL_FAILURE(listeYerlesimi("KART LISTESI\n\nKODU ADI\n---- ---\n{[KODU][ADI     ][>KARTID]}\n"));
  EkranCiktisiKilitli = true;
  FormKaydet<TFLCTuru>();
  // Builds an answer that plays the given keys into the real chooser and returns the result they
  // lead to. The keys are captured by value because the answer runs after this call has returned.
  auto chooser = [](std::vector<Qt::Key> ks) {
    return [ks](QDialog* d) {
      EXPECT_TRUE(qobject_cast<TFLCTuru*>(d)) << d->metaObject()->className();
      d->show();
      d->activateWindow();
      // Keys go to the widget that has the focus, and there is none until the window is active.
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      // The focus is looked up again for each key, because an earlier key may have moved it.
      for (Qt::Key k : ks) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, k);
      return d->result();
    };
  };
  // Kind 0, as stored: the text viewer.
  ListeCiktiTuru = 0;
  host.clear();
  host.answer(chooser({Qt::Key_Return}));
  host.answer(QMessageBox::Yes);
  QString viewer;
  host.answer([&](QDialog* d) {
    viewer = d->findChild<QPlainTextEdit*>(QStringLiteral("M")) ? d->findChild<QPlainTextEdit*>("M")->toPlainText() : "";
    return int(QDialog::Rejected);
  });
  Guarded([&] { f->ReportClick(); });
  EXPECT_TRUE(viewer.contains(QString::fromUtf8("Işık Çınar"))) << host.texts().join('|').toStdString();
  // "2" then Enter: kind 1, the band report preview of the same layout.
  host.clear();
  host.answer(chooser({Qt::Key_2, Qt::Key_Return}));
  host.answer(QMessageBox::Yes);
  QString preview;
  host.answer([&](QDialog* d) {
    preview = QString::fromLatin1(d->metaObject()->className());
    return int(QDialog::Rejected);
  });
  Guarded([&] { f->ReportClick(); });
  // The chooser writes the picked kind back to this variable, which was 0 before the keys were
  // sent.
  EXPECT_EQ(ListeCiktiTuru, 1);
  EXPECT_EQ(preview, "rpt::ReportPreview") << host.texts().join('|').toStdString();
  // The band report is built from the text layout and leaves its own file under the same base
  // name.
  EXPECT_TRUE(QFileInfo::exists(home.file("FR3/FCIKTILI.FR3")));
  EXPECT_EQ(host.pending(), 0u);
}

TEST_F(StdDevCikti, AnEmptyDetailIsNotSent) {
  satirlar(2);
  auto* f = ac();
  ASSERT_TRUE(f);
  // The exact message list below shows that an empty detail is refused with a single message and
  // no file.
  f->tDetay = f->TDBD;  // a detail that has no rows
  host.clear();
  Guarded([&] { f->BtnDExcelClick(); });
  EXPECT_TRUE(opener.opened().isEmpty());
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Gönderilecek Kayıt Yok ! ")}));
  // The same button with a dataset that has rows exports normally, so the refusal came from the
  // missing rows alone.
  f->tDetay = f->tDBG;
  Guarded([&] { f->BtnDExcelClick(); });
  EXPECT_EQ(opener.opened().size(), 1) << host.texts().join(" | ").toStdString();
}

}  // namespace

#include "StdDevCiktiTest.moc"
