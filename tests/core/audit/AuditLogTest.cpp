// The change log: LogYaz rows, rows inside the caller's transaction, masking of secrets,
// money values compared exactly, and the view LOGLISTESI with its version gate.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "core/audit/AuditLog.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// Exercises the change log on a temporary SQLite company database: rows go in through a data
// module or its raw connection and are read back by database path, so the checks see what the file
// holds. The single-value helper takes the row with the highest LOGID, so a test must look at a
// row before writing another. Cutting, masking and comparing of values are tested as plain
// functions without a database. The view tests run DataModuleCreate as a program start, with
// ResetProgramState before each further start, and steer it through gate rows in CONFIG.
QVariant logValue(const TempHome& h, const char* column, const char* where = "1=1") {
  return SqlValue(h.companyDb(), QStringLiteral("SELECT %1 FROM LOG WHERE %2 ORDER BY LOGID DESC LIMIT 1")
                                     .arg(QString::fromLatin1(column), QString::fromLatin1(where)));
}

int logRows(const TempHome& h) { return SqlCount(h.companyDb(), "SELECT COUNT(*) FROM LOG"); }

TEST(AuditLogRow, LogYazWritesTheEventRow) {
  TempHome home;
  TFSDM sdm;
  sdm.User = QStringLiteral("KASIYER");
  // The text carries both kinds of quote on purpose; the stored DEGISIKLIK below has them removed,
  // not doubled or escaped.
  LogYaz(QStringLiteral("PTARIH"), QStringLiteral("42"), QStringLiteral("SETPROGDATE"),
         QStringLiteral("Tarih 'eski' -> \"yeni\""));
  // The count covers the whole table, so it also shows that building the data module alone logs
  // nothing.
  ASSERT_EQ(logRows(home), 1);
  EXPECT_EQ(logValue(home, "[TABLE]").toString(), "PTARIH");
  EXPECT_EQ(logValue(home, "KAYITNO").toString(), "42");
  EXPECT_EQ(logValue(home, "ISLEM").toString(), "SETPROGDATE");
  EXPECT_EQ(logValue(home, "DEGISIKLIK").toString(), "Tarih eski -> yeni");
  EXPECT_EQ(logValue(home, "[USER]").toString(), LogKullanicisi(QStringLiteral("KASIYER"), BilgisayarAdi()));
  // TARIH holds only the day, with a midnight time part; the clock time goes to SAAT.
  EXPECT_EQ(logValue(home, "TARIH").toString(), QDate::currentDate().toString("yyyy-MM-dd") + " 00:00:00");
  const QString saat = logValue(home, "SAAT").toString();
  EXPECT_FALSE(saat.isEmpty());
  EXPECT_LE(saat.size(), 11);
  // An event row leaves ICERIK1 NULL rather than storing an empty text.
  EXPECT_TRUE(logValue(home, "ICERIK1").isNull());
}

TEST(AuditLogRow, TextsAreCutToTheirLimits) {
  const LogSatiri r = LogYazSatiri(QStringLiteral("T"), QStringLiteral("1"), QString(30, QLatin1Char('O')),
                                   QString(150, QLatin1Char('d')) + QStringLiteral("'\""), QStringLiteral("U"),
                                   QStringLiteral("C"));
  // The 30 letters are cut to 25, while the 152 characters of the change text end up as 100.
  EXPECT_EQ(r.Islem, QString(25, QLatin1Char('O')));
  EXPECT_EQ(r.Degisiklik, QString(100, QLatin1Char('d')));
  // User and computer are each cut to 15 characters before they are joined, so a long user name
  // cannot push out the computer: A to T becomes A to O, followed by (KASA1).
  EXPECT_EQ(LogKullanicisi(QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("KASA1")),
            QStringLiteral("ABCDEFGHIJKLMNO(KASA1)"));
  EXPECT_EQ(LogKullanicisi(QStringLiteral("U"), QStringLiteral("RESEPSIYON-BILGISAYARI")),
            QStringLiteral("U(RESEPSIYON-BILG)"));
}

TEST(AuditLogRow, LongDatasetRowIsCutToTheColumnsNotRejected) {
  TempHome home;
  TFSDM sdm;
  // The row is filled by hand and so skips the cutting done by LogYazSatiri; the limits checked
  // here are those LogSatiriYaz applies itself.
  LogSatiri r;
  r.Tarih = QDate(2024, 2, 29);
  r.Saat = QStringLiteral("10:11:12");
  r.Kullanici = QString(60, QLatin1Char('u'));
  r.Islem = QStringLiteral("YENILE");
  r.Tablo = QString(70, QLatin1Char('t'));
  r.KayitNo = QStringLiteral("7");
  r.Degisiklik = QString(120, QLatin1Char('d'));
  r.Icerik1 = QStringLiteral("ADI         : eski\t--> yeni\r");
  // Set so that ICERIK1 is written with the row.
  r.IcerikYaz = true;
  LogSatiriYaz(*sdm.DB, r);
  EXPECT_EQ(logValue(home, "length([USER])").toInt(), 50);
  EXPECT_EQ(logValue(home, "length([TABLE])").toInt(), 50);
  EXPECT_EQ(logValue(home, "length(DEGISIKLIK)").toInt(), 100);
  // The content text must come back unchanged, with its run of spaces, tab and carriage return,
  // because it is compared whole.
  EXPECT_EQ(logValue(home, "ICERIK1").toString(), r.Icerik1);
  EXPECT_EQ(logValue(home, "TARIH").toString(), "2024-02-29 00:00:00");
}

TEST(AuditLogTransaction, RowExistsExactlyWhenTheChangeDoes) {
  TempHome home;
  TFSDM sdm;
  // The change and its log row must go through this one connection; a row written on another would
  // not follow the rollback.
  TNorvaneDB& db = *sdm.DB;
  SqlExec(home.companyDb(), "CREATE TABLE KART (KARTID INTEGER PRIMARY KEY, ADI TEXT)");
  SqlExec(home.companyDb(), "INSERT INTO KART VALUES (1, 'eski')");

  db.BeginTrans();
  db.Exec(QStringLiteral("UPDATE KART SET ADI='yeni' WHERE KARTID=1"));
  LogYaz(db, QStringLiteral("KART"), QStringLiteral("1"), QStringLiteral("YENILE"), QStringLiteral("ADI:eski->yeni"));
  db.RollbackTrans();
  // The rollback takes back the log row together with the update, so the log never tells of a
  // change that did not happen.
  EXPECT_EQ(logRows(home), 0);
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT ADI FROM KART").toString(), "eski");

  db.BeginTrans();
  db.Exec(QStringLiteral("UPDATE KART SET ADI='yeni' WHERE KARTID=1"));
  LogYaz(db, QStringLiteral("KART"), QStringLiteral("1"), QStringLiteral("YENILE"), QStringLiteral("ADI:eski->yeni"));
  db.CommitTrans();
  // Exactly one row also proves that the rolled back attempt did not come back with this commit.
  EXPECT_EQ(logRows(home), 1);
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT ADI FROM KART").toString(), "yeni");
}

TEST(AuditLogTransaction, FailedRowRaisesOnTheCallersConnection) {
  TempHome home;
  TFSDM sdm;
  // Without the table each insert fails, which lets the two forms of LogYaz be compared on the
  // same error.
  SqlExec(home.companyDb(), "DROP TABLE LOG");
  ScriptedDialogHost host;
  // The form that takes a connection throws and shows no dialog, so a caller inside a transaction
  // can still roll back its own change.
  EXPECT_THROW(LogYaz(*sdm.DB, QStringLiteral("KART"), QStringLiteral("1"), QStringLiteral("SIL"), QStringLiteral("BD")),
               EError);
  EXPECT_TRUE(host.texts().isEmpty());
  // The event form reports and goes on.
  LogYaz(QStringLiteral("KART"), QStringLiteral("1"), QStringLiteral("SIL"), QStringLiteral("BD"));
  // The form without a connection swallows the error after one dialog, whose text includes the
  // failed statement.
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains(QStringLiteral("(INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,"
                                                      "DEGISIKLIK) VALUES  (")))
      << host.texts()[0].toStdString();
}

TEST(AuditLogSecrets, PasswordColumnsAndSettingsAreMasked) {
  struct Case {
    const char* column;
    const char* value;
    const char* configKey;
    const char* shown;
  };
  // Column names match in any letter case and with Turkish letters, as Sifre and ŞİFRE show. A
  // VALUESTR is judged by the name of its setting, so the same column is masked for "SMS Şifresi"
  // and shown for "TL Kodu". The KEYNAME column stays readable even when it names a secret, and an
  // empty secret stays empty, so the log still tells that none was set.
  const Case cases[] = {
      {"SIFRESI", "gizli1", "", "*****"},
      {"Sifre", "gizli1", "", "*****"},
      {"ŞİFRE", "gizli1", "", "*****"},
      {"USERPASSWORD", "gizli1", "", "*****"},
      {"DB_PWD", "gizli1", "", "*****"},
      {"SIFRESI", "", "", ""},
      {"ADI", "Ayşe", "", "Ayşe"},
      {"VALUESTR", "s3cret", "SMS Şifresi", "*****"},
      {"VALUESTR", "s3cret", "Mail Password", "*****"},
      {"VALUESTR", "TL", "TL Kodu", "TL"},
      {"KEYNAME", "SMS Şifresi", "SMS Şifresi", "SMS Şifresi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(LogDegerMaskele(QString::fromUtf8(c.column), QString::fromUtf8(c.value), QString::fromUtf8(c.configKey)),
              QString::fromUtf8(c.shown));
  }
  EXPECT_TRUE(GizliAyar(QStringLiteral("Operasyon Sifresi")));
  EXPECT_FALSE(GizliAlan(QStringLiteral("TUTAR")));
}

TEST(AuditLogValues, MoneyChangesAreComparedByValue) {
  struct Case {
    QVariant before;
    QVariant after;
    bool numeric;
    bool changed;
  };
  // One number among the two values is enough for a numeric comparison: "12.50" equals 12.5 with
  // the flag off. Two texts are compared as numbers only with the flag on, where "-0.00" equals
  // "0" but 1000.01 and 1000.10 differ. NULL against 0 counts as a change, NULL against NULL does
  // not.
  const Case cases[] = {
      {QStringLiteral("12.50"), 12.5, false, false},
      {QStringLiteral("12.50"), 12.75, false, true},
      {0.1, QStringLiteral("0.10"), false, false},
      {QStringLiteral("12.50"), QStringLiteral("12.5"), true, false},
      {QStringLiteral("-0.00"), QStringLiteral("0"), true, false},
      {QStringLiteral("1000.01"), QStringLiteral("1000.10"), true, true},
      {QVariant(), 0, false, true},
      {QVariant(), QVariant(), false, false},
      // A text column keeps its own spelling: "007" is not "7".
      {QStringLiteral("007"), QStringLiteral("7"), false, true},
      {QStringLiteral("abc"), QStringLiteral("abc"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.before.toString() + " -> " + c.after.toString()).toStdString());
    EXPECT_EQ(LogDegerDegisti(c.before, c.after, c.numeric), c.changed);
  }
  // The text form of a number carries no padding zeros, and NULL becomes an empty text.
  EXPECT_EQ(LogDegerMetni(12.5), "12.5");
  EXPECT_EQ(LogDegerMetni(QVariant()), "");
}

TEST(AuditLogValues, MoneyReadFromTheDatabaseIsCompared) {
  TempHome home;
  TFSDM sdm;
  SqlExec(home.companyDb(), "CREATE TABLE ODEME (ODEMEID INTEGER, TUTAR NUMERIC)");
  SqlExec(home.companyDb(), "INSERT INTO ODEME VALUES (1, 12.5)");
  QSqlQuery q = sdm.DB->Exec(QStringLiteral("SELECT TUTAR FROM ODEME"));
  ASSERT_TRUE(q.next());
  // SQLite hands the NUMERIC value back as a number, while an edited amount may arrive as text
  // such as "12.50"; the two must not be logged as a change.
  const QVariant stored = q.value(0);
  EXPECT_FALSE(LogDegerDegisti(stored, QStringLiteral("12.50"), true));
  EXPECT_TRUE(LogDegerDegisti(stored, QStringLiteral("12.51"), true));
  EXPECT_TRUE(LogDegerDegisti(stored, 13, true));
}

TEST(AuditLogView, ReadableOnSqliteAfterStart) {
  TempHome home;
  SqlExec(home.companyDb(), "DROP TABLE LOG");  // an old database without the log table
  {
    TFSDM sdm;
    // This start has to come before LogYaz: it makes the missing LOG table and the view over it.
    sdm.DataModuleCreate();
    sdm.User = QStringLiteral("ADMIN");
    LogYaz(QStringLiteral("KART"), QStringLiteral("5"), QStringLiteral("SIL"), QStringLiteral("BD"));
  }
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT ISLEM FROM LOGLISTESI WHERE TABLOADI='KART'").toString(), "SIL");
  // Only the beginning is compared, since the computer name after the bracket differs from machine
  // to machine.
  EXPECT_TRUE(SqlValue(home.companyDb(), "SELECT KULLANICI FROM LOGLISTESI WHERE TABLOADI='KART'")
                  .toString()
                  .startsWith("ADMIN("));
  // The gate row is what later starts look at to decide whether the view still has to be made.
  EXPECT_EQ(SqlValue(home.companyDb(),
                     "SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Guncelleme' AND KEYNAME='LOGLISTESI 4 Olusturuldu'")
                .toString(),
            "1");
}

TEST(AuditLogView, DeletedGateRowRecreatesTheViewAtNextStart) {
  TempHome home;
  { TFSDM sdm; sdm.DataModuleCreate(); }
  SqlExec(home.companyDb(), "DROP VIEW LOGLISTESI");
  // With the gate still set nothing is touched.
  {
    ResetProgramState();
    TFSDM sdm;
    sdm.DataModuleCreate();
  }
  // Zero shows that the start trusts the gate row and does not check whether the view is really
  // there.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM sqlite_master WHERE name='LOGLISTESI'"), 0);
  SqlExec(home.companyDb(), "DELETE FROM CONFIG WHERE KEYNAME='LOGLISTESI 4 Olusturuldu'");
  {
    ResetProgramState();
    TFSDM sdm;
    sdm.DataModuleCreate();
  }
  // Removing the gate row is therefore the way to have the view built again.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM sqlite_master WHERE type='view' AND name='LOGLISTESI'"), 1);
}

// The newest-first list and a record's history read the log through its two indexes; each is
// made once, and made again only when its gate row goes. A program without our extensions
// (a stock SQLite) still writes, changes and deletes LOG rows beside them.
TEST(AuditLogView, IndexesServeTheListAndTheHistoryAndLeaveTheLogWritableByStockSqlite) {
  TempHome home;
  auto plan = [](TFSDM& sdm, const QString& sql) {
    QSqlQuery q = sdm.DB->Exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    // Column 3 of EXPLAIN QUERY PLAN is the readable detail, which names the index used.
    QString out;
    while (q.next()) out += q.value(3).toString() + QLatin1Char('\n');
    return out;
  };
  auto count = [&home](const char* name) {
    return SqlCount(home.companyDb(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name='%1'")
                                          .arg(QLatin1String(name)));
  };
  {
    TFSDM sdm;
    sdm.DataModuleCreate();
    const QString list = plan(sdm, "SELECT * FROM LOGLISTESI ORDER BY TARIH DESC,SAAT DESC,LOGID DESC LIMIT 50");
    EXPECT_TRUE(list.contains("IX_LOG_TARIH_SAAT")) << list.toStdString();
    // SQLite reports a temporary B-tree when it must sort. Its absence means rows come out of the
    // index in order, so LIMIT 50 can stop early instead of reading the whole log.
    EXPECT_FALSE(list.contains("TEMP B-TREE")) << list.toStdString();
    const QString history = plan(sdm, "SELECT * FROM LOGLISTESI WHERE KAYITNO='5' AND [TABLOADI]='KART'");
    EXPECT_TRUE(history.contains("IX_LOG_KAYITNO_TABLE")) << history.toStdString();
  }
  // Another program on a stock SQLite, without the Turkish collation.
  {
    // A plain QSQLITE connection has no custom collation registered, and SQLite refuses to
    // maintain an index that needs an unknown one. The writes below thus succeed only while the
    // indexes do without it.
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stok"));
    c.setDatabaseName(home.companyDb());
    ASSERT_TRUE(c.open());
    QSqlQuery q(c);
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK) "
                                         "VALUES (?,?,?,?,?,?,?)")));
    // The values are bound by position and must keep the order of the column list. The year 2099
    // puts these rows ahead of those dated today.
    for (const QVariant& v : {QVariant("2099-03-15 00:00:00"), QVariant("09:00:00"), QVariant("DIGER"), QVariant("SIL"),
                              QVariant("KART"), QVariant("5"), QVariant("BD")})
      q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // (Its statements cannot compare the Turkish-collated columns themselves.)
    EXPECT_TRUE(q.exec(QStringLiteral("UPDATE LOG SET KAYITNO='6', SAAT='09:00:01' WHERE LOGID=(SELECT MAX(LOGID) FROM LOG)")))
        << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO) "
                                      "VALUES ('2099-03-15 00:00:00','10:00:00','DIGER','SIL','kart','6')")))
        << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec(QStringLiteral("DELETE FROM LOG WHERE LOGID=1"))) << q.lastError().text().toStdString();
    // The query is finished, and both objects leave their scope, before removeDatabase, because Qt
    // warns about a connection still in use.
    q.finish();
    c.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("stok"));
  // The indexes the stock connection kept are sound; the history finds both rows, the table
  // name in either case.
  EXPECT_EQ(SqlValue(home.companyDb(), "PRAGMA integrity_check").toString(), "ok");
  // The two rows are the updated one, moved from record 5 to 6, and the one inserted with 'kart'
  // in small letters.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LOGLISTESI WHERE KAYITNO='6' AND [TABLOADI]='KART'"), 2);
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT SAAT FROM LOGLISTESI ORDER BY TARIH DESC,SAAT DESC LIMIT 1").toString(),
            "10:00:00");

  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Guncelleme' AND KEYNAME IN "
                                       "('IX_LOG_TARIH_SAAT 1 Olusturuldu','IX_LOG_KAYITNO_TABLE 1 Olusturuldu') "
                                       "AND VALUESTR='1'"),
            2);
  SqlExec(home.companyDb(), "DROP INDEX IX_LOG_TARIH_SAAT");
  {
    ResetProgramState();
    TFSDM sdm;
    sdm.DataModuleCreate();
  }
  // The missing index is not noticed, just as with the view.
  EXPECT_EQ(count("IX_LOG_TARIH_SAAT"), 0);  // the gate is closed
  SqlExec(home.companyDb(), "DELETE FROM CONFIG WHERE KEYNAME='IX_LOG_TARIH_SAAT 1 Olusturuldu'");
  {
    ResetProgramState();
    TFSDM sdm;
    sdm.DataModuleCreate();
  }
  EXPECT_EQ(count("IX_LOG_TARIH_SAAT"), 1);
  // The other index kept its gate row and still exists once, so the two gates work independently.
  EXPECT_EQ(count("IX_LOG_KAYITNO_TABLE"), 1);
  // Starts in between (the collation upgrade looks at every index) leave them writable.
  {
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stok2"));
    c.setDatabaseName(home.companyDb());
    ASSERT_TRUE(c.open());
    QSqlQuery q(c);
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,KAYITNO,[TABLE]) VALUES ('2099-03-16 00:00:00','08:00:00','7','KART')")))
        << q.lastError().text().toStdString();
    q.finish();
    c.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("stok2"));
}

// Checks only the text for SQL Server, so no server is needed. USER and TABLE are reserved words
// there, hence the brackets and the aliases the other queries use; the outer spaces belong to the
// expected text.
TEST(AuditLogView, SqlServerBody) {
  SqlServerDialect ss;
  EXPECT_EQ(LogListesiGovdesi(ss),
            QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,KAYITNO,"
                           "DEGISIKLIK FROM [LOG] WITH(NOLOCK) "));
}

}  // namespace
