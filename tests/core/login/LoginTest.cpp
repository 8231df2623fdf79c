// The login worked through the test helper: typed into, confirmed, boxes answered in
// order, the database read back on its own connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QSqlDriver>
#include <sqlite3.h>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/dm/VeriModulleri.h"
#include "core/forms/FormOpeners.h"
#include "core/login/FLogin.h"
#include "core/login/KullaniciSifresi.h"
#include "core/login/KullaniciTablosu.h"
#include "core/login/LoginState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Scrambler.h"
#include "platform/os/Host.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "platform/ui/ProgramEnd.h"
#include "tests/support/LoginScript.h"
#include "tests/support/TempHome.h"

namespace {

const int kYes = TFConfirmMsgForm::mrYes;
const int kNo = TFConfirmMsgForm::mrNo;
const int kOk = TFConfirmMsgForm::mrOk;

class Login : public ::testing::Test {
 protected:
  QLocale before;
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;

  void SetUp() override {
    // The texts checked here are the Turkish ones: the program follows the system language.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QApplication::setApplicationDisplayName(QStringLiteral("Norvane Gisemo Servis"));
    sdm->DataModuleCreate();
    ASSERT_TRUE(host.shown().empty()) << host.texts().join("|").toStdString();
  }
  void TearDown() override {
    QLocale::setDefault(before);
  }

  QString db() const { return home.companyDb(); }
  // Groups GENEL (level 7) and KASA (level 2), users ALI and VELI (login closed).
  void seed(const QString& aliStored = SifreOzeti(QStringLiteral("GIZLI"))) {
    SqlExec(db(), "INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('GENEL','GENEL',7,1),('KASA','KASA',2,1)");
    SqlExec(db(), QStringLiteral("INSERT INTO [USER] (KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,YGRUBU,DIL,GOREVI,MUHONAY) "
                                 "VALUES ('ALI','Ali Veli','GENEL','%1',1,0,'TR','Kasiyer',3)")
                  .arg(aliStored));
    SqlExec(db(), QStringLiteral("INSERT INTO [USER] (KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,YGRUBU,PASIF) "
                                 "VALUES ('VELI','Veli','GENEL','%1',1,0,1)")
                      .arg(SifreOzeti(QStringLiteral("GIZLI"))));
  }
  QString stored(const char* code) const {
    return SqlValue(db(), QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='%1'").arg(QLatin1String(code)))
        .toString();
  }
  int run() {
    QPointer<TFLogin> ref;
    return FormModalAc(ref);
  }
  // The boxes shown after the login dialog itself.
  QStringList boxes() const { return host.texts().mid(1); }
  bool shownForm(const char* objectName) const {
    for (const auto& s : host.shown())
      if (s.objectName == QLatin1String(objectName)) return true;
    return false;
  }
};

// ---------------------------------------------------------------- first start

// An empty user table: the first attempt, whatever its code, makes "GENEL" and "S"; "S"
// then logs in without a password and must choose one before it gets in.
TEST_F(Login, FirstStartMakesSWhoChoosesAPassword) {
  ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM [USER]"), 0);
  QueueLogin(host, {{QStringLiteral("ALI"), QString()}, {QStringLiteral("S"), QString()}});
  host.answer(kOk);  // the first user
  host.answer(kOk);  // "Kullanıcı Kodu Hatalı !" for ALI
  host.answer(kOk);  // the forced change
  QueuePasswordChange(host, QString(), QStringLiteral("ILK1"));
  EXPECT_EQ(run(), QDialog::Accepted);
  EXPECT_EQ(boxes(), QStringList({QString::fromUtf8("İlk Kullanıcı Kodu S Olarak Eklenmiştir !"),
                                  QString::fromUtf8("Kullanıcı Kodu Hatalı !"),
                                  QString::fromUtf8("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."),
                                  QString::fromUtf8("Şifre Değiştirme"),
                                  QString::fromUtf8("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?"),
                                  QString::fromUtf8("Şifreniz başarı ile değiştirildi.")}));
  EXPECT_TRUE(GirisYapildi);
  EXPECT_FALSE(ProgramEnd::requested());
  EXPECT_EQ(FSDM->User, "S");
  EXPECT_EQ(FSDM->UserG, "GENEL");
  EXPECT_EQ(KullaniciSeviyesi, 7);
  EXPECT_TRUE(FSDM->isSifreDegissin);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM [USER] WHERE KODU='GENEL' AND YGRUBU=1 AND YETKISI=7"), 1);
  EXPECT_EQ(SqlValue(db(), "SELECT DIL FROM [USER] WHERE KODU='S'").toString(), "TR");
  EXPECT_TRUE(SifreEslesir(stored("S"), QStringLiteral("ILK1")));

  // The next start: "S" logs in with its password, nothing is forced any more.
  FSDM->isSifreDegissin = false;
  host.clear();
  QueueLogin(host, QStringLiteral("S"), QStringLiteral("ILK1"));
  EXPECT_EQ(run(), QDialog::Accepted);
  EXPECT_TRUE(boxes().isEmpty()) << boxes().join("|").toStdString();
  // An empty password no longer gets "S" in.
  host.clear();
  QueueLogin(host, QStringLiteral("S"), QString(), LoginEnd::Leave);
  run();
  EXPECT_FALSE(GirisYapildi);
}

// What the first show of the login leaves in a new company file, read by a stock SQLite:
// the settings, the columns of USER, and the commits it took.
struct FirstShowResult {
  QString settings, userColumns;
  int commits = 0;
  int commitsOfTheNextShow = 0;
};

QString stockSqliteText(const QString& file, const char* sql) {
  sqlite3* h = nullptr;
  QString text;
  if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        text += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + QLatin1Char('\n');
    else ADD_FAILURE() << sqlite3_errmsg(h);
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return text;
}

int g_loginCommits = 0;

FirstShowResult firstLoginShow(bool settingsKeptInMemory) {
  TempHome home;
  ScriptedDialogHost host;
  FirstShowResult r;
  {
    TFSDM sdm;
    sdm.DataModuleCreate();
    EXPECT_TRUE(host.shown().empty()) << host.texts().join("|").toStdString();
    const QVariant h = sdm.DB->database().driver()->handle();
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    g_loginCommits = 0;
    sqlite3_commit_hook(
        handle,
        [](void*) {
          ++g_loginCommits;
          return 0;
        },
        nullptr);
    // Settings not kept in memory: the login cannot tell a new database, and goes as always.
    ParametreleriHafizadaTut = settingsKeptInMemory;
    QueueLogin(host, QList<LoginAttempt>{}, LoginEnd::Leave);
    QPointer<TFLogin> ref;
    FormModalAc(ref);
    ParametreleriHafizadaTut = true;
    r.commits = g_loginCommits;
    g_loginCommits = 0;
    QueueLogin(host, QList<LoginAttempt>{}, LoginEnd::Leave);
    FormModalAc(ref);
    sqlite3_commit_hook(handle, nullptr, nullptr);
    r.commitsOfTheNextShow = g_loginCommits;
  }
  r.settings = stockSqliteText(home.companyDb(),
                               "SELECT PROGNAME||'|'||SECTIONSTR||'|'||KEYNAME||'='||IFNULL(VALUESTR,'(null)') FROM CONFIG "
                               // each home has its own salt
                               "WHERE IFNULL(VALUESTR,'') NOT LIKE '$pbkdf2%' ORDER BY 1");
  r.userColumns = stockSqliteText(home.companyDb(), "SELECT name||' '||type FROM pragma_table_info('USER')");
  return r;
}

// A new company file: the login's upgrades of USER and the settings read with them are
// committed at once, leaving the same rows and columns as one commit each; the next
// show writes nothing.
TEST(LoginFirstShow, UpgradesOfANewDatabaseCommitTogetherAndStoreTheSame) {
  const FirstShowResult each = firstLoginShow(false);
  const FirstShowResult once = firstLoginShow(true);
  EXPECT_GT(each.commits, 5);
  // The creation's upgrades with the setting it reads, the show's upgrades.
  EXPECT_EQ(once.commits, 2);
  EXPECT_EQ(once.commitsOfTheNextShow, 0);
  EXPECT_EQ(once.settings, each.settings);
  EXPECT_EQ(once.userColumns, each.userColumns);
  for (const char* gate : {"Guncelleme|User Tablosu CokluCalisma=1", "Guncelleme|User Tablosu 6Guncellendi=1",
                           "USER COKLUCALISMA Eklendi=1", "Sisteme Giris Web Servis Kullan Aktif=0"})
    EXPECT_TRUE(once.settings.contains(QLatin1String(gate))) << gate << "\n" << once.settings.toStdString();
  EXPECT_TRUE(once.userColumns.contains(QLatin1String("COKLUCALISMA "))) << once.userColumns.toStdString();
}

// The first user is made only on a real count of 0: a count that fails raises.
TEST_F(Login, UserCountThatFailsNeverMakesTheFirstUser) {
  FSDM->DB->Exec(QStringLiteral("DROP TABLE [USER]"));
  EXPECT_THROW(KullaniciSayisi(), EError);
  EXPECT_THROW(IlkKullaniciyiEkle(QStringLiteral("TR")), EError);
  EXPECT_TRUE(host.shown().empty());
}

// ---------------------------------------------------------------- checks

// Each refusal in its order, the dialog open for the next try, the last try succeeds.
TEST_F(Login, RefusalsKeepTheDialogOpenUntilARightLogin) {
  seed();
  QueueLogin(host, {{QStringLiteral("XYZ"), QStringLiteral("GIZLI")},
                    {QStringLiteral("GENEL"), QStringLiteral("GIZLI")},  // a group never logs in
                    {QStringLiteral("VELI"), QStringLiteral("GIZLI")},
                    {QStringLiteral("ALI"), QStringLiteral("YANLIS")},
                    {QStringLiteral("ALI"), QString()},  // silent
                    {QString(), QStringLiteral("GIZLI")},
                    {QStringLiteral("ALI"), QStringLiteral("GIZLI")}});
  EXPECT_EQ(run(), QDialog::Accepted);
  EXPECT_EQ(boxes(), QStringList({QString::fromUtf8("Kullanıcı Kodu Hatalı !"), QString::fromUtf8("Kullanıcı Kodu Hatalı !"),
                                  QString::fromUtf8("Kullanıcının Sisteme Girişi Kapatılmış"),
                                  QString::fromUtf8("Kullanıcı Şifresi Hatalı !"),
                                  QString::fromUtf8("Kullanıcı Kodunu Giriniz")}));
  EXPECT_TRUE(GirisYapildi);
  EXPECT_EQ(FSDM->User, "ALI");
  EXPECT_EQ(FSDM->UserName, "Ali Veli");
  EXPECT_EQ(FSDM->UserG, "GENEL");
  EXPECT_EQ(FSDM->UserMuhOnay, 3);
  EXPECT_EQ(KullaniciGorevi, "Kasiyer");
  EXPECT_EQ(KullaniciSeviyesi, 7);
  const QString id = SqlValue(db(), "SELECT USERID FROM [USER] WHERE KODU='ALI'").toString();
  EXPECT_EQ(FSDM->UserID, id);
  EXPECT_EQ(FSDM->DB->eUserID, id.toInt());
  EXPECT_EQ(FSDM->DB->eUserCode, "ALI (" + (HostAdi.isEmpty() ? Host::hostName() : HostAdi) + ")");
  EXPECT_EQ(SonKullanici, "ALI");
  EXPECT_TRUE(QDir(home.file("Users/ALI")).exists());
  // The last user per computer and per system user.
  EXPECT_EQ(PCConfigOku("Login", "Son Kullanici"), "ALI");
  EXPECT_EQ(ConfigOku("Login", WindowsKullanicisi + " Son Kullanici"), "ALI");
  // The in-memory password is the stored digest, never the password.
  EXPECT_EQ(FSDM->UserSifre, stored("ALI"));
  EXPECT_FALSE(FSDM->UserSifre.contains("GIZLI"));
}

// A failed attempt after the user was found leaves nobody logged in.
TEST_F(Login, WrongPasswordAfterAGoodLoginLeavesNoUser) {
  seed();
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GIZLI"));
  ASSERT_EQ(run(), QDialog::Accepted);
  host.clear();
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("YANLIS"), LoginEnd::Leave);
  run();
  EXPECT_FALSE(GirisYapildi);
  EXPECT_TRUE(FSDM->User.isEmpty());
  EXPECT_EQ(KullaniciSeviyesi, 0);
}

// The keyboard alone: Enter moves from the code to the password, on to the language and,
// in the last field, logs in; the next opening offers the last user.
TEST_F(Login, KeyboardOnlyAndTheLastUserOffered) {
  seed();
  QueueLogin(host, QList<LoginAttempt>{{QStringLiteral("ALI"), QStringLiteral("GIZLI"), true}});
  ASSERT_EQ(run(), QDialog::Accepted);
  host.answer([](QDialog* d) {
    d->show();
    EXPECT_EQ(d->findChild<QLineEdit*>("EUserKodu")->text(), "ALI");
    EXPECT_TRUE(d->findChild<QLineEdit*>("ESifre")->text().isEmpty());
    d->hide();
    return 0;
  });
  run();
}

// ---------------------------------------------------------------- passwords

struct LegacyCase {
  const char* name;
  bool scrambled;  // SifrelerSifreli
  bool oldForm;    // [Sistem] "Kullanici Sifreleri Eski Bicimde"
};

// Rows of older programs are verified the old way and become digests, unless the site
// keeps the old form; the data module never holds the password.
TEST_F(Login, LegacyPasswordsAreVerifiedAndRehashed) {
  for (const LegacyCase c : {LegacyCase{"scrambled", true, false}, LegacyCase{"clear", false, false},
                             LegacyCase{"scrambled, old form kept", true, true},
                             LegacyCase{"clear, old form kept", false, true}}) {
    SCOPED_TRACE(c.name);
    SqlExec(db(), "DELETE FROM [USER]");
    SifrelerSifreli = c.scrambled;
    ConfigYaz("Sistem", "Kullanici Sifreleri Eski Bicimde", c.oldForm ? "1" : "0");
    // Scrambled passwords were typed in any case once and compare upper-cased.
    const QString legacy = c.scrambled ? MetinKaristir(QStringLiteral("parola")) : QStringLiteral("PAROLA");
    seed(legacy);
    SqlExec(db(), QStringLiteral("UPDATE [USER] SET SIFRESIFRELI=%1 WHERE KODU='ALI'").arg(c.scrambled ? 1 : 0));
    host.clear();
    QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("PAROLA"));
    ASSERT_EQ(run(), QDialog::Accepted) << boxes().join("|").toStdString();
    if (c.oldForm) {
      EXPECT_EQ(stored("ALI"), legacy);
    } else {
      EXPECT_TRUE(SifreOzetiMi(stored("ALI")));
      EXPECT_TRUE(SifreEslesir(stored("ALI"), QStringLiteral("PAROLA")));
      EXPECT_EQ(SqlCount(db(), "SELECT SIFRESIFRELI FROM [USER] WHERE KODU='ALI'"), 1);
    }
    EXPECT_TRUE(SifreOzetiMi(FSDM->UserSifre));
    EXPECT_TRUE(SifreEslesir(FSDM->UserSifre, QStringLiteral("PAROLA")));
    // The next login reads whatever is stored now; a wrong password still fails.
    host.clear();
    QueueLogin(host, {{QStringLiteral("ALI"), QStringLiteral("YANLIS")}, {QStringLiteral("ALI"), QStringLiteral("PAROLA")}});
    EXPECT_EQ(run(), QDialog::Accepted);
    EXPECT_EQ(boxes(), QStringList{QString::fromUtf8("Kullanıcı Şifresi Hatalı !")});
  }
}

// A scrambled value that does not unscramble is nobody's password, not an empty one.
TEST_F(Login, GarbledScrambledPasswordLetsNothingIn) {
  SifrelerSifreli = true;
  seed(QStringLiteral("GIZLI"));
  SqlExec(db(), "UPDATE [USER] SET SIFRESIFRELI=1 WHERE KODU='ALI'");
  QueueLogin(host, {{QStringLiteral("ALI"), QString()}, {QStringLiteral("ALI"), QStringLiteral("GIZLI")}},
             LoginEnd::Leave);
  run();
  EXPECT_FALSE(GirisYapildi);
  EXPECT_EQ(stored("ALI"), "GIZLI");
}

// The temporary password is a setting (a clear value left by an older site becomes its
// digest); logging in with it forces the change, which refuses it as the new password.
TEST_F(Login, TemporaryPasswordForcesTheChange) {
  seed(SifreOzeti(QStringLiteral("GECICI")));
  ConfigYaz("Login", "Gecici Sifre", "GECICI");
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GECICI"));
  host.answer(kOk);  // the notice
  host.answer([](QDialog* d) {
    d->show();
    auto set = [d](const char* name, const char* text) {
      d->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
    };
    set("EESifre", "GECICI");
    set("EYSifre", "GECICI");
    set("EYSifre2", "GECICI");
    QTest::mouseClick(d->findChild<QPushButton*>("BtnPost"), Qt::LeftButton);
    // Neither Escape nor "&Vazgeç" leaves it.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    set("EYSifre", "YENI");
    set("EYSifre2", "YENI");
    QTest::mouseClick(d->findChild<QPushButton*>("BtnPost"), Qt::LeftButton);
    const int r = d->result();
    d->hide();
    return r;
  });
  host.answer(kOk);   // the temporary password refused
  host.answer(kOk);   // "Şifrenizi Değiştirmelisiniz!"
  host.answer(kYes);  // the change confirmed
  EXPECT_EQ(run(), QDialog::Accepted);
  EXPECT_EQ(boxes(), QStringList({QString::fromUtf8("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."),
                                  QString::fromUtf8("Şifre Değiştirme"),
                                  QString::fromUtf8("Yeni Şifreniz Geçici Şifre Olamaz!"),
                                  QString::fromUtf8("Şifrenizi Değiştirmelisiniz!"),
                                  QString::fromUtf8("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?"),
                                  QString::fromUtf8("Şifreniz başarı ile değiştirildi.")}));
  EXPECT_TRUE(GirisYapildi);
  EXPECT_TRUE(SifreEslesir(stored("ALI"), QStringLiteral("YENI")));
  EXPECT_EQ(FSDM->UserSifre, stored("ALI"));
  // The setting holds a digest now; no row holds the password in the clear.
  EXPECT_TRUE(SifreOzetiMi(ConfigOku("Login", "Gecici Sifre")));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM CONFIG WHERE VALUESTR LIKE '%GECICI%'"), 0);
}

// Without a temporary password set, none exists: nothing typed forces a change.
TEST_F(Login, NoTemporaryPasswordUnlessSet) {
  for (const char* typed : {"", "GECICI", "1234"}) EXPECT_FALSE(GeciciSifreMi(QString::fromLatin1(typed))) << typed;
  EXPECT_EQ(ConfigOku("Login", "Gecici Sifre", "x"), "");
  GeciciSifreYaz(QStringLiteral("Geçici1"));
  EXPECT_TRUE(GeciciSifreMi(QStringLiteral("GEÇİCİ1")));
  EXPECT_FALSE(GeciciSifreMi(QStringLiteral("GECICI1")));
}

// A forced change whose form the user's group may not open lets nobody in.
TEST_F(Login, ForcedChangeThatCannotOpenEndsTheProgram) {
  seed(SifreOzeti(QStringLiteral("GECICI")));
  SqlExec(db(), "UPDATE [USER] SET YETKISI=0 WHERE KODU='GENEL'");
  GeciciSifreYaz(QStringLiteral("GECICI"));
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GECICI"));
  EXPECT_EQ(run(), QDialog::Accepted);
  EXPECT_FALSE(shownForm("FSifreD"));
  EXPECT_FALSE(GirisYapildi);
  EXPECT_TRUE(FSDM->User.isEmpty());
  EXPECT_TRUE(ProgramEnd::requested());
}

// The one-time move of clear passwords under scrambled passwords writes digests (the old
// scrambled form when the site keeps it) and never touches a digest.
TEST_F(Login, ClearPasswordsMoveOnceWhenTheFamilyScrambles) {
  for (const bool oldForm : {false, true}) {
    SCOPED_TRACE(oldForm ? "old form kept" : "digests");
    SqlExec(db(), "DELETE FROM [USER]");
    SifrelerSifreli = true;
    ConfigYaz("Sistem", "Kullanici Sifreleri Eski Bicimde", oldForm ? "1" : "0");
    ConfigYaz("Sistem", "User Sifreler Guncellendi", "0");
    const QString digest = SifreOzeti(QStringLiteral("ESKI"));
    SqlExec(db(), QStringLiteral("INSERT INTO [USER] (KODU,SIFRESI,SIFRESIFRELI) VALUES ('ALI','parola',0),"
                                 "('VELI','%1',0),('BOS',NULL,0)")
                      .arg(digest));
    TFLogin f;
    f.show();
    f.hide();
    if (oldForm) EXPECT_EQ(stored("ALI"), MetinKaristir(QStringLiteral("parola")));
    else EXPECT_TRUE(SifreEslesir(stored("ALI"), QStringLiteral("PAROLA")));
    EXPECT_EQ(stored("VELI"), digest);
    EXPECT_TRUE(stored("BOS").isEmpty());
    EXPECT_EQ(ConfigOku("Sistem", "User Sifreler Guncellendi"), "1");
  }
}

// The data module's user dataset: a new row has the user level 7.
TEST_F(Login, NewUserRowOfTheDataModule) {
  FSDM->tUser->Open();
  FSDM->tUser->Append();
  EXPECT_EQ(FSDM->tUser->FieldByName("YETKISI")->AsInteger(), 7);
  FSDM->tUser->Cancel();
  FSDM->tUser->Close();
}

// ---------------------------------------------------------------- cancel

struct CancelCase {
  const char* name;
  LoginEnd end;
  int answer;
  bool ends;
};

// "&Vazgeç", Escape and the close box ask first; yes ends the program, no keeps the dialog.
TEST_F(Login, CancelAsksAndEndsTheProgram) {
  seed();
  for (const CancelCase c : {CancelCase{"Escape, yes", LoginEnd::Escape, kYes, true},
                             CancelCase{"close box, yes", LoginEnd::CloseBox, kYes, true},
                             CancelCase{"button, yes", LoginEnd::Cancel, kYes, true},
                             CancelCase{"Escape, no", LoginEnd::Escape, kNo, false},
                             CancelCase{"close box, no", LoginEnd::CloseBox, kNo, false}}) {
    SCOPED_TRACE(c.name);
    ProgramEnd::reset();
    host.clear();
    bool stillOpen = false;
    QueueLogin(host, {}, c.end);
    host.answer([&stillOpen, c](QDialog* box) {
      // The question is asked over the open login.
      QWidget* login = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FLogin") && w->isVisible()) login = w;
      stillOpen = login != nullptr;
      (void)box;
      return c.answer;
    });
    run();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes(), QStringList{QString::fromUtf8("Program Kapanacaktır ; Emin misiniz ?")});
    EXPECT_EQ(ProgramEnd::requested(), c.ends);
    EXPECT_FALSE(GirisYapildi);
  }
}

// ---------------------------------------------------------------- captions, language, branch

TEST_F(Login, CaptionsFollowTheSystemLanguage) {
  for (const bool turkish : {true, false}) {
    SCOPED_TRACE(turkish ? "Turkish" : "English");
    QLocale::setDefault(turkish ? QLocale(QLocale::Turkish, QLocale::Turkey) : QLocale(QLocale::English));
    TFLogin f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Norvane Gisemo Servis  Login");
    EXPECT_EQ(f.lblKodu->text(), turkish ? "Kodu" : "User");
    EXPECT_EQ(f.lblPwd->text(), turkish ? QString::fromUtf8("Şifre") : "Password");
    EXPECT_EQ(f.lblDil->text(), turkish ? "Dil" : "Lang");
    EXPECT_EQ(f.BtnOk->text(), turkish ? "&Tamam" : "&Ok");
    EXPECT_EQ(f.btnCancel->text(), turkish ? QString::fromUtf8("&Vazgeç") : "&Cancel");
    EXPECT_EQ(f.ESifre->echoMode(), QLineEdit::Password);
    // Typed letters show as stars, whatever the style's own mark is.
    QTest::keyClicks(f.ESifre, "sifre");
    EXPECT_EQ(f.ESifre->displayText(), "*****");
    f.ESifre->clear();
    f.hide();
  }
}

// The language list comes from the setup database; the user's language is chosen when the
// code is left, and the run's language, dictionary and folders follow it.
TEST_F(Login, LanguageOfTheUser) {
  seed();
  SqlExec(db(), "UPDATE [USER] SET DIL='EN' WHERE KODU='ALI'");
  // The main form open behind the login follows the user's language.
  const QString setup = home.file("DB/DUDEREVIDO.sqlite");
  SqlExec(setup, "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'KASA','Till')");
  SqlExec(setup, "INSERT INTO LANGDICT (TYPE,TR,EN) VALUES (1,'ADET OKUNMAMIS MESAJINIZ VAR','unread messages')");
  QWidget main;
  main.setObjectName("FMain");
  auto* caption = new QLabel("Kasa", &main);
  // The data modules are translated after the main form: FSDM and the desk's FDM.
  auto* sdmAction = new QAction("Kasa", FSDM);
  QObject fdm;
  fdm.setObjectName("FDM");
  auto* dmAction = new QAction("Kasa", &fdm);
  VeriModuluKaydet(&fdm);
  host.answer([](QDialog* d) {
    d->show();
    auto* lang = d->findChild<QComboBox*>("DBLLang");
    EXPECT_TRUE(lang->isVisible());
    EXPECT_EQ(lang->count(), 10);
    EXPECT_EQ(lang->itemText(0), "TURKCE");
    d->hide();
    return 0;
  });
  run();
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GIZLI"));
  ASSERT_EQ(run(), QDialog::Accepted);
  EXPECT_EQ(ProgramDili, "EN");
  EXPECT_TRUE(CeviriAktif);
  EXPECT_EQ(FSDM->DB->eUserLang, "EN");
  EXPECT_EQ(RPRKlasorAdi, "RPR_en");
  EXPECT_EQ(FR3KlasorAdi, "FR3_en");
  EXPECT_TRUE(QDir(home.file("RPR_en")).exists());
  EXPECT_TRUE(QDir(home.file("FRF_en")).exists());
  EXPECT_EQ(caption->text(), "Till");
  EXPECT_EQ(sdmAction->text(), "Till");
  EXPECT_EQ(dmAction->text(), "Till");
  EXPECT_EQ(DilCevir(QString::fromUtf8("Adet Okunmamış Mesajınız Var"), true), "unread messages");

  // The program-wide default wins over the user's choice.
  SqlExec(db(), "UPDATE [USER] SET DIL='TR' WHERE KODU='ALI'");
  ConfigYaz("Sistem", "Varsayilan Program Dili", "EN");
  host.clear();
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GIZLI"));
  ASSERT_EQ(run(), QDialog::Accepted);
  EXPECT_EQ(ProgramDili, "EN");
  EXPECT_TRUE(CeviriAktif);

  ConfigYaz("Sistem", "Varsayilan Program Dili", "TR");
  host.clear();
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GIZLI"));
  ASSERT_EQ(run(), QDialog::Accepted);
  EXPECT_EQ(ProgramDili, "tr");
  EXPECT_FALSE(CeviriAktif);
  EXPECT_EQ(RPRKlasorAdi, "RPR");
  EXPECT_EQ(caption->text(), "Kasa") << "a Turkish user sees the Turkish captions again";
  EXPECT_EQ(dmAction->text(), "Kasa");
  delete sdmAction;
  EXPECT_EQ(SqlCount(setup, "SELECT COUNT(*) FROM LANGDICT WHERE TR='TILL'"), 0);
}

// Without the setup database there is no language list.
TEST_F(Login, NoLanguageListWithoutTheSetupDatabase) {
  FSDM->DBSetup->Close();
  ASSERT_TRUE(QFile::remove(home.file("DB/DUDEREVIDO.sqlite")));
  TFLogin f;
  f.show();
  EXPECT_FALSE(f.DBLLang->isVisible());
  EXPECT_FALSE(f.lblDil->isVisible());
  f.hide();
}

TEST_F(Login, BranchOfTheUser) {
  seed();
  SqlExec(db(), "INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (4,'MRK','Merkez')");
  SqlExec(db(), "UPDATE [USER] SET SUBEID=4 WHERE KODU='ALI'");
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GIZLI"));
  ASSERT_EQ(run(), QDialog::Accepted);
  EXPECT_EQ(SubeID, "4");
  EXPECT_EQ(SubeKodu, "MRK");
  EXPECT_EQ(SubeAdi, "Merkez");
  EXPECT_EQ(FSDM->DB->eSUBEID, "4");

  // A branch that is gone: no branch, and the user's row forgets it.
  SqlExec(db(), "UPDATE [USER] SET SUBEID=9 WHERE KODU='ALI'");
  host.clear();
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GIZLI"));
  ASSERT_EQ(run(), QDialog::Accepted);
  EXPECT_TRUE(SubeID.isEmpty());
  EXPECT_TRUE(FSDM->DB->eSUBEID.isEmpty());
  EXPECT_TRUE(SqlValue(db(), "SELECT SUBEID FROM [USER] WHERE KODU='ALI'").isNull());
}

// A branch query that fails is no "branch not found": the attempt ends and the user's
// branch stays.
TEST_F(Login, FailedBranchQueryKeepsTheUsersBranch) {
  seed();
  // Changed on the program's own connection, whose statements then see the new table.
  FSDM->DB->Exec(QStringLiteral("DROP TABLE SUBELER"));
  FSDM->DB->Exec(QStringLiteral("CREATE TABLE SUBELER (KODU TEXT)"));
  SqlExec(db(), "UPDATE [USER] SET SUBEID=4 WHERE KODU='ALI'");
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GIZLI"), LoginEnd::Leave);
  run();
  EXPECT_FALSE(GirisYapildi);
  EXPECT_TRUE(FSDM->User.isEmpty());
  EXPECT_EQ(boxes().size(), 1);
  EXPECT_EQ(SqlCount(db(), "SELECT SUBEID FROM [USER] WHERE KODU='ALI'"), 4);
}

// Unread messages are counted in the hint balloon when the site asks for it.
TEST_F(Login, UnreadMessagesAreCounted) {
  seed();
  ConfigYaz("Mesaj", "Login Yaptığında Mesajları Kontrol Et", "1");
  SqlExec(db(), "INSERT INTO MESAJ (ALAN,OKUNDU,MESAJ) VALUES ('ALI',0,'a'),('ALI',0,'b'),('ALI',1,'c'),('VELI',0,'d')");
  QueueLogin(host, QStringLiteral("ALI"), QStringLiteral("GIZLI"));
  ASSERT_EQ(run(), QDialog::Accepted);
  QWidget* balloon = IpucuBalonu();
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->isVisible());
  QStringList texts;
  for (QLabel* l : balloon->findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Mesaj Sistemi"))) << texts.join("|").toStdString();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("2 Adet Okunmamış Mesajınız Var"))) << texts.join("|").toStdString();
}

}  // namespace
