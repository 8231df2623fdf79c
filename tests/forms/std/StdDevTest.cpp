// The standard list form on a company database: its FORMLAR row, show, rights, server-side
// filtering and sorting, tabs, layouts, and the record actions driven by their keys, with
// the effects read back through a second connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/FieldBinder.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/GridStilleri.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/rights/Rights.h"
#include "core/sql/SqlLiterals.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Clock.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/TempHome.h"
#include "tests/support/YazilanMetinler.h"

namespace {

// The questions about saving, cancelling and the counter take these values, while the delete and
// table repair questions take QMessageBox::Yes and No. A test has to queue the kind that its
// question expects.
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// A list of cards with a record page of two edits, as a concrete form designs it.
class TFKartListe : public TFStdDev {
  Q_OBJECT
 public:
  // Controls on Panel3 are what makes the form keep its record page; TFDuzListe leaves the panel
  // empty and loses it. The object name lblKod matters too, because the ETIKETLER column of
  // FORMLAR addresses a label by it.
  TFKartListe() {
    setWindowTitle(QStringLiteral("Kart Listesi"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
    auto* lay = new QVBoxLayout(Panel3);
    lblKod = new QLabel(QStringLiteral("Kod"), Panel3);
    lblKod->setObjectName(QStringLiteral("lblKod"));
    edKODU = new QLineEdit(Panel3);
    edKODU->setObjectName(QStringLiteral("edKODU"));
    edADI = new QLineEdit(Panel3);
    edADI->setObjectName(QStringLiteral("edADI"));
    lay->addWidget(lblKod);
    lay->addWidget(edKODU);
    lay->addWidget(edADI);
    binder = new FieldBinder(tDBG, this);
    binder->bind(edKODU, QStringLiteral("KODU"));
    binder->bind(edADI, QStringLiteral("ADI"));
  }
  QLabel* lblKod;
  QLineEdit *edKODU, *edADI;
  FieldBinder* binder;
};

// A plain list: nothing designed on the record page, so the list itself is edited.
class TFDuzListe : public TFStdDev {
  Q_OBJECT
 public:
  TFDuzListe() {
    // On a first opening the title goes into the caption columns of FORMLAR, and the tests grant
    // rights under this same text. Changing it here means changing the grants as well.
    setWindowTitle(QStringLiteral("Düz Liste"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

// A list on a table whose key the engine makes.
class TFOtoListe : public TFStdDev {
  Q_OBJECT
 public:
  // OTOKART is not among the tables SetUp makes: a test that opens this form creates the table and
  // registers the form first.
  TFOtoListe() {
    setWindowTitle(QStringLiteral("Oto Liste"));
    tDBG->eTableName = QStringLiteral("OTOKART");
    tDBG->eOrder = QStringLiteral("OTOID");
  }
};

class StdDev : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    // The foreign key is what makes the server refuse to delete card 2, which has a movement; the
    // other four cards can go.
    SqlExec(db(), QStringLiteral("CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, KARTID INTEGER REFERENCES KART(KARTID))"));
    // The values are chosen for the filters. K1, K2 and K5 lie in March 2026, K3 in February, and
    // K4 has neither amount nor date. K5 stands at 23:00 on the last day of its month, which
    // catches a range that ends at midnight when that day begins.
    SqlExec(db(), QString::fromUtf8("INSERT INTO KART VALUES (1,'K1','Işık',10,'2026-03-15 14:30:00'),"
                                    "(2,'K2','Çınar',20.5,'2026-03-01 00:00:00'),(3,'K3','Ayşe',12.99,'2026-02-10 09:00:00'),"
                                    "(4,'K4','Zeki',NULL,NULL),(5,'K5','Ali',7,'2026-03-31 23:00:00')"));
    SqlExec(db(), QStringLiteral("INSERT INTO HAREKET VALUES (1, 2)"));
    FormKaydet<TFKartListe>();
    FormKaydet<TFDuzListe>();
  }
  // SecimSonucu carries a chosen key out of a form; emptied here, it cannot satisfy the check of a
  // later test.
  void TearDown() override {
    StdDevFixture::TearDown();
    SecimSonucu.clear();
  }
  // Walks by row number and not with First and Next, so looking at the list asks for no move of
  // the current record. An empty list gives an empty result.
  static QStringList kodlar(TFStdDev* f) {
    QStringList out;
    TDDSet* ds = f->tGrid;
    for (int r = 0; r < ds->RecordCount(); ++r) out << ds->RowValue(r, ds->FieldByName("KODU")->Index()).toString();
    return out;
  }
};

// ---------------------------------------------------------------- definition row

TEST_F(StdDev, FirstOpeningCreatesTheFormRowAndLaterOnesReadIt) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FKARTLISTE'"), 1);
  EXPECT_EQ(SqlValue(db(), "SELECT TASARIMAKTIF FROM FORMLAR WHERE FORMADI='FKARTLISTE'").toInt(), 1);
  for (const char* c : {"CAPTION", "LBASLIK", "KBASLIK", "DBASLIK"})
    EXPECT_EQ(SqlValue(db(), QStringLiteral("SELECT %1 FROM FORMLAR WHERE FORMADI='FKARTLISTE'").arg(c)).toString(), "Kart Listesi")
        << c;
  // IFNULL lets a null and an empty text both count as no date field.
  EXPECT_EQ(SqlValue(db(), "SELECT IFNULL(TARIHALANI,'') FROM FORMLAR WHERE FORMADI='FKARTLISTE'").toString(), "");
  EXPECT_EQ(SqlValue(db(), "SELECT MAXKAYIT FROM FORMLAR WHERE FORMADI='FKARTLISTE'").toInt(), 1000);
  EXPECT_EQ(f->mnuFormCaption->text(), "Kart Listesi");
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2", "K3", "K4", "K5"}));
  EXPECT_EQ(f->mnuRecInfo->text(), "1 / 5");
  // Nothing designed on the detail page: it is gone; the record page stays with its edits.
  EXPECT_EQ(f->TSD, nullptr);
  EXPECT_NE(f->TSR, nullptr);
  tus(f, Qt::Key_Escape);  // hidden, kept in memory
  EXPECT_FALSE(f->isVisible());
  // A hidden form could be shown again as it is; deleting it makes the next opening build a new
  // one, which has to read the changed row.
  delete f;

  // A second opening reads the row; a changed row acts.
  SqlExec(db(), QString::fromUtf8("UPDATE FORMLAR SET LBASLIK='Kartlar', ETIKETLER='lblKod=Kart Kodu;YOK=x;son=y', "
                                  "ZORUNLUALAN='KODU,ADI,', WIDTH=640, HEIGHT=90 WHERE FORMADI='FKARTLISTE'"));
  f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM FORMLAR"), 1);
  EXPECT_EQ(f->mnuFormCaption->text(), "Kartlar");
  // ETIKETLER holds name=text pairs parted by semicolons. lblKod finds its label, while YOK and
  // son name no control of this form and have to be passed over.
  EXPECT_EQ(f->lblKod->text(), "Kart Kodu");
  EXPECT_EQ(f->width(), 640);
  EXPECT_NE(f->height(), 90);  // 100 or less leaves the designed size
  // ZORUNLUALAN is a list with a comma after each name, so the text ends in one; TUTAR is not in
  // it and stays optional.
  EXPECT_TRUE(f->tGrid->FieldByName("KODU")->Required);
  EXPECT_TRUE(f->tGrid->FieldByName("ADI")->Required);
  EXPECT_FALSE(f->tGrid->FieldByName("TUTAR")->Required);
}

TEST_F(StdDev, LongDesignedValuesAreCutToTheirColumns) {
  QPointer<TFKartListe> ref;
  // The form is registered again under its own name with another factory, so that oversized values
  // are in place before the first opening writes them to FORMLAR.
  FormKaydet(QStringLiteral("TFKartListe"), [] {
    auto* f = new TFKartListe;
    // This starts with 10 characters and grows by 15 a turn: after 13 turns it has 205. The stored
    // 150 hold ten whole conditions, 145 characters, and the beginning of the next AND.
    QString filter = QStringLiteral("KARTID > 0");
    while (filter.size() < 200) filter += QStringLiteral(" AND KARTID > 0");
    f->tDBG->eFilter = filter;
    f->tDBG->eOrder = QStringLiteral("KODU,ADI,TUTAR DESC");
    f->setWindowTitle(QString(120, QLatin1Char('X')));
    return static_cast<QWidget*>(f);
  });
  QPointer<QWidget> w;
  FormAc(QStringLiteral("TFKartListe"), w);
  ASSERT_TRUE(w);
  EXPECT_EQ(SqlValue(db(), "SELECT LENGTH(EFILTER) FROM FORMLAR").toInt(), 150);
  // The designed order has 19 characters and 15 are kept, which ends just behind the space and
  // drops DESC.
  EXPECT_EQ(SqlValue(db(), "SELECT EORDER FROM FORMLAR").toString(), "KODU,ADI,TUTAR ");
  EXPECT_EQ(SqlValue(db(), "SELECT LENGTH(CAPTION) FROM FORMLAR").toInt(), 100);
}

TEST_F(StdDev, AnUnfilteredListStopsAtItsLimitAndSaysSo) {
  // Because the row is there before the opening, its limit of 3 applies instead of the 1000 that a
  // newly created row gets.
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, MAXKAYIT, LBASLIK) VALUES ('FKARTLISTE', 3, 'Kart Listesi')");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->tGrid->RecordCount(), 3);
  EXPECT_TRUE(f->GBAlt->isVisible());
  EXPECT_TRUE(f->LCount->text().startsWith(QString::fromUtf8("İlk 3 kayıt gösteriliyor")));
  // Any filter lifts the limit: every matching row shows.
  f->cxStdGrid->setFilter(FilterCriteria::makeGroup(
      FilterJoin::And, {FilterCriteria::condition("TUTAR", FilterOperator::Greater, {QVariant(5)})}));
  EXPECT_EQ(f->tGrid->eTop, "");
  // K5 lies beyond the first three rows, so its presence shows that the whole table was asked and
  // not just the rows already loaded. K4 drops out because its TUTAR is null.
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2", "K3", "K5"}));
  EXPECT_FALSE(f->GBAlt->isVisible());
}

// ---------------------------------------------------------------- filtering and sorting

TEST_F(StdDev, SortAndFilterAreAskedOfTheServer) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // The first call on a column sorts upwards and a second one on the same column turns the order
  // round, as eOrder shows.
  f->cxStdGrid->sortByColumn("ADI");
  EXPECT_EQ(f->tGrid->eOrder, "ADI");
  // The names read Ali, Ayşe, Çınar, Işık, Zeki. A plain comparison of bytes would put Çınar last,
  // since Ç is encoded above the ASCII letters.
  EXPECT_EQ(kodlar(f), QStringList({"K5", "K3", "K2", "K1", "K4"}));  // Turkish order: Ç after C, I before Z
  f->cxStdGrid->sortByColumn("ADI");
  EXPECT_EQ(f->tGrid->eOrder, "ADI DESC");

  // A row another desk adds shows with the next filter: the list is read again.
  SqlExec(db(), QString::fromUtf8("INSERT INTO KART VALUES (6,'K6','ılık',30,'2026-03-15 08:00:00')"));
  f->cxStdGrid->setFilter(FilterCriteria::makeGroup(
      FilterJoin::And, {FilterCriteria::condition("ADI", FilterOperator::Equal, {QString::fromUtf8("ı")})}));
  EXPECT_TRUE(f->tGrid->eFilterUser.contains("LIKE")) << f->tGrid->eFilterUser.toStdString();
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K6"}));
  f->cxStdGrid->clearFilter();
  EXPECT_EQ(f->tGrid->eFilterUser, "");
  EXPECT_EQ(f->tGrid->RecordCount(), 6);
}

TEST_F(StdDev, DateBarAndTabsFilterTheList) {
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, TARIHALANI, TARIHARALIGI, TABALAN, TABSQL) VALUES "
                "('FKARTLISTE', 'Kart Listesi', 'TARIH', 2, 'KODU', 'SELECT KODU FROM KART WHERE KARTID IN (1,2,5) ORDER BY KARTID')");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // This month, the last day with its time included.
  EXPECT_TRUE(f->PStdT->isVisible());
  // These days hold only while today lies in March 2026, so the test depends on a set clock and
  // not on that of the machine.
  EXPECT_EQ(f->SDTP1->date(), QDate(2026, 3, 1));
  EXPECT_EQ(f->SDTP2->date(), QDate(2026, 3, 31));
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2", "K5"}));
  ASSERT_TRUE(f->TabG->isVisible());
  QStringList tabs;
  for (int i = 0; i < f->TabG->count(); ++i) tabs << f->TabG->tabText(i);
  // The tab for all rows comes before the rows of TABSQL, so tab n shows the nth row of the query:
  // index 2 is K2. The number after the ampersand is counted from 0.
  EXPECT_EQ(tabs, QStringList({"&0 HEPSI", "&1 K1", "&2 K2", "&3 K5"}));
  f->TabG->setCurrentIndex(2);
  EXPECT_EQ(f->TabFilitresi, "KODU='K2'");
  EXPECT_EQ(kodlar(f), QStringList({"K2"}));
  f->TabG->setCurrentIndex(0);
  EXPECT_EQ(f->TabFilitresi, "");
  // Last month, chosen from the menu: its caption names the period.
  auto* periods = f->PStdT->findChild<QToolButton*>("mnuDatePeriods");
  ASSERT_TRUE(periods && periods->menu());
  EXPECT_EQ(periods->text(), QString::fromUtf8("Tarih  Aralığı"));
  // The period is picked by its place, the fourth entry; a new entry put before it in the menu
  // shifts this index.
  periods->menu()->actions().at(3)->trigger();
  EXPECT_EQ(periods->text(), QString::fromUtf8("Geçen Ay"));
  EXPECT_EQ(f->SDTP1->date(), QDate(2026, 2, 1));
  EXPECT_EQ(f->SDTP2->date(), QDate(2026, 2, 28));
  EXPECT_EQ(kodlar(f), QStringList({"K3"}));
}

TEST_F(StdDev, TabWordsAndStoredValues) {
  SqlExec(db(), QString::fromUtf8("INSERT INTO FORMLAR (FORMADI, LBASLIK, TABALAN, TABS) VALUES ('FKARTLISTE', 'Kart Listesi', "
                                  "'ADI', 'x ALLIANZ\nx HEPSIBURADA\ny 1 OR 1=1::\nz HEPSİ')"));
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // Four lines of TABS and the tab for all rows. In a line the first two characters are not part
  // of the value, and neither is the closing "::" of the third.
  ASSERT_EQ(f->TabG->count(), 5);
  f->TabG->setCurrentIndex(1);
  EXPECT_EQ(f->TabFilitresi, "ADI='ALLIANZ'");
  f->TabG->setCurrentIndex(2);
  // The text begins with the word that stands for all rows but is longer, so it has to stay a
  // value to search for; a test on the beginning alone would drop the filter.
  EXPECT_EQ(f->TabFilitresi, "ADI='HEPSIBURADA'");
  f->TabG->setCurrentIndex(3);
  EXPECT_EQ(f->TabFilitresi, "ADI='1 OR 1=1'");  // a stored value that is no number stays a text
  // Zero rows confirm that the text was compared as a whole. Without the quotes the condition 1=1
  // would hold everywhere and all five cards would show.
  EXPECT_EQ(f->tGrid->RecordCount(), 0);
  f->TabG->setCurrentIndex(4);
  // The whole word clears the filter, here even with the dotted capital İ.
  EXPECT_EQ(f->TabFilitresi, "");
  EXPECT_EQ(f->tGrid->RecordCount(), 5);
}

// A date tab reads its caption from the table of typed texts as every other place does.
TEST_F(StdDev, DateTabsReadTypedDatesAsEverywhere) {
  // The dates expected by the table belong to the day kBugun, so the clock is set before the form
  // reads a tab.
  Clock::set(YazilanMetinler::kBugun);
  QStringList tabs;
  QList<QDate> dates;
  for (const YazilanMetinler::Tarih& c : YazilanMetinler::kTarihler) {
    const QString t = QString::fromUtf8(c.yazilan).trimmed();
    // A line break parts the tabs, and this test leaves out empty texts and those with a space
    // inside. The skip stands before both appends, which keeps tabs[i] and dates[i] about the same
    // text.
    if (t.isEmpty() || t.contains(QLatin1Char(' '))) continue;
    tabs << QStringLiteral("x ") + t;
    dates << c.tarih;
  }
  SqlExec(db(), QStringLiteral("INSERT INTO FORMLAR (FORMADI, LBASLIK, TABALAN, TABS) VALUES ('FKARTLISTE', 'Kart Listesi', "
                               "'TARIH', '") + tabs.join(QLatin1Char('\n')) + QStringLiteral("')"));
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->TabG->count(), tabs.size() + 1);
  const SqlDialect& d = f->tGrid->Connection()->dialect();
  for (int i = 0; i < tabs.size(); ++i) {
    SCOPED_TRACE(tabs[i].toStdString());
    host.clear();
    // The filter of the previous tab is removed first; otherwise a refused date that leaves the
    // old filter standing could not be told from one that sets none.
    f->TabFilitresi.clear();
    f->TabG->setCurrentIndex(i + 1);
    if (dates[i].isValid()) {
      // The day is a range open at its end: for 15.03.2026 it runs from that date up to but not
      // including 16.03.2026, which takes in every time of the day.
      EXPECT_EQ(f->TabFilitresi, " (TARIH >= " + SQLTarih(dates[i], d) + " AND TARIH < " + SQLTarih(dates[i].addDays(1), d) + ")");
    } else {
      EXPECT_EQ(f->TabFilitresi, "");
      EXPECT_EQ(host.texts(), QStringList({QStringLiteral("Geçersiz tarih: ") + tabs[i].mid(2)}));
    }
  }
  // Gives up the fixed day, so that kBugun does not reach the tests that follow.
  Clock::set({});
}

TEST_F(StdDev, ADateTabListsTheRowsOfTheWholeDay) {
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, TABALAN, TABS) VALUES ('FKARTLISTE', 'Kart Listesi', 'TARIH', "
                "'x 15.03.2026\nx 31.03.2026')");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->TabG->count(), 3);
  // K1 is stored at 14:30 and K5 at 23:00, so a comparison for equality with the bare date would
  // find neither of them.
  f->TabG->setCurrentIndex(1);
  EXPECT_EQ(kodlar(f), QStringList({"K1"}));
  f->TabG->setCurrentIndex(2);
  EXPECT_EQ(kodlar(f), QStringList({"K5"}));
}

TEST_F(StdDev, TabSqlWithoutRowsShowsNoTabs) {
  // TABS has two lines here as well: TABSQL goes before it, and its empty result is not filled up
  // from that text.
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, TABALAN, TABSQL, TABS) VALUES ('FKARTLISTE', 'Kart Listesi', 'KODU', "
                "'SELECT KODU FROM KART WHERE 1=0', 'a\nb')");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->TabG->isVisible());
}

TEST_F(StdDev, LayoutIsSavedAndRestored) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  f->cxStdGrid->setColumnVisible("TUTAR", false);
  {
    // The layout is written under the file and section name that the form reads on opening, and
    // saved before the form is deleted. The second form is a new object, so a hidden TUTAR can
    // come from this file alone.
    IniFile ini(f->TnmFile2);
    f->cxStdGrid->saveLayout(ini, "DBG");
    ASSERT_TRUE(ini.save());
  }
  delete f;
  f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->cxStdGrid->isColumnVisible("TUTAR"));
  EXPECT_TRUE(f->cxStdGrid->isColumnVisible("ADI"));
}

// ---------------------------------------------------------------- rights

TEST_F(StdDev, EachActionNeedsItsRightAlsoByKeyAndInTheDataset) {
  // The right to list opens the form and nothing more. The refusal is then checked at three
  // depths: the disabled buttons with their keys, the action's own check, and the dataset.
  grant("Kart Listesi", "LISTE");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->AEkle->isEnabled());
  EXPECT_FALSE(f->AYenile->isEnabled());
  EXPECT_FALSE(f->ASil->isEnabled());
  tus(f, Qt::Key_E, Qt::AltModifier);
  tus(f, Qt::Key_S, Qt::AltModifier);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  tus(f, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 5);
  // The operation itself refuses, whoever calls it.
  host.clear();
  // Enabling the button by hand takes away the first barrier, so the message below comes from the
  // check inside the action.
  f->AEkle->setEnabled(true);
  f->AEkle->trigger();
  EXPECT_EQ(host.texts(), QStringList({"Yetkiniz Yok"}));
  // So does the dataset, when code goes around the actions.
  f->tGrid->Edit();
  f->tGrid->FieldByName("ADI")->SetValue("Yeni");
  // Edit and SetValue go through without the right; the refusal comes when the row is to be
  // written.
  EXPECT_ANY_THROW(f->tGrid->Post());
  // The refused Post leaves the row in edit. Cancel puts the dataset back on the stored record, so
  // that Delete is tried on its own and not in the middle of a change.
  f->tGrid->Cancel();
  EXPECT_ANY_THROW(f->tGrid->Delete());
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 5);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=1").toString(), QString::fromUtf8("Işık"));
}

TEST_F(StdDev, ANewRowIsSavedWithTheAddRightAlone) {
  // YENILE, the right to change a record, is left out on purpose: saving a new row must not be
  // judged as a change of an existing one.
  grant("Kart Listesi", "LISTE,EKLE");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  tus(f, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  EXPECT_EQ(f->Sayfa(), 1);
  QTest::keyClicks(f->edKODU, "K9");
  QTest::keyClicks(f->edADI, "Yildiz");
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KODU='K9'").toString(), "Yildiz");
  EXPECT_EQ(f->Sayfa(), 0);
}

// ---------------------------------------------------------------- editing

TEST_F(StdDev, AddRefusesAnEmptyMandatoryFieldThenSaves) {
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, ZORUNLUALAN) VALUES ('FKARTLISTE', 'Kart Listesi', 'ADI,')");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  tus(f, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  // KODU is typed and ADI, the mandatory field, stays empty.
  QTest::keyClicks(f->edKODU, "K7");
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8(
                              "ADI Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz")}));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K7'"), 0);
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  // A filter does not slip the row past the check either.
  host.clear();
  // Reading the list again has to settle the open row first. The same check refuses it, shows its
  // message once and ends in EAbort, which stops the filtering before the typed row is lost.
  EXPECT_THROW(f->Filitrele(), EAbort);
  EXPECT_EQ(host.texts().size(), 1);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K7'"), 0);
  QTest::keyClicks(f->edADI, "Deniz");
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KODU='K7'").toString(), "Deniz");
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
}

TEST_F(StdDev, ARowChangedMeanwhileByAnotherDeskIsRefused) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  f->cxStdGrid->setCurrentRow(0);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  f->edADI->selectAll();
  QTest::keyClicks(f->edADI, "Benim");
  // The second connection changes the row after the form has read it. The form's save looks for
  // the record as it was read, with Işık in ADI, and no longer finds it.
  SqlExec(db(), QString::fromUtf8("UPDATE KART SET ADI='Başkası' WHERE KARTID=1"));
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains("Row cannot be located for updating")) << host.texts()[0].toStdString();
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=1").toString(), QString::fromUtf8("Başkası"));
  // The form stays in edit, so the user's own text is still there after the refusal.
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
}

TEST_F(StdDev, DeletingSeveralRowsIsAllOrNone) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // Rows 1 and 2; the second has a transaction of its own.
  f->cxStdGrid->setCurrentRow(0);
  // setCurrentRow highlights a single row, so the range is set on the selection model itself. The
  // Rows flag widens the first column to whole rows, which is what selectedCount counts.
  f->cxStdGrid->view()->selectionModel()->select(
      QItemSelection(f->cxStdGrid->view()->model()->index(0, 0), f->cxStdGrid->view()->model()->index(1, 0)),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_EQ(f->cxStdGrid->selectedCount(), 2);
  host.clear();
  host.answer(QMessageBox::Yes);
  tus(f, Qt::Key_S, Qt::AltModifier);
  // The first text is the question and the second the server's refusal, put into words that name
  // the table HAREKET.
  ASSERT_EQ(host.texts().size(), 2) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(host.texts()[0], QString::fromUtf8("2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
  EXPECT_EQ(host.texts()[1],
            QString::fromUtf8("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: HAREKET"));
  // K1 has no movement and could have been deleted by itself. That it is still there shows that
  // both deletions stood in one transaction and were taken back together.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 5);
  EXPECT_EQ(f->tGrid->RecordCount(), 5);

  // Rows 4 and 5 go together.
  f->cxStdGrid->view()->selectionModel()->select(
      QItemSelection(f->cxStdGrid->view()->model()->index(3, 0), f->cxStdGrid->view()->model()->index(4, 0)),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  host.answer(QMessageBox::Yes);
  tus(f, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 3);
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2", "K3"}));
  // No: nothing goes.
  host.answer(QMessageBox::No);
  tus(f, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 3);
}

TEST_F(StdDev, CopyLeavesTheKeyToTheNewRow) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  f->cxStdGrid->setCurrentRow(2);
  tus(f, Qt::Key_O, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  // The copy has given up key 3 already before it is saved.
  EXPECT_NE(f->tGrid->FieldByName("KARTID")->AsInteger(), 3);
  EXPECT_EQ(f->edKODU->text(), "K3");
  // The code is changed so that the queries below find the copy and not the card it came from.
  f->edKODU->selectAll();
  QTest::keyClicks(f->edKODU, "K3B");
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KODU='K3B'").toString(), QString::fromUtf8("Ayşe"));
  // TUTAR has no edit on the record page, so its value shows that the copy takes over fields the
  // user does not see there.
  EXPECT_EQ(SqlValue(db(), "SELECT TUTAR FROM KART WHERE KODU='K3B'").toString(), "12.99");
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 6);
}

TEST_F(StdDev, EscapeOnTheRecordPageCancelsAfterTheQuestion) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  tus(f, Qt::Key_E, Qt::AltModifier);
  QTest::keyClicks(f->edKODU, "K8");
  host.clear();
  // No keeps the row open, so a second Escape is needed to get to the answer that gives it up.
  host.answer(mrNo);
  tus(f, Qt::Key_Escape);
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")}));
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  host.answer(mrYes);
  tus(f, Qt::Key_Escape);
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  EXPECT_EQ(f->Sayfa(), 0);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 5);
}

TEST_F(StdDev, APlainListLosesItsRecordPageAndIsEditedInPlace) {
  auto* f = ac<TFDuzListe>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->TSR, nullptr);
  EXPECT_TRUE(f->cxStdGrid->editable());
  tus(f, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  // With no record page there is no bound edit to type into, so the field is set directly, in
  // place of typing in the cell.
  f->tGrid->FieldByName("KODU")->SetValue("K9");
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K9'"), 1);
}

TEST_F(StdDev, AListThatTakesInputOffersItsNewRowLine) {
  auto* f = ac<TFDuzListe>();
  ASSERT_TRUE(f);
  auto* line = qobject_cast<QPushButton*>(f->cxStdGrid->newItemRow());
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text(), QString::fromUtf8("Yeni bir kayıt eklemek için buraya basınız"));
  line->setFocus();
  QTest::keyClick(line, Qt::Key_Return);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  // The focus has to land inside the grid, or the user's next keys would not go into the new row.
  EXPECT_TRUE(f->cxStdGrid->isAncestorOf(QApplication::focusWidget()));
  f->tGrid->FieldByName("KODU")->SetValue("K9");
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K9'"), 1);
  // A read-only list offers no line that could only say so.
  f->tGrid->LockType = ltReadOnly;
  // The line's visibility is worked out together with the rights, so this call makes the changed
  // LockType show.
  f->Yetkilendirme(QStringLiteral("KASA"), f->windowTitle(), nullptr);
  EXPECT_FALSE(line->isVisible());
  // A list edited on its record page takes no input in the list itself: no line.
  auto* k = ac<TFKartListe>();
  ASSERT_TRUE(k);
  EXPECT_FALSE(k->cxStdGrid->newItemRow()->isVisible());
}

TEST_F(StdDev, WithoutTheAddRightTheListOffersNoNewRowLine) {
  grant(QString::fromUtf8("Düz Liste"), "LISTE,YENILE");
  auto* f = ac<TFDuzListe>();
  ASSERT_TRUE(f);
  // YENILE still lets the cells be edited, which shows that the missing line is due to the missing
  // EKLE and not to a read-only list.
  EXPECT_TRUE(f->cxStdGrid->editable());
  EXPECT_FALSE(f->cxStdGrid->newItemRow()->isVisible());
}

TEST_F(StdDev, AKeyClashOffersTheCounterRepairAndTheRowCanBeSavedAgain) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  tus(f, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  f->tGrid->FieldByName("KARTID")->SetValue(3);  // a counter that fell behind the table
  QTest::keyClicks(f->edKODU, "K8");
  host.clear();
  host.answer(mrYes);
  // Key 3 belongs to K3, so the server refuses the row and the form offers to repair the counter.
  // Yes gives the row a new key but does not save it by itself; the second Alt+K below does that.
  tus(f, Qt::Key_K, Qt::AltModifier);
  ASSERT_EQ(host.texts().size(), 2) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(host.texts()[0], QString::fromUtf8("Sayaç Otomatik Düzeltilsin mi ?"));
  EXPECT_FALSE(host.texts()[1].contains(QString::fromUtf8("Düzeltildi"))) << "an error stays an error";
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  // The highest key in the table is 5, so a usable new one must lie above it.
  EXPECT_GT(f->tGrid->FieldByName("KARTID")->AsInteger(), 5);
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K8' AND KARTID > 5"), 1);
  EXPECT_EQ(SqlValue(db(), "SELECT KODU FROM KART WHERE KARTID=3").toString(), "K3");
}

TEST_F(StdDev, MandatoryFieldDesignerNeedsLevelFiveAndActsAtOnce) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  QStringList offered;
  // Stands in for the selection dialog: it gets the field names, writes its ticks by position into
  // a list of the same length, and returns true as if the choice were accepted.
  Later().KodSecimFormu = [&](const QStringList& items, QList<bool>& ticked) {
    offered = items;
    for (int i = 0; i < items.size(); ++i) ticked[i] = items[i] == QLatin1String("TUTAR");
    return true;
  };
  host.clear();
  f->AZorunlu->trigger();
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz.")}));
  // An empty list shows that the level is checked before the dialog is reached.
  EXPECT_TRUE(offered.isEmpty());
  KullaniciSeviyesi = 5;
  f->AZorunlu->trigger();
  // The callback holds a reference to the local list of offered fields and must be gone before
  // that list is.
  Later().KodSecimFormu = nullptr;
  // The counter key is the program's to fill: it is not offered.
  EXPECT_EQ(offered, QStringList({"KODU", "ADI", "TUTAR", "TARIH"}));
  // The list is stored in the same form FORMLAR is read in, with a comma after the name. TUTAR is
  // mandatory at once, on the form that is still open.
  EXPECT_EQ(SqlValue(db(), "SELECT ZORUNLUALAN FROM FORMLAR WHERE FORMADI='FKARTLISTE'").toString(), "TUTAR,");
  EXPECT_TRUE(f->tGrid->FieldByName("TUTAR")->Required);
  EXPECT_FALSE(f->tGrid->FieldByName("KODU")->Required);
}

// Every field offered ticked: a new row filled in full is still saved, its key made by
// the table (an identity) or drawn from the counter.
TEST_F(StdDev, EveryOfferedMandatoryFieldTickedStillSavesANewRow) {
  SqlExec(db(), "CREATE TABLE OTOKART (OTOID INTEGER PRIMARY KEY AUTOINCREMENT, ADI TEXT)");
  FormKaydet<TFOtoListe>();
  KullaniciSeviyesi = 5;
  // Two ways of getting a key: OTOKART lets the engine number its rows, while KART takes the key
  // from the program's counter. In both the key has to be absent from the offer, since no user
  // could fill it in.
  for (const bool oto : {true, false}) {
    SCOPED_TRACE(oto ? "identity" : "counter");
    // The two forms have different types, so one side is cast to their common base to give the
    // conditional expression a type.
    TFStdDev* f = oto ? static_cast<TFStdDev*>(ac<TFOtoListe>()) : ac<TFKartListe>();
    ASSERT_TRUE(f);
    QStringList offered;
    Later().KodSecimFormu = [&](const QStringList& items, QList<bool>& ticked) {
      offered = items;
      for (int i = 0; i < items.size(); ++i) ticked[i] = true;
      return true;
    };
    f->AZorunlu->trigger();
    // Cleared on each turn, because the callback refers to the list of this turn.
    Later().KodSecimFormu = nullptr;
    EXPECT_FALSE(offered.contains(oto ? "OTOID" : "KARTID")) << offered.join(",").toStdString();
    const char* table = oto ? "OTOKART" : "KART";
    const int n = SqlCount(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    host.clear();
    f->tGrid->Append();
    for (int i = 0; i < f->tGrid->FieldCount(); ++i) {
      TField* x = f->tGrid->Fields(i);
      // A field that was not offered is left alone: if the key were mandatory or stayed empty,
      // Post would fail here.
      if (!offered.contains(x->FieldName())) continue;
      if (x->FieldName() == "TARIH") x->SetValue(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
      else if (x->FieldName() == "TUTAR") x->SetValue(9);
      else x->SetValue("K9");
    }
    f->tGrid->Post();
    EXPECT_EQ(SqlCount(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), n + 1) << host.texts().join(" | ").toStdString();
    delete f;
  }
}

// A calculator that does not start is told, with the command and what to do.
TEST_F(StdDev, AMissingCalculatorIsToldInASentence) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // The command points into the test's own home directory at a file that is not there, so the
  // start fails on any machine.
  PCConfigYaz("Sistem", "Hesap Makinesi Komutu", home.file("yok-boyle-hesap"));
  f->cxStdGrid->view()->setFocus();
  host.clear();
  QTest::keyClick(f->cxStdGrid->view(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].startsWith(QString::fromUtf8("Hesap makinesi başlatılamadı: ") + home.file("yok-boyle-hesap")))
      << host.texts()[0].toStdString();
  EXPECT_TRUE(host.texts()[0].contains(QString::fromUtf8("kurunuz")));
}

TEST_F(StdDev, ClosingWithAPendingChangeAsksAndSaves) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // A QPointer turns null when its object is destroyed, which lets the last line ask about the
  // form without touching freed memory.
  QPointer<TFKartListe> guard(f);
  f->cxStdGrid->setCurrentRow(4);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  f->edADI->selectAll();
  QTest::keyClicks(f->edADI, "Veli");
  // Hands the text from the edit to its field, so that closing meets a record with a pending
  // change.
  f->tGrid->UpdateRecord();
  host.clear();
  host.answer(mrYes);
  f->close();
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Yaptığınız değişiklik kaydedilecektir emin misiniz?")}));
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=5").toString(), "Veli");
  // The closed form is freed later and not within close(), since it is still running its own code
  // there; the pending deletions are carried out here.
  flushDeletes();
  EXPECT_TRUE(guard.isNull()) << "a closed form is freed with the MDI setting on";
}

TEST_F(StdDev, TheDetailPageFollowsTheListRecord) {
  // Card 2 now has two movements and card 5 has one, so the two record counts below tell the cards
  // apart.
  SqlExec(db(), "INSERT INTO HAREKET VALUES (2, 2), (3, 5)");
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, DBASLIK, DETAYTABLO, DETAYKEY, MASTERKEY) VALUES "
                "('FKARTLISTE', 'Kart Listesi', 'KODU', 'HAREKET', 'KARTID', 'KARTID')");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // No control is designed on this page either; naming a detail table in FORMLAR is enough to keep
  // it.
  ASSERT_NE(f->TSD, nullptr);
  f->cxStdGrid->setCurrentRow(1);
  tus(f, Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(f->Sayfa(), 2);
  ASSERT_TRUE(f->tDetay && f->tDetay->Active());
  EXPECT_EQ(f->tDetay->RecordCount(), 2);
  EXPECT_EQ(f->mnuFormCaption->text(), "K2");  // the record caption names the list field
  tus(f, Qt::Key_Escape);
  EXPECT_EQ(f->Sayfa(), 0);
  // Going back to the list closes the detail, so the next visit reads the rows of whichever card
  // is then current.
  EXPECT_FALSE(f->tDetay->Active());
  f->cxStdGrid->setCurrentRow(4);
  tus(f, Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(f->tDetay->RecordCount(), 1);

  // A detail row copied gets a key of its own.
  f->BtnDCogaltClick();
  // The copy waits as an unsaved row until it is posted. It keeps KARTID 5, so that card then has
  // two movements, and the distinct keys rise from three to four.
  f->tDetay->Post();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE KARTID=5"), 2);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(DISTINCT HAREKETID) FROM HAREKET"), 4);
  // Selected detail rows go together.
  f->cxStdDGrid->selectAll();
  host.clear();
  host.answer(QMessageBox::Yes);
  f->BtnDSilClick();
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ")}));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE KARTID=5"), 0);
  // The two rows left are those of card 2, which the selection on card 5 must not reach.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET"), 2);
}

TEST_F(StdDev, OnlyAMissingColumnOffersTheTableRepair) {
  // The level is raised so that a question missing in the first case can be put down to the kind
  // of error.
  KullaniciSeviyesi = 5;
  struct Case {
    const char* filter;
    // The first filter is broken SQL that no change of the table could cure; the second asks for a
    // column the table does not have.
    bool question;
  } const cases[] = {{"KARTID >", false}, {"YOKALAN = 1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    const QString filter = QString::fromLatin1(c.filter);
    // The filter is captured by value, because the factory is kept and called later from FormAc.
    FormKaydet(QStringLiteral("TFKartListe"), [filter] {
      auto* f = new TFKartListe;
      f->tDBG->eFilter = filter;
      return static_cast<QWidget*>(f);
    });
    host.clear();
    // An answer for whatever is asked, since the two cases ask a different number of questions; No
    // keeps the repair from running.
    host.setDefaultResult(QMessageBox::No);
    QPointer<QWidget> w;
    FormAc(QStringLiteral("TFKartListe"), w);
    ASSERT_TRUE(w) << "the form opens in any case";
    const QStringList shown = host.texts();
    // One text is the error of the failed opening and the second, where there is one, the offer to
    // repair.
    ASSERT_EQ(shown.size(), c.question ? 2 : 1) << shown.join(" | ").toStdString();
    if (c.question) {
      EXPECT_TRUE(shown[1].startsWith(QString::fromUtf8("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")));
    }
    delete w.data();
  }
}

TEST_F(StdDev, ARequiredFieldLeftEmptyIsNamedByThePostError) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // Set on the field itself and not through ZORUNLUALAN. The form's own mandatory check does not
  // know of it, so the refusal comes from the dataset with a wording of its own.
  f->tGrid->FieldByName("ADI")->Required = true;
  tus(f, Qt::Key_E, Qt::AltModifier);
  QTest::keyClicks(f->edKODU, "K8");
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8(" 'ADI' alanını doldurmak zorundasınız!")}));
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K8'"), 0);
}

TEST_F(StdDev, ANewRecordFormSavesClosesAndPublishesTheKey) {
  QPointer<TFKartListe> ref;
  FormAc(ref, -1);
  ASSERT_TRUE(ref);
  ref->activateWindow();
  // QApplication::focusWidget gives null while no window of the program is active, so the focus
  // check has to wait for this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(ref));
  EXPECT_EQ(ref->Sayfa(), 1);
  EXPECT_EQ(QApplication::focusWidget(), ref->edKODU) << "the first control of the record page";
  ASSERT_EQ(ref->tGrid->state(), TDDSet::dsInsert);
  QTest::keyClicks(ref->edKODU, "K20");
  EXPECT_TRUE(ref->AKaydet->isEnabled());
  tus(ref, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList());
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K20'"), 1);
  // The caller learns which record was made through SecimSonucu, where the new key stands as text.
  EXPECT_EQ(SecimSonucu, SqlValue(db(), "SELECT KARTID FROM KART WHERE KODU='K20'").toString());
  flushDeletes();
  // Both outcomes count as closed: the form has been freed, or it is merely hidden.
  EXPECT_TRUE(ref.isNull() || !ref->isVisible());
}

// ---------------------------------------------------------------- quick list

TEST_F(StdDev, QuickListOpensInTheStandardFormAndChoosesByEnter) {
  QString name;
  // Runs in place of the dialog's own loop. What it returns is taken as the dialog's result, so
  // handing back d->result() passes on what Enter on the row has set.
  host.answer([&](QDialog* d) {
    d->show();  // as the dialog host's exec does
    auto* f = d->findChild<TFStdDev*>();
    EXPECT_TRUE(f);
    if (!f) return 0;
    // The name is copied because the form may be gone once ListeGoster returns.
    name = f->objectName();
    EXPECT_EQ(f->tGrid->RecordCount(), 5);
    f->cxStdGrid->setCurrentRow(1);
    f->cxStdGrid->view()->setFocus();
    QTest::keyClick(f->cxStdGrid->view(), Qt::Key_Return);
    return d->result();
  });
  // The return value tells that a choice was made, and the chosen key comes separately in
  // SecimSonucu: row 1 is card 2.
  EXPECT_EQ(ListeGoster(QStringLiteral("KART")), 99);
  EXPECT_EQ(name, "KART");
  EXPECT_EQ(SecimSonucu, "2");
  // The quick list keeps a definition row as well, under the name of the table because it has no
  // form class of its own.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='KART'"), 1);
}

// ---------------------------------------------------------------- keys of the lists

TEST_F(StdDev, FilterRowKeysStepADateAndApplyTypedValues) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  GridHeader* h = f->cxStdGrid->header();
  const int tarih = f->cxStdGrid->columnIndex("TARIH");
  const int kodu = f->cxStdGrid->columnIndex("KODU");
  ASSERT_GE(tarih, 0);
  h->focusFilter(tarih);
  // An empty date cell starts from today; Down a day later, Up a day earlier.
  tus(f, Qt::Key_Down);
  EXPECT_EQ(h->filterText(tarih), "15.03.2026");
  EXPECT_EQ(kodlar(f), QStringList({"K1"}));  // the row with a time on that day
  tus(f, Qt::Key_Down);
  EXPECT_EQ(h->filterText(tarih), "16.03.2026");
  EXPECT_EQ(kodlar(f), QStringList());
  tus(f, Qt::Key_Up);
  tus(f, Qt::Key_Up);
  // Counted from 16.03: the first Up gives 15.03 and the second 14.03.
  EXPECT_EQ(h->filterText(tarih), "14.03.2026");
  tus(f, Qt::Key_Up);
  EXPECT_EQ(h->filterText(tarih), "13.03.2026");
  // The arrow keys were spent on the filter cell and did not leave the list page.
  EXPECT_EQ(f->Sayfa(), 0);
  // Emptied and applied by Enter.
  QTest::keyClick(h->filterEditor(tarih), Qt::Key_A, Qt::ControlModifier);
  tus(f, Qt::Key_Backspace);
  tus(f, Qt::Key_Return);
  EXPECT_EQ(f->tGrid->RecordCount(), 5);
  // A typed text is a prefix search once Enter applies it; the record counter follows.
  h->focusFilter(kodu);
  QTest::keyClicks(QApplication::focusWidget(), "k2");
  EXPECT_EQ(f->tGrid->RecordCount(), 5);  // not before Enter
  tus(f, Qt::Key_Return);
  EXPECT_EQ(kodlar(f), QStringList({"K2"}));
  // Enter was used up by the filter: it neither opened the record found nor put the list into
  // edit.
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  // Tab goes on to the next cell of the row, ready for typing.
  tus(f, Qt::Key_Tab);
  EXPECT_EQ(h->focusedFilter(), f->cxStdGrid->columnIndex("ADI"));
}

TEST_F(StdDev, EnterInTheLastColumnOfAnEditedListAddsARow) {
  auto* f = ac<TFDuzListe>();
  ASSERT_TRUE(f);
  GridView* v = f->cxStdGrid->view();
  const int last = f->cxStdGrid->columnIndex("TARIH");
  const int adi = f->cxStdGrid->columnIndex("ADI");
  v->setFocus();
  v->setCurrentIndex(v->model()->index(0, adi));
  // Enter on a cell opens its editor, and Enter in the editor closes it. Whether a new row follows
  // depends on the column.
  tus(f, Qt::Key_Return);
  ASSERT_TRUE(v->isEditing());
  // Enter in another column only hands the value over.
  tus(f, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor closes after the key
  EXPECT_FALSE(v->isEditing());
  EXPECT_NE(f->tGrid->state(), TDDSet::dsInsert);
  v->setCurrentIndex(v->model()->index(0, last));
  tus(f, Qt::Key_Return);
  ASSERT_TRUE(v->isEditing());
  tus(f, Qt::Key_Return);
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  // The new row counts at once, before it is saved, and stands last: five cards and one more.
  EXPECT_EQ(f->mnuRecInfo->text(), "6 / 6");
  f->tGrid->FieldByName("KODU")->SetValue("K9");
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 6);
}

TEST_F(StdDev, EnterInTheLastColumnNeedsTheAddRight) {
  // YENILE lets the cell be opened and the value handed over, so the refusal concerns just the row
  // that Enter would add.
  grant("Düz Liste", "LISTE,YENILE");
  auto* f = ac<TFDuzListe>();
  ASSERT_TRUE(f);
  GridView* v = f->cxStdGrid->view();
  v->setFocus();
  v->setCurrentIndex(v->model()->index(0, f->cxStdGrid->columnIndex("TARIH")));
  tus(f, Qt::Key_Return);
  ASSERT_TRUE(v->isEditing());
  host.clear();
  tus(f, Qt::Key_Return);
  // The row is refused before the dataset goes into insert, so nothing is left to cancel.
  EXPECT_EQ(host.texts(), QStringList({"Yetkiniz Yok"}));
  EXPECT_NE(f->tGrid->state(), TDDSet::dsInsert);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 5);
}

TEST_F(StdDev, EnterInTheListChangesTheRecordOnlyWhenTheSettingSaysSo) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  f->cxStdGrid->setCurrentRow(1);
  f->cxStdGrid->view()->setFocus();
  tus(f, Qt::Key_Return);
  // By default Enter leaves both the page and the record as they are; the setting below acts on
  // the form that is already open.
  EXPECT_EQ(f->Sayfa(), 0);
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  EXPECT_EQ(f->mnuRecInfo->text(), "2 / 5");
  sdm->GridEnterIleYenile = true;
  tus(f, Qt::Key_Return);
  EXPECT_EQ(f->Sayfa(), 1);
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->edKODU->text(), "K2");
  // On the record page Enter moves on, Shift+Enter back.
  f->edKODU->setFocus();
  tus(f, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f->edADI);
  tus(f, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), f->edKODU);
}

TEST_F(StdDev, NavigationSavesOrAsksAndNeverDropsAnEdit) {
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, ZORUNLUALAN) VALUES ('FKARTLISTE', 'Kart Listesi', 'ADI,')");
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // The form opens on the first record, where there is nothing to go back to.
  EXPECT_FALSE(f->AOnceki->isEnabled());
  EXPECT_TRUE(f->ASonraki->isEnabled());
  tus(f, Qt::Key_Y, Qt::AltModifier);
  ASSERT_EQ(f->Sayfa(), 1);
  f->edKODU->selectAll();
  QTest::keyClicks(f->edKODU, "K1X");
  host.clear();
  host.answer(mrYes);
  f->ASonraki->trigger();
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Kaydedilmemiş değişiklikler var. Kaydedilsin mi?")}));
  EXPECT_EQ(SqlValue(db(), "SELECT KODU FROM KART WHERE KARTID=1").toString(), "K1X");
  // The move stays on the record page and fills it with the next card. The queued answer saved K1X
  // first, because moving on takes the dataset away from the changed row.
  EXPECT_EQ(f->Sayfa(), 1);
  EXPECT_EQ(f->edKODU->text(), "K2");
  EXPECT_EQ(f->mnuRecInfo->text(), "2 / 5");
  EXPECT_TRUE(f->AOnceki->isEnabled());
  // A save the checks refuse keeps the record and its edit.
  f->edADI->selectAll();
  QTest::keyClick(f->edADI, Qt::Key_Backspace);
  host.clear();
  host.answer(mrYes);
  f->ASonraki->trigger();
  // The first text is the question, answered with Yes, and the second the refusal: ADI was emptied
  // and is mandatory. The move is then given up with the save, so the record stays the second of
  // five.
  ASSERT_EQ(host.texts().size(), 2);
  EXPECT_TRUE(host.texts()[1].contains("Zorunludur")) << host.texts()[1].toStdString();
  EXPECT_EQ(f->mnuRecInfo->text(), "2 / 5");
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=2").toString(), QString::fromUtf8("Çınar"));
  // Given up only when the user says so.
  host.clear();
  host.answer(mrNo);
  f->AIlkKayit->trigger();
  EXPECT_EQ(f->mnuRecInfo->text(), "1 / 5");
  // After No the change is dropped and the dataset is back in browse, so the next step below asks
  // nothing.
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=2").toString(), QString::fromUtf8("Çınar"));
  f->ASonKayit->trigger();
  EXPECT_EQ(f->mnuRecInfo->text(), "5 / 5");
  EXPECT_FALSE(f->ASonraki->isEnabled());
  EXPECT_EQ(f->edKODU->text(), "K5");
}

TEST_F(StdDev, ViewOptionsOfTheListPage) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->AAltBilgi->isVisible());
  f->AAltBilgi->trigger();
  EXPECT_TRUE(f->cxStdGrid->footerVisible());
  f->AAltBilgi->trigger();
  EXPECT_FALSE(f->cxStdGrid->footerVisible());
  f->AGruplama->trigger();
  EXPECT_TRUE(f->cxStdGrid->groupByBoxVisible());
  f->cxStdGrid->groupByColumn("KODU");
  f->AGruplama->trigger();
  // Closing the box takes the grouping with it; otherwise the list would stay grouped with no box
  // left to undo it in.
  EXPECT_FALSE(f->cxStdGrid->groupByBoxVisible());
  EXPECT_TRUE(f->cxStdGrid->groupFields().isEmpty());
  f->cxStdGrid->view()->setFocus();
  tus(f, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(f->cxStdGrid->selectedCount(), 5);
  f->ATumBirak->trigger();
  EXPECT_EQ(f->cxStdGrid->selectedCount(), 0);
  // Ctrl+Delete deletes nothing.
  f->cxStdGrid->setCurrentRow(0);
  tus(f, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 5);
  // The toggles belong to the list page.
  tus(f, Qt::Key_Y, Qt::AltModifier);
  EXPECT_FALSE(f->AAltBilgi->isVisible());
}

TEST_F(StdDev, ASmallWindowGrowsOncePerShowAndStaysOnScreen) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  const QRect ekran = f->screen()->availableGeometry();
  f->ML->BoyutlariHatirla = false;  // only the form's row sizes it
  // The row is changed while the form is open. Hiding and showing it is enough to have the new
  // size read, without building the form again.
  SqlExec(db(), "UPDATE FORMLAR SET WIDTH=300, HEIGHT=200 WHERE FORMADI='FKARTLISTE'");
  f->hide();
  f->show();
  // Both bounds are needed: on a screen 1000 high 70 percent gives 700, as 890 is more, while on
  // one 300 high the second gives 190, as 210 would leave too little room.
  EXPECT_EQ(f->height(), qMin(int(ekran.height() * 0.7), ekran.height() - 110));
  EXPECT_EQ(f->width(), int(ekran.width() * 0.7));
  EXPECT_TRUE(ekran.contains(f->geometry())) << f->geometry().x() << "," << f->geometry().y();
  // A resize by the user is left alone until the next show (a size the form can take
  // with the fonts of any machine).
  const QSize user = QSize(310, 210).expandedTo(f->minimumSizeHint()).expandedTo(f->minimumSize());
  f->resize(user);
  QCoreApplication::processEvents();
  // The window is below 70 percent again and stays so, because the growing belongs to the show and
  // not to a resize.
  EXPECT_EQ(f->size(), user);
  ConfigYaz("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "0");
  f->hide();
  f->show();
  // With the setting at 0 the stored 300 by 200 holds, except that Qt does not let the window
  // become smaller than its contents need.
  EXPECT_EQ(f->size(), QSize(300, 200).expandedTo(f->minimumSizeHint()));
}


// ---------------------------------------------------------------- detail grid and keys

class StdDevDetay : public StdDev {
 protected:
  // HAREKET and its one row come from the base SetUp, so the new column starts as null there. The
  // FORMLAR row has to be in place before notYaz opens the form.
  void SetUp() override {
    StdDev::SetUp();
    SqlExec(db(), "ALTER TABLE HAREKET ADD COLUMN NOTU TEXT");
    SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, DBASLIK, DETAYTABLO, DETAYKEY, MASTERKEY, DGIRIS) VALUES "
                  "('FKARTLISTE', 'Kart Listesi', 'KODU', 'HAREKET', 'KARTID', 'KARTID', 1)");
  }
  // The detail page of K2 with its row's note typed into the cell editor and Enter.
  TFKartListe* notYaz(const QString& text) {
    auto* f = ac<TFKartListe>();
    // A helper that returns a value cannot use a fatal assertion, so it gives null and its callers
    // assert on that.
    if (!f) return nullptr;
    f->cxStdGrid->setCurrentRow(1);
    tus(f, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(f->Sayfa(), 2);
    GridView* v = f->cxStdDGrid->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, f->cxStdDGrid->columnIndex("NOTU")));
    tus(f, Qt::Key_Return);
    EXPECT_TRUE(v->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), text);
    // This Enter leaves the text in the dataset and the row unsaved, which is the state the
    // callers start from.
    tus(f, Qt::Key_Return);
    return f;
  }
};

TEST_F(StdDevDetay, TheNewItemLineAppendsADetailRowByEnter) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  f->cxStdGrid->setCurrentRow(1);
  tus(f, Qt::Key_D, Qt::AltModifier);
  ASSERT_EQ(f->Sayfa(), 2);
  auto* line = qobject_cast<QPushButton*>(f->cxStdDGrid->newItemRow());
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text(), QString::fromUtf8("Yeni Kayıt İçin Buraya Tıklayınız"));
  const int before = f->tDetay->RecordCount();
  line->setFocus();
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(f->tDetay->state(), TDDSet::dsInsert);
  // The count rises with the insert already, before anything is saved.
  EXPECT_EQ(f->tDetay->RecordCount(), before + 1);
  EXPECT_TRUE(f->cxStdDGrid->view()->hasFocus() || f->cxStdDGrid->isAncestorOf(QApplication::focusWidget()));
  // Drops the empty row, so that switching off editing is checked on a grid without a pending
  // change.
  f->tDetay->Cancel();
  // A grid that does not edit offers no new row.
  f->cxStdDGrid->setEditable(false);
  EXPECT_FALSE(line->isVisible());
}

TEST_F(StdDevDetay, EnterStoresTheTypedCellAtOnce) {
  auto* f = notYaz("ilk not");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->cxStdDGrid->view()->isEditing());
  // Read before Post, so the text can have come only from Enter in the editor.
  EXPECT_EQ(f->tDetay->FieldByName("NOTU")->AsString(), "ilk not");
  f->tDetay->Post();
  EXPECT_EQ(SqlValue(db(), "SELECT NOTU FROM HAREKET WHERE HAREKETID=1").toString(), "ilk not");
}

TEST_F(StdDevDetay, LeavingTheDetailWithAChangedRowAsks) {
  const QString soru = QString::fromUtf8("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?");
  // Yes has to run first. It stores "kayitli", and the second turn expects that same text because
  // its own "vazgecildi" must not reach the table.
  for (const bool evet : {true, false}) {
    SCOPED_TRACE(evet);
    auto* f = notYaz(evet ? "kayitli" : "vazgecildi");
    ASSERT_TRUE(f);
    host.clear();
    host.answer(evet ? mrYes : mrNo);
    tus(f, Qt::Key_Escape);  // back to the list: the detail closes
    EXPECT_EQ(host.texts(), QStringList{soru});
    EXPECT_EQ(f->Sayfa(), 0);
    EXPECT_EQ(SqlValue(db(), "SELECT IFNULL(NOTU,'') FROM HAREKET WHERE HAREKETID=1").toString(),
              "kayitli");
    delete f;
    flushDeletes();
  }
  // Closing the form with a changed detail row asks the same.
  auto* f = notYaz("kapanirken");
  ASSERT_TRUE(f);
  host.clear();
  // A default answer and not a single queued one, because closing the form may ask about more than
  // the detail; the check below likewise looks for the question among the texts.
  host.setDefaultResult(mrYes);
  f->close();
  EXPECT_TRUE(host.texts().contains(soru)) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(SqlValue(db(), "SELECT NOTU FROM HAREKET WHERE HAREKETID=1").toString(), "kapanirken");
}

// Look-up columns take the data module's filter style, calculated ones its calculated
// style, and the grid paints them.
TEST_F(StdDev, LookupAndCalculatedColumnsTakeTheirStyles) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  // A dataset in memory supplies one field of each kind, since the KART list has neither a look-up
  // nor a calculated field.
  TDDSet ds;
  ds.AddField("ADI", ftWideString, 20);
  ds.AddField("TURADI", ftWideString, 20, fkLookup);
  ds.AddField("HESAP", ftInteger, 0, fkCalculated);
  QList<GridColumn> cols;
  for (const char* n : {"ADI", "TURADI", "HESAP"}) {
    GridColumn c;
    c.fieldName = n;
    cols << c;
  }
  f->ColorLookupColumns(cols, &ds);
  // An ordinary column keeps an invalid colour, which leaves its cells to the grid's normal
  // painting.
  EXPECT_FALSE(cols[0].background.isValid());
  EXPECT_EQ(cols[1].background, GridStilleri::cxStyleFilter());
  EXPECT_EQ(cols[2].background, GridStilleri::cxSCalculated());
  QStandardItemModel m(1, 3);
  // The headers carry the field names, by which the grid's columns can be matched to those of the
  // model.
  for (int c = 0; c < 3; ++c) m.setHeaderData(c, Qt::Horizontal, cols[c].fieldName);
  // Declared after the model and so destroyed before it; the grid never outlives the model it
  // points to.
  DataGrid g;
  g.setModel(&m);
  g.setColumns(cols);
  auto brush = [&](int c) { return g.rows()->data(g.rows()->index(0, c), Qt::BackgroundRole); };
  EXPECT_FALSE(brush(0).isValid());
  EXPECT_EQ(brush(1).value<QBrush>().color(), GridStilleri::cxStyleFilter());
  EXPECT_EQ(brush(2).value<QBrush>().color(), GridStilleri::cxSCalculated());
}

TEST_F(StdDev, AWheelStepMovesTheListOneRow) {
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  GridView* v = f->cxStdGrid->view();
  f->cxStdGrid->setCurrentRow(1);
  auto wheel = [&](int dy) {
    // Qt counts the wheel in eighths of a degree, so 120 is one notch of 15 degrees, and a
    // negative value turns towards the user, down the list. The event goes to the viewport because
    // that is where a scroll area receives it.
    QWheelEvent e(QPointF(10, 10), v->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v->viewport(), &e);
  };
  wheel(-120);
  EXPECT_EQ(f->cxStdGrid->currentRow(), 2);
  wheel(-120);
  EXPECT_EQ(f->cxStdGrid->currentRow(), 3);
  wheel(120);
  EXPECT_EQ(f->cxStdGrid->currentRow(), 2);
  EXPECT_EQ(f->mnuRecInfo->text(), "3 / 5");
}

// A list shows dates as days (with the time where the values have one) and decimals with
// Turkish grouping and two places; a typed amount is read the Turkish way.
TEST_F(StdDev, DatesAndDecimalsShowTheTurkishWay) {
  SqlExec(db(), "CREATE TABLE HARCAMA (HARCAMAID INTEGER PRIMARY KEY, TARIH TEXT, SAATLI TEXT, MIKTAR REAL, ADET INTEGER)");
  SqlExec(db(), "INSERT INTO HARCAMA VALUES (1,'2026-01-10 00:00:00','2026-01-10 14:30:00',1000.5,1200),"
                "(2,'2026-01-11 00:00:00','2026-01-11 09:05:00',-5,3)");
  // The plain list is reused under another name with its table and order replaced, so no class of
  // its own is needed for this table.
  FormKaydet(QStringLiteral("TFHarcama"), [] {
    auto* f = new TFDuzListe;
    f->tDBG->eTableName = QStringLiteral("HARCAMA");
    f->tDBG->eOrder = QStringLiteral("HARCAMAID");
    return static_cast<QWidget*>(f);
  });
  QPointer<QWidget> w;
  FormAc(QStringLiteral("TFHarcama"), w);
  auto* f = qobject_cast<TFStdDev*>(w.data());
  ASSERT_TRUE(f);
  f->activateWindow();
  // Opened by name, the form is activated by hand here, as the editor's keys below need the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  QAbstractItemModel* m = f->cxStdGrid->view()->model();
  auto text = [&](int row, const char* field) {
    return m->index(row, f->cxStdGrid->columnIndex(QString::fromLatin1(field))).data().toString();
  };
  // Both date columns are TEXT, so the values decide the format: TARIH stands at midnight in both
  // rows and shows the day alone, SAATLI has times and shows them.
  EXPECT_EQ(text(0, "TARIH"), "10.01.2026");
  EXPECT_EQ(text(0, "SAATLI"), "10.01.2026 14:30");
  EXPECT_EQ(text(0, "MIKTAR"), "1.000,50");
  EXPECT_EQ(text(1, "MIKTAR"), "-5,00");
  EXPECT_EQ(text(0, "ADET"), "1200");  // whole numbers stay as they are
  EXPECT_TRUE(m->index(0, f->cxStdGrid->columnIndex("MIKTAR")).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  // Typed in the cell the Turkish way: "1.250" is a thousand two hundred and fifty.
  GridView* v = f->cxStdGrid->view();
  v->setFocus();
  v->setCurrentIndex(m->index(1, f->cxStdGrid->columnIndex("MIKTAR")));
  tus(f, Qt::Key_Return);
  ASSERT_TRUE(v->isEditing());
  QWidget* e = QApplication::focusWidget();
  QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(e, "1.250");
  tus(f, Qt::Key_Return);
  // The dot was read as grouping; taken as a decimal point, the same keys would have given 1,25.
  EXPECT_EQ(text(1, "MIKTAR"), "1.250,00");
  // A date typed into a text-stored date keeps the stored form.
  v->setCurrentIndex(m->index(1, f->cxStdGrid->columnIndex("TARIH")));
  tus(f, Qt::Key_Return);
  ASSERT_TRUE(v->isEditing());
  // The editor is closed without typing, so the displayed 11.01.2026 is read back. It has to
  // return to the stored form with its time, or the text column would hold two kinds of dates.
  tus(f, Qt::Key_Return);
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlValue(db(), "SELECT MIKTAR FROM HARCAMA WHERE HARCAMAID=2").toDouble(), 1250.0);
  EXPECT_EQ(SqlValue(db(), "SELECT TARIH FROM HARCAMA WHERE HARCAMAID=2").toString(), "2026-01-11 00:00:00");
  delete w.data();
}

}  // namespace

#include "StdDevTest.moc"
