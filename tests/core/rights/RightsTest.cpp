// User rights on the demo database: the answers for USERD rows and user levels, whole
// digits ("10" is not "1"), the cache and its clearing, the menu entry read with the
// listing right, quotes in captions, and the check operations call where they start.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "core/config/Config.h"
#include "core/msg/ErrorRoute.h"

#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/rights/Rights.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

class Rights : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DataModuleCreate();
    YetkiHafizaTemizle();
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  }
  void TearDown() override {
    YetkiHafizaTemizle();
    KullaniciSeviyesi = 0;
    OzelYetkinizYokMesaji.clear();
    YetkiKontrolAktif = true;
  }
  QString db() const { return home.companyDb(); }

  // A USERD row of code and form with the named flags set (the others 0).
  void row(const QString& code, const QString& form, const QStringList& flags) {
    QStringList cols{QStringLiteral("KODU"), QStringLiteral("FORM")};
    QStringList vals{quote(code), quote(form)};
    for (const QString& f : {QStringLiteral("LISTE"), QStringLiteral("EKLE"), QStringLiteral("YENILE"),
                             QStringLiteral("SIL"), QStringLiteral("SEC"), QStringLiteral("COGALT"),
                             QStringLiteral("YAZDIR"), QStringLiteral("RAPOR"), QStringLiteral("DETAY"),
                             QStringLiteral("GORUNTULE")}) {
      cols << f;
      vals << (flags.contains(f) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    SqlExec(db(), QStringLiteral("INSERT INTO USERD (%1) VALUES (%2)").arg(cols.join(','), vals.join(',')));
  }
  static QString quote(QString s) { return QLatin1Char('\'') + s.replace('\'', QStringLiteral("''")) + QLatin1Char('\''); }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

struct Case {
  const char* what;
  int level;
  const char* flags;  // nullptr: no row for (MUH, Kart Listesi); "" a row without flags
  const char* yes;    // digits answered true, blank-separated
  const char* no;     // digits answered false
};

const Case kCases[] = {
    {"level 0 without a row has nothing", 0, nullptr, "", "1 2 3 4 5 6 7 8 9 10"},
    {"level 1 without a row may list", 1, nullptr, "1", "2 3 4 5 9 10"},
    {"level 2 may not change or delete", 2, nullptr, "1 2 5 6 7 8 9", "3 4 10"},
    {"level 3 adds change", 3, nullptr, "1 2 3 5 6 7 8 9", "4 10"},
    {"level 4 has all nine", 4, nullptr, "1 2 3 4 5 6 7 8 9", "10"},
    {"a row wins over the level", 7, "", "", "1 2 3 4 5 6 7 8 9 10"},
    {"view alone does not list", 0, "GORUNTULE", "10", "1 3"},
    {"list alone does not view", 7, "LISTE", "1", "10 2 3"},
    {"list and view", 0, "LISTE,GORUNTULE", "1 10", "2"},
    {"reports are 8, details 9", 0, "RAPOR,DETAY", "8 9", "1 7"},
    {"each flag its digit", 0, "EKLE,YENILE,SIL,SEC,COGALT,YAZDIR", "2 3 4 5 6 7", "1 8 9 10"},
};

TEST_F(Rights, AnswersForRowsAndLevels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    YetkiHafizaTemizle();
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
    KullaniciSeviyesi = c.level;
    if (c.flags) row(QStringLiteral("MUH"), QStringLiteral("Kart Listesi"), QString::fromLatin1(c.flags).split(',', Qt::SkipEmptyParts));
    // A row of another code on the same form changes nothing.
    row(QStringLiteral("KASA"), QStringLiteral("Kart Listesi"), {QStringLiteral("LISTE"), QStringLiteral("SIL")});
    for (const QString& d : QString::fromLatin1(c.yes).split(' ', Qt::SkipEmptyParts))
      EXPECT_TRUE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kart Listesi"), d)) << d.toStdString();
    for (const QString& d : QString::fromLatin1(c.no).split(' ', Qt::SkipEmptyParts))
      EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kart Listesi"), d)) << d.toStdString();
  }
}

TEST_F(Rights, NamedQuestionsAskTheirDigit) {
  row(QStringLiteral("MUH"), QStringLiteral("Kasa"), {QStringLiteral("GORUNTULE"), QStringLiteral("SEC")});
  EXPECT_FALSE(ListeYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
  EXPECT_FALSE(YenileYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
  EXPECT_TRUE(SecYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
}

TEST_F(Rights, CaptionWithAQuoteIsFound) {
  const QString form = QString::fromUtf8("Kasa'nın Gün Sonu");
  row(QStringLiteral("MUH"), form, {QStringLiteral("YENILE")});
  EXPECT_TRUE(YenileYetkisiVar(QStringLiteral("MUH"), form));
  EXPECT_EQ(YetkiSQL(QStringLiteral("M'H"), form),
            QString::fromUtf8("SELECT LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY,GORUNTULE FROM USERD "
                              "WHERE KODU = 'M''H' AND  FORM  IN ('Kasa''nın Gün Sonu','KASA''NIN GUN SONU')"));
  // One spelling where the comparison key reads alike under the collation.
  EXPECT_EQ(YetkiSQL(QStringLiteral("MUH"), QString::fromUtf8("Kasa Tanımı")),
            QString::fromUtf8("SELECT LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY,GORUNTULE FROM USERD "
                              "WHERE KODU = 'MUH' AND  FORM  = 'Kasa Tanımı'"));
}

TEST_F(Rights, CacheAnswersUntilCleared) {
  row(QStringLiteral("MUH"), QStringLiteral("Kasa"), {QStringLiteral("LISTE")});
  EXPECT_FALSE(YetkiHafizaTemizle());  // nothing asked yet
  ASSERT_TRUE(ListeYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));

  // Another computer takes the right away and the level changes: this run still answers
  // from its cache, for every digit of the entry.
  SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  KullaniciSeviyesi = 4;
  EXPECT_TRUE(ListeYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
  EXPECT_FALSE(YenileYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));

  // Keys compare exactly: another spelling of the code is read on its own (the level now).
  EXPECT_TRUE(YenileYetkisiVar(QStringLiteral("muh"), QStringLiteral("Kasa")));

  EXPECT_TRUE(YetkiHafizaTemizle());
  EXPECT_TRUE(YenileYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));  // read again: the level
  EXPECT_TRUE(YetkiHafizaTemizle());
  EXPECT_FALSE(YetkiHafizaTemizle());
}

TEST_F(Rights, LoadingReplacesTheEntry) {
  row(QStringLiteral("MUH"), QStringLiteral("Kasa"), {QStringLiteral("LISTE")});
  ASSERT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa"), QStringLiteral("4")));
  SqlExec(db(), QStringLiteral("UPDATE USERD SET SIL=1"));
  YetkiHaneleriYukle(QStringLiteral("MUH"), QStringLiteral("Kasa"), QStringLiteral("4"));
  EXPECT_TRUE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa"), QStringLiteral("4")));
}

TEST_F(Rights, ListingQuestionAlsoReadsTheMenuEntry) {
  KullaniciSeviyesi = 1;
  // Asked first through the listing right: without a menu row all nine digits.
  ASSERT_TRUE(ListeYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
  EXPECT_TRUE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("9")));
  EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("10")));

  // Asked directly, the menu entry is an ordinary form: the level's "1".
  YetkiHafizaTemizle();
  EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("9")));
  EXPECT_TRUE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("1")));

  // A menu row gives its own flags; a question other than "1" reads no menu entry.
  YetkiHafizaTemizle();
  row(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), {QStringLiteral("EKLE")});
  ASSERT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa"), QStringLiteral("2")));
  SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("2")));  // read now: level 1
  YetkiHafizaTemizle();
  row(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), {QStringLiteral("EKLE")});
  ASSERT_TRUE(ListeYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
  SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  EXPECT_TRUE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("2")));
  EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("1")));

  // Level 0: the menu entry read with the listing right holds nothing.
  YetkiHafizaTemizle();
  KullaniciSeviyesi = 0;
  ASSERT_FALSE(ListeYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
  KullaniciSeviyesi = 4;
  EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("1")));
}

// Older programs wrote a form's rows under the caption's comparison key ("KASA
// HAREKETLERI"), which the Turkish collation tells from the caption. They are found, and
// where a code has rows under both spellings only what all of them grant holds.
TEST_F(Rights, RowsUnderTheComparisonKeyCountAndNeverGrantMoreThanTheyDo) {
  const QString form = QStringLiteral("Kasa Hareketleri");
  KullaniciSeviyesi = 4;
  struct Case {
    const char* what;
    QList<QPair<QString, QStringList>> rows;
    const char* yes;
    const char* no;
  };
  const QString eski = QStringLiteral("KASA HAREKETLERI");
  const Case cases[] = {
      {"only the older spelling", {{eski, {"LISTE", "SEC"}}}, "1 5", "2 3 4"},
      {"both spellings", {{form, {"LISTE", "EKLE", "SIL"}}, {eski, {"LISTE", "EKLE"}}}, "1 2", "3 4 5"},
      {"the same row twice", {{form, {"LISTE", "SIL"}}, {form, {"LISTE"}}}, "1", "2 4"},
      {"a dotted capital is the caption's spelling", {{QString::fromUtf8("KASA HAREKETLERİ"), {"LISTE"}}}, "1", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YetkiHafizaTemizle();
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
    for (const auto& r : c.rows) row(QStringLiteral("MUH"), r.first, r.second);
    for (const QString& d : QString::fromLatin1(c.yes).split(' ', Qt::SkipEmptyParts))
      EXPECT_TRUE(YetkiVar(QStringLiteral("MUH"), form, d)) << d.toStdString();
    for (const QString& d : QString::fromLatin1(c.no).split(' ', Qt::SkipEmptyParts))
      EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), form, d)) << d.toStdString();
  }
  // The menu entry read with the listing right, under the older spelling.
  YetkiHafizaTemizle();
  SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  row(QStringLiteral("MUH"), eski + QStringLiteral(" MENU"), {QStringLiteral("EKLE")});
  ASSERT_TRUE(ListeYetkisiVar(QStringLiteral("MUH"), form));
  EXPECT_TRUE(YetkiVar(QStringLiteral("MUH"), form + QStringLiteral(" MENU"), QStringLiteral("2")));
  EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), form + QStringLiteral(" MENU"), QStringLiteral("9")));
}

TEST_F(Rights, MenuEntryOfACaptionWithAQuoteIsTheOneAskedFor) {
  KullaniciSeviyesi = 1;
  const QString form = QStringLiteral("Kasa'lar");
  ASSERT_TRUE(ListeYetkisiVar(QStringLiteral("MUH"), form));
  // Found under the caption as written: the digits loaded with the listing right.
  EXPECT_TRUE(YetkiVar(QStringLiteral("MUH"), form + QStringLiteral(" MENU"), QStringLiteral("9")));
}

// A right that cannot be read is no right, whatever the user's level and whatever the
// error switches say; it is logged and shown, and the next question reads again.
TEST_F(Rights, UnreadableRightsFailClosed) {
  struct Case {
    const char* name;
    const char* show;  // "Error Mesajlarini Goster"
    const char* keep;  // "Error Mesajlarini Kaydet"
  };
  const Case cases[] = {{"error boxes off", "0", "1"}, {"error boxes on", "1", "1"}, {"log switched off", "0", "0"}};
  KullaniciSeviyesi = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YetkiHafizaTemizle();
    host.clear();
    QFile::remove(HataLogDosyasi());
    ConfigYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QString::fromLatin1(c.show));
    ConfigYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QString::fromLatin1(c.keep));
    SqlExec(db(), QStringLiteral("ALTER TABLE USERD RENAME TO USERD_YEDEK"));

    bool answer = true;
    EXPECT_NO_THROW(answer = ListeYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
    EXPECT_FALSE(answer);
    EXPECT_FALSE(YetkiVar(QStringLiteral("MUH"), QStringLiteral("Kasa MENU"), QStringLiteral("9")));
    EXPECT_FALSE(YenileYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
    // One box per question that failed, never the silent abort instead of an answer.
    const QStringList shown = host.texts();
    ASSERT_EQ(shown.size(), 3) << shown.join(" | ").toStdString();
    for (const QString& t : shown) {
      EXPECT_TRUE(t.startsWith(QString::fromUtf8("Kullanıcı yetkileri okunamadı"))) << t.toStdString();
      EXPECT_TRUE(t.contains(QStringLiteral("Kasa")));
    }
    QFile log(HataLogDosyasi());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QString::fromUtf8("Kullanıcı yetkileri okunamadı")), 3);
    log.close();

    // Not cached: once the table is back the row answers.
    SqlExec(db(), QStringLiteral("ALTER TABLE USERD_YEDEK RENAME TO USERD"));
    row(QStringLiteral("MUH"), QStringLiteral("Kasa"), {QStringLiteral("YENILE")});
    EXPECT_TRUE(YenileYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
    EXPECT_FALSE(ListeYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  }
}

// An answer read before stays in the cache; a later failure to read it again (the
// explicit reload) drops it rather than keep a right nobody could confirm.
TEST_F(Rights, FailedReloadDropsTheCachedAnswer) {
  KullaniciSeviyesi = 7;
  ASSERT_TRUE(YenileYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
  SqlExec(db(), QStringLiteral("ALTER TABLE USERD RENAME TO USERD_YEDEK"));
  YetkiHaneleriYukle(QStringLiteral("MUH"), QStringLiteral("Kasa"), QStringLiteral("1"));
  EXPECT_FALSE(YenileYetkisiVar(QStringLiteral("MUH"), QStringLiteral("Kasa")));
  SqlExec(db(), QStringLiteral("ALTER TABLE USERD_YEDEK RENAME TO USERD"));
}

// The check operations make where they start refuses an unreadable right too.
TEST_F(Rights, OperationCheckFailsClosed) {
  KullaniciSeviyesi = 7;
  FSDM->UserG = QStringLiteral("KASA");
  ConfigYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
  SqlExec(db(), QStringLiteral("ALTER TABLE USERD RENAME TO USERD_YEDEK"));
  EXPECT_THROW(YetkiKontrol(QStringLiteral("Kart Listesi"), QStringLiteral("4")), EAbort);
  ASSERT_EQ(host.texts().size(), 2);
  EXPECT_TRUE(host.texts()[0].startsWith(QString::fromUtf8("Kullanıcı yetkileri okunamadı")));
  EXPECT_EQ(host.texts()[1], QString::fromUtf8("KASA Kodlu Grup veya Kullanıcının Kart Listesi Formunu Açma Yetkisi Yok"));
  SqlExec(db(), QStringLiteral("ALTER TABLE USERD_YEDEK RENAME TO USERD"));
}

TEST_F(Rights, OperationsCheckTheirRightWhereTheyStart) {
  FSDM->UserG = QStringLiteral("KASA");
  row(QStringLiteral("KASA"), QStringLiteral("Kart Listesi"), {QStringLiteral("LISTE"), QStringLiteral("GORUNTULE")});
  EXPECT_NO_THROW(YetkiKontrol(QStringLiteral("Kart Listesi"), QStringLiteral("1")));
  EXPECT_TRUE(host.shown().empty());

  EXPECT_THROW(YetkiKontrol(QStringLiteral("Kart Listesi"), QStringLiteral("4")), EAbort);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_EQ(host.texts().at(0),
            QString::fromUtf8("KASA Kodlu Grup veya Kullanıcının Kart Listesi Formunu Açma Yetkisi Yok"));

  OzelYetkinizYokMesaji = QString::fromUtf8("Bu işlem için yetkiniz yok, yöneticinize başvurun");
  EXPECT_THROW(YetkiKontrol(QStringLiteral("Kart Listesi"), QStringLiteral("3")), EAbort);
  EXPECT_EQ(host.texts().last(), OzelYetkinizYokMesaji);

  // Rights checking switched off lets every operation run.
  YetkiKontrolAktif = false;
  EXPECT_NO_THROW(YetkiKontrol(QStringLiteral("Kart Listesi"), QStringLiteral("4")));
}

TEST_F(Rights, NoRightMessages) {
  FSDM->UserG = QStringLiteral("KASA");
  EXPECT_EQ(YetkiYokMesaji(QStringLiteral("Kartlar"), false),
            QStringLiteral("KASA Kodlu Grup veya Kullanicinin Kartlar Formunu Acma Yetkisi Yok"));
  OzelYetkinizYokMesaji = QStringLiteral("Yetkiniz yok");
  EXPECT_EQ(YetkiYokMesaji(QStringLiteral("Kartlar"), false), QStringLiteral("Yetkiniz yok"));
  EXPECT_EQ(YetkiYokMesaji(QStringLiteral("Kartlar"), true, false),
            QString::fromUtf8("KASA Kodlu Grup veya Kullanıcının Kartlar Formunu Açma Yetkisi Yok"));
}

}  // namespace
