// One current record in the list and its dataset: after every way the dataset moves by
// itself (a new row saved, a refresh, a delete, a cancelled new row, a command that walks
// the list) the highlighted row, the counter and the record the commands take are the same.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "core/sql/SqlLiterals.h"
#include "forms/rights/YetkiTDev.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "tests/forms/StdDevFixture.h"

namespace {

// Cards in the order of their codes, with a record page of two edits.
class TFSiraliKart : public TFStdDev {
  Q_OBJECT
 public:
  // The order is by KODU and not by the numeric key, so a card saved as K2A belongs between K2 and
  // K3 although its KARTID is the newest. That makes a followed record differ from a followed row
  // number.
  TFSiraliKart() {
    setWindowTitle(QStringLiteral("Sirali Kart"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KODU");
    auto* lay = new QVBoxLayout(Panel3);
    edKODU = new QLineEdit(Panel3);
    edKODU->setObjectName(QStringLiteral("edKODU"));
    edADI = new QLineEdit(Panel3);
    edADI->setObjectName(QStringLiteral("edADI"));
    lay->addWidget(edKODU);
    lay->addWidget(edADI);
    // Typed keys reach the dataset's fields through these bindings, and the opened record shows in
    // the edits; the walk over the cases reads edKODU to learn which record "Yenile" took.
    auto* binder = new FieldBinder(tDBG, this);
    binder->bind(edKODU, QStringLiteral("KODU"));
    binder->bind(edADI, QStringLiteral("ADI"));
  }
  QLineEdit *edKODU, *edADI;
};

class ListeImleci : public StdDevFixture {
 protected:
  // The base SetUp has to come first, since db() and the KART table are used right after it. KODU
  // order equals KARTID order here, so row 2 is K3 until a test adds or removes a card.
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), QStringLiteral("INSERT INTO KART (KARTID,KODU,ADI) VALUES (1,'K1','Bir'),(2,'K2','Iki'),(3,'K3','Uc'),"
                                 "(4,'K4','Dort'),(5,'K5','Bes')"));
    FormKaydet<TFSiraliKart>();
  }

  // The code shown in the highlighted row, as the user reads it.
  static QString gorulenKod(TFStdDev* f) {
    // The text comes from the grid's row model and not from the dataset, which gives tekKayit two
    // separate sources to compare. Without a current row (below 0) the result is a null string.
    DataGrid* g = f->cxStdGrid;
    const int row = g->currentRow();
    return row < 0 ? QString() : g->rows()->sourceDisplayText(row, g->columnIndex(QStringLiteral("KODU")));
  }

  // The highlighted rows are the focused row alone, the dataset stands on it and the
  // counter names it.
  static void tekKayit(TFStdDev* f) {
    DataGrid* g = f->cxStdGrid;
    const int row = f->tGrid->CurrentRow();
    // A fatal assertion leaves this helper alone, not the test that called it; the caller goes on
    // with the failure recorded.
    ASSERT_GE(row, 0);
    EXPECT_EQ(g->currentRow(), row);
    EXPECT_EQ(g->selectedRanges(), (QList<QPair<int, int>>{{row, row}}));
    // Rows count from 0 and the counter from 1: row 2 of 5 records reads "3 / 5".
    EXPECT_EQ(f->mnuRecInfo->text(), QStringLiteral("%1 / %2").arg(row + 1).arg(f->tGrid->RecordCount()));
    EXPECT_EQ(gorulenKod(f), f->tGrid->FieldByName(QStringLiteral("KODU"))->AsString());
  }
};

TEST_F(ListeImleci, ASavedNewRowIsTheHighlightedOneAndDeleteTakesIt) {
  auto* f = ac<TFSiraliKart>();
  ASSERT_TRUE(f);
  // K2 is the card at risk: if the highlight stayed on it after the save, the delete key would
  // take K2 instead of the new K2A.
  f->cxStdGrid->setCurrentRow(1);
  ASSERT_EQ(gorulenKod(f), "K2");
  tus(f, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  QTest::keyClicks(f->edKODU, "K2A");
  QTest::keyClicks(f->edADI, "Yeni");
  tus(f, Qt::Key_K, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  ASSERT_EQ(f->tGrid->FieldByName("KODU")->AsString(), "K2A");
  tekKayit(f);
  host.clear();
  host.answer(QMessageBox::Yes);
  tus(f, Qt::Key_S, Qt::AltModifier);
  // QList::value gives an empty string when no question was asked, so a missing question fails the
  // comparison instead of reading past the end.
  EXPECT_EQ(host.texts().value(0), QString::fromUtf8("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K2A'"), 0);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KODU='K2'"), 1);
}

TEST_F(ListeImleci, EveryMoveOfTheDatasetMovesTheHighlight) {
  struct Case {
    const char* name;
    std::function<void(TFSiraliKart*)> move;
  };
  // The cases share one database and run in this order. The delete case removes K3, so the
  // cancelled new row after it starts from four cards with K4 in row 2; a case put behind them
  // still needs three cards for setCurrentRow(2).
  const Case cases[] = {
      {"refresh", [](TFSiraliKart* f) { f->Filitrele(); }},
      {"reopen", [](TFSiraliKart* f) { f->tGrid->Close(); f->tGrid->Open(); }},
      {"a command walking the list", [](TFSiraliKart* f) { f->tGrid->Next(); }},
      {"a command going to the end", [](TFSiraliKart* f) { f->tGrid->Last(); }},
      {"a located record", [](TFSiraliKart* f) { f->tGrid->Locate("KODU", "K1"); }},
      {"delete",
       [this](TFSiraliKart* f) {
         host.answer(QMessageBox::Yes);
         tus(f, Qt::Key_S, Qt::AltModifier);
       }},
      {"a cancelled new row",
       [](TFSiraliKart* f) {
         tus(f, Qt::Key_E, Qt::AltModifier);
         tus(f, Qt::Key_Escape);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* f = ac<TFSiraliKart>();
    ASSERT_TRUE(f);
    f->cxStdGrid->setCurrentRow(2);
    ASSERT_EQ(f->tGrid->CurrentRow(), 2);
    c.move(f);
    ASSERT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
    ASSERT_EQ(f->Sayfa(), 0);
    tekKayit(f);
    // "Yenile" opens the highlighted record.
    const QString seen = gorulenKod(f);
    tus(f, Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(f->edKODU->text(), seen);
    tus(f, Qt::Key_Escape);
    // Deleting the form gives the next case a newly opened one, whose dataset has not been moved
    // by this case.
    delete f;
    flushDeletes();
  }
}

TEST_F(ListeImleci, TheRightsEditorsWalkKeepsTheHighlightOnTheRowItChanges) {
  SqlExec(db(), QStringLiteral("DELETE FROM [USER]"));
  SqlExec(db(), QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('G1','Grup 1',1,1),('G2','Grup 2',2,1)"));
  // The checks sit in a callback that runs when a dialog comes up. Without this flag the test
  // would pass with none of them made if no dialog opened.
  bool ran = false;
  host.answer([&](QDialog* d) {
    d->show();
    auto* e = d->findChild<TFYetkiTDev*>();
    EXPECT_TRUE(e);
    // gtest's fatal assertions need a function returning void, and this callback returns the
    // dialog's result, hence the plain check and return.
    if (!e) return 0;
    d->activateWindow();
    // Qt acts on shortcuts in the active window, so the Ctrl keys below have to wait for the
    // activation.
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    e->cxStdGrid->view()->setFocus();
    host.answer(6);
    QTest::keyClick(e->cxStdGrid->view(), Qt::Key_G, Qt::ControlModifier);  // "Grupları Ekle"
    EXPECT_EQ(e->tGrid->RecordCount(), 4);
    tekKayit(e);
    QTest::keyClick(e->cxStdGrid->view(), Qt::Key_R, Qt::ControlModifier);  // takes all rights, then the next row
    EXPECT_EQ(e->tGrid->CurrentRow(), 1);
    tekKayit(e);
    ran = true;
    return 0;
  });
  ASSERT_TRUE(Later().YetkiEditoruAc);
  // The brackets hold the two form names together: joined to another condition with AND, a bare OR
  // would let rows of the second form past it.
  Later().YetkiEditoruAc(QStringLiteral("Kasa"),
                         QStringLiteral("(FORM=") + SQLTirnak(QStringLiteral("Kasa")) + QStringLiteral(" OR FORM=") +
                             SQLTirnak(QStringLiteral("Kasa Menu")) + QLatin1Char(')'));
  EXPECT_TRUE(ran) << host.texts().join(" | ").toStdString();
}

}  // namespace

#include "StdDevCurrentRowTest.moc"
