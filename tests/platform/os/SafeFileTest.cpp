// Files rewritten or appended without ever losing the old contents, and made for their
// owner only.
#include "platform/os/SafeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <unistd.h>

#include "platform/os/Paths.h"

namespace {

// The -1 for a failed stat equals no real mode, so a missing file fails every comparison. Links
// are followed, so the rights are those of the target.
int mode(const QString& f) {
  struct stat st {};
  return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray contents(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<yok>");
}

// Gives each test its own folder and a umask of 0. Nothing is then masked away by the process, so
// narrow rights on a new file or folder must come from the code under test.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { oldMask = ::umask(0); }
  void TearDown() override {
    ::umask(oldMask);
    // The write limit outlives a test that stops at a failed ASSERT, so it is lifted here before
    // the next one starts.
    SafeFile::failWritesAfter(-1);
  }
  // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot is
  // also noticed.
  QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
  QTemporaryDir dir;
  mode_t oldMask = 0;
};

TEST_F(SafeFileTest, NewFilesAndFoldersAreTheOwnersWhateverTheUmask) {
  const QString made = dir.filePath(QStringLiteral("yeni.ini"));
  const QString log = dir.filePath(QStringLiteral("Errors/Alt/ErrorLog.Txt"));
  ASSERT_TRUE(SafeFile::replace(made, "a=1\n"));
  ASSERT_TRUE(Paths::ensureFolder(dir.filePath(QStringLiteral("Errors/Alt"))));
  ASSERT_TRUE(SafeFile::append(log, "x\n"));
  EXPECT_EQ(mode(made), 0600);
  EXPECT_EQ(mode(log), 0600);
  // Both levels are checked, because the parent folder made on the way must be as private as the
  // one asked for.
  EXPECT_EQ(mode(dir.filePath(QStringLiteral("Errors"))), 0700);
  EXPECT_EQ(mode(dir.filePath(QStringLiteral("Errors/Alt"))), 0700);

  // What exists keeps its rights.
  const QString shared = dir.filePath(QStringLiteral("ortak.ini"));
  ASSERT_TRUE(SafeFile::replace(shared, "a=1\n"));
  ::chmod(QFile::encodeName(shared).constData(), 0644);
  ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("Errors"))).constData(), 0750);
  // 0644 differs from the 0600 of a new file, so a replacement that did not carry the old mode
  // over would show below.
  ASSERT_TRUE(SafeFile::replace(shared, "a=2\n"));
  // Only the new last folder gets 0700; Errors, already there with 0750, must not be tightened on
  // the way.
  ASSERT_TRUE(Paths::ensureFolder(dir.filePath(QStringLiteral("Errors/Alt/Daha"))));
  EXPECT_EQ(mode(shared), 0644);
  EXPECT_EQ(contents(shared), "a=2\n");
  EXPECT_EQ(mode(dir.filePath(QStringLiteral("Errors"))), 0750);
  EXPECT_EQ(mode(dir.filePath(QStringLiteral("Errors/Alt/Daha"))), 0700);
}

TEST_F(SafeFileTest, FailedReplaceKeepsTheOldFileAndNoTemporaryOne) {
  const QString f = dir.filePath(QStringLiteral("Database.ini"));
  ASSERT_TRUE(SafeFile::replace(f, "[Database]\nSQL Server 2000=0\n"));
  // Each limit lies below the 100 bytes to be written, so the write fails at the very start, early
  // on, or nearly halfway.
  for (qint64 after : {0, 5, 40}) {
    SCOPED_TRACE(after);
    SafeFile::failWritesAfter(after);
    QString why;
    EXPECT_FALSE(SafeFile::replace(f, QByteArray(100, 'x'), &why));
    SafeFile::failWritesAfter(-1);
    EXPECT_EQ(why, QStringLiteral("Disk dolu"));
    EXPECT_EQ(SafeFile::message(f, why), QStringLiteral("Disk dolu: %1 yazılamadı").arg(f));
    EXPECT_EQ(contents(f), "[Database]\nSQL Server 2000=0\n");
    // The exact list shows that the failed attempt removed its own temporary file.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Database.ini")});
  }
  // A link is followed: the file it names is rewritten, the link stays a link.
  const QString link = dir.filePath(QStringLiteral("bag.ini"));
  ASSERT_TRUE(QFile::link(f, link));
  // Renaming a new file onto the link's own path would turn the link into a plain file and leave f
  // with its old text.
  ASSERT_TRUE(SafeFile::replace(link, "yeni\n"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(contents(f), "yeni\n");
}

TEST_F(SafeFileTest, FailedAppendLeavesTheFileAsItWas) {
  const QString f = dir.filePath(QStringLiteral("ErrorLog.Txt"));
  ASSERT_TRUE(SafeFile::append(f, "[01.02.2024]\n10:00:00 : =eski\n"));
  // Seven bytes let "10:00:0" through before the failure, so append has to take a partly written
  // line back off the end.
  SafeFile::failWritesAfter(7);
  QString why;
  EXPECT_FALSE(SafeFile::append(f, "10:00:01 : =yeni kayıt\n", &why));
  SafeFile::failWritesAfter(-1);
  EXPECT_EQ(why, QStringLiteral("Disk dolu"));
  EXPECT_EQ(contents(f), "[01.02.2024]\n10:00:00 : =eski\n");
  // The next line must follow directly after the old text, with no rest of the failed one between
  // them.
  ASSERT_TRUE(SafeFile::append(f, "10:00:02 : =sonra\n"));
  EXPECT_EQ(contents(f), "[01.02.2024]\n10:00:00 : =eski\n10:00:02 : =sonra\n");

  // The kernel's own full disk.
  why.clear();
  // On Linux /dev/full opens normally but refuses each write with ENOSPC. The limit is off here,
  // so the message comes from the system's error.
  EXPECT_FALSE(SafeFile::append(QStringLiteral("/dev/full"), "x\n", &why));
  EXPECT_EQ(why, QStringLiteral("Disk dolu"));
}

TEST_F(SafeFileTest, ReadTellsMissingFromUnreadable) {
  QByteArray out;
  QString why;
  EXPECT_EQ(SafeFile::read(dir.filePath(QStringLiteral("yok")), out, &why), SafeFile::Read::Missing);
  // A folder exists but cannot be read as a file, so it counts as Failed with a reason of its own,
  // not as Missing.
  EXPECT_EQ(SafeFile::read(dir.path(), out, &why), SafeFile::Read::Failed);
  EXPECT_EQ(why, QStringLiteral("Bir klasör"));
  // The length is given because the first byte is zero; without it the array would be empty.
  ASSERT_TRUE(SafeFile::replace(dir.filePath(QStringLiteral("a")), QByteArray("\0\1\2", 3)));
  EXPECT_EQ(SafeFile::read(dir.filePath(QStringLiteral("a")), out, &why), SafeFile::Read::Ok);
  EXPECT_EQ(out, QByteArray("\0\1\2", 3));
}

}  // namespace

// A finished temporary takes the old file's place in one step; when it cannot, the old file
// stays whole and the temporary goes.
TEST_F(SafeFileTest, ACommittedTemporaryReplacesTheFileOrLeavesItWhole) {
  const QString path = dir.filePath(QStringLiteral("rapor.pdf"));
  // The file is closed when the lambda returns, so the bytes are written out before commit renames
  // it. A failed ASSERT in here leaves only the lambda, not the test.
  const auto write = [](const QString& p, const QByteArray& b) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
  };
  const auto bytes = [](const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(yok)");
  };
  write(path, "eski");
  write(path + ".part", "yeni");
  QString why;
  EXPECT_TRUE(SafeFile::commit(path + ".part", path, &why)) << why.toStdString();
  EXPECT_EQ(bytes(path), "yeni");
  EXPECT_FALSE(QFile::exists(path + ".part"));

  // A place the temporary cannot be renamed into: a folder stands there.
  const QString folder = dir.filePath(QStringLiteral("klasor"));
  // The inner folder makes the target non-empty and later shows that commit did not clear the
  // place to make room.
  ASSERT_TRUE(QDir().mkpath(folder + "/icinde"));
  write(path + ".part", "daha yeni");
  EXPECT_FALSE(SafeFile::commit(path + ".part", folder, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_TRUE(QFileInfo(folder + "/icinde").isDir());
  // commit removes the temporary on failure as well, so a caller has nothing to clean up but also
  // cannot retry with the same file.
  EXPECT_FALSE(QFile::exists(path + ".part"));
  EXPECT_EQ(bytes(path), "yeni");
}

// While one desk replaces a file again and again, another that looks at it never finds it
// missing, and a write that fails leaves the old contents.
TEST_F(SafeFileTest, AReaderNeverFindsAReplacedFileMissing) {
  const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
  ASSERT_TRUE(SafeFile::replace(path, "0"));
  std::atomic<bool> done{false};
  std::atomic<int> missing{0}, looks{0};
  // Asks the system directly whether the name exists. Deleting the old file before renaming the
  // new one would leave a gap that this loop can count in missing.
  std::thread reader([&] {
    const QByteArray p = QFile::encodeName(path);
    while (!done) {
      if (::access(p.constData(), F_OK) != 0) ++missing;
      ++looks;
    }
  });
  for (int i = 0; i < 300; ++i) {
    const QString tmp = path + QStringLiteral(".part");
    QFile f(tmp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(i));
    f.close();
    // Odd rounds are synced and even ones are not, so both ways of committing run against the
    // reader.
    ASSERT_TRUE(SafeFile::commit(tmp, path, nullptr, i % 2 ? SafeFile::Durability::Synced : SafeFile::Durability::Unsynced));
  }
  // The reader has looked while the last writes ran.
  const int seen = looks;
  // Waits for 100 further looks, at most 10 seconds, so that a count of zero missing does not come
  // from a reader that hardly ran.
  QDeadlineTimer bound(10000);
  while (looks < seen + 100 && !bound.hasExpired()) std::this_thread::yield();
  // Must be set before join(), since the reader loops until it sees it.
  done = true;
  reader.join();
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(contents(path), "299");

  SafeFile::failWritesAfter(1);
  EXPECT_FALSE(SafeFile::replace(path, "yeni ve uzun"));
  EXPECT_EQ(contents(path), "299");
  // Neither the .part files of the loop nor a temporary of the failed replace may remain.
  EXPECT_EQ(entries(), QStringList({QStringLiteral("liste.xlsx")}));
}

// A committed file takes the rights of the one it replaces, and through a link the file the
// link names is replaced while the link stays.
TEST_F(SafeFileTest, ACommittedFileKeepsTheRightsAndTheLinkOfTheOneItReplaces) {
  const QString real = dir.filePath(QStringLiteral("gercek.pdf"));
  const QString link = dir.filePath(QStringLiteral("rapor.pdf"));
  ASSERT_TRUE(SafeFile::replace(real, "eski"));
  // 0640 differs from the 0600 of a new file and from the 0604 given to the temporary below, so
  // finding it at the end proves it was taken from the old file.
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(real, link));
  const QString tmp = dir.filePath(QStringLiteral("rapor.pdf.part"));
  {
    QFile f(tmp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("yeni");
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
  }
  QString why;
  // The target is the link, so commit has to resolve it first: gercek.pdf gets the new bytes, and
  // rapor.pdf goes on pointing to it.
  ASSERT_TRUE(SafeFile::commit(tmp, link, &why)) << why.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(contents(real), "yeni");
  EXPECT_EQ(mode(real), 0640);
  EXPECT_FALSE(QFile::exists(tmp));
}
