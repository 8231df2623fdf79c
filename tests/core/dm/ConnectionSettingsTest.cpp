// "Database.ini": password rules, file rights and the connection strings built from it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QRandomGenerator>
#include <QDirIterator>
#include <QFileInfo>
#include <QSqlQuery>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormOpeners.h"
#include "platform/os/FileStamp.h"
#include "platform/ui/DialogHost.h"
#include "core/dm/SDMState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/msg/ErrorRoute.h"
#include "core/util/Scrambler.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Errors.h"
#include "platform/ui/ProgramEnd.h"
#include "tests/support/TempHome.h"

namespace {

const QString kSS = QStringLiteral("SQL Server Params");
const QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

class DatabaseIni : public ::testing::Test {
 protected:
  TempHome home;

  void set(const QString& section, const QString& key, const QString& value) {
    home.setIni(section, key, value);
    ConfigHafizaTemizle();
  }
  void sqlServer(const QString& server) {
    set("Database", "SQL Server 2000", "1");
    set(kSS, "Server Name", server);
    set(kSS, "Database Name", "OTEL");
  }
  QString value(const QString& section, const QString& key) {
    IniFile f(home.file("Database.ini"));
    f.load();
    return f.readString(section, key, "<yok>");
  }
  bool has(const QString& key) {
    IniFile f(home.file("Database.ini"));
    f.load();
    return f.valueExists(kSS, key);
  }
  void reread() {
    ConfigHafizaTemizle();
    Sifre.clear();
    BaglantiAyarlariOku();
  }
};

TEST_F(DatabaseIni, NamedInstanceUsesInstallationPasswordWithoutWritingIt) {
  sqlServer("KASA1\\KAVROSQL");
  set(kSS, "Instance Pswd Encrypted", MetinKaristir("12345678"));
  BaglantiAyarlariOku();
  EXPECT_EQ(Sifre, "12345678");
  EXPECT_EQ(SifreBolumu, ";Password=12345678;Persist Security Info=True;");
  EXPECT_EQ(BaglantiCumlesi(), "Provider=SQLOLEDB;User ID=SA;Password=12345678;Persist Security Info=True;"
                               "Initial Catalog=OTEL;Data Source=KASA1\\KAVROSQL");
  EXPECT_FALSE(has("Pswd Encrypted"));
  EXPECT_FALSE(has("Numeric Pswd Encrypted"));
  EXPECT_EQ(value(kSS, "Instance Pswd Encrypted"), MetinKaristir("12345678"));
}

TEST_F(DatabaseIni, NamedInstanceWithoutInstallationPasswordConnectsWithout) {
  sqlServer("KASA1\\KAVROSQL");
  BaglantiAyarlariOku();
  EXPECT_EQ(Sifre, "");
  EXPECT_EQ(SifreBolumu, ";Persist Security Info=False;");
  EXPECT_FALSE(has("Pswd Encrypted"));
  EXPECT_FALSE(has("Numeric Pswd Encrypted"));
  EXPECT_FALSE(has("Instance Pswd Encrypted")) << "an installation setting is not written by reading it";
}

TEST_F(DatabaseIni, NamedInstanceTakesThePlainKeyAsItIs) {
  sqlServer("KASA1\\KAVROSQL");
  set(kSS, "Numeric Pswd Encrypted", "99887766");
  set(kSS, "Instance Pswd Encrypted", MetinKaristir("12345678"));
  BaglantiAyarlariOku();
  EXPECT_EQ(Sifre, "99887766");
  EXPECT_EQ(value(kSS, "Numeric Pswd Encrypted"), "99887766");
  EXPECT_FALSE(has("Pswd Encrypted"));
}

TEST_F(DatabaseIni, PlainPasswordMovesIntoTheScrambledKey) {
  sqlServer("SRV");
  const QString pw = QStringLiteral("gi;zli Şifre\"1");
  set(kSS, "Numeric Pswd Encrypted", pw);
  BaglantiAyarlariOku();
  EXPECT_EQ(Sifre, pw);
  EXPECT_EQ(value(kSS, "Pswd Encrypted"), MetinKaristir(pw));
  EXPECT_EQ(value(kSS, "Numeric Pswd Encrypted"), "") << "emptied, not left in the clear";
  reread();
  EXPECT_EQ(Sifre, pw) << "the next start reads the scrambled key";
  // The password reaches the driver whole, however many separators it holds.
  const DriverSettings ds = ConnectionString::translate(BaglantiCumlesi());
  ASSERT_EQ(ds.kind, DriverSettings::SqlServer) << ds.error.toStdString();
  EXPECT_EQ(ds.password, pw);
  EXPECT_EQ(ds.catalog, "OTEL");
}

TEST_F(DatabaseIni, ScrambledKeyWinsAndThePlainKeyIsLeftAlone) {
  sqlServer("SRV");
  set(kSS, "Pswd Encrypted", MetinKaristir("asil"));
  set(kSS, "Numeric Pswd Encrypted", "eski");
  BaglantiAyarlariOku();
  EXPECT_EQ(Sifre, "asil");
  EXPECT_EQ(value(kSS, "Numeric Pswd Encrypted"), "eski");
}

TEST_F(DatabaseIni, PasswordTheScramblerCannotWriteIsNotLost) {
  sqlServer("SRV");
  const QString pw = QStringLiteral("a\tb");  // a tab is below the scrambler's range
  set(kSS, "Numeric Pswd Encrypted", pw);
  BaglantiAyarlariOku();
  EXPECT_EQ(Sifre, pw);
  EXPECT_EQ(value(kSS, "Numeric Pswd Encrypted"), pw);
  EXPECT_EQ(value(kSS, "Pswd Encrypted"), "");
}

TEST_F(DatabaseIni, EmptyPasswordGivesNoPasswordPart) {
  sqlServer("SRV");
  BaglantiAyarlariOku();
  EXPECT_EQ(SifreBolumu, ";Persist Security Info=False;");
  EXPECT_EQ(BaglantiCumlesi(),
            "Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=OTEL;Data Source=SRV");
  EXPECT_EQ(value(kSS, "Pswd Encrypted"), "") << "default written back";
  EXPECT_FALSE(has("Numeric Pswd Encrypted")) << "no default written back";
}

TEST_F(DatabaseIni, IncompleteSettingsGiveNoString) {
  set("Database", "SQL Server 2000", "1");
  BaglantiAyarlariOku();
  EXPECT_EQ(BaglantiCumlesi(), "");
  set(kSS, "Server Name", "SRV");
  EXPECT_EQ(BaglantiCumlesi(), "") << "no database name";
  EXPECT_NE(BaglantiCumlesi("DUDEREVIDO"), "");
}

TEST_F(DatabaseIni, OnlyItsOwnerMayReadIt) {
  const QString path = home.file("Database.ini");
  ASSERT_TRUE(QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  sqlServer("SRV");
  BaglantiAyarlariOku();
  EXPECT_EQ(QFileInfo(path).permissions(), kOwnerOnly);
  // Later writes of any key keep the rights.
  set(kSS, "Numeric Pswd Encrypted", "gizli");
  BaglantiAyarlariOku();
  DatabaseIniYaz("Otel", "Yeni Anahtar", "1");
  EXPECT_EQ(value("Otel", "Yeni Anahtar"), "1");
  EXPECT_EQ(QFileInfo(path).permissions(), kOwnerOnly);
}

TEST(DatabaseIniFile, CreatedForItsOwnerOnly) {
  TempHome home(false);
  BaglantiAyarlariOku();
  const QString path = home.file("Database.ini");
  ASSERT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(QFileInfo(path).permissions(), kOwnerOnly);
  IniFile f(path);
  f.load();
  EXPECT_EQ(f.readString("Database", "SQL Server 2000"), "1");
  EXPECT_EQ(f.readString(kSS, "Login Name"), "SA");
}

TEST_F(DatabaseIni, EachConnectionOnSqlServerGetsItsDatabase) {
  sqlServer("SRV\\INST");
  set(kSS, "Login Name", "kasa");
  set(kSS, "Pswd Encrypted", MetinKaristir("pw"));
  TFSDM sdm;
  const QString head = "Provider=SQLOLEDB;User ID=kasa;Password=pw;Persist Security Info=True;Initial Catalog=";
  sdm.DBBeforeConnect(*sdm.DB);
  EXPECT_EQ(sdm.DB->ConnectionString, head + "OTEL;Data Source=SRV\\INST");
  sdm.DBSetupBeforeConnect(*sdm.DBSetup);
  EXPECT_EQ(sdm.DBSetup->ConnectionString, head + "DUDEREVIDO;Data Source=SRV\\INST");
  sdm.DBAutoLogBeforeConnect(*sdm.DBAutoLog);
  EXPECT_EQ(sdm.DBAutoLog->ConnectionString, head + "AUTOLOG;Data Source=SRV\\INST");
  const DriverSettings ds = ConnectionString::translate(sdm.DBSetup->ConnectionString, 45, 30);
  EXPECT_EQ(ds.databaseName,
            "DRIVER={FreeTDS};SERVER=SRV\\INST;DATABASE=DUDEREVIDO;UID=kasa;PWD=pw;TDS_Version=auto;"
            "ClientCharset=UTF-8;Timeout=30");

  SecilenVeritabani = "OTEL2";
  sdm.DBBeforeConnect(*sdm.DB);
  EXPECT_EQ(sdm.DB->ConnectionString, head + "OTEL2;Data Source=SRV\\INST");
  SecilenBaglantiCumlesi = "Provider=SQLOLEDB;User ID=u;Initial Catalog=X;Data Source=B";
  sdm.DBBeforeConnect(*sdm.DB);
  EXPECT_EQ(sdm.DB->ConnectionString, SecilenBaglantiCumlesi);
}

TEST_F(DatabaseIni, RemoteReportServerComesFromItsSettings) {
  TFSDM sdm;
  sdm.dbNORVANEBeforeConnect(*sdm.dbNORVANE);
  EXPECT_EQ(value("NORVANE Rapor Sunucusu", "Server Name"), "") << "the settings exist, empty";
  EXPECT_EQ(value("NORVANE Rapor Sunucusu", "Pswd Encrypted"), "");
  try {
    sdm.dbNORVANE->Open();
    ADD_FAILURE() << "opened without a host";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().contains("sunucu adı")) << e.message().toStdString();
  }

  set("NORVANE Rapor Sunucusu", "Server Name", "rapor.example.net,1444");
  set("NORVANE Rapor Sunucusu", "Database Name", "STD_REPORTS");
  set("NORVANE Rapor Sunucusu", "Login Name", "rpr");
  set("NORVANE Rapor Sunucusu", "Pswd Encrypted", MetinKaristir("r;1"));
  sdm.dbNORVANEBeforeConnect(*sdm.dbNORVANE);
  EXPECT_EQ(sdm.dbNORVANE->ConnectionString,
            "Provider=SQLOLEDB.1;Password=\"r;1\";Persist Security Info=True;User ID=rpr;"
            "Initial Catalog=STD_REPORTS;Data Source=rapor.example.net,1444");
  const DriverSettings ds = ConnectionString::translate(sdm.dbNORVANE->ConnectionString, 100, 0);
  EXPECT_EQ(ds.databaseName,
            "DRIVER={FreeTDS};SERVER=rapor.example.net;PORT=1444;DATABASE=STD_REPORTS;UID=rpr;PWD={r;1};"
            "TDS_Version=auto;ClientCharset=UTF-8");
}

// The data-source dialog stands in for missing settings; it may open DB itself. A stand-in
// registered under its class name plays it, worked by the scripted host.
class DataSourceDialog : public DatabaseIni {
 protected:
  void SetUp() override {
    set("Database", "SQL Server 2000", "1");
    FormKaydet(QStringLiteral("TFDYSec"), [] { return new QDialog; });
  }
  void TearDown() override { FormKaydet(QStringLiteral("TFDYSec"), nullptr); }
  // The dialog's work when it is shown; counts the showings.
  void onShow(std::function<void()> work) {
    host.setDefaultResult(QDialog::Rejected);
    host.answer([this, work](QDialog* d) {
      ++shown;
      EXPECT_EQ(d->objectName(), "FDYSEC");
      work();
      return int(QDialog::Accepted);
    });
  }
  ScriptedDialogHost host;
  int shown = 0;
};

TEST_F(DataSourceDialog, OpensWhenNoStringCanBeBuilt) {
  TFSDM sdm;
  onShow([&] {
    SecilenBaglantiCumlesi = "Provider=SQLite;Data Source=" + home.companyDb();
    FSDM->DB->Open();
  });
  sdm.DB->EnsureConnected();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(sdm.DB->Connected());
  EXPECT_EQ(sdm.DB->engine(), SqlEngine::Sqlite);
}

TEST_F(DataSourceDialog, SettingsLeftByTheDialogAreUsed) {
  TFSDM sdm;
  onShow([&] { DatabaseIniYaz("Database", "SQL Server 2000", "0"); });
  sdm.DB->EnsureConnected();
  EXPECT_TRUE(sdm.DB->Connected());
}

// Leaving the dialog without a source asks whether the program is to end: no brings the
// dialog back, yes ends the program with a code that says it could not work, the missing
// settings named in the error log.
TEST_F(DataSourceDialog, LeftWithoutASourceTheProgramEndsOrTheDialogComesBack) {
  TFSDM sdm;
  onShow([] {});
  host.answer(TFConfirmMsgForm::mrNo);  // "Program Kapanacaktır ; Emin misiniz ?"
  onShow([] {});
  host.answer(TFConfirmMsgForm::mrYes);
  EXPECT_THROW(sdm.DB->EnsureConnected(), EAbort);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_EQ(host.texts().filter(QString::fromUtf8("Program Kapanacaktır")).size(), 2);
  EXPECT_TRUE(ProgramEnd::requested());
  EXPECT_EQ(ProgramEnd::exitCode(), 1);
  QFile log(home.file("Errors/ErrorLog.Txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(text.contains("Server Name")) << text.toStdString();
  EXPECT_TRUE(text.contains("Database Name")) << text.toStdString();
  EXPECT_FALSE(sdm.DB->Connected());
}

QByteArray fileBytes(const QString& f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<yok>");
}

// "Database.ini" as Windows programs and people leave it: in the ANSI code page, with the
// file name in quotes, with a line of binary bytes. Each opens the database it names, and
// a write-back keeps every letter and every line it did not change.
// A settled file read again gives what it holds, also after another program rewrote it to
// the same size, or the setting the reading depends on changed.
TEST_F(DatabaseIni, ASettledFileReadAgainShowsEveryChange) {
  sqlServer("KASA1");
  set(kSS, "Login Name", "AAA");
  // Files written so far count as settled, without waiting for it.
  struct Zaman { ~Zaman() { FileStamp::PretendElapsed(0); } } zaman;
  FileStamp::PretendElapsed(3);
  BaglantiAyarlariOku();
  EXPECT_EQ(LoginAdi, "AAA");
  LoginAdi = "elsewhere";
  BaglantiAyarlariOku();
  EXPECT_EQ(LoginAdi, "AAA");
  EXPECT_EQ(SunucuAdi, "KASA1");
  {
    // Another program, in place and to the same size.
    QFile f(home.file("Database.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray text = f.readAll();
    ASSERT_TRUE(text.contains("Login Name=AAA"));
    text.replace("Login Name=AAA", "Login Name=BBB");
    f.seek(0);
    f.write(text);
  }
  ConfigHafizaTemizle();
  BaglantiAyarlariOku();
  EXPECT_EQ(LoginAdi, "BBB");
  // The installation's instance name decides which password key is read.
  set(kSS, "Server Name", "KASA1\\KAVROSQL");
  set(kSS, "Instance Pswd Encrypted", MetinKaristir("12345678"));
  FileStamp::PretendElapsed(3);
  BaglantiAyarlariOku();
  EXPECT_EQ(Sifre, "12345678");
  const QString instance = KurulumInstanceAdi;
  KurulumInstanceAdi = QStringLiteral("BASKA");
  BaglantiAyarlariOku();
  EXPECT_EQ(Sifre, "");
  KurulumInstanceAdi = instance;
}

TEST(DatabaseIniFile, WindowsMadeFilesOpenTheirDatabaseAndKeepTheirText) {
  const QByteArray binary("\x01\x02\xFF\x00\x81=\x9D", 7);
  // A line of bytes the code page can read but UTF-8 cannot, as a damaged sector leaves.
  QByteArray garbage;
  QRandomGenerator random(20261217);
  while (garbage.size() < 48) {
    const uchar c = uchar(0x20 + random.bounded(0xE0));
    if (c < 0x7F || c >= 0xA0) garbage += char(c);
  }
  // As the demo writes it: one line that is not ASCII.
  const QByteArray demo = "[Database]\nSQL Server 2000=0\n[]\nVeri Tabanı Dosyası=DB\\GISEMO.sqlite\n";
  struct Case {
    const char* name;
    const char* dbFile;      // the company file, relative to the home
    QByteArray ini;
    QByteArray writtenKey;   // "[Otel] Şube Adı=Işıklı Çarşı" as the file's encoding holds it
  };
  const Case cases[] = {
      {"windows-1254", "DB/\xC5\x9E\xC4\xB0RKET \xC4\xB1\xC4\x9F\xC3\xBC.sqlite",
       "[Database]\r\nSQL Server 2000=0\r\n[Otel]\r\nProgram Tarihi Gece Raporu Al\xFDnca De\xF0i\xFEsin=0\r\n"
       "[]\r\nVeri Taban\xFD Dosyas\xFD=DB\\\xDE\xDDRKET \xFD\xF0\xFC.sqlite\r\n",
       "\xDEube Ad\xFD=I\xFE\xFDkl\xFD \xC7" "ar\xFE\xFD"},
      {"quoted", "DB/GISEMO.sqlite",
       "[Database]\nSQL Server 2000=0\n[Otel]\nProgram Tarihi Gece Raporu Alınca Değişsin=0\n"
       "[]\nVeri Tabanı Dosyası=\"DB\\GISEMO.sqlite\"\n",
       "Şube Adı=Işıklı Çarşı"},
      {"binary line", "DB/GISEMO.sqlite",
       "[Database]\nSQL Server 2000=0\n" + binary + "\n[Otel]\nProgram Tarihi Gece Raporu Alınca Değişsin=0\n"
       "[]\nVeri Tabanı Dosyası=DB\\GISEMO.sqlite\n",
       "Şube Adı=Işıklı Çarşı"},
      {"a stray byte", "DB/GISEMO.sqlite", demo + "\xAA\n", "Şube Adı=Işıklı Çarşı"},
      {"a line of garbage", "DB/GISEMO.sqlite", demo + garbage + "\n\xAA\n", "Şube Adı=Işıklı Çarşı"},
      {"a value holding CR LF", "DB/GISEMO.sqlite", "[Genel]\nNot=bir\r\n" + demo, "Şube Adı=Işıklı Çarşı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    const QString dbFile = home.file(QString::fromUtf8(c.dbFile));
    if (dbFile != home.companyDb()) ASSERT_TRUE(QFile::rename(home.companyDb(), dbFile));
    {
      QFile f(home.file("Database.ini"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.ini);
    }
    ConfigHafizaTemizle();
    {
      TFSDM sdm;
      ASSERT_NO_THROW(sdm.DB->EnsureConnected());
      EXPECT_EQ(SirketVeritabaniDosyasi(), dbFile);
      QSqlQuery q = sdm.DB->Exec("SELECT COUNT(*) FROM DEPARTMAN");
      EXPECT_TRUE(q.next());
      if (c.ini.contains("[Otel]")) EXPECT_FALSE(ProgramTarihiGeceDegissin) << "the Turkish key was read";
      DatabaseIniYaz("Otel", "Şube Adı", "Işıklı Çarşı");
    }
    // The defaults read back were written; every line of the file is still there, byte for byte.
    const QByteArray after = fileBytes(home.file("Database.ini"));
    const qsizetype firstBreak = c.ini.indexOf('\n');
    const QByteArray eol = firstBreak > 0 && c.ini.at(firstBreak - 1) == '\r' ? "\r\n" : "\n";
    for (const QByteArray& line : c.ini.split('\n'))
      if (!line.isEmpty()) EXPECT_TRUE(after.contains(line + '\n')) << line.toStdString();
    EXPECT_TRUE(after.contains(c.writtenKey + eol)) << after.toStdString();
    EXPECT_TRUE(after.contains("Login Name=SA" + eol)) << after.toStdString();
    EXPECT_EQ(after.count(QByteArray("Veri Taban")), 1) << "a key it failed to read is written again";
  }
}

// In a child process, as another user when the test runs as root (root reads any file).
[[noreturn]] void readSettingsWithoutRights() {
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
  try {
    BaglantiAyarlariOku();
  } catch (const EError& e) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(e.message()));
    std::fflush(stderr);
    ::_exit(0);
  }
  std::fprintf(stderr, "read, SQLServerModu=%d\n", int(SQLServerModu));
  std::fflush(stderr);
  ::_exit(1);
}

// A file that cannot be read says so; it is not taken as settings that are missing.
TEST(DatabaseIniFile, UnreadableFileSaysSoInsteadOfDefaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempHome home;
  ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::permissions(home.path()) | QFileDevice::ExeOther));
  ASSERT_TRUE(QFile::setPermissions(home.file("Database.ini"), QFileDevice::Permissions()));
  EXPECT_EXIT(readSettingsWithoutRights(), ::testing::ExitedWithCode(0),
              "Veritabanı ayarları okunamıyor \\(.*Database.ini\\): Erişim izni yok");
}

// Everything the program makes in a home is its owner's alone, whatever the umask: the
// databases and their side files, the settings, the error log and the folders.
TEST(HomeFiles, MadeForTheirOwnerOnly) {
  const mode_t old = ::umask(0);
  {
    TempHome home;
    TFSDM sdm;
    sdm.DB->EnsureConnected();
    sdm.DB->Exec("UPDATE DEPARTMAN SET DEPT = DEPT");
    HataKaydet("deneme");
    ::umask(old);
    QStringList seen;
    QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      struct stat st {};
      ASSERT_EQ(::lstat(QFile::encodeName(f).constData(), &st), 0);
      seen << QDir(home.path()).relativeFilePath(f);
      EXPECT_EQ(int(st.st_mode & 0777), S_ISDIR(st.st_mode) ? 0700 : 0600) << f.toStdString();
    }
    for (const char* f : {"Database.ini", "DB", "DB/GISEMO.sqlite", "DB/GISEMO.sqlite-wal", "DB/GISEMO.sqlite-shm",
                          "DB/DUDEREVIDO.sqlite", "Errors", "Errors/ErrorLog.Txt"})
      EXPECT_TRUE(seen.contains(QLatin1String(f))) << f << " in " << seen.join(", ").toStdString();
  }
  ::umask(old);
}

}  // namespace
