// The form rights editor on the demo database: bulk rows for groups and users, the
// all-rights commands, and rights that act in this run as soon as they are saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "forms/rights/YetkiTDev.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "tests/forms/StdDevFixture.h"

namespace {

// The dialog result that stands for Yes. A test queues it before the command that asks, because
// the question comes up while the key or trigger is still being handled.
constexpr int mrYes = 6;
// The rights columns in the order haklar() joins them, so a place in a flag string means the name
// at that place here: in 110010111 the two leading ones are LISTE and EKLE. Reordering this list
// changes what the expected strings below mean.
const char* const kHaklar[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "DETAY", "RAPOR"};

// A small list form whose window title doubles as the FORM value of its rights rows. Tests grant
// or take rights under "Kart Listesi" and then see whether this form still opens.
class TFKartYetki : public TFStdDev {
  Q_OBJECT
 public:
  TFKartYetki() {
    setWindowTitle(QStringLiteral("Kart Listesi"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

// Reads the same table as TFKartYetki under another title, so the two differ in their rights and
// not in their data. It is the list from which a blocked form's right is given back.
class TFYetkiGeriVerenListe : public TFStdDev {
  Q_OBJECT
 public:
  TFYetkiGeriVerenListe() {
    setWindowTitle(QStringLiteral("Kasa Listesi"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

class YetkiTDev : public StdDevFixture {
 protected:
  // Replaces the users the base set-up leaves, so that the row counts in the tests follow from the
  // seven rows inserted here alone.
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), QStringLiteral("DELETE FROM [USER]"));
    // Five groups (YGRUBU 1) and two users. U1 has 0 and U2 has NULL in YGRUBU, because both must
    // count as a user. With a form row and a menu row per code, groups give 5 x 2 = 10 rights rows
    // and users 2 x 2 = 4.
    SqlExec(db(), QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES "
                                 "('G0','Grup 0',0,1),('G1','Grup 1',1,1),('G2','Grup 2',2,1),('G3','Grup 3',3,1),"
                                 "('G4','Grup 4',4,1),('U1','Kasa Bir',4,0),('U2','Kasa İki',2,NULL)"));
    FormKaydet<TFKartYetki>();
  }
  // Matches the caption and the caption with " Menu" exactly, so the editor lists both rows of a
  // code. SQLTirnak quotes each text, which a caption with an apostrophe needs.
  static QString filtre(const QString& caption) {
    return QStringLiteral("(FORM=") + SQLTirnak(caption) + QStringLiteral(" OR FORM=") +
           SQLTirnak(caption + QStringLiteral(" Menu")) + QLatin1Char(')');
  }
  // Opens the editor as the standard form does and works it with the keyboard.
  void editor(const QString& caption, const std::function<void(TFYetkiTDev*)>& work) {
    // Shows that the dialog really came up. The checks live in the queued callback, so without
    // this flag an editor that never opened would skip them and the test would pass.
    bool ran = false;
    host.answer([&](QDialog* d) {
      d->show();
      auto* e = d->findChild<TFYetkiTDev*>();
      EXPECT_TRUE(e);
      if (!e) return 0;
      d->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      // The commands are shortcuts sent to this view, so it takes the focus first, as it would
      // have when worked by hand.
      e->cxStdGrid->view()->setFocus();
      work(e);
      ran = true;
      return 0;
    });
    // The editor is reached through a hook that can be unset. The assertion leaves this helper
    // before an unset hook is called, but it does not end the calling test.
    ASSERT_TRUE(Later().YetkiEditoruAc);
    Later().YetkiEditoruAc(caption, filtre(caption));
    EXPECT_TRUE(ran) << host.texts().join(" | ").toStdString();
  }
  // Sends Ctrl+key to the grid. Pass yes as false for a command that asks nothing: a Yes nobody
  // takes would stay queued and answer some later dialog.
  void komut(TFYetkiTDev* e, Qt::Key key, bool yes = true) {
    if (yes) host.answer(mrYes);
    QTest::keyClick(e->cxStdGrid->view(), key, Qt::ControlModifier);
  }
  // The condition is pasted in behind WHERE, so "1=1" counts the whole table.
  int satir(const QString& where) { return SqlCount(db(), QStringLiteral("SELECT COUNT(*) FROM USERD WHERE ") + where); }
  // Gives a row's nine rights as one string of digits: a row with just LISTE set reads 100000000.
  // It comes back empty when the code has no row for that form.
  QString haklar(const QString& kodu, const QString& form) {
    QStringList cols;
    // IFNULL is needed because joining with || gives NULL as soon as one part is NULL, and a
    // single unset right would then blank the whole string.
    for (const char* h : kHaklar) cols << QStringLiteral("IFNULL(%1,0)").arg(QString::fromLatin1(h));
    return SqlValue(db(), QStringLiteral("SELECT %1 FROM USERD WHERE KODU='%2' AND FORM=%3")
                              .arg(cols.join(QStringLiteral("||")), kodu, SQLTirnak(form)))
        .toString();
  }
};

TEST_F(YetkiTDev, GroupsGetTheRightsOfTheirLevelOnceForFormAndMenu) {
  const QString cap = QString::fromUtf8("Çek Girişi");
  editor(cap, [&](TFYetkiTDev* e) {
    EXPECT_EQ(e->mnuFormCaption->text(), cap + QStringLiteral(" Yetkileri"));
    // Hidden, not removed: the tests on users still run KullanclarEkle1 through trigger().
    EXPECT_FALSE(e->KullanclarEkle1->isVisible());
    EXPECT_FALSE(e->KullancTanmlarFormu1->isVisible());
    komut(e, Qt::Key_G);
    // Nothing left in the queue means the command did ask its question and took the Yes.
    EXPECT_EQ(host.pending(), 0u);
    EXPECT_EQ(e->tGrid->RecordCount(), 10);
    // The group's name comes from the users table.
    ASSERT_TRUE(e->tGrid->Locate("KODU", "G2"));
    EXPECT_EQ(e->tGrid->FieldByName("ADI")->AsString(), "Grup 2");
    // The second run must add nothing: codes that already have a row for the form are left out by
    // the NOT IN part of the insert, whose text is checked further down.
    komut(e, Qt::Key_G);
    EXPECT_EQ(e->tGrid->RecordCount(), 10);
  });
  // Levels 0..4: list, add, change, delete, choose, copy, print, details, reports.
  const struct {
    const char* kodu;
    // Worked for G2, level 2: LISTE needs level 1 and EKLE 2, so both are 1. YENILE and COGALT
    // need 3 and SIL needs 4, so they are 0. SEC, YAZDIR, DETAY and RAPOR are given at any level.
    // In column order that reads 110010111.
    const char* flags;
  } cases[] = {{"G0", "000010111"}, {"G1", "100010111"}, {"G2", "110010111"}, {"G3", "111011111"}, {"G4", "111111111"}};
  for (const auto& c : cases) {
    EXPECT_EQ(haklar(c.kodu, cap), c.flags) << c.kodu;
    EXPECT_EQ(haklar(c.kodu, cap + " Menu"), c.flags) << c.kodu;
  }
  // U1 has level 4 like G4, yet gets no row: the group command goes by YGRUBU and not by the
  // level.
  EXPECT_EQ(satir("KODU IN ('U1','U2')"), 0);
  EXPECT_EQ(satir("1=1"), 10);
}

TEST_F(YetkiTDev, UsersAreAddedOnceAlsoForACaptionWithTurkishLetters) {
  const QString cap = QString::fromUtf8("Çek Girişi");
  editor(cap, [&](TFYetkiTDev* e) {
    host.answer(mrYes);
    e->KullanclarEkle1->trigger();
    host.answer(mrYes);
    // Run twice on purpose. If the test for existing rows missed the caption because of its
    // Turkish letters, the count would be 8 and not 2 users x 2 rows = 4.
    e->KullanclarEkle1->trigger();
    EXPECT_EQ(e->tGrid->RecordCount(), 4);
  });
  EXPECT_EQ(satir(QStringLiteral("FORM=") + SQLTirnak(cap)), 2);
  EXPECT_EQ(satir(QStringLiteral("FORM=") + SQLTirnak(cap + " Menu")), 2);
  // U2 has level 2 but gets all nine rights, since the users' insert writes ones without looking
  // at YETKISI.
  EXPECT_EQ(haklar("U2", cap), "111111111");
  EXPECT_EQ(satir("KODU LIKE 'G%'"), 0);
}

TEST_F(YetkiTDev, ACaptionWithAQuoteWorks) {
  // The apostrophe would end an SQL text early if a statement took the caption unquoted. Both bulk
  // commands and the editor's filter are run with it.
  const QString cap = QString::fromUtf8("Müşteri'nin Kartı");
  editor(cap, [&](TFYetkiTDev* e) {
    komut(e, Qt::Key_G);
    host.answer(mrYes);
    e->KullanclarEkle1->trigger();
    // Seven codes, each with a form row and a menu row.
    EXPECT_EQ(e->tGrid->RecordCount(), 14);
  });
  EXPECT_EQ(satir(QStringLiteral("FORM=") + SQLTirnak(cap)), 7);
  EXPECT_EQ(satir(QStringLiteral("FORM=") + SQLTirnak(cap + " Menu")), 7);
}

TEST_F(YetkiTDev, AllRightsCommandsOnAnEmptyListChangeNothing) {
  // A row of some other form. It shows that the commands, finding no row in the editor's list, do
  // not reach beyond the filter.
  SqlExec(db(), "INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('G1','Baska Form',1)");
  editor(QStringLiteral("Bos Form"), [&](TFYetkiTDev* e) {
    EXPECT_EQ(e->tGrid->RecordCount(), 0);
    host.clear();
    // No answer is queued, because on an empty list the command is expected to give a message and
    // not a question.
    komut(e, Qt::Key_T, false);
    komut(e, Qt::Key_R, false);
    EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Önce Grup ve Kullanıcıları Ekleyiniz..."),
                                         QString::fromUtf8("Önce Grup ve Kullaıcıları Ekleyiniz...")}));
  });
  EXPECT_EQ(satir("1=1"), 1);
  EXPECT_EQ(haklar("G1", "Baska Form"), "100000000");
}

TEST_F(YetkiTDev, AllRightsWalksDownTheListAndStaysAtItsEnd) {
  editor(QStringLiteral("Kasa"), [&](TFYetkiTDev* e) {
    komut(e, Qt::Key_G);
    const int n = e->tGrid->RecordCount();
    ASSERT_EQ(n, 10);
    // Ctrl+T gives the current row all rights and steps to the next one. Ten presses cover the ten
    // rows; the two extra ones must stay on the last row and neither run past it nor begin a new
    // one.
    for (int i = 0; i < n + 2; ++i) komut(e, Qt::Key_T, false);
    EXPECT_EQ(e->tGrid->RecNo(), n);
    EXPECT_EQ(e->tGrid->state(), TDDSet::dsBrowse);
  });
  EXPECT_EQ(satir("LISTE=1 AND EKLE=1 AND YENILE=1 AND SIL=1 AND SEC=1 AND COGALT=1 AND YAZDIR=1 AND DETAY=1 AND RAPOR=1"), 10);
}

TEST_F(YetkiTDev, TheMenuStatementFailingLeavesNoHalfSet) {
  // The trigger refuses rows whose form ends in " Menu" and lets the others in. Groups need both
  // kinds, so the table stays empty only if the two inserts are undone together.
  SqlExec(db(), "CREATE TRIGGER MENU_YOK BEFORE INSERT ON USERD WHEN NEW.FORM LIKE '% Menu' "
                "BEGIN SELECT RAISE(ABORT, 'menu satiri reddedildi'); END");
  editor(QStringLiteral("Kasa"), [&](TFYetkiTDev* e) {
    host.clear();
    komut(e, Qt::Key_G);
    EXPECT_EQ(e->tGrid->RecordCount(), 0);
  });
  ASSERT_FALSE(host.texts().isEmpty());
  // The database's own reason must reach the user in the message.
  EXPECT_TRUE(host.texts().join(' ').contains("menu satiri reddedildi")) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(satir("1=1"), 0);
}

TEST_F(YetkiTDev, ARightTakenAwayActsAtOnceInThisRunAndOnOtherDesks) {
  grant(QStringLiteral("Kart Listesi"), "LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR");
  // This first question fills the rights cache. Without it the later checks could pass by reading
  // the row fresh, and would not show that saving in the editor renews what is cached.
  ASSERT_TRUE(YetkiVar("KASA", "Kart Listesi", "1"));  // now cached
  editor(QStringLiteral("Kart Listesi"), [&](TFYetkiTDev* e) {
    ASSERT_EQ(e->tGrid->RecordCount(), 1);
    // Ctrl+R takes the rights from the current row, here the single row that grant wrote for KASA.
    komut(e, Qt::Key_R, false);
    // Already while the editor is open.
    EXPECT_FALSE(YetkiVar("KASA", "Kart Listesi", "1"));
  });
  EXPECT_FALSE(YetkiVar("KASA", "Kart Listesi", "1"));
  host.clear();
  QPointer<TFKartYetki> ref;
  // Without the list right the opener leaves the pointer null and shows one message.
  FormAc(ref);
  EXPECT_FALSE(ref);
  EXPECT_EQ(host.texts().size(), 1);
  // Another desk reads the row from the file.
  EXPECT_EQ(SqlValue(db(), "SELECT LISTE FROM USERD WHERE KODU='KASA' AND FORM='Kart Listesi'").toInt(), 0);
}

TEST_F(YetkiTDev, ANewRowTakesTheCaption) {
  editor(QStringLiteral("Kasa"), [&](TFYetkiTDev* e) {
    e->tGrid->Insert();
    EXPECT_EQ(e->tGrid->FieldByName("FORM")->AsString(), "Kasa");
    // Dropped again, since the test is about the value a new row starts with and not about saving
    // it.
    e->tGrid->Cancel();
  });
}

TEST(YetkiTDevSQL, BulkInsertsOnSqlServer) {
  const QString cap = QString::fromUtf8("Müşteri'nin Kartı");
  // The apostrophe is doubled inside the literal. NOT IN names two spellings, the caption and its
  // comparison key in plain capitals (MUSTERI'NIN KARTI), so a row stored under either one keeps a
  // second from being added.
  EXPECT_EQ(TFYetkiTDev::KullanicilariEkleSQL(cap, false),
            QString::fromUtf8("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT "
                              "KODU,'Müşteri''nin Kartı',1,1,1,1,1,1,1,1,1 FROM [USER] WHERE (YGRUBU=0 OR YGRUBU IS NULL ) "
                              "AND  KODU NOT IN (SELECT KODU FROM USERD WHERE  FORM  IN ('Müşteri''nin Kartı',"
                              "'MUSTERI''NIN KARTI'))"));
  EXPECT_EQ(TFYetkiTDev::KullanicilariEkleSQL(cap, true),
            QString::fromUtf8("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT "
                              "KODU,'Müşteri''nin Kartı Menu',1,1,1,1,1,1,1,1,1 FROM [USER] WHERE (YGRUBU=0  OR YGRUBU IS "
                              "NULL) AND  KODU NOT IN (SELECT KODU FROM USERD WHERE  FORM  IN ('Müşteri''nin Kartı Menu',"
                              "'MUSTERI''NIN KARTI MENU'))"));
  // Unlike the users' insert, which takes a flag, this one gets the finished form name, so the
  // caller adds " Menu". The rights come from YETKISI through CASE, with 1 as a constant for those
  // given at any level.
  EXPECT_EQ(TFYetkiTDev::GruplariEkleSQL(cap + " Menu"),
            QString::fromUtf8("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT "
                              "KODU,'Müşteri''nin Kartı Menu',CASE WHEN YETKISI>=1 THEN 1 ELSE 0 END, CASE WHEN "
                              "YETKISI>=2 THEN 1 ELSE 0 END, CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END, CASE WHEN "
                              "YETKISI>=4 THEN 1 ELSE 0 END,1,CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END,1,1,1 FROM [USER] "
                              "WHERE ISNULL(YGRUBU,0)<>0 AND  KODU NOT IN (SELECT KODU FROM USERD WHERE "
                              "FORM  IN ('Müşteri''nin Kartı Menu','MUSTERI''NIN KARTI MENU'))"));
  // A caption its comparison key spells alike asks for the one spelling.
  EXPECT_EQ(TFYetkiTDev::GruplariEkleSQL(QStringLiteral("KASA")).section(QStringLiteral("FROM [USER]"), 1),
            QStringLiteral(" WHERE ISNULL(YGRUBU,0)<>0 AND  KODU NOT IN (SELECT KODU FROM USERD WHERE FORM  = 'KASA')"));
}

TEST_F(YetkiTDev, TheCtrlAltYFilterTakesTheCaptionAsAPrefixNotAPattern) {
  // In the LIKE part the % and _ of the caption are escaped, and just the closing % is a wildcard.
  // The equality part needs no escaping.
  EXPECT_EQ(TFormML::YetkiFiltresi("100%_Kart"), "(FORM LIKE '100\\%\\_Kart%' ESCAPE '\\' OR FORM='100%_Kart Menu')");
  // The first three rows begin with the caption. The last two would match as well if % and _ kept
  // their wildcard meaning: in 100xyKart % would take x and _ would take y.
  SqlExec(db(), "INSERT INTO USERD (KODU,FORM) VALUES ('G1','100%_Kart'),('G1','100%_Kart Detay'),('G1','100%_Kart Menu'),"
                "('G1','100xyKart'),('G1','1000_Kart')");
  EXPECT_EQ(satir(TFormML::YetkiFiltresi("100%_Kart")), 3);
}

// A form whose list right was taken cannot open its own rights editor: Ctrl+Alt+Y in any
// other list asks the system password, then the caption (its own proposed), and gives the
// right back from there.
TEST_F(YetkiTDev, ATakenListRightIsGivenBackFromAnotherListByItsCaption) {
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("Sys!9"));
  // EKLE without LISTE: the form has a rights row, but may not be opened.
  grant(QStringLiteral("Kart Listesi"), "EKLE");
  grant(QStringLiteral("Kasa Listesi"), "LISTE");
  host.clear();
  {
    QPointer<TFKartYetki> kart;
    FormAc(kart);
    ASSERT_FALSE(kart);
  }
  QPointer<TFYetkiGeriVerenListe> kasa;
  FormAc(kasa);
  ASSERT_TRUE(kasa) << host.texts().join(" | ").toStdString();
  kasa->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(kasa));
  kasa->cxStdGrid->view()->setFocus();
  host.clear();
  QString proposed;
  // Three answers are queued in the order the dialogs come: password, caption, editor. The keys go
  // to whatever has the focus, so this also needs the password field to have it on opening.
  host.answer([](QDialog* d) {
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sys!9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return d->result();
  });
  host.answer([&](QDialog* d) {
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_TRUE(e);
    if (!e) return 0;
    // Read before typing, which is expected to replace the proposed caption. If the new text were
    // added to it instead, the editor would look for a form that has no row.
    proposed = e->text();
    QTest::keyClicks(e, QStringLiteral("Kart Listesi"));
    QTest::keyClick(e, Qt::Key_Return);
    return d->result();
  });
  bool edited = false;
  host.answer([&](QDialog* d) {
    d->show();
    auto* e = d->findChild<TFYetkiTDev*>();
    EXPECT_TRUE(e);
    if (!e) return 0;
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    e->cxStdGrid->view()->setFocus();
    EXPECT_EQ(e->tGrid->RecordCount(), 1);
    komut(e, Qt::Key_T, false);
    edited = true;
    return 0;
  });
  // One key press runs the whole chain. The three dialogs are answered inside this call, so the
  // results can be checked right after it.
  QTest::keyClick(kasa->cxStdGrid->view(), Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(edited) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(proposed, "Kasa Listesi");
  EXPECT_EQ(haklar("KASA", "Kart Listesi"), "111111111");
  host.clear();
  // Opening the form again in the same run shows that the right given back counts without a
  // restart.
  QPointer<TFKartYetki> kart;
  FormAc(kart);
  EXPECT_TRUE(kart) << host.texts().join(" | ").toStdString();
}

}  // namespace

#include "YetkiTDevTest.moc"
