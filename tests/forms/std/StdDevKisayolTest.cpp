// The standard form's configured bar keys, and leaving the detail grid with a changed row
// that the user does not want saved yet.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/forms/FormOpeners.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/TempHome.h"

namespace {

// Answers for the question about an unsaved detail row. They must be queued before the step that
// raises it.
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Cards with their movements on the detail page, and an edit beside the detail grid.
class TFKartKisayol : public TFStdDev {
  Q_OBJECT
 public:
  // edYan sits on the detail page TSD but outside the detail grid, so focusing it leaves the grid
  // without leaving the page.
  TFKartKisayol() {
    setWindowTitle(QStringLiteral("Kart Kisayol"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
    edYan = new QLineEdit(TSD);
    edYan->setObjectName(QStringLiteral("edYan"));
  }
  QLineEdit* edYan;
};

class StdDevKisayol : public StdDevFixture {
 protected:
  // The FORMLAR row must exist before the form opens, under the class name without its T and in
  // capitals. The inserts into KART go by column position, so a column added to that table needs a
  // value here too. The one movement belongs to card 2.
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), "CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, KARTID INTEGER, NOTU TEXT)");
    SqlExec(db(), "INSERT INTO KART VALUES (1,'K1','Bir',10,NULL),(2,'K2','Iki',20,NULL)");
    SqlExec(db(), "INSERT INTO HAREKET VALUES (1,2,NULL)");
    SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, DBASLIK, DETAYTABLO, DETAYKEY, MASTERKEY, DGIRIS) VALUES "
                  "('FKARTKISAYOL', 'Kart Kisayol', 'KODU', 'HAREKET', 'KARTID', 'KARTID', 1)");
    FormKaydet<TFKartKisayol>();
  }
};

TEST_F(StdDevKisayol, AStoredKeyActsOnEachOfTheTenBarButtons) {
  struct Tus {
    const char* action;
    const char* caption;
    Qt::Key key;
  };
  // The captions become part of the setting's name and must match to the character, ampersand and
  // trailing space included: "&Ekle " is stored under "Standart Form &Ekle  Kısayolu", with two
  // spaces.
  const Tus tuslar[] = {
      {"AEkle", "&Ekle ", Qt::Key_F1},         {"AYenile", "&Yenile", Qt::Key_F2},   {"AYazdir", "Ya&zdır", Qt::Key_F3},
      {"ASil", "&Sil", Qt::Key_F4},            {"ASec", "Se&ç", Qt::Key_F5},         {"ACogalt", "K&opyala", Qt::Key_F6},
      {"ADetay", "&Detaylar", Qt::Key_F7},     {"AKaydet", "&Kaydet", Qt::Key_F8},   {"btnVazgec", "&Vazgeç", Qt::Key_F9},
      {"AListele", "&Gönder", Qt::Key_F10},
  };
  for (const Tus& t : tuslar)
    ConfigYaz(QStringLiteral("Sistem"), QString::fromUtf8("Standart Form %1 Kısayolu").arg(QString::fromUtf8(t.caption)),
              QKeySequence(Qt::CTRL | t.key).toString());
  // Opened after the ten settings are written, so the shortcuts checked below are the ones taken
  // up on opening.
  auto* f = ac<TFKartKisayol>();
  ASSERT_TRUE(f);
  for (const Tus& t : tuslar) {
    SCOPED_TRACE(t.action);
    auto* a = f->findChild<QAction*>(QString::fromLatin1(t.action));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | t.key));
    EXPECT_TRUE(a->toolTip().endsWith(QStringLiteral(" (") + QKeySequence(Qt::CTRL | t.key).toString() + ")"));
    // The key reaches the button; what the button then does is its own affair.
    a->setEnabled(true);
    // The connections to the form are cut before the spy is attached: the spy still hears the
    // signal, while commands such as delete or print do not run.
    QObject::disconnect(a, &QAction::triggered, f, nullptr);
    QSignalSpy spy(a, &QAction::triggered);
    tus(f, t.key, Qt::ControlModifier);
    // Exactly one also rules out a clash, as Qt triggers neither of two enabled actions that share
    // a key in the same window.
    EXPECT_EQ(spy.count(), 1);
  }
}

TEST_F(StdDevKisayol, NoToSavingTheDetailRowKeepsItAsTypedAndAsksOnce) {
  const QString soru = QString::fromUtf8("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?");
  auto* f = ac<TFKartKisayol>();
  ASSERT_TRUE(f);
  // Row 1 is K2, the card that owns the movement; K1 would show an empty detail grid.
  f->cxStdGrid->setCurrentRow(1);
  tus(f, Qt::Key_D, Qt::AltModifier);
  ASSERT_EQ(f->Sayfa(), 2);
  GridView* v = f->cxStdDGrid->view();
  v->setFocus();
  v->setCurrentIndex(v->model()->index(0, f->cxStdDGrid->columnIndex("NOTU")));
  tus(f, Qt::Key_Return);
  ASSERT_TRUE(v->isEditing());
  QTest::keyClicks(QApplication::focusWidget(), "yazilan");
  // The second Enter hands the text to the dataset, which goes into edit state without writing to
  // the table. That unsaved row is what the question is about.
  tus(f, Qt::Key_Return);
  ASSERT_EQ(f->tDetay->state(), TDDSet::dsEdit);

  host.clear();
  host.answer(mrNo);
  // The focus change itself raises the question, and the checks follow without events being
  // processed in between.
  f->edYan->setFocus();
  EXPECT_EQ(host.texts(), QStringList{soru});
  EXPECT_EQ(f->tDetay->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->tDetay->FieldByName("NOTU")->AsString(), "yazilan");
  // Back in the grid and out again: the row was asked about already.
  v->setFocus();
  f->edYan->setFocus();
  // The texts were not cleared since the first question, so a list of one proves that no second
  // one came.
  EXPECT_EQ(host.texts(), QStringList{soru});
  EXPECT_EQ(f->tDetay->FieldByName("NOTU")->AsString(), "yazilan");
  // Saving ends the change that was answered with No; the next typed text starts a new one, which
  // has to be asked about anew.
  f->tDetay->Post();
  EXPECT_EQ(SqlValue(db(), "SELECT NOTU FROM HAREKET WHERE HAREKETID=1").toString(), "yazilan");

  // A later change of the row is asked about again; Yes saves it.
  v->setFocus();
  v->setCurrentIndex(v->model()->index(0, f->cxStdDGrid->columnIndex("NOTU")));
  tus(f, Qt::Key_Return);
  ASSERT_TRUE(v->isEditing());
  QTest::keyClicks(QApplication::focusWidget(), "ikinci");
  tus(f, Qt::Key_Return);
  host.clear();
  host.answer(mrYes);
  f->edYan->setFocus();
  EXPECT_EQ(host.texts(), QStringList{soru});
  EXPECT_EQ(SqlValue(db(), "SELECT NOTU FROM HAREKET WHERE HAREKETID=1").toString(), "ikinci");
}

}  // namespace

#include "StdDevKisayolTest.moc"
