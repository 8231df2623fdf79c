/*
 * Builds the one environment the benchmarks share, on the first get(): the cached scaled home is
 * copied to a folder named after the process id, the program's paths are pointed at it, and the
 * data module and then the raw connection are opened on the same database file. Later calls return
 * that object until shutdown() destroys it, closing both connections before the folder is deleted.
 */
#include "bench/support/BenchEnv.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "platform/os/Paths.h"
#include "platform/ui/Errors.h"

namespace {

std::unique_ptr<BenchEnv>& instance() {
  static std::unique_ptr<BenchEnv> env;
  return env;
}

// Run folders of bench processes that are gone (a crash or a kill) are left-overs.
void removeStaleRuns(const QString& root) {
  for (const QString& d : QDir(root).entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    const pid_t pid = pid_t(d.mid(4).toLongLong());
    // Signal 0 sends nothing and only probes the process. A name without a number after "run-"
    // parses to 0 and is left alone.
    if (pid > 0 && kill(pid, 0) != 0) QDir(root + QLatin1Char('/') + d).removeRecursively();
  }
}

void copyHome(const QString& from, const QString& to) {
  for (const char* rel : {"DB/GISEMO.sqlite", "DB/DUDEREVIDO.sqlite", "Database.ini"}) {
    const QString src = from + QLatin1Char('/') + QLatin1String(rel);
    const QString dst = to + QLatin1Char('/') + QLatin1String(rel);
    QDir().mkpath(QFileInfo(dst).path());
    // QFile::copy does not overwrite, so the target folder must be empty beforehand; the
    // constructor sees to that.
    if (!QFile::copy(src, dst)) throw EError(QStringLiteral("cannot copy %1 to %2").arg(src, dst));
    // The copy takes over the source's permissions, so write access is set explicitly.
    QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // The report designs of the home (the desk's receipt).
  const QDir designs(from + QStringLiteral("/FR3"));
  for (const QString& f : designs.entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
    QDir().mkpath(to + QStringLiteral("/FR3"));
    const QString dst = to + QStringLiteral("/FR3/") + f;
    if (!QFile::copy(designs.filePath(f), dst)) throw EError(QStringLiteral("cannot copy %1").arg(designs.filePath(f)));
  }
}

}  // namespace

BenchEnv& BenchEnv::get() {
  // If the constructor throws, the pointer stays empty and the next call tries again.
  if (!instance()) instance().reset(new BenchEnv());
  return *instance();
}

void BenchEnv::shutdown() { instance().reset(); }

BenchEnv::BenchEnv() {
  const QString cached = ScaledDatabase::EnsureHome();
  const QString root = ScaledDatabase::CacheFolder();
  removeStaleRuns(root);
  home_ = root + QStringLiteral("/run-") + QString::number(getpid());
  // A left-over folder with this very process id passes removeStaleRuns(), because that process is
  // alive.
  QDir(home_).removeRecursively();
  copyHome(cached, home_);

  ProgramKodu = QStringLiteral("GISEMO");
  // The home must be set before the data module is created and connected, so that both use the
  // copy.
  Paths::setHome(home_);
  sdm_ = std::make_unique<TFSDM>();
  TNorvaneDB& d = db();
  d.EnsureConnected();
  d.eUserID = 7;
  d.eUserCode = QStringLiteral("KASA1 (BENCH)");
  d.eSUBEID = QStringLiteral("1");
  raw_ = std::make_unique<RawConnection>(companyDb());
}

BenchEnv::~BenchEnv() {
  raw_.reset();
  sdm_.reset();
  QDir(home_).removeRecursively();
}

QString BenchEnv::companyDb() const { return home_ + QStringLiteral("/DB/GISEMO.sqlite"); }

// Reaches the connection through the global FSDM, so it is usable only while sdm_ exists.
TNorvaneDB& BenchEnv::db() const { return *FSDM->DB; }
