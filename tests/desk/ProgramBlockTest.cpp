// The program block's fixed creation order and its behaviour when the data module's
// start-up fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "core/dialogs/QtCevirisi.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "desk/GisemoIzin.h"
#include "desk/GisemoKart.h"
#include "desk/GisemoKartTuru.h"
#include "desk/Kurulum.h"
#include "desk/ProgramBlock.h"
#include "core/login/LoginState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/ProgramEnd.h"
#include "tests/support/LoginScript.h"
#include "tests/support/TempHome.h"

namespace {

TEST(ProgramBlock, CreatesInFixedOrderWithHiddenDefinitionForms) {
  TempHome home;
  ScriptedDialogHost host;
  ProgramKodu.clear();
  ProgramBlock p;
  p.Create();
  EXPECT_EQ(ProgramKodu, "GISEMO");
  EXPECT_EQ(QApplication::applicationDisplayName(), "Norvane Gisemo Servis");
  EXPECT_EQ(p.creationOrder(), QStringList({"FSDM", "FDM", "FGisemoKart", "FGisemoIzin", "FGisemoKartTuru"}));
  EXPECT_TRUE(host.shown().empty()) << host.texts().join("|").toStdString();
  EXPECT_EQ(FSDM, p.sdm.get());
  EXPECT_EQ(FGisemoKart->windowTitle(), "Norvane Gisemo");
  EXPECT_EQ(FGisemoIzin->windowTitle(), "Gisemo İzin Tanımları");
  EXPECT_EQ(FGisemoKartTuru->windowTitle(), "Gisemo Kart Türü Tanımları");
  // The main form's first show opens the login: on a fresh home "S" chooses its password.
  QueueFirstLogin(host, QStringLiteral("S1"));
  p.kart->show();
  EXPECT_TRUE(p.kart->isVisible());
  EXPECT_TRUE(GirisYapildi);
  EXPECT_EQ(FSDM->User, "S");
  EXPECT_FALSE(ProgramEnd::requested());
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_FALSE(FGisemoIzin->isVisible());
  EXPECT_FALSE(FGisemoKartTuru->isVisible());
}

// An error of the data module's start-up on a company database that works is shown once,
// and the main form still opens with its login.
TEST(ProgramBlock, StartupErrorIsShownOnceAndMainFormStillOpens) {
  TempHome home;
  SqlExec(home.file("DB/DUDEREVIDO.sqlite"), "DROP TABLE LANGCODE");
  ScriptedDialogHost host;
  ProgramBlock p;
  p.Create();
  ASSERT_EQ(host.shown().size(), 1u) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.shown()[0].text.contains(QString::fromUtf8("Tablo bulunamadı önce genel bakımı çalıştırınız.")));
  ASSERT_TRUE(p.kart);
  QueueLogin(host, {}, LoginEnd::Escape);
  host.setDefaultResult(TFConfirmMsgForm::mrYes);
  p.kart->show();
  EXPECT_TRUE(p.kart->isVisible());
  ASSERT_GE(host.shown().size(), 2u);
  EXPECT_EQ(host.shown()[1].objectName, "FLogin");
  EXPECT_FALSE(GirisYapildi);
  EXPECT_TRUE(ProgramEnd::requested());
  EXPECT_EQ(p.Run(), 0);
}

// Runs the program block with a watch that ends the message loop once it runs; whether it
// ran is the answer.
bool RunEntersTheLoop(ProgramBlock& p, int* result) {
  bool ran = false;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&ran] {
    if (QThread::currentThread()->loopLevel() == 0) return;
    ran = true;
    QCoreApplication::exit(7);
  });
  watch.start();
  *result = p.Run();
  watch.stop();
  return ran;
}

// A cancelled login ends the program before the message loop, and nothing of the main
// form's start-up after the login runs.
TEST(ProgramBlock, CancelledLoginEndsTheProgram) {
  TempHome home;
  ScriptedDialogHost host;
  ProgramBlock p;
  p.Create();
  QueueLogin(host, {}, LoginEnd::Escape);
  host.answer(TFConfirmMsgForm::mrYes);  // "Program Kapanacaktır ; Emin misiniz ?"
  int result = -1;
  EXPECT_FALSE(RunEntersTheLoop(p, &result));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(ProgramEnd::requested());
  EXPECT_EQ(host.texts().mid(1), QStringList{QString::fromUtf8("Program Kapanacaktır ; Emin misiniz ?")});
  EXPECT_FALSE(GirisYapildi);
  EXPECT_TRUE(FSDM->User.isEmpty());
}

// A login that is never answered (the dialog closed some other way) is no login.
TEST(ProgramBlock, UnansweredLoginEndsTheProgram) {
  TempHome home;
  ScriptedDialogHost host;
  ProgramBlock p;
  p.Create();
  host.answer(QDialog::Accepted);
  int result = -1;
  EXPECT_FALSE(RunEntersTheLoop(p, &result));
  EXPECT_TRUE(ProgramEnd::requested());
}

TEST(ProgramBlock, SuccessfulLoginRunsTheMessageLoop) {
  TempHome home;
  ScriptedDialogHost host;
  ProgramBlock p;
  p.Create();
  QueueFirstLogin(host, QStringLiteral("S1"));
  int result = -1;
  EXPECT_TRUE(RunEntersTheLoop(p, &result));
  EXPECT_EQ(result, 7);
  EXPECT_TRUE(GirisYapildi);
  EXPECT_EQ(FSDM->User, "S");
  EXPECT_FALSE(ProgramEnd::requested());
}

TEST(ProgramBlock, EveryLinkedLibraryHasFilledItsHooks) {
  // The test support ran the install functions as the program block does.
  const QStringList linked = BagliKutuphaneler();
  EXPECT_TRUE(linked.contains("core")) << linked.join(",").toStdString();
  EXPECT_EQ(LaterEksikleri(linked), QStringList());
}

TEST(ProgramBlock, FreshHomeStartsWithoutMessages) {
  TempHome home;
  ScriptedDialogHost host;
  ProgramBlock p;
  p.Create();
  EXPECT_TRUE(host.shown().empty());
  EXPECT_GT(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG WHERE PROGNAME='GISEMO'"), 20);
}

// Qt's own dialogs speak the program's language, which follows the system's.
TEST(ProgramBlock, QtDialogsSpeakTheSystemLanguage) {
  struct Restore {
    QLocale before = QLocale();
    ~Restore() {
      QLocale::setDefault(before);
      QtCevirisiniYukle(QLocale(QLocale::English));
    }
  } restore;
  // The buttons of an input box, as it makes them.
  auto cancelText = [] {
    QInputDialog box;
    box.show();
    QDialogButtonBox* buttons = box.findChild<QDialogButtonBox*>();
    const QString t = buttons && buttons->button(QDialogButtonBox::Cancel)
                          ? buttons->button(QDialogButtonBox::Cancel)->text()
                          : QString();
    box.hide();
    return t;
  };

  TempHome home;
  ScriptedDialogHost host;
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  {
    ProgramBlock p;
    p.Create();
    EXPECT_EQ(cancelText(), QString::fromUtf8("İptal"));
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    QLabel* look = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(look, nullptr);
    EXPECT_NE(look->text(), QStringLiteral("Look in:"));
  }
  // Another system language: its catalogue replaces the Turkish one.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(QtCevirisiniYukle());
  EXPECT_EQ(cancelText(), QStringLiteral("Abbrechen"));
  QtCevirisiniYukle(QLocale(QLocale::English));
  EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

}  // namespace
