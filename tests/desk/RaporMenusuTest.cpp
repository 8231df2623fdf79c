// The desk's "Raporlar" menu: each of its three entries opens the text report runner on
// its shipped report, which the demo home holds with rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "reports/runner/Filitre.h"
#include "tests/desk/DeskFixture.h"

namespace {

class RaporMenusu : public DeskFixture {};

}  // namespace

TEST_F(RaporMenusu, TheThreeEntriesOpenTheRunnerOnTheirReports) {
  ASSERT_TRUE(Start());
  auto* menu = k->findChild<QMenu*>(QStringLiteral("Raporlar1"));
  ASSERT_TRUE(menu);
  struct Case {
    const char* entry;
    const char* file;
  };
  const Case cases[] = {{"Günlük Gisemo Geçişleri", "GunlukGisemo.Rpr"},
                        {"Günlük Tahsilatlar", "GunlukTahsilatlar.Rpr"},
                        {"Tüm Kart İşlemleri", "TumKartIslemleri.Rpr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromUtf8(c.entry)) entry = a;
    ASSERT_TRUE(entry);
    QString opened, title;
    host->answer([&](QDialog* d) {
      if (auto* f = qobject_cast<TFFilitre*>(d)) {
        d->show();  // reads the file
        opened = f->RaporAdi;
        title = f->LBaslik->text();
      }
      return int(QDialog::Rejected);
    });
    Clear();
    entry->trigger();
    EXPECT_EQ(opened, QString::fromLatin1(c.file)) << Shown().join(" | ").toStdString();
    EXPECT_TRUE(title.contains("RAPORU")) << title.toStdString();
  }
}
