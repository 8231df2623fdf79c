#include "core/sql/BusinessDate.h"

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/audit/AuditLog.h"
#include "core/dm/SDMState.h"
#include "core/sql/SqlLiterals.h"
#include "core/setup/OnBuroTablolari.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ui/Errors.h"

#include <QSqlQuery>
#include "platform/sql/SqlDialect.h"

namespace {

QDate dateOf(const TField* f) {
  if (!f || f->IsNull()) return {};
  const QDateTime dt = f->AsDateTime();
  if (dt.isValid()) return dt.date();
  // SQLite: the ISO text as stored.
  return QDate::fromString(f->AsString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QString PTarihSecSQL(const SqlDialect& dialect) {
  return QStringLiteral("SELECT TARIH FROM PTARIH") +
         (dialect.engine() == SqlEngine::SqlServer ? QStringLiteral(" WITH (NOLOCK)") : QString());
}

QString PTarihBosIseEkleSQL(const SqlDialect& dialect, const QDate& date) {
  const QString value = SQLTarih(date, dialect);
  if (dialect.engine() == SqlEngine::SqlServer)
    return QStringLiteral("IF (SELECT COUNT(*) FROM PTARIH)=0 \r\nINSERT INTO PTARIH (TARIH) VALUES(") + value +
           QLatin1Char(')');
  // SQLite has no IF batch; the condition moves into the INSERT ... SELECT.
  return QStringLiteral("INSERT INTO PTARIH (TARIH) SELECT ") + value +
         QStringLiteral(" WHERE (SELECT COUNT(*) FROM PTARIH)=0");
}

namespace {

// The business date last read, with the connection's change mark taken before the read:
// valid while nothing was written on the connection and no other connection committed.
struct KeptDate {
  const TNorvaneDB* db = nullptr;
  TNorvaneDB::ChangeMark mark;
  QDate date;
};
KeptDate kept;

QDate readBusinessDate(TNorvaneDB& db) {
  const SqlDialect& dialect = LiteralDialect(&db);
  const QString select = PTarihSecSQL(dialect);
  // A company database without the front office's date table is told in one sentence
  // that says what to do, not as a failed query at every read of the date.
  if (!PTarihTablosuVar(db)) throw EError(EksikOnBuroMesaji({QStringLiteral("PTARIH")}, BaglantiVeritabaniAdi(db)));

  if (SQLKayitVarPTarih(select)) return dateOf(FSDM->qRaporTarih->FieldByName(QStringLiteral("TARIH")));
  SQLCalistir6(select);
  if (FSDM->q6->Active() && FSDM->q6->RecordCount() > 0) return dateOf(FSDM->q6->FieldByName(QStringLiteral("TARIH")));

  // No business date yet: today, stored once even when several desks start together.
  // Only the desk whose insert stored it writes the audit row; a desk that came second
  // reads the other's date and logs nothing (a batch whose count is unknown logs).
  const QDate today = QDate::currentDate();
  const int inserted = db.Run(PTarihBosIseEkleSQL(dialect, today));
  const QDate d = SQLLookupTarih(select).date();
  if (inserted != 0)
    LogYaz(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE"),
           SQLTarih(today, dialect) + QStringLiteral(" DEVEVE"));
  return d;
}

}  // namespace

bool PTarihTablosuVar(TNorvaneDB& db) {
  // Asked at every read of the date inside a write: through the statements the connection
  // keeps prepared, not a query prepared anew each time.
  TSqlCursor q = db.Query(db.dialect().tableExistsSql(QStringLiteral("PTARIH")));
  return q.next();
}

QDate ProgramTarihi() {
  if (!ProgramTarihiGeceDegissin) return QDate::currentDate();
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  TNorvaneDB& db = *FSDM->DB;
  // The night audit moves the date from another program: a commit there is a change too.
  TNorvaneDB::ChangeMark before;
  const bool marked = db.Changes(&before);
  if (marked && kept.db == &db && kept.date.isValid() && kept.mark == before) return kept.date;
  kept = KeptDate();
  const QDate d = readBusinessDate(db);
  if (marked) kept = KeptDate{&db, before, d};
  return d;
}

QString SQLProgramTarihi() { return SQLTarih(ProgramTarihi()); }
QString SQLPTarih() { return SQLProgramTarihi(); }

QDate AyBasi(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QDate AySonu(const QDate& d) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (!d.isValid()) return {};
  int n = days[d.month() - 1];
  if (d.month() == 2 && QDate::isLeapYear(d.year())) ++n;
  return QDate(d.year(), d.month(), n);
}

QDate YilBasi(const QDate& d) { return QDate(d.year(), 1, 1); }
QDate YilSonu(const QDate& d) { return QDate(d.year(), 12, 31); }
