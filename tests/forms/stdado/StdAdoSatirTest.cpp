// The older standard form's grids by keyboard and mouse: the list edited in place beside a
// record page, the record page's lines deleted by "Satır Sil", lookup columns opened by
// Alt+Down and on entering them, and the shift keys of a mouse press on the list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/DDTransaction.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/forms/FormML.h"
#include "core/dm/SDMState.h"
#include "core/rights/Rights.h"
#include "core/sql/SqlRoutines.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActionGuard.h"
#include "tests/forms/StdDevFixture.h"

namespace {

constexpr int mrYes = 6, mrNo = 7;

// Products with a group lookup, a record page with one edit and a grid of the product's
// lines whose product name is a lookup of its own.
class TFSatirAdo : public TFStdAdo {
  Q_OBJECT
 public:
  explicit TFSatirAdo(bool kayitSayfasi) {
    setObjectName(QStringLiteral("FSatirAd"));
    setWindowTitle(QStringLiteral("Satirlar"));
    tDBG->eTableName = QStringLiteral("URUN");
    tDBG->eOrder = QStringLiteral("URUNID");
    tDBG->AddField(QStringLiteral("URUNID"), ftInteger);
    tDBG->AddField(QStringLiteral("KODU"), ftWideString, 20);
    tDBG->AddField(QStringLiteral("ADI"), ftWideString, 50);
    tDBG->AddField(QStringLiteral("GRUPID"), ftInteger);
    tDBG->AddField(QStringLiteral("GRUPADI"), ftWideString, 30, fkLookup);
    tGRUP = new TDDSet(this);
    tGRUP->eTableName = QStringLiteral("GRUP");
    tGRUP->eOrder = QStringLiteral("GRUPID");
    LookupTanimla(QStringLiteral("GRUPADI"), {QStringLiteral("GRUPID"), QStringLiteral("GRUPID"), QStringLiteral("GRUPADI"), tGRUP});
    if (!kayitSayfasi) return;
    auto* lay = new QVBoxLayout(Panel3);
    edKODU = new QLineEdit(Panel3);
    edKODU->setObjectName(QStringLiteral("edKODU"));
    lay->addWidget(edKODU);
    (new FieldBinder(tDBG, this))->bind(edKODU, QStringLiteral("KODU"));
    tSATIR = new TDDSet(this);
    tSATIR->setObjectName(QStringLiteral("tSATIR"));
    tSATIR->eTableName = QStringLiteral("URUNSATIR");
    tSATIR->eOrder = QStringLiteral("SATIRID");
    tSATIR->AddField(QStringLiteral("SATIRID"), ftInteger);
    tSATIR->AddField(QStringLiteral("HAMID"), ftInteger);
    tSATIR->AddField(QStringLiteral("HAMADI"), ftWideString, 50, fkLookup);
    tSATIR->AddField(QStringLiteral("ADET"), ftInteger);
    tHAM = new TDDSet(this);
    tHAM->eTableName = QStringLiteral("HAM");
    tHAM->eOrder = QStringLiteral("HAMID");
    LookupTanimla(tSATIR, QStringLiteral("HAMADI"), {QStringLiteral("HAMID"), QStringLiteral("HAMID"), QStringLiteral("ADI"), tHAM});
    batch = new TDDTransaction(this);
    batch->SetCachedUpdates(true);
    batch->AddDataSet(tSATIR);
    cxRDBD->setModel(new DDSetModel(tSATIR, this));
  }
  TDDSet *tGRUP, *tSATIR = nullptr, *tHAM = nullptr;
  TDDTransaction* batch = nullptr;
  QLineEdit* edKODU = nullptr;
};

// The list in a grid view that sorts by its titles and filters by its own filter row.
class TFGorunumAdo : public TFSatirAdo {
  Q_OBJECT
 public:
  TFGorunumAdo() : TFSatirAdo(false) {
    setObjectName(QStringLiteral("FSatirAd"));
    cxDBG->setFilterRowVisible(true);
    GridViewBagla(cxDBG);
  }
};

class StdAdoSatir : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), "CREATE TABLE GRUP (GRUPID INTEGER PRIMARY KEY, GRUPADI TEXT)");
    SqlExec(db(), QString::fromUtf8("INSERT INTO GRUP VALUES (1,'İçecek'),(2,'Yiyecek')"));
    SqlExec(db(), "CREATE TABLE URUN (URUNID INTEGER PRIMARY KEY, KODU TEXT, ADI TEXT, GRUPID INTEGER)");
    SqlExec(db(), QString::fromUtf8("INSERT INTO URUN VALUES (1,'K1','Ayran',1),(2,'K2','Börek',2),(3,'K3','Çay',1)"));
    // Raw materials in key order, not in name order.
    SqlExec(db(), "CREATE TABLE HAM (HAMID INTEGER PRIMARY KEY, ADI TEXT)");
    SqlExec(db(), QString::fromUtf8("INSERT INTO HAM VALUES (1,'Su'),(2,'Çay'),(3,'Ayran'),(4,'Şeker')"));
    SqlExec(db(), "CREATE TABLE URUNSATIR (SATIRID INTEGER PRIMARY KEY, HAMID INTEGER, ADET INTEGER)");
    SqlExec(db(), "INSERT INTO URUNSATIR VALUES (1,1,2),(2,2,3),(3,4,1)");
    // The list columns and, on the record page, the lines' columns with the raw
    // material's name second: the column that opens by itself.
    QDir().mkpath(home.file("Tnm"));
    IniFile ini(Paths::local(QStringLiteral("Tnm\\FSatirAd.tnm")));
    ini.load();
    for (const char* kv : {"KODU=Kod,60", "ADI=Adı,120", "GRUPADI=Grup,100"})
      ini.writeString("Alanlar", QString::fromUtf8(kv).section('=', 0, 0), QString::fromUtf8(kv).section('=', 1));
    for (const char* kv : {"SATIRID=No,50", "HAMADI=Hammadde,120", "ADET=Adet,50"})
      ini.writeString("Record Form Detay Alanlar", QString::fromUtf8(kv).section('=', 0, 0), QString::fromUtf8(kv).section('=', 1));
    ASSERT_TRUE(ini.save());
  }
  void TearDown() override {
    QList<QPointer<TFStdAdo>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFStdAdo*>(w)) forms << f;
    for (const auto& f : forms)
      if (f) {
        f->ML->OnCloseQuery = nullptr;
        delete f.data();
      }
    flushDeletes();
    StdDevFixture::TearDown();
  }
  TFSatirAdo* goster(bool kayitSayfasi) {
    auto* f = new TFSatirAdo(kayitSayfasi);
    f->resize(1000, 600);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    return f;
  }
  static void hucre(DataGrid* g, int row, const QString& field) {
    g->view()->setFocus();
    g->view()->setCurrentIndex(g->view()->model()->index(row, g->columnIndex(field)));
  }
  // The lookup list open on the grid's current cell, or nullptr.
  static QComboBox* acikListe(DataGrid* g) {
    auto* c = qobject_cast<QComboBox*>(g->view()->indexWidget(g->view()->currentIndex()));
    return c && c->view()->isVisible() ? c : nullptr;
  }
  static QStringList secenekler(QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  // Picks a choice of the open list by keyboard and stores the cell.
  static void sec(QComboBox* c, const QString& text) {
    const int to = c->findText(text);
    ASSERT_GE(to, 0) << text.toStdString();
    QWidget* list = c->view();
    for (int i = c->view()->currentIndex().row(); i < to; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_FALSE(c->view()->isVisible());
    QTest::keyClick(c, Qt::Key_Return);
  }
};

// ---------------------------------------------------------------- the list beside a record page

TEST_F(StdAdoSatir, TheListBesideARecordPageIsEditedInPlaceUnlessItsKeySaysNo) {
  struct Case {
    const char* anahtar;  // "Listeden Bilgi Girilemesin"
    const char* hak;      // USERD flags
    const char* saklanan; // ADI of the second row, read by another connection
  } const cases[] = {{"0", "LISTE,YENILE", "Baklava"}, {"1", "LISTE,YENILE", "Börek"}, {"0", "LISTE,EKLE", "Börek"}};
  YetkiKontrolAktif = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.anahtar) + " " + c.hak);
    SqlExec(db(), "DELETE FROM USERD");
    SqlExec(db(), QString::fromUtf8("UPDATE URUN SET ADI='Börek' WHERE URUNID=2"));
    YetkiHafizaTemizle();
    grant("SATIRLAR", c.hak);
    {
      IniFile ini(Paths::local(QStringLiteral("Tnm\\FSatirAd.tnm")));
      ASSERT_TRUE(ini.load());
      ini.writeString("Genel", "Listeden Bilgi Girilemesin", c.anahtar);
      ASSERT_TRUE(ini.save());
    }
    TFSatirAdo* f = goster(true);
    ASSERT_TRUE(f->TSR);
    hucre(f->cxDBG, 1, "ADI");
    QTest::keyClick(f->cxDBG->view(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    if (editor && editor != f->cxDBG->view()) {
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(editor, "Baklava");
      QTest::keyClick(editor, Qt::Key_Return);
    }
    f->cxDBG->view()->setFocus();
    QTest::keyClick(f->cxDBG->view(), Qt::Key_Down);
    EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM URUN WHERE URUNID=2").toString(), QString::fromUtf8(c.saklanan));
    if (f->tDBG->state() != TDDSet::dsBrowse) f->tDBG->Cancel();
    delete f;
  }
  YetkiKontrolAktif = false;
}

TEST_F(StdAdoSatir, ADoubleClickBesideARecordPageOpensTheRecordThere) {
  TFSatirAdo* f = goster(true);
  ASSERT_TRUE(f->cxDBG->editable());
  GridView* v = f->cxDBG->view();
  const QRect r = v->visualRect(v->model()->index(2, f->cxDBG->columnIndex("ADI")));
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_EQ(f->Sayfa(), 1);
  EXPECT_EQ(f->tDBG->FieldByName("KODU")->AsString(), "K3");
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->edKODU->text(), "K3");
}

// ---------------------------------------------------------------- "Satır Sil"

TEST_F(StdAdoSatir, SatirSilDeletesTheCurrentLineAfterTheQuestionAndTheSaveStoresIt) {
  TFSatirAdo* f = goster(true);
  f->tDBG->First();
  Guarded([&] { f->EditRecClick(); });
  ASSERT_EQ(f->Sayfa(), 1);
  ASSERT_TRUE(f->tSATIR->Active());
  ASSERT_TRUE(f->BitBtn22->isEnabled());
  f->cxRDBD->setCurrentRow(1);
  ASSERT_EQ(f->tSATIR->FieldByName("SATIRID")->AsInteger(), 2);
  // No: the line stays.
  host.clear();
  host.answer(mrNo);
  f->BitBtn22->click();
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_EQ(host.texts().first(), QString::fromUtf8("Seçili Satır Silinecektir ; Emin misiniz ?"));
  EXPECT_EQ(f->tSATIR->RecordCount(), 3);
  // Yes: the current line goes, the others stay; the table has it once the record is saved.
  host.clear();
  host.answer(mrYes);
  f->BitBtn22->click();
  EXPECT_EQ(f->tSATIR->RecordCount(), 2);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUNSATIR"), 3);
  host.clear();
  f->BtnKaydet->click();
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join("|").toStdString();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUNSATIR WHERE SATIRID=2"), 0);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUNSATIR"), 2);
}

TEST_F(StdAdoSatir, SatirSilNeedsTheDeleteRight) {
  YetkiKontrolAktif = true;
  grant("SATIRLAR", "LISTE,YENILE");
  TFSatirAdo* f = goster(true);
  f->tDBG->First();
  Guarded([&] { f->EditRecClick(); });
  ASSERT_EQ(f->Sayfa(), 1);
  host.clear();
  host.answer(mrYes);
  f->BitBtn22->click();
  EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok")) << host.texts().join("|").toStdString();
  EXPECT_EQ(f->tSATIR->RecordCount(), 3);
  YetkiKontrolAktif = false;
}

// ---------------------------------------------------------------- lookup columns

TEST_F(StdAdoSatir, AltDownOnALookupColumnOpensItsListAndTheChoiceStoresTheKey) {
  TFSatirAdo* f = goster(false);
  ASSERT_TRUE(f->cxDBG->editable());
  // Alt+Down on another column opens nothing.
  hucre(f->cxDBG, 0, "ADI");
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_FALSE(f->cxDBG->view()->isEditing());
  hucre(f->cxDBG, 0, "GRUPADI");
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Down, Qt::AltModifier);
  QComboBox* c = acikListe(f->cxDBG);
  ASSERT_TRUE(c);
  EXPECT_EQ(secenekler(c), QStringList({"", QString::fromUtf8("İçecek"), "Yiyecek"}));
  sec(c, "Yiyecek");
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->tDBG->FieldByName("GRUPID")->AsInteger(), 2);
  f->cxDBG->view()->setFocus();
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Down);
  EXPECT_EQ(SqlValue(db(), "SELECT GRUPID FROM URUN WHERE URUNID=1").toInt(), 2);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM URUN WHERE URUNID=1").toString(), "Ayran");
}

TEST_F(StdAdoSatir, EnteringALookupColumnOfARecordBeingChangedOpensItsList) {
  TFSatirAdo* f = goster(false);
  // In browse the column is only entered.
  hucre(f->cxDBG, 0, "ADI");
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Return);
  ASSERT_EQ(f->cxDBG->view()->currentIndex().column(), f->cxDBG->columnIndex("GRUPADI"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(acikListe(f->cxDBG));
  // A record being changed opens the list of the lookup column entered.
  hucre(f->cxDBG, 1, "ADI");
  QTest::keyClick(f->cxDBG->view(), Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && editor != f->cxDBG->view());
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "Baklava");
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_EQ(f->tDBG->state(), TDDSet::dsEdit);
  f->cxDBG->view()->setFocus();
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Return);
  QComboBox* c = nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (c = acikListe(f->cxDBG)) != nullptr; }, 5000));
  ASSERT_TRUE(c);
  sec(c, QString::fromUtf8("İçecek"));
  f->cxDBG->view()->setFocus();
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Up);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM URUN WHERE URUNID=2").toString(), "Baklava");
  EXPECT_EQ(SqlValue(db(), "SELECT GRUPID FROM URUN WHERE URUNID=2").toInt(), 1);
}

TEST_F(StdAdoSatir, TheRecordPagesOwnLookupColumnOpensSortedOnAnEmptyLine) {
  TFSatirAdo* f = goster(true);
  f->tDBG->First();
  Guarded([&] { f->EditRecClick(); });
  ASSERT_EQ(f->Sayfa(), 1);
  ASSERT_EQ(f->FieldDown, "HAMADI");
  ASSERT_TRUE(f->cxRDBD->editable());
  // A line with its material: entering the column opens nothing.
  hucre(f->cxRDBD, 0, "SATIRID");
  QTest::keyClick(f->cxRDBD->view(), Qt::Key_Return);
  ASSERT_EQ(f->cxRDBD->view()->currentIndex().column(), f->cxRDBD->columnIndex("HAMADI"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(acikListe(f->cxRDBD));
  // A new line: its material's list opens by itself, in the Turkish order of the names.
  f->tSATIR->Append();
  f->tSATIR->FieldByName("SATIRID")->SetValue(9);
  hucre(f->cxRDBD, f->tSATIR->CurrentRow(), "SATIRID");
  QTest::keyClick(f->cxRDBD->view(), Qt::Key_Return);
  QComboBox* c = nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (c = acikListe(f->cxRDBD)) != nullptr; }, 5000));
  ASSERT_TRUE(c);
  EXPECT_EQ(secenekler(c), QStringList({"", "Ayran", QString::fromUtf8("Çay"), "Su", QString::fromUtf8("Şeker")}));
  sec(c, QString::fromUtf8("Şeker"));
  EXPECT_EQ(f->tSATIR->FieldByName("HAMID")->AsInteger(), 4);
}

// ---------------------------------------------------------------- a grid view's sort and filter

TEST_F(StdAdoSatir, AGridViewsSortAndFilterBecomeTheListsOrderAndCondition) {
  auto* f = new TFGorunumAdo;
  f->resize(1000, 600);
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  auto kodlar = [f] {
    QStringList out;
    TDDSet* ds = f->tDBG;
    for (int r = 0; r < ds->RecordCount(); ++r) out << ds->RowValue(r, ds->FieldByName("KODU")->Index()).toString();
    return out;
  };
  ASSERT_EQ(kodlar(), QStringList({"K1", "K2", "K3"}));
  // Two sorted columns, the second descending; a lookup column sorts nothing on the server.
  f->cxDBG->setSortKeys({{"GRUPID", Qt::AscendingOrder}, {"GRUPADI", Qt::AscendingOrder}, {"ADI", Qt::DescendingOrder}});
  EXPECT_TRUE(f->SonSorgu.endsWith("ORDER BY GRUPID, ADI DESC ")) << f->SonSorgu.toStdString();
  EXPECT_EQ(kodlar(), QStringList({"K3", "K1", "K2"}));
  // A filter of the view is a condition of the list: the row limit goes with it.
  f->cxDBG->setFilter(FilterCriteria::condition("ADI", FilterOperator::BeginsWith, {QString::fromUtf8("ç")}));
  EXPECT_TRUE(f->SonSorgu.contains("WHERE")) << f->SonSorgu.toStdString();
  EXPECT_FALSE(f->SonSorgu.contains("TOP")) << f->SonSorgu.toStdString();
  EXPECT_EQ(kodlar(), QStringList({"K3"}));
  // Filtering on the lookup's shown value finds the rows by their key.
  f->cxDBG->setFilter(FilterCriteria::condition("GRUPADI", FilterOperator::Equal, {"Yiyecek"}));
  EXPECT_EQ(kodlar(), QStringList({"K2"}));
  // Cleared, the designed order and the limit come back; the title click still sorts.
  f->cxDBG->clearFilter();
  f->cxDBG->setSortKeys({});
  EXPECT_TRUE(f->SonSorgu.endsWith("ORDER BY URUNID ")) << f->SonSorgu.toStdString();
  EXPECT_EQ(kodlar(), QStringList({"K1", "K2", "K3"}));
  f->DBGTitleClick("ADI");
  EXPECT_TRUE(f->SonSorgu.endsWith("ORDER BY ADI ")) << f->SonSorgu.toStdString();
}

// ---------------------------------------------------------------- the shift keys of a press

TEST_F(StdAdoSatir, AMousePressOnTheListKeepsItsShiftKeysForDescendants) {
  TFSatirAdo* f = goster(false);
  GridView* v = f->cxDBG->view();
  const QPoint p = v->visualRect(v->model()->index(1, 0)).center();
  struct Case {
    Qt::KeyboardModifiers keys;
    Qt::MouseButton button;
  } const cases[] = {{Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton},
                     {Qt::AltModifier, Qt::MiddleButton},
                     {Qt::NoModifier, Qt::LeftButton}};
  for (const Case& c : cases) {
    QTest::mousePress(v->viewport(), c.button, c.keys, p);
    QTest::mouseRelease(v->viewport(), c.button, c.keys, p);
    EXPECT_EQ(f->ShiftDurumu, c.keys) << int(c.keys);
  }
}

}  // namespace

#include "StdAdoSatirTest.moc"
