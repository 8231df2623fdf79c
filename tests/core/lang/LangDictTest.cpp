// The language dictionary on the setup database of a fresh home: words and phrases read,
// registered and replaced in LANGDICT (read back on a connection of its own), forms
// translated to English and back, the language code rules, failures that raise.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dialogs/FBekle.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/lang/DelimitedText.h"
#include "core/lang/LangDict.h"
#include "core/lang/LangDictSql.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "platform/grid/DataGrid.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// Each test gets a new fixture object with its own home and database file, but the session
// language, the translation switch and the dictionaries in memory live outside it. SetUp therefore
// sets the session to English with translation on, and TearDown puts that outside state back.
// Tests that need another language or a Turkish session change the globals themselves after SetUp.
class LangDict : public ::testing::Test {
 protected:
  // Runs after the members are built, so the settings are read with the temporary home and the
  // data module already in place. The path of the setup database is asked for only after that.
  void SetUp() override {
    BaglantiAyarlariOku();
    setup = SetupVeritabaniDosyasi();
    ProgramDili = QStringLiteral("EN");
    CeviriAktif = true;
  }
  // A word cached by one test would otherwise answer the next test from memory, hiding that its
  // database has no such row.
  void TearDown() override {
    ClearDictionaries();
    CeviriAktif = false;
    ProgramDili.clear();
  }
  // An English translation row as a translator leaves it.
  void row(int type, const char* tr, const char* en) {
    // Writes past the dictionary, so memory knows nothing of the row until LoadDictionary runs or,
    // for a phrase, until it is looked up. Type 0 (a word) gets an empty APPNAME, type 1 (a
    // phrase) NULL, the same shape the registering statements give. The texts are pasted between
    // single quotes as they are, so they must not contain one. Both go in with a single arg call,
    // so a percent sign in the first is not taken for a place marker.
    SqlExec(setup, QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES (%1,%2,'%3','%4')")
                       .arg(type == 0 ? QStringLiteral("''") : QStringLiteral("NULL"))
                       .arg(type)
                       .arg(QString::fromUtf8(tr), QString::fromUtf8(en)));
  }
  // The condition is pasted in unchanged. The count comes from the table and not from memory, so
  // it shows what was really stored.
  int count(const QString& where) { return SqlCount(setup, QStringLiteral("SELECT COUNT(*) FROM LANGDICT WHERE ") + where); }
  QStringList columns() {
    QStringList out;
    for (int i = 0;; ++i) {
      const QVariant n = SqlValue(setup, QStringLiteral("SELECT name FROM pragma_table_info('LANGDICT') LIMIT 1 OFFSET %1").arg(i));
      if (!n.isValid()) return out;
      out << n.toString();
    }
  }
  // Takes the table away (and back): a statement that reaches it now fails.
  void hideTable() { SqlExec(setup, "ALTER TABLE LANGDICT RENAME TO LANGDICT_GONE"); }
  // Renaming keeps the rows, so counts taken afterwards still see everything stored before. It
  // must run before the next count or row call, since both name LANGDICT.
  void showTable() { SqlExec(setup, "ALTER TABLE LANGDICT_GONE RENAME TO LANGDICT"); }

  // Members are built in this order and destroyed in reverse: the home comes first so that the
  // data module is created inside it and is gone before the home is.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  QString setup;
};

// ---------------------------------------------------------------- statements

TEST(LangDictSqlText, SqlServerBatchesAndSqliteGuards) {
  // The statements are compared as text, down to blanks and carriage returns, and no database is
  // opened. That is how the SQL Server form can be checked here at all.
  auto ss = SqlDialect::create(SqlEngine::SqlServer);
  auto lite = SqlDialect::create(SqlEngine::Sqlite);
  // The cases pin how the two types differ: a word is matched by APPNAME, type and key, a phrase
  // by type alone, with its text compared to both TR and the language column. Quotes in values are
  // doubled, so O'NUN becomes O''NUN. SQL Server tests and writes in one batch, while SQLite gets
  // an INSERT from a SELECT guarded by WHERE NOT EXISTS.
  struct Case {
    QString got;
    const char* want;
  } cases[] = {
      {LangDictSql::KelimeEkle(*ss, "EN", "", 0, "KAYDET", ""),
       " IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [APPNAME] = N'' AND [TYPE]=0 AND [TR] = N'KAYDET')) "
       "INSERT INTO [LANGDICT] (APPNAME,[TYPE],TR,EN) VALUES (N'',0,N'KAYDET',N'')"},
      {LangDictSql::KelimeEkle(*ss, "EN", "", 1, "KAYIT YOK", "No record"),
       " IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [TYPE]=1 AND ([TR] = N'KAYIT YOK' OR EN=N'KAYIT YOK'))) "
       "INSERT INTO [LANGDICT] ([TYPE],TR,EN) VALUES (1,N'KAYIT YOK',N'No record')"},
      {LangDictSql::KelimeEkleVeyaGuncelle(*ss, "RU", "", 0, "O'NUN", "Его"),
       " IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [APPNAME] = N'' AND [TYPE]=0 AND ([TR] = N'O''NUN' OR "
       "RU=N'O''NUN')))\r INSERT INTO [LANGDICT] (APPNAME,[TYPE],TR,RU) VALUES (N'',0,N'O''NUN',N'Его')\r ELSE UPDATE "
       "LANGDICT SET RU = N'Его'\r WHERE APPNAME = N'' AND [TYPE]=0 AND TR = N'O''NUN'"},
      {LangDictSql::KelimeEkleVeyaGuncelle(*ss, "EN", "", 1, "K", "T"),
       " IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [TYPE]=1 AND ([TR] = N'K' OR EN=N'K')))\r INSERT INTO "
       "[LANGDICT] ([TYPE],TR,EN) VALUES (1,N'K',N'T')\r ELSE UPDATE LANGDICT SET EN = N'T'\r WHERE [TYPE]=1 AND TR = N'K'"},
      {LangDictSql::DilKolonuSqlServer("TH"),
       "IF NOT EXISTS(SELECT * FROM sys.columns c\rwhere c.object_id = OBJECT_ID('LANGDICT')\rand name = 'TH')\r  "
       "ALTER TABLE LANGDICT\r    ADD [TH] NVARCHAR(500) NULL\r"},
      {LangDictSql::Kelimeler(*ss, "EN", ""),
       "SELECT TR, EN FROM LANGDICT WHERE (APPNAME = N'' OR APPNAME IS NULL) AND  TYPE = 0 AND ISNULL(EN,'') <> '' "
       "ORDER BY TR"},
      {LangDictSql::Cumle(*ss, "EN", "K"),
       "SELECT TR, EN FROM LANGDICT WHERE TR = N'K' AND TYPE = 1 AND ISNULL(EN,'') <> '' ORDER BY TR"},
      {LangDictSql::KelimeEkle(*lite, "EN", "", 1, "K", ""),
       "INSERT INTO \"LANGDICT\" (\"TYPE\",\"TR\",\"EN\") SELECT 1,'K','' WHERE NOT EXISTS (SELECT 1 FROM \"LANGDICT\" "
       "WHERE \"TYPE\"=1 AND (\"TR\" = 'K' OR \"EN\" = 'K'))"},
  };
  // The expected texts hold Cyrillic letters, so they are decoded as UTF-8 before the comparison.
  for (const Case& c : cases) EXPECT_EQ(c.got, QString::fromUtf8(c.want));

  // The code ends up in statements as a column name, as in ADD [TH], where it cannot be passed as
  // a quoted value. Two or three plain letters in either case are accepted.
  for (const char* ok : {"EN", "tr", "FAS"}) EXPECT_TRUE(LangDictSql::GecerliDilKodu(ok)) << ok;
  // One entry for each way to fail: empty, too short, too long, a blank, a digit, punctuation that
  // could end the name or the statement, and letters outside ASCII.
  for (const char* bad : {"", "E", "ENGL", "E N", "E1", "EN;", "EN]", "Çİ"}) EXPECT_FALSE(LangDictSql::GecerliDilKodu(bad)) << bad;
}

TEST(LangDictDelimited, ItemListsAsOneEntry) {
  // An item is quoted as soon as it holds a blank, although the comma is the delimiter. This fixes
  // the look of the stored keys: the same list must give the same text each time, or its row is
  // not found.
  EXPECT_EQ(DelimitedText::Join({"Nakit", "Kredi Karti"}), "Nakit,\"Kredi Karti\"");
  // A quote inside an item is doubled and the item is wrapped, so a"b is written as "a""b". The
  // plain e stays bare.
  EXPECT_EQ(DelimitedText::Join({"a\"b", "c,d", "e"}), "\"a\"\"b\",\"c,d\",e");
  // The translation is split at the delimiter only.
  EXPECT_EQ(DelimitedText::Split("Cash,Credit card", true), QStringList({"Cash", "Credit card"}));
  // Quoted items keep their comma, and a doubled quote comes back as one, which undoes what Join
  // did.
  EXPECT_EQ(DelimitedText::Split("Cash,\"Credit, card\",\"x\"\"y\"", true), QStringList({"Cash", "Credit, card", "x\"y"}));
  // With false a blank separates items too, so two comma parts give three items. Translations
  // typed without quotes, such as Credit card, would fall apart that way.
  EXPECT_EQ(DelimitedText::Split("a b,c", false), QStringList({"a", "b", "c"}));
  // A delimiter at the end opens one more, empty item; the list has two entries, not one.
  EXPECT_EQ(DelimitedText::Split("a,", true), QStringList({"a", ""}));
}

// ---------------------------------------------------------------- words and phrases

TEST_F(LangDict, MissingWordRegisteredOnceThenAnsweredFromMemory) {
  // A word without translation gives an empty string, and the look-up itself inserts the row with
  // the folded key KAYDET and an empty EN for a translator to fill.
  EXPECT_EQ(TranslateText("Kaydet", false), "");
  EXPECT_EQ(count("TYPE=0 AND TR='KAYDET' AND APPNAME='' AND EN=''"), 1);
  hideTable();
  // The ampersand of the shortcut and the letter case are dropped from the key, so &kaydet meets
  // the entry cached for Kaydet. With the table hidden, a statement would throw.
  EXPECT_NO_THROW(EXPECT_EQ(TranslateText("&kaydet", false), "")) << "the second look-up runs no statement";
  showTable();
  EXPECT_EQ(DilCevir("Kaydet"), "Kaydet") << "callers keep the untranslated text";
  EXPECT_EQ(count("TR='KAYDET'"), 1);

  // Another desk registered a word meanwhile: no second row, no error.
  SqlExec(setup, "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'YENI','')");
  // Memory does not know YENI, so the look-up tries to register it and the guard in the statement
  // finds the existing row.
  EXPECT_NO_THROW(EXPECT_EQ(TranslateText("Yeni", false), ""));
  EXPECT_EQ(count("TR='YENI'"), 1);
}

TEST_F(LangDict, MissingPhraseShowsItsTextAndIsCollectedOnce) {
  const QString msg = QString::fromUtf8("Lütfen Önce Bir Dil Seçiniz.");
  // Unlike a word, a missing phrase gives back the text it was asked for, accents included, so it
  // can be shown as it stands.
  EXPECT_EQ(TranslateText(msg, true), msg) << "never the folded key";
  EXPECT_EQ(count("TYPE=1 AND TR='LUTFEN ONCE BIR DIL SECINIZ.' AND APPNAME IS NULL"), 1);
  hideTable();
  EXPECT_NO_THROW(EXPECT_EQ(DilCevir(msg, true), msg)) << "cached as missing: no second query";
  showTable();
  // Another desk registering the same phrase does not double it (NULL APPNAME passes the
  // unique index on SQLite; the guard does not).
  ClearDictionaries();
  // With memory cleared both calls reach the database. Text and upper-case text fold to the same
  // key, so the second insert must be stopped by the statement's own guard.
  AddWord(msg, 1, QString());
  AddWord(msg.toUpper(), 1, QString());
  EXPECT_EQ(count("TYPE=1 AND TR='LUTFEN ONCE BIR DIL SECINIZ.'"), 1);
}

TEST_F(LangDict, MessageBoxShowsTheTranslatedPhrase) {
  row(1, "KAYIT SILINSIN MI?", "Delete the record?");
  LoadDictionary();
  // The scripted answer runs while the box is open, the one moment its label can be read. The
  // value it returns becomes the dialog result, which Onayla turns into true.
  host.answer([](QDialog* d) {
    EXPECT_EQ(qobject_cast<TFConfirmMsgForm*>(d)->lblmsg->text(), "Delete the record?");
    return int(TFConfirmMsgForm::mrOk);
  });
  EXPECT_TRUE(Onayla(QString::fromUtf8("Kayıt silinsin mi?")));
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].text, "Delete the record?");
  // Translating the text a second time on its way to the box would look up the English sentence
  // and register it as a missing key.
  EXPECT_EQ(count("TR='DELETE THE RECORD?'"), 0) << "the shown translation is no new key";

  // Without its dictionary the box still shows the message as written; the failure is logged.
  hideTable();
  // The answer has to be queued before the call, because the box is answered while MesajGoster is
  // still running.
  host.answer(int(TFConfirmMsgForm::mrOk));
  MesajGoster(QString::fromUtf8("Kasa kapatıldı"));
  ASSERT_EQ(host.shown().size(), 2u);
  EXPECT_EQ(host.shown()[1].text, QString::fromUtf8("Kasa kapatıldı"));
  showTable();
  QFile log(HataLogDosyasi());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QString::fromUtf8("Dil sözlüğü: ")));
}

TEST_F(LangDict, LoadReadsWordsOfTheLanguageFirstInOrderWins) {
  row(0, "KAYIT", "Record");
  row(0, "Kayit", "Entry");  // folds to the same key, sorts after
  row(0, "TUTAR", "");       // untranslated: not loaded
  // A translation in another language does not help an English session: EN of this row is still
  // empty, so loading skips it.
  SqlExec(setup, "UPDATE LANGDICT SET DE='Betrag' WHERE TR='TUTAR'");
  row(1, "KAYIT YOK", "No record");  // a phrase: read on demand only
  LoadDictionary();
  // From here on an answer can only come from memory, which separates what LoadDictionary read
  // from what is fetched later.
  hideTable();
  EXPECT_EQ(TranslateText(QString::fromUtf8("Kayıt"), false), "Record");
  EXPECT_THROW(TranslateText("Tutar", false), std::exception) << "missing in memory: registering it fails loudly";
  EXPECT_THROW(TranslateText("Kayıt yok", true), std::exception) << "a failed query never reads as no translation";
  showTable();
  // Had the failed query been cached as missing, this would return the Turkish text instead of the
  // row that was there all along.
  EXPECT_EQ(TranslateText("Kayıt yok", true), "No record") << "the failure was not cached";
}

TEST_F(LangDict, FailuresRaiseAndLeaveMemoryAlone) {
  hideTable();
  EXPECT_THROW(LoadDictionary(), std::exception);
  // The write to the table comes before the change in memory. In the other order, Save would stay
  // cached although no row holds it.
  EXPECT_THROW(AddOrUpdateWord("Kaydet", 0, "Save"), std::exception);
  EXPECT_THROW(AddWord("Kaydet", 0, ""), std::exception);
  showTable();
  // An empty answer shows that neither failed call left Save behind; the look-up now registers the
  // word in the normal way.
  EXPECT_EQ(TranslateText("Kaydet", false), "") << "nothing went into memory";
}

TEST_F(LangDict, AddOrUpdateWordInsertsThenReplaces) {
  AddOrUpdateWord("Kaydet", 0, "Save");
  EXPECT_EQ(SqlValue(setup, "SELECT EN FROM LANGDICT WHERE TYPE=0 AND TR='KAYDET'").toString(), "Save");
  // The other spelling folds to KAYDET as well, so the existing row is updated and the count stays
  // at one.
  AddOrUpdateWord("kaydet", 0, "Store");
  EXPECT_EQ(count("TR='KAYDET'"), 1);
  EXPECT_EQ(SqlValue(setup, "SELECT EN FROM LANGDICT WHERE TYPE=0 AND TR='KAYDET'").toString(), "Store");
  AddOrUpdateWord("Kayıt yok", 1, "No record");
  AddOrUpdateWord("Kayıt yok", 1, "Nothing");
  EXPECT_EQ(SqlValue(setup, "SELECT EN FROM LANGDICT WHERE TYPE=1 AND TR='KAYIT YOK'").toString(), "Nothing");
  // No reload happened in between: replacing a word also replaces its entry in memory, for words
  // and phrases alike.
  EXPECT_EQ(TranslateText("Kaydet", false), "Store");
  EXPECT_EQ(TranslateText("Kayıt yok", true), "Nothing");
  // The next login reads what was stored.
  ClearDictionaries();
  // Only words are loaded here; the check below uses the folded key itself as input and gets the
  // replaced value, not the first one.
  LoadDictionary();
  EXPECT_EQ(DilCevir("KAYDET"), "Store");
}

TEST_F(LangDict, ReverseTranslateGivesTheFirstKey) {
  AddOrUpdateWord("Kayıt", 0, "Record");
  AddOrUpdateWord("Belge", 0, "Record");
  // Two keys share the value Record. The one added first is returned, although BELGE comes earlier
  // in the alphabet, and repeated calls must agree. The result is the folded key KAYIT, not the
  // text Kayıt.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReverseTranslate("Record"), "KAYIT");
  // Without a match the text comes back unchanged, and so it does below when translation is off,
  // even though the entry is still in memory.
  EXPECT_EQ(ReverseTranslate("record"), "record") << "values compare exactly";
  CeviriAktif = false;
  EXPECT_EQ(ReverseTranslate("Record"), "Record");
}

// ---------------------------------------------------------------- the language code

TEST_F(LangDict, TurkishSessionsTouchNoColumnOfTheirOwn) {
  const QStringList before = columns();
  // Turkish is the key language and has its text in TR already. An empty code is treated the same
  // way, so loading succeeds and the two write calls do nothing.
  for (const char* code : {"TR", "tr", "Tr", ""}) {
    SCOPED_TRACE(code);
    ProgramDili = QString::fromLatin1(code);
    EXPECT_NO_THROW(LoadDictionary());
    AddWord("Kaydet", 0, "");
    // "tr" must never name the key column: the key stays, no row appears.
    AddOrUpdateWord("Kaydet", 0, "Save");
    EXPECT_EQ(count("TR='KAYDET' OR TR='Save'"), 0);
    EXPECT_EQ(columns(), before);
  }
}

TEST_F(LangDict, NewLanguageGetsItsColumnOnce) {
  ProgramDili = QStringLiteral("TH");
  // Without this the test would prove nothing: the column must be missing for LoadDictionary to be
  // the one that adds it.
  ASSERT_FALSE(columns().contains("TH"));
  LoadDictionary();
  EXPECT_TRUE(columns().contains("TH"));
  LoadDictionary();
  // The second load finds the column and leaves the table alone; adding it again would be an error
  // in SQLite.
  EXPECT_EQ(columns().count("TH"), 1);
  AddOrUpdateWord("Kaydet", 0, QString::fromUtf8("บันทึก"));
  EXPECT_EQ(SqlValue(setup, "SELECT TH FROM LANGDICT WHERE TR='KAYDET'").toString(), QString::fromUtf8("บันทึก"));
  // A stock SQLite reads the new column and what was written in it.
  QProcess py;
  // A separate process has its own connection, so it sees only what is committed to the file. The
  // highest ID belongs to the row just inserted.
  py.start("/usr/bin/python3", {"-c",
                                "import sqlite3,sys\n"
                                "c=sqlite3.connect(sys.argv[1])\n"
                                "print(c.execute('select TH from LANGDICT where ID=(select max(ID) from LANGDICT)').fetchone()[0])\n",
                                setup});
  ASSERT_TRUE(py.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QString::fromUtf8("บันทึก"))
      << py.readAllStandardError().toStdString();
  // A lower-case code finds the column as it is.
  ProgramDili = QStringLiteral("th");
  ClearDictionaries();
  LoadDictionary();
  // The list compares names by exact case while SQLite does not, so both spellings are counted
  // together. The sum stays at one when th is matched to the existing TH.
  EXPECT_EQ(columns().count("TH") + columns().count("th"), 1);
  EXPECT_EQ(TranslateText("Kaydet", false), QString::fromUtf8("บันทึก"));
}

TEST_F(LangDict, CodesThatCannotNameAColumnAreRefused) {
  const QStringList before = columns();
  // These codes are too short, too long or hold something other than a letter. Loading and
  // registering each check the code, since either may be the first to build a statement with it.
  for (const char* code : {"E N", "EN;DROP", "E", "ENGL", "E\"N"}) {
    SCOPED_TRACE(code);
    ProgramDili = QString::fromLatin1(code);
    EXPECT_THROW(LoadDictionary(), EError);
    EXPECT_THROW(AddWord("Kaydet", 0, ""), EError);
    // The refusal has to come before a statement changes the table, so the columns are the same
    // after each code.
    EXPECT_EQ(columns(), before);
  }
}

// ---------------------------------------------------------------- forms

// A form as the system builds them: Turkish captions everywhere.
struct Sample {
  // The window owns the widgets through its central widget and layout, and the menu through its
  // menu bar, so the plain pointers below stay valid as long as the Sample lives.
  QMainWindow w;
  QLabel* label;
  QPushButton* button;
  QGroupBox* group;
  QTabWidget* tabs;
  QTabBar* bar;
  QComboBox* combo;
  QComboBox* longCombo;
  QMenu* menu;
  QAction* action;
  // A view does not take over its model, so the model is a member. It has two columns, one for
  // each header label.
  QStandardItemModel model{1, 2};
  QTableView* view;
  QLineEdit* edit;
  QAction* search;
  Sample() {
    w.setWindowTitle(QString::fromUtf8("Kart Satış"));
    auto* c = new QWidget;
    w.setCentralWidget(c);
    auto* l = new QVBoxLayout(c);
    l->addWidget(label = new QLabel(QString::fromUtf8("Adı")));
    l->addWidget(button = new QPushButton(QStringLiteral("&Kaydet")));
    button->setToolTip(QStringLiteral("Kaydı yazar"));
    l->addWidget(group = new QGroupBox(QStringLiteral("Bilgiler")));
    l->addWidget(tabs = new QTabWidget);
    tabs->addTab(new QWidget, QStringLiteral("Genel"));
    tabs->addTab(new QWidget, QString::fromUtf8("Ayrıntı"));
    l->addWidget(bar = new QTabBar);
    bar->addTab(QStringLiteral("Giris"));
    bar->addTab(QStringLiteral("Cikis"));
    // The second tab is selected so that the test can tell whether changing the tab texts moves
    // the selection.
    bar->setCurrentIndex(1);
    l->addWidget(combo = new QComboBox);
    combo->addItems({"Nakit", "Kredi Karti"});
    l->addWidget(longCombo = new QComboBox);
    // Three items on purpose: the translation row for this list has just two.
    longCombo->addItems({"Bir", "Iki", "Uc"});
    menu = w.menuBar()->addMenu(QStringLiteral("Dosya"));
    action = menu->addAction(QString::fromUtf8("Çıkış"));
    model.setHorizontalHeaderLabels({"Tutar", "Tarih"});
    l->addWidget(view = new QTableView);
    view->setModel(&model);
    l->addWidget(edit = new QLineEdit);
    search = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    search->setText(QStringLiteral("Ara"));
  }
};

TEST_F(LangDict, FormTranslatedToEnglishAndBackToTurkish) {
  // The keys show how each kind of widget is looked up. Pages of a tab widget have one row each,
  // while the items of a tab bar or combo box are joined into one row. Buttons inside an edit
  // carry their index, as in 0:ARA. CIKIS therefore appears twice, as part of the tab bar list and
  // alone for the menu action.
  for (const auto& [tr, en] : {std::pair{"KART SATIS", "Card sale"}, std::pair{"ADI", "Name"},
                               std::pair{"KAYDET", "&Save"}, std::pair{"BILGILER", "Details"},
                               std::pair{"GENEL", "General"}, std::pair{"AYRINTI", "More"},
                               std::pair{"GIRIS,CIKIS", "In,Out"}, std::pair{"NAKIT,\"KREDI KARTI\"", "Cash,\"Credit card\""},
                               std::pair{"BIR,IKI,UC", "One,Two"}, std::pair{"DOSYA", "&File"},
                               std::pair{"CIKIS", "E&xit"}, std::pair{"TUTAR", "Amount"}, std::pair{"0:ARA", "0:Search"}})
    row(0, tr, en);
  LoadDictionary();
  Sample s;
  TranslateForm(&s.w);
  EXPECT_EQ(s.w.windowTitle(), "Card sale");
  EXPECT_EQ(s.label->text(), "Name");
  EXPECT_EQ(s.button->text(), "&Save");
  EXPECT_EQ(s.button->toolTip(), "") << "Turkish tips are not shown";
  EXPECT_EQ(s.group->title(), "Details");
  EXPECT_EQ(s.tabs->tabText(0), "General");
  EXPECT_EQ(s.tabs->tabText(1), "More");
  EXPECT_EQ(s.bar->tabText(0), "In");
  EXPECT_EQ(s.bar->tabText(1), "Out");
  EXPECT_EQ(s.bar->currentIndex(), 1);
  EXPECT_EQ(s.combo->itemText(0), "Cash");
  EXPECT_EQ(s.combo->itemText(1), "Credit card");
  EXPECT_EQ(s.longCombo->itemText(1), "Two");
  // The row gives One,Two for three items, so items 0 and 1 change and item 2 keeps its Turkish
  // text.
  EXPECT_EQ(s.longCombo->itemText(2), "Uc") << "a shorter list changes the leading items";
  EXPECT_EQ(s.menu->title(), "&File");
  EXPECT_EQ(s.action->text(), "E&xit");
  EXPECT_EQ(s.model.headerData(0, Qt::Horizontal).toString(), "Amount");
  EXPECT_EQ(s.search->text(), "Search");
  // Missing texts were registered once, as Turkish keys.
  EXPECT_EQ(count("TR='TARIH'"), 1);

  // Shown again: translated from the Turkish texts, no English text becomes a key.
  TranslateForm(&s.w);
  EXPECT_EQ(s.label->text(), "Name");
  // These are the keys the English captions would fold to, for example &Save to SAVE, if the
  // second pass had read the visible texts.
  EXPECT_EQ(count("TR IN ('NAME','SAVE','CARD SALE','CASH,\"CREDIT CARD\"','AMOUNT')"), 0);

  // Switching off restores the captions exactly, with accents and ampersand. The folded key KART
  // SATIS could not give back Kart Satış, so the original texts have to be kept from the first
  // translation on.
  CeviriAktif = false;
  TranslateForm(&s.w);
  EXPECT_EQ(s.w.windowTitle(), QString::fromUtf8("Kart Satış"));
  EXPECT_EQ(s.label->text(), QString::fromUtf8("Adı"));
  EXPECT_EQ(s.button->text(), "&Kaydet");
  EXPECT_EQ(s.button->toolTip(), QString::fromUtf8("Kaydı yazar"));
  EXPECT_EQ(s.tabs->tabText(1), QString::fromUtf8("Ayrıntı"));
  EXPECT_EQ(s.combo->itemText(1), "Kredi Karti");
  EXPECT_EQ(s.menu->title(), "Dosya");
  EXPECT_EQ(s.action->text(), QString::fromUtf8("Çıkış"));
  EXPECT_EQ(s.model.headerData(0, Qt::Horizontal).toString(), "Tutar");
  EXPECT_EQ(s.search->text(), "Ara");
}

TEST_F(LangDict, TurkishFormThatWasNeverTranslatedStaysAsItIs) {
  CeviriAktif = false;
  Sample s;
  TranslateForm(&s.w);
  EXPECT_EQ(s.label->text(), QString::fromUtf8("Adı"));
  EXPECT_EQ(s.button->toolTip(), QString::fromUtf8("Kaydı yazar"));
  // With translation off the form is not even used to collect words: the table stays empty.
  EXPECT_EQ(count("1=1"), 0);
}

TEST_F(LangDict, FormBaseShowsTheTranslatedCaptions) {
  row(0, "ADI", "Name");
  row(0, "KASA", "Till");
  LoadDictionary();
  QWidget form;
  // Attached before the title and the label exist, so their texts have to be picked up when the
  // form is shown, not when this object is made.
  new TFormML(&form);
  form.setWindowTitle("Kasa");
  auto* label = new QLabel(QString::fromUtf8("Adı"), &form);
  form.show();
  EXPECT_EQ(label->text(), "Name");
  EXPECT_EQ(form.windowTitle(), "Till");
  // Showing the form a second time must not translate the English caption again or lose it.
  form.hide();
  form.show();
  EXPECT_EQ(label->text(), "Name");
}

// A class of its own, apart from Sample, because the test collects the words of a dialog class and
// not only of one live window.
class CollectSample : public QDialog {
 public:
  CollectSample() {
    setObjectName(QStringLiteral("FCollectSample"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Müşteri"), this));
    auto* c = new QComboBox(this);
    c->addItems({"Nakit", "Kredi Karti"});
    l->addWidget(c);
    auto* e = new QLineEdit(this);
    e->addAction(QIcon(), QLineEdit::TrailingPosition);  // one button without caption
    l->addWidget(e);
  }
};

TEST_F(LangDict, CollectFormWordsRegistersTheTextsOfTheClass) {
  CollectSample live;
  AddOrUpdateWord(QString::fromUtf8("Müşteri"), 0, "Customer");
  TranslateForm(&live);
  CollectFormWords(&live);
  BekleKapat();
  EXPECT_EQ(count("TYPE=0 AND TR='MUSTERI'"), 1) << "the Turkish text, though the live form shows English";
  // The combo box gives one joined key, with the item that holds a blank in quotes, in the form
  // Join produces.
  EXPECT_EQ(count("TYPE=0 AND TR='NAKIT,\"KREDI KARTI\"'"), 1);
  // By the index rule a lone button without text would give the key 0: with nothing after it,
  // which no translator could use.
  EXPECT_EQ(count("TR='0:'"), 0) << "a single button without caption adds nothing";

  // A Turkish session has no column to collect translations for, so the call shows a message and
  // aborts. The message appears in its Turkish wording.
  ProgramDili = QStringLiteral("tr");
  host.answer(int(TFConfirmMsgForm::mrOk));
  EXPECT_THROW(CollectFormWords(&live), EAbort);
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].text, QString::fromUtf8("Lütfen Önce Bir Dil Seçiniz."));
}

}  // namespace

namespace {

TEST_F(LangDict, EditButtonsAndGridColumns) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  QStringList keys;
  QStringList en;
  QList<QAction*> buttons;
  // Twelve buttons make the index grow to two digits. The row's key runs from 0:D0 to 11:D11,
  // joined with commas, and its translation from 0:B0 to 11:B11.
  for (int i = 0; i < 12; ++i) {
    buttons << edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    buttons.last()->setText(QStringLiteral("D%1").arg(i));
    keys << QStringLiteral("%1:D%1").arg(i);
    en << QStringLiteral("%1:B%1").arg(i);
  }
  auto* grid = new DataGrid(&form);
  QStandardItemModel model(0, 2);
  grid->setModel(&model);
  GridColumn a;
  a.fieldName = "TUTAR";
  a.caption = "Tutar";
  GridColumn b;
  b.fieldName = "ACIKLAMA";
  b.caption = QString::fromUtf8("Açıklama");
  grid->setColumns({a, b});
  row(0, keys.join(',').toUtf8().constData(), en.join(',').toUtf8().constData());
  row(0, "TUTAR", "Amount");
  LoadDictionary();
  TranslateForm(&form);
  // Buttons 10 and 11 lose their whole "10:", "11:" like the first ten.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(buttons[i]->text(), QStringLiteral("B%1").arg(i));
  EXPECT_EQ(grid->columns()[0].caption, "Amount");
  // A column without translation keeps its caption with the accents, while its folded key ACIKLAMA
  // is registered.
  EXPECT_EQ(grid->columns()[1].caption, QString::fromUtf8("Açıklama"));
  EXPECT_EQ(count("TR='ACIKLAMA'"), 1);
  CeviriAktif = false;
  TranslateForm(&form);
  EXPECT_EQ(buttons[11]->text(), "D11");
  EXPECT_EQ(grid->columns()[0].caption, "Tutar");
}

// The editor opens on SQLite too, wherever the setup database can be used.
TEST_F(LangDict, EditorOpensWhereTheSetupDatabaseIs) {
  int opened = 0;
  // The factory stands in for the real editor and counts how often it is asked for one. It holds a
  // reference to the local counter, so it must not stay registered after this test.
  FormKaydet(QStringLiteral("TFLangDict"), [&opened]() -> QWidget* {
    ++opened;
    return new QWidget;
  });
  QWidget form;
  ShowLangDict(&form);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(LangDictForm(), &form);
  // Closes the window the call left open, leaving out the form that was passed in, so that it does
  // not stay visible during the steps below.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &form && !w->isHidden() && w->objectName() == QLatin1String("FLangDict")) w->close();

  // The connection is closed before the file is removed; an open one could go on working on the
  // deleted file and the database would not count as gone.
  FSDM->DBSetup->Close();
  ASSERT_TRUE(QFile::remove(setup));
  QWidget other;
  ShowLangDict(&other);
  // Without the database no editor is created, and the remembered form is still the one from the
  // successful call, not the new widget.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(LangDictForm(), &form);
  // Replaces the counting factory with an empty one before the counter it refers to goes out of
  // scope.
  FormKaydet(QStringLiteral("TFLangDict"), FormFactory());
}

}  // namespace
