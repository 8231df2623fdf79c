// Option lists: the lookup boxes of a standard form narrowed to their own section, F3 into
// the option form and back, and the option form's save rule, on the demo home.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/data/DBLookupComboBox.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormOpeners.h"
#include "forms/options/Sabitler.h"
#include "forms/options/SabitlerLookup.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "tests/forms/StdDevFixture.h"

namespace {

// People with two option boxes on the record page.
class TFKisiListe : public TFStdDev {
  Q_OBJECT
 public:
  // The order matters from here on: the dataset gets its name and table first, then the binder is
  // made on it, then each control is created and bound to its field. The boxes know their field
  // only through these bindings, and the option section is derived from them.
  TFKisiListe() {
    setWindowTitle(QString::fromUtf8("Kişi Listesi"));
    // This object name is the first half of the section key. Upper-cased and joined to the bound
    // field it gives TKISI.UYRUK and TKISI.MESLEK, the SECTION values of the rows SetUp inserts;
    // under another name both boxes would list nothing.
    tDBG->setObjectName(QStringLiteral("tKisi"));
    tDBG->eTableName = QStringLiteral("KISI");
    tDBG->eOrder = QStringLiteral("KISIID");
    auto* lay = new QVBoxLayout(Panel3);
    edADI = new QLineEdit(Panel3);
    edADI->setObjectName(QStringLiteral("edADI"));
    lay->addWidget(edADI);
    binder = new FieldBinder(tDBG, this);
    binder->bind(edADI, QStringLiteral("ADI"));
    // Looping over the addresses of the two members gives both boxes the same setup. Key and list
    // field are both NAME, so the person's record stores the text that is shown. Both also share
    // the one dataset FSDM->TSABITLER, so narrowing it for one box changes what the other can
    // list.
    for (TDBLookupComboBox** box : {&cbUYRUK, &cbMESLEK}) {
      *box = new TDBLookupComboBox(Panel3);
      (*box)->SetKeyField(QStringLiteral("NAME"));
      (*box)->SetListField(QStringLiteral("NAME"));
      (*box)->SetListSource(FSDM->TSABITLER);
      lay->addWidget(*box);
    }
    cbUYRUK->setObjectName(QStringLiteral("cbUYRUK"));
    cbMESLEK->setObjectName(QStringLiteral("cbMESLEK"));
    binder->bind(cbUYRUK, QStringLiteral("UYRUK"));
    binder->bind(cbMESLEK, QStringLiteral("MESLEK"));
  }
  QLineEdit* edADI;
  TDBLookupComboBox *cbUYRUK = nullptr, *cbMESLEK = nullptr;
  FieldBinder* binder;
};

// A form without option boxes.
class TFKisiDuz : public TFStdDev {
  Q_OBJECT
 public:
  // The form binds no lookup box at all, which gives HookSabitlerLookups nothing to hook.
  TFKisiDuz() {
    setWindowTitle(QString::fromUtf8("Kişi Düz"));
    tDBG->eTableName = QStringLiteral("KISI");
    tDBG->eOrder = QStringLiteral("KISIID");
  }
};

// Reads the rows in list order, so a comparison with the result checks the sorting as well as the
// content.
QStringList items(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// Fixture with one person in the main database and five options in the setup database. The forms
// are registered last, after the tables they read have been filled.
class Sabitler : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), QStringLiteral("CREATE TABLE KISI (KISIID INTEGER PRIMARY KEY, ADI TEXT, UYRUK TEXT, MESLEK TEXT)"));
    SqlExec(db(), QString::fromUtf8("INSERT INTO KISI VALUES (1,'Ayşe','TC',NULL)"));
    // The table is emptied first so that the counts below are exact. Of the three TKISI.UYRUK rows
    // only TC is listed: Eski fails ACTIVE = 1 and the third row fails DELETED = 0. TKISI.MESLEK
    // keeps both of its rows.
    SqlExec(setup(), QStringLiteral("DELETE FROM OPTIONS"));
    SqlExec(setup(), QString::fromUtf8(
                         "INSERT INTO OPTIONS (NAME,VALUE,SECTION,CREATED,ACTIVE,DELETED) VALUES "
                         "('TC','TC','TKISI.UYRUK','2020-01-01 10:00:00',1,0),"
                         "('Eski','Eski','TKISI.UYRUK','2020-01-01 10:00:00',0,0),"
                         "('Silinmiş','S','TKISI.UYRUK','2020-01-01 10:00:00',1,1),"
                         "('Doktor','Doktor','TKISI.MESLEK','2020-01-01 10:00:00',1,0),"
                         "('Mühendis','Mühendis','TKISI.MESLEK','2020-01-01 10:00:00',1,0)"));
    FormKaydet<TFKisiListe>();
    FormKaydet<TFKisiDuz>();
    FormKaydet<TFSabitler>();
  }
  // Options live in a separate SQLite file, so checks on OPTIONS go through setup() and checks on
  // KISI through db().
  QString setup() const { return home.file(QStringLiteral("DB/DUDEREVIDO.sqlite")); }
  TDDSet* sabitler() const { return FSDM->TSABITLER; }
  // The record page of the first person, shown without editing.
  TFKisiListe* kayitSayfasi() {
    // Answers null if the form did not open, so callers assert the result before using it. The
    // grid needs the focus before Alt+G, which moves to page 1 and leaves the dataset in browse
    // state.
    auto* f = ac<TFKisiListe>();
    if (!f) return nullptr;
    f->cxStdGrid->view()->setFocus();
    tus(f, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(f->Sayfa(), 1);
    return f;
  }
};

TEST_F(Sabitler, F3AddsAnOptionOfTheBoxSectionAndChoosesIt) {
  auto* f = kayitSayfasi();
  ASSERT_TRUE(f);
  ASSERT_TRUE(sabitler()->Active());
  EXPECT_FALSE(f->cbUYRUK->ListHeaderVisible());
  EXPECT_EQ(f->cbUYRUK->toolTip(), QString::fromUtf8("Kayıt seçimi için F3 e basınız"));
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsBrowse);

  // Taking the focus is what narrows the shared list, so the filter and the box's items can be
  // checked only after this line.
  f->cbUYRUK->setFocus();
  EXPECT_EQ(sabitler()->Filter(), "SECTION = 'TKISI.UYRUK' AND ACTIVE = 1 AND DELETED = 0");
  EXPECT_TRUE(sabitler()->Filtered());
  EXPECT_EQ(items(f->cbUYRUK), QStringList({"TC"}));
  EXPECT_EQ(f->cbUYRUK->currentText(), "TC");

  // Both values are copied out while the option form is alive and compared after it has closed.
  // The -1 tells a handler that never got that far from a list with no rows.
  QString bolum;
  int listed = -1;
  // The script is queued before F3 is pressed, because the key press returns only after the option
  // form has been answered.
  host.answer([&](QDialog* d) {
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    auto* s = d->findChild<TFSabitler*>();
    EXPECT_TRUE(s);
    // EXPECT_TRUE does not stop the handler, so it must leave by itself before using a null form.
    if (!s) return 0;
    bolum = s->Bolum;
    listed = s->tGrid->RecordCount();
    s->cxStdGrid->view()->setFocus();
    // Alt+E starts a new row on page 1 and Alt+K saves it and goes back to the list on page 0.
    // Only NAME is typed; section, value, flags and creation time are filled in by the form, as
    // the query further down confirms.
    tus(s, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(s->Sayfa(), 1);
    QTest::keyClicks(s->edNAME, "Alman");
    tus(s, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(s->Sayfa(), 0);
    EXPECT_EQ(s->tGrid->FieldByName("NAME")->AsString(), "Alman");
    // The new option sorts first.
    s->cxStdGrid->view()->setFocus();
    // Ctrl+Home goes to the top row, Alman, which stands before TC, and Return chooses it. Without
    // the move the test would depend on the row the save left current.
    QTest::keyClick(s->cxStdGrid->view(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(s->cxStdGrid->view(), Qt::Key_Return);
    return d->result();
  });
  QTest::keyClick(f->cbUYRUK, Qt::Key_F3);
  // The option form had taken the activation, and the focus changes below need this window active
  // again.
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  // An answer still waiting would mean that F3 opened nothing, and the captured values would then
  // say nothing.
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_EQ(bolum, "TKISI.UYRUK");
  EXPECT_EQ(listed, 1);  // the box's own options only
  EXPECT_EQ(SqlCount(setup(), "SELECT COUNT(*) FROM OPTIONS WHERE NAME='Alman' AND SECTION='TKISI.UYRUK' AND ACTIVE=1 "
                              "AND DELETED=0 AND VALUE='Alman' AND CREATED IS NOT NULL AND MODIFIED IS NULL"),
            1);
  // Choosing puts the record into edit state and fills the field, but KISI is not written until
  // Alt+K at the end.
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->tDBG->FieldByName("UYRUK")->AsString(), "Alman");
  EXPECT_EQ(f->cbUYRUK->currentText(), "Alman");
  EXPECT_EQ(items(f->cbUYRUK), QStringList({"Alman", "TC"}));

  // The other box still lists its own options: the shared list was not narrowed on the server.
  EXPECT_TRUE(sabitler()->eFilter.isEmpty());
  f->cbMESLEK->setFocus();
  EXPECT_EQ(items(f->cbMESLEK), QStringList({"Doktor", QString::fromUtf8("Mühendis")}));
  // The first box keeps showing its value while the list shows the other section.
  EXPECT_EQ(f->cbUYRUK->currentText(), "Alman");
  // Chosen from the list by the keyboard: the list opens on its first line, Down moves
  // to the second, and the pick survives the focus coming back from the list.
  QTest::keyClick(f->cbMESLEK, Qt::Key_F4);
  ASSERT_TRUE(f->cbMESLEK->view()->isVisible());
  // The list opens on Doktor, so one Down reaches Mühendis. The two keys go to the popup view and
  // not to the box, since the view handles them while it is open.
  QTest::keyClick(f->cbMESLEK->view(), Qt::Key_Down);
  QTest::keyClick(f->cbMESLEK->view(), Qt::Key_Return);
  EXPECT_EQ(f->tDBG->FieldByName("MESLEK")->AsString(), QString::fromUtf8("Mühendis"));
  // Earlier messages are dropped so that the next check concerns the save alone.
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
  // In SQL a NULL on either side of || makes the whole result NULL, so the one comparison proves
  // that both fields were stored. MESLEK began as NULL.
  EXPECT_EQ(SqlValue(db(), "SELECT UYRUK || '/' || MESLEK FROM KISI WHERE KISIID=1").toString(), QString::fromUtf8("Alman/Mühendis"));
}

TEST_F(Sabitler, AFormWithoutOptionBoxesLeavesTheListClosed) {
  // The check after opening means something only if the list was closed beforehand.
  ASSERT_FALSE(sabitler()->Active());
  auto* f = ac<TFKisiDuz>();
  ASSERT_TRUE(f);
  EXPECT_FALSE(sabitler()->Active());
  EXPECT_EQ(HookSabitlerLookups(f), 0);
}

TEST_F(Sabitler, EscapeInTheOptionFormChangesNothing) {
  auto* f = kayitSayfasi();
  ASSERT_TRUE(f);
  f->cbUYRUK->setFocus();
  host.answer([&](QDialog* d) {
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    auto* s = d->findChild<TFSabitler*>();
    if (!s) return 0;
    s->cxStdGrid->view()->setFocus();
    // Escape goes to the grid of the option form and closes it with nothing chosen. The record
    // must then still be in browse state, since an edit would show that the box had been written
    // to.
    tus(s, Qt::Key_Escape);
    return d->result();
  });
  QTest::keyClick(f->cbUYRUK, Qt::Key_F3);
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsBrowse);
  EXPECT_EQ(f->cbUYRUK->currentText(), "TC");
}

TEST_F(Sabitler, WithoutTheChangeRightNeitherF3NorDeleteChangesTheBox) {
  // Only LISTE is granted: the form still opens and shows the record, but changing it is refused.
  grant(QString::fromUtf8("Kişi Listesi"), "LISTE");
  auto* f = kayitSayfasi();
  ASSERT_TRUE(f);
  f->cbUYRUK->setFocus();
  host.clear();
  // No answer is queued, because the refusal has to come before the option form opens. Clearing
  // the texts between the two keys lets each comparison see just its own message.
  QTest::keyClick(f->cbUYRUK, Qt::Key_F3);
  EXPECT_EQ(host.texts(), QStringList({"Yetkiniz Yok"}));
  host.clear();
  QTest::keyClick(f->cbUYRUK, Qt::Key_Delete);
  EXPECT_EQ(host.texts(), QStringList({"Yetkiniz Yok"}));
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsBrowse);
  EXPECT_EQ(f->cbUYRUK->currentText(), "TC");
  EXPECT_EQ(SqlValue(db(), "SELECT UYRUK FROM KISI WHERE KISIID=1").toString(), "TC");
}

TEST_F(Sabitler, DeleteEmptiesTheBoxThroughTheChecks) {
  auto* f = kayitSayfasi();
  ASSERT_TRUE(f);
  f->cbUYRUK->setFocus();
  QTest::keyClick(f->cbUYRUK, Qt::Key_Delete);
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsEdit);
  // The emptied field is NULL, not an empty string, and the change is still unsaved in the edited
  // record.
  EXPECT_TRUE(f->tDBG->FieldByName("UYRUK")->IsNull());
  EXPECT_EQ(f->cbUYRUK->currentText(), "");
}

// ---------------------------------------------------------------- the option form itself

class SabitlerFormu : public Sabitler {
 protected:
  // Opens the option form by itself instead of from a box, so Bolum is empty and rows of both
  // sections can be reached. Null if it did not open.
  TFSabitler* menudenAc() {
    auto* s = ac<TFSabitler>();
    if (s) s->cxStdGrid->view()->setFocus();
    return s;
  }
};

TEST_F(SabitlerFormu, EditingKeepsTheCreationTimeAndSetsTheModification) {
  auto* s = menudenAc();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Bolum.isEmpty());
  ASSERT_TRUE(s->tGrid->Locate("NAME", "Doktor"));
  // Locate moves the dataset; the grid's row is then set to match, so that Alt+Y edits Doktor and
  // not the row the grid had before.
  s->cxStdGrid->setCurrentRow(s->tGrid->CurrentRow());
  tus(s, Qt::Key_Y, Qt::AltModifier);
  ASSERT_EQ(s->Sayfa(), 1);
  // Selecting the old text makes the typing replace it, so the value becomes DR and not a mix with
  // Doktor.
  s->edVALUE->selectAll();
  QTest::keyClicks(s->edVALUE, "DR");
  tus(s, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlValue(setup(), "SELECT VALUE || '|' || SECTION || '|' || CREATED FROM OPTIONS WHERE NAME='Doktor'")
                .toString(),
            "DR|TKISI.MESLEK|2020-01-01 10:00:00");
  // The pinned clock goes on with real time: the save's moment is a few seconds after it at most.
  const QDateTime modified = QDateTime::fromString(
      SqlValue(setup(), "SELECT MODIFIED FROM OPTIONS WHERE NAME='Doktor'").toString(), "yyyy-MM-dd HH:mm:ss");
  const QDateTime pinned(QDate(2026, 3, 15), QTime(10, 0));  // the fixture's moment
  // The stored text has whole seconds and the pinned moment is one too, so dropping the fraction
  // cannot push the save before it. The range accepted is 10:00:00 up to, but not including,
  // 10:01:00.
  EXPECT_GE(modified, pinned);
  EXPECT_LT(modified, pinned.addSecs(60));
}

TEST_F(SabitlerFormu, FromAMenuTheSectionIsTypedAndRequired) {
  auto* s = menudenAc();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->edSECTION->isEnabled());
  tus(s, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(s->Sayfa(), 1);
  QTest::keyClicks(s->edNAME, QStringLiteral("Ogretmen"));
  host.clear();
  tus(s, Qt::Key_K, Qt::AltModifier);
  // The refused save gives one message, writes no row and stays in insert state. The typed name is
  // therefore still there, and only the section has to be added for the second save.
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts().front().contains(QString::fromUtf8("Bölüm")));
  EXPECT_EQ(SqlCount(setup(), QString::fromUtf8("SELECT COUNT(*) FROM OPTIONS WHERE NAME='Ogretmen'")), 0);
  EXPECT_EQ(s->tGrid->state(), TDDSet::dsInsert);
  // Typed in lower case and stored as TKISI.MESLEK, the spelling the boxes search for.
  QTest::keyClicks(s->edSECTION, "tkisi.meslek");
  tus(s, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlValue(setup(), QString::fromUtf8("SELECT SECTION FROM OPTIONS WHERE NAME='Ogretmen'")).toString(), "TKISI.MESLEK");
}

TEST_F(SabitlerFormu, TheSectionFilterQuotesTheSection) {
  // A dataset name with a quote stays inside the literal.
  TDDSet ds;
  ds.setObjectName(QStringLiteral("t'X"));
  TDBLookupComboBox box;
  FieldBinder b(&ds);
  b.bind(&box, QStringLiteral("ALAN"));
  // The section itself keeps its single quote; only the filter text doubles it, so T'X.ALAN
  // becomes 'T''X.ALAN'. Doubling it in both places would look for a section that does not exist.
  EXPECT_EQ(SabitlerSection(&box), "T'X.ALAN");
  EXPECT_EQ(SabitlerSectionFilter(&box), "SECTION = 'T''X.ALAN' AND ACTIVE = 1 AND DELETED = 0");
}

}  // namespace

#include "SabitlerTest.moc"
