// The table/view wizard on a real SQLite company database, driven from the keyboard
// through the scripted dialog host: the statement it writes, the check list rules, the
// order of the chosen fields, "Yenile" and names that need quoting.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "core/data/SqlCursor.h"
#include "reporttool/design/ReportingTableWizard.h"
#include "tests/reporttool/ReportToolFixture.h"

namespace {

// Fixture for the wizard tests. SetUp fills the company database, run opens the wizard on it, and
// the static helpers work the dialog by keyboard or read its lists back as plain strings, so that
// order can be compared too.
class TableWizard : public ReportToolFixture {
 protected:
  void SetUp() override {
    ReportToolFixture::SetUp();
    SqlExec(home.companyDb(), "CREATE TABLE MUSTERI (KODU NVARCHAR(10), \"MUSTERI ADI\" NVARCHAR(50), TUTAR INT)");
    // The rows go in against KODU order, B2 before A1, so a sort by KODU visibly changes the
    // result.
    SqlExec(home.companyDb(), "INSERT INTO MUSTERI VALUES ('B2','Can',1),('A1','Ayşe',2)");
    SqlExec(home.companyDb(), "CREATE TABLE \"ESKI MUSTERI\" (KODU NVARCHAR(10))");
    SqlExec(home.companyDb(), "INSERT INTO \"ESKI MUSTERI\" VALUES ('E1')");
  }
  // Runs the wizard; work gets the shown dialog, then Enter (or Escape) closes it.
  bool run(QString& sql, const std::function<void(TFReportingTableWizard*)>& work, bool confirm = true) {
    // The answer has to be registered before ShowWizard, since the dialog opens inside that call.
    host.answer([=](QDialog* d) {
      auto* w = qobject_cast<TFReportingTableWizard*>(d);
      EXPECT_NE(w, nullptr);
      // An ASSERT cannot be used in a lambda that returns a value, so a wrong dialog type is
      // reported above and then rejected here, before w is used.
      if (!w) return int(QDialog::Rejected);
      EXPECT_EQ(w->windowTitle(), "Tablo/View Seç");
      w->show();
      w->activateWindow();
      // Without an active window there may be no focus widget, and the closing key below is sent
      // to exactly that widget. Whatever work focuses last therefore receives Enter or Escape.
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
      work(w);
      QTest::keyClick(QApplication::focusWidget(), confirm ? Qt::Key_Return : Qt::Key_Escape);
      return w->result();
    });
    return TFReportingTableWizard::ShowWizard(sdm->DB, sql);
  }
  static void chooseTable(TFReportingTableWizard* w, const QString& name) {
    w->txtTables->setFocus();
    // Selecting the old text makes the typed name replace it, so a second table can be chosen in
    // the same dialog.
    w->txtTables->lineEdit()->selectAll();
    QTest::keyClicks(w->txtTables, name);
  }
  // Space on the check list's row of the field.
  static void toggle(TFReportingTableWizard* w, const QString& field) {
    // The check list is on page 0 and cannot take focus while another page is in front.
    w->PC->setCurrentIndex(0);
    w->lstFields->setFocus();
    // Exact matching also keeps the star in "* (Tümü)" a literal character. A failed ASSERT leaves
    // only this helper; the calling test carries on.
    const auto items = w->lstFields->findItems(field, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << field.toStdString();
    w->lstFields->setCurrentItem(items[0]);
    // Space flips the check, so calling this twice for one field unchecks it again.
    QTest::keyClick(w->lstFields, Qt::Key_Space);
  }
  static QStringList chosen(TFReportingTableWizard* w) {
    QStringList l;
    for (int i = 0; i < w->lstVisibleFlds->count(); ++i) l << w->lstVisibleFlds->item(i)->text();
    return l;
  }
  static QStringList checkList(TFReportingTableWizard* w) {
    QStringList l;
    for (int i = 0; i < w->lstFields->count(); ++i) l << w->lstFields->item(i)->text();
    return l;
  }
  // Runs the statement and returns the first column of each row, in result order.
  QStringList rows(const QString& sql) {
    TSqlCursor c = sdm->DB->Query(sql);
    QStringList out;
    while (c.next()) out << c.value(0).toString();
    return out;
  }
};

TEST_F(TableWizard, CheckedFieldsAndTheSortWriteTheStatementThatRuns) {
  QString sql = "eski";
  ASSERT_TRUE(run(sql, [](TFReportingTableWizard* w) {
    EXPECT_TRUE(w->txtTables->findText("MUSTERI") >= 0);
    EXPECT_TRUE(w->txtTables->findText("ESKI MUSTERI") >= 0);
    for (int i = 0; i < w->txtTables->count(); ++i) EXPECT_FALSE(w->txtTables->itemText(i).startsWith("sqlite_"));
    chooseTable(w, "MUSTERI");
    EXPECT_EQ(checkList(w), (QStringList{"* (Tümü)", "KODU", "MUSTERI ADI", "TUTAR"}));
    toggle(w, "MUSTERI ADI");
    toggle(w, "KODU");
    // The chosen list follows the order of checking, not the column order of the table.
    EXPECT_EQ(chosen(w), (QStringList{"MUSTERI ADI", "KODU"}));
    w->txtSort[0]->setFocus();
    // One letter is enough: KODU is the only field that starts with K.
    QTest::keyClicks(w->txtSort[0], "K");
    EXPECT_EQ(w->txtSort[0]->currentText(), "KODU");
  }));
  // Only the name with a space gets quotes. The parts are separated by a bare \r, which the
  // comparison includes.
  EXPECT_EQ(sql, "SELECT TOP 100 PERCENT \r     \"MUSTERI ADI\",KODU  \rFROM MUSTERI\rORDER BY KODU");
  // Column 0 is MUSTERI ADI, and sorting by KODU puts A1 (Ayşe) before B2 (Can).
  EXPECT_EQ(rows(sql), (QStringList{"Ayşe", "Can"}));
}

TEST_F(TableWizard, NoFieldGivesTheEmptyColumnListAndEscapeLeavesTheText) {
  QString sql;
  ASSERT_TRUE(run(sql, [](TFReportingTableWizard* w) { chooseTable(w, "MUSTERI"); }));
  // With no field the five leading and two trailing spaces meet as seven, and with no sort field
  // ORDER BY is left out.
  EXPECT_EQ(sql, "SELECT TOP 100 PERCENT \r       \rFROM MUSTERI");
  sql = "eski";
  // Escape makes ShowWizard return false and leaves sql alone, even though a table was already
  // chosen.
  EXPECT_FALSE(run(sql, [](TFReportingTableWizard* w) { chooseTable(w, "MUSTERI"); }, false));
  EXPECT_EQ(sql, "eski");
}

TEST_F(TableWizard, AllFieldsCheckedThenUncheckedKeepsTheOnesCheckedOneByOne) {
  QString sql;
  ASSERT_TRUE(run(sql, [](TFReportingTableWizard* w) {
    chooseTable(w, "MUSTERI");
    toggle(w, "TUTAR");
    toggle(w, "* (Tümü)");
    // Checking the all entry lists the fields in table order, so TUTAR, checked first, comes last.
    EXPECT_EQ(chosen(w), (QStringList{"KODU", "MUSTERI ADI", "TUTAR"}));
    // Row 0 is the all entry itself. It is skipped here because it has to stay usable to be
    // unchecked below.
    for (int i = 1; i < w->lstFields->count(); ++i) EXPECT_FALSE(w->lstFields->item(i)->flags() & Qt::ItemIsEnabled);
    // Passes if the action is disabled or if no row is current; only both together would allow a
    // removal.
    EXPECT_FALSE(w->ARemove->isEnabled() && w->lstVisibleFlds->currentRow() >= 0);
    toggle(w, "* (Tümü)");
    EXPECT_EQ(chosen(w), QStringList{"TUTAR"});
    for (int i = 1; i < w->lstFields->count(); ++i) EXPECT_TRUE(w->lstFields->item(i)->flags() & Qt::ItemIsEnabled);
  }));
  EXPECT_EQ(sql, "SELECT TOP 100 PERCENT \r     TUTAR  \rFROM MUSTERI");
}

TEST_F(TableWizard, MovingAndRemovingChangeTheOrderAndTheChecks) {
  QString sql;
  ASSERT_TRUE(run(sql, [](TFReportingTableWizard* w) {
    chooseTable(w, "MUSTERI");
    toggle(w, "KODU");
    toggle(w, "MUSTERI ADI");
    toggle(w, "TUTAR");
    w->PC->setCurrentIndex(1);
    w->lstVisibleFlds->setFocus();
    w->lstVisibleFlds->setCurrentRow(0);
    EXPECT_FALSE(w->AUp->isEnabled());
    EXPECT_TRUE(w->ADown->isEnabled());
    QTest::keyClick(w->lstVisibleFlds, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(chosen(w), (QStringList{"MUSTERI ADI", "KODU", "TUTAR"}));
    // The selection moves with the entry, so a second press carries KODU on from row 1 to row 2.
    QTest::keyClick(w->lstVisibleFlds, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(chosen(w), (QStringList{"MUSTERI ADI", "TUTAR", "KODU"}));
    EXPECT_FALSE(w->ADown->isEnabled()) << "the last entry";
    QTest::keyClick(w->lstVisibleFlds, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(chosen(w), (QStringList{"MUSTERI ADI", "KODU", "TUTAR"}));
    QTest::keyClick(w, Qt::Key_K, Qt::AltModifier);  // "&Kaldır" on KODU
    EXPECT_EQ(chosen(w), (QStringList{"MUSTERI ADI", "TUTAR"}));
    // Removing a field from the chosen list also clears its check on the other page.
    EXPECT_EQ(w->lstFields->findItems("KODU", Qt::MatchExactly)[0]->checkState(), Qt::Unchecked);
    // Gives the list the focus again, because run sends the closing Enter to the focused widget.
    w->lstVisibleFlds->setFocus();
  }));
  EXPECT_EQ(sql, "SELECT TOP 100 PERCENT \r     \"MUSTERI ADI\",TUTAR  \rFROM MUSTERI");
}

TEST_F(TableWizard, YenileClearsATableDroppedMeanwhileAndNamesAreQuoted) {
  QString sql;
  ASSERT_TRUE(run(sql, [this](TFReportingTableWizard* w) {
    chooseTable(w, "MUSTERI");
    toggle(w, "KODU");
    // The table disappears while the wizard is open with one of its fields checked; the refresh
    // below has to drop the table name, the check list and the chosen field together.
    SqlExec(home.companyDb(), "DROP TABLE MUSTERI");
    w->btnYenile->setFocus();
    QTest::keyClick(w->btnYenile, Qt::Key_Space);
    EXPECT_EQ(w->txtTables->currentText(), "");
    EXPECT_EQ(w->txtTables->findText("MUSTERI"), -1);
    EXPECT_EQ(w->lstFields->count(), 0);
    EXPECT_TRUE(chosen(w).isEmpty());
    chooseTable(w, "ESKI MUSTERI");
    toggle(w, "KODU");
  }));
  // KODU exists in both tables, so the FROM part and the row E1 show that the second table is the
  // one read.
  EXPECT_EQ(sql, "SELECT TOP 100 PERCENT \r     KODU  \rFROM \"ESKI MUSTERI\"");
  EXPECT_EQ(rows(sql), QStringList{"E1"});
}

}  // namespace
