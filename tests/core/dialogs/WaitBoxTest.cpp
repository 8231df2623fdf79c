// The wait box: it goes when its work ends, also after a failure, stays for the outer work
// that showed it, can be taken away when it was left up, and never keeps the program
// running once the main form has closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include "core/dialogs/FBekle.h"
#include "core/dialogs/LoadingForm.h"
#include "core/dm/FSDM.h"
#include "core/schema/SchemaRoutines.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

TableDef tablo(const char* name, ColumnType keyType) {
  TableDef t;
  t.name = QString::fromLatin1(name);
  ColumnDef key;
  key.name = t.name + QStringLiteral("ID");
  key.type = keyType;
  ColumnDef adi;
  adi.name = QStringLiteral("ADI");
  adi.type = ColumnType::Text;
  adi.size = 30;
  t.columns = {key, adi};
  return t;
}

// A wait box on the screen, whatever holds it.
bool kutuEkranda() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("FBekle") && w->isVisible()) return true;
  return false;
}

TEST(WaitBox, ATableCheckTakesItsBoxAwayAlsoAfterAFailure) {
  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  // A new table, the same again, and one whose memo key makes the check fail.
  struct Case {
    const char* name;
    ColumnType key;
    bool fails;
  };
  for (const Case& c : {Case{"BEKLE_A", ColumnType::Integer, false}, Case{"BEKLE_A", ColumnType::Integer, false},
                        Case{"BEKLE_B", ColumnType::Memo, true}}) {
    SCOPED_TRACE(c.name);
    host.clear();
    TabloKontrol(tablo(c.name, c.key));
    EXPECT_EQ(host.texts().size(), c.fails ? 1 : 0) << host.texts().join(" | ").toStdString();
    EXPECT_FALSE(kutuEkranda());
  }
  // A module of tables: the box goes at its end.
  TabloModuluKontrol({tablo("BEKLE_C", ColumnType::Integer), tablo("BEKLE_D", ColumnType::Integer)});
  EXPECT_FALSE(kutuEkranda());
}

TEST(WaitBox, TheOuterWorksBoxStaysThroughACheckInside) {
  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  {
    BeklemeKapsami dis(QStringLiteral("Dış iş"));
    TabloKontrol(tablo("BEKLE_E", ColumnType::Integer));
    EXPECT_TRUE(kutuEkranda());
  }
  EXPECT_FALSE(kutuEkranda());
}

TEST(WaitBox, ABoxLeftUpGoesByEscapeOrItsCloseBox) {
  BekleGoster(QStringLiteral("Kaldı"));
  ASSERT_TRUE(kutuEkranda());
  QTest::keyClick(FBekle.data(), Qt::Key_Escape);
  EXPECT_FALSE(kutuEkranda());
  BekleGoster(QStringLiteral("Yine kaldı"));
  ASSERT_TRUE(kutuEkranda());
  FBekle->close();
  EXPECT_FALSE(kutuEkranda());
  // The next work has its box again.
  BekleGoster(QStringLiteral("Yeni iş"));
  EXPECT_TRUE(kutuEkranda());
  BekleKapat();
  EXPECT_FALSE(kutuEkranda());
  // The loading form goes with its holder by Alt+F4, whatever its count.
  TFLoadingForm::ShowWait(QStringLiteral("Bir"), true);
  TFLoadingForm::ShowWait(QStringLiteral("İki"), true);
  ASSERT_NE(TFLoadingForm::Current(), nullptr);
  TFLoadingForm::Current()->close();
  EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST(WaitBox, ClosingTheMainFormEndsTheProgramWhateverBoxesAreUp) {
  // Windows of earlier tests are none of this one's.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->hide();
  QWidget main;
  main.setObjectName(QStringLiteral("FMain"));
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  BekleGoster(QStringLiteral("Kaldı"));
  TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor"));
  // The program's own loop, ended by the main form's close; a bound stops it otherwise.
  QTimer::singleShot(0, &main, [&main] { main.close(); });
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(7); });
  bound.start(10000);
  EXPECT_EQ(QApplication::exec(), 0);
  bound.stop();
  BekleKapat();
  while (TFLoadingForm::isShowing()) TFLoadingForm::CloseWait();
}

}  // namespace
