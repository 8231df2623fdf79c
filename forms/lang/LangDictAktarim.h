#pragma once
// The dictionary's bulk work on its table LANGDICT: reading an exported file back, and
// merging entries whose keys fold alike (ENGCAPITAL).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TAdoXml;
class TNorvaneDB;

class TLangDictAktarim {
 public:
  // The columns of LANGDICT as the table has them now.
  static QStringList Kolonlar(TNorvaneDB& db);

  // The body of the SQL Server function ENGCAPITAL (after its name).
  static QString EngCapitalGovdesi();
  // Makes ENGCAPITAL on the connection's database once (SQLite has it on every connection).
  static void EngCapitalYarat(TNorvaneDB& db);
  // One row per application name (NULL and '' alike), type and folded key, its TR the
  // folded key, every other column the greatest non-empty value of its group. One
  // transaction: a failure leaves the table as it was. The rows taken away.
  static int Birlestir(TNorvaneDB& db);

  // The statement that finds the entry of a key (APPNAME, NULL and '' alike; TYPE, NULL and
  // 0 alike; TR), its values in binds: one seek of LANGDICT_IDX per reading of the key. Of
  // several entries the smallest ID is the one.
  static QString AnahtarSorgusu(const QString& app, int type, const QString& tr, QVariantList& binds);

  struct Sonuc {
    int guncellenen = 0;
    int eklenen = 0;
    int atlanan = 0;  // rows without a key
    bool durduruldu = false;
  };
  // Each row of the file updates the entry with its key (APPNAME, NULL and '' alike; TYPE;
  // TR) or is inserted; only non-empty values of columns the table has are written, never
  // ID. progress(i, n) comes before row i (1-based); false stops there. Rows done stay,
  // also when a row fails: the error then names the row.
  static Sonuc XmlIceAl(TNorvaneDB& db, const TAdoXml& file, const std::function<bool(int, int)>& progress);
};
