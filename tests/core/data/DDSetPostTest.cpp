// Posting: rows written with generated statements by the key they were read with, audit
// and branch columns, counter keys, the NULL rules, server defaults, and the change-log
// rows of edits and deletes written in the transaction of the change.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/sql/SqliteDialect.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// Gives each test a database with an empty KART table, which has audit, branch, password and memo
// columns, and REZKISI rows 10 to 12. The helpers query the database by its path instead of asking
// the dataset, so the checks see what was really written and not what the dataset holds in memory.
class DDSetPost : public ::testing::Test {
 protected:
  void SetUp() override {
    exec("CREATE TABLE KART (KARTID INTEGER PRIMARY KEY, ADI TEXT COLLATE NOCASE, TUTAR NUMERIC, "
         "SUBEID TEXT, ADD_USERID INTEGER, ADD_DATE TEXT, EDIT_USERID INTEGER, EDIT_DATE TEXT, "
         "SIFRE TEXT, NOTLAR NTEXT)");
    exec("INSERT INTO REZKISI (REZKISIID,KNO,AD,SOYAD,KTIPI) VALUES (10,1,'Ali','Yılmaz','A'),"
         "(11,1,'Ayşe','Demir','B'),(12,2,'Can','Öz','A')");
  }

  void exec(const char* sql) { SqlExec(home.companyDb(), QString::fromUtf8(sql)); }
  QVariant value(const QString& sql) { return SqlValue(home.companyDb(), sql); }
  int count(const QString& sql) { return SqlCount(home.companyDb(), sql); }
  int logRows() { return count("SELECT COUNT(*) FROM LOG"); }
  // Reads one column of the newest log row. The column name goes into the SQL as it is, so callers
  // must bracket reserved words themselves, as in [USER] and [TABLE].
  QString lastLog(const char* column) {
    return value(QStringLiteral("SELECT %1 FROM LOG ORDER BY LOGID DESC LIMIT 1").arg(QLatin1String(column))).toString();
  }

  // Sets the two values that auditing depends on: the user key goes into the stamp columns and the
  // user code into the log rows. Tests that skip this call get neither.
  void login() {
    FSDM->DB->eUserID = 7;
    FSDM->DB->eUserCode = QStringLiteral("KASIYER (KASA1)");
  }

  // Opens the dataset as its last step, so options such as eSubeZorunlu or the NULL rules are set
  // by the tests before calling it.
  void open(TDDSet& ds, const QString& table, const QString& order = {}) {
    ds.setObjectName(QLatin1Char('t') + table);
    ds.eTableName = table;
    ds.eOrder = order;
    ds.Open();
  }

  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
};

TEST_F(DDSetPost, PostStampsAuditColumnsAndLogsEditsAndDeletes) {
  login();
  TDDSet ds;
  open(ds, "KART");
  ds.Append();
  ASSERT_EQ(ds.FieldByName("KARTID")->AsInteger(), 1);  // from the counter
  ds.FieldByName("ADI")->SetAsString("Ali");
  ds.FieldByName("TUTAR")->SetAsString("12.50");
  ds.FieldByName("NOTLAR")->SetAsString("uzun not");
  ds.Post();
  // The counter holds the next key to hand out, not the last one used: drawing 1 leaves 2.
  EXPECT_EQ(value("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='KART'").toInt(), 2);
  EXPECT_EQ(value("SELECT ADI FROM KART WHERE KARTID=1").toString(), "Ali");
  EXPECT_EQ(value("SELECT ADD_USERID FROM KART WHERE KARTID=1").toInt(), 7);
  const QDateTime added = QDateTime::fromString(value("SELECT ADD_DATE FROM KART").toString(), "yyyy-MM-dd HH:mm:ss");
  // The stamp has whole seconds and is compared with a later clock reading, so a few seconds of
  // difference are allowed.
  EXPECT_LE(qAbs(added.secsTo(QDateTime::currentDateTime())), 5);
  EXPECT_TRUE(value("SELECT EDIT_USERID FROM KART").isNull());
  EXPECT_EQ(logRows(), 0);  // an insert writes no change-log row

  ds.Edit();
  ds.FieldByName("ADI")->SetAsString("Veli");
  ds.FieldByName("SIFRE")->SetAsString("gizli1");
  ds.FieldByName("NOTLAR")->SetAsString("başka not");
  ds.Post();
  EXPECT_EQ(value("SELECT ADI FROM KART WHERE KARTID=1").toString(), "Veli");
  ASSERT_EQ(logRows(), 1);
  EXPECT_EQ(lastLog("ISLEM"), "YENILE");
  EXPECT_EQ(lastLog("[USER]"), "KASIYER (KASA1)");
  EXPECT_EQ(lastLog("[TABLE]"), "KART");
  EXPECT_EQ(lastLog("KAYITNO"), "1");
  EXPECT_EQ(lastLog("TARIH"), QDate::currentDate().toString("yyyy-MM-dd") + " 00:00:00");
  const QString change = lastLog("DEGISIKLIK");
  // The change text lists altered fields as name:old->new. SIFRE was NULL, so nothing stands
  // before its arrow, and its new value is masked.
  EXPECT_TRUE(change.startsWith("BP : ADI:Ali->Veli / ")) << change.toStdString();
  EXPECT_TRUE(change.contains("SIFRE:->***** / ")) << change.toStdString();
  EXPECT_FALSE(change.contains("TUTAR"));
  const QString content = lastLog("ICERIK1");
  // The content lists unchanged fields too, so TUTAR appears here with one value although it is
  // absent from the change text. An altered field shows its old and new value around an arrow.
  EXPECT_TRUE(content.contains("ADI         : Ali\t--> Veli\r")) << content.toStdString();
  EXPECT_TRUE(content.contains("TUTAR       : 12.5\r")) << content.toStdString();
  EXPECT_FALSE(content.contains("gizli1"));
  EXPECT_FALSE(content.contains("NOTLAR"));  // memos are not listed
  EXPECT_EQ(value("SELECT EDIT_USERID FROM KART").toInt(), 7);

  // Money changes are logged like any other value; the first editor stays.
  FSDM->DB->eUserID = 8;
  ds.Edit();
  ds.FieldByName("TUTAR")->SetAsString("13");
  ds.Post();
  ASSERT_EQ(logRows(), 2);
  EXPECT_TRUE(lastLog("DEGISIKLIK").startsWith("BP : TUTAR:12.5->13 / ")) << lastLog("DEGISIKLIK").toStdString();
  EXPECT_EQ(value("SELECT EDIT_USERID FROM KART").toInt(), 7);

  // A delete has no new values, so its change text is the bare BD. The content keeps the row as it
  // last stood, with the password still masked.
  ds.Delete();
  EXPECT_EQ(count("SELECT COUNT(*) FROM KART"), 0);
  ASSERT_EQ(logRows(), 3);
  EXPECT_EQ(lastLog("ISLEM"), "SIL");
  EXPECT_EQ(lastLog("DEGISIKLIK"), "BD");
  EXPECT_EQ(lastLog("KAYITNO"), "1");
  EXPECT_TRUE(lastLog("ICERIK1").contains("ADI         : Veli\r"));
  EXPECT_TRUE(lastLog("ICERIK1").contains("SIFRE       : *****\r"));
  EXPECT_TRUE(host.shown().empty());
}

// Changes are found by comparing values, not by noticing that a field was assigned. The second
// edit, from 12.75 to 12.76, proves that logging is active here, so the zero before it is
// meaningful.
TEST_F(DDSetPost, UnchangedEditWritesNoLogRow) {
  login();
  // Numbers already set: the NULL rules have nothing to change.
  exec("INSERT INTO FOLYOISL (FOLYOISLID,FOLYONO,ILKKNO,KISINO,RECID,DEPT,BORC) VALUES (1,0,0,0,10,'90',12.75)");
  TDDSet ds;
  open(ds, "FOLYOISL");
  ds.Edit();
  ds.FieldByName("BORC")->SetAsString("12.750");  // the same amount written another way
  ds.FieldByName("DEPT")->SetAsString("90");
  ds.Post();
  EXPECT_EQ(logRows(), 0);
  ds.Edit();
  ds.FieldByName("BORC")->SetAsString("12.76");
  ds.Post();
  ASSERT_EQ(logRows(), 1);
  EXPECT_TRUE(lastLog("DEGISIKLIK").startsWith("BP : BORC:12.75->12.76 / ")) << lastLog("DEGISIKLIK").toStdString();
  EXPECT_EQ(value("SELECT BORC FROM FOLYOISL").toDouble(), 12.76);
}

// Runs without login(), so the changes must succeed while leaving the audit columns NULL and the
// log empty. After the delete, row 11 is checked to show that the statement hit just the row keyed
// 10.
TEST_F(DDSetPost, NoStampsWithoutUserKeyAndNoLogWithoutLogUser) {
  TDDSet ds;
  open(ds, "REZKISI", "REZKISIID");
  ds.Edit();
  ds.FieldByName("AD")->SetAsString("Veli");
  ds.Post();
  ds.Delete();
  EXPECT_EQ(value("SELECT COUNT(*) FROM REZKISI WHERE REZKISIID=10").toInt(), 0);
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Ayşe");
  EXPECT_EQ(logRows(), 0);

  TDDSet kart;
  open(kart, "KART");
  kart.Append();
  kart.FieldByName("ADI")->SetAsString("x");
  kart.Post();
  EXPECT_TRUE(value("SELECT ADD_USERID FROM KART").isNull());
  EXPECT_TRUE(value("SELECT ADD_DATE FROM KART").isNull());
}

TEST_F(DDSetPost, FailedChangeLeavesNoLogRowAndNothingWritten) {
  login();
  // The triggers make the engine itself refuse one particular update and one particular delete, so
  // the failure arrives after the dataset has begun its write.
  exec("CREATE TRIGGER kart_no_update BEFORE UPDATE ON REZKISI WHEN NEW.AD='Yasak' "
       "BEGIN SELECT RAISE(ABORT,'degistirilemez'); END");
  exec("CREATE TRIGGER kart_no_delete BEFORE DELETE ON REZKISI WHEN OLD.REZKISIID=11 "
       "BEGIN SELECT RAISE(ABORT,'silinemez'); END");
  TDDSet ds;
  open(ds, "REZKISI", "REZKISIID");
  ds.Edit();
  ds.FieldByName("AD")->SetAsString("Yasak");
  EXPECT_THROW(ds.Post(), EDatabaseError);
  EXPECT_EQ(ds.state(), TDDSet::dsEdit);  // the edit stays for a correction
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=10").toString(), "Ali");
  EXPECT_EQ(logRows(), 0);
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Ali");

  // Moves to row 11, the one whose delete is blocked. After the failure it must still be the
  // current row and still be counted, so the dataset may not drop a row before the server has
  // accepted the delete.
  ds.Next();
  EXPECT_THROW(ds.Delete(), EDatabaseError);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 11);
  EXPECT_EQ(logRows(), 0);
}

TEST_F(DDSetPost, FailedAuditWriteFailsTheChange) {
  login();
  // The update of REZKISI would succeed here and just the log insert fails. Since both belong to
  // one transaction, the update has to be undone with it.
  exec("CREATE TRIGGER log_full BEFORE INSERT ON LOG BEGIN SELECT RAISE(ABORT,'log dolu'); END");
  TDDSet ds;
  open(ds, "REZKISI", "REZKISIID");
  ds.Edit();
  ds.FieldByName("AD")->SetAsString("Veli");
  try {
    ds.Post();
    ADD_FAILURE() << "no exception";
  } catch (const EDatabaseError& e) {
    // The dataset puts its own prefix before the engine's text, so the message says that the log
    // failed and also why.
    EXPECT_TRUE(e.message().startsWith("Log Kaydedilemedi; ")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("log dolu"));
  }
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=10").toString(), "Ali");
  ds.Cancel();
  EXPECT_THROW(ds.Delete(), EDatabaseError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI"), 3);

  // Inside the caller's transaction the change goes with the caller's rollback.
  exec("DROP TRIGGER log_full");
  // Post must join the transaction that is already open and not commit by itself. Otherwise the
  // new name and its log row would survive the rollback.
  FSDM->DB->BeginTrans();
  ds.Edit();
  ds.FieldByName("AD")->SetAsString("Veli");
  ds.Post();
  FSDM->DB->RollbackTrans();
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=10").toString(), "Ali");
  EXPECT_EQ(logRows(), 0);
}

TEST_F(DDSetPost, IntegerKeysEndingInIdComeFromTheCounter) {
  exec("CREATE TABLE T_KNO (KNO INTEGER PRIMARY KEY, A TEXT)");
  exec("CREATE TABLE T_ID (ID INTEGER PRIMARY KEY, A TEXT)");
  exec("CREATE TABLE T_IDNO (IDNO INTEGER PRIMARY KEY, A TEXT)");
  exec("CREATE TABLE T_BIG (BIGID BIGINT PRIMARY KEY, A TEXT)");
  exec("CREATE TABLE T_OTO (OTOID INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT)");
  exec("INSERT INTO T_OTO (A) VALUES ('ilk')");
  struct Case {
    const char* table;
    bool counterKey;
  };
  // A key is drawn for an INTEGER column whose name ends in ID. KNO does not end that way, IDNO
  // has the letters in the wrong place, BIGID is a BIGINT and OTOID is numbered by the engine.
  const Case cases[] = {{"REZKISI", true}, {"T_ID", true},   {"T_KNO", false},
                        {"T_IDNO", false}, {"T_BIG", false}, {"T_OTO", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    TDDSet ds;
    open(ds, QString::fromLatin1(c.table));
    ds.Append();
    // Checked right after Append, because the counter key is drawn when the row begins and not at
    // the post.
    EXPECT_EQ(ds.Fields(0)->IsNull(), !c.counterKey);
    // Cancelling does not give the key back. REZKISI had 12 as its largest key, so 13 is used up
    // here and the next new row gets 14.
    ds.Cancel();
  }
  TDDSet guests;
  open(guests, "REZKISI", "REZKISIID");
  guests.Append();
  EXPECT_EQ(guests.FieldByName("REZKISIID")->AsInteger(), 14);  // after the drawn 13 above
  guests.FieldByName("AD")->SetAsString("Yeni");
  guests.Post();
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=14").toString(), "Yeni");

  // The autoincrement key comes back from the server into the row.
  TDDSet oto;
  // The row inserted by SQL took key 1, so this post gets 2. The edit that follows works only if
  // that key reached the dataset's row, since the update finds its row by it.
  open(oto, "T_OTO");
  EXPECT_EQ(oto.Fields(0)->FieldType(), ftAutoInc);
  oto.Append();
  oto.FieldByName("A")->SetAsString("ikinci");
  oto.Post();
  EXPECT_EQ(oto.FieldByName("OTOID")->AsInteger(), 2);
  oto.Edit();
  oto.FieldByName("A")->SetAsString("2.");
  oto.Post();
  EXPECT_EQ(value("SELECT A FROM T_OTO WHERE OTOID=2").toString(), "2.");
  EXPECT_EQ(value("SELECT A FROM T_OTO WHERE OTOID=1").toString(), "ilk");
}

TEST_F(DDSetPost, NullRulesEmptyTextAndEmptyNumbers) {
  exec("CREATE TABLE KURAL (KURALID INTEGER PRIMARY KEY, METIN TEXT, BOSLUK TEXT, TUTAR NUMERIC, ADET INTEGER, "
       "AKTIF BIT, SUBEID INTEGER)");
  // One combination of the two options with the SQL conditions its posted row must satisfy.
  // Conditions are used instead of values so that NULL and an empty string can be told apart.
  struct Case {
    bool notSetNumFZero;
    bool emptyToNull;
    const char* metin;  // SQL expression expected
    const char* tutar;
    const char* aktif;
  };
  // With eNotSetNumFZero off, numbers and Booleans left unset are stored as 0, and
  // eEmptyStringsToNull decides about empty text. The third case shows that turning it on also
  // keeps empty text as it is, even though eEmptyStringsToNull is set.
  const Case cases[] = {
      {false, true, "METIN IS NULL", "TUTAR = 0", "AKTIF = 0"},
      {false, false, "METIN = ''", "TUTAR = 0", "AKTIF = 0"},
      {true, true, "METIN = ''", "TUTAR IS NULL", "AKTIF IS NULL"},
  };
  int key = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metin + std::string(" ") + c.tutar);
    TDDSet ds;
    ds.eNotSetNumFZero = c.notSetNumFZero;
    ds.eEmptyStringsToNull = c.emptyToNull;
    open(ds, "KURAL");
    ds.Append();
    key = ds.FieldByName("KURALID")->AsInteger();
    ds.FieldByName("METIN")->SetAsString("");
    ds.FieldByName("BOSLUK")->SetAsString(" ");
    ds.Post();
    const QString where = QStringLiteral(" AND KURALID=%1").arg(key);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KURAL WHERE ") + QLatin1String(c.metin) + where), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KURAL WHERE ") + QLatin1String(c.tutar) + where), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KURAL WHERE ") + QLatin1String(c.aktif) + where), 1);
    // Two things hold in all three cases: a single space is not empty text, and SUBEID stays NULL
    // although it is an integer that would otherwise become 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KURAL WHERE BOSLUK = ' ' AND SUBEID IS NULL") + where), 1);
  }
}

TEST_F(DDSetPost, BranchColumnAndServerDefaults) {
  exec("CREATE TABLE SUBELI (SUBELIID INTEGER PRIMARY KEY, SUBEID TEXT, ADET INTEGER DEFAULT 5, "
       "ADI TEXT DEFAULT 'yok', ZAMAN TEXT DEFAULT CURRENT_TIMESTAMP)");
  FSDM->DB->eSUBEID = QStringLiteral("3");
  TDDSet ds;
  ds.eSubeZorunlu = true;
  ds.eNotSetNumFZero = true;  // leave ADET to the server
  open(ds, "SUBELI");
  ds.Append();
  // The branch is filled in when the row begins, so the user sees it before the post. It comes
  // from eSUBEID of the connection because eSubeZorunlu is set.
  EXPECT_EQ(ds.FieldByName("SUBEID")->AsString(), "3");
  ds.Post();
  // Columns left NULL get the server's defaults, and the row shows them.
  EXPECT_EQ(ds.FieldByName("ADET")->AsInteger(), 5);
  EXPECT_EQ(ds.FieldByName("ADI")->AsString(), "yok");
  EXPECT_FALSE(ds.FieldByName("ZAMAN")->IsNull());
  EXPECT_EQ(value("SELECT SUBEID FROM SUBELI").toString(), "3");

  // Without the branch rule the column is the caller's.
  TDDSet free;
  open(free, "SUBELI");
  // The connection's eSUBEID is still 3 here, which shows that the dataset's own option decides
  // and not the presence of a branch.
  free.Append();
  EXPECT_TRUE(free.FieldByName("SUBEID")->IsNull());
  free.Cancel();
}

// One dataset posting rows that name other columns each time (a value, a value cleared
// again, a quote, a NUL byte), then reopened on another table: each row holds what it was
// given, the server's default where it was given nothing, and its own table's stamps.
TEST_F(DDSetPost, RowsNamingOtherColumnsEachTimeAndAnotherTableAfterwards) {
  exec("CREATE TABLE SATIR (SATIRID INTEGER PRIMARY KEY, ADI TEXT, NOTU TEXT DEFAULT 'yok', ADET INTEGER, "
       "ADD_USERID INTEGER, ADD_DATE TEXT)");
  exec("CREATE TABLE DIGER (DIGERID INTEGER PRIMARY KEY, ADD_DATE TEXT, KOD TEXT, ADD_USERID INTEGER)");
  login();
  struct Case {
    QVariant adi, notu;
    bool notuCleared;  // set, then cleared before the post
    const char* stored;  // hex(ADI) || '|' || NOTU || '|' || ADET
  };
  // The expected text uses hex so that quotes and NUL bytes show exactly: a'b is 61 27 62. The
  // third value is built with an explicit length of 3, since a plain conversion would stop at the
  // NUL. A NULL ADI gives an empty hex part, and the unset ADET becomes 0.
  const Case cases[] = {
      {QStringLiteral("a'b"), QStringLiteral("x"), false, "612762|x|0"},
      {QStringLiteral("a"), QVariant(), true, "61|yok|0"},
      {QString(QStringLiteral("a\0b").constData(), 3), QStringLiteral("z"), false, "610062|z|0"},
      {QVariant(), QStringLiteral("w"), false, "|w|0"},
      {QStringLiteral("son"), QVariant(), false, "736F6E|yok|0"},
  };
  // One dataset posts all five rows on purpose. A value or column list carried over from the row
  // before would show, for example as x in the second row, where the default yok is expected.
  TDDSet ds;
  open(ds, "SATIR");
  for (const Case& c : cases) {
    ds.Append();
    const int key = ds.FieldByName("SATIRID")->AsInteger();
    SCOPED_TRACE(key);
    ds.FieldByName("ADI")->SetValue(c.adi);
    ds.FieldByName("NOTU")->SetValue(c.notuCleared ? QVariant(QStringLiteral("silinecek")) : c.notu);
    // A field that was set and then cleared must count as not given. If it were sent as an
    // explicit NULL, the server would store NULL instead of its default.
    if (c.notuCleared) ds.FieldByName("NOTU")->Clear();
    ds.Post();
    EXPECT_EQ(value(QStringLiteral("SELECT hex(ADI) || '|' || NOTU || '|' || ADET FROM SATIR WHERE SATIRID=%1").arg(key))
                  .toString(),
              QLatin1String(c.stored));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SATIR WHERE SATIRID=%1 AND ADD_USERID=7 AND "
                                   "ADD_DATE LIKE '____-__-__ __:__:__'")
                        .arg(key)),
              1);
  }
  // A stock SQLite reads the same rows.
  {
    // Qt wants no QSqlDatabase or QSqlQuery object left when a connection is removed, so both live
    // in this block and removeDatabase is called after it.
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stok"));
    c.setDatabaseName(home.companyDb());
    ASSERT_TRUE(c.open());
    QSqlQuery q(c);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT group_concat(CASE WHEN ADI IS NULL THEN '-' ELSE hex(ADI) END || NOTU, ',') FROM "
                                      "(SELECT * FROM SATIR ORDER BY SATIRID)")));
    ASSERT_TRUE(q.next());
    // A NULL ADI is written as a dash here, because its empty hex text could not be told from an
    // empty string.
    EXPECT_EQ(q.value(0).toString(), "612762x,61yok,610062z,-w,736F6Eyok");
    q.finish();
    c.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("stok"));

  ds.Close();
  // DIGER has the stamp columns in other positions than SATIR, so anything remembered by column
  // position from the first table would put the stamps in the wrong place.
  ds.eTableName = QStringLiteral("DIGER");
  ds.Open();
  ds.Append();
  ds.FieldByName("KOD")->SetAsString("k");
  ds.Post();
  EXPECT_EQ(count("SELECT COUNT(*) FROM DIGER WHERE KOD='k' AND ADD_USERID=7 AND ADD_DATE LIKE '____-__-__ __:__:__'"),
            1);
}

TEST_F(DDSetPost, ChangesGoToTheRowByTheKeyItWasReadWith) {
  TDDSet ds;
  open(ds, "REZKISI", "REZKISIID");
  ds.Next();  // row 11
  ds.Edit();
  // Editing the key itself: the update has to look for 11, the key as read, while writing 99.
  // Looking for the new key would find no row.
  ds.FieldByName("REZKISIID")->SetAsInteger(99);
  ds.FieldByName("AD")->SetAsString("Taşındı");
  ds.Post();
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI WHERE REZKISIID=11"), 0);
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=99").toString(), "Taşındı");
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=10").toString(), "Ali");
  ds.Edit();
  ds.FieldByName("SOYAD")->SetAsString("Yeni");
  ds.Post();  // the row now has its new key
  EXPECT_EQ(value("SELECT SOYAD FROM REZKISI WHERE REZKISIID=99").toString(), "Yeni");

  // A row another desk deleted is not found; nothing else changes.
  TDDSet other;
  open(other, "REZKISI", "REZKISIID");
  // This dataset has already read row 12 and keeps its copy, so it does not notice when the other
  // one deletes the row.
  other.Locate("REZKISIID", 12);
  ds.Locate("REZKISIID", 12);
  ds.Delete();
  other.Edit();
  other.FieldByName("AD")->SetAsString("Hayalet");
  // The update matches no row, which the engine does not treat as an error. The dataset has to
  // check the number of rows changed and raise the error itself.
  EXPECT_THROW(other.Post(), EError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI WHERE AD='Hayalet'"), 0);
  other.Cancel();
  EXPECT_THROW(other.Delete(), EError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI"), 2);
}

TEST_F(DDSetPost, TextAndGuidKeysAndQuotedValues) {
  exec("CREATE TABLE KODLAR (KOD TEXT PRIMARY KEY, ADI TEXT)");
  exec("CREATE TABLE GUIDLI (GID UNIQUEIDENTIFIER PRIMARY KEY, ADI TEXT)");
  exec("INSERT INTO KODLAR VALUES ('O''Brien','a'),('B','b')");
  exec("INSERT INTO GUIDLI VALUES ('{11111111-2222-3333-4444-555555555555}','a'),"
       "('{99999999-2222-3333-4444-555555555555}','b')");
  struct Case {
    const char* table;
    const char* key;
    const char* order;
    const char* newKey;
  };
  // Descending order puts O'Brien before B, so the first edit and the last delete both search by a
  // key that contains a quote.
  const Case cases[] = {{"KODLAR", "KOD", "KOD DESC", "Yeni'Kod"},
                        {"GUIDLI", "GID", "GID", "{AAAAAAAA-2222-3333-4444-555555555555}"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const QString t = QString::fromLatin1(c.table), k = QString::fromLatin1(c.key);
    TDDSet ds;
    open(ds, t, QString::fromLatin1(c.order));
    ds.Edit();
    ds.FieldByName("ADI")->SetAsString("it's \"quoted\"");
    ds.Post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ADI = 'it''s \"quoted\"'").arg(t)), 1);
    ds.Append();
    ds.FieldByName(k)->SetAsString(QString::fromUtf8(c.newKey));
    ds.FieldByName("ADI")->SetAsString("c");
    ds.Post();
    // Edits the row just posted without reopening, so the key typed by the user must already serve
    // as the key it was read with.
    ds.Edit();
    ds.FieldByName("ADI")->SetAsString("d");
    ds.Post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ADI='d'").arg(t)), 1);
    // Returns to the row that was edited first. Three rows existed after the append, so two
    // remain.
    ds.First();
    ds.Delete();  // the row with the quoted name
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ADI LIKE 'it%'").arg(t)), 0);
  }
}

TEST_F(DDSetPost, ReservedColumnNamesAreQuoted) {
  TDDSet ds;
  open(ds, "LOG");
  ds.Append();
  ds.FieldByName("USER")->SetAsString("U1");
  ds.FieldByName("TABLE")->SetAsString("T1");
  ds.Post();
  EXPECT_GT(ds.FieldByName("LOGID")->AsInteger(), 0);  // the identity came back
  ds.Edit();
  ds.FieldByName("TABLE")->SetAsString("T2");
  ds.Post();
  EXPECT_EQ(value("SELECT [TABLE] FROM LOG WHERE [USER]='U1'").toString(), "T2");

  // Only the table's own columns are written: a joined column and an expression are
  // read-only, and an edit of them is refused.
  TDDSet joined;
  // The table to write is found from the statement itself, as eTableName is not set. FOLYOISL has
  // no rows here, so DEPT is NULL, yet it must still be marked as belonging to another table.
  joined.CommandText = "SELECT R.*, F.DEPT, R.AD || '!' AS UNVAN FROM REZKISI R "
                       "LEFT JOIN FOLYOISL F ON F.RECID = R.REZKISIID ORDER BY R.REZKISIID";
  joined.Open();
  EXPECT_EQ(joined.TableNameFind(), "REZKISI");
  EXPECT_FALSE(joined.FieldByName("AD")->ReadOnly);
  EXPECT_TRUE(joined.FieldByName("DEPT")->ReadOnly);
  EXPECT_TRUE(joined.FieldByName("UNVAN")->ReadOnly);
  joined.Edit();
  joined.FieldByName("AD")->SetAsString("Veli");
  // The refusal comes when the value is assigned, not at the post, and it leaves the edit open.
  // The new AD is therefore still posted.
  EXPECT_THROW(joined.FieldByName("DEPT")->SetAsString("07"), EError);
  EXPECT_THROW(joined.FieldByName("UNVAN")->SetAsString("Bay"), EError);
  joined.Post();
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=10").toString(), "Veli");

  // An expression names no table to write.
  TDDSet expr;
  expr.CommandText = "SELECT 1 AS X";
  expr.Open();
  expr.Edit();
  expr.FieldByName("X")->SetAsInteger(2);
  // Here the assignment is accepted and the post fails, since no table could be found to write to.
  EXPECT_THROW(expr.Post(), EError);
}

TEST_F(DDSetPost, JoinedFieldsFollowTheWrittenTableOverReopens) {
  // Reopens by another value keep the statement's columns: the marks must still follow
  // the table the dataset writes.
  TDDSet joined;
  // Just the number at the end of the statement differs between calls. The first call closes a
  // dataset that was not open yet, which must do no harm.
  auto openOn = [&](int key) {
    joined.Close();
    joined.CommandText = QStringLiteral("SELECT R.AD, F.DEPT FROM REZKISI R LEFT JOIN FOLYOISL F ON F.RECID = "
                                        "R.REZKISIID WHERE R.REZKISIID=%1")
                             .arg(key);
    joined.Open();
  };
  openOn(10);
  EXPECT_FALSE(joined.FieldByName("AD")->ReadOnly);
  EXPECT_TRUE(joined.FieldByName("DEPT")->ReadOnly);
  openOn(11);
  EXPECT_FALSE(joined.FieldByName("AD")->ReadOnly);
  EXPECT_TRUE(joined.FieldByName("DEPT")->ReadOnly);
  // The same text written to the other table: the other column is the one written.
  joined.eTableName = "FOLYOISL";
  openOn(11);
  EXPECT_TRUE(joined.FieldByName("AD")->ReadOnly);
  EXPECT_FALSE(joined.FieldByName("DEPT")->ReadOnly);
  // With the name empty, the written table is again taken from the statement, so the read-only
  // marks must swap back although the columns are the same.
  joined.eTableName.clear();
  openOn(10);
  EXPECT_FALSE(joined.FieldByName("AD")->ReadOnly);
  EXPECT_TRUE(joined.FieldByName("DEPT")->ReadOnly);
}

TEST_F(DDSetPost, CloneRefreshAndReopenOnTheSameRow) {
  TDDSet ds;
  open(ds, "REZKISI", "REZKISIID");
  ds.Locate("REZKISIID", 11);
  // Clone begins a new row and copies the current one into it, except for the key, which is drawn
  // anew so that the post does not collide with row 11.
  ASSERT_TRUE(ds.Clone());
  EXPECT_EQ(ds.state(), TDDSet::dsInsert);
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 14);  // drawn twice: 13 by the new row, 14 here
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Ayşe");
  EXPECT_EQ(ds.FieldByName("KTIPI")->AsString(), "B");
  ds.Post();
  EXPECT_EQ(value("SELECT SOYAD FROM REZKISI WHERE REZKISIID=14").toString(), "Demir");

  ds.Locate("REZKISIID", 12);
  // Changed behind the dataset's back, so it shows the old name until RefreshRecord reads this one
  // row again by its key.
  exec("UPDATE REZKISI SET AD='Başka' WHERE REZKISIID=12");
  ds.RefreshRecord();
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Başka");
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 12);

  // Key 1 sorts before all others and shifts each row down by one. Returning to the old position
  // would land on the wrong row, so the refresh must find row 12 by its key.
  exec("INSERT INTO REZKISI (REZKISIID,AD) VALUES (1,'Önce')");
  int resets = 0;
  QObject::connect(&ds, &TDDSet::reset, [&] { ++resets; });
  ds.RefreshWithoutBlink();
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 12);
  EXPECT_EQ(ds.RecordCount(), 5);
  EXPECT_EQ(resets, 1);  // one repaint for the close, the open and the move back

  exec("DELETE FROM REZKISI WHERE REZKISIID=12");
  // The row is gone, so reading it again by its key finds nothing, and this is reported as an
  // error.
  EXPECT_THROW(ds.RefreshRecord(), EError);
}

// A key drawn when the new row began, taken before the row is written by a row that another
// program (a stock sqlite3, not knowing the counter) inserted in between: the insert takes a
// key past the table's largest, once, and the other program's rows stay as it wrote them.
// A duplicate of another column draws nothing more and reaches the caller.
TEST_F(DDSetPost, AKeyAnotherProgramTookAfterTheDrawIsDrawnAgainPastTheLargest) {
  exec("CREATE TABLE KASAHAR (KASAHARID INTEGER PRIMARY KEY, ACIKLAMA TEXT, KOD TEXT UNIQUE)");
  exec("INSERT INTO KASAHAR VALUES (1,'ilk','A'),(2,'iki','B')");
  // Runs the sqlite3 command line tool, which must be on the path, as a separate process that
  // knows nothing of the counter. An ASSERT that fails in here leaves just the lambda and the test
  // goes on, with the failure recorded.
  auto otherProgram = [&](const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {home.companyDb(), sql});
    ASSERT_TRUE(p.waitForFinished(15000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  };
  TDDSet ds;
  open(ds, "KASAHAR", "KASAHARID");
  // Begun by a new row and by a copy, each drawing its key outside any transaction.
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy" : "new row");
    if (copy) {
      ds.First();
      ASSERT_TRUE(ds.Clone());
    } else {
      ds.Append();
    }
    const int drawn = ds.FieldByName("KASAHARID")->AsInteger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KASAHAR WHERE KASAHARID=%1").arg(drawn)), 0);
    // The other program's rows take the next rowids: the drawn key and the one after.
    otherProgram(QStringLiteral("INSERT INTO KASAHAR (KASAHARID, ACIKLAMA) VALUES (%1, 'baska');"
                                "INSERT INTO KASAHAR (ACIKLAMA) VALUES ('baska');")
                     .arg(drawn));
    const int largest = value("SELECT MAX(KASAHARID) FROM KASAHAR").toInt();
    const QString ours = copy ? QStringLiteral("kopyamiz") : QStringLiteral("bizim");
    ds.FieldByName("ACIKLAMA")->SetAsString(ours);
    // The copy carries the code A of row 1, and KOD is unique, so it needs a code of its own.
    // Otherwise the post would fail for a reason other than the key.
    ds.FieldByName("KOD")->SetAsString(copy ? "K2" : "K1");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("KASAHARID")->AsInteger(), largest + 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ACIKLAMA FROM KASAHAR WHERE KASAHARID=%1").arg(largest + 1)).toString(), ours);
    EXPECT_EQ(value(QStringLiteral("SELECT ACIKLAMA FROM KASAHAR WHERE KASAHARID=%1").arg(drawn)).toString(), "baska");
    // The counter has moved past the key just used, so the next draw does not run into the other
    // program's rows again.
    EXPECT_EQ(value("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='KASAHAR'").toInt(), largest + 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KASAHAR WHERE ACIKLAMA='" + ours + "'"), 1);
  }
  // Two rows at the start, then two from the other program and one of ours in each of the two
  // passes, which makes eight.
  EXPECT_EQ(count("SELECT COUNT(*) FROM KASAHAR"), 2 + 2 * 3);
  // The row shows its key, and a change of it finds it there.
  ds.Edit();
  ds.FieldByName("ACIKLAMA")->SetAsString("yeniden");
  ds.Post();
  EXPECT_EQ(value("SELECT COUNT(*) FROM KASAHAR WHERE ACIKLAMA='yeniden'").toInt(), 1);

  ds.Append();
  // Read after Append, so the key of this row is already counted. The failed post must leave the
  // number alone, which shows that the error on KOD was not taken for a key collision.
  const int sirano = value("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='KASAHAR'").toInt();
  ds.FieldByName("KOD")->SetAsString("A");
  EXPECT_THROW(ds.Post(), EError);
  EXPECT_EQ(value("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='KASAHAR'").toInt(), sirano);
  // The row stays open for correction after the error, so it needs a Cancel to get rid of it.
  EXPECT_EQ(ds.state(), TDDSet::dsInsert);
  ds.Cancel();
  EXPECT_EQ(count("SELECT COUNT(*) FROM KASAHAR"), 8);
}

// Compares the generated statements as text, without a database, so the SQL Server forms are
// covered where no server is at hand. Values appear as question marks, and the order of the
// columns fixes the order in which they must be bound.
TEST(DDSetSqlText, StatementsForSqlServerAndSqlite) {
  const SqlServerDialect ss;
  const SqliteDialect lite;
  EXPECT_EQ(DDSetSql::Insert(ss, "[LOG]", {"USER", "TABLE"}), "INSERT INTO [LOG] ([USER],[TABLE]) VALUES (?,?)");
  EXPECT_EQ(DDSetSql::Insert(lite, "\"LOG\"", {"USER"}), "INSERT INTO \"LOG\" (\"USER\") VALUES (?)");
  // An insert with empty column and value lists is not valid SQL, so a row without given values
  // needs this form.
  EXPECT_EQ(DDSetSql::Insert(ss, "[T]", {}), "INSERT INTO [T] DEFAULT VALUES");
  // The second list says which key values are NULL. Those become IS NULL, as a comparison with =
  // would not match them, and they take no bind. A closing bracket inside a name is doubled.
  const QString where = DDSetSql::Where(ss, {"KOD", "SUBE]X"}, {false, true});
  EXPECT_EQ(where, "[KOD] = ? AND [SUBE]]X] IS NULL");
  EXPECT_EQ(DDSetSql::Update(ss, "[T]", {"ADI", "TABLE"}, where),
            "UPDATE [T] SET [ADI] = ?,[TABLE] = ? WHERE [KOD] = ? AND [SUBE]]X] IS NULL");
  EXPECT_EQ(DDSetSql::Delete("[T]", "[ID] = ?"), "DELETE FROM [T] WHERE [ID] = ?");
  // The written columns must still hold what was read: NULL-safe on both engines.
  EXPECT_EQ(DDSetSql::Update(ss, "[T]", {"ADI"}, DDSetSql::Where(ss, {"KOD"}, {false}) + " AND " +
                                                     DDSetSql::Matches(ss, {"ADI", "TABLE"})),
            "UPDATE [T] SET [ADI] = ? WHERE [KOD] = ? AND ([ADI] = ? OR ([ADI] IS NULL AND ? IS NULL)) "
            "AND ([TABLE] = ? OR ([TABLE] IS NULL AND ? IS NULL))");
  // The SQL Server form names each old value twice, so the two columns above need four binds after
  // those for the new value and the key. SQLite's IS treats two NULLs as equal and needs one per
  // column.
  EXPECT_EQ(DDSetSql::MatchBinds(ss), 2);
  EXPECT_EQ(DDSetSql::Delete("[T]", DDSetSql::Where(ss, {"ID"}, {false}) + " AND " + DDSetSql::Matches(ss, {"ADI"})),
            "DELETE FROM [T] WHERE [ID] = ? AND ([ADI] = ? OR ([ADI] IS NULL AND ? IS NULL))");
  EXPECT_EQ(DDSetSql::Matches(lite, {"ADI", "TABLE"}), "\"ADI\" IS ? AND \"TABLE\" IS ?");
  EXPECT_EQ(DDSetSql::MatchBinds(lite), 1);
  // A key the server makes comes back from the same batch, not from a trigger's insert.
  EXPECT_EQ(DDSetSql::InsertIdentity(ss, "[LOG]", {"USER"}), "INSERT INTO [LOG] ([USER]) VALUES (?); SELECT SCOPE_IDENTITY()");
  // The SQLite text is the same as that of a plain insert, so the new key does not come back as a
  // result of this statement.
  EXPECT_EQ(DDSetSql::InsertIdentity(lite, "\"LOG\"", {"USER"}), "INSERT INTO \"LOG\" (\"USER\") VALUES (?)");
  // The table name is bound twice here, once for OBJECT_ID and once for the filter on TABLE_name.
  EXPECT_EQ(DDSetSql::DefaultsQuery(),
            "SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, NUMERIC_PRECISION_RADIX, "
            "NUMERIC_SCALE, COLUMNPROPERTY(OBJECT_ID(?), COLUMN_NAME, 'IsComputed') AS ISCOMPUTED "
            "FROM INFORMATION_SCHEMA.columns WHERE TABLE_name = ?");
}

}  // namespace
