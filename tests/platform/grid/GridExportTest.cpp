// The grid's exports, read back by other programs' rules: the spreadsheet through
// python3's zipfile and XML parser, text files as bytes in their encoding.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "GridFixtures.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/grid/GridRowSource.h"
#include "platform/grid/GridXlsxWriter.h"

namespace {

// Rows given in full, as the owner's own query would hand them over.
class ListRows : public GridRowSource {
 public:
  // The list is taken by value and moved in, so the source owns its rows; it has no way to rewind,
  // and a second export needs a new object.
  explicit ListRows(QList<QVariantList> rows) : rows_(std::move(rows)) {}
  qint64 count() const override { return rows_.size(); }
  // at_ starts at -1, so the first call lands on row 0. With three rows the calls give true, true,
  // true, false, and at_ is then 3, past the end.
  bool next() override { return ++at_ < rows_.size(); }
  // The row lookup needs a preceding next() that returned true, because rows_[at_] is out of range
  // before the first row and after the last. The column lookup is tolerant: an index past the
  // row's values gives an invalid QVariant.
  QVariant value(int i) const override { return rows_[at_].value(i); }

 private:
  QList<QVariantList> rows_;
  int at_ = -1;
};

// n rows of the virtual table, fields picked by name: the owner's "all rows".
class GeneratedRows : public GridRowSource {
 public:
  // The order of the names fixes the order of the values: value(i) belongs to fields[i], not to
  // the model's column i. A name missing from VirtualRows::fields() would be stored as column -1.
  GeneratedRows(int n, const QStringList& fields) : model_(n), n_(n) {
    for (const QString& f : fields) cols_ << int(VirtualRows::fields().indexOf(f));
  }
  qint64 count() const override { return n_; }
  bool next() override { return ++at_ < n_; }
  // Two steps: the caller's position i is turned into a model column through cols_, then read at
  // the cursor's row. Asked for ID, SEHIR, ADI, value(1) reads the SEHIR column.
  QVariant value(int i) const override { return model_.value(at_, cols_[i]); }

 private:
  VirtualRows model_;
  int n_;
  int at_ = -1;
  QList<int> cols_;
};

// Runs a script with -c, so the first entry of args is sys.argv[1], and parses its standard output
// as one JSON object. Output that is not JSON gives an empty object, so the caller's own
// comparisons fail on missing keys.
QJsonObject python(const QString& script, const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
  // Two minutes at most, in milliseconds. A program that cannot be started ends here too, with an
  // empty object and no failure recorded by this function.
  if (!p.waitForFinished(120000)) return {};
  const QByteArray out = p.readAllStandardOutput();
  // A non-zero exit is recorded with the script's error text, which shows a Python traceback in
  // the test log; the function still goes on to parse what was printed.
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(out).object();
}

// Sheet names, row counts and the first rows' cells (type, value, number format) of a workbook.
const char* kReadXlsx = R"PY(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
styles = ET.fromstring(z.read('xl/styles.xml'))
fmts = {n.get('numFmtId'): n.get('formatCode') for n in styles.findall('m:numFmts/m:numFmt', ns)}
xfs = [x.get('numFmtId') for x in styles.findall('m:cellXfs/m:xf', ns)]
book = ET.fromstring(z.read('xl/workbook.xml'))
out = {'sheets': [s.get('name') for s in book.findall('m:sheets/m:sheet', ns)], 'rows': [], 'cells': {}}
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    sst = ET.fromstring(z.read('xl/sharedStrings.xml'))
    shared = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])) for si in sst.findall('m:si', ns)]
for i in range(len(out['sheets'])):
    data = z.read('xl/worksheets/sheet%d.xml' % (i + 1))
    out['rows'].append(data.count(b'<row '))
    if i: continue
    # The first three rows, cut out so a large sheet need not be parsed whole.
    end = 0
    for _ in range(3):
        end = data.index(b'</row>', end) + len(b'</row>')
    sheet = ET.fromstring(data[:end] + b'</sheetData></worksheet>')
    for row in sheet.findall('m:sheetData/m:row', ns):
        for c in row.findall('m:c', ns):
            t = c.get('t', 'n')
            v = c.find('m:v', ns)
            if t == 'inlineStr':
                text = ''.join(x.text or '' for x in c.iter('{%s}t' % ns['m']))
            elif t == 's':
                text = shared[int(v.text)]
            else:
                text = v.text if v is not None else ''
            fmt = xfs[int(c.get('s', '0'))]
            out['cells'][c.get('r')] = [t, text, fmts.get(fmt, fmt)]
print(json.dumps(out))
)PY";

// The test framework builds a new fixture for each test, so each starts with an empty temporary
// directory, which is removed with its files when the fixture is destroyed.
struct ExportFixture : ::testing::Test {
  QTemporaryDir dir;
  QList<GridColumn> cols = VirtualRows::columns();
  // Values stand in the order of cols: ID, ADI, SEHIR, TUTAR, TARIH, AKTIF. Types are mixed on
  // purpose of coverage: amounts come as text and as an integer, dates as text and as a QDate, and
  // nulls fall in text, date and yes/no columns. The first name holds both quotes and a semicolon,
  // the third a line break.
  QList<QVariantList> sample = {
      {1, QStringLiteral("Şükrü \"Öz\"; Ltd"), QStringLiteral("İZMİR"), QStringLiteral("1234.5"),
       QStringLiteral("2024-03-05 00:00:00"), 1},
      {2, QStringLiteral("ığüşöç ĞÜŞİÖÇ"), QVariant(), QStringLiteral("-0.125"), QDate(2024, 12, 31), 0},
      {3, QStringLiteral("satır\niki"), QStringLiteral("MUĞLA"), 7, QVariant(), QVariant()},
  };
  QString path(const QString& name) const { return dir.filePath(name); }
  // Opened without the Text flag, so line endings, byte-order marks and code page bytes reach the
  // test unchanged. A file that cannot be opened is recorded as a failure and read as empty.
  QByteArray read(const QString& name) const {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
  }
  // Builds a fresh ListRows per call, since a source is used up by one pass. The result is
  // returned besides being checked, so that a caller can wrap it in ASSERT_TRUE and stop before
  // reading a file that was not written.
  bool exportSample(GridExportFormat fmt, const QString& name, GridExportOptions o = {}) {
    ListRows rows(sample);
    QString error;
    const bool ok = GridExporter::exportFile(fmt, path(name), cols, rows, o, {}, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
  }
};
}  // namespace

TEST_F(ExportFixture, AllRowsOfTheResultGoToTheSpreadsheetAsNumbersAndDates) {
  // The grid shows a window of 1,000 rows; "all rows" asks the owner, which has 100,000.
  FakeOwner owner;
  // The owner receives the field names the export wants and answers with rows in that same order,
  // so a wrong order would show up in the cells read back below.
  owner.allRowsFn = [](const QStringList& f) { return std::make_unique<GeneratedRows>(100'000, f); };
  VirtualRows model(1'000);
  DataGrid grid;
  grid.setOwner(&owner);
  grid.setModel(&model);
  grid.setColumns(cols);
  // moveSection takes visual positions, so the logical column 2 is first turned into its current
  // one. The order becomes ID, SEHIR, ADI and so on, while cols itself is unchanged.
  grid.header()->moveSection(grid.header()->visualIndex(2), 1);  // Şehir second
  QList<QPair<qint64, qint64>> progress;
  GridExportOptions o;
  // The slash, colon and asterisk are not allowed in a worksheet name; the name read back below is
  // expected without them, with the space kept.
  o.title = QStringLiteral("Kart/Hareket: Liste*");
  QString error;
  qint64 written = 0;
  ASSERT_TRUE(GridExporter::exportGrid(grid, GridExportFormat::Xlsx, path("liste.xlsx"), DataGrid::RowScope::All, o,
                                       [&](qint64 d, qint64 t) {
                                         progress.append({d, t});
                                         // Returning true lets the export go on; the cancelling
                                         // test returns false from the same callback.
                                         return true;
                                       },
                                       &error, &written))
      << error.toStdString();
  EXPECT_EQ(written, 100'000);
  // The request must follow the moved header, with SEHIR before ADI, not the order in which the
  // columns were set.
  EXPECT_EQ(owner.allRowsFields, QStringList({"ID", "SEHIR", "ADI", "TUTAR", "TARIH", "AKTIF"}));
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.last(), (QPair<qint64, qint64>{100'000, 100'000}));
  // With 100,000 rows this asks for a report at least once per 1,000 rows on average, enough for a
  // progress display to move and a cancel to be noticed.
  EXPECT_GE(progress.size(), 100);

  const QJsonObject x = python(QString::fromLatin1(kReadXlsx), {path("liste.xlsx")});
  EXPECT_EQ(x["sheets"].toVariant().toStringList(), QStringList({QStringLiteral("KartHareket Liste")}));
  // 100,000 data rows and the caption row. The script counts row tags in the raw bytes, so the
  // large sheet is not parsed for this.
  EXPECT_EQ(x["rows"].toVariant().toList().value(0).toInt(), 100'001);
  const QJsonObject c = x["cells"].toObject();
  // Gives a cell as type, value, number format. A missing cell gives an empty list, and value(n)
  // on it an empty string, so the comparison fails without reading out of range.
  auto cell = [&](const char* ref) { return c[QLatin1String(ref)].toVariant().toStringList(); };
  EXPECT_EQ(cell("B1").value(1), QStringLiteral("Şehir"));
  EXPECT_EQ(cell("C1").value(1), QStringLiteral("Adı"));
  EXPECT_EQ(cell("A2"), QStringList({"n", "1", "0"})) << "numbers are numeric cells";
  // A workbook may keep text inline or in the shared string table, and the script resolves both;
  // the test therefore rules out a numeric cell and does not fix which text type is used.
  EXPECT_NE(cell("C2").value(0), "n");
  EXPECT_EQ(cell("C2").value(1), QStringLiteral("Çağrı 0"));
  EXPECT_EQ(cell("B3").value(1), QStringLiteral("İZMİR"));
  EXPECT_EQ(cell("D3").value(0), "n");
  EXPECT_DOUBLE_EQ(cell("D3").value(1).toDouble(), 0.25);
  EXPECT_EQ(cell("E2").value(0), "n") << "dates are date cells";
  // Spreadsheet dates are day counts, so the cell holds a plain number and it is the format
  // checked next that makes it appear as a date.
  EXPECT_EQ(cell("E2").value(1), "45292");  // 1 January 2024
  EXPECT_EQ(cell("E2").value(2), "dd.mm.yyyy");
  // The boolean is stored as type b with value 1; mid(0, 2) leaves the number format out of the
  // comparison.
  EXPECT_EQ(cell("F3").mid(0, 2), QStringList({"b", "1"}));
  // The Hidden filter matters: without it a leftover part file whose name starts with a dot would
  // go unnoticed.
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ExportFixture, SpreadsheetTakesTheGridFormatsAndGoesOnInANewSheetPastTheLimit) {
  // The limit is static and shared by the whole test program. It is put back right after the
  // export and before the assertion, because a failing ASSERT_TRUE returns at once and would leave
  // later tests with 11-row sheets.
  const int saved = GridXlsxWriter::sheetRowLimit;
  GridXlsxWriter::sheetRowLimit = 11;  // a header and ten rows a sheet
  QList<GridColumn> c = cols;
  // Index 3 is TUTAR, which becomes spreadsheet column D; its format is looked for in D2, the
  // first data row.
  c[3].displayFormat = QStringLiteral("#,##0.000");
  GeneratedRows rows(25, VirtualRows::fields());
  GridExportOptions o;
  o.useGridFormats = true;
  QString error;
  const bool ok = GridExporter::exportFile(GridExportFormat::Xlsx, path("uzun.xlsx"), c, rows, o, {}, &error);
  GridXlsxWriter::sheetRowLimit = saved;
  ASSERT_TRUE(ok) << error.toStdString();
  const QJsonObject x = python(QString::fromLatin1(kReadXlsx), {path("uzun.xlsx")});
  EXPECT_EQ(x["sheets"].toVariant().toStringList(), QStringList({"Liste", "Liste (2)", "Liste (3)"}));
  // The caption is repeated on each sheet, so 25 rows split as 10, 10 and 5 and count as 11, 11
  // and 6.
  EXPECT_EQ(x["rows"].toVariant().toList(), QVariantList({11, 11, 6}));
  EXPECT_EQ(x["cells"].toObject()["D2"].toVariant().toStringList().value(2), "#,##0.000");
}

TEST_F(ExportFixture, CancelledExportLeavesTheOlderFileAndNoPart) {
  {
    // The inner block closes the file before the exports run, so its four bytes are on disk and no
    // handle is open on the name being replaced.
    QFile old(path("liste.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
  }
  // The two formats cover both starting states: liste.xlsx already exists and must keep its
  // content, liste.csv does not and must not appear.
  for (GridExportFormat fmt : {GridExportFormat::Xlsx, GridExportFormat::Csv}) {
    GeneratedRows rows(20'000, VirtualRows::fields());
    QString error;
    qint64 written = 0;
    const QString name = fmt == GridExportFormat::Xlsx ? QStringLiteral("liste.xlsx") : QStringLiteral("liste.csv");
    EXPECT_FALSE(GridExporter::exportFile(fmt, path(name), cols, rows, {},
                                          [](qint64 done, qint64) { return done < 5'000; }, &error, &written));
    EXPECT_EQ(error, QStringLiteral("Aktarım iptal edildi."));
    // The callback first returns false at 5,000, so this also requires a progress report at
    // exactly that count and no row written after the refusal.
    EXPECT_EQ(written, 5'000);
  }
  EXPECT_EQ(read("liste.xlsx"), "eski");
  EXPECT_FALSE(QFile::exists(path("liste.csv")));
  // Listing the whole directory, hidden files included, catches a leftover under whatever name the
  // writer gave it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"liste.xlsx"}));
}

// A spreadsheet written over a link replaces the file the link names, with its rights,
// and the link stays (a user's export folder may link elsewhere).
TEST_F(ExportFixture, SpreadsheetOverALinkReplacesTheLinkedFile) {
  const QString real = path("paylasilan.xlsx");
  {
    QFile old(real);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    // Owner read and write plus group read is mode 0640, distinct from the usual 0644 or 0600 of a
    // new file, so rights that were not carried over are noticed.
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  }
  // The first argument is the existing file, the second the name of the link that will point to
  // it.
  ASSERT_TRUE(QFile::link(real, path("liste.xlsx")));
  ASSERT_TRUE(exportSample(GridExportFormat::Xlsx, QStringLiteral("liste.xlsx")));
  EXPECT_TRUE(QFileInfo(path("liste.xlsx")).isSymLink());
  // A workbook is a zip archive, and those begin with the letters PK; the old content began with
  // "eski".
  EXPECT_TRUE(read("paylasilan.xlsx").startsWith("PK")) << "the linked file holds the workbook";
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
  // The mask drops the file type bits of st_mode, leaving the permissions to compare.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ExportFixture, TextFilesCarryTurkishLettersAndTheShownValues) {
  ASSERT_TRUE(exportSample(GridExportFormat::TextTab, "liste.txt"));
  // Splitting on the full CR LF pair leaves a lone line feed inside its line, and the ending of
  // the last row yields one empty entry at the end.
  const QStringList tab = QString::fromUtf8(read("liste.txt")).split("\r\n");
  ASSERT_EQ(tab.size(), 5);  // caption line, three rows, the empty rest
  EXPECT_EQ(tab[0], QStringLiteral("No\tAdı\tŞehir\tTutar\tTarih\tAktif"));
  EXPECT_EQ(tab[1], QStringLiteral("1\tŞükrü \"Öz\"; Ltd\tİZMİR\t1.234,50\t05.03.2024\tEvet"));
  // Text exports use the shown value: -0.125 is rounded to two decimals as -0,13. The null city
  // leaves two tabs side by side, so later values keep their columns.
  EXPECT_EQ(tab[2], QStringLiteral("2\tığüşöç ĞÜŞİÖÇ\t\t-0,13\t31.12.2024\tHayır"));
  // The line break in the name becomes a space, since this format has no quoting that could hold
  // it within one record. The null date and flag leave two closing tabs.
  EXPECT_EQ(tab[3], QStringLiteral("3\tsatır iki\tMUĞLA\t7,00\t\t"));

  ASSERT_TRUE(exportSample(GridExportFormat::TextFixed, "sabit.txt"));
  const QStringList fixed = QString::fromUtf8(read("sabit.txt")).split("\r\n");
  ASSERT_GE(fixed.size(), 5);
  // No: 9 wide, right-aligned as its numbers; Adı: 20 wide (140 pixels).
  EXPECT_EQ(fixed[0].left(31), QStringLiteral("       No Adı                  "));
  EXPECT_EQ(fixed[1].left(10), QStringLiteral("--------- "));
  EXPECT_EQ(fixed[2].left(30), QStringLiteral("        1 Şükrü \"Öz\"; Ltd     "));
  // Şehir starts at offset 31: 9 for No, a space, 20 for Adı, a space.
  EXPECT_EQ(fixed[2].mid(31, 5), QStringLiteral("İZMİR"));
  // The sum is 60. Amounts are right-aligned, so the eight characters of 1.234,50 fill offsets 52
  // to 59 and the five of -0,13 fill 55 to 59.
  const int tutarEnd = 9 + 1 + 20 + 1 + 13 + 1 + 15;  // right edge of Tutar
  EXPECT_EQ(fixed[2].mid(tutarEnd - 8, 8), QStringLiteral("1.234,50"));
  EXPECT_EQ(fixed[3].mid(tutarEnd - 5, 5), QStringLiteral("-0,13"));
}

TEST_F(ExportFixture, CsvQuotesWhatNeedsItInUtf8OrTheWindowsCodePage) {
  ASSERT_TRUE(exportSample(GridExportFormat::Csv, "liste.csv"));
  const QByteArray utf8 = read("liste.csv");
  ASSERT_TRUE(utf8.startsWith("\xEF\xBB\xBF")) << "a byte-order mark, so spreadsheets read the letters";
  // The three bytes of the mark are cut off first, or they would decode to an extra character
  // before "No".
  const QStringList lines = QString::fromUtf8(utf8.mid(3)).split("\r\n");
  EXPECT_EQ(lines[0], QStringLiteral("No;Adı;Şehir;Tutar;Tarih;Aktif"));
  // The semicolon separates fields and quotes are doubled inside a quoted one, so this name needs
  // both treatments. The amount keeps a decimal comma but has no thousands separator, unlike the
  // 1.234,50 of the text files.
  EXPECT_EQ(lines[1], QStringLiteral("1;\"Şükrü \"\"Öz\"\"; Ltd\";İZMİR;1234,5;05.03.2024;Evet"));
  // The amount keeps its three decimals here, where the text files round it to -0,13.
  EXPECT_EQ(lines[2], QStringLiteral("2;ığüşöç ĞÜŞİÖÇ;;-0,125;31.12.2024;Hayır"));
  EXPECT_EQ(lines[3], QStringLiteral("3;\"satır\niki\";MUĞLA;7;;")) << "a line break stays inside its quotes";

  GridExportOptions o;
  o.encoding = QStringLiteral("windows-1254");
  ASSERT_TRUE(exportSample(GridExportFormat::Csv, "ansi.csv", o));
  const QByteArray ansi = read("ansi.csv");
  EXPECT_FALSE(ansi.startsWith("\xEF\xBB\xBF"));
  // Each of these letters is one byte in this code page, where UTF-8 needs two. The hex escapes
  // end at k because it is not a hex digit.
  EXPECT_TRUE(ansi.contains("\xDE\xFCkr\xFC")) << "Şükrü in windows-1254";
  EXPECT_TRUE(ansi.contains("\xDDZM\xDDR"));
  QStringDecoder dec("windows-1254");
  EXPECT_TRUE(QString(dec(ansi)).contains(QStringLiteral("ığüşöç ĞÜŞİÖÇ")));

  o.encoding = QStringLiteral("no-such-encoding");
  // exportSample would record the expected failure as an error, so the exporter is called directly
  // with its own source.
  ListRows rows(sample);
  QString error;
  EXPECT_FALSE(GridExporter::exportFile(GridExportFormat::Csv, path("x.csv"), cols, rows, o, {}, &error));
  EXPECT_TRUE(error.contains("no-such-encoding"));
}

TEST_F(ExportFixture, HtmlAndXmlAreWellFormedWithTurkishLetters) {
  GridExportOptions o;
  // The angle brackets must be escaped in both formats; the same options serve the HTML and the
  // XML export.
  o.title = QStringLiteral("Kartlar <Şube 1>");
  ASSERT_TRUE(exportSample(GridExportFormat::Html, "liste.html", o));
  const QString html = QString::fromUtf8(read("liste.html"));
  EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  EXPECT_TRUE(html.contains(QStringLiteral("<title>Kartlar &lt;Şube 1&gt;</title>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<th>Adı</th><th>Şehir</th>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td>Şükrü &quot;Öz&quot;; Ltd</td><td>İZMİR</td><td class=\"n\">1.234,50</td>")));
  // One caption row and three data rows.
  EXPECT_EQ(html.count(QStringLiteral("<tr>")), 4);

  ASSERT_TRUE(exportSample(GridExportFormat::Xml, "liste.xml", o));
  const char* readXml = R"PY(
import json, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
rows = [{c.tag: c.text for c in r} for r in root.find('Satirlar')]
cols = [k.attrib for k in root.find('Kolonlar')]
print(json.dumps({'title': root.get('Baslik'), 'rows': rows, 'cols': cols}))
)PY";
  const QJsonObject x = python(QString::fromLatin1(readXml), {path("liste.xml")});
  EXPECT_EQ(x["title"].toString(), QStringLiteral("Kartlar <Şube 1>"));
  const QVariantList rows = x["rows"].toVariant().toList();
  ASSERT_EQ(rows.size(), 3);
  const QVariantMap r0 = rows[0].toMap();
  EXPECT_EQ(r0["ADI"].toString(), QStringLiteral("Şükrü \"Öz\"; Ltd"));
  EXPECT_EQ(r0["SEHIR"].toString(), QStringLiteral("İZMİR"));
  // XML carries plain values for other programs: a decimal point, a year-first date and true,
  // where HTML shows 1.234,50 for the same amount.
  EXPECT_EQ(r0["TUTAR"].toString(), "1234.5");
  EXPECT_EQ(r0["TARIH"].toString(), "2024-03-05");
  EXPECT_EQ(r0["AKTIF"].toString(), "true");
  EXPECT_FALSE(rows[1].toMap().contains("SEHIR")) << "a null value has no element";
  EXPECT_EQ(rows[1].toMap()["TUTAR"].toString(), "-0.125");
  // The line break survives in XML, unlike in the tab-separated file, where it becomes a space.
  EXPECT_EQ(rows[2].toMap()["ADI"].toString(), QStringLiteral("satır\niki"));
  const QVariantMap c1 = x["cols"].toVariant().toList().value(1).toMap();
  EXPECT_EQ(c1["Baslik"].toString(), QStringLiteral("Adı"));
  EXPECT_EQ(c1["Tur"].toString(), "text");
}

TEST_F(ExportFixture, SelectedRowsComeFromTheModel) {
  FakeOwner owner;
  VirtualRows model(50);
  DataGrid grid;
  grid.setOwner(&owner);
  grid.setModel(&model);
  grid.setColumns(cols);
  // A hidden column must drop out of the export, captions included; the caption line below goes
  // from Tutar straight to Aktif.
  grid.setColumnVisible("TARIH", false);
  // The indexes come from grid.rows(), the model the view's selection works on, not from
  // VirtualRows. Select adds to what is already selected, and Rows widens the one-column range to
  // whole rows.
  auto select = [&](int first, int last) {
    grid.view()->selectionModel()->select(QItemSelection(grid.rows()->index(first, 0), grid.rows()->index(last, 0)),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  // Row 9 is selected before rows 4 and 5, so an export in order of selection would start with No
  // 10. The file must list 5, 6 and 10, as No is the row index plus one.
  select(9, 9);
  select(4, 5);
  QString error;
  qint64 written = 0;
  ASSERT_TRUE(GridExporter::exportGrid(grid, GridExportFormat::TextTab, path("secili.txt"), DataGrid::RowScope::Selected,
                                       {}, {}, &error, &written))
      << error.toStdString();
  EXPECT_EQ(written, 3);
  EXPECT_TRUE(owner.allRowsFields.isEmpty()) << "the owner is asked only for all rows";
  const QStringList lines = QString::fromUtf8(read("secili.txt")).split("\r\n");
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QStringLiteral("No\tAdı\tŞehir\tTutar\tAktif"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("5\tLÜmit")) || lines[1].startsWith(QStringLiteral("5\t"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("10\t"))) << "in the list's order";
}
