// A new report definition from an older text-report (.rpr) file: the files Windows made
// (windows-1254) and UTF-8 ones with a byte-order mark, the layout rules and their edges,
// the open dialog, the refusal of texts longer than their columns, and the viewer.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <functional>

#include "core/util/Utils.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Errors.h"
#include "reporttool/viewer/ReportingToolPreview.h"
#include "tests/reporttool/ReportToolFixture.h"
#include "tests/support/KaynakKlasoru.h"

namespace {

QString fixture(const QString& name) { return KaynakKlasoru() + "/tests/reporttool/fixtures/" + name; }

// The grid design of KODU "Kod" and ADI "Ad", as the import writes it.
const QByteArray kKoduAdi =
    "\xEF\xBB\xBF[KODU]\r\nIndex=1\r\nID=2\r\nCaption=Kod\r\nFieldName=KODU\r\nVisible=1\r\n"
    "[ADI]\r\nIndex=7\r\nID=8\r\nCaption=Ad\r\nFieldName=ADI\r\nVisible=1\r\n";

class RprImport : public ReportToolFixture {
 protected:
  // A file of the lines, CR LF ended, UTF-8 without a mark.
  QString write(const QString& name, const QStringList& lines) {
    // The closing CR LF is added after the join, so the last line is ended too: the one-line case
    // is stored as "SELECT 1\r\n".
    const QString path = home.file(name);
    QFile f(path);
    // EXPECT rather than ASSERT, because ASSERT returns from the function without a value and so
    // cannot stand in one that returns a QString.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
    return path;
  }
  // ID is the index plus one, and the field name fills both the section head and FieldName.
  // section("BBB", 7, "Ik") therefore gives [BBB] with Index=7 and ID=8, the same pattern as
  // kKoduAdi.
  QString section(const QString& field, int index, const QString& caption) {
    return QString("[%1]\r\nIndex=%2\r\nID=%3\r\nCaption=%4\r\nFieldName=%1\r\nVisible=1\r\n")
        .arg(field)
        .arg(index)
        .arg(index + 1)
        .arg(caption);
  }
};

struct FileCase {
  const char* file;
  const char* title;
};

// The two files differ in encoding, title and the case of their extension, yet must give the same
// SQL and the same design bytes. The blank at the end of the SQL and the file name as spelled on
// disk are both part of the result.
TEST_F(RprImport, WindowsAndUtf8FilesGiveTheSameDefinition) {
  const FileCase cases[] = {{"MUSTERI_1254.RPR", "MÜŞTERİ LİSTESİ"}, {"musteri_utf8bom.rpr", "Müşteri Listesi"}};
  const QUuid master = QUuid::createUuid();
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = TNrvReportDesigner::CreateNewReportFromRprFile(7, fixture(c.file), GuidText(master));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ReportSql(), QStringList{"SELECT KODU,ADI FROM MUSTERI "});
    EXPECT_EQ(r->ReportCaption(), QString::fromUtf8(c.title));
    EXPECT_EQ(r->RprName(), c.file);
    EXPECT_EQ(r->GridDesign, kKoduAdi);
    EXPECT_FALSE(r->ReportId().isNull());
    EXPECT_EQ(r->MasterGuid(), master);
    EXPECT_TRUE(r->isNew());
    EXPECT_TRUE(r->isDesigned()) << "marked changed";
    EXPECT_EQ(r->Aktif_Modul, 7);
  }
}

struct LayoutCase {
  const char* name;
  QStringList lines;
  const char* sql;
  const char* title;
  // Captions and names here are compared as UTF-8 bytes after the mark is put in front.
  QString design;  // without the byte-order mark; empty: no design
};

TEST_F(RprImport, LayoutRulesAndTheirEdges) {
  // A group takes its dashes plus one blank from the caption line and the field line. With "----
  // ----" the second cut starts at offset 5, not 6, so "AAAA  BBBB" gives " BBB", trimmed to BBB,
  // and "Bir    Iki" gives "  Ik", trimmed to Ik. The second column has Index 7 whether its dashes
  // begin at the sixth or the seventh character. A dash line needs a line after it to give fields,
  // and when it follows the SQL directly the caption stays empty.
  const LayoutCase cases[] = {
      {"order by cut, blank kept", {"SELECT A,B FROM T ORDER BY A"}, "SELECT A,B FROM T ", "", {}},
      {"order by in lower case", {"select a from t order by a"}, "select a from t ", "", {}},
      {"two blanks between groups drift by one",
       {"SELECT * FROM T", "Bir    Iki", "----  ----", "AAAA  BBBB"},
       "SELECT * FROM T",
       "",
       section("AAAA", 1, "Bir") + section("BBB", 7, "Ik")},
      {"a field line with LIST is the title too",
       {"SELECT * FROM T", "Ad", "------", "LISTNO"},
       "SELECT * FROM T",
       "LISTNO",
       section("LISTNO", 1, "Ad")},
      {"last matching line wins, trimmed",
       {"SELECT * FROM T", "  Kasa Raporu  ", "R A P O R U  2"},
       "SELECT * FROM T",
       "R A P O R U  2",
       {}},
      {"marks: +, ~ and ] after the sign", {"SELECT * FROM T", "X    Y", "---- ----", "+TUT ~AD]"}, "SELECT * FROM T", "",
       section("TUT", 1, "X") + section("AD", 7, "Y")},
      {"a dash line as the last line", {"SELECT * FROM T", "Kod", "----"}, "SELECT * FROM T", "", {}},
      {"a dash line right after the SQL", {"SELECT * FROM T", "----", "KODU"}, "SELECT * FROM T", "",
       section("KODU", 1, "")},
      {"groups wider than the field line", {"SELECT * FROM T", "Kod Ad", "--- ------", "K"}, "SELECT * FROM T", "",
       section("K", 1, "Kod")},
      {"one line: SQL and no design", {"SELECT 1"}, "SELECT 1", "", {}},
  };
  // The counter gives every case its own file, case1.rpr onwards, so no case reads the lines of
  // another.
  int n = 0;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = TNrvReportDesigner::CreateNewReportFromRprFile(0, write(QString("case%1.rpr").arg(++n), c.lines));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ReportSql(), QStringList{c.sql});
    EXPECT_EQ(r->ReportCaption(), QString::fromUtf8(c.title));
    // Without columns the design must have no bytes at all; a lone byte-order mark would fail
    // here.
    EXPECT_EQ(r->GridDesign, c.design.isEmpty() ? QByteArray() : QByteArray("\xEF\xBB\xBF") + c.design.toUtf8());
  }
}

TEST_F(RprImport, AMissingFileRaisesTheFileSystemsError) {
  const QString path = home.file("RPR/YOK.RPR");
  try {
    TNrvReportDesigner::CreateNewReportFromRprFile(0, path);
    // FAIL records the failure and returns; it throws nothing, so the handler below cannot mistake
    // it for the expected error.
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("bulunamadı"));
  }
}

TEST_F(RprImport, TheOpenDialogStartsInTheRprFolderAndTakesOnlyRprFiles) {
  const QString rpr = RPRKlasoru() + "GUNLUK.Rpr";
  QFile::copy(fixture("musteri_utf8bom.rpr"), rpr);
  const QString other = home.file("RPR/NOT.TXT");
  QFile::copy(fixture("musteri_utf8bom.rpr"), other);
  auto pick = [this](const QString& path, int result) {
    // The inner lambda runs later, when the dialog opens, so it copies the path and the result
    // instead of referring to the arguments of pick.
    host.answer([=](QDialog* d) {
      auto* f = qobject_cast<QFileDialog*>(d);
      EXPECT_NE(f, nullptr);
      // EXPECT_NE does not stop the lambda, so a dialog of another type is turned away here before
      // the pointer is used.
      if (!f) return int(QDialog::Rejected);
      // Canonical paths are compared, so a trailing slash or a symbolic link in the folder's name
      // makes no difference.
      EXPECT_EQ(QDir(f->directory()).canonicalPath(), QDir(RPRKlasoru()).canonicalPath());
      EXPECT_TRUE(f->nameFilters().join(";").contains("*.rpr"));
      f->selectFile(path);
      return result;
    });
  };
  pick(rpr, QDialog::Accepted);
  auto r = TNrvReportDesigner::CreateNewReportFromRprFile(3);
  ASSERT_TRUE(r) << "the extension in any case";
  EXPECT_EQ(r->RprName(), "GUNLUK.Rpr");
  pick(other, QDialog::Accepted);
  EXPECT_FALSE(TNrvReportDesigner::CreateNewReportFromRprFile(3)) << "not an .rpr file";
  pick(rpr, QDialog::Rejected);
  EXPECT_FALSE(TNrvReportDesigner::CreateNewReportFromRprFile(3)) << "cancelled";
  // The three calls opened one dialog each and used up the three answers. An answer left over
  // would mean that a call returned without asking.
  EXPECT_EQ(host.pending(), 0u);
}

TEST_F(RprImport, TheImportedDefinitionSavesAndOpensInTheViewerInFileOrder) {
  // The table declares ADI before KODU, the reverse of the report. The order checked at the end
  // can therefore not come from the table.
  SqlExec(home.companyDb(), "CREATE TABLE MUSTERI (ADI NVARCHAR(50), KODU NVARCHAR(10))");
  SqlExec(home.companyDb(), "INSERT INTO MUSTERI VALUES ('Ayşe','A1')");
  auto r = TNrvReportDesigner::CreateNewReportFromRprFile(0, fixture("MUSTERI_1254.RPR"));
  ASSERT_TRUE(r);
  r->SetCnn(sdm->DB);
  r->SaveReport();
  EXPECT_EQ(column(r->ReportId(), "RPRNAME").toString(), "MUSTERI_1254.RPR");
  EXPECT_EQ(column(r->ReportId(), "TITLE").toString(), "MÜŞTERİ LİSTESİ");
  TFReportingToolPreview* v = TFReportingToolPreview::ShowReport(r.get(), nullptr, tnrvRTGrid);
  ASSERT_TRUE(v);
  // The guard turns null if the viewer is destroyed earlier, and deleting null does nothing, so
  // the viewer cannot be deleted twice.
  QPointer<TFReportingToolPreview> guard(v);
  QStringList shown;
  for (const GridColumn& c : v->cxGrid1->visibleColumns()) shown << c.fieldName + "=" + c.displayCaption();
  EXPECT_EQ(shown, (QStringList{"KODU=Kod", "ADI=Ad"}));
  delete guard;
}

// Texts longer than their RT_REPORTS columns are refused, naming the column, before any
// statement runs: no row for a new definition, the stored row unchanged for an old one.
TEST_F(RprImport, TextsLongerThanTheirColumnsAreRefusedBeforeWriting) {
  struct Case {
    const char* column;
    int limit;
    std::function<void(TNrvReportDesigner&, const QString&)> set;
  };
  // Each setter puts the text where the save takes that column from. The preview captions count
  // from zero, so VIEW3_TITLE is PreviewCaption[2].
  const Case cases[] = {
      {"RPRNAME", 50, [](TNrvReportDesigner& d, const QString& t) { d.SetRprName(t); }},
      {"TITLE", 100, [](TNrvReportDesigner& d, const QString& t) { d.SetReportCaption(t); }},
      {"KEYFIELDS", 50, [](TNrvReportDesigner& d, const QString& t) { d.SetKeyFields(t); }},
      {"STYLESNAME", 50, [](TNrvReportDesigner& d, const QString& t) { d.SetGridStyleName(t); }},
      {"VIEW3_TITLE", 50, [](TNrvReportDesigner& d, const QString& t) { d.PreviewCaption[2] = t; }},
  };
  auto stored = newReport("Eski");
  stored->SaveReport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    const int rows = reportRows();
    auto fresh = newReport("Yeni");
    // Views are written by a definition read with them only.
    auto old = loaded(stored->ReportId(), true);
    // The two definitions cover both ways of saving: the fresh one would insert a row, the old one
    // would update the stored row.
    for (TNrvReportDesigner* d : {fresh.get(), old.get()}) {
      const bool views = QString(c.column).startsWith("VIEW");
      if (views && d == fresh.get()) continue;
      // For RPRNAME this is 51 characters. Ş takes two bytes in UTF-8, so the 50 allowed further
      // down are 100 bytes: the limit counts characters, not bytes.
      c.set(*d, QString(c.limit + 1, QChar(u'Ş')));
      try {
        d->SaveReport();
        // ADD_FAILURE goes on after recording, so the remaining columns are still tried.
        ADD_FAILURE() << "saved";
      } catch (const EError& e) {
        EXPECT_TRUE(e.message().contains(QString("%1 en çok %2 karakter").arg(c.column).arg(c.limit)))
            << e.message().toStdString();
      }
      c.set(*d, QString(c.limit, QChar(u'Ş')));
      // The allowed length is checked without saving. A save here would add a row or change the
      // stored title and upset the checks after the loop.
      EXPECT_TRUE(d->TooLongText().isEmpty()) << "the limit itself is allowed";
    }
    EXPECT_EQ(reportRows(), rows);
    EXPECT_EQ(column(stored->ReportId(), "TITLE").toString(), "Eski");
    EXPECT_TRUE(column(stored->ReportId(), "RPRNAME").toString().isEmpty());
  }
}

}  // namespace
