// Shared utilities: program folders, the login line, external programs, file copies and
// dialogs, grid helpers, host facts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// ---------------------------------------------------------------- folders

TEST(ProgramFolders, UnderTheHomeCreatedWhenMissing) {
  TempHome home(false);
  const QString h = home.path();
  // An empty sub-folder name stands for the home itself, returned with one trailing slash like the
  // folders below it.
  EXPECT_EQ(ProgramKlasoru(QString()), h + "/");

  struct Case {
    const char* name;
    std::function<QString()> fn;
    const char* folder;
  };
  // The folder functions are wrapped in lambdas so that they run inside the loop, after the check
  // that the folder is absent. Calling them while the table is built would create the folders too
  // early and make that check fail.
  const Case cases[] = {{"sub", [] { return ProgramKlasoru("Yedek"); }, "Yedek"},
                        {"RPRTSR", [] { return RPRTSRKlasoru(); }, "RPRTSR"},
                        {"TSR", [] { return TSRKlasoru(); }, "TSR"},
                        {"DBSQL", [] { return DBSQLKlasoru(); }, "DBSQL"},
                        {"OPT", [] { return OPTKlasoru(); }, "OPT"},
                        {"EXPORT", [] { return ExportKlasoru(); }, "EXPORT"},
                        {"RPR", [] { return RPRKlasoru(); }, "RPR"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString expected = h + "/" + c.folder + "/";
    EXPECT_FALSE(QDir(expected).exists());
    EXPECT_EQ(c.fn(), expected);
    EXPECT_TRUE(QDir(expected).exists());
  }
}

TEST(ProgramFolders, LanguageSuffixAndExistingSpelling) {
  TempHome home(false);
  const QString h = home.path();
  // The folder exists as "Tsr" while the program asks for "TSR". The existing spelling must be
  // found and returned, so that a case-sensitive file system does not end up with two folders.
  ASSERT_TRUE(QDir(h).mkdir("Tsr"));
  EXPECT_EQ(TSRKlasoru(), h + "/Tsr/");
  // These names are globals read at the time of the call, so assigning them is enough to redirect
  // the three folder functions.
  FR3KlasorAdi = "FR3_en";
  FRFKlasorAdi = "FRF_en";
  RPRKlasorAdi = "RPR_en";
  EXPECT_EQ(FR3Klasoru(), h + "/FR3_en/");
  EXPECT_EQ(FRFKlasoru(), h + "/FRF_en/");
  EXPECT_EQ(RPRKlasoru(), h + "/RPR_en/");
  // The globals outlive this test. Without the reset, the folder table above would get "RPR_en"
  // instead of "RPR" if it ran later, for example in a shuffled or repeated run.
  FR3KlasorAdi = "FR3";
  FRFKlasorAdi = "FRF";
  RPRKlasorAdi = "RPR";
}

// ---------------------------------------------------------------- login line

class LoginLine : public ::testing::Test {
 protected:
  // The user name and level set here are what the login line prints as " : S (7) Logged In ".
  void SetUp() override {
    sdm->DataModuleCreate();
    sdm->User = "S";
    KullaniciSeviyesi = 7;
  }
  // These values are globals, not part of the data module, so a new fixture object does not reset
  // them. A branch code left over would break the " All Branches " expectation in the next test.
  void TearDown() override {
    SubeKodu.clear();
    KullaniciSubeleri.clear();
    SecilenVeritabani.clear();
    KullaniciSeviyesi = 0;
  }
  // Declared before the data module, so the home exists when the module is constructed and is
  // destroyed after it.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
};

TEST_F(LoginLine, BranchPart) {
  EXPECT_EQ(SubeBolumu(), " All Branches ");
  SubeKodu = "M";
  EXPECT_EQ(SubeBolumu(), " Branch : M ");
  KullaniciSubeleri = ",M,S,";
  // Both parts bring their own surrounding spaces, hence the two spaces between them. The branch
  // list is shown as stored, with its outer commas.
  EXPECT_EQ(SubeBolumu(), " Branch : M  Branches : ,M,S,");
}

TEST_F(LoginLine, ChosenDatabaseLineReachesPanelOne) {
  QMainWindow fmain;
  fmain.setObjectName("FMain");
  auto* sb = new QStatusBar(&fmain);
  sb->setObjectName("SB");
  fmain.setStatusBar(sb);
  SecilenVeritabani = "YENI";
  DurumSatiriniYaz();
  // The test adds no label to the bar, so finding SBPanel1 here shows that the call itself put the
  // panel there.
  auto* p1 = sb->findChild<QLabel*>("SBPanel1");
  ASSERT_TRUE(p1);
  // With a chosen database the line holds its name, then the branch part, then "TL tr". The spaces
  // around "All Branches" belong to the branch part.
  EXPECT_TRUE(p1->text().endsWith(") Logged In YENI All Branches TL tr")) << p1->text().toStdString();
  EXPECT_TRUE(p1->text().contains(" : S (7) Logged In ")) << p1->text().toStdString();
}

TEST_F(LoginLine, EmbeddedModeShowsTheDataSource) {
  // No database is chosen here, so the data source name takes its place and is followed directly
  // by "TL tr", without a branch part.
  const QString line = DurumSatiri();
  EXPECT_TRUE(line.endsWith(VeriKaynagiAdi() + " TL tr")) << line.toStdString();
  // Guards the check above, which would also pass if both sides held the fallback text.
  EXPECT_NE(VeriKaynagiAdi(), "No Database Selected");
}

TEST_F(LoginLine, DataSourceName) {
  const QString saved = sdm->DB->ConnectionString;
  struct Case {
    const char* cs;
    const char* name;
  };
  // The name is the value of Data Source, up to the next semicolon or the end of the string. A
  // string without that key gives the same text as an empty one; Initial Catalog is not used
  // instead.
  const Case cases[] = {{"", "No Database Selected"},
                        {"Provider=SQLOLEDB.1;Initial Catalog=X", "No Database Selected"},
                        {"Provider=SQLite;Data Source=/d/GISEMO.sqlite;Mode=1", "/d/GISEMO.sqlite"},
                        {"Provider=SQLOLEDB.1;Data Source=SRV\\INST", "SRV\\INST"}};
  for (const Case& c : cases) {
    sdm->DB->ConnectionString = c.cs;
    EXPECT_EQ(VeriKaynagiAdi(), c.name) << c.cs;
  }
  sdm->DB->ConnectionString = saved;
}

// ---------------------------------------------------------------- external programs

class ExternalPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DataModuleCreate();
    script = home.file("argv.sh");
    out = home.file("argv.out");
    // The script collects its arguments in a temporary file and renames it at the end, so a reader
    // that sees the output file sees it complete. Started without arguments it writes no temporary
    // file, and the output never appears.
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One line per argument, each between brackets.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$0.tmp\"; done\nmv \"$0.tmp\" " +
            QFile::encodeName(out) + "\n");
    f.close();
    // The script is started directly through its first line, which needs the execute bit; a newly
    // written file does not have it.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The programs run detached from the test, so this polls for the output for up to 100 x 50 ms,
  // about five seconds. The file is removed after reading, so a second call in the same test waits
  // for a new start.
  QStringList received() {
    for (int i = 0; i < 100 && !QFile::exists(out); ++i) QTest::qWait(50);
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) return {"<not started>"};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    QFile::remove(out);
    return lines;
  }
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  QString script, out;
};

TEST_F(ExternalPrograms, EditorGetsTheFileAsOneArgument) {
  PCConfigYaz("Sistem", "Metin Editoru Komutu", script);
  // A shell would split this name at the semicolon and run the part in $( ). One bracketed line in
  // the result shows that the name arrived whole, with the home folder put in front of it.
  const QString name = "not; rm -rf x $(touch pwned).txt";
  ASSERT_TRUE(NotePadAc(name));
  EXPECT_EQ(received(), QStringList({"[" + home.path() + "/" + name + "]"}));
  EXPECT_FALSE(QFile::exists(home.file("pwned")));
}

TEST_F(ExternalPrograms, CommandWithFixedArgumentsAndArgumentList) {
  // The command text is split at spaces, with double quotes holding "iki kelime" together. The
  // list items follow unsplit and unchanged, whether they contain a space, a leading dash or
  // backquotes.
  ASSERT_TRUE(ProgramBaslat("\"" + script + "\" --yeni-pencere \"iki kelime\"", {"-rf", "a b", "`id`"}));
  EXPECT_EQ(received(), QStringList({"[--yeni-pencere]", "[iki kelime]", "[-rf]", "[a b]", "[`id`]"}));
}

TEST_F(ExternalPrograms, CalculatorCommandIsASetting) {
  PCConfigYaz("Sistem", "Hesap Makinesi Komutu", script + " --hesap");
  ASSERT_TRUE(HesapMakinesiAc());
  EXPECT_EQ(received(), QStringList({"[--hesap]"}));
  // An empty command and a program that does not exist are both reported by the return value.
  EXPECT_FALSE(ProgramBaslat("", {"x"}));
  EXPECT_FALSE(ProgramBaslat(home.file("yok-boyle-program"), {}));
}

// ---------------------------------------------------------------- files

TEST(FileCopy, ReplacesTargetAndKeepsItOnFailure) {
  TempHome home(false);
  ScriptedDialogHost host;
  const QString src = home.file("a.txt"), dst = home.file("b.txt");
  auto write = [](const QString& p, const QByteArray& d) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
  };
  auto read = [](const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  // The old target has 24 characters and the new content 11, so a copy that overwrote without
  // truncating would leave a visible tail.
  write(src, "yeni icerik");
  write(dst, "eski ve daha uzun icerik");
  EXPECT_TRUE(DosyaKopyala(src, dst));
  EXPECT_EQ(read(dst), "yeni icerik");
  EXPECT_TRUE(host.texts().isEmpty());

  // A missing source must leave the target as it was. Each failed copy shows one message, so the
  // count goes from zero after the success to one here and two after the missing target folder.
  EXPECT_FALSE(DosyaKopyala(home.file("yok.txt"), dst));
  EXPECT_EQ(read(dst), "yeni icerik");
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_FALSE(DosyaKopyala(src, home.file("klasor/yok/c.txt")));
  EXPECT_EQ(host.texts().size(), 2);
}

TEST(FileDialogs, ChosenNameOrEmptyOnCancel) {
  TempHome home(false);
  ScriptedDialogHost host;
  QStringList filters;
  host.answer([&](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    filters = fd->nameFilters();
    fd->selectFile(QDir(home.path()).filePath("rapor.txt"));
    return int(QDialog::Accepted);
  });
  QString name;
  KaydetDosyasiSor("Metin|*.txt|Hepsi|*.*", "Kaydet", name);
  EXPECT_EQ(name, QDir(home.path()).filePath("rapor.txt"));
  // The piped form is turned into pairs: "Metin|*.txt" becomes "Metin (*.txt)". The second dialog
  // below is given the Qt form directly.
  EXPECT_EQ(filters, QStringList({"Metin (*.txt)", "Hepsi (*.*)"}));
  // The name still holds the path chosen before, so the empty result shows that a cancel clears
  // it.
  host.answer(int(QDialog::Rejected));
  AcDosyasiSor("Metin (*.txt)", "Aç", name);
  EXPECT_EQ(name, "");
}

// ---------------------------------------------------------------- grids

TEST(Grids, AlternatingRowColours) {
  QStyleOptionViewItem opt;
  opt.palette.setColor(QPalette::Base, Qt::white);
  opt.palette.setColor(QPalette::WindowText, Qt::darkBlue);
  // Odd rows keep the palette's base colour and even rows turn light grey. The text colour is
  // taken from WindowText, which is why that role was set to dark blue above.
  GridSatirRenklendir(opt, 3);
  EXPECT_EQ(opt.backgroundBrush.color(), QColor(Qt::white));
  EXPECT_EQ(opt.palette.color(QPalette::Text), QColor(Qt::darkBlue));
  GridSatirRenklendir(opt, 4);
  EXPECT_EQ(opt.backgroundBrush.color(), QColor(230, 230, 230));
  QStyleOptionViewItem sel;
  // A selected row gets no brush even when its number is even, so the grey does not cover the
  // selection colour.
  sel.state |= QStyle::State_Selected;
  GridSatirRenklendir(sel, 4);
  EXPECT_EQ(sel.backgroundBrush.style(), Qt::NoBrush);
}

TEST(Grids, SelectedRowValuesInSelectionOrder) {
  QStandardItemModel m(4, 2);
  for (int r = 0; r < 4; ++r) {
    m.setItem(r, 0, new QStandardItem(QString("K%1").arg(r)));
    m.setItem(r, 1, new QStandardItem(QString("A%1").arg(r)));
  }
  QTableView v;
  v.setModel(&m);
  v.setSelectionMode(QAbstractItemView::MultiSelection);
  v.setSelectionBehavior(QAbstractItemView::SelectRows);
  EXPECT_TRUE(SeciliSatirDegerleri(&v, 0).isEmpty());
  // Clearing the selection leaves the current index in place. With nothing selected, the current
  // row is used instead, here row 1.
  v.setCurrentIndex(m.index(1, 0));
  v.selectionModel()->clearSelection();
  EXPECT_EQ(SeciliSatirDegerleri(&v, 1), QStringList({"A1"}));
  // Row 3 is selected before row 0, and the result keeps that order instead of sorting by row. The
  // column -5 further down is out of range and is read as column 0.
  v.selectionModel()->select(m.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  v.selectionModel()->select(m.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(SeciliSatirDegerleri(&v, 0), QStringList({"K3", "K0"}));
  EXPECT_EQ(SeciliSatirDegerleri(&v, -5), QStringList({"K3", "K0"}));
  EXPECT_TRUE(SeciliSatirDegerleri(nullptr, 0).isEmpty());
}

// ---------------------------------------------------------------- small facts

TEST(SmallFacts, PropertiesGuidsVersionHost) {
  QLabel l;
  // A property added at run time does not count: only those declared by the class do, so "dinamik"
  // must be reported as absent.
  l.setProperty("dinamik", 1);
  EXPECT_TRUE(OzellikVar(&l, "text"));
  EXPECT_TRUE(OzellikVar(&l, "objectName"));
  EXPECT_FALSE(OzellikVar(&l, "dinamik"));
  EXPECT_FALSE(OzellikVar(&l, "Caption"));
  EXPECT_FALSE(OzellikVar(nullptr, "text"));

  const QString g1 = GuidMetniUret(), g2 = GuidMetniUret();
  // 32 hexadecimal digits and four hyphens, without the braces that Qt puts around a GUID by
  // default.
  EXPECT_EQ(g1.size(), 36);
  EXPECT_EQ(g1, g1.toUpper());
  EXPECT_FALSE(g1.contains('{'));
  EXPECT_NE(g1, g2);

  const QString saved = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion("1.2");
  EXPECT_EQ(ProgramSurumu(), "1.2.0.0");
  QCoreApplication::setApplicationVersion("4.10.3.77");
  EXPECT_EQ(ProgramSurumu(), "4.10.3.77");
  QCoreApplication::setApplicationVersion("");
  EXPECT_THROW(ProgramSurumu(), EError);
  QCoreApplication::setApplicationVersion(saved);

  QString host, address, error;
  EXPECT_TRUE(BilgisayarAdiVeIp(host, address, error));
  EXPECT_FALSE(host.isEmpty());
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(BilgisayarAdiAl().isEmpty());

  // This test creates no data module. The caller's value must then stay as it was, not be cleared.
  QString code = "degismez";
  OtelKoduGetir(code);
  EXPECT_EQ(code, "degismez");

  QString cs = "Provider=SQLite;Data Source=x";
  EXPECT_FALSE(BaglantiCumlesiDuzenle(cs));
  EXPECT_EQ(cs, "Provider=SQLite;Data Source=x");
}

}  // namespace
