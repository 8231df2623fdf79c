// Start-up on bad ground: missing, damaged, foreign and locked company files, missing
// settings, a silent server, several desks starting together on a fresh home.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <sqlite3.h>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/config/Config.h"
#include "core/dm/SDMState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/setup/DYSec.h"
#include "core/util/Scrambler.h"
#include "desk/GisemoKart.h"
#include "desk/ProgramBlock.h"
#include "platform/os/Paths.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/ProgramEnd.h"
#include "tests/support/TempHome.h"

namespace {

QString errorLog(const TempHome& home) {
  QFile f(home.file("Errors/ErrorLog.Txt"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ---------------------------------------------------------------- the start-up road

// The whole road from the program's start: the data module, the data-source dialog when
// the company database cannot be used, the login. Every box is answered from the
// keyboard and sorted by kind; the login is where a good start arrives.
const QString kQuit = QString::fromUtf8("Program Kapanacaktır ; Emin misiniz ?");

struct Road {
  int dataSource = 0;     // the data-source dialog, left with Escape
  int quitQuestions = 0;  // "Program Kapanacaktır ; Emin misiniz ?", answered yes
  bool login = false;     // the login came up (and was left)
  QStringList messages;   // every other box before the login
  int exitCode = -1;
  qint64 ms = 0;
};

Road runProgram() {
  Road road;
  ScriptedDialogHost host;
  for (int i = 0; i < 12; ++i)
    host.answer([&road](QDialog* d) -> int {
      if (auto* f = qobject_cast<TFDYSec*>(d)) {
        ++road.dataSource;
        f->show();
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w && w->window() == f ? w : f, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible()) << "Escape leaves the data-source dialog";
        return f->result();
      }
      if (d->objectName() == QLatin1String("FLogin")) {
        road.login = true;
        return QDialog::Rejected;
      }
      const QString text = DialogHost::describe(d);
      if (text == kQuit) {
        ++road.quitQuestions;
        return TFConfirmMsgForm::mrYes;
      }
      if (!road.login) road.messages << text;
      return TFConfirmMsgForm::mrOk;
    });
  QElapsedTimer t;
  t.start();
  {
    ProgramBlock p;
    p.Create();
    road.exitCode = p.Run();
  }
  road.ms = t.elapsed();
  return road;
}

// A second connection to the company file, holding its write lock (BEGIN EXCLUSIVE) in
// the journal mode given, until it is let go.
class LockHolder {
 public:
  LockHolder(const QString& file, const char* journal) {
    ok_ = sqlite3_open(file.toUtf8().constData(), &h_) == SQLITE_OK &&
          sqlite3_exec(h_, QByteArray("PRAGMA journal_mode=").append(journal).constData(), nullptr, nullptr, nullptr) ==
              SQLITE_OK &&
          sqlite3_exec(h_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~LockHolder() { release(); }
  void release() {
    if (!h_) return;
    sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h_);
    h_ = nullptr;
  }
  bool ok() const { return ok_; }

 private:
  sqlite3* h_ = nullptr;
  bool ok_ = false;
};

// Listens on loopback; the kernel completes every connection, nobody ever answers.
class SilentServer {
 public:
  SilentServer() { ok_ = server_.listen(QHostAddress::LocalHost, 0); }
  int port() const { return server_.serverPort(); }
  bool ok() const { return ok_; }

 private:
  QTcpServer server_;
  bool ok_ = false;
};

const char* const kSecret = "Gizli-Parola-42";

// A home made bad on purpose, and what lives beside it while the program starts.
struct BadHome {
  TempHome home;
  QString file;  // the company file the settings name
  std::unique_ptr<LockHolder> lock;
  std::unique_ptr<SilentServer> silent;
  BadHome() : file(home.companyDb()) {}
};

QByteArray bytes(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void overwrite(const QString& f, qint64 at, const QByteArray& data) {
  QFile file(f);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.seek(at);
  file.write(data);
}

QByteArray noise(int n, quint32 seed) {
  QRandomGenerator g(seed);
  QByteArray b(n, '\0');
  for (char& c : b) c = char(g.bounded(256));
  return b;
}

void writeFile(const QString& f, const QByteArray& data) {
  QFile file(f);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(data);
}

int pageSize(const QString& f) {
  const QByteArray h = bytes(f).left(18);
  const int raw = (uchar(h[16]) << 8) | uchar(h[17]);
  return raw == 1 ? 65536 : raw;
}

struct HomeCase {
  const char* name;
  void (*prepare)(BadHome&);
  // The one message before the login or the end, and the engine's words in it; null: no box.
  const char* message;
  const char* detail;
  bool atLogin;
};

void namesFile(BadHome& b, const QString& rel) {
  b.home.setIni("", QString::fromUtf8("Veri Tabanı Dosyası"), rel);
  b.file = b.home.file(QString(rel).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

const HomeCase kHomes[] = {
    {"SoundHome", [](BadHome&) {}, nullptr, nullptr, true},
    {"MissingFile", [](BadHome& b) { namesFile(b, "DB\\YOK.sqlite"); }, "Veritabanı dosyası bulunamadı", nullptr, false},
    {"MissingFolder", [](BadHome& b) { namesFile(b, "YOKKLASOR\\GISEMO.sqlite"); }, "Veritabanı dosyası bulunamadı",
     nullptr, false},
    {"TextFile",
     [](BadHome& b) { writeFile(b.file, QString::fromUtf8("Kasa notları\r\nBugün 3 kart satıldı.\r\n").repeated(200).toUtf8()); },
     "Veritabanı dosyası bozuk, kullanılamıyor", "(file is not a database)", false},
    {"RandomBytes", [](BadHome& b) { writeFile(b.file, noise(64 * 1024, 7)); }, "Veritabanı dosyası bozuk, kullanılamıyor",
     "(file is not a database)", false},
    {"SmashedHeader", [](BadHome& b) { overwrite(b.file, 0, noise(100, 11)); }, "Veritabanı dosyası bozuk, kullanılamıyor",
     "(file is not a database)", false},
    {"HalfTruncated", [](BadHome& b) { ASSERT_TRUE(QFile::resize(b.file, QFileInfo(b.file).size() / 2)); },
     "Veritabanı dosyası bozuk, kullanılamıyor", "(database disk image is malformed)", false},
    {"RandomPage2",
     [](BadHome& b) {
       const int ps = pageSize(b.file);
       overwrite(b.file, ps, noise(ps, 13));
     },
     "Veritabanı dosyası bozuk, kullanılamıyor", "(database disk image is malformed)", false},
    // The header holds; the settings table's pages are garbage: its reads fail and must not
    // count as "no such setting".
    {"SettingsPagesGarbage",
     [](BadHome& b) {
       const int ps = pageSize(b.file);
       const QVariant root = SqlValue(b.file, "SELECT rootpage FROM sqlite_master WHERE name='CONFIG'");
       ASSERT_GT(root.toInt(), 0);
       overwrite(b.file, qint64(root.toInt() - 1) * ps, QByteArray(ps, char(0xa5)));
     },
     "Veritabanı dosyası bozuk, kullanılamıyor", "(database disk image is malformed)", false},
    {"ZeroByteFile", [](BadHome& b) { writeFile(b.file, {}); }, "bir şirket veritabanı değil", "REZKISI", false},
    {"ForeignSqliteFile",
     [](BadHome& b) {
       namesFile(b, "DB\\ADRESLER.sqlite");
       SqlExec(b.file, "CREATE TABLE KISILER (ID INTEGER PRIMARY KEY, AD TEXT)");
     },
     "bir şirket veritabanı değil", "QFO4_FOLYOISL", false},
    // A company file of the framework whose front office lacks the business date table:
    // the login comes without a failed query; the desk names the missing tables after it.
    {"NoPtarih", [](BadHome& b) { SqlExec(b.file, "DROP TABLE PTARIH"); }, nullptr, nullptr, true},
    {"NoDatabaseIni", [](BadHome& b) { ASSERT_TRUE(QFile::remove(b.home.file("Database.ini"))); }, nullptr, nullptr, false},
    {"EmptyDatabaseIni", [](BadHome& b) { writeFile(b.home.file("Database.ini"), {}); }, nullptr, nullptr, false},
    {"LockedWal",
     [](BadHome& b) {
       b.home.setIni("Database", "SQLite Busy Timeout MS", "300");
       b.lock = std::make_unique<LockHolder>(b.file, "WAL");
       ASSERT_TRUE(b.lock->ok());
     },
     "başka bir program tarafından kilitli", "database is locked", false},
    {"LockedRollbackJournal",
     [](BadHome& b) {
       b.home.setIni("Database", "SQLite Busy Timeout MS", "300");
       b.lock = std::make_unique<LockHolder>(b.file, "DELETE");
       ASSERT_TRUE(b.lock->ok());
     },
     "başka bir program tarafından kilitli", "database is locked", false},
    {"SilentSqlServer",
     [](BadHome& b) {
       b.silent = std::make_unique<SilentServer>();
       ASSERT_TRUE(b.silent->ok());
       QString scrambled;
       ASSERT_TRUE(MetinKaristir(QString::fromLatin1(kSecret), scrambled));
       b.home.setIni("Database", "SQL Server 2000", "1");
       b.home.setIni("SQL Server Params", "Server Name", QStringLiteral("127.0.0.1,%1").arg(b.silent->port()));
       b.home.setIni("SQL Server Params", "Database Name", "OTEL");
       b.home.setIni("SQL Server Params", "Login Name", "sa");
       b.home.setIni("SQL Server Params", "Pswd Encrypted", scrambled);
       b.home.setIni("SQL Server Params", "Connect Timeout", "1");
     },
     "SQL Server bağlantısı kurulamadı", "yanıt vermedi", false},
};

// The files of the home, each with its bytes' digest; the error log, the settings file
// (whose missing keys take their defaults) and the side files of another connection are
// left out.
QStringList homeFiles(const TempHome& home) {
  QStringList files;
  QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    const QString rel = QDir(home.path()).relativeFilePath(f);
    if (rel == QLatin1String("Database.ini") || rel.startsWith(QLatin1String("Errors/")) ||
        rel.endsWith(QLatin1String("-wal")) || rel.endsWith(QLatin1String("-shm")))
      continue;
    files << rel + QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(bytes(f), QCryptographicHash::Sha256).toHex());
  }
  files.sort();
  return files;
}

class StartupRoad : public ::testing::TestWithParam<HomeCase> {};

TEST_P(StartupRoad, OneMessageThenTheLoginOrAWayOut) {
  const HomeCase& c = GetParam();
  BadHome bad;
  c.prepare(bad);
  if (HasFatalFailure()) return;
  const QStringList before = homeFiles(bad.home);

  const Road road = runProgram();
  const QString shown = road.messages.join(" | ");
  if (c.message) {
    ASSERT_EQ(road.messages.size(), 1) << shown.toStdString();
    const QString msg = road.messages[0];
    EXPECT_TRUE(msg.contains(QString::fromUtf8(c.message))) << msg.toStdString();
    if (c.detail) EXPECT_TRUE(msg.contains(QString::fromUtf8(c.detail))) << msg.toStdString();
    if (!bad.silent) EXPECT_TRUE(msg.contains(QDir::toNativeSeparators(bad.file))) << msg.toStdString();
    EXPECT_TRUE(errorLog(bad.home).contains(msg.left(40))) << "the failure is logged";
  } else {
    EXPECT_TRUE(road.messages.isEmpty()) << shown.toStdString();
  }
  if (c.atLogin) {
    EXPECT_TRUE(road.login);
    EXPECT_EQ(road.dataSource, 0);
    EXPECT_EQ(road.exitCode, 0);
  } else {
    // After the one message the user may choose another data source; leaving it ends the
    // program with the question of its end, and a code that says it did not work.
    EXPECT_FALSE(road.login);
    EXPECT_EQ(road.dataSource, 1);
    EXPECT_EQ(road.quitQuestions, 1);
    EXPECT_TRUE(ProgramEnd::requested());
    EXPECT_EQ(road.exitCode, 1);
    EXPECT_TRUE(errorLog(bad.home).contains(QString::fromUtf8("Veri kaynağı seçilmedi")));
  }
  // One wait of the time-outs at most: the lock and the silent server are told in time.
  EXPECT_LT(road.ms, 20000);
  if (bad.silent) {
    for (const QString& t : road.messages) EXPECT_FALSE(t.contains(QString::fromLatin1(kSecret)));
    EXPECT_FALSE(errorLog(bad.home).contains(QString::fromLatin1(kSecret)));
    SQLServerModu = false;
  }
  if (bad.lock) bad.lock->release();
  if (!c.atLogin) {
    EXPECT_EQ(homeFiles(bad.home), before) << "nothing but the error log and the settings was written";
    EXPECT_FALSE(QFileInfo::exists(bad.file + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(bad.file + "-shm"));
  }

  if (bad.lock) {
    // The lock is gone: the next start goes straight to the login.
    ProgramEnd::reset();
    ConfigHafizaTemizle();
    const Road again = runProgram();
    EXPECT_TRUE(again.messages.isEmpty()) << again.messages.join(" | ").toStdString();
    EXPECT_TRUE(again.login);
    EXPECT_EQ(again.exitCode, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Homes, StartupRoad, ::testing::ValuesIn(kHomes),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings file that is there but cannot be read (a folder of that name: root reads every
// file) is told once, in a sentence, and the program ends: no login on a data module that
// was not made, no data-source dialog that would write over the settings.
TEST(StartupSettings, AnUnreadableSettingsFileIsToldOnceAndEndsTheProgram) {
  BadHome bad;
  const QString ini = bad.home.file("Database.ini");
  ASSERT_TRUE(QFile::remove(ini));
  ASSERT_TRUE(QDir().mkdir(ini));
  const Road road = runProgram();
  ASSERT_EQ(road.messages.size(), 1) << road.messages.join(" | ").toStdString();
  EXPECT_TRUE(road.messages[0].contains(QString::fromUtf8("Veritabanı ayarları okunamıyor"))) << road.messages[0].toStdString();
  EXPECT_TRUE(road.messages[0].contains(QDir::toNativeSeparators(ini))) << road.messages[0].toStdString();
  EXPECT_TRUE(road.messages[0].contains(QString::fromUtf8("yeniden başlatınız"))) << road.messages[0].toStdString();
  EXPECT_FALSE(road.login);
  EXPECT_EQ(road.dataSource, 0);
  EXPECT_TRUE(ProgramEnd::requested());
  EXPECT_EQ(road.exitCode, 1);
  EXPECT_TRUE(QFileInfo(ini).isDir());
  ProgramEnd::reset();
}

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

// A new demo home's Database.ini gets the keys the start-up reads, with their defaults, in
// the order they are read, whether saved once or key by key.
TEST(StartupDefaults, NewHomesSettingsFileGetsItsMissingKeysInReadingOrder) {
  TempHome home;
  ScriptedDialogHost host;
  {
    TFSDM sdm;
    sdm.DataModuleCreate();
  }
  EXPECT_TRUE(host.shown().empty()) << host.texts().join(" | ").toStdString();
  QFile f(home.file("Database.ini"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()),
            QString::fromUtf8("[Database]\nSQL Server 2000=0\nSQLite Cache KB=\n[]\nVeri Tabanı Dosyası=DB\\GISEMO.sqlite\n"
                              "[SQL Server Params]\nServer Name=\nPswd Encrypted=\nLogin Name=SA\n"
                              "[Otel]\nProgram Tarihi Gece Raporu Alınca Değişsin=1\n"
                              "[Rapor Tasarim]\nRaporda Standart Unvan2=\n"));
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
