#include "core/data/FlushLater.h"

#include <QString>
#include <exception>

#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"

FlushLater::FlushLater(TNorvaneDB& db, bool on) : db_(db) {
  if (!on || !db_.Connected() || db_.engine() != SqlEngine::Sqlite || db_.InTransaction()) return;
  // Only a saving: a level that cannot be read or set leaves the commits flushed, and the
  // statements after it report what is wrong.
  try {
    TSqlCursor q = db_.Query(QStringLiteral("PRAGMA synchronous"));
    const int level = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    if (level > 1) {
      db_.Run(QStringLiteral("PRAGMA synchronous = NORMAL"));
      level_ = level;
    }
  } catch (const std::exception&) {
  }
}

FlushLater::~FlushLater() {
  if (level_ <= 1 || !db_.Connected()) return;
  try {
    db_.Run(QStringLiteral("PRAGMA synchronous = %1").arg(level_));
  } catch (...) {
  }
}
