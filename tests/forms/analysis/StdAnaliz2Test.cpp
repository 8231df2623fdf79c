// The analysis form base on a small table: the period buttons, the filter it composes,
// the detail list's local filter and exact sums, export names, layouts and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include "core/msg/ConfirmMsgForm.h"
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/sql/TextRoutines.h"
#include "forms/analysis/AnalizListesi.h"
#include "forms/analysis/AnalizSatirlari.h"
#include "forms/analysis/StdAnaliz2.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Clock.h"
#include "platform/pivot/PivotLayout.h"
#include "platform/pivot/PivotView.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

const QDate kWed(2021, 3, 10);  // a Wednesday

// Builds four rows in ANALIZT and two branches in a temporary home, with the clock fixed so that
// periods and row counts can be worked out by hand. Tests make their form with form(), run the
// query with dxbbFilterClick and queue the answers to its dialogs in host beforehand.
class StdAnaliz : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new form takes both ends of its period from the clock, so this must come before a test
    // builds one.
    Clock::set(QDateTime(kWed, QTime(9, 30)));
    SqlExec(home.companyDb(),
            "CREATE TABLE ANALIZT (ANALIZTID INTEGER PRIMARY KEY, TARIH TEXT, SUBEID INTEGER, "
            "AD TEXT COLLATE TURKISH_CI_AS, TUTAR NUMERIC)");
    // The names differ in dotted and dotless i to test Turkish letter case. The amounts add up to
    // 0.10 + 0.20 - 5.05 + 100 = 95.25. Branch 1 holds three rows and branch 2 only the negative
    // one; row 4 lies outside the week of the 10th.
    SqlExec(home.companyDb(),
            "INSERT INTO ANALIZT VALUES (1,'2021-03-08 00:00:00',1,'İpek',0.10),"
            "(2,'2021-03-09 00:00:00',1,'Irmak',0.20),(3,'2021-03-10 00:00:00',2,'ılgaz',-5.05),"
            "(4,'2021-03-01 00:00:00',1,'Ali',100)");
    SqlExec(home.companyDb(), "INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1,'A','Merkez'),(2,'B','Sahil')");
    sdm->DataModuleCreate();
    opened = [](const QString&) {};
    previousOpener = TFStdAnaliz2::DosyaAcici;
    // The static hook calls through the member, so a test can replace opened later and collect the
    // paths. It captures this fixture, which is why TearDown must put the earlier hook back before
    // the fixture is gone.
    TFStdAnaliz2::DosyaAcici = [this](const QString& f) { opened(f); };
  }
  void TearDown() override {
    TFStdAnaliz2::DosyaAcici = previousOpener;
    Clock::set({});
    KullaniciSubeleri.clear();
  }

  // A form over ANALIZT with the given persistent fields.
  std::unique_ptr<TFStdAnaliz2> form(const QStringList& fields = {"ANALIZTID", "TARIH", "SUBEID", "AD", "TUTAR"}) {
    auto f = std::make_unique<TFStdAnaliz2>();
    f->tDBG->eTableName = "ANALIZT";
    // TUTAR is a decimal field with two places, which the exact sums rely on. TARIH is text in the
    // dataset and becomes a date for the pivot only through AlanTurleri below.
    for (const QString& n : fields)
      f->tDBG->AddField(n, n == "AD" || n == "TARIH" ? ftString : (n == "TUTAR" ? ftBCD : ftInteger), n == "TUTAR" ? 2 : 0);
    f->AlanTurleri = {{"TARIH", PivotFieldKind::Date}, {"TUTAR", PivotFieldKind::Decimal}};
    f->ListeOzetleri = {{"TUTAR", GridSummaryKind::Sum, GridSummaryPosition::Footer, {}},
                        {"AD", GridSummaryKind::Count, GridSummaryPosition::Footer, {}}};
    return f;
  }
  // Reads AD for the rows as the list shows them: each visible row is mapped to its source row
  // first, so the result follows the current filter and sort order.
  QStringList names(TFStdAnaliz2& f) {
    QStringList out;
    const int ad = f.Satirlar().fieldIndex("AD");
    for (int r = 0; r < f.Liste()->rowCount(); ++r) out << f.Satirlar().value(f.Liste()->kaynakSatiri(r), ad).toString();
    return out;
  }
  // Answers the next file dialog with a file of the folder it starts in.
  void chooseFile(const QString& name, QString* startedIn = nullptr) {
    // The answer runs later, when the dialog opens, so startedIn must point to something that
    // still exists then. If another kind of dialog comes first it is rejected, and the test fails
    // on its missing file rather than choosing one by accident.
    host.answer([name, startedIn](QDialog* d) {
      auto* fd = qobject_cast<QFileDialog*>(d);
      if (!fd) return int(QDialog::Rejected);
      if (startedIn) *startedIn = fd->directory().absolutePath();
      fd->selectFile(fd->directory().filePath(name));
      return int(QDialog::Accepted);
    });
  }

  // Members are destroyed in reverse order, so the home declared first outlives the data module
  // that works in it.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  std::function<void(const QString&)> opened, previousOpener;
};

}  // namespace

// ---------------------------------------------------------------- periods

TEST_F(StdAnaliz, FirstOpeningShowsTodayAndRunsNothing) {
  auto f = form();
  EXPECT_EQ(f->SDTP1->date(), kWed);
  EXPECT_EQ(f->SDTP2->date(), kWed);
  EXPECT_FALSE(f->tDBG->Active());
  EXPECT_EQ(f->PC->currentWidget(), f->tabPivot);
  EXPECT_EQ(f->windowTitle(), "Analiz");
  ASSERT_EQ(f->DBLSubeSec->count(), 2);
  EXPECT_EQ(f->DBLSubeSec->itemText(1), "B - Sahil");
  EXPECT_EQ(f->DBLSubeSec->itemData(1).toInt(), 2);
}

TEST_F(StdAnaliz, QuickRangesFollowTheClock) {
  // dxBarButton3Click starts at the last Monday before today: Wednesday the 10th and Sunday the
  // 14th both give the 8th, while Monday the 8th goes back a full week to the 1st. The month case
  // uses February 2024 because a leap year must end on the 29th.
  struct Case {
    QDate today;
    void (TFStdAnaliz2::*button)();
    QDate first, last;
  } cases[] = {
      {QDate(2021, 3, 10), &TFStdAnaliz2::dxBarButton3Click, QDate(2021, 3, 8), QDate(2021, 3, 10)},
      {QDate(2021, 3, 8), &TFStdAnaliz2::dxBarButton3Click, QDate(2021, 3, 1), QDate(2021, 3, 8)},
      {QDate(2021, 3, 14), &TFStdAnaliz2::dxBarButton3Click, QDate(2021, 3, 8), QDate(2021, 3, 14)},
      {QDate(2024, 2, 10), &TFStdAnaliz2::dxBarButton6Click, QDate(2024, 2, 1), QDate(2024, 2, 29)},
      {QDate(2024, 2, 10), &TFStdAnaliz2::dxBarButton5Click, QDate(2024, 1, 1), QDate(2024, 12, 31)},
      {QDate(2024, 2, 10), &TFStdAnaliz2::mnuDatePeriodsClick, QDate(2024, 2, 10), QDate(2024, 2, 10)},
  };
  auto f = form();
  for (const Case& c : cases) {
    // The form is built once and the clock moves under it, so a button must read the date when
    // pressed and not keep the one from construction.
    Clock::set(QDateTime(c.today, QTime(12, 0)));
    (f.get()->*c.button)();
    EXPECT_EQ(f->SDTP1->date(), c.first) << c.today.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(f->SDTP2->date(), c.last) << c.today.toString(Qt::ISODate).toStdString();
  }
  EXPECT_FALSE(f->tDBG->Active()) << "a period button does not run the query";
  EXPECT_FALSE(f->dxBarButton3->isVisible());
}

// ---------------------------------------------------------------- the query's filter

TEST_F(StdAnaliz, PeriodAndBranchesMakeTheFilter) {
  auto f = form();
  // Only the start is changed; the end stays at the clock's day, the 10th. Rows 1 to 3 fall in the
  // period and branch A keeps the first two.
  f->SDTP1->setDate(QDate(2021, 3, 8));
  f->BESubeler->setText("A");
  f->dxbbFilterClick();
  EXPECT_EQ(f->tDBG->eFilter, "TARIH BETWEEN '2021-03-08 00:00:00' AND '2021-03-10 00:00:00' AND " + SubeFiltresi("A"));
  EXPECT_EQ(f->tDBG->RecordCount(), 2);
  EXPECT_EQ(f->mnuRecInfo->text(), "Kayıt : 2");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor ends";

  // Another branch: the condition is replaced, not added to the one before.
  f->BESubeler->setText("B");
  f->dxbbFilterClick();
  // Had the new condition been joined to the old one, no row could belong to both branches and the
  // count would be 0.
  EXPECT_EQ(f->tDBG->RecordCount(), 1);
}

TEST_F(StdAnaliz, WithoutADateFieldTheBranchConditionStandsAlone) {
  auto f = form({"ANALIZTID", "SUBEID", "AD", "TUTAR"});
  f->BESubeler->setText("A");
  f->dxbbFilterClick();
  EXPECT_EQ(f->tDBG->eFilter, SubeFiltresi("A"));
  // With no TARIH among the fields the period is left out, so row 4 from the 1st counts too,
  // although both dates still stand at the 10th.
  EXPECT_EQ(f->tDBG->RecordCount(), 3);
  f->dxbbFilterClick();
  EXPECT_EQ(f->tDBG->eFilter, SubeFiltresi("A")) << "a second run does not add it again";

  auto g = form({"ANALIZTID", "SUBEID", "AD", "TUTAR"});
  // A condition set before the first run belongs to the form's own query and must survive: the
  // branch condition is joined after it. Rows 1, 2 and 4 satisfy both.
  g->tDBG->eFilter = "TUTAR > 0";
  g->BESubeler->setText("A");
  g->dxbbFilterClick();
  EXPECT_EQ(g->tDBG->eFilter, "TUTAR > 0 AND " + SubeFiltresi("A"));
  EXPECT_EQ(g->tDBG->RecordCount(), 3);

  auto h = form({"ANALIZTID", "SUBEID", "AD", "TUTAR"});
  h->tDBG->eFilter = "TUTAR > 0";
  // None of these forms is shown, so the explicit hide is what sets this editor apart from those
  // above. If B were applied, its only row is negative and the count would be 0.
  h->BESubeler->setVisible(false);
  h->BESubeler->setText("B");
  h->dxbbFilterClick();
  EXPECT_EQ(h->tDBG->eFilter, "TUTAR > 0") << "a hidden branch editor adds nothing";
  EXPECT_EQ(h->tDBG->RecordCount(), 3);
}

TEST_F(StdAnaliz, AFailingQueryRaisesAndEndsTheWaitCursor) {
  auto f = form();
  f->tDBG->eTableName = "YOKTABLO";
  // The error has to reach the caller, and the wait cursor must still be taken off on that path,
  // or it would stay over the whole application.
  EXPECT_ANY_THROW(f->dxbbFilterClick());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(f->tDBG->Active());
}

// ---------------------------------------------------------------- detail list

TEST_F(StdAnaliz, DetailListFiltersTheTurkishWayAndSumsExactly) {
  auto f = form();
  // Starting at the 1st brings in row 4 as well, so all four rows reach the list.
  f->SDTP1->setDate(QDate(2021, 3, 1));
  f->dxbbFilterClick();
  f->PC->setCurrentWidget(f->TabDetay);
  ASSERT_EQ(f->DBG->model(), f->Liste());
  EXPECT_EQ(f->Liste()->rowCount(), 4);
  // The summary value keeps a decimal point, while the footer shows the same sum with the Turkish
  // comma.
  EXPECT_EQ(f->Liste()->summaries({{"TUTAR", GridSummaryKind::Sum, GridSummaryPosition::Footer, {}}}).value(0).toString(),
            "95.25");
  EXPECT_EQ(f->DBG->footerText("TUTAR"), "95,25");

  struct Case {
    FilterOperator op;
    QString value;
    QStringList names;
  } cases[] = {
      {FilterOperator::BeginsWith, "i", {"İpek"}},
      {FilterOperator::BeginsWith, "I", {"Irmak", "ılgaz"}},
      {FilterOperator::Like, "%K", {"İpek", "Irmak"}},
      {FilterOperator::Equal, "İPEK", {"İpek"}},
  };
  for (const Case& c : cases) {
    f->DBG->setFilter(FilterCriteria::makeGroup(FilterJoin::And, {FilterCriteria::condition("AD", c.op, {c.value})}));
    EXPECT_EQ(names(*f), c.names) << c.value.toStdString();
  }
  // Amounts compare as amounts: 0.1 + 0.2 is 0.3.
  f->DBG->setFilter(FilterCriteria::makeGroup(
      FilterJoin::And, {FilterCriteria::condition("TUTAR", FilterOperator::Between, {"0.1", "0.2"})}));
  // Both bounds belong to the range: the two rows found sit exactly on 0.1 and 0.2. The footer
  // then sums only the filtered rows.
  EXPECT_EQ(names(*f), QStringList({"İpek", "Irmak"}));
  EXPECT_EQ(f->DBG->footerText("TUTAR"), "0,30");

  f->DBG->clearFilter();
  f->DBG->setSortKeys({{"TUTAR", Qt::DescendingOrder}});
  EXPECT_EQ(names(*f), QStringList({"Ali", "Irmak", "İpek", "ılgaz"}));
  f->DBG->setGroupFields({"SUBEID"});
  // Branch 1 groups three rows, 0.10 + 0.20 + 100, and its raw value comes without a trailing
  // zero; branch 2 holds the single negative row.
  const GridGroupRows groups = f->Liste()->groupRows(
      {{"SUBEID"}, {Qt::AscendingOrder}, {}, {{"TUTAR", GridSummaryKind::Sum, GridSummaryPosition::GroupRow, {}}}});
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0].count, 3);
  EXPECT_EQ(groups[0].summaries.value(0).toString(), "100.3");
  EXPECT_EQ(groups[1].summaries.value(0).toString(), "-5.05");
}

// ---------------------------------------------------------------- export

TEST_F(StdAnaliz, ExportNamesAreSafeUniqueAndAfterThePage) {
  auto f = form();
  // The slash, colon and question mark cannot all stand in a file name, so each becomes an
  // underscore while the spaces stay.
  f->setWindowTitle("Kasa/Analiz: Mart?");
  QStringList files;
  opened = [&](const QString& p) { files << p; };
  f->dxbbFilterClick();
  // layout() is changed as a copy here and takes effect only through setLayout.
  PivotLayout l = f->DBPG->model()->layout();
  l.moveField("AD", PivotArea::Row);
  l.moveField("TUTAR", PivotArea::Data);
  f->DBPG->model()->setLayout(l);

  // The same page is exported twice, so the second file must take " (2)" instead of overwriting
  // the first. The list page adds "List" to the name, and its HTML export needs no number because
  // the extension already differs.
  f->BBAltBilgiClick();
  f->BBAltBilgiClick();
  f->PC->setCurrentWidget(f->TabDetay);
  f->BBAltBilgiClick();
  f->DisaAktar(TFStdAnaliz2::DisaAktarimTuru::Html);
  ASSERT_EQ(files.size(), 4);
  const QString folder = f->DisaAktarimKlasoru();
  EXPECT_EQ(files[0], QDir(folder).filePath("Kasa_Analiz_ Mart_.xlsx"));
  EXPECT_EQ(files[1], QDir(folder).filePath("Kasa_Analiz_ Mart_ (2).xlsx"));
  EXPECT_EQ(files[2], QDir(folder).filePath("Kasa_Analiz_ Mart_List.xlsx"));
  EXPECT_EQ(files[3], QDir(folder).filePath("Kasa_Analiz_ Mart_List.html"));
  for (const QString& p : files) EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
  QFile html(files[3]);
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  // The period is the single day of the 10th, so ılgaz is the only row; its dotless first letter
  // also shows that the file is written as UTF-8.
  EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains("ılgaz"));
}

// ---------------------------------------------------------------- layouts

TEST_F(StdAnaliz, PivotAndListLayoutsAreSavedAndRestored) {
  auto f = form();
  // The object name becomes the folder name under Cross and CrossList, so it must be set before a
  // layout is saved.
  f->setObjectName("FDENEMEANALIZ");
  f->SDTP1->setDate(QDate(2021, 3, 1));
  f->dxbbFilterClick();
  PivotLayout l = f->DBPG->model()->layout();
  l.moveField("AD", PivotArea::Row);
  l.moveField("TUTAR", PivotArea::Data);
  f->DBPG->model()->setLayout(l);

  // Answers are used in the order the dialogs appear: first the question whether to save, then the
  // file dialog.
  host.answer(TFConfirmMsgForm::mrYes);
  QString startedIn;
  chooseFile("ad.ini", &startedIn);
  f->BBGFilitreClick();
  EXPECT_EQ(QDir(startedIn), QDir(home.file("Cross/FDENEMEANALIZ")));
  EXPECT_TRUE(QFile::exists(home.file("Cross/FDENEMEANALIZ/ad.ini")));

  // Saving over it asks; "No" keeps the old file.
  PivotLayout other = l;
  // The layout on screen now differs from the saved one, with AD in the columns. Loading ad.ini
  // below can bring AD back to the rows only if the refused save left the file alone.
  other.moveField("AD", PivotArea::Column);
  f->DBPG->model()->setLayout(other);
  host.answer(TFConfirmMsgForm::mrYes);
  chooseFile("ad.ini");
  host.answer(TFConfirmMsgForm::mrNo);
  f->BBGFilitreClick();
  EXPECT_TRUE(host.texts().last().contains("ad.ini Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"))
      << host.texts().last().toStdString();

  chooseFile("ad.ini");
  f->dxBarButton7Click();
  EXPECT_EQ(f->DBPG->model()->layout().fieldsIn(PivotArea::Row), QStringList({"AD"}));
  EXPECT_EQ(f->DBPG->model()->layout().fieldsIn(PivotArea::Data), QStringList({"TUTAR"}));

  // The list: its columns, sort and filter go to the list folder.
  f->PC->setCurrentWidget(f->TabDetay);
  f->DBG->setSortKeys({{"AD", Qt::AscendingOrder}});
  f->DBG->setFilter(FilterCriteria::makeGroup(FilterJoin::And, {FilterCriteria::condition("AD", FilterOperator::BeginsWith, {"i"})}));
  host.answer(TFConfirmMsgForm::mrYes);
  chooseFile("liste.ini", &startedIn);
  f->BBGFilitreClick();
  EXPECT_EQ(QDir(startedIn), QDir(home.file("CrossList/FDENEMEANALIZ")));
  // The sort and filter are wiped and all four rows are back before loading, so what is found
  // afterwards can only come from the file.
  f->DBG->clearFilter();
  f->DBG->setSortKeys({});
  EXPECT_EQ(f->Liste()->rowCount(), 4);
  chooseFile("liste.ini");
  f->dxBarButton7Click();
  EXPECT_EQ(names(*f), QStringList({"İpek"}));
  EXPECT_EQ(f->DBG->sortKeys().value(0).field, "AD");

  // A cancelled dialog stores nothing.
  host.answer(TFConfirmMsgForm::mrYes);
  host.answer(int(QDialog::Rejected));
  f->BBGFilitreClick();
  EXPECT_EQ(QDir(home.file("CrossList/FDENEMEANALIZ")).entryList(QDir::Files), QStringList({"liste.ini"}));
}

// ---------------------------------------------------------------- printing

TEST_F(StdAnaliz, ThePivotPrintsThroughThePrinterBackend) {
  auto f = form();
  f->setWindowTitle("Şube Analizi");
  // This text is shared by the whole process and should appear on the printed page; it is cleared
  // after the click so that later tests do not print it.
  RaporKosullari = "Mart 2021";
  f->SDTP1->setDate(QDate(2021, 3, 1));
  f->dxbbFilterClick();
  PivotLayout l = f->DBPG->model()->layout();
  l.moveField("AD", PivotArea::Row);
  l.moveField("TUTAR", PivotArea::Data);
  f->DBPG->model()->setLayout(l);

  PdfFilePrinterBackend printer(home.file("pdf"));
  QDir().mkpath(home.file("pdf"));
  QString pageText;
  int pages = 0;
  // This runs inside BBGruplamaClick while the preview is open, so the locals it captures are
  // still alive. printWithDialog opens a second dialog from within, which takes the next queued
  // answer.
  host.answer([&](QDialog* d) {
    auto* preview = qobject_cast<rpt::ReportPreview*>(d);
    if (!preview) return int(QDialog::Rejected);
    pages = preview->pageCount();
    QString error;
    EXPECT_TRUE(preview->exportTo("txt", home.file("pdf/onizleme.txt"), &error)) << error.toStdString();
    preview->printWithDialog();
    return int(QDialog::Accepted);
  });
  host.answer(int(QDialog::Accepted));  // the print dialog
  f->BBGruplamaClick();
  RaporKosullari.clear();
  EXPECT_EQ(pages, 1);
  QFile txt(home.file("pdf/onizleme.txt"));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(txt.readAll());
  // 95,25 is the grand total and -5,05 the amount of ılgaz, so both the total and a single row are
  // checked on the page.
  for (const char* s : {"Şube Analizi", "Mart 2021", "Toplam", "95,25", "ılgaz", "-5,05"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
  ASSERT_EQ(printer.files().size(), 1);
  QProcess p;
  // Reads the text back out of the PDF, with "-" sending it to standard output. The pdftotext
  // program must be installed, or the wait below fails.
  p.start("pdftotext", {printer.files().first(), "-"});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("95,25"));
}

// ---------------------------------------------------------------- keyboard

TEST_F(StdAnaliz, DatesTypedAndEnterRunTheQueryEscapeCloses) {
  auto f = form();
  f->show();
  f->activateWindow();
  // Focus moves and key presses need an active window, so the test cannot go on before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  f->SDTP1->setFocus();
  // Down lowers the section that is current. With the day chosen, two presses go from the 10th to
  // the 8th.
  f->SDTP1->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(f->SDTP1, Qt::Key_Down);
  QTest::keyClick(f->SDTP1, Qt::Key_Down);
  // Enter in the first date only moves on to the second; Enter there runs the query. The key goes
  // to whichever widget holds the focus, as it would for a user.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(f->SDTP1->date(), QDate(2021, 3, 8));
  EXPECT_TRUE(f->SDTP2->hasFocus());
  EXPECT_FALSE(f->tDBG->Active());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(f->tDBG->Active());
  EXPECT_EQ(f->tDBG->RecordCount(), 3);

  f->btnTasarla->click();
  EXPECT_TRUE(f->DBPG->isCustomizationVisible());
  f->btnTasarla->click();
  EXPECT_FALSE(f->DBPG->isCustomizationVisible());

  f->SDTP2->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->result(), int(QDialog::Rejected));
}

TEST_F(StdAnaliz, AnotherBranchChoiceClosesTheQuery) {
  // The service table is shared and the replacement captures locals of this test, so the earlier
  // function has to be put back before the test ends.
  auto previous = Later().KodSecimFormu;
  QStringList offered;
  Later().KodSecimFormu = [&](const QStringList& items, QList<bool>& ticked) {
    offered = items;
    // Ticks follow the order of the offered items, so this picks the second branch alone.
    ticked = {false, true};
    return true;
  };
  auto f = form();
  f->SDTP1->setDate(QDate(2021, 3, 1));
  // The editor holds the codes with a comma on both sides, the same form in which the choice is
  // written back.
  f->BESubeler->setText(",A,");
  f->dxbbFilterClick();
  EXPECT_EQ(f->tDBG->RecordCount(), 3);
  f->BESubelerButton->click();
  Later().KodSecimFormu = previous;
  EXPECT_EQ(offered, QStringList({"A Merkez", "B Sahil"}));
  EXPECT_EQ(f->BESubeler->text(), ",B,");
  EXPECT_FALSE(f->tDBG->Active()) << "the user runs the query again";
  EXPECT_EQ(f->mnuRecInfo->text(), "Kayıt : 0");
  f->dxbbFilterClick();
  EXPECT_EQ(f->tDBG->RecordCount(), 1);
}
