// The dataset's row buffer: cursor, Locate, fields and their conversions, editing in
// memory with bookmarks and events, the client-side filter, persistent and calculated
// fields, master-detail and the cached-update bookkeeping.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/data/DDSet.h"
#include "platform/decimal/Para.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/data/DDTransaction.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/SqliteTestDb.h"
#include "tests/support/TempHome.h"

namespace {

class DDSetBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    SqlExec(home.companyDb(),
            "INSERT INTO RES (KNO,DURUM,ODANO) VALUES (1,'I','101'),(2,'I','102'),(3,'R','103'),(4,'I','104')");
    SqlExec(home.companyDb(),
            "INSERT INTO REZKISI (REZKISIID,KNO,MKARTNO,AD,SOYAD,KTIPI,CO,CITARIHI,COUTTARIHI) VALUES "
            "(10,1,'MK1','Ali','Yılmaz','A',0,'2024-03-01 10:30:00','2024-03-05'),"
            "(11,1,'MK2','Ayşe','Demir','B',1,'2024-03-02 08:00:00',NULL),"
            "(12,2,'MK3','İsmail','Işık','A',0,NULL,NULL),"
            "(13,3,NULL,'Can','Öz','C',0,NULL,NULL)");
    SqlExec(home.companyDb(),
            "INSERT INTO FOLYOISL (FOLYOISLID,RECID,DEPT,BORC,TARIH) VALUES "
            "(1,10,'90',-150,'2024-03-01 00:00:00'),(2,10,'07',12.75,'2024-03-01 00:00:00'),(3,11,'90',0.1,NULL)");
  }

  // REZKISI in key order.
  void openGuests(TDDSet& ds) {
    ds.setObjectName("tREZKISI");
    ds.eTableName = "REZKISI";
    ds.eOrder = "REZKISIID";
    ds.Open();
  }

  TempHome home;
  TFSDM sdm;
};

TEST_F(DDSetBuffer, CursorWalksTheRowsDelphiStyle) {
  TDDSet ds;
  openGuests(ds);
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);
  EXPECT_EQ(ds.RecordCount(), 4);
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);

  QList<int> keys;
  for (ds.First(); !ds.Eof(); ds.Next()) keys << ds.FieldByName("REZKISIID")->AsInteger();
  EXPECT_EQ(keys, QList<int>({10, 11, 12, 13}));
  EXPECT_EQ(ds.RecNo(), 4);  // Next past the end stays on the last row

  keys.clear();
  for (ds.Last(); !ds.Bof(); ds.Prior()) keys << ds.FieldByName("REZKISIID")->AsInteger();
  EXPECT_EQ(keys, QList<int>({13, 12, 11, 10}));

  EXPECT_EQ(ds.MoveBy(2), 2);
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.MoveBy(5), 1);
  EXPECT_TRUE(ds.Eof());
  ds.SetRecNo(2);
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 11);

  ds.Close();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_THROW(ds.Next(), EError);

  TDDSet empty;
  empty.eTableName = "REZKISI";
  empty.eFilter = "1=0";
  empty.Open();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.Eof());
  EXPECT_TRUE(empty.Bof());
  EXPECT_EQ(empty.RecNo(), 0);
  EXPECT_TRUE(empty.FieldByName("AD")->IsNull());
  EXPECT_EQ(empty.FieldByName("AD")->AsString(), "");
}

TEST_F(DDSetBuffer, ScrollEventsAndTheirSuppression) {
  TDDSet ds;
  int before = 0, after = 0;
  ds.BeforeScroll = [&](TDDSet&) { ++before; };
  ds.AfterScroll = [&](TDDSet&) { ++after; };
  openGuests(ds);
  EXPECT_EQ(after, 1);  // an open that finds rows scrolls to the first
  ds.Next();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 2);
  ds.DisableScrollEvents();
  ds.Next();
  ds.Last();
  EXPECT_EQ(after, 2);
  ds.EnableScrollEvents();
  ds.EnableScrollEvents();  // more enables than disables stay at zero
  EXPECT_EQ(ds.FDisableScrollEvents, 0);
  ds.First();
  EXPECT_EQ(after, 3);
  EXPECT_FALSE(ds.Locate("AD", "Nobody"));
  EXPECT_EQ(after, 3);  // a failed Locate does not scroll
}

TEST_F(DDSetBuffer, LocateWithFieldListsAndTurkishCase) {
  TDDSet ds;
  openGuests(ds);
  struct Case {
    const char* fields;
    QVariant values;
    TLocateOptions options;
    int key;  // 0: not found
  };
  const Case cases[] = {
      {"AD", "Ayşe", {}, 11},
      {"ad", "ayşe", {}, 0},
      {"AD", "AYŞE", loCaseInsensitive, 11},
      {"SOYAD", "IŞIK", loCaseInsensitive, 12},   // I and ı are one letter
      {"SOYAD", "işık", loCaseInsensitive, 0},    // i is İ's letter, not I's
      {"AD", "ismail", loCaseInsensitive, 12},
      {"AD", "ISMAIL", loCaseInsensitive, 0},
      {"KNO;KTIPI", QVariantList{1, "B"}, {}, 11},
      {"KNO; KTIPI", QVariantList{2, "A"}, {}, 12},
      {"KNO;KTIPI", QVariantList{3, "A"}, {}, 0},
      {"KNO", QVariantList{QVariant(3)}, {}, 13},
      {"KNO", "2", {}, 12},                       // a text key on a number field
      {"MKARTNO", QVariant(), {}, 13},             // NULL finds NULL
      {"AD", "Ay", loPartialKey, 11},
      {"AD", "aY", loPartialKey | loCaseInsensitive, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " " + c.values.toString().toStdString());
    ds.First();
    const bool found = ds.Locate(QString::fromUtf8(c.fields), c.values, c.options);
    EXPECT_EQ(found, c.key != 0);
    EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), c.key ? c.key : 10);  // not found: cursor stays
  }
  EXPECT_TRUE(ds.Locate("ad", "AYŞE", true));  // the Boolean form
  EXPECT_THROW(ds.Locate("NOPE", 1), EError);
  EXPECT_THROW(ds.Locate("KNO;AD", QVariantList{1}), EError);
  EXPECT_EQ(ds.Lookup("MKARTNO", "MK3", "AD;SOYAD"), QVariant(QVariantList{"İsmail", "Işık"}));
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 11);  // Lookup does not move
}

TEST_F(DDSetBuffer, LocateComparesDecimalsExactly) {
  TDDSet ds;
  ds.eTableName = "FOLYOISL";
  ds.Open();
  EXPECT_TRUE(ds.Locate("BORC", "12.750"));
  EXPECT_EQ(ds.FieldByName("FOLYOISLID")->AsInteger(), 2);
  EXPECT_TRUE(ds.Locate("BORC", "0,1"));
  EXPECT_EQ(ds.FieldByName("FOLYOISLID")->AsInteger(), 3);
  EXPECT_TRUE(ds.Locate("BORC", -150));
  EXPECT_FALSE(ds.Locate("BORC", "12.7"));
}

TEST_F(DDSetBuffer, FieldsByNameTypesAndConversions) {
  TDDSet ds;
  openGuests(ds);
  EXPECT_EQ(ds.FieldByName("RezKisiId"), ds.FieldByName("REZKISIID"));
  EXPECT_EQ(ds.FindField("rezkıs\u0131ıd"), ds.FieldByName("REZKISIID"));  // dotless spelling
  EXPECT_EQ(ds.FindField("NOPE"), nullptr);
  try {
    ds.FieldByName("NOPE");
    ADD_FAILURE() << "no exception";
  } catch (const EError& e) {
    EXPECT_EQ(e.message(), "tREZKISI: Field 'NOPE' not found");
  }
  EXPECT_EQ(ds.FieldByName("REZKISIID")->FieldType(), ftInteger);
  EXPECT_EQ(ds.FieldByName("AD")->FieldType(), ftWideString);

  TField* ci = ds.FieldByName("CITARIHI");
  TField* co = ds.FieldByName("COUTTARIHI");
  EXPECT_EQ(ci->AsString(), "2024-03-01 10:30:00");  // stored text as it is
  EXPECT_EQ(ci->AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
  EXPECT_EQ(co->AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  ds.Last();
  EXPECT_FALSE(ci->AsDateTime().isValid());
  EXPECT_EQ(ds.FieldByName("MKARTNO")->AsString(), "");
  EXPECT_EQ(ds.FieldByName("MKARTNO")->AsInteger(), 0);
  EXPECT_EQ(ds.FieldByName("CO")->AsBoolean(), false);

  TDDSet q;
  q.CommandText =
      "SELECT FOLYOISLID, BORC, BORC*2 AS IKI, COUNT(*) OVER () AS N, '1' AS BIR, 'E' AS EVET, '12,5' AS VIRGUL "
      "FROM FOLYOISL ORDER BY FOLYOISLID";
  q.Open();
  EXPECT_EQ(q.FieldByName("BORC")->FieldType(), ftBCD);
  EXPECT_EQ(q.FieldByName("N")->FieldType(), ftInteger);
  EXPECT_EQ(q.FieldByName("IKI")->FieldType(), ftFloat);  // later rows carry fractions
  EXPECT_EQ(q.FieldByName("BORC")->AsFloat(), -150.0);
  EXPECT_EQ(q.FieldByName("BORC")->AsString(), "-150");
  EXPECT_TRUE(q.FieldByName("BIR")->AsBoolean());
  EXPECT_TRUE(q.FieldByName("EVET")->AsBoolean());
  EXPECT_EQ(q.FieldByName("VIRGUL")->AsFloat(), 12.5);
  EXPECT_EQ(q.FieldByName("BIR")->AsInteger(), 1);
  q.Next();
  EXPECT_EQ(q.FieldByName("BORC")->AsString(), "12.75");
  EXPECT_EQ(q.FieldByName("BORC")->AsInteger(), 13);

  TDDSet big;
  big.CommandText = "SELECT 5000000000 AS BIG";
  big.Open();
  EXPECT_EQ(big.FieldByName("BIG")->AsLargeInt(), 5000000000LL);
  EXPECT_EQ(big.FieldByName("BIG")->FieldType(), ftLargeint);
  EXPECT_THROW(big.FieldByName("BIG")->AsInteger(), EError);

  // An identity key is recognised as such.
  TDDSet cfg;
  cfg.eTableName = "CONFIG";
  cfg.Open();
  EXPECT_EQ(cfg.FieldByName("CONFIGID")->FieldType(), ftAutoInc);
}

TEST(DDSetField, ConversionsOfValues) {
  struct Case {
    QVariant v;
    QString text;
    qint64 integer;
    double number;
    bool boolean;
  };
  const Case cases[] = {
      {QVariant(), "", 0, 0, false},
      {QVariant(QMetaType::fromType<QString>()), "", 0, 0, false},
      {QVariant(qlonglong(42)), "42", 42, 42, true},
      {QVariant(2.5), "2.5", 3, 2.5, true},
      {QVariant("12.50"), "12.50", 13, 12.5, true},
      {QVariant("abc"), "abc", 0, 0, false},
      {QVariant("True"), "True", 0, 0, true},
      {QVariant("0"), "0", 0, 0, false},
      {QVariant(true), "True", 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v.toString().toStdString());
    EXPECT_EQ(TField::ToText(c.v), c.text);
    EXPECT_EQ(TField::ToLargeInt(c.v), c.integer);
    EXPECT_EQ(TField::ToFloat(c.v), c.number);
    EXPECT_EQ(TField::ToBoolean(c.v), c.boolean);
  }
  EXPECT_EQ(TField::ToDateTime("2024-02-29"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
  EXPECT_EQ(TField::ToDateTime("2024-02-29 23:59:58"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
  EXPECT_EQ(TField::ToDateTime("2024-02-29 23:59:58.250"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 250)));
  EXPECT_EQ(TField::ToDateTime("29.02.2024"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
  EXPECT_FALSE(TField::ToDateTime("not a date").isValid());
  EXPECT_EQ(TField::ToText(QDateTime(QDate(2024, 2, 29), QTime(9, 5))), "29.02.2024 09:05:00");
  EXPECT_EQ(FieldTypeName(ftUnknown), "ftUnknown");
  EXPECT_EQ(FieldTypeName(ftWideMemo), "ftWideMemo");
  EXPECT_EQ(FieldTypeName(ftSingle), "ftSingle");

  // Writing converts to the field's kind; a text that is no number is refused.
  EXPECT_EQ(TField::Coerce(ftInteger, "12", true), QVariant(qlonglong(12)));
  EXPECT_THROW(TField::Coerce(ftInteger, "12a", true), EError);
  EXPECT_EQ(TField::Coerce(ftBCD, "12,50", true), Para::fromRaw(125000).toVariant());
  EXPECT_EQ(TField::Coerce(ftBCD, "1.234,56", true), TField::Coerce(ftBCD, 1234.56, true));
  EXPECT_THROW(TField::Coerce(ftBCD, "12,5x", true), EError);
  EXPECT_THROW(TField::Coerce(ftFloat, "x", true), EError);
  EXPECT_EQ(TField::Coerce(ftWideString, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), true),
            QVariant("2024-01-02 03:04:05"));
  EXPECT_EQ(TField::Coerce(ftWideString, QDate(2024, 1, 2), true), QVariant("2024-01-02 00:00:00"));
  EXPECT_EQ(TField::Coerce(ftDateTime, "2024-01-02", true), QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0))));
  EXPECT_EQ(TField::Coerce(ftBoolean, "E", true), QVariant(true));
  EXPECT_EQ(TField::Coerce(ftInteger, "", true), QVariant());
}

TEST_F(DDSetBuffer, EditPostCancelInMemory) {
  TDDSet ds;
  openGuests(ds);
  ds.LockType = ltBatchOptimistic;  // the buffer alone; writing to the server: DDSetPost*Test
  TField* ad = ds.FieldByName("AD");
  EXPECT_THROW(ad->SetValue("x"), EError);  // not in edit state

  ds.Edit();
  EXPECT_EQ(ds.state(), TDDSet::dsEdit);
  EXPECT_FALSE(ds.Modified());
  ad->SetAsString("Veli");
  EXPECT_TRUE(ds.Modified());
  EXPECT_EQ(ad->AsString(), "Veli");
  EXPECT_EQ(ad->OldValue().toString(), "Ali");
  ds.Cancel();
  EXPECT_EQ(ad->AsString(), "Ali");
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);

  ds.Edit();
  ad->SetAsString("Veli");
  ds.FieldByName("KNO")->SetAsString("4");
  ds.Post();
  EXPECT_EQ(ad->AsString(), "Veli");
  EXPECT_EQ(ds.FieldByName("KNO")->Value(), QVariant(qlonglong(4)));
  EXPECT_EQ(ad->OldValue().toString(), "Ali");  // not written to the server yet
  EXPECT_EQ(ds.UpdateStatus(), usModified);
  EXPECT_THROW(ds.FieldByName("KNO")->SetValue("x"), EError);

  // Scrolling away posts a modified row and drops an untouched edit.
  ds.Next();
  ds.Edit();
  ad->SetAsString("Fatma");
  ds.Next();
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);
  ds.Prior();
  EXPECT_EQ(ad->AsString(), "Fatma");
  ds.Edit();
  ds.Next();
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);

  // Edit of an empty dataset inserts.
  TDDSet empty;
  empty.eTableName = "REZKISI";
  empty.eFilter = "1=0";
  empty.Open();
  empty.Edit();
  EXPECT_EQ(empty.state(), TDDSet::dsInsert);
}

TEST_F(DDSetBuffer, EventsFireInDelphiOrder) {
  TDDSet ds;
  QStringList log;
  auto rec = [&](const char* n) { return [&log, n](TDDSet&) { log << n; }; };
  ds.BeforeOpen = rec("BeforeOpen");
  ds.AfterOpen = rec("AfterOpen");
  ds.BeforeClose = rec("BeforeClose");
  ds.AfterClose = rec("AfterClose");
  ds.BeforeScroll = rec("BeforeScroll");
  ds.AfterScroll = rec("AfterScroll");
  ds.BeforeInsert = rec("BeforeInsert");
  ds.AfterInsert = rec("AfterInsert");
  ds.BeforeEdit = rec("BeforeEdit");
  ds.AfterEdit = rec("AfterEdit");
  ds.BeforePost = rec("BeforePost");
  ds.AfterPost = rec("AfterPost");
  ds.BeforeCancel = rec("BeforeCancel");
  ds.AfterCancel = rec("AfterCancel");
  ds.BeforeDelete = rec("BeforeDelete");
  ds.AfterDelete = rec("AfterDelete");
  ds.OnNewRecord = rec("OnNewRecord");
  openGuests(ds);
  EXPECT_EQ(log, QStringList({"BeforeOpen", "AfterOpen", "AfterScroll"}));
  log.clear();
  ds.Insert();
  ds.FieldByName("AD")->SetAsString("Yeni");
  ds.Post();
  EXPECT_EQ(log, QStringList({"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                              "BeforePost", "AfterPost"}));
  log.clear();
  ds.Edit();
  ds.Cancel();
  ds.Delete();
  EXPECT_EQ(log, QStringList({"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeDelete",
                              "BeforeScroll", "AfterDelete", "AfterScroll"}));
  log.clear();
  ds.Close();
  EXPECT_EQ(log, QStringList({"BeforeClose", "AfterClose"}));
}

TEST_F(DDSetBuffer, BookmarksStayUniqueThroughInsertsAndDeletes) {
  TDDSet ds;
  openGuests(ds);
  QSet<qint64> seen;
  for (ds.First(); !ds.Eof(); ds.Next()) seen.insert(ds.GetBookmark());
  EXPECT_EQ(seen.size(), 4);
  EXPECT_FALSE(seen.contains(0));

  ds.SetRecNo(2);
  const qint64 second = ds.GetBookmark();
  ds.Delete();  // row 11 goes; the cursor lands on the next row
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 12);
  EXPECT_FALSE(ds.BookmarkValid(second));
  EXPECT_THROW(ds.GotoBookmark(second), EError);

  ds.Insert();  // before row 12
  const qint64 fresh = ds.GetBookmark();
  EXPECT_FALSE(seen.contains(fresh));
  EXPECT_EQ(ds.RecNo(), 2);
  ds.FieldByName("REZKISIID")->SetAsInteger(20);
  ds.Post();
  ds.Append();
  ds.FieldByName("REZKISIID")->SetAsInteger(21);
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 5);
  const qint64 appended = ds.GetBookmark();
  EXPECT_FALSE(seen.contains(appended));
  EXPECT_NE(appended, fresh);

  QList<int> keys;
  for (ds.First(); !ds.Eof(); ds.Next()) keys << ds.FieldByName("REZKISIID")->AsInteger();
  EXPECT_EQ(keys, QList<int>({10, 20, 12, 13, 21}));

  ds.GotoBookmark(fresh);
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 20);

  // An insert that is cancelled leaves the cursor where it was and its bookmark unused.
  ds.SetRecNo(3);
  ds.Insert();
  const qint64 cancelled = ds.GetBookmark();
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 12);
  EXPECT_EQ(ds.RecordCount(), 5);
  EXPECT_FALSE(ds.BookmarkValid(cancelled));

  // Deleting the last row moves to the new last row.
  ds.Last();
  ds.Delete();
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 13);

  // A reopen never hands out an old bookmark again.
  ds.Close();
  ds.Open();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    EXPECT_FALSE(seen.contains(ds.GetBookmark()));
    EXPECT_NE(ds.GetBookmark(), fresh);
    EXPECT_NE(ds.GetBookmark(), cancelled);
  }
}

TEST_F(DDSetBuffer, RefusalsLeaveTheDatasetAsItWas) {
  TDDSet ds;
  openGuests(ds);
  ds.eAllowedUpdateKinds = ukModify;
  EXPECT_THROW(ds.Insert(), EAbort);
  EXPECT_THROW(ds.Delete(), EAbort);
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);
  EXPECT_EQ(ds.RecordCount(), 4);
  ds.eAllowedUpdateKinds = ukInsert;
  EXPECT_THROW(ds.Edit(), EAbort);
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);

  ds.eAllowedUpdateKinds = ukModify | ukInsert | ukDelete;
  ds.OnNewRecord = [](TDDSet&) { throw EError("no new rows today"); };
  EXPECT_THROW(ds.Insert(), EError);
  EXPECT_EQ(ds.state(), TDDSet::dsBrowse);
  EXPECT_EQ(ds.RecordCount(), 4);
  EXPECT_EQ(ds.RecNo(), 1);
  ds.OnNewRecord = nullptr;

  ds.FieldByName("AD")->Required = true;
  ds.Insert();
  EXPECT_THROW(ds.Post(), EError);
  EXPECT_EQ(ds.state(), TDDSet::dsInsert);
  ds.Cancel();

  ds.FieldByName("AD")->OnValidate = [](TField& f) {
    if (f.AsString().isEmpty()) throw EError("AD boş olamaz");
  };
  ds.Edit();
  EXPECT_THROW(ds.FieldByName("AD")->SetAsString(""), EError);
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Ali");

  ds.Cancel();
  ds.LockType = ltReadOnly;
  EXPECT_THROW(ds.Edit(), EError);
}

TEST_F(DDSetBuffer, ClientFilter) {
  TDDSet ds;
  openGuests(ds);
  struct Case {
    const char* filter;
    QList<int> keys;
  };
  const Case cases[] = {
      {"KTIPI = 'A'", {10, 12}},
      {"ktipi='a' AND KNO > 1", {12}},
      {"KNO = 3 OR (CO = 1 AND AD LIKE 'ay*')", {11, 13}},
      {"MKARTNO = NULL", {13}},
      {"MKARTNO <> NULL", {10, 11, 12}},
      {"SOYAD LIKE 'IŞ%'", {12}},
      {"CITARIHI >= #2024-03-02#", {11}},
      {"NOT KTIPI = 'A'", {11, 13}},
      {"[AD] <> 'Ali'", {11, 12, 13}},
      {"", {10, 11, 12, 13}},
  };
  ds.SetFiltered(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    ds.SetFilterText(QString::fromUtf8(c.filter));
    QList<int> keys;
    for (ds.First(); !ds.Eof(); ds.Next()) keys << ds.FieldByName("REZKISIID")->AsInteger();
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(ds.RecordCount(), c.keys.size());
  }
  EXPECT_THROW(ds.SetFilterText("KNO = "), EError);
  EXPECT_THROW(ds.SetFilterText("NOPE = 1"), EError);
  EXPECT_EQ(ds.Filter(), "");

  ds.SetFilterText("KTIPI='A'");
  ds.OnFilterRecord = [](TDDSet& d) { return d.FieldByName("KNO")->AsInteger() == 2; };
  ds.SetFiltered(false);
  ds.SetFiltered(true);
  EXPECT_EQ(ds.RecordCount(), 1);

  // A row edited out of the filter leaves the view at its post.
  ds.OnFilterRecord = nullptr;
  ds.SetFiltered(false);
  ds.SetFiltered(true);
  ds.First();
  ds.Edit();
  ds.FieldByName("KTIPI")->SetAsString("Z");
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), 12);
  ds.SetFiltered(false);
  EXPECT_EQ(ds.RecordCount(), 4);

  // A stored filter that names a missing field fails the open cleanly.
  ds.Close();
  ds.SetFilterText("NOPE = 1");
  ds.SetFiltered(true);
  EXPECT_THROW(ds.Open(), EError);
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(ds.FieldCount(), 0);
  ds.SetFilterText("KNO = 1");
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 2);
}

TEST_F(DDSetBuffer, PersistentAndCalculatedFields) {
  TDDSet ds;
  ds.setObjectName("tREZKISI");
  ds.eTableName = "REZKISI";
  ds.eOrder = "REZKISIID";
  TField* id = ds.AddField("REZKISIID", ftInteger);
  TField* ad = ds.AddField("AD", ftWideString, 50);
  TField* ci = ds.AddField("CITARIHI", ftDateTime);
  TField* full = ds.AddField("ADSOYAD", ftWideString, 100, fkCalculated);
  ds.OnCalcFields = [](TDDSet& d) {
    d.FieldByName("ADSOYAD")->SetAsString(d.FieldByName("AD")->AsString() + " " + d.FieldByName("SOYAD_X")->AsString());
  };
  // The calculation may read only fields the dataset has.
  ds.AddField("SOYAD_X", ftWideString, 50, fkCalculated);
  ds.OnCalcFields = [](TDDSet& d) { d.FieldByName("ADSOYAD")->SetAsString(d.FieldByName("AD")->AsString() + "!"); };
  ds.Open();
  EXPECT_EQ(ds.FieldCount(), 5);
  EXPECT_EQ(ds.FindField("SOYAD"), nullptr);  // columns without a persistent field are not shown
  EXPECT_EQ(id->AsInteger(), 10);
  EXPECT_EQ(full->AsString(), "Ali!");
  EXPECT_EQ(ci->Value(), QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 30))));
  EXPECT_EQ(ci->DisplayText(), "01.03.2024 10:30:00");
  EXPECT_EQ(ad->Size, 50);
  ds.Edit();
  ad->SetAsString("Veli");
  EXPECT_EQ(full->AsString(), "Veli!");  // recalculated on every change
  EXPECT_THROW(full->SetAsString("x"), EError);
  ds.Post();
  ds.Close();
  EXPECT_EQ(ds.FieldCount(), 5);  // persistent fields stay

  TDDSet broken;
  broken.setObjectName("tBROKEN");
  broken.eTableName = "REZKISI";
  broken.AddField("NOSUCHCOLUMN", ftInteger);
  try {
    broken.Open();
    ADD_FAILURE() << "no exception";
  } catch (const EError& e) {
    EXPECT_EQ(e.message(), "tBROKEN: Field 'NOSUCHCOLUMN' not found");
  }
  EXPECT_FALSE(broken.Active());
}

// Whether a row has calculated fields is found once per set of fields: a field added or
// made calculated while the dataset is closed counts from the next open, and a value set
// then recalculates the row as before.
TEST_F(DDSetBuffer, CalculatedFieldsAddedBetweenOpensAreCalculated) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  ds.eOrder = "REZKISIID";
  ds.AddField("REZKISIID", ftInteger);
  TField* ad = ds.AddField("AD", ftWideString, 50);
  TField* soyad = ds.AddField("SOYAD", ftWideString, 50);
  int calcs = 0;
  ds.OnCalcFields = [&calcs](TDDSet& d) {
    ++calcs;
    if (TField* f = d.FindField("SOYAD"); f && f->FieldKind == fkCalculated) f->SetAsString(d.FieldByName("AD")->AsString() + "?");
    if (TField* f = d.FindField("ADSOYAD")) f->SetAsString(d.FieldByName("AD")->AsString() + " " + d.FieldByName("SOYAD")->AsString());
  };
  ds.Open();
  ds.Edit();
  ad->SetAsString("Veli");  // no calculated field yet: nothing to calculate
  ds.Cancel();
  EXPECT_EQ(calcs, 0);
  ds.Close();

  // A data field made calculated while closed: calculated from the next open on, at every
  // value set, and no longer written by the program.
  soyad->FieldKind = fkCalculated;
  ds.Open();
  EXPECT_EQ(soyad->AsString(), "Ali?");
  ds.Edit();
  calcs = 0;
  ad->SetAsString("Can");
  EXPECT_EQ(calcs, 1);
  EXPECT_EQ(soyad->AsString(), "Can?");
  EXPECT_THROW(soyad->SetAsString("x"), EError);
  ds.Cancel();
  ds.Close();

  // A calculated field added.
  soyad->FieldKind = fkData;
  TField* full = ds.AddField("ADSOYAD", ftWideString, 100, fkCalculated);
  ds.Open();
  EXPECT_EQ(full->AsString(), "Ali Yılmaz");
  ds.Edit();
  ad->SetAsString("Veli");
  EXPECT_EQ(full->AsString(), "Veli Yılmaz");
  ds.Cancel();
  ds.Close();

  // Every field data again: a value set calculates nothing.
  ds.ClearFields();
  ds.AddField("REZKISIID", ftInteger);
  TField* ad2 = ds.AddField("AD", ftWideString, 50);
  ds.Open();
  calcs = 0;
  ds.Edit();
  ad2->SetAsString("Ece");
  ds.Cancel();
  EXPECT_EQ(calcs, 0);
}

TEST_F(DDSetBuffer, FieldObjectsSurviveAReopenOfTheSameColumns) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  ds.eFilter = "KNO=1";
  ds.Open();
  TField* ad = ds.FieldByName("AD");
  ds.eFilter = "KNO=2";
  ds.CloseOpen();
  EXPECT_EQ(ds.FieldByName("AD"), ad);
  EXPECT_EQ(ad->AsString(), "İsmail");

  // Other columns: the old object is detached and reads NULL instead of another column.
  ds.Close();
  ds.CommandText = "SELECT KNO, ODANO AS AD2 FROM RES";
  ds.Open();
  EXPECT_EQ(ad->Index(), -1);
  EXPECT_TRUE(ad->IsNull());
  EXPECT_THROW(ad->SetValue("x"), EError);
}


// A reopen reads into the rows the close left: what a caller kept of the last open stays
// as it was read, and the new row's texts (shorter, longer, Turkish, NULL) come whole.
TEST_F(DDSetBuffer, ReopenReadsAnewAndLeavesKeptValuesAlone) {
  TDDSet ds;
  ds.eTableName = "REZKISI";
  ds.eColumns = "REZKISIID,AD,SOYAD,MKARTNO,KTIPI";
  struct Case {
    int id;
    const char *ad, *soyad, *kart;
  };
  const Case cases[] = {{10, "Ali", "Yılmaz", "MK1"},
                        {11, "Ayşe", "Demir", "MK2"},
                        {13, "Can", "Öz", nullptr},
                        {12, "İsmail", "Işık", "MK3"},
                        {10, "Ali", "Yılmaz", "MK1"}};
  QVariant keptAd, keptKart;
  QString keptText;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ds.Close();
    ds.eFilter = QStringLiteral("REZKISIID=%1").arg(c.id);
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("REZKISIID")->AsInteger(), c.id);
    EXPECT_EQ(ds.FieldByName("AD")->AsString(), QString::fromUtf8(c.ad));
    EXPECT_EQ(ds.FieldByName("SOYAD")->AsString(), QString::fromUtf8(c.soyad));
    EXPECT_EQ(ds.FieldByName("MKARTNO")->IsNull(), c.kart == nullptr);
    if (c.kart) EXPECT_EQ(ds.FieldByName("MKARTNO")->AsString(), QString::fromUtf8(c.kart));
    if (!keptText.isEmpty()) {
      // Kept from the open before: unchanged by this one.
      EXPECT_EQ(keptAd.toString(), keptText);
    }
    keptAd = ds.FieldByName("AD")->Value();
    keptKart = ds.FieldByName("MKARTNO")->Value();
    keptText = QString::fromUtf8(c.ad);
  }
  // Another desk changes the row: the next open shows it.
  SqlExec(home.companyDb(), "UPDATE REZKISI SET AD='Alp' WHERE REZKISIID=10");
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.FieldByName("AD")->AsString(), "Alp");
  EXPECT_EQ(keptAd.toString(), "Ali");
  EXPECT_EQ(keptKart.toString(), "MK1");
}
TEST_F(DDSetBuffer, MasterDetailFollowsTheMastersRow) {
  TDDSet master;
  master.setObjectName("tRES");
  master.eTableName = "RES";
  master.eOrder = "KNO";
  TDDSet detail;
  detail.setObjectName("tREZKISI");
  detail.eTableName = "REZKISI";
  detail.eMasterDetayFilter = "KNO = :KNO";
  detail.eOrder = "REZKISIID";
  detail.SetMasterSource(&master);
  EXPECT_THROW(master.SetMasterSource(&detail), EError);

  master.Open();
  detail.Open();
  EXPECT_TRUE(detail.CommandText.contains(":KNO"));  // the value is bound, not written in
  EXPECT_EQ(detail.RecordCount(), 2);

  int detailRows = -1;
  master.AfterScroll = [&](TDDSet&) { detailRows = detail.RecordCount(); };
  master.Next();
  EXPECT_EQ(detailRows, 1);  // the detail ran again before the master's AfterScroll
  EXPECT_EQ(detail.FieldByName("AD")->AsString(), "İsmail");
  master.Next();
  EXPECT_EQ(detail.FieldByName("AD")->AsString(), "Can");
  master.Next();
  EXPECT_TRUE(detail.IsEmpty());

  int runs = 0;
  FSDM->DB->WillExecute = [&](TNorvaneDB&, const QString&) { ++runs; };
  master.Next();  // already on the last row: nothing to follow
  master.Locate("KNO", 4);
  EXPECT_EQ(runs, 0);
  master.Locate("KNO", 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(detail.RecordCount(), 2);

  // A pending detail edit is posted before the detail follows the master.
  detail.Edit();
  detail.FieldByName("AD")->SetAsString("Ali Rıza");
  master.Next();
  EXPECT_EQ(detail.state(), TDDSet::dsBrowse);

  master.Close();
  EXPECT_TRUE(detail.Active());
  EXPECT_TRUE(detail.IsEmpty());
}

TEST_F(DDSetBuffer, DetailInsertIntoEmptyMasterInsertsTheMasterFirst) {
  TDDSet master;
  master.eTableName = "RES";
  master.eFilter = "1=0";
  TDDSet detail;
  detail.eTableName = "REZKISI";
  detail.eMasterDetayFilter = "KNO=:KNO";
  detail.SetMasterSource(&master);
  master.Open();
  detail.Open();
  detail.Insert();
  EXPECT_EQ(master.state(), TDDSet::dsBrowse);  // inserted and posted
  EXPECT_EQ(master.RecordCount(), 1);
  EXPECT_EQ(detail.state(), TDDSet::dsInsert);
}

TEST_F(DDSetBuffer, CachedUpdateBookkeeping) {
  TDDTransaction transaction;
  const QList<TDDSet*>& members = transaction.FDataSets;
  TDDTransaction* tr = &transaction;
  {
    TDDSet ds;
    openGuests(ds);
    ds.LockType = ltBatchOptimistic;
    ds.eNotSetNumFZero = true;  // the changed-field lists alone, without the NULL rules' zeros
    ds.SeteTransaction(tr);
    EXPECT_EQ(members, QList<TDDSet*>({&ds}));
    EXPECT_FALSE(ds.HasChanges());

    // Insert, then edit again: one inserted row with the fields of both steps.
    ds.Append();
    const qint64 bm = ds.GetBookmark();
    ds.FieldByName("REZKISIID")->SetAsInteger(30);
    ds.FieldByName("AD")->SetAsString("Yeni");
    ds.Post();
    ds.Edit();
    ds.FieldByName("SOYAD")->SetAsString("Kişi");
    ds.Post();
    EXPECT_EQ(ds.FInsertedRecords, QList<qint64>({bm}));
    EXPECT_TRUE(ds.FUpdatedRecords.isEmpty());
    ASSERT_EQ(ds.FModifiedFields.size(), 1);
    EXPECT_EQ(ds.FModifiedFields[0].Bookmark, ds.GetBookmarkValue());
    EXPECT_EQ(ds.FModifiedFields[0].Fields, "REZKISIID,AD,SOYAD");

    // An edit that sets a field back to the server's value does not list it.
    ds.First();
    ds.Edit();
    ds.FieldByName("AD")->SetAsString("Veli");
    ds.FieldByName("SOYAD")->SetAsString("Yılmaz");  // unchanged
    ds.Post();
    const qint64 first = ds.GetBookmark();
    ds.Edit();
    ds.FieldByName("AD")->SetAsString("Ali");  // back to what the server has
    ds.FieldByName("KTIPI")->SetAsString("Z");
    ds.Post();
    EXPECT_EQ(ds.FUpdatedRecords, QList<qint64>({first}));
    ASSERT_EQ(ds.FModifiedFields.size(), 2);
    EXPECT_EQ(ds.FModifiedFields[1].Fields, "KTIPI");

    // Deleting the inserted row forgets the insert and keeps its key for a DELETE.
    ds.GotoBookmark(bm);
    ds.Delete();
    EXPECT_TRUE(ds.FInsertedRecords.isEmpty());
    EXPECT_EQ(ds.FDeletedRecords, QList<qint64>({30}));
    ds.First();
    ds.Next();
    ds.Delete();  // row 11
    EXPECT_EQ(ds.FDeletedRecords, QList<qint64>({30, 11}));
    EXPECT_TRUE(ds.HasChanges());
    EXPECT_EQ(ds.RecordCount(), 3);

    // The buffer's batch can be thrown away: rows as the server has them.
    ds.CancelBatch();
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.First();
    EXPECT_EQ(ds.FieldByName("KTIPI")->AsString(), "A");

    ds.Close();
    EXPECT_TRUE(ds.FDeletedRecords.isEmpty());
    EXPECT_TRUE(ds.FUpdatedRecords.isEmpty());
  }
  EXPECT_TRUE(members.isEmpty());  // a destroyed dataset leaves its transaction
}

}  // namespace

namespace {

// A long read: texts that repeat down a column (codes, Turkish names, long ones), texts
// that never repeat, empty texts and NULLs.
class DDSetLongRead : public ::testing::Test {
 protected:
  static constexpr int kRows = 3000;
  void SetUp() override {
    SqlExec(home.companyDb(),
            QString::fromUtf8(
                "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                "INSERT INTO FOLYOISL (FOLYOISLID, DEPT, NOTE, YETKILI, ENO) SELECT I, "
                "CASE I % 5 WHEN 0 THEN 'ÖN BÜRO' WHEN 1 THEN '07' WHEN 2 THEN '90' WHEN 3 THEN 'İŞLEM' ELSE '' END, "
                "'Not ' || I, substr('Uzun bir açıklama metni, altmış dört baytı geçen ve satırlarda tekrar eden "
                "bir yetkili adı', 1, 60 + I % 3), CASE WHEN I % 7 = 0 THEN NULL ELSE 'E' || (I % 3) END FROM N")
                .arg(kRows));
  }
  // Every row as a connection of the test's own reads it, NULL as "<null>".
  QStringList onDisk() {
    SqliteTestDb other(home.companyDb());
    QSqlQuery q(other.db());
    EXPECT_TRUE(q.exec("SELECT DEPT, NOTE, YETKILI, ENO FROM FOLYOISL ORDER BY FOLYOISLID"));
    QStringList out;
    while (q.next())
      for (int c = 0; c < 4; ++c) out << (q.isNull(c) ? QStringLiteral("<null>") : q.value(c).toString());
    return out;
  }
  QStringList held(TDDSet& ds) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
      for (const char* f : {"DEPT", "NOTE", "YETKILI", "ENO"})
        out << (ds.FieldByName(f)->IsNull() ? QStringLiteral("<null>") : ds.FieldByName(f)->AsString());
    return out;
  }
  TempHome home;
  TFSDM sdm;
};

TEST_F(DDSetLongRead, RepeatedTextsReadAsStoredAndAChangeOfOneRowStaysInIt) {
  TDDSet ds;
  ds.eTableName = "FOLYOISL";
  ds.eOrder = "FOLYOISLID";
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), kRows);
  QStringList want = onDisk();
  ASSERT_EQ(want.size(), kRows * 4);
  EXPECT_EQ(held(ds), want);
  // One row's repeated text changed, in memory and then on disk: the rows that held the
  // same text keep theirs.
  ASSERT_TRUE(ds.Locate("FOLYOISLID", 2000));
  EXPECT_EQ(ds.FieldByName("DEPT")->AsString(), QString::fromUtf8("ÖN BÜRO"));
  ds.Edit();
  ds.FieldByName("DEPT")->SetAsString(QStringLiteral("11"));
  ds.Post();
  want[1999 * 4] = QStringLiteral("11");
  EXPECT_EQ(held(ds), want);
  EXPECT_EQ(onDisk(), want);
  // Read again over the rows it holds.
  ds.Close();
  ds.Open();
  EXPECT_EQ(held(ds), want);
}

}  // namespace
