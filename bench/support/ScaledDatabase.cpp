/*
 * Builds a large front-office database from a seeded generator and caches it on disk under a name
 * derived from its inputs. EnsureHome returns the cached folder if it is complete; otherwise it
 * makes a demo home in a work folder, lets fill() add the rows through a RawConnection, and
 * renames the folder into place. fill() writes stays, then guests, then money rows, because later
 * rows refer to earlier ones by computed ids. They all draw from one generator in sequence, so
 * adding, removing or moving a draw changes the rows after it.
 */
#include "bench/support/ScaledDatabase.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/RawSqlite.h"
#include "desk/DemoHome.h"
#include "platform/ui/Errors.h"

namespace ScaledDatabase {
namespace {

// Bump when the rows below change, so caches made by an older generator are remade.
constexpr const char* kGeneratorVersion = "scaled-1";

// splitmix64: small, fast and the same everywhere.
struct Rng {
  quint64 s;
  // The state itself only steps by a constant; the mixing works on the copy z, so the sequence
  // depends on nothing but the seed.
  quint64 next() {
    quint64 z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Yields 0 to n - 1; n has to be positive, as it is the divisor.
  int below(int n) { return int(next() % quint64(n)); }
  // With 20, the draws 0 to 19 out of 0 to 99 count as a hit.
  bool chance(int percent) { return below(100) < percent; }
  template <size_t N>
  const char* pick(const char* const (&list)[N]) { return list[below(int(N))]; }
};

const char* const kGivenNames[] = {"Ahmet", "Mehmet", "Ayşe", "Fatma", "Elif", "Zeynep", "Mustafa", "Emre",
                                   "Çağla", "Gökhan", "İsmail", "İrem", "Özge", "Şule", "Ümit", "Burak",
                                   "Deniz", "Selin", "Can", "Ebru", "Hakan", "Işıl", "Kübra", "Oğuz"};
const char* const kFamilyNames[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk",
                                    "Aydın", "Özdemir", "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara",
                                    "Koç", "Kurt", "Özkan", "Şimşek", "Polat", "Güneş", "Işık", "Ünal"};
// pick() chooses evenly among entries, so a repeated entry is a weight: "Çocuk" fills 2 of 8
// places and comes up about one time in four. The lists below use the same trick.
const char* const kCardTypes[] = {"Çocuk", "Çocuk", "Ücretsiz", "Haftaiçi", "Haftaiçi", "Haftasonu",
                                  "Çocuk Haftaiçi", "Çocuk Haftasonu"};
const char* const kCashiers[] = {"KASA1", "KASA2", "AHMET", "ELIF", "MEHMET"};
const char* const kRoomTypes[] = {"STD", "STD", "DLX", "SUI"};
const char* const kBoards[] = {"BB", "HB", "AI", "AI"};
const int kLoads[] = {50, 100, 100, 150, 200, 200, 250, 300, 500, 750, 1000};

// The price is in whole units; fill() multiplies it by 100 before passing it to money().
struct Product {
  const char* dept;
  const char* note;
  int price;
};
const Product kSpendings[] = {{"21", "Havuz Girişi", 150}, {"21", "Çocuk Havuz Girişi", 75},
                              {"20", "Spa Girişi", 250},   {"20", "Sauna", 200},
                              {"20", "Türk Hamamı", 300},  {"20", "Kese Köpük", 350},
                              {"22", "Klasik Masaj (50 dk)", 900}, {"22", "Aromaterapi Masajı", 1100}};

// The desk's own departments come with the demo; these are the hotel's and the spa's.
const char* const kExtraRows =
    "INSERT INTO GELIRGRUP (GELIRGRUPID, GELIRGRUBU, GGADI) VALUES"
    " (4, '13', 'Oda Gelirleri'), (5, '14', 'Yiyecek İçecek Gelirleri');"
    "INSERT INTO DEPARTMAN (DEPARTMANID, DEPT, DEPADI, DEPTUR, GELIRGRUBU, AKTIF) VALUES"
    " (4, '01', 'Oda Geliri', 'G', '13', 1), (5, '20', 'Spa', 'G', '10', 1),"
    " (6, '21', 'Havuz', 'G', '11', 1), (7, '22', 'Masaj', 'G', '10', 1),"
    " (8, '30', 'Restoran', 'G', '14', 1);";

QByteArray resource(const char* name) {
  QFile f(QStringLiteral(":/demo/") + QLatin1String(name));
  if (!f.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("missing resource %1").arg(QLatin1String(name)));
  return f.readAll();
}

// Changes with the demo schema and this generator, so a stale cache is never used.
QString cacheKey() {
  QCryptographicHash h(QCryptographicHash::Sha1);
  h.addData(kGeneratorVersion);
  h.addData(resource("frontoffice.sql"));
  h.addData(resource("demodata.sql"));
  // Twelve hex digits of the digest are enough to tell folders apart and keep the path short.
  return QString::fromLatin1(h.result().toHex().left(12));
}

// One prepared INSERT used for many rows: the setters bind by parameter number and return the
// object for chaining, and run() stores the row. It must be destroyed before its connection
// closes, since the destructor finalizes the statement.
class Insert {
 public:
  Insert(sqlite3* db, const char* sql) : db_(db) { RawCheck(db, sqlite3_prepare_v2(db, sql, -1, &st_, nullptr), sql); }
  ~Insert() { sqlite3_finalize(st_); }
  Insert& text(int i, const char* v) {
    // A null pointer becomes SQL NULL, whereas an empty std::string in the overload below is
    // stored as empty text.
    if (v) sqlite3_bind_text(st_, i, v, -1, SQLITE_TRANSIENT);
    else sqlite3_bind_null(st_, i);
    return *this;
  }
  Insert& text(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& integer(int i, sqlite3_int64 v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  // Whole amounts are stored as integers, as NUMERIC affinity does with the desk's values.
  Insert& money(int i, qint64 cents) {
    // 15000 is stored as the integer 150 and -15050 as the real -150.5; the remainder test works
    // for negative amounts too.
    if (cents % 100 == 0) sqlite3_bind_int64(st_, i, cents / 100);
    else sqlite3_bind_double(st_, i, double(cents) / 100.0);
    return *this;
  }
  Insert& null(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
  }
  void run() {
    RawCheck(db_, sqlite3_step(st_), sqlite3_sql(st_));
    sqlite3_reset(st_);
    // A reset alone keeps the old values. Clearing them means a parameter left unbound for the
    // next row goes in as NULL instead of repeating this row's value.
    sqlite3_clear_bindings(st_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

// Returns the name and CREATE text of each index on the three big tables, so fill() can drop and
// later rebuild them. Indexes SQLite makes itself for PRIMARY KEY or UNIQUE have no SQL text and
// cannot be dropped, so they are left out. The list is complete and the query finalized before the
// first drop.
std::vector<std::pair<std::string, std::string>> indexesOf(sqlite3* db) {
  std::vector<std::pair<std::string, std::string>> out;
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"
      " AND tbl_name IN ('RES', 'REZKISI', 'FOLYOISL')";
  RawCheck(db, sqlite3_prepare_v2(db, sql, -1, &st, nullptr), sql);
  while (sqlite3_step(st) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                     reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  return out;
}

// Day 0 is 2022-01-01, so day 365 gives "2023-01-01 00:00:00".
std::string dayText(int day) {
  return QDate(2022, 1, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toStdString();
}

std::string timeText(Rng& r) {
  char buf[16];
  // The hour runs from 08 to 22.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", 8 + r.below(15), r.below(60), r.below(60));
  return buf;
}

std::string phone(Rng& r) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "05%02d %03d %02d %02d", 30 + r.below(30), r.below(1000), r.below(100), r.below(100));
  return buf;
}

// Both are day numbers as dayText() takes them; out is at least one day after in.
struct Stay {
  int in, out;
};

// Writes all rows in one transaction on a database that already has the demo schema and data. An
// error leaves by exception before the COMMIT, and EnsureHome then deletes the whole work folder.
void fill(RawConnection& c) {
  sqlite3* db = c.handle();
  // These come before BEGIN because SQLite does not change the synchronous level inside a
  // transaction. Giving up durability costs little here, as a half-made work folder is never used
  // as the home. The cache size is 262144 KiB, that is 256 MiB.
  c.exec("PRAGMA synchronous = OFF; PRAGMA cache_size = -262144; PRAGMA temp_store = MEMORY");
  c.exec("BEGIN IMMEDIATE");
  const auto indexes = indexesOf(db);
  // Building an index once over finished rows is much cheaper than updating it on each of a
  // million inserts.
  for (const auto& ix : indexes) c.exec(("DROP INDEX \"" + ix.first + "\"").c_str());
  c.exec(kExtraRows);

  Rng rng{20240601};
  std::vector<std::string> days;
  // The extra 30 days cover departures after the last business day: an arrival on day 1095 can
  // leave as late as day 1105.
  for (int d = 0; d < kDays + 30; ++d) days.push_back(dayText(d));
  const int today = kDays - 1;

  // Stays: the desk's pseudo stay (KNO 1), then the hotel's in order of arrival.
  std::vector<Stay> stays(kHotelStays);
  {
    Insert res(db,
               "INSERT INTO RES (KNO, DURUM, KONAKLAMA, ODANO, ODATIPI, ODA, KISI, EK, COCUK, COCUK2, UCCK, FCCK,"
               " CITARIHI, COUTTARIHI, MADI1, ODEMESEKLI, ACENTAID, FIYATKODU)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, 0, 0, 0, ?9, ?10, ?11, ?12, ?13, ?14)");
    // KNO 1 is the stay that the desk cards and their money rows refer to, so the hotel's stays
    // are numbered from 2.
    res.integer(1, 1).text(2, "I").text(3, "SOLD").text(4, "GISEMO").null(5).integer(6, 0).integer(7, 0).integer(8, 0)
        .text(9, days[0]).text(10, days[365]).text(11, "GISEMO Islemleri").text(12, "KREDI").integer(13, -1)
        .text(14, "MANUAL").run();
    for (int s = 0; s < kHotelStays; ++s) {
      Stay& st = stays[size_t(s)];
      // Spreads arrivals evenly and in ascending order, about nine a day: stay 5000 arrives on day
      // 548.
      st.in = int(qint64(s) * kDays / kHotelStays);
      st.out = st.in + 1 + rng.below(10);
      // A stay ending before today gets "O"; one ending today or later gets "I". The guest rows
      // apply the same test to their CO value, so the two tables agree.
      const char* durum = st.out < today ? "O" : "I";
      // Five groups of twenty rooms: 101 to 120 up to 501 to 520. Nothing keeps two stays out of
      // the same room on the same day.
      const std::string room = std::to_string(100 * (1 + rng.below(5)) + 1 + rng.below(20));
      res.integer(1, 2 + s).text(2, durum).text(3, rng.pick(kBoards)).text(4, room).text(5, rng.pick(kRoomTypes))
          .integer(6, 1).integer(7, 2).integer(8, rng.chance(20) ? 1 : 0).text(9, days[size_t(st.in)])
          .text(10, days[size_t(st.out)]).text(11, rng.pick(kFamilyNames)).text(12, rng.chance(60) ? "KREDI" : "NAKIT")
          .integer(13, 1 + rng.below(40)).text(14, rng.chance(70) ? "RACK" : "WEB").run();
    }
  }

  // Guest rows: the desk's cards, then two guests per hotel stay with their key cards.
  {
    Insert card(db,
                "INSERT INTO REZKISI (REZKISIID, KNO, MKARTNO, AD, SOYAD, TELEFON, KTIPI, CI, CO, CITARIHI,"
                " COUTTARIHI, GIZLI) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    for (int i = 1; i <= kDeskCards; ++i) {
      const bool closed = DeskCardClosed(i);
      // A closed card has a dot after its number and CO set to 1: card 5 is stored as "1000005.".
      card.integer(1, i).integer(2, 1).text(3, (CardNumber(i) + (closed ? QStringLiteral(".") : QString())).toStdString())
          .text(4, rng.pick(kGivenNames)).text(5, rng.pick(kFamilyNames)).text(6, rng.chance(70) ? phone(rng) : std::string())
          .text(7, rng.pick(kCardTypes)).integer(8, 0).integer(9, closed ? 1 : 0).null(10).null(11)
          .integer(12, DeskCardInstant(i) ? 1 : 0).run();
    }
    for (int g = 0; g < kGuests; ++g) {
      // Guests 2s and 2s + 1 share stay s. Their ids follow the desk cards, so g = 0 and g = 1
      // become rows 80001 and 80002, both with KNO 2. Only the even one gets a phone number.
      const Stay& st = stays[size_t(g / 2)];
      card.integer(1, kDeskCards + 1 + g).integer(2, 2 + g / 2).text(3, std::to_string(9000000 + g))
          .text(4, rng.pick(kGivenNames)).text(5, rng.pick(kFamilyNames)).text(6, g % 2 ? std::string() : phone(rng))
          .null(7).integer(8, 1).integer(9, st.out < today ? 1 : 0).text(10, days[size_t(st.in)])
          .text(11, days[size_t(st.out)]).integer(12, 0).run();
    }
  }

  // Money rows in the order of their business dates: 85% the desk's (the card fee on a
  // card's first row, then loads, spa spendings and now and then a refund), 15% the
  // hotel's (room, restaurant and spa charges, payments).
  {
    // ?2 fills both FOLYONO and ILKKNO, and ?10 both BORC and DOVIZTUTAR, so each pair is equal in
    // every row. Loads and payments go in as negative amounts, charges and refunds as positive
    // ones.
    Insert row(db,
               "INSERT INTO FOLYOISL (FOLYOISLID, FOLYONO, ILKKNO, KISINO, RECID, DEPT, GELIRGRUBU, GONDERENDEPT,"
               " TARIH, SAAT, IADE, BORC, DOVIZTUTAR, DOVIZKODU, ENO, NOTE, YETKILI, ADISYON)"
               " VALUES (?1, ?2, ?2, ?3, ?4, ?5, ?6, NULL, ?7, ?8, ?9, ?10, ?10, '', ?11, ?12, ?13, ?14)");
    // Indexed by card number, which starts at 1, hence the extra element.
    std::vector<bool> feeCharged(size_t(kDeskCards) + 1, false);
    for (int k = 0; k < kMoneyRows; ++k) {
      // About 912 rows fall on each day, and since the day never goes down as k grows, ids and
      // dates rise together.
      const int day = int(qint64(k) * kDays / kMoneyRows);
      row.integer(1, k + 1).text(7, days[size_t(day)]).text(8, timeText(rng)).text(13, rng.pick(kCashiers));
      if (rng.chance(85)) {
        // A card made on or before this day, most often a recent one; instant cards take no money.
        const int newest = qMax(1, int(qint64(day + 1) * kDeskCards / kDays));
        // Picks evenly among the newest 4000 cards, or among all of them while there are fewer. On
        // day 0 newest is 72, so i lies in 1 to 72.
        int i = newest - rng.below(qMin(newest, 4000));
        // Instant cards are 20 apart, so the card before one is never instant: 27 becomes 26.
        if (DeskCardInstant(i)) i = i > 1 ? i - 1 : 2;
        row.integer(2, 1).null(3).integer(4, i).text(11, CardNumber(i).toStdString()).null(14);
        // The first row drawn for a card is its fee, 5 or 10 units, whatever kind of row would
        // have come next.
        if (!feeCharged[size_t(i)]) {
          feeCharged[size_t(i)] = true;
          row.text(5, "07").text(6, "12").null(9).money(10, rng.chance(50) ? 500 : 1000).text(12, "Kart Ucreti");
        } else if (const int kind = rng.below(100); kind < 55) {
          // Of the later rows 55% are loads. One in ten has an extra half unit, so a load of 150
          // may become 15050 cents and be stored as -150.5.
          const qint64 cents = qint64(kLoads[rng.below(int(std::size(kLoads)))]) * 100 + (rng.chance(10) ? 50 : 0);
          row.text(5, rng.chance(60) ? "90" : "91").null(6).null(9).money(10, -cents).text(12, "Para Yukleme");
        } else if (kind < 96) {
          const Product& p = kSpendings[rng.below(int(std::size(kSpendings)))];
          row.text(5, p.dept).null(6).null(9).money(10, qint64(p.price) * 100).text(12, p.note);
        } else {
          row.text(5, "90").null(6).text(9, "E").money(10, qint64(10 + rng.below(500)) * 100).text(12, "Para Iade Edildi");
        }
      } else {
        // The newest stay arrived by this day, then up to 39 stays further back, which is roughly
        // four days. The bound keeps the first days from going below stay 0.
        const int s0 = int(qint64(day) * kHotelStays / kDays);
        const int s = qBound(0, s0 - rng.below(40), kHotelStays - 1);
        const int g = 2 * s + rng.below(2);
        // The ids repeat the formulas of the guest rows and must change with them: s = 5000 and g
        // = 10001 give KNO 5002, KISINO 2, RECID 90002 and card "9010001".
        row.integer(2, 2 + s).integer(3, 1 + g % 2).integer(4, kDeskCards + 1 + g).text(11, std::to_string(9000000 + g));
        const int kind = rng.below(100);
        // Out of 100 hotel rows about 45 are room charges, 25 restaurant, 5 spa or pool, and 25
        // payments, the last split 15 to 10 between departments 90 and 91.
        if (kind < 45) {
          row.text(5, "01").text(6, "13").null(9).money(10, qint64(1500 + 50 * rng.below(50)) * 100).text(12, "Konaklama")
              .null(14);
        } else if (kind < 70) {
          row.text(5, "30").text(6, "14").null(9).money(10, qint64(150 + rng.below(1050)) * 100 + 50 * rng.below(2))
              .text(12, "Restoran").text(14, std::to_string(100000 + k));
        } else if (kind < 75) {
          const Product& p = kSpendings[rng.below(int(std::size(kSpendings)))];
          row.text(5, p.dept).null(6).null(9).money(10, qint64(p.price) * 100).text(12, p.note).null(14);
        } else {
          row.text(5, kind < 90 ? "90" : "91").null(6).null(9).money(10, -qint64(500 + 50 * rng.below(100)) * 100)
              .text(12, "Tahsilat").null(14);
        }
      }
      row.run();
    }
  }

  // Runs the saved CREATE texts in the same transaction, so the finished database has the same
  // indexes as the demo.
  for (const auto& ix : indexes) c.exec(ix.second.c_str());
  {
    Insert date(db, "INSERT INTO PTARIH (TARIH) VALUES (?1)");
    date.text(1, days[size_t(today)]).run();
    Insert counter(db, "INSERT OR REPLACE INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?1, ?2)");
    // Each counter is set one past the highest id written above: the last stay has KNO 10001, so
    // RES gets 10002.
    counter.text(1, "RES").integer(2, kHotelStays + 2).run();
    counter.text(1, "REZKISI").integer(2, kCards + 1).run();
    counter.text(1, "FOLYOISL").integer(2, kMoneyRows + 1).run();
  }
  c.exec("COMMIT");
  // Moves the write-ahead log into the main file and empties it, so the file holds everything
  // before the folder is renamed. It has to follow the COMMIT, as a checkpoint cannot run inside
  // the write transaction.
  c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

bool removeTree(const QString& path) { return QDir(path).removeRecursively(); }

}  // namespace

// Cards 5, 17 and 29 are closed, 7, 27 and 47 instant. No card is both: divided by 4, a closed
// number leaves 1 and an instant one 3. The stored rows depend on these rules but the cache key
// does not hash them, so a change here needs a new kGeneratorVersion.
bool DeskCardClosed(int i) { return i % 12 == 5; }
bool DeskCardInstant(int i) { return i % 20 == 7; }

int RegularDeskCard(int n) {
  int i = kDeskCards / 2;
  // found starts at -1 so that the first match counts as 0. RegularDeskCard(0) is 40000; 40001 is
  // closed, so RegularDeskCard(1) is 40002.
  for (int found = -1;; ++i) {
    if (!DeskCardClosed(i) && !DeskCardInstant(i) && ++found == n) return i;
  }
}

QString CacheFolder() {
  const QString env = qEnvironmentVariable("GISEMO_BENCH_CACHE");
  // A relative folder is resolved against the current directory.
  if (!env.isEmpty()) return QDir(env).absolutePath();
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/norvane-gisemo-bench");
}

QString EnsureHome() {
  const QString root = CacheFolder();
  const QString home = root + QStringLiteral("/scaled-") + cacheKey();
  // Only a finished build is renamed to this path, so finding the ini file here means the rows are
  // in place as well.
  if (QFile::exists(home + QStringLiteral("/Database.ini"))) return home;

  if (!QDir().mkpath(root)) throw EError(QStringLiteral("cannot make %1").arg(root));
  // Caches of older schemas or generators would only fill the disk.
  for (const QString& old : QDir(root).entryList({QStringLiteral("scaled-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
    removeTree(root + QLatin1Char('/') + old);

  // The work folder sits next to the final one, so the rename stays within one parent folder. Its
  // name also matches the pattern cleared above, which removes what an interrupted run left
  // behind.
  const QString work = home + QStringLiteral(".new");
  std::fprintf(stderr, "bench: making the scaled front-office database in %s (once)...\n", qPrintable(home));
  QElapsedTimer t;
  t.start();
  QString err;
  if (!DemoHome::Make(work, &err)) {
    removeTree(work);
    throw EError(QStringLiteral("demo home: %1").arg(err));
  }
  try {
    // The connection lives only inside the try block, so the database is closed before the folder
    // is renamed, or removed by the handler.
    RawConnection c(work + QStringLiteral("/DB/GISEMO.sqlite"));
    fill(c);
  } catch (...) {
    removeTree(work);
    throw;
  }
  // The rename comes last and publishes the result in one step; until then the next run would find
  // no home and start over.
  if (!QDir().rename(work, home)) {
    removeTree(work);
    throw EError(QStringLiteral("cannot move %1 to %2").arg(work, home));
  }
  std::fprintf(stderr, "bench: made in %.1f s\n", double(t.elapsed()) / 1000.0);
  return home;
}

}  // namespace ScaledDatabase
