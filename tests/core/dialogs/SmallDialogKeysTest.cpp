// The small dialogs stand on the form bases and are worked from the keyboard: Enter in
// the last field confirms, Escape cancels, the number pad takes typed digits; the wait
// form is on screen, painted, before the work it announces starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "core/config/Config.h"
#include "core/dialogs/FBekle.h"
#include "core/dialogs/FBilgiSor.h"
#include "core/dialogs/FRakamGir.h"
#include "core/dialogs/FSifreD.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dialogs/KelimeDegistirSor.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/lang/LangDict.h"
#include "core/security/OperationPasswords.h"
#include "core/dm/LaterServices.h"
#include "core/forms/FSimple.h"
#include "core/forms/FormML.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/msg/Messages.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

bool activate(QWidget* w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

// Where a key for the form goes: its focused control, else the form itself.
QWidget* keyTarget(QWidget* form) {
  QWidget* f = QApplication::focusWidget();
  return f && f->window() == form ? f : form;
}

class SmallDialogs : public ::testing::Test {
 protected:
  void SetUp() override { sdm->DataModuleCreate(); }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

// ---------------------------------------------------------------- the form bases

// Each dialog carries the form base, and the TFSimple ones record their caption.
TEST_F(SmallDialogs, EveryDialogStandsOnTheFormBases) {
  ConfigYaz(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("1"));

  struct Case {
    const char* name;
    std::function<QDialog*()> make;
    bool simple;  // on TFSimple
  };
  const Case cases[] = {
      {"TFSifreD", [] { return new TFSifreD; }, true},
      {"TFSifreGir", [] { return new TFSifreGir; }, true},
      {"TFRakamGir", [] { return new TFRakamGir; }, false},
      {"TFBilgiSor", [] { return new TFBilgiSor; }, false},
      {"TFConfirmMsgForm", [] { return new TFConfirmMsgForm; }, false},
      {"TFBekle",
       [] {
         BekleGoster(QStringLiteral("Bekleyin"));
         return FBekle.data();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<QDialog> d = c.make();
    ASSERT_TRUE(d);
    EXPECT_NE(TFormML::of(d), nullptr);
    EXPECT_EQ(qobject_cast<TFSimple*>(d.data()) != nullptr, c.simple);
    d->show();
    if (c.simple) {
      QFile f(home.file(QStringLiteral("Users.Cfg")));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(d->windowTitle()));
    }
    if (d == FBekle) {
      BekleKapat();
      continue;
    }
    // Closed, the dialog stays its caller's to free.
    d->done(QDialog::Rejected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(d.isNull());
    delete d.data();
  }
  EXPECT_EQ(TFormML::of(nullptr), nullptr);

  // The word replacement box is built by its routine; the host sees it with its base.
  bool based = false;
  host.answer([&](QDialog* d) {
    based = TFormML::of(d) != nullptr;
    return QDialog::Rejected;
  });
  QString text = QStringLiteral("A");
  bool all = false;
  KelimeDegistirSor(QStringLiteral("Kelime"), QStringLiteral("Yeni:"), text, all);
  EXPECT_TRUE(based);
}

// ---------------------------------------------------------------- Enter and Escape

TEST_F(SmallDialogs, PasswordEntryEnterConfirmsEscapeCancels) {
  struct Case {
    const char* name;
    Qt::Key key;
    bool entered;
  };
  for (const Case& c : {Case{"Enter", Qt::Key_Return, true}, Case{"keypad Enter", Qt::Key_Enter, true},
                        Case{"Escape", Qt::Key_Escape, false}}) {
    SCOPED_TRACE(c.name);
    TFSifreGir dlg;
    ASSERT_TRUE(activate(&dlg));
    dlg.ESifre->setFocus();
    QTest::keyClicks(dlg.ESifre, QStringLiteral("gizli"));
    QTest::keyClick(dlg.ESifre, c.key);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), c.entered ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dlg.SifreGirildi, c.entered);
    EXPECT_EQ(dlg.Sifre, c.entered ? QStringLiteral("gizli") : QString());
  }
}

// A user of another language sees the dialog in it and still works it from the keyboard.
TEST_F(SmallDialogs, PasswordEntryShownInEnglish) {
  const QString setup = SetupVeritabaniDosyasi();
  SqlExec(setup, "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'SIFRE GIRIS','Password'),"
                 "('',0,'SISTEM SIFRENIZI GIRINIZ.','Enter the system password.'),('',0,'TAMAM','&OK')");
  ProgramDili = QStringLiteral("EN");
  CeviriAktif = true;
  LoadDictionary();
  {
    TFSifreGir dlg;
    ASSERT_TRUE(activate(&dlg));
    EXPECT_EQ(dlg.windowTitle(), "Password");
    EXPECT_EQ(dlg.Label1->text(), "Enter the system password.");
    EXPECT_EQ(dlg.BtnPost->text(), "&OK");
    dlg.ESifre->setFocus();
    QTest::keyClicks(dlg.ESifre, QStringLiteral("gizli"));
    QTest::keyClick(dlg.ESifre, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Sifre, QStringLiteral("gizli"));
  }
  ClearDictionaries();
  CeviriAktif = false;
  ProgramDili.clear();
}

// Enter walks through the password change and, in the last field, presses "&Değiştir".
TEST_F(SmallDialogs, PasswordChangeByKeyboardReachesChange) {
  SqlExec(home.companyDb(),
          "CREATE TABLE IF NOT EXISTS [USER] (USERID INTEGER PRIMARY KEY AUTOINCREMENT, KODU TEXT, SIFRESI TEXT, "
          "SIFRESIFRELI INTEGER)");
  SqlExec(home.companyDb(), "DELETE FROM [USER]");
  SqlExec(home.companyDb(), "INSERT INTO [USER] (KODU, SIFRESI) VALUES ('ALI', 'ESKI')");
  host.answer(TFConfirmMsgForm::mrYes);

  TFSifreD dlg;
  ASSERT_TRUE(activate(&dlg));
  dlg.EUser->setFocus();
  for (const char* typed : {"ALI", "ESKI", "YENI", "YENI"}) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(host.texts(), QStringList({QString::fromUtf8("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?"),
                                       QString::fromUtf8("Şifreniz başarı ile değiştirildi.")}));
  EXPECT_TRUE(SifreEslesir(SqlValue(home.companyDb(), "SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").toString(), "YENI"));
}

TEST_F(SmallDialogs, NameQuestionAndWordReplacementByKeyboard) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Escape");
    host.answer([enter](QDialog* d) {
      EXPECT_TRUE(activate(d));
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("YENIFIRMA"));
      QTest::keyClick(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Escape);
      EXPECT_FALSE(d->isVisible());
      return d->result();
    });
    QString text;
    EXPECT_EQ(BilgiSor(QStringLiteral("Yeni Firma Adını Giriniz"), text), enter ? QStringLiteral("YENIFIRMA") : QString());

    host.answer([enter](QDialog* d) {
      EXPECT_TRUE(activate(d));
      QWidget* edit = QApplication::focusWidget();
      EXPECT_EQ(edit ? edit->objectName() : QString(), QStringLiteral("Edit"));
      QTest::keyClicks(edit, QStringLiteral("TOPLAM"));  // replaces the selected text
      QTest::keyClick(edit, Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // the check box
      QTest::keyClick(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Escape);
      EXPECT_FALSE(d->isVisible());
      return d->result();
    });
    QString word = QStringLiteral("TUTAR");
    bool all = false;
    EXPECT_EQ(KelimeDegistirSor(QStringLiteral("Kelime Değiştir"), QStringLiteral("Yeni kelime:"), word, all), enter);
    EXPECT_EQ(word, enter ? QStringLiteral("TOPLAM") : QStringLiteral("TUTAR"));
    EXPECT_EQ(all, enter);
  }
  // An empty name is refused on Enter as on the button, and the question stays.
  host.answer([](QDialog* d) {
    EXPECT_TRUE(activate(d));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    return d->result();
  });
  EXPECT_EQ(BilgiSor(QStringLiteral("Adı")), QString());
  EXPECT_TRUE(host.texts().contains(QString::fromUtf8("Lütfen Veritabanı Adını Giriniz.")));
}

// Enter answers a box with its default button; Escape leaves a box without a cancel
// button open (the answer is given with one of its buttons).
TEST_F(SmallDialogs, MessageBoxEnterIsTheDefaultButton) {
  host.answer([](QDialog* d) {
    EXPECT_TRUE(activate(d));
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    return d->result();
  });
  EXPECT_TRUE(Onayla(QStringLiteral("Emin misiniz?")));
}

// ---------------------------------------------------------------- number pad

TEST_F(SmallDialogs, NumberPadKeys) {
  // Typed characters: '<' is Backspace, '#' a keypad digit 7; the last key ends the run.
  struct Case {
    const char* keys;
    Qt::Key end;
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {"125", Qt::Key_Return, "125", true},
      {"12,5", Qt::Key_Enter, "12,5", true},
      {"12.5", Qt::Key_Return, "12,5", true},
      {"1,2,3", Qt::Key_Return, "1,23", true},
      {"1,.5", Qt::Key_Return, "1,5", true},
      {"12<3", Qt::Key_Return, "13", true},
      {"<<1", Qt::Key_Return, "1", true},
      {"1,<,5", Qt::Key_Return, "1,5", true},
      {"a1b-2", Qt::Key_Return, "12", true},
      {"##0", Qt::Key_Return, "770", true},
      {"", Qt::Key_Return, "", true},
      {"99", Qt::Key_Escape, "99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TFRakamGir dlg;
    dlg.edtTutar->setText(QStringLiteral("5"));  // emptied on show
    ASSERT_TRUE(activate(&dlg));
    for (const char* k = c.keys; *k; ++k) {
      if (*k == '<') QTest::keyClick(&dlg, Qt::Key_Backspace);
      else if (*k == '#') QTest::keyClick(&dlg, Qt::Key_7, Qt::KeypadModifier);
      else QTest::keyClick(&dlg, *k);
    }
    QTest::keyClick(&dlg, c.end);
    EXPECT_EQ(dlg.Tutar(), QString::fromLatin1(c.value));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
  }
  // The "," button keeps to one separator as well.
  TFRakamGir dlg;
  dlg.show();
  for (QPushButton* b : {dlg.cxButton[0], dlg.cxButton[10], dlg.cxButton[1], dlg.cxButton[10], dlg.cxButton[2]})
    QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(dlg.Tutar(), QStringLiteral("1,23"));
}

// ---------------------------------------------------------------- wait form

// The screen's pixels of a widget of a shown window, as they are now.
QImage onScreen(QWidget* w) {
  QWidget* win = w->window();
  const QPoint at = w->mapTo(win, QPoint(0, 0));
  QScreen* s = win->screen();
  return s ? s->grabWindow(win->winId(), at.x(), at.y(), w->width(), w->height()).toImage() : QImage();
}

int colours(const QImage& img) {
  QSet<QRgb> seen;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, y));
  return int(seen.size());
}

// Right after the call, with no event processed by the caller, the form is exposed and
// its text is on the screen; a new text is on the screen right after its call too. Run
// under the offscreen platform and, where the machine has Xvfb, under a real X server.
TEST(WaitFormPaint, PaintedBeforeTheWorkRuns) {
  BekleGoster(QStringLiteral("Kartlar okunuyor"));
  ASSERT_TRUE(FBekle);
  ASSERT_NE(FBekle->windowHandle(), nullptr);
  EXPECT_TRUE(FBekle->windowHandle()->isExposed()) << QGuiApplication::platformName().toStdString();
  const QImage first = onScreen(FBekle->Lmsg);
  EXPECT_GT(colours(first), 1) << "the text is drawn";

  BekleMesajiDegistir(QStringLiteral("Kartlar yazılıyor, lütfen bekleyin"));
  const QImage second = onScreen(FBekle->Lmsg);
  EXPECT_GT(colours(second), 1);
  EXPECT_NE(first, second) << "the new text is drawn";
  BekleKapat();
  EXPECT_FALSE(FBekle);
}

}  // namespace
