/*
 * Runs SQL on the shared FSDM->DB under a wait cursor and offers helpers that turn values into SQL
 * literals for the statement text. FSDM and its DB must exist before a MasaOkuma is made, because
 * the constructor keeps a reference and connects at once.
 */
#include "desk/MasaOkuma.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/dm/FSDM.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "platform/decimal/Para.h"
#include "desk/GisemoAyarlari.h"
#include "platform/ui/Errors.h"

namespace {

// The wait cursor while a statement runs, as the SQL routines show it.
class BeklemeImleci {
 public:
  // Override cursors need a GUI application. The answer is kept in on_ so that the destructor
  // restores only what was set here.
  BeklemeImleci() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (on_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BeklemeImleci() {
    if (on_) QGuiApplication::restoreOverrideCursor();
  }
  // Qt stacks override cursors, so a copy would restore once too often and remove an outer one.
  BeklemeImleci(const BeklemeImleci&) = delete;
  BeklemeImleci& operator=(const BeklemeImleci&) = delete;

 private:
  bool on_;
};

}  // namespace

MasaOkuma::MasaOkuma() : db_(*FSDM->DB) {
  db_.EnsureConnected();
  bagli_ = db_.engine() == SqlEngine::Sqlite;
}

QString MasaOkuma::deger(const QString& text) { return SQLTirnak(text); }

QString MasaOkuma::deger(qint64 n) { return QString::number(n); }

QString MasaOkuma::deger(const Para& p) { return SQLSayi(p); }

QString MasaOkuma::tarih(const QDate& d) { return SQLTarih(d, db_.dialect()); }

QString MasaOkuma::konaklama() { return QStringLiteral("SELECT CIN.KNO FROM CIN WHERE ODANO=") + deger(OdaNo); }

void MasaOkuma::calistir(const QString& sql) {
  try {
    BeklemeImleci bekle;
    db_.Run(sql, {}, 3000);
  } catch (const EAbort&) {
    // Caught ahead of the general handler, so an abort is passed on without the connection test.
    throw;
  } catch (const std::exception& e) {
    // A lost connection is closed before the error goes on to the caller; other errors leave it
    // open.
    if (BaglantiKoptuMu(e)) db_.Close();
    throw;
  }
}

// Returns false without calling row when the result is empty. The callback runs with the cursor
// still open and inside the try, so its own exceptions pass through the same handlers.
bool MasaOkuma::ilkSatir(const QString& sql, const std::function<void(const TSqlCursor&)>& row) {
  try {
    BeklemeImleci bekle;
    TSqlCursor q = db_.Query(sql, {}, 3000);
    if (!q.next()) return false;
    row(q);
    q.finish();
    return true;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    if (BaglantiKoptuMu(e)) db_.Close();
    throw;
  }
}
