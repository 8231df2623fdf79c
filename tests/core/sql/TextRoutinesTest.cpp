// Amounts in words, the comparison key, the translation wrappers and the code-list filters
// (run on SQLite as well, with quotes inside codes).
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/lang/LangDict.h"
#include "core/sql/TextRoutines.h"
#include "core/util/NumberToWords.h"
#include "tests/support/TempHome.h"

namespace {

// The expected strings fix the spacing exactly: most results start with a space, but those opening
// with a bare "yüz" or "Bin" do not. One hundred and one thousand drop the leading "bir", while a
// million keeps it (" bir milyon"), and multiples of a hundred are one word ("ikiyüz"). Zero,
// negative amounts and anything that rounds to zero give an empty string.
TEST(NumberToWords, TurkishWordsOfTheWholePart) {
  struct Case {
    double v;
    const char* words;
  };
  const Case cases[] = {
      {0, ""},
      {-5, ""},
      {1, " bir"},
      {10, " on"},
      {19, " on dokuz"},
      {100, "yüz"},
      {125, "yüz yirmi beş"},
      {200, " ikiyüz"},
      {999, " dokuzyüz doksan dokuz"},
      {1000, "Bin"},
      {1001, "Bin bir"},
      {1234, "Bin ikiyüz otuz dört"},
      {2000, " iki bin"},
      {45678, " kırk beş bin altıyüz yetmiş sekiz"},
      {1000000, " bir milyon"},
      {2000000, " iki milyon"},
      {3000000000.0, " üç milyar"},
      {1000000000000.0, " bir trilyon"},
      {999.5, "Bin"},  // rounded to the nearest whole number
      {0.4, ""},
  };
  for (const Case& c : cases) {
    // The cases share one EXPECT line, so the trace is what tells a failure which input it came
    // from.
    SCOPED_TRACE(c.v);
    EXPECT_EQ(NumberToWords(c.v), QString::fromUtf8(c.words));
  }
}

// The amount is rounded to whole kuruş before it is split, so a carry reaches the lira: 0.995 is
// 99.5 kuruş, becomes 100 and reads "Bir TL". Ties follow the decimal as written: 2.675 is stored
// slightly below that value as a double, yet counts as 267.5 and goes to 268, hence 68 KR. Zero
// lira leaves "TL" without a number word, and zero kuruş drops the KR part.
TEST(Yaziyla, LiraAndKurusWithHalfToEven) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {125.50, "Yüz yirmi beş TL- elli KR"},
      {125.5, "Yüz yirmi beş TL- elli KR"},
      {99.999, "Yüz TL"},  // 100 kuruş make a lira
      {0.995, "Bir TL"},   // 99.5 kuruş: half to even gives 100
      {0.985, "TL- doksan sekiz KR"},
      {0.125, "TL- on iki KR"},   // 12.5 -> 12
      {0.135, "TL- on dört KR"},  // 13.5 -> 14
      {0.1251, "TL- on üç KR"},   // beyond the half
      {2.675, "İki TL- altmış sekiz KR"},
      {0.005, "TL"},
      {1.01, "Bir TL- bir KR"},
      {2, "İki TL"},
      {1000000.05, "Bir milyon TL- beş KR"},
      {1234.56, "Bin ikiyüz otuz dört TL- elli altı KR"},
      {0, "TL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(Yaziyla(c.v), QString::fromUtf8(c.text));
  }
}

// Ampersands are removed, outer whitespace is trimmed, and both ı and i end as plain I. Letters
// outside ASCII and the Turkish set, such as ß and é, pass through unchanged, even in case.
TEST(TurkceSadelestir, FoldsTrimsAndUpperCasesAscii) {
  struct Case {
    const char* in;
    const char* key;
  };
  const Case cases[] = {
      {" &Kayıt Şekli ", "KAYIT SEKLI"},
      {"çÇşŞıİğĞüÜöÖ", "CCSSIIGGUUOO"},
      {"a&&b", "AB"},
      {"Straße é", "STRAßE é"},
      {"\tÖdeme Türü\n", "ODEME TURU"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TurkceSadelestir(QString::fromUtf8(c.in)), QString::fromUtf8(c.key));
  }
}

// The dictionaries and CeviriAktif outlive a single test, so both are put back here; otherwise a
// later test would start with translation switched on.
class Translation : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearDictionaries();
    CeviriAktif = false;
  }
};

TEST_F(Translation, PassThroughUntilTheDictionaryAndBlankTranslationsIgnored) {
  AddOrUpdateWord("Kayıt", 0, "Record");
  EXPECT_EQ(DilCevir("Kayıt"), "Kayıt") << "a Turkish user gets the text itself";
  EXPECT_EQ(DilCevirFormat("%d kayıt", {3}), "3 kayıt");
  CeviriAktif = true;
  // The entry holds the template with its %d, not a finished sentence, so one entry serves any
  // count. It is added with 1, and the lookup that finds it passes true.
  AddOrUpdateWord("%d kayıt", 1, "%d records");
  EXPECT_EQ(DilCevir("Kayıt"), "Record");
  EXPECT_EQ(DilCevir("kayit"), "Record") << "one entry for every spelling of the key";
  EXPECT_EQ(DilCevir("Bilinmeyen"), "Bilinmeyen") << "a word without a translation stays";
  EXPECT_EQ(DilCevirFormat("%d kayıt", {3}, true), "3 records");
  // The way back yields the folded key, not the spelling that was added: "Kayıt" returns as
  // "KAYIT". Text that matches no translation comes back as given.
  EXPECT_EQ(ReverseTranslate("Record"), "KAYIT");
  EXPECT_EQ(ReverseTranslate("Kayıt"), "Kayıt");
}

TEST(CumleCevir, SentenceTablesOfTheSetupDatabase) {
  // Locals are destroyed in reverse order, so the temporary home declared first outlives sdm.
  TempHome home;
  TFSDM sdm;
  BaglantiAyarlariOku();
  const QString setup = SetupVeritabaniDosyasi();
  SqlExec(setup, "CREATE TABLE IF NOT EXISTS LANGSENT (LANGSENTID INTEGER, LANGSENT TEXT, FORMNAME TEXT, COMPNAME TEXT)");
  SqlExec(setup, "CREATE TABLE IF NOT EXISTS LANGSENTD (LANGCODE TEXT, LANGSENTID INTEGER, TRANSLATION TEXT)");
  SqlExec(setup, "INSERT INTO LANGSENT (LANGSENTID,LANGSENT,FORMNAME,COMPNAME) VALUES (1,'Kayıt bulunamadı','',''),(2,'Müşteri''nin adı','','')");
  SqlExec(setup, "INSERT INTO LANGSENTD (LANGCODE,LANGSENTID,TRANSLATION) VALUES ('EN',1,'No record found'),('DE',1,'Kein Datensatz'),('EN',2,'Customer''s name')");
  EXPECT_EQ(CumleCevir("Kayıt bulunamadı", "EN"), "No record found");
  EXPECT_EQ(CumleCevir("Kayıt bulunamadı", "DE"), "Kein Datensatz");
  // There is no FR row for sentence 1, so the source text is returned; an empty language code
  // falls back the same way.
  EXPECT_EQ(CumleCevir("Kayıt bulunamadı", "FR"), "Kayıt bulunamadı");
  EXPECT_EQ(CumleCevir("Müşteri'nin adı", "EN"), "Customer's name");
  EXPECT_EQ(CumleCevir("Kayıt bulunamadı", ""), "Kayıt bulunamadı");
  EXPECT_EQ(CumleCevir("", "EN"), "");
}

// Commas at the ends are dropped, but an empty item between two codes stays as ''. Spaces count as
// part of a code (' A'), though a list of spaces alone is no filter. A quote is doubled, so the
// whole item remains one SQL literal.
TEST(SubeFiltresi, ConditionTexts) {
  struct Case {
    const char* list;
    const char* condition;
  };
  // An empty list yields a condition that is true for every row, so it can still be joined to
  // others with AND.
  const char* none = " 1=1 ";
  const Case cases[] = {
      {"", none},
      {"   ", none},
      {",", none},
      {",,", none},
      {"A", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A') )) "},
      {",A,B,", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A','B') )) "},
      {"A,,B", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A','','B') )) "},
      {" A", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (' A') )) "},
      {"O'K", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('O''K') )) "},
      {"X') OR 1=1 --", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('X'') OR 1=1 --') )) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(SubeFiltresi(QString::fromUtf8(c.list)), QString::fromUtf8(c.condition));
  }
}

TEST(KodListesiFiltresi, ConditionTexts) {
  ResetProgramState();
  // The mode picks ISNULL or IFNULL in the text, and it is set after the reset so that the reset
  // cannot overwrite it.
  SQLServerModu = true;
  // The commas around each code make it match as a whole item: A is found in ',A,B,' but not in
  // ',AB,'. Rows with a NULL or empty column pass for any non-empty list.
  EXPECT_EQ(KodListesiFiltresi("A,B", "GRUPLAR"),
            "(GRUPLAR LIKE '%,A,%') OR (GRUPLAR LIKE '%,B,%') OR  ISNULL(GRUPLAR,'')=''");
  EXPECT_EQ(KodListesiFiltresi(",A,", "G"), "(G LIKE '%,A,%') OR  ISNULL(G,'')=''");
  EXPECT_EQ(KodListesiFiltresi("O'K", "G"), "(G LIKE '%,O''K,%') OR  ISNULL(G,'')=''");
  EXPECT_EQ(KodListesiFiltresi("", "G"), "");
  // Nothing is inserted between the existing text and the filter, so the caller supplies the AND.
  QString c = "X AND ";
  KodListesiFiltresi("A", "G", c);  // appends
  EXPECT_EQ(c, "X AND (G LIKE '%,A,%') OR  ISNULL(G,'')=''");
  SQLServerModu = false;
  EXPECT_EQ(KodListesiFiltresi("A", "G"), "(G LIKE '%,A,%') OR  IFNULL(G,'')=''");
}

// Both filters run on SQLite: a quote in a code matches that code and nothing else.
TEST(CodeFilters, RunOnSqlite) {
  ResetProgramState();
  SQLServerModu = false;
  const QString name = QUuid::createUuid().toString();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE SUBELER (SUBEID INTEGER, SUBEKODU TEXT)"));
    ASSERT_TRUE(q.exec("INSERT INTO SUBELER VALUES (1,'MERKEZ'),(2,'O''KENT'),(3,'SAHIL')"));
    ASSERT_TRUE(q.exec("CREATE TABLE K (SUBEID INTEGER, GRUPLAR TEXT)"));
    // ROWID follows insertion order, so the expected lists below name these rows 1 to 5.
    ASSERT_TRUE(q.exec("INSERT INTO K VALUES (1,',A,B,'),(2,',O''K,'),(3,NULL),(1,''),(3,',C,')"));
    auto ids = [&](const QString& sql) {
      QSqlQuery r(db);
      EXPECT_TRUE(r.exec("SELECT group_concat(ROWID) FROM (SELECT ROWID FROM K WHERE " + sql + " ORDER BY ROWID)"))
          << sql.toStdString();
      return r.next() ? r.value(0).toString() : QString("<none>");
    };
    // MERKEZ is branch 1 (rows 1 and 4) and O'KENT is branch 2 (row 2).
    EXPECT_EQ(ids(SubeFiltresi("MERKEZ,O'KENT")), "1,2,4");
    EXPECT_EQ(ids(SubeFiltresi("X') OR 1=1 --")), "");
    EXPECT_EQ(ids(SubeFiltresi("")), "1,2,3,4,5");
    // Row 1 holds A; rows 3 and 4 come in through their NULL and empty columns.
    EXPECT_EQ(ids(KodListesiFiltresi("A", "GRUPLAR")), "1,3,4");
    EXPECT_EQ(ids(KodListesiFiltresi("O'K", "GRUPLAR")), "2,3,4");
    EXPECT_EQ(ids("(" + KodListesiFiltresi("C,B", "GRUPLAR") + ")"), "1,3,4,5");
  }
  QSqlDatabase::removeDatabase(name);
}

// Only the part after the last dot is replaced, and the whole name is upper-cased. A name without
// a dot gains no extension, while a trailing dot counts as an empty one.
TEST(UzantiDegistir, ReplacesTheLastExtensionUpperCased) {
  EXPECT_EQ(UzantiDegistir("rapor.yedek.fr3", ".FP3"), "RAPOR.YEDEK.FP3");
  EXPECT_EQ(UzantiDegistir("Rapor.fr3", ".rpr"), "RAPOR.RPR");
  EXPECT_EQ(UzantiDegistir("rapor", ".FP3"), "RAPOR");
  EXPECT_EQ(UzantiDegistir("rapor.", ".X"), "RAPOR.X");
}

}  // namespace
