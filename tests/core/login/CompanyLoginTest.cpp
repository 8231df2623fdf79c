// The company login: the companies of the setup database listed per user, the switch of
// the company connection before the login, the company table made and upgraded, stored
// connection strings without passwords.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QLocale>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>

#include "core/audit/AuditLog.h"
#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/login/FLogin2.h"
#include "core/login/LoginState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/schema/SchemaRoutines.h"
#include "core/security/OperationPasswords.h"
#include "core/setup/BaglantiMetni.h"
#include "core/setup/DYSec.h"
#include "core/setup/Sirketler.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// ---------------------------------------------------------------- statement texts

TEST(CompanyTables, SqlServerTextsNameTheirTable) {
  const QStringList up = SirketSql::SutunGuncellemeleri();
  ASSERT_EQ(up.size(), 3);
  EXPECT_EQ(up[0],
            "IF NOT EXISTS (SELECT name FROM syscolumns WHERE id = object_id(N'[dbo].[SIRKETLER]') AND name = "
            "N'QUVELVERSION' )  ALTER TABLE SIRKETLER ADD QUVELVERSION TINYINT");
  EXPECT_EQ(up[1],
            " IF  EXISTS (SELECT name FROM sysobjects WHERE name = 'SIRKETLER' )  UPDATE SIRKETLER SET QUVELVERSION=1 "
            "WHERE QUVELVERSION IS NULL");
  EXPECT_EQ(up[2],
            "IF NOT EXISTS (SELECT name FROM syscolumns WHERE id = object_id(N'[dbo].[SIRKETLER]') AND name = N'MODUL' ) "
            " ALTER TABLE SIRKETLER ADD MODUL SMALLINT");
  EXPECT_EQ(SirketSql::YetkiTablosu(),
            "IF  NOT EXISTS (SELECT name FROM sysobjects WHERE name = 'SIRKETLER_YETKI' )  CREATE TABLE "
            "[dbo].[SIRKETLER_YETKI] ( \t[SIRKETYETKIID] [int] IDENTITY(1,1) NOT NULL,\t[SIRKETID] [int] NOT NULL,"
            "\t[DATABASE] [nvarchar](50) NOT NULL,\t[KULLANICILAR] [nvarchar](500) NULL, ) ON [PRIMARY] ");
  EXPECT_EQ(SirketSql::SirketlerTablosu(),
            " CREATE TABLE [dbo].[SIRKETLER] ( \t[SIRKETID] [int] IDENTITY(1,1) NOT NULL,\t[SIRKETADI] [nvarchar](50) "
            "NULL,\t[SIRKETCS] [nvarchar](500) NULL,\t[QUVELVERSION] [SMALLINT] NULL,\t[MODUL] [SMALLINT] NULL ) ON "
            "[PRIMARY] ");
  EXPECT_EQ(SirketSql::SirketEkle("O'TEL", "Provider=SQLOLEDB;User ID=sa;Initial Catalog=OTEL;Data Source=srv"),
            "INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES ('O''TEL','Provider=SQLOLEDB;User "
            "ID=sa;Initial Catalog=OTEL;Data Source=srv')");
  EXPECT_EQ(SirketListesiFiltresi("K02"),
            "(ISNULL(MODUL,0)=0) AND  (SIRKETID IN (SELECT SIRKETID FROM SIRKETLER_YETKI WHERE "
            "CHARINDEX(',K02,',KULLANICILAR)>0) OR   NOT EXISTS(SELECT SIRKETID FROM SIRKETLER_YETKI WHERE "
            "SIRKETID=SIRKETLER.SIRKETID))");
  // The typed code reaches the statement only quoted.
  EXPECT_TRUE(SirketListesiFiltresi("K') OR 1=1 --").contains("CHARINDEX(',K'') OR 1=1 --,',KULLANICILAR)"));
}

// The company connection: a stored string without a password takes the running
// connection's credentials; one that brings its own is used as written.
TEST(CompanyTables, CompanyConnectionTakesTheRunningCredentials) {
  const QString running = "Provider=SQLOLEDB;User ID=sa;Password=\"p;w\";Persist Security Info=True;Initial "
                          "Catalog=OTEL1;Data Source=srv";
  struct Case {
    const char* stored;
    const char* running;
    const char* want;
  } cases[] = {
      {"Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=OTEL2;Data Source=srv", nullptr,
       "Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=OTEL2;Data Source=srv;User ID=sa;"
       "Password=\"p;w\""},
      // A user named without its password is replaced by the running one.
      {"Provider=SQLOLEDB;User ID=eski;Initial Catalog=OTEL2;Data Source=srv", nullptr,
       "Provider=SQLOLEDB;Initial Catalog=OTEL2;Data Source=srv;User ID=sa;Password=\"p;w\""},
      // Another program's string with its own password connects as it was written.
      {"Provider=SQLOLEDB;User ID=u2;Password=x2;Initial Catalog=OTEL2;Data Source=srv2", nullptr,
       "Provider=SQLOLEDB;User ID=u2;Password=x2;Initial Catalog=OTEL2;Data Source=srv2"},
      // The workstation part of an earlier run is dropped; the caller adds the current one.
      {"Provider=SQLOLEDB;Initial Catalog=OTEL2;Data Source=srv;Application Name=X - V1;Workstation ID=4", nullptr,
       "Provider=SQLOLEDB;Initial Catalog=OTEL2;Data Source=srv;User ID=sa;Password=\"p;w\""},
      // Files have no credentials; nor has a running file connection any to give.
      {"Provider=SQLite;Data Source=DB\\IKINCI.sqlite", nullptr, "Provider=SQLite;Data Source=DB\\IKINCI.sqlite"},
      {"Provider=SQLOLEDB;User ID=u;Initial Catalog=OTEL2;Data Source=srv", "Provider=SQLite;Data Source=x.sqlite",
       "Provider=SQLOLEDB;User ID=u;Initial Catalog=OTEL2;Data Source=srv"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KimlikBilgileriyle(c.stored, c.running ? QString::fromUtf8(c.running) : running), c.want) << c.stored;

  // What is stored and what the log keeps never hold a password.
  EXPECT_EQ(SifresizBaglantiCumlesi(running),
            "Provider=SQLOLEDB;User ID=sa;Persist Security Info=True;Initial Catalog=OTEL1;Data Source=srv");
  const QString logged = LogDegerMaskele("SIRKETCS", "Provider=SQLOLEDB;User ID=sa;Password=geheim;Data Source=srv");
  EXPECT_FALSE(logged.contains("geheim")) << logged.toStdString();
  EXPECT_TRUE(logged.contains("Data Source=srv"));
  EXPECT_EQ(LogDegerMaskele("SIRKETADI", "OTEL"), "OTEL");
}

// ---------------------------------------------------------------- the login with companies

const int kYes = TFConfirmMsgForm::mrYes;

class CompanyLogin : public ::testing::Test {
 protected:
  QLocale before;
  TempHome home;
  std::unique_ptr<TFSDM> sdm;
  ScriptedDialogHost host;
  QString second;  // the second company's file

  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QApplication::setApplicationDisplayName(QStringLiteral("Norvane Gisemo Servis"));
    sdm = std::make_unique<TFSDM>();
    sdm->DataModuleCreate();
    ASSERT_TRUE(host.shown().empty()) << host.texts().join("|").toStdString();
    // A second company: a copy of the first with users of its own.
    second = home.file("DB/IKINCI.sqlite");
    SqlExec(home.companyDb(), QStringLiteral("VACUUM INTO '%1'").arg(second));
    const QString pw = SifreOzeti("GIZLI");
    SqlExec(home.companyDb(),
            QStringLiteral("INSERT INTO [USER] (USERID,KODU,ADI,YETKISI,YGRUBU) VALUES (1,'GENEL','GENEL',7,1)"));
    SqlExec(home.companyDb(), QStringLiteral("INSERT INTO [USER] (USERID,KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,YGRUBU,"
                                             "COKLUCALISMA) VALUES (5,'K01','Ali','GENEL','%1',1,0,1),"
                                             "(6,'K02','Veli','GENEL','%1',1,0,1),(7,'K0','Can','GENEL','%1',1,0,1),"
                                             "(8,'K03','Tek','GENEL','%1',1,0,0)")
                                  .arg(pw));
    SqlExec(second, QStringLiteral("INSERT INTO [USER] (USERID,KODU,ADI,YETKISI,YGRUBU) VALUES (1,'GENEL','GENEL',7,1)"));
    SqlExec(second, QStringLiteral("INSERT INTO [USER] (USERID,KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,YGRUBU,COKLUCALISMA) "
                                   "VALUES (9,'K01','Ali Iki','GENEL','%1',1,0,1)")
                        .arg(SifreOzeti("GIZLI")));
    const QString setup = home.file("DB/DUDEREVIDO.sqlite");
    SqlExec(setup, "DELETE FROM SIRKETLER");
    SqlExec(setup, QStringLiteral("INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,SIRKETCS,QUVELVERSION,MODUL) VALUES "
                                  "(1,'ALFA','Provider=SQLite;Data Source=%1',1,NULL),"
                                  "(2,'BETA','Provider=SQLite;Data Source=%2',NULL,0),"
                                  "(3,'GAMA','Provider=SQLite;Data Source=%2',1,3),"
                                  "(4,'DELTA','Provider=SQLite;Data Source=%2',2,0)")
                       .arg(home.companyDb(), second));
    SqlExec(setup, "INSERT INTO SIRKETLER_YETKI (SIRKETID,[DATABASE],KULLANICILAR) VALUES (2,'IKINCI',',K01,K02,')");
  }
  void TearDown() override { QLocale::setDefault(before); }

  static void activate(QDialog* d) {
    d->show();
    d->activateWindow();
    if (!QTest::qWaitForWindowActive(d)) ADD_FAILURE() << "the login did not become active";
  }
  static void type(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
  }
  // The code with Enter, as the operator leaves the field.
  static void enterCode(TFLogin2& f, const QString& code) {
    type(f.EUserKodu, code);
    QTest::keyClick(f.EUserKodu, Qt::Key_Return);
  }
  static QStringList companies(const TFLogin2& f) {
    QStringList names;
    for (int i = 0; i < f.DBLSIRKET->count(); ++i) names << f.DBLSIRKET->itemText(i);
    return names;
  }
  // Picks a company from the keyboard: into the field, arrows down to it.
  static void choose(TFLogin2& f, const QString& name) {
    f.DBLSIRKET->setFocus(Qt::TabFocusReason);
    for (int i = 0; i <= f.DBLSIRKET->count() && f.DBLSIRKET->currentText() != name; ++i)
      QTest::keyClick(f.DBLSIRKET, Qt::Key_Down);
    ASSERT_EQ(f.DBLSIRKET->currentText(), name);
  }
  // Queues the company login worked by `work`; a dialog still open afterwards is left with
  // Escape and the program-end question answered yes.
  void onLogin(std::function<void(TFLogin2&)> work) {
    host.answer([this, work](QDialog* d) {
      auto* f = qobject_cast<TFLogin2*>(d);
      EXPECT_NE(f, nullptr) << d->metaObject()->className() << " " << host.texts().join(" | ").toStdString();
      if (!f) return int(QDialog::Rejected);
      activate(d);
      work(*f);
      if (d->isVisible()) {
        host.answer(kYes);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
      }
      const int r = d->result();
      result = r;
      if (d->isVisible()) d->hide();
      return r;
    });
  }
  // Opened as the data-source dialog opens it; the dialog's result.
  int run() {
    QPointer<TFLogin2> ref;
    result = -1;
    FormAc(ref, 0, QString(), true);
    return result;
  }
  int result = -1;
};

// Each user sees the companies of the module whose rights name them, or that have none;
// a company of another generation or module is never listed. The choice shows for users
// who work in several companies, and for unknown codes only when a switch says so.
TEST_F(CompanyLogin, CompanyListFilteredPerUser) {
  struct Case {
    const char* code;
    bool shown;
    QStringList list;
  };
  const QList<Case> cases = {
      {"K02", true, {"ALFA", "BETA"}},
      {"K01", true, {"ALFA", "BETA"}},
      {"K0", true, {"ALFA"}},          // ",K0," is not in ",K01,K02,"
      {"K03", false, {"ALFA"}},        // COKLUCALISMA 0
      {"YABANCI", false, {"ALFA"}},    // no user row, switches off
  };
  onLogin([&](TFLogin2& f) {
    EXPECT_EQ(f.windowTitle(), "Norvane Gisemo Servis  Login");
    EXPECT_EQ(f.lblSIRKET->text(), "Şirket");
    for (const Case& c : cases) {
      enterCode(f, c.code);
      EXPECT_EQ(!f.DBLSIRKET->isHidden(), c.shown) << c.code;
      EXPECT_EQ(!f.lblSIRKET->isHidden(), c.shown) << c.code;
      EXPECT_EQ(companies(f), c.list) << c.code;
      if (!c.shown) continue;
      // The list before it drops down is the user's too.
      f.DBLSIRKET->showPopup();
      EXPECT_EQ(companies(f), c.list) << c.code;
      f.DBLSIRKET->hidePopup();
    }
    // A company chosen for one user does not stay chosen for another who may not see it.
    enterCode(f, "K02");
    f.DBLSIRKET->setCurrentIndex(f.DBLSIRKET->findText("BETA"));
    EXPECT_EQ(f.SecilenSirket(), "2");
    enterCode(f, "K0");
    EXPECT_EQ(f.DBLSIRKET->currentIndex(), -1);
    EXPECT_EQ(f.SecilenSirket(), "");
    EXPECT_TRUE(sdm->DB->ConnectionString.contains("GISEMO.sqlite")) << "nothing was switched";
    // For a code without a user row, the computer's switch or the one of "Database.ini"
    // shows the choice.
    PCConfigYaz("LOGIN", "LOGINDE SIRKET SECIMI AKTIF", "1");
    enterCode(f, "YABANCI");
    EXPECT_FALSE(f.DBLSIRKET->isHidden());
    PCConfigYaz("LOGIN", "LOGINDE SIRKET SECIMI AKTIF", "0");
    enterCode(f, "YABANCI");
    EXPECT_TRUE(f.DBLSIRKET->isHidden());
    home.setIni("Database", "Sirket Secim Listesi Aktif", "1");
    ConfigHafizaTemizle();
    enterCode(f, "YABANCI");
    EXPECT_FALSE(f.DBLSIRKET->isHidden());
  });
  EXPECT_NE(run(), QDialog::Accepted);
  EXPECT_EQ(host.pending(), 0u);
}

// K01 is in both companies: choosing the second one switches the company connection and
// logs K01 in there, with that company's user row.
TEST_F(CompanyLogin, SwitchWithAMatchingUserLogsInThere) {
  onLogin([&](TFLogin2& f) {
    enterCode(f, "K01");
    type(f.ESifre, "GIZLI");
    choose(f, "BETA");
    QTest::keyClick(f.DBLSIRKET, Qt::Key_Return);  // the last field confirms
  });
  EXPECT_EQ(run(), QDialog::Accepted) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(GirisYapildi);
  EXPECT_TRUE(sdm->DB->Connected());
  EXPECT_TRUE(sdm->DB->ConnectionString.contains("IKINCI.sqlite")) << sdm->DB->ConnectionString.toStdString();
  EXPECT_EQ(sdm->User, "K01");
  EXPECT_EQ(sdm->UserID, "9");
  EXPECT_EQ(sdm->UserName, "Ali Iki");
  EXPECT_EQ(sdm->DB->eUserID, 9);
  // The connection names the program, its version and the user's workstation id in the
  // company it came from.
  EXPECT_TRUE(SecilenBaglantiCumlesi.contains("Application Name=Norvane Gisemo Servis - V" + SirketBaglantisiSurumu()))
      << SecilenBaglantiCumlesi.toStdString();
  EXPECT_TRUE(SecilenBaglantiCumlesi.endsWith(";Workstation ID=5")) << SecilenBaglantiCumlesi.toStdString();
  EXPECT_EQ(SirketBaglantisiSurumu().split('.').size(), 4);
  // The setup database is reached by name from the new company too.
  QSqlQuery q = sdm->DB->Exec("SELECT COUNT(*) FROM DUDEREVIDO.SIRKETLER");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 4);
}

// K02 is only in the first company: in the second one the login refuses the code, and
// nobody is logged in.
TEST_F(CompanyLogin, SwitchWithoutAMatchingUserIsRefused) {
  bool refused = false;
  onLogin([&](TFLogin2& f) {
    enterCode(f, "K02");
    type(f.ESifre, "GIZLI");
    choose(f, "BETA");
    host.answer(TFConfirmMsgForm::mrOk);  // the error box
    QTest::keyClick(f.DBLSIRKET, Qt::Key_Return);
    refused = f.isVisible();
  });
  EXPECT_NE(run(), QDialog::Accepted);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(host.texts().join("|").contains("Kullanıcı Kodu Hatalı")) << host.texts().join(" | ").toStdString();
  EXPECT_FALSE(GirisYapildi);
  EXPECT_TRUE(sdm->User.isEmpty());
  EXPECT_TRUE(sdm->DB->ConnectionString.contains("IKINCI.sqlite"));
}

// The data source changed under a logged-in user whose password the new database does not
// hold: the company login opens, and the user logs in there with that database's row.
TEST_F(CompanyLogin, DataSourceChangeWithoutTheSameUserOpensTheCompanyLogin) {
  sdm->User = "K01";
  sdm->UserID = "5";
  sdm->UserSifre = SqlValue(home.companyDb(), "SELECT SIFRESI FROM [USER] WHERE KODU='K01'").toString();
  bool companyLogin = false;
  host.answer(QMessageBox::Yes);  // the company every user works in from now on
  onLogin([&](TFLogin2& f) {
    companyLogin = true;
    enterCode(f, "K01");
    type(f.ESifre, "GIZLI");
    QTest::mouseClick(f.BtnOk, Qt::LeftButton);
  });
  TFDYSec d;
  d.show();
  for (int i = 0; i < 2 && d.PC->currentIndex() != 0; ++i) QTest::keyClick(d.PC, Qt::Key_Tab, Qt::ControlModifier);
  const auto items = d.FLB->findItems("IKINCI.sqlite", Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  d.FLB->setCurrentItem(items.first());
  QTest::keyClick(d.FLB, Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(companyLogin);
  EXPECT_TRUE(GirisYapildi);
  EXPECT_EQ(sdm->UserID, "9");
  EXPECT_EQ(sdm->DB->eUserID, 9);
  EXPECT_EQ(sdm->UserName, "Ali Iki");
  EXPECT_TRUE(sdm->DB->ConnectionString.contains("IKINCI.sqlite"));
}

// A company whose database cannot be reached: the error never shows the stored password,
// and the run stays on the company it was on.
TEST_F(CompanyLogin, UnreachableCompanyLeavesTheConnectionAsItWas) {
  SqlExec(home.file("DB/DUDEREVIDO.sqlite"),
          "INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,SIRKETCS,QUVELVERSION,MODUL) VALUES (5,'UZAK','Provider=SQLOLEDB;"
          "User ID=sa;Password=geheim;Initial Catalog=X;Data Source=127.0.0.1,1',1,0),"
          "(6,'BOS','',1,0)");
  const QString before = sdm->DB->ConnectionString;
  try {
    SirketBaglantisiKur("5", "K01", -1);
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    EXPECT_FALSE(e.message().contains("geheim")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("bağlanılamadı")) << e.message().toStdString();
  }
  EXPECT_TRUE(sdm->DB->Connected());
  EXPECT_EQ(sdm->DB->ConnectionString, before);
  EXPECT_TRUE(SecilenBaglantiCumlesi.isEmpty());
  // A company without a string leaves everything as it is.
  EXPECT_TRUE(SirketBaglantisiKur("6", "K01", -1));
  EXPECT_EQ(sdm->DB->ConnectionString, before);
  EXPECT_THROW(SirketBaglantisiKur("1 OR 1=1", "K01", -1), EError);
}

// A setup database without SIRKETLER gets it at the company login, with one row for the
// running company whose string holds no password.
TEST_F(CompanyLogin, MissingCompanyTableIsMadeWithTheRunningCompany) {
  const QString setup = home.file("DB/DUDEREVIDO.sqlite");
  SqlExec(setup, "DROP TABLE SIRKETLER");
  SqlExec(setup, "DROP TABLE SIRKETLER_YETKI");
  QStringList listed;
  onLogin([&](TFLogin2& f) {
    enterCode(f, "K01");
    listed = companies(f);
  });
  run();
  EXPECT_EQ(SqlCount(setup, "SELECT COUNT(*) FROM SIRKETLER"), 1);
  EXPECT_EQ(SqlValue(setup, "SELECT SIRKETADI FROM SIRKETLER").toString(), "GISEMO");
  EXPECT_EQ(SqlValue(setup, "SELECT QUVELVERSION FROM SIRKETLER").toInt(), 1);
  const QString cs = SqlValue(setup, "SELECT SIRKETCS FROM SIRKETLER").toString();
  EXPECT_TRUE(cs.contains("GISEMO.sqlite")) << cs.toStdString();
  EXPECT_FALSE(cs.contains("Password", Qt::CaseInsensitive));
  EXPECT_EQ(SqlCount(setup, "SELECT COUNT(*) FROM sqlite_master WHERE name='SIRKETLER_YETKI'"), 1);
  EXPECT_EQ(listed, QStringList{"GISEMO"});
  // Opened again, the table is there: no second row.
  onLogin([](TFLogin2&) {});
  run();
  EXPECT_EQ(SqlCount(setup, "SELECT COUNT(*) FROM SIRKETLER"), 1);
}

// An older company table gets the generation and module columns (rows of no generation
// become generation 1) and the rights table; a setup database without it raises.
TEST_F(CompanyLogin, UpgradeAddsTheMissingColumnsAndTheRightsTable) {
  const QString setup = home.file("DB/DUDEREVIDO.sqlite");
  SqlExec(setup, "DROP TABLE SIRKETLER");
  SqlExec(setup, "DROP TABLE SIRKETLER_YETKI");
  SqlExec(setup, "CREATE TABLE SIRKETLER (SIRKETID INTEGER PRIMARY KEY AUTOINCREMENT, SIRKETADI TEXT, SIRKETCS TEXT)");
  SqlExec(setup, "INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES ('ESKI','Provider=SQLite;Data Source=x.sqlite')");
  ASSERT_NO_THROW(UpgradeSirketlerSchema());
  EXPECT_TRUE(KolonVar("SIRKETLER", "QUVELVERSION", sdm->DBSetup));
  EXPECT_TRUE(KolonVar("SIRKETLER", "MODUL", sdm->DBSetup));
  EXPECT_EQ(SqlValue(setup, "SELECT QUVELVERSION FROM SIRKETLER").toInt(), 1);
  EXPECT_TRUE(TabloVar("SIRKETLER_YETKI", sdm->DBSetup));
  EXPECT_TRUE(host.shown().empty()) << host.texts().join("|").toStdString();
  SqlExec(setup, "DROP TABLE SIRKETLER");
  EXPECT_THROW(UpgradeSirketlerSchema(), EError);
}

}  // namespace
