// A new user's first start on a home without "Database.ini": the data-source dialog comes
// up, the choice made there leads to the login and on to the desk, worked from the
// keyboard.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/login/LoginState.h"
#include "core/setup/DYSec.h"
#include "core/setup/OnBuroTablolari.h"
#include "desk/GisemoKart.h"
#include "desk/ProgramBlock.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/ProgramEnd.h"
#include "tests/support/LoginScript.h"
#include "core/data/SqlCursor.h"
#include "tests/support/TempHome.h"

namespace {

class FirstStart : public ::testing::Test {
 protected:
  // Queues the data-source dialog: its page chosen with Ctrl+Tab, then worked by `work`.
  void onDialog(int page, std::function<void(TFDYSec&)> work) {
    host.answer([this, page, work](QDialog* d) {
      auto* f = qobject_cast<TFDYSec*>(d);
      EXPECT_NE(f, nullptr) << d->metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      ++dialogs;
      f->show();
      for (int i = 0; i < 2 && f->PC->currentIndex() != page; ++i)
        QTest::keyClick(f->PC, Qt::Key_Tab, Qt::ControlModifier);
      EXPECT_EQ(f->PC->currentIndex(), page);
      work(*f);
      return f->result();
    });
  }
  // The boxes naming missing front-office tables.
  int frontOfficeMessages() const {
    int n = 0;
    for (const QString& t : host.texts())
      if (t.contains("REZKISI")) ++n;
    return n;
  }

  ScriptedDialogHost host;
  int dialogs = 0;
};

// A new company file made in the dialog has no front office: after the login the desk says
// so once, naming what is missing, and nothing else fails.
TEST_F(FirstStart, NewCompanyFileLeadsToTheLoginAndNamesTheMissingFrontOffice) {
  TempHome home(false);
  onDialog(0, [](TFDYSec& f) {
    QTest::keyClicks(f.EDBName, "YENI");
    QTest::keyClick(f.EDBName, Qt::Key_Return);
  });
  ProgramBlock p;
  p.Create();
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(QFile::exists(home.file("DB/YENI.sqlite")));
  ASSERT_TRUE(FSDM->DB->Connected());
  const size_t beforeLogin = host.shown().size();

  QueueFirstLogin(host, QStringLiteral("S1"));
  p.kart->show();
  EXPECT_TRUE(GirisYapildi);
  EXPECT_FALSE(ProgramEnd::requested());
  EXPECT_EQ(frontOfficeMessages(), 1) << host.texts().join(" | ").toStdString();
  // The message is the last box, and names every missing table and view.
  const QString last = host.texts().back();
  for (const QString& t : {"REZKISI", "RES", "CIN", "FOLYOISL", "STOK", "QFOLYOISL", "QFO4_FOLYOISL"})
    EXPECT_TRUE(last.contains(t)) << t.toStdString();
  EXPECT_FALSE(last.contains("PTARIH"));
  // Login boxes and the one message: nothing else was shown after the login.
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_GT(host.shown().size(), beforeLogin);
}

// The demo home without its settings: choosing its database file gives a working desk.
TEST_F(FirstStart, ChoosingTheDemoFileGivesAWorkingDesk) {
  TempHome home;
  QFile::remove(home.file("Database.ini"));
  onDialog(0, [](TFDYSec& f) {
    const auto items = f.FLB->findItems("GISEMO.sqlite", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    f.FLB->setCurrentItem(items.first());
    QTest::keyClick(f.FLB, Qt::Key_Return);
  });
  host.answer(QMessageBox::Yes);  // "Açılıştaki Varsayılan Olarak Seçilen Şirket : GISEMO.sqlite ..."
  ProgramBlock p;
  p.Create();
  EXPECT_EQ(dialogs, 1);
  QueueFirstLogin(host, QStringLiteral("S1"));
  p.kart->show();
  EXPECT_TRUE(GirisYapildi);
  EXPECT_EQ(FSDM->User, "S");
  EXPECT_FALSE(ProgramEnd::requested());
  EXPECT_TRUE(p.kart->isVisible());
  EXPECT_EQ(frontOfficeMessages(), 0) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_TRUE(EksikOnBuroNesneleri().isEmpty());
  EXPECT_TRUE(FSDM->DB->ConnectionString.contains("GISEMO.sqlite"));
  // The start-up's commits were not flushed one by one; the connection's own level is back
  // (FULL), and another reader sees what they wrote.
  TSqlCursor level = FSDM->DB->Query(QStringLiteral("PRAGMA synchronous"));
  ASSERT_TRUE(level.next());
  EXPECT_EQ(level.value(0).toInt(), 2);
  level.finish();
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Guncelleme' AND "
                                       "KEYNAME='LOGLISTESI 4 Olusturuldu'")
                .toString(),
            "1");
}

}  // namespace
