// Later() holds only calls into higher libraries: core's own services work with every
// hook empty, and the start-up check names what a linked library left unset.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>

#include "core/data/DDSet.h"
#include "core/data/DDTransaction.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FSimple.h"
#include "core/forms/FormOpeners.h"
#include "core/lang/LangDict.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/msg/Messages.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"
#include "tests/support/KaynakKlasoru.h"

namespace {

// Every hook empty, as when the object file that filled one was dropped by the linker.
class NoHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Later();
    Later() = LaterServices{};
    sdm->DB->EnsureConnected();
  }
  void TearDown() override {
    Later() = saved;
    CeviriAktif = false;
    SetFormTabHost(nullptr);
  }

  LaterServices saved;
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

TEST_F(NoHooks, CoreServicesStillTakeEffect) {
  // Messages translate through the dictionary.
  CeviriAktif = true;
  AddOrUpdateWord(QString::fromUtf8("Kayıt silinsin mi?"), 1, QStringLiteral("Delete the record?"));
  host.answer([](QDialog* d) {
    EXPECT_EQ(qobject_cast<TFConfirmMsgForm*>(d)->lblmsg->text(), "Delete the record?");
    return int(TFConfirmMsgForm::mrOk);
  });
  Onayla(QString::fromUtf8("Kayıt silinsin mi?"));
  EXPECT_EQ(host.shown().size(), 1u);
  CeviriAktif = false;

  // The business date writes its audit row.
  ProgramTarihi();
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LOG WHERE ISLEM='SETPROGDATE'"), 1);

  // A quiet SQL failure reaches the main form's status bar.
  QMainWindow main;
  main.setObjectName(QStringLiteral("FMain"));
  main.setStatusBar(new QStatusBar);
  main.statusBar()->setObjectName(QStringLiteral("SB"));
  EXPECT_FALSE(SQLKayitVarSessiz(QStringLiteral("SELECT * FROM YOK_BOYLE")));
  auto* panel = main.statusBar()->findChild<QLabel*>(QStringLiteral("SBPanel0"));
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->text().contains("YOK_BOYLE")) << panel->text().toStdString();

  // A closed dialog takes its tab off the main form.
  SetFormTabHost(&main);
  QPointer<TFSimple> dlg = new TFSimple;
  dlg->show();
  SekmeEkle(QStringLiteral("Kart"), dlg);
  dlg->close();
  EXPECT_EQ(FormSekmeleri()->count(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A read-only transaction refuses its datasets' edits.
  TDDTransaction tr;
  TDDSet ds;
  ds.eTableName = QStringLiteral("LOG");
  ds.SeteTransaction(&tr);
  EXPECT_EQ(tr.DatasetCount(), 1);
  ds.Open();
  tr.ReadOnly = true;
  EXPECT_THROW(ds.Edit(), EAbort);
  ds.SeteTransaction(nullptr);
  EXPECT_EQ(tr.DatasetCount(), 0);
}

// ---------------------------------------------------------------- the start-up check

bool hookSet(const LaterServices& s) { return static_cast<bool>(s.KodSecimFormu); }

TEST(LaterCheck, NamesMissingInstallsAndUnsetHooksOfLinkedLibrariesOnly) {
  const LaterServices saved = Later();
  const QList<LaterKancasi> table = {{"KodSecimFormu", "forms", hookSet}};
  Later().KodSecimFormu = nullptr;
  struct Case {
    QStringList linked;
    bool installed;
    bool hook;
    QStringList missing;
  };
  const Case cases[] = {
      {{"core"}, false, false, {}},
      {{"core", "desk"}, false, false, {"desk: install function not called"}},
      {{"core", "forms"}, true, false, {"forms: hook KodSecimFormu not set"}},
      {{"core", "forms"}, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linked.join(",").toStdString());
    if (c.installed) LaterKuruldu(QStringLiteral("forms"));
    Later().KodSecimFormu = c.hook ? [](const QStringList&, QList<bool>&) { return true; }
                                   : std::function<bool(const QStringList&, QList<bool>&)>();
    EXPECT_EQ(LaterEksikleri(c.linked, table), c.missing);
  }
  Later() = saved;
}

// A hook added to the struct without a line in the owners table would escape the check.
TEST(LaterCheck, EveryHookOfTheStructHasAnOwnerLine) {
  QFile f((KaynakKlasoru() + QStringLiteral("/core/dm/LaterServices.h")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  const qsizetype from = text.indexOf(QLatin1String("struct LaterServices {"));
  const qsizetype to = text.indexOf(QLatin1String("};"), from);
  ASSERT_GT(from, 0);
  const QString body = text.mid(from, to - from);
  // Plain std::function hooks (a declaration may span lines) and the download hook's wrapper.
  static const QRegularExpression member(QStringLiteral(R"((?:std::function<[^;]*>|LaterFtpIndir)\s+(\w+);)"));
  QStringList declared;
  for (auto it = member.globalMatch(body); it.hasNext();) declared << it.next().captured(1);
  QStringList listed;
  for (const LaterKancasi& k : LaterKancalari()) listed << QString::fromLatin1(k.name);
  EXPECT_FALSE(declared.isEmpty());
  EXPECT_EQ(declared, listed);
}

}  // namespace
