// The card transaction analysis on the demo front office: money rows of the desk's pseudo
// stay for a period, checked against SQL sums, drilled into, charted, exported and with
// its layout saved and restored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QMainWindow>
#include "core/msg/ConfirmMsgForm.h"
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QLabel>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "platform/decimal/Para.h"
#include "desk/GisemoAnaliz.h"
#include "forms/analysis/AnalizListesi.h"
#include "forms/analysis/AnalizSatirlari.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Clock.h"
#include "platform/pivot/PivotChartView.h"
#include "platform/pivot/PivotLayout.h"
#include "platform/pivot/PivotView.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// A Wednesday, so that "this week" starts on Monday 8 March and covers three days up to today.
const QDate kWed(2021, 3, 10);

// Each test gets a new home with the same small set of card movements and a clock that stands
// still. Dialogs are answered by the scripted host, which also keeps the texts they showed.
class Analiz : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before a form is created, because the form takes its opening dates from the clock.
    Clock::set(QDateTime(kWed, QTime(18, 0)));
    const QString db = home.companyDb();
    // The desk's stay and another room's stay, with a card each.
    SqlExec(db, "INSERT INTO RES (KNO, DURUM, ODANO, CITARIHI) VALUES (1,'I','GISEMO','2021-01-01 00:00:00'),"
                "(2,'I','101','2021-03-01 00:00:00')");
    SqlExec(db, "INSERT INTO REZKISI (REZKISIID, KNO, MKARTNO, AD, SOYAD, KTIPI, CI, CITARIHI) VALUES "
                "(10,1,'1001','Ayşe','Yılmaz','Normal',1,'2021-03-08 10:00:00'),"
                "(11,1,'1002','Mehmet','Kaya','Çocuk',1,'2021-03-09 11:00:00'),"
                "(20,2,'5001','Otel','Misafiri','Normal',1,'2021-03-01 12:00:00')");
    // Loads are negative, the card fee and refunds positive.
    SqlExec(db, "INSERT INTO FOLYOISL (FOLYONO, ILKKNO, RECID, DEPT, GELIRGRUBU, TARIH, SAAT, IADE, BORC, ENO, NOTE) VALUES "
                "(1,1,10,'90','', '2021-03-08 00:00:00','10:01:00','',-100.10,'1001','Para Yükleme'),"
                "(1,1,10,'07','12','2021-03-08 00:00:00','10:01:05','',10,'1001','Kart Ücreti'),"
                "(1,1,11,'91','', '2021-03-08 00:00:00','12:30:00','',-50.05,'1002','Para Yükleme'),"
                "(1,1,11,'91','', '2021-03-09 00:00:00','09:00:00','',-0.10,'1002','Para Yükleme'),"
                "(1,1,11,'91','', '2021-03-09 00:00:00','09:05:00','',-0.20,'1002','Para Yükleme'),"
                "(1,1,10,'90','', '2021-03-10 00:00:00','17:00:00','E',20.35,'1001','Para İadesi'),"
                "(1,1,10,'90','', '2021-03-07 00:00:00','17:00:00','',-999,'1001','Önceki hafta'),"
                "(2,2,20,'90','', '2021-03-09 00:00:00','08:00:00','',-777,'5001','Başka oda')");
    sdm->DataModuleCreate();
  }
  // Both the clock and the file opener are shared by the whole process. The spreadsheet test
  // installs an opener that refers to one of its local variables, which would dangle if it stayed
  // in place.
  void TearDown() override {
    Clock::set({});
    TFStdAnaliz2::DosyaAcici = previousOpener;
  }

  // The form after "Bu Hafta" and "Raporla".
  std::unique_ptr<TFGisemoAnaliz> run() {
    auto f = std::make_unique<TFGisemoAnaliz>();
    // Showing the form sets both dates to today, so the week has to be chosen after this; chosen
    // earlier, it would be overwritten.
    f->show();
    f->dxBarButton3Click();
    f->dxbbFilterClick();
    return f;
  }
  // Sums the desk's room over 8 to 10 March, narrowed by an optional condition. The raw unit of
  // Para is a hundredth of a cent: -120.10 is -12010 cents and -1201000 raw. Without matching rows
  // SQL gives NULL, which becomes zero here.
  Para sqlSum(const QString& where) {
    // Cents added as integers: the expected value never passes through a double sum.
    const QVariant cents = SqlValue(home.companyDb(),
                                    "SELECT SUM(CAST(ROUND(F.BORC*100) AS INTEGER)) FROM FOLYOISL F JOIN RES R ON "
                                    "R.KNO=F.FOLYONO WHERE R.ODANO='GISEMO' AND F.TARIH BETWEEN '2021-03-08 00:00:00' "
                                    "AND '2021-03-10 00:00:00'" + (where.isEmpty() ? QString() : " AND " + where));
    return Para::fromRaw(cents.toLongLong() * 100);
  }
  // A value that cannot be converted becomes raw -1, which is less than a cent and so cannot equal
  // a sum of whole cents by chance.
  static Para para(const QVariant& v) { return Para::fromVariant(v).value_or(Para::fromRaw(-1)); }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  // Copied when the fixture is constructed, before a test body can replace the opener.
  std::function<void(const QString&)> previousOpener = TFStdAnaliz2::DosyaAcici;
};

}  // namespace

TEST_F(Analiz, OpensOnTodayWithTheDesignedPivot) {
  TFGisemoAnaliz f;
  // A date far from today, so the checks below show that opening the form resets it.
  f.SDTP1->setDate(QDate(2000, 1, 1));
  f.show();
  EXPECT_EQ(f.SDTP1->date(), kWed);
  EXPECT_EQ(f.SDTP2->date(), kWed);
  EXPECT_EQ(f.windowTitle(), "Gisemo Analiz");
  const PivotLayout& l = f.DBPG->model()->layout();
  EXPECT_EQ(l.fieldsIn(PivotArea::Row), QStringList({"TARIH", "AD", "SOYAD"}));
  EXPECT_EQ(l.fieldsIn(PivotArea::Column), QStringList({"KTIPI"}));
  EXPECT_EQ(l.fieldsIn(PivotArea::Data), QStringList({"BORC"}));
  EXPECT_TRUE(l.field("BORC")->caption.contains("yükleme")) << "the caption says what a negative amount is";
  EXPECT_EQ(l.fields().size(), 30);
}

TEST_F(Analiz, PivotTotalsAgreeWithSqlPerDepartmentAndDay) {
  auto f = run();
  EXPECT_EQ(f->SDTP1->date(), QDate(2021, 3, 8));
  // Eight rows were inserted. The one of -999 is dated 7 March, before the week, and the one of
  // -777 belongs to room 101, which leaves six.
  EXPECT_EQ(f->tDBG->RecordCount(), 6) << "the week's rows of the desk's room only";
  EXPECT_FALSE(f->tDBG->CommandText.contains("*"));
  f->mnuShowSQLClick();
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().last().contains("FROM QFOLYOISL AS F, REZKISI AS RK, RES AS R")) << host.texts().last().toStdString();
  EXPECT_TRUE(host.texts().last().contains("F.TARIH BETWEEN '2021-03-08 00:00:00' AND '2021-03-10 00:00:00'"));
  EXPECT_EQ(f->Satirlar().fieldCount(), 30);

  // This is a copy, so the moves take effect only with setLayout. With just the department down
  // and the day across, a pivot cell corresponds to one simple SQL condition.
  PivotLayout l = f->DBPG->model()->layout();
  l.moveField("TARIH", PivotArea::Column);
  l.moveField("AD", PivotArea::Hidden);
  l.moveField("SOYAD", PivotArea::Hidden);
  l.moveField("KTIPI", PivotArea::Hidden);
  l.moveField("DEPT", PivotArea::Row);
  f->DBPG->model()->setLayout(l);
  const PivotEngine& e = f->DBPG->model()->engine();
  int checked = 0;
  for (int r = 0; r < e.nodes(PivotArea::Row).size(); ++r)
    for (int c = 0; c < e.nodes(PivotArea::Column).size(); ++c) {
      // A total has an empty path on its axis and so adds no condition. The same loop therefore
      // checks the inner cells, the row and column totals and the grand total.
      const QStringList rp = e.nodePath(PivotArea::Row, r), cp = e.nodePath(PivotArea::Column, c);
      QStringList where;
      if (!rp.isEmpty()) where << "F.DEPT='" + rp.first() + "'";
      if (!cp.isEmpty()) where << "F.TARIH='" + cp.first() + " 00:00:00'";
      const Para expected = sqlSum(where.join(" AND "));
      // A pair without rows has no value in the pivot, such as department 07 on 9 March. SQL must
      // then find nothing to add up either.
      if (!e.hasValue(r, c, 0)) {
        EXPECT_TRUE(expected.isZero()) << rp.join("/").toStdString() << " " << cp.join("/").toStdString();
        continue;
      }
      EXPECT_EQ(para(e.value(r, c, 0)), expected) << rp.join("/").toStdString() << " " << cp.join("/").toStdString();
      ++checked;
    }
  // Keeps the loop from passing without having compared anything. The rows above give twelve
  // filled cells: eight for the three departments with their totals, and four in the total row.
  EXPECT_GE(checked, 8);
  // Node 0 on both axes is the grand total: -100.10 + 10 - 50.05 - 0.10 - 0.20 + 20.35 = -120.10.
  EXPECT_EQ(para(e.value(0, 0, 0)), *Para::parse(u"-120.10"));
}

TEST_F(Analiz, ACellDrillsDownToItsRowsInTheDetailList) {
  auto f = run();
  PivotLayout l = f->DBPG->model()->layout();
  l.moveField("AD", PivotArea::Hidden);
  l.moveField("SOYAD", PivotArea::Hidden);
  l.moveField("KTIPI", PivotArea::Hidden);
  l.moveField("DEPT", PivotArea::Column);
  f->DBPG->model()->setLayout(l);
  PivotModel* m = f->DBPG->model();
  // The value of department 91 on 8 March: one load.
  QModelIndex cell;
  // The loop looks for the row of 2021-03-09 under department 91. Two loads fall there, -0.10 and
  // -0.20, which gives the -0,30 expected below. Headers and totals are skipped, since a total can
  // show the same amount.
  for (int r = 0; r < m->rowCount() && !cell.isValid(); ++r)
    for (int c = 0; c < m->columnCount(); ++c) {
      const PivotGrid::Cell g = m->grid().cell(r, c);
      if (g.type != PivotGrid::CellType::Value || g.total != PivotGrid::Total::None) continue;
      if (m->engine().nodePath(PivotArea::Row, g.rowNode) == QStringList({"2021-03-09"}) &&
          m->engine().nodePath(PivotArea::Column, g.columnNode) == QStringList({"91"}))
        cell = m->index(r, c);
    }
  ASSERT_TRUE(cell.isValid());
  EXPECT_EQ(cell.data().toString(), "-0,30");
  f->DBPG->table()->setFocus();
  // The Return key acts on the current cell, so the cell is made current before the key is sent.
  f->DBPG->table()->setCurrentIndex(cell);
  QTest::keyClick(f->DBPG->table(), Qt::Key_Return);
  EXPECT_EQ(f->PC->currentWidget(), f->TabDetay);
  ASSERT_EQ(f->Liste()->rowCount(), 2);
  // The list is limited to the rows behind the cell and the label says so. Its footer must give
  // the same sum as the cell.
  EXPECT_TRUE(f->Liste()->Sinirli());
  EXPECT_EQ(f->DBG->footerText("BORC"), "-0,30");
  EXPECT_TRUE(f->lblDetaySiniri->isVisible());
  // Lifts the limit: the list returns to the six rows of the query and its footer to the grand
  // total.
  f->btnTumKayitlar->click();
  EXPECT_EQ(f->Liste()->rowCount(), 6);
  EXPECT_EQ(f->DBG->footerText("BORC"), "-120,10");
}

TEST_F(Analiz, TheChartShowsThePivotOffscreen) {
  auto f = run();
  // The chart gets the pivot's model when its tab is first opened, so there is nothing to draw
  // before that.
  EXPECT_EQ(f->DBC->model(), nullptr) << "bound on its first visit";
  f->PC->setCurrentWidget(f->tabGrafik);
  ASSERT_EQ(f->DBC->model(), f->DBPG->model());
  EXPECT_EQ(f->DBC->kind(), PivotChartKind::StackedColumn);
  // By character code "Ç" would come after "N"; Turkish sorting puts it first.
  EXPECT_EQ(f->DBC->seriesNames(), QStringList({"Çocuk", "Normal"})) << "Turkish order";
  EXPECT_FALSE(f->DBC->categories().isEmpty());
  const QImage img = f->DBC->renderImage(QSize(640, 400));
  ASSERT_FALSE(img.isNull());
  int coloured = 0;
  // Looks at every fourth pixel in both directions, 16000 in all. White, grey and black have no
  // saturation, so background, axes and plain text do not count and coloured areas do.
  for (int y = 0; y < img.height(); y += 4)
    for (int x = 0; x < img.width(); x += 4) {
      const QColor c = img.pixelColor(x, y);
      if (c.saturation() > 80) ++coloured;
    }
  EXPECT_GT(coloured, 50) << "columns were drawn";
}

TEST_F(Analiz, TheLayoutIsSavedAndRestored) {
  auto f = run();
  // The object name decides the folder of the saved layouts, so the second form below is given the
  // same one.
  f->setObjectName("FGISEMOANALIZ");
  PivotLayout l = f->DBPG->model()->layout();
  l.moveField("AD", PivotArea::Hidden);
  // AD is already hidden, so position 1 puts DEPADI between TARIH and SOYAD. The count on BORC
  // adds a change that is not about field positions.
  l.moveField("DEPADI", PivotArea::Row, 1);
  l.field("BORC")->aggregate = PivotAggregate::Count;
  f->DBPG->model()->setLayout(l);
  const PivotLayout saved = f->DBPG->model()->layout();
  // Answers are used in the order they are queued: first the confirmation, then the file dialog.
  // They must be in place before the click, which runs both dialogs.
  host.answer(TFConfirmMsgForm::mrYes);
  host.answer([](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    fd->selectFile(fd->directory().filePath("departman.ini"));
    return int(QDialog::Accepted);
  });
  f->BBGFilitreClick();
  ASSERT_TRUE(QFile::exists(home.file("Cross/FGISEMOANALIZ/departman.ini")));

  auto g = run();
  g->setObjectName("FGISEMOANALIZ");
  // A new form starts with a different layout, so the equality after loading can come only from
  // the file.
  EXPECT_NE(g->DBPG->model()->layout(), saved);
  host.answer([](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    fd->selectFile(fd->directory().filePath("departman.ini"));
    return int(QDialog::Accepted);
  });
  g->dxBarButton7Click();
  EXPECT_EQ(g->DBPG->model()->layout(), saved);
  EXPECT_EQ(g->DBPG->model()->layout().fieldsIn(PivotArea::Row), QStringList({"TARIH", "DEPADI", "SOYAD"}));
}

TEST_F(Analiz, ThePivotGoesToASpreadsheet) {
  QStringList opened;
  // Records the path instead of handing the workbook to a desktop program.
  TFStdAnaliz2::DosyaAcici = [&](const QString& p) { opened << p; };
  auto f = run();
  PivotLayout l = f->DBPG->model()->layout();
  l.moveField("AD", PivotArea::Hidden);
  l.moveField("SOYAD", PivotArea::Hidden);
  f->DBPG->model()->setLayout(l);
  f->BBAltBilgiClick();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened.first().endsWith("/Gisemo Analiz.xlsx")) << opened.first().toStdString();
  // Read back with a stock tool: the sheet holds the grand total as a number.
  QProcess py;
  // An .xlsx file is a zip archive of XML parts. Texts may be stored in the sheet or in the shared
  // strings, so both are printed and searched together.
  py.start("/usr/bin/python3", {"-c",
                                "import sys,zipfile\n"
                                "z=zipfile.ZipFile(sys.argv[1])\n"
                                "for n in z.namelist():\n"
                                "  if n.startswith('xl/worksheets/') or n == 'xl/sharedStrings.xml':\n"
                                "    print(z.read(n).decode())\n",
                                opened.first()});
  ASSERT_TRUE(py.waitForFinished(20000));
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  const QString xml = QString::fromUtf8(py.readAllStandardOutput());
  // A numeric cell is stored with a point and without the trailing zero, whatever the screen
  // shows. A total written as text would not match.
  EXPECT_TRUE(xml.contains("<v>-120.1</v>")) << xml.left(3000).toStdString();
  EXPECT_TRUE(xml.contains("Toplam"));
  EXPECT_TRUE(xml.contains("Çocuk"));
}

TEST_F(Analiz, TheRoomComesFromTheDesksSetting) {
  // Written before the form runs its query. Room 101 has one movement within the week, the -777 on
  // 9 March.
  ConfigYaz("Gisemo", "Gisemo Oda No", "101");
  auto f = run();
  ASSERT_EQ(f->tDBG->RecordCount(), 1);
  EXPECT_EQ(f->tDBG->FieldByName("NOTE")->AsString(), "Başka oda");
  // A room code is data: quoted, never SQL.
  EXPECT_TRUE(TFGisemoAnaliz::SorguMetni(kWed, kWed, "O'1").contains("R.ODANO='O''1'"));
  // If this were pasted in as SQL, the condition would hold for every room. As a quoted value it
  // names a room that does not exist, so no rows come back. The second click also shows that the
  // setting is read again for each query.
  ConfigYaz("Gisemo", "Gisemo Oda No", "X' OR '1'='1");
  f->dxbbFilterClick();
  EXPECT_EQ(f->tDBG->RecordCount(), 0);
}

TEST_F(Analiz, AFailedQueryRaisesInsteadOfShowingNoRows) {
  // The form's query reads this view, so dropping it makes the query fail while the other tables
  // stay intact.
  SqlExec(home.companyDb(), "DROP VIEW QFOLYOISL");
  TFGisemoAnaliz f;
  EXPECT_ANY_THROW(f.dxbbFilterClick());
  // The wait cursor must be removed on the error path too, or the application would keep showing
  // it after the exception.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(f.Liste()->rowCount(), 0);
}

TEST_F(Analiz, TheMenuOpensItByName) {
  QMainWindow mw;
  mw.setObjectName("FAnaTest");
  // The host is a global pointer to a local window. It is reset below, before the assertion that
  // can leave the test early, so it does not outlive the window.
  SetFormTabHost(&mw);
  QPointer<QWidget> ref;
  sdm->UserG = "KASA";
  // The form is opened through the rights check, which finds the group's row by the form's title.
  // LISTE=1 grants it the listing.
  SqlExec(home.companyDb(), "INSERT INTO USERD (KODU,FORM,LISTE,YENILE) VALUES ('KASA','Gisemo Analiz',1,1)");
  // Rights are cached, so the cache is emptied for the new row to be seen, and again afterwards so
  // that the KASA rights do not reach later tests.
  YetkiHafizaTemizle();
  FormAc("TFGisemoAnaliz", ref);
  YetkiHafizaTemizle();
  SetFormTabHost(nullptr);
  ASSERT_TRUE(ref) << host.texts().join("\n").toStdString();
  EXPECT_TRUE(qobject_cast<TFGisemoAnaliz*>(ref.data()));
  EXPECT_EQ(qobject_cast<TFGisemoAnaliz*>(ref.data())->SDTP1->date(), kWed);
  // Deleted here, while the main window and the data module still exist.
  delete ref.data();
}
