// The error route and its log: entries kept per second and user, messages with line
// breaks kept in one value, the two CONFIG switches, and a log that cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "core/config/Config.h"
#include "core/dm/FSDM.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/dm/LaterServices.h"
#include "core/msg/ErrorRoute.h"
#include "platform/os/SafeFile.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/StatusBarProbe.h"
#include "tests/support/TempHome.h"

namespace {

// Logs and raises errors under a fixed clock and inside a temporary home, then reads the log file,
// the boxes shown and the thrown EAbort back. HataKaydet appends to the log alone, while HataIsle
// first consults the two switches and may also show a box and abort. The log is an INI file with a
// section per day and a key per second and user, which the helpers open anew for each check. The
// clock, the umask and the simulated write failure are process-wide, so a test that changes one
// has to put it back.
const QDateTime kNow(QDate(2024, 3, 15), QTime(10, 20, 30));

// Members are built in this order and destroyed in reverse, so the temporary home exists before
// the TFSDM is made and is still there when it goes.
class ErrorRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->User = "ALI";
    // Without a fixed time the keys and the section name could not be compared. TearDown passes
    // nullptr because the clock outlives the fixture.
    SetErrorLogClock([] { return kNow; });
  }
  void TearDown() override { SetErrorLogClock(nullptr); }

  QString logPath() const { return home.file("Errors/ErrorLog.Txt"); }
  QString logged(const QString& key) const {
    IniFile ini(logPath());
    EXPECT_TRUE(ini.load());
    return HataLogCoz(ini.readString("15.03.2024", key, "<none>"));
  }
  QStringList keys() const {
    IniFile ini(logPath());
    ini.load();
    return ini.keys("15.03.2024");
  }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

TEST_F(ErrorRoute, ErrorsInTheSameSecondAreAllKept) {
  HataKaydet("birinci");
  HataKaydet("ikinci");
  HataKaydet("üçüncü");
  ASSERT_TRUE(QFileInfo::exists(logPath()));
  EXPECT_EQ(HataLogDosyasi(), logPath());
  // The first entry keeps the bare key and numbering starts at (2). Without the suffix three
  // errors in one second would share a single key.
  EXPECT_EQ(keys(), QStringList({"10:20:30 : ALI", "10:20:30 : ALI (2)", "10:20:30 : ALI (3)"}));
  EXPECT_EQ(logged("10:20:30 : ALI"), "birinci");
  EXPECT_EQ(logged("10:20:30 : ALI (2)"), "ikinci");
  EXPECT_EQ(logged("10:20:30 : ALI (3)"), "üçüncü");
  // Another user in that second has a key of its own.
  sdm->User = "VELI";
  HataKaydet("başka");
  EXPECT_EQ(logged("10:20:30 : VELI"), "başka");
}

TEST_F(ErrorRoute, MultiLineMessageStaysInOneValueAndReadsBackIntact) {
  // Mixes the three line break styles with text that only looks like one: a backslash followed by
  // n in the SQL, \new and \rapor in the path, and a backslash at the very end. An encoding that
  // left these ambiguous would read back as a different message.
  const QString msg = "Query Calismadi : no such table: X\rSELECT * FROM X\r\nWHERE A='\\n'\n"
                      "dosya C:\\new\\rapor.rpr sonu \\";
  HataKaydet(msg);
  HataKaydet("sonraki");
  QFile f(logPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Counts physical lines in the raw file, because a break that slipped through would look to the
  // INI reader like a separate line. The empty piece after the final newline is skipped.
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), 3) << lines.join(" | ").toStdString();  // header and two entries
  EXPECT_EQ(logged("10:20:30 : ALI"), msg);
  EXPECT_EQ(logged("10:20:30 : ALI (2)"), "sonraki");
}

TEST(ErrorLogCoding, RoundTripsAndKeepsPathsReadable) {
  const QString cases[] = {"",           "düz metin",   "a\nb",         "a\r\nb",     "a\rb",
                           "C:\\new\\x", "metin \\n değil", "\\\\sunucu", "son \\",     "\\\n",
                           "\\r\\",      "\n\n"};
  for (const QString& c : cases) {
    const QString v = HataLogKodla(c);
    EXPECT_FALSE(v.contains('\n') || v.contains('\r')) << c.toStdString();
    EXPECT_EQ(HataLogCoz(v), c);
  }
  // A backslash that cannot be taken for a coded line break is stored single, so the path stays
  // readable. Paths such as C:\new\x are only required to round-trip.
  EXPECT_EQ(HataLogKodla("C:\\Temp\\a.txt"), "C:\\Temp\\a.txt");
  // Values written before the coding (plain backslashes) read as they stand.
  EXPECT_EQ(HataLogCoz("C:\\Temp\\x"), "C:\\Temp\\x");
}

struct SwitchCase {
  // A null pointer means that the setting is not written at all, so the built-in default is what
  // gets tested.
  const char* kaydet;
  const char* goster;
  bool logged, shown;
};

class ErrorSwitches : public ErrorRoute, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ErrorSwitches, DecideLoggingShowingAndTheAbort) {
  const SwitchCase c = GetParam();
  if (c.kaydet) ConfigYaz("Error Handling", "Error Mesajlarini Kaydet", c.kaydet);
  if (c.goster) ConfigYaz("Error Handling", "Error Mesajlarini Goster", c.goster);
  // Queued even for the rows that expect no box; there it is simply not used.
  host.answer(TFConfirmMsgForm::mrOk);
  bool aborted = false;
  try {
    HataIsle("Query Calismadi : bozuk");
  } catch (const EAbort&) {
    aborted = true;
  }
  EXPECT_EQ(QFileInfo::exists(logPath()), c.logged);
  if (c.logged) {
    EXPECT_EQ(logged("10:20:30 : ALI"), "Query Calismadi : bozuk");
  }
  // Has to be an ASSERT, because the lines below index the first box.
  ASSERT_EQ(host.shown().size(), c.shown ? 1u : 0u);
  if (c.shown) {
    EXPECT_EQ(host.shown()[0].className, "TFConfirmMsgForm");
    EXPECT_EQ(host.shown()[0].text, "Query Calismadi : bozuk");
  }
  // Only the box ends the caller's operation.
  EXPECT_EQ(aborted, c.shown);
}

INSTANTIATE_TEST_SUITE_P(All, ErrorSwitches,
                         ::testing::Values(SwitchCase{nullptr, nullptr, true, true},  // defaults
                                           SwitchCase{"1", "1", true, true},
                                           SwitchCase{"1", "0", true, false},  // log only
                                           SwitchCase{"0", "1", false, true},  // show only
                                           SwitchCase{"0", "0", false, false}));

TEST_F(ErrorRoute, DefaultsAreStoredInConfig) {
  host.answer(TFConfirmMsgForm::mrOk);
  EXPECT_THROW(HataIsle("x"), EAbort);
  // HataIsle alone must have created both rows with the value 1, since nothing in this test writes
  // the settings.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG WHERE PROGNAME='GISEMO' AND "
                                       "SECTIONSTR='Error Handling' AND VALUESTR='1' AND KEYNAME IN "
                                       "('Error Mesajlarini Kaydet','Error Mesajlarini Goster')"),
            2);
}

TEST_F(ErrorRoute, UnwritableLogIsMovedAsideAndTheNextErrorStartsAFreshOne) {
  // A folder where the log should be: it cannot be read as a file.
  ASSERT_TRUE(QDir().mkpath(logPath()));
  // The entry that meets the broken log is lost: the folder is renamed with the date in front, and
  // the message is not tried again. Only the next call creates a new file.
  HataKaydet("kayboldu");
  EXPECT_TRUE(QFileInfo(home.file("Errors/15.03.2024ErrorLog.Txt")).isDir());
  EXPECT_FALSE(QFileInfo::exists(logPath()));

  HataKaydet("yeni kayıt");
  EXPECT_TRUE(QFileInfo(logPath()).isFile());
  // The key has no (2), because numbering looks at the current log and not at the one moved aside.
  EXPECT_EQ(keys(), QStringList({"10:20:30 : ALI"}));
  EXPECT_EQ(logged("10:20:30 : ALI"), "yeni kayıt");

  // A second broken log that day must not stay in place because the name is taken.
  ASSERT_TRUE(QFile::remove(logPath()));
  ASSERT_TRUE(QDir().mkpath(logPath()));
  HataKaydet("yine");
  EXPECT_TRUE(QFileInfo(home.file("Errors/15.03.2024ErrorLog (2).Txt")).isDir());
  HataKaydet("tekrar");
  EXPECT_EQ(logged("10:20:30 : ALI"), "tekrar");
}

TEST_F(ErrorRoute, MissingErrorsFolderIsCreated) {
  ASSERT_FALSE(QFileInfo::exists(home.file("Errors")));
  HataKaydet("ilk");
  EXPECT_EQ(logged("10:20:30 : ALI"), "ilk");
}

}  // namespace

namespace {

// The "<yok>" marker keeps a file that cannot be opened apart from an empty one.
QByteArray fileBytes(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<yok>");
}

// Entries of the day before kNow, ending in CR LF so that a new header starts on its own line. The
// escaped bytes are the UTF-8 form of one Turkish letter.
const QByteArray kOldLog("[14.03.2024]\r\n09:00:00 : ALI=eski kay\xC4\xB1t\r\n09:00:01 : ALI=ikinci\r\n");

// In a child process the log may not grow by more than a few bytes: the entry fails.
[[noreturn]] void logWithFileSizeLimit(const QString& log) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t before = limit.rlim_cur;
  // Five more bytes cannot even hold the new day's header, which takes 14 with its CR LF. As
  // SIGXFSZ is ignored, the write returns an error instead of ending the process.
  limit.rlim_cur = rlim_t(QFileInfo(log).size() + 5);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  HataKaydet(QStringLiteral("disk doldu"));
  limit.rlim_cur = before;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::_exit(0);
}

}  // namespace

// The log is appended to, never rewritten: old entries stay byte for byte, in the same
// file, and a day's entries follow its header.
TEST_F(ErrorRoute, LogIsAppendedNeverRewritten) {
  ASSERT_TRUE(QDir().mkpath(home.file("Errors")));
  {
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kOldLog);
  }
  // A file written anew and renamed over the old one could have the same bytes but would have
  // another inode, so the number is compared as well.
  auto inode = [&] {
    struct stat st {};
    ::stat(QFile::encodeName(logPath()).constData(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  HataKaydet("bugün");
  HataKaydet("'tırnaklı'");
  const QByteArray now = fileBytes(logPath());
  EXPECT_TRUE(now.startsWith(kOldLog)) << now.toStdString();
  // The header appears once for both entries. The value that is itself in single quotes gets
  // double quotes around it, so that its own quotes survive reading.
  EXPECT_EQ(now.mid(kOldLog.size()),
            "[15.03.2024]\r\n10:20:30 : ALI=bugün\r\n10:20:30 : ALI (2)=\"'tırnaklı'\"\r\n");
  EXPECT_EQ(inode(), before);  // the same file, not a new one put in its place
  EXPECT_EQ(logged("10:20:30 : ALI (2)"), "'tırnaklı'");
  IniFile ini(logPath());
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("14.03.2024", "09:00:00 : ALI"), "eski kayıt");
}

// A full disk costs the new entry only, and says so.
TEST_F(ErrorRoute, FullDiskKeepsTheOldLogAndSaysSo) {
  ASSERT_TRUE(QDir().mkpath(home.file("Errors")));
  {
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kOldLog);
  }
  StatusBarProbe fmain;
  // One round allows nothing to be written and the other a little. In both the file must end with
  // its old bytes, so no half-written header or entry may stay behind.
  for (qint64 after : {0, 12}) {
    SCOPED_TRACE(after);
    SafeFile::failWritesAfter(after);
    HataKaydet("yazılamayan");
    SafeFile::failWritesAfter(-1);
    EXPECT_EQ(fileBytes(logPath()), kOldLog);
    EXPECT_EQ(fmain.panel(0), QStringLiteral("Disk dolu: %1 yazılamadı").arg(logPath()));
  }
  // Hidden files are listed too, so a leftover temporary file would show.
  EXPECT_EQ(QDir(home.file("Errors")).entryList(QDir::Files | QDir::Hidden), QStringList{"ErrorLog.Txt"});

  // This style starts the test program again for the child instead of only forking, which is the
  // dependable way once threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The size limit is set in the child only, so the test process can go on writing. The pattern is
  // matched against the child's standard error.
  EXPECT_EXIT(logWithFileSizeLimit(logPath()), ::testing::ExitedWithCode(0), "Disk dolu: .*ErrorLog.Txt yazılamadı");
  EXPECT_EQ(fileBytes(logPath()), kOldLog);
}

TEST_F(ErrorRoute, LogAndItsFolderAreTheOwners) {
  // With a umask of 0 nothing is masked out, so the modes checked below come from the logging code
  // itself and not from the user's environment.
  const mode_t old = ::umask(0);
  HataKaydet("ilk");
  ::umask(old);
  auto mode = [](const QString& f) {
    struct stat st {};
    return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
  };
  EXPECT_EQ(mode(logPath()), 0600);
  EXPECT_EQ(mode(home.file("Errors")), 0700);
}
