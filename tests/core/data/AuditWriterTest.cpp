// The change-log rows of edits and deletes as a unit: which fields are listed, how
// changes and values are written, what is masked, when nothing is written, and that a
// failing write fails the change.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/data/AuditWriter.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "platform/decimal/Para.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// own keeps the fields alive while list holds plain pointers to them in the same order. The
// pointers refer to heap objects, so they stay valid when the vectors grow or the struct is moved
// out of cardFields.
struct Fields {
  std::vector<std::unique_ptr<TField>> own;
  std::vector<const TField*> list;
  void add(const char* name, TFieldType t, TFieldKind kind = fkData) {
    // The index is the count before the push, so fields are numbered from 0 in the order they are
    // added. Value rows must follow that order.
    own.push_back(std::make_unique<TField>(nullptr, int(own.size()), QString::fromLatin1(name), t));
    own.back()->FieldKind = kind;
    list.push_back(own.back().get());
  }
};

// The values in each row of the card tests must match this order: 0 is KARTID, 1 ADI, 3 NOTLAR, 7
// HESAP. A field inserted in the middle shifts the indexes used below.
Fields cardFields() {
  Fields f;
  f.add("KARTID", ftInteger);
  f.add("ADI", ftWideString);
  f.add("TUTAR", ftBCD);
  f.add("NOTLAR", ftWideMemo);
  f.add("SIFRESI", ftWideString);
  f.add("SIFRE", ftWideString);
  f.add("ACIK", ftBoolean);
  f.add("HESAP", ftWideString, fkCalculated);
  return f;
}

QVector<QVariant> row(std::initializer_list<QVariant> v) { return QVector<QVariant>(v); }

TEST(AuditWriter, EditRowListsChangesMasksSecretsAndLeavesMemosOut) {
  const Fields f = cardFields();
  const auto old = row({1, "Ali", Para::fromVariant("12.50")->toVariant(), "not", "eski", "", false, "x"});
  // All fields but the key and the amount differ from the old row. What is absent from the texts
  // below is therefore left out by a rule and not for want of a change.
  const auto cur = row({1, "O'Veli \"V\"", Para::fromVariant("12.5")->toVariant(), "başka", "yeni", "gizli1", true, "y"});
  const auto r = TAuditWriter::EditRow("KASIYER (KASA1) WITH A VERY LONG NAME", "dbo.KART_OF_A_LONG_NAME", f.list, old, cur);
  // Stops the test here, since the result is dereferenced in the lines that follow.
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Islem, "YENILE");
  EXPECT_EQ(r->Tablo, "dbo.KART_OF_A_L");  // first 15 characters
  EXPECT_EQ(r->Kullanici, QStringLiteral("KASIYER (KASA1) WITH A VERY LONG NAME").left(30));
  EXPECT_EQ(r->KayitNo, "1");
  EXPECT_EQ(r->Tarih, QDate::currentDate());
  // Quotes become blanks; money compares exact (12.50 = 12.5); the password is masked.
  EXPECT_TRUE(r->Degisiklik.startsWith("BP : ADI:Ali->O Veli  V  / ")) << r->Degisiklik.toStdString();
  EXPECT_FALSE(r->Degisiklik.contains("TUTAR"));
  EXPECT_TRUE(r->Degisiklik.contains("SIFRE:->***** / ")) << r->Degisiklik.toStdString();
  EXPECT_FALSE(r->Degisiklik.contains("gizli1"));
  EXPECT_TRUE(r->Degisiklik.contains("ACIK:False->True / ")) << r->Degisiklik.toStdString();
  // Field names are padded to 12 characters before the colon. A changed field shows old and new
  // value, an unchanged one such as TUTAR just its value.
  EXPECT_TRUE(r->Icerik1.contains("ADI         : Ali\t--> O Veli  V \r")) << r->Icerik1.toStdString();
  EXPECT_TRUE(r->Icerik1.contains("TUTAR       : 12.5\r")) << r->Icerik1.toStdString();
  EXPECT_FALSE(r->Icerik1.contains("NOTLAR"));   // memo
  EXPECT_FALSE(r->Icerik1.contains("SIFRESI"));  // never listed
  EXPECT_FALSE(r->Icerik1.contains("HESAP"));    // calculated
  // The list of changes is short by design of its column; the full field values go to Icerik1.
  EXPECT_LE(r->Degisiklik.size(), 100);
}

TEST(AuditWriter, NothingForNoUserOrNoChangeAndNoFieldsOfTheCardTable) {
  const Fields f = cardFields();
  const auto old = row({1, "Ali", 10, "not", "", "", false, ""});
  EXPECT_FALSE(TAuditWriter::EditRow("", "KART", f.list, old, row({1, "Veli", 10, "not", "", "", false, ""})));
  // A changed memo is a change (the row is written) though the memo is not listed.
  auto memoOnly = old;
  // Index 3 is NOTLAR, the memo. The change still yields a row, but its list of changes stays at
  // the bare prefix.
  memoOnly[3] = "başka";
  const auto memo = TAuditWriter::EditRow("U", "KART", f.list, old, memoOnly);
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->Degisiklik, "BP : ");
  EXPECT_FALSE(TAuditWriter::EditRow("U", "KART", f.list, old, old));
  auto changed = old;
  changed[1] = "Veli";
  // For this table the row is written without any field content. The name is given in brackets, so
  // the match has to work for the bracketed form too.
  const auto card = TAuditWriter::EditRow("U", "[QFO4_REZKREDIKARTI]", f.list, old, changed);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->Icerik1, "");
  EXPECT_EQ(card->Degisiklik, "BP : ");
}

TEST(AuditWriter, DeleteRowCarriesTheWholeTableAndMasksConfigPasswords) {
  Fields f;
  f.add("CONFIGID", ftInteger);
  f.add("KEYNAME", ftWideString);
  f.add("VALUESTR", ftWideString);
  // Whether VALUESTR is secret depends on another field of the same row: KEYNAME says SMS Sifresi
  // here, so the value is kept out, while the key name itself is still listed.
  const auto vals = row({5, "SMS Sifresi", "açık'metin"});
  const auto r = TAuditWriter::DeleteRow("U", "CONFIG", f.list, vals, vals);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Islem, "SIL");
  EXPECT_EQ(r->Degisiklik, "BD");
  EXPECT_EQ(r->KayitNo, "5");
  EXPECT_FALSE(r->Icerik1.contains("açık")) << r->Icerik1.toStdString();
  EXPECT_TRUE(r->Icerik1.contains("KEYNAME     : SMS Sifresi\r")) << r->Icerik1.toStdString();
  // The counterpart with an ordinary key: the value is listed, with its quote turned into a blank.
  const auto plain = TAuditWriter::DeleteRow("U", "CONFIG", f.list, row({6, "Renk", "mavi'"}), row({6, "Renk", "mavi'"}));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->Icerik1.contains("VALUESTR    : mavi \r")) << plain->Icerik1.toStdString();
  // Twenty characters come through whole, unlike in an edit row, where the table name is cut to
  // 15.
  const QString longName = QStringLiteral("A_TABLE_OF_TWENTY_CH");
  EXPECT_EQ(TAuditWriter::DeleteRow("U", longName, f.list, vals, vals)->Tablo, longName);
  EXPECT_FALSE(TAuditWriter::DeleteRow("", "CONFIG", f.list, vals, vals));
}

TEST(AuditWriter, WriteGoesIntoTheCallersTransactionAndAFailureRaises) {
  TempHome home;
  TFSDM sdm;
  TNorvaneDB& db = *FSDM->DB;
  Fields f = cardFields();
  auto r = TAuditWriter::DeleteRow("U", "KART", f.list, row({1, "Ali", 10, "", "", "", false, ""}),
                                   row({1, "Ali", 10, "", "", "", false, ""}));
  ASSERT_TRUE(r);
  // The log row is written inside the caller's transaction, so the rollback must take it away too.
  // Otherwise the log would report a delete that didn't happen.
  db.BeginTrans();
  TAuditWriter::Write(db, *r);
  db.RollbackTrans();
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LOG"), 0);
  TAuditWriter::Write(db, *r);
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM LOG WHERE ISLEM='SIL'"), 1);

  // Without the table the insert must fail. The error has to reach the caller, so that a change
  // can't go through without its log row.
  SqlExec(home.companyDb(), "DROP TABLE LOG");
  try {
    TAuditWriter::Write(db, *r);
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_TRUE(e.message().startsWith("Log Kaydedilemedi; ")) << e.message().toStdString();
  }
}

}  // namespace

TEST(AuditWriter, AConfigRowWithoutItsSectionOrKeyKeepsEverySecretOut) {
  Fields f;
  f.add("CONFIGID", ftInteger);
  f.add("KEYNAME", ftWideString);
  f.add("VALUESTR", ftWideString);
  // No section: a key listed as a secret in any section, or a card type's password.
  for (const char* key : {"Ceviri Servis Anahtari", "Upload Erisim Kodu", "Çocuk Kart Sifresi"}) {
    const auto r = TAuditWriter::DeleteRow("U", "CONFIG", f.list, row({7, QString::fromUtf8(key), "k-77"}),
                                           row({7, QString::fromUtf8(key), "k-77"}));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Icerik1.contains("k-77")) << key;
  }
  // No key: nothing tells, so the value stays out.
  Fields bare;
  bare.add("CONFIGID", ftInteger);
  bare.add("VALUESTR", ftWideString);
  const auto old = row({8, "eski-k"});
  auto cur = old;
  cur[1] = "yeni-k";
  const auto e = TAuditWriter::EditRow("U", "CONFIG", bare.list, old, cur);
  ASSERT_TRUE(e);
  // Both the old and the new value end in -k, so this one search covers either side of the change
  // in both texts. The arrow between the values doesn't match it.
  EXPECT_FALSE(e->Icerik1.contains("-k") || e->Degisiklik.contains("-k")) << e->Icerik1.toStdString();
}
