// SQLite's own words for a locked, full or damaged database reach the user inside one
// sentence of the program's language that names the file.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/data/NorvaneDB.h"
#include "core/data/WriteScope.h"
#include "core/dm/VeritabaniHatasi.h"
#include "tests/support/SqliteTestDb.h"
#include "tests/support/TempHome.h"

namespace {

struct Case {
  const char* name;
  // The class does double duty: it selects how the database is made to fail and is also the class
  // the caught error must carry.
  SqlErrorClass cls;
  const char* sentence;
  const char* engine;
};

class DatabaseErrors : public ::testing::TestWithParam<Case> {};

TEST_P(DatabaseErrors, OneSentenceNamingTheFile) {
  const Case& c = GetParam();
  TempHome home;
  TNorvaneDB db(QStringLiteral("T"));
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + home.companyDb();
  db.Open();
  // The table is made before the lock or the page limit is set; afterwards this statement could
  // itself be the one that fails.
  db.Exec(QStringLiteral("CREATE TABLE BUYUK (X TEXT)"));
  std::unique_ptr<SqliteTestDb> other;
  if (c.cls == SqlErrorClass::Locked) {
    other = std::make_unique<SqliteTestDb>(home.companyDb());
    other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
  } else {
    // Room for a few pages only.
    QSqlQuery q = db.Exec(QStringLiteral("PRAGMA page_count"));
    q.next();
    // The limit is two pages above the present size: a file of 50 pages may grow to 52. It holds
    // for this connection only and is not stored in the file.
    db.Exec(QStringLiteral("PRAGMA max_page_count = %1").arg(q.value(0).toInt() + 2));
  }
  try {
    // Rows of 4000 characters use up the spare pages after a few inserts, so 200 rounds are ample.
    // With the lock held, the first insert already fails.
    for (int i = 0; i < 200; ++i)
      db.Exec(QStringLiteral("INSERT INTO BUYUK (X) VALUES (?)"), {QString(4000, QLatin1Char('x'))});
    // Without this line a run in which no insert throws would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.errorClass(), c.cls);
    EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.sentence))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(home.companyDb())) << e.message().toStdString();
    // The engine's own words must survive inside the sentence, next to the file's full path.
    EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.engine))) << e.message().toStdString();
  }
  if (other) other->exec(QStringLiteral("ROLLBACK"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DatabaseErrors,
    ::testing::Values(Case{"Locked", SqlErrorClass::Locked, "başka bir program tarafından kilitli", "database is locked"},
                      Case{"Full", SqlErrorClass::DiskFull, "Disk dolu", "database or disk is full"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteHeader, SoundEmptyAndDamagedFiles) {
  TempHome home;
  const QString sound = home.companyDb();
  // Empty text means that the check has no objection.
  EXPECT_EQ(VeritabaniHatasi::SqliteBaslikDenetle(sound), QString());
  EXPECT_EQ(VeritabaniHatasi::SqliteBaslikDenetle(home.file("DB/YOK.sqlite")), QString()) << "missing: the engine says";
  QFile empty(home.file("DB/BOS.sqlite"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  EXPECT_EQ(VeritabaniHatasi::SqliteBaslikDenetle(empty.fileName()), QString()) << "an empty file is a new database";
  QFile text(home.file("DB/METIN.sqlite"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("bu bir veritabanı değil");
  text.close();
  EXPECT_EQ(VeritabaniHatasi::SqliteBaslikDenetle(text.fileName()), "file is not a database");

  // A short file is damaged, unless a log beside it says a writer may be at work.
  QFile::copy(sound, home.file("DB/KISA.sqlite"));
  QFile shortFile(home.file("DB/KISA.sqlite"));
  // Half the file is cut off while its header stays whole, so the header still promises more pages
  // than there are.
  ASSERT_TRUE(shortFile.resize(shortFile.size() / 2));
  EXPECT_EQ(VeritabaniHatasi::SqliteBaslikDenetle(shortFile.fileName()), "database disk image is malformed");
  QFile wal(shortFile.fileName() + "-wal");
  ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
  // The log's content is only filler, yet the same short file now passes: damage is not claimed
  // while a log lies beside it.
  wal.write(QByteArray(32, '\1'));
  wal.close();
  EXPECT_EQ(VeritabaniHatasi::SqliteBaslikDenetle(shortFile.fileName()), QString());
}

// Another connection's writer lock is waited for as long as the connection's "Busy Timeout"
// says, and not for ever.
TEST(WriterLockWait, ALockHeldThroughoutEndsTheWaitAtTheTimeOut) {
  TempHome home;
  TNorvaneDB db(QStringLiteral("T"));
  // The time-out is in milliseconds and travels in the connection string, so it has to be there
  // before Open.
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + home.companyDb() + QStringLiteral(";Busy Timeout=300");
  db.Open();
  db.Exec(QStringLiteral("CREATE TABLE YAZ (X INTEGER)"));
  SqliteTestDb other(home.companyDb());
  // An immediate transaction takes the writer lock at once, without having written anything.
  other.exec(QStringLiteral("BEGIN IMMEDIATE"));
  QElapsedTimer t;
  t.start();
  try {
    // The wait must happen here, in BeginTrans, and not at the first write after it.
    db.BeginTrans();
    ADD_FAILURE() << "the lock was not waited for";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.errorClass(), SqlErrorClass::Locked) << e.message().toStdString();
  }
  // Only the lower bound is checked, since a busy machine may take longer than 300 ms.
  EXPECT_GE(t.elapsed(), 300) << "gave up before the time-out";
  other.exec(QStringLiteral("ROLLBACK"));
  // Free again: taken at once.
  db.BeginTrans();
  db.Exec(QStringLiteral("INSERT INTO YAZ (X) VALUES (1)"));
  db.CommitTrans();
}

// Desks that write short units one after another all the time: a desk waiting for the
// lock gets it between theirs, within its time-out, and every unit lands once.
TEST(WriterLockWait, AWaitingDeskGetsTheLockBetweenOtherWritersUnits) {
  TempHome home;
  TNorvaneDB db(QStringLiteral("T"));
  db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + home.companyDb() + QStringLiteral(";Busy Timeout=10000");
  db.Open();
  db.Exec(QStringLiteral("CREATE TABLE YAZ (KIM INTEGER, X INTEGER)"));
  const std::string file = home.companyDb().toStdString();
  constexpr int kOthers = 3;
  constexpr int kUnits = 150;
  // The threads only count their failures, and the main thread judges the sum after they have
  // ended.
  std::atomic<int> failures{0};
  std::vector<std::thread> others;
  for (int k = 1; k <= kOthers; ++k)
    others.emplace_back([&, k] {
      // Each thread opens its own plain SQLite handle, because a Qt connection may be used only in
      // the thread that made it.
      sqlite3* h = nullptr;
      if (sqlite3_open(file.c_str(), &h) != SQLITE_OK) {
        ++failures;
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(h);
        return;
      }
      // The other writers wait up to 60 seconds against the desk's 10, so the desk is the one put
      // to the test.
      sqlite3_busy_timeout(h, 60000);
      for (int i = 0; i < kUnits; ++i) {
        const std::string sql = "BEGIN IMMEDIATE; INSERT INTO YAZ (KIM, X) VALUES (" + std::to_string(k) + "," +
                                std::to_string(i) + "); COMMIT;";
        if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
          ++failures;
          // sqlite3_exec stops at the statement that fails, which can leave the transaction open;
          // it is ended here so that the next BEGIN can work.
          sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        }
      }
      sqlite3_close(h);
    });
  QStringList errors;
  for (int i = 0; i < kUnits; ++i) {
    // The try stands inside the loop, so one failed unit is noted and the remaining ones are still
    // attempted.
    try {
      WriteScope w(db);
      db.Exec(QStringLiteral("INSERT INTO YAZ (KIM, X) VALUES (0, ?)"), {i});
      // Commit comes last, so an insert that throws never reaches it.
      w.Commit();
    } catch (const EDatabaseError& e) {
      errors << e.message();
    }
  }
  // All threads must have ended before the rows are counted; they also use local variables of this
  // test by reference.
  for (auto& t : others) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.size() << " units failed, the first: " << errors.value(0).toStdString();
  // Writer and unit make one number, such as 2007 for writer 2 and unit 7; units stay below 150,
  // so no two pairs collide. Both counts must be 4 x 150 = 600: a lost unit lowers them, and one
  // written twice makes them differ.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT KIM * 1000 + X) FROM YAZ"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), (kOthers + 1) * kUnits);
  EXPECT_EQ(q.value(1).toInt(), (kOthers + 1) * kUnits);
}

}  // namespace
