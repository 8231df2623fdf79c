// Many desks on one SQLite home: 1, 2 and 4 desk processes (this executable started again)
// each booking loads of new cards at once, every load its own unit with the counter draw and
// the card fee, as "Para Yükle" books it. Counted afterwards: two rows per card (the load and
// its fee), none lost or doubled, and no error reaching a desk. Ours is the time per load
// with 4 desks together, raw the time per load of one desk alone: a ratio above 1 means four
// desks book fewer loads per second than one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/DeskChild.h"
#include "bench/support/RawSqlite.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/rights/Rights.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "platform/decimal/Para.h"
#include "desk/GisemoAyarlari.h"
#include "desk/GisemoTablolari.h"
#include "desk/ParaYukleme.h"
#include "platform/os/Paths.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kLoadsPerDesk = 100;
constexpr int kMostDesks = 4;
constexpr qint64 kFirstCard = 9100000;

QString cardNo(qint64 i) { return QString::number(kFirstCard + i); }

// A message box in a desk is an error that reached its user.
class CountingHost : public DialogHost {
 public:
  QStringList shown;
  int exec(QDialog* dlg) override {
    shown << DialogHost::describe(dlg);
    return 0;
  }
};

}  // namespace

bool DeskChildRequested() { return !qEnvironmentVariableIsEmpty("GISEMO_BENCH_DESK"); }

int DeskChildMain() {
  CountingHost host;
  DialogHost::install(&host);
  const QString home = qEnvironmentVariable("GISEMO_BENCH_DESK");
  const qint64 first = qEnvironmentVariable("GISEMO_BENCH_DESK_FIRST").toLongLong();
  const int count = qEnvironmentVariable("GISEMO_BENCH_DESK_COUNT").toInt();
  int ok = 0;
  QStringList errors;
  try {
    ProgramKodu = QStringLiteral("GISEMO");
    Paths::setHome(home);
    TFSDM sdm;
    sdm.DB->EnsureConnected();
    sdm.DB->eUserID = 7;
    sdm.DB->eUserCode = QStringLiteral("KASA1 (BENCH)");
    sdm.DB->eSUBEID = QStringLiteral("1");
    OdaNo = QStringLiteral("GISEMO");
    GisemoAyarlariniOku();
    std::printf("hazir\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    for (qint64 i = first; i < first + count; ++i) {
      try {
        const QString no = cardNo(i);
        const auto kart = YuklenecekKartiBul(no);
        if (!kart) throw EError(QStringLiteral("no card ") + no);
        if (!ParaYuklemesiYaz(kart->id, no, NakitDepartmanKodu, Para::fromUnits(25), Para::fromUnits(5)))
          throw EError(QStringLiteral("no fee on the new card ") + no);
        ++ok;
      } catch (const std::exception& e) {
        errors << HataMetni(e);
      }
    }
  } catch (const std::exception& e) {
    errors << HataMetni(e);
  }
  errors << host.shown;
  for (const QString& e : errors) std::printf("hata %s\n", qPrintable(QString(e).replace(QLatin1Char('\n'), QLatin1Char(' '))));
  std::printf("bitti %d\n", ok);
  std::fflush(stdout);
  DialogHost::install(nullptr);
  return 0;
}

namespace {

// Cards for every desk of the largest run, made once; a run's rows are taken away after it
// (found by their cards, whatever keys the counter gave them), so each run loads new cards
// and charges every fee. The cards go at the end of the case.
struct Cards {
  QString ids;  // the cards' REZKISIID, for IN (...)
  Cards() {
    BenchEnv::get();  // the data module and its connections
    OdaNo = QStringLiteral("GISEMO");
    GisemoAyarlariniOku();
    QStringList list;
    for (qint64 i = 0; i < qint64(kMostDesks) * kLoadsPerDesk; ++i) {
      if (!YuklenecekKartiBul(cardNo(i)))
        SQLSorguCalistir(AnahtarliEkleSQL(
            QStringLiteral("REZKISI"), QStringLiteral("REZKISIID"), QStringLiteral("KNO,AD,SOYAD,MKARTNO,CO,GIZLI,KTIPI,TELEFON"),
            QLatin1Char('(') + GisemoKonaklamaSorgusu() + QStringLiteral("),'Masa','Yuk',") + SQLTirnak(cardNo(i)) +
                QStringLiteral(",0,0,") + SQLTirnak(QString::fromUtf8("Ücretsiz")) + QStringLiteral(",''")));
      const auto kart = YuklenecekKartiBul(cardNo(i));
      if (!kart) throw EError(QStringLiteral("bench card not made"));
      list << QString::number(kart->id);
    }
    ids = list.join(QLatin1Char(','));
    clean();
  }
  ~Cards() {
    try {
      clean();
      BenchEnv::get().raw().exec(
          QStringLiteral("DELETE FROM REZKISI WHERE REZKISIID IN (%1)").arg(ids).toUtf8().constData());
    } catch (...) {
    }
  }
  // A number asked of the cards' money rows: %1 stands for the condition on them.
  qint64 value(const QString& sql) const {
    RawStatement s(BenchEnv::get().raw().handle(), sql.arg(QStringLiteral("RECID IN (%1)").arg(ids)));
    s.ReadRowsC();
    return s.cells()[0].i;
  }
  void clean() const {
    BenchEnv::get().raw().exec(QStringLiteral("DELETE FROM FOLYOISL WHERE RECID IN (%1)").arg(ids).toUtf8().constData());
  }
};

// n desks loading kLoadsPerDesk cards each at once: the seconds from their common start to
// the last one's end. Raises on a lost, doubled or failed load.
double runDesks(const Cards& cards, int n) {
  std::vector<std::unique_ptr<QProcess>> desks;
  for (int d = 0; d < n; ++d) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GISEMO_BENCH_DESK"), BenchEnv::get().home());
    env.insert(QStringLiteral("GISEMO_BENCH_DESK_FIRST"), QString::number(qint64(d) * kLoadsPerDesk));
    env.insert(QStringLiteral("GISEMO_BENCH_DESK_COUNT"), QString::number(kLoadsPerDesk));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), {});
    if (!p->waitForStarted(10000)) throw EError(QStringLiteral("a desk did not start"));
    desks.push_back(std::move(p));
  }
  std::vector<QByteArray> out(static_cast<size_t>(n));
  auto waitFor = [&](const char* word) {
    for (int d = 0; d < n; ++d) {
      QProcess& p = *desks[size_t(d)];
      while (!out[size_t(d)].contains(word)) {
        if (!p.waitForReadyRead(120000))
          throw EError(QStringLiteral("a desk ended before \"%1\": %2").arg(QLatin1String(word), QString::fromLocal8Bit(out[size_t(d)])));
        out[size_t(d)] += p.readAllStandardOutput();
      }
    }
  };
  waitFor("hazir");
  QElapsedTimer t;
  t.start();
  for (auto& p : desks) p->write("basla\n");
  for (auto& p : desks) p->waitForBytesWritten(10000);
  waitFor("bitti");
  const double seconds = double(t.nsecsElapsed()) / 1e9;
  QStringList errors;
  for (int d = 0; d < n; ++d) {
    desks[size_t(d)]->waitForFinished(30000);
    for (const QByteArray& line : out[size_t(d)].split('\n'))
      if (line.startsWith("hata ")) errors << QString::fromLocal8Bit(line.mid(5));
  }
  const qint64 rows = cards.value(QStringLiteral("SELECT COUNT(*) FROM FOLYOISL WHERE %1"));
  const qint64 wrong = cards.value(QStringLiteral(
      "SELECT COUNT(*) FROM (SELECT RECID FROM FOLYOISL WHERE %1 GROUP BY RECID HAVING COUNT(*) <> 2)"));
  cards.clean();
  if (!errors.isEmpty())
    throw EError(QStringLiteral("%1 desks: %2 errors reached a desk, the first: %3").arg(n).arg(errors.size()).arg(errors.first()));
  if (rows != 2LL * n * kLoadsPerDesk || wrong != 0)
    throw EError(QStringLiteral("%1 desks: %2 rows for %3 loads, %4 cards without exactly their load and fee")
                     .arg(n).arg(rows).arg(n * kLoadsPerDesk).arg(wrong));
  return seconds;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void DesksTogether(benchmark::State& st) {
  const Cards cards;
  std::vector<double> one, two, four;
  int round = 0;
  for (auto _ : st) {
    // The order turns every round: each count meets the machine's load alike.
    const int order[3][3] = {{1, 2, 4}, {4, 1, 2}, {2, 4, 1}};
    double total = 0;
    for (const int n : order[round++ % 3]) {
      const double seconds = runDesks(cards, n);
      total += seconds;
      (n == 1 ? one : n == 2 ? two : four).push_back(seconds / (double(n) * kLoadsPerDesk));
    }
    st.SetIterationTime(total);
  }
  st.counters["ours"] = median(four);
  st.counters["raw"] = median(one);
  st.counters["ratio"] = median(one) > 0 ? median(four) / median(one) : 0;
  st.SetLabel(QStringLiteral("one desk alone; loads/s 1: %1, 2: %2, 4: %3 desks together")
                  .arg(1 / median(one), 0, 'f', 0)
                  .arg(1 / median(two), 0, 'f', 0)
                  .arg(1 / median(four), 0, 'f', 0)
                  .toStdString());
}

[[maybe_unused]] static const auto* r1 = Bench::Case("desks on one file: time per load, 4 desks together", DesksTogether, 3);

}  // namespace
