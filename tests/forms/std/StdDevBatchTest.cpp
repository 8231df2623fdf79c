// The standard form over lists that keep their changes on the client (cached updates),
// with a transaction of their own and without: saving writes every kept change, the record
// dataset's filter comes back, cancelling writes nothing, a delete is written, and a write
// the server refuses keeps everything for the next try. Effects are read back through a
// second connection.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/DDTransaction.h"
#include "core/data/FieldBinder.h"
#include "core/forms/FormOpeners.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/TempHome.h"

namespace {

constexpr int mrYes = 6;

// Cards on the list, their movements on the record page's grid; both kept on the client.
// Movements noted "gizli" are hidden by the record dataset's filter.
class TFKartToplu : public TFStdDev {
  Q_OBJECT
 public:
  static inline bool islemli = false;  // the datasets join a transaction of cached updates
  static inline bool kayitta = false;  // the movements are the record page's own dataset
  TFKartToplu() {
    setWindowTitle(QStringLiteral("Kart Toplu"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
    auto* lay = new QVBoxLayout(Panel3);
    edKODU = new QLineEdit(Panel3);
    edKODU->setObjectName(QStringLiteral("edKODU"));
    edADI = new QLineEdit(Panel3);
    edADI->setObjectName(QStringLiteral("edADI"));
    lay->addWidget(edKODU);
    lay->addWidget(edADI);
    binder = new FieldBinder(tDBG, this);
    binder->bind(edKODU, QStringLiteral("KODU"));
    binder->bind(edADI, QStringLiteral("ADI"));
    hareket = new TDDSet(this);
    hareket->setObjectName(QStringLiteral("tHareket"));
    hareket->eTableName = QStringLiteral("HAREKET");
    hareket->eOrder = QStringLiteral("HAREKETID");
    hareket->eMasterDetayFilter = QStringLiteral("KARTID = :KARTID");
    hareket->SetMasterSource(tDBG);
    cxStdRGrid->setModel(new DDSetModel(hareket, this));
    if (islemli) {
      islem = new TDDTransaction(this);
      islem->SetCachedUpdates(true);
      islem->AddDataSet(tDBG);
      islem->AddDataSet(hareket);
    } else {
      tDBG->LockType = ltBatchOptimistic;
      hareket->LockType = ltBatchOptimistic;
      hareket->SetFilterText(QStringLiteral("NOTU <> 'gizli'"));
      hareket->SetFiltered(true);
    }
    if (kayitta) SettRec(hareket);
  }
  QLineEdit *edKODU, *edADI;
  FieldBinder* binder;
  TDDSet* hareket;
  TDDTransaction* islem = nullptr;
};

class StdDevBatch : public StdDevFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    TFKartToplu::islemli = GetParam();
    SqlExec(db(), QStringLiteral("CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, "
                                 "KARTID INTEGER REFERENCES KART(KARTID), NOTU TEXT)"));
    SqlExec(db(), QString::fromUtf8("INSERT INTO KART VALUES (1,'K1','Işık',10,NULL),(2,'K2','Çınar',20,NULL),"
                                    "(3,'K3','Ayşe',30,NULL),(4,'K4','Zeki',NULL,NULL)"));
    SqlExec(db(), QStringLiteral("INSERT INTO HAREKET VALUES (1,2,'a'),(2,2,'gizli'),(3,1,'b')"));
    FormKaydet<TFKartToplu>();
  }
  void TearDown() override {
    StdDevFixture::TearDown();
    TFKartToplu::islemli = false;
    TFKartToplu::kayitta = false;
  }
  QString adi(int id) const {
    return SqlValue(db(), QStringLiteral("SELECT ADI FROM KART WHERE KARTID=%1").arg(id)).toString();
  }
  QString not_(int id) const {
    return SqlValue(db(), QStringLiteral("SELECT IFNULL(NOTU,'-') FROM HAREKET WHERE HAREKETID=%1").arg(id)).toString();
  }
  // Card K2 changed on the record page: its name typed, its first movement's note changed
  // and a movement added that the filter hides (all posted locally by the record grid).
  TFKartToplu* k2Degistir() {
    auto* f = ac<TFKartToplu>();
    if (!f) return nullptr;
    f->cxStdGrid->setCurrentRow(1);
    tus(f, Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(f->Sayfa(), 1);
    EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
    f->edADI->setFocus();
    f->edADI->selectAll();
    QTest::keyClicks(f->edADI, "Yeni");
    TDDSet* h = f->hareket;
    EXPECT_TRUE(h->Active());
    h->First();
    h->Edit();
    h->FieldByName("NOTU")->SetValue("a2");
    h->Post();
    h->Append();  // posts the list row first
    h->FieldByName("NOTU")->SetValue("gizli");
    h->Post();
    return f;
  }
  // A new card K9 with a movement: the card is kept in the list before its movement.
  TFKartToplu* k9Ekle() {
    auto* f = ac<TFKartToplu>();
    if (!f) return nullptr;
    tus(f, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(f->Sayfa(), 1);
    f->edKODU->setFocus();
    QTest::keyClicks(f->edKODU, "K9");
    QTest::keyClicks(f->edADI, "Dokuz");
    f->hareket->Append();
    f->hareket->FieldByName("NOTU")->SetValue("yeni");
    f->hareket->Post();
    EXPECT_EQ(f->tGrid->RecordCount(), 5);
    return f;
  }
};

TEST_P(StdDevBatch, SavingWritesEveryKeptChangeAndGivesTheFilterBack) {
  auto* f = k2Degistir();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->AKaydet->isEnabled());  // a kept change on the record page can be saved
  EXPECT_EQ(adi(2), QString::fromUtf8("Çınar"));  // nothing written before the save
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(adi(2), "Yeni");
  EXPECT_EQ(not_(1), "a2");
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE KARTID=2 AND NOTU='gizli'"), 2);
  EXPECT_EQ(f->Sayfa(), 0);
  EXPECT_FALSE(f->tGrid->HasChanges());
  if (!GetParam()) {
    EXPECT_TRUE(f->hareket->Filtered());
    EXPECT_EQ(f->hareket->Filter(), "NOTU <> 'gizli'");
  }
  // Nothing is written twice.
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET"), 4);
}

TEST_P(StdDevBatch, CancelWritesNothingAndShowsTheStoredValues) {
  for (const bool yeni : {true, false}) {
    SCOPED_TRACE(yeni);
    auto* f = yeni ? k9Ekle() : k2Degistir();
    ASSERT_TRUE(f);
    host.clear();
    host.answer(mrYes);
    tus(f, Qt::Key_Escape);
    EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")}));
    EXPECT_EQ(f->Sayfa(), 0);
    EXPECT_FALSE(f->tGrid->HasChanges());
    QStringList adlar;
    for (int r = 0; r < f->cxStdGrid->view()->model()->rowCount(); ++r)
      adlar << f->cxStdGrid->view()->model()->index(r, f->cxStdGrid->columnIndex("ADI")).data().toString();
    EXPECT_EQ(adlar, QString::fromUtf8("Işık,Çınar,Ayşe,Zeki").split(','));
    f->cxStdGrid->setCurrentRow(1);
    tus(f, Qt::Key_Y, Qt::AltModifier);
    tus(f, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(adi(2), QString::fromUtf8("Çınar"));
    EXPECT_EQ(not_(1), "a");
    EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET"), 3);
    EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 4);
    delete f;
    flushDeletes();
  }
}

TEST_P(StdDevBatch, ADeleteIsWritten) {
  auto* f = ac<TFKartToplu>();
  ASSERT_TRUE(f);
  f->cxStdGrid->setCurrentRow(3);
  f->cxStdGrid->view()->selectionModel()->select(f->cxStdGrid->view()->model()->index(3, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  host.clear();
  host.answer(QMessageBox::Yes);
  tus(f, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ")}));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KARTID=4"), 0);
  EXPECT_EQ(f->tGrid->RecordCount(), 3);
  EXPECT_FALSE(f->tGrid->HasChanges());

  // A card that movements refer to is not deleted; the table is named and the deletion
  // stays kept for another try.
  f->cxStdGrid->setCurrentRow(0);
  f->cxStdGrid->view()->selectionModel()->select(f->cxStdGrid->view()->model()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  host.clear();
  host.answer(QMessageBox::Yes);
  tus(f, Qt::Key_S, Qt::AltModifier);
  ASSERT_EQ(host.texts().size(), 2) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(host.texts()[1],
            QString::fromUtf8("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: HAREKET"));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KARTID=1"), 1);
  EXPECT_TRUE(f->tGrid->HasChanges());
  // Written with the next save, once the movements are gone.
  SqlExec(db(), "DELETE FROM HAREKET WHERE KARTID=1");
  f->cxStdGrid->setCurrentRow(0);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KARTID=1"), 0);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 2);
}

// A delete the server refuses leaves the card on the server: the list shows it again, and
// the delete is kept for the next save as refused changes are.
TEST_P(StdDevBatch, ARefusedDeleteShowsTheCardAgainAndKeepsItForTheNextSave) {
  auto* f = ac<TFKartToplu>();
  ASSERT_TRUE(f);
  QAbstractItemModel* m = f->cxStdGrid->view()->model();
  auto listede = [&] {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
    return out;
  };
  const QStringList hepsi = listede();
  ASSERT_EQ(m->rowCount(), 4);
  for (int deneme = 0; deneme < 2; ++deneme) {
    SCOPED_TRACE(deneme);
    f->cxStdGrid->setCurrentRow(1);
    f->cxStdGrid->view()->selectionModel()->select(m->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    host.clear();
    host.answer(QMessageBox::Yes);
    tus(f, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(host.texts().size(), 2) << host.texts().join(" | ").toStdString();
    EXPECT_EQ(host.texts()[1],
              QString::fromUtf8("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: HAREKET"));
    EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KARTID=2"), 1);
    EXPECT_EQ(listede(), hepsi);
    EXPECT_EQ(f->tGrid->RecordCount(), 4);
  }
  // Once the movements are gone the next save writes the kept delete, once.
  SqlExec(db(), "DELETE FROM HAREKET WHERE KARTID=2");
  f->cxStdGrid->setCurrentRow(0);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 3);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART WHERE KARTID=2"), 0);
  EXPECT_EQ(f->tGrid->RecordCount(), 3);
  EXPECT_FALSE(f->tGrid->Locate("KARTID", 2));
}

// A card whose refused deletion was kept, changed afterwards: the user keeps it, so the next
// save writes the change and deletes nothing.
TEST_P(StdDevBatch, AChangedCardWhoseDeleteWasRefusedIsKeptWithTheChange) {
  auto* f = ac<TFKartToplu>();
  ASSERT_TRUE(f);
  QAbstractItemModel* m = f->cxStdGrid->view()->model();
  f->cxStdGrid->setCurrentRow(1);
  f->cxStdGrid->view()->selectionModel()->select(m->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  host.clear();
  host.answer(QMessageBox::Yes);
  tus(f, Qt::Key_S, Qt::AltModifier);
  ASSERT_EQ(host.texts().size(), 2) << host.texts().join(" | ").toStdString();
  SqlExec(db(), "DELETE FROM HAREKET WHERE KARTID=2");
  ASSERT_TRUE(f->tGrid->Locate("KARTID", 2));
  f->tGrid->Edit();
  f->tGrid->FieldByName("ADI")->SetAsString("Kalsın");
  f->tGrid->Post();
  f->cxStdGrid->setCurrentRow(1);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(adi(2), QString::fromUtf8("Kalsın"));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 4);
}

TEST_P(StdDevBatch, AWriteTheServerRefusesKeepsEveryChangeForTheNextTry) {
  auto* f = k2Degistir();
  ASSERT_TRUE(f);
  // Another desk changes the card meanwhile: the save finds it changed.
  SqlExec(db(), QString::fromUtf8("UPDATE KART SET ADI='Başkası' WHERE KARTID=2"));
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains("Row cannot be located for updating")) << host.texts()[0].toStdString();
  EXPECT_EQ(adi(2), QString::fromUtf8("Başkası"));
  EXPECT_EQ(not_(1), "a");
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET"), 3);
  EXPECT_EQ(f->Sayfa(), 1);
  EXPECT_EQ(f->tGrid->FieldByName("ADI")->AsString(), "Yeni");
  // The other desk takes its change back: the same save goes through, all of it.
  SqlExec(db(), QString::fromUtf8("UPDATE KART SET ADI='Çınar' WHERE KARTID=2"));
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(host.texts(), QStringList()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(adi(2), "Yeni");
  EXPECT_EQ(not_(1), "a2");
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE KARTID=2 AND NOTU='gizli'"), 2);
}

// After a save the server refused, going to another card must not drop the record
// dataset's kept changes unasked: asked, and a Yes writes them.
TEST_P(StdDevBatch, KeptRecordChangesAreAskedBeforeTheNextCard) {
  TFKartToplu::kayitta = true;
  auto* f = k2Degistir();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->tRec(), f->hareket);
  SqlExec(db(), QString::fromUtf8("UPDATE KART SET ADI='Başkası' WHERE KARTID=2"));
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  ASSERT_EQ(host.texts().size(), 1) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(not_(1), "a");
  SqlExec(db(), QString::fromUtf8("UPDATE KART SET ADI='Çınar' WHERE KARTID=2"));
  host.clear();
  host.answer(mrYes);
  f->ASonraki->trigger();
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")}))
      << host.texts().join(" | ").toStdString();
  EXPECT_EQ(not_(1), "a2");
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET WHERE KARTID=2 AND NOTU='gizli'"), 2);
}

INSTANTIATE_TEST_SUITE_P(Kayit, StdDevBatch, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Transaction" : "Alone"; });

}  // namespace

#include "StdDevBatchTest.moc"
