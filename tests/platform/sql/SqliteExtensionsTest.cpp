/*
 * Runs SQL through SqliteTestDb connections and checks the Turkish collation, the replaced and
 * added SQL functions, the connection settings and the attaching of a second file. The text tests
 * walk tables of cases, each evaluated as a single SELECT, mostly on an in-memory database. Tests
 * about journals, locks and file rights use files in a temporary directory that goes away with the
 * test. In those the order of steps matters: a lock must be held before the second writer starts,
 * and the side files exist only while a connection is open.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <future>
#include <thread>

#include "platform/sql/SqliteExtensions.h"
#include "tests/support/SqliteTestDb.h"

namespace {

using Connection = SqliteTestDb;

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Equality of TURKISH_CI_AS; LIKE without wildcards and UPPER agree with it, so a lookup,
// a filter and an upper-cased key find the same rows.
TEST(SqliteExtensions, TurkishCollationEqualityLikeAndUpperAgree) {
  // equal is the answer expected from all four statements that check() runs on the pair.
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"işlem", "İŞLEM", true},
      {"ı", "i", false},
      {"I", "ı", true},
      {"İ", "i", true},
      {"I", "i", false},
      {"ISTANBUL", "istanbul", false},
      {"İSTANBUL", "istanbul", true},
      {"KAŞIK", "kaşık", true},
      {"çğöşü", "ÇĞÖŞÜ", true},
      {"ç", "c", false},
      {"ş", "s", false},
      {"ğ", "g", false},
      {"ö", "o", false},
      {"é", "e", false},            // accents count
      {"e\xCC\x81", "é", true},   // a combining accent is the precomposed letter
      {"ABC", "abc ", false},
      {"Ilgaz", "ILGAZ", true},
      {"", "", true},
  };
  Connection c;
  for (const Case& k : cases) {
    const QString a = u(k.a);
    const QString b = u(k.b);
    // Binds a first and b second, so in the LIKE statements b is the pattern.
    auto check = [&](const QString& sql) {
      QSqlQuery q(c.db());
      q.prepare(sql);
      q.addBindValue(a);
      q.addBindValue(b);
      EXPECT_TRUE(q.exec() && q.next()) << sql.toStdString() << q.lastError().text().toStdString();
      EXPECT_EQ(q.value(0).toInt(), k.equal ? 1 : 0) << sql.toStdString() << ": " << k.a << " / " << k.b;
    };
    // COLLATE binds to the right operand only, but an explicit collation on either side governs
    // the whole comparison.
    check(QStringLiteral("SELECT ? = ? COLLATE TURKISH_CI_AS"));
    check(QStringLiteral("SELECT ? LIKE ?"));
    check(QStringLiteral("SELECT UPPER(?) = UPPER(?) COLLATE TURKISH_CI_AS"));
    check(QStringLiteral("SELECT UPPER(?) LIKE ?"));
  }
}

TEST(SqliteExtensions, TurkishOrderAndUniqueIndex) {
  const QStringList order = u("ağaç Ahmet Cem Çağla Dilek Ilgaz İsmail Oya Ömer Sema Şule Uğur Ümit Zeki").split(u' ');
  Connection c;
  c.exec(QStringLiteral("CREATE TABLE O (NAME TEXT COLLATE TURKISH_CI_AS)"));
  c.exec(QStringLiteral("CREATE INDEX IX_O ON O (NAME)"));
  // Inserted last name first, so rows returned in the order of insertion could not pass as sorted.
  for (qsizetype i = order.size() - 1; i >= 0; --i) c.exec(u("INSERT INTO O VALUES ('%1')").arg(order[i]));
  EXPECT_EQ(c.column(QStringLiteral("SELECT NAME FROM O ORDER BY NAME")), order);
  // The first entry after 'c' is Cem: ağaç and Ahmet lie before it, and Çağla follows because ç is
  // a letter of its own between c and d.
  EXPECT_EQ(c.column(QStringLiteral("SELECT NAME FROM O INDEXED BY IX_O WHERE NAME > 'c' ORDER BY NAME")).first(),
            u("Cem"));
  // An invalid value means no row came back; 'ısmaıl' with dotless letters is another word than
  // İsmail.
  EXPECT_EQ(c.value(u("SELECT NAME FROM O INDEXED BY IX_O WHERE NAME = 'ısmaıl'")).isValid(), false);
  EXPECT_EQ(c.value(u("SELECT NAME FROM O INDEXED BY IX_O WHERE NAME = 'İSMAİL'")).toString(), u("İsmail"));
  EXPECT_EQ(SqliteExtensions::turkishCompare(u("Çağla"), u("Dilek")), -1);
  EXPECT_EQ(SqliteExtensions::turkishCompare(u("ilgaz"), u("İLGAZ")), 0);
  EXPECT_EQ(SqliteExtensions::turkishCompare(u("Ilgaz"), u("İsmail")), -1);

  c.exec(QStringLiteral("CREATE TABLE T (NAME TEXT COLLATE TURKISH_CI_AS)"));
  c.exec(QStringLiteral("CREATE UNIQUE INDEX UX_T ON T (NAME)"));
  c.exec(u("INSERT INTO T VALUES ('işlem')"));
  QSqlQuery q(c.db());
  // 'İŞLEM' equals the stored 'işlem' and breaks the unique index. 'IŞLEM' on the next line folds
  // to 'ışlem', a different key, and must go in.
  EXPECT_FALSE(q.exec(u("INSERT INTO T VALUES ('İŞLEM')")));
  EXPECT_TRUE(q.exec(u("INSERT INTO T VALUES ('IŞLEM')"))) << q.lastError().text().toStdString();
  EXPECT_EQ(c.value(u("SELECT COUNT(*) FROM T WHERE NAME = 'İşLeM'")).toInt(), 1);
  EXPECT_EQ(c.value(u("SELECT COUNT(*) FROM T WHERE NAME = 'ışlem'")).toInt(), 1);
  EXPECT_EQ(c.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(SqliteExtensions, UpperLower) {
  struct Case {
    const char* in;
    const char* upper;
    const char* lower;
  };
  // The i pairs are the point: a language-neutral mapping would give 'IŞLEM' for 'işlem' and
  // 'işik' for 'IŞIK'.
  const Case cases[] = {
      {"işlem", "İŞLEM", "işlem"},
      {"IŞIK", "IŞIK", "ışık"},
      {"İzmir", "İZMİR", "izmir"},
      {"çğöşü", "ÇĞÖŞÜ", "çğöşü"},
      {"abc XYZ 123", "ABC XYZ 123", "abc xyz 123"},
      {"", "", ""},
  };
  Connection c;
  for (const Case& k : cases) {
    EXPECT_EQ(c.value(QStringLiteral("SELECT UPPER('%1')").arg(u(k.in))).toString(), u(k.upper)) << k.in;
    EXPECT_EQ(c.value(QStringLiteral("SELECT LOWER('%1')").arg(u(k.in))).toString(), u(k.lower)) << k.in;
  }
  // Tested with isNull(), because toString() turns NULL into an empty string that would look like
  // the result for ''.
  EXPECT_TRUE(c.value(QStringLiteral("SELECT UPPER(NULL)")).isNull());
  EXPECT_TRUE(c.value(QStringLiteral("SELECT LOWER(NULL)")).isNull());
}

TEST(SqliteExtensions, Like) {
  struct Case {
    const char* expr;
    int result;  // -1: NULL
  };
  // '_' takes exactly one character, so five of them match 'kaşık' although it is seven bytes in
  // UTF-8. '%ab_' against 'abcabd' needs a second try: the first 'ab' leaves 'abd' over after '_'
  // takes 'c', and only the later 'ab' reaches the end. With ESCAPE '!', the pattern '!%5%' asks
  // for a real percent sign, which '%50' has and '150' has not.
  const Case cases[] = {
      {"'İŞLEM' LIKE 'işl%'", 1},
      {"'işlem' LIKE 'İŞL%'", 1},
      {"'ISLEM' LIKE 'isl%'", 0},  // I is the capital of ı
      {"'ILIK' LIKE 'ılık'", 1},
      {"'çay' LIKE 'cay'", 0},
      {"'kaşık' LIKE 'ka_ık'", 1},
      {"'kaşık' LIKE 'ka_k'", 0},
      {"'kaşık' LIKE '_____'", 1},
      {"'kaşık' LIKE '%Ş%'", 1},
      {"'abcabd' LIKE '%ab_'", 1},
      {"'abcabx' LIKE 'a%b%d'", 0},
      {"'' LIKE '%'", 1},
      {"'' LIKE '_'", 0},
      {"'%50' LIKE '!%5%' ESCAPE '!'", 1},
      {"'150' LIKE '!%5%' ESCAPE '!'", 0},
      {"'a_b' LIKE 'a!_b' ESCAPE '!'", 1},
      {"'axb' LIKE 'a!_b' ESCAPE '!'", 0},
      {"'a!' LIKE 'a!!' ESCAPE '!'", 1},
      {"'ab' LIKE 'ab!' ESCAPE '!'", 0},  // dangling escape
      {"'İ%' LIKE 'ix%' ESCAPE 'x'", 1},  // escaped % is literal, the escaped letter is not folded away
      {"'işlem' NOT LIKE 'İŞLEM'", 0},
      {"NULL LIKE 'a'", -1},
      {"'a' LIKE NULL", -1},
      {"'a' LIKE 'a' ESCAPE NULL", -1},
  };
  Connection c;
  for (const Case& k : cases) {
    const QVariant v = c.value(QLatin1String("SELECT ") + u(k.expr));
    // NULL has its own branch since toInt() would turn it into 0, the same as no match.
    if (k.result < 0) {
      EXPECT_TRUE(v.isNull()) << k.expr;
    } else {
      EXPECT_EQ(v.toInt(), k.result) << k.expr;
    }
  }
  QSqlQuery q(c.db());
  // An escape of more than one character is an error of the statement, not a NULL or a plain
  // mismatch.
  EXPECT_FALSE(q.exec(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'xy'")));
}

TEST(SqliteExtensions, SqlServerHelpers) {
  struct Case {
    const char* expr;
    QVariant expected;
  };
  // CHARINDEX counts from 1 and gives 0 for not found. A start position moves the search but not
  // the counting, so 'b' in 'abcb' from 3 is at 4; a start of 0 acts like 1, and 5 lies past the
  // end. LEN drops trailing blanks but keeps leading ones, and measures a number by its text.
  const Case cases[] = {
      {"CHARINDEX('b', 'abcb')", 2},
      {"CHARINDEX('b', 'abcb', 3)", 4},
      {"CHARINDEX('b', 'abcb', 0)", 2},
      {"CHARINDEX('b', 'abcb', 5)", 0},
      {"CHARINDEX('x', 'abc')", 0},
      {"CHARINDEX('', 'abc')", 0},
      {"CHARINDEX('İŞ', 'bu işlem')", 4},
      {"CHARINDEX('ş', 'çağış')", 5},  // positions count characters, not bytes
      {"CHARINDEX('I', 'i')", 0},
      {"LEN('abc  ')", 3},
      {"LEN('  abc')", 5},
      {"LEN('')", 0},
      {"LEN('şğü ')", 3},
      {"LEN(12345)", 5},
  };
  Connection c;
  for (const Case& k : cases)
    EXPECT_EQ(c.value(QLatin1String("SELECT ") + u(k.expr)).toInt(), k.expected.toInt()) << k.expr;
  // Checked apart from the table above, whose toInt() would accept NULL wherever 0 is expected.
  for (const char* nullCase : {"CHARINDEX(NULL, 'a')", "CHARINDEX('a', NULL)", "LEN(NULL)"})
    EXPECT_TRUE(c.value(QLatin1String("SELECT ") + QLatin1String(nullCase)).isNull()) << nullCase;

  const QString now = c.value(QStringLiteral("SELECT GETDATE()")).toString();
  const QDateTime at = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  ASSERT_TRUE(at.isValid()) << now.toStdString();
  // The text carries no zone and is parsed as local time, so GETDATE() must give local time too.
  // Five seconds leave room for a slow machine.
  EXPECT_LT(qAbs(at.msecsTo(QDateTime::currentDateTime())), 5000);
  // ISO text compares as time: GETDATE() is later than a fixed past moment.
  EXPECT_EQ(c.value(QStringLiteral("SELECT GETDATE() > '2020-01-01 00:00:00'")).toInt(), 1);

  const QString a = c.value(QStringLiteral("SELECT NEWID()")).toString();
  const QString b = c.value(QStringLiteral("SELECT NEWID()")).toString();
  // Upper-case hexadecimal without braces, unlike the default text of QUuid.
  static const QRegularExpression guid(
      QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  EXPECT_TRUE(guid.match(a).hasMatch()) << a.toStdString();
  EXPECT_NE(a, b);
  // Fresh per row, not folded into a constant.
  c.exec(QStringLiteral("CREATE TABLE G (X)"));
  c.exec(QStringLiteral("INSERT INTO G VALUES (1),(2),(3)"));
  // An id made once for the whole statement would count as 1.
  EXPECT_EQ(c.value(QStringLiteral("SELECT COUNT(DISTINCT NEWID()) FROM G")).toInt(), 3);
}

TEST(SqliteExtensions, ConnectionSettings) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Connection file(dir.filePath(QStringLiteral("desk.db")));
  EXPECT_EQ(file.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
  EXPECT_EQ(file.value(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
  EXPECT_EQ(file.value(QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);

  Connection memory;
  // An in-memory database cannot use WAL and goes on reporting "memory", so setting up the
  // connection must not treat that as a failure.
  EXPECT_EQ(memory.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("memory"));
  EXPECT_EQ(memory.value(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);

  // A default-constructed QSqlDatabase has no driver and is not open, so install() has to return
  // false with a message.
  QSqlDatabase closed;
  QString error;
  EXPECT_FALSE(SqliteExtensions::install(closed, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(SqliteExtensions, AttachSecondFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString setupFile = dir.filePath(QStringLiteral("setup 'x'.db"));  // quote in the path: bound, not spliced
  Connection company(dir.filePath(QStringLiteral("company.db")));
  QString error;
  ASSERT_TRUE(SqliteExtensions::attach(company.db(), setupFile, QStringLiteral("DUDEREVIDO"), &error))
      << error.toStdString();
  // The journal mode belongs to each database file, so the attached one needs WAL set for itself.
  EXPECT_EQ(company.value(QStringLiteral("PRAGMA DUDEREVIDO.journal_mode")).toString(), QStringLiteral("wal"));
  company.exec(QStringLiteral("CREATE TABLE DUDEREVIDO.FIRMA (AD TEXT COLLATE TURKISH_CI_AS)"));
  company.exec(u("INSERT INTO DUDEREVIDO.FIRMA VALUES ('İNCİ SPA')"));
  // Collations are registered per connection, so a table in the attached file compares by the same
  // Turkish rules.
  EXPECT_EQ(company.value(u("SELECT COUNT(*) FROM DUDEREVIDO.FIRMA WHERE AD = 'inci spa'")).toInt(), 1);
  EXPECT_TRUE(QFile::exists(setupFile));

  // The schema name is already in use on this connection, so a second attach must fail and say
  // why.
  EXPECT_FALSE(SqliteExtensions::attach(company.db(), setupFile, QStringLiteral("DUDEREVIDO"), &error));
  EXPECT_FALSE(error.isEmpty());
}

// A desk holding a short write transaction must make another desk wait, not fail at once.
TEST(SqliteExtensions, BusyTimeoutWaitsForWriter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("shared.db"));
  {
    Connection setup(path);
    setup.exec(QStringLiteral("CREATE TABLE K (X INTEGER)"));
  }
  // Qt's own default time-out is switched off so that only ours is in effect.
  Connection desk(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));

  // Set once the writer holds the lock, so the insert below cannot slip in ahead of it.
  std::promise<void> locked;
  std::thread writer([&] {
    // A plain SQLite handle, because a QSqlDatabase connection may be used only in the thread that
    // created it.
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    // IMMEDIATE takes the write lock at BEGIN instead of at the first write. The commit comes 300
    // ms later, far inside the 5000 ms busy timeout.
    sqlite3_exec(h, "BEGIN IMMEDIATE; INSERT INTO K VALUES (1);", nullptr, nullptr, nullptr);
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  });
  locked.get_future().wait();
  QElapsedTimer timer;
  timer.start();
  QSqlQuery q(desk.db());
  const bool ok = q.exec(QStringLiteral("INSERT INTO K VALUES (2)"));
  // Read before join(), so the time covers the insert alone and not the end of the thread.
  const qint64 waited = timer.elapsed();
  writer.join();
  EXPECT_TRUE(ok) << q.lastError().text().toStdString();
  // Less than the full 300 ms, because part of the sleep may have passed before the timer started.
  EXPECT_GE(waited, 200);
  EXPECT_EQ(desk.value(QStringLiteral("SELECT COUNT(*) FROM K")).toInt(), 2);
}

// A database the program makes, its WAL side files and an attached file it makes are its
// owner's alone, whatever the umask says; a file that already existed keeps its rights.
TEST(SqliteExtensions, NewDatabaseFilesAreTheOwners) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Gives the nine permission bits, or -1 when the file is absent, so a side file that was never
  // made fails the comparison as well.
  auto mode = [](const QString& f) {
    struct stat st {};
    return ::stat(f.toUtf8().constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
  };
  // With a mask of 0 nothing is taken away from the rights asked for, so a result of 0600 cannot
  // come from the umask. The mask belongs to the whole process and is put back afterwards.
  const mode_t old = ::umask(0);
  const QString path = dir.filePath(QStringLiteral("desk.db"));
  const QString existing = dir.filePath(QStringLiteral("shared.db"));
  {
    // The temporary connection closes at the end of this statement, so the file is complete when
    // its rights are changed to 0640.
    Connection(existing).exec(QStringLiteral("CREATE TABLE S (X)"));
    ::chmod(existing.toUtf8().constData(), 0640);
  }
  {
    Connection db(path);
    db.exec(QStringLiteral("CREATE TABLE K (X INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO K VALUES (1)"));
    QString error;
    ASSERT_TRUE(SqliteExtensions::attach(db.db(), dir.filePath(QStringLiteral("setup.db")), QStringLiteral("S"), &error))
        << error.toStdString();
    // Writes to the attached file so that it gets its own -wal and -shm files to look at.
    db.exec(QStringLiteral("CREATE TABLE S.K (X INTEGER)"));
    Connection other(existing);
    other.exec(QStringLiteral("INSERT INTO S VALUES (1)"));
    ::umask(old);
    // Checked while the connections are open, because SQLite removes the -wal and -shm files when
    // the last connection closes.
    for (const char* f : {"desk.db", "desk.db-wal", "desk.db-shm", "setup.db", "setup.db-wal", "setup.db-shm"})
      EXPECT_EQ(mode(dir.filePath(QLatin1String(f))), 0600) << f;
    EXPECT_EQ(mode(existing), 0640);
  }
  ::umask(old);
}
