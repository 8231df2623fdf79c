// The Turkish collation as other SQLite tools see it, and the move of older files onto it.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "platform/sql/SqliteCollationUpgrade.h"
#include "platform/sql/SqliteDialect.h"
#include "platform/sql/SqliteExtensions.h"
#include "tests/support/SqliteTestDb.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Names whose order under SQLite's own NOCASE differs from the Turkish one, so an index
// read in the wrong order misses rows.
const char* const kNames[] = {"KIRMIZI", "KAZ", "KUZU", "KİRAZ", "KOYUN", "ılık", "Işık", "İNCİ", "incir",
                              "çay", "Ceviz", "şeker", "Sabun", "ödül", "Oya", "üzüm", "Uçak", "Ağaç",
                              "ahmet", "zeki", "Dilek", "Ilgaz", "İsmail", "Ömer", "Şule", "Ümit"};

// An empty error means the query ran; a refused query leaves rows empty. Each row is its columns
// joined by '|', the form rows() gives for our own connection, so the two lists compare directly.
struct StockResult {
  QString query;
  QString error;
  QStringList rows;
};

// Runs queries with Python's own sqlite3 module: a stock SQLite without our collation.
std::vector<StockResult> stockSqlite(const QString& file, const QStringList& queries) {
  // The script takes the file as argv[1] and the queries as one JSON array in argv[2], and prints
  // one JSON object per query. The commit after each query makes a write visible to other
  // connections, and the rollback ends a refused query's transaction before the next one. NULL is
  // printed as empty text, which is also what QVariant::toString() gives in rows().
  const QString script = QStringLiteral(
      "import sqlite3, sys, json\n"
      "con = sqlite3.connect(sys.argv[1])\n"
      "for q in json.loads(sys.argv[2]):\n"
      "    try:\n"
      "        rows = ['|'.join('' if v is None else str(v) for v in r) for r in con.execute(q).fetchall()]\n"
      "        con.commit()\n"
      "        print(json.dumps({'q': q, 'rows': rows}))\n"
      "    except sqlite3.Error as e:\n"
      "        con.rollback()\n"
      "        print(json.dumps({'q': q, 'error': str(e)}))\n");
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral("-c"), script, file,
           QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(queries)).toJson(QJsonDocument::Compact))});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  std::vector<StockResult> out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    // The newline after the last object leaves an empty piece in the split.
    if (line.trimmed().isEmpty()) continue;
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    // A missing key reads as an empty string or array, so the error text alone tells a refusal
    // from a query that ran.
    StockResult r{o.value(QStringLiteral("q")).toString(), o.value(QStringLiteral("error")).toString(), {}};
    for (const auto& v : o.value(QStringLiteral("rows")).toArray()) r.rows << v.toString();
    out.push_back(r);
  }
  EXPECT_EQ(out.size(), size_t(queries.size()));
  return out;
}

// Whether a table or index of the file still declares NOCASE (the texts 'COLLATE NOCASE'
// in a default and a comment of makeOldFile do not count).
bool legacyLeft(const QString& file) {
  // Opened read-only through the C API, because opening an old file with a writable SqliteTestDb
  // converts it and would hide the state being asked about.
  sqlite3* h = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
  const std::optional<bool> left = SqliteCollationUpgrade::needed(h, QStringLiteral("main"));
  sqlite3_close(h);
  EXPECT_TRUE(left.has_value());
  // No answer counts as still legacy; the expectation above has already failed the test by then.
  return left.value_or(true);
}

QStringList rows(SqliteTestDb& db, const QString& sql) {
  QSqlQuery q(db.db());
  EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
  QStringList out;
  while (q.next()) {
    QStringList cols;
    for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
    out << cols.join(u'|');
  }
  return out;
}

// The order an older version wrote its NOCASE indexes in: code points after a Turkish fold.
int oldFold(void*, int na, const void* a, int nb, const void* b) {
  auto fold = [](const void* p, int n) {
    QString s = QString::fromUtf8(static_cast<const char*>(p), n);
    QString out;
    for (const QChar c : s)
      out += c == u'I' ? QChar(0x0131) : c == QChar(0x0130) ? QChar(u'i') : c.toCaseFolded();
    return out;
  };
  const int c = QString::compare(fold(a, na), fold(b, nb), Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ASSERT_EQ needs a void function and leaves only this helper on failure; the caller goes on to
// its next statement.
void rawExec(sqlite3* h, const QString& sql) {
  char* err = nullptr;
  ASSERT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK)
      << sql.toStdString() << ": " << (err ? err : "");
}

// A company file as an older version left it: NOCASE columns ordered by the Turkish fold,
// an AUTOINCREMENT counter past the last row, a trigger, a view and a child table.
void makeOldFile(const QString& file) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
  // Replaces the built-in NOCASE on this handle. It has to come before the rows, since each insert
  // places its index entries by the collation registered at that moment.
  sqlite3_create_collation(h, "NOCASE", SQLITE_UTF8, nullptr, oldFold);
  rawExec(h, QStringLiteral("PRAGMA journal_mode=WAL"));
  // Real uses of the name, one bare and one quoted in lower case, stand beside the same words in a
  // default and in a comment. UNIQUE also gives KOD an index that SQLite makes itself, which has
  // no SQL text in sqlite_master.
  rawExec(h, QStringLiteral(
                 "CREATE TABLE \"KART\" (\n\t\"KARTID\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                 "\t\"AD\" TEXT COLLATE NOCASE NOT NULL DEFAULT 'COLLATE NOCASE',\n"
                 "\t\"KOD\" TEXT COLLATE \"nocase\" UNIQUE, -- COLLATE NOCASE in a comment\n"
                 "\t\"TUTAR\" NUMERIC)"));
  rawExec(h, QStringLiteral("CREATE INDEX IX_KART_AD ON KART (AD)"));
  rawExec(h, QStringLiteral("CREATE TABLE NOTLAR (ID INTEGER PRIMARY KEY, NOT_ TEXT)"));
  // The column declares no collation; only the index names one, so looking at table definitions
  // alone would miss it.
  rawExec(h, QStringLiteral("CREATE INDEX IX_NOTLAR ON NOTLAR (NOT_ COLLATE NOCASE)"));
  rawExec(h, QStringLiteral("CREATE TABLE HAREKET (ID INTEGER PRIMARY KEY, KARTID INTEGER REFERENCES KART(KARTID))"));
  rawExec(h, QStringLiteral("CREATE TABLE IZ (AD TEXT)"));
  rawExec(h, QStringLiteral("CREATE TRIGGER TR_KART AFTER INSERT ON KART BEGIN INSERT INTO IZ VALUES (NEW.AD); END"));
  rawExec(h, QStringLiteral("CREATE VIEW V_KART AS SELECT AD FROM KART WHERE AD = 'KIRMIZI'"));
  int i = 0;
  for (const char* n : kNames) {
    ++i;
    // %2 is filled in twice, so the first name gets KOD 'K1' and TUTAR 1.
    rawExec(h, QStringLiteral("INSERT INTO KART (AD, KOD, TUTAR) VALUES ('%1', 'K%2', %2)").arg(u(n)).arg(i));
    rawExec(h, QStringLiteral("INSERT INTO NOTLAR (NOT_) VALUES ('%1')").arg(u(n)));
  }
  rawExec(h, QStringLiteral("INSERT INTO HAREKET (KARTID) VALUES (1), (2)"));
  // The list has 26 names, so this removes the last two rows and leaves 24. HAREKET points at rows
  // 1 and 2, which stay.
  rawExec(h, QStringLiteral("DELETE FROM KART WHERE KARTID > 24"));  // the counter stays at 26
  sqlite3_close(h);
}

}  // namespace

TEST(SqliteCollationUpgrade, RewritesOnlyTheCollationName) {
  // A null target means the text must come back unchanged. Those cases hold the words in a
  // comment, as a quoted table name or as a column name, so a plain text replacement would fail
  // them.
  const struct {
    const char* from;
    const char* to;
  } cases[] = {
      {"CREATE TABLE T (A TEXT COLLATE NOCASE, B TEXT collate nocase)",
       "CREATE TABLE T (A TEXT COLLATE TURKISH_CI_AS, B TEXT collate TURKISH_CI_AS)"},
      {"CREATE TABLE T (A TEXT COLLATE \"NOCASE\" DEFAULT 'COLLATE NOCASE')",
       "CREATE TABLE T (A TEXT COLLATE TURKISH_CI_AS DEFAULT 'COLLATE NOCASE')"},
      {"CREATE INDEX I ON T (A COLLATE /* x */ NOCASE)", "CREATE INDEX I ON T (A COLLATE /* x */ TURKISH_CI_AS)"},
      {"CREATE TABLE T (A TEXT, -- COLLATE NOCASE\n B TEXT)", nullptr},
      {"CREATE TABLE \"COLLATE NOCASE\" (A TEXT COLLATE BINARY)", nullptr},
      {"CREATE TABLE T (NOCASE TEXT COLLATE RTRIM)", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SqliteCollationUpgrade::rewrite(u(c.from)), c.to ? u(c.to) : u(c.from)) << c.from;
}

// Our program's file, read by a stock SQLite: correct rows or a refusal, never wrong rows;
// rows the stock tool could write keep our integrity check "ok".
TEST(SqliteCollationUpgrade, StockSqliteReadsRightRowsOrRefuses) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("company.sqlite"));
  {
    SqliteTestDb db(file);
    TableDef t;
    t.name = QStringLiteral("KART");
    t.columns = {makeColumn(QStringLiteral("KARTID"), ColumnType::Integer), makeColumn(QStringLiteral("AD"), ColumnType::Text, 50),
                 makeColumn(QStringLiteral("NOTU"), ColumnType::Text, 50)};
    t.columns[0].identity = true;
    t.primaryKey = {QStringLiteral("KARTID")};
    // AD is indexed and NOTU is not, though both hold the same names. That difference decides
    // which of the writes further down the stock tool can carry out.
    t.indexes = {{QStringLiteral("IX_KART_AD"), {QStringLiteral("AD")}, false}};
    for (const QString& sql : SqliteDialect().createTableSql(t)) db.exec(sql);
    for (const char* n : kNames) db.exec(QStringLiteral("INSERT INTO KART (AD, NOTU) VALUES ('%1', '%1')").arg(u(n)));
  }
  const QStringList queries = {
      u("SELECT AD FROM KART WHERE AD = 'KIRMIZI'"),
      u("SELECT AD FROM KART WHERE AD = 'kırmızı'"),
      u("SELECT AD FROM KART WHERE AD BETWEEN 'K' AND 'L' ORDER BY KARTID"),
      u("SELECT AD FROM KART ORDER BY AD"),
      u("SELECT NOTU FROM KART WHERE NOTU = 'İNCİ'"),
      u("SELECT COUNT(*) FROM KART"),
      u("SELECT AD FROM KART WHERE KARTID = 3"),
      u("SELECT AD, NOTU FROM KART ORDER BY KARTID"),
      u("SELECT MAX(AD) FROM KART"),
  };
  // Stays open while the other process reads and writes the file, so the later checks see what
  // that process committed.
  SqliteTestDb ours(file);
  int refused = 0, read = 0;
  for (const StockResult& r : stockSqlite(file, queries)) {
    if (!r.error.isEmpty()) {
      // Only the missing collation counts as a refusal; an error of another kind, such as a syntax
      // error, fails the test.
      EXPECT_TRUE(r.error.startsWith(QStringLiteral("no such collation sequence"))) << r.error.toStdString();
      ++refused;
    } else {
      EXPECT_EQ(r.rows, rows(ours, r.query)) << r.query.toStdString();
      ++read;
    }
  }
  // Both outcomes must occur. Otherwise a tool that refused everything, or a table without the
  // collation, would pass the loop unnoticed.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);

  // The stock tool cannot add to the ordered index, but may write where no order is kept.
  const std::vector<StockResult> writes =
      stockSqlite(file, {u("INSERT INTO KART (AD, NOTU) VALUES ('Işıl', 'x')"),
                         u("UPDATE KART SET NOTU = 'İĞNE ipek ılık' WHERE KARTID = 2"),
                         u("UPDATE KART SET AD = 'ıhlamur' WHERE KARTID = 2")});
  // Stops here if an answer is absent, because the lines below index the vector.
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_TRUE(writes[0].error.startsWith(QStringLiteral("no such collation sequence"))) << writes[0].error.toStdString();
  EXPECT_TRUE(writes[1].error.isEmpty()) << writes[1].error.toStdString();
  EXPECT_TRUE(writes[2].error.startsWith(QStringLiteral("no such collation sequence"))) << writes[2].error.toStdString();
  EXPECT_EQ(ours.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
  // Both sides fold to "iğne ipek ılık", so the text the stock tool wrote is found with its upper
  // and lower case swapped.
  EXPECT_EQ(ours.value(u("SELECT NOTU FROM KART WHERE NOTU = 'iğne İPEK ILIK'")).toString(), u("İĞNE ipek ılık"));
}

TEST(SqliteCollationUpgrade, OlderFileIsRebuiltWhenOpened) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("old.sqlite"));
  makeOldFile(file);
  ASSERT_TRUE(legacyLeft(file));
  QStringList before;
  {
    // The rows are read with the C API before SqliteTestDb first opens the file. No NOCASE is
    // registered on this handle, but ordering by the integer key does not touch an indexed text
    // column.
    sqlite3* h = nullptr;
    sqlite3_open(file.toUtf8().constData(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT KARTID, AD, KOD, TUTAR FROM KART ORDER BY KARTID", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      before << QStringLiteral("%1|%2|%3|%4")
                    .arg(sqlite3_column_int(st, 0))
                    .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))));
    sqlite3_finalize(st);
    sqlite3_close(h);
  }
  ASSERT_EQ(before.size(), 24);

  // Opening for writing does the conversion; everything below looks at its result.
  SqliteTestDb db(file);
  EXPECT_FALSE(legacyLeft(file));
  EXPECT_TRUE(db.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'KART'"))
                  .toString()
                  .contains(QStringLiteral("\"AD\" TEXT COLLATE TURKISH_CI_AS NOT NULL DEFAULT 'COLLATE NOCASE'")));
  EXPECT_EQ(db.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
  EXPECT_EQ(rows(db, QStringLiteral("SELECT KARTID, AD, KOD, TUTAR FROM KART ORDER BY KARTID")), before);
  // Indexes and the trigger came back, in the new order and still unique.
  EXPECT_EQ(db.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('index','trigger') AND sql IS "
                                     "NOT NULL ORDER BY name")),
            QStringList({"IX_KART_AD", "IX_NOTLAR", "TR_KART"}));
  // INDEXED BY makes the statement fail rather than fall back to a table scan, so a wrongly
  // ordered index cannot hide behind a scan.
  EXPECT_EQ(db.value(u("SELECT COUNT(*) FROM KART INDEXED BY IX_KART_AD WHERE AD = 'kırmızı'")).toInt(), 1);
  // The index carries its own collation, so the comparison has to name the same one to be able to
  // use it. 'inci' finds İNCİ but not incir.
  EXPECT_EQ(db.value(u("SELECT COUNT(*) FROM NOTLAR INDEXED BY IX_NOTLAR WHERE NOT_ = 'inci' COLLATE TURKISH_CI_AS")).toInt(), 1);
  EXPECT_EQ(db.value(u("SELECT AD FROM V_KART")).toString(), u("KIRMIZI"));
  // 'k1' equals the 'K1' of the first row, so the rebuilt unique index on KOD has to reject it.
  EXPECT_FALSE(db.tryExec(u("INSERT INTO KART (AD, KOD) VALUES ('x', 'k1')")));
  db.exec(u("INSERT INTO KART (AD, KOD) VALUES ('Yeni', 'K99')"));
  // The next id is 27 because the AUTOINCREMENT counter of 26 survived the rebuild; counting from
  // the highest remaining row would give 25.
  EXPECT_EQ(db.value(u("SELECT KARTID FROM KART WHERE AD = 'YENİ'")).toInt(), 27);  // ids of deleted rows stay used
  EXPECT_EQ(db.value(u("SELECT COUNT(*) FROM IZ WHERE AD = 'Yeni'")).toInt(), 1);
  EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM HAREKET JOIN KART USING (KARTID)")).toInt(), 2);
  EXPECT_FALSE(db.hasRow(QStringLiteral("PRAGMA foreign_key_check")));
  // The ids are KIRMIZI, KAZ, KİRAZ and KOYUN. The old fold would have put KIRMIZI last.
  EXPECT_EQ(db.column(QStringLiteral("SELECT AD FROM KART INDEXED BY IX_KART_AD WHERE KARTID IN (1, 2, 4, 5) ORDER BY AD")),
            QStringList({u("KAZ"), u("KIRMIZI"), u("KİRAZ"), u("KOYUN")}));
}

// A file that cannot be rewritten now keeps the order it was written in, and is moved
// when it can be.
TEST(SqliteCollationUpgrade, ReadOnlyOlderFileKeepsWorking) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("old.sqlite"));
  makeOldFile(file);
  {
    SqliteTestDb ro(file, QStringLiteral("QSQLITE_OPEN_READONLY"));
    EXPECT_EQ(ro.value(u("SELECT COUNT(*) FROM KART WHERE AD = 'kırmızı'")).toInt(), 1);
    EXPECT_EQ(ro.value(u("SELECT COUNT(*) FROM NOTLAR WHERE NOT_ = 'İNCİ' COLLATE NOCASE")).toInt(), 1);
  }
  // The read-only connection is closed by now, and this first writable opening converts the file.
  SqliteTestDb rw(file);
  EXPECT_FALSE(legacyLeft(file));
}
