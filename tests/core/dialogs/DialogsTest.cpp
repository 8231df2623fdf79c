// The small dialogs worked through the scripted dialog host: fields are found by their
// component names, typed into and the buttons clicked, as a person would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/config/Config.h"
#include "core/dialogs/FBekle.h"
#include "core/dialogs/FBilgiSor.h"
#include "core/dialogs/FRakamGir.h"
#include "core/dialogs/FSifreD.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dialogs/KelimeDegistirSor.h"
#include "core/dialogs/LoadingForm.h"
#include "core/forms/BaslikBandi.h"
#include "core/dm/FSDM.h"
#include "core/login/LoginState.h"
#include "core/dm/SDMState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/util/NumberToWords.h"
#include "core/security/OperationPasswords.h"
#include "core/util/Scrambler.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// Searches the whole tree under parent by object name; T defaults to QLineEdit because most
// lookups are edit fields. A missing child is recorded as a non-fatal failure and comes back as
// nullptr, since the ASSERT macros cannot be used in a function that returns a value.
template <class T = QLineEdit>
T* child(QObject* parent, const char* name) {
  T* c = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Sends real mouse events, so the button's handler has run by the time this returns, including
// boxes it raises through the dialog host. A missing button has already failed in child() and is
// skipped here.
void clickButton(QWidget* parent, const char* name) {
  auto* b = child<QPushButton>(parent, name);
  if (b) QTest::mouseClick(b, Qt::LeftButton);
}

// Polls about every 10 ms. qWait keeps the event loop turning, without which timers and deferred
// deletes would not happen during the wait. The predicate is asked once more at the end, so it
// must bear repeated calls, and a condition met in the last step still counts.
bool waitFor(const std::function<bool()>& done, int ms = 2000) {
  for (int waited = 0; !done() && waited < ms; waited += 10) QTest::qWait(10);
  return done();
}

// Matches a whole recorded text, not a part of one, so expected messages must be given exactly,
// punctuation included.
bool hasText(const ScriptedDialogHost& host, const QString& text) { return host.texts().contains(text); }

// ---------------------------------------------------------------- password change

class PasswordChange : public ::testing::Test {
 protected:
  // The order of these members matters: the home is set up before the data module and torn down
  // after it, and the host goes first of the three.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;

  void SetUp() override {
    // KODU ignores case in SQL comparisons, so a WHERE on 'ALI' also finds 'Ali'.
    // UserIsLocatedByExactCode depends on this.
    SqlExec(home.companyDb(),
            "CREATE TABLE IF NOT EXISTS [USER] (USERID INTEGER PRIMARY KEY AUTOINCREMENT, KODU TEXT COLLATE NOCASE, "
            "SIFRESI TEXT, SIFRESIFRELI INTEGER, YGRUBU INTEGER)");
    SqlExec(home.companyDb(), "DELETE FROM [USER]");
    // A process-wide flag that decides which stored form the tests prepare; it is reset here and
    // in TearDown so that one test's choice does not reach the next.
    SifrelerSifreli = false;
    // The "temporary" case types this same text as its new password and must be refused for it.
    GeciciSifreYaz(QStringLiteral("GECICI1"));
  }
  void TearDown() override {
    SifrelerSifreli = false;

  }

  // The values are put into the SQL text as they are, so neither may contain a single quote.
  // SIFRESIFRELI is left NULL, which lets a later 1 be put down to the password change.
  void addUser(const QString& code, const QString& stored) {
    SqlExec(home.companyDb(), QStringLiteral("INSERT INTO [USER] (KODU, SIFRESI) VALUES ('%1', '%2')").arg(code, stored));
  }
  QString storedPassword(const QString& code) {
    return SqlValue(home.companyDb(), QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU = '%1'").arg(code))
        .toString();
  }

  struct Typing {
    QString user, oldPw, new1, new2;
  };
  // Queues the dialog's run: show it, type, press "&Değiştir".
  void typeAndPost(const Typing& t) {
    // The script runs later, inside exec, when the caller's Typing may be gone, hence the capture
    // by value. Clicking BtnPost can raise further boxes while this script is still running; those
    // take the answers queued after it, so the confirmation's answer must be queued after this
    // call.
    host.answer([t](QDialog* d) {
      d->show();
      child(d, "EUser")->setText(t.user);
      child(d, "EESifre")->setText(t.oldPw);
      child(d, "EYSifre")->setText(t.new1);
      child(d, "EYSifre2")->setText(t.new2);
      clickButton(d, "BtnPost");
      // After a refusal the dialog is still open with its result at Rejected, so the script reads
      // the result and then hides the dialog itself.
      const int r = d->result();
      d->hide();
      return r;
    });
  }
};

// One run of the dialog: what is typed, how the confirmation is answered, and what must come of
// it. The texts are UTF-8 and are converted with fromUtf8 where used.
struct ChangeCase {
  const char* name;
  bool scrambled;       // SifrelerSifreli
  const char* typed[4];  // user, old, new, new again
  bool confirm;         // answer to the confirmation
  // For the declined case this is the confirmation question itself, as no further box is expected
  // to matter.
  const char* message;  // the box shown (refusal or success)
  // Stands for two things at once: the dialog ends Accepted, and the stored password is replaced.
  bool changed;
};

// Each refused row is meant to meet one rule, with the rest of its entries acceptable: the empty
// pair, for example, agrees with itself and so gets past the mismatch check. In "changed
// scrambled" the entries "yeni" and "YENİ" agree because the fields turn "yeni" into "YENİ", with
// the dotted capital.
const ChangeCase kChangeCases[] = {
    {"mismatch", false, {"ALI", "ESKI", "YENI1", "YENI2"}, true,
     "Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz.", false},
    {"unknown user", false, {"VELI", "ESKI", "YENI", "YENI"}, true, "Kullanıcı kodu geçersiz!", false},
    {"wrong old", false, {"ALI", "YANLIS", "YENI", "YENI"}, true, "Eski şifreniz hatalı!", false},
    {"empty new", false, {"ALI", "ESKI", "", ""}, true, "Yeni Şifrenizi Giriniz!", false},
    {"temporary", false, {"ALI", "ESKI", "GECICI1", "GECICI1"}, true, "Yeni Şifreniz Geçici Şifre Olamaz!", false},
    {"declined", false, {"ALI", "ESKI", "YENI", "YENI"}, false,
     "Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?", false},
    {"changed", false, {"ALI", "ESKI", "YENI", "YENI"}, true, "Şifreniz başarı ile değiştirildi.", true},
    {"changed scrambled", true, {"ALI", "eski", "yeni", "YENİ"}, true, "Şifreniz başarı ile değiştirildi.", true},
    {"wrong old scrambled", true, {"ALI", "YANLIS", "YENI", "YENI"}, true, "Eski şifreniz hatalı!", false},
};

TEST_F(PasswordChange, RulesAndMessages) {
  // All cases share one fixture, so the user row, the flag and the host's record are set afresh on
  // each turn; otherwise a message from an earlier case could satisfy a later one.
  for (const ChangeCase& c : kChangeCases) {
    SCOPED_TRACE(c.name);
    SqlExec(home.companyDb(), "DELETE FROM [USER]");
    SifrelerSifreli = c.scrambled;
    // Stored scrambled passwords were typed in lower case once; the comparison upper-cases them.
    const QString stored = c.scrambled ? MetinKaristir(QStringLiteral("eski")) : QStringLiteral("ESKI");
    addUser(QStringLiteral("ALI"), stored);
    host.clear();
    typeAndPost({QString::fromUtf8(c.typed[0]), QString::fromUtf8(c.typed[1]), QString::fromUtf8(c.typed[2]),
                 QString::fromUtf8(c.typed[3])});
    // In a refused case no confirmation is reached, and the refusal's own box takes this answer.
    // That is why nothing may be pending at the end of any case.
    host.answer(c.confirm ? TFConfirmMsgForm::mrYes : TFConfirmMsgForm::mrNo);
    TFSifreD dlg;
    const int r = DialogHost::instance().exec(&dlg);
    EXPECT_TRUE(hasText(host, QString::fromUtf8(c.message))) << host.texts().join(" | ").toStdString();
    EXPECT_EQ(r == QDialog::Accepted, c.changed);
    const QString after = storedPassword(QStringLiteral("ALI"));
    if (!c.changed) {
      // A refusal must leave the stored text exactly as it was, not rewrite the same password in
      // another form.
      EXPECT_EQ(after, stored);
    } else {
      // A digest of the new password as the login compares it, never the password.
      EXPECT_TRUE(SifreOzetiMi(after)) << after.toStdString();
      // The scrambled case typed "yeni" in lower case, which the field made "YENİ"; the clear case
      // typed "YENI" with a dotless capital. They are different passwords, so each needs its own
      // expected text.
      EXPECT_TRUE(SifreEslesir(after, c.scrambled ? QStringLiteral("YENİ") : QStringLiteral("YENI")));
      // SqlCount serves here to read an integer column: the 1 is the value of SIFRESIFRELI, not a
      // number of rows.
      EXPECT_EQ(SqlCount(home.companyDb(), "SELECT SIFRESIFRELI FROM [USER] WHERE KODU='ALI'"), 1);
    }
    // The success box comes after the dialog closed; a refusal leaves it open.
    EXPECT_EQ(host.pending(), 0u);
  }
}

// Sites that share USER with older programs keep the old stored form.
TEST_F(PasswordChange, OldFormSettingKeepsTheOldForm) {
  // Must be written before the dialog runs, as it changes the form in which the new password is
  // stored.
  ConfigYaz("Sistem", "Kullanici Sifreleri Eski Bicimde", "1");
  for (const bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled ? "scrambled" : "clear");
    SifrelerSifreli = scrambled;
    SqlExec(home.companyDb(), "DELETE FROM [USER]");
    addUser(QStringLiteral("ALI"), scrambled ? MetinKaristir(QStringLiteral("ESKI")) : QStringLiteral("ESKI"));
    typeAndPost({QStringLiteral("ALI"), QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI")});
    host.answer(TFConfirmMsgForm::mrYes);
    TFSifreD dlg;
    ASSERT_EQ(DialogHost::instance().exec(&dlg), QDialog::Accepted);
    // Compared as text rather than through SifreEslesir, because the point is the stored form:
    // scrambled when the flag is on, the plain "YENI" when it is off.
    EXPECT_EQ(storedPassword(QStringLiteral("ALI")), scrambled ? MetinKaristir(QStringLiteral("YENI")) : "YENI");
  }
}

// A row the login already rewrote as a digest is changed by its old password.
TEST_F(PasswordChange, DigestRowsChangeByTheirPassword) {
  // The flag is off and SIFRESIFRELI is NULL, as for a clear password, so only the stored value
  // itself can show that it is a digest.
  addUser(QStringLiteral("ALI"), SifreOzeti(QStringLiteral("ESKI")));
  typeAndPost({QStringLiteral("ALI"), QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI")});
  host.answer(TFConfirmMsgForm::mrYes);
  TFSifreD dlg;
  ASSERT_EQ(DialogHost::instance().exec(&dlg), QDialog::Accepted);
  EXPECT_TRUE(SifreEslesir(storedPassword(QStringLiteral("ALI")), QStringLiteral("YENI")));
}

// Covers both ways text gets into the fields, set by the program and typed by key, since
// upper-casing has to hold for either.
TEST_F(PasswordChange, EditsAreUpperCaseAndUserComesFromLogin) {
  // Set before the dialog is built, because the dialog takes the user from here.
  FSDM->User = QStringLiteral("ali");
  TFSifreD dlg;
  dlg.show();
  EXPECT_EQ(dlg.EUser->text(), QStringLiteral("ALİ"));  // Turkish upper case, as typed codes are
  dlg.EYSifre->setText(QStringLiteral("şifre"));
  EXPECT_EQ(dlg.EYSifre->text(), QStringLiteral("ŞİFRE"));
  QTest::keyClicks(dlg.EESifre, QStringLiteral("abc"));
  EXPECT_EQ(dlg.EESifre->text(), QStringLiteral("ABC"));
  for (QLineEdit* e : {dlg.EESifre, dlg.EYSifre, dlg.EYSifre2}) EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dlg.EUser->echoMode(), QLineEdit::Normal);
}

// A user code differing only in case is another user.
TEST_F(PasswordChange, UserIsLocatedByExactCode) {
  // The old password typed below is the right one for this row, so the refusal can only come from
  // the user code. The column's NOCASE collation would let SQL accept it, which means the dialog
  // has to compare the code exactly.
  addUser(QStringLiteral("Ali"), QStringLiteral("ESKI"));
  typeAndPost({QStringLiteral("ALI"), QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI")});
  TFSifreD dlg;
  EXPECT_EQ(DialogHost::instance().exec(&dlg), QDialog::Rejected);
  EXPECT_TRUE(hasText(host, QStringLiteral("Kullanıcı kodu geçersiz!")));
  EXPECT_EQ(storedPassword(QStringLiteral("Ali")), QStringLiteral("ESKI"));
}

// A stored value that is not a scrambled text must not pass as an empty old password.
TEST_F(PasswordChange, GarbledScrambledPasswordIsNotEmpty) {
  SifrelerSifreli = true;
  // The flag is on but this value was never scrambled. User and new passwords are acceptable,
  // leaving the old password as the only ground for refusal.
  addUser(QStringLiteral("ALI"), QStringLiteral("ESKI"));
  typeAndPost({QStringLiteral("ALI"), QString(), QStringLiteral("YENI"), QStringLiteral("YENI")});
  TFSifreD dlg;
  EXPECT_EQ(DialogHost::instance().exec(&dlg), QDialog::Rejected);
  EXPECT_TRUE(hasText(host, QStringLiteral("Eski şifreniz hatalı!")));
  EXPECT_EQ(storedPassword(QStringLiteral("ALI")), QStringLiteral("ESKI"));
}

TEST_F(PasswordChange, MonthlyChangeIsRecorded) {
  ConfigYaz("Login", "Aylik Sifre Degistirmek Zorunlu", "1");
  addUser(QStringLiteral("ALI"), QStringLiteral("ESKI"));
  typeAndPost({QStringLiteral("ALI"), QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI")});
  host.answer(TFConfirmMsgForm::mrYes);
  TFSifreD dlg;
  ASSERT_EQ(DialogHost::instance().exec(&dlg), QDialog::Accepted);
  // The month is padded to two digits: in March the key is "03. Ayda ALI Sifresi Degisti".
  // ConfigOku is given "0" as its default, so "1" shows that the dialog wrote the entry.
  const QString key =
      QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0')) + ". Ayda ALI Sifresi Degisti";
  EXPECT_EQ(ConfigOku("Login", key, "0"), "1");
}

// After a login with the temporary password neither "&Vazgeç", Escape nor the close box
// leaves the dialog.
TEST_F(PasswordChange, ForcedChangeCannotBeCancelled) {
  // Three ways out are tried while this is set, and each must show the message once, which makes
  // the count of 3 below.
  FSDM->isSifreDegissin = true;
  TFSifreD dlg;
  dlg.show();
  QTest::mouseClick(dlg.BtnVazgec, Qt::LeftButton);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  dlg.close();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(host.texts().count(QStringLiteral("Şifrenizi Değiştirmelisiniz!")), 3);
  // With the flag cleared the same button closes the same dialog, so it was the flag alone that
  // held it open.
  FSDM->isSifreDegissin = false;
  QTest::mouseClick(dlg.BtnVazgec, Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(PasswordChange, EnterMovesBetweenFields) {
  TFSifreD dlg;
  dlg.show();
  // hasFocus() is true only in the active window, so the focus checks mean nothing until the
  // window has become active.
  dlg.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.EESifre->setFocus();
  QTest::keyClick(dlg.EESifre, Qt::Key_Return);
  EXPECT_TRUE(dlg.EYSifre->hasFocus());
  // Shift with Return goes back one field. The dialog must still be visible afterwards: Return
  // moves the focus here and does not press a button.
  QTest::keyClick(dlg.EYSifre, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(dlg.EESifre->hasFocus());
  EXPECT_TRUE(dlg.isVisible());
}

// ---------------------------------------------------------------- password entry

TEST(PasswordEntry, ConfirmAndCancel) {
  // The buttons are clicked without exec, so the outcome is read from the dialog's fields and
  // result(). Unlike the password change dialog, this one keeps the case as typed: "gizli" stays
  // "gizli".
  TFSifreGir dlg;
  EXPECT_EQ(dlg.ESifre->echoMode(), QLineEdit::Password);
  QTest::keyClicks(dlg.ESifre, QStringLiteral("gizli"));
  QTest::mouseClick(dlg.BtnPost, Qt::LeftButton);
  EXPECT_TRUE(dlg.SifreGirildi);
  EXPECT_EQ(dlg.Sifre, QStringLiteral("gizli"));
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  // The same dialog is used again on purpose: cancelling must wipe the password and the flag left
  // by the confirmation above.
  QTest::mouseClick(dlg.BtnVazgec, Qt::LeftButton);
  EXPECT_FALSE(dlg.SifreGirildi);
  EXPECT_TRUE(dlg.Sifre.isEmpty());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);

  // Panel2 follows the window title, so a caller sets the prompt by setting the title.
  dlg.setWindowTitle(QStringLiteral("FR Rapor Tasarım Giriniz"));
  EXPECT_EQ(dlg.Panel2->text(), QStringLiteral("FR Rapor Tasarım Giriniz"));
}

// ---------------------------------------------------------------- number pad

TEST(NumberPad, ButtonsBuildTheNumber) {
  ScriptedDialogHost host;
  host.answer([](QDialog* d) {
    d->show();
    // Traced: 1 and 2 give "12", cxButton12 (CE) clears all of it, 7 and cxButton10 give "70",
    // cxButton11 adds the decimal comma and 5 ends it as "70,5". Had CE removed one digit only, a
    // 1 would be left in front.
    for (const char* b : {"cxButton1", "cxButton2", "cxButton12", "cxButton7", "cxButton10", "cxButton11", "cxButton5"})
      clickButton(d, b);
    clickButton(d, "cxButton14");  // Devam
    return d->result();
  });
  TFRakamGir dlg;
  dlg.edtTutar->setText(QStringLiteral("99"));  // a stale value is gone once shown
  EXPECT_EQ(DialogHost::instance().exec(&dlg), QDialog::Accepted);
  EXPECT_EQ(dlg.edtTutar->text(), QStringLiteral("70,5"));

  host.answer([](QDialog* d) {
    d->show();
    clickButton(d, "cxButton3");
    clickButton(d, "cxButton13");  // Çık
    return d->result();
  });
  TFRakamGir dlg2;
  EXPECT_EQ(DialogHost::instance().exec(&dlg2), QDialog::Rejected);
  EXPECT_EQ(child<QPushButton>(&dlg2, "cxButton12")->text(), QStringLiteral("CE"));
  EXPECT_EQ(child<QPushButton>(&dlg2, "cxButton13")->text(), QStringLiteral("Çık"));
  EXPECT_EQ(child<QPushButton>(&dlg2, "cxButton14")->text(), QStringLiteral("Devam"));
  EXPECT_EQ(dlg2.windowTitle(), QStringLiteral("Sayı Girişi"));
}

// ---------------------------------------------------------------- name question

TEST(InfoQuestion, AnswerEmptyRefusalAndCancel) {
  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  QString prompt;
  // The prompt is captured by reference so that it can be checked after BilgiSor returns; the
  // script runs within that call, while the variable is alive.
  host.answer([&prompt](QDialog* d) {
    d->show();
    prompt = child<QGroupBox>(d, "GBBaslik")->title();
    clickButton(d, "cxButton2");  // empty: refused, still open
    EXPECT_TRUE(d->isVisible());
    QTest::keyClicks(child(d, "TEdit"), QStringLiteral("YENIFIRMA"));
    clickButton(d, "cxButton2");
    return d->result();
  });
  QString text;
  // The answer comes back twice, as the return value and through text, and both must agree.
  EXPECT_EQ(BilgiSor(QStringLiteral("Yeni Firma Adını Giriniz"), text), QStringLiteral("YENIFIRMA"));
  EXPECT_EQ(text, QStringLiteral("YENIFIRMA"));
  EXPECT_EQ(prompt, QStringLiteral("Yeni Firma Adını Giriniz"));
  EXPECT_TRUE(hasText(host, QStringLiteral("Lütfen Veritabanı Adını Giriniz.")));

  host.answer([](QDialog* d) {
    QTest::keyClicks(child(d, "TEdit"), QStringLiteral("X"));
    clickButton(d, "cxButton1");  // Vazgeç
    return d->result();
  });
  // Starts with old content to show that cancelling empties the caller's variable instead of
  // leaving it alone. Comparing with QString() accepts a null or an empty string alike.
  text = QStringLiteral("stale");
  EXPECT_EQ(BilgiSor(QStringLiteral("Adı"), text), QString());
  EXPECT_EQ(text, QString());
}

// ---------------------------------------------------------------- word replacement

TEST(WordReplace, ReturnsTextAndChoice) {
  ScriptedDialogHost host;
  // These checks run inside KelimeDegistirSor, when it hands its dialog to the host. The script
  // does not call show(), so the positions must already be set by then.
  host.answer([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Kelime Değiştir"));
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    auto* e = child(d, "Edit");
    EXPECT_EQ(e->text(), QStringLiteral("TUTAR"));
    // The old word comes up fully selected, so that typing replaces it.
    EXPECT_EQ(e->selectedText(), QStringLiteral("TUTAR"));
    EXPECT_EQ(e->maxLength(), 255);
    auto* check = child<QCheckBox>(d, "TumKelimeler");
    EXPECT_EQ(check->text(), QStringLiteral("Tüm aynı kelimeleri değiştir."));
    // Layout rules: prompt above edit above check box, buttons under them, same width.
    auto* label = child<QLabel>(d, "Prompt");
    auto* ok = child<QPushButton>(d, "Tamam");
    auto* cancel = child<QPushButton>(d, "Iptal");
    // QRect::bottom() is the last row inside the rectangle, so 1 is added before the gap. A label
    // at y 10 with height 20 has its bottom at 29, and the edit then starts at 29 + 1 + 5 = 35.
    EXPECT_EQ(e->y(), label->geometry().bottom() + 1 + 5);
    EXPECT_EQ(check->y(), e->geometry().bottom() + 1 + 5);
    EXPECT_EQ(ok->y(), check->geometry().bottom() + 1 + 15);
    EXPECT_EQ(d->height(), ok->geometry().bottom() + 1 + 13);
    EXPECT_EQ(ok->width(), cancel->width());
    EXPECT_LT(ok->x(), cancel->x());
    EXPECT_EQ(e->width(), check->width());
    EXPECT_TRUE(ok->isDefault());
    e->setText(QStringLiteral("TOPLAM"));
    check->setChecked(true);
    QTest::mouseClick(ok, Qt::LeftButton);
    return d->result();
  });
  QString text = QStringLiteral("TUTAR");
  bool all = false;
  EXPECT_TRUE(KelimeDegistirSor(QStringLiteral("Kelime Değiştir"), QStringLiteral("Yeni kelime:"), text, all));
  EXPECT_EQ(text, QStringLiteral("TOPLAM"));
  EXPECT_TRUE(all);

  // Cancelling must not write to the caller's text: it keeps "TOPLAM" from the first run and
  // "BASKA" is dropped.
  host.answer([](QDialog* d) {
    child(d, "Edit")->setText(QStringLiteral("BASKA"));
    clickButton(d, "Iptal");
    return d->result();
  });
  EXPECT_FALSE(KelimeDegistirSor(QStringLiteral("Kelime Değiştir"), QStringLiteral("Yeni kelime:"), text, all));
  EXPECT_EQ(text, QStringLiteral("TOPLAM"));
}

// ---------------------------------------------------------------- wait forms

TEST(WaitForms, WaitFormShowChangeClose) {
  BekleGoster(QStringLiteral("Hesaplanıyor"));
  ASSERT_TRUE(FBekle);
  EXPECT_TRUE(FBekle->isVisible());
  EXPECT_FALSE(FBekle->isModal());
  EXPECT_EQ(FBekle->Lmsg->text(), QStringLiteral("Hesaplanıyor"));
  // Kept to compare addresses: a second BekleGoster must change the text of the form that is up,
  // not make another.
  TFBekle* first = FBekle;
  BekleGoster(QStringLiteral("İkinci"));
  EXPECT_EQ(FBekle.data(), first);  // one wait form
  BekleMesajiDegistir(QStringLiteral("Son"));
  EXPECT_EQ(FBekle->Lmsg->text(), QStringLiteral("Son"));
  BekleImleci();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt keeps override cursors on a stack. The wait cursor is asked for twice, yet one BekleKapat
  // must leave no override cursor behind.
  BekleImleci();
  // Put up so that BekleKapat can be seen to take down the loading form as well as the wait form.
  TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor"));
  BekleKapat();
  EXPECT_FALSE(FBekle);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(TFLoadingForm::isShowing());
  BekleMesajiDegistir(QStringLiteral("yok"));  // no form: nothing happens
  BekleKapat();
}

TEST(WaitForms, CountedShowWaitNeedsAsManyCloseWaits) {
  // Each counted call adds one to Count() and changes the text of the form. Two shows make 2, so
  // the first CloseWait leaves it up and the second takes it down.
  TFLoadingForm::ShowWait(QStringLiteral("Bir"), true);
  TFLoadingForm::ShowWait(QStringLiteral("İki"), true);
  ASSERT_NE(TFLoadingForm::Current(), nullptr);
  EXPECT_EQ(TFLoadingForm::Current()->lblMessage->text(), QStringLiteral("İki"));
  EXPECT_EQ(TFLoadingForm::Count(), 2);
  TFLoadingForm::CloseWait();
  EXPECT_TRUE(TFLoadingForm::isShowing());
  TFLoadingForm::CloseWait();
  EXPECT_FALSE(TFLoadingForm::isShowing());
  TFLoadingForm::CloseWait();  // nothing up: nothing happens

  // Without the count flag one CloseWait is enough.
  TFLoadingForm::ShowWait(QStringLiteral("Bir"));
  // Uncounted shows do not add up, so the single close below must be enough for both.
  TFLoadingForm::ShowWait(QStringLiteral("İki"));
  TFLoadingForm::CloseWait();
  EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST(WaitForms, TimerAndDoubleClickClose) {
  TFLoadingForm::ShowWait(QStringLiteral("Bekle"), true);
  TFLoadingForm* f = TFLoadingForm::Current();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->Timer1->isActive());
  EXPECT_EQ(f->Timer1->interval(), 2000);
  EXPECT_EQ(f->Image1->minimum(), f->Image1->maximum());  // running animation
  // Starts the timer that closes the form when it fires; until this call the form stays up without
  // a time limit.
  TFLoadingForm::IdleApp();
  EXPECT_TRUE(f->Timer1->isActive());
  TFLoadingForm::ShowWait(QStringLiteral("Yine"), false);  // a new text stops the timer
  EXPECT_FALSE(f->Timer1->isActive());
  TFLoadingForm::SetOnTop(true);
  EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
  // Changing window flags hides a widget in Qt, so SetOnTop has to show the form again for this to
  // hold.
  EXPECT_TRUE(f->isVisible());
  TFLoadingForm::SetOnTop(false);
  EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint);

  // Goes null when the form is deleted; the raw pointer f must not be used after that.
  QPointer<TFLoadingForm> guard(f);
  TFLoadingForm::IdleApp();
  // Shortened from 2000 ms so that the test need not wait for the real interval.
  f->Timer1->setInterval(10);
  f->Timer1->start();
  // Closing and freeing are waited for apart, because the form stops counting as shown before the
  // object itself is gone.
  EXPECT_TRUE(waitFor([] { return !TFLoadingForm::isShowing(); }));
  EXPECT_TRUE(waitFor([&guard] { return guard.isNull(); }));  // freed once its own event was over

  TFLoadingForm::ShowWait(QStringLiteral("Tık"), true);
  TFLoadingForm::ShowWait(QStringLiteral("Tık"), true);
  QTest::mouseDClick(TFLoadingForm::Current()->lblMessage, Qt::LeftButton);
  EXPECT_TRUE(TFLoadingForm::isShowing());  // counted twice: one double click is one close
  // Current() is fetched again for each click, and the label and the animation must both react.
  // This second close brings the count from 1 to 0.
  QTest::mouseDClick(TFLoadingForm::Current()->Image1, Qt::LeftButton);
  EXPECT_FALSE(TFLoadingForm::isShowing());
}

// ---------------------------------------------------------------- number to words

TEST(NumberToWordsTest, TurkishWords) {
  struct Case {
    double amount;
    const char* words;
  };
  // Amounts round to the nearest whole, halves up: 0.4 gives nothing, 0.5 gives " bir", 1234.6
  // reads as 1235. Zero and negative amounts give an empty text. Words carry their own leading
  // space, except a lone "yüz" and the "Bin" of one thousand: 1100 is "Bin" and "yüz", joined as
  // "Binyüz". One million keeps its "bir", as does 21000.
  const Case cases[] = {
      {0, ""},
      {-5, ""},
      {0.4, ""},
      {0.5, " bir"},
      {1, " bir"},
      {7, " yedi"},
      {10, " on"},
      {19, " on dokuz"},
      {40, " kırk"},
      {99, " doksan dokuz"},
      {100, "yüz"},
      {101, "yüz bir"},
      {200, " ikiyüz"},
      {999, " dokuzyüz doksan dokuz"},
      {1000, "Bin"},
      {1001, "Bin bir"},
      {1100, "Binyüz"},
      {1234, "Bin ikiyüz otuz dört"},
      {1234.6, "Bin ikiyüz otuz beş"},
      {2000, " iki bin"},
      {10000, " on bin"},
      {21000, " yirmi bir bin"},
      {100000, "yüz bin"},
      {999999, " dokuzyüz doksan dokuz bin dokuzyüz doksan dokuz"},
      {1000000, " bir milyon"},
      {2000000, " iki milyon"},
      {3000000000.0, " üç milyar"},
      {1000000000000.0, " bir trilyon"},
      {999999999999999.0, " dokuzyüz doksan dokuz trilyon dokuzyüz doksan dokuz milyar dokuzyüz doksan dokuz "
                          "milyon dokuzyüz doksan dokuz bin dokuzyüz doksan dokuz"},
  };
  // The comparison is exact, so leading spaces and the capital in "Bin" count. The largest amount,
  // fifteen nines, is still held exactly by a double, whose whole numbers are exact up to 2^53.
  for (const Case& c : cases) EXPECT_EQ(NumberToWords(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

}  // namespace
