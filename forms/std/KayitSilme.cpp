// Deleting the chosen rows of a list: all or none in one transaction; a refusal by a
// foreign key names the referencing table, on SQLite too.
#include "forms/std/KayitSilme.h"

#include <QSqlQuery>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/sql/TextRoutines.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

namespace {

TNorvaneDB& baglantisi(TDDSet* ds) {
  TNorvaneDB* db = ds->Connection();
  if (!db && FSDM) db = FSDM->DB;
  if (!db) throw EError(QStringLiteral("Bağlantı yok"));
  return *db;
}

// The table named by a SQL Server reference conflict: between ", table '" and "', column '".
QString sqlServerIliskiliTablo(const QString& msg) {
  const int a = msg.indexOf(QStringLiteral(", table '"));
  if (a < 0) return {};
  const int from = a + 9;
  const int b = msg.indexOf(QStringLiteral("', column '"), from);
  return b < 0 ? msg.mid(from) : msg.mid(from, b - from);
}

}  // namespace

QString SilmeHataMetni(TDDSet* ds, const std::exception& e, const QVariantList& keys) {
  const QString msg = HataMetni(e);
  const auto* dbe = dynamic_cast<const EDatabaseError*>(&e);
  const bool fk = (dbe && dbe->errorClass() == SqlErrorClass::ForeignKey) ||
                  msg.left(60) == QLatin1String("DELETE statement conflicted with COLUMN REFERENCE constraint");
  if (!fk) return {};
  QString table = sqlServerIliskiliTablo(msg);
  if (table.isEmpty() && ds) {
    // SQLite does not name the table: find the one that holds a row of a deleted key.
    TNorvaneDB& db = baglantisi(ds);
    if (db.engine() == SqlEngine::Sqlite) {
      const QString parent = ds->TableNameFind();
      QSqlQuery tables = db.Exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
      QStringList names;
      while (tables.next()) names << tables.value(0).toString();
      for (const QString& t : names) {
        QSqlQuery fks = db.Exec(QStringLiteral("SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?)"), {t});
        while (fks.next() && table.isEmpty()) {
          if (fks.value(0).toString().compare(parent, Qt::CaseInsensitive) != 0) continue;
          const QString from = fks.value(1).toString();
          bool used = keys.isEmpty();
          for (const QVariant& k : keys) {
            QSqlQuery hit = db.Exec(QStringLiteral("SELECT 1 FROM ") + db.dialect().quoteIdentifier(t) + QStringLiteral(" WHERE ") +
                                        db.dialect().quoteIdentifier(from) + QStringLiteral(" = ? LIMIT 1"),
                                    {k});
            if (hit.next()) {
              used = true;
              break;
            }
          }
          if (used) table = t;
        }
        if (!table.isEmpty()) break;
      }
    }
  }
  return MetinFormatla(QString::fromUtf8("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: %s"),
                       {table});
}

void SecilenSatirlariSil(TDDSet* ds, const QList<QPair<int, int>>& ranges) {
  // Bookmarks first: rows move up as others go.
  std::vector<TDDSet::TBookmark> marks;
  QVariantList keys;
  for (const auto& r : ranges)
    for (int row = r.first; row <= r.second; ++row) {
      marks.push_back(ds->RowBookmark(row));
      if (ds->FieldCount() > 0) keys << ds->RowValue(row, 0);
    }
  if (marks.empty()) return;
  TNorvaneDB& db = baglantisi(ds);
  const bool began = db.StartTrans();
  ds->DisableControls();
  try {
    for (TDDSet::TBookmark bm : marks) {
      ds->GotoBookmark(bm);
      ds->Delete();
    }
    if (began) db.CommitTrans();
  } catch (const std::exception& e) {
    // All or none: the rows the buffer already let go come back with the list.
    if (began && db.InTransaction()) db.RollbackTrans();
    ds->EnableControls();
    const QString fk = dynamic_cast<const EAbort*>(&e) ? QString() : SilmeHataMetni(ds, e, keys);
    // A list that keeps its changes on the client would lose them all with a new read.
    if (ds->LockType != ltBatchOptimistic) {
      ds->Close();
      ds->Open();
    }
    if (dynamic_cast<const EAbort*>(&e)) throw;
    if (!fk.isEmpty()) HataGosterFmt(QStringLiteral("%s"), {fk});
    if (HataMetni(e).contains(QLatin1String("Row cannot be located for deleting")))
      HataGoster(QString::fromUtf8("Silinecek kayıt bulunamadı: başka bir kullanıcı onu bu arada silmiş ya da "
                                   "değiştirmiş. Liste yeniden okundu; hiçbir kayıt silinmedi."));
    HataGoster(HataMetni(e));
  }
  ds->EnableControls();
}

