#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/os/FileStamp.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("otel.ini"));

  void put(const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray bytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(IniFileTest, EmptyNameSectionSurvivesUntouchedRoundTrip) {
  const QByteArray original(
      "; Otel masası ayarları\n"
      "\n"
      "[]\n"
      "Veri Tabanı Dosyası = /veri/otel.fdb\n"
      "\n"
      "[Genel]\n"
      "Dil=TR\n");
  put(original);

  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString({}, QStringLiteral("Veri Tabanı Dosyası")), "/veri/otel.fdb");
  EXPECT_TRUE(ini.sectionExists({}));
  EXPECT_FALSE(ini.valueExists(QStringLiteral("Genel"), QStringLiteral("Veri Tabanı Dosyası")));
  EXPECT_EQ(ini.sections(), QStringList({QString(), QStringLiteral("Genel")}));

  ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
  EXPECT_EQ(bytes(), original);
}

TEST_F(IniFileTest, KeysBeforeAnyHeaderBelongToEmptyNameSection) {
  put("Veri Tabanı Dosyası=/veri/otel.fdb\n[Genel]\nDil=TR\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString({}, QStringLiteral("Veri Tabanı Dosyası")), "/veri/otel.fdb");
  EXPECT_EQ(ini.keys({}), QStringList{QStringLiteral("Veri Tabanı Dosyası")});
}

TEST_F(IniFileTest, LeadingCommentsDoNotHideALaterEmptyNameSection) {
  put("; yalnız yorum\n[Genel]\nDil=TR\n[]\nVeri Tabanı Dosyası=/veri/otel.fdb\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString({}, QStringLiteral("Veri Tabanı Dosyası")), "/veri/otel.fdb");
}

TEST_F(IniFileTest, WritingEmptyNameSectionToNewFileReadsBack) {
  {
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    ini.writeString({}, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("/veri/otel.fdb"));
    ini.writeString(QStringLiteral("Genel"), QStringLiteral("Dil"), QStringLiteral("TR"));
    ASSERT_TRUE(ini.save());
  }
  IniFile again(path);
  ASSERT_TRUE(again.load());
  EXPECT_EQ(again.readString({}, QStringLiteral("Veri Tabanı Dosyası")), "/veri/otel.fdb");
  EXPECT_EQ(again.readString(QStringLiteral("Genel"), QStringLiteral("Dil")), "TR");
  EXPECT_FALSE(again.valueExists(QStringLiteral("Genel"), QStringLiteral("Veri Tabanı Dosyası")));
}

TEST_F(IniFileTest, LookupsIgnoreCaseAndEditsKeepFirstSpelling) {
  put("[Turnike Ayarları]\nKapı Portu=COM3\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.load());

  struct Probe { const char* section; const char* key; };
  for (const Probe& p : {Probe{"Turnike Ayarları", "Kapı Portu"}, Probe{"TURNIKE AYARLARI", "KAPI PORTU"},
                         Probe{"turnike ayarları", "kapı portu"}}) {
    SCOPED_TRACE(p.section);
    EXPECT_TRUE(ini.sectionExists(QString::fromUtf8(p.section)));
    EXPECT_EQ(ini.readString(QString::fromUtf8(p.section), QString::fromUtf8(p.key)), "COM3");
  }

  ini.writeString(QStringLiteral("TURNIKE AYARLARI"), QStringLiteral("kapı PORTU"), QStringLiteral("COM4"));
  ini.writeString(QStringLiteral("genel"), QStringLiteral("Dil"), QStringLiteral("TR"));
  ini.writeString(QStringLiteral("GENEL"), QStringLiteral("DIL"), QStringLiteral("EN"));
  EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("Turnike Ayarları"), QStringLiteral("genel")}));
  EXPECT_EQ(ini.keys(QStringLiteral("GENEL")), QStringList{QStringLiteral("Dil")});

  ASSERT_TRUE(ini.save());
  EXPECT_EQ(QString::fromUtf8(bytes()),
            "[Turnike Ayarları]\nKapı Portu=COM4\n[genel]\nDil=EN\n");
}

// Keys are whatever stands before the first '='; both sides lose surrounding blanks, and a
// value its enclosing quotes, as Windows reads them.
TEST_F(IniFileTest, KeysAndValuesAreReadVerbatimApartFromTrimmingAndQuotes) {
  struct Case { const char* line; const char* key; const char* value; };
  const Case cases[] = {
      {"Program Tarihi Gece Raporu Alınca Değişsin=Evet", "Program Tarihi Gece Raporu Alınca Değişsin", "Evet"},
      {"14.12.2020 10:15:02 (57)=Kasa açıldı", "14.12.2020 10:15:02 (57)", "Kasa açıldı"},
      {"Sistem : ADMIN=a=b", "Sistem : ADMIN", "a=b"},
      {"  Boşluklu Anahtar \t=  iki  boşluk  ", "Boşluklu Anahtar", "iki  boşluk"},
      {"Veri Tabanı Dosyası=\"DB\\GISEMO.sqlite\"", "Veri Tabanı Dosyası", "DB\\GISEMO.sqlite"},
      {"Tek Tırnak = 'C:\\Otel' ", "Tek Tırnak", "C:\\Otel"},
      {"İç Tırnak=\"a\"b\"", "İç Tırnak", "a\"b"},
      {"Boş Tırnak=\"\"", "Boş Tırnak", ""},
      {"Yarım=\"açık", "Yarım", "\"açık"},
      {"Karışık=\"a'", "Karışık", "\"a'"},
      {"Tek=\"", "Tek", "\""},
      {"Değersiz=", "Değersiz", ""},
  };
  QByteArray file("[Kasa]\n");
  for (const Case& c : cases) file += QByteArray(c.line) + '\n';
  put(file);

  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  QStringList expectedKeys;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const QString key = QString::fromUtf8(c.key);
    expectedKeys << key;
    EXPECT_TRUE(ini.valueExists(QStringLiteral("Kasa"), key));
    EXPECT_EQ(ini.readString(QStringLiteral("Kasa"), key, QStringLiteral("<yok>")), QString::fromUtf8(c.value));
  }
  EXPECT_EQ(ini.keys(QStringLiteral("Kasa")), expectedKeys);
  EXPECT_EQ(ini.readString(QStringLiteral("Kasa"), QStringLiteral("Olmayan"), QStringLiteral("<yok>")), "<yok>");
  EXPECT_EQ(ini.readString(QStringLiteral("Olmayan"), QStringLiteral("Sistem : ADMIN"), QStringLiteral("<yok>")), "<yok>");
}

TEST_F(IniFileTest, EditsKeepFileOrderCommentsAndSectionSpacing) {
  put("; başlık yorumu\n"
      "[Kasa]\n"
      "A=1\n"
      "; B açıklaması\n"
      "B=2\n"
      "C=3\n"
      "\n"
      "; Turnike bölümü\n"
      "[Turnike]\n"
      "Port=COM3\n"
      "\n"
      "[Boş]\n"
      "; henüz anahtar yok\n"
      "\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  ini.writeString(QStringLiteral("Kasa"), QStringLiteral("B"), QStringLiteral("20"));
  ini.writeString(QStringLiteral("Kasa"), QStringLiteral("D"), QStringLiteral("4"));
  ini.deleteKey(QStringLiteral("Kasa"), QStringLiteral("a"));
  ini.writeString(QStringLiteral("Boş"), QStringLiteral("İlk"), QStringLiteral("x"));
  ini.writeString(QStringLiteral("Yeni"), QStringLiteral("Z"), QStringLiteral("9"));
  ini.eraseSection(QStringLiteral("turnike"));
  EXPECT_FALSE(ini.sectionExists(QStringLiteral("Turnike")));
  EXPECT_FALSE(ini.valueExists(QStringLiteral("Kasa"), QStringLiteral("A")));
  EXPECT_EQ(ini.keys(QStringLiteral("Kasa")), QStringList({"B", "C", "D"}));
  ASSERT_TRUE(ini.save());

  EXPECT_EQ(QString::fromUtf8(bytes()),
            "; başlık yorumu\n"
            "[Kasa]\n"
            "; B açıklaması\n"
            "B=20\n"
            "C=3\n"
            "D=4\n"
            "\n"
            "; Turnike bölümü\n"
            "[Boş]\n"
            "; henüz anahtar yok\n"
            "İlk=x\n"
            "\n"
            "[Yeni]\n"
            "Z=9\n");
}

// "Değişsin" and "Alınca" in each legacy Turkish code page, read and written back as such.
TEST_F(IniFileTest, LegacyCodePagesDecodeAndEncodeTurkishLetters) {
  struct Case { const char* encoding; QByteArray key; QByteArray hayir; };
  const Case cases[] = {
      {"windows-1254", "Al\xFDnca De\xF0i\xFEsin", "Hay\xFDr"},
      {"ISO-8859-9", "Al\xFDnca De\xF0i\xFEsin", "Hay\xFDr"},
      {"IBM857", "Al\x8Dnca De\xA7i\x9Fsin", "Hay\x8Dr"},
      {"CP857", "Al\x8Dnca De\xA7i\x9Fsin", "Hay\x8Dr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    put("[Rapor]\n" + c.key + "=Evet\n");
    IniFile ini(path, QString::fromLatin1(c.encoding));
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.readString(QStringLiteral("Rapor"), QStringLiteral("Alınca Değişsin")), "Evet");

    ini.writeString(QStringLiteral("Rapor"), QStringLiteral("Alınca Değişsin"), QStringLiteral("Hayır"));
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
    EXPECT_EQ(bytes(), "[Rapor]\n" + c.key + "=" + c.hayir + "\n");
  }
}

TEST_F(IniFileTest, UnknownEncodingNameFallsBackToUtf8) {
  put("[Rapor]\nDeğişsin=Evet\n");
  IniFile ini(path, QStringLiteral("no-such-codepage"));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString(QStringLiteral("Rapor"), QStringLiteral("Değişsin")), "Evet");
}

TEST_F(IniFileTest, Utf8ByteOrderMarkWinsOverGivenEncodingAndIsKept) {
  put("\xEF\xBB\xBF[Rapor]\nDeğişsin=Evet\n");
  IniFile ini(path, QStringLiteral("windows-1254"));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString(QStringLiteral("Rapor"), QStringLiteral("Değişsin")), "Evet");
  EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Rapor")});

  ini.writeString(QStringLiteral("Rapor"), QStringLiteral("Şube"), QStringLiteral("Işıklar"));
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(bytes(), "\xEF\xBB\xBF[Rapor]\nDeğişsin=Evet\nŞube=Işıklar\n");
}

TEST_F(IniFileTest, TextTheEncodingCannotHoldFailsSaveAndKeepsOldFile) {
  const QByteArray original("[Misafir]\nAd=Ay\xFE" "e\n");
  put(original);
  IniFile ini(path, QStringLiteral("windows-1254"));
  ASSERT_TRUE(ini.load());
  ini.writeString(QStringLiteral("Misafir"), QStringLiteral("Ad"), QStringLiteral("Жанна"));
  EXPECT_FALSE(ini.save());
  EXPECT_FALSE(ini.errorString().isEmpty());
  EXPECT_EQ(bytes(), original);
}

TEST_F(IniFileTest, SaveIntoMissingFolderFailsAndCreatesNothing) {
  const QString folder = dir.filePath(QStringLiteral("yok"));
  IniFile ini(folder + QStringLiteral("/otel.ini"));
  ASSERT_TRUE(ini.load());
  ini.writeString(QStringLiteral("Genel"), QStringLiteral("Dil"), QStringLiteral("TR"));
  EXPECT_FALSE(ini.save());
  EXPECT_FALSE(ini.errorString().isEmpty());
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

TEST_F(IniFileTest, LoadTellsMissingFileFromUnreadableOne) {
  IniFile missing(dir.filePath(QStringLiteral("yok.ini")));
  EXPECT_TRUE(missing.load());
  EXPECT_TRUE(missing.sections().isEmpty());

  IniFile folder(dir.path());
  EXPECT_FALSE(folder.load());
  EXPECT_FALSE(folder.errorString().isEmpty());
}

TEST_F(IniFileTest, LineBreaksCannotSplitALine) {
  struct Case { const char* name; QString value; const char* stored; };
  const Case cases[] = {
      {"crlf", QStringLiteral("Satır 1\r\nSatır 2"), "Satır 1\\nSatır 2"},
      {"lf", QStringLiteral("Satır 1\nSatır 2"), "Satır 1\\nSatır 2"},
      {"cr", QStringLiteral("Satır 1\rSatır 2"), "Satır 1\\nSatır 2"},
      {"blank line", QStringLiteral("a\n\nb"), "a\\n\\nb"},
      {"trailing", QStringLiteral("a\r\n"), "a\\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path);
    {
      IniFile ini(path);
      ASSERT_TRUE(ini.load());
      ini.writeString(QStringLiteral("Fiş"), QStringLiteral("Alt\nBilgi"), c.value);
      ini.writeString(QStringLiteral("Fiş"), QStringLiteral("Sonraki"), QStringLiteral("x"));
      ASSERT_TRUE(ini.save());
    }
    EXPECT_EQ(QString::fromUtf8(bytes()),
              QStringLiteral("[Fiş]\nAlt Bilgi=%1\nSonraki=x\n").arg(QString::fromUtf8(c.stored)));
    IniFile again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.readString(QStringLiteral("Fiş"), QStringLiteral("Alt Bilgi")), QString::fromUtf8(c.stored));
  }
}

TEST_F(IniFileTest, LineEndingOfLoadedFileIsKept) {
  struct Case { const char* name; QByteArray original; QByteArray saved; };
  const Case cases[] = {
      {"crlf", "[Genel]\r\nDil=TR\r\n\r\n[Kasa]\r\nNo=1\r\n",
       "[Genel]\r\nDil=TR\r\nPara=TL\r\n\r\n[Kasa]\r\nNo=1\r\n"},
      {"lf", "[Genel]\nDil=TR\n\n[Kasa]\nNo=1\n", "[Genel]\nDil=TR\nPara=TL\n\n[Kasa]\nNo=1\n"},
      {"crlf, no final break", "[Genel]\r\nDil=TR", "[Genel]\r\nDil=TR\r\nPara=TL\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.original);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.readString(QStringLiteral("Genel"), QStringLiteral("Dil")), "TR");
    ini.writeString(QStringLiteral("Genel"), QStringLiteral("Para"), QStringLiteral("TL"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(bytes(), c.saved);
  }
}

// Windows-made files need no code page named: text that is not UTF-8 is windows-1254, and
// the file is written back in what it was read in, every untouched byte as it was.
TEST_F(IniFileTest, EncodingIsFoundFromTheText) {
  struct Case {
    const char* name;
    QByteArray original;
    const char* encoding;
    QByteArray added;  // "Şube=Işıklar" as the file's encoding writes it
  };
  const Case cases[] = {
      {"windows-1254", "[Otel]\r\nProgram Tarihi Gece Raporu Al\xFDnca De\xF0i\xFEsin=1\r\n", "windows-1254",
       "\xDEube=I\xFE\xFDklar"},
      {"utf-8", "[Otel]\nProgram Tarihi Gece Raporu Alınca Değişsin=1\n", "UTF-8", "Şube=Işıklar"},
      {"ascii", "[Otel]\nProgram Tarihi Gece Raporu Alinca Degissin=1\n", "UTF-8", "Şube=Işıklar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.original);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.encoding(), QLatin1String(c.encoding));
    const QString key = QString::fromUtf8(c.name == QByteArray("ascii") ? "Program Tarihi Gece Raporu Alinca Degissin"
                                                                       : "Program Tarihi Gece Raporu Alınca Değişsin");
    EXPECT_EQ(ini.readString(QStringLiteral("Otel"), key), "1");
    ini.writeString(QStringLiteral("Otel"), QStringLiteral("Şube"), QStringLiteral("Işıklar"));
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
    const QByteArray eol = c.original.contains("\r\n") ? "\r\n" : "\n";
    EXPECT_EQ(bytes(), c.original + c.added + eol);
  }
}

// A line of binary bytes is no key and goes back into the file exactly as it was, in a
// Windows-made file and in one of ours.
TEST_F(IniFileTest, UnreadableLinesAreKeptAsTheyWere) {
  const QByteArray binary("\x00\x01\xFF\xFE=\x81\x9D\x00", 9);
  struct Case {
    const char* name;
    QByteArray before, after;
    const char* encoding;
  };
  const Case cases[] = {
      {"windows-1254", "[Database]\nSQL Server 2000=0\n", "[]\nVeri Taban\xFD Dosyas\xFD=DB\\\xDE\xDDRKET.sqlite\n",
       "windows-1254"},
      {"utf-8", "[Database]\nSQL Server 2000=0\n", "[]\nVeri Tabanı Dosyası=DB\\ŞİRKET.sqlite\n", "UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray original = c.before + binary + "\n" + c.after;
    put(original);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.encoding(), QLatin1String(c.encoding));
    EXPECT_EQ(ini.readString({}, QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB\\ŞİRKET.sqlite"));
    EXPECT_EQ(ini.keys(QStringLiteral("Database")), QStringList{QStringLiteral("SQL Server 2000")});
    ini.writeString(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
    QByteArray expected = original;
    expected.replace("SQL Server 2000=0", "SQL Server 2000=1");
    EXPECT_EQ(bytes(), expected);
  }
}

// A UTF-8 file into which another program wrote a line in the code page: the file stays
// UTF-8, that line's key is still read, and setting it writes it once, in UTF-8.
TEST_F(IniFileTest, ACodePageKeyInAUtf8FileIsReadAndNeverWrittenTwice) {
  const QByteArray original = "[Otel]\nŞube=Işıklar\n[]\nVeri Taban\xFD Dosyas\xFD=DB\\ESK\xDD.sqlite\n\xAA\n";
  put(original);
  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.encoding(), QLatin1String("UTF-8"));
  EXPECT_EQ(ini.readString(QStringLiteral("Otel"), QStringLiteral("Şube")), QStringLiteral("Işıklar"));
  EXPECT_EQ(ini.readString({}, QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB\\ESKİ.sqlite"));
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(bytes(), original) << "nothing changed, nothing rewritten";
  ini.writeString({}, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\YENİ.sqlite"));
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(bytes(), QByteArray("[Otel]\nŞube=Işıklar\n[]\nVeri Tabanı Dosyası=DB\\YENİ.sqlite\n\xAA\n"));
}

// Every row keeps its own ending and the last row its missing break, whatever the file's.
TEST_F(IniFileTest, RowEndingsOfUntouchedRowsAreKept) {
  const QByteArray original = "[Genel]\nNot=bir\r\nDil=TR\n[Kasa]\r\nNo=1";
  put(original);
  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString(QStringLiteral("Genel"), QStringLiteral("Not")), QStringLiteral("bir"));
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(bytes(), original);
  ini.writeString(QStringLiteral("Kasa"), QStringLiteral("Ad"), QStringLiteral("Ön"));
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(bytes(), QByteArray("[Genel]\nNot=bir\r\nDil=TR\n[Kasa]\r\nNo=1\nAd=Ön\n"));
}

// What writeString stores, readString gives back, quotes at both ends included.
TEST_F(IniFileTest, QuotedValuesSurviveAWriteAndARead) {
  for (const char* v : {"'a'", "\"DB\\X.sqlite\"", "\"", "'", "a\"b", ""}) {
    SCOPED_TRACE(v);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    ini.writeString(QStringLiteral("K"), QStringLiteral("V"), QString::fromUtf8(v));
    ASSERT_TRUE(ini.save());
    IniFile again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.readString(QStringLiteral("K"), QStringLiteral("V")), QString::fromUtf8(v));
  }
}

// A full disk: the save fails, says so, and the file is the old one, no part of the new.
TEST_F(IniFileTest, FailedWriteKeepsTheOldFileAndSaysDiskFull) {
  const QByteArray original("[Database]\nSQL Server 2000=0\n[]\nVeri Tabanı Dosyası=DB\\GISEMO.sqlite\n");
  put(original);
  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("KASA"));
  for (qint64 after : {0, 10, 60}) {
    SafeFile::failWritesAfter(after);
    EXPECT_FALSE(ini.save());
    SafeFile::failWritesAfter(-1);
    EXPECT_EQ(ini.errorString(), QStringLiteral("Disk dolu"));
    EXPECT_EQ(bytes(), original);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("otel.ini")});
  }
  EXPECT_TRUE(ini.save());
  EXPECT_TRUE(bytes().contains("Server Name=KASA"));
}

// In a child process: a file may not grow past 64 bytes; the save must fail. Exits 0 when
// it did, after printing what the user is told.
[[noreturn]] void saveWithFileSizeLimit(const QString& path) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t before = limit.rlim_cur;
  limit.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  IniFile ini(path);
  if (!ini.load()) ::_exit(2);
  ini.writeString(QStringLiteral("Genel"), QStringLiteral("Uzun"), QString(200, u'x'));
  const bool saved = ini.save();
  limit.rlim_cur = before;  // the test's own output may grow again
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::fprintf(stderr, "%s\n", qUtf8Printable(SafeFile::message(path, ini.errorString())));
  std::fflush(stderr);
  ::_exit(saved ? 1 : 0);
}

// The same with the disk's own refusal: a child process may not grow a file past 64 bytes.
TEST_F(IniFileTest, FileSizeLimitInAChildKeepsTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray original("[Genel]\nDil=TR\n");
  put(original);
  EXPECT_EXIT(saveWithFileSizeLimit(path), ::testing::ExitedWithCode(0), "Disk dolu: .*otel.ini yazılamadı");
  EXPECT_EQ(bytes(), original);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("otel.ini")});
}

// In a child process, as a user other than root when the test runs as root (root reads any
// file): a file without read rights must fail to load and say why.
[[noreturn]] void loadWithoutRights(const QString& path) {
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
  IniFile ini(path);
  const bool loaded = ini.load();
  std::fprintf(stderr, "%s\n", qUtf8Printable(ini.errorString()));
  std::fflush(stderr);
  ::_exit(loaded ? 1 : 0);
}

TEST_F(IniFileTest, UnreadableFileSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  put("[Genel]\nDil=TR\n");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
  EXPECT_EXIT(loadWithoutRights(path), ::testing::ExitedWithCode(0), "Erişim izni yok");
}

// Files and folders unchanged for a while are read once and then found again from memory;
// whatever changes them afterwards, in place or by replacing, must show at the next read.
TEST_F(IniFileTest, SettledFilesAndFoldersReadAgainShowEveryChange) {
  put("[Genel]\nDil=TR\n");
  const QString other = dir.filePath(QStringLiteral("other.ini"));
  {
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Genel]\nDil=EN\n");
  }
  // Files written so far count as settled, without waiting for it.
  struct Zaman { ~Zaman() { FileStamp::PretendElapsed(0); } } zaman;
  FileStamp::PretendElapsed(3);  // both now count as settled
  // A name looked up ignoring case in a settled folder (listed once), then a file the
  // lookup should find is added.
  const QString saved = Paths::home();
  Paths::setHome(dir.path());
  EXPECT_EQ(Paths::local(QStringLiteral("OTEL.INI")), path);
  EXPECT_EQ(Paths::local(QStringLiteral("Yeni.Ini")), dir.filePath(QStringLiteral("Yeni.Ini")));
  {
    QFile f(dir.filePath(QStringLiteral("yeni.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(Paths::local(QStringLiteral("Yeni.Ini")), dir.filePath(QStringLiteral("yeni.ini")));
  // An absolute path is matched part by part the same way.
  EXPECT_EQ(Paths::local(dir.path() + QStringLiteral("/OTEL.INI")), path);
  EXPECT_EQ(Paths::local(dir.path() + QStringLiteral("/./OTEL.INI")), path);
  // The write check of a folder leaves it as it was, so its listing stays kept.
  FileStamp::PretendElapsed(3);
  const std::optional<FileStamp> before = FileStamp::Of(dir.path());
  EXPECT_TRUE(Paths::isWritableFolder(dir.path()));
  EXPECT_EQ(FileStamp::Of(dir.path()), before);
  EXPECT_FALSE(Paths::isWritableFolder(path));
  EXPECT_FALSE(Paths::isWritableFolder(dir.filePath(QStringLiteral("yok"))));
  Paths::setHome(saved);

  IniFile first(path);
  ASSERT_TRUE(first.load());
  EXPECT_EQ(first.readString(QStringLiteral("Genel"), QStringLiteral("Dil")), QStringLiteral("TR"));
  // Rewritten in place by another program, to the same size.
  put("[Genel]\nDil=DE\n");
  IniFile second(path);
  ASSERT_TRUE(second.load());
  EXPECT_EQ(second.readString(QStringLiteral("Genel"), QStringLiteral("Dil")), QStringLiteral("DE"));
  // Replaced by another file of the same size and modification time.
  IniFile(other).load();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  IniFile third(path);
  ASSERT_TRUE(third.load());
  EXPECT_EQ(third.readString(QStringLiteral("Genel"), QStringLiteral("Dil")), QStringLiteral("EN"));
  // Saved through the class itself, then read by a new one.
  third.writeString(QStringLiteral("Genel"), QStringLiteral("Dil"), QStringLiteral("FR"));
  ASSERT_TRUE(third.save());
  IniFile fourth(path);
  ASSERT_TRUE(fourth.load());
  EXPECT_EQ(fourth.readString(QStringLiteral("Genel"), QStringLiteral("Dil")), QStringLiteral("FR"));
}

// On a local disk a file written a moment ago is kept after that moment, not after two
// seconds (a new home's settings were read again for every key of the start-up); a change
// right after the read, in place and of the same size, still shows at the next read.
TEST_F(IniFileTest, FreshFileOnALocalDiskIsKeptAfterAMomentAndEveryChangeStillShows) {
  put("[Genel]\nDil=TR\n");
  const std::optional<FileStamp> written = FileStamp::Of(path);
  ASSERT_TRUE(written);
  if (!written->fineTimes) GTEST_SKIP() << "the temporary folder's file system keeps coarse times";
  QDeadlineTimer bound(1500);
  while (!FileStamp::Of(path)->Settled() && !bound.hasExpired()) QThread::msleep(5);
  EXPECT_TRUE(FileStamp::Of(path)->Settled());
  for (const char* value : {"DE", "EN", "FR"}) {
    IniFile before(path);
    ASSERT_TRUE(before.load());
    put(QByteArray("[Genel]\nDil=") + value + "\n");
    IniFile after(path);
    ASSERT_TRUE(after.load());
    EXPECT_EQ(after.readString(QStringLiteral("Genel"), QStringLiteral("Dil")), QString::fromLatin1(value));
  }
}

}  // namespace
