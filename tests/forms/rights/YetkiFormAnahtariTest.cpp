// The rights of a form whose caption has Turkish letters or a quote, for both standard
// forms: what the rights editor opened from the form writes acts when the form opens
// again, and rows an older program wrote under the caption's comparison key count too.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "forms/rights/YetkiTDev.h"
#include "forms/std/StdDev.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/SifreYaz.h"

namespace {

// Queued as the answer to the question asked before groups or users are added.
constexpr int mrYes = 6;
// The caption of the forms made next.
QString g_baslik;

class TFKasaDev : public TFStdDev {
  Q_OBJECT
 public:
  // The caption comes from the global because FormAc builds the form itself and passes no
  // arguments. Set g_baslik before opening; a form that is already open keeps its old caption.
  TFKasaDev() {
    setObjectName(QStringLiteral("FKasaDev"));
    setWindowTitle(g_baslik);
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

// The same table and caption on the other standard form, so each rights rule can be run on both.
class TFKasaAdo : public TFStdAdo {
  Q_OBJECT
 public:
  TFKasaAdo() {
    setObjectName(QStringLiteral("FKasaAdo"));
    setWindowTitle(g_baslik);
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

// What a user sees of one form's record commands, whichever standard form it is.
struct Komutlar {
  bool ekle, yenile, sil, sec;
  // Lets a test compare all four commands in one EXPECT_EQ; the printer below makes a failure
  // readable instead of a dump of bytes.
  bool operator==(const Komutlar& o) const { return ekle == o.ekle && yenile == o.yenile && sil == o.sil && sec == o.sec; }
};
std::ostream& operator<<(std::ostream& os, const Komutlar& k) {
  return os << "ekle " << k.ekle << " yenile " << k.yenile << " sil " << k.sil << " sec " << k.sec;
}

enum class Tur { Dev, Ado };
const char* adi(Tur t) { return t == Tur::Dev ? "TFStdDev" : "TFStdAdo"; }

// The first caption differs from its comparison key only in case. The second also has Turkish
// letters and a quote: its key is MUSTERI'S KARTI, and the quote must be doubled in SQL.
const char* const kBasliklar[] = {"Kasa Hareketleri", "Müşteri's Kartı"};

class YetkiFormAnahtari : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    // editor() types this same password, so the two have to be changed together.
    SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("Sys!9"));
    // G4 is the group and U1 its only member, tied to it by GRUBU. Rows written for G4 therefore
    // decide what U1 may do.
    SqlExec(db(), QStringLiteral("DELETE FROM [USER]"));
    SqlExec(db(), QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,GRUBU) VALUES "
                                 "('G4','Kasa Grubu',4,1,NULL),('U1','Kasiyer',4,0,'G4')"));
    // The group's user, whose level alone would give every right.
    sdm->UserG = QStringLiteral("G4");
    sdm->User = QStringLiteral("U1");
    KullaniciSeviyesi = 4;
    // These switches are globals that outlive the fixture, so the old value is kept here and put
    // back in TearDown.
    kontrol_ = YetkiKontrolAktif;
    YetkiKontrolAktif = true;
    // A list with a row: changing, deleting and choosing have something to act on.
    SqlExec(db(), QStringLiteral("INSERT INTO KART (KARTID,KODU,ADI) VALUES (1,'K1','Kart')"));
    // Under Turkish rules i becomes İ in upper case, while the expected key is KASA HAREKETLERI
    // with a plain I. A key built through the default locale would fail here and pass under the C
    // locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    FormKaydet<TFKasaDev>();
  }
  void TearDown() override {
    // The form goes first, while the database and the settings it was opened with are still in
    // place; the base fixture is taken down last.
    kapat();
    QLocale::setDefault(QLocale::c());
    YetkiKontrolAktif = kontrol_;
    StdDevFixture::TearDown();
  }

  // A form of the caption g_baslik: a form's stored definition row keeps the caption it
  // was first made with.
  void yeniBaslik(const char* caption) {
    g_baslik = QString::fromUtf8(caption);
    SqlExec(db(), QStringLiteral("DELETE FROM FORMLAR"));
    // Without rights rows every command starts enabled, which the first test checks before it
    // takes any away.
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  }
  // Opens the form as its user does and reads its commands.
  Komutlar ac(Tur t) {
    // The old form is closed and the remembered rights are dropped before the new one is made, so
    // each call shows what USERD says at that moment.
    kapat();
    YetkiHafizaTemizle();
    if (t == Tur::Dev) {
      // This form opens through FormAc, as registered in SetUp; the other one is simply made with
      // new and deleted by kapat(). form_ follows either of them.
      QPointer<TFKasaDev> ref;
      FormAc(ref);
      form_ = ref.data();
    } else {
      auto* f = new TFKasaAdo;
      f->show();
      form_ = f;
    }
    EXPECT_TRUE(form_) << host.texts().join(" | ").toStdString();
    // A form that did not open counts as having no command enabled, and the failed expectation
    // above prints the messages that explain it.
    if (!form_) return {};
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_));
    EXPECT_EQ(form_->windowTitle(), g_baslik) << form_->objectName().toStdString();
    // The values follow the field order of Komutlar: add, change, delete, choose. The two base
    // classes name their actions differently, so each has its own line.
    if (auto* d = qobject_cast<TFStdDev*>(form_.data()))
      return {d->AEkle->isEnabled(), d->AYenile->isEnabled(), d->ASil->isEnabled(), d->ASec->isEnabled()};
    auto* a = qobject_cast<TFStdAdo*>(form_.data());
    return {a->NewRec->isEnabled(), a->EditRec->isEnabled(), a->DeleteRec->isEnabled(), a->SelectRec->isEnabled()};
  }
  void kapat() {
    // Deleting null does nothing, so this also works before the first opening or after a form has
    // gone by itself. Objects waiting for deleteLater are then removed too.
    delete form_.data();
    flushDeletes();
  }

  // "Yetki Tanımları" of the open form: the system password, then the editor, worked by work.
  void editor(const std::function<void(TFYetkiTDev*)>& work) {
    ASSERT_TRUE(form_);
    // Shows whether the editor really opened; without it a refused password would skip every check
    // inside work unnoticed.
    bool ran = false;
    // The answers are used in the order they are queued: first the password dialog, then the
    // editor. Both must be waiting before the action is triggered, because the call returns only
    // when the editor has closed.
    SifreYaz(host, QStringLiteral("Sys!9"));
    host.answer([&](QDialog* d) {
      d->show();
      auto* e = d->findChild<TFYetkiTDev*>();
      EXPECT_TRUE(e);
      if (!e) return 0;
      d->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      e->cxStdGrid->view()->setFocus();
      work(e);
      ran = true;
      // The editor is answered with 0 even after changes. They are kept, because al() posts its
      // row directly.
      return 0;
    });
    if (auto* d = qobject_cast<TFStdDev*>(form_.data())) {
      d->AYetkiler->trigger();
    } else {
      auto* a = qobject_cast<TFStdAdo*>(form_.data());
      // This standard form has its command in a popup menu, so the action is looked up by object
      // name among the menu's direct children.
      QAction* item = a->PupM->findChild<QAction*>(QString::fromUtf8("Yetki Tanımları"), Qt::FindDirectChildrenOnly);
      ASSERT_TRUE(item);
      item->trigger();
    }
    EXPECT_TRUE(ran) << host.texts().join(" | ").toStdString();
  }
  void gruplariEkle(TFYetkiTDev* e) {
    // The confirmation is queued before Ctrl+G asks for it. One group gains two rows, one for the
    // form and one for its menu.
    host.answer(mrYes);
    QTest::keyClick(e->cxStdGrid->view(), Qt::Key_G, Qt::ControlModifier);
  }
  // Takes the flags away on the editor's row of the code for the form (not its menu).
  static void al(TFYetkiTDev* e, const QString& kodu, const QStringList& flags) {
    TDDSet* ds = e->tGrid;
    bool found = false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      if (ds->FieldByName("KODU")->AsString() != kodu) continue;
      // The menu row has the same KODU, so it is told apart by its ending. Case is ignored because
      // older rows end in MENU.
      if (ds->FieldByName("FORM")->AsString().endsWith(QStringLiteral(" Menu"), Qt::CaseInsensitive)) continue;
      ds->Edit();
      for (const QString& f : flags) ds->FieldByName(f)->SetValue(false);
      ds->Post();
      found = true;
      // Stops at the first match, since going on after Post would only risk changing a second row.
      break;
    }
    EXPECT_TRUE(found) << kodu.toStdString();
  }
  void satir(const QString& form, const QString& flags) {
    QString cols, vals;
    // Columns and values grow side by side: LISTE,SEC gives ",LISTE,SEC" and ",1,1". Flags that
    // are not named are left to the table's defaults. The caption goes through SQLTirnak because
    // it may hold a quote.
    for (const QString& f : flags.split(',', Qt::SkipEmptyParts)) {
      cols += QLatin1Char(',') + f;
      vals += QStringLiteral(",1");
    }
    SqlExec(db(), QStringLiteral("INSERT INTO USERD (KODU,FORM%1) VALUES ('G4',%2%3)").arg(cols, SQLTirnak(form), vals));
  }
  int satirSayisi(const QString& where) {
    return SqlCount(db(), QStringLiteral("SELECT COUNT(*) FROM USERD WHERE ") + where);
  }

  // Becomes null when the form is destroyed, so kapat() cannot delete the same form twice.
  QPointer<QWidget> form_;
  bool kontrol_ = true;
};

TEST_F(YetkiFormAnahtari, RightsTakenAwayInTheEditorOfTheFormActWhenItOpensAgain) {
  for (const char* b : kBasliklar) {
    for (Tur t : {Tur::Dev, Tur::Ado}) {
      SCOPED_TRACE(std::string(b) + " " + adi(t));
      yeniBaslik(b);
      // Starts from full rights, so the commands missing later are the work of the editor alone.
      ASSERT_EQ(ac(t), (Komutlar{true, true, true, true}));
      editor([&](TFYetkiTDev* e) {
        gruplariEkle(e);
        ASSERT_EQ(e->tGrid->RecordCount(), 2);
        al(e, QStringLiteral("G4"), {QStringLiteral("EKLE"), QStringLiteral("YENILE"), QStringLiteral("SIL")});
      });
      // Stored under the caption as it stands.
      EXPECT_EQ(satirSayisi(QStringLiteral("KODU='G4' AND FORM=") + SQLTirnak(g_baslik) + QStringLiteral(" AND EKLE=0")), 1);
      // The three flags taken away disable their commands, while SEC, left alone in the row, still
      // allows choosing.
      EXPECT_EQ(ac(t), (Komutlar{false, false, false, true}));
    }
  }
}

TEST_F(YetkiFormAnahtari, RowsAnOlderProgramWroteUnderTheComparisonKeyCount) {
  for (const char* b : kBasliklar) {
    for (Tur t : {Tur::Dev, Tur::Ado}) {
      SCOPED_TRACE(std::string(b) + " " + adi(t));
      yeniBaslik(b);
      // The older key is written out by hand, so a mistake in the program's own key function
      // cannot cancel itself out.
      const QString eski = QString::fromUtf8(b) == QStringLiteral("Kasa Hareketleri") ? QStringLiteral("KASA HAREKETLERI")
                                                                                       : QStringLiteral("MUSTERI'S KARTI");
      // The row leaves out EKLE, YENILE and SIL, so only choosing stays enabled if the row is
      // found. If it were missed, all four would be.
      satir(eski, QStringLiteral("LISTE,SEC,COGALT,YAZDIR,DETAY,RAPOR"));
      satir(eski + QStringLiteral(" MENU"), QStringLiteral("LISTE"));
      EXPECT_EQ(ac(t), (Komutlar{false, false, false, true}));
      // The editor lists them, and adding the groups gives the group no second row.
      editor([&](TFYetkiTDev* e) {
        EXPECT_EQ(e->tGrid->RecordCount(), 2);
        gruplariEkle(e);
        EXPECT_EQ(e->tGrid->RecordCount(), 2);
      });
      // Still the form row and the menu row written above. Matching on the caption's own spelling
      // alone would have added two more.
      EXPECT_EQ(satirSayisi(QStringLiteral("KODU='G4'")), 2);
      EXPECT_EQ(ac(t), (Komutlar{false, false, false, true}));
    }
  }
}

TEST_F(YetkiFormAnahtari, RowsUnderBothSpellingsGiveOnlyWhatBothGrant) {
  yeniBaslik("Kasa Hareketleri");
  // The caption's row grants all nine rights and the older row lacks only SIL. Deleting is
  // therefore refused, although one of the two rows allows it.
  satir(g_baslik, QStringLiteral("LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR"));
  satir(QStringLiteral("KASA HAREKETLERI"), QStringLiteral("LISTE,EKLE,YENILE,SEC,COGALT,YAZDIR,DETAY,RAPOR"));
  for (Tur t : {Tur::Dev, Tur::Ado}) {
    SCOPED_TRACE(adi(t));
    EXPECT_EQ(ac(t), (Komutlar{true, true, false, true}));
  }
}

TEST_F(YetkiFormAnahtari, UsersWithARowFromAnOlderProgramGetNoSecondOne) {
  yeniBaslik("Müşteri's Kartı");
  // U1 already has both of its rows under the older key, so adding the users must find them and
  // leave the count at 2 instead of 4.
  SqlExec(db(), QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('U1','MUSTERI''S KARTI',1),"
                               "('U1','MUSTERI''S KARTI MENU',1)"));
  ac(Tur::Dev);
  editor([&](TFYetkiTDev* e) {
    host.answer(mrYes);
    e->KullanclarEkle1->trigger();
    EXPECT_EQ(e->tGrid->RecordCount(), 2);
  });
  EXPECT_EQ(satirSayisi(QStringLiteral("KODU='U1'")), 2);
}

// Needs no fixture: these functions only build text, so the exact SQL can be compared without a
// server.
TEST(YetkiFormAnahtariSQL, TheEditorsListAndTheBulkInsertsOnSqlServer) {
  const QString cap = QString::fromUtf8("Müşteri's Kartı");
  // Two spellings, each with and without the menu ending, make four conditions, and the quote is
  // doubled in all of them.
  EXPECT_EQ(YetkiEditoruFiltresi(cap),
            QString::fromUtf8("(FORM='Müşteri''s Kartı' OR FORM='Müşteri''s Kartı Menu' OR FORM='MUSTERI''S KARTI' OR "
                              "FORM='MUSTERI''S KARTI MENU')"));
  // A caption its comparison key spells alike under the collation has one spelling.
  EXPECT_EQ(YetkiEditoruFiltresi(QStringLiteral("KASA")), QStringLiteral("(FORM='KASA' OR FORM='KASA Menu')"));
  // The key differs from this caption only in case and in ı against I, which counts as the same
  // spelling, so no second pair is added.
  EXPECT_EQ(YetkiEditoruFiltresi(QString::fromUtf8("Kasa Tanımı")), QString::fromUtf8("(FORM='Kasa Tanımı' OR FORM='Kasa Tanımı Menu')"));
  // This filter searches by the start of the caption with LIKE, where the editor's compares whole
  // names.
  EXPECT_EQ(TFormML::YetkiFiltresi(QString::fromUtf8("Kasa Hareketleri")),
            QString::fromUtf8("(FORM LIKE 'Kasa Hareketleri%' OR FORM='Kasa Hareketleri Menu' OR FORM LIKE "
                              "'KASA HAREKETLERI%')"));
}

}  // namespace

#include "YetkiFormAnahtariTest.moc"
