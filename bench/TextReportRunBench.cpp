// The text report runner on the scaled database: the desk's "Tüm Kart İşlemleri" report for
// one day (a TARIH criterion), composed from the file and the criteria row, run and filled
// to the finished lines, beside raw sqlite3 running the same final statement and a
// hand-written formatter making the same kind of lines (target: within 2x). The counter
// "tarih_index" is 1 when the statement's plan searches FOLYOISL by its TARIH index: a
// date criterion must not wrap the column in a function.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "core/textreport/TextReport.h"
#include "platform/ui/Errors.h"
#include "reports/runner/FiltreSQL.h"

namespace {

const QString kName = QStringLiteral("TumKartIslemleri.Rpr");
const QString kDay = QStringLiteral("15.06.2023");

struct Report {
  QString sql;
  QStringList layout;
};

// The file as the runner reads it: line 1 the SQL, line 2 the kind, the rest the layout,
// which goes to TSR/ for the engine.
Report readReport(const QString& home) {
  QFile f(QStringLiteral(":/reports/RPR/") + kName);
  if (!f.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("report not found"));
  QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
  Report r;
  r.sql = lines.takeFirst();
  lines.removeFirst();
  r.layout = lines;
  QDir().mkpath(home + QStringLiteral("/TSR"));
  QFile t(home + QStringLiteral("/TSR/") + kName);
  if (!t.open(QIODevice::WriteOnly)) throw EError(QStringLiteral("layout not written"));
  t.write(lines.join(QStringLiteral("\r\n")).toUtf8());
  return r;
}

QString compose(const Report& r) {
  FiltreGirdisi in;
  in.sql = r.sql;
  in.layout = r.layout.join(QLatin1Char('\n'));
  in.layoutLines = r.layout;
  FiltreSatiri row;
  row.alan = QStringLiteral("TARIH");
  row.ilk = row.son = kDay;
  in.satirlar << row;
  for (int i = 1; i < 7; ++i) in.satirlar << FiltreSatiri{};
  in.dialect = &LiteralDialect();
  in.bugun = SQLProgramTarihi();
  return FiltreSQLHazirla(in).sql;
}

bool usesTarihIndex(sqlite3* db, const QString& sql) {
  RawStatement plan(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
  bool found = false;
  for (const auto& row : plan.ReadRowsVariant())
    if (!row.isEmpty() && row.back().toString().contains(QLatin1String("IX_FOLYOISL_TARIH"))) found = true;
  return found;
}

// The raw side's lines: the same columns padded to the layout's slots, a group head and a
// total per card.
QString fit(const QString& v, int w, bool right) {
  if (v.size() >= w) return v.left(w);
  const QString pad(w - v.size(), QLatin1Char(' '));
  return right ? pad + v : v + pad;
}

QString amount(double v) {
  const qint64 cents = qint64(v * 100 + (v < 0 ? -0.5 : 0.5));
  const bool neg = cents < 0;
  const qint64 a = neg ? -cents : cents;
  QString whole = QString::number(a / 100);
  for (int k = int(whole.size()) - 3; k > 0; k -= 3) whole.insert(k, QLatin1Char('.'));
  return (neg ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
         QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString text(sqlite3_stmt* s, int i) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return t ? QString::fromUtf8(t) : QString();
}

QStringList rawLines(RawStatement& st) {
  QStringList out = {QStringLiteral(" TÜM KART İŞLEMLERİ RAPORU"), QStringLiteral(" Kart No ..."), QStringLiteral(" ----")};
  sqlite3_stmt* s = st.get();
  sqlite3_reset(s);
  QString card;
  double sum = 0, total = 0;
  int n = 0;
  auto footer = [&] {
    out << QStringLiteral(" ") + QString(80, QLatin1Char('_'));
    out << QString::asprintf(" Adet : %4d", n) + fit(amount(sum), 68, true);
  };
  while (sqlite3_step(s) == SQLITE_ROW) {
    const QString eno = text(s, 0);
    if (eno != card) {
      if (n) footer();
      out << QStringLiteral(" Grup : ") + eno;
      card = eno;
      sum = 0;
      n = 0;
    }
    const QDate d = QDate::fromString(text(s, 1).left(10), Qt::ISODate);
    const double borc = sqlite3_column_double(s, 6);
    out << QStringLiteral(" ") + fit(eno, 9, false) + fit(d.toString(QStringLiteral("dd.MM.yyyy")), 11, false) +
               fit(text(s, 2).left(5), 6, false) + fit(text(s, 3), 16, false) + fit(text(s, 4), 17, false) +
               fit(text(s, 5), 11, false) + fit(amount(borc), 11, true);
    sum += borc;
    total += borc;
    ++n;
  }
  if (n) footer();
  out << QStringLiteral(" ") + QString(80, QLatin1Char('=')) << fit(amount(total), 80, true);
  return out;
}

void OneDay(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  PCConfigYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
  const Report report = readReport(env.home());
  const QString finalSql = compose(report);
  RawStatement raw(env.raw().handle(), finalSql);
  qsizetype oursLines = 0, rawCount = 0;
  int rows = 0;
  Bench::Compare(
      st,
      [&] {
        TDDSet q;
        q.CommandText = compose(report);
        q.Open();
        rows = q.RecordCount();
        oursLines = ListeDoldur(kName, &q, &q).size();
      },
      [&] { rawCount = rawLines(raw).size(); }, Bench::Batch(3));
  if (rows == 0) throw EError(QStringLiteral("the day has no rows: ") + finalSql);
  st.counters["rows"] = double(rows);
  st.counters["lines"] = double(oursLines);
  st.counters["raw lines"] = double(rawCount);
  st.counters["tarih_index"] = usesTarihIndex(env.raw().handle(), finalSql) ? 1 : 0;
  st.SetLabel("sqlite3 on the same final statement and a hand-written formatter");
}

}  // namespace

[[maybe_unused]] static const auto* r1 = Bench::Case("text report runner, all card transactions of one day", OneDay, 5);
