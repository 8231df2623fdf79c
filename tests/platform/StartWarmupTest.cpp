// The start-up's warm-up threads: whatever the main thread reaches first, they end, leave
// no connection of their own behind, and what they loaded serves the main thread.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>

#include "platform/ui/StartWarmup.h"

namespace {

TEST(StartWarmup, EndsAndLeavesNothingWhetherTheApplicationCameOrNot) {
  for (const bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "application ready" : "ended before");
    const auto began = std::chrono::steady_clock::now();
    {
      StartWarmup w;
      if (ready) w.applicationReady();
      w.wait();
      w.wait();  // again (the destructor does too): nothing left to wait for
    }
    // Told to stop, it skips the font database rather than being waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    EXPECT_FALSE(QSqlDatabase::connectionNames().contains(QStringLiteral("gisemo-warmup")));
  }
  // The main thread's own connection afterwards.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after-warmup"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(q.next());
  }
  QSqlDatabase::removeDatabase(QStringLiteral("after-warmup"));
}

}  // namespace
