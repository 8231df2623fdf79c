// The form catalogue: the stored definition of a standard form edited by keys and read back
// by that form the next time it opens; the designed fields of the current form alone on the
// record page; opened from a list form's "Form Tasarımı" on that form's row.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/security/OperationPasswords.h"
#include "forms/catalogue/FormList.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/SifreYaz.h"

namespace {

// A list form with a record page: its list takes edits only when its row says LGIRIS = 1
// (a form without one edits its list by the change right).
class TFKartTanim : public TFStdDev {
  Q_OBJECT
 public:
  TFKartTanim() {
    setWindowTitle(QString::fromUtf8("Kart Tanımları"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
    auto* lay = new QVBoxLayout(Panel3);
    edADI = new QLineEdit(Panel3);
    edADI->setObjectName(QStringLiteral("edADI"));
    lay->addWidget(edADI);
    binder = new FieldBinder(tDBG, this);
    binder->bind(edADI, QStringLiteral("ADI"));
  }
  QLineEdit* edADI;
  FieldBinder* binder;
};

class FormListesi : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    KullaniciSeviyesi = 9;
    SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("Sys!9"));
    FormKaydet<TFKartTanim>();
    SqlExec(db(), "INSERT INTO KART (KARTID, KODU, ADI) VALUES (1, 'K1', 'Bir')");
  }
  void sifreYaz(const QString& text) { SifreYaz(host, text); }

  // The list form once, so that its definition row exists; closed again.
  void kartFormuBirKez() {
    auto* k = ac<TFKartTanim>();
    ASSERT_TRUE(k);
    delete k;
    flushDeletes();
  }
  QString formlar(const QString& cols, const char* form = "FKARTTANIM") {
    return SqlValue(db(), QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM FORMLAR WHERE FORMADI='") +
                              QLatin1String(form) + QLatin1Char('\''))
        .toString();
  }
};

TEST_F(FormListesi, FormDesignOpensTheCatalogueOnTheFormsRowAndItsEditsAct) {
  kartFormuBirKez();
  SqlExec(db(), "INSERT INTO FORMDETAY (FORMDETAYID, FORMADI, TABLOADI, ALANADI) VALUES "
                "(1, 'FKARTTANIM', 'KART', 'KODU'), (2, 'FKARTTANIM', 'KART', 'ADI'), (3, 'FBASKA', 'X', 'Y')");
  auto* k = ac<TFKartTanim>();
  ASSERT_TRUE(k);
  EXPECT_FALSE(k->cxStdGrid->editable());
  sifreYaz(QStringLiteral("Sys!9"));
  k->AFormTasAc->trigger();
  QPointer<TFFormList> f = qobject_cast<TFFormList*>(FormBul(QStringLiteral("FFormList")));
  ASSERT_TRUE(f) << host.texts().join(" | ").toStdString();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  ASSERT_EQ(f->tGrid->RecordCount(), 1);
  EXPECT_EQ(f->tGrid->FieldByName("FORMADI")->AsString(), "FKARTTANIM");

  // The record page, as Enter on the list shows it (switching the tab alone would bypass the
  // page handling that opens the record dataset): only this form's designed fields.
  f->RecordShow();
  ASSERT_TRUE(f->tFormDetay->Active());
  EXPECT_EQ(f->tFormDetay->RecordCount(), 2);
  EXPECT_EQ(f->tRec(), f->tFormDetay);

  // A caption longer than the catalogue's old 50, and "Listeden Giriş Yapılamasın" by Space.
  QString caption;
  for (int i = 0; i < 9; ++i) caption += QStringLiteral("Kart Liste");  // 90 characters, typed key by key
  auto* ed = f->findChild<QLineEdit*>("edCAPTION");
  ASSERT_TRUE(ed);
  ed->setFocus();
  ed->selectAll();
  QTest::keyClicks(ed, caption);
  f->CBLGIRIS->setFocus();
  QTest::keyClick(f->CBLGIRIS, Qt::Key_Space);
  f->AKaydet->trigger();
  EXPECT_EQ(formlar("CAPTION"), caption) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(formlar("LGIRIS"), "1");
  delete f.data();
  delete k;
  flushDeletes();

  // The form reads its row anew: an editable list.
  k = ac<TFKartTanim>();
  ASSERT_TRUE(k);
  EXPECT_TRUE(k->cxStdGrid->editable());
}

TEST_F(FormListesi, ANewRowHasTheDefaultsAndTheDetailFollowsTheRow) {
  kartFormuBirKez();
  ListelerdeStdKayitSayisi = QStringLiteral("250");
  SqlExec(db(), "INSERT INTO FORMDETAY (FORMDETAYID, FORMADI, TABLOADI, ALANADI) VALUES (1, 'FKARTTANIM', 'KART', 'KODU')");
  host.clear();
  auto* f = ac<TFFormList>();
  ASSERT_TRUE(f);
  // On SQLite the catalogue widens nothing: it opens without a word.
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
  f->tGrid->Append();
  f->tGrid->FieldByName("FORMADI")->SetValue(QStringLiteral("FYENI"));
  f->tGrid->Post();
  EXPECT_EQ(formlar("CLASSNAME || '/' || MAXKAYIT || '/' || TASARIMAKTIF", "FYENI"), "TFStdDev/250/1");
  ListelerdeStdKayitSayisi = QStringLiteral("1000");
  f->RecordShow();
  ASSERT_TRUE(f->tGrid->Locate("FORMADI", "FKARTTANIM"));
  EXPECT_EQ(f->tFormDetay->RecordCount(), 1);
  ASSERT_TRUE(f->tGrid->Locate("FORMADI", "FYENI"));
  EXPECT_EQ(f->tFormDetay->RecordCount(), 0);
  // Unticked boxes write 0, ticked 1.
  EXPECT_EQ(formlar("IFNULL(LGIRIS, 'bos')", "FYENI"), "0");
  f->CBDGIRIS->click();
  f->CBDGIRIS->click();
  f->AKaydet->trigger();
  EXPECT_EQ(formlar("DGIRIS", "FYENI"), "0") << host.texts().join(" | ").toStdString();
}

}  // namespace

#include "FormListTest.moc"
