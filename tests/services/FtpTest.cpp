// The FTP transfer of report files against a real FTP server on loopback (pyftpdlib, a
// user with a password on a temporary root), the dialogs answered by the scripted host:
// lists, the default folder, kept copies, a missing file, the 21st entry, a wrong
// password that shows nowhere, uploads with their kept copy and a failing file, folder
// downloads with a hostile listing, time-outs and no connection.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "core/config/Config.h"
#include "core/dialogs/LoadingForm.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/security/GizliAyarlar.h"
#include "core/security/OperationPasswords.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "services/ftp/FtpAktarim.h"
#include "services/ftp/FtpIstemcisi.h"
#include "services/ftp/FtpYollari.h"
#include "services/ftp/InternetBaglantisi.h"
#include "services/ftp/StdFtp.h"
#include "tests/support/TempHome.h"
#include "tests/support/KaynakKlasoru.h"
#include "tests/support/KimlikDegerleri.h"

namespace {

// The one login that passes: the server is started with this pair by default, and SetUp() stores
// the same pair in the settings. A test that wants a refusal stores another password through
// ayarla().
const char* kUser = "gisemo";
const char* kPassword = "Gz-7141kX";

// pyftpdlib on 127.0.0.1 with a port of its choosing; stopped with the test.
class FtpSunucusu {
 public:
  // Adds one script option for each flag that is set, then blocks until the script prints a line.
  // If nothing comes within 30 seconds port_ stays 0, so a test asserts on port() before it uses a
  // server it started.
  explicit FtpSunucusu(bool evil = false, bool slow = false, bool echo = false,
                       const QString& password = QString::fromLatin1(kPassword), int rate = 0) {
    // The log gets a directory of its own, so that it is neither served by the server nor counted
    // by names().
    log_ = logDir_.path() + QStringLiteral("/ftp.log");
    QStringList args = {(KaynakKlasoru() + QStringLiteral("/tests/support/ftp_server.py")),
                        QStringLiteral("--root"), root_.path(), QStringLiteral("--user"), QString::fromLatin1(kUser),
                        QStringLiteral("--password"), password, QStringLiteral("--log"), log_};
    if (evil) args << QStringLiteral("--evil");
    if (slow) args << QStringLiteral("--slow");
    if (echo) args << QStringLiteral("--echo");
    // A rate of 0 leaves the option out. With 2000, as in the trickle test, 24 KiB needs 24576 /
    // 2000, about twelve seconds.
    if (rate > 0) args << QStringLiteral("--rate") << QString::number(rate);
    p_.start(QStringLiteral("/usr/bin/python3"), args);
    // The first line the script prints is its port number. Text that is no number gives 0 from
    // toUShort(), the same value as a failed start.
    if (p_.waitForReadyRead(30000)) port_ = QString::fromLatin1(p_.readLine()).trimmed().toUShort();
  }
  // The process is killed and waited for before the members are destroyed, so it no longer holds
  // files when the two temporary directories are removed.
  ~FtpSunucusu() {
    p_.kill();
    p_.waitForFinished();
  }
  quint16 port() const { return port_; }
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  QString path(const QString& rel) const { return root_.path() + QLatin1Char('/') + rel; }
  // Writes straight to the server's disk, past the FTP protocol, so preparing files adds no login
  // to the log. Parent folders are made first: "GISEMODesen/alt/b.txt" needs two of them.
  void put(const QString& rel, const QByteArray& data) const {
    QDir().mkpath(QFileInfo(path(rel)).absolutePath());
    QFile f(path(rel));
    f.open(QIODevice::WriteOnly);
    f.write(data);
  }
  // The marker keeps a file that isn't there apart from one that is there but empty.
  QByteArray get(const QString& rel) const {
    QFile f(path(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Read afresh at each call, since the server goes on writing; a null string when the log can't
  // be opened.
  QString log() const {
    QFile f(log_);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Counted over the whole life of this server, not since the last call. A test with two uploads
  // therefore expects 2 at its end.
  int logins() const { return log().count(QStringLiteral("logged in")); }
  QStringList names(const QString& rel) const { return QDir(path(rel)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

 private:
  QTemporaryDir root_;
  QTemporaryDir logDir_;
  QString log_;
  QProcess p_;
  quint16 port_ = 0;
};

// Same marker as FtpSunucusu::get(), for files on the local side. Comparing it with the expected
// bytes fails with a readable text instead of an empty one.
QByteArray dosya(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The local counterpart of put(): makes the parent folders and replaces what the file held.
void yaz(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(data);
}

// Everything fd 2 received while fn ran.
QByteArray stderrOf(const std::function<void()>& fn) {
  // The redirection is made on the descriptor and not on a stream object, so it also catches what
  // libraries write to standard error by themselves.
  QTemporaryFile t;
  t.open();
  // Text buffered before the call must go to the real stderr, or it would turn up in the captured
  // part.
  fflush(stderr);
  const int saved = dup(2);
  dup2(t.handle(), 2);
  fn();
  // What fn left in the buffer has to reach the file before descriptor 2 is switched back.
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  // The duplicated descriptor shares its offset with the file, and that stands behind the last
  // byte written. Without the rewind the read would find nothing.
  t.seek(0);
  return t.readAll();
}

// Each test gets a home, a data module, a scripted dialog host and a server of its own. SetUp()
// stores the server's address and login in the settings; a test that needs another peer starts one
// and calls ayarla() again.
class FtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DataModuleCreate();
    ASSERT_NE(server.port(), 0) << "pyftpdlib did not start";
    ayarla(server.host(), QString::fromLatin1(kPassword));
    // The time-out is one value for the whole process, handed out by reference. It is kept here
    // because two tests lower it to 1000 ms, and TearDown() puts it back for the tests that
    // follow.
    keptTimeout_ = FtpIstemcisi::ZamanAsimiMs();
    // Boxes without a scripted answer are answered with OK, so the question before a transfer
    // doesn't stop a test. Answers queued with host.answer() are for single boxes.
    host.setDefaultResult(TFConfirmMsgForm::mrOk);
  }
  void TearDown() override {
    // The download window outlives its routine, which is what lets the tests read its memos
    // afterwards. It has to be removed here so that the next test doesn't find it through Acik().
    if (TFStdFtp* w = TFStdFtp::Acik()) delete w;
    FtpIstemcisi::ZamanAsimiMs() = keptTimeout_;
    // Takes back a forced connection state, also when a test ended early at an ASSERT.
    InternetBaglantisiZorla(std::nullopt);
  }
  // Points the settings at a server. The user name is the same in every case; host and password
  // vary, and the password goes through its own writing routine.
  void ayarla(const QString& h, const QString& password) {
    ConfigYaz(QString::fromLatin1(FtpAyarBolumu), QStringLiteral("host II"), h);
    ConfigYaz(QString::fromLatin1(FtpAyarBolumu), QStringLiteral("username II"), QString::fromLatin1(kUser));
    KimlikAyariYaz(QString::fromLatin1(FtpAyarBolumu), QString::fromLatin1(FtpSifreAyari), password);
  }
  // The download window's memos and status.
  QString geldi() const { return TFStdFtp::Acik() ? TFStdFtp::Acik()->mmGeldi->toPlainText() : QString(); }
  // Empty when no window is open, like geldi(), so a test fails on its comparison and doesn't
  // crash on a null window.
  QString gelmedi() const { return TFStdFtp::Acik() ? TFStdFtp::Acik()->mmGelmedi->toPlainText() : QString(); }
  QString home_(const QString& rel) const { return home.file(rel); }

  // Declared first, hence built before the data module, the dialog host and the server, and
  // destroyed after them.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  FtpSunucusu server;
  int keptTimeout_ = 0;
};

}  // namespace

// Checks the path rules by themselves, without a server or a window. The transfer tests below rely
// on them for the folder names they prepare.
TEST(FtpYollari, ListsBasesAndNames) {
  // A closing ";" gives no empty last entry.
  EXPECT_EQ(FtpListesiniAyir("A.fr3;B.fr3;"), QStringList({"A.fr3", "B.fr3"}));
  EXPECT_EQ(FtpListesiniAyir(";;A.fr3"), QStringList({"A.fr3"}));
  // 4 + 180 + 4 = 188 characters: a long entry comes back whole and the one after it isn't lost.
  const QString longEntry = QStringLiteral("RPR\\") + QString(180, QLatin1Char('x')) + QStringLiteral(".rpr");
  EXPECT_EQ(FtpListesiniAyir(longEntry + ";B"), QStringList({longEntry, "B"}));
  QStringList many;
  // 25 entries go in and 25 come out; splitting sets no upper count.
  for (int i = 1; i <= 25; ++i) many << QStringLiteral("F%1.fr3").arg(i);
  EXPECT_EQ(FtpListesiniAyir(many.join(';')), many);

  // The remote base depends on module and program together: module 1 gives two different bases for
  // two programs. Module 0 gives "GISEMO" without a slash, so base and folder run together as
  // "GISEMOFR3", the name the transfer tests use on the server.
  const struct {
    int modul;
    const char* program;
    const char* base;
  } bases[] = {{1, "GISEMO", "NorvaneV4/"},        {4, "GISEMO", "Pelora/Pelora/"},
               {8, "GISEMO", "Pelora/Pelora/"},    {16, "GISEMO", "QUVELv4/QUVELv4/"},
               {128, "GISEMO", "Personel/Personel/"}, {0, "GISEMO", "GISEMO"},
               {1, "TEKNIK", "VoruzoRuziru/VoruzoRuziru/"}};
  for (const auto& b : bases) EXPECT_EQ(FtpUzakTaban(b.modul, b.program), b.base) << b.modul << b.program;

  // The folder part keeps its closing backslash, so folder and name can be joined as they are.
  EXPECT_EQ(FtpGirdiyiAyir("FR3\\A.fr3").folder, "FR3\\");
  EXPECT_EQ(FtpGirdiyiAyir("FR3\\A.fr3").name, "A.fr3");
  // An entry without a folder takes the default one, and the missing backslash is added.
  EXPECT_EQ(FtpGirdiKlasoru(FtpGirdiyiAyir("A.fr3"), "RPR"), "RPR\\");
  // Day, month, year, two underscores, then the time, each part padded to two digits: 5 March
  // 2026, 07:08:09.
  EXPECT_EQ(FtpYedekEki(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9))), "_05_03_2026__07_08_09");
  // A name must be one plain path part. Refused are the empty name, the two dot names, both kinds
  // of separator, an absolute path and a drive letter.
  for (const char* bad : {"", ".", "..", "../evil", "a/b", "a\\b", "/abs", "C:x"}) EXPECT_FALSE(FtpGuvenliAd(bad)) << bad;
  EXPECT_TRUE(FtpGuvenliAd("SIL_A.fr3_05_03_2026__07_08_09"));
  // In a relative path one ".." anywhere is enough to refuse it, while a nested folder, as in the
  // next check, is accepted.
  EXPECT_FALSE(FtpGuvenliGoreliYol("FR3\\..\\..\\x"));
  EXPECT_TRUE(FtpGuvenliGoreliYol("FR3\\alt\\A.fr3"));
}

// Runs several downloads in one home to follow a file's life: fetched, replaced with the earlier
// copy kept, skipped, declined. Local files are removed in between, so that a file found later
// must come from the latest call.
TEST_F(FtpTest, ListedFilesTheDefaultFolderKeptCopiesAndOneLogin) {
  server.put("GISEMOFR3/A.fr3", "aaa");
  server.put("GISEMOFR3/B.fr3", "bbb");
  server.put("GISEMOFR3/C.fr3", "ccc");
  // The SIL_ prefix marks a copy set aside on the server. It is put there so that asking for it by
  // name, further down, can show that it is passed over.
  server.put("GISEMOFR3/SIL_X.fr3", "old");
  yaz(home_("FR3/B.fr3"), "earlier B");

  EXPECT_TRUE(Later().FtpDosyaIndir("FR3\\A.fr3;FR3\\B.fr3;")) << gelmedi().toStdString();
  EXPECT_EQ(dosya(home_("FR3/A.fr3")), "aaa");
  EXPECT_EQ(dosya(home_("FR3/B.fr3")), "bbb");
  // The earlier file is kept under a dated name; no temporary file stays.
  const QStringList kept = QDir(home_("FR3")).entryList({"B.fr3_*"});
  // An ASSERT, as kept[0] is read next.
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(dosya(home_("FR3/") + kept[0]), "earlier B");
  EXPECT_TRUE(QDir(home_("FR3")).entryList({"temp_*"}).isEmpty());
  EXPECT_EQ(geldi().count(QStringLiteral(" dosyasi indirildi.")), 2) << geldi().toStdString();
  EXPECT_EQ(TFStdFtp::Acik()->DurumMetni(), "Aktarım Bitti");
  EXPECT_TRUE(TFStdFtp::Acik()->btnKapat->isVisibleTo(TFStdFtp::Acik()));
  // Two files, one login: the connection is kept for the whole list.
  EXPECT_EQ(server.logins(), 1) << server.log().toStdString();
  EXPECT_TRUE(host.texts().value(0).startsWith("ftp sitesinden dosyalar indirilecek. Emin misiniz?"));

  // Two leading ";" and one name; an entry without a folder takes the default one on both
  // sides; a kept copy on the site is never fetched.
  QFile::remove(home_("FR3/A.fr3"));
  EXPECT_TRUE(FtpDosyaIndir(";;FR3\\A.fr3"));
  EXPECT_EQ(dosya(home_("FR3/A.fr3")), "aaa");
  EXPECT_TRUE(FtpDosyaIndir("C.fr3", "FR3"));
  EXPECT_EQ(dosya(home_("FR3/C.fr3")), "ccc");
  // Passing over a kept copy counts as success, so the result is true although no file arrives.
  EXPECT_TRUE(FtpDosyaIndir("FR3\\SIL_X.fr3"));
  EXPECT_FALSE(QFile::exists(home_("FR3/SIL_X.fr3")));

  // "No" moves nothing and answers true.
  host.answer(TFConfirmMsgForm::mrNo);
  QFile::remove(home_("FR3/A.fr3"));
  EXPECT_TRUE(FtpDosyaIndir("FR3\\A.fr3"));
  EXPECT_FALSE(QFile::exists(home_("FR3/A.fr3")));
}

// For each pair, c.stored is what the setting holds and c.sent what the server expects. A login
// succeeds just when the client turns the first into the second.
TEST_F(FtpTest, TheStoredPasswordOfEachFormLogsIn) {
  for (const KimlikDegeri& c : KimlikDegerleri()) {
    SCOPED_TRACE(c.stored.toStdString());
    FtpSunucusu peer(false, false, false, c.sent);
    ASSERT_NE(peer.port(), 0);
    peer.put("GISEMOFR3/A.fr3", "aaa");
    ConfigYaz(QString::fromLatin1(FtpAyarBolumu), QStringLiteral("host II"), peer.host());
    // Written directly and not through ayarla(), so that the test itself decides in which form the
    // password is stored.
    ConfigYaz(QString::fromLatin1(FtpAyarBolumu), QString::fromLatin1(FtpSifreAyari), c.stored);
    // The file of the previous round would otherwise satisfy the check on the content.
    QFile::remove(home_("FR3/A.fr3"));
    EXPECT_TRUE(FtpDosyaIndir("FR3\\A.fr3")) << gelmedi().toStdString();
    EXPECT_EQ(peer.logins(), 1) << peer.log().toStdString();
    EXPECT_EQ(dosya(home_("FR3/A.fr3")), "aaa") << gelmedi().toStdString();
    // The window goes after each round, so that the memos read in the next belong to that round.
    if (TFStdFtp* w = TFStdFtp::Acik()) delete w;
  }
}

// 21 files that exist and one that doesn't, in a single call. The missing one stands last and must
// not spoil the result of the others or the local file of the same name.
TEST_F(FtpTest, AMissingRemoteFileLeavesTheLocalOneAndEveryEntryIsTaken) {
  yaz(home_("RPR/Yok.rpr"), "keep me\r\n");
  QStringList list;
  for (int i = 1; i <= 21; ++i) {
    // Each file holds its own number, so the content "21" proves that the last existing entry was
    // fetched and not mixed up with another.
    server.put(QStringLiteral("GISEMORPR/R%1.rpr").arg(i), QByteArray::number(i));
    list << QStringLiteral("RPR\\R%1.rpr").arg(i);
  }
  list << "RPR\\Yok.rpr";
  // One failed entry makes the whole call false, even with 21 files delivered.
  EXPECT_FALSE(FtpDosyaIndir(list.join(';')));
  EXPECT_EQ(dosya(home_("RPR/Yok.rpr")), "keep me\r\n");
  EXPECT_TRUE(QDir(home_("RPR")).entryList({"temp_*"}).isEmpty());
  // No dated copy: the earlier file isn't set aside when no new one has arrived.
  EXPECT_EQ(QDir(home_("RPR")).entryList({"Yok.rpr_*"}).size(), 0);
  EXPECT_TRUE(gelmedi().contains("Yok.rpr alınamadı..Nedeni: FTP sitesinde bu dosya yok")) << gelmedi().toStdString();
  EXPECT_EQ(dosya(home_("RPR/R21.rpr")), "21");
  EXPECT_EQ(geldi().count(QStringLiteral(" dosyasi indirildi.")), 21);
  EXPECT_EQ(server.logins(), 1);
}

TEST_F(FtpTest, AWrongPasswordFailsAndShowsNowhere) {
  server.put("GISEMOFR3/A.fr3", "aaa");
  const QString wrong = QStringLiteral("Yanlis-Parola-99");
  ayarla(server.host(), wrong);
  // Starts as true, so that the false checked below must come from the call.
  bool result = true;
  const QByteArray err = stderrOf([&] { result = FtpDosyaIndir("FR3\\A.fr3"); });
  EXPECT_FALSE(result);
  EXPECT_TRUE(gelmedi().startsWith("FTP ye bağlanılamadı....Nedeni: ")) << gelmedi().toStdString();
  EXPECT_EQ(TFStdFtp::Acik()->DurumMetni(), "FTP ye bağlanılamadı");
  EXPECT_FALSE(QFile::exists(home_("FR3/A.fr3")));
  const QString errorLog = QString::fromUtf8(dosya(home_("Errors/ErrorLog.Txt")));
  // The places where a text could come out: both memos, the status and its label, the boxes shown,
  // the error log and standard error. If no error log was written, its marker text is searched
  // instead.
  for (const QString& seen : {geldi(), gelmedi(), TFStdFtp::Acik()->DurumMetni(), TFStdFtp::Acik()->lblStatus->text(),
                              host.texts().join('|'), errorLog, QString::fromUtf8(err)})
    EXPECT_FALSE(seen.contains(wrong)) << seen.toStdString();
}

// A server that quotes the password it got, encoded, then plainly where a cut of its long
// line falls: no form and no piece of it reaches a memo, the status, a box or a log.
TEST_F(FtpTest, AServerQuotingThePasswordShowsItNowhere) {
  // The third flag makes this server quote the password in its answers; the fixture's own server
  // isn't used here.
  FtpSunucusu echo(false, false, true);
  ASSERT_NE(echo.port(), 0) << "pyftpdlib did not start";
  // Holds characters that percent-encoding changes, so that the plain and the encoded form differ
  // and each needs its own search.
  const QString wrong = QStringLiteral("Echo+Parola/4711&x");
  // In order: the plain text, the percent-encoded one, user and password joined by a colon in
  // Base64, and the opening six characters, which catch a quote that was cut off.
  const QStringList forms = {wrong, QString::fromLatin1(QUrl::toPercentEncoding(wrong)),
                             QString::fromLatin1((QByteArray(kUser) + ':' + wrong.toUtf8()).toBase64()),
                             QStringLiteral("Echo+P")};
  // The second round runs with the window of the first still open, so the masking is also checked
  // on a window that has been used before.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ayarla(echo.host(), wrong);
    host.clear();
    bool result = true;
    const QByteArray err = stderrOf([&] { result = FtpDosyaIndir("FR3\\A.fr3"); });
    EXPECT_FALSE(result);
    ASSERT_TRUE(TFStdFtp::Acik());
    // The mask must be there: it shows that the server's answer was displayed with the password
    // replaced, and not that the answer was dropped.
    EXPECT_TRUE(gelmedi().contains("*****")) << gelmedi().toStdString();
    const QString errorLog = QString::fromUtf8(dosya(home_("Errors/ErrorLog.Txt")));
    for (const QString& seen : {geldi(), gelmedi(), TFStdFtp::Acik()->DurumMetni(), TFStdFtp::Acik()->lblStatus->text(),
                                host.texts().join('|'), errorLog, QString::fromUtf8(err)})
      for (const QString& form : forms) EXPECT_FALSE(seen.contains(form)) << seen.toStdString();
  }
}

// The first upload meets an empty server, the second a file of the same name and a list with an
// entry that doesn't exist locally.
TEST_F(FtpTest, UploadMakesTheFolderKeepsTheEarlierFileAndCountsFailures) {
  yaz(home_("FR3/U.fr3"), "first");
  EXPECT_TRUE(FtpDosyaYukle("FR3\\U.fr3"));
  EXPECT_EQ(server.get("GISEMOFR3/U.fr3"), "first");
  EXPECT_TRUE(host.texts().contains("Dosyalar başarı ile yüklendi.")) << host.texts().join('|').toStdString();
  EXPECT_EQ(TFStdFtp::Acik(), nullptr) << "the upload window goes with its routine";

  yaz(home_("FR3/U.fr3"), "second");
  host.clear();
  // Eksik.fr3 was not made in the home. U.fr3 is still sent, but the call answers false.
  EXPECT_FALSE(FtpDosyaYukle("FR3\\U.fr3;FR3\\Eksik.fr3"));
  EXPECT_EQ(server.get("GISEMOFR3/U.fr3"), "second");
  QStringList kept;
  // The earlier server file was renamed with the SIL_ prefix and a date. The time in the name
  // isn't known here, so the prefix is searched for.
  for (const QString& n : server.names("GISEMOFR3"))
    if (n.startsWith("SIL_U.fr3_")) kept << n;
  ASSERT_EQ(kept.size(), 1) << server.names("GISEMOFR3").join(',').toStdString();
  EXPECT_EQ(server.get("GISEMOFR3/" + kept[0]), "first");
  // One of two files went up, yet the success message is withheld; the count of failures takes its
  // place.
  EXPECT_FALSE(host.texts().contains("Dosyalar başarı ile yüklendi."));
  EXPECT_TRUE(host.texts().join('|').contains("1 dosya yüklenemedi.")) << host.texts().join('|').toStdString();
  // One login for each of the two calls.
  EXPECT_EQ(server.logins(), 2);
}

// The first half copies a folder with a subfolder, the second lists names that would lead out of
// the target. In both the remote folder is the base and the given name run together: "Desen" is
// "GISEMODesen".
TEST_F(FtpTest, FolderDownloadsTwoLevelsAndRefusesHostileNames) {
  server.put("GISEMODesen/a.txt", "A");
  server.put("GISEMODesen/alt/b.txt", "B");
  // Unlike the download of single files, a folder download takes the SIL_ files along.
  server.put("GISEMODesen/alt/SIL_c.txt", "C");
  EXPECT_TRUE(Later().FtpDizinIndir("Desen", "Yerel"));
  EXPECT_EQ(dosya(home_("Yerel/a.txt")), "A");
  EXPECT_EQ(dosya(home_("Yerel/alt/b.txt")), "B");
  EXPECT_EQ(dosya(home_("Yerel/alt/SIL_c.txt")), "C");
  EXPECT_EQ(TFStdFtp::Acik(), nullptr);

  // A server listing "../evil", "a\b" and "/abs": nothing is written outside the folder.
  FtpSunucusu evil(true);
  ASSERT_NE(evil.port(), 0);
  evil.put("GISEMODesen/a.txt", "A");
  // This is the file "../evil" points to as seen from GISEMODesen. The next line puts one with the
  // harmless name "evil" inside the folder, which must still arrive.
  evil.put("evil", "EVIL");
  evil.put("GISEMODesen/evil", "EVIL");
  ayarla(evil.host(), QString::fromLatin1(kPassword));
  host.clear();
  // The refused names count as failures, though the harmless files are saved.
  EXPECT_FALSE(FtpDizinIndir("Desen", "Yerel2"));
  EXPECT_EQ(dosya(home_("Yerel2/a.txt")), "A");
  EXPECT_EQ(dosya(home_("Yerel2/evil")), "EVIL");
  // Joined to the target Yerel2, "../evil" would land here, directly in the home.
  EXPECT_FALSE(QFile::exists(home_("evil")));
  EXPECT_FALSE(QFile::exists(home_("abs")));
  EXPECT_FALSE(QFile::exists(home_("Yerel2/a\\b")));
  EXPECT_FALSE(QFile::exists("/abs"));
  // One message for each of the three refused names, so none is dropped silently.
  EXPECT_EQ(host.texts().join('|').count(QStringLiteral("geçersiz dosya adı")), 3) << host.texts().join('|').toStdString();
}

// Four ways to fail before any login, run one after the other against the same home. The fixture's
// server has to show no login after any of them.
TEST_F(FtpTest, SilentHostsNoConnectionAnEmptyHostAndRequiredTls) {
  // A listener that never greets: the connection fails at the time-out.
  QTcpServer silent;
  // The system completes the connection for a listening socket even if nobody accepts it, so the
  // client connects and then waits for a greeting.
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  FtpIstemcisi::ZamanAsimiMs() = 1000;
  ayarla(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), QString::fromLatin1(kPassword));
  EXPECT_FALSE(FtpDosyaIndir("FR3\\A.fr3"));
  EXPECT_TRUE(gelmedi().startsWith("FTP ye bağlanılamadı....Nedeni: ")) << gelmedi().toStdString();

  // No connection: told, nothing sent.
  ayarla(server.host(), QString::fromLatin1(kPassword));
  InternetBaglantisiZorla(false);
  host.clear();
  EXPECT_FALSE(FtpDosyaYukle("FR3\\A.fr3"));
  EXPECT_TRUE(host.texts().contains("Internet bağlantısı yok.")) << host.texts().join('|').toStdString();
  EXPECT_TRUE(host.texts().contains("ftp sitesine bağlanılamadı."));
  // Ends the forced state, since the cases below must fail for their own reasons.
  InternetBaglantisiZorla(std::nullopt);
  EXPECT_EQ(server.logins(), 0);

  // No host set: said so, no connection tried.
  ayarla(QString(), QString::fromLatin1(kPassword));
  EXPECT_FALSE(FtpDosyaIndir("FR3\\A.fr3"));
  EXPECT_TRUE(gelmedi().contains("FTP sunucusu ayarlanmamış")) << gelmedi().toStdString();

  // TLS required against a server without it: refused before the password goes out.
  ayarla(server.host(), QString::fromLatin1(kPassword));
  ConfigYaz(QString::fromLatin1(FtpAyarBolumu), QStringLiteral("TLS Zorunlu"), QStringLiteral("1"));
  server.put("GISEMOFR3/A.fr3", "aaa");
  EXPECT_FALSE(FtpDosyaIndir("FR3\\A.fr3"));
  EXPECT_FALSE(QFile::exists(home_("FR3/A.fr3")));
  EXPECT_EQ(server.logins(), 0);
  // The log shows more than the missing login: the PASS command itself was not received.
  EXPECT_FALSE(server.log().contains("PASS")) << server.log().toStdString();
}

TEST_F(FtpTest, ClosingDuringATransferAsksThenCancelsIt) {
  FtpSunucusu slow(false, true);
  ASSERT_NE(slow.port(), 0);
  // At the pace given in the test of the second routine, 160 KiB in five seconds, 4 MiB would take
  // about 128 seconds. The transfer can't end before the timer has pressed the button.
  slow.put("GISEMOFR3/Buyuk.fr3", QByteArray(4 * 1024 * 1024, 'x'));
  yaz(home_("FR3/Buyuk.fr3"), "earlier");
  ayarla(slow.host(), QString::fromLatin1(kPassword));
  // The window's close button pressed once bytes are moving.
  bool closed = false;
  QTimer poll;
  poll.setInterval(20);
  // FtpDosyaIndir() returns when the transfer is over, so the button has to be pressed from a
  // timer that fires while the routine handles events.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TFStdFtp* w = TFStdFtp::Acik();
    if (closed || !w || !w->Calisiyor() || w->Istemci().aktarilan == 0) return;
    // Set before close(), which brings up a question; a tick arriving meanwhile must not close the
    // window again.
    closed = true;
    w->close();
  });
  poll.start();
  // The answers are used in the order in which the boxes come up.
  host.answer(TFConfirmMsgForm::mrOk);  // download?
  host.answer(TFConfirmMsgForm::mrOk);  // stop the transfer?
  EXPECT_FALSE(FtpDosyaIndir("FR3\\Buyuk.fr3"));
  poll.stop();
  // If the timer never found a running transfer, the checks below would say nothing about closing.
  ASSERT_TRUE(closed);
  EXPECT_TRUE(host.texts().contains("Aktarım sürüyor. Durdurulsun mu?")) << host.texts().join('|').toStdString();
  EXPECT_EQ(dosya(home_("FR3/Buyuk.fr3")), "earlier");
  EXPECT_TRUE(QDir(home_("FR3")).entryList({"temp_*", "Buyuk.fr3_*"}).isEmpty());
  // Closed once the transfer has ended.
  for (int i = 0; i < 5 && TFStdFtp::Acik(); ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(TFStdFtp::Acik(), nullptr);
}

// Escape on the loading form stops the run: the file that came stays, the one under way
// leaves no half file and the earlier copy as it was, and nothing after it is fetched.
TEST_F(FtpTest, EscapeOnTheLoadingFormStopsTheRunAndKeepsWhatCame) {
  FtpSunucusu slow(false, true);
  ASSERT_NE(slow.port(), 0);
  // A small file first, a large one that is still running when Escape comes, and a third that must
  // not be reached.
  slow.put("GISEMOFR3/A.fr3", "aaa");
  slow.put("GISEMOFR3/Buyuk.fr3", QByteArray(4 * 1024 * 1024, 'x'));
  slow.put("GISEMOFR3/C.fr3", "ccc");
  yaz(home_("FR3/Buyuk.fr3"), "earlier");
  ayarla(slow.host(), QString::fromLatin1(kPassword));
  bool stopped = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TFStdFtp* w = TFStdFtp::Acik();
    TFLoadingForm* f = TFLoadingForm::Current();
    if (stopped || !w || !f || !f->Is() || w->Istemci().aktarilan == 0) return;
    // Bytes may already be counted for the first file. Waiting until it lies in place makes sure
    // that Escape hits the second one.
    if (!QFileInfo::exists(home_("FR3/A.fr3"))) return;
    stopped = true;
    QTest::keyClick(f, Qt::Key_Escape);
  });
  poll.start();
  QElapsedTimer took;
  took.start();
  EXPECT_FALSE(Later().FtpDosyaIndir("FR3\\A.fr3;FR3\\Buyuk.fr3;FR3\\C.fr3;"));
  poll.stop();
  ASSERT_TRUE(stopped);
  // Well below the 128 seconds or so that the large file would need at the server's pace, so the
  // run was really cut short.
  EXPECT_LT(took.elapsed(), 30000);
  EXPECT_EQ(dosya(home_("FR3/A.fr3")), "aaa");
  EXPECT_EQ(dosya(home_("FR3/Buyuk.fr3")), "earlier");
  EXPECT_FALSE(QFile::exists(home_("FR3/C.fr3")));
  EXPECT_TRUE(QDir(home_("FR3")).entryList({"temp_*", "Buyuk.fr3_*"}).isEmpty());
  EXPECT_EQ(TFLoadingForm::Current(), nullptr);
}

TEST_F(FtpTest, WithoutItsPasswordARoutineRaises) {
  SifreAyariYaz(QStringLiteral("İnternetten Güncelleme Şifreniz"), QStringLiteral("1234"));
  // Replaces the OK of SetUp(): the box asking for the password is now dismissed.
  host.setDefaultResult(QDialog::Rejected);
  // Turns a raised error into its message, and a call that returns normally into a marker, so both
  // can be compared as text.
  const auto raised = [](const std::function<void()>& fn) {
    try {
      fn();
    } catch (const EError& e) {
      return e.message();
    }
    return QStringLiteral("<nothing raised>");
  };
  // Each routine names its own missing right in the message, and both stop before the server is
  // contacted.
  EXPECT_EQ(raised([] { FtpDosyaIndir("FR3\\A.fr3"); }), "Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.");
  EXPECT_EQ(raised([] { FtpDizinIndir("Desen", "Yerel"); }), "Dizin Indirme Yetkiniz Sistemde Bulunamadı.");
  EXPECT_EQ(server.logins(), 0);
}

// A second routine while a transfer runs (another window, the runner) is refused with a
// message and leaves the running transfer alone; so is anything that would touch the
// client's handle from another thread.
TEST_F(FtpTest, ASecondRoutineWhileATransferRunsIsRefusedAndTheFirstCompletes) {
  FtpSunucusu slow(false, true);
  ASSERT_NE(slow.port(), 0);
  // Long enough for the second calls to fall into the transfer, short enough for it to be waited
  // out.
  const QByteArray big(160 * 1024, 'y');  // five seconds at the server's pace
  slow.put("GISEMOFR3/Buyuk.fr3", big);
  slow.put("GISEMOFR3/B.fr3", "bbb");
  ayarla(slow.host(), QString::fromLatin1(kPassword));
  QStringList refusals;
  bool tried = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TFStdFtp* w = TFStdFtp::Acik();
    if (tried || !w || !w->Calisiyor() || w->Istemci().aktarilan == 0) return;
    // Set before the calls below, so that a tick during one of them doesn't start the attempts
    // again.
    tried = true;
    for (const auto& second : std::vector<std::function<bool()>>{[] { return FtpDosyaIndir("FR3\\B.fr3"); },
                                                                 [] { return FtpDizinIndir("FR3", "Yerel"); }}) {
      // The error is caught inside the slot, because an exception must not travel through Qt's
      // event handling. The texts are collected and compared after the transfer.
      try {
        second();
        refusals << QStringLiteral("<not refused>");
      } catch (const EError& e) {
        refusals << e.message();
      }
    }
  });
  poll.start();
  EXPECT_TRUE(FtpDosyaIndir("FR3\\Buyuk.fr3")) << gelmedi().toStdString();
  poll.stop();
  ASSERT_TRUE(tried);
  EXPECT_EQ(refusals, QStringList(2, "Bir FTP aktarımı sürüyor. Lütfen bitmesini bekleyiniz."));
  EXPECT_EQ(dosya(home_("FR3/Buyuk.fr3")), big);
  EXPECT_FALSE(QFile::exists(home_("FR3/B.fr3")));
  EXPECT_FALSE(QFile::exists(home_("Yerel")));
  // The refused calls opened no connection of their own.
  EXPECT_EQ(slow.logins(), 1) << slow.log().toStdString();

  // The client itself: while a call runs on a worker, a new setting or a close is refused
  // and the running download ends whole.
  FtpIstemcisi c;
  FtpBaglantiAyarlari s;
  s.host = slow.host();
  s.user = QString::fromLatin1(kUser);
  s.password = QString::fromLatin1(kPassword);
  QString err;
  ASSERT_TRUE(c.ayarla(s, &err)) << err.toStdString();
  const QString target = home_("istemci.fr3");
  bool ok = false;
  QString workerErr;
  // The worker uses c, target, ok and workerErr by reference; they stay valid because join() comes
  // before the end of the test.
  std::thread worker([&] { ok = c.indir("GISEMOFR3/Buyuk.fr3", target, &workerErr); });
  QElapsedTimer waited;
  waited.start();
  while (c.aktarilan == 0 && waited.elapsed() < 20000) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  QString refused;
  // From here to join() the checks are EXPECT and not ASSERT: leaving the test with the thread
  // still joinable would end the whole process. This one also fails if the wait above ran out.
  EXPECT_TRUE(c.mesgul());
  EXPECT_FALSE(c.ayarla(s, &refused));
  EXPECT_EQ(refused, FtpIstemcisi::MesgulMetni());
  EXPECT_FALSE(c.kapat());
  EXPECT_FALSE(c.baglan(&refused));
  // ok and workerErr belong to the worker until it has ended, so they are read after this line.
  worker.join();
  EXPECT_TRUE(ok) << workerErr.toStdString();
  EXPECT_EQ(dosya(target), big);
}

// A server that trickles a file restarts every stall limit; the call's deadline ends it,
// names the time-out and leaves the earlier file as it was.
TEST_F(FtpTest, ATricklingServerIsEndedByTheDeadlineOfTheCall) {
  FtpSunucusu trickle(false, false, false, QString::fromLatin1(kPassword), 2000);
  ASSERT_NE(trickle.port(), 0);
  // 24576 bytes at 2000 bytes a second. Bytes keep arriving all the time, so a limit on silence
  // alone wouldn't end it.
  trickle.put("GISEMOFR3/Damla.fr3", QByteArray(24 * 1024, 'z'));  // twelve seconds at its pace
  yaz(home_("FR3/Damla.fr3"), "earlier");
  ayarla(trickle.host(), QString::fromLatin1(kPassword));
  FtpIstemcisi::ZamanAsimiMs() = 1000;
  QElapsedTimer took;
  took.start();
  EXPECT_FALSE(FtpDosyaIndir("FR3\\Damla.fr3"));
  // Less than the twelve seconds of a full transfer: the call was ended and didn't run to its
  // natural end.
  EXPECT_LT(took.elapsed(), 8000);
  // The message gives the limit in seconds, here 1000 ms as "1 sn".
  EXPECT_TRUE(gelmedi().contains("Damla.fr3 alınamadı..Nedeni: 1 sn içinde tamamlanmadı (zaman aşımı)"))
      << gelmedi().toStdString();
  EXPECT_EQ(dosya(home_("FR3/Damla.fr3")), "earlier");
  EXPECT_TRUE(QDir(home_("FR3")).entryList({"temp_*", "Damla.fr3_*"}).isEmpty());
}
