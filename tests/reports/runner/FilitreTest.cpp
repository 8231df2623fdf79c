// The text report runner on a demo home with its cards, worked by keys through the
// scripted host: reading a ".RPR" file, the criteria rows and their stepping, the run into
// the viewer (rows, group totals, conditions), the other outputs, the branch lock, the menu
// and the upload code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/security/UploadErisimKodu.h"
#include "desk/DemoHome.h"
#include "desk/DemoReports.h"
#include "tests/support/KaynakKlasoru.h"
#include "platform/os/Clock.h"
#include "platform/os/FileOpener.h"
#include "platform/os/Paths.h"
#include "platform/report/Report.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/container/FileReports.h"
#include "reports/runner/Filitre.h"
#include "tests/support/TempHome.h"
#include "core/rights/FormYetkiSatiri.h"
#include "tests/support/SifreYaz.h"
#include "tests/reports/UploadKoduYaz.h"

namespace {

// Queued with host.answer() as the result of the next dialog, as before saving a design or adding
// a menu line. The question about a statement that is no query is answered with QMessageBox::No
// instead.
constexpr int mrYes = 6;  // the confirmation form's Evet

// Each test gets its own temporary home with the demo cards, a data module on it and a scripted
// host. A test writes report files with file(), queues the answers to dialogs, drives the runner
// inside run() and then checks shown, host.texts() or the files that were written.
class Filitre : public ::testing::Test {
 protected:
  // A failed assertion here makes gtest skip the test body but still call TearDown(). The demo
  // cards are put in the company database before the data module is created.
  void SetUp() override {
    QString err;
    ASSERT_TRUE(DemoHome::AddCards(home.companyDb(), &err)) << err.toStdString();
    // The expected texts are in Turkish form: dates as 10.01.2026, day names such as Pazar,
    // amounts as -200,00. Without a fixed default locale, whatever formats by it would follow the
    // machine's settings.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // 10 January 2026 is a Saturday. Fixing it keeps code that reads Clock from depending on the
    // day the tests run.
    Clock::set(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    sdm->DataModuleCreate();
    // The same code stands in the USERD rows the tests insert and in the folder Users/KASA where
    // the spreadsheet is expected, so it can't be changed here alone.
    sdm->UserG = sdm->User = QStringLiteral("KASA");
    kept_ = Later();
    // The hook stands in for the text viewer and captures the fixture, so it must not outlive it.
    // Each call replaces shown but appends to captions: after several runs shown holds the last
    // report alone.
    Later().MetinRaporuGoster = [this](const QString& caption, const QStringList& lines) {
      captions << caption;
      shown = lines;
    };
    PCConfigYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
    // The folio reports need the folio list right.
    SqlExec(home.companyDb(), "INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('KASA', 'Folyo Islem Listesi', 1)");
  }
  // Hooks, clock, server mode and report conditions live outside the fixture and would reach the
  // next test. Some hooks also hold references to locals of a finished test, so putting back the
  // saved set keeps them from being called later.
  void TearDown() override {
    Later() = kept_;
    Clock::set(QDateTime());
    SQLServerModu = false;
    RaporKosullari.clear();
  }
  // Creates missing folders and replaces an existing file. It is opened without the Text flag, so
  // CRLF ends and windows-1254 bytes reach the disk unchanged. A failed open ends this helper and
  // marks the test failed, but the caller goes on.
  void file(const QString& rel, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(home.file(rel)).absolutePath());
    QFile f(home.file(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Finds the file through Paths::local, where file() uses the home directly. A missing file gives
  // an empty array, so a comparison with expected content fails rather than stops.
  QByteArray read(const QString& rel) {
    QFile f(Paths::local(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Opens the runner on the file and works it through fn.
  void run(const QString& name, const std::function<void(TFFilitre*)>& fn) {
    // The answer is queued before the runner opens and is executed while the dialog is up, so fn
    // can queue further answers for dialogs the runner itself opens. The runner closes as rejected
    // whatever fn did; an ASSERT inside fn leaves fn alone, and the test continues after run().
    host.answer([fn](QDialog* d) {
      auto* f = qobject_cast<TFFilitre*>(d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      d->show();
      d->activateWindow();
      // Focus and Alt shortcuts work in the active window, so no key may be sent before this wait
      // ends.
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      fn(f);
      return int(QDialog::Rejected);
    });
    Guarded([&] { MenuRaporuAc(name); });
  }
  static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
  // Chooses the output kind by its Alt+digit and runs the report with Enter from the last field.
  static void runAs(TFFilitre* f, int kind) {
    // Kinds count from 0 and the digits from 1: kind 0 is Alt+1, kind 3 is Alt+4.
    QTest::keyClick(f, Qt::Key(Qt::Key_1 + kind), Qt::AltModifier);
    // The shortcut takes effect after a delay, so Enter sent at once could run the previous kind.
    // The wait ends after 100 turns of 20 ms, about two seconds, and the run then uses whatever
    // kind is set.
    for (int n = 0; n < 100 && f->CiktiTuru() != kind; ++n) QTest::qWait(20);
    f->ESS->setFocus();
    key(f->ESS, Qt::Key_Return);
  }
  // The text of every part of a spreadsheet file.
  static QString unzipped(const QString& path) {
    // A spreadsheet file is a zip archive. Joining its decoded parts lets a test search for a
    // value without knowing which part holds it. If the script fails, standard output stays empty
    // and the caller's contains() check fails.
    QProcess p;
    p.start("/usr/bin/python3", {"-c",
                                 "import zipfile, sys\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "sys.stdout.buffer.write(''.join(z.read(n).decode('utf-8') for n in z.namelist()).encode())\n",
                                 path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // Members are destroyed in reverse order, so the data module goes before the temporary home its
  // database lies in. Keep home first.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  QStringList shown, captions;
  LaterServices kept_;
};

TEST_F(Filitre, DailyCollectionsForATypedDayByKeys) {
  QString stepped, dayName, back;
  run(QStringLiteral("GunlukTahsilatlar.Rpr"), [&](TFFilitre* f) {
    EXPECT_EQ(f->objectName(), "FFilitre");
    EXPECT_EQ(f->LBaslik->text(), QString::fromUtf8("GÜNLÜK TAHSİLATLAR RAPORU"));
    EXPECT_TRUE(f->Alanlar().contains("TARIH"));
    EXPECT_TRUE(f->Alanlar().contains("BORC"));
    f->TableCB[0]->setFocus();
    f->TableCB[0]->setCurrentIndex(f->TableCB[0]->findText("TARIH"));
    key(f->TableCB[0], Qt::Key_Return);  // Enter moves on to the first value
    EXPECT_EQ(QApplication::focusWidget(), f->EDeger[0]);
    QTest::keyClicks(f->EDeger[0], "10.01.2026");
    // Down on a date field moves it one day on, from 10.01.2026 to 11.01.2026, and fills the field
    // beside it with the date and its weekday. Up goes back the same way.
    key(f->EDeger[0], Qt::Key_Down);
    stepped = f->EDeger[0]->text();
    dayName = f->EDegeradi[0]->text();
    key(f->EDeger[0], Qt::Key_Up);
    back = f->EDegeradi[0]->text();
    // The upper value is the same day as the lower one, so the range covers 10 January alone and
    // the refund of the 11th must stay out.
    f->EDegers[0]->setText("10.01.2026");
    // The mnemonic clicks its button a moment later.
    auto kindAfter = [f](Qt::Key k) {
      QTest::keyClick(f, k, Qt::AltModifier);
      // Gives the zero-based kind of the pressed digit: Key_2 - Key_1 is 1.
      const int want = k - Qt::Key_1;
      for (int n = 0; n < 100 && f->CiktiTuru() != want; ++n) QTest::qWait(20);
      return f->CiktiTuru();
    };
    // Alt+2 comes first so that Alt+1 has a change to make; a wait for kind 0 would end at once if
    // that kind were already set.
    EXPECT_EQ(kindAfter(Qt::Key_2), 1);
    EXPECT_EQ(kindAfter(Qt::Key_1), 0);
    f->ESS->setFocus();
    key(f->ESS, Qt::Key_Return);  // Enter in the last field runs the report
  });
  EXPECT_EQ(stepped, "11.01.2026");
  EXPECT_EQ(dayName, "11.01.2026 Pazar");
  EXPECT_EQ(back, "10.01.2026 Cumartesi");
  ASSERT_FALSE(shown.isEmpty()) << host.texts().join(" | ").toStdString();
  const QString text = shown.join('\n');
  EXPECT_TRUE(text.contains(QString::fromUtf8(" Koşullar : TARIH: 10.01.2026 .. 10.01.2026"))) << text.toStdString();
  EXPECT_TRUE(text.contains(" Grup : ")) << text.toStdString();
  EXPECT_TRUE(text.contains("Para Yukleme")) << text.toStdString();
  // The day's total checked below is -195,00, which differs from this amount by 5,00, so the total
  // can't be satisfied by this single value.
  EXPECT_TRUE(text.contains("-200,00")) << text.toStdString();
  EXPECT_TRUE(text.contains(" Adet :    1")) << text.toStdString();
  EXPECT_FALSE(text.contains("Para Iade Edildi")) << text.toStdString();  // 11 January
  EXPECT_TRUE(text.contains("-195,00")) << text.toStdString();             // the day's total
  EXPECT_TRUE(RaporKosullari.isEmpty());  // closing the runner clears it
}

TEST_F(Filitre, ReadingKindTitleFieldsAndTheSqlServerVariant) {
  const QByteArray body = "SELECT ADI, TUTAR FROM T\r\n  7  \r\n KART LISTESI\r\nADI\r\n---\r\n{[ADI  ] [$TUTAR:N ] [>#]}\r\n";
  file("RPR/K7.Rpr", body);
  int kind = -1;
  QStringList fields;
  QString title;
  run("K7.Rpr", [&](TFFilitre* f) {
    kind = f->CiktiTuru();
    fields = f->Alanlar();
    title = f->LBaslik->text();
  });
  EXPECT_EQ(kind, 2);  // no ".FR3" twin: shown as "&3 Excele Gönder"
  // The field names come back without the padding, the $ and the :N of the layout, and [>#] adds
  // no field.
  EXPECT_EQ(fields, QStringList({"ADI", "TUTAR"}));
  EXPECT_EQ(title, "KART LISTESI");
  // The copy in TSR starts at the title: the statement and kind lines are gone, while the title's
  // leading blank stays. The copy in Rprs is the whole file, byte for byte.
  EXPECT_EQ(read("TSR/K7.Rpr"), QByteArray(" KART LISTESI\r\nADI\r\n---\r\n{[ADI  ] [$TUTAR:N ] [>#]}\r\n"));
  EXPECT_EQ(read("Rprs/K7.Rpr"), body);
  file("FR3/K7.FR3", "<report/>");
  run("K7.Rpr", [&](TFFilitre* f) { kind = f->CiktiTuru(); });
  // With the twin in FR3 the 7 of the file's second line now holds; the same report was shown as
  // kind 2 before.
  EXPECT_EQ(kind, 7);
  // A second line that is no number stays in the layout.
  file("RPR/Y.Rpr", "SELECT 1 AS A\r\nYAZI RAPORU\r\n{[A]}\r\n");
  run("Y.Rpr", [&](TFFilitre* f) { title = f->LBaslik->text(); });
  EXPECT_EQ(title, "YAZI RAPORU");
  // The SQL Server variant is read in that mode.
  file("RprSS/Y.Rpr", "SELECT 2 AS A\r\nSS RAPORU\r\n{[A]}\r\n");
  SQLServerModu = true;
  QString path;
  run("Y.Rpr", [&](TFFilitre* f) { path = f->TamYol(); });
  // Must be reset before the missing-file check below, which expects the path under RPR and not
  // RprSS.
  SQLServerModu = false;
  EXPECT_TRUE(path.endsWith("/RprSS/Y.Rpr")) << path.toStdString();
  // A missing file names its path.
  TFFilitre runner;
  // This runner is never shown and RaporuOku() is called directly, so the EError arrives in the
  // test's own catch.
  runner.RaporAdi = "YOK.Rpr";
  try {
    runner.RaporuOku();
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().endsWith("/RPR/YOK.Rpr Rapor Dosyasi Bulunamadi")) << e.message().toStdString();
  }
}

TEST_F(Filitre, TheDesignPageSavesAWindows1254FileInItsOwnEncoding) {
  // A file made on Windows: windows-1254 letters, CRLF, a last line without its end.
  const QByteArray head = "SELECT ADI FROM KART -- \xFE\xF0\xFD\r\n0\r\n \xDD\xFE\xC7\xDD RAPORU \xFD\xFC\xF6\r\n";
  // Ends without a line end, which saving must not add. A hex escape takes in every hex digit
  // after it, so the letter following \xA0 must not be one of a to f.
  const QByteArray tail = "{[ADI     ]}\r\n\xA0son \xFE";
  file("RPR/W.Rpr", head + tail);
  QString saved;
  run("W.Rpr", [&](TFFilitre* f) {
    // Alt+T is used twice with different effects: here it opens the design page, whose button then
    // reads "Kayde&t", and further down the same key saves.
    QTest::keyClick(f, Qt::Key_T, Qt::AltModifier);
    ASSERT_EQ(f->PC->currentWidget(), f->TSTasarim);
    ASSERT_TRUE(f->MMTasarim->hasFocus());
    EXPECT_EQ(f->BtnRaporla->text(), "Kayde&t");
    // A line typed after the title.
    QTextCursor cur = f->MMTasarim->textCursor();
    cur.movePosition(QTextCursor::Start);
    cur.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 3);
    f->MMTasarim->setTextCursor(cur);
    // QTest::keyClick takes a plain char, which can't carry Ğ or İ, so each letter is sent as a
    // key event with its own text.
    for (const QChar ch : QString::fromUtf8("Ek satır Ğİ"))
      QTest::sendKeyEvent(QTest::Click, f->MMTasarim, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::keyClick(f->MMTasarim, Qt::Key_Return);
    // Answers are used in the order they are queued: first the confirmation, then the password
    // box. Both must be queued before the key that saves.
    host.answer(mrYes);
    SifreYaz(host, "");  // no system password set: an empty one passes
    QTest::keyClick(f, Qt::Key_T, Qt::AltModifier);
    // Polls for the saved message for about a second, so the runner isn't closed before the save
    // has reported.
    for (int n = 0; n < 50 && !host.texts().contains(QString::fromUtf8("Yaptığınız Değişiklikler Kaydedildi.")); ++n)
      QTest::qWait(20);
    saved = host.texts().join(" | ");
  });
  EXPECT_TRUE(saved.contains(QString::fromUtf8("Yaptığınız Değişiklikler Kaydedildi."))) << saved.toStdString();
  // Compared as hex so that a failure shows the differing bytes. Each typed letter becomes one
  // byte, as ı becomes FD, the Return becomes CRLF, and the bytes around the new line are as they
  // were.
  EXPECT_EQ(read("RPR/W.Rpr").toHex(' ').toStdString(),
            (head + QByteArray("Ek sat\xFDr \xD0\xDD\r\n") + tail).toHex(' ').toStdString());
}

TEST_F(Filitre, BranchRowMenuLineUploadCodeAndStatements) {
  // Holds the user to branch 3 and must be set before the runner opens: the first criteria row
  // then already shows SUBEID with the value 3 and can't be changed.
  sdm->DB->eSUBEID = QStringLiteral("3");
  file("RPR/S.Rpr", "SELECT * FROM FOLYOISL WHERE SUBEID IS NULL OR SUBEID = SUBEID\r\n0\r\nSUBE RAPORU\r\n{[NOTE   ]}\r\n");
  MenuDosyasi = QStringLiteral("MNU/KASA.MNU");
  QStringList uploads;
  Later().FtpDosyaYukle = [&](const QString& files, const QString&) {
    uploads << files;
    return true;
  };
  UploadErisimKoduYaz("4321");
  bool locked = false;
  QString lockedValue;
  KodKutusu asked;
  run("S.Rpr", [&](TFFilitre* f) {
    locked = !f->TableCB[0]->isEnabled() && f->TableCB[0]->currentText() == "SUBEID";
    lockedValue = f->EDeger[0]->text();
    host.answer(mrYes);
    f->BtnMenuyeEkle->click();
    // A wrong code goes first, then the right one. The upload list must end with exactly one
    // entry, which shows that the first click transferred nothing.
    SifreYaz(host, "1111");
    f->BtnUpload->click();
    host.answer(UploadKoduYaz("4321", &asked));
    f->BtnUpload->click();
  });
  // The box asks for the upload code in its own words, never as the system password.
  EXPECT_EQ(asked.baslik, "Kavro");
  EXPECT_EQ(asked.soru, QString::fromUtf8("ftp upload şifresi"));
  EXPECT_TRUE(asked.maskeli);
  EXPECT_TRUE(locked);
  EXPECT_EQ(lockedValue, "3");
  // The menu line is the report's title, an equals sign and the file name, closed by CRLF.
  EXPECT_EQ(QString::fromUtf8(read("MNU/KASA.MNU")), "SUBE RAPORU=S.Rpr\r\n");
  EXPECT_EQ(uploads, QStringList({"RPR\\S.Rpr"}));

  // A file whose statement is no query asks before it runs.
  file("RPR/D.Rpr", "DELETE FROM GELIRGRUP\r\n0\r\nSILME RAPORU\r\n{[X]}\r\n");
  // Counted before the run because the demo data decide the number; after the answer No it must be
  // the same.
  const int before = SqlCount(home.companyDb(), "SELECT COUNT(*) FROM GELIRGRUP");
  run("D.Rpr", [&](TFFilitre* f) {
    host.answer(QMessageBox::No);
    f->BtnRaporla->click();
  });
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM GELIRGRUP"), before);
  EXPECT_TRUE(host.texts().join(" | ").contains("DELETE FROM GELIRGRUP")) << host.texts().join(" | ").toStdString();
}

// "Yetkiler" edits the rows the report's rights are read on: those of its design.
TEST_F(Filitre, TheRightsEditorOfAReportWritesTheRowsItsRightsAreReadOn) {
  file("RPR/S.Rpr", "SELECT NOTE FROM FOLYOISL\r\n0\r\nSUBE RAPORU\r\n{[NOTE   ]}\r\n");
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("Sys!9"));
  QStringList editor;
  // Each call appends two entries, the caption at 0 and the filter at 1. A size of 2 therefore
  // means the editor was opened exactly once.
  Later().YetkiEditoruAc = [&](const QString& caption, const QString& filter) { editor << caption << filter; };
  run("S.Rpr", [&](TFFilitre* f) {
    SifreYaz(host, QStringLiteral("Sys!9"));
    f->BtnYetkiler->click();
  });
  ASSERT_EQ(editor.size(), 2) << host.texts().join('|').toStdString();
  EXPECT_EQ(YetkiFormAnahtari(editor[0]), QStringLiteral("S.FR3"));
  // What the editor stores under its caption is what the list right of the report reads.
  SqlExec(home.companyDb(), "INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('KASA', '" + YetkiFormAnahtari(editor[0]) + "', 0)");
  // The two rows contradict each other on purpose: the design's name is denied with 0 and the text
  // file's name allowed with 1. A denied result shows that the row under the design's name
  // decides.
  SqlExec(home.companyDb(), "INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('KASA', 'S.Rpr', 1)");
  YetkiHafizaTemizle();
  EXPECT_FALSE(ListeYetkisiVar(QStringLiteral("KASA"), QStringLiteral("S.FR3")));
  EXPECT_TRUE(editor[1].contains(QStringLiteral("FORM='S.FR3'"))) << editor[1].toStdString();
  EXPECT_TRUE(editor[1].contains(QStringLiteral("FORM='S.Rpr'"))) << editor[1].toStdString();
}

// A user held to branch 3 runs a report whose own WHERE holds an OR: neither that OR nor
// what is typed in "Ek Koşullar" shows another branch's rows; a text that closes a
// parenthesis it did not open is refused naming the box.
TEST_F(Filitre, ABranchUserSeesOnlyItsBranchWhateverIsTyped) {
  sdm->DB->eSUBEID = QStringLiteral("3");
  SqlExec(home.companyDb(), "CREATE TABLE SUBEHAREKET (SUBEID INTEGER, NOTE TEXT)");
  SqlExec(home.companyDb(), "INSERT INTO SUBEHAREKET VALUES (3,'Uc'),(1,'Bir'),(2,'Iki')");
  // Every row of the table meets this WHERE. AND binds tighter than OR, so a branch condition
  // merely appended would apply to SUBEID = 1 alone and let the other rows through; the file's own
  // condition has to be held together as a unit.
  file("RPR/B.Rpr", "SELECT SUBEID, NOTE FROM SUBEHAREKET WHERE NOTE <> 'x' OR SUBEID = 1\r\n0\r\nSUBE RAPORU\r\n"
                    "{[NOTE   ]}\r\n");
  // The third text has as many closing as opening parentheses, so counting them is not enough: its
  // first one closes something it never opened. Within an enclosing pair it would split the
  // condition and add an always true 1=1.
  const char* typed[] = {"", "OR 1=1", "AND 1=0) OR (1=1"};
  QStringList runs, said;
  run("B.Rpr", [&](TFFilitre* f) {
    for (const char* t : typed) {
      // One runner serves the three texts. The viewer hook replaces shown when it is called and a
      // refused run never calls it, so without clearing the rows of the previous pass would be
      // taken for its own.
      shown.clear();
      host.clear();
      f->EkWhere->setText(QString::fromUtf8(t));
      runAs(f, 0);
      runs << shown.join('|');
      said << host.texts().join('|');
    }
  });
  ASSERT_EQ(runs.size(), 3);
  // The first two texts run and print branch 3 alone. The third is checked apart, since it must
  // not reach the viewer at all.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(runs[i].contains("Uc")) << typed[i] << ": " << runs[i].toStdString() << " " << said[i].toStdString();
    EXPECT_FALSE(runs[i].contains("Bir") || runs[i].contains("Iki")) << typed[i] << ": " << runs[i].toStdString();
  }
  EXPECT_TRUE(runs[2].isEmpty()) << runs[2].toStdString();
  EXPECT_TRUE(said[2].contains(QString::fromUtf8("\"Ek Koşullar\""))) << said[2].toStdString();
}

TEST_F(Filitre, FileXmlAndSpreadsheetOutputs) {
  // Kind 3: the filled layout in the file chosen in the save dialog.
  const QString target = home.file("Text/kartlar.txt");
  run("TumKartIslemleri.Rpr", [&](TFFilitre* f) {
    f->TableCB[0]->setCurrentText("TARIH");
    f->EDeger[0]->setText("10.01.2026");
    f->EDegers[0]->setText("10.01.2026");
    // Queued before the run, because the save dialog opens during it. selectFile() sets the full
    // path, and Accepted then makes the runner write there.
    host.answer([&](QDialog* d) {
      auto* fd = qobject_cast<QFileDialog*>(d);
      EXPECT_NE(fd, nullptr);
      if (fd) fd->selectFile(target);
      return int(QDialog::Accepted);
    });
    runAs(f, 3);
  });
  const QString text = QString::fromUtf8(read(QStringLiteral("Text/kartlar.txt")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("TÜM KART İŞLEMLERİ RAPORU"))) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(text.contains("Para Yukleme")) << text.toStdString();
  EXPECT_FALSE(text.contains("Para Iade Edildi")) << text.toStdString();  // 11 January
  // Output to a file must not open the viewer as well.
  EXPECT_TRUE(shown.isEmpty());

  // Kind 5: the rows as an XML dataset.
  run("TumKartIslemleri.Rpr", [&](TFFilitre* f) { runAs(f, 5); });
  const QString xml = QString::fromUtf8(read(QStringLiteral("EXPORT/XMLDosya.XML")));
  EXPECT_TRUE(xml.contains("<DEPADI>")) << host.texts().join(" | ").toStdString();
  // This run sets no dates, so the refund of 11 January, left out of the text file above, is
  // expected here.
  EXPECT_TRUE(xml.contains("Para Iade Edildi")) << xml.toStdString();

  // Kind 2 with the save-first setting: the rows in the user's folder under a name of their
  // own, opened with the desktop's program; a second run keeps the first file.
  PCConfigYaz("Excel", "Excel Ciktisini Once Kaydedip Sonra Goster", "1");
  // Takes the place of the desktop's program while it is in scope and records each path, so it
  // must exist before the runs.
  RecordingFileOpener opener;
  QString title;
  for (int n = 0; n < 2; ++n)
    run("TumKartIslemleri.Rpr", [&](TFFilitre* f) {
      runAs(f, 2);
      title = RaporBasligi;
    });
  ASSERT_EQ(opener.opened().size(), 2) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(QFileInfo(opener.opened()[0]).absoluteFilePath(), QFileInfo(home.file("Users/KASA/TumKartIslemleri.xlsx")).absoluteFilePath());
  // The second run finds the first name taken and adds " (2)" before the extension.
  EXPECT_EQ(QFileInfo(opener.opened()[1]).fileName(), "TumKartIslemleri (2).xlsx");
  EXPECT_TRUE(title.contains(QString::fromUtf8("TÜM KART İŞLEMLERİ RAPORU")));
  const QString sheet = unzipped(opener.opened()[0]);
  EXPECT_TRUE(sheet.contains("Para Iade Edildi")) << sheet.left(400).toStdString();
  EXPECT_TRUE(sheet.contains("DEPADI")) << sheet.left(400).toStdString();
}

TEST_F(Filitre, StepsNonDateValuesThroughTheRows) {
  SqlExec(home.companyDb(), "CREATE TABLE TKOD (KODU TEXT, KODUADI TEXT)");
  // The rows are inserted out of order and the report sorts them descending, so the ascending
  // steps expected below can come neither from the insertion order nor from the report's own ORDER
  // BY.
  SqlExec(home.companyDb(), "INSERT INTO TKOD VALUES ('B', 'Beta'), ('A', 'Alfa'), ('C', 'Gamma')");
  file("RPR/K.Rpr", "SELECT KODU, KODUADI FROM TKOD ORDER BY KODU DESC\r\n0\r\nKOD LISTESI\r\n{[KODU] [KODUADI  ]}\r\n");
  QStringList seen;
  run("K.Rpr", [&](TFFilitre* f) {
    f->TableCB[0]->setCurrentText("KODU");
    QLineEdit* e = f->EDeger[0];
    e->setFocus();
    // From an empty field Down gives A, then B; Up returns to A; Down gives B, then C. The last
    // Down finds no further row and stays on C.
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
      key(e, k);
      seen << e->text() + "/" + f->EDegeradi[0]->text();
    }
    key(e, Qt::Key_X);  // any other key clears the name
    seen << f->EDegeradi[0]->text();
  });
  EXPECT_EQ(seen, QStringList({"A/Alfa", "B/Beta", "A/Alfa", "B/Beta", "C/Gamma", "C/Gamma", ""}))
      << host.texts().join(" | ").toStdString();
}

TEST_F(Filitre, DesignOpensTheBandDesignerAndMakesAMissingDesign) {
  KullaniciSeviyesi = 9;
  file("RPR/K7.Rpr", "SELECT KODU FROM GELIRGRUP\r\n7\r\nGELIR RAPORU\r\n{[KODU ]}\r\n");
  // Both start with the value that would fail, so the checks also catch a callback that never ran.
  bool visible = false, shownFirst = true;
  run("K7.Rpr", [&](TFFilitre* f) {
    shownFirst = f->BtnDizayn->isVisible();  // shown as kind 2: no design yet
    // Alt+8 chooses kind 7, the one with a design, and the button appears once the choice has
    // taken effect.
    QTest::keyClick(f, Qt::Key_8, Qt::AltModifier);
    for (int n = 0; n < 100 && !f->BtnDizayn->isVisible(); ++n) QTest::qWait(20);
    visible = f->BtnDizayn->isVisible();
    host.answer(int(QDialog::Accepted));  // the "made" message
    host.answer(int(QDialog::Rejected));  // the designer, closed
    f->BtnDizayn->click();
  });
  EXPECT_FALSE(shownFirst);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(QFileInfo::exists(home.file("FR3/K7.FR3"))) << host.texts().join(" | ").toStdString();
  QStringList classes;
  for (const auto& s : host.shown()) classes << s.className;
  EXPECT_TRUE(classes.contains("rpt::ReportDesigner")) << classes.join(",").toStdString();
  EXPECT_TRUE(host.texts().join(" | ").contains(QString::fromUtf8("Dizayn Dosyası Yaratıldı"))) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(RaporKosullari.isEmpty());
}

TEST_F(Filitre, DesignBindsTheDesignsDetailQuery) {
  KullaniciSeviyesi = 9;
  file("RPR/G7.Rpr", "SELECT GELIRGRUPID, GELIRGRUBU FROM GELIRGRUP\r\n7\r\nGELIR RAPORU\r\n{[GELIRGRUPID:N]}\r\n");
  rpt::Report r;
  r.addPage(QStringLiteral("Page1"));
  // The single quotes belong to the value: it is stored as a quoted string expression. The alias
  // GRUPNO differs from the main query's GELIRGRUPID, so the names in the field list tell which
  // query they came from.
  r.setVariable(QStringLiteral("SQLD"), QStringLiteral("'SELECT GELIRGRUPID AS GRUPNO, GGADI FROM GELIRGRUP'"));
  r.setVariable(QStringLiteral("MFIELD"), QStringLiteral("'GELIRGRUPID'"));
  r.setVariable(QStringLiteral("DFIELD"), QStringLiteral("'GRUPNO'"));
  file("FR3/G7.FR3", rpt::ReportXml::write(r));
  QStringList detailFields;
  bool designer = false;
  run("G7.Rpr", [&](TFFilitre* f) {
    // One answer is enough here: the design file already exists, so no message about making one
    // comes before the designer.
    host.answer([&](QDialog* d) {
      designer = true;
      // The designer offers frDB2 with the detail query's fields.
      if (auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("tvAlanlar")))
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
          if (tree->topLevelItem(i)->text(0) == QLatin1String("frDB2"))
            for (int k = 0; k < tree->topLevelItem(i)->childCount(); ++k)
              detailFields << tree->topLevelItem(i)->child(k)->text(0);
      return int(QDialog::Rejected);
    });
    f->BtnDizayn->click();
  });
  EXPECT_TRUE(designer) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(detailFields, QStringList({"GRUPNO", "GGADI"})) << host.texts().join(" | ").toStdString();
}

TEST_F(Filitre, ExtraConditionsOpenTheReportInTheDesignerAndTheSortLabelIsAKey) {
  file("RPR/E.Rpr", "SELECT GELIRGRUPID, GGADI FROM GELIRGRUP\r\n0\r\nGELIR RAPORU\r\n{[GELIRGRUPID:N] [GGADI   ]}\r\n");
  SqlExec(home.companyDb(), "INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('KASA', 'Rapor Tasarim ', 1)");
  QString firstLine;
  bool sortFocused = false, clickOnGroup = false;
  QString sortLabel;
  run("E.Rpr", [&](TFFilitre* f) {
    // Alt+S, the label's key, goes to the sort field; the label shows no ampersand.
    QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
    // Read without waiting: the label's shortcut moves the focus to its buddy at once, unlike the
    // shortcuts that click a button.
    sortFocused = QApplication::focusWidget() == f->OrderByEdit;
    for (QLabel* l : f->GBEkKosul->findChildren<QLabel*>())
      if (l->buddy() == f->OrderByEdit) sortLabel = l->text();
    // One click on the group itself, beside its boxes.
    const QPoint at(f->GBEkKosul->width() - 3, f->GBEkKosul->height() - 3);
    // Confirms that no child widget lies three pixels in from the lower right corner. If a layout
    // change puts one there, this fails and explains why the click below no longer reaches the
    // group.
    clickOnGroup = f->GBEkKosul->childAt(at) == nullptr;
    host.answer([&](QDialog* d) {
      d->show();
      if (auto* mm = d->findChild<QPlainTextEdit*>(QStringLiteral("MM"))) firstLine = mm->toPlainText().section('\n', 0, 0);
      return int(QDialog::Rejected);
    });
    QTest::mouseClick(f->GBEkKosul, Qt::LeftButton, Qt::NoModifier, at);
  });
  EXPECT_TRUE(sortFocused);
  EXPECT_EQ(sortLabel, QString::fromUtf8("Göre &Sırala"));
  EXPECT_TRUE(clickOnGroup);
  EXPECT_EQ(firstLine, "SELECT GELIRGRUPID, GGADI FROM GELIRGRUP") << host.texts().join(" | ").toStdString();
}

TEST_F(Filitre, TheRunnerFitsTheDeskScreen) {
  file("RPR/E.Rpr", "SELECT GELIRGRUPID, GGADI FROM GELIRGRUP\r\n0\r\nGELIR RAPORU\r\n{[GELIRGRUPID:N] [GGADI   ]}\r\n");
  QSize least;
  // A window can't be made smaller than either its layout's hint or its set minimum, so the larger
  // of the two counts in each direction.
  run("E.Rpr", [&](TFFilitre* f) { least = f->minimumSizeHint().expandedTo(f->minimumSize()); });
  // The desk's 768 pixels less a task bar and the window's title bar.
  EXPECT_LE(least.height(), 700) << least.height();
  EXPECT_LE(least.width(), 1366);
}

TEST_F(Filitre, AttendanceReportPicksADepartmentFromTheList) {
  SqlExec(home.companyDb(), "CREATE TABLE PDEPARTMAN (DEPADI TEXT)");
  SqlExec(home.companyDb(), "INSERT INTO PDEPARTMAN VALUES ('MUTFAK'), ('RESEPSIYON')");
  file("RPR/D.Rpr", "SELECT DEPADI FROM PDEPARTMAN\r\n0\r\n AYLIK DEVAM CIZELGESI RAPORU\r\n{[DEPADI    ]}\r\n");
  QString first, last;
  QStringList items;
  run("D.Rpr", [&](TFFilitre* f) {
    f->TableCB[0]->setCurrentText("DEPADI");
    auto* list = f->findChild<QListWidget*>("LBDepartman");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    // Down moves from the first department to the second, and Return copies it into both value
    // fields, the upper one with a dot added.
    key(list, Qt::Key_Down);
    key(list, Qt::Key_Return);
    first = f->EDeger[0]->text();
    last = f->EDegers[0]->text();
  });
  EXPECT_EQ(items, QStringList({"MUTFAK", "RESEPSIYON"}));
  EXPECT_EQ(first, "RESEPSIYON");
  EXPECT_EQ(last, "RESEPSIYON.");
}

// The shipped daily reports as the cashier reads them: every heading and every value of a
// row stand under the dashes of their column; the SQL Server twins share the layout.
TEST_F(Filitre, ShippedReportsPrintEveryValueUnderItsHeading) {
  SqlExec(home.companyDb(),
          "CREATE TABLE IF NOT EXISTS GisemoResGecis (ID INTEGER PRIMARY KEY, KNO INTEGER, REZKISIID INTEGER, "
          "TARIH DATETIME, SAAT DATETIME, GIRISCIKIS TEXT, SURE INTEGER)");
  // The entry at 10:15 and the exit at 12:40 are 145 minutes apart, the SURE of the second row.
  // Keep the three in step when changing one.
  SqlExec(home.companyDb(),
          "INSERT INTO GisemoResGecis (KNO, REZKISIID, TARIH, SAAT, GIRISCIKIS, SURE) VALUES "
          "(1, 1, '2026-01-10 00:00:00', '2026-01-10 10:15:00', 'GIRIS', 0), "
          "(1, 1, '2026-01-10 00:00:00', '2026-01-10 12:40:00', 'CIKIS', 145)");
  // Marks the data rows: after the dashes, lines without such a date, such as totals, are not
  // checked for alignment.
  const QRegularExpression date(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d"));
  for (const char* name : DemoRaporlari::GunlukRaporlar) {
    SCOPED_TRACE(name);
    shown.clear();
    run(QString::fromLatin1(name), [&](TFFilitre* f) { runAs(f, 0); });
    ASSERT_FALSE(shown.isEmpty()) << host.texts().join(" | ").toStdString();
    // Finds the first line made of dashes and blanks alone: its counts of both must add up to its
    // trimmed length, as 6 dashes and 1 blank do for the 7 characters of "---- --".
    qsizetype dash = -1;
    for (qsizetype i = 0; i < shown.size() && dash < 0; ++i)
      if (shown[i].contains("--") && shown[i].trimmed().count(QLatin1Char('-')) + shown[i].trimmed().count(' ') ==
                                          shown[i].trimmed().size())
        dash = i;
    // Greater than 0 and not just found, because the heading is read from the line above.
    ASSERT_GT(dash, 0) << shown.join('\n').toStdString();
    const QString& dashes = shown[dash];
    // Each character other than a blank must have a dash in the same column. Against "---- --" the
    // text "12345" fails at its fifth character, which stands over the gap; text running past the
    // last dash fails too.
    auto under = [&](const QString& line) {
      for (qsizetype c = 0; c < line.size(); ++c)
        if (line[c] != u' ' && (c >= dashes.size() || dashes[c] != u'-')) return false;
      return true;
    };
    EXPECT_TRUE(under(shown[dash - 1])) << shown[dash - 1].toStdString() << "\n" << dashes.toStdString();
    int rows = 0;
    for (qsizetype i = dash + 1; i < shown.size(); ++i) {
      if (!shown[i].contains(date)) continue;
      ++rows;
      EXPECT_TRUE(under(shown[i])) << "\n" << shown[dash - 1].toStdString() << "\n" << dashes.toStdString() << "\n"
                                   << shown[i].toStdString();
    }
    // Without a dated row the loop above would have checked nothing and the test would pass empty.
    EXPECT_GT(rows, 0) << shown.join('\n').toStdString();
    QFile rpr(KaynakKlasoru() + "/resources/reports/RPR/" + name), ss(KaynakKlasoru() + "/resources/reports/RprSS/" + name);
    ASSERT_TRUE(rpr.open(QIODevice::ReadOnly) && ss.open(QIODevice::ReadOnly));
    // section('\n', 1) drops the first line, the statement, which may differ between the two
    // databases. Kind, title and layout must be identical, so a layout change has to be made in
    // both folders.
    EXPECT_EQ(QString::fromUtf8(rpr.readAll()).section('\n', 1), QString::fromUtf8(ss.readAll()).section('\n', 1));
  }
}

}  // namespace
