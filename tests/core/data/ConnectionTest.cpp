// The data module's connections on the demo SQLite files: opening, the setup database
// beside the company file, lost connections, the transaction and slow-statement logs,
// and the user routines of the connection class.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "platform/os/Host.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

#include <QLoggingCategory>

#include "core/dm/TimingTrace.h"

namespace {

// Resolves the connection string the same way as the connection, so tests compare full file paths:
// a data source of "DIGER\GISEMO.sqlite" comes out as DIGER/GISEMO.sqlite under the test's home
// folder.
QString fileOf(const TNorvaneDB& db) { return ConnectionString::translate(db.ConnectionString).databaseName; }

// Member order matters: home and host are built before sdm and destroyed after it, so the
// connections open and close while their folder and the scripted dialogs still exist.
class Connections : public ::testing::Test {
 protected:
  TempHome home;
  ScriptedDialogHost host;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();

  QString setupDb() const { return home.file("DB/DUDEREVIDO.sqlite"); }
  // Runs through the connection's own Exec, so a closed connection is opened first and its hooks
  // see the statement. With no row the result is an invalid QVariant, which reads as 0 or as an
  // empty text.
  QVariant one(TNorvaneDB& db, const QString& sql) {
    QSqlQuery q = db.Exec(sql);
    return q.next() ? q.value(0) : QVariant();
  }
  // A statement the engine answers with a disk failure, which counts as a lost connection.
  void breakingTable() {
    SqlExec(home.companyDb(), "CREATE TABLE T (X INTEGER)");
    // Any value but 99 inserts normally, so one table serves both the good and the failing
    // statement. The engine reports a trigger abort here, so it is the message text that marks the
    // connection as lost; the file stays intact and can be opened again.
    SqlExec(home.companyDb(),
            "CREATE TRIGGER T_KIRIK BEFORE INSERT ON T WHEN NEW.X = 99 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  }
  // These are globals that outlive the fixture; left changed, they would switch on logging or
  // choose a branch for the next test in the same process.
  void TearDown() override {
    UzunSQLLogAktif = false;
    UzunSQLAltLimit = 3;
    SubeID.clear();
  }
};

TEST_F(Connections, EachOpensFromDatabaseIniOnTheDemoFiles) {
  TFSDM& m = *sdm;
  m.DB->EnsureConnected();
  EXPECT_EQ(fileOf(*m.DB), home.companyDb());

  // No EnsureConnected here: the first statement has to open the setup connection by itself.
  EXPECT_EQ(one(*m.DBSetup, "SELECT 1").toInt(), 1);
  EXPECT_EQ(fileOf(*m.DBSetup), setupDb());

  // The table is made directly in the expected file before the connection opens, so the count
  // below works only if the connection reaches that same file.
  SqlExec(home.file("DB/AUTOLOG.sqlite"), "CREATE TABLE A (X INTEGER)");
  EXPECT_EQ(one(*m.DBAutoLog, "SELECT COUNT(*) FROM A").toInt(), 0);
  EXPECT_EQ(fileOf(*m.DBAutoLog), home.file("DB/AUTOLOG.sqlite"));

  // DBExcel shares DB's handler but must not reconfigure DB while DB is open.
  EXPECT_THROW(m.DBExcel->Open(), EError);
  EXPECT_TRUE(m.DB->Connected());
}

// The row is written straight into the setup file and read back through the company connection
// under the schema name DUDEREVIDO, which works only while that file is attached.
TEST_F(Connections, SetupDatabaseIsAttachedToTheCompanyConnection) {
  SqlExec(setupDb(), "INSERT INTO SIRKETLER (SIRKETADI) VALUES ('Demo Otel')");
  EXPECT_EQ(one(*sdm->DB, "SELECT SIRKETADI FROM DUDEREVIDO.SIRKETLER").toString(), "Demo Otel");
}

TEST_F(Connections, ChosenStringMovesTheSetupDatabaseAlong) {
  QDir(home.path()).mkpath("DIGER");
  ASSERT_TRUE(QFile::copy(home.companyDb(), home.file("DIGER/GISEMO.sqlite")));
  // ISARET is created in this folder's setup file alone. The count of 0 further down therefore
  // shows which file was attached: with the default setup database the query would fail on a
  // missing table.
  SqlExec(home.file("DIGER/DUDEREVIDO.sqlite"), "CREATE TABLE ISARET (X INTEGER)");
  // Has to be set before the first connect, since the string is taken up when the connection
  // opens.
  SecilenBaglantiCumlesi = "Provider=SQLite;Data Source=DIGER\\GISEMO.sqlite";
  sdm->DB->EnsureConnected();
  EXPECT_EQ(fileOf(*sdm->DB), home.file("DIGER/GISEMO.sqlite"));
  EXPECT_EQ(one(*sdm->DB, "SELECT COUNT(*) FROM DUDEREVIDO.ISARET").toInt(), 0);
  sdm->DBSetup->EnsureConnected();
  EXPECT_EQ(fileOf(*sdm->DBSetup), home.file("DIGER/DUDEREVIDO.sqlite"));
}

TEST_F(Connections, IntegrationDatabaseOfTheBranch) {
  TFSDM& m = *sdm;
  // With no branch chosen the open ends in EAbort after a message to the user, unlike the EError
  // expected below for a branch that is chosen but unusable.
  EXPECT_THROW(m.DBEnt->Open(), EAbort);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().back().contains("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));

  SqlExec(home.companyDb(),
          "INSERT INTO SUBELER (SUBEID, HOTELCONNSTR) VALUES (1, 'Provider=SQLite;Data Source=DB\\ENT.sqlite'), (2, '')");
  // The table starts with ID alone. FHESAPID, selected at the end of the test, can exist only if
  // connecting added it.
  SqlExec(home.file("DB/ENT.sqlite"), "CREATE TABLE DEPGGMUH (ID INTEGER)");

  // Pasted into a WHERE clause, this text would match every branch, so it must be refused as a
  // branch number instead of opening the first one found.
  SubeID = "1 OR 1=1";
  EXPECT_THROW(m.DBEnt->Open(), EError);
  // Branch 2 exists but has an empty connection string; that is an error too, and the connection
  // stays closed.
  SubeID = "2";
  EXPECT_THROW(m.DBEnt->Open(), EError);
  EXPECT_FALSE(m.DBEnt->Connected());

  SubeID = "1";
  m.DBEnt->EnsureConnected();
  EXPECT_EQ(fileOf(*m.DBEnt), home.file("DB/ENT.sqlite"));
  // The schema additions ran, the missing tables were passed over.
  EXPECT_NO_THROW(m.DBEnt->Exec("SELECT FHESAPID FROM DEPGGMUH"));
}

// Follows a loss from the failing statement to recovery: the connection drops, the transaction is
// marked lost, and further statements are refused until a commit or rollback ends it. Without that
// refusal, later statements would be stored on a new connection although the earlier ones were
// gone.
TEST_F(Connections, LostConnectionInsideTransactionFailsUntilRolledBack) {
  breakingTable();
  TNorvaneDB& db = *sdm->DB;
  db.BeginTrans();
  db.Exec("INSERT INTO T VALUES (1)");
  try {
    db.Exec("INSERT INTO T VALUES (99)");
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.errorClass(), SqlErrorClass::LostConnection);
  }
  EXPECT_FALSE(db.Connected());
  EXPECT_TRUE(db.TransactionLost());
  // The rest of the work must not run outside the transaction on a new connection.
  EXPECT_THROW(db.Exec("INSERT INTO T VALUES (2)"), EDatabaseError);
  EXPECT_FALSE(db.Connected());
  // A lost transaction cannot be joined or restarted; StartTrans reports this by returning false.
  EXPECT_FALSE(db.StartTrans());
  // The commit has to throw because the work is gone, yet it also clears the lost state, so the
  // connection is usable again afterwards. The count of 0 below shows that the row with 1 went
  // too.
  EXPECT_THROW(db.CommitTrans(), EDatabaseError);
  EXPECT_FALSE(db.TransactionLost());
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM T"), 0);

  // Next use reconnects, with the after-connect work done again.
  db.Exec("INSERT INTO T VALUES (3)");
  EXPECT_TRUE(db.Connected());
  EXPECT_NO_THROW(db.Exec("SELECT COUNT(*) FROM DUDEREVIDO.sqlite_master"));
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM T"), 1);

  db.BeginTrans();
  EXPECT_THROW(db.Exec("INSERT INTO T VALUES (99)"), EDatabaseError);
  // Unlike the commit above, rolling back a lost transaction succeeds, since its work was to be
  // discarded anyway. The row with 3, stored before this transaction, is still the one row
  // counted.
  EXPECT_NO_THROW(db.RollbackTrans());
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(one(db, "SELECT COUNT(*) FROM T").toInt(), 1);
}

TEST_F(Connections, ACommitThatFailsLeavesNoTransactionOpen) {
  // A deferred foreign key is checked at the commit, which the engine then refuses.
  SqlExec(home.companyDb(), "CREATE TABLE ANA (ID INTEGER PRIMARY KEY)");
  SqlExec(home.companyDb(),
          "CREATE TABLE BAGLI (ID INTEGER PRIMARY KEY, ANAID INTEGER REFERENCES ANA(ID) DEFERRABLE INITIALLY DEFERRED)");
  TNorvaneDB& db = *sdm->DB;
  // Starts as true so that a callback which is not run at all fails the test just like one told of
  // a success.
  bool committed = true;
  db.BeginTrans();
  db.AfterTransaction([&](bool ok) { committed = ok; });
  // No row 42 exists in ANA. The insert itself passes because the check is deferred, and the error
  // comes from CommitTrans.
  db.Exec("INSERT INTO BAGLI VALUES (1, 42)");
  EXPECT_THROW(db.CommitTrans(), EDatabaseError);
  EXPECT_FALSE(committed);
  EXPECT_FALSE(db.InTransaction());
  // The engine has no transaction left either: the next one begins and commits.
  db.BeginTrans();
  db.Exec("INSERT INTO ANA VALUES (7)");
  db.CommitTrans();
  // The refused row must not be carried into the next commit: BAGLI stays empty while ANA gets its
  // 7.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM BAGLI"), 0);
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM ANA"), 1);
}

// With no transaction open there is no earlier work to protect, so the loss is not remembered and
// the next statement simply reconnects.
TEST_F(Connections, LostConnectionOutsideTransactionReconnectsOnNextUse) {
  breakingTable();
  TNorvaneDB& db = *sdm->DB;
  EXPECT_THROW(db.Exec("INSERT INTO T VALUES (99)"), EDatabaseError);
  EXPECT_FALSE(db.Connected());
  EXPECT_FALSE(db.TransactionLost());
  EXPECT_EQ(one(db, "SELECT COUNT(*) FROM T").toInt(), 0);
  EXPECT_TRUE(db.Connected());
}

// Transaction log: every statement of a DB transaction, written into the setup database.
class TransactionLog : public Connections {
 protected:
  // The log is switched on by a setting in the company database, so the row must be there before a
  // test begins its transaction. The user name set here is the one expected in KULLANICI.
  void SetUp() override {
    SqlExec(home.companyDb(), "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
                              "VALUES ('GISEMO','TransLog','Transaction Log Aktif','1')");
    sdm->User = "ADMIN";
  }
  // Reads the setup file directly, not through the connection under test. The id has no braces
  // here, while TRANSACTION_SQLS stores the same id inside braces.
  QString lastId() { return SqlValue(setupDb(), "SELECT UUID FROM TRANSACTION_LOG ORDER BY ID DESC LIMIT 1").toString(); }
  QString col(const QString& column, const QString& id) {
    return SqlValue(setupDb(), "SELECT " + column + " FROM TRANSACTION_LOG WHERE UUID='" + id + "'").toString();
  }
};

TEST_F(TransactionLog, CommittedTransactionLeavesOneRowAndItsStatements) {
  TNorvaneDB& db = *sdm->DB;
  QStringList onSetup;
  // The hook already installed is kept and called from the new one, so listening to the statements
  // does not disable the slow-statement check.
  auto slowLog = sdm->DBSetup->WillExecute;
  sdm->DBSetup->WillExecute = [&](TNorvaneDB& d, const QString& sql) {
    onSetup << sql;
    slowLog(d, sql);
  };
  db.BeginTrans();
  // Matches no row and changes nothing, but still counts as a statement of the transaction; with
  // the SELECT after it, two entries are expected.
  db.Exec("UPDATE CONFIG SET VALUESTR=VALUESTR WHERE 1=0");
  db.Exec("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='Yok'");
  db.CommitTrans();

  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM TRANSACTION_LOG"), 1);
  const QString id = lastId();
  EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(id).hasMatch())
      << id.toStdString();
  EXPECT_EQ(col("SONUC", id), "Commit");
  EXPECT_EQ(col("SONUC_LOG", id), "");
  EXPECT_EQ(col("KULLANICI", id), "ADMIN");
  EXPECT_EQ(col("BILGISAYAR", id), Host::computerName());
  EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(col("BITIS", id)).hasMatch())
      << col("BITIS", id).toStdString();
  EXPECT_FALSE(col("BASLANGIC", id).isEmpty());

  const QString braced = "{" + id + "}";
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM TRANSACTION_SQLS WHERE UUID='" + braced + "'"), 2);
  EXPECT_EQ(SqlValue(setupDb(), "SELECT SQL FROM TRANSACTION_SQLS WHERE UUID='" + braced + "' ORDER BY ID").toString(),
            "UPDATE CONFIG SET VALUESTR=VALUESTR WHERE 1=0");
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM TRANSACTION_SQLS"), 2) << "nothing outside the transaction";

  db.Exec("SELECT 1");
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM TRANSACTION_SQLS"), 2);

  ASSERT_GE(onSetup.size(), 2);
  // Written once the transaction has ended: it held the writer lock of the setup file too.
  EXPECT_TRUE(onSetup.filter("INSERT INTO TRANSACTION_LOG").value(0).startsWith(
      "INSERT INTO TRANSACTION_LOG (UUID,PROGRAM,KULLANICI,BILGISAYAR,BASLANGIC) VALUES ('" + id + "',"));
  // The 19 characters are a full date and time: 10 for the date, a space and 8 for the time.
  EXPECT_TRUE(QRegularExpression("^UPDATE TRANSACTION_LOG SET BITIS = '[0-9: -]{19}', SONUC = 'Commit', SONUC_LOG = '' "
                                 "WHERE UUID = '" + id + "' $")
                  .match(onSetup.filter("UPDATE TRANSACTION_LOG").value(0))
                  .hasMatch())
      << onSetup.filter("UPDATE TRANSACTION_LOG").value(0).toStdString();
}

// The log keeps each statement but never a secret it writes: a credential written by
// ConfigYaz inside a company transaction, a user's password digest.
TEST_F(TransactionLog, StatementsKeepNoSecret) {
  TNorvaneDB& db = *sdm->DB;
  db.BeginTrans();
  ConfigYaz("MailServer", "Mail Server Password", "Gizli123");
  ConfigYaz("Gisemo", "Gisemo Oda No", "HAVUZ");
  db.Exec("UPDATE [USER] SET SIFRESI='ozet-degeri' WHERE KODU='S'");
  db.CommitTrans();

  const QString stored = SqlValue(home.companyDb(), "SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='MailServer' "
                                                    "AND KEYNAME='Mail Server Password'").toString();
  // An empty value would make the next check meaningless, because every text contains the empty
  // text.
  ASSERT_FALSE(stored.isEmpty());
  const QString logged =
      SqlValue(setupDb(), "SELECT group_concat(SQL, char(10)) FROM (SELECT SQL FROM TRANSACTION_SQLS ORDER BY ID)").toString();
  // The value as stored in CONFIG must be missing from the log as well as the plain one, since
  // either would give the credential away.
  EXPECT_FALSE(logged.contains(stored)) << logged.toStdString();
  EXPECT_FALSE(logged.contains("Gizli123"));
  EXPECT_FALSE(logged.contains("ozet-degeri")) << logged.toStdString();
  EXPECT_TRUE(logged.contains("'Mail Server Password','*****'")) << logged.toStdString();
  EXPECT_TRUE(logged.contains("SIFRESI='*****'"));
  EXPECT_TRUE(logged.contains("'Gisemo Oda No','HAVUZ'")) << "a plain setting stays as written";
}

TEST_F(TransactionLog, RollbackAndItsErrorAreRecorded) {
  breakingTable();
  TNorvaneDB& db = *sdm->DB;
  db.BeginTrans();
  db.Exec("INSERT INTO T VALUES (1)");
  db.RollbackTrans();
  EXPECT_EQ(col("SONUC", lastId()), "Rollback");
  EXPECT_EQ(col("SONUC_LOG", lastId()), "");

  db.BeginTrans();
  EXPECT_THROW(db.Exec("INSERT INTO T VALUES (99)"), EDatabaseError);
  db.RollbackTrans();
  const QString id = lastId();
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM TRANSACTION_LOG"), 2);
  EXPECT_EQ(col("SONUC", id), "Rollback");
  EXPECT_TRUE(col("SONUC_LOG", id).contains("Description : Veritabanı bağlantısı koptu")) << col("SONUC_LOG", id).toStdString();
  // The failing statement is the only one of this transaction, so the single entry shows that a
  // statement is logged even when it fails.
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM TRANSACTION_SQLS WHERE UUID='{" + id + "}'"), 1);
}

// Uses the base fixture, which does not insert the setting that TransactionLog adds, so the same
// kind of transaction leaves both tables empty.
TEST_F(Connections, TransactionLogOffWritesNothing) {
  TNorvaneDB& db = *sdm->DB;
  db.BeginTrans();
  db.Exec("UPDATE CONFIG SET VALUESTR=VALUESTR WHERE 1=0");
  db.CommitTrans();
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM TRANSACTION_LOG"), 0);
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM TRANSACTION_SQLS"), 0);
}

// The timing trace: while it is off a statement leaves no entry; switched on, every
// statement of the company connection is written with its kind (1) to "gisemo.timing".
TEST_F(Connections, TimingTraceWritesOnlyWhileSwitchedOn) {
  // Static because the message handler is a plain function pointer: its lambda can capture
  // nothing, but it can reach a static variable. It is cleared since it would keep its entries if
  // the test ran again.
  static QStringList entries;
  entries.clear();
  // The category is enabled for the whole test, so a missing entry can be due only to the trace
  // switch and not to a logging filter.
  QLoggingCategory::setFilterRules(QStringLiteral("gisemo.timing.info=true"));
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
    if (c.category && QByteArray(c.category) == "gisemo.timing") entries << m;
  });
  sdm->DB->Exec("SELECT 41");
  TimingTrace(QStringLiteral("Grid After Open"), 0);
  EXPECT_TRUE(entries.isEmpty()) << entries.join(" | ").toStdString();
  TimingTraceAcik = true;
  sdm->DB->Exec("SELECT 42");
  TimingTrace(QStringLiteral("Grid After Open"), 0);
  TimingTraceAcik = false;
  sdm->DB->Exec("SELECT 43");
  // Restored before the assertions, because a failing ASSERT returns at once and would leave the
  // test's handler installed.
  qInstallMessageHandler(before);
  QLoggingCategory::setFilterRules(QString());
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_TRUE(entries.first().startsWith(QStringLiteral("1 "))) << entries.first().toStdString();
  EXPECT_TRUE(entries.first().endsWith(QStringLiteral("SELECT 42"))) << entries.first().toStdString();
  EXPECT_TRUE(entries.last().startsWith(QStringLiteral("0 "))) << entries.last().toStdString();
  EXPECT_TRUE(entries.last().endsWith(QStringLiteral("Grid After Open")));
  EXPECT_FALSE(entries.join('|').contains(QStringLiteral("SELECT 41")));
  EXPECT_FALSE(entries.join('|').contains(QStringLiteral("SELECT 43")));
}

// Slow-statement log of the setup connection, into its LOG table.
class SlowStatementLog : public Connections {
 protected:
  // The LOG table is created here because the setup file does not come with one; a test further
  // down relies on its absence. A limit of 0 lets even a quick statement count as slow.
  void SetUp() override {
    SqlExec(setupDb(),
            "CREATE TABLE LOG (LOGID INTEGER PRIMARY KEY, TARIH TEXT, SAAT TEXT, [USER] TEXT, ISLEM TEXT, "
            "[TABLE] TEXT, KAYITNO INTEGER, DEGISIKLIK TEXT, ICERIK1 TEXT)");
    UzunSQLLogAktif = true;
    UzunSQLAltLimit = 0;
    sdm->DB->eUserCode = "KULLANICI_UZUN_ADI (masa)";
  }
  int logRows(const QString& where = "1=1") {
    return SqlCount(setupDb(), "SELECT COUNT(*) FROM LOG WHERE " + where);
  }
};

TEST_F(SlowStatementLog, StatementLongerThanTheLimitIsLogged) {
  EXPECT_EQ(one(*sdm->DBSetup, "SELECT 'a' AS X").toString(), "a");
  ASSERT_EQ(logRows(), 1) << "the log's own insert is not logged";
  // The single quotes of the logged statement are stored as double quotes, so 'a' is found as "a".
  EXPECT_EQ(logRows("ISLEM='SQLTEST' AND [TABLE]='UZUNZAMAN' AND KAYITNO=0 AND ICERIK1='SELECT \"a\" AS X'"), 1);
  // The user code is cut to 15 characters: KULLANICI (9), an underscore, UZUN (4) and another
  // underscore.
  EXPECT_EQ(SqlValue(setupDb(), "SELECT [USER] FROM LOG").toString(), "KULLANICI_UZUN_");
  EXPECT_EQ(SqlValue(setupDb(), "SELECT date(TARIH) FROM LOG").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(SqlValue(setupDb(), "SELECT SAAT FROM LOG").toString()).hasMatch());
  EXPECT_TRUE(QRegularExpression("^Sure \\(sn\\): \\d+\\.\\d{3}$")
                  .match(SqlValue(setupDb(), "SELECT DEGISIKLIK FROM LOG").toString())
                  .hasMatch())
      << SqlValue(setupDb(), "SELECT DEGISIKLIK FROM LOG").toString().toStdString();
}

// A LOG insert made by the caller is exempt too, not just the log's own; otherwise a second row
// marked SQLTEST would appear.
TEST_F(SlowStatementLog, InsertsIntoLogAreNeverLogged) {
  sdm->DBSetup->Exec("INSERT INTO LOG (ISLEM) VALUES ('ELLE')");
  EXPECT_EQ(logRows(), 1);
  EXPECT_EQ(logRows("ISLEM='SQLTEST'"), 0);
}

TEST_F(SlowStatementLog, NotLoggedUnlessStrictlyLongerOrSwitchedOn) {
  // Far above any real duration, so the statement stays under the limit although the log is on.
  // The next step reverses this: limit 0 with the log off.
  UzunSQLAltLimit = 1000000;
  one(*sdm->DBSetup, "SELECT 2");
  EXPECT_EQ(logRows(), 0);
  UzunSQLAltLimit = 0;
  UzunSQLLogAktif = false;
  one(*sdm->DBSetup, "SELECT 3");
  EXPECT_EQ(logRows(), 0);
  // The company connection has no slow-statement log.
  UzunSQLLogAktif = true;
  one(*sdm->DB, "SELECT 4");
  EXPECT_EQ(logRows(), 0);
}

TEST_F(Connections, SlowStatementLogFailureIsShownAndTheStatementStands) {
  UzunSQLLogAktif = true;
  UzunSQLAltLimit = 0;
  // The setup file has no LOG table in this fixture, so writing the log entry fails. The caller
  // still gets its result, and the failure is only shown as a message.
  EXPECT_EQ(one(*sdm->DBSetup, "SELECT 5").toInt(), 5);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().back().startsWith("SQL Loga Kaydedilemedi; INSERT INTO LOG")) << host.texts().back().toStdString();
}

// The routines of the connection class that carry the logged-in user.
TEST_F(Connections, LogUserIsSetAfterLogin) {
  const QString oldHost = HostAdi;
  HostAdi = "masa1";
  sdm->User = "ALI";
  // The blanks around the number are accepted and the id becomes 7, whereas "7a" below is refused
  // with an error.
  sdm->UserID = " 7 ";
  LogKullanicisiniAyarla();
  EXPECT_EQ(sdm->DB->eUserCode, "ALI (masa1)");
  EXPECT_EQ(sdm->DB->eUserID, 7);
  // The setting did not have to exist: the call itself leaves it in CONFIG with the value 1, which
  // means on.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Log' AND KEYNAME='Database "
                                       "LogTut Aktif' AND VALUESTR='1'"),
            1);

  sdm->UserID = "7a";
  EXPECT_THROW(LogKullanicisiniAyarla(), EError);

  SqlExec(home.companyDb(), "UPDATE CONFIG SET VALUESTR='0' WHERE KEYNAME='Database LogTut Aktif'");
  // The row was changed directly in the file, so the settings held in memory must be dropped or
  // the earlier 1 would still apply.
  ConfigHafizaTemizle();
  // Cleared first, because the values from the first call would otherwise hide whether the
  // switched-off call set anything.
  sdm->DB->eUserCode.clear();
  sdm->DB->eUserID = 0;
  sdm->UserID = "7";
  LogKullanicisiniAyarla();
  EXPECT_EQ(sdm->DB->eUserCode, "");
  EXPECT_EQ(sdm->DB->eUserID, 0);
  HostAdi = oldHost;
}

TEST_F(Connections, UserFolderStaysInsideUsers) {
  sdm->User = "ALI";
  KullaniciKlasoruHazirla();
  EXPECT_TRUE(QDir(home.file("Users/ALI")).exists());
  EXPECT_EQ(KullaniciKlasoru, home.path() + "/Users/ALI/");

  // Used unchanged as a folder name, this would climb out of Users. The folder must still be
  // created, but below Users, and nothing may appear beside the home folder.
  sdm->User = "../../kacak";
  KullaniciKlasoruHazirla();
  EXPECT_TRUE(KullaniciKlasoru.startsWith(home.path() + "/Users/")) << KullaniciKlasoru.toStdString();
  EXPECT_FALSE(QDir(home.path() + "/../kacak").exists());
  EXPECT_TRUE(QDir(KullaniciKlasoru).exists());

  // With no user the path is Users itself, ending in one slash and without an empty folder name in
  // between.
  sdm->User.clear();
  KullaniciKlasoruHazirla();
  EXPECT_EQ(KullaniciKlasoru, home.path() + "/Users/");
}

}  // namespace
