// The text-report engine on the scaled database: a grouped layout (department groups,
// income-group subgroups, three totalled columns and one formula) over 10,000 and 100,000
// folio rows, opened and filled to the finished lines, beside raw sqlite3 reading the same
// statement into plain values and a hand-written formatter making the same lines
// (target: within 3x; the two sizes show whether the cost grows linearly).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "core/data/DDSet.h"
#include "core/config/Config.h"
#include "core/textreport/TextReport.h"
#include "platform/ui/Errors.h"

namespace {

// The inner SELECT fixes which rows are read, the first ones by FOLYOISLID; the outer ORDER BY
// then brings equal DEPT and GELIRGRUBU values together. rawLines() relies on that, since it
// starts a group wherever a value differs from the row before.
QString statement(int rows) {
  return QStringLiteral(
             "SELECT * FROM (SELECT DEPT, GELIRGRUBU, RECID, BORC, DOVIZTUTAR FROM FOLYOISL "
             "ORDER BY FOLYOISLID LIMIT %1) ORDER BY DEPT, GELIRGRUBU")
      .arg(rows);
}

const char* kBand = "{[^DEPT    ][_GELIRGRUBU][>RECID  ][~2BORC       ][~2DOVIZTUTAR ][~&04-05      ]}";

// Has to run before ListeDoldur, which is given the layout by name only. WriteOnly truncates, so
// the second case replaces the file of the first.
void writeLayout(const QString& home) {
  QDir().mkpath(home + QStringLiteral("/TSR"));
  QFile f(home + QStringLiteral("/TSR/BENCH.LST"));
  if (!f.open(QIODevice::WriteOnly)) throw EError(QStringLiteral("layout not written"));
  f.write("KASA RAPORU\nDEPT      GELIR      RECID    BORC          DOVIZ         FARK\n"
          "--------- ---------- -------- ------------- ------------- -------------\n");
  f.write(kBand);
  f.write("\n");
}

// The raw side: the same lines from plain values, formatted by hand.
QString amount(sqlite3_int64 cents) {
  const bool neg = cents < 0;
  sqlite3_int64 a = neg ? -cents : cents;
  QString whole = QString::number(a / 100);
  // Dots go in from the right, so an insertion does not shift the positions still to come: 1234567
  // cents give "12345", k = 2 makes it "12.345", k = -1 ends the loop, and the result is
  // "12.345,67". The sign was taken off before the division because -5 / 100 is 0 and would lose
  // it; -5 gives "-0,05".
  for (int k = int(whole.size()) - 3; k > 0; k -= 3) whole.insert(k, QLatin1Char('.'));
  return (neg ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
         QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The result is exactly w characters wide: longer text keeps its leftmost w characters, whichever
// side the padding would go.
QString fit(const QString& v, int w, bool right) {
  if (v.size() >= w) return v.left(w);
  const QString pad(w - v.size(), QLatin1Char(' '));
  return right ? pad + v : v + pad;
}

QStringList rawLines(RawStatement& st) {
  QStringList out = {QStringLiteral("KASA RAPORU"), QStringLiteral("DEPT ..."), QStringLiteral("---- ...")};
  sqlite3_stmt* s = st.get();
  // One prepared statement serves every iteration, so it has to be rewound to its first row.
  sqlite3_reset(s);
  QString group, sub;
  sqlite3_int64 gBorc = 0, gDoviz = 0, sBorc = 0, sDoviz = 0, tBorc = 0, tDoviz = 0;
  int gCount = 0, sCount = 0, count = 0;
  auto footer = [&](const char* head, int n, sqlite3_int64 b, sqlite3_int64 d) {
    out << QStringLiteral(" ") + QString(70, QLatin1Char('_'));
    out << QString::asprintf(head, n) + fit(amount(b), 14, true) + fit(amount(d), 14, true) +
               fit(amount(b - d), 14, true);
    out << QString();
  };
  while (sqlite3_step(s) == SQLITE_ROW) {
    const QString dept = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    const QString gelir = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    const sqlite3_int64 recid = sqlite3_column_int64(s, 2);
    // Sums are kept in whole cents so that they add up exactly. The 0.5 makes the cast round
    // instead of truncate: 0.29 * 100 is slightly below 29 in a double and would become 28.
    const sqlite3_int64 borc = sqlite3_int64(sqlite3_column_double(s, 3) * 100 + 0.5);
    const sqlite3_int64 doviz = sqlite3_int64(sqlite3_column_double(s, 4) * 100 + 0.5);
    if (dept != group) {
      // The footers of the closing department come before the new head, subgroup first. On the
      // first row both counts are 0 and nothing is printed.
      if (sCount) footer("   Adet:%4d", sCount, sBorc, sDoviz);
      if (gCount) footer(" Adet : %4d", gCount, gBorc, gDoviz);
      out << QStringLiteral(" Grup : ") + dept << QStringLiteral(" ..........");
      group = dept;
      // Forgetting the subgroup lets a GELIRGRUBU that ended the last department open a new
      // subgroup in this one.
      sub.clear();
      gBorc = gDoviz = 0;
      gCount = 0;
    }
    if (gelir != sub) {
      // gCount is 0 right after a department change, where the subgroup's footer has already been
      // written; testing it keeps that footer from appearing twice.
      if (sCount && gCount) footer("   Adet:%4d", sCount, sBorc, sDoviz);
      out << QStringLiteral("   Alt Grup : ") + gelir;
      sub = gelir;
      sBorc = sDoviz = 0;
      sCount = 0;
    }
    // QLocale() is the default locale set in groupedReport(), which gives RECID its Turkish digit
    // grouping.
    QString r = QStringLiteral(" ") + fit(dept, 11, false) + fit(gelir, 13, false) +
                fit(QLocale().toString(recid), 10, true) + fit(amount(borc), 14, true) + fit(amount(doviz), 14, true) +
                fit(amount(borc - doviz), 14, true) + QLatin1Char(' ');
    out << r;
    gBorc += borc;
    gDoviz += doviz;
    sBorc += borc;
    sDoviz += doviz;
    tBorc += borc;
    tDoviz += doviz;
    ++gCount;
    ++sCount;
    ++count;
  }
  // No later row closes the last subgroup and department, so it is done here. With no rows both
  // are skipped and the totals print as "0,00".
  if (sCount) footer("   Adet:%4d", sCount, sBorc, sDoviz);
  if (gCount) footer(" Adet : %4d", gCount, gBorc, gDoviz);
  out << QStringLiteral(" ") + QString(78, QLatin1Char('='));
  out << fit(amount(tBorc), 50, true) + fit(amount(tDoviz), 14, true);
  out << QStringLiteral(" ");
  return out;
}

void groupedReport(benchmark::State& st, int rows) {
  BenchEnv& env = BenchEnv::get();
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  PCConfigYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
  writeLayout(env.home());
  RawStatement raw(env.raw().handle(), statement(rows));
  qsizetype oursLines = 0, rawCount = 0;
  Bench::Compare(
      st,
      [&] {
        // A new dataset each time, so the measured work includes composing, opening and reading as
        // well as filling the lines.
        TDDSet ds;
        ds.CommandText = statement(rows);
        ds.Open();
        const QStringList lines = ListeDoldur(QStringLiteral("BENCH.LST"), nullptr, &ds);
        oursLines = lines.size();
        // A table with fewer rows than the LIMIT would make the timing look better than it is.
        if (ds.RecordCount() != rows) throw EError(QStringLiteral("rows missing"));
      },
      [&] { rawCount = rawLines(raw).size(); }, Bench::Batch(1));
  st.counters["lines"] = double(oursLines);
  st.counters["raw lines"] = double(rawCount);
  st.SetLabel("sqlite3 into plain values and a hand-written formatter");
}

void Grouped10k(benchmark::State& st) { groupedReport(st, 10000); }
void Grouped100k(benchmark::State& st) { groupedReport(st, 100000); }

}  // namespace

// The last argument is the iteration count, lower for the larger report.
[[maybe_unused]] static const auto* r1 = Bench::Case("text report, grouped, 10,000 folio rows", Grouped10k, 5);
[[maybe_unused]] static const auto* r2 = Bench::Case("text report, grouped, 100,000 folio rows", Grouped100k, 3);
