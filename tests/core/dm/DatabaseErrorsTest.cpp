// SQLite's own words for a locked, full or damaged database reach the user inside one
// sentence of the program's language that names the file.
#include <gtest/gtest.h>

#include <QFile>

#include "core/data/NorvaneDB.h"
#include "core/dm/VeritabaniHatasi.h"
#include "tests/support/SqliteTestDb.h"
#include "tests/support/TempHome.h"

namespace {

struct Case {
  const char* name;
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
  db.Exec(QStringLiteral("CREATE TABLE BUYUK (X TEXT)"));
  std::unique_ptr<SqliteTestDb> other;
  if (c.cls == SqlErrorClass::Locked) {
    other = std::make_unique<SqliteTestDb>(home.companyDb());
    other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
  } else {
    // Room for a few pages only.
    QSqlQuery q = db.Exec(QStringLiteral("PRAGMA page_count"));
    q.next();
    db.Exec(QStringLiteral("PRAGMA max_page_count = %1").arg(q.value(0).toInt() + 2));
  }
  try {
    for (int i = 0; i < 200; ++i)
      db.Exec(QStringLiteral("INSERT INTO BUYUK (X) VALUES (?)"), {QString(4000, QLatin1Char('x'))});
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.errorClass(), c.cls);
    EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.sentence))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(home.companyDb())) << e.message().toStdString();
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
  ASSERT_TRUE(shortFile.resize(shortFile.size() / 2));
  EXPECT_EQ(VeritabaniHatasi::SqliteBaslikDenetle(shortFile.fileName()), "database disk image is malformed");
  QFile wal(shortFile.fileName() + "-wal");
  ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
  wal.write(QByteArray(32, '\1'));
  wal.close();
  EXPECT_EQ(VeritabaniHatasi::SqliteBaslikDenetle(shortFile.fileName()), QString());
}

}  // namespace
