// The card desk's main form on the demo home: start-up, card lookups, making cards, the
// name search and the product tiles, driven from the keyboard.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QProcess>
#include <QTableView>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/login/LoginState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/security/OperationPasswords.h"
#include "desk/GisemoAyarlari.h"
#include "desk/GisemoTablolari.h"
#include "desk/KartNo.h"
#include "desk/UrunKutulari.h"
#include "platform/os/Clock.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/ProgramEnd.h"
#include "tests/desk/DeskFixture.h"
#include "tests/support/LoginScript.h"

namespace {

// Tests compare this with the whole list of shown texts, so both the wording and the number of
// boxes count.
const QString kYok = QString::fromUtf8("Kart Sistemde Tanımlı Değil!");
const QString kOlustu = QString::fromUtf8("Hesap Oluşturuldu. Para Yükleyebilirsiniz.");

// ---------------------------------------------------------------- the number rule

struct NoCase {
  // Read as UTF-8, because one case holds digits outside ASCII; the stored form is plain ASCII.
  const char* typed;
  const char* stored;  // nullptr: refused
};

// Needs no home, login or form: KartNoOku is called directly, and each pair below becomes a test
// of its own.
class KartNoRule : public ::testing::TestWithParam<NoCase> {};

TEST_P(KartNoRule, NormalisesOrRefuses) {
  const auto r = KartNoOku(QString::fromUtf8(GetParam().typed));
  if (!GetParam().stored) {
    EXPECT_FALSE(r.has_value());
  } else {
    // Stops here on an empty result, since reading *r from an empty optional is undefined.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QString::fromLatin1(GetParam().stored));
  }
}

// Outer blanks and leading zeros go, but one zero stays, so "000" gives "0". The length limit
// applies after the zeros are dropped: four zeros and eighteen nines are 22 characters and still
// pass, while 1000000000000000000, with 19 digits, is refused. Signs, inner blanks, a trailing
// dot, the empty text and non-ASCII digits are refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, KartNoRule,
    ::testing::Values(NoCase{"42", "42"}, NoCase{"00042", "42"}, NoCase{" 42 ", "42"}, NoCase{"0", "0"},
                      NoCase{"000", "0"}, NoCase{"999999999999999999", "999999999999999999"},
                      NoCase{"0000999999999999999999", "999999999999999999"}, NoCase{"4a2", nullptr},
                      NoCase{"-42", nullptr}, NoCase{"+42", nullptr}, NoCase{"4 2", nullptr},
                      NoCase{"1000000000000000000", nullptr}, NoCase{"123456789012345678901234567890", nullptr},
                      NoCase{"42.", nullptr}, NoCase{"", nullptr}, NoCase{"٤٢", nullptr}));

// ---------------------------------------------------------------- start-up

class DeskStart : public DeskFixture {};

TEST_F(DeskStart, MakesThePseudoStayOnceFromTheCounterAndItsTables) {
  // With no GISEMO row left, the count of 1 below can only come from the start-up itself.
  SqlExec(home->companyDb(), "DELETE FROM RES WHERE ODANO='GISEMO'");
  ASSERT_TRUE(Start());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RES WHERE ODANO='GISEMO'"), 1);
  // After the highest stay number of the front office.
  EXPECT_EQ(Value("SELECT KNO FROM CIN WHERE ODANO='GISEMO'").toInt(), 2);
  EXPECT_EQ(Value("SELECT MADI1 FROM RES WHERE ODANO='GISEMO'").toString(), "GISEMO Islemleri");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('GisemoOdaTipGecisSureleri','GisemoResGecis')"), 2);
  EXPECT_EQ(Value("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Gisemo' AND KEYNAME='Gisemo Oda No'").toString(),
            "GISEMO");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Sistem' AND KEYNAME='Personel Kart Sifresi'"), 1);
  // A second desk on the same database finds it.
  program.reset();
  // The first desk is destroyed before the program-wide state is reset; the home stays, so the
  // second start meets the rows the first one wrote.
  ResetProgramState();
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RES WHERE ODANO='GISEMO'"), 1);
}

// A company without the front office's date table: the login comes, then the missing table
// is named once, in a sentence, and no failed query is shown.
TEST_F(DeskStart, AMissingDateTableIsToldOnceAfterTheLogin) {
  // Dropped before the program is made, so the start-up meets the gap from its first query on.
  SqlExec(home->companyDb(), "DROP TABLE PTARIH");
  program = std::make_unique<ProgramBlock>();
  program->Create();
  // The login runs inside the form's show(), so its answers must be queued before that call;
  // queued later, they would find no dialog waiting for them.
  QueueFirstLogin(*host, QStringLiteral("S1"));
  program->kart->show();
  const QStringList texts = host->texts();
  // filter() keeps each box that holds the sentence, so a size of 1 proves both that it came and
  // that it was not repeated.
  EXPECT_EQ(texts.filter(QString::fromUtf8("ön büro tabloları eksik: PTARIH")).size(), 1) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.filter("Query Calismadi").isEmpty()) << texts.join(" | ").toStdString();
}

TEST_F(DeskStart, CancelledLoginWritesNothing) {
  // Cleared first so that the zero counted after the cancelled login shows that no stay was made.
  SqlExec(home->companyDb(), "DELETE FROM RES WHERE ODANO='GISEMO'");
  program = std::make_unique<ProgramBlock>();
  program->Create();
  const int config = Count("SELECT COUNT(*) FROM CONFIG");
  // Two answers in the order the dialogs come: Escape leaves the login, then "yes" confirms
  // leaving the program.
  QueueLogin(*host, {}, LoginEnd::Escape);
  host->answer(TFConfirmMsgForm::mrYes);
  program->kart->show();
  EXPECT_TRUE(ProgramEnd::requested());
  // The stay, the Gisemo settings, the pass table and the card passwords are what a completed
  // start writes; each is checked by itself, so a write moved ahead of the login shows up here.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RES WHERE ODANO='GISEMO'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Gisemo'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM sqlite_master WHERE name='GisemoResGecis'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Sistem' AND KEYNAME LIKE '%Kart Sifresi'"), 0);
  (void)config;
  // Nothing of the main form was made for a login that did not happen.
  TFGisemoKart* f = program->kart.get();
  // The form object exists since Create(), but its contents are built after a successful login.
  // Code that reaches for the form's parts before that finds none.
  EXPECT_EQ(f->centralWidget(), nullptr);
  EXPECT_EQ(f->findChild<QMenuBar*>(), nullptr);
  EXPECT_TRUE(f->findChildren<QLineEdit*>().isEmpty());
  EXPECT_TRUE(f->findChildren<TDDSet*>().isEmpty());
}

// The main form is made after the login, yet it is whole when its show returns and when it
// is first painted: every part shown where it stays, the menus there, the number field
// holding the focus and working.
TEST_F(DeskStart, FirstPaintAfterTheLoginShowsTheWholeForm) {
  program = std::make_unique<ProgramBlock>();
  program->Create();
  // Set by hand, because this test builds the program itself in order to install an event filter
  // before the first show.
  k = program->kart.get();
  // One named part of the form at one moment: whether it was visible, and its rectangle in the
  // form's own coordinates.
  struct Part {
    QString name;
    bool shown = false;
    QRect place;
  };
  QList<Part> parts;
  // The parts are found by object name, so renaming one in the form fails this test even if the
  // form looks the same.
  for (const char* n : {"pnlMain", "MainMenu1", "SB", "EKartNo", "btnKontrol", "GroupBox1", "CbKartTuru", "DBG",
                        "ETutar", "cbOdemeSekli", "txtDepozit", "btnParaYukle", "btnKasaHesap"})
    parts.append({QString::fromLatin1(n), false, QRect()});
  // Takes a snapshot in the same order as parts, which lets the snapshots be compared index by
  // index. A part that is not found counts as hidden with an empty rectangle, so it fails the
  // checks instead of crashing.
  auto places = [&] {
    QList<Part> now = parts;
    for (Part& p : now) {
      auto* w = k->findChild<QWidget*>(p.name);
      p.shown = w && w->isVisible();
      // Mapped to the form rather than to the direct parent, so a part also counts as moved when a
      // container around it moves.
      p.place = w ? QRect(w->mapTo(k, QPoint()), w->size()) : QRect();
    }
    return now;
  };
  // Takes a snapshot at the first paint event the form receives. The filter runs before the form
  // handles the event, so it sees the layout that is about to be painted.
  struct FirstPaint : QObject {
    std::function<void()> seen;
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && !painted) {
        // Set before the snapshot is taken, so a paint event arriving meanwhile cannot take a
        // second one.
        painted = true;
        seen();
      }
      // Returning false passes the event on; true would swallow it and the form would not paint.
      return false;
    }
  } first;
  QList<Part> atFirstPaint;
  first.seen = [&] { atFirstPaint = places(); };
  // Installed before show(), since the first paint may already come while show() is running.
  k->installEventFilter(&first);
  QueueFirstLogin(*host, QStringLiteral("S1"));
  k->show();
  ASSERT_TRUE(GirisYapildi);
  EXPECT_EQ(host->pending(), 0u);
  // As the show returns, as the form is first painted, and once everything is done.
  const QList<Part> atShow = places();
  // The paint may come only once events are processed, so this waits for it. Without it
  // atFirstPaint would be empty and the indexing below would run out of range.
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.painted; }));
  k->removeEventFilter(&first);
  QCoreApplication::processEvents();
  const QList<Part> later = places();
  // The last snapshot is the reference: every part must be visible, non-empty and inside the form
  // there, and the two earlier snapshots must agree with it. A part that jumps or appears late
  // fails by its name.
  for (int i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(parts[i].name.toStdString());
    EXPECT_TRUE(later[i].shown);
    EXPECT_FALSE(later[i].place.isEmpty());
    EXPECT_TRUE(k->rect().contains(later[i].place));
    EXPECT_TRUE(atShow[i].shown);
    EXPECT_EQ(atShow[i].place, later[i].place);
    EXPECT_TRUE(atFirstPaint[i].shown);
    EXPECT_EQ(atFirstPaint[i].place, later[i].place);
  }
  QStringList menus;
  for (QAction* a : k->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"Ayarlar", "Raporlar", "Tasarlanabilir Analizler"}));
  EXPECT_EQ(k->statusBar(), k->SB);
  // A widget holds the application's focus only in an active window, so the window is activated
  // and waited for before the focus is checked.
  k->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(k));
  EXPECT_EQ(QApplication::focusWidget(), k->EKartNo);
  // Drops the boxes of the login, so the empty list checked at the end speaks of the lookup alone.
  host->clear();
  KartNo("1001");
  EXPECT_EQ(k->LBakiye->text(), "195,00");
  EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join("|").toStdString();
}

// Made after the login, the form still shows the language the login chose.
TEST_F(DeskStart, TheFormMadeAfterTheLoginIsInTheLanguageOfTheRun) {
  // The dictionary lives in the setup database, not in the company file. Its keys here are in
  // capitals while the menu reads "Ayarlar", so the match does not depend on case.
  const QString setup = home->file("DB/DUDEREVIDO.sqlite");
  SqlExec(setup, "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'KONTROL ET','Check')");
  SqlExec(setup, "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'AYARLAR','Settings')");
  SqlExec(setup, "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'RAPORLAR','Reports')");
  // Written before the start, because the language must be known when the form's texts are made.
  Setting("Sistem", "Varsayilan Program Dili", "EN");
  ASSERT_TRUE(Start());
  EXPECT_EQ(k->btnKontrol->text(), "Check");
  EXPECT_EQ(k->menuBar()->actions().value(0)->text(), "Settings");
  EXPECT_EQ(k->menuBar()->actions().value(1)->text(), "Reports");
  EXPECT_EQ(k->btnBul->text(), "Bul") << "a text the dictionary does not hold stays";
}

TEST_F(DeskStart, ShowsTheConfiguredFeeEvenOutsideItsList) {
  // The fee box must show a configured value as it stands, even when its drop-down has no such
  // entry; a plain selection from the list would lose 7,50.
  Setting("Gisemo", "Kart Ucreti", "7,50");
  ASSERT_TRUE(Start());
  EXPECT_EQ(k->txtDepozit->currentText(), "7,50");
}

TEST_F(DeskStart, NoFeeIsZero) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(k->txtDepozit->currentText(), "0");
}

TEST_F(DeskStart, WithoutTheRightTheInstantCardButtonIsHidden) {
  // This row is for user S, with YENILE at 0 while LISTE and EKLE are 1, and the button
  // disappears. The next test adds no such row and the button is there.
  SqlExec(Db(), "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE) VALUES('S','ANLIK KART',1,1,0)");
  ASSERT_TRUE(Start());
  EXPECT_FALSE(k->btnAnlik->isVisible());
  EXPECT_TRUE(k->btnKaydet->isVisible());
}

TEST_F(DeskStart, WithTheRightItIsThere) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(k->btnAnlik->isVisible());
  EXPECT_TRUE(k->btnAnlik->isEnabled());
  // No card is loaded after the start, so there is nothing to put money on yet.
  EXPECT_FALSE(k->btnParaYukle->isEnabled());
}

// One start on a given day: the suffix of the test's name, the date the clock is set to, and the
// card types expected in list order.
struct DayCase {
  const char* name;
  QDate date;
  QStringList types;
};

// Takes the parameter through WithParamInterface, because DeskFixture is already a test class and
// TestWithParam would bring in a second one.
class DeskCardTypes : public DeskFixture, public ::testing::WithParamInterface<DayCase> {
  void BeforeStart() override {
    Setting("Gisemo", "Gisemo Urun ve Kart Tipleri Aktif", "1");
    Setting("Gisemo", "2. Eklenecek Kart Turu", "Personel");
    // The clock is fixed before the form fills its list; otherwise the result would depend on the
    // day the tests run.
    Clock::set(QDateTime(GetParam().date, QTime(10, 0)));
  }
};

TEST_P(DeskCardTypes, FollowTheWeekday) {
  ASSERT_TRUE(Start());
  QStringList items;
  for (int i = 0; i < k->CbKartTuru->count(); ++i) items << k->CbKartTuru->itemText(i);
  EXPECT_EQ(items, GetParam().types);
  // Index 1 is the day's full-price type, "Haftasonu" or "Haftaiçi", so the preselected entry
  // follows the weekday while its position stays the same.
  EXPECT_EQ(k->CbKartTuru->currentIndex(), 1);
}

// The weekday changes only the entries at index 1 and 2; the free type stays first and the
// configured "Personel" last. The lambda turns the case's name into the test's suffix, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Days, DeskCardTypes,
    ::testing::Values(
        DayCase{"Saturday", QDate(2026, 12, 19),
                {QString::fromUtf8("Ücretsiz"), "Haftasonu", QString::fromUtf8("Çocuk Haftasonu"), "Personel"}},
        DayCase{"Sunday", QDate(2026, 12, 20),
                {QString::fromUtf8("Ücretsiz"), "Haftasonu", QString::fromUtf8("Çocuk Haftasonu"), "Personel"}},
        DayCase{"Monday", QDate(2026, 12, 21),
                {QString::fromUtf8("Ücretsiz"), QString::fromUtf8("Haftaiçi"), QString::fromUtf8("Çocuk Haftaiçi"),
                 "Personel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- lookups

class DeskCards : public DeskFixture {};

TEST_F(DeskCards, LooksCardsUpByTheirNormalisedNumber) {
  ASSERT_TRUE(Start());
  // The row is written directly with its number already normalised, as the desk stores it, so all
  // three typed forms have to find this one card.
  SqlExec(Db(), "INSERT INTO REZKISI (KNO,AD,SOYAD,MKARTNO,CO,GIZLI,KTIPI) VALUES(2,'Kırk','İki','42',0,0,'Çocuk')");
  for (const char* typed : {"00042", " 42 ", "42"}) {
    Clear();
    KartNo(QString::fromLatin1(typed));
    EXPECT_TRUE(Shown().isEmpty()) << typed << ": " << Shown().join("|").toStdString();
    EXPECT_EQ(k->EAd->text(), QString::fromUtf8("Kırk")) << typed;
    EXPECT_FALSE(k->LRezKisiId->text().isEmpty());
    EXPECT_TRUE(k->btnParaYukle->isEnabled());
    // Loading a card swaps the two actions: money can be loaded, and making a card is switched off
    // while one is on the form.
    EXPECT_FALSE(k->btnKaydet->isEnabled());
  }
  // The demo card with its balance and the instant one.
  KartNo("1001");
  EXPECT_EQ(k->LBakiye->text(), "195,00");
  EXPECT_EQ(k->CbKartTuru->currentText(), QString::fromUtf8("Çocuk"));
  EXPECT_TRUE(k->LAnlikKart->text().isEmpty());
  KartNo("9001");
  EXPECT_EQ(k->LAnlikKart->text(), QString::fromUtf8("Bu Bir ANLIK KARTtır."));
}

TEST_F(DeskCards, UnknownAndClosedCardsAreNotDefined) {
  ASSERT_TRUE(Start());
  // 777 has no row at all, 1002 belongs to a returned card. The cashier gets the same answer for
  // both, and "Kart Yap" stays enabled because either number may be used for a new card.
  for (const char* typed : {"777", "1002"}) {
    Clear();
    KartNo(QString::fromLatin1(typed));
    EXPECT_EQ(Shown(), QStringList{kYok}) << typed;
    EXPECT_TRUE(k->LRezKisiId->text().isEmpty());
    EXPECT_TRUE(k->btnKaydet->isEnabled());
  }
}

TEST_F(DeskCards, RefusesNumbersThatAreNoNumbersAndWritesNothing) {
  ASSERT_TRUE(Start());
  const int cards = Count("SELECT COUNT(*) FROM REZKISI");
  // A letter inside, a sign, and 30 digits, too long for a 64-bit integer. The box must quote the
  // text as typed rather than a converted value.
  for (const char* typed : {"4a2", "-42", "123456789012345678901234567890"}) {
    Clear();
    KartNo(QString::fromLatin1(typed));
    ASSERT_EQ(Shown().size(), 1) << typed;
    EXPECT_TRUE(Shown()[0].contains(QString::fromLatin1(typed))) << Shown()[0].toStdString();
    EXPECT_TRUE(k->LRezKisiId->text().isEmpty());
    // Neither does "Kart Yap".
    Clear();
    // The refused number is still in its field, so only the name and the type are added; the
    // number is then the one thing left to refuse.
    Type(k->EAd, "Ali");
    Type(k->ESoyad, "Veli");
    k->CbKartTuru->setCurrentText(QString::fromUtf8("Ücretsiz"));
    Press(k->btnKaydet);
    ASSERT_EQ(Shown().size(), 1) << typed;
    EXPECT_TRUE(Shown()[0].contains(QString::fromLatin1(typed)));
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI"), cards);
}

// ---------------------------------------------------------------- making cards

TEST_F(DeskCards, MakesANamedCardBehindItsTypePassword) {
  ASSERT_TRUE(Start());
  // The setting's name is the card type followed by " Kart Sifresi". It is written after the start
  // and still takes effect, so the password is read when a card is made.
  SifreAyariYaz(QString::fromUtf8("Çocuk Kart Sifresi"), "C1");
  // Typed with zeros and looked for below as '123': making a card applies the same number rule as
  // a lookup.
  Type(k->EKartNo, "00123");
  // The apostrophe would break SQL text put together without quoting; the names must come back
  // from the table letter for letter.
  Type(k->EAd, "O'Neil");
  Type(k->ESoyad, QString::fromUtf8("Şükrü İğdır"));
  Type(k->txtTel, "05551234567");
  k->CbKartTuru->setCurrentText(QString::fromUtf8("Çocuk"));
  // A wrong password first: refused, nothing written.
  Password("XX");
  // Dialogs open modally inside Press, so their answers are queued ahead, in the order in which
  // they come up.
  Ok();
  Press(k->btnKaydet);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='123'"), 0);
  Clear();
  Password("C1");
  Ok();
  Press(k->btnKaydet);
  EXPECT_EQ(Shown().last(), kOlustu);
  EXPECT_EQ(Value("SELECT AD FROM REZKISI WHERE MKARTNO='123'").toString(), "O'Neil");
  EXPECT_EQ(Value("SELECT SOYAD FROM REZKISI WHERE MKARTNO='123'").toString(), QString::fromUtf8("Şükrü İğdır"));
  EXPECT_EQ(Value("SELECT KTIPI FROM REZKISI WHERE MKARTNO='123'").toString(), QString::fromUtf8("Çocuk"));
  EXPECT_EQ(Value("SELECT GIZLI FROM REZKISI WHERE MKARTNO='123'").toInt(), 0);
  // The same number the start-up test reads for the GISEMO stay: a desk card hangs on that pseudo
  // stay.
  EXPECT_EQ(Value("SELECT KNO FROM REZKISI WHERE MKARTNO='123'").toInt(), 2);
  // Loaded at once.
  EXPECT_FALSE(k->LRezKisiId->text().isEmpty());
  EXPECT_TRUE(k->btnParaYukle->isEnabled());
  // With the card loaded "Kart Yap" (disabled, reached from the keyboard's default action
  // as well) asks the password and makes nothing.
  EXPECT_FALSE(k->btnKaydet->isEnabled());
  Clear();
  Password("C1");
  // Called directly, because a disabled button ignores a press; the handler itself has to refuse a
  // second card.
  Guarded([&] { k->btnKaydetClick(); });
  EXPECT_EQ(Shown().size(), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='123'"), 1);
}

TEST_F(DeskCards, MakesAnInstantCardBehindItsPassword) {
  ASSERT_TRUE(Start());
  SifreAyariYaz("Anlik Kart Yapma Sifresi", "A1");
  // No name is typed: an instant card needs only a number and a type.
  Type(k->EKartNo, "555");
  k->CbKartTuru->setCurrentText(QString::fromUtf8("Ücretsiz"));
  // A wrong password brings two boxes here, the password routine's own and then the desk's; both
  // need an answer.
  Password("bad");
  Ok();  // the password routine's refusal
  Ok();  // "Anlık Kart Yapma İşlemi İptal Edildi!"
  Press(k->btnAnlik);
  EXPECT_EQ(Shown().last(), QString::fromUtf8("Anlık Kart Yapma İşlemi İptal Edildi!"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='555'"), 0);
  Clear();
  Password("A1");
  Ok();
  Press(k->btnAnlik);
  EXPECT_EQ(Shown().last(), kOlustu);
  // GIZLI is what sets the two kinds apart: 1 for an instant card, 0 for the named card made by
  // "Kart Yap".
  EXPECT_EQ(Value("SELECT GIZLI FROM REZKISI WHERE MKARTNO='555'").toInt(), 1);
  EXPECT_EQ(k->LAnlikKart->text(), QString::fromUtf8("Bu Bir ANLIK KARTtır."));
}

TEST_F(DeskCards, RefusesANumberAnOpenCardCarries) {
  ASSERT_TRUE(Start());
  const int cards = Count("SELECT COUNT(*) FROM REZKISI");
  // The leading zero checks that the comparison uses the normalised number: 01001 collides with
  // 1001, and the box names 1001.
  Type(k->EKartNo, "01001");
  k->CbKartTuru->setCurrentText(QString::fromUtf8("Ücretsiz"));
  Ok();
  Press(k->btnKaydet);
  ASSERT_EQ(Shown().size(), 1);
  EXPECT_EQ(Shown()[0], QString::fromUtf8("Bu numara ile açık bir kart var: 1001"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI"), cards);
  // A returned card's number is free.
  Clear();
  Type(k->EKartNo, "1002");
  Ok();
  Press(k->btnKaydet);
  EXPECT_EQ(Shown(), QStringList{kOlustu});
  // Exactly one row, although the returned card was 1002 as well: a closed card's stored number
  // carries a dot, "1002.", so it does not match here.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='1002'"), 1);
}

TEST_F(DeskCards, CardTypePasswordComesFromAKnownTypeOnly) {
  ASSERT_TRUE(Start());
  SifreAyariYaz(QString::fromUtf8("Çocuk Kart Sifresi"), "C1");
  // Counted after the password was written, so the comparison at the end finds only rows added by
  // making cards.
  const int config = Count("SELECT COUNT(*) FROM CONFIG");
  Type(k->EKartNo, "600");
  // Typed in other case: still the children's type and its password.
  k->CbKartTuru->setCurrentText(QString::fromUtf8("çocuk"));
  Password("C1");
  Ok();
  Press(k->btnKaydet);
  EXPECT_EQ(Shown().last(), kOlustu);
  // The row gets the spelling of the list, not the typed one, so later comparisons by type keep
  // working.
  EXPECT_EQ(Value("SELECT KTIPI FROM REZKISI WHERE MKARTNO='600'").toString(), QString::fromUtf8("Çocuk"));
  // A type that is not in the list is refused: no password skipped, no stray setting.
  Clear();
  // Card 600 is still loaded and holds "Kart Yap" disabled. Looking up the unknown 601 takes it
  // off the form and leaves 601 in the field; the box this brings is then dropped.
  KartNo("601");
  Clear();
  k->CbKartTuru->setCurrentText("Xyz");
  Ok();
  Press(k->btnKaydet);
  ASSERT_EQ(Shown().size(), 1);
  EXPECT_TRUE(Shown()[0].contains("Xyz"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='601'"), 0);
  // Reading a password for "Xyz" could leave a setting named after it; an unchanged count shows
  // that the type was refused before that.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CONFIG"), config);
}

// ---------------------------------------------------------------- search

// Picks the row of the quick list whose column col holds text, with Enter.
ScriptedDialogHost::Answer PickRow(int col, QString text, int* rows = nullptr) {
  // The answer runs later, when the dialog opens, so the column and the text are captured by copy.
  // The variable behind rows must live until then.
  return [col, text, rows](QDialog* d) {
    d->show();
    auto* view = d->findChild<QTableView*>(QStringLiteral("DBG"));
    EXPECT_NE(view, nullptr);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and 0 ends the dialog.
    if (!view) return 0;
    QAbstractItemModel* m = view->model();
    if (rows) *rows = m->rowCount();
    for (int r = 0; r < m->rowCount(); ++r) {
      if (m->index(r, col).data().toString() != text) continue;
      view->setFocus();
      // Enter acts on the view's current row, so the focus and the row are set before the key is
      // sent.
      view->setCurrentIndex(m->index(r, 0));
      QTest::keyClick(view, Qt::Key_Return);
      return d->result();
    }
    // Without a matching row the dialog is still ended with 0, so the test fails instead of
    // hanging in a modal list.
    ADD_FAILURE() << "no row " << text.toStdString();
    return 0;
  };
}

TEST_F(DeskCards, FindsByNameWithQuotesAndTurkishLetters) {
  ASSERT_TRUE(Start());
  Type(k->EKartNo, "321");
  Type(k->EAd, "O'Neil");
  Type(k->ESoyad, QString::fromUtf8("Şükrü İğdır"));
  k->CbKartTuru->setCurrentText(QString::fromUtf8("Ücretsiz"));
  Ok();
  Press(k->btnKaydet);
  Type(k->EKartNo, "");
  QTest::keyClick(k->EKartNo, Qt::Key_Return);
  // Only the beginnings, in small letters: "o'n" has to find "O'Neil" and "şük" has to find
  // "Şükrü", so the search ignores case for Turkish letters too.
  Type(k->EAd, "o'n");
  Type(k->ESoyad, QString::fromUtf8("şük"));
  Clear();
  int rows = 0;
  // Column 7 of the list holds the card number. The row count comes back through the pointer and
  // shows that no other card matched.
  host->answer(PickRow(7, "321", &rows));
  Press(k->btnBul);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(k->EKartNo->text(), "321");
  EXPECT_EQ(k->EAd->text(), "O'Neil");
  EXPECT_EQ(k->ESoyad->text(), QString::fromUtf8("Şükrü İğdır"));
  EXPECT_FALSE(k->LRezKisiId->text().isEmpty());
}

TEST_F(DeskCards, NameSearchListsClosedCardsToo) {
  ASSERT_TRUE(Start());
  Type(k->EAd, "Mehmet");
  Type(k->ESoyad, "Demir");
  int rows = 0;
  // The list shows the returned card's number with its dot. Picking it puts "1002." in the number
  // field, and the lookup refuses it by the number rule, as it does "42.".
  host->answer(PickRow(7, "1002.", &rows));
  Ok();  // the picked closed card's number is refused
  Press(k->btnBul);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(k->EKartNo->text(), "1002.");
  // The closed card is listed but not loaded, so no money can be put on it.
  EXPECT_TRUE(k->LRezKisiId->text().isEmpty());
  ASSERT_FALSE(Shown().isEmpty());
  EXPECT_TRUE(Shown().last().contains("1002."));
}

TEST_F(DeskCards, SearchNeedsBothNames) {
  ASSERT_TRUE(Start());
  Ok();
  Press(k->btnBul);
  // With both fields empty only the first name is asked for; the surname is asked for once the
  // first name is there.
  EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Önce Aramak istediğiniz müşteribin ADINI giriniz")});
  Clear();
  Type(k->EAd, "A");
  Ok();
  Press(k->btnBul);
  EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Önce Aramak istediğiniz müşteribin SOYADINI giriniz")});
}

TEST_F(DeskCards, EachLookupShowsTheCardFoundAndNothingOfTheOneBefore) {
  ASSERT_TRUE(Start());
  // Card 61 has a telephone and is an instant card, card 62 has neither. Going from 61 to 62 shows
  // whether fields with no value in the new row are emptied.
  SqlExec(Db(), "INSERT INTO REZKISI (KNO,AD,SOYAD,TELEFON,MKARTNO,CO,GIZLI,KTIPI) "
                "VALUES(2,'Anlık','Kart','555 01 01','61',0,1,'Ücretsiz')");
  SqlExec(Db(), "INSERT INTO REZKISI (KNO,AD,SOYAD,MKARTNO,CO,GIZLI,KTIPI) VALUES(2,'Deniz','Su','62',0,0,'Çocuk')");
  KartNo("61");
  EXPECT_EQ(k->txtTel->text(), "555 01 01");
  EXPECT_FALSE(k->LAnlikKart->text().isEmpty());
  const QString id61 = k->LRezKisiId->text();
  KartNo("62");
  EXPECT_EQ(k->EAd->text(), "Deniz");
  EXPECT_EQ(k->ESoyad->text(), "Su");
  EXPECT_TRUE(k->txtTel->text().isEmpty());
  EXPECT_TRUE(k->LAnlikKart->text().isEmpty());
  // A loaded card without movements shows 0,00; an empty balance means that no card is loaded.
  EXPECT_EQ(k->LBakiye->text(), "0,00");
  EXPECT_NE(k->LRezKisiId->text(), id61);
  EXPECT_EQ(k->CbKartTuru->currentText(), QString::fromUtf8("Çocuk"));
  // An amount typed for a card goes with the next lookup, of the same card too.
  Type(k->ETutar, "25", Qt::KeypadModifier);
  // The same card is looked up again, so the amount must go because of the lookup itself, not
  // because the card changed.
  KartNo("62");
  EXPECT_TRUE(k->ETutar->text().isEmpty());
  EXPECT_EQ(k->EAd->text(), "Deniz");
  EXPECT_TRUE(k->btnParaYukle->isEnabled());

  // The state of a form without a card, checked after each way a lookup can end without one; what
  // names the way in the failure text.
  auto cleared = [this](const char* what) {
    EXPECT_TRUE(k->LRezKisiId->text().isEmpty()) << what;
    EXPECT_TRUE(k->EAd->text().isEmpty()) << what;
    EXPECT_TRUE(k->ESoyad->text().isEmpty()) << what;
    EXPECT_TRUE(k->LBakiye->text().isEmpty()) << what;
    EXPECT_FALSE(k->btnParaYukle->isEnabled()) << what;
    EXPECT_TRUE(k->btnKaydet->isEnabled()) << what;
  };
  // A lookup that fails raises and leaves no card on the form.
  auto before = FSDM->DB->WillExecute;
  // Runs the earlier hook first, if there is one, then fails every statement that mentions
  // MKARTNO, as a broken disk would. The earlier hook is held as a copy, so the new one does not
  // call itself.
  FSDM->DB->WillExecute = [before](TNorvaneDB& db, const QString& sql) {
    if (before) before(db, sql);
    if (sql.contains("MKARTNO")) throw EDatabaseError(QStringLiteral("disk I/O error"), SqlErrorClass::Other, sql);
  };
  Clear();
  KartNo("61");
  // Put back before the checks, as the lookups further down need working queries again.
  FSDM->DB->WillExecute = before;
  ASSERT_EQ(Shown().size(), 1);
  EXPECT_TRUE(Shown()[0].contains("disk I/O error")) << Shown()[0].toStdString();
  cleared("failed lookup");
  // A refused number and an unknown card after a card.
  for (const char* typed : {"4a2", "777"}) {
    // A card is loaded before each bad number; on an empty form the checks would pass without
    // proving that anything was removed.
    KartNo("62");
    ASSERT_EQ(k->EAd->text(), "Deniz");
    Clear();
    KartNo(QString::fromLatin1(typed));
    EXPECT_EQ(Shown().size(), 1) << typed;
    cleared(typed);
  }
}

// ---------------------------------------------------------------- tiles

class DeskTiles : public DeskFixture {
  // The round fee and price make the sums below easy to follow: 5 for the card, 20 for the
  // product.
  void BeforeStart() override {
    Setting("Gisemo", "Kart Ucreti", "5");
    SqlExec(Db(), "INSERT INTO STOK (KODU,ADI,GRUP,TURU,SFIYAT1,SDOVIZ) VALUES('T20','Yirmilik','1001','Mamul',20,'TL')");
  }
};

TEST_F(DeskTiles, EachClickAddsPriceAndFeeExactly) {
  ASSERT_TRUE(Start());
  // "BOS" first, then the group's priced finished goods.
  ASSERT_EQ(k->DBG->KutuSayisi(), 11);
  EXPECT_TRUE(k->DBG->Kutu(0)->text().contains("BOS"));
  EXPECT_EQ(k->DBG->Kutu(0)->size(), QSize(190, 50));
  EXPECT_EQ(k->DBG->Kutu(0)->cursor().shape(), Qt::PointingHandCursor);
  // Looked up by its text, so the test does not rest on the order of the product tiles.
  QPushButton* yirmi = nullptr;
  for (int i = 0; i < k->DBG->KutuSayisi(); ++i)
    if (k->DBG->Kutu(i)->text().contains("Yirmilik")) yirmi = k->DBG->Kutu(i);
  ASSERT_NE(yirmi, nullptr);
  EXPECT_TRUE(yirmi->text().contains("20,00 TL"));
  Press(yirmi);
  // Each press adds 20,00 and the fee of 5,00: 25,00 after the first, 50,00 after the second.
  Press(yirmi);
  EXPECT_EQ(k->ETutar->text(), "50,00");
  // The empty tile adds the fee alone.
  Press(k->DBG->Kutu(0));
  EXPECT_EQ(k->ETutar->text(), "55,00");
  EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the pass tables on SQL Server

TEST(GisemoTables, SqlServerTextCarriesTheClusteredKeyWithItsOptions) {
  // Only the text is made, so no server is needed. It is compared whole, with its tabs and CRLF
  // line ends, and any change in layout fails the test.
  const QStringList s = GisemoTabloSQLServer(GisemoResGecisTablosu());
  ASSERT_EQ(s.size(), 1);
  EXPECT_EQ(s[0].toStdString(),
            "IF NOT EXISTS (SELECT * FROM sys.objects WHERE object_id = OBJECT_ID(N'[dbo].[GisemoResGecis]') AND type "
            "in (N'U'))\r\n"
            "CREATE TABLE [dbo].[GisemoResGecis](\r\n"
            "\t[ID] INT IDENTITY(1,1) NOT NULL,\r\n"
            "\t[KNO] INT NULL,\r\n"
            "\t[REZKISIID] INT NULL,\r\n"
            "\t[TARIH] DATETIME NULL,\r\n"
            "\t[SAAT] DATETIME NULL,\r\n"
            "\t[GIRISCIKIS] NVARCHAR(10) NULL,\r\n"
            "\t[SURE] INT NULL,\r\n"
            " CONSTRAINT [PK_GisemoResGecis] PRIMARY KEY CLUSTERED \r\n(\r\n\t[ID] ASC\r\n)"
            "WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS = ON, "
            "ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]\r\n) ON [PRIMARY]");
  // For the second table only its own columns and the key's name are checked; the common frame is
  // covered by the full comparison above.
  const QString other = GisemoTabloSQLServer(GisemoOdaTipGecisSureleriTablosu()).join("");
  EXPECT_TRUE(other.contains("[ODATIP] NVARCHAR(50) NULL,\r\n\t[MINGUN] SMALLINT NULL,\r\n\t[MAXGUN] SMALLINT NULL"));
  EXPECT_TRUE(other.contains("CONSTRAINT [PK_GisemoOdaTipGecisSureleri] PRIMARY KEY CLUSTERED"));
}

// ---------------------------------------------------------------- two desks starting

const char* const kPython = "/usr/bin/python3";

// Another desk starting at the same moment: it holds the writer lock while it makes the
// pseudo stay, and commits after a while.
TEST_F(DeskStart, TwoDesksStartingTogetherMakeOneStay) {
  SqlExec(home->companyDb(), "DELETE FROM RES WHERE ODANO='GISEMO'");
  QProcess other;
  // isolation_level=None leaves transactions to the script, and BEGIN IMMEDIATE takes the write
  // lock at once instead of at the first insert. The collation is registered because SQLite
  // refuses statements that need one the connection does not know. Stay number 70 marks the row as
  // this process's own.
  other.start(QString::fromLatin1(kPython),
              {"-c",
               "import sqlite3,sys,time\n"
               "c=sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)\n"
               "c.create_collation('TURKISH_CI_AS', lambda a,b: (a.casefold()>b.casefold())-(a.casefold()<b.casefold()))\n"
               "c.execute('BEGIN IMMEDIATE')\n"
               "c.execute(\"INSERT INTO RES (KNO,DURUM,KONAKLAMA,ODANO) VALUES(70,'I','SOLD','GISEMO')\")\n"
               "print('locked', flush=True)\n"
               "time.sleep(1.5)\n"
               "c.execute('COMMIT')\n",
               home->companyDb()});
  // Waits for "locked", so the lock is certain to be held when the desk starts; without this the
  // two might not overlap.
  ASSERT_TRUE(other.waitForReadyRead(15000));
  // The start meets the lock, held for about 1.5 seconds. It has to wait for it and then look for
  // the stay again, not rely on what it saw before.
  ASSERT_TRUE(Start());
  other.waitForFinished(15000);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM RES WHERE ODANO='GISEMO'"), 1);
  // 70 shows that the desk took over the other's stay; one made by itself would have its own
  // number.
  EXPECT_EQ(Value("SELECT KNO FROM CIN WHERE ODANO='GISEMO'").toInt(), 70);
}

}  // namespace

namespace {

// With GISEMO_DESK_PICTURES=DIR the desk with a card loaded is left as DIR/desk.png.
TEST_F(DeskTiles, PictureOfTheDeskWithACardLoaded) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  // Tile 0 is the empty one, so tile 1 is the first product; pressing it puts an amount on the
  // form for the picture.
  Press(k->DBG->Kutu(1));
  EXPECT_EQ(k->LBakiye->text(), "195,00");
  const QString dir = qEnvironmentVariable("GISEMO_DESK_PICTURES");
  // Without the variable the test ends here, after checking the balance, and writes no file.
  if (dir.isEmpty()) return;
  // A fixed size keeps pictures from different runs comparable.
  k->resize(1024, 700);
  EXPECT_TRUE(k->grab().save(dir + QStringLiteral("/desk.png")));
}

}  // namespace

namespace {

// The desk's own inserts and a dataset's new rows draw their keys from the same counter.
TEST_F(DeskCards, DeskInsertsAndDatasetRowsNeverShareAKey) {
  ASSERT_TRUE(Start());
  TDDSet ds;
  ds.eTableName = "REZKISI";
  // A filter no row meets: the dataset opens with its columns but without the cards, ready for new
  // rows.
  ds.eFilter = "1=0";
  ds.Open();
  ds.Append();
  ds.FieldByName("AD")->SetAsString("Veri");
  ds.FieldByName("KNO")->SetAsInteger(1);
  ds.Post();
  // The test does not set the key; it is read after Post, when the row has the one drawn for it.
  const qint64 datasetKey = ds.FieldByName("REZKISIID")->AsVariant().toLongLong();
  Type(k->EKartNo, "4242");
  k->CbKartTuru->setCurrentText(QString::fromUtf8("Ücretsiz"));
  Ok();
  Press(k->btnKaydet);
  const qint64 deskKey = Value("SELECT REZKISIID FROM REZKISI WHERE MKARTNO='4242'").toLongLong();
  EXPECT_GT(deskKey, 4);  // after the demo's cards
  EXPECT_NE(deskKey, datasetKey);
  ds.Append();
  ds.FieldByName("AD")->SetAsString("Veri2");
  ds.Post();
  // The dataset stays open across the desk's insert, so a key counted on from its own last row
  // would repeat deskKey. A larger key shows that it is drawn anew for the row.
  EXPECT_GT(ds.FieldByName("REZKISIID")->AsVariant().toLongLong(), deskKey);
  // Both counts agree only if no key occurs twice in the whole table, the demo's cards included.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI"), Count("SELECT COUNT(DISTINCT REZKISIID) FROM REZKISI"));
}

}  // namespace
