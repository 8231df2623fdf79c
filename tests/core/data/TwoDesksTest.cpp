// Two desks on one SQLite file: this test executable, run a second time as a child
// process, posts in a loop while the test posts too. Nothing is lost, no key is handed out
// twice, and neither desk ever sees "database is locked".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/os/Paths.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

const char* const kHomeVar = "GISEMO_TEST_DESK_HOME";
const char* const kDeskVar = "GISEMO_TEST_DESK_NO";
constexpr int kRounds = 60;

// One desk's work: a new movement row with a key from the counter, and one more on the
// shared total, read again and retried when the other desk changed it first.
void postInALoop(int desk) {
  TDDSet moves;
  moves.eTableName = QStringLiteral("HAREKET");
  moves.eFilter = QStringLiteral("1=0");
  moves.Open();
  TDDSet total;
  total.eTableName = QStringLiteral("TOPLAM");
  total.Open();
  ASSERT_EQ(total.RecordCount(), 1);
  for (int i = 0; i < kRounds; ++i) {
    moves.Append();
    moves.FieldByName("DESK")->SetAsInteger(desk);
    moves.FieldByName("NO")->SetAsInteger(i);
    moves.Post();
    for (int attempt = 0;; ++attempt) {
      ASSERT_LT(attempt, 1000) << "never got through";
      total.RefreshRecord();
      total.Edit();
      total.FieldByName("SAYI")->SetAsInteger(total.FieldByName("SAYI")->AsInteger() + 1);
      QThread::msleep(2);  // the cashier's moment between reading and saving
      try {
        total.Post();
        break;
      } catch (const EError& e) {
        // Only the other desk's change of the same value may stop a post.
        ASSERT_TRUE(e.message().contains(QLatin1String("Row cannot be located"))) << e.message().toStdString();
        total.Cancel();
      }
    }
  }
}

// The child's side; skipped unless the test below started it.
TEST(TwoDesks, SecondDesk) {
  const QByteArray home = qgetenv(kHomeVar);
  if (home.isEmpty()) GTEST_SKIP() << "runs as the second desk of TwoDesks.PostingInALoopLosesNothing";
  ResetProgramState();
  Paths::setHome(QString::fromLocal8Bit(home));
  TFSDM sdm;
  ScriptedDialogHost host;
  sdm.DB->EnsureConnected();
  // Ready: the first desk starts its loop now too.
  QFile ready(Paths::local(QStringLiteral("desk2.ready")));
  ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
  ready.close();
  postInALoop(qgetenv(kDeskVar).toInt());
  EXPECT_TRUE(host.shown().empty());
}

TEST(TwoDesks, PostingInALoopLosesNothing) {
  TempHome home;
  SqlExec(home.companyDb(), "CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, DESK INTEGER, NO INTEGER)");
  SqlExec(home.companyDb(), "CREATE TABLE TOPLAM (TOPLAMID INTEGER PRIMARY KEY, SAYI INTEGER)");
  SqlExec(home.companyDb(), "INSERT INTO TOPLAM VALUES (1, 0)");

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kHomeVar), home.path());
  env.insert(QString::fromLatin1(kDeskVar), QStringLiteral("2"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TwoDesks.SecondDesk")});
  ASSERT_TRUE(child.waitForStarted(10000));
  {
    TFSDM sdm;
    ScriptedDialogHost host;
    sdm.DB->EnsureConnected();
    QDeadlineTimer wait(60000);
    while (!QFile::exists(home.file(QStringLiteral("desk2.ready"))) && !wait.hasExpired() &&
           child.state() == QProcess::Running)
      QThread::msleep(10);
    postInALoop(1);
  }
  ASSERT_TRUE(child.waitForFinished(180000));
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QLatin1String("[       OK ] TwoDesks.SecondDesk"))) << out.toStdString();

  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM HAREKET"), 2 * kRounds);
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(DISTINCT HAREKETID) FROM HAREKET"), 2 * kRounds);
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM HAREKET WHERE DESK=2"), kRounds);
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT SAYI FROM TOPLAM").toInt(), 2 * kRounds);
}

}  // namespace

// ------------------------------------------------ a second desk closing on the setup database

namespace {

const char* const kRoleVar = "GISEMO_TEST_SETUP_ROLE";

bool waitForFile(const QString& path, QProcess* alive, int ms) {
  QDeadlineTimer wait(ms);
  while (!QFile::exists(path)) {
    if (wait.hasExpired() || (alive && alive->state() == QProcess::NotRunning)) return false;
    QThread::msleep(10);
  }
  return true;
}

void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// What a stock sqlite3 process finds in the setup database, as another program would.
QString stockCount(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {file, QStringLiteral("SELECT COUNT(*) FROM ISARET")});
  if (!p.waitForFinished(30000)) return QStringLiteral("(sqlite3 did not finish)");
  return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

QProcess* startDesk(const TempHome& home, const char* role, QObject* parent) {
  auto* p = new QProcess(parent);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kHomeVar), home.path());
  env.insert(QString::fromLatin1(kRoleVar), QString::fromLatin1(role));
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TwoDesks.SetupDatabaseDesk")});
  return p;
}

}  // namespace

// The child's side: the first desk keeps its connections and writes once told to; the
// second connects and closes.
TEST(TwoDesks, SetupDatabaseDesk) {
  const QByteArray home = qgetenv(kHomeVar);
  const QByteArray role = qgetenv(kRoleVar);
  if (home.isEmpty() || role.isEmpty()) GTEST_SKIP() << "runs as a desk of TwoDesks.ASecondDeskClosingLeavesTheFirstDesksSetupWritesInPlace";
  ResetProgramState();
  Paths::setHome(QString::fromLocal8Bit(home));
  TFSDM sdm;
  ScriptedDialogHost host;
  sdm.DB->EnsureConnected();
  sdm.DBSetup->EnsureConnected();
  const QString tag = QString::fromLatin1(role);
  touch(Paths::local(tag + QStringLiteral(".ready")));
  if (role != "first") return;
  ASSERT_TRUE(waitForFile(Paths::local(QStringLiteral("first.go")), nullptr, 120000));
  sdm.DBSetup->Exec(QStringLiteral("INSERT INTO ISARET (NO) VALUES (1)"));
  touch(Paths::local(QStringLiteral("first.written")));
  waitForFile(Paths::local(QStringLiteral("never")), nullptr, 120000);  // until it is killed
}

TEST(TwoDesks, ASecondDeskClosingLeavesTheFirstDesksSetupWritesInPlace) {
  TempHome home;
  const QString setup = home.file(QStringLiteral("DB/DUDEREVIDO.sqlite"));
  SqlExec(setup, "CREATE TABLE ISARET (NO INTEGER)");
  QObject owner;
  QProcess* first = startDesk(home, "first", &owner);
  ASSERT_TRUE(waitForFile(home.file(QStringLiteral("first.ready")), first, 60000)) << first->readAll().toStdString();
  QProcess* second = startDesk(home, "second", &owner);
  ASSERT_TRUE(second->waitForFinished(60000));
  ASSERT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
  ASSERT_TRUE(QFile::exists(setup + QStringLiteral("-wal"))) << "the first desk's log went with the second desk";

  touch(home.file(QStringLiteral("first.go")));
  ASSERT_TRUE(waitForFile(home.file(QStringLiteral("first.written")), first, 60000)) << first->readAll().toStdString();
  EXPECT_EQ(stockCount(setup), QStringLiteral("1")) << "another program sees the row at once";
  first->kill();
  ASSERT_TRUE(first->waitForFinished(30000));
  EXPECT_EQ(stockCount(setup), QStringLiteral("1")) << "the row outlives the killed desk";
}
