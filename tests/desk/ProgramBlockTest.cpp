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

#include "core/dialogs/QtCevirisi.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "desk/GisemoIzin.h"
#include "desk/GisemoKart.h"
#include "desk/GisemoKartTuru.h"
#include "desk/ProgramBlock.h"
#include "platform/ui/DialogHost.h"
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
  p.kart->show();
  EXPECT_TRUE(p.kart->isVisible());
  EXPECT_FALSE(FGisemoIzin->isVisible());
  EXPECT_FALSE(FGisemoKartTuru->isVisible());
}

TEST(ProgramBlock, StartupErrorIsShownOnceAndMainFormStillOpens) {
  TempHome home;
  home.setIni("", "Veri Tabanı Dosyası", "DB\\YOK.sqlite");
  ScriptedDialogHost host;
  ProgramBlock p;
  p.Create();
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_TRUE(host.shown()[0].text.contains("Veritabanı dosyası bulunamadı"));
  ASSERT_TRUE(p.kart);
  p.kart->show();
  EXPECT_TRUE(p.kart->isVisible());
  EXPECT_EQ(host.shown().size(), 1u);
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
