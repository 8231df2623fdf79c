// "XML den Güncelle" of a 20,000-row dictionary file into the setup database's dictionary
// already holding those rows: the file read and every row's key looked up and its values
// written back, against the sqlite3 C API running the same per-row select (the key's index
// seeks) and update with prepared statements over values already in memory, committed in
// the same chunks.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QVector>
#include <map>
#include <memory>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/FSDM.h"
#include "forms/lang/AdoXml.h"
#include "forms/lang/LangDictAktarim.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kRows = 20000;
constexpr int kChunk = 500;  // the import's commit interval

const char* const kCols[] = {"APPNAME", "TYPE", "TR", "EN", "NOTE", "DE", "FR", "RU", "AR"};

TAdoXml dictionaryFile() {
  TAdoXml x;
  for (const char* c : kCols) {
    TAdoXml::Kolon k;
    k.ad = QString::fromLatin1(c);
    k.tur = k.ad == QLatin1String("TYPE") ? QStringLiteral("i2") : QStringLiteral("string");
    k.uzunluk = k.tur == QLatin1String("string") ? 500 : 0;
    x.kolonlar << k;
  }
  for (int i = 0; i < kRows; ++i) {
    const bool phrase = i % 3 == 0;
    x.satirlar << QVector<QVariant>{phrase ? QVariant() : QVariant(QStringLiteral("")), phrase ? 1 : 0,
                                    QString::fromUtf8("ÇAĞRI ŞÜKÜR KAYIT %1").arg(i), QStringLiteral("Record %1").arg(i),
                                    QVariant(), QStringLiteral("Satz %1").arg(i), QVariant(),
                                    QString::fromUtf8("Запись %1").arg(i), QString::fromUtf8("سجل %1").arg(i)};
  }
  return x;
}

// The import's rows written straight, as the import adds a row it does not find: the
// timed runs then find every row of the file.
void fill(RawConnection& raw, const TAdoXml& x) {
  RawStatement insert(raw.handle(),
                      QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,DE,RU,AR) VALUES (?,?,?,?,?,?,?)"));
  raw.exec("BEGIN IMMEDIATE");
  for (const QVector<QVariant>& s : x.satirlar) {
    int i = 1;
    for (int k : {0, 1, 2, 3, 5, 7, 8}) insert.Bind(i++, s[k]);
    insert.Exec();
  }
  raw.exec("COMMIT");
}

qint64 rawCount(RawConnection& raw) {
  RawStatement count(raw.handle(), QStringLiteral("SELECT COUNT(*) FROM LANGDICT"));
  count.ReadRowsC();
  return count.cells()[0].i;
}

class RawImport {
 public:
  explicit RawImport(RawConnection& raw)
      : raw_(raw), update_(raw.handle(), QStringLiteral("UPDATE LANGDICT SET TYPE=?,TR=?,EN=?,DE=?,RU=?,AR=? WHERE ID=?")) {}
  // The rows updated.
  int run(const TAdoXml& x) {
    int updated = 0;
    raw_.exec("BEGIN IMMEDIATE");
    for (int r = 0; r < x.satirlar.size(); ++r) {
      const QVector<QVariant>& s = x.satirlar[r];
      // The key's statement as ours runs it (an index seek per reading of the key), each
      // text prepared once; the smallest ID found.
      QVariantList binds;
      const QString sql = TLangDictAktarim::AnahtarSorgusu(s[0].toString(), s[1].toInt(), s[2].toString(), binds);
      std::unique_ptr<RawStatement>& select = selects_[sql];
      if (!select) select = std::make_unique<RawStatement>(raw_.handle(), sql);
      for (int i = 0; i < binds.size(); ++i) select->Bind(i + 1, binds[i]);
      sqlite3_stmt* q = select->get();
      bool found = false;
      qint64 id = 0;
      while (sqlite3_step(q) == SQLITE_ROW) {
        const qint64 v = sqlite3_column_int64(q, 0);
        if (!found || v < id) id = v;
        found = true;
      }
      sqlite3_reset(q);
      if (!found) continue;
      update_.Bind(1, s[1]);
      update_.Bind(2, s[2]);
      update_.Bind(3, s[3]);
      update_.Bind(4, s[5]);
      update_.Bind(5, s[7]);
      update_.Bind(6, s[8]);
      update_.Bind(7, QVariant(id));
      update_.Exec();
      ++updated;
      if ((r + 1) % kChunk == 0) {
        raw_.exec("COMMIT");
        raw_.exec("BEGIN IMMEDIATE");
      }
    }
    raw_.exec("COMMIT");
    return updated;
  }

 private:
  RawConnection& raw_;
  std::map<QString, std::unique_ptr<RawStatement>> selects_;
  RawStatement update_;
};

// The program imports into the setup database's dictionary through DBSetup; the raw side
// opens that file on a connection of its own, and both start fresh. (The company connection
// has the setup file attached: a company-file table of the same name there is found instead
// of the setup file's only once that connection has re-read the company file's schema,
// which hung on the cases run before.)
void XmlImportIntoFullDictionary(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  TNorvaneDB& db = *FSDM->DBSetup;
  db.Close();
  db.EnsureConnected();
  RawConnection rawDb(SetupVeritabaniDosyasi());
  const TAdoXml x = dictionaryFile();
  const QString file = QDir(env.home()).filePath(QStringLiteral("sozluk.xml"));
  x.Yaz(file);
  rawDb.exec("DELETE FROM LANGDICT");
  fill(rawDb, x);
  // Later cases find the dictionary empty, as the run's setup file has it.
  struct Empty {
    RawConnection& raw;
    ~Empty() {
      try {
        raw.exec("DELETE FROM LANGDICT");
      } catch (...) {
      }
    }
  } empty{rawDb};
  {
    const qint64 n = rawCount(rawDb);
    qint64 ours = -1;
    {
      TSqlCursor c = db.Query(QStringLiteral("SELECT COUNT(*) FROM LANGDICT"));
      if (c.next()) ours = c.value(0).toLongLong();
      c.finish();
    }
    if (n != kRows || ours != kRows)
      throw EError(QStringLiteral("the dictionary holds %1 rows for the raw side, %2 for ours").arg(n).arg(ours));
  }
  RawImport raw(rawDb);
  // One call of each side.
  Bench::CompareOptions o = Bench::Batch(1, false);
  // Both sides update every row of the file, else they do not do the same work.
  Bench::Compare(
      st,
      [&] {
        const auto r = TLangDictAktarim::XmlIceAl(db, TAdoXml::Oku(file), [](int, int) { return true; });
        if (r.guncellenen != kRows || r.eklenen != 0)
          throw EError(QStringLiteral("ours updated %1, added %2 rows").arg(r.guncellenen).arg(r.eklenen));
      },
      [&] {
        const int n = raw.run(x);
        if (n != kRows) throw EError(QStringLiteral("raw updated %1 rows").arg(n));
      },
      o);
  st.SetLabel("sqlite3 prepared select and update per row, file already in memory");
}

[[maybe_unused]] static const auto* r1 =
    Bench::Case("XML den Güncelle, 20,000 rows into a full dictionary", XmlImportIntoFullDictionary, 1);

}  // namespace
