// Values kept as the engine returned them until they are read: every way into a row that
// was never read (a field, a grid cell, Locate, the client filter, old values, calculated
// fields, editing, deleting) sees dates, money and Booleans converted, and writes find the
// row by the stored forms. Posting without waste: a single insert inside the caller's
// transaction fails alone, and keys drawn by two desks never meet.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSet>
#include <array>

#include "core/counters/Counters.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/decimal/Para.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

class DDSetLazy : public ::testing::Test {
 protected:
  void SetUp() override {
    exec("CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, ACIKLAMA TEXT, TARIH DATETIME, "
         "TUTAR NUMERIC(18,2), IADE BIT)");
    exec("INSERT INTO HAREKET VALUES (1,'giriş','2024-03-01 09:15:00',12.5,0),"
         "(2,'yükleme','2024-03-02 00:00:00',100,1),(3,'iade','2024-03-03 18:45:30',-7.25,1),"
         "(4,'boş',NULL,NULL,NULL)");
  }
  void exec(const QString& sql) { SqlExec(home.companyDb(), sql); }
  QVariant value(const QString& sql) { return SqlValue(home.companyDb(), sql); }
  void open(TDDSet& ds) {
    ds.eTableName = QStringLiteral("HAREKET");
    ds.eOrder = QStringLiteral("HAREKETID");
    ds.Open();
  }

  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
};

const QDateTime kThird(QDate(2024, 3, 3), QTime(18, 45, 30));

TEST_F(DDSetLazy, RowsNeverReadGiveConvertedValuesEveryWayIn) {
  TDDSet ds;
  open(ds);
  const int tarih = ds.FieldByName("TARIH")->Index();
  const int tutar = ds.FieldByName("TUTAR")->Index();
  const int iade = ds.FieldByName("IADE")->Index();

  // A grid cell of a row the cursor never visited.
  const QVariant cell = ds.RowValue(2, tarih);
  EXPECT_EQ(cell.typeId(), QMetaType::QDateTime);
  EXPECT_EQ(cell.toDateTime(), kThird);
  EXPECT_TRUE(Para::isPara(ds.RowValue(2, tutar)));
  EXPECT_EQ(ds.RowValue(2, tutar).value<Para>(), Para::parse(u"-7.25").value());
  EXPECT_EQ(ds.RowValue(1, iade).typeId(), QMetaType::Bool);
  EXPECT_FALSE(ds.RowValue(3, tarih).isValid());  // NULL stays NULL

  // Locate by a date and by money on rows not read yet.
  TDDSet other;
  open(other);
  ASSERT_TRUE(other.Locate("TARIH", kThird));
  EXPECT_EQ(other.FieldByName("HAREKETID")->AsInteger(), 3);
  ASSERT_TRUE(other.Locate("TUTAR", QStringLiteral("100")));
  EXPECT_EQ(other.FieldByName("HAREKETID")->AsInteger(), 2);
  EXPECT_TRUE(other.FieldByName("IADE")->AsBoolean());
  EXPECT_EQ(other.FieldByName("TUTAR")->OldValue().value<Para>(), Para::parse(u"100").value());

  // The client filter compares converted values.
  TDDSet filtered;
  open(filtered);
  filtered.SetFilterText("TUTAR > 10 AND IADE = 1");
  filtered.SetFiltered(true);
  ASSERT_EQ(filtered.RecordCount(), 1);
  EXPECT_EQ(filtered.FieldByName("HAREKETID")->AsInteger(), 2);
  EXPECT_EQ(filtered.FieldByName("TARIH")->AsDateTime(), QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
}

TEST_F(DDSetLazy, CalculatedFieldsReadConvertedValues) {
  TDDSet ds;
  ds.eTableName = QStringLiteral("HAREKET");
  ds.eOrder = QStringLiteral("HAREKETID");
  for (const char* n : {"HAREKETID", "ACIKLAMA", "TARIH", "TUTAR", "IADE"}) {
    const QString name = QLatin1String(n);
    ds.AddField(name, name == "HAREKETID" ? ftInteger
                      : name == "TARIH"   ? ftDateTime
                      : name == "TUTAR"   ? ftBCD
                      : name == "IADE"    ? ftBoolean
                                          : ftWideString,
                name == "TUTAR" ? 2 : 0);
  }
  ds.AddField("GUN", ftInteger, 0, fkCalculated);
  QList<int> kinds;
  ds.OnCalcFields = [&kinds](TDDSet& d) {
    const QVariant v = d.FieldByName("TARIH")->Value();
    kinds << v.typeId();
    if (v.isValid()) d.FieldByName("GUN")->SetValue(v.toDateTime().date().day());
  };
  ds.Open();
  ds.Last();
  ds.Prior();
  EXPECT_EQ(ds.FieldByName("GUN")->AsInteger(), 3);
  for (int k : kinds) EXPECT_TRUE(k == QMetaType::QDateTime || k == QMetaType::UnknownType) << k;
}

TEST_F(DDSetLazy, EditsAndDeletesOfUnreadRowsFindTheirRowByTheStoredForms) {
  TDDSet ds;
  open(ds);
  // Straight to the last rows: nothing of them was read before the edit.
  ds.Last();
  ds.Prior();
  ds.Edit();
  ds.FieldByName("TARIH")->SetValue(QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
  ds.FieldByName("TUTAR")->SetValue(QStringLiteral("-8,75"));
  ds.Post();
  EXPECT_EQ(value("SELECT TARIH FROM HAREKET WHERE HAREKETID=3").toString(), "2024-04-01 08:00:00");
  EXPECT_EQ(value("SELECT TUTAR FROM HAREKET WHERE HAREKETID=3").toDouble(), -8.75);

  // Another desk changes the money of row 2 after our read: our change of it is refused.
  TDDSet stale;
  open(stale);
  exec("UPDATE HAREKET SET TUTAR=150 WHERE HAREKETID=2");
  ASSERT_TRUE(stale.Locate("HAREKETID", 2));
  stale.Edit();
  stale.FieldByName("TUTAR")->SetValue(QStringLiteral("90"));
  try {
    stale.Post();
    FAIL() << "a changed row was overwritten";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().contains(QString::fromLatin1(TRowWriter::kRowNotFound))) << e.message().toStdString();
  }
  stale.Cancel();
  EXPECT_EQ(value("SELECT TUTAR FROM HAREKET WHERE HAREKETID=2").toInt(), 150);

  // A delete compares the money as read (the engine's double), never read by anyone.
  TDDSet del;
  open(del);
  del.First();
  del.Delete();
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM HAREKET WHERE HAREKETID=1"), 0);
}

// ---- posting ----

class PostingWaste : public ::testing::Test {
 protected:
  void SetUp() override {
    SqlExec(home.companyDb(), "CREATE TABLE FIS (FISID INTEGER PRIMARY KEY, KOD TEXT UNIQUE, TUTAR NUMERIC)");
  }
  void post(TDDSet& ds, const QString& kod) {
    ds.Append();
    ds.FieldByName("KOD")->SetValue(kod);
    ds.FieldByName("TUTAR")->SetValue(QStringLiteral("5"));
    ds.Post();
  }
  void open(TDDSet& ds, TNorvaneDB* db) {
    ds.SetConnection(db);
    ds.eTableName = QStringLiteral("FIS");
    ds.Open();
  }
  std::unique_ptr<TNorvaneDB> secondDesk() {
    auto db = std::make_unique<TNorvaneDB>(QStringLiteral("DESK2"));
    db->ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + home.companyDb();
    db->Open();
    return db;
  }
  int synchronous(TNorvaneDB& db) {
    TSqlCursor c = db.Query(QStringLiteral("PRAGMA synchronous"));
    return c.next() ? c.value(0).toInt() : -1;
  }

  TempHome home;
  TFSDM sdm;
  ScriptedDialogHost host;
};

TEST_F(PostingWaste, AFailingInsertInsideTheCallersTransactionFailsAlone) {
  TNorvaneDB& db = *sdm.DB;
  TDDSet ds;
  open(ds, &db);
  db.BeginTrans();
  post(ds, "A");
  ds.Append();
  ds.FieldByName("KOD")->SetValue(QStringLiteral("A"));  // the unique code again
  EXPECT_THROW(ds.Post(), EError);
  ds.Cancel();
  post(ds, "C");
  db.CommitTrans();
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM FIS"), 2);
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM FIS WHERE KOD IN ('A','C')"), 2);
}

TEST_F(PostingWaste, TwoDesksAppendingAtOnceNeverShareAKey) {
  auto desk2 = secondDesk();
  TNorvaneDB& db = *sdm.DB;
  const int level = synchronous(db);
  TDDSet a, b;
  open(a, &db);
  open(b, desk2.get());
  QList<qint64> keys;
  for (int i = 0; i < 20; ++i) {
    // Both rows hold their keys before either is written; the posts come in turns.
    a.Append();
    b.Append();
    const qint64 ka = a.FieldByName("FISID")->AsLargeInt(), kb = b.FieldByName("FISID")->AsLargeInt();
    EXPECT_NE(ka, kb);
    // The draw is committed at once: a stock reader sees the counter past both keys.
    EXPECT_GT(SqlValue(home.companyDb(), "SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='FIS'").toLongLong(),
              std::max(ka, kb));
    const std::array<TDDSet*, 2> order = i % 2 ? std::array<TDDSet*, 2>{&a, &b} : std::array<TDDSet*, 2>{&b, &a};
    for (TDDSet* ds : order) {
      ds->FieldByName("KOD")->SetValue(QStringLiteral("K%1%2").arg(i).arg(ds == &a ? "a" : "b"));
      ds->Post();
    }
    keys << ka << kb;
  }
  EXPECT_EQ(QSet<qint64>(keys.begin(), keys.end()).size(), keys.size());
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(DISTINCT FISID) FROM FIS"), 40);
  // The connection's own flush level is what it was.
  EXPECT_EQ(synchronous(db), level);
  EXPECT_EQ(synchronous(*desk2), level);
}

}  // namespace
