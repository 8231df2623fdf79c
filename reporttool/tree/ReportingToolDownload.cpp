// TFReportingToolMain: the central store's definitions of a module copied into the local
// setup database.
#include <QHash>
#include <QSet>

#include "core/data/NorvaneDB.h"
#include "core/dialogs/LoadingForm.h"
#include "core/msg/Messages.h"
#include "platform/ui/Errors.h"
#include "reporttool/tree/ReportingToolMain.h"

namespace {

// Looks for a fragment anywhere in the upper-cased declaration, so ntext matches by TEXT and
// nvarchar(max) by MAX.
bool isBlobColumn(const TSqlColumn& c) {
  const QString d = c.declared.toUpper();
  for (const char* k : {"TEXT", "BLOB", "IMAGE", "MAX", "MEMO"})
    if (d.contains(QLatin1String(k))) return true;
  return false;
}

// A number 0 is not empty, as its text is "0"; NULL, a zero-length byte array and an empty text
// are.
bool emptyValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
  return v.toString().isEmpty();
}

// Closes the wait window on every way out, exceptions included. The shown flag lets close() be
// called early and again by the destructor, with CloseWait run once.
struct ProgressWait {
  ~ProgressWait() { close(); }
  void close() {
    if (shown) TFLoadingForm::CloseWait();
    shown = false;
  }
  void show(const QString& text) {
    TFLoadingForm::ShowWait(text);
    shown = true;
  }
  bool shown = false;
};

}  // namespace

// Adds the server rows whose GUID is not held locally; a row already there gets only its
// MASTERGUID changed. Returns false only when the user declines the question, while failures leave
// as exceptions. Local rows absent from the server are not touched.
bool TFReportingToolMain::DownloadReportsFromServer(TNorvaneDB* ServerCnn, TNorvaneDB* LocalCnn, int Aktif_Modul,
                                                    TDownloadCounts* counts) {
  if (!ServerCnn || !LocalCnn) throw EError(QStringLiteral("Rapor tanımları için bağlantı yok."));
  if (!Onayla(QStringLiteral("Tüm raporlar sunucudan güncellenecek. Emin misiniz ?"))) return false;
  ServerCnn->EnsureConnected();
  LocalCnn->EnsureConnected();
  const QString module = QString::number(Aktif_Modul);

  // The local rows first: what exists, its parent link and the columns a new row takes.
  QHash<QString, QVariant> localMaster;
  std::vector<TSqlColumn> localCols;
  {
    // All columns are read, even when no row matches, because the column list decides below what
    // an insert may fill. The block ends the local cursor before the server is read.
    TSqlCursor l = LocalCnn->Query(QStringLiteral("SELECT * FROM DUDEREVIDO..RT_REPORTS WHERE MODULEID = ") + module);
    const auto& cols = *l.columns();
    localCols.assign(cols.begin(), cols.end());
    // -1 marks a column not found. The later value() calls need both positions, hence the throw
    // when one is missing.
    int g = -1, m = -1;
    for (int i = 0; i < int(cols.size()); ++i) {
      if (cols[size_t(i)].name.compare(QLatin1String("GUID"), Qt::CaseInsensitive) == 0) g = i;
      if (cols[size_t(i)].name.compare(QLatin1String("MASTERGUID"), Qt::CaseInsensitive) == 0) m = i;
    }
    if (g < 0 || m < 0) throw EError(QStringLiteral("RT_REPORTS tablosunda GUID ya da MASTERGUID yok."));
    while (l.next()) localMaster.insert(l.value(g).toString(), l.value(m));
    l.finish();
  }

  ProgressWait wait;
  wait.show(QStringLiteral("Raporlar sunucudan okunuyor..."));
  TSqlCursor s = ServerCnn->Query(QStringLiteral("SELECT * FROM STD_REPORTS..RT_REPORTS WHERE MODULEID = ") + module);
  const auto& scols = *s.columns();
  // Server column -> local column name, for the local columns a row may be given.
  struct Pair {
    int server;
    QString name;
    bool blob;
  };
  // A server column without a local namesake gets no pair and is dropped, so the two tables may
  // differ in columns. The local spelling of the name goes into the INSERT.
  std::vector<Pair> pairs;
  int sg = -1, sm = -1;
  for (int i = 0; i < int(scols.size()); ++i) {
    const QString n = scols[size_t(i)].name;
    if (n.compare(QLatin1String("GUID"), Qt::CaseInsensitive) == 0) sg = i;
    if (n.compare(QLatin1String("MASTERGUID"), Qt::CaseInsensitive) == 0) sm = i;
    for (const TSqlColumn& lc : localCols) {
      if (lc.name.compare(n, Qt::CaseInsensitive) != 0) continue;
      // The identity gives the local row its own REPORTID.
      if (lc.autoValue || lc.name.compare(QLatin1String("REPORTID"), Qt::CaseInsensitive) == 0) break;
      pairs.push_back({i, lc.name, isBlobColumn(lc) || isBlobColumn(scols[size_t(i)])});
      break;
    }
  }
  if (sg < 0 || sm < 0) throw EError(QStringLiteral("Sunucudaki RT_REPORTS tablosunda GUID ya da MASTERGUID yok."));

  TDownloadCounts done;
  // All or nothing: a failure half-way leaves the local table as it was.
  const bool own = LocalCnn->StartTrans();
  try {
    int seen = 0;
    QStringList names;
    QVariantList values;
    while (s.next()) {
      // The text changes at rows 50, 100 and so on, not at each row.
      if (++seen % 50 == 0) wait.show(QStringLiteral("Raporlar indiriliyor... %1").arg(seen));
      const QString guid = s.value(sg).toString();
      const auto at = localMaster.constFind(guid);
      if (at == localMaster.constEnd()) {
        // The lists are rebuilt for each row, since the blob test below can give two rows
        // different column lists.
        names.clear();
        values.clear();
        for (const Pair& p : pairs) {
          QVariant v = s.value(p.server);
          // An empty blob is not named in the INSERT at all, so the table itself decides what that
          // column holds.
          if (p.blob && emptyValue(v)) continue;
          names << QLatin1Char('[') + p.name + QLatin1Char(']');
          values << v;
        }
        // One question mark per value, in the order of names: three values give VALUES (?,?,?).
        LocalCnn->Run(QStringLiteral("INSERT INTO DUDEREVIDO..RT_REPORTS (") + names.join(QLatin1Char(',')) +
                          QStringLiteral(") VALUES (") + QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                          QLatin1Char(')'),
                      values);
        // A second server row with the same GUID now finds this entry and is compared instead of
        // inserted again.
        localMaster.insert(guid, s.value(sm));
        ++done.inserted;
      } else {
        const QVariant master = s.value(sm);
        // NULL and an empty text both read as "", so the NULL state is compared too; otherwise a
        // change between them would be missed.
        if (at->toString() == master.toString() && at->isNull() == master.isNull()) continue;
        LocalCnn->Run(QStringLiteral("UPDATE DUDEREVIDO..RT_REPORTS SET MASTERGUID = ? WHERE GUID = ?"), {master, guid});
        ++done.relinked;
      }
    }
    s.finish();
    if (own) LocalCnn->CommitTrans();
  } catch (...) {
    // Only a transaction this call started is ended here; the exception goes on to the caller
    // either way.
    if (own) LocalCnn->RollbackTrans();
    throw;
  }
  // Written after the commit, so a declined or failed download leaves the caller's counts as they
  // were.
  if (counts) *counts = done;
  // Closed before the message, so the wait window does not stay up while the user reads it.
  wait.close();
  MesajGoster(QStringLiteral("%1 rapor indirildi, %2 raporun üst kategorisi güncellendi.").arg(done.inserted).arg(done.relinked));
  return true;
}
