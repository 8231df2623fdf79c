// The report viewer on a real SQLite home: the grid filter and sort run on the server
// (grid mode) and in memory (with summaries) to the same rows, the key-field windows, the
// saved views, the outputs and the runner's "Yeni Rapor Formatı".
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <algorithm>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "core/data/DDSet.h"
#include "core/dm/LaterServices.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridView.h"
#include "platform/os/FileOpener.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/Exports.h"
#include "platform/report/PreparedReport.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/filter/ReportingToolFilter.h"
#include "reporttool/viewer/ReportingToolPreview.h"
#include "platform/ui/ActionGuard.h"
#include "reporttool/ReportingToolShow.h"
#include "reporttool/viewer/ReportingViews.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/XlsxOku.h"
#include "tests/reporttool/ReportToolFixture.h"
#include "tests/support/PdfText.h"

namespace {

using FC = FilterCriteria;
using Op = FilterOperator;

// Builds one section of a stored grid design, such as "[KODU]", "Caption=Kod", "Tag=1" and a blank
// line, each ended by CR LF. The byte order mark is not added here, since callers put it once
// before the first section.
QByteArray sectionOf(const QString& field, const QStringList& keys) {
  QString s = "[" + field + "]\r\n";
  for (const QString& k : keys) s += k + "\r\n";
  return (s + "\r\n").toUtf8();
}

// Asks each column for its field name and falls back to the header text for models that give none.
// The comparison ignores case; -1 means no such column.
int columnOf(const QAbstractItemModel* m, const QString& field) {
  for (int c = 0; c < m->columnCount(); ++c) {
    QVariant f = m->headerData(c, Qt::Horizontal, GridRoles::FieldNameRole);
    if (!f.isValid()) f = m->headerData(c, Qt::Horizontal, Qt::DisplayRole);
    if (f.toString().compare(field, Qt::CaseInsensitive) == 0) return c;
  }
  return -1;
}

// The values of a field in the rows the grid's model holds, in model order.
QStringList valuesOf(const TFReportingToolPreview* v, const QString& field = "KODU") {
  const QAbstractItemModel* m = v->cxGrid1->model();
  QStringList out;
  // A viewer without a model gives an empty list. A field that is not found still gives one empty
  // text per row, so the size alone does not prove that the column exists.
  if (!m) return out;
  const int col = columnOf(m, field);
  for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, col).data(Qt::EditRole).toString();
  return out;
}
// For checks where the order of rows does not matter; the expected list must then be in sorted
// order itself.
QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

// Deletes the viewer at the end of the scope, also when an assertion leaves the test early. The
// QPointer turns null if the viewer was freed before, and deleting null does nothing. Declare it
// after the definition the viewer was opened with, so that the viewer goes first.
struct Closer {
  QPointer<TFReportingToolPreview> v;
  ~Closer() { delete v; }
};

// The tests share the SATIS table of the company database and a stored-style definition over it.
// report() makes the definition, open() shows it in the grid, and kaydet() and saveAs() queue the
// answers to the dialogs an action will raise.
class ReportViewer : public ReportToolFixture {
 protected:
  void SetUp() override {
    ReportToolFixture::SetUp();
    const QString db = home.companyDb();
    SqlExec(db, "CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(50), TARIH DATETIME, SAAT DATETIME, "
                "TUTAR NUMERIC(18,2), AKTIF INT, ADET INT)");
    // The rows are chosen for the filters: A1 and C1 share their amount and time, A1 and A2 share
    // a date, B2 has NULLs, and "False Bay" looks like a boolean word. Times of day are stored on
    // the day 1899-12-30.
    SqlExec(db, "INSERT INTO SATIS VALUES "
                "('A1','Ayşe','2021-03-05 00:00:00','1899-12-30 13:45:00',12.5,1,1),"
                "('A2','False Bay','2021-03-05 00:00:00','1899-12-30 00:00:00',1234.5,0,2),"
                "('B1','Can','2021-03-06 00:00:00','1899-12-30 09:10:00',3,1,3),"
                "('B2',NULL,NULL,NULL,0,0,4),"
                "('C1','Deniz','2021-04-01 00:00:00','1899-12-30 13:45:00',12.5,1,5)");
  }
  std::unique_ptr<TNrvReportDesigner> report(bool summaries, const QString& keys = {}) {
    // The summaries flag decides where filter and sort run. A footer on TUTAR needs all rows in
    // memory, so such a report is not in grid mode; without it the server does the work.
    auto d = newReport("Satışlar");
    d->SetReportSql("SELECT * FROM SATIS");
    d->SetKeyFields(keys);
    // KODU alone carries Tag=1, and it is the field that the first row of the filter dialog edits
    // in the tests below.
    d->GridDesign = QByteArray("\xEF\xBB\xBF") + sectionOf("KODU", {"Caption=Kod", "Tag=1"}) +
                    sectionOf("ADI", {"Caption=Adı"}) +
                    sectionOf("TARIH", {"Caption=Tarih", "Properties=TcxDateEditProperties"}) +
                    sectionOf("SAAT", {"Caption=Saat", "Properties=TcxDateEditProperties", "Properties.DisplayFormat=HH:MM"}) +
                    sectionOf("TUTAR", summaries ? QStringList{"Caption=Tutar", "Properties=TcxCurrencyEditProperties",
                                                               "Summary.FooterKind=1"}
                                                 : QStringList{"Caption=Tutar", "Properties=TcxCurrencyEditProperties"}) +
                    sectionOf("AKTIF", {"Caption=Aktif", "Properties=TcxCheckBoxProperties"});
    return d;
  }
  // The expectation does not stop the caller, so a null viewer comes back as null. Callers hold
  // the result in a Closer and assert on it before use.
  TFReportingToolPreview* open(TNrvReportDesigner* d) {
    TFReportingToolPreview* v = TFReportingToolPreview::ShowReport(d, nullptr, tnrvRTGrid);
    EXPECT_NE(v, nullptr);
    return v;
  }
  // "Görünümü Kaydet" with the views dialog answered from the keyboard: row n, Enter.
  // Whether view n is the checked one afterwards.
  bool kaydet(TFReportingToolPreview* v, int n) {
    // The answer is queued first because ASave opens the dialog inside trigger() and returns only
    // once it is closed.
    host.answer([n](QDialog* dlg) {
      auto* f = qobject_cast<TFReportingViews*>(dlg);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      f->show();
      f->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(f));
      // Starts from the first row wherever the dialog put its focus, then goes down n - 1 times:
      // for view 3 that is two Down keys, for view 1 none.
      QTest::keyClick(f->cxGrid1, Qt::Key_Home, Qt::ControlModifier);
      for (int i = 1; i < n; ++i) QTest::keyClick(f->cxGrid1, Qt::Key_Down);
      QTest::keyClick(f->cxGrid1, Qt::Key_Return);
      return f->result();
    });
    v->ASave->trigger();
    // Views are numbered from 1 for the user and from 0 in the array, so view n is entry n - 1. A
    // refused save leaves it unchecked, which callers read as false.
    return v->AView[n - 1]->isChecked();
  }
  // Answers the save dialog with a file name.
  void saveAs(const QString& path) {
    // One queued answer serves one dialog, so call this before each action that asks for a file
    // name.
    host.answer([path](QDialog* d) {
      auto* f = qobject_cast<QFileDialog*>(d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      f->selectFile(path);
      return int(QDialog::Accepted);
    });
  }
};

// The expected rows are KODU values in sorted order, because the test compares them with a sorted
// list.
struct FilterCase {
  const char* name;
  FC filter;
  QStringList rows;
};

std::vector<FilterCase> filterCases() {
  // Wraps conditions in the root group that the grid's filter consists of; by default they are
  // joined with And and not negated.
  const auto root = [](std::vector<FC> c, FilterJoin j = FilterJoin::And, bool neg = false) {
    return FC::makeGroup(j, std::move(c), neg);
  };
  // Equal on text means "starts with", so "Ay" finds Ayşe. For the negated root, A1 and A2 have
  // TUTAR above 10 and ADET below 5, which leaves B1, B2 and C1. In the negated nested group, ADET
  // above 1 gives A2, B1, B2 and C1, and taking out A2 and B1 leaves B2 and C1.
  return {
      {"prefix", root({FC::condition("ADI", Op::Equal, {"Ay"})}), {"A1"}},
      {"boolean words stay values", root({FC::condition("ADI", Op::Equal, {"False Bay"})}), {"A2"}},
      {"boolean true", root({FC::condition("AKTIF", Op::Equal, {true})}), {"A1", "B1", "C1"}},
      {"boolean false", root({FC::condition("AKTIF", Op::Equal, {false})}), {"A2", "B2"}},
      {"null", root({FC::condition("ADI", Op::IsNull)}), {"B2"}},
      {"date", root({FC::condition("TARIH", Op::Equal, {QDate(2021, 3, 5)})}), {"A1", "A2"}},
      {"time 13:45", root({FC::condition("SAAT", Op::Equal, {QTime(13, 45)})}), {"A1", "C1"}},
      {"time 00:00 is no condition", root({FC::condition("SAAT", Op::Equal, {QTime(0, 0)})}), {"A1", "A2", "B1", "B2", "C1"}},
      {"not and root",
       root({FC::condition("TUTAR", Op::Greater, {10}), FC::condition("ADET", Op::Less, {5})}, FilterJoin::And, true),
       {"B1", "B2", "C1"}},
      {"nested group",
       root({FC::condition("ADI", Op::Equal, {"Can"}),
             root({FC::condition("TUTAR", Op::Greater, {100}), FC::condition("ADET", Op::Equal, {2})})},
            FilterJoin::Or),
       {"A2", "B1"}},
      {"negated nested group",
       root({FC::condition("ADET", Op::Greater, {1}), root({FC::condition("KODU", Op::In, {"A2", "B1"})}, FilterJoin::Or, true)}),
       {"B2", "C1"}},
      {"in", root({FC::condition("KODU", Op::In, {"A1", "B2", "C1"})}), {"A1", "B2", "C1"}},
      {"between on text", root({FC::condition("KODU", Op::Between, {"A2", "B1"})}), {"A2", "B1"}},
      {"decimal comma", root({FC::condition("TUTAR", Op::Equal, {"12,5"})}), {"A1", "C1"}},
  };
}

TEST_F(ReportViewer, GridFiltersGiveTheSameRowsOnTheServerAndInMemory) {
  // The same cases run twice, first as SQL on the server and then in memory, against one list of
  // expected rows, so the two ways of filtering cannot drift apart.
  for (bool summaries : {false, true}) {
    auto d = report(summaries);
    Closer c{open(d.get())};
    ASSERT_TRUE(c.v);
    EXPECT_EQ(c.v->GridMode(), !summaries);
    EXPECT_EQ(valuesOf(c.v).size(), 5);
    for (const FilterCase& fc : filterCases()) {
      SCOPED_TRACE(std::string(fc.name) + (summaries ? " (in memory)" : " (SQL)"));
      c.v->cxGrid1->setFilter(fc.filter);
      EXPECT_EQ(sorted(valuesOf(c.v)), fc.rows);
      if (!summaries) {
        // A filter normally wraps the query. Roots with a single condition are let through,
        // because a lone time of 00:00 counts as no condition and then there is nothing to wrap.
        EXPECT_TRUE(c.v->QAdoSql().startsWith("SELECT TOP 100 PERCENT * FROM (") || fc.filter.children.size() == 1)
            << c.v->QAdoSql().toStdString();
      }
      // Back to all five rows, so each case starts from the full list and not from the one before.
      c.v->cxGrid1->clearFilter();
      EXPECT_EQ(valuesOf(c.v).size(), 5);
    }
  }
}

TEST_F(ReportViewer, GridModeFilterAndSortReopenTheWrappedQuery) {
  auto d = report(false);
  Closer c{open(d.get())};
  ASSERT_TRUE(c.v);
  // Taken before any filter or sort, to show later that these really ran the query again.
  const int opens = c.v->QAdoOpens();
  EXPECT_EQ(c.v->QAdoSql(), c.v->FinalSql() + " ");
  c.v->cxGrid1->setFilter(FC::makeGroup(FilterJoin::And, {FC::condition("ADI", Op::Equal, {"De"})}));
  // The definition's statement goes in unchanged as the derived table T. The leading 1=1 lets each
  // condition follow with AND, and the prefix filter becomes LIKE 'De%'.
  EXPECT_EQ(c.v->QAdoSql(), "SELECT TOP 100 PERCENT * FROM (" + c.v->FinalSql() + ") T WHERE 1=1 AND  (ADI  LIKE  'De%') ");
  EXPECT_EQ(valuesOf(c.v), QStringList{"C1"});
  c.v->cxGrid1->clearFilter();
  EXPECT_EQ(c.v->QAdoSql(), c.v->FinalSql() + " ") << "clearing reopens unwrapped";
  c.v->cxGrid1->setSortKeys({{"TUTAR", Qt::DescendingOrder}, {"KODU", Qt::AscendingOrder}});
  // With a sort alone there is no WHERE, and the keys follow in the order given, with DESC only on
  // the descending one.
  EXPECT_EQ(c.v->QAdoSql(), "SELECT TOP 100 PERCENT * FROM (" + c.v->FinalSql() + ") T  ORDER BY TUTAR DESC,KODU");
  // A2 leads with 1234.5. A1 and C1 tie at 12.5 and are put in order by the second key, then come
  // B1 with 3 and B2 with 0.
  EXPECT_EQ(valuesOf(c.v), (QStringList{"A2", "A1", "C1", "B1", "B2"}));
  const int before = c.v->QAdoOpens();
  EXPECT_GT(before, opens);
  // Without sort keys there is no order to ask the server for, so the rows already read are kept
  // and only GridOrder() is emptied.
  c.v->cxGrid1->setSortKeys({});
  EXPECT_EQ(c.v->QAdoOpens(), before) << "removing all sorting does not reopen";
  EXPECT_TRUE(c.v->GridOrder().isEmpty());
}

TEST_F(ReportViewer, NonUniqueKeyShowsEveryRowOnceToTheEnd) {
  SqlExec(home.companyDb(), "CREATE TABLE UZUN (GRUP INT, NO INT, ADI NVARCHAR(20))");
  QStringList values;
  // GRUP repeats the values 0 to 6, so each stands on more than 140 rows, while NO is unique. Both
  // uses of %2 are filled by the second arg().
  for (int i = 0; i < 1000; ++i) values << QString("(%1,%2,'S%2')").arg(i % 7).arg(i);
  SqlExec(home.companyDb(), "INSERT INTO UZUN VALUES " + values.join(","));
  auto d = newReport("Uzun");
  d->SetReportSql("SELECT * FROM UZUN");
  // Sets a key that does not identify a row. Reading on from "key greater than the last one" would
  // skip the rest of a group at a window's edge, and "greater or equal" would repeat it.
  d->SetKeyFields("GRUP");
  Closer c{open(d.get())};
  ASSERT_TRUE(c.v);
  ASSERT_TRUE(c.v->ServerMode());
  EXPECT_EQ(c.v->ServerSource()->KeyFields(), QStringList{"GRUP"});
  const QStringList got = valuesOf(c.v, "NO");
  EXPECT_EQ(got.size(), 1000);
  // The set drops repeats, so 1000 distinct numbers beside 1000 rows rule out both a lost and a
  // doubled row.
  EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), 1000) << "no row lost or repeated";
  EXPECT_GT(c.v->ServerSource()->Reads(), 2) << "read in windows";

  // A key that is no field of the result keys on the first field.
  KeyWindowModel m;
  // With no key given, the model takes GRUP, the first field listed, and must still count every
  // row. The sum asked of it further down is that of 0 to 999, which is 499500.
  m.Open(sdm->DB, "SELECT * FROM UZUN", {{"GRUP", ftInteger}, {"NO", ftInteger}, {"ADI", ftWideString}}, {});
  EXPECT_EQ(m.KeyFields(), QStringList{"GRUP"});
  EXPECT_EQ(m.rowCount(), 1000);
  // Groups and sums are the server's over the whole statement.
  EXPECT_EQ(m.summaries({GridSummaryItem{"NO", GridSummaryKind::Sum, GridSummaryPosition::Footer, {}}}).value(0).toLongLong(), 999 * 1000 / 2);
}

// Saving a view writes that view and its title alone: two viewers, a designer holding an
// older copy of the same definition and a viewer again each keep what the others saved.
TEST_F(ReportViewer, SavingAViewKeepsWhatDesignersAndOtherViewersSaved) {
  // Stored first because the copies below are loaded by GUID; each of them then holds the row as
  // it was before any view existed.
  auto made = report(false);
  made->SaveReport();
  const QUuid id = made->ReportId();
  // Every copy is read before anyone saves.
  auto birinci = loaded(id, true);
  auto ikinci = loaded(id, true);
  auto tasarim = loaded(id, true);
  Closer a{open(birinci.get())};
  Closer b{open(ikinci.get())};
  ASSERT_TRUE(a.v);
  ASSERT_TRUE(b.v);
  a.v->cxGrid1->setColumnVisible("ADI", false);
  EXPECT_TRUE(kaydet(a.v, 2));
  // The second viewer's copy still has no view 2. Had its save written the whole row, it would
  // have put that emptiness back over the first viewer's work.
  b.v->cxGrid1->setColumnVisible("TUTAR", false);
  EXPECT_TRUE(kaydet(b.v, 4));
  EXPECT_FALSE(column(id, "VIEW2").isNull()) << "the second viewer's save left the first's view";
  EXPECT_EQ(column(id, "VIEW2_TITLE").toString(), QString::fromUtf8("Görünüm 2"));

  // The designer's copy is just as old and knows of neither view, yet it saves the statement and
  // the caption.
  tasarim->SetReportSql("SELECT KODU, ADI, TUTAR FROM SATIS WHERE ADET > 1");
  tasarim->SetReportCaption(QString::fromUtf8("Satışlar (yeni)"));
  tasarim->SaveReport();
  EXPECT_FALSE(column(id, "VIEW2").isNull()) << "the designer's save left the viewers' views";
  EXPECT_FALSE(column(id, "VIEW4").isNull()) << "the designer's save left the viewers' views";

  // The reverse direction: this viewer still holds the old statement and title, and neither may
  // come back when it stores view 3.
  a.v->cxGrid1->setColumnVisible("KODU", false);
  EXPECT_TRUE(kaydet(a.v, 3));

  EXPECT_EQ(column(id, "SQL").toString().trimmed(), "SELECT KODU, ADI, TUTAR FROM SATIS WHERE ADET > 1");
  EXPECT_EQ(column(id, "TITLE").toString(), QString::fromUtf8("Satışlar (yeni)"));
  auto son = loaded(id, true);
  for (int n : {2, 3, 4}) {
    // The arrays count from 0, so n - 1 is view n. A view saved without a title of its own gets
    // "Görünüm" and its number.
    EXPECT_GT(son->Preview[n - 1].size(), 10) << "view " << n;
    EXPECT_EQ(son->PreviewCaption[n - 1], QString::fromUtf8("Görünüm %1").arg(n)) << "view " << n;
  }
  // Compares the bytes read from the table with those in the viewer that saved each view: 2 and 3
  // come from the first viewer, 4 from the second.
  EXPECT_EQ(son->Preview[1], a.v->Designer()->Preview[1]);
  EXPECT_EQ(son->Preview[3], b.v->Designer()->Preview[3]);
  EXPECT_EQ(son->Preview[2], a.v->Designer()->Preview[2]);
  EXPECT_TRUE(son->Preview[0].isEmpty());
  EXPECT_TRUE(son->Preview[4].isEmpty());
  // The viewer passes a stored view back to the definition it was opened with. The next check
  // makes sure this does not mark that definition as changed.
  EXPECT_EQ(birinci->Preview[2], son->Preview[2]) << "the definition the viewer was opened with holds it too";
  EXPECT_FALSE(birinci->isDesigned()) << "a stored view is no unsaved change of the definition";
}

// A view of a definition not stored yet stores it whole, and the definition the viewer was
// opened with updates that row from then on; a row deleted meanwhile is refused by name.
TEST_F(ReportViewer, AViewOfAnUnsavedDefinitionStoresItAndAGoneRowIsRefused) {
  auto d = report(false);
  ASSERT_TRUE(d->isNew());
  Closer c{open(d.get())};
  ASSERT_TRUE(c.v);
  // There is no row yet to put a view into, so the whole definition is inserted and stops being
  // new.
  EXPECT_TRUE(kaydet(c.v, 1));
  EXPECT_EQ(reportRows(), 1);
  EXPECT_FALSE(column(d->ReportId(), "VIEW1").isNull());
  EXPECT_FALSE(d->isNew());
  d->SetReportCaption(QString::fromUtf8("Satışlar 2"));
  // Had the definition still thought itself new, this save would insert a second row; the count
  // has to stay at 1.
  EXPECT_NO_THROW(d->SaveReport());
  EXPECT_EQ(reportRows(), 1);
  EXPECT_EQ(column(d->ReportId(), "TITLE").toString(), QString::fromUtf8("Satışlar 2"));
  EXPECT_FALSE(column(d->ReportId(), "VIEW1").isNull());

  // Takes the row away behind the viewer's back. The save must then neither check view 2 nor
  // insert the row again.
  SqlExec(setupDb(), "DELETE FROM RT_REPORTS");
  host.clear();
  EXPECT_FALSE(kaydet(c.v, 2));
  EXPECT_TRUE(host.texts().join(" | ").contains("Rapor yüklemedi. (Rapor Yok)")) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(reportRows(), 0);
}

TEST_F(ReportViewer, SavedViewThreeRestoresColumnsFilterSortAndPageSetup) {
  auto made = report(false);
  made->SaveReport();
  auto d = loaded(made->ReportId(), true);  // the viewer's definitions are read for preview
  // Titles view 1 without storing a layout for it, to see that saving view 3 leaves this title
  // alone.
  d->PreviewCaption[0] = "Günlük";
  d->SaveReport();
  {
    Closer c{open(d.get())};
    ASSERT_TRUE(c.v);
    // Changes one of each thing a view keeps: a hidden column, a sort, a filter and two values of
    // the page setup.
    c.v->cxGrid1->setColumnVisible("ADI", false);
    c.v->cxGrid1->setSortKeys({{"KODU", Qt::DescendingOrder}});
    c.v->cxGrid1->setFilter(FC::makeGroup(FilterJoin::And, {FC::condition("ADET", Op::Greater, {2})}));
    c.v->PageSetup().Landscape = false;
    c.v->PageSetup().HeaderLeft = "Kasa";
    // The views dialog: Down twice from the first row, Enter.
    host.answer([](QDialog* dlg) {
      auto* f = qobject_cast<TFReportingViews*>(dlg);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      f->show();
      f->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(f));
      // The dialog lists the titles, and the one given to view 1 stands in its first row.
      EXPECT_EQ(f->cxGrid1->item(0, 0)->text(), "Günlük");
      QTest::keyClick(f->cxGrid1, Qt::Key_Down);
      QTest::keyClick(f->cxGrid1, Qt::Key_Down);
      QTest::keyClick(f->cxGrid1, Qt::Key_Return);
      return f->result();
    });
    // Two Down keys from row 1 choose view 3, which is entry 2 in AView, Preview and
    // PreviewCaption.
    c.v->ASave->trigger();
    EXPECT_TRUE(c.v->AView[2]->isChecked());
    EXPECT_EQ(c.v->Designer()->PreviewCaption[2], "Görünüm 3");
    EXPECT_EQ(d->PreviewCaption[2], "Görünüm 3") << "the definition it was opened with holds it too";
    EXPECT_EQ(d->Preview[2], c.v->Designer()->Preview[2]);
    EXPECT_EQ(d->PreviewCaption[0], "Günlük");
  }
  EXPECT_EQ(column(d->ReportId(), "VIEW1_TITLE").toString(), "Günlük");
  EXPECT_EQ(column(d->ReportId(), "VIEW3_TITLE").toString(), "Görünüm 3");

  // A fresh copy from the table, opened after the first viewer is gone, so whatever comes back
  // must have been stored.
  auto again = loaded(d->ReportId(), true);
  Closer c{open(again.get())};
  ASSERT_TRUE(c.v);
  // The viewer opens with the definition's own layout; a saved view takes effect only when it is
  // chosen.
  EXPECT_TRUE(c.v->cxGrid1->isColumnVisible("ADI"));
  ASSERT_TRUE(c.v->AView[2]->isEnabled());
  c.v->AView[2]->trigger();
  EXPECT_FALSE(c.v->cxGrid1->isColumnVisible("ADI"));
  EXPECT_EQ(c.v->cxGrid1->sortKeys().value(0).field, "KODU");
  // The filter ADET above 2 leaves B1, B2 and C1, and the descending sort on KODU turns them
  // round.
  EXPECT_EQ(valuesOf(c.v), (QStringList{"C1", "B2", "B1"}));
  EXPECT_FALSE(c.v->PageSetup().Landscape);
  EXPECT_EQ(c.v->PageSetup().HeaderLeft, "Kasa");

  // A view the Windows tool stored is reported and leaves the grid as it is.
  c.v->Designer()->Preview[3] = QByteArray("\x07\x00TPF0\x0BTcxGridDBTableView", 24);
  host.clear();
  // RestoreView() counts from 1, so 4 is the entry just filled with foreign bytes. It returns
  // false, and ADI is still hidden, as view 3 left it.
  EXPECT_FALSE(c.v->RestoreView(4));
  EXPECT_TRUE(shownText("Görünüm 4 okunamadı"));
  EXPECT_FALSE(c.v->cxGrid1->isColumnVisible("ADI"));
}

TEST_F(ReportViewer, OutputsWriteWhatTheGridShows) {
  auto d = report(false);
  Closer c{open(d.get())};
  ASSERT_TRUE(c.v);
  const QString pdf = home.file("liste.pdf");
  ASSERT_TRUE(c.v->GridToPdf(pdf));
  const QString text = pdftest::text(pdf);
  EXPECT_TRUE(text.contains("Satışlar"));
  EXPECT_TRUE(text.contains("Kod"));
  EXPECT_TRUE(text.contains("False Bay"));
  // Text read back from a PDF can have blanks between the signs, so they are removed before
  // looking for "1/1".
  EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains("1/1")) << "page numbers";

  // While it lives, files the viewer would open are only recorded, so no outside program starts.
  RecordingFileOpener opener;
  // Given without an extension; the workbook must add .xlsx by itself.
  saveAs(home.file("liste"));
  // Created before the trigger so that an end signalled at once is not missed.
  QSignalSpy ended(c.v, &TFReportingToolPreview::outputEnded);
  c.v->AFRExpEXCEL->trigger();
  // wait() sees only signals that come after it is called, so the count is looked at first.
  ASSERT_TRUE(ended.count() == 1 || ended.wait(30000));
  ASSERT_EQ(opener.opened().size(), 1);
  EXPECT_TRUE(opener.opened().first().endsWith("liste.xlsx"));
  QFile x(opener.opened().first());
  ASSERT_TRUE(x.open(QIODevice::ReadOnly));
  // Zip files, and so xlsx workbooks, begin with the letters PK.
  EXPECT_TRUE(x.read(2) == "PK") << "a zip container";
  {
    // a stock reader opens it and finds the captions and the rows
    const xlsxtest::Kitap k = xlsxtest::oku(opener.opened().first());
    ASSERT_TRUE(k.error.isEmpty()) << k.error.toStdString();
    QStringList values;
    for (const auto& h : k.cells) values << h.value;
    EXPECT_TRUE(values.contains(QStringLiteral("Kod")));
    EXPECT_TRUE(values.contains(QStringLiteral("False Bay")));
  }

  // The workbook is always xlsx, so a typed .xls must be replaced; otherwise the name would
  // promise a different format from the content.
  saveAs(home.file("sayfa.xls"));
  c.v->dxBarLargeButton15->trigger();
  EXPECT_TRUE(QFile::exists(home.file("sayfa.xlsx")));
  EXPECT_FALSE(QFile::exists(home.file("sayfa.xls")));

  // A write that fails says so.
  host.clear();
  // The folders in this path do not exist, so the write has to fail, return false and tell the
  // user.
  EXPECT_FALSE(c.v->ExportGrid(false, home.file("yok/klasor/x.xlsx")));
  EXPECT_TRUE(shownText("Dosya yazılamadı"));

  // Dynamic pages; a second switch to the page keeps them.
  c.v->Ribbon->setCurrentIndex(TFReportingToolPreview::kTabFR);
  ASSERT_TRUE(c.v->FRPages());
  // Keeps hold of the pages so the comparison after the switch is with the same object and not
  // just with an equal count.
  const auto pages = c.v->FRPages();
  EXPECT_GT(pages->pageCount(), 0);
  c.v->Ribbon->setCurrentIndex(TFReportingToolPreview::kTabGrid);
  c.v->Ribbon->setCurrentIndex(TFReportingToolPreview::kTabFR);
  EXPECT_EQ(c.v->FRPages(), pages);

  // The spreadsheet page shows the grid's rows.
  c.v->Ribbon->setCurrentIndex(TFReportingToolPreview::kTabExcel);
  EXPECT_EQ(c.v->dxSpreadSheet1->rowCount(), 5);

  c.v->SetBusy(true);
  EXPECT_FALSE(c.v->close()) << "closing while busy is refused";
  // The QPointer would be null had the refused close freed the viewer.
  EXPECT_TRUE(c.v);
  c.v->SetBusy(false);
}

// Exports and printing run as a job: the panel says what runs while the window stays
// usable and cannot be closed, "Durdur" and Escape stop it leaving no file, and the end
// gives "Hazır" back.
TEST_F(ReportViewer, ExportAndPrintShowTheirPanelAndStopOnRequest) {
  SqlExec(home.companyDb(), "CREATE TABLE UZUN (NO INT, ADI NVARCHAR(20))");
  // Numbers run from 1 to 400, so finding "Satır 400" in an output shows that it was written to
  // the end.
  SqlExec(home.companyDb(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                            "INSERT INTO UZUN SELECT i, 'Satır ' || i FROM n");
  auto d = newReport("Uzun Liste");
  d->SetReportSql("SELECT * FROM UZUN");
  d->GridDesign = QByteArray("\xEF\xBB\xBF") + sectionOf("NO", {"Caption=No"}) + sectionOf("ADI", {"Caption=Adı"});
  Closer c{open(d.get())};
  ASSERT_TRUE(c.v);
  // Declared before the printer backend that writes into it, so the folder outlives the backend.
  QTemporaryDir out;
  PdfFilePrinterBackend printer(out.path());
  RecordingFileOpener opener;
  QSignalSpy ended(c.v, &TFReportingToolPreview::outputEnded);
  // Covers both an end that has already come and one still to come. It relies on ended.clear()
  // before each run, since it expects exactly one signal.
  auto wait = [&] { return ended.count() == 1 || ended.wait(60000); };

  // panel is the status text expected while the job runs. An empty file name marks the printing
  // case, which asks for none.
  struct Case {
    const char* name;
    QAction* action;
    const char* panel;
    QString file;
  };
  const std::vector<Case> cases = {
      {"grid PDF", c.v->AFRExpPDF, "Dışa Aktarılıyor...", home.file("uzun.pdf")},
      {"grid workbook", c.v->AFRExpEXCEL, "Dışa Aktarılıyor...", home.file("uzun.xlsx")},
      {"grid web page", c.v->Action1, "Dışa Aktarılıyor...", home.file("uzun.html")},
      {"grid print", c.v->AFRPrint, "Yazdırılıyor...", QString()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ended.clear();
    host.clear();
    if (!k.file.isEmpty()) saveAs(k.file);
    k.action->trigger();
    // Checked straight after the trigger, before the test hands control to the event loop, so the
    // job cannot have reported its end yet.
    EXPECT_EQ(c.v->SBarPanel0->text(), QString::fromUtf8(k.panel)) << shownTexts().join(" | ").toStdString();
    ASSERT_TRUE(c.v->OutputRunning());
    // isVisibleTo() asks whether the bar would show within its window, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(c.v->prgrs->isVisibleTo(c.v));
    EXPECT_TRUE(c.v->AFRStop->isEnabled());
    // No dialog blocks the application while the job runs, which is what keeps the window usable.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(c.v->close()) << "closing is refused while the job runs";
    // Only here does the event loop run and let the job finish; the checks after it look at the
    // idle state.
    ASSERT_TRUE(wait());
    EXPECT_FALSE(c.v->OutputRunning());
    EXPECT_EQ(c.v->SBarPanel0->text(), "Hazır");
    EXPECT_FALSE(c.v->prgrs->isVisibleTo(c.v));
    EXPECT_FALSE(c.v->AFRStop->isEnabled());
    EXPECT_FALSE(shownText("Dosya yazılamadı")) << shownTexts().join(" | ").toStdString();
    if (k.file.endsWith(".pdf")) {
      const QString text = pdftest::text(k.file);
      EXPECT_TRUE(text.contains("Satır 400")) << "every row";
    } else if (!k.file.isEmpty()) {
      ASSERT_FALSE(opener.opened().isEmpty());
      EXPECT_EQ(opener.opened().last(), k.file) << "opened once written";
      EXPECT_TRUE(QFile::exists(k.file));
    }
  }
  // Of the four cases only the last one prints, so exactly one printed file is expected.
  ASSERT_EQ(printer.files().size(), 1);
  EXPECT_TRUE(pdftest::text(printer.files().first()).contains("Satır 400"));

  // A stop asked at once, by "Durdur" or by Escape: no file and no error.
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Durdur");
    ended.clear();
    host.clear();
    const QString file = home.file(escape ? "dur2.pdf" : "dur1.pdf");
    saveAs(file);
    if (escape) {
      // Escape has to reach the viewer as a key press, so its window must be active first.
      c.v->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(c.v));
    }
    // Nothing between this trigger and the stop runs the event loop, so the stop is in place
    // before the job can end.
    c.v->AFRExpPDF->trigger();
    ASSERT_TRUE(c.v->OutputRunning());
    // Asked before the job's worker ever ran: nothing is written.
    if (escape) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c.v.data(), Qt::Key_Escape);
    else c.v->AFRStop->trigger();
    ASSERT_TRUE(wait());
    EXPECT_FALSE(QFile::exists(file));
    // Neither the final name nor the name with ".part" may be left behind.
    EXPECT_FALSE(QFile::exists(file + ".part"));
    // Stopping on request is not a failed write, so no error may be shown for it.
    EXPECT_TRUE(shownTexts().filter("Dosya yazılamadı").isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_EQ(c.v->SBarPanel0->text(), "Hazır");
  }
}

TEST_F(ReportViewer, ExcelKindWritesTheFileAndFreesTheViewer) {
  auto d = report(false);
  RecordingFileOpener opener;
  saveAs(home.file("excel.xlsx"));
  // This kind writes the workbook and is done, so no viewer comes back, unlike with tnrvRTGrid.
  EXPECT_EQ(TFReportingToolPreview::ShowReport(d.get(), nullptr, tnrvRTExcel), nullptr);
  // The viewer frees itself by a deferred delete, which waits for the event loop; it is delivered
  // here so that the widget search finds a settled state.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(opener.opened(), QStringList{home.file("excel.xlsx")});
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TFReportingToolPreview*>(w));
}

TEST_F(ReportViewer, ShowReportByGuidThroughTheFilterDialogByKeyboard) {
  auto d = report(false);
  // ShowReport() looks the definition up by its GUID, so it must be in the table first.
  d->SaveReport();
  host.answer([](QDialog* dlg) {
    auto* f = qobject_cast<TFReportingToolFilter*>(dlg);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    EXPECT_FALSE(f->btnTamam->isVisibleTo(f)) << "no OK button with the output kinds";
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    // Row 0 belongs to KODU. A null editor ends the dialog as rejected, so the run does not hang
    // on an open dialog.
    QWidget* editor = f->frmFilter1->RowEditor(0, false);
    EXPECT_TRUE(editor);
    if (!editor) return int(QDialog::Rejected);
    editor->setFocus();
    QTest::keyClicks(editor, "B1");
    // Alt+1 picks the first output kind, Enter on the focused widget runs it, and Escape then
    // closes the dialog, which stays open after the output.
    QTest::keyClick(f, Qt::Key_1, Qt::AltModifier);
    EXPECT_TRUE(f->rbItems[0]->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(f, Qt::Key_Escape);
    return f->result();
  });
  ShowReport(GuidText(d->ReportId()), sdm->DB);
  // ShowReport() hands nothing back here, so the viewer is looked for among the top-level windows.
  TFReportingToolPreview* v = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TFReportingToolPreview*>(w)) v = p;
  ASSERT_TRUE(v) << "the viewer outlives the dialog";
  Closer c{v};
  EXPECT_EQ(sorted(valuesOf(v)), QStringList{"B1"});
}

TEST_F(ReportViewer, RunnerHookFindsLocalThenCentralDefinitions) {
  ASSERT_TRUE(Later().YeniRaporFormati);
  // A local definition is found by its RPRNAME, which the file name in the path matches; the
  // folder in front plays no part.
  auto d = report(false);
  d->SetRprName("GUNLUK.RPR");
  d->SaveReport();
  host.answer(QDialog::Rejected);  // the filter dialog: closed
  Later().YeniRaporFormati(home.file("RPR/GUNLUK.RPR"));
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].className, "TFReportingToolFilter");

  // No central store: not found, made from the file and designed in the tool window.
  host.clear();
  {
    QFile f(home.file("RPR/YOK.RPR"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds a bare statement, enough to make a definition from, and the hook then opens
    // the design window in place of the filter dialog.
    f.write("SELECT * FROM SATIS\r\n");
  }
  host.answer(QDialog::Rejected);
  Later().YeniRaporFormati(home.file("RPR/YOK.RPR"));
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].className, "TFReportingToolMain");

  // Only in the central store: copied locally, then shown.
  const QString central = home.file("DB/MERKEZ_RAPOR.sqlite");
  {
    // Builds a central store with an empty report table. AllowCreate lets Open() make the SQLite
    // file, which does not exist yet.
    TNorvaneDB db(QStringLiteral("merkez"));
    db.AllowCreate = true;
    db.ConnectionString = "Provider=SQLite;Data Source=" + central;
    db.Open();
    ASSERT_TRUE(TabloYarat(SetupTables::RtReports(), &db));
  }
  // Written only now because the step before needs a setup without a central store.
  home.setIni("NORVANE Rapor Sunucusu", "Veri Tabanı Dosyası", central);
  SqlExec(central, "INSERT INTO RT_REPORTS (GUID, TITLE, MODULEID, SQL, RPRNAME) VALUES "
                   "('{11111111-2222-3333-4444-555555555555}', 'Merkezden', 0, 'SELECT * FROM SATIS', 'MERKEZ.RPR')");
  host.clear();
  host.answer(QDialog::Rejected);
  Later().YeniRaporFormati(home.file("RPR/MERKEZ.RPR"));
  // The definition must now be in the local table exactly once, copied from the central one.
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_REPORTS WHERE RPRNAME = 'MERKEZ.RPR'"), 1);
  ASSERT_FALSE(host.shown().empty());
  EXPECT_EQ(host.shown().back().className, "TFReportingToolFilter");
}

}  // namespace

namespace {

TEST_F(ReportViewer, AFailedLoadStopsWithItsOwnMessage) {
  // No row has this GUID. The load reports that itself, and the check for an empty statement must
  // not add a second message.
  ShowReport("{00000000-1111-2222-3333-444444444444}", sdm->DB);
  ASSERT_EQ(host.shown().size(), 1u) << "the load's message only";
  EXPECT_FALSE(shownText("Raporun Sql i yok!"));
  auto d = newReport("Boş");
  // Blanks alone count as no statement, so the filter dialog is not reached.
  d->SetReportSql("   ");
  d->SaveReport();
  host.clear();
  ShowReport(GuidText(d->ReportId()), sdm->DB);
  EXPECT_TRUE(shownText("Raporun Sql i yok!"));
  EXPECT_EQ(host.shown().size(), 1u) << "no filter dialog";
}

// A stored report whose query fails: the error is shown, and the definition the viewer took
// over goes with the viewer (its filter frame included) instead of staying behind.
TEST_F(ReportViewer, AViewerThatCannotOpenFreesTheDefinitionItTookOver) {
  auto d = report(false, "KODU");
  // The table does not exist. The definition can be stored and its filter dialog answered, and
  // only opening the query fails.
  d->SetReportSql("SELECT * FROM YOK_BOYLE_TABLO");
  d->SaveReport();
  // Counts filter frames among all widgets, not just the top-level ones, because a frame left
  // behind may have a parent.
  auto frames = [] {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) n += qobject_cast<TfrmFilter*>(w) ? 1 : 0;
    return n;
  };
  // Delivers deletes still waiting from earlier, so the count taken next is not lowered later by
  // something unrelated.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const int before = frames();
  host.clear();
  host.answer(QDialog::Accepted);  // the filter dialog
  // Opening the query may throw; Guarded keeps the error from ending the test, and its text must
  // show up among the messages.
  Guarded([&] { ShowReport(GuidText(d->ReportId()), sdm->DB); });
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(host.texts().join("|").contains("YOK_BOYLE_TABLO")) << host.texts().join("|").toStdString();
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TFReportingToolPreview*>(w));
  // The same number as before means the frame of the definition that was taken over has gone with
  // the viewer.
  EXPECT_EQ(frames(), before);
}

TEST_F(ReportViewer, PreviewKindShowsTheGridPrintoutAndFreesTheViewer) {
  auto d = report(false);
  // The preview dialog is closed at once; its object name and title show that it is the grid's
  // printout.
  host.answer([](QDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), "CompPrinterLink1");
    EXPECT_EQ(dlg->windowTitle(), "Satışlar");
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(TFReportingToolPreview::ShowReport(d.get(), nullptr, tnrvRTGridPre), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // No answer left over means the dialog really came up; otherwise the checks inside it would
  // never have run.
  EXPECT_EQ(host.pending(), 0u);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TFReportingToolPreview*>(w));
}

TEST_F(ReportViewer, AWindowsMadeStoredDesignIsRefusedByName) {
  auto d = report(false);
  // A design in another tool's XML. Since something is stored, the action is enabled, and the
  // refusal comes only when it is used.
  d->FastReportDesign = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"4.9\"></TfrxReport>");
  Closer c{open(d.get())};
  ASSERT_TRUE(c.v);
  ASSERT_TRUE(c.v->AShowFR->isEnabled());
  host.clear();
  c.v->AShowFR->trigger();
  EXPECT_FALSE(c.v->FRPages());
  // One message and no pages: the refusal is told once and nothing half-read is shown.
  EXPECT_EQ(host.shown().size(), 1u);
}

}  // namespace

namespace {

TEST_F(ReportViewer, TheSheetsWorkingFileLivesInAPrivateFolder) {
  auto d = report(false);
  QString folders[2];
  for (QString& folder : folders) {
    // Lives for one turn of the loop, so the first viewer and its folder are gone before the
    // second viewer opens.
    Closer c{open(d.get())};
    ASSERT_TRUE(c.v);
    c.v->Ribbon->setCurrentIndex(TFReportingToolPreview::kTabExcel);
    folder = c.v->PrivateFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Going to the spreadsheet page writes the working file, named after the definition's GUID.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(GuidText(d->ReportId()) + ".xlsx")));
    // Masks the read rights of group and others and the write right of others; none of the three
    // may be set.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions()) << "only the user reads it";
  }
  EXPECT_NE(folders[0], folders[1]) << "a fresh folder every time, never a name to guess";
  EXPECT_FALSE(QFileInfo::exists(folders[0])) << "removed with its viewer";
}

}  // namespace

namespace {

// A popup menu of the grid answered from the keyboard: the item'th entry (from 1), then Enter.
void menuItem(DataGrid* g, int item) {
  // The Menu key opens the menu for the grid's current column, so the caller must have the focus
  // on the right one.
  QTest::keyClick(g->view(), Qt::Key_Menu);
  auto* m = g->findChild<QMenu*>("columnMenu");
  // Leaves only this helper; the calling test goes on, and its own checks then fail as well.
  ASSERT_TRUE(m);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
  // Nothing is highlighted when the menu opens, so the first Down lands on entry 1.
  for (int i = 0; i < item; ++i) QTest::keyClick(m, Qt::Key_Down);
  QTest::keyClick(m, Qt::Key_Return);
}

// The filter row of the first column from the grid (Up on the first row), its text
// replaced by what is typed, then Enter. Keys go to the widgets themselves: the window
// system of the tests does not always hand the focus over.
void typeInFilterRow(DataGrid* g, const QString& text) {
  QTest::keyClick(g->view(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(g->view(), Qt::Key_Up);
  QLineEdit* e = g->header()->filterEditor(0);
  ASSERT_TRUE(e);
  // Clears what was typed before. With an empty text, Enter then removes the filter on this
  // column.
  QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(e, Qt::Key_Backspace);
  for (const QChar c : text) {
    // Letters beyond ASCII ("ı") have no key code of their own: the event carries the text.
    QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  QTest::keyClick(e, Qt::Key_Return);
}

// A stored definition of 5,000 rows, from its GUID to the grid's own filter and sort,
// keyboard only: the filter dialog's row value, Alt+1 and Enter show the filtered rows; the
// grid's filter row reopens the wrapped query, clearing it reopens unwrapped, a sort adds
// ORDER BY, removing it reads nothing again.
TEST_F(ReportViewer, AStoredDefinitionOf5000RowsByKeyboardOnly) {
  SqlExec(home.companyDb(), "CREATE TABLE BUYUK (ADI NVARCHAR(20), GRUP NVARCHAR(5), NO INT)");
  // GRUP is G0 to G9 by the last digit of NO, so each group has 500 of the 5000 rows.
  SqlExec(home.companyDb(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                            "INSERT INTO BUYUK SELECT 'Satır ' || i, 'G' || (i % 10), i FROM n");
  auto d = newReport("Büyük");
  d->SetReportSql("SELECT * FROM BUYUK");
  d->GridDesign = QByteArray("\xEF\xBB\xBF") + sectionOf("ADI", {"Caption=Adı"}) +
                  sectionOf("GRUP", {"Caption=Grup", "Tag=1"}) + sectionOf("NO", {"Caption=No"});
  d->SaveReport();
  host.answer([](QDialog* dlg) {
    auto* f = qobject_cast<TFReportingToolFilter*>(dlg);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    // GRUP is the only field with Tag=1, so it is the dialog's first row although it is the second
    // field of the table.
    QWidget* editor = f->frmFilter1->RowEditor(0, false);
    EXPECT_TRUE(editor);
    if (!editor) return int(QDialog::Rejected);
    editor->setFocus();
    QTest::keyClicks(editor, "G3");
    QTest::keyClick(f, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(f, Qt::Key_Escape);
    return f->result();
  });
  ShowReport(GuidText(d->ReportId()), sdm->DB);
  TFReportingToolPreview* v = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TFReportingToolPreview*>(w)) v = p;
  ASSERT_TRUE(v);
  Closer c{v};
  const auto rows = [&](const QString& where) {
    // The expected numbers come straight from SQLite, without the viewer, so both sides are worked
    // out independently.
    return SqlValue(home.companyDb(), "SELECT group_concat(NO) FROM (SELECT NO FROM BUYUK WHERE " + where + " ORDER BY NO)")
        .toString()
        .split(',');
  };
  const auto numbers = [&] {
    QStringList l = valuesOf(v, "NO");
    // Sorted as numbers to match ORDER BY NO; sorted as text, "13" would come before "3".
    std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return l;
  };
  EXPECT_EQ(numbers(), rows("GRUP = 'G3'"));
  ASSERT_TRUE(v->GridMode());
  ASSERT_TRUE(v->cxGrid1->filterRowVisible());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the dialog is gone

  typeInFilterRow(v->cxGrid1, "Satır 12");
  // The grid's filter is laid around FinalSql(), which already carries the dialog's GRUP value, so
  // the two conditions add up.
  EXPECT_EQ(v->QAdoSql(), "SELECT TOP 100 PERCENT * FROM (" + v->FinalSql() + ") T WHERE 1=1 AND  (ADI  LIKE  'Satır 12%') ");
  EXPECT_EQ(numbers(), rows("GRUP = 'G3' AND ADI LIKE 'Satır 12%'"));

  typeInFilterRow(v->cxGrid1, "");
  EXPECT_EQ(v->QAdoSql(), v->FinalSql() + " ") << "clearing reopens unwrapped";
  // Clearing the filter row brings back the dialog's 500 rows, not all 5000.
  EXPECT_EQ(valuesOf(v, "NO").size(), 500);

  menuItem(v->cxGrid1, 2);  // "Azalan Sırala" on ADI
  EXPECT_EQ(v->QAdoSql(), "SELECT TOP 100 PERCENT * FROM (" + v->FinalSql() + ") T  ORDER BY ADI DESC");
  // ADI sorts as text: among the numbers ending in 3, "993" beats "4993" because 9 comes after 4.
  EXPECT_EQ(valuesOf(v, "ADI").first(), "Satır 993");
  const int opens = v->QAdoOpens();
  menuItem(v->cxGrid1, 3);  // "Sıralamayı Kaldır"
  EXPECT_EQ(v->QAdoOpens(), opens) << "removing all sorting does not reopen";
  EXPECT_TRUE(v->GridOrder().isEmpty());
}

}  // namespace

namespace {

// "Dinamik (Lazer)" lays out what the grid holds: the title, the captions and the filtered
// rows on pages of their own; a second switch to "Fast-Report" keeps those pages; "Mail
// Gönder" hands their PDF to the mail program, addressed from the rows, and says so when
// the mail program fails.
TEST_F(ReportViewer, DynamicLaserPagesStayAndGoToTheMailProgram) {
  SqlExec(home.companyDb(), "CREATE TABLE MUSTERI (KODU NVARCHAR(10), ADI NVARCHAR(40), EMAIL NVARCHAR(40))");
  // printf('M%03d') pads the code to three digits, so row 1 is M001; each row has its own mail
  // address.
  SqlExec(home.companyDb(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                            "INSERT INTO MUSTERI SELECT printf('M%03d', i), 'Müşteri ' || i, 'm' || i || '@otel.test' FROM n");
  auto d = newReport("Müşteriler");
  d->SetReportSql("SELECT * FROM MUSTERI");
  d->GridDesign = QByteArray("\xEF\xBB\xBF") + sectionOf("KODU", {"Caption=Kod"}) + sectionOf("ADI", {"Caption=Adı"}) +
                  sectionOf("EMAIL", {"Caption=E-Posta"});
  Closer c{open(d.get())};
  ASSERT_TRUE(c.v);
  // The prefix fits 1, 10 to 19 and 100 to 199, which makes 1 + 10 + 100 = 111 rows.
  c.v->cxGrid1->setFilter(FC::makeGroup(FilterJoin::And, {FC::condition("ADI", Op::Equal, {"Müşteri 1"})}));
  ASSERT_EQ(valuesOf(c.v).size(), 111);  // 1, 10-19, 100-199

  c.v->ACreateFRDesing->trigger();
  EXPECT_EQ(c.v->Ribbon->currentIndex(), TFReportingToolPreview::kTabFR);
  const auto pages = c.v->FRPages();
  ASSERT_TRUE(pages);
  ASSERT_GT(pages->pageCount(), 1);
  // The page box offers one entry per page.
  EXPECT_EQ(c.v->FRPageNo->count(), pages->pageCount());
  const QString pdf = home.file("dinamik.pdf");
  ASSERT_TRUE(rpt::Export::pdf(*pages, pdf, nullptr));
  const QString text = pdftest::text(pdf);
  // Splits the text read back by page, so a page lost in the PDF would show.
  EXPECT_EQ(pdftest::pages(text).size(), pages->pageCount());
  for (const char* part : {"Müşteriler", "Kod", "E-Posta", "M001", "Müşteri 199", "m150@otel.test"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  // "Müşteri 2", 20 and 200 are in the table but not in the filtered grid; any of them on the
  // pages would contain this text.
  EXPECT_FALSE(text.contains("Müşteri 2")) << "only the grid's rows";

  c.v->Ribbon->setCurrentIndex(TFReportingToolPreview::kTabGrid);
  c.v->Ribbon->setCurrentIndex(TFReportingToolPreview::kTabFR);
  EXPECT_EQ(c.v->FRPages(), pages) << "the second switch keeps the pages";

  // Takes the place of the mail program while it lives and records what would be sent.
  RecordingMail mail;
  c.v->AFRExpMail->trigger();
  ASSERT_EQ(mail.sent.size(), 1u) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(mail.sent[0].subject, "Müşteriler");
  // The rows hold 111 addresses, but the message has a single recipient.
  ASSERT_EQ(mail.sent[0].recipients.size(), 1);
  EXPECT_TRUE(mail.sent[0].recipients[0].endsWith("@otel.test"));
  ASSERT_EQ(mail.sent[0].attachments.size(), 1);
  // The attachment carries the same text as the export above, so the mail sends the pages on show.
  EXPECT_EQ(pdftest::text(mail.sent[0].attachments[0]), text);

  // From here the recorded mail program answers with an error code, which the viewer has to pass
  // on as a message.
  mail.code = 2;
  host.clear();
  c.v->AFRExpMail->trigger();
  EXPECT_TRUE(shownText("Mail gönderilemedi")) << host.texts().join(" | ").toStdString();
}

}  // namespace

// A result of several slices: the bar moves as rows arrive, closing is refused while they
// do, "Durdur" keeps the rows read so far and says so, a full read gives every row; the
// rows to expect are counted only for a read that lasts.
TEST_F(ReportViewer, QAdoReadsInSlicesStoppableAndNotClosableMeanwhile) {
  // 5000 rows take more than one slice of kFetchStep rows, so progress, closing and stopping can
  // be watched during the read.
  SqlExec(home.companyDb(), "CREATE TABLE BUYUK (NO INT, ADI NVARCHAR(20))");
  SqlExec(home.companyDb(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                            "INSERT INTO BUYUK SELECT i, 'Satır ' || i FROM n");
  auto d = newReport("Büyük");
  d->SetReportSql("SELECT * FROM BUYUK");
  // A read shorter than its turns runs the statement once: no count, the bar only busy.
  struct Turns {
    // ReadTurnMs is static and shared by all viewers, so its value is put back when the test ends,
    // even when an assertion leaves early.
    int kept = TFReportingToolPreview::ReadTurnMs;
    ~Turns() { TFReportingToolPreview::ReadTurnMs = kept; }
  } turns;
  // One hour: the read is over long before its first turn is due, so it must do without the extra
  // COUNT.
  TFReportingToolPreview::ReadTurnMs = 3600 * 1000;
  QStringList statements;
  // Records each statement while the viewer opens. The hook refers to a local list and is taken
  // off right afterwards.
  sdm->DB->WillExecute = [&statements](TNorvaneDB&, const QString& sql) { statements << sql; };
  Closer c{open(d.get())};
  sdm->DB->WillExecute = nullptr;
  ASSERT_TRUE(c.v);
  EXPECT_EQ(valuesOf(c.v, "NO").size(), 5000) << "the first read gives every row";
  for (const QString& s : statements.filter("BUYUK")) EXPECT_FALSE(s.contains("COUNT(")) << s.toStdString();
  // A Qt progress bar with maximum 0 shows movement without a position, which fits a read whose
  // length is not known.
  EXPECT_EQ(c.v->ProgressBar1->maximum(), 0);
  EXPECT_FALSE(c.v->ReadStopped());
  EXPECT_FALSE(c.v->AFRStop->isEnabled()) << "Durdur only while reading";
  EXPECT_FALSE(c.v->ProgressBar1->isVisible());
  EXPECT_EQ(c.v->SBarPanel0->text(), "Hazır - 5000 satır");

  // A turn every slice, the count at the first.
  TFReportingToolPreview::ReadTurnMs = 0;

  // A full read again (the sort reopens QAdo): the bar climbs to the count.
  QList<int> positions;
  int maximum = -1;
  bool closeRefused = true, stopEnabled = true;
  // Runs in the middle of the read, once per slice. It tries to close the viewer each time, and
  // one accepted close would turn closeRefused false for good.
  auto watch = QObject::connect(c.v, &TFReportingToolPreview::fetchProgress, c.v, [&](int rows, int total) {
    positions << c.v->ProgressBar1->value();
    maximum = c.v->ProgressBar1->maximum();
    EXPECT_EQ(c.v->prgrs->value(), rows) << "the status bar's panel follows";
    EXPECT_EQ(total, 5000);
    stopEnabled = stopEnabled && c.v->AFRStop->isEnabled();
    closeRefused = closeRefused && !c.v->close() && c.v->isVisible();
  });
  // The sort reopens the query, and the call comes back only after the read has ended, so what was
  // collected can be checked straight away.
  c.v->cxGrid1->setSortKeys({{"NO", Qt::DescendingOrder}});
  // The watcher refers to local variables and tries to close the window, so it must not see the
  // next read.
  QObject::disconnect(watch);
  ASSERT_GE(positions.size(), 5);
  // The first signal comes after one full slice, and the positions that follow may not fall back.
  EXPECT_EQ(positions.first(), TFReportingToolPreview::kFetchStep);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(maximum, 5000);
  EXPECT_TRUE(stopEnabled);
  EXPECT_TRUE(closeRefused) << "closing is refused while reading";
  const QStringList all = valuesOf(c.v, "NO");
  ASSERT_EQ(all.size(), 5000);
  EXPECT_EQ(all.first(), "5000");
  EXPECT_EQ(all.last(), "1");
  EXPECT_FALSE(c.v->ReadStopped());

  // "Durdur" after the second slice: the rows of two slices stay, the list says it is short.
  int slices = 0;
  watch = QObject::connect(c.v, &TFReportingToolPreview::fetchProgress, c.v, [&](int, int) {
    // Queued, so that the action runs once the read gives the event loop its turn, as a user's
    // click would, and not from within the signal.
    if (++slices == 2) QMetaObject::invokeMethod(c.v->AFRStop, &QAction::trigger, Qt::QueuedConnection);
  });
  c.v->cxGrid1->setSortKeys({{"NO", Qt::AscendingOrder}});
  QObject::disconnect(watch);
  // A third slice would mean the read went on after the stop was asked for.
  EXPECT_EQ(slices, 2) << "the queued Durdur ran right after the second slice";
  EXPECT_TRUE(c.v->ReadStopped());
  const QStringList part = valuesOf(c.v, "NO");
  // Two whole slices stay, and with the ascending sort they begin at 1.
  ASSERT_EQ(part.size(), 2 * TFReportingToolPreview::kFetchStep);
  EXPECT_EQ(part.first(), "1");
  EXPECT_TRUE(c.v->SBarPanel0->text().contains("Durduruldu")) << c.v->SBarPanel0->text().toStdString();
  // The panel also names the full count, so the user sees how much of the list is absent.
  EXPECT_TRUE(c.v->SBarPanel0->text().contains("5000"));
  EXPECT_FALSE(c.v->AFRStop->isEnabled());
  EXPECT_FALSE(c.v->ProgressBar1->isVisible());
  EXPECT_TRUE(c.v->cxGrid1->isEnabled());
  // The same call was refused during the read. The Closer copes whether or not this close frees
  // the viewer.
  EXPECT_TRUE(c.v->close()) << "closing works once the read is over";
}
