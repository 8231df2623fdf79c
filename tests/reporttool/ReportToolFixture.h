#pragma once
// A demo home with its data module connected (the setup database attached), a scripted
// dialog host, and helpers for report definitions on the setup database.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "core/data/NorvaneDB.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/FSDM.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "platform/ui/DialogHost.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "tests/support/TempHome.h"

class ReportToolFixture : public ::testing::Test {
 protected:
  void SetUp() override { sdm->DB->EnsureConnected(); }
  QString setupDb() const { return home.file(QStringLiteral("DB/DUDEREVIDO.sqlite")); }
  std::unique_ptr<TNrvReportDesigner> newReport(const QString& title = QStringLiteral("Kasa Raporu"), int module = 5) {
    auto r = TNrvReportDesigner::CreateNewReport(module, title);
    r->SetCnn(sdm->DB);
    return r;
  }
  std::unique_ptr<TNrvReportDesigner> loaded(const QUuid& id, bool preview) {
    auto r = std::make_unique<TNrvReportDesigner>();
    r->SetCnn(sdm->DB);
    EXPECT_TRUE(r->LoadReport(GuidText(id), preview));
    return r;
  }
  QVariant column(const QUuid& id, const QString& col) {
    return SqlValue(setupDb(), QStringLiteral("SELECT %1 FROM RT_REPORTS WHERE GUID = '%2'").arg(col, GuidText(id)));
  }
  int reportRows() { return SqlCount(setupDb(), QStringLiteral("SELECT COUNT(*) FROM RT_REPORTS")); }
  // A second SQLite file standing for the central report store, named in Database.ini.
  QString central() const { return home.file(QStringLiteral("DB/MERKEZ_RAPOR.sqlite")); }
  void makeCentralStore() {
    {
      TNorvaneDB db(QStringLiteral("merkez"));
      db.AllowCreate = true;
      db.ConnectionString = "Provider=SQLite;Data Source=" + central();
      db.Open();
      ASSERT_TRUE(TabloYarat(SetupTables::RtReports(), &db));
    }
    home.setIni("NORVANE Rapor Sunucusu", "Veri Tabanı Dosyası", central());
  }
  // Queues the password dialog answered from the keyboard: the text, then Enter (or Escape).
  void typeCode(const QString& text, bool confirm = true) {
    host.answer([=](QDialog* d) {
      auto* f = qobject_cast<TFSifreGir*>(d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      EXPECT_EQ(f->windowTitle(), "Rapor Şifresi");
      EXPECT_EQ(f->Label1->text(), "Lütfen sunucuya göndermek için şifreyi girin.");
      EXPECT_EQ(f->ESifre->echoMode(), QLineEdit::Password);
      f->show();
      f->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(f));
      f->ESifre->setFocus();
      QTest::keyClicks(f->ESifre, text);
      QTest::keyClick(f->ESifre, confirm ? Qt::Key_Return : Qt::Key_Escape);
      return d->result();
    });
  }
  // The texts shown, line ends as the message boxes show them.
  QStringList shownTexts() const {
    QStringList l = host.texts();
    for (QString& t : l) t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return l;
  }
  bool shownText(const QString& part) const {
    for (const QString& t : host.texts())
      if (t.contains(part)) return true;
    return false;
  }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};
