// Writing rows against other desks: a row changed meanwhile is refused instead of being
// overwritten, a second desk's commit never makes a post fail, keys and values the server
// makes reach the row, money compares exact, secrets stay out of the change log, and a
// joined result writes only its own table.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDTransaction.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/decimal/Para.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/KilitBekleyen.h"
#include "tests/support/TempHome.h"

namespace {

const QString kNotFoundUpdate = QString::fromLatin1(TRowWriter::kRowNotFound);
const QString kNotFoundDelete = QString::fromLatin1(TRowWriter::kRowNotFoundForDelete);

class DDSetWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    exec("CREATE TABLE KART (KARTID INTEGER PRIMARY KEY, ADI TEXT COLLATE NOCASE, SOYADI TEXT, TUTAR NUMERIC)");
    exec("INSERT INTO KART VALUES (1,'Ali',NULL,10),(2,'Ayşe','Demir',20)");
    // Every statement the program sends on DB, for the tests that look at them.
    auto previous = FSDM->DB->WillExecute;
    FSDM->DB->WillExecute = [this, previous](TNorvaneDB& db, const QString& sql) {
      sent << sql;
      if (previous) previous(db, sql);
    };
  }

  void exec(const QString& sql) { SqlExec(home.companyDb(), sql); }
  QVariant value(const QString& sql) { return SqlValue(home.companyDb(), sql); }
  int count(const QString& sql) { return SqlCount(home.companyDb(), sql); }
  int logRows() { return count("SELECT COUNT(*) FROM LOG"); }
  QString lastLog(const char* column) {
    return value(QStringLiteral("SELECT %1 FROM LOG ORDER BY LOGID DESC LIMIT 1").arg(QLatin1String(column))).toString();
  }
  void login() {
    FSDM->DB->eUserID = 7;
    FSDM->DB->eUserCode = QStringLiteral("KASIYER (KASA1)");
  }
  void open(TDDSet& ds, const QString& table, const QString& order = {}) {
    ds.setObjectName(QLatin1Char('t') + table);
    ds.eTableName = table;
    ds.eOrder = order;
    ds.Open();
  }
  QStringList sentLike(const char* start) const {
    QStringList out;
    for (const QString& s : sent)
      if (s.startsWith(QLatin1String(start))) out << s;
    return out;
  }

  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  QStringList sent;
};

// ---- lost update: another desk changes the row between our read and our write ----

TEST_F(DDSetWrite, ARowChangedMeanwhileIsRefusedNotOverwritten) {
  struct Case {
    const char* name;
    const char* otherDesk;  // what the second desk commits in between
    const char* ourColumn;
    const char* ourValue;
    bool refused;
  };
  const Case cases[] = {
      {"same column", "UPDATE KART SET ADI='Veli' WHERE KARTID=1", "ADI", "Can", true},
      {"another column", "UPDATE KART SET TUTAR=99 WHERE KARTID=1", "ADI", "Can", false},
      {"NULL read, then set", "UPDATE KART SET SOYADI='Kaya' WHERE KARTID=1", "SOYADI", "Öz", true},
      {"NULL read, still NULL", "UPDATE KART SET TUTAR=98 WHERE KARTID=1", "SOYADI", "Öz", false},
      {"money column", "UPDATE KART SET TUTAR=11 WHERE KARTID=1", "TUTAR", "12,5", true},
      {"row gone", "DELETE FROM KART WHERE KARTID=1", "ADI", "Can", true},
  };
  login();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM KART");
    exec("INSERT INTO KART VALUES (1,'Ali',NULL,10),(2,'Ayşe','Demir',20)");
    exec("DELETE FROM LOG");
    TDDSet ds;
    open(ds, "KART", "KARTID");
    ds.Edit();
    ds.FieldByName(c.ourColumn)->SetAsString(QString::fromUtf8(c.ourValue));
    exec(QString::fromUtf8(c.otherDesk));
    if (c.refused) {
      try {
        ds.Post();
        ADD_FAILURE() << "posted over the other desk's change";
      } catch (const EError& e) {
        EXPECT_TRUE(e.message().endsWith(kNotFoundUpdate)) << e.message().toStdString();
      }
      // The edit stays for the user to look at; nothing of it was written or logged.
      EXPECT_EQ(ds.state(), TDDSet::dsEdit);
      EXPECT_EQ(ds.FieldByName(c.ourColumn)->AsString(), TField::ToText(TField::Coerce(
                                                              ds.FieldByName(c.ourColumn)->FieldType(),
                                                              QString::fromUtf8(c.ourValue), true)));
      EXPECT_EQ(logRows(), 0);
      EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART WHERE KARTID=1 AND %1 = '%2'")
                          .arg(QLatin1String(c.ourColumn), QString::fromUtf8(c.ourValue))),
                0);
      ds.Cancel();
    } else {
      ds.Post();
      EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM KART WHERE KARTID=1").arg(QLatin1String(c.ourColumn))).toString(),
                QString::fromUtf8(c.ourValue));
      EXPECT_EQ(logRows(), 1);
    }
  }
}

TEST_F(DDSetWrite, ADeleteOfARowChangedMeanwhileIsRefused) {
  login();
  TDDSet ds;
  open(ds, "KART", "KARTID");
  exec("UPDATE KART SET SOYADI='Kaya' WHERE KARTID=1");
  try {
    ds.Delete();
    ADD_FAILURE() << "deleted over the other desk's change";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().endsWith(kNotFoundDelete)) << e.message().toStdString();
  }
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM KART"), 2);
  EXPECT_EQ(logRows(), 0);
  ds.RefreshRecord();  // read again, the delete goes through
  ds.Delete();
  EXPECT_EQ(count("SELECT COUNT(*) FROM KART"), 1);
  EXPECT_EQ(logRows(), 1);
}

TEST_F(DDSetWrite, CachedUpdatesAreCheckedTheSameWay) {
  login();
  TDDTransaction tr;
  tr.SetCachedUpdates(true);
  TDDSet ds;
  ds.SeteTransaction(&tr);
  open(ds, "KART", "KARTID");
  ds.Edit();
  ds.FieldByName("ADI")->SetAsString("Can");
  ds.Post();
  ds.Next();
  ds.Delete();
  exec("UPDATE KART SET ADI='Veli' WHERE KARTID=1");
  EXPECT_THROW(tr.Post(), EError);
  EXPECT_TRUE(tr.HasChanges());  // pending for another try
  EXPECT_EQ(value("SELECT ADI FROM KART WHERE KARTID=1").toString(), "Veli");
  EXPECT_EQ(count("SELECT COUNT(*) FROM KART"), 2);
  EXPECT_EQ(logRows(), 0);
}

// ---- a second desk on the same file ----

// Commits a change on its own connection from another thread, waiting out locks as a
// second desk would.
class SecondDesk : public QThread {
 public:
  SecondDesk(QString file, QString sql) : file_(std::move(file)), sql_(std::move(sql)) {}
  void run() override {
    const QString name = QUuid::createUuid().toString();
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(file_);
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
      if (db.open()) {
        KilitBekleyen lock(db, 20000, &waited);
        QSqlQuery q(db);
        ok = q.exec(sql_);
        if (!ok) error = q.lastError().text();
      } else {
        error = db.lastError().text();
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
  bool ok = false;
  QString error;
  std::atomic<bool> waited{false};  // it had to wait for another desk's lock

 private:
  QString file_, sql_;
};

TEST_F(DDSetWrite, ASecondDeskCommittingBetweenReadAndWriteFailsNoPost) {
  login();
  TDDSet ds;
  open(ds, "KART", "KARTID");
  TNorvaneDB& db = *FSDM->DB;
  // The caller reads inside its transaction (the fee it is about to charge, say) ...
  db.BeginTrans();
  {
    QSqlQuery q = db.Exec("SELECT SUM(TUTAR) FROM KART");
    ASSERT_TRUE(q.next());
  }
  // ... while another desk commits a change of its own ...
  SecondDesk other(home.companyDb(), "UPDATE KART SET SOYADI='Kaya' WHERE KARTID=2");
  other.start();
  const QDeadlineTimer bound(10000);
  while (!other.waited && !bound.hasExpired()) QThread::yieldCurrentThread();
  ASSERT_TRUE(other.waited) << "the other desk never had to wait";
  // ... and then writes: the other desk waits for the writer lock instead.
  ds.Edit();
  ds.FieldByName("ADI")->SetAsString("Can");
  ds.Post();
  db.CommitTrans();
  ASSERT_TRUE(other.wait(30000));
  EXPECT_TRUE(other.ok) << other.error.toStdString();
  EXPECT_EQ(value("SELECT ADI FROM KART WHERE KARTID=1").toString(), "Can");
  EXPECT_EQ(value("SELECT SOYADI FROM KART WHERE KARTID=2").toString(), "Kaya");

  // A post reads what it needs (the table's key) before its transaction: a commit of the
  // other desk right then is harmless.
  TDDSet fresh;
  open(fresh, "KART", "KARTID");
  bool committed = false;
  auto previous = db.WillExecute;
  db.WillExecute = [&](TNorvaneDB& d, const QString& sql) {
    if (!committed && sql.startsWith(QLatin1String("PRAGMA"))) {
      committed = true;
      exec("UPDATE KART SET SOYADI='Ak' WHERE KARTID=2");
    }
    previous(d, sql);
  };
  fresh.Edit();
  fresh.FieldByName("ADI")->SetAsString("Cem");
  fresh.Post();
  db.WillExecute = previous;
  EXPECT_TRUE(committed);
  EXPECT_EQ(value("SELECT ADI FROM KART WHERE KARTID=1").toString(), "Cem");
  EXPECT_EQ(value("SELECT SOYADI FROM KART WHERE KARTID=2").toString(), "Ak");
}

TEST_F(DDSetWrite, NoSettingsRowIsInsertedInsideAUsersTransaction) {
  TNorvaneDB& db = *FSDM->DB;
  db.BeginTrans();
  EXPECT_EQ(ConfigOku("Kasa", "Yeni Ayar", "7"), "7");
  EXPECT_EQ(count("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='Yeni Ayar'"), 0);
  db.RollbackTrans();
  // The default row follows the transaction, whatever became of it.
  EXPECT_EQ(value("SELECT VALUESTR FROM CONFIG WHERE KEYNAME='Yeni Ayar'").toString(), "7");
  EXPECT_EQ(count("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='Yeni Ayar'"), 1);

  // The start-up's own transaction of defaults writes them inside it, in one go.
  db.BeginTrans();
  {
    ConfigVarsayilanKapsami defaults;
    EXPECT_EQ(ConfigOku("Kasa", "Başka Ayar", "8"), "8");
  }
  db.RollbackTrans();
  EXPECT_EQ(count("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='Başka Ayar'"), 0);
}

// ---- values the server makes ----

TEST_F(DDSetWrite, KeysAndValuesTheServerMakesReachTheRow) {
  exec("CREATE TABLE GKART (GID UNIQUEIDENTIFIER PRIMARY KEY DEFAULT (newid()), ADI TEXT)");
  exec("CREATE TABLE OKART (OID INTEGER PRIMARY KEY AUTOINCREMENT, ADI TEXT, ZAMAN TEXT DEFAULT CURRENT_TIMESTAMP)");
  exec("CREATE TABLE NKART (ADI TEXT, ADET INTEGER DEFAULT 5)");
  exec("CREATE TABLE KKART (KOD TEXT PRIMARY KEY DEFAULT ('K' || abs(random() % 1000000)), ADI TEXT)");
  struct Case {
    const char* table;
    const char* made;  // a column the server fills
  };
  const Case cases[] = {{"GKART", "GID"}, {"OKART", "OID"}, {"NKART", "ADET"}, {"KKART", "KOD"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const QString t = QString::fromLatin1(c.table);
    TDDSet ds;
    ds.eNotSetNumFZero = true;  // leave ADET to the server
    open(ds, t);
    ds.Append();
    ds.FieldByName("ADI")->SetAsString("a");
    ds.Post();
    TField* made = ds.FieldByName(QString::fromLatin1(c.made));
    ASSERT_FALSE(made->IsNull());
    EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(c.made), t)).toString(), made->AsString());
    ds.Edit();
    ds.FieldByName("ADI")->SetAsString("b");
    ds.Post();
    EXPECT_EQ(value(QStringLiteral("SELECT ADI FROM %1").arg(t)).toString(), "b");
    ds.Delete();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 0);
  }
  // The GUID was drawn here, in the form the engine's own newid() gives.
  EXPECT_EQ(sentLike("INSERT INTO \"GKART\"").value(0), "INSERT INTO \"GKART\" (\"ADI\",\"GID\") VALUES (?,?)");
}

TEST_F(DDSetWrite, ServerMadeKeysOfCachedInsertsReachTheRowAfterTheCommit) {
  exec("CREATE TABLE GKART (GID UNIQUEIDENTIFIER PRIMARY KEY DEFAULT (newid()), ADI TEXT)");
  TDDTransaction tr;
  tr.SetCachedUpdates(true);
  TDDSet ds;
  ds.SeteTransaction(&tr);
  open(ds, "GKART");
  ds.Append();
  ds.FieldByName("ADI")->SetAsString("a");
  ds.Post();
  EXPECT_TRUE(ds.FieldByName("GID")->IsNull());
  tr.Post();
  ASSERT_FALSE(ds.FieldByName("GID")->IsNull());
  EXPECT_EQ(value("SELECT GID FROM GKART").toString(), ds.FieldByName("GID")->AsString());
  ds.Edit();
  ds.FieldByName("ADI")->SetAsString("b");
  ds.Post();
  ds.Delete();
  tr.Post();
  EXPECT_EQ(count("SELECT COUNT(*) FROM GKART"), 0);
}

// ---- money ----

TEST_F(DDSetWrite, MoneyRetypedUnchangedWritesNothingAndACentIsLogged) {
  login();
  exec("INSERT INTO FOLYOISL (FOLYOISLID,FOLYONO,ILKKNO,KISINO,RECID,DEPT,BORC) VALUES "
       "(1,0,0,0,10,'90',98765.43),(2,0,0,0,10,'90',12345678.90),(3,0,0,0,10,'90',0.1 + 0.2)");
  TDDSet ds;
  open(ds, "FOLYOISL", "FOLYOISLID");
  struct Retype {
    int id;
    const char* typed;
  };
  const Retype same[] = {{1, "98765.43"}, {1, "98.765,43"}, {2, "12345678.90"}, {2, "12.345.678,9"}, {3, "0,3"}};
  for (const Retype& r : same) {
    SCOPED_TRACE(r.typed);
    ASSERT_TRUE(ds.Locate("FOLYOISLID", r.id));
    sent.clear();
    ds.Edit();
    ds.FieldByName("BORC")->SetAsString(QString::fromUtf8(r.typed));
    ds.Post();
    EXPECT_TRUE(sentLike("UPDATE").isEmpty()) << sentLike("UPDATE").join(" | ").toStdString();
    EXPECT_EQ(logRows(), 0);
  }
  // The row read as 0.30000000000000004 holds 0.3, and sums exactly.
  ds.Locate("FOLYOISLID", 3);
  EXPECT_EQ(ds.FieldByName("BORC")->AsPara(), *Para::parse(u"0.3"));
  EXPECT_EQ(*Para::parse(u"0.1") + *Para::parse(u"0.2"), ds.FieldByName("BORC")->AsPara());

  ds.Locate("FOLYOISLID", 1);
  ds.Edit();
  ds.FieldByName("BORC")->SetAsString("98765,44");
  ds.Post();
  ASSERT_EQ(logRows(), 1);
  EXPECT_TRUE(lastLog("DEGISIKLIK").startsWith("BP : BORC:98765.43->98765.44 / ")) << lastLog("DEGISIKLIK").toStdString();
  EXPECT_EQ(Para::fromDouble(value("SELECT BORC FROM FOLYOISL WHERE FOLYOISLID=1").toDouble()), *Para::parse(u"98765.44"));
  // And the row written is found again by what was written.
  ds.Edit();
  ds.FieldByName("BORC")->SetAsPara(*Para::parse(u"1.234,56"));
  ds.Post();
  EXPECT_EQ(logRows(), 2);
  EXPECT_EQ(value("SELECT BORC FROM FOLYOISL WHERE FOLYOISLID=1").toDouble(), 1234.56);
}

TEST_F(DDSetWrite, MoneyIsRoundedToItsColumnsDecimals) {
  exec("CREATE TABLE FIYAT (FIYATID INTEGER PRIMARY KEY, TUTAR NUMERIC(18,2), ORAN NUMERIC(9,4))");
  exec("INSERT INTO FIYAT VALUES (1, 2.675, 0.12345)");
  TDDSet ds;
  open(ds, "FIYAT");
  EXPECT_EQ(ds.FieldByName("TUTAR")->AsPara(), *Para::parse(u"2.68"));
  EXPECT_EQ(ds.FieldByName("ORAN")->AsPara(), *Para::parse(u"0.1235"));
  ds.Edit();
  EXPECT_THROW(ds.FieldByName("TUTAR")->SetAsString("on iki"), EError);
  ds.FieldByName("TUTAR")->SetAsString("3,005");
  EXPECT_EQ(ds.FieldByName("TUTAR")->AsString(), "3.01");
  ds.Post();
  EXPECT_EQ(value("SELECT TUTAR FROM FIYAT").toDouble(), 3.01);
}

// ---- secrets ----

TEST_F(DDSetWrite, SecretSettingsAndColumnsAreMaskedInTheChangeLog) {
  login();
  exec("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
       "('GISEMO','Sistem','Operasyon Sifresi','1234'),('GISEMO','Sistem','Kasa Adi','Ön Kasa')");
  TDDSet ds;
  ds.eFilter = "SECTIONSTR='Sistem' AND KEYNAME IN ('Operasyon Sifresi','Kasa Adi')";
  open(ds, "CONFIG", "KEYNAME DESC");
  ASSERT_EQ(ds.FieldByName("KEYNAME")->AsString(), "Operasyon Sifresi");
  ds.Edit();
  ds.FieldByName("VALUESTR")->SetAsString("5678");
  ds.Post();
  ASSERT_EQ(logRows(), 1);
  EXPECT_TRUE(lastLog("DEGISIKLIK").contains("VALUESTR:*****->***** / ")) << lastLog("DEGISIKLIK").toStdString();
  for (const char* column : {"DEGISIKLIK", "ICERIK1"}) {
    EXPECT_FALSE(lastLog(column).contains("1234")) << column;
    EXPECT_FALSE(lastLog(column).contains("5678")) << column;
  }
  ds.Delete();
  ASSERT_EQ(logRows(), 2);
  EXPECT_TRUE(lastLog("ICERIK1").contains("VALUESTR    : *****\r")) << lastLog("ICERIK1").toStdString();
  EXPECT_FALSE(lastLog("ICERIK1").contains("5678"));
  // Other settings are logged as they are.
  ASSERT_EQ(ds.FieldByName("KEYNAME")->AsString(), "Kasa Adi");
  ds.Edit();
  ds.FieldByName("VALUESTR")->SetAsString("Arka Kasa");
  ds.Post();
  EXPECT_TRUE(lastLog("DEGISIKLIK").contains("VALUESTR:Ön Kasa->Arka Kasa / ")) << lastLog("DEGISIKLIK").toStdString();
}

// ---- joined results ----

TEST_F(DDSetWrite, AJoinedResultWritesOnlyItsTableAndLogsOnlyWhatItWrote) {
  login();
  exec("CREATE TABLE KARTEK (KARTID INTEGER PRIMARY KEY, NOTU TEXT, EDIT_USERID INTEGER, EDIT_DATE TEXT)");
  exec("INSERT INTO KARTEK VALUES (1,'not',NULL,NULL)");
  TDDSet ds;
  ds.CommandText = "SELECT K.KARTID, K.ADI, E.NOTU, E.EDIT_USERID, E.EDIT_DATE, K.TUTAR * 2 AS CIFT "
                   "FROM KART K LEFT JOIN KARTEK E ON E.KARTID = K.KARTID ORDER BY K.KARTID";
  ds.Open();
  for (const char* f : {"NOTU", "EDIT_USERID", "EDIT_DATE", "CIFT"}) EXPECT_TRUE(ds.FieldByName(f)->ReadOnly) << f;
  EXPECT_FALSE(ds.FieldByName("ADI")->ReadOnly);
  ds.Edit();
  EXPECT_THROW(ds.FieldByName("NOTU")->SetAsString("x"), EError);
  // Re-typing its own column unchanged writes nothing: the other table's audit columns are
  // not stamped, and no change-log row tells of a change that did not happen.
  ds.FieldByName("ADI")->SetAsString("Ali");
  ds.Post();
  EXPECT_EQ(logRows(), 0);
  EXPECT_TRUE(ds.FieldByName("EDIT_DATE")->IsNull());
  EXPECT_TRUE(value("SELECT EDIT_DATE FROM KARTEK").isNull());
  EXPECT_TRUE(sentLike("UPDATE").isEmpty());
  ds.Edit();
  ds.FieldByName("ADI")->SetAsString("Can");
  ds.Post();
  EXPECT_EQ(value("SELECT ADI FROM KART WHERE KARTID=1").toString(), "Can");
  EXPECT_EQ(logRows(), 1);
  EXPECT_EQ(value("SELECT NOTU FROM KARTEK").toString(), "not");
}

}  // namespace
