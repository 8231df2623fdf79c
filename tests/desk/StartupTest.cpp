// Start-up on bad ground: another program holding the database, a damaged file, several
// desks starting together on a fresh home.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <sqlite3.h>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "desk/GisemoKart.h"
#include "desk/ProgramBlock.h"
#include "platform/os/Paths.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

const char* const kPython = "/usr/bin/python3";

// Another program (a stock SQLite) holding the file's write lock until it is let go.
class LockHolder {
 public:
  explicit LockHolder(const QString& file) {
    p_.start(QString::fromLatin1(kPython),
             {"-c",
              "import sqlite3,sys\n"
              "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
              "c.execute('BEGIN EXCLUSIVE')\n"
              "print('locked', flush=True)\n"
              "sys.stdin.read()\n"
              "c.execute('ROLLBACK')\n",
              file});
    ok_ = p_.waitForReadyRead(15000) && p_.readAll().contains("locked");
  }
  ~LockHolder() {
    p_.closeWriteChannel();
    if (!p_.waitForFinished(10000)) p_.kill();
  }
  bool ok() const { return ok_; }

 private:
  QProcess p_;
  bool ok_ = false;
};

void python(const QString& script, const QStringList& args) {
  QProcess p;
  p.start(QString::fromLatin1(kPython), QStringList{"-c", script} + args);
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

QByteArray fileHash(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString errorLog(const TempHome& home) {
  QFile f(home.file("Errors/ErrorLog.Txt"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ---------------------------------------------------------------- locks

struct LockCase {
  const char* name;
  const char* journal;  // the file's journal mode while the other program holds it
};

class StartupUnderLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(StartupUnderLock, EndsOnceWithinTheBusyTimeoutNamingTheFile) {
  TempHome home;
  python(QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\nc.execute('PRAGMA journal_mode=%1')\n")
             .arg(QString::fromLatin1(GetParam().journal)),
         {home.companyDb()});
  const int rowsBefore = SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG");
  ScriptedDialogHost host;
  qint64 ms = 0;
  {
    LockHolder other(home.companyDb());
    ASSERT_TRUE(other.ok());
    QElapsedTimer t;
    t.start();
    ProgramBlock p;
    p.Create();  // the start-up's message comes before the main form and its login
    ms = t.elapsed();
  }
  ASSERT_EQ(host.shown().size(), 1u) << host.texts().join(" | ").toStdString();
  const QString msg = host.shown()[0].text;
  EXPECT_TRUE(msg.contains(QString::fromUtf8("başka bir program tarafından kilitli"))) << msg.toStdString();
  EXPECT_TRUE(msg.contains(home.companyDb())) << msg.toStdString();
  EXPECT_TRUE(msg.contains("database is locked")) << msg.toStdString();
  // One wait of the busy time-out (5 s), not one per setting.
  EXPECT_LT(ms, 10000);
  EXPECT_TRUE(errorLog(home).contains(QString::fromUtf8("kilitli"))) << "start-up failures are logged";
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG"), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(Journals, StartupUnderLock,
                         ::testing::Values(LockCase{"WriteAheadLog", "WAL"}, LockCase{"RollbackJournal", "DELETE"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- damaged files

struct DamageCase {
  const char* name;
  const char* script;  // python, argv[1] the file
};

class StartupOnDamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(StartupOnDamagedFile, OneMessageAndNothingWritten) {
  TempHome home;
  const QString db = home.companyDb();
  ASSERT_FALSE(QFileInfo::exists(db + "-wal"));
  python(QString::fromUtf8(GetParam().script), {db});
  const QByteArray before = fileHash(db);
  ScriptedDialogHost host;
  {
    ProgramBlock p;
    p.Create();  // the start-up's message comes before the main form and its login
  }
  ASSERT_EQ(host.shown().size(), 1u) << host.texts().join(" | ").toStdString();
  const QString msg = host.shown()[0].text;
  EXPECT_TRUE(msg.contains("Veritabanı dosyası bozuk")) << msg.toStdString();
  EXPECT_TRUE(msg.contains(db)) << msg.toStdString();
  EXPECT_EQ(fileHash(db), before) << "nothing was written into the damaged file";
  EXPECT_FALSE(QFileInfo::exists(db + "-wal"));
  EXPECT_FALSE(QFileInfo::exists(db + "-shm"));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, StartupOnDamagedFile,
    ::testing::Values(
        DamageCase{"GarbageHeader",
                   "import sys\nf=open(sys.argv[1],'r+b')\nf.seek(0)\nf.write(bytes((i*37+11)%256 for i in range(100)))\n"},
        DamageCase{"GarbagePageSize", "import sys\nf=open(sys.argv[1],'r+b')\nf.seek(16)\nf.write(b'\\x03\\x07')\n"},
        DamageCase{"TruncatedPages",
                   "import os,sys\ns=os.path.getsize(sys.argv[1])\nos.truncate(sys.argv[1], s//2)\n"},
        // The header holds; the settings table's pages are garbage: its reads fail and must
        // not count as "no such setting" (the audit view's gate would be rebuilt).
        DamageCase{"SettingsPagesGarbage",
                   "import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                   "ps=c.execute('PRAGMA page_size').fetchone()[0]\n"
                   "roots=[r[0] for r in c.execute(\"SELECT rootpage FROM sqlite_master WHERE tbl_name='CONFIG' "
                   "AND rootpage>0\")]\n"
                   "c.close()\nf=open(sys.argv[1],'r+b')\n"
                   "for r in roots:\n  f.seek((r-1)*ps)\n  f.write(b'\\xa5'*ps)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- one short transaction

TEST(StartupDefaults, FirstRunWritesInTheStartupTransactionsOnly) {
  TempHome home;
  SqlExec(home.companyDb(), "DELETE FROM CONFIG");
  ScriptedDialogHost host;
  TFSDM sdm;
  sdm.DB->EnsureConnected();
  const QVariant h = sdm.DB->database().driver()->handle();
  ASSERT_STREQ(h.typeName(), "sqlite3*");
  sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
  static int commits;
  commits = 0;
  sqlite3_commit_hook(
      handle,
      [](void*) {
        ++commits;
        return 0;
      },
      nullptr);
  sdm.DataModuleCreate();
  sqlite3_commit_hook(handle, nullptr, nullptr);
  EXPECT_TRUE(host.shown().empty()) << host.texts().join(" | ").toStdString();
  EXPECT_GT(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG"), 20);
  // The start-up's two short transactions, not one commit per setting.
  EXPECT_LE(commits, 2);
}

// ---------------------------------------------------------------- several desks at once

// Run by the test below in child processes: one desk's start-up on the given home.
TEST(StartupChild, OneDesk) {
  const QString home = qEnvironmentVariable("GISEMO_TEST_CHILD_HOME");
  if (home.isEmpty()) GTEST_SKIP() << "runs only as a child of StartupTogether";
  ResetProgramState();
  Paths::setHome(home);
  ScriptedDialogHost host;
  if (qEnvironmentVariable("GISEMO_TEST_CHILD_MODE") == "program") {
    ProgramBlock p;
    p.Create();
    return;
  }
  TFSDM sdm;
  sdm.DataModuleCreate();
  EXPECT_TRUE(host.shown().empty()) << host.texts().join(" | ").toStdString();
}

QProcess* startChild(const QString& home, const QString& mode) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("GISEMO_TEST_CHILD_HOME", home);
  env.insert("GISEMO_TEST_CHILD_MODE", mode);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p->setProcessEnvironment(env);
  p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StartupChild.OneDesk"});
  return p;
}

TEST(StartupFailure, PrintedOnStderrAndAppendedToTheErrorLog) {
  TempHome home;
  home.setIni("", QString::fromUtf8("Veri Tabanı Dosyası"), "DB\\YOK.sqlite");
  std::unique_ptr<QProcess> p(startChild(home.path(), "program"));
  ASSERT_TRUE(p->waitForFinished(60000));
  const QString err = QString::fromUtf8(p->readAllStandardError());
  EXPECT_TRUE(err.contains(QString::fromUtf8("gisemo: Veritabanı dosyası bulunamadı"))) << err.toStdString();
  EXPECT_TRUE(errorLog(home).contains(QString::fromUtf8("Veritabanı dosyası bulunamadı"))) << errorLog(home).toStdString();
}

TEST(StartupTogether, ThreeDesksOnAFreshHomeNeverDoubleASetting) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TempHome home;
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int i = 0; i < 3; ++i) desks.emplace_back(startChild(home.path(), "datamodule"));
    for (auto& p : desks) {
      ASSERT_TRUE(p->waitForFinished(60000));
      EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM (SELECT 1 FROM CONFIG GROUP BY PROGNAME, SECTIONSTR, "
                                         "KEYNAME HAVING COUNT(*) > 1)"),
              0);
    EXPECT_GT(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG"), 20);
  }
}

}  // namespace
