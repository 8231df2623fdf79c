// The data-source dialog: it opens when start-up finds no "Database.ini", makes a new
// SQLite company with its setup database, points the program at an existing file or at a
// database on a server, and is worked from the keyboard.
#include <gtest/gtest.h>

#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include "core/forms/FSimple.h"
#include <memory>

#include "core/config/Config.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/security/OperationPasswords.h"
#include "core/setup/DYSec.h"
#include "core/setup/OnBuroTablolari.h"
#include "core/util/Scrambler.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

QString iniValue(const TempHome& h, const QString& section, const QString& key) {
  IniFile ini(h.file(QStringLiteral("Database.ini")));
  ini.load();
  return ini.readString(section, key, QStringLiteral("<missing>"));
}

int scalar(TNorvaneDB& db, const QString& sql) {
  QSqlQuery q = db.Exec(sql);
  return q.next() ? q.value(0).toInt() : -1;
}

bool anyTextContains(const ScriptedDialogHost& host, const QString& part) {
  for (const QString& t : host.texts())
    if (t.contains(part)) return true;
  return false;
}

// Marks a setting so a test can see that nothing rewrote it.
void ayariIsaretle(const TempHome& h) { h.setIni("Database", "SQL Server 2000", "kept"); }

class DataSource : public ::testing::Test {
 protected:
  void TearDown() override { TFDYSec::VeritabaniListesiAyarla({}); }

  // Queues the data-source dialog: shown, then worked by `work`.
  void onDialog(std::function<void(TFDYSec&)> work) {
    host.answer([this, work](QDialog* d) {
      auto* f = qobject_cast<TFDYSec*>(d);
      EXPECT_NE(f, nullptr) << d->metaObject()->className();
      if (!f) return int(QDialog::Rejected);
      ++shown;
      f->show();
      work(*f);
      return f->result();
    });
  }
  static void toPage(TFDYSec& f, int page) {
    // Ctrl+Tab walks the pages as a user would.
    for (int i = 0; i < 2 && f.PC->currentIndex() != page; ++i)
      QTest::keyClick(f.PC, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(f.PC->currentIndex(), page);
  }

  ScriptedDialogHost host;
  int shown = 0;
};

// A fresh home: the dialog comes up during start-up; a name and Enter make the company
// file with its tables and the setup database beside it, and the start-up goes on.
TEST_F(DataSource, StartWithoutSettingsMakesNewSqliteCompany) {
  TempHome home(false);
  TFSDM sdm;
  onDialog([](TFDYSec& f) {
    toPage(f, 0);
    EXPECT_EQ(f.FLB->count(), 0);
    QTest::keyClicks(f.EDBName, QStringLiteral("YENI_SIRKET"));
    QTest::keyClick(f.EDBName, Qt::Key_Return);
  });
  ASSERT_NO_THROW(sdm.DataModuleCreate()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(shown, 1);

  const QString company = home.file("DB/YENI_SIRKET.sqlite");
  const QString setup = home.file("DB/DUDEREVIDO.sqlite");
  ASSERT_TRUE(QFile::exists(company));
  ASSERT_TRUE(QFile::exists(setup));
  EXPECT_EQ(iniValue(home, "Database", "SQL Server 2000"), "0");
  EXPECT_EQ(iniValue(home, QString(), "Veri Tabanı Dosyası"), "DB\\YENI_SIRKET.sqlite");
  IniFile ini(home.file("Database.ini"));
  ini.load();
  EXPECT_FALSE(ini.sectionExists("XXX"));

  // The company file has the framework's tables, the setup file all of its own.
  for (const char* t : {"CONFIG", "SAYACLAR", "LOG", "USERD", "PTARIH"})
    EXPECT_EQ(SqlCount(company, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='%1'").arg(t)), 1) << t;
  for (const char* t : {"OPTIONS", "LANGCODE", "LANGDICT", "RT_REPORTS", "SIRKETLER", "SIRKETLER_YETKI", "VERGIKODLARI"})
    EXPECT_EQ(SqlCount(setup, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='%1'").arg(t)), 1) << t;
  EXPECT_EQ(SqlCount(setup, "SELECT COUNT(*) FROM LANGCODE"), 10);
  // The company is registered, with a connection string that holds no password.
  EXPECT_EQ(SqlValue(setup, "SELECT SIRKETADI FROM SIRKETLER").toString(), "YENI_SIRKET");
  const QString cs = SqlValue(setup, "SELECT SIRKETCS FROM SIRKETLER").toString();
  EXPECT_TRUE(cs.contains("YENI_SIRKET.sqlite")) << cs.toStdString();
  EXPECT_FALSE(cs.contains("Password", Qt::CaseInsensitive));

  // The company connection runs on the new file and reaches the setup database by name.
  ASSERT_TRUE(sdm.DB->Connected());
  EXPECT_EQ(scalar(*sdm.DB, "SELECT COUNT(*) FROM DUDEREVIDO.LANGCODE"), 10);
  EXPECT_TRUE(sdm.DatabaseGenelBakimYapilmali);

  // A file without the front office: the desk names what is missing, in one message.
  // (The business date PTARIH is a framework table and comes with the file.)
  QStringList frontOffice = OnBuroNesneleri();
  frontOffice.removeAll("PTARIH");
  EXPECT_EQ(EksikOnBuroNesneleri(), frontOffice);
  host.clear();
  EXPECT_THROW(OnBuroTablolariniDenetle(), EAbort);
  ASSERT_EQ(host.shown().size(), 1u);
  const QString msg = host.texts().value(0);
  for (const QString& t : frontOffice) EXPECT_TRUE(msg.contains(t)) << msg.toStdString();
}

// The demo home without its settings file: choosing its company file from the list with
// Enter gives a working connection, settings in the section with the empty name.
TEST_F(DataSource, ChoosingTheDemoFileGivesAWorkingConnection) {
  TempHome home;
  QFile::remove(home.file("Database.ini"));
  auto sdm = std::make_unique<TFSDM>();
  onDialog([](TFDYSec& f) {
    toPage(f, 0);
    // Only company files are offered, not the setup database beside them.
    ASSERT_EQ(f.FLB->count(), 1);
    EXPECT_EQ(f.FLB->item(0)->text(), "GISEMO.sqlite");
    f.FLB->setCurrentRow(0);
    QTest::keyClick(f.FLB, Qt::Key_Return);
  });
  host.answer(QMessageBox::Yes);  // "Açılıştaki Varsayılan Olarak Seçilen Şirket : GISEMO.sqlite ..."
  ASSERT_NO_THROW(sdm->DataModuleCreate());
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(anyTextContains(host, "GISEMO.sqlite"));
  EXPECT_FALSE(anyTextContains(host, "REZKISI")) << "the demo file has the front office";

  EXPECT_EQ(iniValue(home, "Database", "SQL Server 2000"), "0");
  EXPECT_EQ(iniValue(home, QString(), "Veri Tabanı Dosyası"), "DB\\GISEMO.sqlite");
  ASSERT_TRUE(sdm->DB->Connected());
  EXPECT_GE(scalar(*sdm->DB, "SELECT COUNT(*) FROM STOK"), 1);
  EXPECT_EQ(scalar(*sdm->DB, "SELECT COUNT(*) FROM DUDEREVIDO.LANGCODE"), 10);
  EXPECT_TRUE(EksikOnBuroNesneleri().isEmpty());

  // The settings file is complete now: the next start needs no dialog.
  sdm.reset();
  ResetProgramState();
  host.clear();
  TFSDM again;
  ASSERT_NO_THROW(again.DataModuleCreate());
  for (const auto& s : host.shown()) EXPECT_NE(s.objectName, "FDYSEC");
  EXPECT_TRUE(again.DB->Connected());
}

// A file without the front-office tables is named when it is chosen.
// A file that is no company database (no front office, never a desk's) is refused before
// the settings name it: one message naming the missing tables, the dialog stays open, the
// file keeps its bytes.
TEST_F(DataSource, ChoosingAFileWithoutFrontOfficeIsRefusedNamingTheMissingTables) {
  TempHome home;
  QFile::copy(home.file("DB/DUDEREVIDO.sqlite"), home.file("DB/BOS.sqlite"));
  auto bytes = [&] {
    QFile b(home.file("DB/BOS.sqlite"));
    return b.open(QIODevice::ReadOnly) ? b.readAll() : QByteArray();
  };
  const QByteArray before = bytes();
  TFSDM sdm;
  sdm.DataModuleCreate();
  TFDYSec f;
  f.show();
  toPage(f, 0);
  const auto items = f.FLB->findItems("BOS.sqlite", Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  f.FLB->setCurrentItem(items.first());
  QTest::keyClick(f.FLB, Qt::Key_Return);
  EXPECT_TRUE(f.isVisible());
  EXPECT_NE(f.result(), QDialog::Accepted);
  int named = 0;
  for (const QString& t : host.texts())
    if (t.contains("BOS.sqlite") && t.contains("REZKISI") && t.contains("FOLYOISL") && t.contains("QFO4_FOLYOISL")) ++named;
  EXPECT_EQ(named, 1) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(bytes(), before);
  EXPECT_FALSE(QFile::exists(home.file("DB/BOS.sqlite-wal")));
  EXPECT_EQ(iniValue(home, QString(), QString::fromUtf8("Veri Tabanı Dosyası")), "DB\\GISEMO.sqlite");
  EXPECT_TRUE(sdm.DB->ConnectionString.contains("GISEMO.sqlite"));
}

// An SQL Server choice: the list comes from the server (a stand-in here), the settings and
// the connection strings are written as the system always wrote them.
TEST_F(DataSource, SqlServerChoiceWritesTheSettingsAndTheConnectionString) {
  TempHome home(false);
  TFSDM sdm;
  QString dbcString;
  TFDYSec::VeritabaniListesiAyarla([&](TNorvaneDB& dbc) {
    dbcString = dbc.ConnectionString;
    return QStringList{"OTEL2024", "GISEMO_SS"};
  });
  TFDYSec f;
  f.show();
  toPage(f, 1);
  QTest::keyClicks(f.ESQLServerName, "127.0.0.1,1");
  QTest::keyClick(f.ESQLServerName, Qt::Key_Tab);
  f.ESQLServerUser->clear();
  QTest::keyClicks(f.ESQLServerUser, "sa");
  QTest::keyClick(f.ESQLServerUser, Qt::Key_Return);  // on to the password
  QTest::keyClicks(f.ESQLServerPsd, "p;w");
  QTest::keyClick(f.ESQLServerPsd, Qt::Key_Return);  // lists the databases
  EXPECT_EQ(dbcString,
            "Provider=SQLOLEDB;User ID=sa;Password=\"p;w\";Persist Security Info=True;Initial Catalog=master;"
            "Data Source=127.0.0.1,1");
  ASSERT_TRUE(f.ListeAcik());
  ASSERT_EQ(f.dbg->rowCount(), 2);
  QTest::keyClick(f.dbg, Qt::Key_Down);
  host.answer(QMessageBox::Yes);
  QTest::keyClick(f.dbg, Qt::Key_Return);

  EXPECT_EQ(iniValue(home, "Database", "SQL Server 2000"), "1");
  EXPECT_EQ(iniValue(home, "SQL Server Params", "Server Name"), "127.0.0.1,1");
  EXPECT_EQ(iniValue(home, "SQL Server Params", "Database Name"), "GISEMO_SS");
  EXPECT_EQ(iniValue(home, "SQL Server Params", "Login Name"), "sa");
  EXPECT_EQ(iniValue(home, "SQL Server Params", "Pswd Encrypted"), MetinKaristir("p;w"));
  EXPECT_EQ(sdm.DB->ConnectionString,
            "Provider=SQLOLEDB;User ID=sa;Password=\"p;w\";Persist Security Info=True;Initial Catalog=GISEMO_SS;"
            "Data Source=127.0.0.1,1");
  // No server answers here: the failed reconnect is shown and the dialog stays open.
  EXPECT_FALSE(sdm.DB->Connected());
  EXPECT_NE(f.result(), QDialog::Accepted);
  IniFile actions(home.file("Actions/Sistem.Act"));
  actions.load();
  EXPECT_EQ(actions.keys("Liste").size(), 1);

  // A new database with a name the server has is refused before anything is written.
  ayariIsaretle(home);
  host.clear();
  QTest::keyClicks(f.EDBName, "otel2024");
  QTest::keyClick(f.EDBName, Qt::Key_Return);
  EXPECT_TRUE(anyTextContains(host, "Please Enter A Different Database Name"));
  EXPECT_EQ(iniValue(home, "Database", "SQL Server 2000"), "kept");
}

// "Show DBs" without a server says so and stops; nothing is asked of any server, and a
// failing server's message is shown without the password.
TEST_F(DataSource, ShowDatabasesNeedsAServerAndNeverShowsThePassword) {
  TempHome home(false);
  TFSDM sdm;
  int asked = 0;
  QString askedOf;
  TFDYSec::VeritabaniListesiAyarla([&](TNorvaneDB& c) -> QStringList {
    ++asked;
    askedOf = c.ConnectionString;
    if (c.ConnectionString.contains("(local)")) return {"YEREL"};
    throw EError("Login failed: Provider=SQLOLEDB;User ID=sa;Password=geheim;Data Source=x");
  });
  TFDYSec f;
  f.show();
  toPage(f, 1);
  // No server name: the notice, then the list of this computer's own server.
  f.ESQLServerName->clear();
  f.ESQLServerUser->setText("sa");
  QTest::keyClick(f.ESQLServerName, Qt::Key_Return);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(askedOf.contains("Data Source=(local)")) << askedOf.toStdString();
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_TRUE(host.texts()[0].contains("Server Name or IP") || host.texts()[0].contains("SQL Server Adını"))
      << host.texts()[0].toStdString();
  EXPECT_TRUE(f.ListeAcik());
  ASSERT_EQ(f.dbg->rowCount(), 1);
  EXPECT_EQ(f.dbg->item(0, 0)->text(), "YEREL");

  host.clear();
  asked = 0;

  host.clear();
  QTest::keyClicks(f.ESQLServerName, "srv");
  f.ESQLServerUser->setText("sa");
  f.ESQLServerPsd->setText("geheim");
  QTest::mouseClick(f.RServer, Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_TRUE(host.texts()[0].contains("Login failed"));
  EXPECT_FALSE(host.texts()[0].contains("geheim"));
  EXPECT_FALSE(f.ListeAcik());
  // Selecting without a listed database refuses before anything is written.
  host.clear();
  QTest::mouseClick(f.BtnPost, Qt::LeftButton);
  EXPECT_TRUE(anyTextContains(host, "Önce Databaseleri Seçiniz"));
  EXPECT_EQ(iniValue(home, "SQL Server Params", "Database Name"), "");
}

// A logged-in user who is not in the newly chosen database, with the same password, goes to
// the company login; one who is stays logged in, refreshed from the new database.
TEST_F(DataSource, UserNotInTheNewDatabaseGoesToTheCompanyLogin) {
  TempHome home;
  TFSDM sdm;
  sdm.DataModuleCreate();
  auto logins = [this] {
    int n = 0;
    for (const auto& sh : host.shown())
      if (sh.objectName == "FLOGIN2") ++n;
    return n;
  };
  auto choose = [this] {
    TFDYSec f;
    f.show();
    toPage(f, 0);
    f.FLB->setCurrentRow(0);
    host.answer(QMessageBox::Yes);
    QTest::keyClick(f.FLB, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
  };
  sdm.User = "K01";
  sdm.UserSifre = "gizli";
  choose();  // no USER table at all
  EXPECT_EQ(logins(), 1);

  SqlExec(home.companyDb(), "DELETE FROM \"USER\"");
  SqlExec(home.companyDb(), "INSERT INTO \"USER\" (USERID,KODU,SIFRESI,ADI) VALUES (5,'K01',NULL,'Can')");
  host.clear();
  choose();  // the same code without a password is another user
  EXPECT_EQ(logins(), 1);

  SqlExec(home.companyDb(), "UPDATE \"USER\" SET SIFRESI='gizli', SUBEID=3");
  SqlExec(home.companyDb(), "INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (3,'MRK','Merkez')");
  host.clear();
  choose();
  EXPECT_EQ(logins(), 0);
  EXPECT_EQ(sdm.UserID, "5");
  EXPECT_EQ(sdm.DB->eUserID, 5);
  EXPECT_EQ(sdm.UserName, "Can");
  // The branch is the one of the user's row in the new database.
  EXPECT_EQ(SubeID, "3");
  EXPECT_EQ(SubeKodu, "MRK");
  EXPECT_EQ(sdm.DB->eSUBEID, "3");
}

// A new database whose name is taken, or is no plain name, is refused before anything is
// written.
TEST_F(DataSource, NewDatabaseNameIsCheckedFirst) {
  TempHome home;
  TFSDM sdm;
  sdm.DataModuleCreate();
  const QString before = iniValue(home, QString(), "Veri Tabanı Dosyası");
  TFDYSec f;
  f.show();
  toPage(f, 0);
  QTest::keyClicks(f.EDBName, "gisemo");  // GISEMO.sqlite is there
  QTest::keyClick(f.EDBName, Qt::Key_Return);
  EXPECT_TRUE(anyTextContains(host, "Please Enter A Different Database Name"));
  EXPECT_TRUE(f.EDBName->text().isEmpty());
  host.clear();
  QTest::keyClicks(f.EDBName, "../evil");
  QTest::keyClick(f.EDBName, Qt::Key_Return);
  EXPECT_TRUE(anyTextContains(host, "harf, rakam"));
  EXPECT_FALSE(QFile::exists(home.file("evil.sqlite")));
  EXPECT_EQ(iniValue(home, QString(), "Veri Tabanı Dosyası"), before);
  EXPECT_NE(f.result(), QDialog::Accepted);
  // Escape leaves the dialog.
  ASSERT_TRUE(f.isVisible());
  QTest::keyClick(f.EDBName, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

// The hidden label unscrambles a stored password only for someone who gives the system
// password.
TEST_F(DataSource, HiddenLabelNeedsTheSystemPassword) {
  TempHome home;
  TFSDM sdm;
  sdm.DataModuleCreate();
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), "1234");
  TFDYSec f;
  f.show();
  auto typePassword = [this](const QString& text) {
    host.answer([text](QDialog* d) {
      auto* p = qobject_cast<TFSifreGir*>(d);
      EXPECT_NE(p, nullptr);
      if (!p) return int(QDialog::Rejected);
      p->ESifre->setText(text);
      QTest::mouseClick(p->BtnPost, Qt::LeftButton);
      return d->result();
    });
  };
  auto decode = [this](const QString& scrambled) {
    host.answer([scrambled](QDialog* d) {
      auto* in = qobject_cast<QInputDialog*>(d);
      EXPECT_NE(in, nullptr);
      if (!in) return int(QDialog::Rejected);
      EXPECT_EQ(in->windowTitle(), "Decode Edilecek");
      in->setTextValue(scrambled);
      return int(QDialog::Accepted);
    });
  };
  const QString secret = "Gizli!9";
  auto decodeBoxes = [this] {
    int n = 0;
    for (const auto& sh : host.shown())
      if (sh.title == "Decode Edilecek") ++n;
    return n;
  };

  typePassword("yanlis");
  QTest::mouseClick(f.lblYeniDBAdi, Qt::LeftButton);
  EXPECT_EQ(decodeBoxes(), 0);
  EXPECT_EQ(host.pending(), 0u);

  typePassword("1234");
  decode(MetinKaristir(secret));
  QTest::mouseClick(f.lblYeniDBAdi, Qt::LeftButton);
  EXPECT_EQ(decodeBoxes(), 1);
  EXPECT_TRUE(anyTextContains(host, secret)) << [this] {
    std::string s;
    for (const auto& sh : host.shown()) s += (sh.className + ":" + sh.title + ":" + sh.text + " | ").toStdString();
    return s;
  }();

  // Without the company database there is no system password to check: nothing at all.
  ScriptedDialogHost quiet;
  sdm.DB->Close();
  QTest::mouseClick(f.lblYeniDBAdi, Qt::LeftButton);
  EXPECT_TRUE(quiet.shown().empty());
}

}  // namespace
