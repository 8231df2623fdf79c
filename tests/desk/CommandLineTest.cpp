// The command line: the options the help names, refusals of anything else, both forms of
// --home, and the demo home that never replaces a home holding a database.
#include <gtest/gtest.h>

#include <QDialog>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "core/dm/FSDM.h"
#include "desk/DemoHome.h"
#include "desk/KomutSatiri.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// The path is built from the folder of the test binary, not from the working directory, so a test
// in build/tests/desk runs build/desk/gisemo wherever it is started from.
QString program() { return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../../desk/gisemo"); }

// The code stays -1 when the program did not end by itself, which none of the expected codes 0, 2
// and 3 can match.
struct Ran {
  int code = -1;
  QString out, err;
};

// Runs the real program to its end and collects what it left. envHome becomes GISEMO_HOME, so a
// test can pass one folder there and another with --home and see which one is used; the offscreen
// platform needs no display.
Ran gisemo(const QStringList& args, const QString& envHome) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("GISEMO_HOME", envHome);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(program(), args);
  Ran r;
  // False after sixty seconds, and also when the program could not be started. The second wait
  // lets the killed process end before the QProcess goes out of scope.
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    r.err = "did not end";
    return r;
  }
  r.code = p.exitCode();
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

TEST(CommandLine, ParsedOptions) {
  struct Case {
    QStringList args;
    bool help, demo;
    QString home, error;
  };
  // Options meant for Qt are passed over together with their value: "offscreen" after -platform is
  // no error, while the bare word "yalniz" is. A folder with a space stays whole because it is one
  // list element.
  const Case cases[] = {
      {{}, false, false, "", ""},
      {{"--help"}, true, false, "", ""},
      {{"-h"}, true, false, "", ""},
      {{"--home", "/tmp/a b", "--make-demo-home"}, false, true, "/tmp/a b", ""},
      {{"--home=/tmp/x"}, false, false, "/tmp/x", ""},
      {{"-platform", "offscreen", "--home=/tmp/x"}, false, false, "/tmp/x", ""},
      {{"-style=fusion"}, false, false, "", ""},
      {{"--home"}, false, false, "", "--home needs a folder"},
      {{"--home="}, false, false, "", "--home needs a folder"},
      {{"--bogus"}, false, false, "", "unknown option: --bogus"},
      {{"yalniz"}, false, false, "", "unknown option: yalniz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const KomutSatiri k = KomutSatiri::Oku(c.args);
    EXPECT_EQ(k.yardim, c.help);
    EXPECT_EQ(k.demoHome, c.demo);
    EXPECT_EQ(k.home, c.home);
    EXPECT_EQ(k.hata, c.error);
  }
}

TEST(CommandLine, HelpAndRefusalsFromTheProgram) {
  QTemporaryDir tmp;
  // The folder is named but not created, and it is handed over as GISEMO_HOME, so its absence
  // after a run shows that neither help nor a refusal prepares a home.
  const QString untouched = tmp.filePath("hic");
  struct Case {
    QStringList args;
    int code;
    const char* inOut;
    const char* inErr;
  };
  const Case cases[] = {
      {{"--help"}, 0, "--make-demo-home", ""},
      {{"-h"}, 0, "--home DIR, --home=DIR", ""},
      {{"--bogus"}, 2, "", "unknown option: --bogus"},
      {{"--home"}, 2, "", "--home needs a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Ran r = gisemo(c.args, untouched);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.inOut))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << r.err.toStdString();
    // Help goes to standard output with code 0; a refusal puts the usage on standard error beside
    // its reason.
    if (c.code == 2) {
      EXPECT_TRUE(r.err.contains("Usage: gisemo")) << "the refusal shows the options";
    }
    EXPECT_FALSE(QFileInfo::exists(untouched)) << "nothing is made";
  }
}

TEST(CommandLine, BothHomeFormsMakeTheDemoHome) {
  QTemporaryDir tmp;
  // Stands in GISEMO_HOME during both runs; that it still does not exist at the end shows that
  // --home wins over the environment.
  const QString elsewhere = tmp.filePath("env");
  for (const QString& form : {QStringLiteral("space"), QStringLiteral("equals")}) {
    SCOPED_TRACE(form.toStdString());
    const QString home = tmp.filePath(form);
    // The two forms also swap the order, with --make-demo-home last in one and first in the other,
    // so neither option depends on its place.
    const QStringList args = form == "space" ? QStringList{"--home", home, "--make-demo-home"}
                                             : QStringList{"--make-demo-home", "--home=" + home};
    const Ran r = gisemo(args, elsewhere);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home + "/Database.ini"));
    EXPECT_TRUE(QFileInfo::exists(home + "/DB/GISEMO.sqlite"));
  }
  EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

// A file that is missing or cannot be read gives an empty array. Two such results compare equal,
// so a file absent before the run must also be absent after it: a new file would give 32 bytes.
QByteArray hashOf(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// ---------------------------------------------------------------- the demo home

TEST(DemoHomeRefusal, AHomeWithADatabaseOrItsSettingsIsLeftAsItWas) {
  struct Case {
    const char* name;
    // An ASSERT inside one of these functions leaves that function only; the loop below still goes
    // on to run the program.
    std::function<void(const QString& home)> prepare;
    const char* found;
  };
  const Case cases[] = {
      {"company database", [](const QString& h) { QString e; ASSERT_TRUE(DemoHome::Make(h, &e)) << e.toStdString(); },
       "Database.ini"},
      {"database without Database.ini",
       [](const QString& h) {
         QString e;
         ASSERT_TRUE(DemoHome::Make(h, &e)) << e.toStdString();
         // With the settings gone, the refusal has to rest on the database file alone, and the
         // message must name that file.
         QFile::remove(h + "/Database.ini");
       },
       "DB/GISEMO.sqlite"},
      {"settings naming a server",
       [](const QString& h) {
         // No database file lies in this home, only settings that point to a server, and that is
         // enough for a refusal.
         IniFile ini(h + "/Database.ini");
         ini.writeString("Database", "SQL Server 2000", "1");
         ini.writeString("SQL Server Params", "Server Name", "OTELSRV");
         ini.save();
       },
       "Database.ini"},
      {"a database file under another name",
       [](const QString& h) {
         // Opening a database creates its file but not the folder around it. The name kasa.bin
         // does not tell that it is a database, yet the refusal must name it.
         QDir(h).mkpath("data");
         SqlExec(h + "/data/kasa.bin", "CREATE TABLE K (X)");
       },
       "data/kasa.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir tmp;
    c.prepare(tmp.path());
    const QString ini = tmp.filePath("Database.ini");
    const QByteArray iniBefore = hashOf(ini);
    const QByteArray dbBefore = hashOf(tmp.filePath("DB/GISEMO.sqlite"));
    const Ran r = gisemo({"--home", tmp.path(), "--make-demo-home"}, tmp.path());
    // Code 3 sets a home that is refused apart from a command line that is refused, which ends
    // with 2.
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.found))) << r.err.toStdString();
    EXPECT_EQ(hashOf(ini), iniBefore);
    EXPECT_EQ(hashOf(tmp.filePath("DB/GISEMO.sqlite")), dbBefore);
  }
}

TEST(DemoHomeRefusal, APlainStartOnAnEmptyHomeLeavesItEmptyForTheDemo) {
  TempHome home(false);
  {
    // The data-source dialog is left and the end confirmed: the program ends.
    ScriptedDialogHost host;
    // Queued before DataModuleCreate because the dialog opens inside that call. Host and data
    // module end with this block, before another process works on the same home.
    host.answer(QDialog::Rejected);
    TFSDM sdm;
    EXPECT_THROW(sdm.DataModuleCreate(), EAbort);
    EXPECT_TRUE(ProgramEnd::requested());
  }
  ASSERT_TRUE(QFileInfo::exists(home.file("Database.ini"))) << "the plain start wrote its default settings";
  // Settings that hold just the defaults do not count as a find, unlike the ones naming a server
  // above, so the run below ends with 0 and not 3.
  EXPECT_TRUE(DemoHome::Found(home.path()).isEmpty()) << DemoHome::Found(home.path()).join(", ").toStdString();
  const Ran r = gisemo({"--home", home.path(), "--make-demo-home"}, home.path());
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  IniFile ini(home.file("Database.ini"));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("Database", "SQL Server 2000"), "0");
  EXPECT_EQ(ini.readString("", QString::fromUtf8("Veri Tabanı Dosyası")), "DB\\GISEMO.sqlite");
}

}  // namespace

// The libraries opened only when first used are not among those loaded before main().
TEST(CommandLine, LaterLibrariesAreNotLoadedAtStart) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LD_TRACE_LOADED_OBJECTS", "1");  // the loader lists what it loads and stops
  p.setProcessEnvironment(env);
  p.start(program(), {});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString loaded = QString::fromUtf8(p.readAllStandardOutput());
  // Without this check an empty list, as from a loader that ignored the variable, would pass all
  // the absence checks below.
  ASSERT_TRUE(loaded.contains("libQt6Widgets")) << loaded.toStdString();
  // Parts of file names are searched, so any version suffix matches. The loader also lists what
  // the libraries themselves need, so an indirect link fails here too.
  for (const char* lib : {"libQt6Charts", "libgisemo_charts", "libcurl", "libcups", "libsane", "libodbc", "libxlsxwriter",
                          "libqrencode", "libQt6Network", "libgisemo_net", "libgssapi", "libproxy"})
    EXPECT_FALSE(loaded.contains(QLatin1String(lib))) << lib;
}
