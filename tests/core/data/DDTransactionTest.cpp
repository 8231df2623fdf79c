// Cached updates of several datasets written together by TDDTransaction: one server
// transaction, change-log rows with the changes, everything pending again after a failure.
#include <gtest/gtest.h>

#include <QProcess>

#include "core/data/DDSet.h"
#include "core/data/DDTransaction.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

class DDTransactionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    exec("INSERT INTO REZKISI (REZKISIID,KNO,AD,SOYAD,KTIPI) VALUES (10,1,'Ali','Yılmaz','A'),"
         "(11,1,'Ayşe','Demir','B'),(12,2,'Can','Öz','A')");
    exec("INSERT INTO FOLYOISL (FOLYOISLID,FOLYONO,ILKKNO,KISINO,RECID,DEPT,BORC) VALUES "
         "(1,0,0,0,10,'90',-150),(2,0,0,0,11,'07',12.75)");
    tr.SetCachedUpdates(true);
    guests.setObjectName("tREZKISI");
    guests.eTableName = "REZKISI";
    guests.eOrder = "REZKISIID";
    guests.SeteTransaction(&tr);
    folio.setObjectName("tFOLYOISL");
    folio.eTableName = "FOLYOISL";
    folio.eOrder = "FOLYOISLID";
    folio.SeteTransaction(&tr);
    tr.Open();
  }

  void exec(const char* sql) { SqlExec(home.companyDb(), QString::fromUtf8(sql)); }
  QVariant value(const char* sql) { return SqlValue(home.companyDb(), QString::fromUtf8(sql)); }
  int count(const char* sql) { return SqlCount(home.companyDb(), QString::fromUtf8(sql)); }

  // A guest renamed, a guest added, a folio row changed and one deleted.
  void makeChanges() {
    guests.Locate("REZKISIID", 11);
    guests.Edit();
    guests.FieldByName("AD")->SetAsString("Veli");
    guests.Post();
    guests.Append();
    guests.FieldByName("AD")->SetAsString("Yeni");
    guests.Post();
    folio.First();
    folio.Edit();
    folio.FieldByName("BORC")->SetAsString("-200.50");
    folio.Post();
    folio.Next();
    folio.Delete();
  }

  void expectServerUnchanged() {
    EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Ayşe");
    EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI"), 3);
    EXPECT_EQ(value("SELECT BORC FROM FOLYOISL WHERE FOLYOISLID=1").toDouble(), -150);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 0);
  }

  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  TDDTransaction tr;
  TDDSet guests, folio;
};

TEST_F(DDTransactionFixture, MembershipAndLockTypes) {
  EXPECT_EQ(tr.DatasetCount(), 2);
  EXPECT_EQ(guests.LockType, ltBatchOptimistic);
  EXPECT_EQ(tr.FindDataSet("tFOLYOISL"), &folio);
  EXPECT_EQ(tr.FindDataSet("tfolyoisl"), nullptr);

  TDDSet extra;
  tr.AddDataSet(&extra);
  EXPECT_EQ(extra.eTransaction(), &tr);  // it keeps the bookkeeping this list relies on
  EXPECT_EQ(tr.DatasetCount(), 3);
  tr.AddDataSet(&extra);
  EXPECT_EQ(tr.DatasetCount(), 3);
  extra.SeteTransaction(nullptr);
  EXPECT_EQ(tr.DatasetCount(), 2);
  EXPECT_EQ(extra.LockType, ltOptimistic);  // its posts are written directly again

  tr.SetCachedUpdates(false);
  EXPECT_EQ(guests.LockType, ltOptimistic);
  tr.SetCachedUpdates(true);
  EXPECT_EQ(folio.LockType, ltBatchOptimistic);

  {
    TDDTransaction shortLived;
    extra.SeteTransaction(&shortLived);
  }
  EXPECT_EQ(extra.eTransaction(), nullptr);  // no pointer to a transaction that is gone
}

TEST_F(DDTransactionFixture, PostWritesEveryChangeInOneTransactionWithItsLogRows) {
  FSDM->DB->eUserCode = "KASIYER";
  makeChanges();
  expectServerUnchanged();  // nothing written before the transaction posts
  EXPECT_TRUE(tr.HasChanges());
  int begins = 0;
  FSDM->DB->BeginTransComplete = [&](TNorvaneDB&) { ++begins; };
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Veli");
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=13").toString(), "Yeni");
  EXPECT_EQ(value("SELECT BORC FROM FOLYOISL WHERE FOLYOISLID=1").toString(), "-200.5");
  EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE ISLEM='YENILE' AND [TABLE]='REZKISI' AND KAYITNO='11'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE ISLEM='YENILE' AND [TABLE]='FOLYOISL' AND KAYITNO='1' "
                  "AND DEGISIKLIK LIKE 'BP : BORC:-150->-200.5 /%'"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE ISLEM='SIL' AND KAYITNO='2'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 3);
  EXPECT_FALSE(tr.HasChanges());
  EXPECT_TRUE(guests.FInsertedRecords.isEmpty());
  EXPECT_TRUE(folio.FModifiedFields.isEmpty());

  // The buffer now holds what the server has: throwing the batch away keeps it.
  guests.CancelBatch();
  guests.Locate("REZKISIID", 11);
  EXPECT_EQ(guests.FieldByName("AD")->AsString(), "Veli");
  EXPECT_EQ(guests.UpdateStatus(), usUnmodified);
  // A second post has nothing left to write.
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 3);
}

TEST_F(DDTransactionFixture, FailureHalfwayLeavesTheDatabaseUnchangedAndTheChangesPending) {
  FSDM->DB->eUserCode = "KASIYER";
  exec("CREATE TRIGGER folio_locked BEFORE DELETE ON FOLYOISL BEGIN SELECT RAISE(ABORT,'kilitli'); END");
  makeChanges();
  EXPECT_THROW(tr.Post(), EDatabaseError);  // the guests went first, then the folio failed
  expectServerUnchanged();
  EXPECT_FALSE(FSDM->DB->InTransaction());
  EXPECT_EQ(guests.FUpdatedRecords.size(), 1);
  EXPECT_EQ(guests.FInsertedRecords.size(), 1);
  EXPECT_EQ(folio.FDeletedRecords, QList<qint64>({2}));
  EXPECT_TRUE(guests.FUpdRecords.isEmpty());
  EXPECT_TRUE(tr.HasUncommittedChanges());

  // Once the cause is gone the same changes go through, each exactly once.
  exec("DROP TRIGGER folio_locked");
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Veli");
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI WHERE AD='Yeni'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 3);
}

// Grouped posting inside the caller's transaction: a savepoint; the changes are written
// only when the caller's commit is.
TEST_F(DDTransactionFixture, InsideTheCallersTransactionTheChangesWaitForItsCommit) {
  FSDM->DB->eUserCode = "KASIYER";
  TNorvaneDB& db = *FSDM->DB;
  struct Case {
    const char* name;
    bool callerCommits;
  };
  for (const Case c : {Case{"caller rolls back", false}, Case{"caller commits", true}}) {
    SCOPED_TRACE(c.name);
    makeChanges();
    db.BeginTrans();
    ASSERT_TRUE(tr.Post());
    EXPECT_TRUE(db.InTransaction());
    if (!c.callerCommits) {
      db.RollbackTrans();
      expectServerUnchanged();
      // Nothing of it was written: every change is pending for another post.
      EXPECT_TRUE(tr.HasUncommittedChanges());
      EXPECT_EQ(guests.FUpdatedRecords.size(), 1);
      EXPECT_EQ(guests.FInsertedRecords.size(), 1);
      EXPECT_EQ(folio.FDeletedRecords, QList<qint64>({2}));
      ASSERT_TRUE(tr.Post());  // on its own now
    } else {
      db.CommitTrans();
    }
    EXPECT_FALSE(tr.HasUncommittedChanges());
    EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Veli");
    EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI WHERE AD='Yeni'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 3);
    // Back to the start for the next case.
    exec("DELETE FROM LOG");
    exec("DELETE FROM REZKISI WHERE AD='Yeni'");
    exec("UPDATE REZKISI SET AD='Ayşe' WHERE REZKISIID=11");
    exec("DELETE FROM FOLYOISL");
    exec("INSERT INTO FOLYOISL (FOLYOISLID,FOLYONO,ILKKNO,KISINO,RECID,DEPT,BORC) VALUES "
         "(1,0,0,0,10,'90',-150),(2,0,0,0,11,'07',12.75)");
    tr.Close();
    tr.Open();
  }
}

TEST_F(DDTransactionFixture, AChangeMadeBeforeTheCallersCommitIsWrittenByTheNextPost) {
  TNorvaneDB& db = *FSDM->DB;
  guests.Locate("REZKISIID", 11);
  guests.Edit();
  guests.FieldByName("AD")->SetAsString("Veli");
  guests.Post();
  guests.Append();
  guests.FieldByName("AD")->SetAsString("Yeni");
  guests.Post();
  db.BeginTrans();
  ASSERT_TRUE(tr.Post());
  // Changed again while the caller's transaction is still open.
  guests.Locate("REZKISIID", 11);
  guests.Edit();
  guests.FieldByName("AD")->SetAsString("Veli2");
  guests.Post();
  ASSERT_TRUE(guests.Locate("AD", "Yeni"));
  guests.Delete();
  db.CommitTrans();
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Veli");
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI WHERE AD='Yeni'"), 1);
  ASSERT_TRUE(tr.HasUncommittedChanges());
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Veli2");
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI WHERE AD='Yeni'"), 0);
  EXPECT_FALSE(tr.HasUncommittedChanges());

  // Rolled back instead: the row deleted meanwhile never reached the server at all.
  guests.Append();
  guests.FieldByName("AD")->SetAsString("Yeni2");
  guests.Post();
  db.BeginTrans();
  ASSERT_TRUE(tr.Post());
  ASSERT_TRUE(guests.Locate("AD", "Yeni2"));
  guests.Delete();
  db.RollbackTrans();
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI WHERE AD='Yeni2'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI"), 3);
  EXPECT_FALSE(tr.HasUncommittedChanges());
  EXPECT_FALSE(guests.Locate("AD", "Yeni2"));
}

TEST_F(DDTransactionFixture, AFailureInsideTheCallersTransactionUndoesOnlyThePost) {
  FSDM->DB->eUserCode = "KASIYER";
  TNorvaneDB& db = *FSDM->DB;
  exec("CREATE TRIGGER folio_locked BEFORE DELETE ON FOLYOISL BEGIN SELECT RAISE(ABORT,'kilitli'); END");
  makeChanges();
  db.BeginTrans();
  db.Exec("UPDATE REZKISI SET SOYAD='Kaya' WHERE REZKISIID=12");  // the caller's own work
  EXPECT_THROW(tr.Post(), EDatabaseError);  // the guests were written, then the folio failed
  // The caller's transaction is still open and usable, with its own work and none of the post.
  ASSERT_TRUE(db.InTransaction());
  db.Exec("UPDATE REZKISI SET KTIPI='C' WHERE REZKISIID=12");
  db.CommitTrans();
  EXPECT_EQ(value("SELECT SOYAD || KTIPI FROM REZKISI WHERE REZKISIID=12").toString(), "KayaC");
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Ayşe");
  EXPECT_EQ(count("SELECT COUNT(*) FROM REZKISI"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 0);
  EXPECT_TRUE(tr.HasUncommittedChanges());
  exec("DROP TRIGGER folio_locked");
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Veli");
  EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 3);
}

TEST_F(DDTransactionFixture, CancelThrowsTheChangesAway) {
  makeChanges();
  ASSERT_TRUE(tr.Cancel());
  EXPECT_FALSE(tr.HasChanges());
  EXPECT_EQ(guests.RecordCount(), 3);
  guests.Locate("REZKISIID", 11);
  EXPECT_EQ(guests.FieldByName("AD")->AsString(), "Ayşe");
  EXPECT_EQ(folio.RecordCount(), 2);
  ASSERT_TRUE(tr.Post());
  expectServerUnchanged();
}

TEST_F(DDTransactionFixture, ReadOnlyRefusesChangesAndPostsNothing) {
  tr.ReadOnly = true;
  EXPECT_THROW(guests.Edit(), EAbort);
  EXPECT_THROW(guests.Insert(), EAbort);
  EXPECT_THROW(folio.Delete(), EAbort);
  EXPECT_FALSE(tr.Post());
  EXPECT_FALSE(tr.HasChanges());
  tr.ReadOnly = false;
}

TEST_F(DDTransactionFixture, RowsNeverWrittenAreNotDeletedOnTheServer) {
  // A new row given an existing key by hand, then deleted before the post: the server's
  // row of that key stays.
  guests.Append();
  guests.FieldByName("REZKISIID")->SetAsInteger(11);
  guests.Post();
  guests.Delete();
  EXPECT_EQ(guests.FDeletedRecords, QList<qint64>({11}));
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(value("SELECT AD FROM REZKISI WHERE REZKISIID=11").toString(), "Ayşe");
}

TEST_F(DDTransactionFixture, InsertsOfDefaultsAndIdentityKeys) {
  exec("CREATE TABLE VARSAYILAN (ADET INTEGER DEFAULT 5, ADI TEXT DEFAULT 'yok', FIYAT NUMERIC DEFAULT 1.5, "
       "AKTIF BIT DEFAULT 1)");
  TDDSet defaults;
  defaults.eTableName = "VARSAYILAN";
  defaults.eNotSetNumFZero = true;
  defaults.SeteTransaction(&tr);
  defaults.Open();
  defaults.Append();
  defaults.Post();  // nothing typed: no changed field at all
  EXPECT_TRUE(defaults.FModifiedFields.isEmpty());
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(count("SELECT COUNT(*) FROM VARSAYILAN WHERE ADET=5 AND ADI='yok' AND AKTIF=1"), 1);

  // With the table's defaults read at open, the new row shows them before it is posted.
  TDDSet shown;
  shown.eTableName = "VARSAYILAN";
  shown.eInitDefaultValues = true;
  shown.SeteTransaction(&tr);
  shown.Open();
  EXPECT_FALSE(shown.eInitDefaultValues);  // read once
  EXPECT_EQ(shown.FieldByName("ADI")->DefaultExpression, "yok");
  EXPECT_EQ(shown.FieldByName("AKTIF")->DefaultExpression, "True");
  shown.Append();
  EXPECT_EQ(shown.FieldByName("ADET")->AsInteger(), 5);
  EXPECT_EQ(shown.FieldByName("ADI")->AsString(), "yok");
  EXPECT_EQ(shown.FieldByName("FIYAT")->AsString(), "1.5");
  EXPECT_TRUE(shown.FieldByName("AKTIF")->AsBoolean());
  shown.FieldByName("ADI")->SetAsString("var");
  shown.Post();
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(count("SELECT COUNT(*) FROM VARSAYILAN WHERE ADET=5 AND ADI='var' AND FIYAT=1.5"), 1);

  // An identity key comes back into the row after the commit, so the row can be edited.
  TDDSet log;
  log.eTableName = "LOG";
  log.SeteTransaction(&tr);
  log.Open();
  log.Append();
  log.FieldByName("ISLEM")->SetAsString("DENEME");
  log.Post();
  ASSERT_TRUE(tr.Post());
  const int id = value("SELECT LOGID FROM LOG WHERE ISLEM='DENEME'").toInt();
  EXPECT_GT(id, 0);
  EXPECT_EQ(log.FieldByName("LOGID")->AsInteger(), id);
  log.Edit();
  log.FieldByName("ISLEM")->SetAsString("DENEME2");
  log.Post();
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(value("SELECT ISLEM FROM LOG WHERE LOGID=(SELECT MAX(LOGID) FROM LOG)").toString(), "DENEME2");
}

TEST(DDTransactionEmpty, PostWithoutDatasetsDoesNothing) {
  TDDTransaction tr;
  tr.SetCachedUpdates(true);
  EXPECT_TRUE(tr.Post());
  EXPECT_TRUE(tr.Cancel());
  EXPECT_FALSE(tr.HasChanges());
}

}  // namespace

// A client filter switched on before the dataset joined cannot be switched off later; a row
// the filter hides after its change, or an added row it never shows, is written all the same.
TEST(DDTransactionFiltered, RowsTheFilterHidesAreWrittenToo) {
  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
  SqlExec(home.companyDb(), "INSERT INTO REZKISI (REZKISIID,KNO,AD,SOYAD,KTIPI) VALUES (10,1,'Ali','Yılmaz','A'),"
                            "(11,1,'Ayşe','Demir','A')");
  TDDSet ds;
  ds.setObjectName("tREZKISI");
  ds.eTableName = "REZKISI";
  ds.eOrder = "REZKISIID";
  ds.SetFilterText("KTIPI = 'A'");
  ds.SetFiltered(true);
  TDDTransaction tr;
  tr.SetCachedUpdates(true);
  tr.AddDataSet(&ds);
  tr.Open();
  ASSERT_TRUE(ds.Locate("REZKISIID", 11));
  ds.Edit();
  ds.FieldByName("KTIPI")->SetAsString("B");
  ds.Post();
  ds.Append();
  ds.FieldByName("AD")->SetAsString("Yeni");
  ds.FieldByName("KTIPI")->SetAsString("C");
  ds.Post();
  ASSERT_TRUE(tr.Post());
  EXPECT_EQ(SqlValue(home.companyDb(), "SELECT KTIPI FROM REZKISI WHERE REZKISIID=11").toString(), "B");
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM REZKISI WHERE AD='Yeni' AND KTIPI='C'"), 1);
  EXPECT_FALSE(tr.HasUncommittedChanges());
}

namespace {
void otherProgram(const QString& db, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {db, sql});
  ASSERT_TRUE(p.waitForFinished(15000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
}  // namespace

// A kept new guest whose counter key another program (a stock sqlite3) took before the post:
// the post writes it under a key past the table's largest, its kept folio rows follow it, and
// the change-log row names the key written. The other program's row stays as it wrote it.
TEST_F(DDTransactionFixture, AKeptRowWhoseKeyWasTakenIsWrittenPastTheLargestWithItsDetails) {
  exec("CREATE TABLE KASA (KASAID INTEGER PRIMARY KEY, AD TEXT)");
  exec("CREATE TABLE KASAD (KASADID INTEGER PRIMARY KEY, KASAID INTEGER, TUTAR NUMERIC)");
  exec("INSERT INTO KASA VALUES (1,'ilk')");
  TDDTransaction t;
  t.SetCachedUpdates(true);
  TDDSet kasa, satir;
  kasa.setObjectName("tKASA");
  kasa.eTableName = "KASA";
  kasa.eOrder = "KASAID";
  kasa.SeteTransaction(&t);
  satir.setObjectName("tKASAD");
  satir.eTableName = "KASAD";
  satir.eOrder = "KASADID";
  satir.eMasterDetayFilter = "KASAID = :KASAID";
  satir.SetMasterSource(&kasa);
  satir.SeteTransaction(&t);
  t.Open();
  kasa.Append();
  const int drawn = kasa.FieldByName("KASAID")->AsInteger();
  kasa.FieldByName("AD")->SetAsString("Yeni");
  kasa.Post();
  satir.Append();
  satir.FieldByName("TUTAR")->SetAsString("-75");
  satir.Post();
  ASSERT_EQ(satir.FieldByName("KASAID")->AsInteger(), drawn);
  otherProgram(home.companyDb(), QStringLiteral("INSERT INTO KASA VALUES (%1,'baska')").arg(drawn));

  ASSERT_NO_THROW(t.Post());
  const QString db = home.companyDb();
  const int written = SqlValue(db, "SELECT KASAID FROM KASA WHERE AD='Yeni'").toInt();
  EXPECT_GT(written, drawn);
  EXPECT_EQ(SqlValue(db, QStringLiteral("SELECT AD FROM KASA WHERE KASAID=%1").arg(drawn)).toString(), "baska");
  EXPECT_EQ(SqlCount(db, QStringLiteral("SELECT COUNT(*) FROM KASAD WHERE TUTAR=-75 AND KASAID=%1").arg(written)), 1);
  EXPECT_EQ(SqlCount(db, QStringLiteral("SELECT COUNT(*) FROM KASAD WHERE KASAID=%1").arg(drawn)), 0);
  EXPECT_EQ(SqlCount(db, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE [TABLE]='KASA' AND KAYITNO='%1'").arg(drawn)), 0)
      << "the log names the key written";
  EXPECT_EQ(kasa.FieldByName("KASAID")->AsInteger(), written) << "the row shows its key";
  EXPECT_EQ(satir.FieldByName("KASAID")->AsInteger(), written);
}
