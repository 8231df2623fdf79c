/*
 * Reads exported dictionary rows into the LANGDICT table and merges entries whose keys differ only
 * in case, Turkish letters or an ampersand. The import looks up each keyed row with the statement
 * from AnahtarSorgusu, then updates the entry found or inserts a new one, committing in batches so
 * that finished rows survive a stop or an error. The merge loads the whole table into memory,
 * groups it by folded key and rewrites it in a single transaction that is rolled back on failure.
 * Both ask the table for its present columns first, so language columns added later take part too.
 * On SQL Server the folding function must exist before the merge runs.
 */
#include "forms/lang/LangDictAktarim.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/rights/Rights.h"
#include "core/schema/SchemaRoutines.h"
#include "forms/lang/AdoXml.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/Errors.h"

namespace {

// Birlestir treats every column not named here as a value to merge, so a new key column has to be
// added to this list or its values would be mixed across a group.
bool sozlukAnahtarKolonu(const QString& c) {
  for (const char* k : {"ID", "APPNAME", "TYPE", "TR"})
    if (c.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Rows written between commits of the import: a stop or a failure keeps what was done.
constexpr int kSozlukParti = 500;

}  // namespace

// An empty app and a zero type each double the branches. App "X" with type 3 gives one branch; "X"
// with 0 gives two, bound X, tr, X, tr; an empty app with 0 gives four that bind only tr.
QString TLangDictAktarim::AnahtarSorgusu(const QString& app, int type, const QString& tr, QVariantList& binds) {
  // Plain equalities (or IS NULL) on the index's columns, a branch for each reading of the
  // key: a COALESCE around a column would scan the whole table for every row.
  const QStringList apps = app.isEmpty() ? QStringList{QStringLiteral("APPNAME=''"), QStringLiteral("APPNAME IS NULL")}
                                         : QStringList{QStringLiteral("APPNAME=?")};
  const QStringList types = type == 0 ? QStringList{QStringLiteral("TYPE=0"), QStringLiteral("TYPE IS NULL")}
                                      : QStringList{QStringLiteral("TYPE=?")};
  QStringList branches;
  binds.clear();
  for (const QString& a : apps)
    for (const QString& t : types) {
      branches << QStringLiteral("SELECT ID FROM LANGDICT WHERE ") + a + QStringLiteral(" AND ") + t +
                      QStringLiteral(" AND TR=?");
      // The binds must follow the order of the question marks within the branch; a part written as
      // a literal or IS NULL has no mark and so binds nothing.
      if (!app.isEmpty()) binds << app;
      if (type != 0) binds << type;
      binds << tr;
    }
  // A row can satisfy only one branch, since '' and NULL (or 0 and NULL) exclude each other, so
  // UNION ALL returns no row twice and needs no duplicate removal.
  return branches.join(QStringLiteral(" UNION ALL "));
}

QStringList TLangDictAktarim::Kolonlar(TNorvaneDB& db) {
  db.EnsureConnected();
  // The condition is never true: no row is read, yet the result still carries the column names.
  QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM LANGDICT WHERE 1=0"));
  const QSqlRecord r = q.record();
  QStringList out;
  // Upper case lets callers look names up with a plain, case-sensitive contains.
  for (int i = 0; i < r.count(); ++i) out << r.fieldName(i).toUpper();
  return out;
}

// Letters are replaced before UPPER so that the result does not depend on how a collation raises i
// and ı: "&Çıkış" becomes "CIKIS". Dropping the ampersand makes a caption with a shortcut mark
// fold like the same caption without one.
QString TLangDictAktarim::EngCapitalGovdesi() {
  return QString::fromUtf8(
      "(@VERI NVARCHAR(1000))\r\n"
      "RETURNS NVARCHAR(1000)\r\n"
      "AS\r\n"
      "BEGIN\r\n"
      "  DECLARE @S VARCHAR(1000)\r\n"
      "  SET @S = @VERI\r\n"
      "  SET @S = REPLACE(@S, N'Ç', 'C')\r\n"
      "  SET @S = REPLACE(@S, N'Ş', 'S')\r\n"
      "  SET @S = REPLACE(@S, N'Ğ', 'G')\r\n"
      "  SET @S = REPLACE(@S, N'Ö', 'O')\r\n"
      "  SET @S = REPLACE(@S, N'Ü', 'U')\r\n"
      "  SET @S = REPLACE(@S, N'İ', 'I')\r\n"
      "  SET @S = REPLACE(@S, N'ç', 'C')\r\n"
      "  SET @S = REPLACE(@S, N'ş', 'S')\r\n"
      "  SET @S = REPLACE(@S, N'ğ', 'G')\r\n"
      "  SET @S = REPLACE(@S, N'ö', 'O')\r\n"
      "  SET @S = REPLACE(@S, N'ü', 'U')\r\n"
      "  SET @S = REPLACE(@S, N'ı', 'I')\r\n"
      "  SET @S = REPLACE(@S, N'i', 'I')\r\n"
      "  SET @S = REPLACE(@S, '&', '')\r\n"
      "  RETURN UPPER(@S)\r\n"
      "END\r\n");
}

void TLangDictAktarim::EngCapitalYarat(TNorvaneDB& db) {
  db.EnsureConnected();
  if (db.engine() != SqlEngine::SqlServer) return;
  VersiyonluFonksiyonYarat(QStringLiteral("1"), QStringLiteral("ENGCAPITAL"), EngCapitalGovdesi(), false, true, &db);
}

// Works in two passes: the table is read and grouped in memory, then each group is reduced to its
// first row. With IDs 4 "Kapat" and 9 "KAPAT" of the same application and type, row 9 is deleted,
// row 4 gets TR "KAPAT", and the method returns 1.
int TLangDictAktarim::Birlestir(TNorvaneDB& db) {
  const SqlDialect& d = db.dialect();
  QStringList diger;
  for (const QString& c : Kolonlar(db))
    if (!sozlukAnahtarKolonu(c)) diger << c;
  // SQL Server requires the schema name when a scalar user function is called.
  const QString fold = db.engine() == SqlEngine::SqlServer ? QStringLiteral("dbo.ENGCAPITAL(TR)")
                                                           : QStringLiteral("ENGCAPITAL(TR)");
  // Positions 0 to 4 are fixed here and the remaining columns start at 5; the reading loop below
  // depends on this order.
  QString sql = QStringLiteral("SELECT ID,COALESCE(APPNAME,''),COALESCE(TYPE,0),TR,") + fold;
  for (const QString& c : diger) sql += QLatin1Char(',') + d.quoteIdentifier(c);
  // The order by ID makes the first member of every group the one with the smallest ID, which is
  // the row that is kept.
  sql += QStringLiteral(" FROM LANGDICT ORDER BY ID");

  struct Satir {
    qint64 id;
    QString tr, anahtar;
    QVector<QString> degerler;
  };
  QVector<Satir> satirlar;
  // Groups hold indexes into satirlar; sira remembers the order in which they first appeared,
  // because a QHash has no dependable order.
  QHash<QString, QVector<int>> gruplar;
  QStringList sira;
  {
    QSqlQuery q = db.Exec(sql);
    while (q.next()) {
      Satir s;
      s.id = q.value(0).toLongLong();
      s.tr = q.value(3).toString();
      s.anahtar = q.value(4).toString();
      for (int i = 0; i < diger.size(); ++i) s.degerler << q.value(5 + i).toString();
      // The separator keeps the parts from running together: application "A1" with type 2 and "A"
      // with type 12 would otherwise both begin "A12".
      const QString g = q.value(1).toString() + QChar(0x1F) + q.value(2).toString() + QChar(0x1F) + s.anahtar;
      if (!gruplar.contains(g)) sira << g;
      gruplar[g] << int(satirlar.size());
      satirlar << s;
    }
  }

  QString update = QStringLiteral("UPDATE LANGDICT SET TR=?");
  for (const QString& c : diger) update += QLatin1Char(',') + d.quoteIdentifier(c) + QStringLiteral("=?");
  update += QStringLiteral(" WHERE ID=?");
  int silinen = 0;
  db.BeginTrans();
  try {
    for (const QString& g : sira) {
      const QVector<int>& uyeler = gruplar[g];
      const Satir& ilk = satirlar[uyeler.first()];
      // A lone row whose TR is already in folded form needs no write.
      if (uyeler.size() == 1 && ilk.tr == ilk.anahtar) continue;
      QVariantList binds{ilk.anahtar};
      // Each column is chosen on its own, so the kept row may take its EN from one member and its
      // DE from another. Blank values never compete, and a column blank in the whole group becomes
      // NULL.
      for (int i = 0; i < diger.size(); ++i) {
        QString best;
        for (int u : uyeler) {
          const QString& v = satirlar[u].degerler[i];
          if (v.trimmed().isEmpty()) continue;
          if (best.isEmpty() || SqliteExtensions::turkishCompare(v, best) > 0) best = v;
        }
        binds << (best.isEmpty() ? QVariant() : QVariant(best));
      }
      binds << ilk.id;
      // The others go first: the kept row's new key must not meet theirs in the index.
      for (int k = 1; k < uyeler.size(); ++k) {
        db.Run(QStringLiteral("DELETE FROM LANGDICT WHERE ID=?"), {satirlar[uyeler[k]].id});
        ++silinen;
      }
      db.Run(update, binds);
    }
    db.CommitTrans();
  } catch (...) {
    if (db.InTransaction()) db.RollbackTrans();
    throw;
  }
  return silinen;
}

// The transaction is opened by the first row that has a key and again after each batch commit, so
// began tells whether there is anything to commit at the end or after a failure.
TLangDictAktarim::Sonuc TLangDictAktarim::XmlIceAl(TNorvaneDB& db, const TAdoXml& x,
                                                  const std::function<bool(int, int)>& progress) {
  const SqlDialect& d = db.dialect();
  const QStringList tablo = Kolonlar(db);
  // File columns the table has, ID aside; their names are the table's own from here on.
  QVector<int> dosyaKolonu;
  QStringList ad;
  for (int i = 0; i < x.kolonlar.size(); ++i) {
    const QString c = x.kolonlar[i].ad.toUpper();
    // If the file repeats a column name, the first one counts; a second would put the same column
    // twice into one statement.
    if (c == QLatin1String("ID") || !tablo.contains(c) || ad.contains(c)) continue;
    dosyaKolonu << i;
    ad << c;
  }
  // These are positions in the file. APPNAME and TYPE may be absent and then read as '' and 0, but
  // without TR no row could be matched.
  const int iTR = x.kolon(QStringLiteral("TR")), iApp = x.kolon(QStringLiteral("APPNAME")),
            iType = x.kolon(QStringLiteral("TYPE"));
  if (iTR < 0) throw EError(QString::fromUtf8("Dosyada TR kolonu yok."));

  Sonuc sonuc;
  const int n = int(x.satirlar.size());
  bool began = false;
  int row = 0;
  try {
    for (row = 1; row <= n; ++row) {
      if (progress && !progress(row, n)) {
        sonuc.durduruldu = true;
        break;
      }
      const QVector<QVariant>& s = x.satirlar[row - 1];
      // A bound null text would be NULL: the key's parts are never null.
      auto metin = [](const QVariant& v) {
        const QString t = v.toString();
        return t.isNull() ? QStringLiteral("") : t;
      };
      const QString tr = metin(s[iTR]);
      if (tr.trimmed().isEmpty()) {
        ++sonuc.atlanan;
        continue;
      }
      if (!began) {
        db.BeginTrans();
        began = true;
      }
      const QString app = iApp >= 0 ? metin(s[iApp]) : QStringLiteral("");
      const int type = iType >= 0 ? s[iType].toInt() : 0;
      QVariant id;
      {
        QVariantList binds;
        TSqlCursor c = db.Query(AnahtarSorgusu(app, type, tr, binds), binds);
        while (c.next())
          if (!id.isValid() || c.value(0).toLongLong() < id.toLongLong()) id = c.value(0);
        c.finish();
      }
      // Empty values are never written; a new row takes its key as the file has it
      // (an APPNAME of '' stays '', NULL stays NULL).
      QStringList cols;
      QVariantList binds;
      for (int k = 0; k < dosyaKolonu.size(); ++k) {
        const QVariant& v = s[dosyaKolonu[k]];
        const bool anahtar = !id.isValid() && ad[k] == QLatin1String("APPNAME");
        if (!v.isValid() || (v.toString().isEmpty() && !anahtar)) continue;
        cols << d.quoteIdentifier(ad[k]);
        binds << metin(v);
      }
      if (id.isValid()) {
        if (!cols.isEmpty()) {
          binds << id;
          // Joining with "=?," leaves the last column without its mark, which the next literal
          // supplies: EN and TR give EN=?,TR=? before the WHERE. The ID is therefore bound last.
          db.Run(QStringLiteral("UPDATE LANGDICT SET ") + cols.join(QStringLiteral("=?,")) +
                     QStringLiteral("=? WHERE ID=?"),
                 binds);
        }
        // A matched row counts as updated even if its values were the same already.
        ++sonuc.guncellenen;
      } else {
        QStringList marks;
        for (int k = 0; k < cols.size(); ++k) marks << QStringLiteral("?");
        db.Run(QStringLiteral("INSERT INTO LANGDICT (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                   marks.join(QLatin1Char(',')) + QLatin1Char(')'),
               binds);
        ++sonuc.eklenen;
      }
      if (row % kSozlukParti == 0) {
        db.CommitTrans();
        began = false;
      }
    }
    // Reached after the last row and also after a stop, so the rows of an unfinished batch are
    // kept in both cases.
    if (began) db.CommitTrans();
  } catch (const std::exception& e) {
    // The rows before the failing one stay written.
    if (began && db.InTransaction()) {
      // A failure of this commit is swallowed so that the error that stopped the import is the one
      // reported.
      try {
        db.CommitTrans();
      } catch (...) {
      }
    }
    // An abort passes through unchanged for the caller to recognise; any other error is wrapped
    // with the row number, which is why row is declared outside the try.
    if (dynamic_cast<const EAbort*>(&e)) throw;
    throw EError(QString::fromUtf8("Dil dosyası %1. satırda durdu: %2").arg(row).arg(HataMetni(e)));
  }
  return sonuc;
}
