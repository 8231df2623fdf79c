// "XML den Güncelle" of a 20,000-row dictionary file into a dictionary already holding
// those rows: the file read and every row's key looked up and its values written back,
// against the sqlite3 C API running the same per-row select and update with prepared
// statements over values already in memory, committed in the same chunks.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QVector>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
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

void makeTable(RawConnection& raw) {
  // A statement an earlier case left stepping keeps the raw connection's transaction open,
  // so the new table would stay invisible to the program's connection: reset them all.
  for (sqlite3_stmt* s = sqlite3_next_stmt(raw.handle(), nullptr); s; s = sqlite3_next_stmt(raw.handle(), s))
    sqlite3_reset(s);
  raw.exec("DROP TABLE IF EXISTS LANGDICT");
  raw.exec("CREATE TABLE LANGDICT (ID INTEGER PRIMARY KEY AUTOINCREMENT, APPNAME TEXT COLLATE TURKISH_CI_AS, "
           "TYPE SMALLINT, TR TEXT COLLATE TURKISH_CI_AS, EN TEXT, NOTE TEXT, DE TEXT, NL TEXT, FR TEXT, RU TEXT, "
           "IT TEXT, AR TEXT, FA TEXT)");
  raw.exec("CREATE UNIQUE INDEX LANGDICT_IDX ON LANGDICT (APPNAME, TYPE, TR)");
  if (!sqlite3_get_autocommit(raw.handle())) throw EError(QStringLiteral("the raw side's new table is not committed"));
}

class RawImport {
 public:
  explicit RawImport(RawConnection& raw)
      : raw_(raw),
        select_(raw.handle(), QStringLiteral("SELECT ID FROM LANGDICT WHERE COALESCE(APPNAME,'')=? AND "
                                             "COALESCE(TYPE,0)=? AND TR=?")),
        update_(raw.handle(), QStringLiteral("UPDATE LANGDICT SET TYPE=?,TR=?,EN=?,DE=?,RU=?,AR=? WHERE ID=?")) {}
  // The rows updated.
  int run(const TAdoXml& x) {
    int updated = 0;
    raw_.exec("BEGIN IMMEDIATE");
    for (int r = 0; r < x.satirlar.size(); ++r) {
      const QVector<QVariant>& s = x.satirlar[r];
      select_.Bind(1, s[0].isValid() ? s[0] : QVariant(QStringLiteral("")));
      select_.Bind(2, s[1]);
      select_.Bind(3, s[2]);
      if (select_.ReadRowsC() != 1) continue;
      update_.Bind(1, s[1]);
      update_.Bind(2, s[2]);
      update_.Bind(3, s[3]);
      update_.Bind(4, s[5]);
      update_.Bind(5, s[7]);
      update_.Bind(6, s[8]);
      update_.Bind(7, QVariant(qint64(select_.cells()[0].i)));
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
  RawStatement select_, update_;
};

void XmlImportIntoFullDictionary(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  makeTable(env.raw());
  env.db().SchemaChanged();
  const TAdoXml x = dictionaryFile();
  const QString file = QDir(env.home()).filePath(QStringLiteral("sozluk.xml"));
  x.Yaz(file);
  // The dictionary holds the rows before the first timed run.
  TLangDictAktarim::XmlIceAl(env.db(), x, {});
  {
    RawStatement count(env.raw().handle(), QStringLiteral("SELECT COUNT(*) FROM LANGDICT"));
    count.ReadRowsC();
    const qint64 n = count.cells()[0].i;
    qint64 ours = -1;
    {
      TSqlCursor c = env.db().Query(QStringLiteral("SELECT COUNT(*) FROM LANGDICT"));
      if (c.next()) ours = c.value(0).toLongLong();
      c.finish();
    }
    if (n != kRows || ours != kRows)
      throw EError(QStringLiteral("the dictionary holds %1 rows for the raw side, %2 for ours").arg(n).arg(ours));
  }
  RawImport raw(env.raw());
  Bench::CompareOptions o = Bench::Batch(1, false);
  // Both sides update every row of the file, else they do not do the same work.
  Bench::Compare(
      st,
      [&] {
        const auto r = TLangDictAktarim::XmlIceAl(env.db(), TAdoXml::Oku(file), [](int, int) { return true; });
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
    Bench::Case("XML den Güncelle, 20,000 rows into a full dictionary", XmlImportIntoFullDictionary, 5);

}  // namespace
