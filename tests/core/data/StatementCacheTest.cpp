// Statements kept prepared per connection: reused with new values, two readers of one text
// at once, failures with their classes, and schema changes that make what was kept stale
// (on this connection through the schema routines, and on another desk's connection).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <memory>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/data/RowWriter.h"
#include "platform/decimal/Para.h"
#include "core/dm/FSDM.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

class StatementCache : public ::testing::Test {
 protected:
  void SetUp() override {
    SqlExec(home.companyDb(), "CREATE TABLE SC (ID INTEGER PRIMARY KEY, AD VARCHAR(20), TUTAR NUMERIC(18,2))");
    SqlExec(home.companyDb(), "INSERT INTO SC (ID, AD, TUTAR) VALUES (1,'Ali',10.5),(2,'Ayşe',NULL),(3,'İsmail',7)");
    db().EnsureConnected();
  }
  TNorvaneDB& db() { return *sdm.DB; }
  QVariant one(const QString& sql, const QVariantList& binds = {}) {
    TSqlCursor c = db().Query(sql, binds);
    return c.next() ? c.value(0) : QVariant();
  }

  TempHome home;
  ScriptedDialogHost host;
  TFSDM sdm;
};

TEST_F(StatementCache, ATextIsPreparedOnceAndRunsWithNewValues) {
  const QString sql = "SELECT AD FROM SC WHERE ID = ?";
  EXPECT_EQ(one(sql, {1}).toString(), "Ali");
  const quint64 prepared = db().StatementsPrepared();
  EXPECT_EQ(one(sql, {3}).toString(), "İsmail");
  EXPECT_EQ(one(sql, {2}).toString(), "Ayşe");
  EXPECT_FALSE(one(sql, {99}).isValid());
  EXPECT_EQ(db().StatementsPrepared(), prepared);

  // Values come as the engine holds them, NULL as an invalid value, each read once.
  TSqlCursor c = db().Query("SELECT ID, AD, TUTAR FROM SC ORDER BY ID");
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value(0).metaType().id(), QMetaType::LongLong);
  EXPECT_DOUBLE_EQ(c.value(2).toDouble(), 10.5);
  ASSERT_TRUE(c.next());
  EXPECT_TRUE(c.isNull(2));
  EXPECT_FALSE(c.value(2).isValid());
}

TEST_F(StatementCache, TwoReadersOfOneTextAtOnceEachReadTheirOwnRows) {
  const QString sql = "SELECT ID FROM SC WHERE ID >= ? ORDER BY ID";
  TSqlCursor outer = db().Query(sql, {1});
  QList<int> pairs;
  while (outer.next()) {
    TSqlCursor inner = db().Query(sql, {outer.value(0).toInt()});
    int n = 0;
    while (inner.next()) ++n;
    pairs << n;
  }
  EXPECT_EQ(pairs, QList<int>({3, 2, 1}));
  // The kept statement went back after the outer reader finished: the next run reuses it.
  outer.finish();
  const quint64 prepared = db().StatementsPrepared();
  EXPECT_EQ(one(sql, {2}).toInt(), 2);
  EXPECT_EQ(db().StatementsPrepared(), prepared);
}

TEST_F(StatementCache, FailuresRaiseWithTheirClassAndTheStatementStaysUsable) {
  const QString ins = "INSERT INTO SC (ID, AD) VALUES (?, ?)";
  db().Run(ins, {4, "Can"});
  try {
    db().Run(ins, {4, "Can"});
    FAIL() << "a duplicate key was accepted";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.errorClass(), SqlErrorClass::DuplicateKey);
    EXPECT_EQ(e.statement(), ins);
  }
  EXPECT_EQ(db().Run(ins, {5, "Öz"}), 1);
  EXPECT_THROW(db().Query("SELECT NOPE FROM SC"), EDatabaseError);
  EXPECT_THROW(db().Query("SELECT 1; SELECT 2"), EDatabaseError);
  EXPECT_THROW(db().Query("SELECT AD FROM SC WHERE ID = ?", {}), EDatabaseError);
  EXPECT_EQ(one("SELECT COUNT(*) FROM SC").toInt(), 5);
}

TEST_F(StatementCache, ASchemaChangeHereIsSeenByTheNextOpen) {
  TDDSet ds;
  ds.eTableName = "SC";
  ds.eOrder = "ID";
  ds.Open();
  EXPECT_EQ(ds.FieldCount(), 3);
  ds.Close();
  const quint64 generation = db().SchemaGeneration();
  db().Exec("ALTER TABLE SC ADD COLUMN NOTLAR VARCHAR(40) DEFAULT 'yok'");
  EXPECT_GT(db().SchemaGeneration(), generation);
  ds.Open();
  ASSERT_EQ(ds.FieldCount(), 4);
  EXPECT_EQ(ds.FieldByName("NOTLAR")->AsString(), "yok");

  // The writer's table facts went with the change: the new default is read back after an
  // insert that leaves it out.
  ds.Append();
  ds.FieldByName("ID")->SetValue(9);
  ds.FieldByName("AD")->SetValue("Ece");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("NOTLAR")->AsString(), "yok");
}

TEST_F(StatementCache, AnotherDesksSchemaChangeIsSeenToo) {
  TDDSet ds;
  ds.eTableName = "SC";
  ds.eOrder = "ID";
  ds.Open();
  // Posting reads the table's facts and keeps them.
  ds.Append();
  ds.FieldByName("ID")->SetValue(6);
  ds.Post();
  ds.Close();

  SqlExec(home.companyDb(), "ALTER TABLE SC ADD COLUMN DURUM VARCHAR(1) DEFAULT 'A'");
  ds.Open();
  ASSERT_NE(ds.FindField("DURUM"), nullptr);
  ds.Append();
  ds.FieldByName("ID")->SetValue(7);
  ds.Post();
  EXPECT_EQ(ds.FieldByName("DURUM")->AsString(), "A");
  EXPECT_EQ(one("SELECT DURUM FROM SC WHERE ID = 7").toString(), "A");
}

// Datasets running one text share the kinds made of its columns; another desk that makes
// the table anew with other types (the same number of columns) is seen by the next one.
TEST_F(StatementCache, ColumnKindsFollowAnotherDesksNewTable) {
  auto open = [] {
    auto ds = std::make_unique<TDDSet>();
    ds->eTableName = "SC";
    ds->eOrder = "ID";
    ds->Open();
    return ds;
  };
  EXPECT_TRUE(IsBcdFieldType(open()->FieldByName("TUTAR")->FieldType()));
  EXPECT_TRUE(IsBcdFieldType(open()->FieldByName("TUTAR")->FieldType()));

  SqlExec(home.companyDb(), "DROP TABLE SC");
  SqlExec(home.companyDb(), "CREATE TABLE SC (ID INTEGER PRIMARY KEY, AD VARCHAR(20), TUTAR VARCHAR(10))");
  SqlExec(home.companyDb(), "INSERT INTO SC (ID, AD, TUTAR) VALUES (1,'Ali','on')");
  const auto ds = open();
  EXPECT_TRUE(IsStringFieldType(ds->FieldByName("TUTAR")->FieldType()));
  EXPECT_EQ(ds->FieldByName("TUTAR")->AsString(), "on");
}

// A row bound straight from where it is held (the dataset's inserts) stores what its
// bind forms, bound one by one, store: each kind with its stored type and bytes, texts
// that need UTF-16, a NUL byte, a literal's text. The text's first run goes through a list
// (its literals not known yet), the later ones straight.
TEST_F(StatementCache, ARowBoundStraightStoresWhatItsBindFormsStore) {
  SqlExec(home.companyDb(), "CREATE TABLE RB (N INTEGER, A, B TEXT, C NUMERIC, D REAL)");
  const QVector<QVariant> values = {
      QStringLiteral("KASA1"),
      QString::fromUtf8("İsmail Ağaoğlu"),
      QStringLiteral("O'Neil"),
      QString::fromUtf8("a\0b", 3),
      QStringLiteral(""),
      QString(),
      QVariant(),
      QStringLiteral("00042"),
      42,
      qlonglong(1) << 40,
      12.34,
      QVariant::fromValue(*Para::parse(u"-50.50")),
      QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)),
      QDate(2024, 2, 29),
      QTime(9, 5, 7),
      true,
      QByteArray("\x00\xff\x10", 3),
      QString::fromUtf16(u"\U0001F600 x"),
  };
  const QVector<QVariant> before = values;
  const QString insert = QStringLiteral("INSERT INTO RB (N, A, B, C, D) VALUES (?, ?, ?, ?, ?)");
  auto stored = [&](int n) {
    TSqlCursor c = db().Query(QStringLiteral("SELECT typeof(A) || ':' || hex(A), typeof(B) || ':' || hex(B), "
                                             "typeof(C) || ':' || hex(C), typeof(D) || ':' || hex(D) FROM RB WHERE N = ?"),
                              {n});
    QStringList out;
    if (c.next())
      for (int i = 0; i < 4; ++i) out << c.value(i).toString();
    return out.join(QLatin1Char(' '));
  };
  for (int v = 0; v < values.size(); ++v) {
    SCOPED_TRACE(v);
    // Field 0 holds the row number; the value goes into four columns of other affinities.
    QVector<QVariant> row = QVector<QVariant>{QVariant()} + values;
    const std::vector<int> fields = {0, v + 1, v + 1, v + 1, v + 1};
    for (int k = 1; k <= 2; ++k) {
      row[0] = 3 * v + k;
      db().QueryRow(insert, row, fields);
    }
    QVariantList forms;
    for (int f : fields) forms << TRowWriter::BindValue(SqlEngine::Sqlite, row.at(f));
    forms[0] = 3 * v;
    db().Run(insert, forms);
    EXPECT_FALSE(stored(3 * v).isEmpty());
    EXPECT_EQ(stored(3 * v + 1), stored(3 * v));
    EXPECT_EQ(stored(3 * v + 2), stored(3 * v));
  }
  EXPECT_EQ(values, before);
  // A text bound straight whose count of marks is not the row's fails as a list would.
  const std::vector<int> two = {0, 1};
  EXPECT_THROW(db().QueryRow(insert, values, two), EDatabaseError);
}

}  // namespace
