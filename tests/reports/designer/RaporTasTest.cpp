// The text report designer on a demo home, worked by keys through the scripted host: F2's
// refusals, rewrites and audit line, the template F3 appends, the trial file F4 writes,
// the English copy of F6 with its dictionary rows, the wizard from the table combo, saved
// designs, grid editing behind the level and password, report files in their encoding;
// and the field chooser's buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/security/OperationPasswords.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridRowModel.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "reports/designer/AlanSec.h"
#include "reports/runner/Filitre.h"
#include "reports/designer/KolonD.h"
#include "reports/designer/RaporTas.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/SifreYaz.h"

namespace {

// Results a scripted answer gives to a yes/no question. host.answer also takes a function, which
// the tests use when a dialog has to be read or filled in before it closes.
constexpr int mrYes = 6, mrNo = 7;

// The tests share one pattern: answers are queued on host first, then a key or action runs the
// command, and the dialogs it opens take the answers in the order queued. The checks then read the
// memo, the grid, the texts host has shown, or the database of the home.
class RaporTas : public ReportsFixture {
 protected:
  // The base SetUp must come first, because sdm and home are used right after it. TT has a text, a
  // money, a date and a whole-number column, so that one F3 template shows how each kind is laid
  // out.
  void SetUp() override {
    ReportsFixture::SetUp();
    sdm->DB->eUserCode = QStringLiteral("KASA1");
    SqlExec(home.companyDb(), "CREATE TABLE TT (TTID INTEGER PRIMARY KEY, ADI TEXT, TUTAR MONEY, GTARIH DATETIME, ADET INTEGER)");
    SqlExec(home.companyDb(), "INSERT INTO TT VALUES (1, 'Bir', 12.5, '2024-03-05 10:00:00', 3)");
  }
  // The designer shown and active, so its keys work.
  std::unique_ptr<TFRaporTas> ac() {
    // EXPECT and not ASSERT, because an ASSERT returns without a value and would not compile in a
    // function that returns the window.
    auto t = std::make_unique<TFRaporTas>();
    t->show();
    t->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(t.get()));
    return t;
  }
  // Replaces the whole memo, so a template left by an earlier step goes too. The focus is set
  // because key presses are meant for the memo unless a test moves them elsewhere.
  static void sql(TFRaporTas* t, const QString& s) {
    t->MM->setPlainText(s);
    t->MM->setFocus();
  }
  static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
  // An empty string stands for "nothing was shown", which the F2 cases use for queries that must
  // run without a message. It holds only if host.clear() was called before the step under test.
  QString last() const { return host.texts().isEmpty() ? QString() : host.texts().last(); }
  int count(const QString& sql) { return SqlCount(home.companyDb(), sql); }
};

TEST_F(RaporTas, F2RunsQueriesAndStatementsAndRefusesTheProtectedTables) {
  auto t = ac();
  // FOLYOISL may be read but not changed, while PTARIH and CONFIG may not even be read. The
  // lower-case update shows that the refusal does not depend on case. Of the six rows, five are on
  // BUGUN and none is later, so the = and > cases would not pass with a wrong day.
  struct Case {
    const char* sql;
    const char* shown;  // the message, empty for none
    int rows;           // the grid's count, -1 when no result
  } const cases[] = {
      {"SELECT * FROM FOLYOISL", "", 6},
      {"SELECT * FROM FOLYOISL WHERE (TARIH=BUGUN)", "", 5},  // the bracket stays
      {"SELECT * FROM FOLYOISL WHERE TARIH>BUGUN ", "", 0},
      {"DELETE FROM FOLYOISL", "Bu tablolarla bu islemler yapilamaz", -1},
      {"update folyoisl set BORC=0", "Bu tablolarla bu islemler yapilamaz", -1},
      {"SELECT * FROM PTARIH", "Bu tablolarla bu islemler yapilamaz", -1},
      {"SELECT * FROM CONFIG", "Bu tablolarla bu islemler yapilamaz", -1},
      {"UPDATE STOK SET ADI='Büyük Havlu' WHERE STOKID=1", "İşlem Başarıyla Tamamlandı", -1},
  };
  // Both resets are needed in each round: last() would otherwise return the message of the case
  // before, and a title already in EBaslik is kept, so the title made from the table name would
  // not be tested.
  for (const Case& c : cases) {
    host.clear();
    t->EBaslik->clear();
    sql(t.get(), QString::fromUtf8(c.sql));
    key(t->MM, Qt::Key_F2);
    EXPECT_EQ(last(), QString::fromUtf8(c.shown)) << c.sql;
    if (c.rows >= 0) {
      ASSERT_TRUE(t->q && t->q->Active()) << c.sql;
      EXPECT_EQ(t->RCLABEL->text(), QStringLiteral(" Listelenen  : %1").arg(c.rows)) << c.sql;
      EXPECT_EQ(t->EBaslik->text(), QStringLiteral("FOLYOISL Listesi"));
    }
  }
  // Still six rows, so the refused DELETE was stopped before it reached the database and not
  // merely followed by a message.
  EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), 6);
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT ADI FROM STOK WHERE STOKID=1").toString(), QString::fromUtf8("Büyük Havlu"));
  // Queries and the statement each leave their audit line.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE \"TABLE\"='SQL' AND ISLEM='UPDDEL'"), 4);
  // The four lines counted above are the three SELECTs on FOLYOISL and this UPDATE. The four
  // refused statements leave none. DEGISIKLIK begins with the statement itself, which is why LIKE
  // finds it.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE ISLEM='UPDDEL' AND DEGISIKLIK LIKE 'UPDATE STOK%'"), 1);
  // A title typed stays; F2 works from the grid too.
  t->EBaslik->setText("Kartlar");
  sql(t.get(), "SELECT * FROM STOK");
  t->DBG->setFocus();
  // sql() put the focus in the memo, so it is moved to the grid before the key is pressed.
  key(t->DBG, Qt::Key_F2);
  EXPECT_EQ(t->EBaslik->text(), "Kartlar");
  EXPECT_EQ(t->RCLABEL->text(), " Listelenen  : 11");  // the demo's products
}

// BUGUN becomes the working day as a quoted midnight value, whether a bracket, a blank or an
// operator stands beside it. One space is added at the end: "BUGUN " with one trailing blank comes
// back with two, and "FROM F" comes back as "FROM F ". DATEDIFF gets its bare unit letter quoted.
TEST_F(RaporTas, TheRewritesOfF2) {
  EXPECT_EQ(TFRaporTas::SQLHazirla("SELECT * FROM F WHERE (TARIH=BUGUN) AND A>BUGUN  OR B = BUGUN "),
            "SELECT * FROM F WHERE (TARIH='2024-03-05 00:00:00') AND A>'2024-03-05 00:00:00'  OR B = '2024-03-05 00:00:00'  ");
  EXPECT_EQ(TFRaporTas::SQLHazirla("SELECT DATEDIFF(d,A,B) FROM F"), "SELECT DATEDIFF('d',A,B) FROM F ");
  // Two leading blanks are accepted and five are not, so SELECT counts only near the start of the
  // text. That also keeps an UPDATE with a subselect from being taken for a query.
  EXPECT_TRUE(TFRaporTas::SorguMu("  SELECT 1"));
  EXPECT_TRUE(TFRaporTas::SorguMu("TRANSFORM SUM(X)"));
  EXPECT_FALSE(TFRaporTas::SorguMu("     SELECT 1"));
  EXPECT_FALSE(TFRaporTas::SorguMu("UPDATE T SET A=(SELECT 1)"));
}

TEST_F(RaporTas, F3AppendsTheGoldenTemplate) {
  auto t = ac();
  host.clear();
  sql(t.get(), "SELECT ADI, TUTAR, GTARIH, ADET FROM TT");
  key(t->MM, Qt::Key_F3);
  EXPECT_EQ(last(), QString::fromUtf8("Önce SQL i Yazıp, Çalıştırmalısınız."));
  key(t->MM, Qt::Key_F2);
  // The widths are fixed by hand so that the expected text does not depend on what the grid chose
  // after F2. Widths 100, 60, 168 and 80 give columns of 12, 10, 20 and 10 characters, as the
  // dashes below show.
  QList<GridColumn> cols = t->DBG->columns();
  ASSERT_EQ(cols.size(), 4);
  const int widths[] = {100, 60, 168, 80};
  for (int i = 0; i < 4; ++i) cols[i].width = widths[i];
  t->DBG->setColumns(cols);
  key(t->MM, Qt::Key_F3);
  const QString b78(78, ' ');
  // The template goes under the SQL, which stays on the first line. In the row in braces the kind
  // of field decides the marks: plain text has none, money gets $ and :N, a date :D, and a whole
  // number > and :N. Each bracket is as wide as the dashes above it.
  const QStringList want = {
      "SELECT ADI, TUTAR, GTARIH, ADET FROM TT",
      "",
      "Norvane",
      b78 + "Tarih       : [BUGUN   ]",
      b78 + "Saat        :   [BUSAAT]",
      b78 + QString::fromUtf8("Alındığı T. : [GTARIH  ]"),
      "",
      QString(25, ' ') + QString::fromUtf8("............      LİSTESİ  "),
      "",
      "",
      "  ADI          TUTAR      GTARIH               ADET      ",
      "  ------------ ---------- -------------------- ----------",
      "{ [ADI       ] [$TUTAR:N] [GTARIH:D          ] [>ADET:N ]}",
  };
  EXPECT_EQ(t->Satirlar(), want);
  // A second template asks first; "no" keeps the memo.
  host.clear();
  // "No" has to leave every line as it was, so the memo is compared with the same list as after
  // the first template.
  host.answer(mrNo);
  key(t->MM, Qt::Key_F3);
  EXPECT_EQ(last(), QString::fromUtf8("Önceki Tasarım Silinmemiş ; Emin misiniz ?  "));
  EXPECT_EQ(t->Satirlar(), want);
}

TEST_F(RaporTas, ThePanelButtonsRunTheCommandsAndTheMenuCarriesTheLongCaptions) {
  auto t = ac();
  host.clear();
  sql(t.get(), "SELECT ADI, ADET FROM TT");
  // The buttons are looked up by object name, so renaming one in the form breaks this test even
  // when its caption stays.
  auto* run = t->findChild<QPushButton*>(QStringLiteral("BtnSQLCalistir"));
  auto* sablon = t->findChild<QPushButton*>(QStringLiteral("BtnSablon"));
  ASSERT_TRUE(run && sablon);
  EXPECT_EQ(run->text(), QString::fromUtf8("SQL Çalıştır"));
  EXPECT_EQ(sablon->text(), QStringLiteral("Rapor Sablonunu Hazirla"));
  // Before a run the template is refused, as from F3.
  QTest::mouseClick(sablon, Qt::LeftButton);
  EXPECT_EQ(last(), QString::fromUtf8("Önce SQL i Yazıp, Çalıştırmalısınız."));
  QTest::mouseClick(run, Qt::LeftButton);
  EXPECT_EQ(t->RCLABEL->text(), QStringLiteral(" Listelenen  : 1"));
  QTest::mouseClick(sablon, Qt::LeftButton);
  // last() must not be called on an empty list, so this stops the test first. The final line of
  // the template is the row in braces.
  ASSERT_FALSE(t->Satirlar().isEmpty());
  EXPECT_TRUE(t->Satirlar().last().startsWith(QStringLiteral("{ [ADI"))) << t->Satirlar().last().toStdString();
  // Every grid command has its panel button under the short caption.
  const struct {
    const char* button;
    const char* caption;
    // A pointer to member, so one loop can reach a different action of the window on each round.
    QAction* TFRaporTas::*action;
  } grid[] = {{"BtnExcelStd", "Excel Std", &TFRaporTas::AExcelStd},
              {"BtnHTMLGonder", "HTML Gönder", &TFRaporTas::AHTMLGonder},
              {"BtnNorvaneExcel", "Norvane Excel", &TFRaporTas::ANorvaneExcel},
              {"BtnYazdir", "Yazdır", &TFRaporTas::AYazdir},
              {"BtnOtoGenislik", "Oto Genişlik", &TFRaporTas::AOtoGenislik},
              {"BtnRefreshColumns", "Refresh Columns", &TFRaporTas::ARefreshColumns}};
  for (const auto& g : grid) {
    auto* b = t->findChild<QPushButton*>(QString::fromLatin1(g.button));
    ASSERT_TRUE(b) << g.button;
    EXPECT_EQ(b->text(), QString::fromUtf8(g.caption));
    // In a dialog an auto-default button can take the Enter key, which here belongs to the memo
    // and the table combo.
    EXPECT_FALSE(b->autoDefault()) << g.button;
    // The button triggers its command (the command itself, with its file dialogs and
    // printer, is tested elsewhere: its handler is taken off here).
    QAction* a = t.get()->*g.action;
    // This removes only what listens to the action. The button's own link to the action is left in
    // place, and that link is what the click tests.
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    bool fired = false;
    const QMetaObject::Connection c = QObject::connect(a, &QAction::triggered, [&] { fired = true; });
    b->click();
    // The function writes to fired, a local of this round, so it is disconnected before the
    // variable goes out of scope.
    QObject::disconnect(c);
    EXPECT_TRUE(fired) << g.button;
  }
  QStringList menu;
  for (QAction* a : t->Sistem->actions()) menu << a->text();
  for (const char* c : {"Listeyi Excel e Gonder", "Listeyi HTML Gönder", "Otomatik Kolon Genişliği", "Refresh Columns"})
    EXPECT_TRUE(menu.contains(QString::fromUtf8(c))) << c;
}

TEST_F(RaporTas, F4WritesTheTrialFileUnderTheUserCodeAndOpensTheRunner) {
  // The name is the first eight characters of the user code, so KASIYER123 gives KASIYER1, and an
  // empty code gives "Rapor". For "../.." no exact name is required, only that it is not empty and
  // holds neither a slash nor "..".
  struct Case {
    const char* user;
    const char* file;
  } const cases[] = {{"KASIYER123", "KASIYER1"}, {"", "Rapor"}, {"../..", nullptr}};
  for (const Case& c : cases) {
    auto t = ac();
    sdm->User = QString::fromLatin1(c.user);
    sql(t.get(), "SELECT ADI FROM STOK");
    t->MM->appendPlainText("ADI\n---\n{[ADI      ]}");
    QString runner;
    host.clear();
    // The answer reads the report name off the runner and rejects it, so no report is run. It is
    // called while the F4 key press is still being handled, so runner is filled by the time key()
    // returns.
    host.answer([&](QDialog* d) {
      if (auto* f = qobject_cast<TFFilitre*>(d)) runner = f->RaporAdi;
      return int(QDialog::Rejected);
    });
    key(t->MM, Qt::Key_F4);
    // A code that looks like a path still names a file in the reports folder.
    if (c.file) {
      EXPECT_EQ(runner, QString::fromLatin1(c.file)) << host.texts().join(" | ").toStdString();
    }
    EXPECT_FALSE(runner.isEmpty() || runner.contains('/') || runner.contains("..")) << runner.toStdString();
    QFile f(Paths::local(QStringLiteral("RPR/") + runner));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << runner.toStdString();
    // Each memo line ends in CR LF in the trial file, the last one included, and the SQL stays on
    // the first line.
    EXPECT_EQ(f.readAll(), QByteArray("SELECT ADI FROM STOK\r\nADI\r\n---\r\n{[ADI      ]}\r\n"));
    EXPECT_EQ(sdm->User, QString::fromLatin1(c.user));  // the code itself is not changed
  }
}

TEST_F(RaporTas, F6TranslatesCaptionsAndTitleKeepsLengthsAndStoresTheSentences) {
  sdm->DBSetup->EnsureConnected();
  const QString setup = SetupVeritabaniDosyasi();
  SqlExec(setup, "CREATE TABLE IF NOT EXISTS LANGSENT (LANGSENTID INTEGER PRIMARY KEY, LANGSENT TEXT, FORMNAME TEXT, COMPNAME TEXT)");
  SqlExec(setup, "CREATE TABLE IF NOT EXISTS LANGSENTD (LANGSENTDID INTEGER PRIMARY KEY, LANGSENTID INTEGER, LANGCODE TEXT, "
                 "TRANSLATION TEXT, TRANSLATED INTEGER)");
  auto t = ac();
  // The line of dashes is what F6 goes by. The captions stand right above it, the title three
  // lines above those and the heading at the top, while the row in braces follows it.
  const QStringList layout = {
      "SELECT ADI, TUTAR FROM TT",
      "Norvane Tarih : [BUGUN   ]",
      "",
      QString::fromUtf8("      KART LİSTESİ      "),
      "",
      "",
      QString::fromUtf8("  Adı          Tutarı    "),
      "  ------------ ----------",
      "{ [ADI       ] [$TUTAR:N]}",
  };
  t->SetSatirlar(layout);
  // A layout without "----" is left alone.
  t->SetSatirlar({"SELECT 1", "Tarih"});
  host.clear();
  t->ADilDegistir->trigger();
  EXPECT_EQ(t->Satirlar(), QStringList({"SELECT 1", "Tarih"}));
  EXPECT_TRUE(host.texts().isEmpty());

  t->SetSatirlar(layout);
  QStringList asked;
  // Queues one reply to the translation dialog. It notes the phrase offered before overwriting it,
  // so both the order and the spelling of the questions can be checked afterwards. The text is
  // captured by value because the function runs after cevap has returned.
  auto cevap = [&](const char* text) {
    host.answer([&asked, text](QDialog* d) {
      auto* e = d->findChild<QLineEdit*>("Edit");
      EXPECT_TRUE(e);
      if (!e) return int(QDialog::Rejected);
      asked << e->text();
      e->setText(QString::fromUtf8(text));
      return int(QDialog::Accepted);
    });
  };
  // The order of these calls is part of the test: captions from left to right, then the title,
  // then the words of the heading line. One question more or less would give every later phrase
  // the wrong answer.
  cevap("Name");          // caption "Adı"
  cevap("Amount");        // caption "Tutarı"
  cevap("CARD LIST");     // the title
  cevap("");              // "Norvane": an empty answer keeps the word
  cevap("Date");          // "Tarih"
  cevap(":");             // ":"
  t->MM->setFocus();
  key(t->MM, Qt::Key_F6);
  // Phrases are offered in capitals with plain Latin letters, so "Adı" becomes ADI and "LİSTESİ"
  // becomes LISTESI. Neither the SQL line nor the fields in brackets are asked about.
  EXPECT_EQ(asked, QStringList({"ADI", "TUTARI", "KART LISTESI", "NORVANE", "TARIH", ":"})) << host.texts().join(" | ").toStdString();
  const QStringList got = t->Satirlar();
  ASSERT_EQ(got.size(), layout.size());
  // Positions on the printed page are counted in characters, so no line may grow or shrink. "Date"
  // is padded to the five characters of "Tarih", which keeps the colon in its place, and the title
  // line stays 24 long as 12 blanks, 9 letters and 3 blanks.
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].size(), layout[i].size()) << got[i].toStdString();
  EXPECT_EQ(got[6], "  Name         Amount    ");
  EXPECT_EQ(got[3], "            CARD LIST   ");
  EXPECT_EQ(got[1], "Norvane Date  : [BUGUN   ]");
  EXPECT_EQ(got[8], layout[8]);
  // The empty part after the last slash means FORMNAME was stored as an empty text. In SQL,
  // joining a NULL would make the whole value NULL and the comparison would fail.
  EXPECT_EQ(SqlValue(setup, "SELECT D.TRANSLATION || '/' || D.TRANSLATED || '/' || T.FORMNAME FROM LANGSENT T JOIN LANGSENTD D "
                            "ON D.LANGSENTID = T.LANGSENTID WHERE T.LANGSENT = 'KART LISTESI' AND D.LANGCODE = 'EN'")
                .toString(),
            "CARD LIST/1/");
  // Six phrases were asked and five stored. Even ":" gets a row, and only the empty answer for
  // "Norvane" leaves none.
  EXPECT_EQ(SqlCount(setup, "SELECT COUNT(*) FROM LANGSENTD"), 5);  // not the kept word
}

// A new home's setup database has no sentence tables: F6 makes them, then keeps the answers.
TEST_F(RaporTas, F6OnANewHomeMakesTheSentenceTables) {
  sdm->DBSetup->EnsureConnected();
  const QString setup = SetupVeritabaniDosyasi();
  // The connection is opened before this so that the database exists. Dropping both tables then
  // gives the state of a new home, whatever the fixture put there.
  SqlExec(setup, "DROP TABLE IF EXISTS LANGSENT");
  SqlExec(setup, "DROP TABLE IF EXISTS LANGSENTD");
  auto t = ac();
  t->SetSatirlar({"SELECT ADI FROM TT", "Norvane", "", "      KART      ", "", "", QString::fromUtf8("  Adı         "),
                  "  ------------", "{ [ADI       ]}"});
  host.clear();
  // The same reply is queued for every question. It changes only ADI and accepts the other phrases
  // as offered, so the test does not depend on their order.
  for (int i = 0; i < 6; ++i)
    host.answer([](QDialog* d) {
      auto* e = d->findChild<QLineEdit*>("Edit");
      EXPECT_TRUE(e);
      if (!e) return int(QDialog::Rejected);
      if (e->text() == "ADI") e->setText("Name");
      return int(QDialog::Accepted);
    });
  t->MM->setFocus();
  key(t->MM, Qt::Key_F6);
  for (const QString& shown : host.texts()) EXPECT_FALSE(shown.contains("no such table")) << shown.toStdString();
  // The dictionary keeps the whole answer "Name", while the layout below has room for only three
  // of its letters.
  EXPECT_EQ(SqlValue(setup, "SELECT D.TRANSLATION || '/' || D.TRANSLATED FROM LANGSENT T JOIN LANGSENTD D "
                            "ON D.LANGSENTID = T.LANGSENTID WHERE T.LANGSENT = 'ADI' AND D.LANGCODE = 'EN'")
                .toString(),
            "Name/1")
      << host.texts().join(" | ").toStdString();
  EXPECT_EQ(t->Satirlar().value(6), "  Nam         ");  // cut to the phrase's length
}

TEST_F(RaporTas, TheWizardFromTheTableComboRunsEachStepAfterItsYes) {
  auto t = ac();
  t->tableCB->setFocus();
  t->tableCB->setCurrentText("STOK");
  QString runner;
  // Queues an answer that works the field chooser by keys, and is used for both runs of the
  // wizard. The dialog is shown and made active first, since its lists are read after that and its
  // keys need the focus. It returns the dialog's own result, so the wizard goes on only if the
  // last key really accepted it.
  auto chooser = [&] {
    host.answer([&](QDialog* d) {
      auto* s = qobject_cast<TFAlanSec*>(d);
      EXPECT_TRUE(s);
      if (!s) return int(QDialog::Rejected);
      d->show();
      d->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      // KODU by arrows and Enter, ADI by Space; sort by ADI; Alt+A writes.
      QListWidget* l = s->LBAlanlar;
      l->setFocus();
      l->setCurrentRow(l->row(l->findItems("KODU", Qt::MatchExactly).value(0)));
      key(l, Qt::Key_Return);
      l->setCurrentRow(l->row(l->findItems("ADI", Qt::MatchExactly).value(0)));
      key(l, Qt::Key_Space);
      s->CBSiralama->setCurrentText("ADI");
      s->BtnAktar->setFocus();
      key(s->BtnAktar, Qt::Key_Space);
      return d->result();
    });
  };
  // Answers in the order the wizard asks: the chooser, a yes each for running the query, building
  // the template and opening the runner, and then the runner itself, which is read and rejected.
  chooser();
  host.answer(mrYes);
  host.answer(mrYes);
  host.answer(mrYes);
  host.answer([&](QDialog* d) {
    if (auto* f = qobject_cast<TFFilitre*>(d)) runner = f->RaporAdi;
    return int(QDialog::Rejected);
  });
  key(t->tableCB, Qt::Key_Return);
  EXPECT_EQ(t->IlkSatir(), "SELECT KODU,ADI  FROM STOK WHERE 1=1  ORDER BY ADI") << host.texts().join(" | ").toStdString();
  EXPECT_EQ(t->RCLABEL->text(), " Listelenen  : 11");
  EXPECT_TRUE(t->Satirlar().join("\n").contains("{ [KODU"));
  EXPECT_EQ(runner, "KASA1");
  EXPECT_EQ(last(), QString::fromUtf8("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));

  // A "no" stops there: asked to rebuild, chosen again, then not run.
  host.clear();
  // The memo is not empty this time, so the question about rebuilding comes before the chooser and
  // needs its own yes. The "no" after it stops the wizard once the new SQL is written: the old
  // template is gone and no new one is added.
  host.answer(mrYes);
  chooser();
  host.answer(mrNo);
  key(t->tableCB, Qt::Key_Return);
  EXPECT_EQ(t->Satirlar(), QStringList({"SELECT KODU,ADI  FROM STOK WHERE 1=1  ORDER BY ADI"}));
  EXPECT_EQ(last(), QString::fromUtf8("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?"));
}

TEST_F(RaporTas, SavedDesignsKeepSqlAndWidthsInsideTheirFolder) {
  auto t = ac();
  sql(t.get(), "SELECT KODU, ADI FROM STOK");
  key(t->MM, Qt::Key_F2);
  QList<GridColumn> cols = t->DBG->columns();
  // An odd width that the grid would hardly pick by itself, so finding 233 after loading shows
  // that it came from the saved design.
  cols[1].width = 233;
  t->DBG->setColumns(cols);
  // No title: asked for one.
  t->EBaslik->clear();
  host.clear();
  t->ATasarimiSakla->trigger();
  EXPECT_EQ(last(), QString::fromUtf8("Lütfen Rapor Adını/Başlığını Giriniz"));
  // The second title would lead out of the folder if used as a path. It has to end up as a second
  // file inside RprX, under a name this test leaves open, with nothing written beside the folder.
  for (const char* title : {"Stok Listesi", "../x"}) {
    t->EBaslik->setText(QString::fromLatin1(title));
    host.answer(mrYes);
    t->ATasarimiSakla->trigger();
  }
  const QString folder = Paths::local("RprX");
  const QStringList saved = QDir(folder).entryList(QDir::Files);
  EXPECT_EQ(saved.size(), 2);
  EXPECT_TRUE(saved.contains("Stok Listesi"));
  EXPECT_FALSE(QFileInfo::exists(home.file("x")));
  // Saving over asks once more.
  host.clear();
  // The title is still "../x", which is saved already. The yes is for saving and the no for
  // replacing, and the question shows the title as typed.
  host.answer(mrYes);
  host.answer(mrNo);
  t->ATasarimiSakla->trigger();
  EXPECT_EQ(last(), QString::fromUtf8("../x Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"));

  // A second window, so that nothing can come from the state of the first. Opening the design also
  // runs its SQL, as the row count shows, and the width is in place after that run.
  auto u = ac();
  u->TasarimiAc(folder + "/Stok Listesi");
  EXPECT_EQ(u->IlkSatir(), "SELECT KODU, ADI FROM STOK");
  EXPECT_EQ(u->RCLABEL->text(), " Listelenen  : 11");
  EXPECT_EQ(u->DBG->columns().value(1).width, 233);
  EXPECT_EQ(u->EBaslik->text(), "Stok Listesi");
}

TEST_F(RaporTas, GridEditingTakesTheLevelAndTheSystemPassword) {
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("Sys!9"));
  auto t = ac();
  // The ORDER BY puts product 1 in row 0, which is the row edited below and read back by its
  // STOKID.
  sql(t.get(), "SELECT STOKID, ADI FROM STOK ORDER BY STOKID");
  key(t->MM, Qt::Key_F2);
  auto sifre = [&](const QString& text) { SifreYaz(host, text); };

  // Level 6 is refused before a password is asked for, so no answer is queued here. Level 7 is
  // enough to get to the password, and from there on only the password decides.
  KullaniciSeviyesi = 6;
  host.clear();
  t->AListeDegisiklik->trigger();
  EXPECT_EQ(last(), "Yetki Seviyeni Yetersiz !");
  EXPECT_FALSE(t->DBG->editable());
  KullaniciSeviyesi = 7;
  host.clear();
  sifre("yanlis");
  t->AListeDegisiklik->trigger();
  EXPECT_EQ(last(), QString::fromUtf8("Şifreyi Bilmiyorsunuz !"));
  EXPECT_FALSE(t->DBG->editable());
  sifre("Sys!9");
  t->AListeDegisiklik->trigger();
  ASSERT_TRUE(t->DBG->editable());
  QAbstractItemModel* m = t->DBG->model();
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("Bornoz")));
  // The value set through the model belongs to the record being edited. Post writes it, so the
  // database is read only afterwards.
  t->q->Post();
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT ADI FROM STOK WHERE STOKID=1").toString(), "Bornoz");
}

TEST_F(RaporTas, TheGridShowsEachFieldAsTheListFormDoes) {
  SqlExec(home.companyDb(), "CREATE TABLE ORANLAR (ORANID INTEGER PRIMARY KEY, ORAN FLOAT, GUN DATETIME, SAAT DATETIME)");
  SqlExec(home.companyDb(), "INSERT INTO ORANLAR VALUES (1, 1234.5, '2024-03-05 00:00:00', '2024-03-05 10:15:00')");
  auto t = ac();
  sql(t.get(), "SELECT ORAN, GUN, SAAT, '2024-03-06 00:00:00' AS METIN FROM ORANLAR");
  key(t->MM, Qt::Key_F2);
  ASSERT_TRUE(t->q && t->q->Active());
  // Finds the column by field name and not by position. The marker text makes a missing column
  // fail with a readable message and not with an empty value.
  auto shown = [&](const char* name) {
    const QList<GridColumn> cols = t->DBG->columns();
    for (int c = 0; c < cols.size(); ++c)
      if (cols[c].fieldName == QLatin1String(name)) return t->DBG->rows()->index(0, c).data().toString();
    return QStringLiteral("kolon yok");
  };
  // Decimals the Turkish way with two places; a date without a time of day as the day.
  EXPECT_EQ(shown("ORAN"), "1.234,50");
  EXPECT_EQ(shown("GUN"), "05.03.2024");
  EXPECT_EQ(shown("SAAT"), "05.03.2024 10:15");
  // METIN is a text literal without a declared column type, yet it is shown as a day because its
  // content reads as a date at midnight.
  EXPECT_EQ(shown("METIN"), "06.03.2024");
}

TEST_F(RaporTas, F1AndF5KeepAWindowsFileByteForByte) {
  QDir().mkpath(home.file("RPR"));
  // In a C++ literal a hex escape takes in all hex digits that follow it. The letters after these
  // escapes are not among A to F; keep to that when changing the text, or split the literal.
  const QByteArray bytes = "SELECT ADI FROM STOK\r\n  \xc7\xd0\xdd\xde\xdc\xd6 L\xddSTES\xdd\r\n{[ADI  ]}";  // CP1254, no final line end
  const QString path = home.file("RPR/Eski.Rpr");
  {
    // The inner block closes the file, so that all its bytes are on disk before the designer reads
    // it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  auto t = ac();
  t->RaporSec(path);
  EXPECT_EQ(t->Satirlar().value(1), QString::fromUtf8("  ÇĞİŞÜÖ LİSTESİ"));
  // With the old file gone, the bytes read below can only come from this save, and the save cannot
  // look up the encoding or the missing last line end in the file it replaces.
  QFile::remove(path);
  t->TasarimKaydet(path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
}

// ---------------------------------------------------------------- field chooser

TEST(AlanSec, ButtonsActOnlyWhenTheyCanAndTheAllFieldsBoxGivesAStar) {
  TFAlanSec s;
  s.LBAlanlar->addItems({"A", "B", "C"});
  // The lists were filled directly and nothing is selected yet, so the buttons are brought up to
  // date by hand once. The later steps rely on the form to do it.
  s.DugmeleriGuncelle();
  auto durum = [&] {
    QString out;
    for (QPushButton* b : {s.BtnEkle, s.BtnTumunuEkle, s.BtnCikar, s.BtnTumunuCikar, s.BtnYukari, s.BtnAsagi})
      out += b->isEnabled() ? '1' : '0';
    return out + ' ' + s.Secilenler().join(',');
  };
  auto sec = [&](QListWidget* l, int row) {
    l->clearSelection();
    l->item(row)->setSelected(true);
  };
  // The steps build on each other and cannot be reordered. Clicking a disabled button does
  // nothing, so "^" on the first and "v" on the last entry leave the order alone. A moved entry
  // stays selected: B moved up to the top gives "111101 B,A", with only "v" left to use.
  struct Step {
    std::function<void()> act;
    const char* want;  // > >> < << ^ v, then the chosen list
  } const steps[] = {
      {[] {}, "010000 "},
      {[&] { sec(s.LBAlanlar, 0); }, "110000 "},
      {[&] { s.BtnEkle->click(); }, "111100 A"},          // B stays selected on the left
      {[&] { s.BtnEkle->click(); }, "111110 A,B"},
      {[&] { sec(s.LBSecilenler, 0); s.BtnYukari->click(); }, "111101 A,B"},  // "^" on the first
      {[&] { sec(s.LBSecilenler, 1); s.BtnAsagi->click(); }, "111110 A,B"},   // "v" on the last
      {[&] { s.BtnYukari->click(); }, "111101 B,A"},
      {[&] { s.BtnTumunuEkle->click(); }, "001110 B,A,C"},
      {[&] { s.BtnTumunuCikar->click(); }, "110000 "},
  };
  for (const Step& st : steps) {
    st.act();
    EXPECT_EQ(durum(), QString::fromLatin1(st.want));
  }
  s.Tablo = QStringLiteral("STOK");
  // The name with a blank must come out in quotes and the plain one without.
  s.LBSecilenler->addItems({"KODU", "ADI SOYADI"});
  s.CBSiralama->addItems({"", "KODU"});
  // The buttons needed no database, but one is connected before SQLMetni is called. The home is
  // declared before sdm so that it is destroyed after it.
  TempHome home;
  TFSDM sdm;
  sdm.DB->EnsureConnected();
  s.CBSiralama->setCurrentText("KODU");
  EXPECT_EQ(s.SQLMetni(), "SELECT KODU,\"ADI SOYADI\"  FROM STOK WHERE 1=1  ORDER BY KODU");
  // The star replaces the list although both names are still in it, and the empty first entry of
  // the sort box leaves out ORDER BY.
  s.CBTumAlanlar->setChecked(true);
  s.CBSiralama->setCurrentIndex(0);
  EXPECT_EQ(s.SQLMetni(), "SELECT * FROM STOK WHERE 1=1 ");
}

TEST(AlanSec, TheColumnChooserLeavesTheListsToItsCaller) {
  TFKolonD k;
  EXPECT_EQ(k.windowTitle(), "Kolon Dizayn");
  EXPECT_TRUE(k.CBSiralama->isHidden());
  EXPECT_TRUE(k.CBTumAlanlar->isHidden());
  k.LBAlanlar->addItems({"A", "B"});
  k.LBSecilenler->addItems({"C"});
  ScriptedDialogHost host;
  // Accepts by pressing the button and not by returning a fixed code, so the result checked below
  // is the one the dialog set itself.
  host.answer([&](QDialog* d) {
    d->show();
    k.BtnAktar->setFocus();
    QTest::keyClick(k.BtnAktar, Qt::Key_Space);
    return d->result();
  });
  EXPECT_EQ(DialogHost::instance().exec(&k), int(QDialog::Accepted));
  EXPECT_EQ(k.LBAlanlar->count(), 2);  // its show read nothing
  EXPECT_EQ(k.Secilenler(), QStringList({"C"}));
  // Escape closes without a change.
  host.answer([&](QDialog* d) {
    d->show();
    QTest::keyClick(d, Qt::Key_Escape);
    return d->result();
  });
  EXPECT_EQ(DialogHost::instance().exec(&k), int(QDialog::Rejected));
}

}  // namespace
